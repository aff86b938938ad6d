// The database lookup: how the given query is taken apart and rebuilt, and
// the dialog and its button on a small SQLite table.

#include "skineditor/DBSel2.h"
#include "skineditor/DBSelectButton.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/QtBridge.h"
#include "tests/TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// SplitQuery gives the text before the first WHERE, GROUP BY or ORDER BY as Select, the condition
// without its keyword, and GROUP BY with its keyword and a single blank; ORDER BY and a final
// semicolon are dropped. Keywords count only as whole words outside quoted literals, across any
// run of blanks, tabs or newlines. The leading select becomes SELECT, while the first row's
// lowercase from stays as written.
TEST(DBSelector, SplitQueryKeepsTheTextAndFindsOnlyRealKeywords) {
    struct TRow {
        const char* What;
        const char* Query;
        const char* Select;
        const char* Where;
        const char* GroupBy;
    } rows[] = {
        {"the usual parts", "select NAME, CODE from CITY where ACTIVE = 1 order by NAME",
         "SELECT NAME, CODE from CITY", "ACTIVE = 1", ""},
        {"a literal keeps its case", "SELECT NAME FROM CITY WHERE CITY = 'Warsaw'",
         "SELECT NAME FROM CITY", "CITY = 'Warsaw'", ""},
        {"a keyword inside a literal", "SELECT A FROM T WHERE B = 'x where y order by z'",
         "SELECT A FROM T", "B = 'x where y order by z'", ""},
        {"a column named WHEREABOUTS", "SELECT WHEREABOUTS FROM T", "SELECT WHEREABOUTS FROM T", "",
         ""},
        {"a trailing semicolon", "SELECT A FROM T WHERE B = 1;", "SELECT A FROM T", "B = 1", ""},
        {"GROUP BY across blanks", "SELECT A, COUNT(*) FROM T GROUP  BY A ORDER BY 2",
         "SELECT A, COUNT(*) FROM T", "", "GROUP BY A"},
        {"lines joined by blanks", "SELECT A\nFROM T\nWHERE\tB = 1", "SELECT A\nFROM T", "B = 1",
         ""},
    };
    for (const TRow& r : rows) {
        const TSqlParts p = SplitQuery(r.Query);
        EXPECT_EQ(p.Select, r.Select) << r.What;
        EXPECT_EQ(p.Where, r.Where) << r.What;
        EXPECT_EQ(p.GroupBy, r.GroupBy) << r.What;
    }
}

TEST(DBSelector, TheSearchIsABoundValueOnAQuotedColumn) {
    const TSqlParts parts =
        SplitQuery("SELECT NAME, CODE FROM CITY WHERE ACTIVE = 1 ORDER BY NAME");
    struct TRow {
        const char* Op;
        const char* Search;
        bool Desc;
        const char* Text;
        const char* Value;
    } rows[] = {
        {"START", "", false, "SELECT NAME, CODE FROM CITY WHERE ( ACTIVE = 1 ) ORDER BY 1 ", ""},
        {"START", "Wa", false,
         "SELECT NAME, CODE FROM CITY WHERE ( ACTIVE = 1 ) and ( \"NAME\" LIKE :SearchValue "
         "ESCAPE '\\' ) ORDER BY 1 ",
         "Wa%"},
        {"HAVE", "5%_", true,
         "SELECT NAME, CODE FROM CITY WHERE ( ACTIVE = 1 ) and ( \"NAME\" LIKE :SearchValue "
         "ESCAPE '\\' ) ORDER BY 1 DESC",
         "%5\\%\\_%"},
        {">=", "x' OR 1=1 --", false,
         "SELECT NAME, CODE FROM CITY WHERE ( ACTIVE = 1 ) and ( \"NAME\" >= :SearchValue ) "
         "ORDER BY 1 ",
         "x' OR 1=1 --"},
    };
    for (const TRow& r : rows) {
        const TSearchQuery q =
            BuildSearchQuery(parts, SearchColumnText(parts, 0, "NAME"), r.Op, r.Search, 0, r.Desc);
        EXPECT_EQ(q.Text, r.Text) << r.Op << " " << r.Search;
        EXPECT_EQ(q.Value, r.Value) << r.Op << " " << r.Search;
    }
    // A plain column name is put in double quotes with any inner quote doubled, so we"ird becomes
    // "we""ird". With no WHERE in the query, the search condition alone forms the clause.
    EXPECT_EQ(BuildSearchQuery(TSqlParts{"SELECT A FROM T", "", ""},
                               SearchColumnText(TSqlParts{"SELECT A FROM T", "", ""}, 0, "we\"ird"),
                               "=", "1", 2, false)
                  .Text,
              "SELECT A FROM T WHERE ( \"we\"\"ird\" = :SearchValue ) ORDER BY 3 ");
}

