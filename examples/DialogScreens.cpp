// Screens about the text-mode interface: a check box, the yes/no pop-up and the line-input
// prompt. The pop-up and the prompt are modal: they run frame loops of their own and return
// the answer, so the calling screen simply waits for them.
#include "engine/grid/InputLine.h"
#include "engine/grid/tilemap.h"
#include "engine/ui/Popup.h"
#include "engine/ui/gadget.h"
#include "examples/Screens.h"
#include "platform/input/Input.h"

namespace {

using namespace demo_colour;

}  // namespace

Navigation DialogScreen(const std::shared_ptr<tilemap>& screen, const String& page) {
  DrawScreenFrame(*screen, u"Check box and pop-up", page,
                  u"click the box (or Tab, Enter) to tick it  Enter: ask");
  // A small gadget tree: a window with a label and a check box inside. Children are placed
  // relative to their parent and drawn after it.
  auto options = gadget::CreateWindow(u"Options", 4, 3, 40, 7, nullptr);
  auto label = gadget::CreateLabel(u"The pop-up asks with a title only when this box is ticked.", 2,
                                   1, 36, 2, options);
  label->TextColor = kHeading;
  auto titled = gadget::CreateCheckbox(u"Give the pop-up a title", 2, 4, options);
  titled->state = 1;
  titled->bgcolor = 22;  // so the empty box shows where to click
  WriteText(*screen, 4, 12, u"Enter opens PopupYesNo; it waits for Yes or No by key or click.");
  return RunScreen(*screen, [&] {
    // Drawn every frame: the box toggles while it is drawn, in the frame in
    // which the left button is released over it.
    options->draw(*screen, 0, 0);
    WriteField(*screen, 4, 11, 40,
               titled->state ? u"The box is ticked." : u"The box is not ticked.");
    if (!KeyHitCount(KEY_ENTER)) return;
    const int answer =
        PopupYesNo(titled->state ? u"A question" : u"", u"Do you like what the engine draws?");
    WriteField(*screen, 4, 14, 60,
               String(answer == 0 ? u"You answered Yes" : u"You answered No") +
                   u" (PopupYesNo returned " + IntToString(answer) + u").",
               kAnswer);
  });
}

Navigation InputLineScreen(const std::shared_ptr<tilemap>& screen, const String& page) {
  DrawScreenFrame(*screen, u"Line input", page, u"Enter: type your name");
  WriteText(*screen, 4, 3, u"InputLine shows a prompt and the typed text in a one-row box and",
            kHeading);
  WriteText(*screen, 4, 4,
            u"returns the text on Enter. It takes letters, digits and most punctuation, but",
            kHeading);
  WriteText(*screen, 4, 5, u"no blank, minus, equals sign, tilde or double quote.", kHeading);
  return RunScreen(*screen, [&] {
    if (!KeyHitCount(KEY_ENTER)) return;
    const String name = InputLine(u"What is your name? ", 2, kHighlight);
    WriteField(*screen, 4, 8, 88, name.empty() ? u"You gave no name." : u"Hello, " + name + u"!",
               kHighlight);
    WriteField(*screen, 4, 10, 88,
               u"InputLine returned " + IntToString(static_cast<int>(name.size())) +
                   u" characters; inputtext keeps them: " + inputtext);
  });
}
