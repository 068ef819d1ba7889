// Path: file-system queries on the system's paths, which may use "\" or "/".
// Normalising a path turns every "\" into "/", puts a "/" after a drive letter's colon when
// none follows ("C:data" -> "C:/data") and gives a path that starts with "//" and has no
// further "/" a trailing one ("//server" -> "//server/").
#pragma once

#include "platform/core/String.h"

String NormalisePath(const String& path);
// 0 when nothing is there (or the path holds "<" or ">"), 1 for a file, 2 for a directory.
int PathKind(const String& path);
// The normalised path made absolute against the working directory, with "." and ".." steps
// resolved and "/" separators; "" for an empty path.
String AbsolutePath(const String& path);
// The normalised path without its extension; a dot inside a directory name is kept.
String PathWithoutExtension(const String& path);
