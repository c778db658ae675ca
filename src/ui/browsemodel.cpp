/*
 * Feeds a list view from a sorted SQL cursor, holding a window of rows that grows by a page at
 * either end. buildTerms turns the current order, header sort and joined column into sort terms
 * and selected columns, and has to run before a read that relies on them. A row keeps its values
 * in that selected order, so tuple() can turn it into the place where another page starts. The
 * locators find one row, and readAround rebuilds the window about it. answered() records whether
 * the cursor failed and signals the change.
 */
#include "ui/browsemodel.h"

#include <QColor>

#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/tablesql.h"
#include "runtime/textlinefile.h"
#include "runtime/userport.h"
#include "ui/listheader.h"

namespace vlk::ui {

namespace {

// A sort colour that is not valid leaves the list's own colour.
QVariant marked(const QColor& colour)
{
    return colour.isValid() ? QVariant(colour) : QVariant();
}

// What the user typed, as a value of the joined column's kind; nullopt when it is none.
std::optional<SqlValue> typedValue(const QString& text, const FieldDecl& field)
{
    switch (columnKind(field.type)) {
    case ColumnKind::Text: return SqlValue{text.trimmed().toLower().toStdString()};
    case ColumnKind::Real: {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
        return SqlValue{d};
    }
    case ColumnKind::Integer: break;
    }
    const auto d = Decimal::parse(text.trimmed().toStdString());
    if (!d) return std::nullopt;
    // A DECIMAL is rounded to the field's own places before its units are taken, the other integer
    // kinds to none, so digits finer than the field holds do not reach the search.
    return SqlValue{d->rounded(field.type == FieldType::DECIMAL ? field.places : 0).units()};
}

// Whether `typed` holds a whole date as `picture` shows one: its year in
// as many digits as the picture shows, so that "5/3/20" on the way to
// "5/3/2024" reads as no date yet.
bool wholeDate(const QString& typed, const Picture& picture)
{
    const qsizetype year = picture.style() == 5 || picture.style() == 11 ? 2 : 4;
    // "12/31/2024" gives the runs 2, 2 and 4; whatever is no digit only parts them.
    std::vector<qsizetype> runs;   // the digits of each run of them
    bool inRun = false;
    for (const QChar c : typed) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (digit && !inRun) runs.push_back(0);
        if (digit) ++runs.back();
        inRun = digit;
    }
    if (runs.empty()) return false;
    // With a four-digit year "05032024" is one run of 8 = 4 + 4 and passes, while "2024" alone, a
    // run of 4, does not.
    if (runs.size() == 1) return runs.front() == year + 4;   // digits alone: day, month and year
    // Styles from 10 up are judged by their first run, "2024-5-3" by its 4 digits, and the others
    // by their last.
    return (picture.style() >= 10 ? runs.front() : runs.back()) == year;
}

}  // namespace

// With `held` no rows are read here: held_ starts at 1, and until releaseReading brings it to 0
// readFromTop only marks the list stale.
BrowseModel::BrowseModel(TableManager& table, BrowseSpec spec, QObject* parent, bool held)
    : QAbstractTableModel(parent),
      table_(table),
      sql_(table.context().db().tableSql(table.decl().main(), table.context().workInstanceFor(table.decl()))),
      spec_(std::move(spec)),
      cursor_(table.context().db(), sql_)
{
    sql_.ensureCreated();
    // One default order stands in for an empty list, so that indexing orders by order_, and the
    // fallback to the last order in setOrder, find an entry.
    if (spec_.orders.empty()) spec_.orders.push_back(BrowseOrder{});
    columnField_ = spec_.format.columnFields();
    // One entry for each column, in step with columnField_; a column without a picture holds
    // nullopt so that the column number indexes both.
    for (const ListColumn& c : spec_.format.columns)
        pictures_.push_back(c.picture.empty() ? std::nullopt : Picture::parse(c.picture));
    buildTerms();
    if (held)
        held_ = 1;
    else
        toFirst();
}

BrowseModel::~BrowseModel() = default;

QString memoOnOneLine(const QString& text)
{
    // The pair has to go first: with the single characters replaced before it, one "\r\n" would
    // show as two marks.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\u21B5"));
    line.replace(QLatin1Char('\n'), QChar(0x21B5));
    line.replace(QLatin1Char('\r'), QChar(0x21B5));
    return line;
}

// A line the user did not change gives back the stored text itself, so mixed line breaks survive.
// Otherwise each mark becomes the kind of break the stored text uses, "\r\n" when it has none:
// stored "a\nb" edited to three marked lines a, b and c comes back as "a\nb\nc".
QString memoFromOneLine(const QString& line, const QString& stored)
{
    if (line == memoOnOneLine(stored)) return stored;
    QString lineBreak = QStringLiteral("\r\n");
    if (!stored.contains(lineBreak)) {
        if (stored.contains(QLatin1Char('\n')))
            lineBreak = QStringLiteral("\n");
        else if (stored.contains(QLatin1Char('\r')))
            lineBreak = QStringLiteral("\r");
    }
    QString text = line;
    text.replace(QChar(0x21B5), lineBreak);
    return text;
}

