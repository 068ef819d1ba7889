// hello: a first program on the Gloamreach engine. It opens a window of 40 x 12 cells, writes
// coloured text into a framed window gadget, shows a pop-up when Space is pressed, and ends
// when its "Quit" button is clicked, Escape is pressed or the window is closed.
#include <gloamreach/engine.h>

// The folder with the engine's tileset and palette; CMake passes the installed one.
#ifndef HELLO_DATA
#define HELLO_DATA "data"
#endif

// Colours are palette numbers: these are the engine palette's.
constexpr int kWhite = 0, kYellow = 5, kNone = 9, kTeal = 14, kSky = 46;

int main(int argc, char** argv) {
  InitEngine();
  DisplayOptions options;
  options.width = 40;
  options.height = 12;
  options.scale = 2;
  options.title = u"Hello";
  // The arguments without the engine's own (--terminal runs it in its terminal).
  const std::vector<String> args = CommandLineArguments(argc, argv);
  options.datafolder = args.empty() ? FromUtf8(HELLO_DATA) : args[0];
  OpenDisplay(options);

  // The picture: one grid of cells, built once and drawn every frame.
  auto screen = tilemap::Create(options.width, options.height);
  screen->Fill(0, kNone, kNone, 1);  // glyph 0 in colour 9, which is never painted
  auto window = gadget::CreateWindow(u"Hello, engine", 0, 0, 40, 12, nullptr);
  auto quit = gadget::CreateLabel(u"[Quit]", 32, 10, 6, 1, window);
  quit->kind = gadget::BUTTON;
  quit->TextColor = kSky;
  window->draw(*screen, 0, 0);
  screen->InsertString(2, 2, u"Hello in @5@yellow@@ and @46@sky blue@@.", kWhite, kNone, 1, 1, 0);
  screen->InsertString(2, 4, u"Space: a pop-up.", kTeal, kNone, 0, 1, 0);
  screen->InsertString(2, 5, u"Quit or Escape: the end.", kTeal, kNone, 0, 1, 0);
  screen->SetTile(2, 7, 1, kYellow, kNone, 1);  // glyph 1, a smiling face

  for (;;) {
    UpdateMouse();  // the pointer's cell and the buttons released since the last frame
    if (KeyHitCount(KEY_SPACE)) PopupOk(u"Hello", u"You pressed Space.");
    if (MouseInRect(32, 10, 6, 1) && mouseclick1) break;
    if (CloseRequested() || KeyHitCount(KEY_ESCAPE)) break;
    Cls();
    screen->Draw(0, 0, 0, 0, -1, -1);
    Flip(-1);  // shows the frame, paced to 60 per second
    SleepMillis(20);
  }
  return 0;
}
