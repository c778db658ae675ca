// The lambing form's rules on a real data set: opening with its questions,
// the General tab's derivations and refusals, the groups and measurements,
// and the checks at OK.
#include "lambing/lambingform.h"

#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA06A.h"
#include "lambingfixture.h"
#include "lambing/multilambform.h"
#include "lambing/lambingcompletion.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kLambGenderText = "A Lamb cannot be born as an Ox or Spayed Female...\r"
    "Use codes \"000\", \"001\" or \"002\" for the Gender Code please";
// This text and the next reach the OK test's case table as c_str() pointers, so the strings must
// outlive that table. At namespace scope they last for the whole run, where a temporary string
// would leave the table dangling.
const std::string kNoGenderStatusText = "The Gender can only be \"000\" if it is an\rAbortion or an Abnormal fetus being born";
const std::string kSameTagText = "The Electronic Number of the Dam and the Progeny Cannot be the Same";

using namespace vlk::lambing;

// The helpers build on one another: open() gives a blank form, atLambDate() takes one through its
// lamb date, and readyForOk() stores a mating and walks a form through the General tab. The form
// reads the dam as it opens, so changes to the ewe or to the flock's parameters come before these
// calls.
class LambingFormTest : public LambingTest {
protected:
    // Empty when the opening is refused or a question is answered No. The ewe as SetUp leaves her
    // is pregnant and not lactating, so she opens without a question and needs no queued answer.
    std::optional<LambingForm> open(const std::string& tagType = "L")
    {
        return openLambing(ctx(), {Request::Insert, kEwe, 0, tagType}, port_);
    }
    // The form after its lamb date, with the given mating.
    LambingForm atLambDate(Date lambed = lambDay(), bool mated = true)
    {
        auto form = open();
        // EXPECT stands here because ASSERT leaves a function with a plain return, which one that
        // returns a form cannot compile.
        EXPECT_TRUE(form);
        form->rec.CALFDATE = lambed;
        const FieldOutcome outcome = acceptLambDate(ctx(), windows_, *form, port_);
        // With `mated` false the outcome goes unchecked, for callers whose date is to be refused
        // or whose ewe has no mating. A caller that needs the outcome itself calls acceptLambDate
        // directly.
        if (mated) {
            EXPECT_TRUE(outcome.passed) << lastText();
        }
        return std::move(*form);
    }
    // The mating goes in first because the walk through the lamb date looks it up. Its number is
    // the fixed kMating, so a test that calls this in a loop empties ADREP02A before the next
    // call.
    LambingForm readyForOk(const std::string& identity = "L-1")
    {
        addMating(kMating, matingDay(), kRam);
        return newLambing(ctx(), windows_, port_, identity);
    }

    // A window or dialog without a scripted answer throws, so a test that scripts nothing also
    // proves that nothing opened. GoogleTest builds a new fixture object per test, so no script
    // carries over into the next one.
    ScriptedWindows windows_;
};

TEST_F(LambingFormTest, OpeningAsksAboutALactatingAndAnUnconfirmedDam)
{
    // Both states are set so that the two opening questions come one after the other: the
    // lactating one first, then the one about the unconfirmed pregnancy.
    animal(kEwe, [](dict::ADAMD::Record& r) {
        r.LACTSTATUS = 1;
        r.PREGSTATUS = 0;
    });
    // No to the first question ends the opening, so the second is not reached and exactly one
    // message is counted.
    port_.answer(Button::No);
    EXPECT_FALSE(open());
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().caption, "Question");
    EXPECT_NE(lastText().find("This Animal is still Lactating...\r\r"), std::string::npos);
    // The limits in the text come from the dam's flock and breed row: 100 is its ABOGESTATION and
    // 45, checked next, its RESGESTATION.
    EXPECT_NE(lastText().find("abortion after 100 days in Lamb"), std::string::npos);
    EXPECT_NE(lastText().find("shorter than 45 days can be terminated"), std::string::npos);

    // Answers are used in the order they are queued: Yes passes the lactating question, No then
    // stops at the unconfirmed pregnancy.
    port_.answer(Button::Yes);
    port_.answer(Button::No);
    EXPECT_FALSE(open());
    EXPECT_EQ(lastText(), "The Animal was not Confirmed Pregnant...\rDo you want to continue to record a Lambing");

    port_.answer(Button::Yes);
    port_.answer(Button::Yes);
    const auto form = open("N");
    ASSERT_TRUE(form);
    // Going on with a lactating dam marks the lambing as aborted and presets the record-only
    // registration "003", both as the shown code and as the number in the record.
    EXPECT_TRUE(form->LOC.ABORTED);
    EXPECT_EQ(form->LOC.REQ.code, "003");
    EXPECT_EQ(form->rec.REQREGSTS, codeNumber("REQC", "003"));
    // The two refused openings before this one used up no lambing number: the first form that
    // opens still gets 1.
    EXPECT_EQ(form->LOC.BNOTNUMB, 1u);
    EXPECT_EQ(clip(form->rec.DAMELTNUMB), "DAMTAG");
    EXPECT_TRUE(form->state(LambField::DamTagButton).disabled);
    EXPECT_EQ(lambingTitle(*form), "Add a Lambing Record for: EWE-10");
}

TEST_F(LambingFormTest, NoDamOrAMissingDamOpensNothing)
{
    // Dam number 0 means no animal was chosen and is turned away silently. A number that is not on
    // file, such as 999, is told to the user.
    EXPECT_FALSE(openLambing(ctx(), {Request::Insert, 0, 0, "L"}, port_));
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_FALSE(openLambing(ctx(), {Request::Insert, 999, 0, "L"}, port_));
    // Searching backwards from position 0 can match at the start of the text only, so this tests
    // the prefix and leaves the rest of the message free.
    EXPECT_EQ(lastText().rfind("Unable to read Dam record:\r", 0), 0u);
}

TEST_F(LambingFormTest, TheLambDateFindsTheMatingAndTheLambsParents)
{
    // The mating is 147 days before 1 March 2025, that is on 5 October 2024, and lies in the ewe's
    // current lactation 2.
    addMating(kMating, matingDay(), kRam);
    LambingForm form = atLambDate();
    EXPECT_EQ(form.LOC.MATINGSFOUND, 1);
    EXPECT_TRUE(form.LOC.PARENTSKNOWN);
    EXPECT_EQ(form.rec.OESNUMB, kMating);
    EXPECT_EQ(form.rec.GESTATION, 147);
    // The lambing starts the next lactation: the ewe stands at 2, so the record gets 3.
    EXPECT_EQ(form.rec.LACTNUMB, 3);
    // From the last lambing on 20 March 2024 to 1 March 2025 is 346 days.
    EXPECT_EQ(form.rec.DAMICP, lambDay() - Date::fromYmd(2024, 3, 20));
    // Years and completed months: born on 1 April 2020, the ewe is 4 years and 11 months old on 1
    // March 2025.
    EXPECT_EQ(clip(form.rec.DAMAGE), "4:11");
    EXPECT_EQ(form.LOC.SIREIDENNUMB, "RAM-20");
    // The mating names no donor, so the ewe that lambs is also shown as the lamb's genetic dam.
    EXPECT_EQ(form.LOC.GDAMIDENNUMB, "EWE-10");
    EXPECT_EQ(form.LOC.BREEDNAME, "Dorper");
    EXPECT_EQ(form.rec.PROGHRDNUMB, 1);

    // A lamb date in the future is refused, also on a change.
    form.rec.CALFDATE = Date::today().addDays(1);
    EXPECT_EQ(acceptLambDate(ctx(), windows_, form, port_).focus, LambField::LambDate);
    EXPECT_EQ(lastText(), "The Lamb Date cannot be a date in the future ?");
}

