// Interchange: the formats of other programs, REXPaint's .xp and plain text, through the
// interchange library, with colours matched to the engine's palette.
#pragma once

#include <gloamreach/engine.h>

#include <cstdint>
#include <memory>
#include <vector>

// The drawing as an .xp file of one layer; false with `error` when this build has no .xp.
bool EncodeXpFile(const tilemap& grid, std::vector<uint8_t>& bytes, String& error);
// Every layer of an .xp file merged into one grid; null with `error` for a bad file.
std::shared_ptr<tilemap> DecodeXpFile(const std::vector<uint8_t>& bytes, String& error);
// The drawing as UTF-8 text, one line per row.
bool EncodeTextFile(const tilemap& grid, std::vector<uint8_t>& bytes, String& error);
