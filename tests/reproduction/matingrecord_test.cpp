// The mating forms' rules and writes on a real data set: a new insemination
// with its derived heat, semen debit and mass at mating in one write scope;
// two users using the last straws; what OK refuses; the first mating of a
// stored heat; and the delete that takes back the diagnosis with the ewe's
// pregnancy and her breeding group's count.
#include "reproduction/matingrecord.h"

#include "common/animal/grouphistory.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "reproduction/matingchecks.h"
#include "reproduction/semenstock.h"
#include "reproductionfixture.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

using namespace vlk::reproduction;

Decimal straws(std::int64_t hundredths)
{
    return Decimal::fromUnits(hundredths, 2);
}

TEST(ImpregnationFields, EachCodeOpensItsFields)
{
    using E = Entry;
    struct Case {
        const char* code;
        bool newMating;
        ImpregnationFields fields;
    };
    const Case cases[] = {
        {"001", true, {E::Required, E::Open, E::Cleared, E::Cleared, E::Cleared, E::Cleared, E::Cleared, "003", true}},
        {"002", true, {E::Required, E::Open, E::Cleared, E::Cleared, E::Cleared, E::Cleared, E::Cleared, "", true}},
        {"002", false, {E::Cleared, E::Cleared, E::Cleared, E::Cleared, E::Cleared, E::Cleared, E::Cleared, "", true}},
        {"003", true,
         {E::Required, E::Required, E::Required, E::Open, E::Required, E::Open, E::Cleared, "004", false}},
        {"003", false,
         {E::Required, E::Required, E::Required, E::Cleared, E::Cleared, E::Open, E::Cleared, "004", false}},
        {"004", false,
         {E::Required, E::Required, E::Cleared, E::Cleared, E::Cleared, E::Cleared, E::Required, "005", false}},
        {"005", true, {E::Cleared, E::Cleared, E::Cleared, E::Cleared, E::Cleared, E::Cleared, E::Cleared, "", true}},
        {"006", true,
         {E::Required, E::Required, E::Required, E::Open, E::Required, E::Required, E::Cleared, "004", false}},
        {"007", true,
         {E::Required, E::Required, E::Required, E::Open, E::Required, E::Open, E::Cleared, "005", false}},
        {"009", true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(impregnationFields(c.code, c.newMating), c.fields) << c.code << c.newMating;
}

class MatingTest : public ReproductionTest {
protected:
    // An insemination of the ewe by the ram from canister row 1.
    MatingForm insemination(Date date = Date::fromYmd(2024, 3, 10), Time time = Time::fromHms(8, 0))
    {
        auto form = openNewMating(ctx(), kEwe, port_);
        EXPECT_TRUE(form);
        MatingForm f = form ? *form : MatingForm{};
        f.rec.MATDATE = date;
        f.rec.MATTIME = time;
        f.rec.IMPREGNATION = codeNumber("IMPC", "003");
        f.rec.SIRENUMB = kRam;
        f.rec.MATHOPRNUMB = 2;
        f.rec.NOSTRAWS = straws(100);
        f.stockRow = 1;
        deriveHeat(ctx(), f);
        return f;
    }
    int okAndSave(MatingForm& form)
    {
        const MatingOutcome outcome = matingOkChecks(ctx(), form, port_);
        EXPECT_TRUE(outcome.passed) << lastText();
        return outcome.passed ? saveMating(ctx(), form, "owner", port_) : -1;
    }
    void pregnantEwe()
    {
        animal(kEwe, [](dict::ADAMD::Record& r) {
            r.PREGSTATUS = 1;
            r.EXPCALFDATE = Date::fromYmd(2024, 8, 1);
        });
    }
};

// A sire named for a mating: a ewe is no sire; her own sire is asked about
// (Yes the default); a ram too young on the day, inactive or sterile is
// refused or asked about.
TEST_F(MatingTest, ASireNamedForAMatingIsCheckedAsHeIsNamed)
{
    addRam(21, "RAM-21", Date::fromYmd(2024, 1, 1));  // five months on the day
    addRam(22, "RAM-22", Date::fromYmd(2019, 6, 1));
    animal(22, [](dict::ADAMD::Record& r) {
        r.ACTSTATUS = 0;
        r.FERTSTATUS = 0;
    });
    auto pedigree = ctx().access<dict::ADATA01B>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = kEwe;
    pedigree.rec().SIRENUMB = kRam;
    ASSERT_EQ(pedigree->insert(), 0);
    const dict::ADAMD::Record ewe = stored(kEwe);
    const Date on = Date::fromYmd(2024, 6, 1);
    struct Case {
        std::uint32_t sire;
        std::vector<unsigned> answers;
        SireVerdict verdict;
        std::string told;  // the last message's start
    };
    const Case cases[] = {
        {kMaiden, {}, SireVerdict::NotMale, "The Selected Sire is not a Male Animal"},
        {kRam, {Button::Yes}, SireVerdict::Accepted, "Potential In-Breeding Problem with: RAM-20\r\rSire of EWE-10"},
        {kRam, {Button::No}, SireVerdict::Refused, "Potential In-Breeding Problem with: RAM-20"},
        {21, {}, SireVerdict::Refused, "This Sire has not reached puberty on the Mating Date"},
        {22, {Button::Yes, Button::Yes}, SireVerdict::Accepted, "  The Sire is marked Sterile\r\rAccept him as the Mating Sire"},
        {22, {Button::No}, SireVerdict::Refused, "The Sire is not an Active Breeding Animal\r\r"},
    };
    for (const Case& c : cases) {
        port_.clear();
        for (unsigned a : c.answers) port_.answer(a);
        EXPECT_EQ(acceptNamedSire(ctx(), ewe, c.sire, on, MatingSireTexts, port_), c.verdict) << c.sire;
        EXPECT_EQ(lastText().substr(0, c.told.size()), c.told) << c.sire;
        EXPECT_EQ(port_.unusedAnswers(), 0u) << c.sire;
    }
    // The in-breeding question offers Yes first.
    port_.clear();
    port_.answer(Button::Yes);
    acceptNamedSire(ctx(), ewe, kRam, on, MatingSireTexts, port_);
    EXPECT_EQ(port_.lastMessage().defaultButton, Button::Yes);
}

TEST_F(MatingTest, AnInseminationStoresItsHeatStockAndMassTogether)
{
    addStock(kRam, straws(500), {{"C1", straws(500)}});
    pregnantEwe();
    MatingForm form = insemination();
    EXPECT_EQ(form.rec.OESDATE, Date::fromYmd(2024, 3, 9));
    EXPECT_EQ(form.rec.OESTIME, Time::fromHms(20, 0));
    EXPECT_EQ(form.rec.OESDIM, "  59");
    form.measured.mass = Decimal::fromUnits(552, 1);
    form.measured.massOperator = 4;
    port_.answer(Button::Yes);  // she was confirmed pregnant
    ASSERT_EQ(okAndSave(form), 0);

    const auto saved = row(1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->OESCODE, codeNumber("OESC", "999"));
    EXPECT_EQ(saved->MATDATE, Date::fromYmd(2024, 3, 10));
    EXPECT_EQ(clip(saved->OESUSERNAME), "owner");
    EXPECT_EQ(clip(saved->MATUSERNAME), "owner");
    EXPECT_EQ(header(kRam).SEMSTOCK, straws(400));
    EXPECT_EQ(header(kRam).SEMUSED, straws(100));
    EXPECT_EQ(canister(1), straws(400));
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_TRUE(stored(kEwe).EXPCALFDATE.isNull());
    EXPECT_EQ(rowsOf<dict::ADGRW01A>(), 1);
    // Below the re-order level of 5: told once everything is stored.
    EXPECT_EQ(port_.lastMessage().text,
              "The Semen Stock (4) for this Sire is below\rthe Re-Order Level... Remember to Order !!");
    expectNothingShownInTransaction();

    // Opened again for a change: the straws change, the stock does not.
    auto change = openMatingChange(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(change);
    EXPECT_FALSE(change->firstMating);
    EXPECT_EQ(lastText().substr(0, 64), "Editing old Mating records does NOT adjust semen stock levels !\r");
    change->rec.NOSTRAWS = straws(200);
    ASSERT_TRUE(matingOkChecks(ctx(), *change, port_).passed) << lastText();
    ASSERT_EQ(saveMating(ctx(), *change, "owner", port_), 0);
    EXPECT_EQ(row(1)->NOSTRAWS, straws(200));
    EXPECT_EQ(header(kRam).SEMSTOCK, straws(400));
}

TEST_F(MatingTest, TheImpregnationCodeProposesTheFlocksOperatorsAndTheRecommendedSire)
{
    params([](dict::HDHBT::Record& p) {
        p.HEATHOPRNUMB = 1;
        p.MATHOPRNUMB = 2;
    });
    addRecommendation();

    auto form = openNewMating(ctx(), kEwe, port_);
    ASSERT_TRUE(form);
    form->rec.IMPREGNATION = codeNumber("IMPC", "003");
    acceptImpregnation(ctx(), *form);
    EXPECT_EQ(form->rec.OESHOPRNUMB, 1);
    EXPECT_EQ(form->rec.MATHOPRNUMB, 2);
    EXPECT_EQ(form->rec.SIRENUMB, kRam);
    EXPECT_EQ(form->rec.RECOCODE, codeNumber("SIRC", "001"));

    // A group mating names no sire and no operator.
    form->rec.IMPREGNATION = codeNumber("IMPC", "005");
    acceptImpregnation(ctx(), *form);
    EXPECT_EQ(form->rec.SIRENUMB, 0u);
    EXPECT_EQ(form->rec.MATHOPRNUMB, 0);
}

// The last write of the mating fails: the row, the debit and the ewe's
// pregnancy go with it.
TEST_F(MatingTest, AFailedLastWriteLeavesEverythingAsItWas)
{
    addStock(kRam, straws(1200), {{"C1", straws(1200)}});
    pregnantEwe();
    auto& flagged = addRow(1, Date::fromYmd(2024, 2, 20));
    flagged.PDDATE = Date::fromYmd(2024, 3, 1);
    flagged.RECHECK = 1;
    store(1);
    refuseUpdatesOf("ADREP02A");  // the re-check flag, written last
    MatingForm form = insemination();
    form.measured.mass = Decimal::fromUnits(552, 1);
    form.measured.massOperator = 4;
    port_.answer(Button::Yes);  // pregnant
    ASSERT_TRUE(matingOkChecks(ctx(), form, port_).passed) << lastText();
    port_.answer(Button::Yes);  // clear the re-check flag
    EXPECT_THROW(saveMating(ctx(), form, "owner", port_), ProcedureHalted);
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 1);
    EXPECT_EQ(header(kRam).SEMSTOCK, straws(1200));
    EXPECT_EQ(canister(1), straws(1200));
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_EQ(rowsOf<dict::ADGRW01A>(), 0);
    EXPECT_EQ(row(1)->RECHECK, 1);
    expectNothingShownInTransaction();
}

// Two users take the last straw of a canister: the second is refused inside
// its write scope and stores nothing; the stock never goes below nothing.
TEST_F(MatingTest, TheLastStrawIsUsedOnce)
{
    addStock(kRam, straws(100), {{"C1", straws(100)}});
    addEwe(12, "EWE-12", Date::fromYmd(2020, 4, 1), lambed_, 2);
    MatingForm first = insemination();
    auto second = openNewMating(ctx(), 12, port_);
    ASSERT_TRUE(second);
    second->rec = first.rec;
    second->rec.LACTNUMB = 2;
    second->stockRow = 1;
    ASSERT_TRUE(matingOkChecks(ctx(), first, port_).passed) << lastText();
    ASSERT_TRUE(matingOkChecks(ctx(), *second, port_).passed) << lastText();

    ASSERT_EQ(saveMating(ctx(), first, "owner", port_), 0);
    EXPECT_EQ(saveMating(ctx(), *second, "clerk", port_), ErrorCode::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, NotEnoughInCanisterText);
    EXPECT_EQ(canister(1), straws(0));
    EXPECT_EQ(header(kRam).SEMSTOCK, straws(0));
    EXPECT_EQ(header(kRam).SEMUSED, straws(100));
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 1);
    EXPECT_FALSE(second->validated);
    expectNothingShownInTransaction();
}

TEST_F(MatingTest, OkRefusesWhatCannotBeAMating)
{
    addStock(kRam, straws(500), {{"C1", straws(500)}});
    struct Case {
        const char* what;
        std::function<void(MatingForm&)> change;
        std::string message;
        MatingField focus;
    };
    const Case cases[] = {
        {"before the lambing", [](MatingForm& f) { f.rec.MATDATE = Date::fromYmd(2024, 1, 5), f.rec.OESDATE = Date::fromYmd(2024, 1, 4); },
         "The animal cannot be mated before her last Lamb Date", MatingField::MatingDate},
        {"past 23:59", [](MatingForm& f) { f.rec.MATTIME = Time(Time::kLast + 1); },
         "The Mating Time must be a time from 00:00 to 23:59", MatingField::MatingTime},
        {"before birth", [](MatingForm& f) { f.rec.MATDATE = Date::fromYmd(2020, 1, 1), f.rec.OESDATE = Date::fromYmd(2019, 12, 31); },
         "The Mating Date cannot be before the Birth Date of the Animal", MatingField::MatingDate},
        {"too far from the heat", [](MatingForm& f) { f.rec.OESDATE = Date::fromYmd(2024, 3, 7); },
         "The Mating and Heat Dates must be within 36 hours of each other", MatingField::MatingDate},
        {"a ewe as sire", [this](MatingForm& f) { f.rec.SIRENUMB = kMaiden; }, "The Selected Sire is not a Male Animal",
         MatingField::Sire},
        {"a ram as donor", [this](MatingForm& f) { f.rec.GDAMNUMB = kRam; },
         "The Selected Biological Dam is not a Female Animal", MatingField::BiologicalDam},
        {"a heat observer as inseminator", [](MatingForm& f) { f.rec.MATHOPRNUMB = 1; },
         "This Operator does not have the Artificial or Laparoscopic Inseminator Responsibility",
         MatingField::Operator},
        {"more straws than stock", [](MatingForm& f) { f.rec.NOSTRAWS = straws(600); }, NotEnoughForSireText.data(),
         MatingField::Straws},
    };
    for (const Case& c : cases) {
        MatingForm form = insemination();
        c.change(form);
        const MatingOutcome outcome = matingOkChecks(ctx(), form, port_);
        EXPECT_FALSE(outcome.passed) << c.what;
        EXPECT_EQ(outcome.focus, c.focus) << c.what;
        EXPECT_EQ(lastText(), c.message) << c.what;
    }
    // No canister chosen for an insemination: the field is required.
    MatingForm unchosen = insemination();
    unchosen.stockRow = 0;
    EXPECT_EQ(matingOkChecks(ctx(), unchosen, port_).focus, MatingField::Canister);
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 0);
}

