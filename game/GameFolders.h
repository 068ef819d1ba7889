// GameFolders: where the game finds its data and keeps its progress, chosen before start-up.
//
// The working directory becomes the folder that holds data/: the executable's own folder (a
// build folder or a portable copy) or, for an installed game, ../share/gloamreach/ from it.
// The progress file stays data/save.dat when the data folder is writable; otherwise it goes
// to the user's data folder ($XDG_DATA_HOME/gloamreach/save.dat, else
// ~/.local/share/gloamreach/save.dat), which is created then. When neither is to be had it
// stays data/save.dat, and saving fails there with the message the player sees for any failed
// save.
#pragma once

void UseGameFolders();
