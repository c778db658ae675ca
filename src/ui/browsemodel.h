// The lazy model under every browse and lookup list.
//
// Rows are read in pages along the current order (a key of the table, or a
// column clicked in the header followed by the key, a joined table's column
// too), each page one query that starts after the last row held (keyset
// paging with bound values), so opening, scrolling, jumping to either end and
// locating never read the whole table. The model holds the rows read so far, which may start anywhere in the
// order: a locate or a jump to the end drops them and reads around the new
// place, and scrolling up from there reads the pages before. A read that
// fails (a server out of reach) is never shown as an empty list: the user is
// told why, the rows it could not read are not shown as the list's, and
// nothing more is read until the user moves in the list again.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/keysetcursor.h"
#include "runtime/listformat.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

namespace vlk {
class TableManager;
class TableSql;
}  // namespace vlk

namespace vlk::ui {

enum class LocatorKind { None, Entry, Incremental, Step };

// A memo of the list's table where a field id is taken (a list column, a
// cell of a row edited in the list): an id no field or held value has.
constexpr FieldId memoField(MemoId memo)
{
    return FieldId{-1000 - memo.index};
}
// The memo such an id names, -1 for a field.
constexpr int memoNamed(int field)
{
    return field <= -1000 ? -1000 - field : -1;
}
// A memo's text on one line: each line break shown as a mark.
QString memoOnOneLine(const QString& text);
// The memo's text from its one line as typed over `stored`: the stored text
// itself while the line is as shown, else the marks back to the line breaks
// `stored` uses.
QString memoFromOneLine(const QString& line, const QString& stored);
// The characters a memo's text takes as stored.
std::size_t memoLength(const QString& text);

// One field of the browse queue; field -1 is a value the window supplies
// itself (a tick, a priority) through BrowseModel::setCellProvider; a
// memoField is the memo's text.
struct BrowseField {
    int field = -1;
    int element = 0;
    BrowseField() = default;
    BrowseField(FieldId id, int elementIndex = 0) : field(id.index), element(elementIndex) {}
    static BrowseField supplied() { return {}; }
};

struct BrowseOrder {
    QString tab;
    KeyId key{-1};                  // -1: the order records were added in
    LocatorKind locator = LocatorKind::Incremental;
    // -1: the key's first component that no equality condition holds, or
    // the thenByColumn where there is one; a field named here is searched
    // though a thenByColumn follows the key.
    int locatorField = -1;
    std::vector<int> thenBy{};      // fields sorted on after the key's own (ascending), as "+FIELD" orders add
    QString prompt{};               // the label before an entry locator's entry; empty: none
    // A list column standing for another table's field (BrowseModel::setColumnSource):
    // the rows are ordered by it after the key, and the locator searches it.
    int thenByColumn = -1;
    // The column orders first and the key within each of its values.
    bool columnFirst = false;
    // A step locator that also takes what is typed in quick succession as
    // the first characters of a row's value; after a pause a character steps
    // as a step locator's does.
    bool typeAhead = false;
    // The thenBy fields descending: the rows of one key value latest first.
    bool thenByDescending = false;
};

// The marks of a header sort, per direction: the header's background and the sorted column's cells'.
struct SortColours {
    QColor ascendingHeader{192, 255, 192};
    QColor ascendingCells{255, 255, 192};
    QColor descendingHeader{192, 255, 255};
    QColor descendingCells{255, 255, 192};
    QColor header(Qt::SortOrder direction) const
    {
        return direction == Qt::AscendingOrder ? ascendingHeader : descendingHeader;
    }
    QColor cells(Qt::SortOrder direction) const { return direction == Qt::AscendingOrder ? ascendingCells : descendingCells; }
    // A header sort that marks nothing: no colour is valid, so the list's own show.
    static SortColours none() { return {QColor(), QColor(), QColor(), QColor()}; }
};

using vlk::Compare;
// A filter or range term; its value is always bound, never written into the SQL.
using BrowseCondition = vlk::CursorCondition;

// One step from a list's rows to a joined table's record: the first record
// of `table` along `key` whose first component equals `link`, a field of the
// list's table in the first step and of the step before's table after it.
struct BrowseJoinStep {
    const TableDecl* table = nullptr;
    KeyId key{-1};
    FieldId link{-1};
};

struct BrowseSpec {
    ListFormat format;
    std::vector<BrowseField> queue;     // the list's fields (as the format numbers them), then those carried
    std::vector<BrowseOrder> orders;    // in the order of the tabs
    SortColours sortColours;
};

// A cell's own colours while its row is highlighted (a QColor each), which a
// list's cell provider may give beside Qt::BackgroundRole and
// Qt::ForegroundRole: a highlighted cell with its own background is drawn
// in it, as a column's fixed colours are.
inline constexpr int SelectedBackgroundRole = Qt::UserRole + 1;
inline constexpr int SelectedForegroundRole = Qt::UserRole + 2;

// A stored value as a list shows it: through the column's picture (none: as
// stored), a number too wide for the picture shown whole, without
// surrounding blanks.
QString cellText(const SqlValue& value, const FieldDecl& field, const std::optional<Picture>& picture);

class BrowseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The model reads through `table`'s connection and work-table instance;
    // it never moves the table's buffer. A model made `held` reads nothing
    // until releaseReading().
    BrowseModel(TableManager& table, BrowseSpec spec, QObject* parent = nullptr, bool held = false);
    ~BrowseModel() override;

