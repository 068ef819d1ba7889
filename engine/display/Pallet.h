// Pallet: the 256 colours that colour numbers stand for, kept in `palletdata` (see
// DisplaySettings.h), and the drawing colour taken from it.
#pragma once

#include <cstdint>

#include "platform/core/String.h"

// Fills palletdata from the pixels of the image at `path`, row by row from the top, each row
// left to right: pixel n is colour n; colours the image does not reach keep their value.
// "?USE_DEAFULT" stands for the configured palette. Fatal when the image cannot be loaded or
// has more than 256 pixels.
void LoadPallet(const String& path);

// Makes colour n the current drawing colour. Numbers outside 0..255 name no colour and change
// nothing.
void SetPalletColor(int n);

// Colour n as 0xRRGGBB; 0 for numbers outside 0..255.
int32_t PalletRgb(int n);

// (red + green + blue) / 3 of colour n; 0 for numbers outside 0..255.
int PalletBrightness(int n);
