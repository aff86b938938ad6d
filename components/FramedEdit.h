#pragma once
// TFramedEdit: an edit box inside a rounded frame with a drop shadow and an
// optional underline. It holds two children of its own: a borderless
// QLineEdit that does the editing, and TMyGraphic, which paints the frame
// behind it through the platform canvas.

#include "platform/Graphics.h"
#include "platform/SysUtils.h"

#include <QWidget>

#include <functional>

class QLineEdit;

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TMyGraphic : public QWidget {
public:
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
    explicit TFramedEdit(QWidget* parent = nullptr);

    // The inner edit takes (3, 3, width - 7, height - 9), the frame all.
    void SetBounds(int left, int top, int width, int height);
    // The framed edit's focus goes on to the inner edit.
    void SetFocus();

    AnsiString GetText() const;
    void SetText(const AnsiString& text);
    // The inner edit's font.
    TFont& GetFont() { return FFont; }
    void SetFont(const TFont& font);
    int GetRoundSize() const { return FFrame->GetRoundSize(); }
    void SetRoundSize(int size) { FFrame->SetRoundSize(size); }
    int GetShadowSize() const { return FFrame->GetShadowSize(); }
    void SetShadowSize(int size) { FFrame->SetShadowSize(size); }
    bool GetUnderline() const { return FFrame->GetUnderline(); }
    void SetUnderline(bool on) { FFrame->SetUnderline(on); }
    TEditCharCase GetCharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase charCase);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool on);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor color);
    char GetPasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char c);

    // A key typed in the inner edit, with the inner edit as sender; the
    // handler may change the key or swallow it by setting it to 0.
    std::function<void(QObject* sender, char& key)> OnKeyPress;
    // A handler for OnEnter that a user may hook: the inner edit takes the focus.
    void DoOnEnter(QObject* sender);

    QLineEdit* InnerEdit() const { return FEdit; }
    TMyGraphic* Frame() const { return FFrame; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DoOnKeyPress(QObject* sender, char& key);

    QLineEdit* FEdit;
    TMyGraphic* FFrame;
    TColor FColor = clNone;
    bool FEnabled = false;
    TEditCharCase FCharCase = ecNormal;
    char FPasswordChar = 0;
    TFont FFont;
};
