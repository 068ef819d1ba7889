// Commands: the keys of the painter (see Help.cpp for the list) and the file commands behind
// them, which ask for a name with the engine's line-input prompt and report with its pop-ups.
#pragma once

#include <functional>

#include <gloamreach/engine.h>

struct App;

// Answers the keys pressed since the last frame. `background` draws the painter (for the help
// shown over it).
void HandleKeys(App& app, const std::function<void()>& background);

// Opens the drawing in `path`, replacing the canvas; a file that cannot be read is reported in
// a pop-up and changes nothing. False then.
bool OpenFile(App& app, const String& path);
// Offers the drawing kept by a run that did not end well; true when it was taken.
bool OfferRecovery(App& app);
// The quit command: asks first when there are unsaved changes; sets app.quit when it goes on.
void AskToQuit(App& app);
