// The mating forms' rules and writes on a real data set: a new insemination
// with its derived heat, semen debit and mass at mating in one write scope;
// two users using the last straws; what OK refuses; the first mating of a
// stored heat; and the delete that takes back the diagnosis with the ewe's
// pregnancy and her breeding group's count, and which searches again inside
// its scope.
#include "reproduction/matingrecord.h"

#include <functional>
#include <string>
#include <utility>

#include "common/animal/grouphistory.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "reproduction/heatrecord.h"
#include "reproduction/matingchecks.h"
#include "reproduction/pregnancyrecord.h"
#include "reproduction/semenstock.h"
#include "reproductionfixture.h"
#include "runtime/procedurehalted.h"
#include "runtime/scripteduserport.h"
#include "support/answeredthen.h"
#include "support/otherstation.h"

namespace vlk::test {
namespace {

using namespace vlk::reproduction;

constexpr const char* kNotEnoughInCanister = "There is not Enough Semen Stock\rin the Selected Flask/Canister";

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
// refused or asked about. The sire of a diagnosis's mating is not asked
// about in-breeding, and his age counts only when the diagnosis says so.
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
    NamedSireRules openDiagnosis = DiagnosisSireRules;
    openDiagnosis.checkPuberty = false;
    constexpr const char* kInactive = "The Sire is not an Active Breeding Animal\r\r       Accept him as the Mating Sire";
    constexpr const char* kSterile = "  The Sire is marked Sterile\r\rAccept him as the Mating Sire";
    struct Case {
        const NamedSireRules& rules;
        std::uint32_t sire;
        std::vector<unsigned> answers;
        SireVerdict verdict;
        std::string told;  // the last message, or its start where it names the ewe's relation
    };
    const Case cases[] = {
        {MatingSireRules, kMaiden, {}, SireVerdict::NotMale, "The Selected Sire is not a Male Animal"},
        {MatingSireRules, kRam, {Button::Yes}, SireVerdict::Accepted,
         "Potential In-Breeding Problem with: RAM-20\r\rSire of EWE-10"},
        {MatingSireRules, kRam, {Button::No}, SireVerdict::Refused, "Potential In-Breeding Problem with: RAM-20"},
        {MatingSireRules, 21, {}, SireVerdict::Refused, "This Sire has not reached puberty on the Mating Date"},
        {MatingSireRules, 22, {Button::Yes, Button::Yes}, SireVerdict::Accepted, kSterile},
        {MatingSireRules, 22, {Button::No}, SireVerdict::Refused, kInactive},
        {DiagnosisSireRules, kRam, {}, SireVerdict::Accepted, ""},
        {DiagnosisSireRules, 22, {Button::Yes, Button::Yes}, SireVerdict::Accepted, kSterile},
        {DiagnosisSireRules, 22, {Button::No}, SireVerdict::Refused, kInactive},
        {DiagnosisSireRules, 21, {}, SireVerdict::Refused, "This Sire has not reached puberty on the Mating Date"},
        {openDiagnosis, 21, {}, SireVerdict::Accepted, ""},
    };
    for (const Case& c : cases) {
        port_.clear();
        for (unsigned a : c.answers) port_.answer(a);
        const bool diagnosis = !c.rules.askInbreeding;
        EXPECT_EQ(acceptNamedSire(ctx(), ewe, c.sire, on, c.rules, port_), c.verdict) << c.sire << diagnosis;
        const bool whole = c.told.find("In-Breeding") == std::string::npos;
        EXPECT_EQ(whole ? lastText() : lastText().substr(0, c.told.size()), c.told) << c.sire << diagnosis;
        EXPECT_EQ(port_.unusedAnswers(), 0u) << c.sire << diagnosis;
    }
    // The in-breeding question offers Yes first, and asks with the question's icon.
    port_.clear();
    port_.answer(Button::Yes);
    acceptNamedSire(ctx(), ewe, kRam, on, MatingSireRules, port_);
    EXPECT_EQ(port_.lastMessage().defaultButton, Button::Yes);
    EXPECT_EQ(port_.lastMessage().icon, Icon::Question);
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
    EXPECT_EQ(port_.lastMessage().text, kNotEnoughInCanister);
    EXPECT_EQ(canister(1), straws(0));
    EXPECT_EQ(header(kRam).SEMSTOCK, straws(0));
    EXPECT_EQ(header(kRam).SEMUSED, straws(100));
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 1);
    EXPECT_FALSE(second->validated);
    expectNothingShownInTransaction();
}

