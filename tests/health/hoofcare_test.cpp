// The hoof-care forms on a real data set: a trimming with its examined claws
// stored in one write scope (no technician being none), the claw blocks'
// lock, a change that rewrites the findings and a failure of its last
// write, the trim date's rules; the finding form that stamps its header only
// once the finding is stored; and what the browse and view read.
#include "health/hoofcare.h"

#include "dictionary/globals.h"
#include "health/hoofcarebrowse.h"
#include "health/hoofdetail.h"
#include "healthfixture.h"
#include "runtime/procedurehalted.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

using namespace vlk::health;

class HoofCareTest : public HealthTest {
protected:
    std::size_t claw(std::string_view foot, std::string_view id) { return *screenIndex(foot, id); }
    // A trimming of the ewe on `date` with two claws examined: the left front
    // inner with foot rot, severe, in zones 0 and 3; the right rear outer bare.
    HoofCareForm trimming(Date date = day(2024, 3, 5))
    {
        auto form = openHoofCare(ctx(), Request::Insert, kEwe, 0, port_);
        EXPECT_TRUE(form);
        HoofCareForm f = form ? *form : HoofCareForm{};
        f.rec.TRIMDATE = date;
        setClawExamined(f, claw("LF", "I"), true);
        EXPECT_TRUE(acceptDiagnosis(ctx(), f, claw("LF", "I"), 0, codeNumber("HCDC", "002")));
        f.claws[claw("LF", "I")].severities[0] = "3";
        f.claws[claw("LF", "I")].zones[zoneIndex(0)] = 1;
        f.claws[claw("LF", "I")].zones[zoneIndex(3)] = 1;
        setClawExamined(f, claw("RR", "O"), true);
        return f;
    }
    int okAndSave(HoofCareForm& f)
    {
        const HoofOutcome outcome = hoofCareOkChecks(ctx(), f, port_);
        EXPECT_TRUE(outcome.passed) << lastText();
        return outcome.passed ? saveHoofCare(ctx(), f, "owner") : -1;
    }
};

TEST_F(HoofCareTest, ATrimmingIsStoredWithItsExaminedClawsAndNoTechnicianIsNone)
{
    HoofCareForm form = trimming();
    EXPECT_EQ(hoofCareCaption(form), "Add Hoof Trim Record(s) for: EWE-10 - Bella");
    EXPECT_EQ(form.rec.HOPRNUMB, 0);
    ASSERT_EQ(okAndSave(form), 0);
    const auto headers = trimmingsOf(ctx(), kEwe);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].HHNUMB, 1u);
    EXPECT_EQ(headers[0].HOPRNUMB, 0);
    EXPECT_EQ(clip(headers[0].USERNAME), "owner");
    // The browse lists them as added, the view by foot and claw.
    const auto added = findingsOf(ctx(), 1, false);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].FOOTID, "LF");
    EXPECT_EQ(added[0].DIAGNOSIS1, codeNumber("HCDC", "002"));
    EXPECT_EQ(added[0].SEVERITY1, "3");
    EXPECT_EQ(added[0].SEVERITY2, "N");
    EXPECT_EQ(zoneFlag(added[0], 0), 1);
    EXPECT_EQ(added[0].CLAWZONE[12], 1);
    EXPECT_EQ(zoneFlag(added[0], 3), 1);
    EXPECT_EQ(zoneFlag(added[0], 12), 0);
    EXPECT_EQ(added[1].FOOTID, "RR");
    EXPECT_EQ(added[1].DIAGNOSIS1, 0);

    // A second trimming on that day is refused; one with a technician who
    // does not trim, too.
    HoofCareForm again = trimming();
    EXPECT_EQ(hoofCareOkChecks(ctx(), again, port_).focus.field, HoofField::TrimDate);
    EXPECT_EQ(lastText(), "There is Already a Hoof Trimming Record\rfor this Animal on the Supplied Trim Date");
    EXPECT_EQ(port_.lastMessage().caption, "Warning...");
    again.rec.TRIMDATE = day(2024, 3, 6);
    EXPECT_EQ(acceptTechnician(ctx(), again, 2, port_), HoofField::Technician);
    EXPECT_EQ(lastText(), "This Operator does not have the Hoof Trim Responsibility");
    EXPECT_EQ(acceptTechnician(ctx(), again, kVet, port_), HoofField::None);
    ASSERT_EQ(okAndSave(again), 0);
    EXPECT_EQ(trimmingsOf(ctx(), kEwe).front().TRIMDATE, day(2024, 3, 6));  // latest first
    expectNothingShownInTransaction();
}

