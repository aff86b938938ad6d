#pragma once
// TDBSelector: the lookup dialog that TDBSelectButton opens. It runs a
// given query on an SQLite database, narrowed by a typed search text on a
// chosen column, shows the rows in a grid sorted by that column, and gives
// back the first field of the chosen row.
//
// The typed text reaches the database only as a bound value, and the
// column's name is quoted as an identifier, so nothing typed changes what
// the query does. The database is opened read-only: a missing file is an
// error, never created empty.

#include "platform/SysUtils.h"

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QSqlQueryModel;
class QStatusBar;
class QTableView;
class QToolButton;

// The parts of the given query that the search is built around, with the
// query's own text (literals keep their case). The keywords count only
// outside string literals and as whole words; ORDER BY is dropped.
struct TSqlParts {
    AnsiString Select;  // "SELECT ..." (empty when the query has none)
    AnsiString Where;   // the condition, without the keyword
    AnsiString GroupBy; // "GROUP BY ..." (or empty)
};
TSqlParts SplitQuery(const AnsiString& query);

// The query the dialog runs and the value bound to its parameter
// (":SearchValue"; empty text means no search clause).
struct TSearchQuery {
    AnsiString Text;
    AnsiString Value;
    bool HasParameter = false;
};
// What the search clause compares for the result column at index of the
// query's SELECT part, whose field is named field: the quoted name for a
// plain column, an alias or a column a "*" stands for, the expression
// itself (in brackets) for an expression without an alias, as the query
// gave it. fields is how many the query gives (-1 unknown): it tells which
// columns a single "*" stands for. Empty when the column cannot be told
// apart in the SELECT part (one after a "*", say).
AnsiString SearchColumnText(const TSqlParts& parts, int index, const AnsiString& field,
                            int fields = -1);

// op: "START" (begins with), "HAVE" (contains), or a comparison ("=",
// ">=", "<=", "<>"). column: what SearchColumnText gives for the search
// column; orderColumn from 0.
TSearchQuery BuildSearchQuery(const TSqlParts& parts, const AnsiString& column,
                              const AnsiString& op, const AnsiString& searchText, int orderColumn,
                              bool descending);

class TDBSelector : public QDialog {
public:
    // The form alone, with empty texts.
    explicit TDBSelector(QWidget* owner = nullptr);
    // The lookup: the database file, the query lines and the column to
    // search (a negative one is 0, one beyond the columns the last).
    TDBSelector(QWidget* owner, int searchIndex, const AnsiString& searchText,
                const std::vector<AnsiString>& sql, const AnsiString& databaseName,
                const AnsiString& searchOperator = "START", bool testMode = false);
    ~TDBSelector() override;

    // Runs the query with the current search text, column and order.
    void RunQuery();
    // A click on a column's title: on the search column's sort indicator it
    // reverses the order; another column becomes the search column,
    // ascending, with the search text emptied.
    void TitleClick(int column, bool onIndicator);
    // The first field of the current row, and the dialog closed with OK.
    void ChooseCurrent();

    const AnsiString& Value() const { return FValue; }
    int RecordCount() const { return FRecordCount; }
    int SearchColumn() const { return FSearchColumn; }
    bool Descending() const { return FDescending; }
    const TSqlParts& Parts() const { return FParts; }
    // The text of the last query run, and whether the database opened.
    const AnsiString& QueryText() const { return FQueryText; }
    bool Opened() const { return FOpened; }

    QStatusBar* sb = nullptr;
    QToolButton* sbOK = nullptr;
    QToolButton* sbCancel = nullptr;
    QLineEdit* edSearch = nullptr;
    QLabel* lbDesc = nullptr;
    QTableView* grid = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    bool OpenDatabase(const AnsiString& databaseName, const std::vector<AnsiString>& sql);
    AnsiString ColumnName(int column) const;
    void ShowSortIndicator();
    void FitLastColumn();
    void Fail(const AnsiString& text);

    QString FConnection;
    std::unique_ptr<QSqlQueryModel> FModel;
    std::vector<AnsiString> FColumns;
    TSqlParts FParts;
    AnsiString FOperator = "START";
    AnsiString FQueryText;
    AnsiString FValue;
    int FSearchColumn = 0;
    int FRecordCount = 0;
    int FPressX = -1; // where the last press on the titles was, in the viewport
    bool FDescending = false;
    bool FTestMode = false;
    bool FOpened = false;
};
