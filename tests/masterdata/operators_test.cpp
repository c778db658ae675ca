// Flock operators without windows on a real data set: the reference check
// over the animal and flock tables, the responsibility codes, and the batch
// allocation, whose Post leaves the old rows when it fails half-way.
#include "masterdata/operators.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/flockfixture.h"
#include "common/servicelog.h"
#include "masterdata/responsibilityrows.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/fixedstring.h"
#include "runtime/procedurehalted.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/refusedread.h"
#include "support/refusedwrite.h"
#include "support/storesql.h"

namespace vlk::masterdata {
namespace {

// The texts the program shows, word for word.
const std::string kOperatorIdenBlankWarning = "The Flock Operator Iden cannot be blank";
const std::string kOperatorNameBlankWarning = "The Flock Operator Name cannot be blank";
const std::string kResponsibilityBlankWarning = "The Responsibility Code cannot be blank";

using namespace vlk::dict;

class OperatorsTest : public test::FlockTest {
protected:
    void addOperator(std::uint16_t number, const std::string& iden)
    {
        auto o = ctx().access<GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = number;
        o.rec().HOPRIDEN = iden;
        o.rec().HOPRNAME = "Operator " + iden;
        ASSERT_EQ(o->insert(), 0);
    }
    std::uint16_t addResponsibilityCode(std::uint16_t number, const std::string& code, const std::string& breed = "000")
    {
        const auto added = test::addResponsibilityCode(ctx(), number, code, "Duty " + code, breed);
        EXPECT_EQ(added, number) << code;
        return number;
    }
    void hold(std::uint16_t flockOperator, std::uint16_t code)
    {
        auto r = ctx().access<GUSER06B>();
        r->clear();
        r.rec().HOPRNUMB = flockOperator;
        r.rec().RESPCODE = code;
        ASSERT_EQ(r->insert(), 0);
    }
    std::set<std::uint16_t> held(std::uint16_t flockOperator) { return test::heldResponsibilities(ctx(), flockOperator); }
    // Ticks the work rows of the given codes and unticks the others.
    void tick(const std::set<std::uint16_t>& codes)
    {
        WriteScope tx(ctx(), Writes::WorkOnly);
        auto rows = ctx().access<WRK09TAB>();
        std::vector<std::int64_t> rowids;
        rows->clear();
        rows->setPhysicalOrder();
        while (rows->next() == 0) rowids.push_back(rows->currentRowid());
        for (const auto rowid : rowids) {
            ASSERT_EQ(rows->fetchRowid(rowid), 0);
            rows.rec().SELECTED = codes.count(static_cast<std::uint16_t>(rows.rec().GROUPNUMB)) ? 1 : 0;
            ASSERT_EQ(rows->update(), 0);
        }
        ASSERT_EQ(tx.commit(), 0);
    }
};

std::string referenced(const std::string& name)
{
    return "The Flock Operator is Referenced in the " + name +
           " table...\rThe record cannot be deleted while this reference exist.";
}

// A row of any of the searched fields refuses the operator with its table's
// name; the first search in the check's order is the one told.
TEST_F(OperatorsTest, anOperatorNamedAnywhereIsReferencedWithTheFirstSearchsMessage)
{
    struct Case {
        const char* sql;
        std::string message;
    };
    const Case cases[] = {
        {"INSERT INTO ADGRW01A (ANIMNUMB, HOPRNUMB) VALUES (1, %d)", referenced("Animal Mass")},
        {"INSERT INTO ADGRW11A (ANIMNUMB, HOPRNUMB) VALUES (1, %d)", referenced("Jaw Soft Swelling Score")},
        {"INSERT INTO ADMED01C (AILNUMB, HOPRNUMB) VALUES (1, %d)", referenced("Mastitis Statistics")},
        {"INSERT INTO ADREP02A (ANIMNUMB, PDHOPRNUMB) VALUES (1, %d)", referenced("Pregnancy Determination")},
        {"INSERT INTO ADREP01A (ANIMNUMB, DAMCSHOPRNUMB) VALUES (1, %d)", referenced("Lambing")},
        // The key named after this field leads with the weighing operator's: found by value all the same.
        {"INSERT INTO ADREP01A (BNOTNUMB, BRTHHOPRNUMB) VALUES (2, %d)", referenced("Lambing")},
        {"INSERT INTO ADREP01B (MULTINUMB, BRTHHOPRNUMB) VALUES (1, %d)", referenced("Multi-Lambing")},
        {"INSERT INTO ADREP04B (THOPRNUMB) VALUES (%d)", referenced("Embryo Detail")},
        {"INSERT INTO HDATA01B (HRDNUMB, BRDCODE, TCHOPRNUMB) VALUES (900, 'ZZ1', %d)", referenced("Flock/Breed")},
    };
    std::uint16_t number = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ++number;
        addOperator(number, "O" + std::to_string(number));
        char sql[200];
        std::snprintf(sql, sizeof sql, c.sql, number);
        ASSERT_EQ(db().exec(test::onStore(ctx(), sql)), 0);
        const auto before = port_.messages().size();
        EXPECT_EQ(ChkFlockOperatorRefInt(ctx(), number), ReferenceResult::Referenced);
        ASSERT_EQ(port_.messages().size(), before + 1);
        EXPECT_EQ(port_.lastMessage().text, c.message);
        EXPECT_EQ(port_.lastMessage().caption, "Warning");
    }

