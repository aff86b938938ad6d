#pragma once
// TFramedEdit: an edit box inside a rounded frame with a drop shadow and an
// optional underline. It holds two children of its own: a borderless
// QLineEdit that does the editing, and TMyGraphic, which paints the frame
// behind it through the platform canvas.

#include "platform/Graphics.h"
#include "platform/MouseEvents.h"
#include "platform/SysUtils.h"

#include <QWidget>

#include <functional>

class QLineEdit;

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// The states a drag passes over a control, as OnDragOver reports them.
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

class TMyGraphic : public QWidget {
public:
    // Paints only: the mouse goes through it to the framed edit.
    explicit TMyGraphic(QWidget* parent);

    // Corner size within 0..15, shadow size within 0..5; each writer
    // repaints only for a value that differs (compared before clamping).
    int GetRoundSize() const { return FRoundSize; }
    void SetRoundSize(int size);
    int GetShadowSize() const { return FShadowSize; }
    void SetShadowSize(int size);
    bool GetUnderline() const { return FUnderline; }
    void SetUnderline(bool on);
    void SetFrameEnabled(bool on);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor color);

    // The frame at the widget's size.
    void PaintTo(TBitmap& bitmap) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FRoundSize = 2;
    int FShadowSize = 2;
    bool FEnabled = true;
    bool FUnderline = true;
    TColor FColor = clWindow;
};

class TFramedEdit : public QWidget {
public:
    using TNotifyEvent = std::function<void(QObject* sender)>;
    using TKeyEvent = std::function<void(QObject* sender, int& key, TShiftState shift)>;
    using TKeyPressEvent = std::function<void(QObject* sender, char& key)>;
    using TMouseEvent =
        std::function<void(QObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
    using TMouseMoveEvent = std::function<void(QObject* sender, TShiftState shift, int x, int y)>;
    using TDragDropEvent = std::function<void(QObject* sender, QObject* source, int x, int y)>;
    using TDragOverEvent = std::function<void(QObject* sender, QObject* source, int x, int y,
                                              TDragState state, bool& accept)>;

    explicit TFramedEdit(QWidget* parent = nullptr);
    ~TFramedEdit() override;

    // The inner edit takes (3, 3, width - 7, height - 9), the frame all;
    // they follow every change of size, also one a layout makes.
    void SetBounds(int left, int top, int width, int height);
    // The framed edit's focus goes on to the inner edit.
    void SetFocus();
    // 120 x 23, the size a new framed edit has.
    QSize sizeHint() const override;

    AnsiString GetText() const;
    void SetText(const AnsiString& text);
    // The inner edit's font: a change made through it shows at once.
    TFont& GetFont() { return FFont; }
    void SetFont(const TFont& font);
    int GetRoundSize() const { return FFrame->GetRoundSize(); }
    void SetRoundSize(int size) { FFrame->SetRoundSize(size); }
    int GetShadowSize() const { return FFrame->GetShadowSize(); }
    void SetShadowSize(int size) { FFrame->SetShadowSize(size); }
    bool GetUnderline() const { return FFrame->GetUnderline(); }
    void SetUnderline(bool on) { FFrame->SetUnderline(on); }
    // Applies to the text there is, to SetText, and to what is typed or pasted.
    TEditCharCase GetCharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase charCase);
    // One state with Qt's setEnabled of the framed edit.
    bool GetEnabled() const;
    void SetEnabled(bool on);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor color);
    char GetPasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char c);

    // Every key typed in the inner edit (Enter, Backspace and Esc too), with
    // the inner edit as sender; the handler may change the key or swallow it
    // by setting it to 0.
    TKeyPressEvent OnKeyPress;
    // Keys pressed and let go in the inner edit, as virtual keys with the
    // inner edit as sender; a key set to 0 in OnKeyDown is not typed.
    TKeyEvent OnKeyDown, OnKeyUp;
    // The focus coming into the framed edit (its inner edit) and leaving it.
    TNotifyEvent OnEnter, OnExit;
    // The mouse on the framed edit outside its inner edit, in the framed
    // edit's pixels.
    TNotifyEvent OnClick, OnDblClick;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    // Drags dropped on the framed edit outside its inner edit; the source is
    // the widget the drag began in, null for one from another program. A
    // drag is taken only while OnDragOver accepts it.
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

    // A handler for OnEnter that a user may hook: the inner edit takes the focus.
    void DoOnEnter(QObject* sender);

    QLineEdit* InnerEdit() const { return FEdit; }
    TMyGraphic* Frame() const { return FFrame; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void DoOnKeyPress(QObject* sender, char& key);
    void PlaceChildren();
    void ApplyFont();
    bool FilterKey(QKeyEvent* event);
    bool FilterTypedChar(QKeyEvent* event);
    bool FilterFocus(QFocusEvent* event);

    QLineEdit* FEdit;
    TMyGraphic* FFrame;
    TColor FColor = clNone;
    TEditCharCase FCharCase = ecNormal;
    char FPasswordChar = 0;
    TFont FFont;
    bool FClicked = false;  // a press on the framed edit awaits its release
    bool FRetyping = false; // a key changed by OnKeyPress goes to the inner edit
};
