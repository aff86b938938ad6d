/*
 * A pick-list dialog: it joins the given SQL lines into one query, opens an SQLite file read-only
 * under a connection name of its own, and learns the column names by running that query once.
 * SplitQuery cuts the query into its SELECT, WHERE and GROUP BY parts, and each run (on show, on
 * Enter in the search box, on a header click) rebuilds the text from them. Each run adds a
 * condition on the search column with a bound value, orders by that column, and fetches every row
 * to count them. FSearchColumn and FDescending are shared by the header clicks, the query builder
 * and the sort indicator, and accepting keeps the chosen row's first column as the value.
 */
#include "skineditor/DBSel2.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/QtBridge.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cctype>

namespace {

// The order here is the index order of FindKeywords' places and SplitQuery's parts: 0 SELECT, 1
// WHERE, 2 GROUP BY, 3 ORDER BY. ORDER BY is found only so that it ends the part before it; its
// own text is dropped.
const char* const kKeywords[] = {"SELECT", "WHERE", "GROUP BY", "ORDER BY"};

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether keyword (its blank matching any run of blanks) starts at i as a
// whole word; its length in the text goes to length.
bool KeywordAt(const AnsiString& text, std::size_t i, const char* keyword, std::size_t& length) {
    // A word character just before i means the keyword would be the tail of a longer word, so
    // "XSELECT" tested at 1 fails.
    if (i > 0 && IsWordChar(text[i - 1])) return false;
    std::size_t at = i;
    for (const char* k = keyword; *k; ++k) {
        // The blank needs at least one whitespace character and then eats the whole run: "GROUP
        // BY" matches "group\t  by" with length 10.
        if (*k == ' ') {
            if (at >= text.size() || !std::isspace(static_cast<unsigned char>(text[at])))
                return false;
            while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
                ++at;
            continue;
        }
        // Only the text is upper-cased, and the keywords are written in capitals, so the match
        // ignores the text's case.
        if (at >= text.size() || UpCase(text[at]) != *k) return false;
        ++at;
    }
    // A word character right after the match rejects it, so "SELECTED" holds no keyword.
    if (at < text.size() && IsWordChar(text[at])) return false;
    length = at - i;
    return true;
}

// Where each keyword first starts outside quotes (npos when absent), and
// its length there.
struct TKeywordPlace {
    std::size_t At = AnsiString::npos;
    std::size_t Length = 0;
};

std::vector<TKeywordPlace> FindKeywords(const AnsiString& text) {
    // One place per kKeywords entry, all starting as not found.
    std::vector<TKeywordPlace> places(4);
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            // In 'it''s' the first quote of the pair closes and the second reopens at the next
            // character, so the doubled quote stays inside the string.
            if (c == quote) quote = 0; // a doubled quote reopens at once
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        // For each keyword, only its first occurrence outside quotes is kept; later ones are
        // skipped by the npos test.
        for (int k = 0; k < 4; ++k) {
            std::size_t length = 0;
            if (places[k].At == AnsiString::npos && KeywordAt(text, i, kKeywords[k], length))
                places[k] = {i, length};
        }
    }
    return places;
}

AnsiString QuoteIdentifier(const AnsiString& name) {
    // Each double quote inside is doubled, so a"b becomes "a""b".
    AnsiString quoted = "\"";
    for (const char c : name)
        quoted += c == '"' ? AnsiString("\"\"") : AnsiString(1, c);
    return quoted + "\"";
}

