// The framed edit's geometry, clamps, key routing, events and its frame's
// picture, driven as a Qt form drives it.

#include "components/FramedEdit.h"

#include "platform/QtBridge.h"
#include "platform/VirtualKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Renders the widget with QWidget::grab and converts the image into a TBitmap, so its pixels
// compare directly with TColor values.
std::unique_ptr<TBitmap> Grab(QWidget& w) {
    auto b = std::make_unique<TBitmap>();
    FromQImage(w.grab().toImage(), *b);
    return b;
}

// The inner edit sits 3 pixels in from the left and top and measures W-7 by H-9. The default
// 120x23 gives 113x14, and 200x30 gives 193x21. The frame always covers the whole control.
TEST(FramedEdit, Geometry) {
    TFramedEdit e;
    EXPECT_EQ(e.geometry(), QRect(0, 0, 120, 23));
    EXPECT_EQ(e.InnerEdit()->geometry(), QRect(3, 3, 113, 14));
    EXPECT_EQ(e.Frame()->geometry(), QRect(0, 0, 120, 23));
    e.SetBounds(5, 6, 200, 30);
    EXPECT_EQ(e.geometry(), QRect(5, 6, 200, 30));
    EXPECT_EQ(e.InnerEdit()->geometry(), QRect(3, 3, 193, 21));
    EXPECT_EQ(e.Frame()->geometry(), QRect(0, 0, 200, 30));
    // Its text fits the inner edit.
    EXPECT_LE(e.InnerEdit()->fontMetrics().height(), e.InnerEdit()->height());
}

// These rows show the round size limited to 15, the shadow size to 5, and negatives raised to 0.
// In-range values such as 7 and 3 are kept.
TEST(FramedEdit, SizesAreClamped) {
    TFramedEdit e;
    struct TRow {
        int Round, Shadow, WantRound, WantShadow;
    } rows[] = {{40, 9, 15, 5}, {-3, -1, 0, 0}, {7, 3, 7, 3}};
    for (const TRow& r : rows) {
        e.SetRoundSize(r.Round);
        e.SetShadowSize(r.Shadow);
        EXPECT_EQ(e.GetRoundSize(), r.WantRound);
        EXPECT_EQ(e.GetShadowSize(), r.WantShadow);
    }
}

TEST(FramedEdit, FramePicture) {
    TFramedEdit e;
    e.SetColor(RGB(255, 255, 255));
    e.SetRoundSize(0);
    TBitmap b;
    e.Frame()->PaintTo(b);
    const TColor ink = ColorToRGB(clBtnText), face = ColorToRGB(clBtnFace);
    // The face's outline from (0, 0) to (W - S, H - S), the shadow beyond it.
    EXPECT_EQ(b.Pixels(0, 10), ink);
    EXPECT_EQ(b.Pixels(117, 10), ink);
    EXPECT_EQ(b.Pixels(118, 10), ink); // shadow
    EXPECT_EQ(b.Pixels(1, 22), face);  // beside the shadow, below the face
    EXPECT_EQ(b.Pixels(20, 8), clWhite);
    // The underline on the first row below the inner edit, up to W - 6.
    EXPECT_EQ(b.Pixels(3, 17), ink);
    EXPECT_EQ(b.Pixels(113, 17), ink);
    EXPECT_EQ(b.Pixels(114, 17), clWhite);
    EXPECT_EQ(b.Pixels(2, 17), clWhite);

    e.SetShadowSize(0);
    e.Frame()->PaintTo(b);
    // With no shadow, the face's outline reaches the last column (W-1 = 119) and the last row (H-1
    // = 22).
    EXPECT_EQ(b.Pixels(119, 10), ink); // the face's own outline now
    EXPECT_EQ(b.Pixels(20, 22), ink);

    // Disabling also disables the inner edit and paints the outline and the underline gray.
    e.SetEnabled(false);
    EXPECT_FALSE(e.InnerEdit()->isEnabled());
    e.Frame()->PaintTo(b);
    EXPECT_EQ(b.Pixels(0, 10), clGray);
    EXPECT_EQ(b.Pixels(3, 17), clGray);
    // What the window shows is the same picture.
    const auto grabbed = Grab(*e.Frame());
    EXPECT_EQ(grabbed->Pixels(0, 10), clGray);
}

