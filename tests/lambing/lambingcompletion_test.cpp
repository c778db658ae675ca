// Completing lambings on a fixture flock: a single lamb with the dam's
// counters, dry date, measurements and sire recommendations; twins of an
// embryo transfer with their composition; everything or nothing written; a
// change; two processes completing lambings at once, and a lambing of a dam
// another station lambed meanwhile.
#include "lambing/lambingcompletion.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "lambingfixture.h"
#include "lambing/multilambform.h"
#include "runtime/procedurehalted.h"
#include "support/otherstation.h"
#include "support/samerecord.h"
#include "support/secondstation.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::lambing;

class CompletionTest : public LambingTest {
protected:
    void addRecommendation(std::uint32_t ewe, const std::string& type, Date on)
    {
        auto r = ctx().access<dict::ADREP03A>();
        r->clear();
        r.rec().ANIMNUMB = ewe;
        r.rec().RECOTYPE = type;
        r.rec().RECODATE = on;
        r.rec().SIRENUMB1 = kRam;
        ASSERT_EQ(r->insert(), 0);
    }
    void clearRecommendationsAtLambing()
    {
        auto p = ctx().access<dict::GDATA03A>();
        p->clear();
        p->setPhysicalOrder();
        ASSERT_EQ(p->next(), 0);
        p.rec().CLRNSRFLAG = 1;
        ASSERT_EQ(p->update(), 0);
    }
    OkOutcome ok(LambingForm& form) { return lambingOkChecks(ctx(), form, port_); }

    // A further lamb captured through the form's Multiple Lambs list.
    static void addTwin(DataContext& context, ScriptedWindows& windows, UserPort& port, LambingForm& form,
                        const std::string& identity, const std::string& gender)
    {
        const ListOutcome button = multiLambButton(context, form, port, ListButton::Insert, 0);
        ASSERT_TRUE(button.handOver.has_value());
        auto twin = openMultiLamb(context, Request::Insert, *button.handOver, 0, "L", port);
        ASSERT_TRUE(twin.has_value());
        ASSERT_TRUE(acceptMultiFlock(context, windows, *twin, port).passed);
        type(twin->LOC.GEN, gender);
        ASSERT_TRUE(acceptMultiCode(context, windows, *twin, port, MultiField::Gender).passed);
        type(twin->LOC.REQ, "002");
        ASSERT_TRUE(acceptMultiCode(context, windows, *twin, port, MultiField::ReqCode).passed);
        twin->rec.PROGIDEN = identity;
        ASSERT_TRUE(multiLambOkChecks(context, *twin, port).passed) << identity;
        ASSERT_EQ(saveMultiLamb(context, *twin), 0);
        adoptMultiLamb(form, *twin);
    }
};

TEST_F(CompletionTest, ASingleLambGetsItsRecordsAndTheDamHerNewLactation)
{
    addMating(kMating, matingDay(), kRam);
    clearRecommendationsAtLambing();
    addRecommendation(kEwe, "N", lambDay().addDays(-20));
    addRecommendation(kEwe, "N", lambDay().addDays(3));
    addRecommendation(kEwe, "F", lambDay().addDays(-20));
    // A height of the dam on the lambing's date already: written over.
    auto h = ctx().access<dict::ADGRW02A>();
    h->clear();
    h.rec().ANIMNUMB = kEwe;
    h.rec().MEASDATE = lambDay();
    h.rec().HEIGHT = 70;
    ASSERT_EQ(h->insert(), 0);

    ScriptedWindows windows;
    LambingForm form = newLambing(ctx(), windows, port_, "L-001");
    EXPECT_EQ(form.rec.GESTATION, 147);
    EXPECT_EQ(form.rec.LACTNUMB, 3);
    EXPECT_EQ(clip(form.rec.BRDCODE), "DOP");
    form.rec.DAMHEIGHT = 72;
    ASSERT_TRUE(acceptMeasurement(ctx(), form, MeasureRow::DamHeight).passed);
    form.rec.BRTMASS = Decimal::fromUnits(45, 1);
    ASSERT_TRUE(acceptMeasurement(ctx(), form, MeasureRow::LambMass).passed);
    form.rec.PROGELTNUMB = "LAMBTAG";
    const OkOutcome checked = ok(form);
    ASSERT_TRUE(checked.passed) << lastText() << " focus " << static_cast<int>(checked.focus);
    ASSERT_EQ(completeLambing(ctx(), form, "owner", port_), 0);
    expectNothingShownInTransaction();

    const auto saved = lambing(form.rec.BNOTNUMB);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->BNOTNUMB, 1u);
    EXPECT_TRUE(clip(saved->PROGELTNUMB).empty());
    EXPECT_TRUE(clip(saved->DAMELTNUMB).empty());
    EXPECT_EQ(clip(saved->USERNAME), "owner");
    ASSERT_NE(saved->PROGNUMB, 0u);
    const dict::ADAMD::Record lamb = stored(saved->PROGNUMB);
    EXPECT_EQ(clip(lamb.IDENNUMB), "L-001");
    EXPECT_EQ(lamb.BRTDATE, lambDay());
    EXPECT_EQ(clip(lamb.BRDCODE), "DOP");
    EXPECT_EQ(clip(lamb.ELTNUMB), "LAMBTAG");
    EXPECT_EQ(lamb.GENDER, codeNumber("GENC", "001"));
    EXPECT_EQ(lamb.REGSTATUS, codeNumber("REGC", "004"));
    EXPECT_EQ(lamb.HBSECTION, codeNumber("SECC", "999", "DOP"));
    EXPECT_EQ(lamb.NUMBSIBL, 1);
    EXPECT_EQ((pedigree(lamb.ANIMNUMB)), (std::array<std::uint32_t, 3>{kRam, kEwe, 0}));
    EXPECT_EQ(composition(lamb.ANIMNUMB), (std::vector<std::pair<std::string, std::string>>{{"DOP", "100.0000"}}));

    const dict::ADAMD::Record dam = stored(kEwe);
    EXPECT_EQ(dam.LACTNUMB, 3);
    EXPECT_EQ(dam.LASTCALFDATE, lambDay());
    EXPECT_EQ(dam.PREGSTATUS, 0);
    EXPECT_EQ(dam.NUMBPROG, 1);
    EXPECT_EQ(dam.LACTSTATUS, 1);
    EXPECT_EQ(dam.PROJDRYDATE, lambDay().addDays(180));
    EXPECT_EQ(clip(dam.ELTNUMB), "DAMTAG");
    EXPECT_EQ(stored(kRam).NUMBPROG, 1);
    EXPECT_EQ(stored(kRam).FERTSTATUS, 1);
    // The normal recommendation up to the lamb date went; the later one and the flushing one stay.
    EXPECT_EQ(rowsOf<dict::ADREP03A>(), 2);
    h->clear();
    h.rec().ANIMNUMB = kEwe;
    h.rec().MEASDATE = lambDay();
    ASSERT_EQ(h->fetch(dict::ADAHS::ANIMNUMBMEASDATEK), 0);
    EXPECT_EQ(h.rec().HEIGHT, 72);
    EXPECT_EQ(rowsOf<dict::ADGRW01A>(), 1);  // the lamb's birth mass
}