// The typed text as a LIKE pattern that matches it literally.
AnsiString LikeLiteral(const AnsiString& text) {
    AnsiString out;
    for (const char c : text) {
        // Backslash is the ESCAPE character that BuildSearchQuery declares, so 50%_x becomes
        // 50\%\_x and its % and _ match only themselves.
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

QString NewConnectionName() {
    // Each dialog needs its own name, because QSqlDatabase keeps connections by name; the counter
    // gives DBSelector1, DBSelector2 and so on.
    static std::atomic<int> next{0};
    return QString("DBSelector%1").arg(++next);
}

} // namespace

TSqlParts SplitQuery(const AnsiString& query) {
    // Trailing semicolons and the blanks around them are cut so they don't end the last part:
    // "SELECT a FROM t ;;" becomes "SELECT a FROM t".
    AnsiString text = Trim(query);
    while (!text.empty() && text.back() == ';')
        text = Trim(text.substr(0, text.size() - 1));
    const std::vector<TKeywordPlace> places = FindKeywords(text);
    // Each keyword's part runs from its end to the next keyword found after it.
    AnsiString parts[4];
    for (int k = 0; k < 4; ++k) {
        if (places[k].At == AnsiString::npos) continue;
        // Example: in "SELECT a FROM t WHERE x=1 ORDER BY a" the SELECT part is "a FROM t", the
        // WHERE part "x=1", and the ORDER BY part is left unused.
        const std::size_t begin = places[k].At + places[k].Length;
        std::size_t end = text.size();
        for (const TKeywordPlace& other : places)
            if (other.At != AnsiString::npos && other.At > places[k].At)
                end = std::min(end, other.At);
        parts[k] = Trim(text.substr(begin, end - begin));
    }
    TSqlParts result;
    // SELECT and GROUP BY get their keyword back; Where stays bare, because BuildSearchQuery puts
    // it in brackets after its own WHERE.
    if (!parts[0].empty()) result.Select = "SELECT " + parts[0];
    result.Where = parts[1];
    if (!parts[2].empty()) result.GroupBy = "GROUP BY " + parts[2];
    return result;
}

namespace {

// The SELECT part's result columns, split at the commas outside brackets
// and quotes, up to its FROM.
std::vector<AnsiString> SelectItems(const AnsiString& select) {
    std::vector<AnsiString> items;
    AnsiString item;
    int depth = 0;
    char quote = 0;
    std::size_t length = 0;
    // Starts at 7, the length of the "SELECT " that SplitQuery puts before the part.
    for (std::size_t i = 7; i < select.size(); ++i) { // after "SELECT "
        const char c = select[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"' || c == '[' || c == '`') {
            // A '[' quote closes at ']'; every other quote closes at the same character.
            quote = c == '[' ? ']' : c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && c == ',') {
            items.push_back(Trim(item));
            item.clear();
            continue;
        } else if (depth == 0 && KeywordAt(select, i, "FROM", length)) {
            break;
        }
        item += c;
    }
    // The last item is pushed after the loop, so items holds at least one entry, which front()
    // below needs.
    items.push_back(Trim(item));
    // "DISTINCT" or "ALL" says which rows come, not what the first column is.
    for (const char* quantifier : {"DISTINCT", "ALL"})
        if (KeywordAt(items.front(), 0, quantifier, length)) {
            // "DISTINCT name" becomes "name".
            items.front() = Trim(items.front().substr(length));
            break;
        }
    return items;
}

bool IsPlainName(const AnsiString& text) {
    if (text.empty()) return false;
    // A name that opens with a quote or a bracket counts as plain without checking the rest.
    if (text.front() == '"' || text.front() == '[' || text.front() == '`') return true;
    // Only word characters and dots: "t.name" is plain, "a+b" is not.
    for (const char c : text)
        if (!IsWordChar(c) && c != '.') return false;
    return true;
}

// Whether the item names an alias ("expr AS name").
bool HasAlias(const AnsiString& item) {
    char quote = 0;
    int depth = 0;
    std::size_t length = 0;
    for (std::size_t i = 0; i < item.size(); ++i) {
        const char c = item[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && KeywordAt(item, i, "AS", length)) {
            return true;
        }
    }
    return false;
}

} // namespace

AnsiString SearchColumnText(const TSqlParts& parts, int index, const AnsiString& field,
                            int fields) {
    // An empty result means the column cannot be searched; RunQuery then refuses any non-empty
    // search text.
    if (parts.Select.empty() || index < 0) return AnsiString();
    const std::vector<AnsiString> items = SelectItems(parts.Select);
    // 1. A column of the one "*" is a table's own, found by its name; of a
    //    column after it (or beside a second "*") the item cannot be told.
    const auto isStar = [](const AnsiString& item) {
        return item == "*" || Copy(item, item.size() - 1, 2) == ".*";
    };
    const auto star = std::find_if(items.begin(), items.end(), isStar);
    // Example: items "id, *, name" with 6 fields give first 1 and width 6 - 2 = 4, so indices 1 to
    // 4 are the star's columns, searched by field name; index 5 falls past them and gets an empty
    // result.
    if (star != items.end() && index >= star - items.begin()) {
        const int first = int(star - items.begin());
        const int width = fields - (int(items.size()) - 1);
        const bool alone = std::count_if(items.begin(), items.end(), isStar) == 1;
        return alone && index < first + width ? QuoteIdentifier(field) : AnsiString();
    }
    // 2. Before it, the item itself.
    if (index >= int(items.size())) return AnsiString();
    const AnsiString& item = items[index];
    // A plain column or an alias is found by its name.
    if (IsPlainName(item) || HasAlias(item)) return QuoteIdentifier(field);
    return "( " + item + " )";
}

TSearchQuery BuildSearchQuery(const TSqlParts& parts, const AnsiString& column,
                              const AnsiString& op, const AnsiString& searchText, int orderColumn,
                              bool descending) {
    TSearchQuery q;
    AnsiString condition;
    // The query's own condition goes first, in brackets, so an OR in it cannot bind with the "and"
    // added below.
    if (!parts.Where.empty()) condition = "WHERE ( " + parts.Where + " ) ";
    if (!searchText.empty()) {
        condition += condition.empty() ? "WHERE " : "and ";
        const AnsiString& name = column;
        // START matches from the text's beginning ("ab" gives "ab%"), HAVE anywhere ("%ab%"); any
        // other op stands as written between the column and the parameter.
        if (op == "START" || op == "HAVE") {
            condition += "( " + name + " LIKE :SearchValue ESCAPE '\\' ) ";
            q.Value = (op == "HAVE" ? "%" : "") + LikeLiteral(searchText) + "%";
        } else {
            condition += "( " + name + " " + op + " :SearchValue ) ";
            q.Value = searchText;
        }
        q.HasParameter = true;
    }
    // ORDER BY takes the 1-based column number, so column 0 gives "ORDER BY 1"; ascending adds
    // nothing after the number.
    q.Text = parts.Select + " " + condition + (parts.GroupBy.empty() ? "" : parts.GroupBy + " ") +
             "ORDER BY " + IntToStr(orderColumn + 1) + " " + (descending ? "DESC" : "");
    return q;
}

// ------------------------------------------------------------------ dialog

TDBSelector::TDBSelector(QWidget* owner) : QDialog(owner) {
    BuildForm();
}

TDBSelector::TDBSelector(QWidget* owner, int searchIndex, const AnsiString& searchText,
                         const std::vector<AnsiString>& sql, const AnsiString& databaseName,
                         const AnsiString& searchOperator, bool testMode)
    : QDialog(owner), FOperator(searchOperator), FTestMode(testMode) {
    // BuildForm must come first: OpenDatabase's Fail writes to sb and sbOK.
    BuildForm();
    resize(width(), 180);
    edSearch->setText(ToQString(searchText));
    FOpened = OpenDatabase(databaseName, sql);
    // The clamp keeps the column within FColumns; with no columns it is 0.
    FSearchColumn = std::clamp(searchIndex, 0, std::max(int(FColumns.size()) - 1, 0));
}

TDBSelector::~TDBSelector() {
    // FModel is made only when OpenDatabase gets to its end; it is released before the connection
    // is removed, since its query runs on that connection.
    if (!FModel) return;
    FModel.reset();
    QSqlDatabase::removeDatabase(FConnection);
}

void TDBSelector::BuildForm() {
    setWindowFlags(windowFlags() | Qt::Tool);
    setMinimumSize(380, 180);
    sbOK = new QToolButton(this);
    sbOK->setText("OK");
    sbOK->setToolTip(ToQString(Utf8ToAnsi("Zatwierdź wybór")));
    sbOK->setAutoRaise(true);
    sbCancel = new QToolButton(this);
    sbCancel->setText("X");
    sbCancel->setToolTip(ToQString(Utf8ToAnsi("Anuluj wybór")));
    sbCancel->setAutoRaise(true);
    edSearch = new QLineEdit(this);
    lbDesc = new QLabel("<.....>", this);
    grid = new QTableView(this);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    grid->horizontalHeader()->setFont(bold);
    grid->horizontalHeader()->setSortIndicatorShown(true);
    // The header viewport's presses give FPressX, which the sectionClicked handler tests against
    // the indicator.
    grid->horizontalHeader()->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this); // its size is what the columns fill
    edSearch->installEventFilter(this);
    sb = new QStatusBar(this);
    sb->setSizeGripEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(sbOK);
    top->addWidget(sbCancel);
    top->addWidget(edSearch, 1);
    top->addWidget(lbDesc);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    layout->addWidget(sb);

    connect(sbOK, &QToolButton::clicked, this, [this] { ChooseCurrent(); });
    connect(sbCancel, &QToolButton::clicked, this, [this] { reject(); });
    connect(grid, &QTableView::doubleClicked, this, [this] { ChooseCurrent(); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        QHeaderView* header = grid->horizontalHeader();
        // The indicator sits at the section's right end.
        const int right = header->sectionViewportPosition(section) + header->sectionSize(section);
        // The 20 pixels at the section's right end count as the indicator.
        TitleClick(section, FPressX >= right - 20 && FPressX < right);
        // The header flips its indicator on every click: it shows the rows' order again.
        ShowSortIndicator();
    });
}

