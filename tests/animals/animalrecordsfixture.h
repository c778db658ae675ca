// The animal's own records beside its master record, for the tests of the
// delete, the status panel, the history and the views: rows of any table
// written through the engine as an earlier session left them, counted by a
// field's value, and the breeding group a ewe or ram is nominated to.
#pragma once

#include "support/animalrows.h"
#include <cstdint>
#include <string>

#include "animals/animalfixture.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "runtime/recordio.h"
#include "support/refusedwrite.h"
#include "support/storesql.h"

namespace vlk::test {

class AnimalRecordsTest : public AnimalTest {
public:
    // A row of `table` with `field` set to `value`; every other field of a
    // unique key takes a number of its own, so rows never collide. Gives that
    // number (the row's own internal number where it has one).
    std::int64_t addRow(const TableDecl& table, FieldId field, std::int64_t value, FieldId own = FieldId{-1})
    {
        TableManager& t = ctx().manager(table);
        t.clear();
        const std::int64_t number = ++serial_;
        for (const KeyDecl& key : table.keys) {
            if (!key.unique()) continue;
            for (const KeyComponent& c : key.components) setSerial(table, t.record(), c.field, number);
        }
        if (own.index >= 0) setSerial(table, t.record(), own.index, number);
        EXPECT_TRUE(setFieldValue(table, t.record(), field.index, 0, FieldValue(value))) << table.label;
        EXPECT_EQ(t.insert(), 0) << table.label;
        return number;
    }
    // The rows of `table` whose `field` holds `value`.
    std::int64_t rowsWith(const TableDecl& table, FieldId field, std::int64_t value)
    {
        const std::string sql = onStore(ctx(), "SELECT COUNT(*) FROM " + std::string(table.label) + " WHERE " +
                                                   std::string(table.fields[static_cast<std::size_t>(field.index)].name) +
                                                   " = $1");
        const auto rows = db().query(sql, {SqlValue(value)});
        EXPECT_TRUE(rows && rows->size() == 1) << sql;
        return rows && !rows->empty() ? std::get<std::int64_t>(rows->front().front()) : -1;
    }
    std::int64_t rowsIn(const TableDecl& table) { return ctx().manager(table).recordCount(); }

    // Breeding group `group` with sub-group `sub`; its counts as stored.
    void addBreedingGroup(std::uint32_t group, std::uint32_t sub)
    {
        auto g = ctx().access<dict::HDATA04A>();
        g->clear();
        g.rec().GROUPNUMB = group;
        g.rec().GROUPCODE = "BG" + std::to_string(group);
        ASSERT_EQ(g->insert(), 0);
        auto s = ctx().access<dict::HDATA04B>();
        s->clear();
        s.rec().SUBGRPNUM = sub;
        s.rec().GROUPNUMB = group;
        s.rec().SUBGRPCDE = "S" + std::to_string(sub);
        ASSERT_EQ(s->insert(), 0);
    }
    // A nomination to the sub-group, counted in it and its group as the
    // breeding group browse counts it.
    void nominateEwe(std::uint32_t sub, std::uint32_t ewe, std::uint8_t pregnant, std::uint8_t lambs)
    {
        nominateEweRow(ctx(), sub, ewe, pregnant, lambs);
    }
    void nominateSire(std::uint32_t sub, std::uint32_t ram)
    {
        nominateSireRow(ctx(), sub, ram);
    }
    dict::HDSBG::Record subGroup(std::uint32_t sub)
    {
        return storedSubGroup(ctx(), sub);
    }
    dict::HDBGT::Record breedingGroup(std::uint32_t group)
    {
        return storedBreedingGroup(ctx(), group);
    }

    // Writes of the table refused for the rest of the test, or until lifted, on either store.
    void refuse(const std::string& what, const std::string& table) { ASSERT_TRUE(refusals_.add(db(), what, table)); }
    void liftRefusals() { refusals_.lift(); }
    void TearDown() override
    {
        refusals_.lift();
        AnimalTest::TearDown();
    }
    void expectNothingShownInTransaction()
    {
        for (const auto& m : port_.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
    }

private:
    static void setSerial(const TableDecl& table, void* record, int field, std::int64_t number)
    {
        const FieldDecl& f = table.fields[static_cast<std::size_t>(field)];
        if (f.type == FieldType::STRING || f.type == FieldType::CSTRING) {
            setFieldValue(table, record, field, 0, FieldValue(std::to_string(number)));
        } else if (!setFieldValue(table, record, field, 0, FieldValue(number))) {
            setFieldValue(table, record, field, 0, FieldValue(number % 100));
        }
    }

    std::int64_t serial_ = 1000;
    Refusals refusals_;
};

}  // namespace vlk::test