    TableManager& table() const { return table_; }
    const BrowseSpec& spec() const { return spec_; }
    const ListFormat& format() const { return spec_.format; }

    void setPageSize(int rows) { pageSize_ = rows < 2 ? 2 : rows; }
    int pageSize() const { return pageSize_; }

    // The tab's order; drops a header sort and reads from the top.
    void setOrder(int order);
    int order() const { return order_; }
    // A header sort on a list column (-1: none, the tab's order alone).
    void setHeaderSort(int column, Qt::SortOrder direction);
    int headerSortColumn() const { return sortColumn_; }
    Qt::SortOrder headerSortDirection() const { return sortDirection_; }
    // The filter and range terms in force; reads from the top.
    void setConditions(std::vector<BrowseCondition> conditions);
    const std::vector<BrowseCondition>& conditions() const { return conditions_; }

    // While a window sets its list up (its tab, kept sort and filter each
    // changing what is read) reading is held: those changes read nothing,
    // and releasing the last hold reads the first page once, unless a read
    // since the last change already holds it.
    void holdReading() { ++held_; }
    void releaseReading();
    // Lets go of the rows held without reading: a list whose rows are being
    // written anew elsewhere (on a worker) shows none of the rows it had
    // until it is next read.
    void dropRows();

    // The locator of the current order, and the field it searches: the
    // clicked column's under a header sort.
    LocatorKind locatorKind() const;
    int locatorField() const;

    // Reading. Each returns the row to make current, or -1.
    int toFirst();
    int toLast();
    bool canFetchBefore() const { return moreBefore_; }
    // Reads the page before the first row held; the number of rows added at the top.
    int fetchBefore();
    // The first row whose locator field is at or after `text` (case ignored
    // for text); -1, nothing moved, when there is none or the text is not a
    // value of the field.
    int locate(const QString& text);
    // The next row after `current` whose locator field begins with `text`
    // (case ignored), else the first from the top; `current` itself when it
    // begins so and `fromCurrent`. -1, nothing moved, when there is none.
    int stepLocate(const QString& text, int current, bool fromCurrent = false);
    // Whether the current order's step locator takes several characters.
    bool typesAhead() const;
    // Whether the step locator searches a date, a time or a number: what is
    // typed in quick succession then builds a value as the column shows it,
    // rather than the first letters of one.
    bool stepsByValue() const;
    // The first row at or past the value `typed` reads as, in the order's own
    // direction. -1, nothing moved, while it reads as no whole value yet (a
    // date short of the year its picture shows) or no row is at or past it.
    int stepLocateValue(const QString& typed);
    // Reads again around the record of `current` (its key as stored now, or
    // as it was when the record has gone or left the filter); the row of that
    // record, or of the one after its place.
    int refresh(int current);
    // Reads the list around the record `rowid` as stored now; its row, or -1
    // (the rows held kept) when it is not in the list or could not be read.
    int toRecord(std::int64_t rowid);

    std::int64_t rowid(int row) const { return rows_[static_cast<std::size_t>(row)].rowid; }
    // Whether the record of `row` is stored still as the list read it: its
    // own columns (not values joined from other tables) compared with the
    // record its rowid holds now, within the conditions. A rowid that holds
    // another record since (a list deleted and compiled again) is Changed.
    enum class Stored { AsListed, Changed, Gone, Unread };
    Stored storedAsListed(int row);
    // The queue field's value as stored; an empty string for a supplied field.
    SqlValue value(int row, int queueIndex) const;
    // The value of a field the queue reads; throws std::invalid_argument for one it does not.
    SqlValue value(int row, FieldId field) const;
    int queueIndexOf(FieldId field) const;
    // A list column's value through its picture.
    QString text(int row, int column) const;
    // The stored field a list column shows (a joined table's, for a supplied
    // column that stands for one) and its picture; nullptr, nullopt where
    // there is none.
    const FieldDecl* columnField(int column) const;
    const std::optional<Picture>& columnPicture(int column) const { return pictures_[static_cast<std::size_t>(column)]; }
    // The whole text of the memo that queue entry `queueIndex` names.
    QString memoText(int row, int queueIndex) const;
    // Every row within the conditions, in the order records were added: what
    // "all rows" means to a tick list. nullopt when they could not all be
    // read, failure() saying why: the caller tells it, as it refuses or
    // halts what it meant to do with them.
    std::optional<std::vector<std::int64_t>> allRowids();
    // Why the last read of the list failed.
    const std::string& failure() const { return cursor_.failure(); }

