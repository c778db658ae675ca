#include "analyses/cancellationregisteroptions.h"
#include "runtime/formmember.h"

#include "analyses/breedingfixture.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/WRKTAB09.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;

class CancellationRegisterOptionsTest : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills");
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().SCNUMBER = 5001;
        c.rec().CATEGORY = "MOCC";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = "DIS";
        c.rec().SCDESCRIP = "Disease";
        ASSERT_EQ(c->insert(), 0);
        addUserCode(40, "UCDC", "PNE", "Pneumonia");
    }
    // An animal that left on `out` with the cancellation code given, and
    // the history transaction of that day.
    std::uint32_t gone(std::uint32_t number, const std::string& iden, const std::string& code, Date out,
                       const std::string& gender = "001")
    {
        addAnimal(number, iden, gender);
        changeAnimal(number, [&](ADAMD::Record& a) {
            a.INHRDSTATUS = codeNumber("CANC", code);
            a.OUTDATE = out;
        });
        addHistory(number, number, code, out);
        return number;
    }
    void reason(std::uint32_t history, std::uint16_t cull, std::uint16_t mortality = 0)
    {
        auto r = ctx().access<ADHIS01B>();
        r->clear();
        r.rec().HISNUMB = history;
        r.rec().CULLREASON = cull;
        r.rec().MORTREASON = mortality;
        ASSERT_EQ(r->insert(), 0);
    }
    void soldTo(std::uint32_t history, std::uint32_t buyer)
    {
        auto b = ctx().access<ADHIS01C>();
        b->clear();
        b.rec().HISNUMB = history;
        b.rec().BUYNUMB = buyer;
        b.rec().PRMOWNER = 1;
        ASSERT_EQ(b->insert(), 0);
    }
    void tickCode(const std::string& code)
    {
        auto w = ctx().access<WRKTAB09>();
        w->clear();
        w.rec().INTNUMB = codeNumber("CANC", code);
        w.rec().CANCODE = code;
        w.rec().SELECTED = 1;
        ASSERT_EQ(w->insert(), 0);
    }
    std::vector<WRK1::Record> compile()
    {
        compiled = compileCancellationRegister(ctx(), options, progress);
        return work1();
    }
    const Date first = Date::fromYmd(2024, 1, 1);
    const Date last = Date::fromYmd(2024, 1, 31);
    CancellationRegisterOptions options = [this] {
        CancellationRegisterOptions o;
        o.first = first;
        o.last = last;
        return o;
    }();
    CompileOutcome compiled;
};

// The animals that left in the period, both limits in, never a live one;
// a cull's reasons each counted and listed on a line of their own; a death's
// category counted with its user-coded reason, "UNK" without one.
TEST_F(CancellationRegisterOptionsTest, ListsWhoLeftAndCountsTheirReasons)
{
    reason(gone(1, "CULL-1", "013", first), codeNumber("CULC", "001"));
    reason(1, codeNumber("CULC", "002"));
    reason(gone(2, "DEAD-1", "011", last), 5001, 40);
    reason(gone(3, "DEAD-2", "011", last), codeNumber("MOCC", "UNK"));
    reason(gone(4, "DEAD-3", "011", last), 5001, 0);
    gone(5, "SOLD-1", "012", last.addDays(1));
    addAnimal(6, "ALIVE", "001");
    changeAnimal(6, [&](ADAMD::Record& a) { a.OUTDATE = first; });

    const std::vector<WRK1::Record> rows = compile();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].STRSORT, "20240101-CULL-1");
    EXPECT_EQ(clip(rows[0].DAMIDEN), "CULL-1");
    EXPECT_EQ(rows[0].SYSCODE02, "013");
    EXPECT_EQ(rows[0].SYSCODE01, "001");
    const std::string culled = rows[0].Remarks;
    EXPECT_NE(culled.find("\r\n"), std::string::npos);
    EXPECT_EQ(rows[1].Remarks, "Pneumonia");
    EXPECT_EQ(rows[2].Remarks, "Unknown cause of death");

    std::vector<std::pair<std::string, std::uint16_t>> counted;
    for (const WRK2::Record& r : work2()) counted.emplace_back(clip(r.IDENNUMB), r.NUMTOT);
    const std::vector<std::pair<std::string, std::uint16_t>> expected = {
        {"011-DIS", 2}, {"011-UNK", 1}, {"013-001", 1}, {"013-002", 1}, {"911-DIS-", 1}, {"911-DIS-PNE", 1}};
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(work2().back().GRPBREAK, "911");
    EXPECT_EQ(clip(work2().back().PRODGROUP), "DIS-PNE");
    EXPECT_EQ(work2().back().PGDESC, "Pneumonia");
    EXPECT_TRUE(compiled.warnings.empty());
}

