// gloamreach: the element-combining puzzle game. Takes no arguments; reads data/ beside the
// executable, or ../share/gloamreach/data when installed.
#include "game/Game.h"
#include "game/GameFolders.h"

int main() {
  UseGameFolders();
  RunGame();
}
