#pragma once
// Files named by system text. The system writes paths in code page 1250
// with "\" between folders; NativePath turns them into paths of this
// machine. Whole files are read with a cap and replaced atomically, so a
// failed write never leaves half a file behind.

#include "platform/SysUtils.h"

#include <cstddef>
#include <string>

// The path as this machine spells it: UTF-8, "/" between folders.
std::string NativePath(const AnsiString& path);

enum class TReadResult { Ok, CannotOpen, TooLarge };
// Reads the whole file at a native path into bytes; files larger than cap
// bytes are not read.
TReadResult ReadWholeFile(const std::string& nativePath, std::string& bytes, std::size_t cap);

// Replaces the file at a native path by bytes: written beside it under a
// temporary name and renamed over it (into the target of a symbolic link),
// keeping the old file's permissions; written in place when the folder
// takes no new file. False when the file could not be written.
bool WriteWholeFile(const std::string& nativePath, const std::string& bytes);
