/*
 * Claims a key combination on the X server's root window through Qt's own xcb connection and
 * reports each press to TGlobalHotKey::OnHotKey. Register turns the VK_ code into a keysym, then
 * into a keycode of the current keyboard map, and grabs that keycode four times so that the lock
 * keys do not matter. The same TImpl is then installed as a native event filter on the
 * application, where it matches each key press against the root, keycode and modifiers it saved.
 * Without xcb support at build time a stub takes its place, and every registration fails.
 */
#include "platformui/HotKey.h"

#include "platform/VirtualKeys.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#if __has_include(<xcb/xcb.h>) && QT_CONFIG(xcb)
// Set only when both the xcb headers and Qt's xcb platform support are present; everything up to
// the #else below depends on it.
#define VQ_HAVE_XCB 1
#include <X11/keysym.h>
#include <xcb/xcb.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <vector>

#ifdef VQ_HAVE_XCB

namespace {

// The X keysym of a virtual key, 0 for a key that cannot be a hot key here.
uint32_t KeysymOf(int vk) {
    // Letters map to the lowercase keysyms, so VK_A+2 gives XK_a+2; Shift comes only from the
    // modifiers, never from the keysym.
    if (vk >= VK_A && vk <= VK_A + 25) return XK_a + (vk - VK_A);
    if (vk >= VK_0 && vk <= VK_0 + 9) return XK_0 + (vk - VK_0);
    // Twenty-four function keys: VK_F1+11 gives XK_F1+11, which is F12.
    if (vk >= VK_F1 && vk <= VK_F1 + 23) return XK_F1 + (vk - VK_F1);
    static const struct {
        int Vk;
        uint32_t Keysym;
    } keys[] = {
        {VK_PAUSE, XK_Pause},        {VK_SPACE, XK_space},    {VK_INSERT, XK_Insert},
        {VK_DELETE, XK_Delete},      {VK_HOME, XK_Home},      {VK_END, XK_End},
        {VK_PRIOR, XK_Prior},        {VK_NEXT, XK_Next},      {VK_SNAPSHOT, XK_Print},
        {VK_SCROLL, XK_Scroll_Lock}, {VK_ESCAPE, XK_Escape},  {VK_TAB, XK_Tab},
        {VK_RETURN, XK_Return},      {VK_BACK, XK_BackSpace},
    };
    // A linear search; a key that is in none of the ranges and not in this table gives 0, which
    // Grab takes as unknown.
    for (const auto& k : keys)
        if (k.Vk == vk) return k.Keysym;
    return 0;
}

uint16_t X11Modifiers(unsigned modifiers) {
    uint16_t mask = 0;
    if (modifiers & MOD_SHIFT) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & MOD_CONTROL) mask |= XCB_MOD_MASK_CONTROL;
    // Alt is taken as Mod1 and the Windows key as Mod4, the usual X11 assignments.
    if (modifiers & MOD_ALT) mask |= XCB_MOD_MASK_1;
    if (modifiers & MOD_WIN) mask |= XCB_MOD_MASK_4;
    return mask;
}

// Qt's own connection to the X server, so that the grabbed key arrives in
// Qt's event stream; none on any other platform.
xcb_connection_t* QtConnection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // With no QGuiApplication, whether a console application or none made yet, there is no
    // connection.
    if (!app) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* c) {
    int screen = 0, number = 0;
    char* host = nullptr;
    const char* display = std::getenv("DISPLAY");
    // A display such as ":0.1" selects screen 1; an unset or unparsable DISPLAY falls back to
    // screen 0.
    if (!display || !xcb_parse_display(display, &host, &number, &screen)) screen = 0;
    // xcb_parse_display allocates host for the caller; when parsing failed it stays nullptr, and
    // freeing nullptr does nothing.
    std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The loop stops at the last screen, so a screen number beyond the server's count yields the
    // last root.
    for (int i = 0; i < screen && it.rem > 1; ++i)
        xcb_screen_next(&it);
    return it.data->root;
}

// All keycodes that carry keysym in the keyboard mapping, first the ones
// where it is the unshifted symbol.
std::vector<xcb_keycode_t> KeycodesOf(xcb_connection_t* c, uint32_t keysym) {
    std::vector<xcb_keycode_t> codes;
    const xcb_setup_t* setup = xcb_get_setup(c);
    // The whole keycode range is requested at once; the reply holds perCode keysyms for each
    // keycode, row after row.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    if (!reply) return codes;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < perCode; ++j)
            if (syms[i * perCode + j] == keysym) {
                codes.push_back(static_cast<xcb_keycode_t>(setup->min_keycode + i));
                break;
            }
    // xcb replies are malloc'ed and belong to the caller.
    std::free(reply);
    return codes;
}

// The modifier bit that Num Lock sets; Mod2 on nearly every keyboard map.
uint16_t NumLockMask(xcb_connection_t* c) {
    const std::vector<xcb_keycode_t> numLock = KeycodesOf(c, XK_Num_Lock);
    xcb_get_modifier_mapping_reply_t* reply =
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    // Mod2 stands when the server returns no modifier map or no modifier holds a Num Lock keycode.
    uint16_t mask = XCB_MOD_MASK_2;
    if (!reply) return mask;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    // Row m of the modifier map lists the keycodes of modifier m (Shift, Lock, Control, Mod1 to
    // Mod5), so a Num Lock keycode in row 4 gives 1 << 4, which is Mod2; a later match overwrites
    // an earlier one.
    for (int m = 0; m < 8; ++m)
        for (int k = 0; k < perModifier; ++k)
            for (xcb_keycode_t n : numLock)
                if (codes[m * perModifier + k] == n) mask = static_cast<uint16_t>(1u << m);
    std::free(reply);
    return mask;
}

} // namespace