// A database of cities in a scratch folder.
std::string CityDatabase() {
    const std::string path = ScratchDir("dbsel") + "/cities.db";
    {
        // The block destroys the QSqlDatabase and QSqlQuery handles before removeDatabase, because
        // Qt expects no object to be using a connection when it is removed. The named connection
        // keeps this setup apart from the selector's own.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
        db.setDatabaseName(QString::fromStdString(path));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("CREATE TABLE CITY (NAME TEXT, CODE INTEGER, ACTIVE INTEGER)"));
        // Six rows: one inactive, one with an apostrophe and one with a percent sign, for the
        // filtering, quoting and escaping cases.
        const char* rows[] = {"('Warsaw', 1, 1)",  "('Wadowice', 2, 1)",  "('Krakow', 3, 1)",
                              "('O''Hara', 4, 1)", "('100% Town', 5, 1)", "('Wroclaw', 6, 0)"};
        for (const char* row : rows)
            EXPECT_TRUE(q.exec(QString("INSERT INTO CITY VALUES ") + row));
    }
    QSqlDatabase::removeDatabase("setup");
    return path;
}

// Reads column 0 of each of RecordCount rows from the grid's model as text, in the grid's order.
std::vector<AnsiString> Names(TDBSelector& d) {
    std::vector<AnsiString> names;
    for (int row = 0; row < d.RecordCount(); ++row)
        names.push_back(FromQString(d.grid->model()->index(row, 0).data().toString()));
    return names;
}

// The query is passed as two lines. Its condition leaves out the inactive Wroclaw, so an
// unfiltered search shows five rows.
const std::vector<AnsiString> kActive = {"SELECT NAME, CODE FROM CITY", "WHERE ACTIVE = 1"};

TEST(DBSelector, EachSearchKindFindsItsRows) {
    const std::string db = CityDatabase();
    struct TRow {
        const char* Op;
        const char* Search;
        std::vector<AnsiString> Want;
    } rows[] = {
        {"START", "", {"100% Town", "Krakow", "O'Hara", "Wadowice", "Warsaw"}},
        {"START", "Wa", {"Wadowice", "Warsaw"}},
        {"HAVE", "ow", {"100% Town", "Krakow", "Wadowice"}},
        {"=", "Krakow", {"Krakow"}},
        {">=", "W", {"Wadowice", "Warsaw"}},
        {"<>", "Krakow", {"100% Town", "O'Hara", "Wadowice", "Warsaw"}},
        // A quote and a "%" are text like any other.
        {"START", "O'", {"O'Hara"}},
        {"HAVE", "%", {"100% Town"}},
    };
    for (const TRow& r : rows) {
        // Each row opens a fresh selector on column 0 with the given operator. Rows come ordered
        // by that column ascending, which puts 100% Town, starting with a digit, first.
        TDBSelector d(nullptr, 0, r.Search, kActive, db, r.Op);
        ASSERT_TRUE(d.Opened());
        d.RunQuery();
        EXPECT_EQ(Names(d), r.Want) << r.Op << " " << r.Search;
        // With rows found, OK is enabled and the status message ends with the number of rows.
        EXPECT_TRUE(d.sbOK->isEnabled());
        EXPECT_EQ(FromQString(d.sb->currentMessage()),
                  Utf8ToAnsi("Liczba rekordów = ") + IntToStr(r.Want.size()));
    }
}

