// The print members of every category over one flock: which rows each
// member builds from its tables, which cells each row shows, and what its
// criteria remove.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW04A.h"
#include "dictionary/generated/ADGRW05A.h"
#include "dictionary/generated/ADGRW06A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADGRW10A.h"
#include "dictionary/generated/ADGRW11A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "udr/averages.h"
#include "runtime/procedurehalted.h"
#include "runtime/tablemanager.h"
#include "udr/udrfixture.h"
#include "runtime/storetable.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::udr;

// The flock: E1 (no sire), E2 and E3 (sired by E1), each with a pedigree.
class Members : public MemberBuild {
protected:
    // The base set-up runs first because the records below are added through the fixture it
    // prepares. Animal 1 gets sire 0, meaning none, and animals 2 and 3 get sire 1. The dam is 0
    // for all three, which later tests rely on for a blank dam cell.
    void SetUp() override
    {
        MemberBuild::SetUp();
        for (std::uint32_t a = 1; a <= 3; ++a) {
            addAnimal(a, "E" + std::to_string(a));
            addPedigree(a, a == 1 ? 0 : 1, 0);
        }
    }
    // Comparison 1 tests for equality, so a report of an animal category is narrowed to the one
    // animal with this identity. A text criterion carries its value in the string and leaves the
    // number at 0.
    Criterion only(const std::string& identity) { return criterion("ADAMD:IDENNUMB", 'S', 1, identity, 0, 1); }

    // The stock is set to the flask's own number in whole units, so flask 3 holds 3.00. A stock
    // cell in an expected row therefore tells which flask the row came from.
    void flask(std::uint32_t number, std::uint32_t sire, const std::string& flask, const std::string& canister)
    {
        add<ADCSS01B>([&](ADSSD::Record& r) {
            r.STKNUMB = number;
            r.ANIMNUMB = sire;
            r.FLASK = flask;
            r.CANISTER = canister;
            r.SEMSTOCK = Decimal::fromUnits(number * 100, 2);
        });
    }
    // The stock is given in whole units and stored with two decimals: 30 becomes 3000 units of a
    // hundredth, or 30.00.
    void header(std::uint32_t sire, const std::string& straw, std::int64_t stock)
    {
        add<ADCSS01A>([&](ADSSH::Record& r) {
            r.ANIMNUMB = sire;
            r.STRAWIDEN = straw;
            r.SEMSTOCK = Decimal::fromUnits(stock * 100, 2);
        });
    }
    void transaction(std::uint32_t number, std::uint32_t animal, Date date)
    {
        add<ADHIS01A>([&](ADHIS::Record& r) {
            r.HISNUMB = number;
            r.ANIMNUMB = animal;
            r.TRNDATE = date;
        });
    }
    // The number must be that of a transaction added with transaction(), as it is the only link
    // from a reason to its animal. Inside this method the parameter hides the method of the same
    // name.
    void reason(std::uint32_t transaction, std::uint16_t culling)
    {
        add<ADHIS01B>([&](ADCUL::Record& r) {
            r.HISNUMB = transaction;
            r.CULLREASON = culling;
        });
    }
    void activity(std::uint32_t number, std::uint32_t animal, std::uint16_t lactation, Date date)
    {
        add<ADMED01A>([&](ADMED::Record& r) {
            r.AILNUMB = number;
            r.ANIMNUMB = animal;
            r.LACTNUMB = lactation;
            r.AILDATE = date;
        });
    }
    // Follicle numbers are built from the examination's number, so examination 1 with three
    // follicles gets 11, 12 and 13. They stay unique across examinations only while each has fewer
    // than ten follicles.
    void ovary(std::uint32_t number, std::uint32_t activity, Date date, int follicles)
    {
        add<ADMED01D>([&](ADOVA::Record& r) {
            r.OVANUMB = number;
            r.AILNUMB = activity;
            r.EXAMDATE = date;
        });
        for (int f = 1; f <= follicles; ++f)
            add<ADMED01E>([&](ADFOL::Record& r) {
                r.FOLNUMB = number * 10 + std::uint32_t(f);
                r.OVANUMB = number;
            });
    }
};

