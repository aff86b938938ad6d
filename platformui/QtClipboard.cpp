/*
 * Implements the text clipboard service on Qt's application clipboard, converting the program's
 * ANSI strings to and from the UTF-8 that QString is built from.
 */
#include "platform/Clipboard.h"
#include "platform/CodePage.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

class TQtClipboard : public TClipboardService {
public:
    AnsiString GetText() override {
        return Utf8ToAnsi(QGuiApplication::clipboard()->text().toStdString());
    }
    void SetText(const AnsiString& text) override {
        QGuiApplication::clipboard()->setText(QString::fromStdString(AnsiToUtf8(text)));
    }
};

} // namespace

std::unique_ptr<TClipboardService> CreateQtClipboardService() {
    return std::make_unique<TQtClipboard>();
}
