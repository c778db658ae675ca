// The flock record on a real data set: a new number carries the flock's
// animals, flock/breed rows and counters in one write scope, all of them or
// none; numbers outside 1 to 65535 are refused; a flock with animals or
// flock/breed rows is kept, one without goes with its counters.
#include "settings/flockrecord.h"

#include "dictionary/catalogue.h"
#include "runtime/errormanager.h"
#include "runtime/procedurehalted.h"
#include "runtime/userport.h"
#include "settingsfixture.h"
#include "support/refusedwrite.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kFlockNumberRangeText = "The Flock Number must be in range 1 .. 65535";

using namespace vlk::dict;
using namespace vlk::settings;

class FlockRecord : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Karoo Flock");
        addFlock(2, "Other Flock");
        addSheep(1, 1, "DOR", "ZA1");
        addSheep(2, 1, "MER", "ZA2");
        addSheep(3, 2, "DOR", "ZA3");
        addFlockBreed(11, 1, "DOR");
        addFlockBreed(12, 2, "DOR");
        addCounter(1, 2024, 17);
        addCounter(1, 9999, 320);
        addCounter(2, 2024, 4);
    }

    // The flock read as the form reads it, renumbered and written back.
    int renumber(std::uint16_t from, std::uint16_t to)
    {
        auto flock = ctx().access<HDATA01A>();
        flock->clear();
        flock.rec().HRDNUMB = from;
        EXPECT_EQ(flock->fetch(HDHBS::FLKNUMBK), 0);
        HDHBS::Record asRead = flock.rec();
        flock.rec().HRDNUMB = to;
        const FormMember member = flockMember();
        return changeRecord(ctx(), member, allowed(member), &asRead);
    }

    // Flock of each animal, flock/breed row and counter, in number order.
    std::vector<int> flocks()
    {
        std::vector<int> out;
        for (std::uint32_t n : {1, 2, 3}) {
            auto a = ctx().access<ADATA01A>();
            a.rec().ANIMNUMB = n;
            out.push_back(a->fetch(ADAMD::ANIMNUMBK) == 0 ? a.rec().HRDNUMB : -1);
        }
        for (std::uint32_t n : {11, 12}) {
            auto b = ctx().access<HDATA01B>();
            b.rec().BRDNUMB = n;
            out.push_back(b->fetch(HDHBT::BRDNUMBK) == 0 ? b.rec().HRDNUMB : -1);
        }
        auto c = ctx().access<HDATA01E>();
        c->clear();
        c->setOrder(HDSEQ::FLKNUMBYEARK);
        while (c->next() == 0) out.push_back(c.rec().HRDNUMB * 10000 + c.rec().YEAR);
        return out;
    }
};

TEST_F(FlockRecord, ANewNumberCarriesTheAnimalsRowsAndCounters)
{
    ASSERT_EQ(renumber(1, 5), 0);
    EXPECT_EQ(flocks(), (std::vector<int>{5, 5, 2, 5, 2, 22024, 52024, 59999}));
    EXPECT_EQ(rowsOf<HDATA01A>(), 2);
}

// Every table of the data set and of the program folder whose declaration
// holds a flock number (a field HRDNUMB or PROGHRDNUMB), given a row on flock
// 1: the new number leaves no row of any of them on the old one, the system
// parameters' primary flock among them. A table that gains a flock field
// fails here until the flock carries it along.
TEST_F(FlockRecord, ANewNumberLeavesNoRowOfAnyTableOnTheOldOne)
{
    const auto count = [&](const std::string& sql) {
        const auto rows = db().query(onStore(ctx(), sql));
        return rows && !rows->empty() ? std::get<std::int64_t>(rows->front().front()) : -1;
    };
    std::vector<std::pair<std::string, std::string>> flockFields;
    for (const TableDecl* t : allTables()) {
        const bool stored = t->location == Location::Data || t->location == Location::Program ||
                            t->location == Location::User;
        if (t->isAlias() || !stored || t->label == HDATA01A::decl().label) continue;
        std::string columns;
        std::string values;
        for (const FieldDecl& f : t->fields) {
            if (f.name != "HRDNUMB" && f.name != "PROGHRDNUMB") continue;
            flockFields.emplace_back(t->label, f.name);
            columns += (columns.empty() ? "" : ", ") + std::string(f.name);
            values += values.empty() ? "1" : ", 1";
        }
        if (columns.empty()) continue;
        const std::string insert =
            "INSERT INTO " + std::string(t->label) + " (" + columns + ") VALUES (" + values + ")";
        ASSERT_EQ(db().exec(onStore(ctx(), insert)), 0) << t->label;
    }
    ASSERT_GE(flockFields.size(), 11u);

    ASSERT_EQ(renumber(1, 5), 0);
    for (const auto& [table, field] : flockFields) {
        const std::string from = "SELECT COUNT(*) FROM " + table + " WHERE " + field;
        EXPECT_EQ(count(from + " = 1"), 0) << table << "." << field;
        EXPECT_GE(count(from + " = 5"), 1) << table << "." << field;
    }
}

