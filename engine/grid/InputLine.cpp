// InputLine: the prompt's frame loop. Each frame draws the box as it was written in the frame
// before, then takes at most one typed character and rewrites the box when the text or the
// cursor changed.
#include "engine/grid/InputLine.h"

#include <memory>

#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/input/Input.h"

String inputtext;
String inputchars =
    u"qazwsxedcrfvtgbyhnujmikolpQAZWSXEDCRFVTGBYHNUJMIKOLP1234567890!@#$%^&*()_+|\\[];',./"
    u"{}:<>?`";

namespace {

constexpr int kBlinkPeriod = 80;  // frames; the cursor shows in the first half
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr uint8_t kAnsweredBackground = 1;

// The column at which a line of `length` characters starts when centred in the box. Both
// divisions truncate toward zero. A start left of the box would write nothing at all, so the
// line then starts at the box's first column instead.
int CentredColumn(const tilemap& box, int length) {
  const int column = box.tmapw / 2 - length / 2;
  return column < 0 ? 0 : column;
}

void TakeCharacter(int ch) {
  if (ch > 0 && inputchars.find(static_cast<char16_t>(ch)) != String::npos) {
    inputtext += static_cast<char16_t>(ch);
  }
  if (ch == kBackspace && !inputtext.empty()) inputtext.pop_back();
}

void WriteLine(tilemap& box, const String& prompt, uint8_t colour, const String& cursor) {
  const String line = prompt + u"@" + IntToString(colour) + u"@" + inputtext + u"@@" + cursor;
  const int length = static_cast<int>(line.size() - cursor.size());
  box.Fill(0, 0, 255, 0);
  box.InsertString(CentredColumn(box, length), 0, line, 0, 255, 1, 0, 1);
}

// The answered line: the prompt and the text where the live line showed them, without codes
// or cursor, on a bar of background 1 that covers what the box showed before. Drawn at window
// cell (2, row) and not presented.
void DrawAnsweredLine(tilemap& box, const String& prompt, int row, uint8_t colour) {
  const String codes = u"@" + IntToString(colour) + u"@" + u"@@";
  const int column =
      CentredColumn(box, static_cast<int>(prompt.size() + codes.size() + inputtext.size()));
  box.Fill(0, 0, kAnsweredBackground, 0);
  box.InsertString(column, 0, prompt, 0, kAnsweredBackground, 0, 0, 1);
  box.InsertString(column + static_cast<int>(prompt.size()), 0, inputtext, colour,
                   kAnsweredBackground, 0, 0, 1);
  box.Draw(2, row, 0, 0, -1, -1);
}

}  // namespace

String InputLine(const String& prompt, int row, uint8_t colour) {
  std::shared_ptr<tilemap> box = tilemap::Create(display.width - 4, 1);
  box->Fill(0, 0, 9, 0);
  inputtext.clear();
  ClearKeys();

  String cursor;
  for (int frame = 0;; ++frame) {
    Cls();
    const String previous = cursor;
    cursor = frame % kBlinkPeriod < kBlinkPeriod / 2 ? u"_" : u"";
    box->Draw(2, 2, 0, 0, -1, -1);
    // A grid that follows its window may have changed width: the box follows on the next frame.
    if (box->tmapw != display.width - 4) {
      box = tilemap::Create(display.width - 4, 1);
      WriteLine(*box, prompt, colour, cursor);
    }

    const int ch = NextCharCode();
    TakeCharacter(ch);
    if (ch == kEnter) {
      DrawAnsweredLine(*box, prompt, row, colour);
      ClearKeys();
      return inputtext;
    }
    if (ch > 0) cursor.clear();  // hidden in the frame of a key press
    if (ch > 0 || cursor != previous) WriteLine(*box, prompt, colour, cursor);
    Flip(-1);
  }
}