// Counts code points rather than UTF-16 units: an emoji stored as a surrogate pair counts 1 here
// and 2 in text.size().
std::size_t memoLength(const QString& text)
{
    return text.toStdU32String().size();
}

// Ordinary fields lie at their first column plus the element. A memo is found by search instead,
// since its column carries a negative field and keeps the memo's number in `element`; one that is
// not there throws.
int BrowseModel::tableColumn(int field, int element) const
{
    const int memo = memoNamed(field);
    if (memo < 0) return sql_.firstColumn(field) + element;
    const auto& columns = sql_.columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].field < 0 && columns[c].element == memo) return static_cast<int>(c);
    throw std::invalid_argument(std::string(sql_.decl().label) + " has no memo #" + std::to_string(memo));
}

int BrowseModel::selectedIndex(int field, int element)
{
    return selectedColumn(tableColumn(field, element));
}

// Gives the place of a table column in each row's values, adding the column at the end when it is
// new. A column wanted by both the queue and the sort is thus read once, and places handed out
// earlier stay as they are.
int BrowseModel::selectedColumn(int column)
{
    const auto it = std::find(selected_.begin(), selected_.end(), column);
    if (it != selected_.end()) return static_cast<int>(it - selected_.begin());
    selected_.push_back(column);
    return static_cast<int>(selected_.size()) - 1;
}

// Rebuilds all that follows from the order: terms, selected columns, joins and the cursor's
// settings. The terms are gathered first, then the columns they need, and only then the places of
// the values, as these depend on how many columns were selected. It reads no rows; the caller does
// that afterwards, because rows read under the former terms no longer match termSelected_.
void BrowseModel::buildTerms()
{
    terms_.clear();
    selected_.clear();
    queueSelected_.clear();
    termSelected_.clear();
    joinedColumn_ = -1;
    const BrowseOrder& order = spec_.orders[static_cast<std::size_t>(order_)];
    if (sortColumn_ >= 0) {
        const int q = columnField_[static_cast<std::size_t>(sortColumn_)];
        const BrowseField& f = spec_.queue[static_cast<std::size_t>(q)];
        // A stored field or memo leads the order itself. Another column can only be ordered
        // through its join, so it must have an entry in sources_, which setHeaderSort makes sure
        // of before it sets sortColumn_.
        if (f.field >= 0 || memoNamed(f.field) >= 0)
            terms_.push_back({f.field, f.element, tableColumn(f.field, f.element),
                              sortDirection_ == Qt::DescendingOrder});
        else
            joinedColumn_ = sortColumn_;
    } else if (sources_.count(order.thenByColumn) != 0) {
        joinedColumn_ = order.thenByColumn;
    }
    std::vector<CursorJoin> joins;
    Term joined{-1, 0, 0, false};
    if (joinedColumn_ >= 0) {
        joins = sources_.at(joinedColumn_).joins;
        // The last join is the one that yields the shown value. Further down, a term whose column
        // is below zero is taken as this joined value rather than a column of the table.
        joined.column = joinedColumn(static_cast<int>(joins.size()) - 1);
        joined.descending = sortColumn_ == joinedColumn_ && sortDirection_ == Qt::DescendingOrder;
        // A header sort orders by the column, then the key; an order's column
        // comes after its key unless it comes first.
        if (sortColumn_ == joinedColumn_ || order.columnFirst) terms_.push_back(joined);
    }
    const int key = order.key.index;
    if (key >= 0) {
        const KeyDecl& k = sql_.decl().keys[static_cast<std::size_t>(key)];
        // The key's components follow as tie-breakers, without the column that already leads. For
        // a key on A then B, a header sort descending on B gives B descending, then A.
        for (const KeyComponent& kc : k.components) {
            const int column = sql_.firstColumn(kc.field);
            const bool present = std::any_of(terms_.begin(), terms_.end(), [&](const Term& t) { return t.column == column; });
            if (!present) terms_.push_back({kc.field, 0, column, kc.descending});
        }
    }
    for (const int field : order.thenBy) {
        const int column = sql_.firstColumn(field);
        const bool present = std::any_of(terms_.begin(), terms_.end(), [&](const Term& t) { return t.column == column; });
        if (!present) terms_.push_back({field, 0, column, order.thenByDescending});
    }
    // A joined column that was not put first closes the order; the look at the front term keeps it
    // from going in twice.
    if (joinedColumn_ >= 0 && (terms_.empty() || terms_.front().column != joined.column)) terms_.push_back(joined);
    // A place of -1 marks a queue entry with nothing stored, for which value() returns an empty
    // text.
    for (const BrowseField& f : spec_.queue)
        queueSelected_.push_back(f.field < 0 && memoNamed(f.field) < 0 ? -1 : selectedIndex(f.field, f.element));
    // Columns that only sort are selected too, shown or not, because tuple() takes their values
    // from the row to name its place in the order.
    for (const Term& t : terms_)
        if (t.column >= 0) selectedIndex(t.field, t.element);
    // stepLocate looks this column up in selected_, so it has to be there even when it is neither
    // shown nor a term.
    const int locator = order.locatorField;
    if (locator >= 0) selectedIndex(locator, 0);
    // A row carries the joined value after the selected columns.
    joinedSelected_ = joinedColumn_ >= 0 ? static_cast<int>(selected_.size() + joins.size()) - 1 : -1;
    // By now the selection is complete, so the joined value's place is settled: with 5 selected
    // columns and 2 joins it is 5 + 2 - 1 = 6. For the other terms selectedIndex only finds what
    // was added above.
    for (const Term& t : terms_) termSelected_.push_back(t.column >= 0 ? selectedIndex(t.field, t.element) : joinedSelected_);
    cursor_.setColumns(selected_);
    cursor_.setJoins(std::move(joins));
    std::vector<CursorTerm> terms;
    for (const Term& t : terms_) terms.push_back({t.column, t.descending});
    // A header sort follows no key, so the key's optional condition does not apply.
    cursor_.setOrder(std::move(terms), sortColumn_ < 0 || joinedColumn_ == sortColumn_ ? key : -1);
}