TEST_F(HoofCareTest, AChangeRewritesTheFindingsOfTheExaminedClaws)
{
    HoofCareForm form = trimming();
    ASSERT_EQ(okAndSave(form), 0);
    auto change = openHoofCare(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(change);
    EXPECT_EQ(hoofCareCaption(*change), "Edit Hoof Trim Record(s) for: EWE-10 - Bella");
    const ClawBlock& loaded = change->claws[claw("LF", "I")];
    EXPECT_TRUE(loaded.examined);
    EXPECT_EQ(loaded.diagnoses[0].code, "002");
    EXPECT_EQ(loaded.severities[0], "3");
    EXPECT_EQ(loaded.zones[zoneIndex(0)], 1);
    EXPECT_FALSE(change->claws[claw("LF", "O")].examined);

    // Unticked, the right rear claw's finding goes; a severity beside no
    // code goes back to "N".
    setClawExamined(*change, claw("RR", "O"), false);
    setClawExamined(*change, claw("LR", "I"), true);
    change->claws[claw("LR", "I")].severities[1] = "2";
    ASSERT_EQ(okAndSave(*change), 0);
    const auto findings = findingsOf(ctx(), 1, true);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].FOOTID, "LF");
    EXPECT_EQ(findings[0].SEVERITY1, "3");
    EXPECT_EQ(findings[1].FOOTID, "LR");
    EXPECT_EQ(findings[1].SEVERITY2, "N");

    // Locking a block blanks it; ticking it again brings nothing back.
    setClawExamined(*change, claw("LF", "I"), false);
    setClawExamined(*change, claw("LF", "I"), true);
    EXPECT_EQ(change->claws[claw("LF", "I")].diagnoses[0].number, 0);
    EXPECT_EQ(change->claws[claw("LF", "I")].zones[zoneIndex(0)], 0);
}

// The last finding's insert fails: the header and its findings stay as they were.
TEST_F(HoofCareTest, AFailedLastWriteLeavesTheTrimmingAsItWas)
{
    HoofCareForm form = trimming();
    ASSERT_EQ(okAndSave(form), 0);
    auto change = openHoofCare(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(change);
    ASSERT_EQ(acceptTechnician(ctx(), *change, kVet, port_), HoofField::None);
    ASSERT_TRUE(hoofCareOkChecks(ctx(), *change, port_).passed);
    RefusedWrite refused(db(), "INSERT", "ADMED11B", "NEW.FOOTID = 'RR'");
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(saveHoofCare(ctx(), *change, "clerk"), ProcedureHalted);
    const auto headers = trimmingsOf(ctx(), kEwe);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].HOPRNUMB, 0);
    EXPECT_EQ(clip(headers[0].USERNAME), "owner");
    EXPECT_EQ(findingsOf(ctx(), 1, false).size(), 2u);
}

