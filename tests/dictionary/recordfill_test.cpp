// A row read from its table fills each field of the record from its own
// column, whatever kind of slot holds it: the reader takes the columns kind
// by kind, so a place mixed up would put one field's value in another's.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADGEN02B.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/bulkinsert.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/slotstore.h"
#include "runtime/tablemanager.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

// The text a text slot holds.
const std::string& fieldOfSlot(const ColumnSlot& slot, const void* record)
{
    return *reinterpret_cast<const std::string*>(static_cast<const char*>(record) + slot.offset);
}

// A value of its own for column `c` of row `row`, other than a cleared
// record's, inside what the slot holds.
void giveValue(const ColumnSlot& slot, void* record, int c, int row)
{
    const int n = c + 7 * row;
    switch (slot.kind) {
    case SlotKind::Text: {
        std::string text = std::string(1, static_cast<char>('A' + n % 26)) + std::to_string(n);
        text.resize(std::min<std::size_t>(text.size(), slot.length));
        storeSlotText(slot, record, text);
        break;
    }
    case SlotKind::Byte: storeSlotInteger(slot, record, 1 + n % 254); break;
    case SlotKind::Short: storeSlotInteger(slot, record, -1 - n); break;
    case SlotKind::UShort: storeSlotInteger(slot, record, 60000 - n); break;
    case SlotKind::Long: storeSlotInteger(slot, record, -100000 - n); break;
    case SlotKind::ULong: storeSlotInteger(slot, record, 4000000000LL - n); break;
    case SlotKind::Date: storeSlotInteger(slot, record, 700000 + n); break;
    case SlotKind::Time: storeSlotInteger(slot, record, 1 + 100 * n); break;
    case SlotKind::Float: storeSlotReal(slot, record, n + 0.5); break;
    case SlotKind::Double: storeSlotReal(slot, record, n + 0.25); break;
    case SlotKind::Decimal: storeSlotInteger(slot, record, n % 2 ? 1 + n % 9 : -1 - n % 9); break;
    }
}

// A data set with its run's work file, and a context over it.
class RecordFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        db_ = openDataSet({dir_.path() / "data.db", dir_.path() / "program.db", dir_.path() / "work.db", false},
                          OpenMode::CreateData, &error);
        ASSERT_TRUE(db_) << error;
        ctx_ = std::make_unique<DataContext>(*db_, errors_);
    }
    void TearDown() override
    {
        ctx_.reset();
        db_.reset();
    }

    // Between them every kind of slot the dictionary's fields take (none is
    // a double): a work table's hundreds of columns, a single real, a long.
    static constexpr const TableDecl* kTables[] = {&WRKTAB02_decl, &ADGEN02B_decl, &GDATA07B_decl};

    TempDir dir_{"recordfill"};
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> ctx_;
};

TEST_F(RecordFill, EveryColumnOfARowReadsBackIntoItsOwnField)
{
    Database& db = *db_;
    DataContext& ctx = *ctx_;
    std::set<SlotKind> kinds;
    for (const TableDecl* decl : kTables) {
        SCOPED_TRACE(std::string(decl->label));
        TableSql& sql = db.tableSql(*decl, ctx.workInstanceFor(*decl));
        const std::vector<ColumnSlot>& slots = sql.columnSlots();
        TableManager& table = ctx.manager(*decl);
        std::vector<RecordPtr> written;
        {
            WriteScope scope(ctx, decl->location == Location::Work ? Writes::WorkOnly : Writes::DataSet);
            for (int row = 0; row < 3; ++row) {
                table.clear();
                for (std::size_t c = 0; c < slots.size(); ++c) {
                    giveValue(slots[c], table.record(), static_cast<int>(c), row);
                    kinds.insert(slots[c].kind);
                }
                ASSERT_EQ(table.tryInsert(), 0);
                written.push_back(makeRecord(*decl));
                decl->copyRecord(written.back().get(), table.record());
            }
            ASSERT_EQ(scope.commit(), 0);
        }
        const auto expectWritten = [&](const void* read, std::size_t row, const char* how) {
            for (std::size_t c = 0; c < slots.size(); ++c)
                EXPECT_TRUE(sameInSlot(slots[c], read, written[row].get()))
                    << how << ", row " << row << ", column " << sql.columns()[c].name;
        };
        // Along a walk (read ahead, then handed to the buffer), by rowid, and
        // read into a record apart.
        table.setPhysicalOrder();
        std::vector<std::int64_t> rowids;
        for (std::size_t row = 0; row < written.size(); ++row) {
            ASSERT_EQ(table.next(), 0);
            expectWritten(table.record(), row, "walked");
            rowids.push_back(table.currentRowid());
        }
        EXPECT_NE(table.next(), 0);
        for (std::size_t row = 0; row < written.size(); ++row) {
            table.clear();
            ASSERT_EQ(table.fetchRowid(rowids[row]), 0);
            expectWritten(table.record(), row, "fetched");
            RecordPtr apart = makeRecord(*decl);
            ASSERT_EQ(table.readStored(rowids[row], apart.get()), 0);
            expectWritten(apart.get(), row, "read apart");
        }
    }
    EXPECT_EQ(kinds, (std::set<SlotKind>{SlotKind::Byte, SlotKind::Short, SlotKind::UShort, SlotKind::Long,
                                         SlotKind::ULong, SlotKind::Date, SlotKind::Time, SlotKind::Float,
                                         SlotKind::Decimal, SlotKind::Text}));
}

