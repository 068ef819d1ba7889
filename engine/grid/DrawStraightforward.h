// tilemap::Draw without the canvas: every cell layer drawn as its own rectangle or image frame,
// in column order. Same arguments, result, particle handling and drawing state left behind as
// tilemap::Draw; the picture is the one the canvas reproduces, so the two can be compared.
#pragma once

class tilemap;

int DrawStraightforward(tilemap& grid, int x, int y, int scrollx, int scrolly, int w, int h);