// A lamb date on or before the dam's diagnosed mating gives no gestation:
// it is refused, where the days between would have wrapped to 65,000.
TEST_F(LambingFormTest, ALambDateNotAfterTheMatingIsRefused)
{
    addMating(kMating, matingDay(), kRam);
    // The two dates lie 0 and -20 days after the mating: the limit itself, which is refused too,
    // and a date clearly before it.
    for (const Date lambed : {matingDay(), matingDay().addDays(-20)}) {
        SCOPED_TRACE(lambed.count());
        LambingForm form = atLambDate(lambed, false);
        // The helper has already offered this date once and been refused. Clearing here makes the
        // count of one message below belong to the second attempt, which must be refused just like
        // the first.
        port_.clear();
        form.rec.CALFDATE = lambed;
        EXPECT_EQ(acceptLambDate(ctx(), windows_, form, port_).focus, LambField::LambDate);
        ASSERT_EQ(port_.messages().size(), 1u);
        EXPECT_EQ(lastText(), "The Mating Date must be Before the Lambing Date");
        // A refused date leaves nothing of the mating behind: gestation, mating number, mating
        // date and the parents all stand as if none had been found, so no half-filled lambing can
        // go on to the next field.
        EXPECT_EQ(form.rec.GESTATION, 0);
        EXPECT_EQ(form.rec.OESNUMB, 0u);
        EXPECT_TRUE(form.LOC.MATDATE.isNull());
        EXPECT_FALSE(form.LOC.PARENTSKNOWN);

        // The right date then finds the mating as at first.
        form.rec.CALFDATE = lambDay();
        EXPECT_TRUE(acceptLambDate(ctx(), windows_, form, port_).passed) << lastText();
        EXPECT_EQ(form.rec.GESTATION, 147);
        EXPECT_EQ(form.rec.OESNUMB, kMating);
    }
}

TEST_F(LambingFormTest, AFirstLambingShowsTheDamsAgeInMonths)
{
    // Lactation 0 and no last lambing date make this her first lambing. From 1 September 2023 to 1
    // March 2025 is 18 months, shown as "18m" instead of the years and months of an older ewe.
    animal(kEwe, [](dict::ADAMD::Record& r) {
        r.LACTNUMB = 0;
        r.LASTCALFDATE = Date();
        r.BRTDATE = Date::fromYmd(2023, 9, 1);
    });
    // The mating is stored under lactation 0 to agree with the ewe's changed number; the helper's
    // default of 2 fits her only as SetUp leaves her.
    addMating(kMating, matingDay(), kRam, "001", 0, 0, kEwe, 0);
    LambingForm form = atLambDate();
    EXPECT_EQ(clip(form.rec.DAMAGE), "18m");
    // Without an earlier lambing there is no interval to count, so it stays 0 instead of being
    // reckoned from a null date.
    EXPECT_EQ(form.rec.DAMICP, 0);
}

// The lamb date against the expected one: MAXLAMBVAR days either way, more
// in the breeding group's mating period.
TEST_F(LambingFormTest, TheExpectedLambDateAllowsItsVariation)
{
    addMating(kMating, matingDay(), kRam);
    const Date expected = lambDay();
    animal(kEwe, [&](dict::ADAMD::Record& r) { r.EXPCALFDATE = expected; });
    // Ten days early is exactly MAXLAMBVAR, so the limit itself is still allowed and no dialog
    // opens.
    EXPECT_EQ(atLambDate(expected.addDays(-10)).LOC.LAMBDATEVAR, "10");
    EXPECT_TRUE(windows_.dialogTexts.empty());

    // At eleven days early the option dialog opens. Choosing another lamb date sends the user back
    // to that field and keeps the mating date locked.
    windows_.option(LambDateOption::OtherLambDate);
    auto form = open();
    form->rec.CALFDATE = expected.addDays(-11);
    EXPECT_EQ(acceptLambDate(ctx(), windows_, *form, port_).focus, LambField::LambDate);
    EXPECT_TRUE(form->state(LambField::MatingDate).locked);
    ASSERT_EQ(windows_.dialogTexts.size(), 1u);
    EXPECT_EQ(windows_.dialogTexts[0], "\r\nThe Entered Lamb Date (" + messageDate(expected.addDays(-11)) +
                                           ") and\r\nthe Expected Lamb Date (" + messageDate(expected) +
                                           ")\r\nis more than 10 days apart !!!");

    // Eleven days late takes another path than eleven days early: a question through the port
    // instead of the option dialog. Its default button is Yes, so the test has to answer No to be
    // sent back to the lamb date.
    port_.answer(Button::No);
    form->rec.CALFDATE = expected.addDays(11);
    EXPECT_EQ(acceptLambDate(ctx(), windows_, *form, port_).focus, LambField::LambDate);
    EXPECT_EQ(port_.lastMessage().caption, "Friendly Warning");
    EXPECT_EQ(port_.lastMessage().defaultButton, Button::Yes);

    // A breeding group of 35 days joined after the last lambing.
    auto g = ctx().access<dict::HDATA04A>();
    g->clear();
    g.rec().GROUPNUMB = 7;
    g.rec().GROUPCODE = "BG7";
    g.rec().STRDATE = matingDay();
    // The end date counts as a day of the group, so a start plus 34 days makes 35 days.
    g.rec().ENDDATE = matingDay().addDays(34);
    ASSERT_EQ(g->insert(), 0);
    animal(kEwe, [&](dict::ADAMD::Record& r) {
        r.BRDGNUMB = 7;
        r.BGDATE = matingDay();
    });
    // The allowance is now 10 days of variation plus the group's 35, so 45 days early is the last
    // date that passes without a dialog.
    EXPECT_EQ(atLambDate(expected.addDays(-45)).LOC.LAMBDATEVAR, "45");
}

TEST_F(LambingFormTest, AFreeMatingDateGivesTheGestation)
{
    LambingForm form = atLambDate(lambDay(), false);
    EXPECT_EQ(form.LOC.MATINGSFOUND, 0);
    form.LOC.MATDATE = lambDay();
    // A mating on the lambing day itself is refused: it must be at least one day earlier.
    EXPECT_EQ(acceptMatingDate(ctx(), windows_, form, port_).focus, LambField::MatingDate);
    EXPECT_EQ(lastText(), "The Mating Date must be Before the Lambing Date");
    // A blank mating date is accepted, and the gestation then falls back on the flock and breed's
    // AVGGESTATION of 147. No mating is stored here, so the figure cannot come from one.
    form.LOC.MATDATE = Date();
    EXPECT_TRUE(acceptMatingDate(ctx(), windows_, form, port_).passed);
    EXPECT_EQ(form.rec.GESTATION, 147);
    // A typed date replaces that average with the real difference: 150 days before the lambing
    // gives 150.
    form.LOC.MATDATE = lambDay().addDays(-150);
    EXPECT_TRUE(acceptMatingDate(ctx(), windows_, form, port_).passed);
    EXPECT_EQ(form.rec.GESTATION, 150);
}