// A flock/breed that sets no lactation length gives the dam no projected
// wean date: one on her lamb date would be a weaning before the lambing.
TEST_F(CompletionTest, NoLactationLengthProjectsNoWeanDate)
{
    params(1, [](dict::HDHBT::Record& p) { p.LACTLEN_MAT = 0; });
    addMating(kMating, matingDay(), kRam);
    ScriptedWindows windows;
    LambingForm form = newLambing(ctx(), windows, port_, "L-001");
    ASSERT_TRUE(ok(form).passed) << lastText();
    ASSERT_EQ(completeLambing(ctx(), form, "owner", port_), 0);

    const dict::ADAMD::Record dam = stored(kEwe);
    EXPECT_EQ(dam.LASTCALFDATE, lambDay());
    EXPECT_EQ(dam.LACTSTATUS, 1);
    EXPECT_TRUE(dam.PROJDRYDATE.isNull());
}

TEST_F(CompletionTest, TwinsOfAnEmbryoTransferCarryTheirCompositionAndCounts)
{
    addComposition(kRam, "DOP", 1000000);
    addComposition(kDonor, "DOP", 500000);
    addComposition(kDonor, "MER", 500000);
    addMating(kMating, matingDay(), kRam, "004", kDonor);
    ScriptedWindows windows;
    LambingForm form = newLambing(ctx(), windows, port_, "ET-1", "001", 2);
    EXPECT_EQ(clip(form.rec.BRDCODE), "SXS");
    EXPECT_EQ(form.rec.GDAMNUMB, kDonor);
    addTwin(ctx(), windows, port_, form, "ET-2", "001");
    ASSERT_EQ(workingRowCount(ctx(), form), 1u);
    const OkOutcome checked = ok(form);
    ASSERT_TRUE(checked.passed) << lastText() << " focus " << static_cast<int>(checked.focus);
    const std::size_t shown = port_.messages().size();
    ASSERT_EQ(completeLambing(ctx(), form, "owner", port_), 0);
    expectNothingShownInTransaction();

    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 2);
    EXPECT_EQ(rowsOf<dict::ADREP01B>(), 0);
    for (const std::string identity : {"ET-1", "ET-2"}) {
        SCOPED_TRACE(identity);
        const auto lamb = animalByIdentity(identity);
        ASSERT_TRUE(lamb);
        EXPECT_EQ(clip(lamb->NAMEEXT), "ET");
        EXPECT_EQ(lamb->NUMBSIBL, 2);
        EXPECT_EQ((pedigree(lamb->ANIMNUMB)), (std::array<std::uint32_t, 3>{kRam, kDonor, kEwe}));
        EXPECT_EQ(composition(lamb->ANIMNUMB),
                  (std::vector<std::pair<std::string, std::string>>{{"DOP", "75.0000"}, {"MER", "25.0000"}}));
    }
    EXPECT_EQ(stored(kRam).NUMBPROG, 2);
    EXPECT_EQ(stored(kRam).NUMBEMBPROG, 2);
    EXPECT_EQ(stored(kDonor).NUMBEMBPROG, 2);
    EXPECT_EQ(stored(kEwe).NUMBPROG, 2);
    // Each lamb is pure-bred Dorper by composition: told after the commit.
    ASSERT_EQ(port_.messages().size() - shown, 2u);
    EXPECT_EQ(lastText(),
              "ET-2 is 75% Dorper and the Minimum Required Pure Bred Percentage is 75.\r\rEdit it's Master Animal "
              "record in order to Upgrade to a Pure Dorper Animal.\rThis must be done before the animal Lambs in case "
              "of female animals\ror before it is used in mating activities in case of male animals.");
}