bool TDBSelector::OpenDatabase(const AnsiString& databaseName, const std::vector<AnsiString>& sql) {
    AnsiString query;
    for (const AnsiString& line : sql)
        query += line + " ";
    // Test mode shows each stage of the query in a message box.
    if (FTestMode) MessageBox(UpperCase(query), "Test", MB_OK);
    FParts = SplitQuery(query);
    if (FTestMode)
        MessageBox("[" + FParts.Select + "] WHERE [" + FParts.Where + "] [" + FParts.GroupBy + "]",
                   "Test", MB_OK);
    const QString file = ToQString(databaseName);
    if (!QFileInfo(file).isFile()) {
        Fail("Database not found: " + databaseName);
        return false;
    }
    FConnection = NewConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", FConnection);
        db.setDatabaseName(file);
        // The file is opened read-only; the dialog only reads from it.
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (!db.open()) {
            Fail(FromQString(db.lastError().text()));
            return false;
        }
        // The given query names the columns.
        QSqlQuery fields(db);
        // The whole given query runs once here only for its record's field names.
        if (!fields.exec(ToQString(query))) {
            Fail(FromQString(fields.lastError().text()));
            return false;
        }
        const QSqlRecord record = fields.record();
        for (int i = 0; i < record.count(); ++i)
            FColumns.push_back(FromQString(record.fieldName(i)));
    }
    FModel = std::make_unique<QSqlQueryModel>();
    grid->setModel(FModel.get());
    return true;
}