// Describes how a column's value is reached through other tables. `steps` must not be empty, as
// its last table supplies the field declaration, and the pointers kept in sources_ need those
// table declarations to stay alive.
void BrowseModel::setColumnSource(int column, std::vector<BrowseJoinStep> steps, FieldId field)
{
    DataContext& ctx = table_.context();
    ColumnSource source{&steps.back().table->fields[static_cast<std::size_t>(field.index)], {}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const TableDecl& decl = *steps[i].table;
        CursorJoin j;
        j.table = &decl;
        j.workInstance = ctx.workInstanceFor(decl);
        j.key = steps[i].key.index;
        // Each join fetches the link the next one needs, and the last fetches the shown field.
        // With two steps, join 0 starts from a column of this table and yields the link of step 1;
        // join 1 goes through join 0 and yields `field`.
        j.field = i + 1 < steps.size() ? steps[i + 1].link.index : field.index;
        if (i == 0)
            j.link = sql_.firstColumn(steps[i].link.index);
        else
            j.through = static_cast<int>(i) - 1;
        source.joins.push_back(j);
    }
    sources_[column] = std::move(source);
    // The rows are read again only if the order now runs by another joined column or by the one
    // just described; a source that is merely shown leaves them alone.
    const int before = joinedColumn_;
    buildTerms();
    if (joinedColumn_ != before || joinedColumn_ == column) readFromTop();
}

int BrowseModel::joinedTerm() const
{
    return joinedColumn(static_cast<int>(sources_.at(joinedColumn_).joins.size()) - 1);
}

// Needs a joined column in the order, or joinedSelected_ is -1, and `letters` already in lower
// case, as stepLocate passes them. A value that is not text never matches.
bool BrowseModel::joinedStartsWith(const Row& row, const QString& letters) const
{
    const auto* value = std::get_if<std::string>(&row.values[static_cast<std::size_t>(joinedSelected_)]);
    return value && QString::fromStdString(*value).trimmed().toLower().startsWith(letters);
}

int BrowseModel::joinedLocate(const QString& text)
{
    const std::optional<SqlValue> typed = typedValue(text, *sources_.at(joinedColumn_).field);
    if (!typed) return -1;
    // Only a header sort can turn the joined column round; as part of an order it runs upwards, as
    // buildTerms sets it.
    const bool descending = sortColumn_ == joinedColumn_ && sortDirection_ == Qt::DescendingOrder;
    auto found = cursor_.locate(joinedTerm(), !descending, *typed);
    if (!answered() || !found) return -1;
    return readAround(*found, true);
}

