/*
 * Tests the check of a flock operator's responsibilities and the listing of their codes. The
 * fixture stores operators, links them to system codes by internal number and adds codes with
 * chosen numbers, which lets a test set number order against text order. The services then read
 * those records through the same data context, and the tests look at the result, the messages on
 * the port, the error log and the position of a record the caller holds itself.
 */
#include "common/operatorresponsibilities.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "common/flockfixture.h"
#include "common/servicelog.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using common::CheckFOprResponsibility;
using common::GetFlockOperatorResponsibilities;
using common::ProcedureHalted;

// The two-argument addOperator hides the one in FlockTest, so tests here name an operator by
// number and identity and give responsibilities in separate steps.
class OperatorTest : public FlockTest {
protected:
    void addOperator(std::uint16_t number, const std::string& iden)
    {
        auto op = ctx().access<GUSER06A>();
        op->clear();
        op.rec().HOPRNUMB = number;
        op.rec().HOPRIDEN = iden;
        ASSERT_EQ(op->insert(), 0);
    }
    // Stores the number as given without looking it up, which lets a test record a responsibility
    // that has no system code.
    void give(std::uint16_t op, std::uint16_t codeNumber)
    {
        auto r = ctx().access<GUSER06B>();
        r->clear();
        r.rec().HOPRNUMB = op;
        r.rec().RESPCODE = codeNumber;
        ASSERT_EQ(r->insert(), 0);
    }
    void giveCode(std::uint16_t op, const std::string& code)
    {
        const std::uint16_t n = codeNumber("RSPC", code);
        // codeNumber gives 0 for a code it does not find; stopping here keeps a mistyped code from
        // being stored as responsibility 0. The assertion leaves this helper only, and the calling
        // test runs on.
        ASSERT_NE(n, 0) << code;
        give(op, n);
    }
    // A further RSPC code numbered after every seeded code.
    std::uint16_t addCode(std::uint16_t number, const std::string& code)
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().SCNUMBER = number;
        c.rec().CATEGORY = "RSPC";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        EXPECT_EQ(c->insert(), 0);
        return number;
    }
};