    // A supplied column that stands for a stored value: field `field` of the
    // record `steps` lead to. The list sorts on it by a header click or its
    // order's thenByColumn, and locates on it, reading pages in that order
    // as it reads them along a key.
    void setColumnSource(int column, std::vector<BrowseJoinStep> steps, FieldId field);

    // What a window adds to a cell: nullopt leaves it to the model.
    using CellProvider = std::function<std::optional<QVariant>(int row, int column, int role)>;
    void setCellProvider(CellProvider provider) { provider_ = std::move(provider); }
    // Redraws every row, after a window changed what it supplies.
    void redrawAll();

    // What reading cost so far: rows read from the table, and queries run.
    std::int64_t rowsRead() const { return cursor_.rowsRead(); }
    // The last read failed: a page, a jump or a refresh that failed leaves
    // no rows held, and the list's view says why in their place
    // (readFailureText(), readFailureChanged()) until it is read again.
    bool readFailed() const { return readFailed_; }
    // readFailureText() of the last read that failed; empty once one read.
    std::string failureText() const;
    static std::string readFailureText(std::string_view table, std::string_view why);
    std::int64_t queriesRun() const { return cursor_.queriesRun(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A column's heading given while the list stands (columns a compile
    // labels); the header shows it at once.
    void setHeading(int section, const std::string& text);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // A read failed, or read again after one failed.
    void readFailureChanged();


private:
    struct Term {
        int field;
        int element;
        int column;       // in the table's columns, or a joined value's (joinedColumn())
        bool descending;
    };
    using Row = KeysetCursor::Row;
    using Position = KeysetCursor::Position;

    void buildTerms();
    int selectedIndex(int field, int element);
    int selectedColumn(int column);
    // The table column of the queue field `field`, a memo's too.
    int tableColumn(int field, int element) const;
    std::vector<SqlValue> tuple(const Row& row) const;
    // One page: `forward` along the order or against it; the position is a
    // tuple of the terms and the rowid (After, From).
    std::vector<Row> readPage(bool forward, Position position, const std::vector<SqlValue>& at, int limit);
    std::optional<Row> locateRow(const SqlValue& value);
    int readAround(const Row& anchor, bool inclusive);
    void replaceRows(std::vector<Row> rows, bool moreBefore, bool moreAfter);
    // After a change of order or conditions: the first page, or only
    // dropping the rows while reading is held.
    void readFromTop();
    // The cursor's column of the joined value the list is ordered by.
    int joinedTerm() const;
    // Whether `row`'s value of the joined column the list is ordered by begins with `letters`.
    bool joinedStartsWith(const Row& row, const QString& letters) const;
    int joinedLocate(const QString& text);
    int joinedStepLocate(const QString& letters, int current, bool fromCurrent);
    std::optional<SqlValue> locatorValue(const QString& text) const;
    // Whether the locator searches the joined column the rows are ordered by.
    bool searchesJoined() const;
    // The picture of the list column that shows `field`, the one typed in; nullptr with none.
    const Picture* typedPicture(int field) const;
    // After each read: false when it failed (the view told).
    bool answered();
    // A read that failed: no rows held (none that are not the list's), read
    // again as the list is next moved in; -1.
    int unread();

    TableManager& table_;
    TableSql& sql_;
    BrowseSpec spec_;
    std::vector<int> columnField_;               // queue index per list column
    std::vector<std::optional<Picture>> pictures_;
    std::vector<BrowseCondition> conditions_;
    int order_ = 0;
    int sortColumn_ = -1;
    Qt::SortOrder sortDirection_ = Qt::AscendingOrder;
    std::vector<Term> terms_;
    std::vector<int> selected_;                  // table column per selected value
    std::vector<int> queueSelected_;             // selected index per queue field, -1 when supplied
    std::vector<int> termSelected_;
    std::vector<Row> rows_;
    bool moreBefore_ = false;
    bool moreAfter_ = false;
    int pageSize_ = 64;
    int held_ = 0;
    bool stale_ = true;                          // the rows held are not those of the order and conditions
    CellProvider provider_;
    struct ColumnSource {
        const FieldDecl* field;
        std::vector<CursorJoin> joins;           // the last one's value is the column's
    };
    std::map<int, ColumnSource> sources_;
    int joinedColumn_ = -1;                      // the joined column the rows are ordered by, -1: none
    int joinedSelected_ = -1;                    // where a row holds its value
    bool readFailed_ = false;
    KeysetCursor cursor_;
};

}  // namespace vlk::ui

// These vectors are made once, beside the header's own code, rather than
// again in every unit that builds or copies a definition. Only clang is
// told so: g++ 12 leaves some of their constexpr members out of the one
// explicit instantiation, so under it each unit still makes its own.
#if defined(__clang__)
extern template class std::vector<vlk::ui::BrowseOrder>;
#endif