// Zzz matches no city, so there is nothing to choose and OK stays disabled.
TEST(DBSelector, NoRowsDisableOk) {
    TDBSelector d(nullptr, 0, "Zzz", kActive, CityDatabase());
    d.RunQuery();
    EXPECT_EQ(d.RecordCount(), 0);
    EXPECT_FALSE(d.sbOK->isEnabled());
}

// TitleClick takes the column and whether the click hit the order indicator. On the search column,
// only a hit flips the order and reruns the query, putting Warsaw before Wadowice. Another column
// becomes the search column, ascending, with the search text cleared. All five active rows then
// show, ordered by 2, the one-based position of column 1.
TEST(DBSelector, TitlesChooseTheColumnAndReverseTheOrder) {
    TDBSelector d(nullptr, 0, "Wa", kActive, CityDatabase());
    d.RunQuery();
    d.TitleClick(0, false); // the search column, away from its indicator
    EXPECT_FALSE(d.Descending());
    d.TitleClick(0, true);
    EXPECT_TRUE(d.Descending());
    EXPECT_EQ(Names(d), (std::vector<AnsiString>{"Warsaw", "Wadowice"}));
    d.TitleClick(1, false); // another column: ascending, no search text
    EXPECT_EQ(d.SearchColumn(), 1);
    EXPECT_FALSE(d.Descending());
    EXPECT_TRUE(d.edSearch->text().isEmpty());
    EXPECT_EQ(d.RecordCount(), 5);
    EXPECT_NE(d.QueryText().find("ORDER BY 2"), AnsiString::npos);
}