TEST_F(HoofCareTest, TheTrimDateFollowsTheAnimalsLife)
{
    HoofCareForm form = trimming(Date::today().addDays(1));
    EXPECT_EQ(acceptTrimDate(ctx(), form, port_), HoofField::TrimDate);
    EXPECT_EQ(lastText(), "The Hoof Trimming Date Cannot be a Date in the Future");
    form.rec.TRIMDATE = day(2020, 4, 1);  // her birth
    EXPECT_EQ(acceptTrimDate(ctx(), form, port_), HoofField::TrimDate);
    EXPECT_EQ(lastText(), "The Hoof Trimming Date Cannot be Before the Animal was Born");
    form.rec.TRIMDATE = day(2020, 4, 2);
    EXPECT_EQ(acceptTrimDate(ctx(), form, port_), HoofField::None);
    form.rec.TRIMDATE = Date::today();
    EXPECT_EQ(acceptTrimDate(ctx(), form, port_), HoofField::None);
    EXPECT_FALSE(acceptDiagnosis(ctx(), form, 0, 0, codeNumber("UQTC", "001")));
    EXPECT_FALSE(openHoofCare(ctx(), Request::Change, kEwe, 0, port_));
}

// A change may move the date, but not out of the animal's life; the date it
// keeps as stored is not judged again.
TEST_F(HoofCareTest, AChangedTrimDateStaysInTheAnimalsLife)
{
    HoofCareForm form = trimming();
    ASSERT_EQ(okAndSave(form), 0);
    auto change = openHoofCare(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(change);
    const struct {
        Date date;
        HoofField refused;
        std::string_view text;
    } cases[] = {
        {Date::today().addDays(1), HoofField::TrimDate, "The Hoof Trimming Date Cannot be a Date in the Future"},
        {day(2020, 4, 1), HoofField::TrimDate, "The Hoof Trimming Date Cannot be Before the Animal was Born"},
        {day(2020, 3, 1), HoofField::TrimDate, "The Hoof Trimming Date Cannot be Before the Animal was Born"},
        {Date::today(), HoofField::None, ""},
        {day(2024, 3, 5), HoofField::None, ""},  // as stored
    };
    for (const auto& c : cases) {
        const std::size_t told = port_.messages().size();
        change->rec.TRIMDATE = c.date;
        EXPECT_EQ(acceptTrimDate(ctx(), *change, port_), c.refused) << c.date.count();
        EXPECT_EQ(port_.messages().size() > told ? lastText() : std::string(), c.text) << c.date.count();
    }
    change->rec.TRIMDATE = Date::today().addDays(30);
    EXPECT_FALSE(hoofCareOkChecks(ctx(), *change, port_).passed);
    EXPECT_EQ(trimmingsOf(ctx(), kEwe).at(0).TRIMDATE, day(2024, 3, 5));
}

// A trimming is listed by its date: OK asks for one, naming it, and stores nothing.
TEST_F(HoofCareTest, AnUndatedTrimmingIsAskedForItsDate)
{
    HoofCareForm form = trimming(Date());
    const HoofOutcome outcome = hoofCareOkChecks(ctx(), form, port_);
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.focus.field, HoofField::TrimDate);
    EXPECT_EQ(lastText(), "A value is required for: Trim Date");
    EXPECT_TRUE(trimmingsOf(ctx(), kEwe).empty());

    // Nor may a change take the date away.
    form.rec.TRIMDATE = day(2024, 3, 5);
    ASSERT_EQ(okAndSave(form), 0);
    auto change = openHoofCare(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(change);
    change->rec.TRIMDATE = Date();
    EXPECT_EQ(hoofCareOkChecks(ctx(), *change, port_).focus.field, HoofField::TrimDate);
    EXPECT_EQ(lastText(), "A value is required for: Trim Date");
}

TEST_F(HoofCareTest, AFindingStampsItsHeaderOnlyOnceItIsStored)
{
    HoofCareForm form = trimming();
    ASSERT_EQ(okAndSave(form), 0);
    EXPECT_FALSE(openHoofDetail(ctx(), Request::Insert, kEwe, 0, "", "", port_));
    auto detail = openHoofDetail(ctx(), Request::Insert, kEwe, 1, "", "", port_);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->trimDate, day(2024, 3, 5));
    EXPECT_EQ(hoofDetailCaption(*detail), "Add a Hoof Trim Record for: EWE-10 - Bella");
    // What OK cannot do without is asked for by its name.
    EXPECT_EQ(hoofDetailOkChecks(ctx(), *detail, port_).focus, DetailField::Foot);
    EXPECT_EQ(lastText(), "A value is required for: Foot Identity");
    detail->foot = "LR";
    EXPECT_EQ(hoofDetailOkChecks(ctx(), *detail, port_).focus, DetailField::Claw);
    EXPECT_EQ(lastText(), "A value is required for: Claw Identity");

    // A claw that has its finding already is refused, both choices cleared.
    detail->foot = "LF";
    detail->claw = "I";
    EXPECT_FALSE(acceptFootAndClaw(ctx(), *detail, port_));
    EXPECT_EQ(lastText(), "There is Already a Record for the Foot & Claw");
    EXPECT_TRUE(detail->foot.empty());

    // The finding's own write fails: the header keeps its stamp.
    detail->foot = "RF";
    detail->claw = "O";
    EXPECT_FALSE(acceptDetailDiagnosis(ctx(), *detail, 0, codeNumber("UQTC", "001")));
    ASSERT_TRUE(acceptDetailDiagnosis(ctx(), *detail, 0, codeNumber("HCDC", "001")));
    detail->severities[0] = "1";
    detail->zones[zoneIndex(0)] = 1;
    ASSERT_TRUE(hoofDetailOkChecks(ctx(), *detail, port_).passed);
    refuseInsertsInto("ADMED11B");
    EXPECT_NE(saveHoofDetail(ctx(), *detail, "clerk"), 0);
    EXPECT_EQ(clip(trimmingsOf(ctx(), kEwe)[0].USERNAME), "owner");
    EXPECT_EQ(findingsOf(ctx(), 1, false).size(), 2u);

    liftRefusals();
    ASSERT_EQ(saveHoofDetail(ctx(), *detail, "clerk"), 0);
    EXPECT_EQ(clip(trimmingsOf(ctx(), kEwe)[0].USERNAME), "clerk");
    EXPECT_TRUE(detail->foot.empty());  // ready for the next claw
    EXPECT_EQ(detail->severities[0], "N");
    const auto findings = findingsOf(ctx(), 1, true);
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[1].FOOTID, "RF");
    EXPECT_EQ(findings[1].SEVERITY1, "1");
    EXPECT_EQ(zoneFlag(findings[1], 0), 1);

    // A change keeps its foot and claw; a delete leaves the stamp alone.
    auto change = openHoofDetail(ctx(), Request::Change, kEwe, 1, "RF", "O", port_);
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->footAndClawFixed());
    EXPECT_EQ(change->diagnoses[0].code, "001");
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteHoofDetail(ctx(), users(), deletesBy(hoofCareBrowseRights(), "Delete Detail"), 1, "RF", "O"),
              Response::Completed);
    EXPECT_EQ(findingsOf(ctx(), 1, false).size(), 2u);
    EXPECT_EQ(clip(trimmingsOf(ctx(), kEwe)[0].USERNAME), "clerk");
    // The header goes with its findings.
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteHoofCare(ctx(), users(), deletesBy(hoofCareBrowseRights(), "Delete Header"), 1),
              Response::Completed);
    EXPECT_TRUE(findingsOf(ctx(), 1, false).empty());
    expectNothingShownInTransaction();
}

