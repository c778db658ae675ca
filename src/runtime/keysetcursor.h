// Pages along an order of one table, by keyset.
//
// Each page is one query that starts after a row's place in the order (its
// values in the order's terms, then its rowid), so a page costs the rows it
// reads wherever in the order it starts, and nothing holds a statement or a
// read lock between pages. Filters are bound values, never SQL text.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

namespace vlk {

class Database;
class TableSql;

enum class Compare { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// A filter or range term on a field element.
struct CursorCondition {
    int field = 0;
    int element = 0;
    Compare op = Compare::Equal;
    SqlValue value;
    CursorCondition(FieldId id, Compare compare, SqlValue v, int elementIndex = 0)
        : field(id.index), element(elementIndex), op(compare), value(std::move(v))
    {
    }
};

// A column of the table (its index in TableSql::columns()) in the order.
struct CursorTerm {
    int column;
    bool descending;
};

class KeysetCursor {
public:
    struct Row {
        std::int64_t rowid = 0;
        std::vector<SqlValue> values;   // one per column the cursor carries
    };
    enum class Position { Start, After, From };

    KeysetCursor(Database& db, TableSql& table);

    // The table's columns each row carries, in this order; the order's terms
    // must be among them.
    void setColumns(std::vector<int> columns) { columns_ = std::move(columns); }
    // The order: `terms`, then the rowid. `key` is the key they follow (its
    // condition for optional keys applies and SQLite may seek on it), -1 when
    // they follow none.
    void setOrder(std::vector<CursorTerm> terms, int key);
    void setConditions(std::vector<CursorCondition> conditions) { conditions_ = std::move(conditions); }

    // Up to `limit` rows along the order (against it when not `forward`):
    // from the start, or after (From: at or after) the place `at`, which
    // holds a value per term and then the rowid.
    std::vector<Row> page(bool forward, Position position, const std::vector<SqlValue>& at, int limit);
    // The first row along the order whose `column` is at or after `value`
    // (at or before when `ascending` is false); text compares without regard
    // to case.
    std::optional<Row> locate(int column, bool ascending, const SqlValue& value);
    // The row of `rowid`, when it is within the conditions.
    std::optional<Row> row(std::int64_t rowid);
    // Every row within the conditions, in the order records were added.
    std::vector<std::int64_t> allRowids() const;

    // What reading cost so far: rows read, and queries run.
    std::int64_t rowsRead() const { return rowsRead_; }
    std::int64_t queriesRun() const { return queriesRun_; }

private:
    std::vector<std::string> whereConditions(std::vector<SqlValue>& binds) const;
    std::vector<std::string> resultColumns() const;
    // Runs a page's queries (keysetSelects) in turn until `limit` rows came.
    std::vector<Row> run(const std::vector<std::string>& sqls, const std::vector<SqlValue>& binds, int limit);

    Database& db_;
    TableSql& table_;
    std::vector<int> columns_;
    std::vector<CursorTerm> terms_;
    int key_ = -1;
    std::vector<CursorCondition> conditions_;
    std::int64_t rowsRead_ = 0;
    std::int64_t queriesRun_ = 0;
};

}  // namespace vlk
