// TEMPORARY STAND-IN, deleted when the real project window (fSkinEd) comes
// in: a plain window that only keeps its file name and caption, so that the
// frame builds and runs on its own.

#include "platform/QtBridge.h"
#include "skineditor/Uskinwindow.h"

#include <QCloseEvent>
#include <QWidget>

namespace {

class TSkinWindowStandIn : public QWidget, public TSkinWindow {
public:
    explicit TSkinWindowStandIn(TSkinFrame& frame) : FFrame(frame) { resize(400, 300); }

    QWidget* Widget() override { return this; }
    AnsiString GetFileName() const override { return FFileName; }
    void SetFileName(const AnsiString& fileName) override { FFileName = fileName; }
    void SetCaption(const AnsiString& caption) override { setWindowTitle(ToQString(caption)); }
    AnsiString GetCaption() const override { return FromQString(windowTitle()); }
    bool Modified() const override { return false; }
    void LoadSkin(const AnsiString&) override {}
    bool SaveSkin(const AnsiString&) override { return true; }

protected:
    void closeEvent(QCloseEvent* event) override {
        FFrame.WindowClosed(this);
        event->accept();
    }

private:
    TSkinFrame& FFrame;
    AnsiString FFileName = "?";
};

} // namespace

std::unique_ptr<TSkinWindow> CreateSkinWindow(TSkinFrame& frame) {
    return std::make_unique<TSkinWindowStandIn>(frame);
}