// Tries the current row if allowed, then the row after it, then the first match in the whole list.
// With the column leading the order and rows Adams, Allen and Baker, "a" typed again on Adams
// moves to Allen, and once more on Allen goes back to Adams, since Baker does not match.
int BrowseModel::joinedStepLocate(const QString& letters, int current, bool fromCurrent)
{
    const bool held = current >= 0 && current < static_cast<int>(rows_.size());
    if (held && fromCurrent && joinedStartsWith(rows_[static_cast<std::size_t>(current)], letters)) return current;
    if (held) {
        auto next = readPage(true, Position::After, tuple(rows_[static_cast<std::size_t>(current)]), 1);
        if (readFailed_) return -1;
        if (!next.empty() && joinedStartsWith(next.front(), letters)) {
            const std::int64_t id = next.front().rowid;
            // When the next row is already held its number is enough, which spares the view a
            // reset.
            if (current + 1 < static_cast<int>(rows_.size()) && rows_[static_cast<std::size_t>(current) + 1].rowid == id)
                return current + 1;
            return readAround(next.front(), true);
        }
    }
    // The first row along the order whose value begins so: at or after the
    // letters and before the last text they begin.
    const std::string from = letters.toStdString();
    // The upper bound is the letters followed by U+10FFFF, the highest code point, in UTF-8. For
    // "ab", "abz" falls inside and "ac" beyond it in byte order.
    auto found = cursor_.locate(joinedTerm(), true, SqlValue{from}, SqlValue{from + "\xF4\x8F\xBF\xBF"});
    if (!answered() || !found) return -1;
    return readAround(*found, true);
}

void BrowseModel::setOrder(int order)
{
    // A number out of range, negative ones included, selects the last order.
    if (order < 0 || order >= static_cast<int>(spec_.orders.size())) order = static_cast<int>(spec_.orders.size()) - 1;
    order_ = order;
    // The header sort has to go before buildTerms runs, which would otherwise put it ahead of the
    // new order.
    sortColumn_ = -1;
    buildTerms();
    readFromTop();
}

// Sorts by a clicked column; -1, a number past the columns or a column with nothing to sort by
// returns to the current order.
void BrowseModel::setHeaderSort(int column, Qt::SortOrder direction)
{
    if (column >= static_cast<int>(spec_.format.columns.size())) column = -1;
    if (column >= 0 && spec_.queue[static_cast<std::size_t>(columnField_[static_cast<std::size_t>(column)])].field < 0
        && memoNamed(spec_.queue[static_cast<std::size_t>(columnField_[static_cast<std::size_t>(column)])].field) < 0
        && sources_.count(column) == 0)
        column = -1;   // a drawn column has nothing stored to order by
    sortColumn_ = column;
    sortDirection_ = direction;
    buildTerms();
    readFromTop();
    // The sort colour leaves one heading and enters another, so the whole header is announced.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void BrowseModel::setConditions(std::vector<BrowseCondition> conditions)
{
    // Kept here as well because locatorField reads the conditions to pass over fields held to one
    // value.
    conditions_ = std::move(conditions);
    cursor_.setConditions(conditions_);
    readFromTop();
}

void BrowseModel::readFromTop()
{
    if (held_ == 0) {
        toFirst();
        return;
    }
    // While reading is held, rows of the former order or conditions are cleared at once rather
    // than left standing.
    if (!rows_.empty()) replaceRows({}, false, false);
    // Set after replaceRows, which clears the flag.
    stale_ = true;
}

// Reads once, when the last hold goes, and only if a read was put off meanwhile. A call with no
// hold left does nothing.
void BrowseModel::releaseReading()
{
    if (held_ > 0 && --held_ == 0 && stale_) toFirst();
}

LocatorKind BrowseModel::locatorKind() const
{
    return spec_.orders[static_cast<std::size_t>(order_)].locator;
}

bool BrowseModel::searchesJoined() const
{
    // An order that names its locator's field searches it, its key's date
    // say, though a joined column follows the key.
    return joinedColumn_ >= 0
           && (sortColumn_ == joinedColumn_ || spec_.orders[static_cast<std::size_t>(order_)].locatorField < 0);
}

int BrowseModel::locatorField() const
{
    if (searchesJoined()) return -1;   // the joined column's values are searched instead
    // buildTerms puts the header's own field first, so the front term is the sorted column.
    if (sortColumn_ >= 0) return terms_.front().field;
    const BrowseOrder& o = spec_.orders[static_cast<std::size_t>(order_)];
    if (o.locatorField >= 0) return o.locatorField;
    // The first field that still varies is the useful one to search: in an order by customer then
    // date, with a condition that customer equals 7, it is the date. If equal conditions hold all
    // the terms, the first is used.
    for (const Term& t : terms_) {
        const bool held = std::any_of(conditions_.begin(), conditions_.end(), [&](const BrowseCondition& c) {
            return c.op == Compare::Equal && c.field == t.field && c.element == t.element;
        });
        if (!held) return t.field;
    }
    return terms_.empty() ? -1 : terms_.front().field;
}

// Rows come in the direction of the read, so a backward page starts with the row nearest the place
// and callers reverse it before storing it. Callers test readFailed_ before they trust an empty
// result to mean the end.
std::vector<BrowseModel::Row> BrowseModel::readPage(bool forward, Position position, const std::vector<SqlValue>& at,
                                                    int limit)
{
    auto rows = cursor_.page(forward, position, at, limit);
    answered();
    return rows;
}

std::optional<std::vector<std::int64_t>> BrowseModel::allRowids()
{
    // The failure goes to the caller as nullopt. Going round answered() leaves readFailed_ and the
    // message shown for the list as they were.
    std::vector<std::int64_t> rows = cursor_.allRowids();
    if (cursor_.failed()) return std::nullopt;
    return rows;
}

std::string BrowseModel::readFailureText(std::string_view table, std::string_view why)
{
    return "Unable to read the list (" + std::string(table) + "):\r" + std::string(why);
}

bool BrowseModel::answered()
{
    // The first good read after a failure signals too, so that the message can be taken down; one
    // good read after another signals nothing.
    const bool before = readFailed_;
    readFailed_ = cursor_.failed();
    // Said in the list's place rather than in a box of its own: a window of
    // several lists failing together would stack one box a list.
    if (readFailed_ || before) emit readFailureChanged();
    return !readFailed_;
}

std::string BrowseModel::failureText() const
{
    return readFailed_ ? readFailureText(sql_.decl().label, cursor_.failure()) : std::string();
}

// The row's values for the sort terms, in their order, then its rowid, which tells apart rows that
// are equal in every term. The row must have been read under the present terms, since
// termSelected_ holds places in its values.
std::vector<SqlValue> BrowseModel::tuple(const Row& row) const
{
    std::vector<SqlValue> out;
    for (int s : termSelected_) out.push_back(row.values[static_cast<std::size_t>(s)]);
    out.emplace_back(row.rowid);
    return out;
}

int BrowseModel::unread()
{
    dropRows();
    return -1;
}

void BrowseModel::dropRows()
{
    replaceRows({}, false, false);
    // Read again as the list is next released or moved in.
    stale_ = true;
}

// The rows and both flags change inside one reset, so a view that calls canFetchMore as the reset
// ends gets an answer that fits the new rows.
void BrowseModel::replaceRows(std::vector<Row> rows, bool moreBefore, bool moreAfter)
{
    beginResetModel();
    rows_ = std::move(rows);
    moreBefore_ = moreBefore;
    moreAfter_ = moreAfter;
    stale_ = false;
    endResetModel();
}

int BrowseModel::toFirst()
{
    auto rows = readPage(true, Position::Start, {}, pageSize_);
    if (readFailed_) return unread();
    // A full page is taken to mean that more may follow. If the list ends exactly there, the next
    // fetchMore reads nothing and clears the flag.
    const bool more = static_cast<int>(rows.size()) == pageSize_;
    replaceRows(std::move(rows), false, more);
    return rows_.empty() ? -1 : 0;
}

int BrowseModel::toLast()
{
    // Backward from the start position means from the end of the order, so the last row comes
    // first and the page is turned round below.
    auto rows = readPage(false, Position::Start, {}, pageSize_);
    if (readFailed_) return unread();
    const bool more = static_cast<int>(rows.size()) == pageSize_;
    std::reverse(rows.begin(), rows.end());
    replaceRows(std::move(rows), more, false);
    return rows_.empty() ? -1 : static_cast<int>(rows_.size()) - 1;
}

bool BrowseModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && moreAfter_;
}

void BrowseModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !moreAfter_ || rows_.empty()) return;
    auto rows = readPage(true, Position::After, tuple(rows_.back()), pageSize_);
    // Not read again until the user moves in the list.
    moreAfter_ = !readFailed_ && static_cast<int>(rows.size()) == pageSize_;
    if (readFailed_ || rows.empty()) return;
    // The range is announced before rows_ grows: with 100 rows held and 50 read it is 100 to 149.
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    std::move(rows.begin(), rows.end(), std::back_inserter(rows_));
    endInsertRows();
}

// Returns how many rows went in front, by which row numbers held by the caller shift: after 50,
// row 3 is row 53. It is 0 when nothing was added or the read failed.
int BrowseModel::fetchBefore()
{
    if (!moreBefore_ || rows_.empty()) return 0;
    auto rows = readPage(false, Position::After, tuple(rows_.front()), pageSize_);
    moreBefore_ = !readFailed_ && static_cast<int>(rows.size()) == pageSize_;
    if (readFailed_ || rows.empty()) return 0;
    std::reverse(rows.begin(), rows.end());
    const int n = static_cast<int>(rows.size());
    beginInsertRows({}, 0, n - 1);
    rows_.insert(rows_.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
    return n;
}

// Rebuilds the window about a place in the order and returns the row to make current. Both reads
// finish before the rows are replaced, and a failure in either drops them all. The anchor need not
// be stored any more, as only its sort values and rowid are used.
int BrowseModel::readAround(const Row& anchor, bool inclusive)
{
    const std::vector<SqlValue> at = tuple(anchor);
    auto after = readPage(true, inclusive ? Position::From : Position::After, at, pageSize_);
    if (readFailed_) return unread();
    const bool moreAfter = static_cast<int>(after.size()) == pageSize_;
    // Half a page before, so the row found is not stuck at the top edge;
    // near the end of the list as many as make a whole page, as a jump to
    // the end holds, so that a list taller than the rows after the place
    // still has rows above it to scroll through.
    const int beforeLimit = std::max(pageSize_ / 2, pageSize_ - static_cast<int>(after.size()));
    auto before = readPage(false, Position::After, at, beforeLimit);
    if (readFailed_) return unread();
    const bool moreBefore = static_cast<int>(before.size()) == beforeLimit;
    std::reverse(before.begin(), before.end());
    // The first row of `after` lands right behind those before it, so 10 rows before make row 10
    // current. With none after, the last row before is taken, and an empty list gives -1.
    const int current = after.empty() ? static_cast<int>(before.size()) - 1 : static_cast<int>(before.size());
    before.insert(before.end(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));
    replaceRows(std::move(before), moreBefore, moreAfter);
    return current;
}

std::optional<SqlValue> BrowseModel::locatorValue(const QString& text) const
{
    const int field = locatorField();
    if (field < 0) return std::nullopt;
    const FieldDecl& fd = sql_.decl().fields[static_cast<std::size_t>(field)];
    const std::string typed = text.toStdString();
    switch (columnKind(fd.type)) {
    case ColumnKind::Text: return SqlValue{typed};
    case ColumnKind::Real: {
        const auto d = Decimal::parse(typed);
        if (!d) return std::nullopt;
        return SqlValue{std::stod(d->toString())};
    }
    case ColumnKind::Integer: break;
    }
    if (fd.type == FieldType::DATE || fd.type == FieldType::TIME) {
        // The way the list shows the field is the way the user types it.
        if (const Picture* picture = typedPicture(field)) {
            if (fd.type == FieldType::DATE) {
                if (auto d = picture->deformatDate(typed)) return SqlValue{std::int64_t{d->count()}};
            } else if (auto t = picture->deformatTime(typed)) {
                return SqlValue{std::int64_t{t->count()}};
            }
            // What the picture cannot read is refused here and not tried as a plain number. Only a
            // date or time field without a picture reaches the number reading below.
            return std::nullopt;
        }
    }
    const auto d = Decimal::parse(typed);
    if (!d) return std::nullopt;
    const int places = fd.type == FieldType::DECIMAL ? fd.places : 0;
    try {
        return SqlValue{d->rounded(places).units()};
    } catch (const DecimalOverflow&) {
        return std::nullopt;   // more digits than any value holds: past every row
    }
}

// The picture of the first column that shows the field and has one, else null. The pointer leads
// into pictures_, so it must not outlive the model.
const Picture* BrowseModel::typedPicture(int field) const
{
    for (std::size_t c = 0; c < columnField_.size(); ++c) {
        const BrowseField& q = spec_.queue[static_cast<std::size_t>(columnField_[c])];
        if (q.field == field && pictures_[c]) return &*pictures_[c];
    }
    return nullptr;
}

std::optional<BrowseModel::Row> BrowseModel::locateRow(const SqlValue& value)
{
    // The locator's own field, first of what varies in the order, searched
    // in the way its term runs.
    const int field = locatorField();
    const auto term = std::find_if(terms_.begin(), terms_.end(), [&](const Term& t) { return t.field == field; });
    // A field that is not among the terms is searched upwards. `field` has to be a real one, which
    // both callers check beforehand.
    const bool up = term == terms_.end() || !term->descending;
    auto found = cursor_.locate(sql_.firstColumn(field), up, value);
    answered();
    return found;
}

// Returns the new current row. Text that makes no value of the field, or a search that finds no
// row, gives -1 and leaves the window where it was.
int BrowseModel::locate(const QString& text)
{
    if (searchesJoined()) return joinedLocate(text);
    const auto value = locatorValue(text);
    if (!value) return -1;
    auto found = locateRow(*value);
    if (!found) return -1;
    return readAround(*found, true);
}

// Works through the same three tries as joinedStepLocate, but on a text field of the table itself;
// any other kind of field gives -1.
int BrowseModel::stepLocate(const QString& text, int current, bool fromCurrent)
{
    const QString letters = text.toLower();
    const bool held = current >= 0 && current < static_cast<int>(rows_.size());
    if (searchesJoined()) return joinedStepLocate(letters, current, fromCurrent);
    const int field = locatorField();
    if (field < 0 || columnKind(sql_.decl().fields[static_cast<std::size_t>(field)].type) != ColumnKind::Text) return -1;
    const auto startsWith = [&](const Row& row) {
        // The field is in selected_ because buildTerms adds both the terms and the order's locator
        // field, so the search yields a valid place.
        const auto s = std::find(selected_.begin(), selected_.end(), sql_.firstColumn(field)) - selected_.begin();
        const auto* value = std::get_if<std::string>(&row.values[static_cast<std::size_t>(s)]);
        return value && QString::fromStdString(*value).toLower().startsWith(letters);
    };
    if (held && fromCurrent && startsWith(rows_[static_cast<std::size_t>(current)])) return current;
    if (held) {
        auto next = readPage(true, Position::After, tuple(rows_[static_cast<std::size_t>(current)]), 1);
        if (readFailed_) return -1;
        if (!next.empty() && startsWith(next.front())) {
            const std::int64_t id = next.front().rowid;
            if (current + 1 < static_cast<int>(rows_.size()) && rows_[static_cast<std::size_t>(current) + 1].rowid == id)
                return current + 1;
            return readAround(next.front(), true);
        }
    }
    auto found = locateRow(SqlValue{letters.toStdString()});
    // The search may stop at a row that begins otherwise, "k" at "Lane" for one, and that counts
    // as not found.
    if (!found || !startsWith(*found)) return -1;
    return readAround(*found, true);
}

bool BrowseModel::typesAhead() const
{
    return spec_.orders[static_cast<std::size_t>(order_)].typeAhead;
}

// Letters can step through text only, so a Step locator on a number or date field searches by the
// value typed so far.
bool BrowseModel::stepsByValue() const
{
    if (locatorKind() != LocatorKind::Step || searchesJoined()) return false;
    const int field = locatorField();
    return field >= 0 && columnKind(sql_.decl().fields[static_cast<std::size_t>(field)].type) != ColumnKind::Text;
}

int BrowseModel::stepLocateValue(const QString& typed)
{
    if (!stepsByValue()) return -1;
    const int field = locatorField();
    if (sql_.decl().fields[static_cast<std::size_t>(field)].type == FieldType::DATE) {
        const Picture* picture = typedPicture(field);
        // The list keeps still until the year is complete, since a shorter one could be read as a
        // different date.
        if (picture && picture->kind() == PictureKind::Date && !wholeDate(typed.trimmed(), *picture)) return -1;
    }
    return locate(typed.trimmed());
}

// Reads the window again about the current row, or from the top when there is none.
int BrowseModel::refresh(int current)
{
    if (current < 0 || current >= static_cast<int>(rows_.size())) return toFirst();
    const Row& held = rows_[static_cast<std::size_t>(current)];
    auto now = cursor_.row(held.rowid);
    if (!answered()) return unread();
    // The row as stored now is the anchor: an edit may have changed its sort values and so its
    // place.
    if (now) return readAround(*now, true);
    // A deleted row's old values still mark where it stood: with B gone from A, B, C, the current
    // row becomes C. It is copied because `held` refers into rows_, which readAround replaces.
    const Row anchor = held;
    return readAround(anchor, true);
}

// A record that is not found gives -1 and keeps the rows, while a failed read drops them, though
// both return -1.
int BrowseModel::toRecord(std::int64_t rowid)
{
    const auto now = cursor_.row(rowid);
    if (!answered()) return unread();
    return now ? readAround(*now, true) : -1;
}

BrowseModel::Stored BrowseModel::storedAsListed(int row)
{
    if (row < 0 || row >= static_cast<int>(rows_.size())) return Stored::Gone;
    const Row held = rows_[static_cast<std::size_t>(row)];
    const auto now = cursor_.row(held.rowid);
    if (cursor_.failed()) return Stored::Unread;
    if (!now) return Stored::Gone;
    // Only the selected columns count. The joined values behind them belong to other tables, so
    // with 5 selected columns and 2 joins the first 5 of 7 values are compared.
    const std::size_t own = std::min({selected_.size(), held.values.size(), now->values.size()});
    for (std::size_t c = 0; c < own; ++c)
        if (!(held.values[c] == now->values[c])) return Stored::Changed;
    return Stored::AsListed;
}

// Neither index is checked, so the row must be held and the queue index must exist.
SqlValue BrowseModel::value(int row, int queueIndex) const
{
    const int s = queueSelected_[static_cast<std::size_t>(queueIndex)];
    if (s < 0) return std::string();
    return rows_[static_cast<std::size_t>(row)].values[static_cast<std::size_t>(s)];
}

// Finds only the first element of a field, element 0. A field the queue lacks throws, since its
// value was never read for the row.
int BrowseModel::queueIndexOf(FieldId field) const
{
    for (std::size_t q = 0; q < spec_.queue.size(); ++q)
        if (spec_.queue[q].field == field.index && spec_.queue[q].element == 0) return static_cast<int>(q);
    const auto& fields = sql_.decl().fields;
    const std::string name = field.index >= 0 && field.index < static_cast<int>(fields.size())
                                 ? std::string(fields[static_cast<std::size_t>(field.index)].name)
                                 : "#" + std::to_string(field.index);
    throw std::invalid_argument(std::string(sql_.decl().label) + "." + name + " is not in the list's queue");
}

SqlValue BrowseModel::value(int row, FieldId field) const
{
    return value(row, queueIndexOf(field));
}

QString cellText(const SqlValue& value, const FieldDecl& fd, const std::optional<Picture>& picture)
{
    // Fixed texts and pictures come padded with blanks, which the list does not show.
    // A cell is one line: a line break stored in a name shows as one blank.
    // A list shows every number its field holds: one wider than the picture
    // shows whole, and its column widens to it as the rows are read.
    const std::string text = oneLine(shownWhole(value, fd, picture ? &*picture : nullptr));
    // Blanks go from both ends only: "  a b " shows as "a b", and a text of nothing but blanks as
    // empty.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return QString::fromUtf8(text.data() + first, static_cast<qsizetype>(last - first + 1));
}

QString BrowseModel::text(int row, int column) const
{
    const int q = columnField_[static_cast<std::size_t>(column)];
    // A column beyond the queue has no stored value; data() can still get its text from provider_.
    if (q >= static_cast<int>(spec_.queue.size())) return {};
    const BrowseField& f = spec_.queue[static_cast<std::size_t>(q)];
    // Memos are tested before the check for a negative field, which would otherwise leave them
    // blank.
    if (memoNamed(f.field) >= 0) return memoOnOneLine(memoText(row, q).trimmed());
    if (f.field < 0) return {};
    return cellText(value(row, q), sql_.decl().fields[static_cast<std::size_t>(f.field)],
                    pictures_[static_cast<std::size_t>(column)]);
}

// The field whose kind a column's values have, a joined column's source coming before the queue.
// Null means there is none, as for a memo or a drawn column, and callers have to expect it.
const FieldDecl* BrowseModel::columnField(int column) const
{
    if (const auto source = sources_.find(column); source != sources_.end()) return source->second.field;
    const int q = columnField_[static_cast<std::size_t>(column)];
    if (q < 0 || q >= static_cast<int>(spec_.queue.size())) return nullptr;
    const BrowseField& f = spec_.queue[static_cast<std::size_t>(q)];
    if (f.field < 0 || memoNamed(f.field) >= 0) return nullptr;
    return &sql_.decl().fields[static_cast<std::size_t>(f.field)];
}

QString BrowseModel::memoText(int row, int queueIndex) const
{
    const SqlValue v = value(row, queueIndex);
    const auto* text = std::get_if<std::string>(&v);
    return text ? QString::fromStdString(*text) : QString();
}

void BrowseModel::redrawAll()
{
    // Without rows the last index would ask for row -1, so nothing is signalled.
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int BrowseModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BrowseModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(spec_.format.columns.size());
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // The provider is asked first, for every role, and what it returns replaces the model's own
    // answer. Its display text is still brought onto one line, like that of stored cells.
    if (provider_) {
        if (auto supplied = provider_(index.row(), index.column(), role)) {
            if (role == Qt::DisplayRole && supplied->typeId() == QMetaType::QString)
                return QString::fromStdString(oneLine(supplied->toString().toStdString()));
            return *supplied;
        }
    }
    const ListColumn& col = spec_.format.columns[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::ToolTipRole: {
        // A memo's column is narrower than most of its texts: the tip holds it whole.
        const int q = columnField_[static_cast<std::size_t>(index.column())];
        if (q >= static_cast<int>(spec_.queue.size()) || memoNamed(spec_.queue[static_cast<std::size_t>(q)].field) < 0)
            return {};
        const QString whole = memoText(index.row(), q).trimmed();
        return whole.isEmpty() ? QVariant() : QVariant(whole);
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(col.align));
    case Qt::BackgroundRole:
        // Only the column sorted by its header is coloured; under a plain order sortColumn_ is -1
        // and matches none.
        if (index.column() == sortColumn_) return marked(spec_.sortColours.cells(sortDirection_));
        return {};
    default: return {};
    }
}

void BrowseModel::setHeading(int section, const std::string& text)
{
    if (section < 0 || section >= columnCount()) return;
    // Written into the model's own format, so the heading stays through later sorts and reads.
    spec_.format.columns[static_cast<std::size_t>(section)].header = text;
    emit headerDataChanged(Qt::Horizontal, section, section);
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const ListColumn& col = spec_.format.columns[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(col.header);
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(col.headerAlign));
    case Qt::BackgroundRole:
        if (section == sortColumn_) return marked(spec_.sortColours.header(sortDirection_));
        return {};
    case Qt::InitialSortOrderRole: return {};
    default: return {};
    }
}

}  // namespace vlk::ui

// Instantiates the whole vector in this file, so BrowseOrder must be a complete type by this
// point.
template class std::vector<vlk::ui::BrowseOrder>;