class TGlobalHotKey::TImpl : public QAbstractNativeEventFilter {
public:
    explicit TImpl(TGlobalHotKey& owner) : FOwner(owner) {}
    ~TImpl() override { Ungrab(); }

    bool Grab(unsigned modifiers, int virtualKey);
    void Ungrab();
    // A keycode of 0 means that no grab is held.
    bool Grabbed() const { return FKeycode != 0; }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

private:
    std::vector<uint16_t> Combinations() const;

    TGlobalHotKey& FOwner;
    // The root, keycode and X modifier mask of the current grab, kept so that Ungrab releases the
    // same four grabs and the filter recognizes the press.
    xcb_window_t FRoot = 0;
    xcb_keycode_t FKeycode = 0;
    uint16_t FModifiers = 0;
    // Read at each Grab, so a keyboard map changed in between is picked up at the next
    // registration.
    uint16_t FNumLock = 0;
};

// The key with Caps Lock and Num Lock on and off: X11 matches the modifier
// state exactly, so each lock state needs its own grab.
std::vector<uint16_t> TGlobalHotKey::TImpl::Combinations() const {
    const uint16_t caps = XCB_MOD_MASK_LOCK;
    return {FModifiers, static_cast<uint16_t>(FModifiers | caps),
            static_cast<uint16_t>(FModifiers | FNumLock),
            static_cast<uint16_t>(FModifiers | caps | FNumLock)};
}

bool TGlobalHotKey::TImpl::Grab(unsigned modifiers, int virtualKey) {
    xcb_connection_t* c = QtConnection();
    const uint32_t keysym = KeysymOf(virtualKey);
    if (!c || !keysym) return false;
    const std::vector<xcb_keycode_t> codes = KeycodesOf(c, keysym);
    if (codes.empty()) return false;
    // The state is stored before grabbing, so that on failure Ungrab can release the grabs that
    // did succeed.
    FRoot = RootWindow(c);
    FKeycode = codes.front();
    FModifiers = X11Modifiers(modifiers);
    FNumLock = NumLockMask(c);

    // Another client's grab of any combination answers BadAccess; then
    // none of ours may stay.
    bool ok = true;
    // All four requests are sent before any check, so the waits for the server's answers start
    // only after the last request has gone out.
    std::vector<xcb_void_cookie_t> cookies;
    for (uint16_t mods : Combinations())
        cookies.push_back(xcb_grab_key_checked(c, 1, FRoot, mods, FKeycode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    for (xcb_void_cookie_t cookie : cookies)
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            ok = false;
            std::free(error);
        }
    if (!ok) {
        // Grabbed() is already true here because FKeycode is set, so Ungrab releases all four
        // combinations and resets FKeycode.
        Ungrab();
        return false;
    }
    // The filter is installed only once the grab is held, and Ungrab removes it again.
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

void TGlobalHotKey::TImpl::Ungrab() {
    if (!Grabbed()) return;
    // Without the application its connection is closed, which released the grabs.
    if (xcb_connection_t* c = QtConnection()) {
        for (uint16_t mods : Combinations())
            xcb_ungrab_key(c, FKeycode, FRoot, mods);
        // xcb_ungrab_key is unchecked and only queued; the flush sends it at once.
        xcb_flush(c);
    }
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    // Set last: Combinations and the ungrab calls above still need the old keycode.
    FKeycode = 0;
}

bool TGlobalHotKey::TImpl::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !Grabbed()) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks an event that another client sent; masking it off accepts
    // those as well.
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS) return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    constexpr uint16_t relevant =
        XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    // Only Shift, Control, Mod1 and Mod4 are compared, so Caps Lock, Num Lock and other bits in
    // state do not prevent a match.
    if (press->event != FRoot || press->detail != FKeycode ||
        (press->state & relevant) != FModifiers)
        return false;
    if (FOwner.OnHotKey) FOwner.OnHotKey(); // may unregister: touch nothing afterwards
    // Returning true makes Qt drop the event, so no widget sees this key press.
    return true;
}

#else // no X11 headers: there is never a hot key

// Without xcb the same interface builds on a TImpl that never grabs, so Register always returns
// false.
class TGlobalHotKey::TImpl {
public:
    explicit TImpl(TGlobalHotKey&) {}
    bool Grab(unsigned, int) { return false; }
    void Ungrab() {}
    bool Grabbed() const { return false; }
};

#endif

TGlobalHotKey::TGlobalHotKey() : FImpl(std::make_unique<TImpl>(*this)) {}

TGlobalHotKey::~TGlobalHotKey() = default;

bool TGlobalHotKey::Register(unsigned modifiers, int virtualKey) {
    // One key per object: the previous grab is released before the new one is tried, so a failed
    // Register leaves nothing registered.
    Unregister();
    return FImpl->Grab(modifiers, virtualKey);
}

void TGlobalHotKey::Unregister() {
    FImpl->Ungrab();
}

bool TGlobalHotKey::Registered() const {
    return FImpl->Grabbed();
}
