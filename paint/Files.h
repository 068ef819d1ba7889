// Files: a drawing to and from files. The kind of file follows the name's extension: ".vxtm" is
// the engine's plain cell-map layout, ".png" a picture by the engine's export, ".xp" REXPaint's
// format and ".txt" plain text (both through the interchange formats); any other name is the
// engine's run-length cell-map layout. Every write goes to a temporary file beside the target
// that then replaces it in one step, so a failed save leaves the old file as it was.
#pragma once

#include <gloamreach/engine.h>

#include <memory>

enum class FileKind { kRunLength, kPlain, kPng, kXp, kText };

FileKind KindOfPath(const String& path);
// Whether files of this kind can be opened as drawings (pictures and text cannot).
bool Openable(FileKind kind);

// Writes the drawing; false with `error` saying why ("name: Permission denied").
bool WriteDrawing(const std::shared_ptr<tilemap>& grid, const String& path, String& error);
// Reads a drawing of at most kMaxCanvas cells each way; null with `error` saying why.
std::shared_ptr<tilemap> ReadDrawing(const String& path, String& error);

// The file's bytes, or false with `error`.
bool ReadFileBytes(const String& path, std::vector<uint8_t>& bytes, String& error);