// The lambing record itself is written last: refused, nothing of the
// lambing stands, the working row included.
TEST_F(CompletionTest, AFailureAtTheLastWriteLeavesTheDataSetAsItWas)
{
    addMating(kMating, matingDay(), kRam);
    ScriptedWindows windows;
    LambingForm form = newLambing(ctx(), windows, port_, "L-001", "001", 2);
    addTwin(ctx(), windows, port_, form, "L-002", "001");
    ASSERT_TRUE(ok(form).passed) << lastText();
    const dict::ADAMD::Record damBefore = stored(kEwe);
    const dict::ADAMD::Record ramBefore = stored(kRam);
    const std::int64_t animals = rowsOf<dict::ADATA01A>();
    refuseInsertsInto("ADREP01A", "NEW.BNOTNUMB = " + std::to_string(form.LOC.BNOTNUMB));
    EXPECT_THROW(completeLambing(ctx(), form, "owner", port_), ProcedureHalted);
    expectNothingShownInTransaction();

    EXPECT_EQ(rowsOf<dict::ADATA01A>(), animals);
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 0);
    EXPECT_EQ(rowsOf<dict::ADREP01B>(), 1);
    EXPECT_EQ(rowsOf<dict::ADATA01B>(), 0);
    EXPECT_EQ(rowsOf<dict::ADATA01D>(), 0);
    EXPECT_EQ(rowsOf<dict::ADGRW01A>(), 0);
    const dict::ADAMD::Record dam = stored(kEwe);
    EXPECT_EQ(dam.LACTNUMB, damBefore.LACTNUMB);
    EXPECT_EQ(dam.PREGSTATUS, damBefore.PREGSTATUS);
    EXPECT_EQ(dam.NUMBPROG, damBefore.NUMBPROG);
    EXPECT_EQ(stored(kRam).NUMBPROG, ramBefore.NUMBPROG);
}

TEST_F(CompletionTest, ARecordOnlyLambGetsNoMasterRecord)
{
    addMating(kMating, matingDay(), kRam);
    ScriptedWindows windows;
    LambingForm form = newLambing(ctx(), windows, port_, "", "000", 1, "003");
    form.rec.BRTSTATUS = codeNumber("BRSC", "004");
    form.LOC.BRS = {"004", {}};
    const std::int64_t animals = rowsOf<dict::ADATA01A>();
    ASSERT_TRUE(ok(form).passed) << lastText();
    ASSERT_EQ(completeLambing(ctx(), form, "owner", port_), 0);
    EXPECT_EQ(rowsOf<dict::ADATA01A>(), animals);
    EXPECT_EQ(lambing(form.rec.BNOTNUMB)->PROGNUMB, 0u);
    EXPECT_EQ(stored(kEwe).LACTNUMB, 3);
}

TEST_F(CompletionTest, AChangeWritesTheLambingOnlyWhileItIsAsRead)
{
    addMating(kMating, matingDay(), kRam);
    ScriptedWindows windows;
    LambingForm form = newLambing(ctx(), windows, port_, "L-001");
    ASSERT_TRUE(ok(form).passed) << lastText();
    ASSERT_EQ(completeLambing(ctx(), form, "owner", port_), 0);
    const std::uint32_t number = form.rec.BNOTNUMB;

    auto changing = openLambing(ctx(), {Request::Change, kEwe, number, "L"}, port_);
    ASSERT_TRUE(changing);
    EXPECT_TRUE(changing->state(LambField::LambDate).locked);
    EXPECT_EQ(changing->LOC.SIREIDENNUMB, "RAM-20");
    EXPECT_EQ(changing->LOC.MATDATE, matingDay());
    changing->rec.DAMDRY = 60;
    ASSERT_EQ(completeLambing(ctx(), *changing, "clerk", port_), 0);
    EXPECT_EQ(lambing(number)->DAMDRY, 60);

    // Another user changes it meanwhile: refused, the form as typed with the
    // stored row as its new base; OK again writes what was typed.
    auto stale = openLambing(ctx(), {Request::Change, kEwe, number, "L"}, port_);
    ASSERT_TRUE(stale);
    auto l = ctx().access<dict::ADREP01A>();
    l->clear();
    l.rec().BNOTNUMB = number;
    ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
    l.rec().DAMDRY = 70;
    ASSERT_EQ(l->update(), 0);
    stale->rec.DAMDRY = 80;
    stale->rec.PROGELTNUMB = "LATETAG";
    LambingForm typed = *stale;
    EXPECT_EQ(completeLambing(ctx(), *stale, "clerk", port_), ErrorCode::ChangedByOther);
    EXPECT_EQ(lambing(number)->DAMDRY, 70);
    typed.asRead = *lambing(number);
    EXPECT_EQ(changedOf(typed, *stale), "");
    ASSERT_EQ(completeLambing(ctx(), *stale, "clerk", port_), 0);
    EXPECT_EQ(lambing(number)->DAMDRY, 80);
    EXPECT_TRUE(clip(lambing(number)->PROGELTNUMB).empty());

    // Another user deletes it meanwhile: said, and the form stays as typed.
    auto gone = openLambing(ctx(), {Request::Change, kEwe, number, "L"}, port_);
    ASSERT_TRUE(gone);
    ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM ADREP01A WHERE BNOTNUMB = " + std::to_string(number))), 0);
    gone->rec.DAMDRY = 90;
    typed = *gone;
    port_.clear();
    EXPECT_EQ(completeLambing(ctx(), *gone, "clerk", port_), ErrorCode::RecordNotAvailable);
    EXPECT_EQ(lastText(),
              "Error: (The record has been deleted by another user) attempting to change a record in ADREP01A.");
    EXPECT_EQ(changedOf(typed, *gone), "");
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 0);
    expectNothingShownInTransaction();
}

