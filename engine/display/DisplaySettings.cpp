/*
 * Defines the single display settings record and the zeroed 768-byte palette.
 */
#include "engine/display/DisplaySettings.h"

DisplaySettings display;
uint8_t palletdata[768] = {};