TEST(HoofDetailTab, TabGoesToTheSeverityOfAFilledDiagnosisElseOn)
{
    using K = DetailStop::Kind;
    HoofDetailForm form;
    form.diagnoses[0].number = 7;  // only the first row holds a diagnosis
    EXPECT_EQ(tabFromDiagnosis(form, 0, true), (DetailStop{K::Severity, 0}));
    EXPECT_EQ(tabFromDiagnosis(form, 1, true), (DetailStop{K::Diagnosis, 2}));
    EXPECT_EQ(tabFromDiagnosis(form, 2, true), (DetailStop{K::ZoneZero, 0}));
    EXPECT_EQ(tabFromDiagnosis(form, 0, false), (DetailStop{K::Claw, 0}));
    EXPECT_EQ(tabFromDiagnosis(form, 1, false), (DetailStop{K::Severity, 0}));
    EXPECT_EQ(tabFromDiagnosis(form, 2, false), (DetailStop{K::Diagnosis, 1}));
}

// Another station deletes the ewe with her trimming while a finding of it
// is open: OK writes no finding and says the record was deleted.
TEST_F(HoofCareTest, AFindingOfATrimmingAnotherStationDeletedWritesNothing)
{
    HoofCareForm form = trimming();
    ASSERT_EQ(okAndSave(form), 0);
    auto detail = openHoofDetail(ctx(), Request::Insert, kEwe, 1, "", "", port_);
    ASSERT_TRUE(detail);
    detail->foot = "RF";
    detail->claw = "O";
    ASSERT_TRUE(acceptDetailDiagnosis(ctx(), *detail, 0, codeNumber("HCDC", "001")));
    detail->severities[0] = "1";
    ASSERT_TRUE(hoofDetailOkChecks(ctx(), *detail, port_).passed);
    {
        auto header = ctx().access<dict::ADMED11A>();
        header->clear();
        header.rec().HHNUMB = 1;
        ASSERT_EQ(header->fetch(dict::ADHCH::HHNUMBK), 0);
        ASSERT_EQ(header->remove(), 0);
    }
    const auto before = findingsOf(ctx(), 1, false).size();
    port_.clear();
    EXPECT_NE(saveHoofDetail(ctx(), *detail, "clerk"), 0);
    EXPECT_EQ(findingsOf(ctx(), 1, false).size(), before);
    EXPECT_NE(port_.lastMessage().text.find(std::string(RecordDeletedText)), std::string::npos) << lastText();
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
}