    // Named twice, at a mating and a weighing: one message, the weighing's.
    addOperator(40, "O40");
    ASSERT_EQ(db().exec(test::onStore(ctx(), "INSERT INTO ADREP02A (OESNUMB, MATHOPRNUMB) VALUES (77, 40)")), 0);
    ASSERT_EQ(db().exec(test::onStore(ctx(), "INSERT INTO ADGRW01A (ANIMNUMB, HOPRNUMB) VALUES (2, 40)")), 0);
    const auto before = port_.messages().size();
    EXPECT_EQ(ChkFlockOperatorRefInt(ctx(), 40), ReferenceResult::Referenced);
    ASSERT_EQ(port_.messages().size(), before + 1);
    EXPECT_EQ(port_.lastMessage().text, referenced("Animal Mass"));

    // Nobody names operator 41.
    addOperator(41, "O41");
    EXPECT_EQ(ChkFlockOperatorRefInt(ctx(), 41), ReferenceResult::Free);
    EXPECT_EQ(port_.messages().size(), before + 1);
}

TEST_F(OperatorsTest, aResponsibilityIsFoundByItsCodeOfBreed000OrByItsNumber)
{
    addResponsibilityCode(61001, "R01");
    addResponsibilityCode(61002, "R02", "DOR");
    const auto byCode = findResponsibility(ctx(), "R01");
    ASSERT_TRUE(byCode);
    EXPECT_EQ(byCode->number, 61001);
    EXPECT_EQ(byCode->description, "Duty R01");
    // Listed by the batch allocation, but not entered by its code.
    EXPECT_FALSE(findResponsibility(ctx(), "R02"));
    EXPECT_FALSE(findResponsibility(ctx(), ""));
    ASSERT_TRUE(findResponsibilityNumber(ctx(), 61001));
    EXPECT_EQ(findResponsibilityNumber(ctx(), 61001)->code, "R01");
    EXPECT_FALSE(findResponsibilityNumber(ctx(), 0));
}

// An operator without his identifier or his name is refused with a warning
// that names what is missing, before anything is written.
TEST_F(OperatorsTest, anOperatorWithoutHisIdentifierOrNameIsRefused)
{
    struct Case {
        const char* iden;
        const char* name;
        std::string_view warning;   // empty: stored
        FieldId focus;
    };
    const Case cases[] = {
        {"", "", kOperatorIdenBlankWarning, GUHOP::HOPRIDEN},
        {"   ", "Jan", kOperatorIdenBlankWarning, GUHOP::HOPRIDEN},
        {"JV", "", kOperatorNameBlankWarning, GUHOP::HOPRNAME},
        {"JV", "Jan", "", FieldId{-1}},
    };
    const FormMember member = flockOperatorMember();
    const WindowRights rights(nullptr, member.rights);
    auto o = ctx().access<GUSER06A>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.iden) + "/" + c.name);
        o->clear();
        o.rec().HOPRIDEN = c.iden;
        o.rec().HOPRNAME = c.name;
        const auto before = port_.messages().size();
        std::optional<RecordRefusal> refused;
        const int rc = insertRecord(ctx(), member, rights, refused);
        if (c.warning.empty()) {
            EXPECT_EQ(rc, 0);
            EXPECT_FALSE(refused);
            EXPECT_EQ(o->recordCount(), 1);
            continue;
        }
        EXPECT_NE(rc, 0);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->field.index, c.focus.index);
        ASSERT_EQ(port_.messages().size(), before + 1);
        EXPECT_EQ(port_.lastMessage().text, c.warning);
        EXPECT_EQ(port_.lastMessage().caption, "Warning");
        EXPECT_EQ(o->recordCount(), 0);
    }
}

// A responsibility row without its code names no responsibility: refused
// with a warning, nothing stored; with one it is stored.
TEST_F(OperatorsTest, aResponsibilityWithoutItsCodeIsRefused)
{
    addOperator(1, "JV");
    const auto duty = addResponsibilityCode(61001, "R01");
    const FormMember member = responsibilityMember();
    const WindowRights rights(nullptr, member.rights);
    auto r = ctx().access<GUSER06B>();
    for (const std::uint16_t code : {std::uint16_t{0}, duty}) {
        SCOPED_TRACE(code);
        r->clear();
        r.rec().HOPRNUMB = 1;
        r.rec().RESPCODE = code;
        const auto before = port_.messages().size();
        std::optional<RecordRefusal> refused;
        const int rc = insertRecord(ctx(), member, rights, refused);
        if (code != 0) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(held(1), std::set<std::uint16_t>{duty});
            continue;
        }
        EXPECT_NE(rc, 0);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->field.index, GUHOR::RESPCODE.index);
        ASSERT_EQ(port_.messages().size(), before + 1);
        EXPECT_EQ(port_.lastMessage().text, kResponsibilityBlankWarning);
        EXPECT_EQ(port_.lastMessage().caption, "Warning");
        EXPECT_TRUE(held(1).empty());
    }
}

