// Tests that write and read records of many tables by field name, so a
// table of cases can name any table and field.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dictionary/catalogue.h"
#include "enginetest.h"
#include "runtime/recordio.h"

namespace vlk::test {

using Values = std::vector<std::pair<std::string, FieldValue>>;

inline FieldValue n(std::int64_t v)
{
    return v;
}

class ByNameTest : public EngineTest {
protected:
    // Sets fields by name into the buffer of `decl` and gives its manager.
    TableManager& fill(const TableDecl& decl, const Values& values)
    {
        TableManager& m = ctx().manager(decl);
        m.clear();
        for (const auto& [name, value] : values) {
            const int field = findField(decl, name);
            EXPECT_GE(field, 0) << decl.label << " " << name;
            EXPECT_TRUE(field >= 0 && setFieldValue(decl, m.record(), field, 0, value)) << decl.label << " " << name;
        }
        return m;
    }
    int add(const TableDecl& decl, const Values& values) { return fill(decl, values).insert(); }
    // Changes one field of the record in the buffer.
    void change(const TableDecl& decl, const char* field, const FieldValue& value)
    {
        EXPECT_TRUE(setFieldValue(decl, ctx().manager(decl).record(), findField(decl, field), 0, value)) << field;
    }
    // Reads through the table's first key, its primary one wherever it has one.
    int fetch(const TableDecl& decl, const Values& values) { return fill(decl, values).fetch(KeyId{0}); }
    long long rows(const TableDecl& decl, const std::string& where = "")
    {
        return count(std::string(db().schemaFor(decl.location)) + "." + std::string(decl.main().label)
                     + (where.empty() ? "" : " WHERE " + where));
    }
    // Empties every table, so that each case of a table starts alike.
    void wipe()
    {
        for (const TableDecl* d : dict::allTables())
            if (!d->isAlias())
                db().exec("DELETE FROM " + onStore(std::string(db().schemaFor(d->location)) + "." + std::string(d->label)));
        port_.clear();
    }
};

}  // namespace vlk::test
