// The diagnosis forms' rules and writes on a real data set: a new diagnosis
// with its implied mating, the ewe's pregnancy, groups and history, the
// sire's stock and conception count in one write scope; the capture of a
// stored mating's diagnosis with the breeding group's nominated ewe; a final
// diagnosis's change; and the delete.
#include "reproduction/pregnancyrecord.h"

#include "common/animal/grouphistory.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "reproductionfixture.h"
#include "runtime/procedurehalted.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::reproduction;

class DiagnosisTest : public ReproductionTest {
protected:
    void SetUp() override
    {
        ReproductionTest::SetUp();
        auto f = ctx().access<dict::HDATA07A>();
        for (std::uint32_t g : {31u, 32u}) {
            f->clear();
            f.rec().GROUPNUMB = g;
            f.rec().GROUPCODE = "FG" + std::to_string(g);
            ASSERT_EQ(f->insert(), 0);
        }
        params([](dict::HDHBT::Record& p) { p.PHFGNUMB = 32; });
        // The maiden in feeding group 31 since the start of the year.
        animal(kMaiden, [](dict::ADAMD::Record& a) {
            a.FEEDNUMB = 31;
            a.FGDATE = Date::fromYmd(2024, 1, 5);
        });
        addStock(kRam, Decimal::fromUnits(1000, 2), {{"C1", Decimal::fromUnits(1000, 2)}});
    }
    // A pregnant diagnosis of the maiden: inseminated 61 days before 1 May.
    DiagnosisForm maidenPregnant()
    {
        auto form = openNewDiagnosis(ctx(), kMaiden, port_);
        EXPECT_TRUE(form);
        DiagnosisForm f = form ? *form : DiagnosisForm{};
        f.rec.PDDATE = Date::fromYmd(2024, 5, 1);
        f.rec.DAYSCIC = 61;
        f.rec.IMPREGNATION = codeNumber("IMPC", "003");
        f.rec.SIRENUMB = kRam;
        f.rec.MATHOPRNUMB = 2;
        f.rec.NOSTRAWS = Decimal::fromUnits(100, 2);
        f.stockRow = 1;
        deriveImpliedMating(ctx(), f);
        proposeGroups(ctx(), f);
        return f;
    }
    // A stored insemination of the ewe, awaiting its diagnosis.
    void storedMating(std::uint32_t number = 1)
    {
        auto& r = addRow(number, Date::fromYmd(2024, 3, 9), Time::fromHms(20, 0));
        r.MATDATE = Date::fromYmd(2024, 3, 10);
        r.MATTIME = Time::fromHms(8, 0);
        r.IMPREGNATION = codeNumber("IMPC", "003");
        r.SIRENUMB = kRam;
        store(number);
    }
};

TEST_F(DiagnosisTest, ANewDiagnosisStoresItsMatingThePregnancyAndTheGroups)
{
    DiagnosisForm form = maidenPregnant();
    EXPECT_EQ(form.rec.MATDATE, Date::fromYmd(2024, 3, 1));
    EXPECT_EQ(form.rec.MATTIME, Time::fromHms(6, 0));
    EXPECT_EQ(form.rec.OESDATE, Date::fromYmd(2024, 2, 29));
    EXPECT_EQ(form.rec.OESTIME, Time::fromHms(18, 0));
    EXPECT_EQ(form.rec.NOSERVICES, 1);
    EXPECT_EQ(form.rec.OESDIM, "14m");
    EXPECT_EQ(form.rec.FGNUMB, 32u);  // a pregnant maiden's feeding group
    EXPECT_EQ(form.rec.FGDATE, Date::fromYmd(2024, 5, 1));
    ASSERT_TRUE(diagnosisOkChecks(ctx(), form, port_).passed) << lastText();
    ASSERT_EQ(saveDiagnosis(ctx(), form, "owner", port_), 0);

    const auto saved = row(1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->PDRESULT, 1);
    EXPECT_EQ(saved->OESCODE, codeNumber("OESC", "999"));
    EXPECT_EQ(saved->UTERUSSTATUS, codeNumber("UTSC", "999"));
    EXPECT_EQ(clip(saved->OESUSERNAME), "owner");
    EXPECT_EQ(clip(saved->PDUSERNAME), "owner");
    const dict::ADAMD::Record maiden = stored(kMaiden);
    EXPECT_EQ(maiden.PREGSTATUS, 1);
    EXPECT_EQ(maiden.EXPCALFDATE, Date::fromYmd(2024, 3, 1).addDays(147));
    EXPECT_EQ(maiden.FEEDNUMB, 32u);
    EXPECT_EQ(maiden.FGDATE, Date::fromYmd(2024, 5, 1));
    EXPECT_EQ(maiden.PRODNUMB, 0u);
    EXPECT_EQ(rowsOf<dict::ADATA01F>(), 1);
    EXPECT_EQ(rowsOf<dict::ADATA01E>(), 0);
    EXPECT_EQ(header(kRam).POSCONAI, 1);
    EXPECT_EQ(header(kRam).SEMSTOCK, Decimal::fromUnits(900, 2));
    EXPECT_EQ(canister(1), Decimal::fromUnits(900, 2));
    expectNothingShownInTransaction();
}