// OnKeyPress can drop a key by setting it to 0 ('x') or replace it ('a' becomes 'b'), so "x", "a",
// "c" leave "bc". Setting the char case afterwards converts text already entered.
TEST(FramedEdit, KeysReachOnKeyPressFromTheInnerEdit) {
    TFramedEdit e;
    QObject* sender = nullptr;
    e.OnKeyPress = [&](QObject* from, char& key) {
        sender = from;
        if (key == 'x') key = 0;
        if (key == 'a') key = 'b';
    };
    for (const char* text : {"x", "a", "c"}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(e.InnerEdit(), &press);
    }
    EXPECT_EQ(sender, e.InnerEdit());
    EXPECT_EQ(e.GetText(), "bc");
    e.SetCharCase(ecUpperCase);
    EXPECT_EQ(e.GetText(), "BC");
}

// A key as Qt's window system delivers it: press and release.
void Type(QWidget* to, int qtKey, const char* text, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, qtKey, keys, QString::fromLatin1(text));
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, keys, QString::fromLatin1(text));
    QApplication::sendEvent(to, &release);
}

// Each character goes out as Key_unknown, so only its text carries the character to the edit.
void TypeText(QWidget* to, const char* text) {
    for (const char* c = text; *c != 0; ++c) {
        const char one[2] = {*c, 0};
        Type(to, Qt::Key_unknown, one);
    }
}

// Press and release report the left button as the cause, and moves report none. The held buttons
// are passed separately, and the global position is mapped from the widget point.
void Mouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(to->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// The inner edit's W-7 by H-9 rule holds through layout resizes (300x40 gives 293x31) and through
// a direct resize after the control leaves the layout.
TEST(FramedEdit, FollowsEveryChangeOfSize) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* e = new TFramedEdit;
    layout->addWidget(e);
    form.resize(300, 40);
    form.show();
    QApplication::processEvents();
    auto expectCovered = [&](QSize size) {
        EXPECT_EQ(e->size(), size);
        EXPECT_EQ(e->Frame()->geometry(), QRect(QPoint(0, 0), size));
        EXPECT_EQ(e->InnerEdit()->geometry(), QRect(3, 3, size.width() - 7, size.height() - 9));
    };
    expectCovered(QSize(300, 40));
    form.resize(250, 33);
    QApplication::processEvents();
    expectCovered(QSize(250, 33));
    layout->removeWidget(e);
    e->resize(150, 26);
    expectCovered(QSize(150, 26));
}

// Backspace, Return, Escape and 'c' reach OnKeyPress as codes 8, 13, 27 and 'c'. Setting the key
// to 0 stops it from editing, so "ab" stays. Left alone, Backspace deletes 'b' and 'c' is
// appended.
TEST(FramedEdit, EveryTypedKeyReachesOnKeyPress) {
    struct TRow {
        int QtKey;
        const char* Text;
        char Seen;
        bool Swallow;
        const char* Want; // the text after "ab" and the key
    } rows[] = {
        {Qt::Key_Backspace, "\b", 8, false, "a"}, {Qt::Key_Backspace, "\b", 8, true, "ab"},
        {Qt::Key_Return, "\r", 13, false, "ab"},  {Qt::Key_Return, "\r", 13, true, "ab"},
        {Qt::Key_Escape, "\x1b", 27, true, "ab"}, {Qt::Key_C, "c", 'c', false, "abc"},
        {Qt::Key_C, "c", 'c', true, "ab"},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.Text);
        TFramedEdit e;
        e.SetText("ab");
        int returns = 0;
        QObject::connect(e.InnerEdit(), &QLineEdit::returnPressed, [&] { ++returns; });
        std::string seen;
        QObject* sender = nullptr;
        e.OnKeyPress = [&](QObject* from, char& key) {
            sender = from;
            seen += key;
            if (r.Swallow) key = 0;
        };
        Type(e.InnerEdit(), r.QtKey, r.Text);
        EXPECT_EQ(seen, std::string(1, r.Seen));
        EXPECT_EQ(sender, e.InnerEdit());
        EXPECT_EQ(e.GetText(), r.Want);
        // returnPressed fires only for a Return that OnKeyPress did not swallow.
        EXPECT_EQ(returns, r.Seen == 13 && !r.Swallow ? 1 : 0);
    }
}