TEST_F(HoofCareTest, TheViewKeepsTheAnimalItWasOpenedFor)
{
    EXPECT_FALSE(openHoofCareView(ctx(), 0, port_));
    for (const std::uint32_t animal : {kEwe, kRam}) {
        auto t = ctx().access<dict::ADMED11A>();
        t->clear();
        t.rec().HHNUMB = animal;
        t.rec().ANIMNUMB = animal;
        t.rec().TRIMDATE = Date::fromYmd(2024, 5, 1);
        t.rec().HOPRNUMB = kVet;
        ASSERT_EQ(t->insert(), 0);
    }
    dict::GBL.ANIMNUMB = kEwe;
    auto view = openHoofCareView(ctx(), dict::GBL.ANIMNUMB, port_);
    ASSERT_TRUE(view);
    // Another window hands the ram over meanwhile: the view still reads the ewe's.
    dict::GBL.ANIMNUMB = kRam;
    EXPECT_EQ(view->caption, "View Hoof Care Statistics for: EWE-10 - Bella");
    EXPECT_EQ(view->animal, kEwe);
    const auto trimmings = trimmingsOf(ctx(), view->animal);
    ASSERT_EQ(trimmings.size(), 1u);
    EXPECT_EQ(trimmings[0].ANIMNUMB, kEwe);
    dict::GBL.ANIMNUMB = 0;
    const auto conditions = hoofCareConditions(false, view->animal);
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_EQ(conditions[0].field, dict::ADHCH::ANIMNUMB.index);
    EXPECT_EQ(std::get<std::int64_t>(conditions[0].value), kEwe);
    EXPECT_EQ(hoofCareList(true, true).order.index, dict::ADHCD::HHNUMBFOOTCLAWIDK.index);
    EXPECT_EQ(hoofCareList(true, false).order.index, dict::ADHCD::HHNUMBK.index);
}

}  // namespace
}  // namespace vlk::test