TEST_F(DiagnosisTest, AnOpenEwesTypedMatingHasItsHeatTheEveningBefore)
{
    DiagnosisForm form = maidenPregnant();
    form.rec.PDRESULT = 0;
    form.rec.MATDATE = Date::fromYmd(2024, 3, 5);
    form.rec.MATTIME = Time::fromHms(9, 0);
    deriveImpliedMating(ctx(), form);
    EXPECT_EQ(form.rec.OESDATE, Date::fromYmd(2024, 3, 4));
    EXPECT_EQ(form.rec.OESTIME, Time::fromHms(18, 0));
    ASSERT_TRUE(diagnosisOkChecks(ctx(), form, port_).passed) << lastText();
    EXPECT_EQ(form.rec.MULTPROG, 0);
    ASSERT_EQ(saveDiagnosis(ctx(), form, "owner", port_), 0);
    EXPECT_EQ(stored(kMaiden).PREGSTATUS, 0);
    EXPECT_EQ(header(kRam).POSCONAI, 0);
    EXPECT_EQ(row(1)->OESDATE, Date::fromYmd(2024, 3, 4));
}

TEST_F(DiagnosisTest, TheDaysInLambLieBetweenTheFirstDiagnosisAndTheLongestGestation)
{
    struct Case {
        std::uint16_t days;
        unsigned answer;  // 0: nothing asked
        DaysInLambVerdict verdict;
    };
    const Case cases[] = {
        {30, 0, DaysInLambVerdict::Accepted},       {29, Button::No, DaysInLambVerdict::Cancel},
        {29, Button::Yes, DaysInLambVerdict::Accepted}, {155, 0, DaysInLambVerdict::Accepted},
        {156, 0, DaysInLambVerdict::PdDate},
    };
    for (const Case& c : cases) {
        DiagnosisForm form = maidenPregnant();
        form.rec.DAYSCIC = c.days;
        if (c.answer != 0) port_.answer(c.answer);
        const std::size_t shown = port_.messages().size();
        EXPECT_EQ(acceptDaysInLamb(form, port_), c.verdict) << c.days;
        EXPECT_EQ(port_.messages().size() - shown, c.days == 30 || c.days == 155 ? 0u : 1u) << c.days;
    }
    EXPECT_EQ(lastText(), "The Animal is longer than the Maximum\rGestation (155) Period in Lamb.");
}

// The row is the last write of a new diagnosis: when it cannot be stored, the
// ewe, her group, its history and the sire's stock stay as they were.
TEST_F(DiagnosisTest, AFailedLastWriteLeavesEverythingAsItWas)
{
    DiagnosisForm form = maidenPregnant();
    ASSERT_TRUE(diagnosisOkChecks(ctx(), form, port_).passed) << lastText();
    refuseInsertsInto("ADREP02A");
    EXPECT_NE(saveDiagnosis(ctx(), form, "owner", port_), 0);
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 0);
    EXPECT_EQ(stored(kMaiden).PREGSTATUS, 0);
    EXPECT_EQ(stored(kMaiden).FEEDNUMB, 31u);
    EXPECT_EQ(rowsOf<dict::ADATA01F>(), 0);
    EXPECT_EQ(header(kRam).POSCONAI, 0);
    EXPECT_EQ(header(kRam).SEMSTOCK, Decimal::fromUnits(1000, 2));
    EXPECT_FALSE(form.validated);
    expectNothingShownInTransaction();
}

