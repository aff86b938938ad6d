#pragma once
// Reading a skin file into a TSkinModel and writing the model back as a skin
// file with its three pictures beside it. Values are read with the
// calculator's own rules (skin/Uskinkeys: the sections, keys and
// defaults, with the few the editor reads otherwise; skin/Uskin: the
// decoders), so that what the editor shows and writes is what the
// calculator makes of the file.
//
// Reading takes every key and button first and the pictures last: a picture
// that cannot be loaded keeps its name (and path) with an empty picture, so
// that the project opens, names what is missing, and can be repaired.
//
// Writing checks the whole project before it touches anything (a picture
// that would replace a different file of its name in the skin's folder is
// asked about first), writes the pictures under temporary names in the
// skin's folder and renames them into place, then writes the skin file,
// built once in memory, in one atomic write; the previous skin file becomes
// path + ".BAK". A refused or failed save leaves the skin file and its
// pictures as they were, and its message names the user's file and the
// reason. Each save writes a fresh file: the keys the editor edits from the
// model, then the kept keys (TSkinModel::KeptKeys).
//
// Error boxes go through the message service with the caption "Error!".

#include "platform/SysUtils.h"
#include "skineditor/Uskinmodel.h"

#include <functional>

class TBitmap;

// Reads the skin file into model (which it fills from scratch); the project
// is then not modified. False, with a message, when the path cannot be
// spelled in the system's code page or the file cannot be read; pictures
// that fail show their messages and leave the result true.
bool LoadSkin(TSkinModel& model, const AnsiString& path);

// Writes the project as the skin file path with its pictures; true when the
// whole skin was written (the project is then not modified, and the font
// names are the bare names written).
bool SaveSkin(TSkinModel& model, const AnsiString& path);

// Choosing a picture: loads the file into the model's picture and sets its
// path and (for fonts) its bare name. On failure an error box names why and
// the model keeps its previous picture, path and name. A font picture
// smaller than 16 pixels on a side is refused ("Invalid font size!").
// Whether a chosen picture may go into a skin, before it is read: its name
// can be written in the skin file, and a background is no larger than the
// calculator takes (from its headers). Else an error box says why.
bool PictureMayBeChosen(const AnsiString& path, bool background);
bool LoadBackgroundPicture(TSkinModel& model, const AnsiString& path);
bool LoadNormalFont(TSkinModel& model, const AnsiString& path);
bool LoadSmallFont(TSkinModel& model, const AnsiString& path);

// The font page's size label: "Font size: 16x16" when both sides are
// multiples of 16, else "Invalid font size!" (the picture is still kept and
// saved as it is).
AnsiString FontSizeText(const TBitmap& font);

// The text after the last "\" or "/" of a path (the whole path without one).
AnsiString BareFileName(const AnsiString& path);

// Tests make a save fail at a chosen step: the hook is called with the
// path of each file before it is written or renamed into place, and an
// exception it raises fails the save there. An empty hook removes it.
void SetSkinSaveHook(std::function<void(const AnsiString& target)> hook);