// The flasks are stored out of order to show that rows follow flask and then canister, not flask
// number: F1/A is flask 2, F1/B is flask 1 and F2/A is flask 3. The animal's identity repeats on
// each row, while the straw is blank after the first.
TEST_F(Members, SemenStockPrintsEveryFlaskOfASireWithTheHeaderOnTheFirstRow)
{
    header(1, "STRAW-E1", 30);
    flask(3, 1, "F2", "A");
    flask(1, 1, "F1", "B");
    flask(2, 1, "F1", "A");
    header(2, "STRAW-E2", 9);   // a header without flasks
    header(3, "STRAW-E3", 0);   // fails the stock criterion
    const auto layout = [] {
        return columns({{"ADAMD:IDENNUMB", 'S'}, {"ADSSH:STRAWIDEN", 'S'}, {"ADSSD:FLASK", 'S'},
                        {"ADSSD:CANISTER", 'S'}, {"ADSSD:SEMSTOCK", 'N'}},
                       "S");
    };
    // Comparison 3 is greater than, so a header stock of 0 fails and E3 drops out with its whole
    // row.
    const BuiltRows rows = built(2, layout(), {everyAnimal(), criterion("ADSSH:SEMSTOCK", 'N', 3, "", 0, 2)});
    std::vector<std::vector<std::string>> cells;
    for (const ReportRow& r : rows.rows) cells.push_back(r.cells);
    EXPECT_EQ(cells, (Rows{{"E1", "STRAW-E1", "F1", "A", "    2.00"},
                           {"E1", "", "F1", "B", "    1.00"},
                           {"E1", "", "F2", "A", "    3.00"},
                           {"E2", "STRAW-E2", "", "", ""}}));
    // Sums are kept with four decimals: 2.00 + 1.00 + 3.00 gives 6.00, or 60000 units. The blank
    // stock cell of E2 adds nothing.
    EXPECT_EQ(rows.totals.sums[4], Decimal::fromUnits(60000, 4));

    // A criterion on the flask stock is never tested.
    EXPECT_EQ(build(2, layout(), {everyAnimal(), criterion("ADSSD:SEMSTOCK", 'N', 3, "", 990000, 2)}).size(), 5u);
}

TEST_F(Members, SemenAgentsAndPurchasesPrintARowForEachPassingRecord)
{
    // Agent 4 is stored before agent 2 for the same sire, and E3 gets no agent, so it must not
    // appear at all.
    for (const auto& [agent, animal] : {std::pair{4u, 1u}, std::pair{2u, 1u}, std::pair{9u, 2u}})
        add<ADCSS02A>([&](ADSSA::Record& r) {
            r.AGTNUMB = agent;
            r.ANIMNUMB = animal;
        });
    // Numeric criterion values count ten-thousandths, so 20000 stands for 2. Comparison 4 is not
    // equal: it removes agent 2 and keeps agents 4 and 9, one row for each.
    EXPECT_EQ(build(3, columns({{"ADAMD:IDENNUMB", 'S'}, {"ADSSA:AGTNUMB", 'N'}}),
                    {everyAnimal(), criterion("ADSSA:AGTNUMB", 'N', 4, "", 20000, 2)}),
              (Rows{{"E1", "    4.00"}, {"E2", "    9.00"}}));

    // Two purchases of one sire on one date are two rows; a purchase dated 0
    // comes first.
    const Date day = Date::fromYmd(2024, 6, 1);
    // The undated purchase is stored last, so its place at the top of the report comes from the
    // date order. Its date prints as an empty cell.
    for (const auto& [agent, date] : {std::pair{5u, day}, std::pair{6u, day}, std::pair{7u, Date(0)}})
        add<ADCSS03A>([&](ADSPU::Record& r) {
            r.ANIMNUMB = 1;
            r.AGTNUMB = agent;
            r.PURCDATE = date;
        });
    // No criterion touches the purchases here, so the three records must give three rows. Agents 5
    // and 6 share both sire and date, and a walk that treated that pair as unique would lose one
    // of them.
    EXPECT_EQ(build(4, columns({{"ADSPU:AGTNUMB", 'N'}, {"ADSPU:PURCDATE", 'D'}}), {everyAnimal()}),
              (Rows{{"    7.00", ""}, {"    5.00", "01/06/2024"}, {"    6.00", "01/06/2024"}}));
}

TEST_F(Members, TheCullingReasonsAreReadOnlyWhenASelectionTestsThem)
{
    // The later transaction has the lower number, so the expected rows, January before March,
    // prove that the walk goes by date and not by transaction number.
    transaction(1, 2, Date::fromYmd(2024, 3, 1));
    transaction(2, 2, Date::fromYmd(2024, 1, 1));   // without reasons
    // The reasons are chosen around the criteria below: greater than 6 (60000) keeps 7 and 9 and
    // drops 5, while greater than 99 (990000) keeps none.
    for (const std::uint16_t r : {5, 7, 9}) reason(1, r);
    const auto layout = [] { return columns({{"ADHIS:TRNDATE", 'D'}, {"ADCUL:CULLREASON", 'N'}}); };

    // No culling criterion: one row per passing transaction, reasons blank.
    EXPECT_EQ(build(5, layout(), {only("E2")}), (Rows{{"01/01/2024", ""}, {"01/03/2024", ""}}));
    // Two of the three reasons pass: two rows, the history cells on the first;
    // the transaction without reasons keeps its row.
    EXPECT_EQ(build(5, layout(), {only("E2"), criterion("ADCUL:CULLREASON", 'N', 3, "", 60000, 2)}),
              (Rows{{"01/01/2024", ""}, {"01/03/2024", "    7.00"}, {"", "    9.00"}}));
    // None passes: the history-only row.
    EXPECT_EQ(build(5, layout(), {only("E2"), criterion("ADCUL:CULLREASON", 'N', 3, "", 990000, 2)}),
              (Rows{{"01/01/2024", ""}, {"01/03/2024", ""}}));
    // A history criterion removes single transactions.
    EXPECT_EQ(build(5, layout(), {only("E2"), criterion("ADHIS:HISNUMB", 'N', 1, "", 20000, 2)}).size(), 1u);
}