TEST_F(DiagnosisTest, OkRefusesWhatCannotBeADiagnosis)
{
    auto& earlier = addRow(1, Date::fromYmd(2024, 2, 1), Time::fromHms(8, 0), kMaiden, 0);
    earlier.MATDATE = Date::fromYmd(2024, 2, 11);
    earlier.MATTIME = Time::fromHms(8, 0);
    earlier.PDDATE = Date::fromYmd(2024, 4, 20);
    store(1);
    struct Case {
        const char* what;
        std::function<void(DiagnosisForm&)> change;
        std::string message;
        DiagnosisField focus;
    };
    const Case cases[] = {
        {"on an earlier diagnosis", [](DiagnosisForm& f) { f.rec.PDDATE = Date::fromYmd(2024, 4, 20); },
         "The new PD Date cannot be before a Previously Recorded PD Date", DiagnosisField::PdDate},
        {"before birth", [](DiagnosisForm& f) { f.rec.PDDATE = Date::fromYmd(2022, 4, 20); },
         "The PD Date cannot be before the Birth Date of the Animal", DiagnosisField::PdDate},
        {"no progeny", [](DiagnosisForm& f) { f.rec.MULTPROG = 0; },
         "The Number of Potential Progeny cannot be \"Not Applicable\"", DiagnosisField::Progeny},
        {"a ewe as sire", [](DiagnosisForm& f) { f.rec.SIRENUMB = kEwe; }, "The Selected Sire is not a Male Animal",
         DiagnosisField::Sire},
        {"past 23:59", [](DiagnosisForm& f) { f.rec.MATTIME = Time(Time::kLast + 1); },
         "The Mating Time must be a time from 00:00 to 23:59", DiagnosisField::MatingTime},
    };
    for (const Case& c : cases) {
        DiagnosisForm form = maidenPregnant();
        c.change(form);
        const DiagnosisOutcome outcome = diagnosisOkChecks(ctx(), form, port_);
        EXPECT_FALSE(outcome.passed) << c.what;
        EXPECT_EQ(outcome.focus, c.focus) << c.what;
        EXPECT_EQ(lastText(), c.message) << c.what;
    }
    // 19 days after the earlier mating passes silently; 18 asks.
    DiagnosisForm spaced = maidenPregnant();
    spaced.rec.MATDATE = Date::fromYmd(2024, 3, 1);
    EXPECT_TRUE(diagnosisOkChecks(ctx(), spaced, port_).passed) << lastText();
    DiagnosisForm close = maidenPregnant();
    close.rec.MATDATE = Date::fromYmd(2024, 2, 29);
    port_.answer(Button::No);
    EXPECT_EQ(diagnosisOkChecks(ctx(), close, port_).focus, DiagnosisField::PdDate);
    EXPECT_EQ(lastText(), "There is less than 19 days between this\r  Mating and last recorded Mating\rAccept the "
                          "entered PD Information");
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 1);
}