// A click on the search column's title away from the arrow flipped the
// arrow while the rows stayed ascending.
TEST(DBSelector, TheArrowShowsTheOrderOfTheRowsAfterAClickAwayFromIt) {
    // Sends real press and release events to the header's viewport at mid-height. The test treats
    // x five pixels inside the section's right end as a hit on the arrow and five inside its left
    // end as a miss. The miss keeps ascending order with the indicator on section 0; the hit turns
    // both the rows and the indicator descending.
    TDBSelector d(nullptr, 0, "", kActive, CityDatabase());
    d.resize(500, 300);
    d.show();
    QHeaderView* header = d.grid->horizontalHeader();
    const auto click = [&](int x) {
        const QPointF at(x, header->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header->viewport(), &press);
        QCoreApplication::sendEvent(header->viewport(), &release);
    };
    const int right = header->sectionViewportPosition(0) + header->sectionSize(0);
    click(header->sectionViewportPosition(0) + 5); // away from the arrow
    EXPECT_FALSE(d.Descending());
    EXPECT_EQ(Names(d).front(), "100% Town");
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    click(right - 5); // on it
    EXPECT_TRUE(d.Descending());
    EXPECT_EQ(Names(d).front(), "Warsaw");
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

// An expression column's name, quoted, read as a text: the search found
// every row or none.
TEST(DBSelector, ASearchOnAnExpressionColumnSearchesTheExpression) {
    const std::string db = CityDatabase();
    // Column 0 is the expression UPPER(NAME), which has no name to quote, so the condition puts
    // the expression itself in parentheses before LIKE.
    TDBSelector d(nullptr, 0, "WA", {"SELECT UPPER(NAME), CODE FROM CITY"}, db);
    d.RunQuery();
    EXPECT_EQ(Names(d), (std::vector<AnsiString>{"WADOWICE", "WARSAW"}));
    EXPECT_NE(d.QueryText().find("( UPPER(NAME) ) LIKE"), AnsiString::npos) << d.QueryText();
    // An alias is searched by its name; a column behind "*" cannot be told.
    const TSqlParts parts = SplitQuery("SELECT UPPER(NAME) AS U, CODE FROM CITY");
    EXPECT_EQ(SearchColumnText(parts, 0, "U"), "\"U\"");
    EXPECT_EQ(SearchColumnText(parts, 1, "CODE"), "\"CODE\"");
    // The * stands for the three CITY columns NAME, CODE and ACTIVE at indices 0 to 2, so index 3
    // is LOWER(NAME) and its column text comes back empty.
    EXPECT_EQ(SearchColumnText(SplitQuery("SELECT *, LOWER(NAME) FROM CITY"), 3, "LOWER(NAME)"),
              "");
    // With no column text but a search given, the selector shows no rows, disables OK and names
    // the problem in the status bar.
    TDBSelector star(nullptr, 3, "wa", {"SELECT *, LOWER(NAME) FROM CITY"}, db);
    star.RunQuery();
    EXPECT_EQ(star.RecordCount(), 0);
    EXPECT_FALSE(star.sbOK->isEnabled());
    EXPECT_NE(star.sb->currentMessage().indexOf("cannot be searched"), -1);
}

TEST(DBSelector, DistinctQueriesAndEmptySearchesShowTheirRows) {
    const std::string db = CityDatabase();
    struct TRow {
        int Column;
        const char* Search;
        std::vector<AnsiString> Query;
        const char* Searched; // the search column's text in the query; "" for none
        std::vector<AnsiString> Want;
    } rows[] = {
        // "DISTINCT NAME" was searched as an expression: a syntax error.
        {0, "Wa", {"SELECT DISTINCT NAME FROM CITY"}, "\"NAME\"", {"Wadowice", "Warsaw"}},
        {0,
         "wa",
         {"SELECT DISTINCT LOWER(NAME) FROM CITY"},
         "( LOWER(NAME) )",
         {"wadowice", "warsaw"}},
        {0, "Kr", {"SELECT ALL NAME, CODE FROM CITY"}, "\"NAME\"", {"Krakow"}},
        {0, "Wa", {"SELECT * FROM CITY"}, "\"NAME\"", {"Wadowice", "Warsaw"}},
        {0, "Wa", {"SELECT DISTINCT * FROM CITY"}, "\"NAME\"", {"Wadowice", "Warsaw"}},
        {1, "3", {"SELECT DISTINCT * FROM CITY"}, "\"CODE\"", {"Krakow"}},
        // No search text: every row, also on a column that cannot be searched.
        {3,
         "",
         {"SELECT *, LOWER(NAME) FROM CITY"},
         "",
         {"100% Town", "Krakow", "O'Hara", "Wadowice", "Warsaw", "Wroclaw"}},
        {0, "", {"SELECT DISTINCT ACTIVE FROM CITY"}, "", {"0", "1"}},
    };
    // Results are sorted before comparing, so only the set of rows matters, whatever the order
    // column. None of these queries has its own condition, so the search must open the WHERE
    // clause, and an empty search must leave WHERE out entirely. Column 1 is numeric, so it uses =
    // instead of a prefix match.
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.Query[0] + " " + r.Search);
        TDBSelector d(nullptr, r.Column, r.Search, r.Query, db, r.Column == 1 ? "=" : "START");
        d.RunQuery();
        std::vector<AnsiString> got = Names(d);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, r.Want) << FromQString(d.sb->currentMessage());
        const AnsiString where = " WHERE ( " + AnsiString(r.Searched) + " ";
        if (*r.Searched)
            EXPECT_NE(d.QueryText().find(where), AnsiString::npos) << d.QueryText();
        else
            EXPECT_EQ(d.QueryText().find(" WHERE "), AnsiString::npos) << d.QueryText();
    }
}