// A reason record without a culling reason is told after the compile, and
// the rest of the animal's reasons still count.
TEST_F(CancellationRegisterOptionsTest, AReasonWithoutACullingReasonIsToldAfterTheCompile)
{
    reason(gone(1, "CULL-1", "013", first), 0);
    reason(1, codeNumber("CULC", "003"));
    compile();
    ASSERT_EQ(compiled.warnings.size(), 1u);
    EXPECT_EQ(compiled.warnings[0], "The Animal: CULL-1 is without a Culling Reason");
    EXPECT_EQ(work2().size(), 1u);
}

// The buyer filter leaves out animals sold to someone else, or whose
// transaction of the day carries another code; the dead stay listed. Without
// "012" or "015" ticked a question is asked first.
TEST_F(CancellationRegisterOptionsTest, TheBuyerFilterTouchesOnlyTheAnimalsSold)
{
    soldTo(gone(1, "SOLD-A", "012", first), 7);
    soldTo(gone(2, "SOLD-B", "015", first), 8);
    gone(3, "DEAD-1", "011", first);
    gone(4, "SOLD-C", "012", first);
    changeAnimal(4, [&](ADAMD::Record& a) { a.INHRDSTATUS = codeNumber("CANC", "012"); });
    {
        auto h = ctx().access<ADHIS01A>();
        h->clear();
        h.rec().HISNUMB = 4;
        ASSERT_EQ(h->fetch(ADHIS::HISNUMBK), 0);
        h.rec().CANCODE = codeNumber("CANC", "014");
        ASSERT_EQ(h->update(), 0);
    }
    soldTo(4, 7);
    // Ticked with no buyer chosen, the compile is refused by what the entry shows.
    options.buyer = true;
    EXPECT_EQ(unchosenBuyerRefusal(options, ""), wantedText("Buyer Code", ""));
    EXPECT_EQ(unchosenBuyerRefusal(options, "NOSUCH"), wantedText("Buyer Code", "NOSUCH"));
    options.buyerNumber = 7;
    EXPECT_FALSE(unchosenBuyerRefusal(options, "B7"));
    EXPECT_EQ(buyerQuestion(ctx(), options), std::string(BuyerWithoutSaleQuestion));
    tickCode("012");
    EXPECT_FALSE(buyerQuestion(ctx(), options));
    std::vector<std::string> listed;
    for (const WRK1::Record& r : compile()) listed.push_back(std::string(clip(r.DAMIDEN)));
    EXPECT_EQ(listed, (std::vector<std::string>{"DEAD-1", "SOLD-A"}));

    options.buyer = false;
    options.selectedCodes = true;   // "012" alone ticked
    EXPECT_EQ(compile().size(), 2u);
    ctx().access<WRKTAB09>()->removeAll();
    EXPECT_TRUE(compile().empty());
}

// A maiden that died while diagnosed pregnant carries the diagnosis date;
// one whose latest diagnosis was negative carries none.
TEST_F(CancellationRegisterOptionsTest, AMaidenCarriesHerLatestPositiveDiagnosis)
{
    gone(1, "MAIDEN-P", "011", first);
    gone(2, "MAIDEN-N", "011", first);
    const auto diagnosis = [&](std::uint32_t oes, std::uint32_t ewe, Date date, std::uint8_t result) {
        auto d = ctx().access<ADREP02A>();
        d->clear();
        d.rec().OESNUMB = oes;
        d.rec().ANIMNUMB = ewe;
        d.rec().OESDATE = date.addDays(-40);
        d.rec().OESTIME = Time(oes);
        d.rec().PDDATE = date;
        d.rec().PDRESULT = result;
        ASSERT_EQ(d->insert(), 0);
    };
    diagnosis(1, 1, Date::fromYmd(2023, 12, 1), 1);
    diagnosis(2, 2, Date::fromYmd(2023, 11, 1), 1);
    diagnosis(3, 2, Date::fromYmd(2023, 12, 1), 0);
    const std::vector<WRK1::Record> rows = compile();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].PDDATE.isNull());
    EXPECT_EQ(rows[1].PDDATE, Date::fromYmd(2023, 12, 1));
}

}  // namespace
}  // namespace vlk::test