TEST_F(Members, LambingPrintsOneRowPerLambByItsIdentity)
{
    const Date day = Date::fromYmd(2024, 8, 1);
    std::uint32_t number = 0;
    // E2's lambs are stored as L2 and then L1, so lambing number 1 belongs to L2. Rows in the
    // order L1, L2 can then only come from the lamb's identity.
    for (const auto& [ewe, lamb, born] : {std::tuple{2u, "L2", 2}, std::tuple{2u, "L1", 2}, std::tuple{3u, "L3", 1}})
        add<ADREP01A>([&](ADREP::Record& r) {
            r.BNOTNUMB = ++number;
            r.ANIMNUMB = ewe;
            r.CALFDATE = day;
            r.PROGIDEN = lamb;
            r.PROGBORN = std::uint16_t(born);
        });
    const auto layout = [] { return columns({{"ADAMD:IDENNUMB", 'S'}, {"ADREP:PROGIDEN", 'S'}, {"ADAMDA:IDENNUMB", 'S'}}); };
    // The third column shows the sire of the ewe, not of the lamb. It is E1 on each row because
    // SetUp gives E2 and E3 that sire, and the lambings themselves name none.
    EXPECT_EQ(build(15, layout(), {everyAnimal()}), (Rows{{"E2", "L1", "E1"}, {"E2", "L2", "E1"}, {"E3", "L3", "E1"}}));
    // A lambing criterion removes the single lambing, not its ewe's others.
    EXPECT_EQ(build(15, layout(), {everyAnimal(), criterion("ADREP:PROGBORN", 'N', 6, "", 20000, 2)}).size(), 2u);
}

// The master report's computed fields take the walked master record: the
// same values as read from the table, for every animal of the walk.
TEST_F(Members, TheMasterReportsComputedFieldsComeFromTheWalkedRecord)
{
    auto a = ctx().access<ADATA01A>();
    for (std::uint32_t n = 1; n <= 3; ++n) {
        // The buffer is emptied before the key is set, so nothing of the previous animal is left
        // in it. The fetch must succeed before the update, which rewrites the record just read.
        a->clear();
        a.rec().ANIMNUMB = n;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        // The births fall 10, 20 and 30 days before 1 January 2024. As 2024 is a leap year, 366
        // days lead from there to the fixture's day, which gives ages of 376, 386 and 396 days.
        a.rec().BRTDATE = Date::fromYmd(2024, 1, 1).addDays(-static_cast<std::int32_t>(10 * n));
        ASSERT_EQ(a->update(), 0);
    }
    // The fixture's day is 1 January 2025.
    EXPECT_EQ(build(1, columns({{"ADAMD:IDENNUMB", 'S'}, {"ADCFF:CFFANIMALSAGEDAYS", 'N'}}), {everyAnimal()}),
              (Rows{{"E1", "  376.00"}, {"E2", "  386.00"}, {"E3", "  396.00"}}));
}