// The rows a form wrote are its own: closing deletes them and no other.
TEST_F(CompletionTest, ClosingAFormDeletesItsOwnWorkingRowsOnly)
{
    addMating(kMating, matingDay(), kRam);
    ScriptedWindows windows;
    LambingForm first = newLambing(ctx(), windows, port_, "A-1", "001", 2);
    LambingForm second = newLambing(ctx(), windows, port_, "B-1", "001", 2);
    // Both forms showed the same next number; the second's row takes another.
    EXPECT_EQ(first.LOC.BNOTNUMB, second.LOC.BNOTNUMB);
    addTwin(ctx(), windows, port_, first, "A-2", "001");
    addTwin(ctx(), windows, port_, second, "B-2", "001");
    EXPECT_NE(first.LOC.BNOTNUMB, second.LOC.BNOTNUMB);
    EXPECT_EQ(workingRowCount(ctx(), first), 1u);
    EXPECT_EQ(workingRowCount(ctx(), second), 1u);
    closeLambing(ctx(), first);
    EXPECT_EQ(rowsOf<dict::ADREP01B>(), 1);
    EXPECT_EQ(workingRowCount(ctx(), second), 1u);
}

// Two processes lamb ewes of their own at the same time: each opens its
// forms, captures the twins' rows and checks every form while the other does
// the same, then both complete. Every lambing, row and animal is its own.
TEST_F(CompletionTest, TwoProcessesCompletingLambingsAtOnceGetNumbersOfTheirOwn)
{
    constexpr int kEach = 4;
    for (int i = 0; i < 2 * kEach; ++i) {
        const std::uint32_t ewe = 200 + static_cast<std::uint32_t>(i);
        addSheep(ewe, 1, "DOP", "EWE-" + std::to_string(ewe), "001");
        animal(ewe, [](dict::ADAMD::Record& r) {
            r.BRTDATE = Date::fromYmd(2020, 4, 1);
            r.LACTNUMB = 1;
            r.LASTCALFDATE = Date::fromYmd(2024, 3, 20);
            r.PREGSTATUS = 1;
            r.FERTSTATUS = 1;
        });
        addMating(1000 + static_cast<std::uint32_t>(i), matingDay(), kRam, "001", 0, 0, ewe, 1);
    }
    Meeting meeting;
    ASSERT_TRUE(meeting.made());
    const auto lambAll = [](DataContext& context, UserPort& port, int first, const std::string& prefix,
                            const std::function<bool()>& meet) {
        int failed = 0;
        ScriptedWindows windows;
        std::vector<LambingForm> forms;
        for (int i = first; i < first + kEach; ++i) {
            auto form = openLambing(context, {Request::Insert, 200 + static_cast<std::uint32_t>(i), 0, "L"}, port);
            if (!form) return 100;
            walkGeneralTab(context, windows, *form, port, prefix + std::to_string(i), "001", 2, "002");
            forms.push_back(std::move(*form));
        }
        failed += !meet();
        for (LambingForm& form : forms) {
            const ListOutcome button = multiLambButton(context, form, port, ListButton::Insert, 0);
            if (!button.handOver) return 101;
            auto twin = openMultiLamb(context, Request::Insert, *button.handOver, 0, "L", port);
            if (!twin) return 102;
            failed += !acceptMultiFlock(context, windows, *twin, port).passed;
            twin->LOC.GEN = {"001", {}};
            failed += !acceptMultiCode(context, windows, *twin, port, MultiField::Gender).passed;
            twin->LOC.REQ = {"002", {}};
            failed += !acceptMultiCode(context, windows, *twin, port, MultiField::ReqCode).passed;
            twin->rec.PROGIDEN = std::string(clip(form.rec.PROGIDEN)) + "T";
            failed += !multiLambOkChecks(context, *twin, port).passed;
            failed += saveMultiLamb(context, *twin) != 0;
            adoptMultiLamb(form, *twin);
            failed += !lambingOkChecks(context, form, port).passed;
        }
        failed += !meet();
        for (LambingForm& form : forms) failed += completeLambing(context, form, prefix, port) != 0;
        return failed;
    };
    SecondStation<> second(db().paths(), [&](DataContext& context, UserPort& port) {
        return lambAll(context, port, kEach, "S", [&] { return meeting.meetThere(); }) == 0 ? 0 : 1;
    });
    ASSERT_TRUE(second.started());
    QuietUserPort quiet;
    const int failed = lambAll(ctx(), quiet, 0, "F", [&] { return meeting.meetHere(); });
    EXPECT_EQ(second.wait(), 0) << "a lambing of the other process failed";
    EXPECT_EQ(failed, 0);

    std::set<std::uint32_t> numbers;
    std::map<std::uint32_t, int> perDam;
    auto l = ctx().access<dict::ADCALF99>();
    l->clear();
    l->setOrder(dict::ADREPZ::BNOTNUMBK);
    while (l->next() == 0) {
        numbers.insert(l.rec().BNOTNUMB);
        ++perDam[l.rec().ANIMNUMB];
    }
    EXPECT_EQ(numbers.size(), 4u * kEach);
    EXPECT_EQ(perDam.size(), 2u * kEach);
    for (const auto& [dam, lambings] : perDam) EXPECT_EQ(lambings, 2) << dam;
    EXPECT_EQ(rowsOf<dict::ADREP01B>(), 0);
    std::set<std::uint32_t> lambs;
    auto a = ctx().access<dict::ZADATA01AZ>();
    a->clear();
    a->setOrder(dict::ADAMDZ::ANIMNUMBK);
    while (a->next() == 0) lambs.insert(a.rec().ANIMNUMB);
    EXPECT_EQ(lambs.size(), 4u + 2u * kEach + 4u * kEach);
}