// The last column was fitted once, when the rows came, never on a resize.
TEST(DBSelector, TheLastColumnIsFittedAgainWhenTheGridGrows) {
    TDBSelector d(nullptr, 0, "", kActive, CityDatabase());
    d.resize(400, 300);
    d.show();
    d.resize(700, 300);
    // sendPostedEvents delivers the resize and layout events queued by show and resize, so the
    // header has its new widths before the last section is measured against the viewport's right
    // edge.
    QCoreApplication::sendPostedEvents();
    QHeaderView* header = d.grid->horizontalHeader();
    const int last = header->count() - 1;
    EXPECT_GE(header->sectionViewportPosition(last) + header->sectionSize(last),
              d.grid->viewport()->width());
}

// The GROUP BY part survives the rebuild, so each ACTIVE value appears once, ordered 0 then 1.
TEST(DBSelector, AGroupByQuery) {
    TDBSelector d(nullptr, 0, "", {"SELECT ACTIVE, COUNT(*) FROM CITY GROUP BY ACTIVE"},
                  CityDatabase());
    d.RunQuery();
    EXPECT_EQ(Names(d), (std::vector<AnsiString>{"0", "1"}));
}

// A missing file is reported in one message box and is not created, although a plain SQLite open
// would create an empty one. RunQuery on the unopened selector returns quietly with OK disabled.
TEST(DBSelector, AMissingDatabaseIsAnErrorAndStaysMissing) {
    TScopedMessageRecorder messages;
    const std::string path = ScratchDir("dbsel-missing") + "/none.db";
    TDBSelector d(nullptr, 0, "", kActive, path);
    EXPECT_FALSE(d.Opened());
    EXPECT_EQ(messages.Count(TMessageRecorder::rkMessageBox), 1);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    d.RunQuery();
    EXPECT_FALSE(d.sbOK->isEnabled());
}

// A printable key in the grid replaces the search text Wa with the typed character and leaves the
// cursor after it, at 1.
TEST(DBSelector, TypingInTheGridStartsANewSearchText) {
    TDBSelector d(nullptr, 0, "Wa", kActive, CityDatabase());
    d.RunQuery();
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QCoreApplication::sendEvent(d.grid, &x);
    EXPECT_EQ(d.edSearch->text(), "x");
    EXPECT_EQ(d.edSearch->cursorPosition(), 1);
}

TEST(DBSelectButton, ClickPutsTheChosenValueIntoTheEdit) {
    const std::string db = CityDatabase();
    QWidget form;
    QLineEdit edit(&form);
    edit.setGeometry(10, 20, 100, 24);
    edit.setText("Kr");
    TDBSelectButton button(&form);
    button.AssignEdit(&edit);
    // AssignEdit places the button beside the edit at x = 10 + 100 + 1 = 111, at the edit's top,
    // and square at the edit's height.
    EXPECT_EQ(button.geometry(), QRect(111, 20, 24, 24));
    button.SetDatabaseName(db);
    button.SetQuery(kActive);
    button.UseTextFromEdit = true;
    int successes = 0;
    button.OnSuccess = [&] { ++successes; };
    AnsiString caption;
    // The ExecDialog hook gets the prepared dialog. Here it runs the query, picks the current row,
    // returns the dialog's result, and records the caption. Krakow is the only active match for
    // the search Kr taken from the edit.
    button.ExecDialog = [&](TDBSelector& d) {
        caption = FromQString(d.windowTitle());
        d.RunQuery();
        d.ChooseCurrent();
        return d.result();
    };
    // Click copies the chosen value into ReturnValue and the edit and calls OnSuccess once. The
    // caption is the one for the default starting-with search.
    button.Click();
    EXPECT_EQ(caption, Utf8ToAnsi("Znajdź zaczynające się na..."));
    EXPECT_EQ(button.ReturnValue(), "Krakow");
    EXPECT_EQ(edit.text(), "Krakow");
    EXPECT_EQ(successes, 1);

    // SearchKind takes effect through SetOperator, and CaptionFor maps the operator to its
    // caption, here the one ending in >=.
    button.SearchKind = sqlopGEqual;
    button.SetOperator();
    EXPECT_EQ(TDBSelectButton::CaptionFor(button.SearchOperator()), Utf8ToAnsi("Znajdź >="));
}

} // namespace