// A column that shows another animal through a parent's buffer (a lambing's
// sire, a mating's, a recommended one, the newest mating's through its
// statistic) leaves the row's own parent to the parent columns after it: its
// cell and its sort slice.
TEST_F(Members, AnAnimalLookedUpNeverTakesTheParentsPlaceOnItsRow)
{
    // This animal is the parent in the records below but not in E2's pedigree, whose sire is E1.
    // The two identities differ, so a cell that shows the wrong one is seen at once.
    addAnimal(4, "LAMBSIRE");
    addPedigree(4, 0, 0);
    const Date day = Date::fromYmd(2024, 8, 1);
    add<ADREP01A>([&](ADREP::Record& r) {
        r.BNOTNUMB = 1;
        r.ANIMNUMB = 2;
        r.CALFDATE = day;
        r.PROGIDEN = "L1";
        r.SIRENUMB = 4;
        r.GDAMNUMB = 4;
    });
    add<ADREP02A>([&](ADOES::Record& r) {
        r.OESNUMB = 1;
        r.ANIMNUMB = 2;
        r.OESDATE = day;
        r.MATDATE = day;
        r.SIRENUMB = 4;
    });
    add<ADREP03A>([&](ADRES::Record& r) {
        r.ANIMNUMB = 2;
        r.RECODATE = day;
        r.RECOTYPE = "N";
        r.SIRENUMB1 = 4;
    });
    struct Case {
        std::uint8_t category;
        ReportColumn lookUp;
    };
    // Each column starts from a number field of its own table and shows the identity of the animal
    // found by it, through the same ADAMDA field that the row's own sire uses. The last case
    // reaches the number through a statistic instead of a record of the walk.
    const Case cases[] = {
        {15, lookUpColumn("ADREP:SIRENUMB", "ADAMDA:IDENNUMB", 2)},
        {16, lookUpColumn("ADOES:SIRENUMB", "ADAMDA:IDENNUMB", 2)},
        {17, lookUpColumn("ADRES:SIRENUMB1", "ADAMDA:IDENNUMB", 2)},
        {1, lookUpColumn("ADOESZ:SIRENUMB", "ADAMDA:IDENNUMB", 2, "RATMATINGREPRODUCTIONSTATISTICS")},
    };
    for (const Case& c : cases) {
        // The sire's column stands both before and after the look-up, and the sort is on the third
        // column, the one after it. Only that one can show whether the look-up left its animal
        // behind in the shared buffer.
        std::vector<ReportColumn> layout = columns({{"ADAMDA:IDENNUMB", 'S'}, {"ADAMD:IDENNUMB", 'S'},
                                                    {"ADAMDA:IDENNUMB", 'S'}}, "N", {3});
        // The second entry of the list above is a placeholder, replaced here by the look-up, which
        // was made for position 2.
        layout[1] = c.lookUp;
        // The explicit this is needed: the new variable's name is already in scope in its own
        // initializer and hides the method.
        const BuiltRows built = this->built(c.category, std::move(layout), {only("E2")});
        ASSERT_EQ(built.rows.size(), 1u) << int(c.category);
        EXPECT_EQ(built.rows[0].cells, (std::vector<std::string>{"E1", "LAMBSIRE", "E1"})) << int(c.category);
        // A sort slice of an identity is 10 characters wide and padded with blanks, so E1 is
        // followed by eight of them.
        EXPECT_EQ(built.rows[0].key.substr(0, 10), "E1        ") << int(c.category);
    }
    // E2 has no genetic dam: the lambing's dam shown beside leaves the dam's
    // cell and sort slice blank.
    std::vector<ReportColumn> layout =
        columns({{"ADAMDB:IDENNUMB", 'S'}, {"ADAMD:IDENNUMB", 'S'}, {"ADAMDB:IDENNUMB", 'S'}, {"ADAMD:IDENNUMB", 'S'}},
                "N", {3, 4});
    // The same trap for the dam, with a parent that is missing: nothing would overwrite the
    // looked-up animal if it were left in the buffer.
    layout[1] = lookUpColumn("ADREP:GDAMNUMB", "ADAMDB:IDENNUMB", 2);
    const BuiltRows built = this->built(15, std::move(layout), {only("E2")});
    ASSERT_EQ(built.rows.size(), 1u);
    EXPECT_EQ(built.rows[0].cells, (std::vector<std::string>{"", "LAMBSIRE", "", "E2"}));
    // The key joins the slices of columns 3 and 4: ten blanks for the missing dam, then E2 padded
    // to ten. The blank slice must keep its width, or E2 would move into the dam's place.
    EXPECT_EQ(built.rows[0].key.substr(0, 20), "          E2        ");
}

TEST_F(Members, ConditionScoresPrintOneRowPerEvaluationInDateOrder)
{
    // The evaluations are stored as May, February, September, so the date order of the rows cannot
    // come from the order of storing.
    for (const auto& [month, score] : {std::pair{5, 35}, std::pair{2, 25}, std::pair{9, 30}})
        add<ADGRW03A>([&](ADACS::Record& r) {
            r.ANIMNUMB = 2;
            r.EVALDATE = Date::fromYmd(2024, month, 1);
            r.CONDSCORE = Decimal::fromUnits(score, 1);
        });
    const auto layout = [] { return columns({{"ADAMD:IDENNUMB", 'S'}, {"ADACS:EVALDATE", 'D'}, {"ADACS:CONDSCORE", 'N'}}); };
    // E1 and E3 have no scores and print nothing.
    EXPECT_EQ(build(20, layout(), {everyAnimal()}), (Rows{{"E2", "01/02/2024", "    2.50"},
                                                          {"E2", "01/05/2024", "    3.50"},
                                                          {"E2", "01/09/2024", "    3.00"}}));
    // The criterion asks for equality with 3.0 (30000). It removes single evaluations, so E2 stays
    // with its September row alone.
    EXPECT_EQ(build(20, layout(), {everyAnimal(), criterion("ADACS:CONDSCORE", 'N', 1, "", 30000, 2)}),
              (Rows{{"E2", "01/09/2024", "    3.00"}}));
}