// A male lamb joins the dam's ewe family only when the user says so, asked
// before the scope opens; not joined, the family's counter stays.
TEST_F(CompletionTest, TheEweFamilyQuestionComesBeforeTheWrites)
{
    auto family = ctx().access<dict::ADATA01C>();
    family->clear();
    family.rec() = {5, 1, "Stella", 8};
    ASSERT_EQ(family->insert(), 0);
    animal(kEwe, [](dict::ADAMD::Record& r) { r.FAMILY = 5; });
    params(1, [](dict::HDHBT::Record& p) {
        p.STRUCTNAME = "S";
        p.NAMEFAMILY = 1, p.NAMESEQNO = 2, p.LGTHFAMILY = 6, p.LGTHSEQNUMB = 2;
    });
    addMating(kMating, matingDay(), kRam);
    ScriptedWindows windows;
    LambingForm ram = newLambing(ctx(), windows, port_, "M-1", "002");
    EXPECT_EQ(clip(ram.rec.PROGNAME), "Stella 09");
    ASSERT_TRUE(ok(ram).passed) << lastText();
    port_.answer(Button::No);
    ASSERT_EQ(completeLambing(ctx(), ram, "owner", port_), 0);
    const auto question = port_.messages().back();
    EXPECT_EQ(question.text, "Must the Male Lamb (M-1) be Linked to the Dam's Ewe Family?");
    EXPECT_EQ(question.openTransactions, 0);
    EXPECT_EQ(animalByIdentity("M-1")->FAMILY, 0u);
    family->clear();
    family.rec().CFAMNUMB = 5;
    ASSERT_EQ(family->fetch(dict::ADFAM::CFAMNUMBK), 0);
    EXPECT_EQ(family.rec().SEQNO, 8);
}

// Another user saved a lamb of that identity after OK: nothing is written,
// the refusal is told once the scope ended and the form stands as typed, its
// tags included; the identity corrected, OK again stores every lambing with
// the tags the user recorded.
TEST_F(CompletionTest, AnIdentityTakenMeanwhileWritesNothingAndTheRetryKeepsTheTags)
{
    addMating(kMating, matingDay(), kRam);
    ScriptedWindows windows;
    LambingForm form = newLambing(ctx(), windows, port_, "L-001", "001", 2);
    addTwin(ctx(), windows, port_, form, "L-002", "001");
    form.rec.DAMELTNUMB = "NEWDAMTAG";
    form.rec.PROGELTNUMB = "LAMBTAG";
    ASSERT_TRUE(ok(form).passed) << lastText();
    addSheep(60, 1, "DOP", "L-001", "001");
    const LambingForm typed = form;
    LambField focus = LambField::None;
    EXPECT_EQ(completeLambing(ctx(), form, "owner", port_, &focus), ErrorCode::Cancelled);
    EXPECT_EQ(focus, LambField::Structure);
    EXPECT_EQ(lastText(), "There is already a Animal with this Identity Number");
    EXPECT_FALSE(form.LOC.OKCHECKED);
    EXPECT_EQ(changedOf(typed, form), "");
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 0);
    EXPECT_EQ(rowsOf<dict::ADREP01B>(), 1);
    EXPECT_EQ(stored(kEwe).LACTNUMB, 2);

    form.rec.PROGIDEN = "L-003";
    ASSERT_TRUE(ok(form).passed) << lastText();
    ASSERT_EQ(completeLambing(ctx(), form, "owner", port_), 0);
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 2);
    EXPECT_EQ(clip(stored(kEwe).ELTNUMB), "NEWDAMTAG");
    const auto lamb = animalByIdentity("L-003");
    ASSERT_TRUE(lamb);
    EXPECT_EQ(clip(lamb->ELTNUMB), "LAMBTAG");
    EXPECT_TRUE(animalByIdentity("L-002"));
    expectNothingShownInTransaction();
}

// A lambing without a mating names its sire itself: one another station
// deleted before OK is told as deleted at the sire, the form going on.
TEST_F(CompletionTest, ATypedSireDeletedBeforeOkIsToldAtTheSire)
{
    addMating(kMating, matingDay(), kRam);
    ScriptedWindows windows;
    LambingForm form = newLambing(ctx(), windows, port_, "L-1");
    ASSERT_TRUE(ok(form).passed) << lastText();
    // The mating's particulars as typed in, with no mating row behind them.
    form.rec.OESNUMB = 0;
    form.LOC.OKCHECKED = false;
    {
        auto ram = ctx().access<dict::ADATA01A>();
        ram->clear();
        ram.rec().ANIMNUMB = kRam;
        ASSERT_EQ(ram->fetch(dict::ADAMD::ANIMNUMBK), 0);
        ASSERT_EQ(ram->remove(), 0);
    }
    port_.clear();
    const OkOutcome refused = ok(form);
    EXPECT_FALSE(refused.passed);
    EXPECT_EQ(refused.focus, LambField::Sire);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_NE(lastText().find(RecordDeletedText), std::string::npos) << lastText();
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 0);
}