// The last straw used meanwhile by another user: the mating is refused as
// typed, without its number, stamps or generated heat code; once straws are
// loaded OK stores it as typed.
TEST_F(MatingTest, ARefusedWriteLeavesTheMatingAsTypedForOkAgain)
{
    addStock(kRam, straws(100), {{"C1", straws(100)}});
    addEwe(12, "EWE-12", Date::fromYmd(2020, 4, 1), lambed_, 2);
    MatingForm form = insemination();
    form.rec.MatRemarks = "AI by the vet";
    form.measured.mass = Decimal::fromUnits(552, 1);
    form.measured.massOperator = 4;
    expectRefusedThenStored<MatingForm>(
        form, {.ok = [&](MatingForm& f) { return matingOkChecks(ctx(), f, port_).passed; },
               .meanwhile =
                   [&] {
                       auto other = openNewMating(ctx(), 12, port_);
                       ASSERT_TRUE(other);
                       other->rec = insemination().rec;
                       other->rec.LACTNUMB = 2;
                       other->stockRow = 1;
                       ASSERT_TRUE(matingOkChecks(ctx(), *other, port_).passed) << lastText();
                       ASSERT_EQ(saveMating(ctx(), *other, "clerk", port_), 0);
                   },
               .save = [&](MatingForm& f) { return saveMating(ctx(), f, "owner", port_); },
               .refusal = ErrorCode::Cancelled,
               .asTyped =
                   [&](const MatingForm& typed, const MatingForm& now) {
                       expectAsTyped(dict::ADREP02A_decl, typed, now, ErrorCode::Cancelled);
                       EXPECT_EQ(now.rec.OESNUMB, 0u);
                       EXPECT_EQ(now.rec.OESCODE, 0);
                       EXPECT_EQ(now.stockRow, 1u);
                       EXPECT_EQ(now.measured.mass, typed.measured.mass);
                       EXPECT_EQ(port_.lastMessage().text, kNotEnoughInCanister);
                       EXPECT_EQ(rowsOf<dict::ADREP02A>(), 1);
                       EXPECT_EQ(rowsOf<dict::ADGRW01A>(), 0);
                   },
               .clearCause =
                   [&] {
                       auto d = ctx().access<dict::ADCSS01B>();
                       d->clear();
                       d.rec().STKNUMB = 1;
                       ASSERT_EQ(d->fetch(dict::ADSSD::STKNUMBK), 0);
                       d.rec().SEMSTOCK = straws(500);
                       ASSERT_EQ(d->update(), 0);
                       setHeaderStock(kRam, straws(500));
                   }});
    const auto saved = row(form.rec.OESNUMB);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ANIMNUMB, kEwe);
    EXPECT_EQ(saved->MatRemarks, "AI by the vet");
    EXPECT_EQ(clip(saved->MATUSERNAME), "owner");
    EXPECT_EQ(canister(1), straws(400));
    EXPECT_EQ(rowsOf<dict::ADGRW01A>(), 1);
    expectNothingShownInTransaction();
}