// These seven tables share the same first two fields, so one loop can fill and check them all by
// field position. Each case names its own table, field prefix and caption, and a member wired to
// another's table would not match.
TEST_F(Members, EveryScoreMemberWalksItsOwnTable)
{
    struct Case {
        std::uint8_t category;
        const TableDecl* table;
        const char* prefix;
        const char* caption;
    };
    for (const Case& c : {Case{11, &ADGRW10A_decl, "ADNDS", "Build and Print Animal Nose Discharge Statistics Report"},
                          Case{12, &ADGRW08A_decl, "ADAFS",
                               "Build and Print Animal Eye Anaemia (Famacha) Statistics Report"},
                          Case{13, &ADGRW11A_decl, "ADJSS", "Build and Print Animal Jaw Soft Swelling Statistics Report"},
                          Case{14, &ADGRW09A_decl, "ADDAG",
                               "Build and Print Animal Tail Soiling (DAG) Statistics Report"},
                          Case{21, &ADGRW04A_decl, "ADARF", "Build and Print Animal Rumen Fill Statistics Report"},
                          Case{22, &ADGRW05A_decl, "ADAFC",
                               "Build and Print Animal Faecal Constituency Statistics Report"},
                          Case{23, &ADGRW06A_decl, "ADAFD", "Build and Print Animal Rumen Faecal Digestibility Report"}}) {
        // Each score table holds the animal first and the evaluation date second.
        TableManager& t = ctx().manager(*c.table);
        // Animal 3 is stored before animal 1 and animal 2 is left out, so the rows E1, E3 show
        // both the order of the walk and that an animal without scores prints nothing.
        for (const std::uint32_t animal : {3u, 1u}) {
            t.clear();
            setFieldValue(*c.table, t.record(), 0, 0, FieldValue{std::int64_t{animal}});
            // The date goes in as its day count, because the value is set through the table's
            // declaration and not through a typed record.
            setFieldValue(*c.table, t.record(), 1, 0, FieldValue{std::int64_t{Date::fromYmd(2024, 4, 1).count()}});
            ASSERT_EQ(t.insert(), 0) << c.prefix;
        }
        const std::string date = std::string(c.prefix) + ":EVALDATE";
        EXPECT_EQ(build(c.category, columns({{"ADAMD:IDENNUMB", 'S'}, {date, 'D'}}), {everyAnimal()}),
                  (Rows{{"E1", "01/04/2024"}, {"E3", "01/04/2024"}}))
            << c.prefix;
        EXPECT_EQ(buildMember(c.category)->caption, c.caption);
    }
}

TEST_F(Members, MastitisPrintsThePassingExaminationsUnderEachActivity)
{
    // The activity of lactation 2 is dated before that of lactation 1, so ordering by date and
    // ordering by lactation give opposite results. The expected rows start with lactation 1, dated
    // in May.
    activity(1, 2, 2, Date::fromYmd(2024, 3, 1));
    activity(2, 2, 1, Date::fromYmd(2024, 5, 1));   // an earlier lactation, of no mastitis
    // The cell counts are 100, 300 and 400, and the criterion below asks for at least 200
    // (2000000). Days 5 and 20 pass, and day 5 comes first although it is stored after day 10.
    for (const auto& [day, count] : {std::pair{10, 100}, std::pair{5, 300}, std::pair{20, 400}})
        add<ADMED01C>([&](ADMAS::Record& r) {
            r.AILNUMB = 1;
            r.MASTDATE = Date::fromYmd(2024, 3, day);
            r.UDDSCC = std::uint16_t(count);
        });
    const auto layout = [] {
        return columns({{"ADAMD:IDENNUMB", 'S'}, {"ADMED:AILDATE", 'D'}, {"ADMAS:MASTDATE", 'D'}});
    };
    // Without an examination criterion: a row per activity, lowest lactation
    // first, the examinations blank.
    EXPECT_EQ(build(9, layout(), {only("E2")}), (Rows{{"E2", "01/05/2024", ""}, {"E2", "01/03/2024", ""}}));
    // Two of three examinations pass: two rows in date order, the activity's
    // cells on the first; the activity without examinations keeps its row.
    EXPECT_EQ(build(9, layout(), {only("E2"), criterion("ADMAS:UDDSCC", 'N', 6, "", 2000000, 2)}),
              (Rows{{"E2", "01/05/2024", ""}, {"E2", "01/03/2024", "05/03/2024"}, {"E2", "", "20/03/2024"}}));
}

