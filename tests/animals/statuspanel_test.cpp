// The status panel of the one-animal windows over fixture animals: a
// pregnant, a lactating, a dry and a maiden ewe, a culled and a sold one, a
// ram; the parents, groups, scores and udder halves; the caption.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "animals/animalrecordsfixture.h"
#include "common/animal/statuspanel.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

using common::PanelColour;
using common::ShownText;

// A fixed date handed to the panel as its "today", so the expected day counts stay the same
// whenever the tests run. Records are dated by offsets from it, and a figure such as DiL 45 can be
// read straight from the offset.
const Date kToday = Date::fromYmd(2024, 6, 1);

// Builds ewes and heats in the fixture's tables and derives the panel from them. The helpers are
// public because the lambdas in the case table reach them through a plain StatusPanelTest
// reference, which protected access would refuse even inside a TEST_F body.
class StatusPanelTest : public AnimalRecordsTest {
public:
    // The window entry that panel() passes on; it also decides the caption's opening words,
    // "Update Historical Statistics for: ".
    const common::PanelMember& history() { return *common::panelMember("BrwHistoricalStats"); }

    // A ewe of lactation `lactation` with the in-flock status `status`.
    std::uint32_t ewe(std::uint32_t number, std::uint16_t lactation, const std::string& status = "000")
    {
        // The row must exist before updateStored can set the lactation and status on it. The
        // status goes in as the number that codeNumber finds for the CANC code, not as the code
        // itself. The animal number is returned so that a case can hand it straight to heat() and
        // to the loop.
        addStored(number, "EWE-" + std::to_string(number), "001");
        updateStored(number, [&](dict::ADAMD::Record& r) {
            r.LACTNUMB = lactation;
            r.INHRDSTATUS = codeNumber("CANC", status);
        });
        return number;
    }
    // A heat `daysAgo` days before today, with its mating and diagnosis when
    // given; without `timed`, a mating saved without its time and so with no
    // heat date.
    void heat(std::uint32_t row, std::uint32_t ewe, std::uint16_t lactation, int daysAgo, bool mated = false,
              std::uint8_t result = 0, std::uint8_t lambs = 0, bool timed = true)
    {
        // Returns void because ASSERT_EQ may only be used in a void function. A failed insert
        // leaves this helper alone, and the calling lambda carries on.
        auto m = ctx().access<dict::ADREP02A>();
        m->clear();
        auto& r = m.rec();
        r.OESNUMB = row;
        r.ANIMNUMB = ewe;
        r.LACTNUMB = lactation;
        r.OESDATE = kToday.addDays(-daysAgo);
        r.OESTIME = Time::fromHms(8, 0);
        // The mating takes the heat's own date, so this has to run before the untimed branch
        // blanks OESDATE.
        if (mated) {
            r.MATDATE = r.OESDATE;
            r.MATTIME = Time::fromHms(18, 0);
        }
        // Only MATDATE survives here, so an untimed row needs `mated` as well; without it the row
        // would carry no heat or mating date.
        if (!timed) {
            r.OESDATE = Date();
            r.OESTIME = r.MATTIME = Time();
        }
        // A result of 0 means not diagnosed, and `lambs` is then ignored. The diagnosis is dated
        // 40 days after the heat: for a heat 45 days ago that is 5 days ago, for one 25 days ago
        // it is 15 days after today.
        if (result != 0) {
            r.PDDATE = kToday.addDays(-daysAgo + 40);
            r.PDRESULT = result;
            r.MULTPROG = lambs;
        }
        ASSERT_EQ(m->insert(), 0);
    }
    // Reads the animal afresh on each call, so a panel taken earlier doesn't follow later changes
    // to the records. The caller states the sex; a ram needs `female` false.
    common::StatusPanel panel(std::uint32_t number, bool female = true)
    {
        return common::AnimalStatusPanel(ctx(), stored(number), female, history(), kToday);
    }
};