TEST(FramedEdit, OnKeyPressMayChangeTheKey) {
    TFramedEdit e;
    e.SetText("ab");
    e.OnKeyPress = [](QObject*, char& key) {
        // A key changed to 8 acts as Backspace. "ab" loses 'b', then the typed 'a' becomes 'b',
        // giving "ab" again.
        if (key == 'x') key = 8; // typed as Backspace
        if (key == 'a') key = 'b';
    };
    TypeText(e.InnerEdit(), "xa");
    EXPECT_EQ(e.GetText(), "ab");
}

TEST(FramedEdit, CharCaseAppliesToEverythingThatEntersTheText) {
    struct TRow {
        TEditCharCase Case;
        const char* Want;
    } rows[] = {
        // Letters typed, set and pasted; the case of typed ones went unchecked.
        {ecLowerCase, "typed setpasted"},
        {ecUpperCase, "TYPED SETPASTED"},
        {ecNormal, "TyPeD SetPasted"},
    };
    for (const TRow& r : rows) {
        TFramedEdit e;
        e.SetCharCase(r.Case);
        TypeText(e.InnerEdit(), "TyPeD ");
        e.SetText(e.GetText() + "Set");
        QApplication::clipboard()->setText("Pasted");
        // Moves the cursor to the end without selecting, so the paste appends after "Set".
        e.InnerEdit()->end(false);
        e.InnerEdit()->paste();
        EXPECT_EQ(e.GetText(), r.Want) << r.Case;
    }
}

// Changes made through the font reference returned by GetFont reach the inner edit's font and text
// colour. SetFont then replaces the font as a whole.
TEST(FramedEdit, AChangeThroughGetFontShows) {
    TFramedEdit e;
    e.GetFont().SetHeight(-30);
    e.GetFont().SetStyle(TFontStyles{fsBold});
    e.GetFont().SetColor(clRed);
    EXPECT_EQ(e.InnerEdit()->font(), ToQFont(e.GetFont()));
    EXPECT_TRUE(e.InnerEdit()->font().bold());
    EXPECT_EQ(e.InnerEdit()->palette().color(QPalette::Text), ToQColor(clRed));
    TFont other;
    other.SetName("Courier New");
    e.SetFont(other);
    EXPECT_EQ(e.InnerEdit()->font(), ToQFont(other));
}

TEST(FramedEdit, QtsEnabledIsTheComponentsEnabled) {
    TFramedEdit e;
    e.show();
    // Qt's own setEnabled on the outer widget behaves like SetEnabled: the inner edit is disabled
    // and the outline and underline paint gray.
    e.setEnabled(false);
    EXPECT_FALSE(e.GetEnabled());
    EXPECT_FALSE(e.InnerEdit()->isEnabled());
    EXPECT_EQ(Grab(*e.Frame())->Pixels(0, 10), clGray);
    EXPECT_EQ(Grab(e)->Pixels(3, 17), clGray); // the underline, as the window shows it
    e.SetEnabled(true);
    EXPECT_TRUE(e.isEnabled());
    EXPECT_TRUE(e.InnerEdit()->isEnabled());
    EXPECT_EQ(Grab(e)->Pixels(3, 17), ColorToRGB(clBtnText));
}