// Two stations open a lambing of the ewe before either saves. B's is stored
// and starts her third lactation; A's form judged her as she was before it,
// so its OK is refused as changed, naming her, and stores nothing; the form
// then holds her as stored. Opened again on her, the form asks about her
// lactation: No opens nothing, Yes an aborted lambing's form on her.
// The sire another station deleted after OK's checks passed takes no
// progeny: OK says so with nothing written and goes back to the sire.
TEST_F(CompletionTest, ASireDeletedMeanwhileIsRefusedWithNothingWritten)
{
    addMating(kMating, matingDay(), kRam);
    ScriptedWindows windows;
    LambingForm form = newLambing(ctx(), windows, port_, "L-1");
    ASSERT_TRUE(ok(form).passed) << lastText();
    {
        auto ram = ctx().access<dict::ADATA01A>();
        ram->clear();
        ram.rec().ANIMNUMB = kRam;
        ASSERT_EQ(ram->fetch(dict::ADAMD::ANIMNUMBK), 0);
        ASSERT_EQ(ram->remove(), 0);
    }
    const dict::ADAMD::Record dam = stored(kEwe);
    port_.clear();
    LambField focus = LambField::LambDate;
    EXPECT_EQ(completeLambing(ctx(), form, "owner", port_, &focus), ErrorCode::RecordNotAvailable);
    EXPECT_EQ(focus, LambField::Sire);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_NE(lastText().find(RecordDeletedText), std::string::npos) << lastText();
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 0);
    EXPECT_FALSE(animalByIdentity("L-1"));
    EXPECT_EQ(differingFields(dict::ADATA01A::decl(), dam, stored(kEwe)), std::vector<std::string>{});
    expectNothingShownInTransaction();
}

TEST_F(CompletionTest, ALambingOfADamAnotherStationLambedMeanwhileIsRefusedAsChanged)
{
    addMating(kMating, matingDay(), kRam);
    OtherStation b(db().paths());
    ASSERT_TRUE(b) << b.error();
    ScriptedWindows windows;
    LambingForm atA = newLambing(ctx(), windows, port_, "A-1");
    LambingForm atB = newLambing(b.ctx(), windows, b.port(), "B-1");
    ASSERT_TRUE(ok(atA).passed) << lastText();
    ASSERT_TRUE(lambingOkChecks(b.ctx(), atB, b.port()).passed);
    ASSERT_EQ(completeLambing(b.ctx(), atB, "userb", b.port()), 0);
    const dict::ADAMD::Record lambed = stored(kEwe);
    ASSERT_EQ(lambed.LACTNUMB, 3);
    ASSERT_EQ(lambed.LACTSTATUS, 1);

    port_.clear();
    LambingForm typed = atA;
    EXPECT_EQ(completeLambing(ctx(), atA, "usera", port_), ErrorCode::ChangedByOther);
    ASSERT_EQ(port_.messages().size(), 1u);
    const auto told = port_.lastMessage();
    EXPECT_EQ(told.caption, "Record Changed");
    EXPECT_NE(told.text.find("in ADATA01A since you read it"), std::string::npos) << told.text;
    EXPECT_NE(told.text.find("Dam: EWE-10"), std::string::npos) << told.text;
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 1);
    EXPECT_FALSE(animalByIdentity("A-1"));
    const dict::ADAMD::Record after = stored(kEwe);
    EXPECT_EQ(differingFields(dict::ADATA01A::decl(), lambed, after), std::vector<std::string>{});
    typed.dam = lambed;
    EXPECT_EQ(changedOf(typed, atA), "");

    port_.answer(Button::No);
    EXPECT_FALSE(openLambingAgain(ctx(), atA, port_));
    EXPECT_NE(lastText().find("This Animal is still Lactating..."), std::string::npos) << lastText();
    port_.answer(Button::Yes);
    port_.answer(Button::Yes);   // nor is she confirmed pregnant now
    const auto again = openLambingAgain(ctx(), atA, port_);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->LOC.ABORTED);
    EXPECT_EQ(again->dam.LACTNUMB, 3);
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 1);
    expectNothingShownInTransaction();
}

// Two stations lamb two ewes at once; both forms propose the flock's next
// year sequence number. The lamb stored second takes the number after the
// first's rather than being refused as a duplicate, whether the first was
// stored before its OK or between its checks and its completion; it is told
// once stored, the counter ends at the last number taken, and a number the
// user typed is still refused.
class TwoStationsNumberTest : public CompletionTest {
protected:
    static constexpr std::uint32_t kOtherEwe = 12;

    void SetUp() override
    {
        CompletionTest::SetUp();
        structure(1, {0, 1, 2, 0}, {0, 2, 4, 0});
        addPregnantEwe(kOtherEwe, "EWE-12");
        addMating(kMating, matingDay(), kRam);
        addMating(kMating + 1, matingDay(), kRam, "001", 0, 0, kOtherEwe);
    }
    LambingForm lambingOf(DataContext& context, UserPort& port, std::uint32_t ewe)
    {
        auto form = openLambing(context, {Request::Insert, ewe, 0, "L"}, port);
        if (!form) throw std::logic_error("the lambing form did not open");
        walkGeneralTab(context, windows_, *form, port, "25-0001", "001", 1, "002");
        EXPECT_EQ(clip(form->rec.PROGIDEN), "25-0001");
        return std::move(*form);
    }
    ScriptedWindows windows_;