TEST_F(OperatorTest, AnOperatorHoldsAResponsibilityOnlyByItsCode)
{
    addOperator(1, "NONE");
    addOperator(2, "PD");
    addOperator(3, "MANY");
    giveCode(2, "019");
    giveCode(3, "012");
    giveCode(3, "002");
    give(3, addCode(9001, "001"));   // numbered after "012", sorted before it
    give(3, addCode(9002, ""));      // a code that is blank

    struct Case {
        std::uint16_t op;
        std::vector<std::string> codes;
        std::uint8_t result;
    };
    const Case cases[] = {
        {1, {"005", "006", "019"}, 0},
        {1, {""}, 0},
        {2, {"005", "006", "019"}, 1},
        {2, {"019"}, 1},
        {2, {"005"}, 0},
        {2, {"005", "006", "", "", "019"}, 1},
        {3, {"001"}, 1},
        {3, {"005", "012"}, 1},
        {3, {"005", ""}, 0},   // a blank argument matches nothing, not even a blank code
        {3, {"", "   "}, 0},
        {3, {"0021"}, 1},      // cut to three characters, as the argument holds
        {4, {"019"}, 0},       // not on file
    };
    for (const auto& c : cases) {
        // The views point into the strings of the cases array, which outlives the loop. Resizing
        // to five adds empty views, so {"019"} is passed as "019" and four blanks; the case with
        // blanks before "019" shows that a blank does not end the search.
        std::vector<std::string_view> v(c.codes.begin(), c.codes.end());
        v.resize(5);
        EXPECT_EQ(CheckFOprResponsibility(ctx(), c.op, v[0], v[1], v[2], v[3], v[4]), c.result)
            << c.op << " " << ::testing::PrintToString(c.codes);
    }

    // An operator without responsibilities and one not on file both give an empty list, and
    // neither brings up a message.
    EXPECT_EQ(GetFlockOperatorResponsibilities(ctx(), 1), "");
    EXPECT_EQ(GetFlockOperatorResponsibilities(ctx(), 2), "019");
    EXPECT_EQ(GetFlockOperatorResponsibilities(ctx(), 4), "");
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(OperatorTest, ResponsibilitiesListInTheOrderOfTheirNumbers)
{
    addOperator(3, "MANY");
    giveCode(3, "012");
    give(3, addCode(9001, "001"));
    giveCode(3, "002");
    // Order of entry would give 012/001/002 and order of text 001/002/012; the expected list
    // follows the internal numbers, where 9001 comes last.
    EXPECT_EQ(GetFlockOperatorResponsibilities(ctx(), 3), "002/012/001");
}

TEST_F(OperatorTest, TheListHoldsAtMostFiftyCodesAndSaysWhenThereAreMore)
{
    addOperator(1, "FIFTY");
    addOperator(2, "MORE");
    std::string fifty;
    for (int i = 0; i < 51; ++i) {
        // Padding to two digits keeps each code at three characters, from R00 to R50, so that text
        // order and number order agree.
        const std::string code = "R" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        const std::uint16_t n = addCode(static_cast<std::uint16_t>(9000 + i), code);
        // Operator 1 gets the first fifty codes and operator 2 all 51, which puts the two on
        // either side of the limit.
        if (i < 50) {
            give(1, n);
            fifty += (i ? "/" : "") + code;
        }
        give(2, n);
    }
    EXPECT_EQ(GetFlockOperatorResponsibilities(ctx(), 1), fifty);
    EXPECT_TRUE(port_.messages().empty());

    // The list still holds R00 to R49; only R50 is left out, and the single warning tells of it.
    EXPECT_EQ(GetFlockOperatorResponsibilities(ctx(), 2), fifty);
    const auto shown = port_.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Warning");
    EXPECT_EQ(shown[0].text,
              "The Flock Operator (MORE) has more than 50 Responsibilities!\r"
              "The Function (GetFlockOperatorResponsibilities) can Handle only 50\r"
              "and has therfore NOT selected all the Operator Responsibility Codes!");
    EXPECT_EQ(shown[0].buttons, Button::Ok);
}

TEST_F(OperatorTest, TheCallersResponsibilityRecordIsLeftAsItWas)
{
    addOperator(1, "ONE");
    addOperator(2, "TWO");
    giveCode(1, "007");
    giveCode(1, "012");
    giveCode(2, "019");
    auto resp = ctx().access<GUSER06B>();
    resp.rec().HOPRNUMB = 1;
    resp->setRange(GUHOR::HOPRNUMBK, 1);
    ASSERT_EQ(resp->next(), 0);
    // The row and its code are noted before the service reads the same table for another operator,
    // to be compared after it.
    const std::int64_t row = resp->currentRowid();
    const std::uint16_t code = resp.rec().RESPCODE;

    // Only operator 2 holds 019, so a result of 1 means that rows other than the caller's were
    // read in between.
    EXPECT_EQ(CheckFOprResponsibility(ctx(), 2, "019"), 1);
    EXPECT_EQ(resp.rec().HOPRNUMB, 1);
    EXPECT_EQ(resp.rec().RESPCODE, code);
    EXPECT_EQ(resp->currentRowid(), row);
    ASSERT_EQ(resp->next(), 0);   // its walk goes on where it stood
    EXPECT_EQ(resp.rec().HOPRNUMB, 1);
    EXPECT_EQ(resp.rec().RESPCODE, codeNumber("RSPC", "012"));
}

TEST_F(OperatorTest, AResponsibilityWithoutItsSystemCodeEndsTheProcedure)
{
    addOperator(5, "LOST");
    // Uses give, since giveCode would stop at a code that has no number.
    give(5, 60000);
    EXPECT_THROW(CheckFOprResponsibility(ctx(), 5, "019"), ProcedureHalted);
    EXPECT_THROW(GetFlockOperatorResponsibilities(ctx(), 5), ProcedureHalted);
    // Both calls log before they end, in the order they were made; the check names the number
    // 60000, the listing the operator's identity.
    const std::vector<LoggedError> expected{
        {"CheckFOprResponsibility", 2, "GDATA02A", "Unable to Read Responsibility System Code record (60000)"},
        {"GetFlockOperatorResponsibilities", 1, "GDATA02A",
         "Unable to Read Responsibility System Code record (LOST)"}};
    EXPECT_EQ(loggedErrors(ctx()), expected);
}

}  // namespace
}  // namespace vlk::test