TEST_F(LambingFormTest, TheGestationLimitsOfTheDamsFlockAndBreed)
{
    // MINGESTATION is 140 and MAXGESTATION 155. Both limits are tried as allowed values and one
    // day past each as a case that opens the dialog.
    const struct {
        int gestation;
        const char* text;  // the option dialog's, none when within
    } cases[] = {
        {140, nullptr},
        {155, nullptr},
        {139, "\r\nThe Gestation Period (139) is Smaller\r\nthen the Minimum Gestation Period (140)"},
        {156, "\r\nThe Gestation Period (156) is Bigger\r\nthen the Maximum Gestation Period (155)"},
    };
    std::uint32_t mating = kMating;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gestation);
        // With the earlier mating gone, the new one is the only one the lamb date can find, so the
        // gestation under test is surely the one of this case.
        ctx().access<dict::ADREP02A>()->removeAll();
        addMating(++mating, lambDay().addDays(-c.gestation), kRam);
        LambingForm form = atLambDate();
        // The answer is scripted after the lamb date was accepted, so the gestation dialog has to
        // open at the mating date: had it opened earlier, the empty script would have thrown.
        if (c.text) windows_.option(LambDateOption::Accept);
        const FieldOutcome outcome = acceptMatingDate(ctx(), windows_, form, port_);
        EXPECT_TRUE(outcome.passed);
        if (c.text) {
            ASSERT_FALSE(windows_.dialogTexts.empty());
            EXPECT_EQ(windows_.dialogTexts.back(), c.text);
            EXPECT_EQ(outcome.focus, LambField::ProgenyBorn);
            // Emptied so that the next case cannot pass on the text this one left.
            windows_.dialogTexts.clear();
        }
    }
}

TEST_F(LambingFormTest, TheLambsBreedFollowsItsParentsSpecies)
{
    // A goat ram kept in the same flock as the ewe, so that only his species differs from hers.
    // The Merino ram, a sheep of another breed, gives the cross "SXS" instead of a refusal.
    addSheep(30, 1, "BAG", "GOAT-30", "002");
    const struct {
        std::uint32_t sire;
        const char* breed;
        bool parents;
    } cases[] = {{kRam, "DOP", true}, {kMerinoRam, "SXS", true}, {30, "", false}};
    std::uint32_t mating = kMating;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.breed);
        ctx().access<dict::ADREP02A>()->removeAll();
        addMating(++mating, matingDay(), c.sire);
        // The form is opened here and not through atLambDate(), because the outcome's focus is
        // checked and that helper does not hand it back.
        auto form = open();
        form->rec.CALFDATE = lambDay();
        const FieldOutcome outcome = acceptLambDate(ctx(), windows_, *form, port_);
        EXPECT_EQ(form->LOC.BRDCODE, c.breed);
        EXPECT_EQ(form->LOC.PARENTSKNOWN, c.parents);
        EXPECT_TRUE(outcome.passed);
        // Unknown parents do not fail the field: the outcome passes but moves the user to the
        // mating date, where a usable one can be given.
        EXPECT_EQ(outcome.focus, c.parents ? LambField::None : LambField::MatingDate);
    }
    const auto messages = port_.messages();
    ASSERT_GE(messages.size(), 2u);
    // The goat is the last case, so the last two messages are his: first why no breed can be
    // given, then that no usable mating was found.
    EXPECT_EQ(messages[messages.size() - 2].text,
              "The Dam and Sire are not of the Same Specie\r\rIt is not possible to determine the Breed of\rthe "
              "Progeny and Create a Valid Lambing Record");
    EXPECT_EQ(lastText().rfind("Unable to obtain a Usable Mating record.", 0), 0u);
}