    // A lambs kEwe, B the other ewe; B's lamb is stored before A's OK, or
    // between A's checks and its completion.
    void lambBoth(bool storedBeforeOk)
    {
        OtherStation b(db().paths());
        ASSERT_TRUE(b) << b.error();
        LambingForm atA = lambingOf(ctx(), port_, kEwe);
        LambingForm atB = lambingOf(b.ctx(), b.port(), kOtherEwe);
        if (!storedBeforeOk) {
            ASSERT_TRUE(ok(atA).passed) << lastText();
        }
        ASSERT_TRUE(lambingOkChecks(b.ctx(), atB, b.port()).passed);
        ASSERT_EQ(completeLambing(b.ctx(), atB, "userb", b.port()), 0);
        port_.clear();
        if (storedBeforeOk) {
            ASSERT_TRUE(ok(atA).passed) << lastText();
        }
        ASSERT_EQ(completeLambing(ctx(), atA, "usera", port_), 0) << lastText();
        EXPECT_EQ(lastText(), common::sequenceRetakenText("25-0002"));
        const auto lamb = animalByIdentity("25-0002");
        ASSERT_TRUE(lamb);
        EXPECT_EQ(lamb->HRDNUMB, 1);
        EXPECT_EQ(clip(lambing(atA.rec.BNOTNUMB)->PROGIDEN), "25-0002");
        EXPECT_EQ(clip(lambing(atA.rec.BNOTNUMB)->PROGSEQNUMB), "0002");
        EXPECT_TRUE(animalByIdentity("25-0001"));
        EXPECT_EQ(counter(1, 2025), 2u);
        expectNothingShownInTransaction();
    }
};

TEST_F(TwoStationsNumberTest, TheLambStoredSecondTakesTheNextNumberAtOk)
{
    lambBoth(true);
}

TEST_F(TwoStationsNumberTest, TheLambStoredSecondTakesTheNextNumberInsideItsWrite)
{
    lambBoth(false);
}

// Twins at both stations: each twin form proposes the number after its
// first lamb's. The twin whose row is saved second takes the next number free
// rather than being refused, whether the other row was saved before its OK
// or between its checks and its save, and is told once saved; the lambing
// completed second moves its first lamb past its own twin and the other
// station's lambs. A row waiting in its form's list whose number another
// station's animal takes meanwhile takes the next one inside its lambing's
// completion. No number is stored twice and the counter ends at the last.
class TwinsAtTwoStationsTest : public TwoStationsNumberTest {
protected:
    LambingForm twins(DataContext& context, UserPort& port, std::uint32_t ewe)
    {
        LambingForm form = lambingOf(context, port, ewe);
        form.rec.PROGBORN = 2;
        EXPECT_TRUE(acceptProgenyBorn(context, form).passed);
        return form;
    }
    MultiLambForm twinOf(DataContext& context, UserPort& port, LambingForm& form)
    {
        const ListOutcome button = multiLambButton(context, form, port, ListButton::Insert, 0);
        if (!button.handOver) throw std::logic_error("the multiple lambs list did not open a row");
        auto twin = openMultiLamb(context, Request::Insert, *button.handOver, 0, "L", port);
        if (!twin) throw std::logic_error("the multiple-lamb form did not open");
        EXPECT_TRUE(acceptMultiFlock(context, windows_, *twin, port).passed);
        type(twin->LOC.GEN, "002");
        EXPECT_TRUE(acceptMultiCode(context, windows_, *twin, port, MultiField::Gender).passed);
        type(twin->LOC.REQ, "002");
        acceptMultiCode(context, windows_, *twin, port, MultiField::ReqCode);
        twin->rec.STRUCTIDNO = "S";
        EXPECT_TRUE(acceptMultiStructure(context, *twin, port).passed);
        EXPECT_EQ(clip(twin->rec.PROGIDEN), "25-0002");
        return std::move(*twin);
    }
    std::multiset<std::string> lambsStored()
    {
        std::multiset<std::string> lambs;
        auto animals = ctx().access<dict::ADATA01A>();
        animals->clear();
        animals->setPhysicalOrder();
        while (animals->next() == 0)
            if (clip(animals.rec().IDENNUMB).starts_with("25-")) lambs.insert(std::string(clip(animals.rec().IDENNUMB)));
        return lambs;
    }
    // B's twin row is saved after A's; B's OK is pressed after A's save, or
    // before it.
    void twinsAtBoth(bool bOkAfterASave)
    {
        OtherStation b(db().paths());
        ASSERT_TRUE(b) << b.error();
        LambingForm atA = twins(ctx(), port_, kEwe);
        LambingForm atB = twins(b.ctx(), b.port(), kOtherEwe);
        MultiLambForm twinA = twinOf(ctx(), port_, atA);
        MultiLambForm twinB = twinOf(b.ctx(), b.port(), atB);
        ASSERT_TRUE(multiLambOkChecks(ctx(), twinA, port_).passed) << lastText();
        b.port().clear();
        if (!bOkAfterASave) {
            ASSERT_TRUE(multiLambOkChecks(b.ctx(), twinB, b.port()).passed) << b.port().lastMessage().text;
        }
        ASSERT_EQ(saveMultiLamb(ctx(), twinA), 0);
        adoptMultiLamb(atA, twinA);
        if (bOkAfterASave) {
            ASSERT_TRUE(multiLambOkChecks(b.ctx(), twinB, b.port()).passed) << b.port().lastMessage().text;
            EXPECT_EQ(clip(twinB.rec.PROGIDEN), "25-0003");
        }
        EXPECT_TRUE(b.port().messages().empty()) << b.port().lastMessage().text;
        ASSERT_EQ(saveMultiLamb(b.ctx(), twinB), 0);
        adoptMultiLamb(atB, twinB);
        EXPECT_EQ(clip(twinB.rec.PROGIDEN), "25-0003");
        EXPECT_EQ(clip(twinB.rec.PROGSEQNUMB), "0003");
        ASSERT_EQ(b.port().messages().size(), 1u);
        EXPECT_EQ(b.port().lastMessage().text, common::sequenceRetakenText("25-0003"));
        EXPECT_EQ(b.port().lastMessage().openTransactions, 0);

        ASSERT_TRUE(ok(atA).passed) << lastText();
        ASSERT_EQ(completeLambing(ctx(), atA, "usera", port_), 0) << lastText();
        b.port().clear();
        ASSERT_TRUE(lambingOkChecks(b.ctx(), atB, b.port()).passed) << b.port().lastMessage().text;
        ASSERT_EQ(completeLambing(b.ctx(), atB, "userb", b.port()), 0) << b.port().lastMessage().text;
        EXPECT_EQ(clip(atB.rec.PROGIDEN), "25-0004");
        EXPECT_EQ(b.port().lastMessage().text, common::sequenceRetakenText("25-0004"));
        const auto twin = animalByIdentity("25-0003");
        ASSERT_TRUE(twin);
        EXPECT_EQ((pedigree(twin->ANIMNUMB)), (std::array<std::uint32_t, 3>{kRam, kOtherEwe, 0}));
        EXPECT_EQ(lambsStored(), (std::multiset<std::string>{"25-0001", "25-0002", "25-0003", "25-0004"}));
        EXPECT_EQ(rowsOf<dict::ADREP01B>(), 0);
        EXPECT_EQ(counter(1, 2025), 4u);
        expectNothingShownInTransaction();
    }
};