// Prime lists every RSPC code, any breed, ticked where the operator holds
// it; Post leaves him exactly the ticked ones, none when none is ticked.
TEST_F(OperatorsTest, postLeavesTheOperatorExactlyTheTickedResponsibilities)
{
    const auto a = addResponsibilityCode(61001, "R01");
    const auto b = addResponsibilityCode(61002, "R02");
    const auto c = addResponsibilityCode(61003, "R03", "DOR");
    addOperator(1, "ONE");
    addOperator(2, "TWO");
    hold(1, a);
    hold(2, b);

    primeResponsibilities(ctx(), 1);
    std::set<std::uint16_t> listed, ticked;
    {
        auto rows = ctx().access<WRK09TAB>();
        rows->clear();
        rows->setPhysicalOrder();
        while (rows->next() == 0) {
            listed.insert(static_cast<std::uint16_t>(rows.rec().GROUPNUMB));
            if (rows.rec().SELECTED == 1) ticked.insert(static_cast<std::uint16_t>(rows.rec().GROUPNUMB));
        }
    }
    EXPECT_TRUE(listed.count(a) && listed.count(b) && listed.count(c));
    EXPECT_EQ(ticked, std::set<std::uint16_t>{a});

    tick({b, c});
    postResponsibilities(ctx(), users(), 1);
    EXPECT_EQ(held(1), (std::set<std::uint16_t>{b, c}));
    EXPECT_EQ(held(2), std::set<std::uint16_t>{b});

    tick({});
    postResponsibilities(ctx(), users(), 1);
    EXPECT_TRUE(held(1).empty());
    EXPECT_EQ(held(2), std::set<std::uint16_t>{b});
}

// A failure while the ticked rows are added ends the procedure and leaves the
// operator what he held before, never nothing.
TEST_F(OperatorsTest, aPostThatFailsHalfWayLeavesTheOldResponsibilities)
{
    const auto a = addResponsibilityCode(61001, "R01");
    const auto b = addResponsibilityCode(61002, "R02");
    const auto c = addResponsibilityCode(61003, "R03");
    addOperator(1, "ONE");
    hold(1, a);
    hold(1, b);
    primeResponsibilities(ctx(), 1);
    tick({b, c});
    test::RefusedWrite refused(db(), "INSERT", "GUSER06B", "NEW.RESPCODE = 61003");
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(postResponsibilities(ctx(), users(), 1), ProcedureHalted);
    EXPECT_EQ(held(1), (std::set<std::uint16_t>{a, b}));
    ASSERT_FALSE(port_.messages().empty());

    refused.lift();
    postResponsibilities(ctx(), users(), 1);
    EXPECT_EQ(held(1), (std::set<std::uint16_t>{b, c}));
}

// Ticks that cannot be read are no ticks at all: Post removes and adds
// nothing, and ends with the read's error.
TEST_F(OperatorsTest, aPostWhoseTicksCannotBeReadLeavesTheOldResponsibilities)
{
    const auto a = addResponsibilityCode(61001, "R01");
    const auto b = addResponsibilityCode(61002, "R02");
    addOperator(1, "ONE");
    hold(1, a);
    hold(1, b);
    primeResponsibilities(ctx(), 1);
    tick({b});
    {
        test::RefusedRead refused(ctx(), WRKTAB09::decl());
        ASSERT_TRUE(refused.made());
        EXPECT_THROW(postResponsibilities(ctx(), users(), 1), ProcedureHalted);
    }
    EXPECT_EQ(held(1), (std::set<std::uint16_t>{a, b}));
    EXPECT_EQ(test::loggedErrors(ctx()).back(),
              (test::LoggedError{std::string(BatchAllocationProcedure), 3, "WRKTAB09",
                                 "Unable to Read Work Table record"}));
}

// A walk that fails is never the end of the table, even where the loop does
// not look at its code: a post that could not read the operator's old
// responsibilities, and so removed none of them, stores none of the new.
TEST_F(OperatorsTest, aPostThatCannotReadTheOldResponsibilitiesStoresNothing)
{
    const auto a = addResponsibilityCode(61001, "R01");
    const auto c = addResponsibilityCode(61003, "R03");
    addOperator(1, "ONE");
    hold(1, a);
    primeResponsibilities(ctx(), 1);
    tick({c});
    {
        test::RefusedRead refused(ctx(), GUSER06B::decl());
        ASSERT_TRUE(refused.made());
        EXPECT_THROW(postResponsibilities(ctx(), users(), 1), ProcedureHalted);
    }
    EXPECT_EQ(held(1), std::set<std::uint16_t>{a});
    // Here the new row's insert went through, and the commit was refused with
    // the read's failure; a server refuses the insert after the failed read.
    if (!db().onServer()) {
        EXPECT_EQ(test::loggedErrors(ctx()).back(),
                  (test::LoggedError{std::string(BatchAllocationProcedure), 9, "GUSER06B",
                                     "Unable to Read Relevant Table(s)"}));
    }
}

}  // namespace
}  // namespace vlk::masterdata