// A change is compared with the record as read kind by kind: each column
// that alone holds another value is found, alone, and several in column
// order, of every kind of slot.
TEST_F(RecordFill, TheColumnsHeldApartAreExactlyThoseThatDiffer)
{
    Database& db = *db_;
    DataContext& ctx = *ctx_;
    for (const TableDecl* decl : kTables) {
        SCOPED_TRACE(std::string(decl->label));
        const std::vector<ColumnSlot>& slots = db.tableSql(*decl, ctx.workInstanceFor(*decl)).columnSlots();
        const RowFill groups(slots);
        RecordPtr asRead = makeRecord(*decl);
        for (std::size_t c = 0; c < slots.size(); ++c) giveValue(slots[c], asRead.get(), static_cast<int>(c), 0);
        std::vector<int> apart{-1};
        RecordPtr changed = makeRecord(*decl);
        decl->copyRecord(changed.get(), asRead.get());
        groups.heldApart(changed.get(), asRead.get(), apart);
        EXPECT_TRUE(apart.empty());
        for (std::size_t c = 0; c < slots.size(); ++c) {
            decl->copyRecord(changed.get(), asRead.get());
            giveValue(slots[c], changed.get(), static_cast<int>(c), 1);
            groups.heldApart(changed.get(), asRead.get(), apart);
            EXPECT_EQ(apart, std::vector<int>{static_cast<int>(c)}) << c;
        }
        std::vector<int> every;
        for (std::size_t c = 0; c < slots.size(); c += 3) every.push_back(static_cast<int>(c));
        decl->copyRecord(changed.get(), asRead.get());
        for (const int c : every) giveValue(slots[static_cast<std::size_t>(c)], changed.get(), c, 2);
        groups.heldApart(changed.get(), asRead.get(), apart);
        EXPECT_EQ(apart, every);
    }
}