TEST_F(MatingTest, TheFirstMatingOfAStoredHeatIsCheckedAgainstItsHeat)
{
    addStock(kRam, straws(500), {{"C1", straws(500)}});
    addRow(1, Date::fromYmd(2024, 3, 9), Time::fromHms(20, 0)).NRECOCODE = codeNumber("SIRC", "002");
    store(1);
    auto form = openMatingChange(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->firstMating);
    EXPECT_EQ(form->rec.MATDATE, Date::fromYmd(2024, 3, 10));
    EXPECT_EQ(form->rec.MATTIME, Time::fromHms(8, 0));
    EXPECT_EQ(form->rec.RECOCODE, codeNumber("SIRC", "002"));

    form->rec.IMPREGNATION = codeNumber("IMPC", "001");
    form->rec.SIRENUMB = kRam;
    form->rec.MATTIME = Time::fromHms(9, 0);
    form->rec.MATDATE = Date::fromYmd(2024, 3, 11);  // 37 hours after the heat
    EXPECT_FALSE(matingOkChecks(ctx(), *form, port_).passed);
    EXPECT_EQ(lastText(), "The Heat and Mating must be within 36 hours of each other (37)");

    form->rec.MATDATE = Date::fromYmd(2024, 3, 10);
    ASSERT_TRUE(matingOkChecks(ctx(), *form, port_).passed) << lastText();
    ASSERT_EQ(saveMating(ctx(), *form, "owner", port_), 0);
    EXPECT_EQ(row(1)->SIRENUMB, kRam);
    EXPECT_EQ(row(1)->OESDATE, Date::fromYmd(2024, 3, 9));
    EXPECT_EQ(header(kRam).SEMSTOCK, straws(500));  // natural service uses no straws

    // An embryo transfer is allowed 240 hours after its heat.
    auto transfer = openMatingChange(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(transfer);
    transfer->rec.IMPREGNATION = codeNumber("IMPC", "004");
    transfer->rec.MATDATE = Date::fromYmd(2024, 3, 19);
    transfer->rec.MATTIME = Time::fromHms(21, 0);
    EXPECT_FALSE(matingOkChecks(ctx(), *transfer, port_).passed);
    EXPECT_EQ(lastText(), "The Heat and Embryo Transfer must be within 240 hours of each other (241)");
}

// Deleting a mating takes back its diagnosis: the ewe's pregnancy and her
// nominated-ewe row with the group's count follow, in one write scope.
TEST_F(MatingTest, DeletingAMatingTakesBackTheDiagnosisEverywhere)
{
    auto& r = addRow(1, Date::fromYmd(2024, 3, 9), Time::fromHms(20, 0));
    r.MATDATE = Date::fromYmd(2024, 3, 10);
    r.IMPREGNATION = codeNumber("IMPC", "006");
    r.SIRENUMB = kRam;
    r.PDDATE = Date::fromYmd(2024, 5, 1);
    r.PDRESULT = 1;
    r.RECHECK = 1;
    store(1);
    animal(kEwe, [](dict::ADAMD::Record& a) {
        a.PREGSTATUS = 1;
        a.EXPCALFDATE = Date::fromYmd(2024, 8, 3);
    });
    nominate(kEwe, 1, 1);
    common::UpdBreedingGroupRecords(ctx(), 7);
    EXPECT_EQ(groupCount(kEwe), (std::pair<std::uint16_t, std::uint8_t>{1, 1}));

    ASSERT_EQ(db().exec("CREATE TEMP TRIGGER keep BEFORE UPDATE ON HDATA04A BEGIN SELECT RAISE(ABORT, 'kept'); END"),
              0);
    port_.answer(Button::Yes);
    EXPECT_THROW(deleteMating(ctx(), users(), 1, port_), ProcedureHalted);
    EXPECT_EQ(row(1)->SIRENUMB, kRam);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_EQ(groupCount(kEwe), (std::pair<std::uint16_t, std::uint8_t>{1, 1}));

    ASSERT_EQ(db().exec("DROP TRIGGER keep"), 0);
    port_.answer(Button::Yes);
    EXPECT_TRUE(deleteMating(ctx(), users(), 1, port_));
    const auto cleared = row(1);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->OESDATE, Date::fromYmd(2024, 3, 9));  // the heat stays
    EXPECT_TRUE(cleared->MATDATE.isNull());
    EXPECT_EQ(cleared->SIRENUMB, 0u);
    EXPECT_TRUE(cleared->PDDATE.isNull());
    EXPECT_EQ(cleared->RECHECK, 1);  // the batch capture's fields stay
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_TRUE(stored(kEwe).EXPCALFDATE.isNull());
    EXPECT_EQ(groupCount(kEwe), (std::pair<std::uint16_t, std::uint8_t>{0, 0}));
    expectNothingShownInTransaction();
}

}  // namespace
}  // namespace vlk::test