TEST_F(TwinsAtTwoStationsTest, TheTwinSavedSecondTakesTheNextNumberAtItsOk)
{
    twinsAtBoth(true);
}

TEST_F(TwinsAtTwoStationsTest, TheTwinSavedSecondTakesTheNextNumberInsideItsSave)
{
    twinsAtBoth(false);
}

TEST_F(TwinsAtTwoStationsTest, ARowWhoseNumberAnotherStationsAnimalTookTakesTheNextAtCompletion)
{
    OtherStation b(db().paths());
    ASSERT_TRUE(b) << b.error();
    LambingForm atB = twins(b.ctx(), b.port(), kOtherEwe);
    MultiLambForm twinB = twinOf(b.ctx(), b.port(), atB);
    ASSERT_TRUE(multiLambOkChecks(b.ctx(), twinB, b.port()).passed) << b.port().lastMessage().text;
    ASSERT_EQ(saveMultiLamb(b.ctx(), twinB), 0);
    adoptMultiLamb(atB, twinB);
    // Another station's master record of that identity, stored while the
    // row waits in the lambing's list.
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 500;
        a.rec().HRDNUMB = 1;
        a.rec().STRUCTIDNO = "S";
        a.rec().IDENNUMB = "25-0002";
        ASSERT_EQ(a->insert(), 0);
    }
    b.port().clear();
    ASSERT_TRUE(lambingOkChecks(b.ctx(), atB, b.port()).passed) << b.port().lastMessage().text;
    ASSERT_EQ(completeLambing(b.ctx(), atB, "userb", b.port()), 0) << b.port().lastMessage().text;
    EXPECT_EQ(clip(atB.rec.PROGIDEN), "25-0001");
    ASSERT_EQ(b.port().messages().size(), 1u);
    EXPECT_EQ(b.port().lastMessage().text, common::sequenceRetakenText("25-0003"));
    const auto twin = animalByIdentity("25-0003");
    ASSERT_TRUE(twin);
    EXPECT_EQ(clip(twin->SEQNUMB), "0003");
    EXPECT_EQ((pedigree(twin->ANIMNUMB)), (std::array<std::uint32_t, 3>{kRam, kOtherEwe, 0}));
    EXPECT_EQ(lambsStored(), (std::multiset<std::string>{"25-0001", "25-0002", "25-0003"}));
    EXPECT_EQ(rowsOf<dict::ADREP01B>(), 0);
    EXPECT_EQ(counter(1, 2025), 3u);
    expectNothingShownInTransaction();
}

TEST_F(TwoStationsNumberTest, ANumberTheUserTypedIsStillRefusedAsHeld)
{
    OtherStation b(db().paths());
    ASSERT_TRUE(b) << b.error();
    LambingForm atA = lambingOf(ctx(), port_, kEwe);
    LambingForm atB = lambingOf(b.ctx(), b.port(), kOtherEwe);
    // The user types over the proposal the number another lamb then takes.
    atA.progeny.parts[1] = "0005";
    ASSERT_TRUE(acceptIdentityPart(ctx(), atA, port_, 2).passed);
    atB.progeny.parts[1] = "0005";
    ASSERT_TRUE(acceptIdentityPart(b.ctx(), atB, b.port(), 2).passed);
    ASSERT_TRUE(lambingOkChecks(b.ctx(), atB, b.port()).passed);
    ASSERT_EQ(completeLambing(b.ctx(), atB, "userb", b.port()), 0);
    const OkOutcome refused = ok(atA);
    EXPECT_FALSE(refused.passed);
    EXPECT_EQ(refused.focus, LambField::Structure);
    EXPECT_EQ(clip(atA.rec.PROGIDEN), "25-0005");
    EXPECT_EQ(rowsOf<dict::ADREP01A>(), 1);
}

}  // namespace
}  // namespace vlk::test