// A ewe whose confirmed mating names no sire, or who has no dated mating at
// all, is lambed by giving the parents on the form: each refusal is told
// once and the user is taken on to where the parents are given (the mating
// date, then the sire), where sending the focus back asked again at every
// leave and no lambing of hers could be recorded. A lamb flock left before
// the breed is known waits for the breed, whose field then brings the
// defaults of the two, keeping the codes already typed. A lamb date far from
// the expected one, accepted as it is, leaves the mating date open for them.
TEST_F(LambingFormTest, AEweWithoutAUsableMatingIsLambedWithTheParentsGiven)
{
    const struct {
        bool mated;
        bool far;
        const char* identity;
    } cases[] = {{true, false, "L-1"}, {false, false, "L-2"}, {true, true, "L-3"}};
    for (const auto& c : cases) {
        const bool mated = c.mated;
        SCOPED_TRACE(c.identity);
        // The previous round stored a lambing and a mating; with both removed, each case starts
        // from a ewe without either.
        ctx().access<dict::ADREP01A>()->removeAll();
        ctx().access<dict::ADREP02A>()->removeAll();
        // Sire 0 makes a mating that is dated and diagnosed but names no father.
        if (mated) addMating(kMating, matingDay(), 0);
        if (c.far) {
            // Thirty days is beyond the ewe's MAXLAMBVAR of 10, so the option dialog opens and
            // takes the queued Accept. This is the last case, so the changed expected date touches
            // no other.
            animal(kEwe, [](dict::ADAMD::Record& r) { r.EXPCALFDATE = lambDay().addDays(30); });
            windows_.option(LambDateOption::Accept);
        }
        port_.clear();
        auto opened = open();
        ASSERT_TRUE(opened);
        LambingForm& form = *opened;
        form.rec.CALFDATE = lambDay();
        FieldOutcome outcome = acceptLambDate(ctx(), windows_, form, port_);
        EXPECT_TRUE(outcome.passed);
        EXPECT_EQ(outcome.focus, LambField::MatingDate);
        // Counted from before the opening, so it also proves that the form opened without a
        // question.
        EXPECT_EQ(port_.messages().size(), 1u);
        EXPECT_EQ(lastText().rfind("Unable to obtain a Usable Mating record.", 0), 0u);
        EXPECT_EQ(form.rec.LACTNUMB, 3);
        EXPECT_FALSE(form.state(LambField::MatingDate).locked);

        if (!mated) form.LOC.MATDATE = matingDay();   // the estimate
        outcome = acceptMatingDate(ctx(), windows_, form, port_);
        EXPECT_TRUE(outcome.passed) << lastText();
        // With a mating on file the date is known and the sire is what is missing, so the field
        // opens and becomes required at once. Without a mating the date is accepted without a
        // further message, and the sire stays locked until the service is given.
        if (mated) {
            EXPECT_EQ(outcome.focus, LambField::Sire);
            EXPECT_NE(lastText().find("the Selected mating record"), std::string::npos);
            EXPECT_FALSE(form.state(LambField::Sire).locked);
            EXPECT_TRUE(form.state(LambField::Sire).required);
            EXPECT_EQ(form.rec.GESTATION, 147);
        } else {
            EXPECT_EQ(port_.messages().size(), 1u);
            EXPECT_EQ(form.rec.GESTATION, 147);
        }
        ASSERT_TRUE(acceptProgenyBorn(ctx(), form).passed);
        // Given by hand, as the user would: the flock is accepted and its name shown although the
        // lamb's breed is still unknown.
        form.rec.PROGHRDNUMB = 1;
        outcome = acceptProgenyFlock(ctx(), windows_, form, port_);
        EXPECT_TRUE(outcome.passed) << lastText();
        EXPECT_EQ(form.LOC.PFLKNAME, "Bergvlei");
        type(form.LOC.GEN, "001");
        ASSERT_TRUE(acceptGender(ctx(), windows_, form, port_).passed) << lastText();
        type(form.LOC.REQ, "002");
        ASSERT_TRUE(acceptRequiredRegistration(ctx(), windows_, form, port_).passed) << lastText();
        const std::string identity = c.identity;
        form.rec.PROGIDEN = identity;
        if (!mated) {
            // Without a mating the service opens the sire.
            ASSERT_TRUE(form.state(LambField::Sire).locked);
            type(form.LOC.IMP, "001");
            ASSERT_TRUE(acceptService(ctx(), windows_, form).passed) << lastText();
            EXPECT_FALSE(form.state(LambField::Sire).locked);
            EXPECT_TRUE(form.state(LambField::Sire).required);
        }
        form.LOC.SIREIDENNUMB = "RAM-20";
        ASSERT_TRUE(acceptSire(ctx(), windows_, form, port_).passed) << lastText();
        EXPECT_EQ(form.rec.SIRENUMB, kRam);
        // The breed's own default for this code is "001". Typing "004" makes it visible below
        // whether the defaults that come with the breed overwrite what the user entered.
        type(form.LOC.BRS, "004");   // typed before the breed
        ASSERT_TRUE(acceptPlainCode(ctx(), windows_, form, LambField::LambStatus).passed) << lastText();
        // The breed is worked out from the breed codes of dam and sire. The sire's came with
        // acceptSire; the dam's is copied from the dam's row before selectBreed runs. Two Dorpers
        // give "DOP".
        form.rec.DAMBRDCODE = form.dam.BRDCODE;
        selectBreed(ctx(), form);
        EXPECT_EQ(form.LOC.BRDCODE, "DOP");
        ASSERT_TRUE(acceptBreed(ctx(), windows_, form, port_).passed) << lastText();
        EXPECT_EQ(form.rec.BRTSTATUS, codeNumber("BRSC", "004"));
        EXPECT_EQ(form.LOC.CTY.code, "ZA");
        EXPECT_EQ(form.rec.COUNTRY, codeNumber("CTYC", "ZA"));
        EXPECT_NE(form.rec.COLOUR, 0);
        EXPECT_EQ(form.lambParams.BRDCODE, "DOP");
        ASSERT_TRUE(acceptHornPoll(ctx(), windows_, form, port_).passed) << lastText();
        // Answers for the confirmations that OK may ask; how many of them are used is not checked.
        for (int i = 0; i < 4; ++i) port_.answer(Button::Yes);
        ASSERT_TRUE(lambingOkChecks(ctx(), form, port_).passed) << lastText();
        ASSERT_EQ(completeLambing(ctx(), form, "owner", port_), 0) << lastText();
        const auto lamb = animalByIdentity(identity);
        ASSERT_TRUE(lamb);
        // The extra parentheses are needed: the comma in the array's template arguments would
        // otherwise split the macro's arguments.
        EXPECT_EQ((pedigree(lamb->ANIMNUMB)), (std::array<std::uint32_t, 3>{kRam, kEwe, 0}));
        EXPECT_EQ(lamb->BRDCODE, "DOP");
        // Puts the ewe back to where a case begins, pregnant in lactation 2 and not lactating.
        // Left lactating or not pregnant, she would bring a question at the next opening and upset
        // the count of one message.
        animal(kEwe, [](dict::ADAMD::Record& r) {
            r.LACTNUMB = 2;
            r.LASTCALFDATE = Date::fromYmd(2024, 3, 20);
            r.PREGSTATUS = 1;
            r.LACTSTATUS = 0;
        });
    }
}

// The flock the mating gives the lamb is filled in, so a user passes it by:
// the lamb starts with the breed's codes and groups all the same, and its
// gender takes the breed's required registration.
TEST_F(LambingFormTest, TheMatingsFlockBringsTheLambsDefaultsWithoutItsFieldLeft)
{
    auto groups = ctx().access<dict::HDATA06A>();
    groups->clear();
    groups.rec().GROUPNUMB = 7;
    groups.rec().GROUPCODE = "LAMBS";
    groups.rec().GROUPDESC = "Lambs at foot";
    ASSERT_EQ(groups->insert(), 0);
    // Set before the form is opened, so that the lamb's parameters already carry the group.
    // KPGNUMB 7 points to the group row stored above.
    params(1, [](dict::HDHBT::Record& p) { p.KPGNUMB = 7; });
    addMating(kMating, matingDay(), kRam);
    LambingForm form = atLambDate();
    EXPECT_EQ(form.rec.PROGHRDNUMB, 1);
    // `shown` is a reference into the form while `number` is a copy taken here. Both are compared
    // because a code lives twice in the form: as the text the user sees and as the number that is
    // stored.
    const struct {
        const CodeText& shown;
        std::uint16_t number;
        const char* code;
    } codes[] = {{form.LOC.BRS, form.rec.BRTSTATUS, "001"}, {form.LOC.COL, form.rec.COLOUR, "000"},
                 {form.LOC.CTY, form.rec.COUNTRY, "ZA"},    {form.LOC.DYS, form.rec.DYSTOKIA, "010"},
                 {form.LOC.CIDM, form.rec.CALFIDM, "003"},  {form.LOC.MIDM, form.rec.MATIDM, "003"},
                 {form.LOC.HOR, form.rec.HORNPOLL, "001"},  {form.LOC.EYE, form.rec.EYEPIGMENT, "999"}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.shown.code, c.code);
        EXPECT_NE(c.number, 0);
    }
    EXPECT_EQ(form.rec.PROGPGNUMB, 7u);
    EXPECT_EQ(form.LOC.PPG.code, "LAMBS");
    // The group brings its date with it, the lamb date, and the date field opens for changing.
    EXPECT_EQ(form.LOC.PPGDATE, lambDay());
    EXPECT_FALSE(form.state(LambField::ProgPgDate).locked);
    type(form.LOC.GEN, "001");
    ASSERT_TRUE(acceptGender(ctx(), windows_, form, port_).passed);
    EXPECT_EQ(form.LOC.REQ.code, "002");
    EXPECT_TRUE(port_.messages().empty()) << lastText();
}