// Three levels are walked here: activity, examination and follicle. A level that has no record
// still leaves a row for the level above it, with its own cells blank.
TEST_F(Members, OvaryPrintsTheFolliclesOfEachQualifyingExamination)
{
    activity(1, 3, 2, Date::fromYmd(2024, 1, 15));
    activity(2, 3, 0, Date::fromYmd(2024, 6, 1));   // lactation 0, without examinations
    // The three examinations cover the cases: one with follicles, one without, and one whose two
    // follicles must vanish with it when the criterion removes it.
    ovary(1, 1, Date::fromYmd(2024, 2, 1), 3);
    ovary(2, 1, Date::fromYmd(2024, 4, 1), 0);
    ovary(3, 1, Date::fromYmd(2024, 3, 1), 2);      // fails the examination criterion
    const auto layout = [] {
        return columns({{"ADMED:AILDATE", 'D'}, {"ADOVA:EXAMDATE", 'D'}, {"ADFOL:FOLNUMB", 'N'}, {"ADAMD:IDENNUMB", 'S'}});
    };
    // With no criterion on the examinations, neither they nor their follicles are read, so each
    // activity prints one row. Lactation 0 comes before lactation 2 in spite of its later date.
    EXPECT_EQ(build(10, layout(), {only("E3")}), (Rows{{"01/06/2024", "", "", "E3"}, {"15/01/2024", "", "", "E3"}}));
    // Not equal to 3 keeps examinations 1 and 2. The activity's date repeats on all follicle rows
    // of the first examination and is blank from the second one on, while an examination's date
    // shows only on its first row.
    EXPECT_EQ(build(10, layout(), {only("E3"), criterion("ADOVA:OVANUMB", 'N', 4, "", 30000, 2)}),
              (Rows{{"01/06/2024", "", "", "E3"},
                    {"15/01/2024", "01/02/2024", "   11.00", "E3"},
                    {"15/01/2024", "", "   12.00", "E3"},
                    {"15/01/2024", "", "   13.00", "E3"},
                    {"", "01/04/2024", "", "E3"}}));
}

TEST_F(Members, MassAndHeightPrintEachPassingMeasurement)
{
    for (const int month : {7, 3}) {
        add<ADGRW01A>([&](ADAWS::Record& r) {
            r.ANIMNUMB = 1;
            r.MEASDATE = Date::fromYmd(2024, month, 1);
            // The weight is ten times the month, so July gives 70.0 and March gives 30.0, and each
            // cell tells its month.
            r.WEIGHT = Decimal::fromUnits(month * 100, 1);
        });
        add<ADGRW02A>([&](ADAHS::Record& r) {
            r.ANIMNUMB = 3;
            r.MEASDATE = Date::fromYmd(2024, month, 1);
        });
    }
    const auto mass = [] { return columns({{"ADAMD:IDENNUMB", 'S'}, {"ADAWS:WEIGHT", 'N'}}, "A"); };
    // July is stored first, yet the March weight must be the first row. The layout asks for an
    // average, but the totals hold the plain sum, 30 + 70 = 100, or 1000000 units.
    BuiltRows rows = built(18, mass(), {everyAnimal()});
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0].cells, (std::vector<std::string>{"E1", "   30.00"}));
    EXPECT_EQ(rows.totals.sums[1], Decimal::fromUnits(1000000, 4));
    EXPECT_EQ(build(18, mass(), {everyAnimal(), criterion("ADAWS:WEIGHT", 'N', 3, "", 500000, 2)}),
              (Rows{{"E1", "   70.00"}}));
    // The heights belong to E3 and the weights to E1, so rows for the wrong animal would show that
    // one member had read the other's table.
    EXPECT_EQ(build(19, columns({{"ADAMD:IDENNUMB", 'S'}, {"ADAHS:MEASDATE", 'D'}}), {everyAnimal()}),
              (Rows{{"E3", "01/03/2024"}, {"E3", "01/07/2024"}}));
}

