#pragma once
// Files named by system text. The system writes paths in code page 1250
// with "\" between folders; NativePath turns them into paths of this
// machine. Whole files are read with a cap and replaced atomically, so a
// failed write never leaves half a file behind.

#include "platform/SysUtils.h"

#include <cstddef>
#include <functional>
#include <string>

// The path as this machine spells it: UTF-8, "/" between folders.
std::string NativePath(const AnsiString& path);

enum class TReadResult { Ok, CannotOpen, TooLarge };
// Reads the whole file at a native path into bytes; files larger than cap
// bytes are not read. CannotOpen covers a missing file and one that is there
// but can't be read (no permission, no regular file, a read error).
TReadResult ReadWholeFile(const std::string& nativePath, std::string& bytes, std::size_t cap);

// Replaces the file at a native path by bytes: written beside it under a
// temporary name and renamed over it (into the target
// of a symbolic link), keeping the old file's permissions. False when the
// file could not be written: a folder that takes no temporary file, a full
// disk; the old file is then untouched.
bool WriteWholeFile(const std::string& nativePath, const std::string& bytes);

// The text of the last failure of ReadWholeFile or WriteWholeFile in this
// thread (strerror of its errno).
std::string LastFileError();

// Faults that tests (run as root, on roomy disks) cannot cause: when set,
// fault is asked before each step and a non-zero errno it returns makes that
// step fail with it. Returns the fault set before.
enum class TFileStep { OpenForRead, CreateTemporary, Write };
using TFileFault = std::function<int(TFileStep step, const std::string& nativePath)>;
TFileFault SetFileFault(TFileFault fault);
