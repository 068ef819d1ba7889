// TextureLimit: how large a texture the OpenGL driver accepts.
#pragma once

// Halves (tw, th), each dimension above 1, until the driver accepts an RGBA texture of that size.
// Fatal ("Unable to calculate tex size") when not even 1 x 1 is accepted.
void FitTextureSize(int& tw, int& th);
