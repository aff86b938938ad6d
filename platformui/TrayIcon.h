#pragma once
// The program's icon in the desktop's notification area (system tray).
// Desktops without a tray have none: Available() is false, and a window
// hidden to the tray could not be brought back, so callers then keep it
// on the taskbar instead of hiding it.

#include "platform/SysUtils.h"

#include <functional>
#include <memory>

class QImage;

class TTrayIcon {
public:
    // Needs the application object (platformui/Application.h).
    TTrayIcon();
    ~TTrayIcon();
    TTrayIcon(const TTrayIcon&) = delete;
    TTrayIcon& operator=(const TTrayIcon&) = delete;

    // Whether the desktop shows tray icons at all (checked at each call).
    static bool Available();

    // The tooltip.
    void SetHint(const AnsiString& hint);
    AnsiString Hint() const;
    // The picture from a file (BMP, PNG...); false when it cannot be read.
    // QtBridge.h's SetTrayIconImage takes a picture in memory.
    bool LoadIcon(const AnsiString& fileName);
    bool HasIcon() const;
    // Shown in the tray or not; hidden at construction.
    void SetVisible(bool visible);
    bool Visible() const;

    // A click with the left button.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    // The context-menu request (right button), with the cursor's position on
    // the desktop: the caller pops up its menu there.
    std::function<void(int x, int y)> OnPopupMenu;

private:
    class TImpl;
    friend void SetTrayIconImage(TTrayIcon& tray, const QImage& picture);
    std::unique_ptr<TImpl> FImpl;
};
