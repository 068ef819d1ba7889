// gloamreach: the element-combining puzzle game. Takes no arguments; reads data/ beside the
// executable.
#include "game/Game.h"
#include "platform/WorkingDirectory.h"

int main() {
  SetWorkingDirectoryToExecutable();
  RunGame();
}
