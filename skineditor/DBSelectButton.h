#pragma once
// TDBSelectButton: a small button beside an edit box that opens the lookup
// dialog (TDBSelector) on its query and puts the chosen value into the edit.

#include "platform/SysUtils.h"

#include <QToolButton>

#include <functional>
#include <vector>

class QLineEdit;
class TDBSelector;

enum TSQLSearchKind { sqlopStart, sqlopHave, sqlopEqual, sqlopGEqual, sqlopLEqual, sqlopNEqual };
enum TDBSelectorGlyphKind { MagnifyCard, Magnify, Card, LikeSAP };

class TDBSelectButton : public QToolButton {
public:
    explicit TDBSelectButton(QWidget* parent = nullptr);

    // "START", "HAVE", "=", ">=", "<=" or "<>", from SearchKind.
    const AnsiString& SearchOperator() const { return FSearchOperator; }
    void SetOperator();
    const std::vector<AnsiString>& SQL() const { return FSQL; }
    void SetQuery(const std::vector<AnsiString>& lines) { FSQL = lines; }
    QLineEdit* AssignedEdit() const { return FAssignedEdit; }
    // Remembers the edit (borrowed) and sits right beside it, as high as it.
    void AssignEdit(QLineEdit* edit);
    const AnsiString& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const AnsiString& name) { FDatabaseName = name; }
    const AnsiString& ReturnValue() const { return FReturnValue; }
    TSQLSearchKind SearchKind = sqlopStart;
    TDBSelectorGlyphKind GlyphKind() const { return FGlyphKind; }
    void SetGlyphKind(TDBSelectorGlyphKind kind);
    bool TestMode = false;
    bool UseTextFromEdit = false;
    int SearchIndex = 0;
    std::function<void()> OnSuccess;

    // The dialog's caption for an operator.
    static AnsiString CaptionFor(const AnsiString& op);
    // Opens the dialog below the button (right edges aligned, kept on the
    // screen); on OK the value goes into the edit.
    void Click();
    // Shows the dialog and returns its result; tests replace it so that no
    // dialog blocks.
    std::function<int(TDBSelector&)> ExecDialog;

private:
    AnsiString FSearchOperator = "START";
    std::vector<AnsiString> FSQL;
    QLineEdit* FAssignedEdit = nullptr;
    AnsiString FDatabaseName;
    AnsiString FReturnValue;
    TDBSelectorGlyphKind FGlyphKind = MagnifyCard;
};
