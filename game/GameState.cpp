/*
 * The one GameState instance that every screen reads and writes.
 */
#include "game/GameState.h"

GameState game;
