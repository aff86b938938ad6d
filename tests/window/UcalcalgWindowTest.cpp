// The algebraic screen in the real main window: the default skin (which
// starts in the algebraic mode) under the offscreen platform, keys typed
// as Qt key events, the history and the LCD read back.

#include "window/FMainFrm.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcalg.h"
#include "calculator/Ucalclinks.h"
#include "calculator/Ustart.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/PngFile.h"
#include "platform/QtBridge.h"
#include "tests/TestSupport.h"
#include "tests/window/WindowRig.h"
#include "window/ImgButtonView.h"
#include "window/LCDDisplayWidget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>

#include <memory>
#include <string>

namespace {

void Type(TCalc& calc, Qt::Key key, bool keypad = false) {
    TypeKey(calc, key, keypad ? Qt::KeypadModifier : Qt::NoModifier);
}

// The real window on a fresh copy of the default skin, its messages and
// clipboard recorded.
struct TAlgWindow {
    explicit TAlgWindow(const std::string& scratchName)
        : Calc(StartCalc(CopyDefaultSkin(scratchName), Machine)) {}
    TScopedMessageRecorder Recorder;
    TScopedClipboardRecorder Clipboard;
    TSystemStartEnvironment Machine;
    std::unique_ptr<TCalc> Calc;
};

} // namespace

TEST(AlgebraicWindow, EvaluatesTypedLinesAndShowsTheirPictures) {
    TAlgWindow window("alg-window");
    TCalc& calc = *window.Calc;
    ASSERT_TRUE(calc.Started());

    TCalcObject* screen = calc.Dispatcher().CurrentScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen, calc.Dispatcher().Screen(scAlg));
    const TLCDDisplay& lcd = *calc.GetDisplay();
    EXPECT_EQ(Copy(lcd.GetUpRow(), 12, 3), "Alg");
    EXPECT_EQ(lcd.GetFuncKey(5), "PASTE");
    ASSERT_NE(screen->GetGraphicsLink(), nullptr);
    screen->GetGraphicsLink()->SetGraphics(true);
    // The default skin starts in degrees; Sin(Pi/2) below is in radians.
    calc.Dispatcher().SetAngle(amRadian);

    // 2+3*4 Enter on the numeric pad.
    for (Qt::Key key : {Qt::Key_2, Qt::Key_Plus, Qt::Key_3, Qt::Key_Asterisk, Qt::Key_4})
        Type(calc, key, true);
    Type(calc, Qt::Key_Enter, true);
    // Sin(Pi/2) Enter: SIN() leaves the cursor inside its brackets.
    for (Qt::Key key : {Qt::Key_S, Qt::Key_P})
        Type(calc, key);
    Type(calc, Qt::Key_Slash, true);
    Type(calc, Qt::Key_2, true);
    Type(calc, Qt::Key_Enter, true);
    // ans(1)*2 Enter: ANS(1) leaves the cursor before its ")".
    Type(calc, Qt::Key_A);
    Type(calc, Qt::Key_Right);
    Type(calc, Qt::Key_Asterisk, true);
    Type(calc, Qt::Key_2, true);
    Type(calc, Qt::Key_Enter, true);

    EXPECT_EQ(lcd.LCDMode(), lcdNormal);
    EXPECT_EQ(window.Recorder.Count(TMessageRecorder::rkBeep), 0);
    const TCalcHistory& history = *static_cast<TCalcAlg*>(screen)->GetCalcParser()->GetHistory();
    ASSERT_EQ(history.EntryCount(), 3);
    const char* expected[] = {"2", "ANS(1)*2", "1", "SIN(\x87/2)", "14", "2+3*4"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(history.GetStrings()[i], AnsiString(expected[i])) << "history line " << i;
    EXPECT_TRUE(lcd.InputBuffer().empty());

    // The LCD shows the pictures: ink between the status and soft-key rows.
    const TBitmap& shown = lcd.GetCanvasBitmap();
    int ink = 0;
    for (int y = lcd.UpRowSize() + 2; y < lcd.Height() - lcd.DownRowSize() - 1; ++y)
        for (int x = 1; x < lcd.Width() - 1; ++x)
            ink += shown.Pixels(x, y) == ColorToRGB(lcd.FontColor());
    EXPECT_GT(ink, 100);
    SaveBitmapToPng(shown, ArtifactPath("algebraic-lcd.png"));
}