// The focus going to a popup (a menu, a completer) or leaving with the
// window comes back to the same edit: the form saw no enter or exit.
TEST(FramedEdit, FocusThatStaysInTheFormFiresNoEnterOrExit) {
    // A focus change for a popup or for window activation fires neither OnEnter nor OnExit. A
    // mouse, Tab or other reason fires each once.
    const struct {
        Qt::FocusReason Reason;
        int Fired; // OnEnter and OnExit each
    } rows[] = {
        {Qt::PopupFocusReason, 0}, {Qt::ActiveWindowFocusReason, 0}, {Qt::MouseFocusReason, 1},
        {Qt::TabFocusReason, 1},   {Qt::OtherFocusReason, 1},
    };
    for (const auto& row : rows) {
        TFramedEdit e;
        int enter = 0, exit = 0;
        e.OnEnter = [&](QObject*) { ++enter; };
        e.OnExit = [&](QObject*) { ++exit; };
        QFocusEvent in(QEvent::FocusIn, row.Reason);
        QApplication::sendEvent(e.InnerEdit(), &in);
        QFocusEvent out(QEvent::FocusOut, row.Reason);
        QApplication::sendEvent(e.InnerEdit(), &out);
        EXPECT_EQ(enter, row.Fired) << row.Reason;
        EXPECT_EQ(exit, row.Fired) << row.Reason;
    }
}

// A press on the frame let go outside the framed edit is no click, as a
// button's is not; let go inside it is.
TEST(FramedEdit, OnlyAReleaseInsideIsAClick) {
    TFramedEdit e;
    // With 120x23 bounds, x 0 to 119 and y 0 to 22 are inside. (120,10) and (1,23) lie just
    // outside and give no click, yet OnMouseUp fires for every release.
    e.SetBounds(0, 0, 120, 23);
    const struct {
        QPoint Release;
        int Clicks;
    } rows[] = {
        {QPoint(1, 10), 1}, {QPoint(119, 22), 1}, {QPoint(120, 10), 0},
        {QPoint(1, 23), 0}, {QPoint(-1, 10), 0},  {QPoint(300, 200), 0},
    };
    for (const auto& row : rows) {
        int clicks = 0, ups = 0;
        e.OnClick = [&](QObject*) { ++clicks; };
        e.OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) { ++ups; };
        Mouse(&e, QEvent::MouseButtonPress, QPoint(1, 10), Qt::LeftButton);
        Mouse(&e, QEvent::MouseButtonRelease, row.Release, Qt::NoButton);
        EXPECT_EQ(clicks, row.Clicks) << row.Release.x() << "," << row.Release.y();
        EXPECT_EQ(ups, 1);
    }
}

