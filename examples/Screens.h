// The screens of the engine demo, one function each, in the order the user steps through them.
#pragma once

#include "examples/DemoScreen.h"

// GridScreens.cpp: editing cells.
Navigation FloodFillScreen(const std::shared_ptr<tilemap>& screen, const String& page);
Navigation CopyScreen(const std::shared_ptr<tilemap>& screen, const String& page);
Navigation TablesScreen(const std::shared_ptr<tilemap>& screen, const String& page);
// EffectScreens.cpp: drawing effects.
Navigation ParticlesScreen(const std::shared_ptr<tilemap>& screen, const String& page);
Navigation ScanlinesScreen(const std::shared_ptr<tilemap>& screen, const String& page);
// DialogScreens.cpp: gadgets and modal dialogs.
Navigation DialogScreen(const std::shared_ptr<tilemap>& screen, const String& page);
Navigation InputLineScreen(const std::shared_ptr<tilemap>& screen, const String& page);
// FileScreens.cpp: files.
Navigation CellMapScreen(const std::shared_ptr<tilemap>& screen, const String& page);
Navigation ExportScreen(const std::shared_ptr<tilemap>& screen, const String& page);
