/*
 * Turns each frame's key presses into painter commands and carries out the file commands behind
 * them. HandleKeys reads every key's presses once through Hits. It then handles F1 and Escape, the
 * Ctrl commands, the plain tool and switch keys (or the text tool's typing), and the view keys, in
 * that order. File commands ask for names with Ask and confirm giving up unsaved work with
 * MayDiscard. They end in Fresh, which drops the selection and clamps the view to the canvas as it
 * now is. Only the painter's own file kinds mark the document saved.
 */
#include "Commands.h"

#include <array>

#include "App.h"
#include "Files.h"
#include "Help.h"
#include "Layout.h"
#include "Selection.h"

namespace {

// Each key's presses since the last frame, asked once per frame for every key, so presses of a
// key that meant nothing at the time never pile up for later; and the modifiers held at them.
class Hits {
 public:
  // Reads the count and modifiers of keys 1 to 255 once, so every key's presses are used up each
  // frame; key 0 stays at zero.
  Hits() {
    for (int key = 1; key < 256; ++key) {
      counts_[key] = KeyHitCount(key);
      mods_[key] = KeyHitModifiers(key);  // of the presses just counted
    }
  }
  // Presses of the key alone (or with Shift), and with Ctrl.
  int operator[](int key) const { return mods_[key] & kCtrl ? 0 : counts_[key]; }
  // Ctrl presses and plain presses of one key are told apart by the modifiers of the frame's
  // presses. A Ctrl+V makes hits[KEY_V] zero, so it does not also flip the selection.
  int Ctrl(int key) const { return mods_[key] & kCtrl ? counts_[key] : 0; }
  bool Shift(int key) const { return mods_[key] & kShift; }