// A mating without a sire gives no breed: the registration is taken before
// the lamb's flock and breed are known, and the breed typed afterwards lays
// out the structured identity its flock keeps, ready to be typed.
TEST_F(LambingFormTest, ABreedTypedAfterTheRegistrationLaysOutTheStructuredIdentity)
{
    // Mark and flock sequence get position 0 and length 0 and stay out of the identity. The year
    // comes first with 2 digits, then the sequence with 4, so the first lamb of 2025 gets
    // "25-0001".
    structure(1, {0, 1, 2, 0}, {0, 2, 4, 0});
    addMating(kMating, matingDay(), 0);
    LambingForm form = atLambDate();
    ASSERT_TRUE(acceptMatingDate(ctx(), windows_, form, port_).passed) << lastText();
    form.rec.PROGHRDNUMB = 1;
    ASSERT_TRUE(acceptProgenyFlock(ctx(), windows_, form, port_).passed) << lastText();
    type(form.LOC.GEN, "001");
    ASSERT_TRUE(acceptGender(ctx(), windows_, form, port_).passed) << lastText();
    type(form.LOC.REQ, "002");
    ASSERT_TRUE(acceptRequiredRegistration(ctx(), windows_, form, port_).passed) << lastText();
    // Still blank, because the structure belongs to a flock and breed row, and without a breed
    // there is no row to take it from.
    EXPECT_TRUE(clip(form.rec.PROGIDEN).empty());
    form.LOC.SIREIDENNUMB = "RAM-20";
    ASSERT_TRUE(acceptSire(ctx(), windows_, form, port_).passed) << lastText();
    type(form.LOC.IMP, "001");
    ASSERT_TRUE(acceptService(ctx(), windows_, form).passed) << lastText();
    form.LOC.BRDCODE = "DOP";
    ASSERT_TRUE(acceptBreed(ctx(), windows_, form, port_).passed) << lastText();
    EXPECT_EQ(form.rec.STRUCTIDNO, "S");
    EXPECT_EQ(form.rec.PROGIDEN, "25-0001");
    EXPECT_FALSE(form.progeny.fields[0].locked);
    EXPECT_FALSE(form.progeny.fields[1].locked);
    // Typed again, the breed leaves the identity the user may have changed.
    form.rec.PROGIDEN = "25-0007";
    ASSERT_TRUE(acceptBreed(ctx(), windows_, form, port_).passed) << lastText();
    EXPECT_EQ(form.rec.PROGIDEN, "25-0007");
}

TEST_F(LambingFormTest, ProgenyBornOpensTheMultipleLambsAndTellsItsRange)
{
    addMating(kMating, matingDay(), kRam);
    LambingForm form = atLambDate();
    EXPECT_TRUE(form.state(LambField::MultiLambs).hidden);
    // 0 lies within the table's range of 0 to 10, so it brings no range message, yet the form does
    // not accept it and keeps the focus. 11 is outside the range and is told.
    form.rec.PROGBORN = 0;
    EXPECT_EQ(acceptProgenyBorn(ctx(), form).focus, LambField::ProgenyBorn);
    EXPECT_TRUE(port_.messages().empty());
    // A count past the table's range says which range it is.
    form.rec.PROGBORN = 11;
    EXPECT_FALSE(acceptProgenyBorn(ctx(), form).passed);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_NE(lastText().find("0 .. 10"), std::string::npos) << lastText();
    form.rec.PROGBORN = 2;
    EXPECT_TRUE(acceptProgenyBorn(ctx(), form).passed);
    EXPECT_FALSE(form.state(LambField::MultiLambs).hidden);
    // Still the message of the refused 11: accepting 2 added none.
    EXPECT_EQ(port_.messages().size(), 1u);
}

TEST_F(LambingFormTest, TheRegistrationLocksTheKeyFieldsAndARecordOnlyLambIsCleared)
{
    addMating(kMating, matingDay(), kRam);
    LambingForm form = atLambDate();
    ASSERT_TRUE(acceptProgenyFlock(ctx(), windows_, form, port_).passed);
    EXPECT_EQ(form.rec.COUNTRY, codeNumber("CTYC", "ZA"));
    type(form.LOC.GEN, "003");
    EXPECT_EQ(acceptGender(ctx(), windows_, form, port_).focus, LambField::Gender);
    EXPECT_EQ(lastText(), kLambGenderText);
    // A blank gender is not refused: it becomes "000" and carries the record-only registration
    // "003" with it.
    type(form.LOC.GEN, "");
    EXPECT_TRUE(acceptGender(ctx(), windows_, form, port_).passed);
    EXPECT_EQ(form.LOC.GEN.code, "000");
    EXPECT_EQ(form.LOC.REQ.code, "003");
    // A name and a group are filled in first, so that the checks below prove they are removed and
    // were not merely empty from the start.
    form.rec.PROGNAME = "Name";
    form.LOC.PPG = {"PG", "group"};
    form.rec.PROGPGNUMB = 5;
    ASSERT_TRUE(acceptRequiredRegistration(ctx(), windows_, form, port_).passed);
    EXPECT_TRUE(clip(form.rec.PROGNAME).empty());
    EXPECT_EQ(form.rec.PROGPGNUMB, 0u);
    EXPECT_EQ(form.rec.PROGHRDNUMB, 0);
    // The horn/poll code is not emptied but set to "999", where the flock's default had been
    // "001".
    EXPECT_EQ(form.rec.HORNPOLL, codeNumber("HORC", "999"));
    EXPECT_TRUE(form.state(LambField::LambTagButton).disabled);
    for (const LambField f : {LambField::LambDate, LambField::ProgenyBorn, LambField::ProgenyFlock,
                              LambField::MatingDate, LambField::Gender, LambField::ReqCode})
        EXPECT_TRUE(form.state(f).locked) << static_cast<int>(f);
}

TEST_F(LambingFormTest, ABlankRegistrationIsRefusedAndStaysOpenToBeTyped)
{
    addMating(kMating, matingDay(), kRam);
    LambingForm form = atLambDate();
    ASSERT_TRUE(acceptProgenyFlock(ctx(), windows_, form, port_).passed);
    type(form.LOC.GEN, "001");
    ASSERT_TRUE(acceptGender(ctx(), windows_, form, port_).passed);
    // Left blank, the registration is not fixed on the form: OK asks for it.
    type(form.LOC.REQ, "");
    EXPECT_EQ(acceptRequiredRegistration(ctx(), windows_, form, port_).focus, LambField::ReqCode);
    // The gender stays open as well: the two are locked when a registration is accepted, not when
    // one is tried.
    for (const LambField f : {LambField::Gender, LambField::ReqCode}) EXPECT_FALSE(form.state(f).locked);
    type(form.LOC.REQ, "002");
    ASSERT_TRUE(acceptRequiredRegistration(ctx(), windows_, form, port_).passed) << lastText();
    EXPECT_TRUE(form.state(LambField::ReqCode).locked);
}

