// Game: start-up and the frame loop. StartGame sets the engine and the game up in their fixed
// order; GamePass runs one pass of the frame loop (tests drive single passes); RunGame does
// both and never returns: the process ends on Escape or a close request, or on a fatal error.
#pragma once

// Engine, window (from "data\graphics.txt"), catalogue, screen grid and game state, then the
// progress file "data\save.dat" loaded or created. Paths are relative to the working directory.
void StartGame();

// One frame: clear, pointer, keyboard focus, combine-button test, 'O' for the overview list, the
// current screen's pass, drawing (with the keyboard focus over it), the end test (close request
// or Escape held ends the process before the frame is shown), then the paced flip and a 20 ms
// sleep.
void GamePass();

// The current screen's part of a pass: the overview list, or (after a right-button release
// switched the active slot) the categories screen or the open category's screen.
void ScreenPass(bool combineclick);

[[noreturn]] void RunGame();