 private:
  static constexpr int kShift = 1, kCtrl = 2;
  std::array<int, 256> counts_{};
  std::array<int, 256> mods_{};
};

// Trims the typed line, so an answer of only spaces comes back empty, and the callers take an
// empty answer as cancelling.
String Ask(const String& prompt) {
  return Trim(InputLine(prompt, 2, kHighlight));
}

// "80x25" or "80 x 25" as a canvas size of 1 to 1024 cells each way.
bool ParseSize(const String& text, int& w, int& h) {
  const String lower = ToLower(text);
  const size_t x = lower.find(u'x');
  if (x == String::npos) return false;
  // Spaces around either number go, so "80 x 25" gives w 80 and h 25; the range check below
  // rejects 0 or 1025.
  w = StringToInt(Trim(lower.substr(0, x)));
  h = StringToInt(Trim(lower.substr(x + 1)));
  return w >= 1 && h >= 1 && w <= kMaxCanvas && h <= kMaxCanvas;
}

// Whether unsaved changes may be given up for `what`; asks only when there are some.
bool MayDiscard(const App& app, const String& what) {
  // Answer 0 of PopupYesNo is taken as going on, as in OfferRecovery.
  if (!app.document.Unsaved()) return true;
  return PopupYesNo(u"Unsaved changes", u"The drawing has changes that are not saved. " + what) ==
         0;
}

// Used after the canvas is replaced or changes size: the old selection is dropped and the view
// clamped to the current canvas.
void Fresh(App& app) {
  app.selection = {};
  app.view.Clamp(*app.document.Canvas());
}

void NewCanvas(App& app) {
  if (!MayDiscard(app, u"Start a new canvas without saving them?")) return;
  const String answer = Ask(u"New canvas, width x height: ");
  int w = 0, h = 0;
  // Cancelling here, after agreeing to discard, still leaves the drawing as it was.
  if (answer.empty()) return;
  if (!ParseSize(answer, w, h)) {
    PopupOk(u"New canvas", u"A canvas is 1 to 1024 cells each way, written as 80x25.");
    return;
  }
  app.document.New(w, h);
  Fresh(app);
}

void ResizeCanvas(App& app) {
  const String answer = Ask(u"Resize the canvas to width x height: ");
  int w = 0, h = 0;
  if (answer.empty()) return;
  if (!ParseSize(answer, w, h)) {
    PopupOk(u"Resize", u"A canvas is 1 to 1024 cells each way, written as 80x25.");
    return;
  }
  // The resize goes through Replace, so it is one undo step, and any new cells are the blank cell.
  app.document.Replace(app.document.Canvas()->Resized(w, h, kBlankGlyph, kBlankFg, kBlankBg));
  Fresh(app);
}

void OpenCommand(App& app) {
  if (!MayDiscard(app, u"Open another drawing without saving them?")) return;
  // Where the system picks files, its picker chooses one; elsewhere the name is typed.
  const String path = SystemPicksFiles() ? PickFileToOpen() : Ask(u"Open file: ");
  if (!path.empty()) OpenFile(app, path);
}

// Writes the drawing to `path`; in a browser the file then leaves as a download.
bool Write(App& app, const String& path, String& error) {
  if (!WriteDrawing(app.document.Canvas(), path, error)) return false;
  // A good write still fails in a browser when the download is not taken, so the caller reports
  // it.
  if (SystemPicksFiles() && !OfferDownload(path)) {
    error = path + u": the browser took no download";
    return false;
  }
  return true;
}

void Export(App& app, const String& path) {
  String error;
  if (Write(app, path, error))
    app.message = u"Exported to " + path + u".";
  else
    PopupOk(u"Export failed", error);
}

void SaveTo(App& app, const String& path) {
  // Only a kind the painter reopens as its own file gets past this test: .vxtm, or the run-length
  // layout under any other name.
  if (!Openable(KindOfPath(path)) || KindOfPath(path) == FileKind::kXp) {
    Export(app, path);  // pictures, text and .xp are exports: the drawing stays unsaved
    return;
  }
  String error;
  if (!Write(app, path, error)) {
    PopupOk(u"Save failed", error + u". The drawing is not saved.");
    return;
  }
  // Reached only after a good write: the saved state is set and the kept recovery drawing dropped,
  // so a failed save leaves both as they were.
  app.document.SavedAs(path);
  app.recovery.Discard();
  app.message = u"Saved " + path + u".";
}

void SaveAs(App& app) {
  const String path = Ask(u"Save as (.vxtr run-length, .vxtm plain): ");
  if (!path.empty()) SaveTo(app, path);
}

void Save(App& app) {
  // A drawing with no path, such as a new one or one opened from .xp, goes to Save As.
  if (app.document.Path().empty())
    SaveAs(app);
  else
    SaveTo(app, app.document.Path());
}

void ExportCommand(App& app) {
  const String path = Ask(u"Export to (.png, .xp, .txt, .vxtr, .vxtm): ");
  if (!path.empty()) Export(app, path);
}

void ControlKeys(App& app, const Hits& hits) {
  // Each Ctrl+Z press of the frame undoes one step, or redoes one when Shift was held at them:
  // three presses undo three steps.
  for (int n = 0; n < hits.Ctrl(KEY_Z); ++n)
    hits.Shift(KEY_Z) ? app.document.Redo() : app.document.Undo();
  for (int n = 0; n < hits.Ctrl(KEY_Y); ++n) app.document.Redo();
  // Undo and redo can change the canvas's size, so the view and selection are refreshed after
  // them.
  if (hits.Ctrl(KEY_Z) || hits.Ctrl(KEY_Y)) Fresh(app);
  if (hits.Ctrl(KEY_C)) CopySelection(app);
  if (hits.Ctrl(KEY_X)) CutSelection(app);
  if (hits.Ctrl(KEY_V)) StartPaste(app);
  if (hits.Ctrl(KEY_N)) NewCanvas(app);
  if (hits.Ctrl(KEY_R)) ResizeCanvas(app);
  if (hits.Ctrl(KEY_O)) OpenCommand(app);
  // Shift held at the Ctrl+S presses picks Save As.
  if (hits.Ctrl(KEY_S)) hits.Shift(KEY_S) ? SaveAs(app) : Save(app);
  if (hits.Ctrl(KEY_E)) ExportCommand(app);
}

void PlainKeys(App& app, const Hits& hits) {
  // A tool key pressed with Ctrl does not choose its tool, since operator[] counts only presses
  // without Ctrl.
  for (const ToolInfo& info : AllTools())
    if (hits[info.key]) ChooseTool(app, info.tool);
  if (hits[KEY_1]) app.ink.applyglyph = !app.ink.applyglyph;
  if (hits[KEY_2]) app.ink.applyfg = !app.ink.applyfg;
  if (hits[KEY_3]) app.ink.applybg = !app.ink.applybg;
  // Keys 4, 5 and 6 (KEY_4 + k) toggle bits 1, 2 and 4 of fillmatch: pressing 5 when it is 1 makes
  // it 3.
  for (int k = 0; k < 3; ++k)
    if (hits[KEY_4 + k]) app.fillmatch ^= 1 << k;
  if (hits[KEY_H]) Flip(app, true);
  if (hits[KEY_V]) Flip(app, false);
  if (hits[KEY_DELETE]) ClearSelection(app);
}

void ViewKeys(App& app, const Hits& hits) {
  const tilemap& canvas = *app.document.Canvas();
  // Shift is read as held now, not from the presses. With it held, two Right presses and one Left
  // move the view 8 * (2 - 1) = 8 cells right.
  const bool shift = IsKeyDown(KEY_LSHIFT) || IsKeyDown(KEY_RSHIFT);
  const int step = shift ? 8 : 1;
  app.view.ScrollBy(step * (hits[KEY_RIGHT] - hits[KEY_LEFT]),
                    step * (hits[KEY_DOWN] - hits[KEY_UP]), canvas);
  const int zoom = hits[KEY_EQUALS] + hits[KEY_NUMADD] - hits[KEY_MINUS] - hits[KEY_NUMSUBTRACT];
  // The zoom is anchored on the hovered cell, or on the middle of the view when the pointer is off
  // the canvas.
  const Cell middle{app.view.Scroll().x + app.view.Columns(canvas) / 2,
                    app.view.Scroll().y + app.view.Rows(canvas) / 2};
  if (zoom) app.view.ZoomBy(zoom, canvas, app.hovering ? app.hover : middle);
}

}  // namespace