// The impregnation code sets a new diagnosis's mating up: a natural service
// names a sire, an insemination also its inseminator and straws, any other
// code none of them; the sire proposed is the one of the ewe's latest
// recommendation, whatever its type, with its code, and the flock's
// inseminator is proposed where none is named.
TEST_F(DiagnosisTest, TheImpregnationCodeSetsTheImpliedMatingUp)
{
    using E = Entry;
    struct Fields {
        const char* code;
        Entry sire, matingOperator, straws, canister, batch;
    };
    const Fields table[] = {
        {"001", E::Required, E::Open, E::Cleared, E::Cleared, E::Cleared},
        {"002", E::Cleared, E::Cleared, E::Cleared, E::Cleared, E::Cleared},
        {"003", E::Required, E::Required, E::Required, E::Required, E::Open},
        {"005", E::Cleared, E::Cleared, E::Cleared, E::Cleared, E::Cleared},
        {"006", E::Required, E::Required, E::Required, E::Required, E::Open},
        {"008", E::Required, E::Required, E::Required, E::Required, E::Open},
    };
    for (const Fields& f : table) {
        const ImpregnationFields fields = impliedMatingFields(f.code);
        EXPECT_EQ((std::vector{fields.sire, fields.matingOperator, fields.straws, fields.canister, fields.batch}),
                  (std::vector{f.sire, f.matingOperator, f.straws, f.canister, f.batch}))
            << f.code;
        EXPECT_EQ(fields.biologicalDam, E::Cleared) << f.code;
    }

    addRam(21, "RAM-21", Date::fromYmd(2019, 6, 1));
    params([](dict::HDHBT::Record& p) { p.MATHOPRNUMB = 2; });
    const auto recommend = [&](const char* type, Date on, std::uint32_t sire, const char* code) {
        auto rec = ctx().access<dict::ADREP03A>();
        rec->clear();
        rec.rec().ANIMNUMB = kMaiden;
        rec.rec().RECOTYPE = type;
        rec.rec().RECODATE = on;
        rec.rec().SIRENUMB1 = sire;
        rec.rec().RECOCODE1 = codeNumber("SIRC", code);
        ASSERT_EQ(rec->insert(), 0);
    };
    recommend("N", Date::fromYmd(2024, 1, 1), kRam, "001");
    recommend("F", Date::fromYmd(2024, 2, 1), 21, "002");

    auto opened = openNewDiagnosis(ctx(), kMaiden, port_);
    ASSERT_TRUE(opened);
    DiagnosisForm form = *opened;
    form.rec.IMPREGNATION = codeNumber("IMPC", "003");
    setUpImpregnation(ctx(), form);
    EXPECT_EQ(form.setUpCode, codeNumber("IMPC", "003"));
    EXPECT_EQ(form.rec.SIRENUMB, 21u);
    EXPECT_EQ(form.rec.RECOCODE, codeNumber("SIRC", "002"));
    EXPECT_EQ(form.rec.MATHOPRNUMB, 2);

    // A paddock mating names nobody and uses no straws.
    form.rec.NOSTRAWS = Decimal::fromUnits(100, 2);
    form.rec.BATNUMB = "B7";
    form.rec.GDAMNUMB = kEwe;
    form.stockRow = 1;
    form.rec.IMPREGNATION = codeNumber("IMPC", "002");
    setUpImpregnation(ctx(), form);
    EXPECT_EQ(form.rec.SIRENUMB, 0u);
    EXPECT_EQ(form.rec.MATHOPRNUMB, 0);
    EXPECT_EQ(form.rec.NOSTRAWS, Decimal::fromUnits(0, 2));
    EXPECT_EQ(form.stockRow, 0u);
    EXPECT_EQ(clip(form.rec.BATNUMB), "");
    EXPECT_EQ(form.rec.GDAMNUMB, 0u);

    // An embryo transfer, refused as it is left, sets nothing up.
    form.rec.SIRENUMB = kRam;
    form.rec.IMPREGNATION = codeNumber("IMPC", "004");
    setUpImpregnation(ctx(), form);
    EXPECT_EQ(form.setUpCode, codeNumber("IMPC", "002"));
    EXPECT_EQ(form.rec.SIRENUMB, kRam);
}

// An embryo transfer or a flushing left in the field after its notice is not
// checked again at OK; the pregnant diagnosis of a transfer counts on the
// sire's embryo transfers.
TEST_F(DiagnosisTest, OkPassesAnEmbryoTransferOrAFlushingLeftInTheField)
{
    for (const char* code : {"007", "004"}) {
        DiagnosisForm form = maidenPregnant();
        form.rec.IMPREGNATION = codeNumber("IMPC", code);
        form.rec.MATHOPRNUMB = 0;
        form.stockRow = 0;
        ASSERT_TRUE(diagnosisOkChecks(ctx(), form, port_).passed) << code << lastText();
        if (std::string(code) == "004") {
            ASSERT_EQ(saveDiagnosis(ctx(), form, "owner", port_), 0);
        }
    }
    EXPECT_EQ(header(kRam).POSCONET, 1);
    EXPECT_EQ(header(kRam).POSCONAI, 0);
    EXPECT_EQ(header(kRam).SEMSTOCK, Decimal::fromUnits(1000, 2));
}