// The four status texts and their colours, and the expected-lambing field,
// over ewes in each state and a ram.
TEST_F(StatusPanelTest, TheStatusTextsOfFixtureAnimals)
{
    // One animal and what its panel must show. `arrange` stores the records and returns the
    // animal's number. The last two members have defaults, so a case names them only when the days
    // since a heat or mating replace the expected lambing date.
    struct Case {
        const char* name;
        std::function<std::uint32_t(StatusPanelTest&)> arrange;
        bool female;
        ShownText act, fert, preg, lact, lambs;
        common::ExpectedField expected = common::ExpectedField::LambDate;
        std::int32_t since = 0;
    };
    // What a field with nothing to show must equal, in colour as well as text.
    const ShownText none{};
    const ShownText alive{"Alive", PanelColour::Green};
    const std::vector<Case> cases{
        {"pregnant, diagnosed", [](StatusPanelTest& t) {
             // Both diagnoses belong to lactation 2, and the newer one must win: DiL 45 and Twin
             // (2), not 120 days and a single. DbL 100 comes from EXPCALFDATE, and with LACTSTATUS
             // never set she shows as Dry.
             const std::uint32_t e = t.ewe(1, 2);
             t.updateStored(e, [](dict::ADAMD::Record& r) {
                 r.PREGSTATUS = 1;
                 r.EXPCALFDATE = kToday.addDays(100);
             });
             t.heat(11, e, 2, 120, true, 1, 1);   // an older diagnosis
             t.heat(12, e, 2, 45, true, 1, 2);
             return e;
         },
         true, alive, none, {"DiL 45 DbL 100", PanelColour::Green}, {"Dry", PanelColour::Yellow},
         {"Twin (2)", PanelColour::Yellow}},
        // Mated without a time, so no heat was derived: the days count from the mating.
        {"pregnant on a mating without a heat date", [](StatusPanelTest& t) {
             const std::uint32_t e = t.ewe(11, 2);
             t.updateStored(e, [](dict::ADAMD::Record& r) {
                 r.PREGSTATUS = 1;
                 r.EXPCALFDATE = kToday.addDays(97);
             });
             t.heat(111, e, 2, 50, true, 1, 1, false);
             return e;
         },
         true, alive, none, {"DiL 50 DbL 97", PanelColour::Green}, {"Dry", PanelColour::Yellow},
         {"Single (1)", PanelColour::Green}},
        // No expected lamb or weaning date stored: the days before them are
        // unknown, not counted back to day 0.
        {"pregnant and lactating, no expected dates", [](StatusPanelTest& t) {
             const std::uint32_t e = t.ewe(12, 2);
             t.updateStored(e, [](dict::ADAMD::Record& r) {
                 r.PREGSTATUS = 1;
                 r.LACTSTATUS = 1;
                 r.LASTCALFDATE = kToday.addDays(-80);
             });
             t.heat(121, e, 2, 103, true, 1, 1, false);
             return e;
         },
         true, alive, none, {"DiL 103 DbL -", PanelColour::Green}, {"DL 80 DbW -", PanelColour::Green},
         {"Single (1)", PanelColour::Green}},
        // Long past her dates: every figure whole, none cut to a shorter number.
        {"pregnant and lactating, long overdue", [](StatusPanelTest& t) {
             const std::uint32_t e = t.ewe(13, 2);
             t.updateStored(e, [](dict::ADAMD::Record& r) {
                 r.PREGSTATUS = 1;
                 r.LACTSTATUS = 1;
                 r.LASTCALFDATE = kToday.addDays(-1011);
                 r.EXPCALFDATE = kToday.addDays(-846);
                 r.PROJDRYDATE = kToday.addDays(-852);
             });
             t.heat(131, e, 2, 1011, true, 1, 1);
             return e;
         },
         true, alive, none, {"DiL 1011 DbL -846", PanelColour::Green}, {"DL 1011 DbW -852", PanelColour::Green},
         {"Single (1)", PanelColour::Green}},
        {"pregnant without a diagnosis", [](StatusPanelTest& t) {
             // PREGSTATUS alone gives the bare word "Pregnant". The mating 30 days ago has no
             // positive diagnosis, so it yields neither a DiL figure nor a lamb count.
             const std::uint32_t e = t.ewe(2, 1);
             t.updateStored(e, [](dict::ADAMD::Record& r) { r.PREGSTATUS = 1; });
             t.heat(21, e, 1, 30, true);
             return e;
         },
         true, alive, none, {"Pregnant", PanelColour::Green}, {"Dry", PanelColour::Yellow}, none},
        {"lactating and pregnant", [](StatusPanelTest& t) {
             // Each figure has its own source: DiL 25 from the diagnosed mating, DbL 120 from
             // EXPCALFDATE, DL 80 from LASTCALFDATE and DbW 50 from PROJDRYDATE.
             const std::uint32_t e = t.ewe(3, 2);
             t.updateStored(e, [](dict::ADAMD::Record& r) {
                 r.PREGSTATUS = 1;
                 r.LACTSTATUS = 1;
                 r.LASTCALFDATE = kToday.addDays(-80);
                 r.EXPCALFDATE = kToday.addDays(120);
                 r.PROJDRYDATE = kToday.addDays(50);
             });
             t.heat(31, e, 2, 25, true, 1, 1);
             return e;
         },
         true, alive, none, {"DiL 25 DbL 120", PanelColour::Green}, {"DL 80 DbW 50", PanelColour::Green},
         {"Single (1)", PanelColour::Green}},
        {"lactating, open, mated twice", [](StatusPanelTest& t) {
             // Only the matings of her current lactation 3 count, hence (2m) and not (3m), and the
             // days run from the later one. As she is open, the lactation text stops at DL 35; the
             // pregnant ewe 12, also without a PROJDRYDATE, gets "DbW -".
             const std::uint32_t e = t.ewe(4, 3);
             t.updateStored(e, [](dict::ADAMD::Record& r) {
                 r.LACTSTATUS = 1;
                 r.LASTCALFDATE = kToday.addDays(-35);
             });
             t.heat(41, e, 3, 20, true);
             t.heat(42, e, 3, 3, true);
             t.heat(43, e, 2, 200, true);   // of the lactation before
             return e;
         },
         true, alive, none, {"Open (2m)", PanelColour::Yellow}, {"DL 35", PanelColour::Green}, none,
         common::ExpectedField::SinceLastMating, 3},
        // Mated without a time after a heat: the days run from the mating.
        {"dry, a heat, then mated without a time", [](StatusPanelTest& t) {
             // The heat 30 days ago has no mating, so it adds nothing to (1m), and the newer
             // untimed mating sets the 5 days.
             const std::uint32_t e = t.ewe(14, 1);
             t.heat(141, e, 1, 30);
             t.heat(142, e, 1, 5, true, 0, 0, false);
             return e;
         },
         true, alive, none, {"Open (1m)", PanelColour::Yellow}, {"Dry", PanelColour::Yellow}, none,
         common::ExpectedField::SinceLastMating, 5},
        {"lambed today", [](StatusPanelTest& t) {
             // Lambing today makes the day count 0, and the text is then the word "Lactating"
             // instead of "DL 0".
             const std::uint32_t e = t.ewe(5, 1);
             t.updateStored(e, [](dict::ADAMD::Record& r) {
                 r.LACTSTATUS = 1;
                 r.LASTCALFDATE = kToday;
             });
             return e;
         },
         true, alive, none, {"Open", PanelColour::Yellow}, {"Lactating", PanelColour::Green}, none},
        {"dry, a heat without a mating", [](StatusPanelTest& t) {
             // With no mating in the lactation, the field counts from the heat and its prompt
             // changes to match.
             const std::uint32_t e = t.ewe(6, 1, "001");
             t.heat(61, e, 1, 9);
             return e;
         },
         true, alive, none, {"Open", PanelColour::Yellow}, {"Dry", PanelColour::Yellow}, none,
         common::ExpectedField::SinceLastHeat, 9},
        {"a maiden, barren", [](StatusPanelTest& t) {
             // Lactation 0 is what makes her a Theave; the same ewe with a lactation would read
             // Dry. FERTSTATUS 0 reads Barren for a female and Sterile for the ram below.
             const std::uint32_t e = t.ewe(7, 0);
             t.updateStored(e, [](dict::ADAMD::Record& r) { r.FERTSTATUS = 0; });
             return e;
         },
         true, alive, {"Barren", PanelColour::Red}, {"Open", PanelColour::Yellow},
         {"Theave", PanelColour::Yellow}, none},
        {"bought in, a heat", [](StatusPanelTest& t) {
             // Same lactation and same heat 9 days ago as ewe 6; only the status differs, 020
             // against 001. Under this one the heat is not counted and the field stays on the
             // expected lambing date.
             const std::uint32_t e = t.ewe(8, 1, "020");
             t.heat(81, e, 1, 9);
             return e;
         },
         true, alive, none, {"Open", PanelColour::Yellow}, {"Dry", PanelColour::Yellow}, none},
        {"culled", [](StatusPanelTest& t) { return t.ewe(9, 1, "013"); }, true, {"Culled", PanelColour::Red}, none,
         {"Open", PanelColour::Yellow}, {"Dry", PanelColour::Yellow}, none},
        {"sold", [](StatusPanelTest& t) { return t.ewe(10, 1, "015"); }, true, {"Sold", PanelColour::Red}, none,
         {"Open", PanelColour::Yellow}, {"Dry", PanelColour::Yellow}, none},
        {"a sterile ram", [](StatusPanelTest& t) {
             // With `female` false the pregnancy, lactation and lamb fields stay empty.
             t.addStored(20, "RAM-20", "002");
             t.updateStored(20, [](dict::ADAMD::Record& r) { r.FERTSTATUS = 0; });
             return 20u;
         },
         false, {"Alive", PanelColour::Green}, {"Sterile", PanelColour::Red}, none, none, none},
    };
    // The cases share one set of tables, so animal numbers and heat row numbers must be unique
    // across the whole list. A new case needs numbers of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t number = c.arrange(*this);
        const common::StatusPanel p = panel(number, c.female);
        EXPECT_EQ(p.ACTSTATUS, c.act);
        EXPECT_EQ(p.FERTSTATUS, c.fert);
        EXPECT_EQ(p.PREGSTATUS, c.preg);
        EXPECT_EQ(p.LACTSTATUS, c.lact);
        EXPECT_EQ(p.MULTPROG, c.lambs);
        EXPECT_EQ(p.expected, c.expected);
        // For a lambing date the day count has no expected value, so `since` is left uncompared.
        if (c.expected != common::ExpectedField::LambDate) {
            EXPECT_EQ(p.sinceLastHeat, c.since);
        }
    }
    // These reuse ewes 6, 4 and 1 as the loop left them, so they depend on those cases keeping
    // their numbers.
    EXPECT_EQ(panel(6).expectedPrompt(), "Since Last Heat .:");
    EXPECT_EQ(panel(4).expectedPrompt(), "Since Last Mating .:");
    EXPECT_EQ(panel(1).expectedPrompt(), "Expected Lamb Date .:");
    EXPECT_EQ(panel(1).EXPLAMBDATE, kToday.addDays(100));
}

