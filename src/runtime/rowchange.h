// A change of many rows of a table in one statement (TableManager::
// changeRows): the columns it sets, each on the rows its condition takes,
// and the rows it may change at all. Conditions are bound values, never SQL
// text; a text compares as a key's text does, without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/keysetcursor.h"
#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

namespace vlk {

// The rows that meet every condition of one of `any`; every row when `any`
// is empty. With `toRowid` above 0, only those whose rowid lies from
// `fromRowid` to `toRowid` (a change made a block of rows at a time).
struct RowsWhere {
    std::vector<std::vector<CursorCondition>> any;
    std::int64_t fromRowid = 0;
    std::int64_t toRowid = 0;
};

// One column set to `value` on the rows that meet `when`: element `element`
// of the field `field`, or the memo `element` when `field` is -1.
struct ColumnChange {
    int field = -1;
    int element = 0;
    SqlValue value;
    RowsWhere when;

    ColumnChange(FieldId f, SqlValue v, RowsWhere w = {}, int elementIndex = 0)
        : field(f.index), element(elementIndex), value(std::move(v)), when(std::move(w))
    {
    }
    ColumnChange(MemoId m, std::string text, RowsWhere w = {})
        : element(m.index), value(std::move(text)), when(std::move(w))
    {
    }
};

}  // namespace vlk