TEST_F(Members, TwoRecommendationsOfOneDayPrintTheirOwnSires)
{
    const Date day = Date::fromYmd(2024, 9, 1);
    // The two records share animal and date and differ in type and sire. A walk that found its
    // place again by animal and date alone could print one of them twice.
    for (const auto& [type, sire] : {std::pair{"N", 1u}, std::pair{"F", 3u}})
        add<ADREP03A>([&](ADRES::Record& r) {
            r.RECOTYPE = type;
            r.ANIMNUMB = 2;
            r.RECODATE = day;
            r.SIRENUMB1 = sire;
        });
    const auto rows = build(17, columns({{"ADRES:RECOTYPE", 'S'}, {"ADRES:SIRENUMB1", 'N'}}), {everyAnimal()});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0], rows[1]);
    // The order of the two types is left open: each row is checked by its own type, N with sire 1
    // and F with sire 3.
    for (const auto& row : rows) EXPECT_EQ(row[1], row[0] == "N" ? "    1.00" : "    3.00") << row[0];
}

TEST_F(Members, ReproductionWalksTheCurrentLactationUnlessACriterionNamesIt)
{
    // A fatal failure inside a helper ends only the helper, so the wrapper is needed to stop this
    // test when the heats could not be stored.
    ASSERT_NO_FATAL_FAILURE(heatInEachLactation(2, 3));
    const auto layout = [] { return columns({{"ADOES:LACTNUMB", 'N'}}); };
    EXPECT_EQ(build(16, layout(), {only("E2")}), (Rows{{"    3.00"}}));
    // At least 0 holds for each lactation and removes nothing. Merely naming the lactation field
    // widens the walk from the current lactation, 3, to all three.
    EXPECT_EQ(build(16, layout(), {only("E2"), criterion("ADOES:LACTNUMB", 'N', 6, "", 0, 2)}),
              (Rows{{"    1.00"}, {"    2.00"}, {"    3.00"}}));
    EXPECT_EQ(build(16, layout(), {only("E2"), criterion("ADOES:LACTNUMB", 'N', 1, "", 20000, 2)}), (Rows{{"    2.00"}}));
}

TEST_F(Members, UserCodesPrintEveryPassingCodeWithItsTotals)
{
    for (const std::uint16_t n : {30, 10, 20})
        add<GUSER01A>([&](GUUCD::Record& r) {
            r.UCNUMBER = n;
            r.CATEGORY = "ZZZ";
            r.USERCODE = std::to_string(n);
        });
    // This code lies outside the selected category. Its large number would spoil both the sum and
    // the average if the criterion were applied only to the printed rows.
    add<GUSER01A>([](GUUCD::Record& r) {
        r.UCNUMBER = 9999;
        r.CATEGORY = "ZZY";
    });
    for (const std::string total : {"S", "A"}) {
        std::vector<ReportColumn> c = columns({{"GUUCD:USERCODE", 'S'}, {"GUUCD:UCNUMBER", 'N'}, {"ADAMD:IDENNUMB", 'S'}},
                                              total);
        // The column list is copied here, not moved, because the totals below are worked out from
        // the same list. The animal's identity stays blank, as this category walks no animals.
        BuiltRows rows = built(29, c, {criterion("GUUCD:CATEGORY", 'S', 1, "ZZZ", 0, 1)});
        ASSERT_EQ(rows.rows.size(), 3u);
        EXPECT_EQ(rows.rows[0].cells, (std::vector<std::string>{"10", "   10.00", ""}));
        TotalStrings strings;
        // The number of rows is the divisor for an average column: the sum 60 is printed as it is
        // for S and as 60 / 3 = 20 for A.
        AverageNumericFields(ctx(), c, rows.rows.size(), rows.totals, strings);
        EXPECT_EQ(strings[1], total == "S" ? "     60.00" : "     20.00");
    }
}

TEST_F(Members, DispensaryPurchasesShowTheirItemAndCountWithoutIt)
{
    add<GUSER02B>([](GUDID::Record& r) {
        r.DPENNUMB = 5;
        r.DPENDESC = "Drench";
    });
    const Date day = Date::fromYmd(2024, 2, 2);
    // Item 8 has no record in the item table, and item 5 is bought twice on one day. All three
    // purchases must keep their rows, the last with an empty description.
    for (const auto& [item, packs] : {std::pair{5u, 1}, std::pair{5u, 2}, std::pair{8u, 3}})
        add<GUSER02C>([&](GUDIP::Record& r) {
            r.DPENNUMB = item;
            r.PURDATE = day;
            r.NUMBPACK = std::uint16_t(packs);
        });
    std::vector<ReportColumn> c = columns({{"GUDIP:NUMBPACK", 'N'}});
    GDFLD::Record item = catalogued("GUDIP:DPENNUMB", 'S');
    // The column is declared on the purchase's item number, but this related field makes it show
    // the item's description instead.
    item.EXPRELFLD = "GUDID:DPENDESC";
    GUSRD::Record stored;
    stored.PICTURE = "@s14";
    stored.PRTWIDTH = 14;
    c.push_back(makeColumn(stored, item, tableOf("GUDIP:DPENNUMB"), 2));
    EXPECT_EQ(build(26, std::move(c), {criterion("GUDIP:NUMBPACK", 'N', 3, "", 0, 1)}),
              (Rows{{"    1.00", "Drench"}, {"    2.00", "Drench"}, {"    3.00", ""}}));
}

