// Stand-ins for the project's reader and writer, so that the skin window
// links on its own: they read and write nothing and report failure.

#include "skineditor/Uskinmodel.h"

bool LoadSkin(TSkinModel&, const AnsiString&) {
    return false;
}
bool SaveSkin(TSkinModel&, const AnsiString&) {
    return false;
}