// A heat recorded meanwhile at the hour the diagnosis implies: the diagnosis
// is refused as typed, without its number or stamps, its mating not debited;
// once that heat is gone OK stores it as typed.
TEST_F(DiagnosisTest, ARefusedWriteLeavesTheDiagnosisAsTypedForOkAgain)
{
    DiagnosisForm form = maidenPregnant();
    form.rec.PDRemarks = "Twins likely";
    expectRefusedThenStored<DiagnosisForm>(
        form, {.ok = [&](DiagnosisForm& f) { return diagnosisOkChecks(ctx(), f, port_).passed; },
               .meanwhile =
                   [&] {
                       addRow(9, Date::fromYmd(2024, 2, 29), Time::fromHms(18, 0), kMaiden, 0);
                       store(9);
                   },
               .save = [&](DiagnosisForm& f) { return saveDiagnosis(ctx(), f, "owner", port_); },
               .refusal = ErrorCode::DuplicateKey,
               .asTyped =
                   [&](const DiagnosisForm& typed, const DiagnosisForm& now) {
                       expectAsTyped(dict::ADREP02A_decl, typed, now, ErrorCode::DuplicateKey);
                       EXPECT_EQ(now.rec.OESNUMB, 0u);
                       EXPECT_EQ(now.stockRow, 1u);
                       EXPECT_EQ(header(kRam).SEMSTOCK, Decimal::fromUnits(1000, 2));
                       EXPECT_EQ(stored(kMaiden).PREGSTATUS, 0);
                   },
               .clearCause = [&] { ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM ADREP02A WHERE OESNUMB = 9")), 0); }});
    const auto saved = row(form.rec.OESNUMB);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->PDRemarks, "Twins likely");
    EXPECT_EQ(clip(saved->PDUSERNAME), "owner");
    EXPECT_EQ(stored(kMaiden).PREGSTATUS, 1);
    EXPECT_EQ(header(kRam).SEMSTOCK, Decimal::fromUnits(900, 2));
    expectNothingShownInTransaction();
}

// A new diagnosis is for a mating never recorded: where the maiden's newest
// row holds a mating still to be diagnosed (as the mating batch posts it),
// the insert says that its diagnosis is that row's change. OK works the
// implied mating out from what the form holds, whichever field was typed
// last, and refuses it on or before the recorded one with that check's text
// and the focus on the diagnosis date; what the mating waits for is named.
TEST_F(DiagnosisTest, ANewDiagnosisOfAEweWhoseMatingIsRecordedIsToldWhy)
{
    auto& recorded = addRow(1, Date::fromYmd(2024, 2, 29), Time::fromHms(20, 0), kMaiden, 0);
    recorded.MATDATE = Date::fromYmd(2024, 3, 1);
    recorded.MATTIME = Time::fromHms(8, 0);
    recorded.IMPREGNATION = codeNumber("IMPC", "003");
    recorded.SIRENUMB = kRam;
    store(1);
    const std::string notice = "There is already a recorded Mating on:\r01/03/2024 - 08:00\r\rIts PD is entered "
                               "with \"Edit\" under Pregnancy Determinations";
    const struct {
        Date diagnosed;
        std::uint8_t recheck;
        bool told;
    } rows[] = {{Date(), 0, true}, {Date::fromYmd(2024, 4, 1), 1, true}, {Date::fromYmd(2024, 4, 1), 0, false}};
    const auto diagnose = [&](Date diagnosed, std::uint8_t recheck) {
        auto r = ctx().access<dict::ADREP02A>();
        r->clear();
        r.rec().OESNUMB = 1;
        ASSERT_EQ(r->fetch(dict::ADOES::OESNUMBK), 0);
        r.rec().PDDATE = diagnosed;
        r.rec().RECHECK = recheck;
        ASSERT_EQ(r->update(), 0);
    };
    for (const auto& row : rows) {
        diagnose(row.diagnosed, row.recheck);
        port_.clear();
        ASSERT_TRUE(openNewDiagnosis(ctx(), kMaiden, port_));
        EXPECT_EQ(lastText(), row.told ? notice : "") << row.diagnosed.count() << " " << int(row.recheck);
    }

    diagnose(Date(), 0);

    // OK pressed in the days in lamb: the mating they imply is checked.
    DiagnosisForm form = maidenPregnant();
    form.rec.DAYSCIC = 62;
    form.rec.MATDATE = Date();
    port_.clear();
    DiagnosisOutcome outcome = diagnosisOkChecks(ctx(), form, port_);
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.focus, DiagnosisField::PdDate);
    EXPECT_EQ(lastText(), "There is already a recorded Mating on:\r01/03/2024 - 08:00");
    EXPECT_EQ(form.rec.MATDATE, Date::fromYmd(2024, 2, 29));

    const struct {
        std::function<void(DiagnosisForm&)> leave;
        std::string message;
        DiagnosisField focus;
    } missing[] = {
        {[](DiagnosisForm& f) { f.rec.DAYSCIC = 0; }, "A value is required for: Days Ewe in Lamb",
         DiagnosisField::DaysInLamb},
        {[](DiagnosisForm& f) { f.rec.IMPREGNATION = 0; }, "A value is required for: Impregnation",
         DiagnosisField::Impregnation},
    };
    for (const auto& m : missing) {
        DiagnosisForm without = maidenPregnant();
        without.rec.MATDATE = Date();
        m.leave(without);
        port_.clear();
        outcome = diagnosisOkChecks(ctx(), without, port_);
        EXPECT_FALSE(outcome.passed) << m.message;
        EXPECT_EQ(outcome.focus, m.focus) << m.message;
        EXPECT_EQ(lastText(), m.message);
    }
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 1);
}

