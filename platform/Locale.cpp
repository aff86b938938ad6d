/*
 * Reports the decimal separator from a process-wide override when one is set, else from the system
 * locale, with "." when that comes back empty.
 */
#include "platform/Locale.h"

#include "platform/QtBridge.h"

#include <QLocale>

// A function-local static, built on first use; empty means no override.
static AnsiString& Override() {
    static AnsiString value;
    return value;
}

AnsiString UserDecimalSeparator() {
    if (!Override().empty()) return Override();
    const AnsiString separator = FromQString(QLocale::system().decimalPoint());
    return separator.empty() ? AnsiString(".") : separator;
}

void SetUserDecimalSeparator(const AnsiString& separator) {
    Override() = separator;
}