// Parents, groups, comments, the two latest scores and the caption with
// name and ewe family; what is no longer on file stays blank.
TEST_F(StatusPanelTest, ParentsGroupsScoresAndTheCaption)
{
    addStored(1, "SIRE-1", "002");
    updateStored(1, [](dict::ADAMD::Record& r) { r.NAME = "Big Ram"; });
    ewe(2, 1);
    updateStored(2, [](dict::ADAMD::Record& r) { r.NAME = "Old Dam"; });
    const std::uint32_t e = ewe(3, 1);
    addPedigree(e, 1, 99);   // the dam is no longer on file
    addGroup(true, 5, "PG5");
    addGroup(false, 6, "FG6");
    addUserCode(40, "WIA", "K1");
    addUserCode(41, "BLK", "B1");
    // FAMILY means two things: here it is the family's name, while on the animal below it holds
    // the number 8 that leads to this row through CFAMNUMB.
    auto family = ctx().access<dict::ADATA01C>();
    family->clear();
    family.rec().CFAMNUMB = 8;
    family.rec().HRDNUMB = 1;
    family.rec().FAMILY = "Roses";
    ASSERT_EQ(family->insert(), 0);
    updateStored(e, [](dict::ADAMD::Record& r) {
        r.NAME = "Daisy";
        r.TATNUMB = "T-3";
        r.PRODNUMB = 5;
        r.FEEDNUMB = 6;
        r.BRDGNUMB = 77;   // no such group
        r.WISA = 40;
        r.BLACKMARK2 = 41;
        r.FAMILY = 8;
        r.Remarks = "Quiet   ";
    });
    // Stored out of date order on purpose of the check: the two latest must be picked by MEASDATE.
    // That gives 415 units from 10 days ago as current and 402 from 30 days ago as previous; 390
    // drops out.
    for (auto [days, kg] : {std::pair{30, 402}, std::pair{10, 415}, std::pair{60, 390}}) {
        auto w = ctx().access<dict::ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = e;
        w.rec().MEASDATE = kToday.addDays(-days);
        w.rec().WEIGHT = Decimal::fromUnits(kg, 1);
        ASSERT_EQ(w->insert(), 0);
    }
    // A single score, so the previous one has no row behind it and must come back as zero.
    auto cs = ctx().access<dict::ADGRW03A>();
    cs->clear();
    cs.rec().ANIMNUMB = e;
    cs.rec().EVALDATE = kToday.addDays(-5);
    cs.rec().CONDSCORE = Decimal::fromUnits(35, 1);
    ASSERT_EQ(cs->insert(), 0);

    const common::StatusPanel p = panel(e);
    EXPECT_EQ(p.SIREIDEN, "SIRE-1");
    EXPECT_EQ(p.SIRENAME, "Big Ram");
    EXPECT_EQ(p.DAMIDEN, "");
    EXPECT_EQ(p.PGCODE, "PG5");
    EXPECT_EQ(p.FGCODE, "FG6");
    EXPECT_EQ(p.BGCODE, "");
    EXPECT_EQ(p.WISA, "K1");
    EXPECT_EQ(p.BLACKMARK2, "B1");
    EXPECT_EQ(p.BMDESC2, "BLK B1");
    EXPECT_EQ(p.TATNUMB, "T-3");
    EXPECT_EQ(p.REMARKS, "Quiet");
    EXPECT_EQ(p.CURWEIGHT, Decimal::fromUnits(415, 1));
    EXPECT_EQ(p.PRVWEIGHT, Decimal::fromUnits(402, 1));
    EXPECT_EQ(p.CURCONDSC, Decimal::fromUnits(35, 1));
    EXPECT_EQ(p.PRVCONDSC, Decimal::fromUnits(0, 1));
    EXPECT_EQ(p.caption, "Update Historical Statistics for: EWE-3 - Daisy - Roses");

    // No name, no family: the prefix and the identity.
    const common::StatusPanel bare =
        common::AnimalStatusPanel(ctx(), stored(1), false, *common::panelMember("BrwBreedingValues"), kToday);
    // This animal has a name but no family, so the caption ends after the name with no trailing
    // separator.
    EXPECT_EQ(bare.caption, "Update Breeding Values for: SIRE-1 - Big Ram");
    EXPECT_TRUE(common::panelMember("BrwBreedingValues")->sharedUdderPrompt);
    // The word for a living animal belongs to the window entry, and the comparison is exact,
    // capital L included.
    EXPECT_EQ(common::panelMember("BrwLambingStats")->aliveWord, "ALive");
}

