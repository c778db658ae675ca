// The field checks of the tables, one table of cases at a time: each case
// puts one value into one field of a cleared record and checks that field
// with messages shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/datacontext.h"
#include "runtime/recordio.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"

namespace vlk::test {

// The case's table, named by its declaration or a pointer to it.
struct CheckedTable {
    CheckedTable(const TableDecl& table) : decl(&table) {}
    CheckedTable(const TableDecl* table) : decl(table) {}
    const TableDecl* decl;
};

// A field of the case's table, by its name or its index.
struct CheckedField {
    CheckedField(const char* name) : name(name) {}
    CheckedField(std::string name) : name(std::move(name)) {}
    CheckedField(int index) : index(index) {}
    CheckedField(FieldId id) : index(id.index) {}
    int in(const TableDecl& table) const { return index >= 0 ? index : findField(table, name); }
    std::string describe(const TableDecl& table) const
    {
        return std::string(table.label) + " " + (index >= 0 ? "field " + std::to_string(index) : name);
    }

    std::string name;
    int index = -1;
};

struct FieldCheck {
    CheckedTable table;
    CheckedField field;
    FieldValue value;
    std::string refusal;   // the message the value is refused with; empty: accepted
};

// Each case on `ctx`'s buffer of its table: an accepted value passes (level 0)
// and shows nothing; a refused one fails (level 5) with its message, the only
// one shown, under `caption` when one is named.
inline void expectFieldChecks(DataContext& ctx, ScriptedUserPort& port, const std::vector<FieldCheck>& cases,
                              std::string_view caption = {})
{
    for (const FieldCheck& c : cases) {
        const TableDecl& table = *c.table.decl;
        SCOPED_TRACE(c.field.describe(table));
        const int field = c.field.in(table);
        ASSERT_GE(field, 0);
        TableManager& m = ctx.manager(table);
        m.clear();
        ASSERT_TRUE(setFieldValue(table, m.record(), field, 0, c.value));
        port.clear();
        const int level = m.validateField(field + 1, true);
        const auto shown = port.messages();
        if (c.refusal.empty()) {
            EXPECT_EQ(level, 0) << (shown.empty() ? std::string() : shown.back().text);
            EXPECT_TRUE(shown.empty());
            continue;
        }
        EXPECT_EQ(level, 5);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.back().text, c.refusal);
        if (!caption.empty()) {
            EXPECT_EQ(shown.back().caption, caption);
        }
    }
}

}  // namespace vlk::test