// A new diagnosis's mating date is checked as it is left.
TEST_F(DiagnosisTest, AMatingDateAfterTheDiagnosisIsRefusedAsItIsLeft)
{
    DiagnosisForm form = maidenPregnant();
    const struct {
        Date mating;
        Date pd;
        const char* message;
    } cases[] = {
        {Date::today().addDays(1), Date(), "Mating Date cannot be a date in the future"},
        {Date::fromYmd(2024, 5, 2), Date::fromYmd(2024, 5, 1), "Mating Date cannot be after the PD Date"},
        {Date::fromYmd(2024, 5, 1), Date::fromYmd(2024, 5, 1), nullptr},
        {Date(), Date::fromYmd(2024, 5, 1), nullptr},
    };
    for (const auto& c : cases) {
        port_.clear();
        form.rec.MATDATE = c.mating;
        form.rec.PDDATE = c.pd;
        EXPECT_EQ(acceptMatingDate(form, port_), c.message ? DiagnosisField::MatingDate : DiagnosisField::None)
            << c.mating.count();
        EXPECT_EQ(lastText(), c.message ? c.message : "");
    }
}

// A ewe that lambed in a flock of graded or registered animals is kept in
// a production group; a group named is always dated.
TEST_F(DiagnosisTest, AProductionGroupIsRequiredOfALambedEweOfAGradedOrRegisteredFlock)
{
    const struct {
        std::uint32_t ewe;
        const char* status;
        std::uint32_t group;
        bool required;
    } cases[] = {
        {kEwe, "G", 0, true}, {kEwe, "R", 0, true}, {kEwe, "S", 0, false},
        {kMaiden, "R", 0, false}, {kMaiden, "S", 5, true},
    };
    for (const auto& c : cases) {
        params([&](dict::HDHBT::Record& p) { p.REGSTATUS = c.status; });
        const auto ewe = readEwe(ctx(), c.ewe, port_);
        ASSERT_TRUE(ewe);
        EXPECT_EQ(productionGroupRequired(*ewe, c.group), c.required) << c.ewe << c.status << c.group;
    }
}

// Unticking a capture's result puts back the ewe's groups as they were at
// opening, with her dates; a group she had none of is emptied.
TEST_F(DiagnosisTest, AnOpenResultPutsBackTheGroupsOfTheOpening)
{
    storedMating();
    animal(kEwe, [](dict::ADAMD::Record& a) {
        a.FEEDNUMB = 31;
        a.FGDATE = Date::fromYmd(2024, 1, 20);
    });
    auto form = openDiagnosisChange(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(form);
    form->rec.PGNUMB = 7;
    form->rec.PGDATE = Date::fromYmd(2024, 5, 1);
    form->rec.FGNUMB = 32;
    form->rec.FGDATE = Date::fromYmd(2024, 5, 1);
    form->rec.PDRESULT = 0;
    restoreOpeningGroups(*form);
    EXPECT_EQ(form->rec.PGNUMB, 0u);
    EXPECT_TRUE(form->rec.PGDATE.isNull());
    EXPECT_EQ(form->rec.FGNUMB, 31u);
    EXPECT_EQ(form->rec.FGDATE, Date::fromYmd(2024, 1, 20));
    // Once OK passed, nothing moves.
    form->validated = true;
    form->rec.FGNUMB = 32;
    restoreOpeningGroups(*form);
    EXPECT_EQ(form->rec.FGNUMB, 32u);
}

// A group given by hand is dated from the diagnosis, unless it is the ewe's
// own and dated already; an emptied group loses its date; once OK passed, or
// on a final diagnosis, nothing moves.
TEST_F(DiagnosisTest, AGroupGivenByHandIsDatedFromTheDiagnosis)
{
    storedMating();
    animal(kEwe, [](dict::ADAMD::Record& a) {
        a.FEEDNUMB = 31;
        a.FGDATE = Date::fromYmd(2024, 1, 20);
    });
    const Date diagnosed = Date::fromYmd(2024, 5, 1);
    const Date typed = Date::fromYmd(2024, 4, 2);
    auto capture = openDiagnosisChange(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(capture);
    ASSERT_EQ(capture->mode, DiagnosisMode::Capture);
    DiagnosisForm maiden = maidenPregnant();
    const struct {
        DiagnosisForm* form;
        bool production;
        std::uint32_t group;
        Date date;  // as it stood when the group was left
        Date dated;
    } cases[] = {
        {&*capture, true, 7, Date(), diagnosed},  {&*capture, false, 32, typed, diagnosed},
        {&*capture, false, 31, typed, typed},     {&*capture, true, 0, typed, Date()},
        {&maiden, false, 31, typed, typed},       {&maiden, false, 32, typed, maiden.rec.PDDATE},
    };
    capture->rec.PDDATE = diagnosed;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.production << " " << c.group);
        dict::ADOES::Record& r = c.form->rec;
        (c.production ? r.PGNUMB : r.FGNUMB) = c.group;
        (c.production ? r.PGDATE : r.FGDATE) = c.date;
        takeGroupDate(*c.form, c.production);
        EXPECT_EQ(c.production ? r.PGDATE : r.FGDATE, c.dated);
    }
    capture->validated = true;
    capture->rec.PGNUMB = 7;
    capture->rec.PGDATE = typed;
    takeGroupDate(*capture, true);
    EXPECT_EQ(capture->rec.PGDATE, typed);
}