// The udder halves by the master record, and the newest mastitis case of
// the lactation marking a half blue unless it is recorded dead.
TEST_F(StatusPanelTest, TheUdderHalves)
{
    const std::uint32_t e = ewe(1, 2);
    updateStored(e, [](dict::ADAMD::Record& r) {
        r.LFQSTATUS = "A";
        r.RFQSTATUS = "D";
    });
    common::StatusPanel p = panel(e);
    EXPECT_EQ(p.LFQ, (ShownText{"A", PanelColour::Green}));
    EXPECT_EQ(p.RFQ, (ShownText{"D", PanelColour::Red}));

    // A mastitis case spans three rows: the activity marks the ailment as MAS, the ailment ties it
    // to the ewe and her lactation 2 through AHNUMBER 3, and the examination carries the udder
    // halves under AILNUMB 30.
    auto activity = ctx().access<dict::GUSER02A>();
    activity->clear();
    activity.rec().AHNUMBER = 3;
    activity.rec().AHACODE = codeNumber("AHAC", "MAS");
    activity.rec().ACTCODE = "MAS1";
    ASSERT_EQ(activity->insert(), 0);
    auto ailment = ctx().access<dict::ADMED01A>();
    ailment->clear();
    ailment.rec().AILNUMB = 30;
    ailment.rec().ANIMNUMB = e;
    ailment.rec().LACTNUMB = 2;
    ailment.rec().AILDATE = kToday.addDays(-4);
    ailment.rec().AHNUMBER = 3;
    ASSERT_EQ(ailment->insert(), 0);
    auto exam = ctx().access<dict::ADMED01C>();
    exam->clear();
    exam.rec().AILNUMB = 30;
    exam.rec().MASTDATE = kToday.addDays(-4);
    exam.rec().LFQSTATUS = "M";
    exam.rec().RFQSTATUS = "M";
    ASSERT_EQ(exam->insert(), 0);
    // Both halves were examined as M, but only the left turns blue; the right is D on the master
    // record and stays red.
    p = panel(e);
    EXPECT_EQ(p.LFQ, (ShownText{"M", PanelColour::Blue}));
    EXPECT_EQ(p.RFQ, (ShownText{"D", PanelColour::Red}));
    // The colour value keeps blue in its highest byte, so 0xFF0000 is blue here, not red.
    EXPECT_EQ(common::colourPair(PanelColour::Blue)->background, 0xFF0000u);
    // Default has no colour pair, so a result must be tested before it is dereferenced.
    EXPECT_FALSE(common::colourPair(PanelColour::Default));

    // A case whose activity is gone ends the procedure.
    ASSERT_EQ(activity->fetch(dict::GUAHA::AHNUMBERK), 0);
    // Removes the row just fetched. The ailment still points to AHNUMBER 3, so the next panel
    // finds the case but not its activity.
    ASSERT_EQ(activity->remove(), 0);
    EXPECT_THROW(panel(e), ProcedureHalted);
}

}  // namespace
}  // namespace vlk::test