void TDBSelector::Fail(const AnsiString& text) {
    sb->showMessage(ToQString(text));
    // After any error OK is disabled, so nothing can be chosen.
    sbOK->setEnabled(false);
    MessageBox(text, "Error", MB_ICONERROR);
}

AnsiString TDBSelector::ColumnName(int column) const {
    return column >= 0 && column < int(FColumns.size()) ? FColumns[column] : AnsiString();
}

void TDBSelector::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every showing runs the query again.
    RunQuery();
}

void TDBSelector::RunQuery() {
    // OK stays disabled until a run brings rows.
    sbOK->setEnabled(false);
    if (!FOpened) return;
    sb->showMessage(ToQString(Utf8ToAnsi("Proszę czekać...")));
    lbDesc->setText(ToQString("w columnie [" + ColumnName(FSearchColumn) + "]"));
    const AnsiString searchText = FromQString(edSearch->text());
    const AnsiString column =
        SearchColumnText(FParts, FSearchColumn, ColumnName(FSearchColumn), int(FColumns.size()));
    // Here SearchColumnText could not name the column.
    if (column.empty() && !searchText.empty()) {
        // A quoted name would read as a text and find the wrong rows.
        FModel->clear();
        FRecordCount = 0;
        sb->showMessage(ToQString("Column [" + ColumnName(FSearchColumn) +
                                  "] cannot be searched: its expression is not in the query"));
        return;
    }
    const TSearchQuery q =
        BuildSearchQuery(FParts, column, FOperator, searchText, FSearchColumn, FDescending);
    FQueryText = q.Text;
    if (FTestMode) MessageBox(q.Text, "Test", MB_OK);
    QSqlQuery query(QSqlDatabase::database(FConnection));
    query.prepare(ToQString(q.Text));
    if (q.HasParameter) query.bindValue(":SearchValue", ToQString(q.Value));
    if (!query.exec()) {
        FModel->clear();
        FRecordCount = 0;
        Fail(FromQString(query.lastError().text()));
        return;
    }
    FModel->setQuery(std::move(query));
    // The driver reports no size: count the rows.
    while (FModel->canFetchMore())
        FModel->fetchMore();
    FRecordCount = FModel->rowCount();
    sb->showMessage(ToQString(Utf8ToAnsi("Liczba rekordów = ") + IntToStr(FRecordCount)));
    sbOK->setEnabled(FRecordCount > 0);
    // Selecting row 0 lets Enter or OK choose the first row at once.
    if (FRecordCount > 0) grid->selectRow(0);
    ShowSortIndicator();
    FitLastColumn();
}