namespace {

// Counts the paint events of the widget it watches (not its children's) and
// keeps what they painted.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    int Paints = 0;
    QRegion Painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Paints;
            Painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

template <class T>
T* ChildOf(TCalc& calc) {
    for (QWidget* child : calc.findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<T*>(child)) return typed;
    return nullptr;
}

} // namespace

TEST(AlgebraicWindow, AKeyRepaintsTheLCDNotTheWindow) {
    TAlgWindow window("alg-window-repaint");
    TCalc& calc = *window.Calc;
    ASSERT_TRUE(calc.Started());
    calc.show();
    QCoreApplication::processEvents();
    TLCDDisplayWidget* lcdView = ChildOf<TLCDDisplayWidget>(calc);
    TImgButtonView* buttonView = nullptr;
    QRegion buttons;
    for (QWidget* child : calc.findChildren<QWidget*>())
        if (auto* view = dynamic_cast<TImgButtonView*>(child)) {
            buttons += view->geometry();
            if (view->Button().Name() == "KeyX") buttonView = view;
        }
    ASSERT_NE(lcdView, nullptr);
    ASSERT_NE(buttonView, nullptr);
    calc.Dispatcher().CurrentScreen()->GetGraphicsLink()->SetGraphics(true);
    TPaintCounter form(&calc), lcd(lcdView), button(buttonView);

    // The face is painted only where a button shows its key going down
    // and up again, never under the LCD.
    const auto expectFaceSpared = [&] {
        const QRect r = form.Painted.subtracted(buttons).boundingRect();
        EXPECT_TRUE(r.isEmpty()) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    };

    // A typed key, and Enter: the LCD's view, through the event loop.
    Type(calc, Qt::Key_2, true);
    EXPECT_EQ(lcd.Paints, 0) << "painted within the key";
    QCoreApplication::processEvents();
    EXPECT_GE(lcd.Paints, 1);
    expectFaceSpared();
    Type(calc, Qt::Key_Enter, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(calc.GetDisplay()->InputBuffer(), "");
    expectFaceSpared();

    // A button keeps its pressed and released looks, the LCD shows its key.
    const int lcdBefore = lcd.Paints;
    const QPointF centre(buttonView->width() / 2.0, buttonView->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, centre, buttonView->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(buttonView, &event);
        QCoreApplication::processEvents();
    }
    EXPECT_GE(button.Paints, 2);
    EXPECT_GT(lcd.Paints, lcdBefore);
    EXPECT_EQ(calc.GetDisplay()->InputBuffer(), "X");
    expectFaceSpared();

    // Activating the window again shows the LCD again.
    const int lcdActivated = lcd.Paints;
    calc.FormActivate();
    QCoreApplication::processEvents();
    EXPECT_GT(lcd.Paints, lcdActivated);
}

// The window shows only the LCD's changed rectangles: after every key of
// a sequence, in text and in pictures, it shows what the LCD holds.
TEST(AlgebraicWindow, TheWindowShowsTheLCDAfterEveryKey) {
    TAlgWindow window("alg-window-shown");
    TCalc& calc = *window.Calc;
    ASSERT_TRUE(calc.Started());
    calc.show();
    QCoreApplication::processEvents();
    TLCDDisplayWidget* lcdView = ChildOf<TLCDDisplayWidget>(calc);
    ASSERT_NE(lcdView, nullptr);
    TLCDDisplay& lcd = *calc.GetDisplay();
    const QPoint at = lcdView->mapTo(&calc, QPoint(0, 0));
    const auto shown = [&] {
        return calc.screen()
            ->grabWindow(calc.winId(), at.x(), at.y(), lcdView->width(), lcdView->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const Qt::Key keys[] = {Qt::Key_1, Qt::Key_Plus,  Qt::Key_2,         Qt::Key_Asterisk,
                            Qt::Key_3, Qt::Key_Left,  Qt::Key_Backspace, Qt::Key_Enter,
                            Qt::Key_4, Qt::Key_Enter, Qt::Key_Up,        Qt::Key_Down};
    for (const bool pictures : {false, true}) {
        calc.Dispatcher().CurrentScreen()->GetGraphicsLink()->SetGraphics(pictures);
        for (const Qt::Key key : keys) {
            const bool keypad = key != Qt::Key_Left && key != Qt::Key_Backspace &&
                                key != Qt::Key_Up && key != Qt::Key_Down;
            Type(calc, key, keypad);
            QCoreApplication::processEvents();
            ASSERT_EQ(shown(), ToQImage(lcd.GetCanvasBitmap()))
                << (pictures ? "pictures" : "text") << ", key " << key;
        }
    }
}

// Two copies of a 395-byte fuzz text, pasted and entered, froze this screen
// for 274 s while memory grew to 11 GB: nested matrix literals padded one
// another's padding. The formula is refused at once now.
TEST(AlgebraicWindow, APastedFuzzTextIsRefusedAtOnce) {
    TAlgWindow window("alg-window-fuzz");
    TCalc& calc = *window.Calc;
    ASSERT_TRUE(calc.Started());
    const TLCDDisplay& lcd = *calc.GetDisplay();
    const std::string once = FileBytes(FixturePath("formula/rewrite-slow-2"));
    ASSERT_EQ(once.size(), 395u);
    const std::string text = once + once;
    // The PASTE soft key (F5).
    window.Clipboard.Text = text;
    Type(calc, Qt::Key_F5);
    ASSERT_EQ(lcd.InputBuffer().size(), text.size());
    Type(calc, Qt::Key_Enter, true);
    // A message window with the evaluator's error; no result in the history.
    EXPECT_EQ(lcd.LCDMode(), lcdMessage);
    TCalcObject* screen = calc.Dispatcher().Screen(scAlg);
    const TCalcHistory& history = *static_cast<TCalcAlg*>(screen)->GetCalcParser()->GetHistory();
    EXPECT_EQ(history.EntryCount(), 0);
}

namespace {

// The history of the window's algebraic screen.
const TCalcHistory& HistoryOf(TCalc& calc) {
    TCalcObject* screen = calc.Dispatcher().Screen(scAlg);
    return *static_cast<TCalcAlg*>(screen)->GetCalcParser()->GetHistory();
}

// The items joined with sep and put between open and close.
std::string Joined(const char* open, int count, const char* item, const char* sep,
                   const char* close) {
    std::string s = open;
    for (int i = 0; i < count; ++i)
        s += (i ? sep : "") + std::string(item);
    return s + close;
}

} // namespace

// The clipboard's text went in cut at 255 characters without a word: a
// pasted sum of 150 ones computed 128, a pasted vector of 150 items gave
// "Brackets not passed!".
TEST(AlgebraicWindow, PasteTakesTheWholeText) {
    const struct {
        std::string Pasted;
        std::string Result; // the newest history line
    } rows[] = {
        {Joined("", 150, "1", "+", ""), "150"},
        {"DOT(" + Joined("[", 150, "1", ",", "]") + "," + Joined("[", 150, "2", ",", "]") + ")",
         "300"},
        {Joined("LEN([", 150, "0", ",", "])"), "0"},
        {"2*\r\n3\t+1", "7"},
    };
    for (const auto& row : rows) {
        TAlgWindow window("alg-window-paste");
        TCalc& calc = *window.Calc;
        ASSERT_TRUE(calc.Started());
        const TLCDDisplay& lcd = *calc.GetDisplay();
        window.Clipboard.Text = row.Pasted;
        Type(calc, Qt::Key_F5);
        EXPECT_EQ(lcd.InputBuffer().size(), row.Pasted.size());
        Type(calc, Qt::Key_Enter, true);
        EXPECT_EQ(lcd.LCDMode(), lcdNormal) << row.Pasted.substr(0, 20);
        const TCalcHistory& history = HistoryOf(calc);
        ASSERT_EQ(history.EntryCount(), 1) << row.Pasted.substr(0, 20);
        EXPECT_EQ(history.GetStrings()[0], row.Result);
    }
}

TEST(AlgebraicWindow, ATextTooLongToPasteIsRefusedWhole) {
    TAlgWindow window("alg-window-paste-long");
    TCalc& calc = *window.Calc;
    ASSERT_TRUE(calc.Started());
    const TLCDDisplay& lcd = *calc.GetDisplay();
    Type(calc, Qt::Key_7, true);
    window.Clipboard.Text = std::string(TCalcObject::kMaxPasteLength + 1, '1');
    Type(calc, Qt::Key_F5);
    // A message window, and the line as it was.
    EXPECT_EQ(lcd.LCDMode(), lcdMessage);
    EXPECT_EQ(lcd.InputBuffer(), "7");
    Type(calc, Qt::Key_F6); // OK
    EXPECT_EQ(lcd.LCDMode(), lcdNormal);
    EXPECT_EQ(lcd.InputBuffer(), "7");
}

// SIN() puts its ")" after the cursor; the ")" typed as the formula reads
// was inserted as well, and SIN(30)) gave "Brackets not passed!".
TEST(AlgebraicWindow, AClosingSignTypedOverTheTemplatesStepsPastIt) {
    TAlgWindow window("alg-window-close");
    TCalc& calc = *window.Calc;
    ASSERT_TRUE(calc.Started());
    const TLCDDisplay& lcd = *calc.GetDisplay();
    // The default skin starts in degrees: s 3 0 ) as the keyboard gives them.
    Type(calc, Qt::Key_S);
    Type(calc, Qt::Key_3);
    Type(calc, Qt::Key_0);
    TypeKey(calc, Qt::Key_ParenRight, Qt::ShiftModifier, ")");
    EXPECT_EQ(lcd.InputBuffer(), "SIN(30)");
    EXPECT_EQ(lcd.BufferPos(), 8);
    Type(calc, Qt::Key_Enter, true);
    const TCalcHistory& history = HistoryOf(calc);
    ASSERT_EQ(history.EntryCount(), 1);
    EXPECT_EQ(history.GetStrings()[0], "0.5");
    // A "]" typed before a "]" steps over it too; a ")" and a "]" where
    // none stands after the cursor go in.
    TypeKey(calc, Qt::Key_BracketLeft, Qt::NoModifier, "[");
    Type(calc, Qt::Key_2);
    TypeKey(calc, Qt::Key_BracketRight, Qt::NoModifier, "]");
    Type(calc, Qt::Key_Left);
    TypeKey(calc, Qt::Key_BracketRight, Qt::NoModifier, "]");
    EXPECT_EQ(lcd.InputBuffer(), "[2]");
    TypeKey(calc, Qt::Key_ParenRight, Qt::ShiftModifier, ")");
    TypeKey(calc, Qt::Key_BracketRight, Qt::NoModifier, "]");
    EXPECT_EQ(lcd.InputBuffer(), "[2])]");
    Type(calc, Qt::Key_Escape);
    EXPECT_EQ(lcd.InputBuffer(), "");
    // BIN() from the base menu (B, the second item), 1 0 1 ).
    Type(calc, Qt::Key_B);
    ASSERT_EQ(lcd.LCDMode(), lcdMenu);
    Type(calc, Qt::Key_Down);
    Type(calc, Qt::Key_Enter, true);
    EXPECT_EQ(lcd.InputBuffer(), "BIN()");
    for (Qt::Key key : {Qt::Key_1, Qt::Key_0, Qt::Key_1})
        Type(calc, key);
    TypeKey(calc, Qt::Key_ParenRight, Qt::ShiftModifier, ")");
    EXPECT_EQ(lcd.InputBuffer(), "BIN(101)");
    Type(calc, Qt::Key_Enter, true);
    EXPECT_EQ(lcd.LCDMode(), lcdNormal);
    EXPECT_EQ(history.EntryCount(), 2);
    EXPECT_EQ(history.GetStrings()[1], "BIN(101)");
    EXPECT_EQ(window.Recorder.Count(TMessageRecorder::rkBeep), 0);
}