TEST_F(FlockRecord, AFailedLastWriteLeavesEveryRowAsItWas)
{
    // The flock's own record is written after every row that follows it.
    RefusedWrite refused(db(), "UPDATE", "HDATA01A");
    ASSERT_TRUE(refused.made());
    EXPECT_NE(renumber(1, 5), 0);
    EXPECT_EQ(flocks(), (std::vector<int>{1, 1, 2, 1, 2, 12024, 19999, 22024}));
    // Told once the scope had ended.
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
}

TEST_F(FlockRecord, AnotherFlocksNumberIsADuplicate)
{
    EXPECT_NE(renumber(1, 2), 0);
    EXPECT_EQ(flocks(), (std::vector<int>{1, 1, 2, 1, 2, 12024, 19999, 22024}));
}

TEST_F(FlockRecord, NumbersOutsideASixteenBitFlockAreRefused)
{
    for (const char* typed : {"0", "65536", "70000", "", "  ", "12a", "-1", "1.5"})
        EXPECT_EQ(flockNumberRefusal(typed), kFlockNumberRangeText) << typed;
    for (const char* typed : {"1", "65535", " 12 "}) EXPECT_EQ(flockNumberRefusal(typed), std::nullopt) << typed;

    // Flock 0 gets no further than the record check: nothing is stored.
    const FormMember member = flockMember();
    auto flock = ctx().access<HDATA01A>();
    flock->clear();
    flock.rec().HERDNAME = "Nameless";
    EXPECT_NE(insertRecord(ctx(), member, allowed(member)), 0);
    EXPECT_EQ(port_.lastMessage().text, kFlockNumberRangeText);
    EXPECT_EQ(rowsOf<HDATA01A>(), 2);
}

TEST_F(FlockRecord, AFlockWithAnimalsIsKeptOneWithoutGoesWithItsCounters)
{
    const FormMember member = flockMember();
    const auto rowidOf = [&](std::uint16_t number) {
        auto flock = ctx().access<HDATA01A>();
        flock.rec().HRDNUMB = number;
        EXPECT_EQ(flock->fetch(HDHBS::FLKNUMBK), 0);
        return flock->currentRowid();
    };
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), member, allowed(member), rowidOf(1)), Response::Cancelled);
    EXPECT_EQ(rowsOf<HDATA01A>(), 2);

    // Flock 2 loses its animal and flock/breed row, then goes with its counter.
    auto animal = ctx().access<ADATA01A>();
    animal.rec().ANIMNUMB = 3;
    ASSERT_EQ(animal->fetch(ADAMD::ANIMNUMBK), 0);
    ASSERT_EQ(animal->remove(), 0);
    auto row = ctx().access<HDATA01B>();
    row.rec().BRDNUMB = 12;
    ASSERT_EQ(row->fetch(HDHBT::BRDNUMBK), 0);
    ASSERT_EQ(row->remove(), 0);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), member, allowed(member), rowidOf(2)), Response::Completed);
    EXPECT_EQ(rowsOf<HDATA01A>(), 1);
    EXPECT_EQ(flocks(), (std::vector<int>{1, 1, -1, 1, -1, 12024, 19999}));
}

// A new flock is offered a number the form takes: 1 on a data set without
// flocks, the one after the highest, and once 65535 is taken the first gap.
class FlockNumberOffered : public SettingsTest {};

TEST_F(FlockNumberOffered, IsOneOnANewDataSetAndNeverANumberTaken)
{
    EXPECT_EQ(proposedFlockNumber(ctx()), 1);
    const std::pair<std::uint16_t, int> added[] = {{1, 2}, {7, 8}, {65535, 2}, {2, 3}, {3, 4}};
    for (const auto& [flock, offered] : added) {
        addFlock(flock, "Flock " + std::to_string(flock));
        EXPECT_EQ(proposedFlockNumber(ctx()), offered) << flock;
        EXPECT_EQ(flockNumberRefusal(std::to_string(offered)), std::nullopt);
    }
}

TEST(FlockLanguages, BlankOrZeroClearsWithoutALookUp)
{
    for (const char* typed : {"", "   ", "0", "000", " 0 "}) EXPECT_TRUE(clearsLanguage(typed)) << typed;
    for (const char* typed : {"2", "002", "EN", "0A"}) EXPECT_FALSE(clearsLanguage(typed)) << typed;
}

}  // namespace
}  // namespace vlk::test
