#pragma once
// The road a new user takes through the editor, shared by the tests that
// walk it offscreen and the one that starts the calculator on its skin:
// New skin, the pictures chosen through the file dialog, the skin's fields
// and two buttons typed into the skin window's controls, then Save.

#include "platform/FileDialogs.h"
#include "platform/SysUtils.h"
#include "skineditor/Uskinmodel.h"

#include <string>

class TBitmap;
class TMainForm;
class TViraZereor;

// The registry of the scope lives in dir (machine.ini, user.ini).
class TScopedEditorRegistry {
public:
    explicit TScopedEditorRegistry(const std::string& dir);
    ~TScopedEditorRegistry();
    TScopedEditorRegistry(const TScopedEditorRegistry&) = delete;
    TScopedEditorRegistry& operator=(const TScopedEditorRegistry&) = delete;
};

// Records mainPath as the calculator's folder, as its installer does.
void InstallCalculator(const std::string& mainPath);

// The default skin's pictures copied into folder under other names (the
// background "Face.bmp", the fonts "Big font.bmp" and "Small font.bmp").
struct TRoadPictures {
    std::string Background, NormalFont, SmallFont;
};
TRoadPictures CopyRoadPictures(const std::string& folder);

// The LCD and the two buttons the road types (the default skin's LCD and
// its first two soft keys, so that the calculator runs the skin).
struct TRoadButton {
    const char* Name;
    int Left, Top, Right, Bottom;
    int QtKey;
    const char* Key; // what the capture stores
    const char* Action1;
    const char* Char;
    int Kind;
};
extern const TRoadButton RoadButtons[2];

// Walks the road up to Save into skinPath (its folder made first unless
// told not to); the window made, or nullptr when a step could not be taken.
TViraZereor* MakeSkinOnTheRoad(TMainForm& form, TFileDialogRecorder& dialogs,
                               const TRoadPictures& pictures, const std::string& skinPath,
                               bool makeFolder = true);

// Every field of a project as text, one per line, to compare two projects.
std::string DescribeSkin(const TSkinModel& model);
// The pixels of a picture against those of a file.
void ExpectSamePicture(const TBitmap& picture, const std::string& path);