// A capture of a stored mating: the ewe pregnant from the heat's date, the
// sire's count, and her nominated-ewe row with the group's count, together.
TEST_F(DiagnosisTest, ACaptureSetsTheEweAndHerBreedingGroup)
{
    storedMating();
    nominate(kEwe, 1);
    auto form = openDiagnosisChange(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->mode, DiagnosisMode::Capture);
    form->rec.PDDATE = Date::fromYmd(2024, 5, 1);
    form->rec.MULTPROG = 2;
    deriveImpliedMating(ctx(), *form);
    EXPECT_EQ(form->rec.DAYSCIC, 53);  // from the heat, a day before the mating
    EXPECT_EQ(form->rec.NOSERVICES, 1);

    // The group's recount fails last: nothing stays behind.
    RefusedWrite keep(db(), "UPDATE", "HDATA04A");
    ASSERT_TRUE(keep.made());
    ASSERT_TRUE(diagnosisOkChecks(ctx(), *form, port_).passed) << lastText();
    EXPECT_THROW(saveDiagnosis(ctx(), *form, "owner", port_), ProcedureHalted);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_TRUE(row(1)->PDDATE.isNull());
    EXPECT_EQ(header(kRam).POSCONAI, 0);

    keep.lift();
    ASSERT_EQ(saveDiagnosis(ctx(), *form, "owner", port_), 0);
    EXPECT_EQ(row(1)->PDDATE, Date::fromYmd(2024, 5, 1));
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_EQ(stored(kEwe).EXPCALFDATE, Date::fromYmd(2024, 3, 9).addDays(147));
    EXPECT_EQ(header(kRam).POSCONAI, 1);
    EXPECT_EQ(groupCount(kEwe), (std::pair<std::uint16_t, std::uint8_t>{1, 1}));
    expectNothingShownInTransaction();

    // Opened again, the diagnosis is final: its change writes the row only.
    auto final = openDiagnosisChange(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(final);
    EXPECT_EQ(final->mode, DiagnosisMode::Final);
    EXPECT_EQ(port_.lastMessage().text, "Editing the PD Record of an Animal that was Confirmed Either Pregnant\ror Not "
                                        "Pregnant will NOT alter the pregnancy status of the Animal...\r\rDelete the "
                                        "PD Transaction and Re-Enter to alter/correct the status...\r");
    final->rec.PDRESULT = 0;
    ASSERT_TRUE(diagnosisOkChecks(ctx(), *final, port_).passed) << lastText();
    ASSERT_EQ(saveDiagnosis(ctx(), *final, "owner", port_), 0);
    EXPECT_EQ(row(1)->PDRESULT, 0);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_EQ(groupCount(kEwe), (std::pair<std::uint16_t, std::uint8_t>{1, 1}));
}

// A mating stored without a time has no heat: its diagnosis counts the days
// in lamb, and the lambing it expects, from the mating's own date.
TEST_F(DiagnosisTest, ACaptureOfAMatingWithoutAHeatCountsFromTheMating)
{
    const Date mated = Date::fromYmd(2024, 3, 10);
    auto& r = addRow(1, Date(), Time());
    r.MATDATE = mated;
    r.IMPREGNATION = codeNumber("IMPC", "001");
    r.SIRENUMB = kRam;
    store(1);
    auto form = openDiagnosisChange(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->mode, DiagnosisMode::Capture);
    form->rec.PDDATE = mated.addDays(45);
    deriveImpliedMating(ctx(), *form);
    EXPECT_EQ(form->rec.DAYSCIC, 45);
    const std::size_t shown = port_.messages().size();
    EXPECT_EQ(acceptDaysInLamb(*form, port_), DaysInLambVerdict::Accepted);
    EXPECT_EQ(port_.messages().size(), shown);
    ASSERT_TRUE(diagnosisOkChecks(ctx(), *form, port_).passed) << lastText();
    ASSERT_EQ(saveDiagnosis(ctx(), *form, "owner", port_), 0);
    EXPECT_EQ(row(1)->DAYSCIC, 45);
    EXPECT_EQ(stored(kEwe).EXPCALFDATE, mated.addDays(147));
}

TEST_F(DiagnosisTest, DeletingADiagnosisTakesBackThePregnancy)
{
    storedMating();
    auto& r = rows_[1];
    r.PDDATE = Date::fromYmd(2024, 5, 1);
    r.PDRESULT = 1;
    r.MULTPROG = 1;
    ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM ADREP02A")), 0);
    store(1);
    animal(kEwe, [](dict::ADAMD::Record& a) {
        a.PREGSTATUS = 1;
        a.EXPCALFDATE = Date::fromYmd(2024, 8, 3);
    });
    nominate(kEwe, 1, 1);
    common::UpdBreedingGroupRecords(ctx(), 7);

    port_.answer(Button::No);
    EXPECT_FALSE(deleteDiagnosis(ctx(), users(), 1, port_));
    EXPECT_EQ(row(1)->PDRESULT, 1);
    port_.answer(Button::Yes);
    EXPECT_TRUE(deleteDiagnosis(ctx(), users(), 1, port_));
    EXPECT_TRUE(row(1)->PDDATE.isNull());
    EXPECT_EQ(row(1)->MATDATE, Date::fromYmd(2024, 3, 10));  // the mating stays
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_EQ(groupCount(kEwe), (std::pair<std::uint16_t, std::uint8_t>{0, 0}));
    // A row without a diagnosis: nothing is asked or done.
    const std::size_t shown = port_.messages().size();
    EXPECT_FALSE(deleteDiagnosis(ctx(), users(), 1, port_));
    EXPECT_EQ(port_.messages().size(), shown);
}

// A capture's days in lamb are worked out, never typed: unticking the result
// after the date stores an open ewe with none, ticking it again counts them
// from the heat once more, and OK stores what the result says.
TEST_F(DiagnosisTest, ACapturesDaysInLambFollowItsResult)
{
    storedMating();
    auto form = openDiagnosisChange(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->mode, DiagnosisMode::Capture);
    form->rec.PDDATE = Date::fromYmd(2024, 5, 1);
    deriveImpliedMating(ctx(), *form);
    ASSERT_EQ(form->rec.DAYSCIC, 53);

    form->rec.PDRESULT = 0;
    takeDiagnosisResult(ctx(), *form);
    EXPECT_EQ(form->rec.DAYSCIC, 0);
    EXPECT_EQ(form->rec.MULTPROG, 0);
    form->rec.PDRESULT = 1;
    takeDiagnosisResult(ctx(), *form);
    EXPECT_EQ(form->rec.DAYSCIC, 53);
    EXPECT_EQ(form->rec.MULTPROG, 1);

    form->rec.PDRESULT = 0;
    takeDiagnosisResult(ctx(), *form);
    ASSERT_TRUE(diagnosisOkChecks(ctx(), *form, port_).passed) << lastText();
    ASSERT_EQ(saveDiagnosis(ctx(), *form, "owner", port_), 0);
    EXPECT_EQ(row(1)->PDRESULT, 0);
    EXPECT_EQ(row(1)->DAYSCIC, 0);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
}

// A diagnosis of a stored mating dated before that mating is refused at OK,
// whatever the days-in-lamb question was answered: it was saved pregnant,
// diagnosed before she was served. The mating's own day passes.
TEST_F(DiagnosisTest, ACaptureBeforeItsMatingIsRefused)
{
    storedMating();
    auto form = openDiagnosisChange(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(form);
    form->rec.PDDATE = Date::fromYmd(2024, 3, 9);
    deriveImpliedMating(ctx(), *form);
    const DiagnosisOutcome before = diagnosisOkChecks(ctx(), *form, port_);
    EXPECT_FALSE(before.passed);
    EXPECT_EQ(before.focus, DiagnosisField::PdDate);
    EXPECT_EQ(lastText(), "The PD Date cannot be before the Mating Date: 10/03/2024");
    EXPECT_TRUE(row(1)->PDDATE.isNull());

    form->rec.PDDATE = Date::fromYmd(2024, 3, 10);
    deriveImpliedMating(ctx(), *form);
    EXPECT_TRUE(diagnosisOkChecks(ctx(), *form, port_).passed) << lastText();
}

}  // namespace
}  // namespace vlk::test