void HandleKeys(App& app, const std::function<void()>& background) {
  // Built once per frame, before anything reads a key, so every command below sees the same
  // presses.
  const Hits hits;
  if (hits[KEY_F1]) ShowHelp(background);
  if (hits[KEY_ESCAPE]) {
    // Escape first stops a tool, then drops a selection; only when there is neither does it ask to
    // quit.
    if (!CancelTool(app) && app.selection.Empty()) AskToQuit(app);
    app.selection = {};
  }
  ControlKeys(app, hits);
  if (app.typing) {
    TypeText(app);
  } else {
    PlainKeys(app, hits);
    while (NextCharCode() != 0) {  // typed text means nothing outside the text tool
    }
  }
  // View keys come last and read the canvas afresh, since the commands above may have replaced it.
  ViewKeys(app, hits);
}

bool OpenFile(App& app, const String& path) {
  String error;
  auto grid = ReadDrawing(path, error);
  if (!grid) {
    PopupOk(u"Cannot open the file", path + u": " + error);
    return false;
  }
  // The tool in progress is stopped before the canvas it works on is replaced.
  CancelTool(app);
  // Only a file the painter saves in its own kind keeps its path. An .xp opens with none, so
  // saving asks for a name rather than saving over the .xp.
  app.document.Adopt(
      grid, Openable(KindOfPath(path)) && KindOfPath(path) != FileKind::kXp ? path : String());
  Fresh(app);
  app.message = u"Opened " + path + u".";
  return true;
}

bool OfferRecovery(App& app) {
  String path;
  auto grid = app.recovery.Left(path);
  if (!grid) return false;
  const int answer = PopupYesNo(
      u"Recover the drawing?",
      u"The painter did not end properly last time, and kept the drawing of that moment. "
      u"Recover it?");
  // Declining deletes the kept drawing, so it is not offered again.
  if (answer != 0) {
    app.recovery.Discard();
    return false;
  }
  // AdoptUnsaved marks the drawing unsaved at every history state, so quitting still asks first.
  app.document.AdoptUnsaved(grid, path);
  Fresh(app);
  app.message = u"Recovered the drawing; save it to keep it.";
  return true;
}

void AskToQuit(App& app) {
  if (!MayDiscard(app, u"Quit without saving them?")) return;
  // The recovery drawing is dropped only once quitting is agreed; a refused quit keeps it.
  app.recovery.Discard();
  app.quit = true;
}
