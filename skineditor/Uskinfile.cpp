#include "skineditor/Uskinfile.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/Graphics.h"
#include "platform/IniFiles.h"
#include "skin/Uskin.h"
#include "skin/Uskinkeys.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace fs = std::filesystem;

namespace {

const char* const kMain = SkinMainSection;
const char* const kDisplay = SkinDisplaySection;

std::function<void(const AnsiString&)>& SaveHook() {
    static std::function<void(const AnsiString&)> hook;
    return hook;
}

void Probe(const AnsiString& target) {
    if (SaveHook()) SaveHook()(target);
}

void Error(const AnsiString& text) {
    MessageBox(text, "Error!", MB_ICONERROR);
}

// A path the system can name: every character is one of the code page's
// ("?" is what a name outside it turns into on the way in).
bool Spellable(const AnsiString& path) {
    bool ok = !path.empty();
    for (const char c : path)
        if (c == '?' || c == '*' || AnsiCharToUnicode(static_cast<unsigned char>(c)) == 0)
            ok = false;
    return ok;
}

bool CheckPath(const AnsiString& path) {
    const bool ok = Spellable(path);
    if (!ok) Error("[" + path + "]\nThe file name holds characters that cannot be stored!");
    return ok;
}

// The path up to and including its last "\" or "/"; empty without one.
AnsiString FolderOf(const AnsiString& path) {
    const std::size_t last = path.find_last_of("\\/");
    return last == AnsiString::npos ? AnsiString() : path.substr(0, last + 1);
}

// The folder as the calculator's picture search takes it.
AnsiString SearchFolder(const AnsiString& folder) {
    return folder.empty() ? AnsiString(".") : folder.substr(0, folder.size() - 1);
}

int Clamp32(long long value) {
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

// Right or bottom edge (inclusive) of a start and a size.
int EdgeOf(int start, int size) {
    return Clamp32(static_cast<long long>(start) + size - 1);
}

// Width or height of an inclusive range; 0 when it does not fit.
int SizeOf(int start, int edge) {
    const long long size = static_cast<long long>(edge) - start + 1;
    return size > 0 && size <= INT_MAX ? static_cast<int>(size) : 0;
}

// ----------------------------------------------------------------- reading

// A position or size as the calculator reads it (1e30 and 2.5 are numbers
// too), so that a skin means the same to both programs.
int ReadNumber(const TIniFile& ini, TSkinKeyId key, int number = 0) {
    int value = SkinDefaultNumber(key);
    ReadSkinNumber(ReadSkinText(ini, key, srEditor, number), INT_MIN, INT_MAX, value);
    return value;
}

// The keys of the section that a save does not write from the model.
void KeepSection(const TIniFile& ini, const AnsiString& section, TSkinModel& model) {
    TStringList idents;
    ini.ReadSection(section, &idents);
    std::vector<AnsiString> seen;
    for (const AnsiString& ident : idents) {
        if (EditorWritesSkinKey(section, ident)) continue;
        bool twice = false;
        for (const AnsiString& s : seen)
            twice = twice || SameText(s, ident);
        if (twice) continue; // the first one counts
        seen.push_back(ident);
        model.KeptKeys.push_back({section, ident, ini.ReadString(section, ident, "")});
    }
}

void KeepKeys(const TIniFile& ini, TSkinModel& model) {
    TStringList sections;
    ini.ReadSections(&sections);
    std::vector<AnsiString> seen;
    for (const AnsiString& section : sections) {
        if (IsSkinButtonSection(section)) continue; // buttons are written from the model
        bool twice = false;
        for (const AnsiString& s : seen)
            twice = twice || SameText(s, section);
        if (twice) continue;
        seen.push_back(section);
        if (SameText(section, kMain))
            KeepSection(ini, kMain, model);
        else if (SameText(section, kDisplay))
            KeepSection(ini, kDisplay, model);
        else
            KeepSection(ini, section, model);
    }
}

// Missing keys take the calculator's defaults, so that writing them back
// keeps what the calculator made of the file.
void ReadMain(const TIniFile& ini, TSkinModel& model) {
    if (!ini.SectionExists(kMain)) return;
    model.SkinName = ReadSkinText(ini, skSkinName, srEditor);
    model.Author = ReadSkinText(ini, skAuthor, srEditor);
    model.Model = ReadSkinText(ini, skModel, srEditor);
    model.Logo = ReadSkinInteger(ini, skLogo) == 1;
}

void ReadDisplay(const TIniFile& ini, TSkinModel& model) {
    if (!ini.SectionExists(kDisplay)) return;
    model.LCDLeft = ReadNumber(ini, skLCDLeft);
    model.LCDTop = ReadNumber(ini, skLCDTop);
    model.LCDRight = EdgeOf(model.LCDLeft, ReadNumber(ini, skLCDWidth));
    model.LCDBottom = EdgeOf(model.LCDTop, ReadNumber(ini, skLCDHeight));
    model.LCDBackColor = ReadSkinText(ini, skBackColor, srEditor);
    model.LCDFontColor = ReadSkinText(ini, skFontColor, srEditor);
    model.UpRowSize = ReadNumber(ini, skUpRowSize);
    model.DownRowSize = ReadNumber(ini, skDownRowSize);
    model.StartMode = ReadSkinText(ini, skStartMode, srEditor);
    model.Angle = ReadSkinText(ini, skAngle, srEditor);
}

void ReadButtons(const TIniFile& ini, TSkinModel& model) {
    for (int n = 1; ini.SectionExists(SkinButtonSection(n)); ++n) {
        auto button = std::make_unique<TCalcButton>(ReadSkinText(ini, skButtonName, srEditor, n));
        button->Left = ReadNumber(ini, skButtonLeft, n);
        button->Top = ReadNumber(ini, skButtonTop, n);
        button->Right = EdgeOf(button->Left, ReadNumber(ini, skButtonWidth, n));
        button->Bottom = EdgeOf(button->Top, ReadNumber(ini, skButtonHeight, n));
        button->Key = ReadSkinText(ini, skKey, srEditor, n);
        button->Char = ReadSkinText(ini, skChar, srEditor, n);
        button->Action1 = ReadSkinText(ini, skAction1, srEditor, n);
        button->Action2 = ReadSkinText(ini, skAction2, srEditor, n);
        button->Action3 = ReadSkinText(ini, skAction3, srEditor, n);
        button->Kind = ReadSkinInteger(ini, skKind, n);
        model.Buttons.Add(std::move(button));
    }
}

// Loads a picture file into bitmap; an error box and false when it fails.
bool LoadPicture(TBitmap& bitmap, const AnsiString& path, bool font) {
    // Refused from its headers, as the calculator refuses it: its pixels
    // would keep both programs busy for nothing.
    const AnsiString tooLarge = font ? AnsiString() : BackgroundSizeFault(path);
    if (!tooLarge.empty()) {
        Error(tooLarge + "!");
        return false;
    }
    TBitmap loaded;
    try {
        loaded.LoadFromFile(path);
    } catch (const Exception& e) {
        Error(e.Message);
        return false;
    }
    if (font && (loaded.Width() < 16 || loaded.Height() < 16)) {
        Error("[" + path + "]\nInvalid font size!");
        return false;
    }
    bitmap.TakeFrom(loaded); // a background is tens of megabytes
    return true;
}

// A picture the skin file names, found as the calculator finds it. Its
// path is set whether or not it loads; "?" or an empty name is none.
void ReadPicture(const AnsiString& folder, const AnsiString& name, AnsiString& file,
                 TBitmap& bitmap, bool font) {
    bitmap.SetSize(0, 0);
    file.clear();
    if (name.empty() || name == "?") return;
    AnsiString found;
    if (!FindSkinPicture(SearchFolder(folder), name, found)) {
        file = folder + name;
        Error("[" + file + "]\nThe picture cannot be found!");
        return;
    }
    file = folder + BareFileName(found); // the name as the folder spells it
    LoadPicture(bitmap, found, font);
}

void Reset(TSkinModel& model) {
    TSkinModel fresh;
    model.SkinName = fresh.SkinName;
    model.Author = fresh.Author;
    model.Model = fresh.Model;
    model.BackgroundFile.clear();
    model.NormalFont = model.SmallFont = "?";
    model.NormalFontFile.clear();
    model.SmallFontFile.clear();
    model.Buttons.Clear();
    model.KeptKeys.clear();
}

// ----------------------------------------------------------------- writing

// The reader trims values and takes off one pair of enclosing quotes; a
// value that would lose a blank or a quote that way goes in quotes.
AnsiString Quoted(const AnsiString& value) {
    if (value.empty()) return value;
    auto loses = [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'';
    };
    return loses(value.front()) || loses(value.back()) ? "\"" + value + "\"" : value;
}

bool IsNoAction(const AnsiString& action) {
    return action.empty() || action == "None" || action == "?";
}

// A colour as the calculator decodes it, without its message.
bool ColorReadable(const AnsiString& text) {
    TScopedMessageRecorder quiet;
    DecodeColor(text);
    return quiet.Entries.empty();
}

struct TPictureOut {
    const TBitmap* Picture;
    AnsiString Source; // the chosen path
    AnsiString Name;   // bare name in the skin's folder
    AnsiString Target; // folder + name
    AnsiString Temp;   // the new picture, written before it goes into place
    AnsiString Backup; // the old picture's second name, for a way back
    bool Replaced = false;
};

struct TSavePlan {
    AnsiString Path, Folder, BackupTemp;
    std::string Text; // the skin file's bytes
    bool HadSkin = false;
    std::vector<TPictureOut> Pictures; // each target once
    AnsiString Background, NormalFont, SmallFont;
};

bool CheckPicture(const AnsiString& file, const TBitmap& picture, const char* missing,
                  AnsiString& name) {
    if (file.empty() || picture.Empty()) {
        Error(missing);
        return false;
    }
    name = BareFileName(file);
    // The calculator's rule for a picture name it will look for; a control
    // character (a NUL cuts the name short on its way to the system) names
    // no file of its own.
    const bool control = std::any_of(name.begin(), name.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 32; });
    if (name.empty() || name == "?" || name.find("..") != AnsiString::npos || name.size() > 255 ||
        control) {
        Error("[" + file + "]\nThis picture name cannot be used in a skin!");
        return false;
    }
    return true;
}

// One target per bare name; two different pictures under one name refused.
bool AddPicture(TSavePlan& plan, const TBitmap* picture, const AnsiString& source,
                const AnsiString& name) {
    const AnsiString skinName = BareFileName(plan.Path);
    if (SameText(name, skinName) || SameText(name, skinName + ".BAK")) {
        Error("[" + source + "]\nA picture cannot take the skin file's name!");
        return false;
    }
    for (const TPictureOut& out : plan.Pictures)
        if (SameText(out.Name, name)) {
            if (out.Source == source && SamePixels(*out.Picture, *picture)) return true;
            Error("[" + source + "]\n[" + out.Source +
                  "]\nTwo different pictures cannot have the same name!");
            return false;
        }
    plan.Pictures.push_back({picture, source, name, plan.Folder + name, "", "", false});
    return true;
}

bool CheckButtons(const TSkinModel& model) {
    std::unordered_set<AnsiString> names; // upper case: names match without regard to it
    for (int i = 0; i < model.Buttons.Count(); ++i) {
        const TCalcButton& b = *model.Buttons.Items(i);
        if (SizeOf(b.Left, b.Right) == 0 || SizeOf(b.Top, b.Bottom) == 0) {
            Error("Button \"" + b.Name + "\" should have a positive width and height!");
            return false;
        }
        if (!names.insert(UpperCase(b.Name)).second) {
            Error("Button name \"" + b.Name + "\" is used twice!");
            return false;
        }
    }
    return true;
}

// A picture file of the target's name is in the folder already and is not
// the chosen one: another skin may use it, so the user decides. A file that
// holds the same picture, or is the chosen file itself, is taken as it is.
bool ReplaceAsked(const TPictureOut& out) {
    std::error_code error;
    const std::string target = NativePath(out.Target);
    if (!fs::exists(fs::symlink_status(target, error))) return true;
    if (fs::equivalent(NativePath(out.Source), target, error)) return true;
    TBitmap there;
    try {
        there.LoadFromFile(out.Target);
        if (SamePixels(there, *out.Picture)) return true;
    } catch (const Exception&) {
        // not a picture this program reads: a different file all the same
    }
    return MessageBox("[" + out.Target + "]\nThe skin's folder holds another file of this name." +
                          "\nDo you want to replace it with [" + out.Source + "]?",
                      "Confirm replace", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// A file of the folder whose name differs only in letter case is the one
// that name means (on a file system without case, and to the calculator's
// search): the picture takes that file's spelling, so that the replace
// question asks about it and the skin file names it.
void TakeFolderSpelling(TSavePlan& plan) {
    for (TPictureOut& out : plan.Pictures) {
        AnsiString found;
        if (!FindSkinPicture(SearchFolder(plan.Folder), out.Name, found)) continue;
        const AnsiString spelled = BareFileName(found);
        if (spelled == out.Name) continue;
        for (AnsiString* name : {&plan.Background, &plan.NormalFont, &plan.SmallFont})
            if (*name == out.Name) *name = spelled;
        out.Name = spelled;
        out.Target = plan.Folder + spelled;
    }
}

// Steps 1-2 of a save: everything checked, nothing touched.
bool PlanSave(const TSkinModel& model, const AnsiString& path, TSavePlan& plan) {
    if (!CheckPath(path)) return false;
    plan.Path = path;
    plan.Folder = FolderOf(path);
    if (!CheckPicture(model.BackgroundFile, *model.Background,
                      "You should select background bitmap!", plan.Background) ||
        !CheckPicture(model.NormalFontFile, *model.NormalFontPicture,
                      "You should select fonts bitmap!", plan.NormalFont) ||
        !CheckPicture(model.SmallFontFile, *model.SmallFontPicture,
                      "You should select small fonts bitmap!", plan.SmallFont))
        return false;
    if (!AddPicture(plan, model.Background.get(), model.BackgroundFile, plan.Background) ||
        !AddPicture(plan, model.NormalFontPicture.get(), model.NormalFontFile, plan.NormalFont) ||
        !AddPicture(plan, model.SmallFontPicture.get(), model.SmallFontFile, plan.SmallFont))
        return false;
    if (SizeOf(model.LCDLeft, model.LCDRight) == 0 || SizeOf(model.LCDTop, model.LCDBottom) == 0) {
        Error("The LCD should have a positive width and height!");
        return false;
    }
    if (!ColorReadable(model.LCDBackColor) || !ColorReadable(model.LCDFontColor)) {
        Error("Error decoding color value!");
        return false;
    }
    if (!CheckButtons(model)) return false;
    TakeFolderSpelling(plan);
    for (const TPictureOut& out : plan.Pictures)
        if (!ReplaceAsked(out)) return false;
    return true;
}

// A new empty file beside target under a short name of its own (the file
// layer's: never derived from the target's name, so a target name as long
// as the file system takes still has one); it is written over, renamed
// into place or removed.
[[noreturn]] void CannotWrite(const AnsiString& target, int error);

AnsiString TempName(const AnsiString& target) {
    errno = 0;
    const std::string temp = CreateTemporaryFile(NativePath(target));
    if (temp.empty()) CannotWrite(target, errno);
    return Utf8ToAnsi(temp);
}

void Remove(const AnsiString& path) {
    if (path.empty()) return;
    std::error_code error;
    fs::remove(NativePath(path), error);
}

bool Rename(const AnsiString& from, const AnsiString& to) {
    return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

void WriteKept(TMemIniFile& ini, const TSkinModel& model, const AnsiString& section) {
    for (const TKeptKey& key : model.KeptKeys)
        if (SameText(key.Section, section)) ini.WriteString(section, key.Ident, Quoted(key.Value));
}

bool HasKept(const TSkinModel& model, const AnsiString& section, const AnsiString& ident) {
    for (const TKeptKey& key : model.KeptKeys)
        if (SameText(key.Section, section) && SameText(key.Ident, ident)) return true;
    return false;
}

void Put(TMemIniFile& ini, TSkinKeyId key, const AnsiString& value, int number = 0) {
    ini.WriteString(SkinSectionOf(key, number), SkinKey(key).Ident, value);
}

void PutNumber(TMemIniFile& ini, TSkinKeyId key, int value, int number = 0) {
    ini.WriteInteger(SkinSectionOf(key, number), SkinKey(key).Ident, value);
}

// The section's keys that the model holds no value of but a save writes
// all the same, with their defaults, after the section's other keys.
void WriteDefaults(TMemIniFile& ini, const TSkinModel& model, TSkinSection section,
                   int number = 0) {
    for (const TSkinKey& row : SkinKeys) {
        if (row.Section != section) continue;
        const bool kept = HasKept(model, SkinSectionOf(row.Id, number), row.Ident);
        if (row.Editor == euWritten || (row.Editor == euKeptOrDefault && !kept))
            Put(ini, row.Id, SkinDefault(row.Id), number);
    }
}

void WriteMain(TMemIniFile& ini, const TSkinModel& model, const TSavePlan& plan) {
    Put(ini, skSkinName, Quoted(model.SkinName));
    Put(ini, skAuthor, Quoted(model.Author));
    Put(ini, skModel, Quoted(model.Model));
    Put(ini, skBackground, Quoted(plan.Background));
    PutNumber(ini, skLogo, model.Logo ? 1 : 0);
    WriteKept(ini, model, kMain);
    WriteDefaults(ini, model, ssMain);
}

void WriteDisplay(TMemIniFile& ini, const TSkinModel& model, const TSavePlan& plan) {
    PutNumber(ini, skLCDLeft, model.LCDLeft);
    PutNumber(ini, skLCDTop, model.LCDTop);
    PutNumber(ini, skLCDWidth, SizeOf(model.LCDLeft, model.LCDRight));
    PutNumber(ini, skLCDHeight, SizeOf(model.LCDTop, model.LCDBottom));
    Put(ini, skBackColor, Trim(model.LCDBackColor));
    Put(ini, skFontColor, Trim(model.LCDFontColor));
    PutNumber(ini, skUpRowSize, model.UpRowSize);
    PutNumber(ini, skDownRowSize, model.DownRowSize);
    Put(ini, skStartMode, Quoted(model.StartMode));
    Put(ini, skAngle, Quoted(model.Angle));
    Put(ini, skNormalFont, Quoted(plan.NormalFont));
    Put(ini, skSmallFont, Quoted(plan.SmallFont));
    WriteKept(ini, model, kDisplay);
    WriteDefaults(ini, model, ssDisplay);
}

void WriteButton(TMemIniFile& ini, const TSkinModel& model, const TCalcButton& b, int number) {
    Put(ini, skButtonName, Quoted(b.Name), number);
    PutNumber(ini, skButtonTop, b.Top, number);
    PutNumber(ini, skButtonLeft, b.Left, number);
    PutNumber(ini, skButtonWidth, SizeOf(b.Left, b.Right), number);
    PutNumber(ini, skButtonHeight, SizeOf(b.Top, b.Bottom), number);
    Put(ini, skKey, Quoted(b.Key), number); // empty: no key
    if (!b.Char.empty()) Put(ini, skChar, Quoted(b.Char), number);
    const std::pair<TSkinKeyId, const AnsiString*> actions[] = {
        {skAction1, &b.Action1}, {skAction2, &b.Action2}, {skAction3, &b.Action3}};
    for (const auto& action : actions)
        if (!IsNoAction(*action.second)) Put(ini, action.first, Quoted(*action.second), number);
    PutNumber(ini, skKind, b.Kind, number);
    WriteDefaults(ini, model, ssButton, number);
}

// The skin file's text, built once in memory: every key written one by one
// into the file would read and index it again each time.
std::string SkinText(const TSkinModel& model, const TSavePlan& plan) {
    TMemIniFile ini;
    WriteMain(ini, model, plan);
    WriteDisplay(ini, model, plan);
    for (int i = 0; i < model.Buttons.Count(); ++i)
        WriteButton(ini, model, *model.Buttons.Items(i), i + 1);
    for (const TKeptKey& key : model.KeptKeys)
        if (!SameText(key.Section, kMain) && !SameText(key.Section, kDisplay))
            ini.WriteString(key.Section, key.Ident, Quoted(key.Value));
    return ini.Text();
}

// Why the last file operation failed, as the user reads it.
AnsiString Reason(int error) {
    return error == 0 ? AnsiString("the file could not be written")
                      : Utf8ToAnsi(std::strerror(error));
}

// Raised when target (the user's file, never a hidden temporary one) could
// not be written; the reason is the system's.
[[noreturn]] void CannotWrite(const AnsiString& target, int error) {
    throw Exception("[" + target + "]\nThe file cannot be written: " + Reason(error) + ".");
}

// Writes bytes as the whole file at path in one atomic step.
void WriteFileOrFail(const AnsiString& path, const AnsiString& target, const std::string& bytes) {
    Probe(path);
    errno = 0;
    if (!WriteWholeFile(NativePath(path), bytes)) CannotWrite(target, errno);
}

// A second name for an existing file, so that it can come back.
void KeepOld(const AnsiString& target, AnsiString& backup) {
    std::error_code error;
    if (!fs::exists(NativePath(target), error)) return;
    const std::string kept = KeepUnderTemporaryName(NativePath(target));
    if (kept.empty())
        throw Exception("[" + target +
                        "]\nThe file cannot be kept aside: " + Utf8ToAnsi(LastFileError()) + ".");
    backup = Utf8ToAnsi(kept);
}

// Step 3: every new file written beside its target.
void Stage(const TSkinModel& model, TSavePlan& plan) {
    plan.Text = SkinText(model, plan);
    for (TPictureOut& out : plan.Pictures) {
        out.Temp = TempName(out.Target);
        Probe(out.Temp);
        errno = 0;
        try {
            out.Picture->SaveToFile(out.Temp);
        } catch (const Exception&) {
            CannotWrite(out.Target, errno); // the temporary name means nothing to the user
        }
        KeepOld(out.Target, out.Backup);
    }
    std::error_code error;
    plan.HadSkin = fs::exists(NativePath(plan.Path), error);
    if (plan.HadSkin) {
        plan.BackupTemp = TempName(plan.Path + ".BAK");
        std::string bytes;
        errno = 0;
        if (ReadWholeFile(NativePath(plan.Path), bytes, std::size_t(1) << 30) != TReadResult::Ok)
            throw Exception("[" + plan.Path +
                            "]\nThe skin file cannot be copied to .BAK: " + Reason(errno) + ".");
        WriteFileOrFail(plan.BackupTemp, plan.Path + ".BAK", bytes);
    }
}

void Discard(TSavePlan& plan) {
    for (TPictureOut& out : plan.Pictures) {
        Remove(out.Temp);
        Remove(out.Backup);
    }
    Remove(plan.BackupTemp);
}

// Puts back the pictures already replaced.
void RollBack(TSavePlan& plan) {
    for (TPictureOut& out : plan.Pictures) {
        if (!out.Replaced) continue;
        if (!out.Backup.empty() && Rename(out.Backup, out.Target))
            out.Backup.clear();
        else if (out.Backup.empty())
            Remove(out.Target); // there was none before
    }
}

void Move(const AnsiString& from, const AnsiString& to) {
    Probe(to);
    errno = 0;
    if (!Rename(from, to)) CannotWrite(to, errno);
}

// Step 4: the pictures, the .BAK copy and at last the skin file go into place.
void Commit(TSavePlan& plan) {
    for (TPictureOut& out : plan.Pictures) {
        Move(out.Temp, out.Target);
        out.Temp.clear();
        out.Replaced = true;
    }
    if (plan.HadSkin) {
        Move(plan.BackupTemp, plan.Path + ".BAK");
        plan.BackupTemp.clear();
    }
    // The skin file last, whole, in one atomic write.
    WriteFileOrFail(plan.Path, plan.Path, plan.Text);
}

bool LoadFont(const AnsiString& path, TBitmap& picture, AnsiString& file, AnsiString& name) {
    if (!PictureMayBeChosen(path, false) || !LoadPicture(picture, path, true)) return false;
    file = path;
    name = BareFileName(path);
    return true;
}

} // namespace

AnsiString BareFileName(const AnsiString& path) {
    const std::size_t last = path.find_last_of("\\/");
    return last == AnsiString::npos ? path : path.substr(last + 1);
}

bool LoadSkin(TSkinModel& model, const AnsiString& path) {
    if (!CheckPath(path)) return false;
    std::error_code error;
    if (!fs::is_regular_file(NativePath(path), error)) {
        Error("[" + path + "]\nThe skin file cannot be opened!");
        return false;
    }
    const TIniFile ini(path);
    // As the calculator's reader asks: a file there that cannot be read is
    // no empty skin.
    if (ini.Unreadable()) {
        Error("[" + path + "]\nThe skin file can't be read!");
        return false;
    }
    // Random bytes, an empty file or some other text would open as an
    // empty project under the file's name, and a save would overwrite it.
    if (!ini.SectionExists(kMain) && !ini.SectionExists(kDisplay)) {
        Error("[" + path + "]\nThe file holds no skin: it has neither [Main] nor [Display]!");
        return false;
    }
    Reset(model);
    const AnsiString folder = FolderOf(path);
    ReadMain(ini, model);
    ReadDisplay(ini, model);
    ReadButtons(ini, model);
    KeepKeys(ini, model);
    if (ini.SectionExists(kDisplay)) {
        model.NormalFont = ReadSkinText(ini, skNormalFont, srEditor);
        model.SmallFont = ReadSkinText(ini, skSmallFont, srEditor);
    }
    // The pictures last: one that fails leaves the rest read.
    const AnsiString background = ReadSkinText(ini, skBackground, srEditor);
    ReadPicture(folder, background, model.BackgroundFile, *model.Background, false);
    ReadPicture(folder, model.NormalFont, model.NormalFontFile, *model.NormalFontPicture, true);
    ReadPicture(folder, model.SmallFont, model.SmallFontFile, *model.SmallFontPicture, true);
    model.Modified = false;
    return true;
}

bool SaveSkin(TSkinModel& model, const AnsiString& path) {
    TSavePlan plan;
    if (!PlanSave(model, path, plan)) return false;
    try {
        Stage(model, plan);
        Commit(plan);
    } catch (const std::exception& e) {
        RollBack(plan);
        Discard(plan);
        // The user's own file first: the picture that failed is only a part.
        Error("[" + path + "]\nThe skin could not be saved:\n" + e.what());
        return false;
    }
    Discard(plan); // the old pictures' second names
    model.NormalFont = plan.NormalFont;
    model.SmallFont = plan.SmallFont;
    model.Modified = false;
    return true;
}

bool PictureMayBeChosen(const AnsiString& path, bool background) {
    // The dialog turns a character the code page lacks into "?".
    if (!Spellable(path)) {
        Error("[" + path + "]\nThe skin file cannot hold this picture's name: " +
              "its characters are not all in the program's code page!");
        return false;
    }
    const AnsiString tooLarge = background ? BackgroundSizeFault(path) : AnsiString();
    if (!tooLarge.empty()) {
        Error(tooLarge + "!");
        return false;
    }
    return true;
}

bool LoadBackgroundPicture(TSkinModel& model, const AnsiString& path) {
    if (!PictureMayBeChosen(path, true) || !LoadPicture(*model.Background, path, false))
        return false;
    model.BackgroundFile = path;
    return true;
}

bool LoadNormalFont(TSkinModel& model, const AnsiString& path) {
    return LoadFont(path, *model.NormalFontPicture, model.NormalFontFile, model.NormalFont);
}

bool LoadSmallFont(TSkinModel& model, const AnsiString& path) {
    return LoadFont(path, *model.SmallFontPicture, model.SmallFontFile, model.SmallFont);
}

AnsiString FontSizeText(const TBitmap& font) {
    if (font.Width() % 16 != 0 || font.Height() % 16 != 0 || font.Empty())
        return "Invalid font size!";
    return "Font size: " + IntToStr(font.Width() / 16) + "x" + IntToStr(font.Height() / 16);
}

void SetSkinSaveHook(std::function<void(const AnsiString& target)> hook) {
    SaveHook() = std::move(hook);
}