// A biological dam is held to the ewe's age at puberty on a new mating, and
// to her own flock and breed's on a stored one's change, whose parameters
// must then be on file.
TEST_F(MatingTest, ABiologicalDamIsHeldToHerOwnFlockAndBreedOnAChange)
{
    // A donor of another breed, six months old on the day, which the flock has no parameters for.
    addSheep(30, 1, "MER", "DON-30");
    animal(30, [](dict::ADAMD::Record& r) { r.BRTDATE = Date::fromYmd(2023, 9, 1); });
    // A new mating reads no parameters of hers: she is too young by the ewe's.
    MatingForm mating = insemination(Date::fromYmd(2024, 3, 12));
    mating.rec.GDAMNUMB = 30;
    EXPECT_EQ(matingOkChecks(ctx(), mating, port_).focus, MatingField::BiologicalDam);
    EXPECT_EQ(lastText(), "The Biological Dam has not reached puberty on the Mating Date");

    auto& heat = addRow(1, Date::fromYmd(2024, 3, 9), Time::fromHms(20, 0));
    heat.MATDATE = Date::fromYmd(2024, 3, 12);
    heat.MATTIME = Time::fromHms(8, 0);
    heat.IMPREGNATION = codeNumber("IMPC", "004");
    heat.SIRENUMB = kRam;
    heat.GDAMNUMB = 30;
    store(1);
    auto transfer = openMatingChange(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(transfer);
    EXPECT_THROW(matingOkChecks(ctx(), *transfer, port_), ProcedureHalted);
    EXPECT_EQ(clip(lastLogged().MESSAGE), "Unable to read Biological Dam Flock/Breed Parameter record");
    EXPECT_EQ(clip(lastLogged().MODULE), "UpdMatingRecords");
}

std::string deletedText()
{
    MessageArgs args;
    args.file = dict::ADATA01A_decl.label;
    args.errorText = RecordDeletedText;
    return ErrorManager::text(Msg::PutError, args);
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
        {"a ewe as sire", [](MatingForm& f) { f.rec.SIRENUMB = kMaiden; }, "The Selected Sire is not a Male Animal",
         MatingField::Sire},
        {"a ram as donor", [](MatingForm& f) { f.rec.GDAMNUMB = kRam; },
         "The Selected Biological Dam is not a Female Animal", MatingField::BiologicalDam},
        {"a heat observer as inseminator", [](MatingForm& f) { f.rec.MATHOPRNUMB = 1; },
         "This Operator does not have the Artificial or Laparoscopic Inseminator Responsibility",
         MatingField::Operator},
        {"more straws than stock", [](MatingForm& f) { f.rec.NOSTRAWS = straws(600); },
         "There is not enough Semen Stock for the Sire...",
         MatingField::Straws},
        // Chosen, then deleted by another station before OK: told as deleted, not as of the wrong sex.
        {"a sire deleted meanwhile", [](MatingForm& f) { f.rec.SIRENUMB = 9999; }, deletedText(), MatingField::Sire},
        {"a donor deleted meanwhile", [](MatingForm& f) { f.rec.GDAMNUMB = 9998; }, deletedText(),
         MatingField::BiologicalDam},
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
    r.MULTPROG = 2;
    store(1);
    animal(kEwe, [](dict::ADAMD::Record& a) {
        a.PREGSTATUS = 1;
        a.EXPCALFDATE = Date::fromYmd(2024, 8, 3);
    });
    nominate(kEwe, 1, 1);
    common::UpdBreedingGroupRecords(ctx(), 7);
    EXPECT_EQ(groupCount(kEwe), (std::pair<std::uint16_t, std::uint8_t>{1, 1}));

    RefusedWrite keep(db(), "UPDATE", "HDATA04A");
    ASSERT_TRUE(keep.made());
    port_.answer(Button::Yes);
    EXPECT_THROW(deleteMating(ctx(), users(), 1, port_), ProcedureHalted);
    EXPECT_EQ(row(1)->SIRENUMB, kRam);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_EQ(groupCount(kEwe), (std::pair<std::uint16_t, std::uint8_t>{1, 1}));

    keep.lift();
    port_.answer(Button::Yes);
    EXPECT_TRUE(deleteMating(ctx(), users(), 1, port_));
    const auto cleared = row(1);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->OESDATE, Date::fromYmd(2024, 3, 9));  // the heat stays
    EXPECT_TRUE(cleared->MATDATE.isNull());
    EXPECT_EQ(cleared->SIRENUMB, 0u);
    EXPECT_TRUE(cleared->PDDATE.isNull());
    EXPECT_EQ(cleared->MULTPROG, 0);  // no twins shown on a heat alone
    EXPECT_EQ(cleared->RECHECK, 1);  // the batch capture's fields stay
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_TRUE(stored(kEwe).EXPCALFDATE.isNull());
    EXPECT_EQ(groupCount(kEwe), (std::pair<std::uint16_t, std::uint8_t>{0, 0}));
    expectNothingShownInTransaction();
}

// The other station records the lambing of the mating between the delete's
// question and its scope: the delete searches again there, as stored, and
// is refused with the search's own words, told once the scope has ended; the
// mating stays.
TEST_F(MatingTest, TheDeleteOfAMatingSearchesAgainInsideItsScope)
{
    auto& r = addRow(1, Date::fromYmd(2024, 3, 9), Time::fromHms(20, 0));
    r.MATDATE = Date::fromYmd(2024, 3, 10);
    r.IMPREGNATION = codeNumber("IMPC", "001");
    r.SIRENUMB = kRam;
    store(1);
    OtherStation other(db().paths());
    ASSERT_TRUE(other) << other.error();
    AnsweredThen asking;
    asking.answer(Button::Yes);
    asking.then = [&] {
        auto l = other.ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = 1;
        l.rec().ANIMNUMB = kEwe;
        l.rec().OESNUMB = 1;
        l.rec().CALFDATE = Date::fromYmd(2024, 8, 5);
        ASSERT_EQ(l->insert(), 0);
    };
    EXPECT_FALSE(deleteMating(ctx(), users(), 1, asking));
    ASSERT_EQ(asking.messages().size(), 1u);
    EXPECT_EQ(asking.lastMessage().caption, std::string(DeleteQuestionCaption));
    EXPECT_FALSE(asking.then);
    EXPECT_EQ(lastText(), "There is already a Lambing record that\ris associated with this mating record...\r\r"
                          "It cannot be deleted while this reference exists !");
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
    ASSERT_TRUE(row(1));
    EXPECT_EQ(row(1)->MATDATE, Date::fromYmd(2024, 3, 10));
    EXPECT_EQ(row(1)->SIRENUMB, kRam);
}

