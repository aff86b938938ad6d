#pragma once
// A global hot key: a key combination that reaches the program whichever
// window has the focus. On X11 it is a key grab on the root window; where
// the display is not X11 (Wayland, the offscreen platform) there is none,
// and registration fails as it does when another program holds the key.

#include <functional>
#include <memory>

// Modifier flags of Register, with the values of the Windows API.
enum : unsigned {
    MOD_ALT = 0x1,
    MOD_CONTROL = 0x2,
    MOD_SHIFT = 0x4,
    MOD_WIN = 0x8,
};

class TGlobalHotKey {
public:
    TGlobalHotKey();
    // Unregisters the key.
    ~TGlobalHotKey();
    TGlobalHotKey(const TGlobalHotKey&) = delete;
    TGlobalHotKey& operator=(const TGlobalHotKey&) = delete;

    // Claims modifiers (MOD_ flags) + virtualKey (a VK_ code of
    // platform/VirtualKeys.h: letters, digits, F1-F24, VK_PAUSE and the
    // editing keys) for this process, with Caps Lock and Num Lock either way.
    // False when the key is taken by another program, unknown, or there is
    // no X11 display; a key registered before is released first.
    bool Register(unsigned modifiers, int virtualKey);
    void Unregister();
    bool Registered() const;

    // Called on the GUI thread on each press of the key (repeats included).
    std::function<void()> OnHotKey;

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};