void TDBSelector::ShowSortIndicator() {
    grid->horizontalHeader()->setSortIndicator(FSearchColumn, FDescending ? Qt::DescendingOrder
                                                                          : Qt::AscendingOrder);
}

// The last column that shows takes what is left of the grid's width.
void TDBSelector::FitLastColumn() {
    QHeaderView* header = grid->horizontalHeader();
    const int available = grid->viewport()->width();
    int sum = 0, column = 0;
    for (; column < header->count(); ++column) {
        sum += header->sectionSize(column);
        // When the columns already fill the width, nothing is widened.
        if (sum >= available) return;
    }
    // Example: a 500-pixel viewport with sections of 100 and 150 widens the last to 150 + 250 =
    // 400.
    if (column > 0 && sum < available)
        header->resizeSection(column - 1, header->sectionSize(column - 1) + available - sum);
}

void TDBSelector::TitleClick(int column, bool onIndicator) {
    if (column < 0 || column >= int(FColumns.size())) return;
    if (column == FSearchColumn) {
        // On the current column, only a click on the indicator flips the order; another column
        // becomes the search column, ascending, with an empty search text.
        if (!onIndicator) return;
        FDescending = !FDescending;
    } else {
        FSearchColumn = column;
        FDescending = false;
        edSearch->clear();
    }
    RunQuery();
}

void TDBSelector::ChooseCurrent() {
    if (!FModel || FRecordCount == 0) return;
    const QModelIndex current = grid->currentIndex();
    // Without a current cell, row 0 is taken.
    const int row = current.isValid() ? current.row() : 0;
    FValue = FromQString(FModel->data(FModel->index(row, 0)).toString());
    accept();
}

bool TDBSelector::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid->viewport() && event->type() == QEvent::Resize && FModel) {
        FitLastColumn();
        // Returning false lets the watched widgets still handle their own events.
        return false;
    }
    if (watched == grid->horizontalHeader()->viewport() &&
        event->type() == QEvent::MouseButtonPress) {
        FPressX = static_cast<QMouseEvent*>(event)->position().toPoint().x();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == edSearch) {
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (enter) {
            RunQuery();
            grid->setFocus();
            return true;
        }
        return false;
    }
    if (watched == grid) {
        if (enter) {
            ChooseCurrent();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // A character typed in the grid starts a new search text.
        const QString text = key->text();
        // Characters below 32, such as control keys, go to the grid as usual.
        if (!text.isEmpty() && text[0].unicode() >= 32) {
            edSearch->setText(text);
            edSearch->setFocus();
            edSearch->setCursorPosition(edSearch->text().size());
            return true;
        }
    }
    return false;
}