// Each part of a cycle row is deleted only as the user was asked about it:
// the other station changes the row between the question and the scope, and
// the delete leaves the row as that station stored it, told by "Record
// Changed" once the scope has ended. Asked again, the delete goes.
TEST_F(MatingTest, ADeleteLeavesARowChangedSinceItsQuestion)
{
    using Delete = bool (*)(DataContext&, AccessControl&, std::uint32_t, UserPort&);
    struct Case {
        const char* part;
        Delete remove;
        bool mating;
        bool diagnosis;
        std::function<void(dict::ADOES::Record&)> theirs;
        std::function<bool(const dict::ADOES::Record&)> stillTheirs;
    };
    const Case cases[] = {
        {"heat", deleteHeat, false, false, [](dict::ADOES::Record& r) { r.OesRemarks = "theirs"; },
         [](const dict::ADOES::Record& r) { return r.OesRemarks == "theirs"; }},
        {"mating", deleteMating, true, false, [](dict::ADOES::Record& r) { r.MATTIME = Time::fromHms(9, 30); },
         [](const dict::ADOES::Record& r) { return r.MATTIME == Time::fromHms(9, 30) && !r.MATDATE.isNull(); }},
        {"diagnosis", deleteDiagnosis, true, true, [](dict::ADOES::Record& r) { r.PDRESULT = 2; },
         [](const dict::ADOES::Record& r) { return r.PDRESULT == 2 && !r.PDDATE.isNull(); }},
    };
    std::uint32_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        ++number;
        auto& r = addRow(number, Date::fromYmd(2024, 3, 9).addDays(int(number) * 30), Time::fromHms(20, 0));
        r.OesRemarks = "ours";
        if (c.mating) {
            r.MATDATE = r.OESDATE.addDays(1);
            r.MATTIME = Time::fromHms(8, 0);
            r.IMPREGNATION = codeNumber("IMPC", "001");
            r.SIRENUMB = kRam;
            r.MatRemarks = "by the ram";
        }
        if (c.diagnosis) {
            r.PDDATE = r.OESDATE.addDays(40);
            r.PDRESULT = 1;
        }
        store(number);
        OtherStation other(db().paths());
        ASSERT_TRUE(other) << other.error();
        AnsweredThen asking;
        asking.answer(Button::Yes);
        asking.then = [&] {
            auto t = other.ctx().access<dict::ADREP02A>();
            t->clear();
            t.rec().OESNUMB = number;
            ASSERT_EQ(t->fetch(dict::ADOES::OESNUMBK), 0);
            c.theirs(t.rec());
            ASSERT_EQ(t->update(), 0);
        };
        port_.clear();
        EXPECT_FALSE(c.remove(ctx(), users(), number, asking));
        EXPECT_FALSE(asking.then);
        ASSERT_FALSE(port_.messages().empty());
        EXPECT_EQ(port_.lastMessage().caption, "Record Changed");
        EXPECT_NE(lastText().find("Not deleted: the "), std::string::npos) << lastText();
        EXPECT_EQ(port_.lastMessage().openTransactions, 0);
        ASSERT_TRUE(row(number));
        EXPECT_TRUE(c.stillTheirs(*row(number)));

        // Asked about the row as it is now, the delete goes.
        port_.answer(Button::Yes);
        EXPECT_TRUE(c.remove(ctx(), users(), number, port_));
        if (c.diagnosis) {
            EXPECT_TRUE(row(number)->PDDATE.isNull());
        }
        else if (c.mating) EXPECT_TRUE(row(number)->MATDATE.isNull());
        else EXPECT_FALSE(row(number));
    }
    expectNothingShownInTransaction();
}

// A condition score at mating is out of five: 5.0 is taken, 5.1 is refused
// with what the field takes.
TEST(MatingMeasures, AConditionScoreIsOutOfFive)
{
    EXPECT_FALSE(conditionScoreRefusal(Decimal::fromUnits(0, 1)));
    EXPECT_FALSE(conditionScoreRefusal(Decimal::fromUnits(50, 1)));
    const auto refused = conditionScoreRefusal(Decimal::fromUnits(51, 1));
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "Condition Score takes a score from 0 to 5.0, not \"5.1\"");
}

}  // namespace
}  // namespace vlk::test
