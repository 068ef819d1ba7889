// A browser page has no terminal: nothing of the terminal session is built for it (the terminal
// display's web file never asks for one).