TEST_F(Members, EveryCategoryHasItsMember)
{
    for (std::uint8_t category = 1; category <= 29; ++category) {
        const BuildMember* m = buildMember(category);
        // The check is fatal because the pointer is used right after it. The cast makes a failure
        // print the category as a number, since an 8-bit value would print as a character.
        ASSERT_NE(m, nullptr) << int(category);
        char procedure[32];
        // The number is padded to three digits, so category 7 gives BldPrtUserDefRep007. That is
        // 19 characters and fits the buffer with its end mark.
        std::snprintf(procedure, sizeof procedure, "BldPrtUserDefRep%03d", category);
        EXPECT_EQ(m->procedure, procedure);
    }
    // Category 29 is the last one, and a number past it must give null instead of a neighbouring
    // entry.
    EXPECT_EQ(buildMember(30), nullptr);
}

TEST_F(Members, EachOneTableMemberWalksItsTableAndNotTheAnimals)
{
    struct Case {
        std::uint8_t category;
        const TableDecl* table;
        const char* number;   // the table's own number, its first field
    };
    for (const Case& c : {Case{24, &GUSER02A_decl, "GUAHA:AHNUMBER"}, Case{25, &GUSER02B_decl, "GUDID:DPENNUMB"},
                          Case{27, &HDATA06A_decl, "HDPGT:GROUPNUMB"}, Case{28, &HDATA07A_decl, "HDFGT:GROUPNUMB"},
                          Case{29, &GUSER01A_decl, "GUUCD:UCNUMBER"}}) {
        TableManager& t = ctx().manager(*c.table);
        t.clear();
        // The number is written by position, which relies on it being the table's first field. The
        // criterion below selects it as 7770000 ten-thousandths, so other records of the table
        // cannot add rows.
        setFieldValue(*c.table, t.record(), 0, 0, FieldValue{std::int64_t{777}});
        ASSERT_EQ(t.insert(), 0) << c.number;
        // The flock holds three animals, so a member that walked them would repeat the record or
        // fill the identity. One row with a blank identity rules out both.
        EXPECT_EQ(build(c.category, columns({{c.number, 'N'}, {"ADAMD:IDENNUMB", 'S'}}),
                        {criterion(c.number, 'N', 1, "", 7770000, 1)}),
                  (Rows{{"  777.00", ""}}))
            << c.number;
    }
}

TEST_F(Members, ASortColumnOfALevelTheRowDoesNotCarryTakesABlankSlice)
{
    transaction(1, 2, Date::fromYmd(2024, 3, 1));
    transaction(2, 2, Date::fromYmd(2024, 1, 1));
    reason(1, 7);
    // The row of transaction 2 carries no reason, so its reason's slice is
    // blank, not the 7 that transaction 1's walk left in the buffer.
    BuiltRows rows = built(5, columns({{"ADHIS:HISNUMB", 'N'}, {"ADCUL:CULLREASON", 'N'}}, "N", {1, 2}),
                           {only("E2"), criterion("ADCUL:CULLREASON", 'N', 3, "", 0, 2)});
    ASSERT_EQ(rows.rows.size(), 2u);
    // Transaction 2 is the earlier one, so its row comes first and is the one without a reason.
    EXPECT_EQ(rows.rows[0].cells[0], "    2.00");
    // Each slice is 10 characters wide, so the reason's slice starts at position 10, after that of
    // the transaction number.
    EXPECT_EQ(rows.rows[0].key.substr(10, 10), std::string(10, ' '));
    EXPECT_NE(rows.rows[1].key.substr(10, 10), std::string(10, ' '));
}

TEST_F(Members, AReadOfTheWalkThatFailsEndsTheReport)
{
    transaction(1, 2, Date::fromYmd(2024, 3, 1));
    // The table is dropped only after a record was stored in it, so the failure comes from the
    // walk's read and not from the set-up.
    ASSERT_EQ(db().exec("DROP TABLE " + db().storeTable(ADHIS01A::decl()).qualifiedName()), 0);
    // A failed read must not look like the end of the records, which would give a report with no
    // rows. It has to leave the build as an exception, with the message already sent to the port.
    EXPECT_THROW(build(5, columns({{"ADHIS:TRNDATE", 'D'}}), {everyAnimal()}), ProcedureHalted);
    EXPECT_NE(port_.lastMessage().text.find("Unable to Read Historical Header Record"), std::string::npos);
}

}  // namespace
}  // namespace vlk::test
