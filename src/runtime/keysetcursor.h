// Pages along an order of one table, by keyset, on either store.
//
// Each page is one query that starts after a row's place in the order (its
// values in the order's terms, then its rowid), so a page costs the rows it
// reads wherever in the order it starts, and nothing holds a statement or a
// read lock between pages. Filters are bound values, never SQL text. Text
// compares as every store compares a key's text: ASCII letters folded to
// lower case, then byte for byte, shorter first where one begins the other.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

namespace vlk {

class Database;
class TableSql;

enum class Compare { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
// Its SQL operator, spaced.
const char* compareSql(Compare op);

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

class StoreTable;

// A column of the table (its index in TableSql::columns()) in the order, or
// a joined value of the query (joinedColumn()).
struct CursorTerm {
    int column;
    bool descending;
};

// A value each row carries from another table of the same store: the field
// `field` of `table`'s first record along `key` whose key's first component
// equals the row's column `link`, or, `through` an earlier join of the query,
// that join's value; blank (0 or empty) where no record has it. It orders and
// compares as the table's own columns do, text without regard to case.
struct CursorJoin {
    const TableDecl* table = nullptr;
    int workInstance = 0;
    int key = -1;
    int field = -1;
    int link = -1;
    int through = -1;
    StoreTable* store = nullptr;   // the table on the cursor's store, as the cursor sets its joins
};

// The place of join `join` where a column of the table is wanted (a term, a
// locate).
constexpr int joinedColumn(int join)
{
    return -1 - join;
}
constexpr int joinOf(int column)
{
    return -1 - column;
}

// What a cursor reads by and in which order, as a store's table runs it.
struct CursorQuery {
    // The table's columns each row carries, in this order; the order's
    // terms must be among them.
    std::vector<int> columns;
    // The order: `terms`, then the rowid.
    std::vector<CursorTerm> terms;
    // The key the terms follow (its condition for optional keys applies and
    // the store may seek on its index), -1 when they follow none.
    int key = -1;
    std::vector<CursorCondition> conditions;
    // Values of other tables each row carries after its columns.
    std::vector<CursorJoin> joins;
    // Whether the store may seek along the key: not where a joined value,
    // which no index holds, orders first.
    bool seeks() const { return key >= 0 && (terms.empty() || terms.front().column >= 0); }
};

struct CursorRow {
    std::int64_t rowid = 0;
    std::vector<SqlValue> values;   // one per column the cursor carries, then one per join
};

// What reading cost: rows read, and queries run; and the reads that failed,
// with why the last of them did (the store's text).
struct CursorCost {
    std::int64_t rowsRead = 0;
    std::int64_t queriesRun = 0;
    std::int64_t readsFailed = 0;
    std::string failure;
};

class KeysetCursor {
public:
    using Row = CursorRow;
    enum class Position { Start, After, From };

    // The table of the data set's store: the data folder's databases, or
    // the server that keeps it.
    KeysetCursor(Database& db, TableSql& table);
    // The table on whichever store keeps it.
    explicit KeysetCursor(StoreTable& table);
    ~KeysetCursor();
    KeysetCursor(const KeysetCursor&) = delete;
    KeysetCursor& operator=(const KeysetCursor&) = delete;

    void setColumns(std::vector<int> columns) { query_.columns = std::move(columns); }
    void setOrder(std::vector<CursorTerm> terms, int key)
    {
        query_.terms = std::move(terms);
        query_.key = key;
    }
    void setConditions(std::vector<CursorCondition> conditions) { query_.conditions = std::move(conditions); }
    // Only a cursor made on a Database joins.
    void setJoins(std::vector<CursorJoin> joins);

    // Up to `limit` rows along the order (against it when not `forward`):
    // from the start, or after (From: at or after) the place `at`, which
    // holds a value per term and then the rowid.
    std::vector<Row> page(bool forward, Position position, const std::vector<SqlValue>& at, int limit);
    // The first row along the order whose `column` (a joined value too) is
    // at or after `value` (at or before when `ascending` is false), and
    // before `below` where one is given; text compares without regard to
    // case.
    std::optional<Row> locate(int column, bool ascending, const SqlValue& value,
                              const std::optional<SqlValue>& below = std::nullopt);
    // The row of `rowid`, when it is within the conditions.
    std::optional<Row> row(std::int64_t rowid);
    // Every row within the conditions, in the order records were added;
    // failed() when they could not all be read.
    std::vector<std::int64_t> allRowids();

    std::int64_t rowsRead() const { return cost_.rowsRead; }
    std::int64_t queriesRun() const { return cost_.queriesRun; }
    // The last page, locate, row or list of rowids could not be read: what
    // it gave is no answer (no rows read is not an empty list), and
    // failure() says why.
    bool failed() const { return failed_; }
    const std::string& failure() const { return cost_.failure; }

private:
    // Runs one read, noting whether it failed.
    template <class Read>
    auto reading(Read&& read)
    {
        const std::int64_t before = cost_.readsFailed;
        auto answer = read();
        failed_ = cost_.readsFailed != before;
        return answer;
    }

    std::unique_ptr<StoreTable> local_;
    StoreTable* table_ = nullptr;
    Database* db_ = nullptr;
    CursorQuery query_;
    CursorCost cost_;
    bool failed_ = false;
};

}  // namespace vlk