// A fill of a few columns (a read told its fields) takes them one by one in
// column order where a fill of many takes them kind by kind: each copies,
// compares, clears and normalises its own columns alone, and alike.
TEST_F(RecordFill, AFewColumnsAreTakenAsManyAreAndNoOthers)
{
    Database& db = *db_;
    DataContext& ctx = *ctx_;
    const TableDecl& decl = WRKTAB02_decl;
    const std::vector<ColumnSlot>& slots = db.tableSql(decl, ctx.workInstanceFor(decl)).columnSlots();
    // A column of each kind the table holds, up to eight: the texts last.
    std::vector<std::size_t> picked;
    for (const SlotKind kind : {SlotKind::Byte, SlotKind::Short, SlotKind::UShort, SlotKind::Long, SlotKind::ULong,
                                SlotKind::Date, SlotKind::Time, SlotKind::Float, SlotKind::Decimal, SlotKind::Text})
        for (std::size_t c = 0; c < slots.size() && picked.size() < 8; ++c)
            if (slots[c].kind == kind) {
                picked.push_back(c);
                break;
            }
    std::sort(picked.begin(), picked.end());
    ASSERT_GE(picked.size(), 6u);
    std::vector<ColumnSlot> few;
    for (const std::size_t c : picked) few.push_back(slots[c]);
    // The same columns, and others after them: more than eight.
    std::vector<std::size_t> more = picked;
    for (std::size_t c = 0; c < slots.size() && more.size() <= 8; ++c)
        if (std::find(picked.begin(), picked.end(), c) == picked.end()) more.push_back(c);
    std::vector<ColumnSlot> many;
    for (const std::size_t c : more) many.push_back(slots[c]);
    const RowFill narrow(few);
    const RowFill wide(many);

    RecordPtr cleared = makeRecord(decl);
    RecordPtr given = makeRecord(decl);
    for (std::size_t c = 0; c < slots.size(); ++c) giveValue(slots[c], given.get(), static_cast<int>(c), 0);
    for (const RowFill* fill : {&narrow, &wide}) {
        SCOPED_TRACE(fill == &narrow ? "a few" : "many");
        const std::vector<std::size_t>& columns = fill == &narrow ? picked : more;
        RecordPtr record = makeRecord(decl);
        fill->copy(record.get(), given.get());
        for (std::size_t c = 0; c < slots.size(); ++c) {
            const bool taken = std::find(columns.begin(), columns.end(), c) != columns.end();
            EXPECT_TRUE(sameInSlot(slots[c], record.get(), taken ? given.get() : cleared.get())) << "copied " << c;
        }
        std::vector<int> apart{-1};
        fill->heldApart(record.get(), given.get(), apart);
        EXPECT_TRUE(apart.empty());
        // Another value in one of its columns, in each in turn; none in a
        // column it does not hold.
        for (std::size_t i = 0; i < few.size(); ++i) {
            RecordPtr changed = makeRecord(decl);
            fill->copy(changed.get(), given.get());
            giveValue(few[i], changed.get(), static_cast<int>(picked[i]), 1);
            fill->heldApart(changed.get(), given.get(), apart);
            EXPECT_EQ(apart, std::vector<int>{static_cast<int>(i)}) << picked[i];
        }
        fill->heldApart(cleared.get(), given.get(), apart);
        EXPECT_EQ(apart.size(), columns.size());
        // A text longer than its field is cut, and a decimal of more digits
        // than its field holds is refused, naming its column.
        for (std::size_t i = 0; i < few.size(); ++i) {
            if (few[i].kind == SlotKind::Text) {
                storeSlotText(few[i], record.get(), std::string(few[i].length + 3, 'x'));
                std::size_t failed = 99;
                EXPECT_TRUE(fill->normalise(record.get(), &failed));
                EXPECT_EQ(fieldOfSlot(few[i], record.get()).size(), few[i].length);
            }
            if (few[i].kind == SlotKind::Decimal) {
                RecordPtr large = makeRecord(decl);
                fill->copy(large.get(), given.get());
                *reinterpret_cast<Decimal*>(static_cast<char*>(large.get()) + few[i].offset) =
                    Decimal::fromUnits(999999999999999, 0);
                std::size_t failed = 99;
                EXPECT_FALSE(fill->normalise(large.get(), &failed));
                EXPECT_EQ(failed, i);
            }
        }
        fill->clear(record.get());
        for (std::size_t c = 0; c < slots.size(); ++c) EXPECT_TRUE(sameInSlot(slots[c], record.get(), cleared.get())) << c;
    }
}

// A compile's sparse rows bind only the columns that hold other than their
// defaults: of every kind, a row half filled (and a row of zeros, blanks
// and a text of spaces alone) reads back as the same record inserted whole.
TEST_F(RecordFill, ASparseRowReadsBackAsTheSameRowInsertedWhole)
{
    Database& db = *db_;
    DataContext& ctx = *ctx_;
    for (const TableDecl* decl : kTables) {
        SCOPED_TRACE(std::string(decl->label));
        const std::vector<ColumnSlot>& slots = db.tableSql(*decl, ctx.workInstanceFor(*decl)).columnSlots();
        TableManager& table = ctx.manager(*decl);
        WriteScope scope(ctx, decl->location == Location::Work ? Writes::WorkOnly : Writes::DataSet);
        SparseInsert insert(table);
        RecordPtr whole = makeRecord(*decl);
        for (int row = 0; row < 4; ++row) {
            // The even columns, then the odd ones, then nothing; the last
            // row's texts are blanks alone.
            RecordPtr record = makeRecord(*decl);
            for (std::size_t c = 0; c < slots.size(); ++c) {
                if (row < 2 && static_cast<int>(c % 2) == row) giveValue(slots[c], record.get(), static_cast<int>(c), row);
                if (row == 3 && slots[c].kind == SlotKind::Text) storeSlotText(slots[c], record.get(), "  ");
            }
            // Inserted whole, read back and taken out again (its unique keys
            // would refuse the sparse row), then added sparsely, read back
            // and taken out.
            table.copyRecordFrom(record.get());
            ASSERT_EQ(table.tryInsert(), 0);
            ASSERT_EQ(table.readStored(table.currentRowid(), whole.get()), 0);
            ASSERT_EQ(table.remove(), 0);
            ASSERT_EQ(insert.add(record.get()), 0);
            ASSERT_EQ(table.fetchRowid(db.lastInsertRowid()), 0);
            for (std::size_t c = 0; c < slots.size(); ++c)
                EXPECT_TRUE(sameInSlot(slots[c], whole.get(), table.record())) << "row " << row << ", column " << c;
            ASSERT_EQ(table.remove(), 0);
        }
        ASSERT_EQ(scope.commit(), 0);
    }
}

}  // namespace
}  // namespace vlk::test