TEST(FramedEdit, EachEventFiresOnceByItsAction) {
    QWidget form;
    auto* e = new TFramedEdit(&form);
    auto* other = new QLineEdit(&form);
    other->move(0, 40);
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    std::map<std::string, int> fired;
    std::string args;
    auto count = [&](const char* name) {
        return [&fired, name, e](QObject* sender) {
            EXPECT_EQ(sender, e) << name;
            ++fired[name];
        };
    };
    e->OnClick = count("Click");
    e->OnDblClick = count("DblClick");
    e->OnEnter = count("Enter");
    e->OnExit = count("Exit");
    e->OnMouseDown = [&](QObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        EXPECT_EQ(s, e);
        ++fired["MouseDown"];
        args += "down " + std::to_string(b) + " " + std::to_string(shift) + " " +
                std::to_string(x) + "," + std::to_string(y) + ";";
    };
    e->OnMouseUp = [&](QObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        EXPECT_EQ(s, e);
        ++fired["MouseUp"];
        args += "up " + std::to_string(b) + " " + std::to_string(shift) + " " + std::to_string(x) +
                "," + std::to_string(y) + ";";
    };
    e->OnMouseMove = [&](QObject* s, TShiftState shift, int x, int y) {
        EXPECT_EQ(s, e);
        ++fired["MouseMove"];
        args += "move " + std::to_string(shift) + " " + std::to_string(x) + "," +
                std::to_string(y) + ";";
    };
    auto key = [&](const char* name) {
        return [&fired, &args, name, e](QObject* s, int& k, TShiftState shift) {
            EXPECT_EQ(s, e->InnerEdit());
            ++fired[name];
            args += std::string(name) + " " + std::to_string(k) + " " + std::to_string(shift) + ";";
        };
    };
    e->OnKeyDown = key("KeyDown");
    e->OnKeyUp = key("KeyUp");
    e->OnDragOver = [&](QObject* s, QObject* source, int x, int y, TDragState state, bool& ok) {
        EXPECT_EQ(s, e);
        EXPECT_EQ(source, nullptr);
        ++fired["DragOver"];
        args += "over " + std::to_string(state) + " " + std::to_string(x) + "," +
                std::to_string(y) + " " + std::to_string(ok) + ";";
    };
    e->OnDragDrop = [&](QObject* s, QObject* source, int x, int y) {
        EXPECT_EQ(s, e);
        EXPECT_EQ(source, nullptr);
        ++fired["DragDrop"];
        args += "drop " + std::to_string(x) + "," + std::to_string(y) + ";";
    };

    // The frame's edge at (1, 10) is the framed edit's own; the inner edit is not.
    EXPECT_EQ(e->childAt(1, 10), nullptr);
    Mouse(e, QEvent::MouseMove, QPoint(1, 10), Qt::NoButton);
    Mouse(e, QEvent::MouseButtonPress, QPoint(1, 10), Qt::LeftButton);
    Mouse(e, QEvent::MouseButtonRelease, QPoint(1, 10), Qt::NoButton);
    // The down event is sent with the left button held and reports a nonzero shift value. The up
    // event, sent with no button held, reports 0.
    EXPECT_EQ(args, "move 0 1,10;down 0 8 1,10;up 0 0 1,10;");
    EXPECT_EQ(fired, (std::map<std::string, int>{
                         {"Click", 1}, {"MouseDown", 1}, {"MouseMove", 1}, {"MouseUp", 1}}));
    fired.clear();
    args.clear();
    Mouse(e, QEvent::MouseButtonDblClick, QPoint(2, 12), Qt::LeftButton);
    Mouse(e, QEvent::MouseButtonRelease, QPoint(2, 12), Qt::NoButton);
    // A double click fires OnDblClick and OnMouseDown but no OnClick, and its shift value differs
    // from a plain press's.
    EXPECT_EQ(args, "down 0 72 2,12;up 0 0 2,12;");
    EXPECT_EQ(fired,
              (std::map<std::string, int>{{"DblClick", 1}, {"MouseDown", 1}, {"MouseUp", 1}}));
    // Moves the focus away so that the following SetFocus produces a fresh Enter.
    other->setFocus(); // the window gave the inner edit the focus first
    fired.clear();
    args.clear();

    // SetFocus hands the focus to the inner edit. Enter fires then, and Exit fires when the other
    // line edit takes the focus.
    e->SetFocus();
    EXPECT_TRUE(e->InnerEdit()->hasFocus());
    Type(e->InnerEdit(), Qt::Key_A, "A", Qt::ShiftModifier);
    other->setFocus();
    // The key events come from the inner edit with key code 65 for A and shift value 1 while Shift
    // is held.
    EXPECT_EQ(args, "KeyDown 65 1;KeyUp 65 1;");
    EXPECT_EQ(fired, (std::map<std::string, int>{
                         {"Enter", 1}, {"Exit", 1}, {"KeyDown", 1}, {"KeyUp", 1}}));
    fired.clear();
    args.clear();

    // The drag enter is accepted and reported as DragOver with state 0 and ok set. The drop is
    // reported at its own point. The source is null in both.
    QMimeData data;
    data.setText("dropped");
    QDragEnterEvent enter(QPoint(1, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(2, 11), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &drop);
    EXPECT_EQ(args, "over 0 1,10 1;drop 2,11;");
    EXPECT_EQ(fired, (std::map<std::string, int>{{"DragDrop", 1}, {"DragOver", 1}}));
}

TEST(FramedEdit, OnKeyDownMaySwallowAKey) {
    TFramedEdit e;
    e.SetText("ab");
    e.InnerEdit()->setCursorPosition(0);
    e.OnKeyDown = [](QObject*, int& key, TShiftState) {
        // Zeroing VK_DELETE in OnKeyDown stops the edit from deleting the 'a' after the cursor at
        // position 0.
        if (key == VK_DELETE) key = 0;
    };
    Type(e.InnerEdit(), Qt::Key_Delete, "");
    EXPECT_EQ(e.GetText(), "ab");
}

} // namespace
