/*
 * Feeds hand-built SDL events to TranslateEvent and checks the events it raises. Translate clears
 * the shared list, translates one event and returns what Collect gathered, so each call sees only
 * its own events. The modifier mask carries over between calls, so the order of the calls within a
 * test matters.
 */
#include "platform/input/EventTranslation.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<TEvent> raised;

void Collect(const TEvent& event) {
  raised.push_back(event);
}

std::vector<TEvent> Translate(const SDL_Event& event) {
  raised.clear();
  TranslateEvent(event, Collect);
  return raised;
}

SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint16 mods, bool repeat = false) {
  // Zeroing the event first leaves every field the test does not set at 0.
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mods;
  event.key.repeat = repeat;
  return event;
}

}  // namespace

TEST(EventTranslation, ModifierMaskFollowsModifierKeysAndMarksEveryEvent) {
  // The mask changes only with Shift, Ctrl, Alt and Windows keys; other events carry it along.
  auto shift = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT));
  auto ctrl = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, KMOD_LSHIFT | KMOD_RCTRL));
  auto letter = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_A, 0));
  auto windows = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RGUI, KMOD_RGUI | KMOD_LALT));
  auto release = Translate(Key(SDL_KEYUP, SDL_SCANCODE_RGUI, 0));
  ASSERT_EQ(letter.size(), 1u);
  // Shift, Ctrl, Alt and Windows give bits 1, 2, 4 and 8.
  EXPECT_EQ(shift[0].mods, 1);
  EXPECT_EQ(ctrl[0].mods, 1 | 2);
  // The letter's own mod field is 0, yet its event carries the mask left by the Ctrl press before
  // it.
  EXPECT_EQ(letter[0].mods, 1 | 2);
  EXPECT_EQ(windows[0].mods, 4 | 8);
  // Releasing the Windows key with no modifiers held clears the whole mask.
  EXPECT_EQ(release[0].mods, 0);
  EXPECT_EQ(release[0].id, EVENT_KEY_UP);
  EXPECT_EQ(release[0].data, KEY_RWIN);
}

TEST(EventTranslation, PressOfAControlKeyIsFollowedByItsCharacter) {
  auto press = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 0));
  auto repeat = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 0, true));
  auto release = Translate(Key(SDL_KEYUP, SDL_SCANCODE_RETURN, 0));
  ASSERT_EQ(press.size(), 2u);
  EXPECT_EQ(press[0].id, EVENT_KEY_DOWN);
  // Return gives 13 both as the key code and as the character.
  EXPECT_EQ(press[0].data, 13);
  EXPECT_EQ(press[1].id, EVENT_KEY_CHAR);
  EXPECT_EQ(press[1].data, 13);
  ASSERT_EQ(repeat.size(), 2u);
  EXPECT_EQ(repeat[0].id, EVENT_KEY_REPEAT);
  EXPECT_EQ(repeat[1].id, EVENT_KEY_CHAR);
  // A release raises no character.
  ASSERT_EQ(release.size(), 1u);
  EXPECT_EQ(release[0].id, EVENT_KEY_UP);
}

TEST(EventTranslation, PointerEventsCarryClientPositions) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  wheel.wheel.mouseX = 12;
  wheel.wheel.mouseY = -4;
  auto turned = Translate(wheel);
  ASSERT_EQ(turned.size(), 1u);
  EXPECT_EQ(turned[0].id, EVENT_MOUSE_WHEEL);
  // A flipped wheel reverses the sign, so y = 2 gives -2.
  EXPECT_EQ(turned[0].data, -2);
  EXPECT_EQ(turned[0].x, 12);
  EXPECT_EQ(turned[0].y, -4);

  wheel.wheel.y = 0;
  wheel.wheel.x = 3;  // sideways only
  // Sideways movement alone raises nothing.
  EXPECT_TRUE(Translate(wheel).empty());

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_MIDDLE;
  press.button.x = -3;
  press.button.y = 900;
  auto pressed = Translate(press);
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0].id, EVENT_MOUSE_DOWN);
  // The middle button is reported as 3, and its position is passed on even when it lies outside
  // the window.
  EXPECT_EQ(pressed[0].data, 3);
  EXPECT_EQ(pressed[0].x, -3);
  EXPECT_EQ(pressed[0].y, 900);
}