TEST_F(LambingFormTest, TattooPartsMustFitTheLambDate)
{
    LambingForm form = atLambDate(lambDay(), false);
    // The lamb date lies in 2025, so the year may be written "5" or "25"; "2025" is refused in
    // spite of being the right year, and "4" because it is another one. A null refusal marks a
    // value that must pass.
    const struct {
        LambField field;
        const char* value;
        const char* refusal;
    } cases[] = {
        {LambField::Tattoo2, "5", nullptr},
        {LambField::Tattoo2, "25", nullptr},
        {LambField::Tattoo2, "2025", "The Tattoo Year (2025) is not valid based on the Lamb Date"},
        {LambField::Tattoo2, "4", "The Tattoo Year (4) is not valid based on the Lamb Date"},
        {LambField::Tattoo2, "X", "The Tattoo Year is not Numeric"},
        {LambField::Tattoo3, "0", "The Sequence Number (0) should be a bigger than zero"},
        {LambField::Tattoo3, "A1", "The Tattoo Sequence Number is not Numeric"},
        {LambField::Tattoo3, "12", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        port_.clear();
        // tattoo[1] holds the year and tattoo[2] the sequence number. Values stay in the form from
        // case to case, so the sequence "12" passes while the year still reads "X": a call judges
        // just the part it is asked about.
        form.progeny.tattoo[c.field == LambField::Tattoo2 ? 1 : 2] = c.value;
        const FieldOutcome outcome = acceptTattooPart(form, port_, c.field);
        EXPECT_EQ(outcome.passed, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(lastText(), c.refusal);
        }
    }
    // The accepted parts are joined without separators into the tattoo number of the record.
    form.progeny.tattoo = {"BV", "25", "12"};
    EXPECT_TRUE(acceptTattooPart(form, port_, LambField::Tattoo3).passed);
    EXPECT_EQ(clip(form.rec.TATNUMB), "BV2512");
}

TEST_F(LambingFormTest, GroupAndMeasurementDatesMustFitTheLambDate)
{
    addMating(kMating, matingDay(), kRam);
    LambingForm form = atLambDate();
    // The limits differ by row: the dam's production group may not start before the lamb date, her
    // feeding group may not start after it, and the lamb's whereabouts may not lie in the future.
    const struct {
        GroupRow row;
        Date date;
        const char* refusal;
    } groups[] = {
        {GroupRow::DamProduction, lambDay(), nullptr},
        {GroupRow::DamProduction, lambDay().addDays(-1), "The Production Group Date cannot be before the Lamb Date"},
        {GroupRow::DamFeeding, lambDay().addDays(1), "The Feeding Group Date cannot be after the Lamb Date"},
        {GroupRow::LambWhereIs, Date::today().addDays(1), "The Where-is-Animal Date cannot be a date in the future"},
    };
    for (const auto& g : groups) {
        if (g.row == GroupRow::DamProduction) form.rec.DAMPGDATE = g.date;
        if (g.row == GroupRow::DamFeeding) form.rec.DAMFGDATE = g.date;
        if (g.row == GroupRow::LambWhereIs) form.LOC.PWADATE = g.date;
        const FieldOutcome outcome = acceptGroupDate(ctx(), form, port_, g.row);
        EXPECT_EQ(outcome.passed, g.refusal == nullptr);
        if (g.refusal) {
            EXPECT_EQ(lastText(), g.refusal);
        }
    }
    // Five days after the lambing is the last day allowed for a weighing and the sixth is refused;
    // an evaluation one day before the lambing is refused too.
    const struct {
        MeasureRow row;
        int days;
        const char* refusal;
    } measures[] = {
        {MeasureRow::DamMass, 5, nullptr},
        {MeasureRow::DamMass, 6, "The difference between the Measuring-\rand Lamb Date must not exceed 5 days"},
        {MeasureRow::DamScore, -1, "The Evaluation Date cannot be before the Lamb Date"},
    };
    for (const auto& m : measures) {
        (m.row == MeasureRow::DamMass ? form.rec.DAMWMEASDATE : form.rec.DAMCSEVALDATE) = lambDay().addDays(m.days);
        const FieldOutcome outcome = acceptMeasureDate(form, port_, m.row);
        EXPECT_EQ(outcome.passed, m.refusal == nullptr);
        if (m.refusal) {
            EXPECT_EQ(lastText(), m.refusal);
        }
    }
}

TEST_F(LambingFormTest, AMeasurementTakesItsDefaultsAndItsOperatorsResponsibility)
{
    addMating(kMating, matingDay(), kRam);
    params(1, [](dict::HDHBT::Record& p) { p.GRWHOPRNUMB = 1; });
    LambingForm form = atLambDate();
    form.damParams.GRWHOPRNUMB = 1;
    // A measurement's date and operator open with its value.
    EXPECT_TRUE(form.state(LambField::DamMassDate).locked);
    EXPECT_TRUE(form.state(LambField::DamMassOperator).locked);
    form.rec.DAMMASS = Decimal::fromUnits(655, 1);
    // Entering a weight opens its date and operator, fills them with the lamb date and the flock's
    // operator 1, and moves the focus on to the date.
    EXPECT_EQ(acceptMeasurement(ctx(), form, MeasureRow::DamMass).focus, LambField::DamMassDate);
    EXPECT_FALSE(form.state(LambField::DamMassDate).locked);
    EXPECT_FALSE(form.state(LambField::DamMassOperator).locked);
    EXPECT_EQ(form.rec.DAMWMEASDATE, lambDay());
    EXPECT_EQ(form.rec.DAMMHOPRNUMB, 1);
    EXPECT_EQ(form.LOC.DAMMHOPR.code, "WGT");
    form.rec.DAMHEIGHT = 70;
    // The weighing is moved to two days after the lambing to show where the height gets its date:
    // from the weighing already entered, not from the lamb date.
    form.rec.DAMWMEASDATE = lambDay().addDays(2);
    acceptMeasurement(ctx(), form, MeasureRow::DamHeight);
    EXPECT_EQ(form.rec.DAMHMEASDATE, lambDay().addDays(2));

    // Operator "OTH" holds just responsibility "002", whereas "WGT" has "012", "013" and "014".
    // The operator is on file but may not be used for a weighing.
    type(form.LOC.DAMMHOPR, "OTH");
    EXPECT_EQ(acceptMeasureOperator(ctx(), windows_, form, port_, MeasureRow::DamMass).focus,
              LambField::DamMassOperator);
    EXPECT_EQ(lastText(), "This Operator does not have the Mass Measurement Responsibility");

    // A value of zero takes the measurement back: date and operator are emptied and locked again,
    // and the focus skips them for the next measurement.
    form.rec.DAMMASS = Decimal::fromUnits(0, 1);
    EXPECT_EQ(acceptMeasurement(ctx(), form, MeasureRow::DamMass).focus, LambField::DamHeight);
    EXPECT_TRUE(form.rec.DAMWMEASDATE.isNull());
    EXPECT_EQ(form.rec.DAMMHOPRNUMB, 0);
    EXPECT_TRUE(form.state(LambField::DamMassDate).locked);
    form.rec.DAMMASS = Decimal::fromUnits(15001, 1);
    EXPECT_FALSE(acceptMeasurement(ctx(), form, MeasureRow::DamMass).passed);
}

// What OK refuses, in the order it asks: each case breaks one thing of a
// lambing that passes.
TEST_F(LambingFormTest, OkRefusesWhatDoesNotAgree)
{
    // Owner of the identity that the duplicate case gives to the lamb.
    addSheep(40, 1, "DOP", "TAKEN", "001");
    // A case passes when OK stops at `focus` with `text` as the last message; a null text means OK
    // moves the focus and says nothing.
    const struct {
        const char* what;
        std::function<void(LambingForm&)> spoil;
        LambField focus;
        const char* text;
    } cases[] = {
        {"no eye pigmentation", [](LambingForm& f) { f.rec.EYEPIGMENT = 0; }, LambField::EyePigment, nullptr},
        {"a group without its date",
         [](LambingForm& f) {
             f.rec.DAMPGNUMB = 5;
             f.rec.DAMPGDATE = Date();
         },
         LambField::DamPgDate, nullptr},
        {"an abortion status of a normal gestation",
         [this](LambingForm& f) {
             // Code and number are changed together, as leaving the field would do; changing one
             // alone would give OK a form that no user can produce.
             f.LOC.BRS = {"011", {}};
             f.rec.BRTSTATUS = codeNumber("BRSC", "011");
         },
         LambField::LambStatus,
         "The Abortion was after 100 Days...\ruse Lamb Status code \"012\" if the Lamb Date is correct"},
        {"a premature status of a normal gestation",
         [this](LambingForm& f) {
             f.LOC.BRS = {"002", {}};
             f.rec.BRTSTATUS = codeNumber("BRSC", "002");
         },
         LambField::LambStatus,
         "The Gestation Period was Normal...\ruse Lamb Status code \"001\", \"004\",\r\"021\", \"024\", \"031\" or "
         "\"034\"if the Lamb Date is correct"},
        {"no gender with a live lamb", [](LambingForm& f) { f.LOC.GEN = {"000", {}}; }, LambField::LambStatus,
         kNoGenderStatusText.c_str()},
        {"a cross-bred lamb of one breed's parents", [](LambingForm& f) { f.rec.BRDCODE = "SXS"; }, LambField::Breed,
         "The Progeny's Breed Code should be the\rsame as the Parent's"},
        {"an identity another animal has", [](LambingForm& f) { f.rec.PROGIDEN = "TAKEN"; }, LambField::Structure,
         "There is already a Animal with this Identity Number"},
        {"the dam's tag on the lamb", [](LambingForm& f) { f.rec.PROGELTNUMB = f.rec.DAMELTNUMB; }, LambField::DamTag,
         kSameTagText.c_str()},
        {"twins with one lamb captured", [](LambingForm& f) { f.rec.PROGBORN = 2; }, LambField::MultiLambInsert,
         "The number of Lamb Transactions is not\rthe same as the Progeny Born amount?.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        port_.clear();
        ctx().access<dict::ADREP02A>()->removeAll();
        // A fresh form per case, so one spoiled field cannot hide the next. No case is saved,
        // which keeps the identity "L-1" free for all of them.
        LambingForm form = readyForOk();
        c.spoil(form);
        const OkOutcome outcome = lambingOkChecks(ctx(), form, port_);
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.focus, c.focus);
        if (c.text) {
            EXPECT_EQ(lastText(), c.text);
        } else {
            EXPECT_TRUE(port_.messages().empty());
        }
        // A refused OK must not leave the form marked as checked.
        EXPECT_FALSE(form.LOC.OKCHECKED);
    }
}

// A lamb to be registered whose status turns out at OK not to be a live
// one (aborted, stillborn, dead within a day): the registration, locked
// since it was chosen, opens again with the refusal, and "003" records the
// lambing with everything else typed kept.
TEST_F(LambingFormTest, ALambNotBornAliveRefusedForItsRegistrationMayTakeTheRecordOnlyCode)
{
    const std::string liveStatusText = "The Lamb Status- and Required Registration\rCodes are not compatable. Use one "
                                       "of the live\rLamb Status codes when a Master Animal record\rmust be created "
                                       "for the progeny being recorded";
    const struct {
        // Status "011" is paired with 90 days because an abortion after 100 days has to use "012".
        // The other three keep the normal 147, so the registration is the one thing left to
        // refuse.
        const char* status;
        std::uint16_t gestation;
    } cases[] = {{"011", 90}, {"012", 147}, {"021", 147}, {"031", 147}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        port_.clear();
        ctx().access<dict::ADREP02A>()->removeAll();
        LambingForm form = readyForOk();
        ASSERT_TRUE(form.state(LambField::ReqCode).locked);
        // Set straight in the form: the stored mating still lies 147 days back, and the field is
        // not left again, so nothing recalculates it.
        form.rec.GESTATION = c.gestation;
        type(form.LOC.BRS, c.status);
        form.rec.BRTSTATUS = codeNumber("BRSC", c.status);
        const std::uint32_t sire = form.rec.SIRENUMB;
        const Date lambed = form.rec.CALFDATE;
        for (int i = 0; i < 4; ++i) port_.answer(Button::Yes);   // sure of the gender and horn/poll
        const OkOutcome refused = lambingOkChecks(ctx(), form, port_);
        EXPECT_FALSE(refused.passed);
        // The focus goes to the registration, not to the status, because the status is right and
        // the registration is what has to change.
        EXPECT_EQ(refused.focus, LambField::ReqCode);
        EXPECT_EQ(lastText(), liveStatusText);
        EXPECT_FALSE(form.state(LambField::ReqCode).locked);
        type(form.LOC.REQ, "003");
        ASSERT_TRUE(acceptRequiredRegistration(ctx(), windows_, form, port_).passed) << lastText();
        EXPECT_TRUE(form.state(LambField::ReqCode).locked);
        // Registration "003" keeps no identity for the lamb, so the "L-1" typed earlier is gone.
        EXPECT_TRUE(clip(form.rec.PROGIDEN).empty());
        port_.clear();
        for (int i = 0; i < 4; ++i) port_.answer(Button::Yes);
        EXPECT_TRUE(lambingOkChecks(ctx(), form, port_).passed) << lastText();
        EXPECT_TRUE(form.LOC.OKCHECKED);
        EXPECT_EQ(clip(form.LOC.BRS.code), c.status);
        EXPECT_EQ(form.rec.SIRENUMB, sire);
        EXPECT_EQ(form.rec.CALFDATE, lambed);
    }
}

// A still lactating dam confirmed as aborted at opening, her lamb taken on
// the registration the gender preset: OK refuses the registration and opens
// it again, then asks for an abortion status, and the lambing goes through.
TEST_F(LambingFormTest, ALactatingDamsLambRefusedForItsRegistrationMayTakeTheRecordOnlyCode)
{
    LambingForm form = readyForOk();
    // Stands for the Yes to the lactating question. A real opening would also have preset "003";
    // here the lamb has "002", which is the conflict that OK must find.
    form.LOC.ABORTED = true;
    ASSERT_TRUE(form.state(LambField::ReqCode).locked);
    for (int i = 0; i < 4; ++i) port_.answer(Button::Yes);
    OkOutcome refused = lambingOkChecks(ctx(), form, port_);
    EXPECT_FALSE(refused.passed);
    EXPECT_EQ(refused.focus, LambField::ReqCode);
    EXPECT_EQ(lastText(), LactatingRegistrationText);
    EXPECT_FALSE(form.state(LambField::ReqCode).locked);

    type(form.LOC.REQ, "003");
    ASSERT_TRUE(acceptRequiredRegistration(ctx(), windows_, form, port_).passed) << lastText();
    EXPECT_TRUE(form.state(LambField::ReqCode).locked);
    port_.clear();
    for (int i = 0; i < 4; ++i) port_.answer(Button::Yes);
    // With the registration settled, OK gets as far as the status, which is still the live one
    // from the breed's defaults. The two refusals come one at a time, in this order.
    refused = lambingOkChecks(ctx(), form, port_);
    EXPECT_EQ(refused.focus, LambField::LambStatus);
    EXPECT_EQ(lastText(), LactatingStatusText);

    // Gestation and status are changed together: "011" is accepted for 90 days but would be
    // refused for the 147 of the mating.
    form.rec.GESTATION = 90;
    type(form.LOC.BRS, "011");
    form.rec.BRTSTATUS = codeNumber("BRSC", "011");
    port_.clear();
    for (int i = 0; i < 4; ++i) port_.answer(Button::Yes);
    EXPECT_TRUE(lambingOkChecks(ctx(), form, port_).passed) << lastText();
}

TEST_F(LambingFormTest, AnEstimatedMatingDateIsCheckedAgainstTheLastLambing)
{
    LambingForm form = readyForOk();
    // With no mating counted as found, the mating date is treated as the user's estimate and is
    // compared with the last lambing, 20 March 2024.
    form.LOC.MATINGSFOUND = 0;
    form.LOC.MATDATE = Date::fromYmd(2024, 3, 1);
    // Called directly and not through lambingOkChecks, so that this step's outcome is seen by
    // itself.
    OkOutcome outcome = CheckLambingOnOk(ctx(), form, port_);
    EXPECT_EQ(outcome.focus, LambField::MatingDate);
    EXPECT_EQ(lastText(), "The Estimated Mating Date is before the\rLast Lamb Date... Please Help me with this");
    // 1 April 2024 is 12 days after the last lambing, inside the waiting period of 40 days
    // (MINVWP). That is a question and not a flat refusal, so it takes the No to send the user
    // back.
    form.LOC.MATDATE = Date::fromYmd(2024, 4, 1);
    port_.answer(Button::No);
    outcome = CheckLambingOnOk(ctx(), form, port_);
    EXPECT_EQ(outcome.focus, LambField::MatingDate);
    EXPECT_EQ(lastText(), "The Estimated Mating Date is before\r the Voluntarily Waiting period...\r\rAccept the "
                          "Lambing/Mating Dates?");
}

TEST_F(LambingFormTest, RowsLeftFromAnEarlierCountAreRefused)
{
    addMating(kMating, matingDay(), kRam);
    LambingForm form = newLambing(ctx(), windows_, port_, "L-1", "001", 2);
    // The second lamb is entered in its own form, which starts from what the button hands over. It
    // is checked, saved as a row of its own and then adopted by the main form, which counts it at
    // OK.
    const ListOutcome button = multiLambButton(ctx(), form, port_, ListButton::Insert, 0);
    ASSERT_TRUE(button.handOver);
    auto twin = openMultiLamb(ctx(), Request::Insert, *button.handOver, 0, "L", port_);
    ASSERT_TRUE(twin);
    ASSERT_TRUE(acceptMultiFlock(ctx(), windows_, *twin, port_).passed);
    type(twin->LOC.GEN, "001");
    ASSERT_TRUE(acceptMultiCode(ctx(), windows_, *twin, port_, MultiField::Gender).passed);
    type(twin->LOC.REQ, "002");
    ASSERT_TRUE(acceptMultiCode(ctx(), windows_, *twin, port_, MultiField::ReqCode).passed);
    twin->rec.PROGIDEN = "L-2";
    ASSERT_TRUE(multiLambOkChecks(ctx(), *twin, port_).passed) << lastText();
    ASSERT_EQ(saveMultiLamb(ctx(), *twin), 0);
    adoptMultiLamb(form, *twin);
    // Now a single lamb after all.
    form.rec.PROGBORN = 1;
    const OkOutcome outcome = lambingOkChecks(ctx(), form, port_);
    // Too many rows send the user to the count, whereas too few, as in the twins case of the OK
    // test, send him to the button that adds a lamb.
    EXPECT_EQ(outcome.focus, LambField::ProgenyBorn);
    EXPECT_EQ(lastText(), "The number of Lamb Transactions is not\rthe same as the Progeny Born amount?..");
}

TEST_F(LambingFormTest, TheFertilityQuestionIsAskedAndOkGoesOn)
{
    // Changed before the form is built, because OK judges the dam as the form read her.
    animal(kEwe, [](dict::ADAMD::Record& r) { r.FERTSTATUS = 0; });
    LambingForm form = readyForOk();
    port_.answer(Button::No);
    // Unlike the other questions at OK, No does not stop it: the answer is kept on the form in
    // CLEARBARREN and the checks go on to the end.
    EXPECT_TRUE(lambingOkChecks(ctx(), form, port_).passed) << lastText();
    EXPECT_EQ(port_.lastMessage().caption, "Warning/Question");
    EXPECT_EQ(form.LOC.CLEARBARREN, 4);
    EXPECT_TRUE(form.LOC.OKCHECKED);
}

TEST_F(LambingFormTest, F4AsksForTheFieldsALookupNeedsAndFillsWhatIsChosen)
{
    auto form = open();
    ASSERT_TRUE(form);
    // `first` names the field to be filled before the lookup can open. The registration needs the
    // lamb date, then the flock; the mating needs the lamb date; the colour needs the breed.
    EXPECT_EQ(lookupFor(*form, LambField::ReqCode).first, LambField::LambDate);
    EXPECT_EQ(lookupFor(*form, LambField::MatingDate).first, LambField::LambDate);
    EXPECT_EQ(lookupFor(*form, LambField::Colour).first, LambField::Breed);
    form->rec.CALFDATE = lambDay();
    form->rec.PROGBORN = 1;
    EXPECT_EQ(lookupFor(*form, LambField::ReqCode).first, LambField::ProgenyFlock);
    const LookupCall mating = lookupFor(*form, LambField::MatingDate);
    ASSERT_TRUE(mating.window);
    EXPECT_EQ(*mating.window, Lookup::SelMating);
    EXPECT_EQ(mating.filter.animal, kEwe);
    // The mating window is limited to this ewe and her current lactation 2, not the 3 that the new
    // lambing will start.
    EXPECT_EQ(mating.filter.lactation, 2);
    form->rec.BRDCODE = "DOP";
    EXPECT_EQ(lookupFor(*form, LambField::EyePigment).filter.breed, "DOP");
    EXPECT_EQ(lookupFor(*form, LambField::Sire).filter.gender, 'M');

    // A choice fills the number, the breed code and the shown identity in one go, so the form
    // cannot show one ram and store another.
    takeChosen(ctx(), *form, LambField::Sire, {kMerinoRam, "RAM-21", {}});
    EXPECT_EQ(form->rec.SIRENUMB, kMerinoRam);
    EXPECT_EQ(clip(form->rec.SIREBRDCODE), "MER");
    EXPECT_EQ(form->LOC.SIREIDENNUMB, "RAM-21");
    takeChosen(ctx(), *form, LambField::LambStatus, {codeNumber("BRSC", "002"), "002", "Premature"});
    EXPECT_EQ(form->LOC.BRS.code, "002");
    EXPECT_EQ(form->rec.BRTSTATUS, codeNumber("BRSC", "002"));

    // This test stores no lambing, so there is nothing to view and no form opens.
    auto view = openLambing(ctx(), {Request::View, kEwe, 0, "L"}, port_);
    EXPECT_FALSE(view);
}

}  // namespace
}  // namespace vlk::test
