// The record rules the master record form checks at OK (checks 1 to 22):
// each refused with its message and focus, each passing case going on,
// each question answered both ways.
#include "animals/masterrecordchecks.h"

#include <functional>

#include "animalfixture.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"

namespace vlk::test {
namespace {

using namespace vlk::animals;

// The cases lean on this being the birth date newAnimal gives when none is passed: leaving the
// flock on this day passes and leaving on 31 August 2021 is refused. If the fixture's default date
// moves, this constant has to move with it.
const Date kBorn = Date::fromYmd(2021, 9, 1);

// Runs the real OK checks against the fixture's data and message port. The port lasts for a whole
// test, so messages and queued answers carry over from one OK to the next, and the helpers below
// allow for that.
class RecordRulesTest : public AnimalTest {
protected:
    OkOutcome ok(MasterRecord& form) { return runOkChecks(ctx(), form, port_); }

    // The form is refused with `message` (the last thing shown) and the focus on `focus`.
    void expectRefused(MasterRecord& form, const std::string& message, Control focus)
    {
        // Counted before the run, because messages of earlier runs stay in the port and an old one
        // could otherwise pass for this refusal.
        const std::size_t shown = port_.messages().size();
        const OkOutcome outcome = ok(form);
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.focus, focus);
        EXPECT_FALSE(form.LOC.VALIDATED);
        // Fatal on purpose: with nothing shown there may be no last message to read. It ends this
        // helper only, and the calling test goes on with its next line.
        ASSERT_GT(port_.messages().size(), shown) << "nothing was said";
        EXPECT_EQ(port_.lastMessage().text, message);
        // An answer left over means a question the test expected was never asked, even when the
        // outcome and the text happen to match.
        EXPECT_EQ(port_.unusedAnswers(), 0u);
    }
    // A pass does not have to be silent, since a question answered Yes also ends here. A test that
    // expects a question queues its answer first, and the check on unused answers proves it was
    // asked.
    void expectPassed(MasterRecord& form)
    {
        const std::size_t shown = port_.messages().size();
        const OkOutcome outcome = ok(form);
        // The size is compared so that a failure quotes a message of this run and not one left by
        // an earlier run.
        EXPECT_TRUE(outcome.passed) << (port_.messages().size() > shown ? port_.lastMessage().text : "");
        EXPECT_TRUE(form.LOC.VALIDATED);
        EXPECT_EQ(port_.unusedAnswers(), 0u);
    }

    // A ewe of flock 1 stored as number 10, lactation 2, last lamb on 1 Aug 2023.
    MasterRecord changedEwe()
    {
        addStored(10, "E-10", "001", "DOP", Date::fromYmd(2019, 4, 1));
        // The three values belong together: a lactation number needs a last lamb date (check 20)
        // and an udder that is not "N" (check 18). They are written before changing(10) loads the
        // record, so the form starts out consistent and the questions come from what each test
        // adds.
        updateStored(10, [](dict::ADAMD::Record& r) {
            r.LACTNUMB = 2;
            r.LASTCALFDATE = Date::fromYmd(2023, 8, 1);
            r.RFQSTATUS = r.LFQSTATUS = "A";
        });
        return changing(10);
    }
};

// One row of the rule table. arrange spoils or adjusts a form that would otherwise pass, and is
// handed the test as well so that it can call setCode. With an empty message the focus is not
// compared.
struct RuleCase {
    const char* name;
    std::function<void(RecordRulesTest&, MasterRecord&)> arrange;
    std::string message;  // empty: the form passes
    Control focus = Control::None;
};

// The baseline for the table below: its cases start from this same ewe, so a refusal there comes
// from what the case changed and not from the starting form.
TEST_F(RecordRulesTest, ACompleteNewAnimalPasses)
{
    MasterRecord ewe = newAnimal("E-1", "001");
    expectPassed(ewe);
    MasterRecord ram = newAnimal("R-1", "002");
    expectPassed(ram);
}

TEST_F(RecordRulesTest, EachRuleOfANewRecord)
{
    // The "future" cases copy this value and use the day after it, the nearest date that rule must
    // refuse.
    const Date today = Date::today();
    // The number opening each name is the check it exercises. A case must also satisfy the other
    // checks, or a different message would come first; this is why many set fields their name does
    // not mention.
    const RuleCase cases[] = {
        {"1 no gender", [](auto&, auto& f) { f.LOC.GENDER = {}; }, "The Animal's Gender Code is Compulsory",
         Control::Gender},
        {"1 gender 000", [](auto& t, auto& f) { t.setCode(f, Control::Gender, "000"); },
         "The Animal's Gender Code is Compulsory", Control::Gender},
        {"3 registration status", [](auto&, auto& f) { f.rec.REGSTATUS = 0; },
         "The Animal's Registration Status is Compulsory", Control::RegStatus},
        {"4 identification method", [](auto&, auto& f) { f.rec.IDNMETHOD = 0; },
         "The Animal's Identification Method is Compulsory", Control::IdnMethod},
        {"5 section", [](auto&, auto& f) { f.rec.HBSECTION = 0; }, "The Animal's Section is Compulsory",
         Control::Section},
        {"6 recorded animal of section 051", [](auto& t, auto& f) { t.setCode(f, Control::RegStatus, "002"); },
         "The Section of a Recorded/Commercial Animal must be \"091\" or \"999\"", Control::Section},
        {"6 commercial animal of section 091",
         [](auto& t, auto& f) {
             // Status 004 accepts "091", the very section that the next case refuses for a
             // registered animal.
             t.setCode(f, Control::RegStatus, "004");
             t.setCode(f, Control::Section, "091");
         },
         "", Control::None},
        {"6 registered animal of section 091",
         [](auto& t, auto& f) {
             t.setCode(f, Control::RegStatus, "001");
             t.setCode(f, Control::Section, "091");
         },
         "The Section of a Registered Animal must be < \"091\"", Control::Section},
        {"6 registered animal of section 090",
         [](auto& t, auto& f) {
             t.setCode(f, Control::RegStatus, "001");
             // "090" is the highest code below the limit. Only the text is set; HBSECTION keeps
             // the number newAnimal gave it, so check 5 still finds a section.
             f.LOC.SECCODE.code = "090";
         },
         "", Control::None},
        {"6 pedigree ancestor of any section",
         [](auto& t, auto& f) {
             // Section "999" would be refused for a registered animal, so this pass shows that
             // status 010 is exempt from that limit.
             t.setCode(f, Control::RegStatus, "010");
             t.setCode(f, Control::Section, "999");
         },
         "", Control::None},
        {"7 colour", [](auto&, auto& f) { f.rec.COLOUR = 0; }, "The Animal's Colour Code is Compulsory",
         Control::Colour},
        {"8 country", [](auto&, auto& f) { f.rec.COUNTRY = 0; }, "The Animal's Country of Origin is Compulsory",
         Control::Country},
        {"9 active status", [](auto&, auto& f) { f.rec.INHRDSTATUS = 0; }, "The Animal's Active Status is Compulsory",
         Control::ActiveStatus},
        {"10 where-is-animal without its date", [](auto&, auto& f) { f.rec.WISA = 1; },
         "The Where-is-Animal Date is Compulsory", Control::WisaDate},
        {"11 eye pigmentation of a SIM", [](auto&, auto& f) { f.rec.BRDCODE = "SIM"; },
         "The Animal's Eye Pigmentation Code is Compulsory", Control::EyeCode},
        {"11 eye pigmentation 999 of a SIM",
         [](auto&, auto& f) {
             f.rec.BRDCODE = "SIM";
             // The number is filled in, so the refusal has to come from code "999", which counts
             // as no eye pigmentation for this breed.
             f.rec.EYEPIGMENT = 478;
             f.LOC.EYECODE.code = "999";
         },
         "The Animal's Eye Pigmentation Code is Compulsory", Control::EyeCode},
        {"12 production group without its date", [](auto&, auto& f) { f.rec.PRODNUMB = 1; },
         "The Production Group Date is Compulsory", Control::PgDate},
        {"13 feeding group without its date", [](auto&, auto& f) { f.rec.FEEDNUMB = 1; },
         "The Feeding Group Date is Compulsory", Control::FgDate},
        {"14 out before birth", [](auto&, auto& f) { f.rec.OUTDATE = kBorn.addDays(-1); },
         "The Animal cannot leave the Flock before it was born", Control::OutDate},
        {"14 out on the birth date", [](auto&, auto& f) { f.rec.OUTDATE = kBorn; }, "", Control::None},
        {"15 production group before birth",
         [](auto&, auto& f) {
             // The group is set along with its date, and 31 August 2021 is one day too early. The
             // date is present, so check 12 has nothing to refuse and check 15 decides.
             f.rec.PRODNUMB = 1;
             f.rec.PGDATE = kBorn.addDays(-1);
         },
         "The Animal cannot be in a Production Group before it was born", Control::PgDate},
        {"15 production group in the future",
         [today](auto&, auto& f) {
             f.rec.PRODNUMB = 1;
             f.rec.PGDATE = today.addDays(1);
         },
         "The Production Group Date Cannot be a Date in the Future", Control::PgDate},
        {"16 feeding group before birth",
         [](auto&, auto& f) {
             f.rec.FEEDNUMB = 1;
             f.rec.FGDATE = kBorn.addDays(-1);
         },
         "The Animal cannot be in a Feeding Group before it was born", Control::FgDate},
        {"16 feeding group in the future",
         [today](auto&, auto& f) {
             f.rec.FEEDNUMB = 1;
             f.rec.FGDATE = today.addDays(1);
         },
         "The Feeding Group Date Cannot be a Date in the Future", Control::FgDate},
        {"17 where-is-animal before birth",
         [](auto&, auto& f) {
             f.rec.WISA = 1;
             f.rec.WISADATE = kBorn.addDays(-1);
         },
         "The Animal can only be a Bright Idea before it was born", Control::WisaDate},
        {"17 where-is-animal in the future",
         [today](auto&, auto& f) {
             f.rec.WISA = 1;
             f.rec.WISADATE = today.addDays(1);
         },
         "The Where-is-Animal Date Cannot be a Date in the Future", Control::WisaDate},
        {"18 a lactating theave", [](auto&, auto& f) { f.rec.LACTSTATUS = 1; }, "A Theave cannot be a Lactating Animal",
         Control::LactStatus},
        {"18 a theave's active udder", [](auto&, auto& f) { f.rec.LFQSTATUS = "A"; },
         "The Udder Status of a Theave cannot be 'Active'", Control::RfqStatus},
        {"18 a ewe's udder not applicable",
         [](auto&, auto& f) {
             // Lactation number 1 turns the theave into a ewe for the udder rule, and the lamb
             // date is there because check 20 wants the two together. The udder stays as newAnimal
             // left it, and that is what gets refused.
             f.rec.LACTNUMB = 1;
             f.rec.LASTCALFDATE = Date::fromYmd(2023, 3, 1);
         },
         "The Udder Status of a Ewe cannot be 'Not Applicable'", Control::RfqStatus},
        {"18 dead quarters of a ewe",
         [](auto&, auto& f) {
             f.rec.LACTNUMB = 1;
             f.rec.LASTCALFDATE = Date::fromYmd(2023, 3, 1);
             // "D" passes, so a ewe's udder does not have to be active; the status refused to her
             // is "not applicable".
             f.rec.RFQSTATUS = f.rec.LFQSTATUS = "D";
         },
         "", Control::None},
        {"20 lambed before birth",
         [](auto&, auto& f) {
             // The lactation number and active udder are in order, which leaves the date, a day
             // before birth, as the one thing wrong.
             f.rec.LACTNUMB = 1;
             f.rec.RFQSTATUS = f.rec.LFQSTATUS = "A";
             f.rec.LASTCALFDATE = kBorn.addDays(-1);
         },
         "The Animal cannot Lamb before it was born", Control::LastCalfDate},
        {"20 lambed without a lactation number", [](auto&, auto& f) { f.rec.LASTCALFDATE = Date::fromYmd(2023, 3, 1); },
         "An Animal that has Lambed must have a Lactation number", Control::LactNumb},
        {"20 a lactation number without a lamb date",
         [](auto&, auto& f) {
             f.rec.LACTNUMB = 1;
             // Without an active udder, check 18 would refuse this ewe before check 20 could ask
             // for the lamb date.
             f.rec.RFQSTATUS = f.rec.LFQSTATUS = "A";
         },
         "An Animal with a Lactation Number must have a Last Lamb Date", Control::LastCalfDate},
        {"20 weaned on the lamb date",
         [](auto&, auto& f) {
             f.rec.LACTNUMB = 1;
             f.rec.RFQSTATUS = f.rec.LFQSTATUS = "A";
             // This lamb date is 546 days after birth, well beyond the 384 days under which the
             // minimum bred age is asked about, so no question gets in the way.
             f.rec.LASTCALFDATE = Date::fromYmd(2023, 3, 1);
             // The same day is already refused: weaning has to fall strictly after lambing.
             f.rec.PROJDRYDATE = Date::fromYmd(2023, 3, 1);
         },
         "The Animal cannot be Weaned before it Lambed", Control::ProjDryDate},
        {"20 weaned without a lamb date", [](auto&, auto& f) { f.rec.PROJDRYDATE = Date::fromYmd(2023, 3, 1); },
         "The Animal cannot be Weaned before it Lambed", Control::ProjDryDate},
        {"22 expected before birth", [](auto&, auto& f) { f.rec.EXPCALFDATE = kBorn.addDays(-1); },
         "The Animal cannot Lamb before it was born", Control::ExpCalfDate},
        {"22 expected on the last lamb date",
         [](auto&, auto& f) {
             f.rec.LACTNUMB = 1;
             f.rec.RFQSTATUS = f.rec.LFQSTATUS = "A";
             f.rec.LASTCALFDATE = Date::fromYmd(2023, 3, 1);
             // Equal dates are refused here too; the next lamb must be expected later than the
             // last one was born.
             f.rec.EXPCALFDATE = Date::fromYmd(2023, 3, 1);
         },
         "The Animal cannot Lamb before the previous Lamb was born", Control::ExpCalfDate},
        {"22 expected before weaning",
         [](auto&, auto& f) {
             f.rec.LACTNUMB = 1;
             f.rec.RFQSTATUS = f.rec.LFQSTATUS = "A";
             f.rec.LASTCALFDATE = Date::fromYmd(2023, 3, 1);
             f.rec.PROJDRYDATE = Date::fromYmd(2023, 6, 1);
             // One day before weaning on 1 June. The focus goes to the wean date, not to the
             // expected date that was compared with it.
             f.rec.EXPCALFDATE = Date::fromYmd(2023, 5, 31);
         },
         "The Animal must be Weaned before it can Lamb again", Control::ProjDryDate},
        {"22 expected on the wean date",
         [](auto&, auto& f) {
             f.rec.LACTNUMB = 1;
             f.rec.RFQSTATUS = f.rec.LFQSTATUS = "A";
             f.rec.LASTCALFDATE = Date::fromYmd(2023, 3, 1);
             f.rec.PROJDRYDATE = Date::fromYmd(2023, 6, 1);
             // Unlike the lamb date limits, this one includes the day itself: a ewe may be
             // expected to lamb on the day she is weaned.
             f.rec.EXPCALFDATE = Date::fromYmd(2023, 6, 1);
         },
         "", Control::None},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case keeps one arrangement from leaking into the next; the message
        // port is still shared by them all.
        MasterRecord form = newAnimal("E-1", "001");
        c.arrange(*this, form);
        if (c.message.empty())
            expectPassed(form);
        else
            expectRefused(form, c.message, c.focus);
    }
}

// Every other breed may do without an eye pigmentation; a ram is never asked
// about his udder, which is stored as not applicable.
TEST_F(RecordRulesTest, OptionalEyePigmentationAndARamsUdder)
{
    MasterRecord ewe = newAnimal("E-1", "001");
    ewe.rec.EYEPIGMENT = 0;
    expectPassed(ewe);
    MasterRecord ram = newAnimal("R-1", "002");
    // Two different values, neither of them "N", so the expectations below show that the OK check
    // itself rewrote both fields on the form.
    ram.rec.RFQSTATUS = "A";
    ram.rec.LFQSTATUS = "D";
    expectPassed(ram);
    EXPECT_EQ(ram.rec.RFQSTATUS, "N");
    EXPECT_EQ(ram.rec.LFQSTATUS, "N");
}

// A new group date equal to the last move passes; a day earlier is refused
// with the last date shown.
TEST_F(RecordRulesTest, GroupDatesFollowTheGroupHistory)
{
    addGroup(true, 5, "PG5");
    addGroup(false, 6, "FG6");
    addStored(10, "E-10", "001", "DOP", Date::fromYmd(2019, 4, 1));
    {
        // The history rows are inserted directly, one move into production group 5 and one into
        // feeding group 6. The block ends both table accesses before the form is loaded.
        auto h = ctx().access<dict::ADATA01E>();
        h.rec() = {10, 0, 5, Date::fromYmd(2024, 2, 29), Time::fromHms(9, 0)};
        ASSERT_EQ(h->insert(), 0);
        auto g = ctx().access<dict::ADATA01F>();
        g.rec() = {10, 0, 6, Date::fromYmd(2024, 3, 5), Time::fromHms(9, 0)};
        ASSERT_EQ(g->insert(), 0);
    }
    MasterRecord form = changing(10);
    form.rec.PRODNUMB = 5;
    // One day before the stored move of 29 February 2024. The feeding group is still untouched, so
    // the production date alone is judged.
    form.rec.PGDATE = Date::fromYmd(2024, 2, 28);
    expectRefused(form,
                  "The Last Production Group Change was on 29/02/2024\rThe New Date must be On or After the Last Date.",
                  Control::PgDate);
    // Equal to the last move, so the production date now passes and the run gets as far as the
    // feeding date, which is a day short of 5 March.
    form.rec.PGDATE = Date::fromYmd(2024, 2, 29);
    form.rec.FEEDNUMB = 6;
    form.rec.FGDATE = Date::fromYmd(2024, 3, 4);
    expectRefused(form,
                  "The Last Feeding Group Change was on 05/03/2024\rThe New Date must be On or After the Last Date.",
                  Control::FgDate);
    form.rec.FGDATE = Date::fromYmd(2024, 3, 5);
    expectPassed(form);
}

// The rule compares the form with the stored animal, so it concerns changes. The focus goes to the
// breed, the field to put back first.
TEST_F(RecordRulesTest, GenderAndBreedAreNotChangedInOneEdit)
{
    addStored(10, "E-10", "001");
    MasterRecord both = changing(10);
    setCode(both, Control::Gender, "003");
    both.rec.BRDCODE = "MER";
    expectRefused(both,
                  "Please do not change the Gender and\rthe Breed Code during the same Edit...\r\rChange the One "
                  "first and then the Other !",
                  Control::Breed);

    // Loading again brings back the stored breed, which leaves the gender as the single
    // difference.
    MasterRecord gender = changing(10);
    setCode(gender, Control::Gender, "003");
    expectPassed(gender);
}

// The lactation number and last lamb date of a changed ewe are reconciled
// with her last lambing; each question answered Yes corrects the form.
TEST_F(RecordRulesTest, AChangedEweIsReconciledWithHerLambings)
{
    MasterRecord form = changedEwe();
    // An earlier lambing, of lactation 1, which must be passed over: the questions below quote 3
    // and 03/08/2024 from the later one.
    addLamb(1, 10, Date::fromYmd(2022, 7, 1), 1, "L-1");
    addLamb(2, 10, Date::fromYmd(2024, 8, 3), 3, "L-2");

    // Answers are used in the order they are queued. No to the lactation number ends the run, so
    // the date question is not reached and one answer is enough.
    port_.answer(Button::No);
    expectRefused(form,
                  "The Master Animal Record's Lactation Number\ris not the same as what is in the Lambing Table: "
                  "3\r\rCan the Master Animal Record be Updated Accordingly",
                  Control::LactNumb);
    EXPECT_EQ(form.rec.LACTNUMB, 2);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    EXPECT_EQ(port_.lastMessage().defaultButton, Button::No);

    // Yes moves the number from 2 to 3 and lets the run go on to the lamb date, where the second
    // answer refuses it.
    port_.answer(Button::Yes);
    port_.answer(Button::No);
    expectRefused(form,
                  "The Master Animal Record's Last Lamb Date\ris not the same as what is in the Lambing Table: "
                  "03/08/2024\r\rCan the Master Animal Record be Updated Accordingly",
                  Control::LastCalfDate);
    EXPECT_EQ(form.rec.LACTNUMB, 3);  // the Yes stands though a later question was answered No

    // The number already agrees since the last run, so the date is the one question left.
    port_.answer(Button::Yes);
    expectPassed(form);
    EXPECT_EQ(form.rec.LASTCALFDATE, Date::fromYmd(2024, 8, 3));
    // Consistent now: the next OK asks nothing.
    form.LOC.VALIDATED = false;
    expectPassed(form);
}

// Here Yes accepts the number as typed and changes nothing, and the lamb date is not asked about
// as well: a single queued answer carries the form through.
TEST_F(RecordRulesTest, ALactationNumberWithoutLambingsIsAccepted)
{
    MasterRecord form = changedEwe();
    const std::string question =
        "There is NOT Lambing Records for this Animal...\rMust the Entered Lactation Number be Accepted";
    port_.answer(Button::No);
    expectRefused(form, question, Control::LactNumb);
    port_.answer(Button::Yes);
    expectPassed(form);
    EXPECT_EQ(form.rec.LACTNUMB, 2);
}

// A lamb date sooner after birth than the minimum bred age (8 months of
// 30.4375 days) and gestation (140 days) allows is asked about; exactly that
// far is not.
TEST_F(RecordRulesTest, TheMinimumBredAgeIsAskedAbout)
{
    const Date born = kBorn;
    // Worked out: 8 × 30.4375 = 243.5 days, plus 140 is 383.5, so the first whole day allowed is
    // 384 days after birth, 20 September 2022.
    const Date earliest = born.addDays(8 * 30 + 3 + 140 + 1);  // 243.5 + 140 days, rounded up
    const auto form = [&](Date lambed) {
        MasterRecord f = newAnimal("E-1", "001", born);
        // The lactation number and active udder keep checks 18 and 20 quiet, so the lamb date
        // alone decides the result.
        f.rec.LACTNUMB = 1;
        f.rec.RFQSTATUS = f.rec.LFQSTATUS = "A";
        f.rec.LASTCALFDATE = lambed;
        return f;
    };
    MasterRecord onTime = form(earliest);
    expectPassed(onTime);

    // 383 days after birth, half a day short of the limit. Yes keeps the date as entered, unlike
    // the lambing questions, where Yes overwrites the form.
    MasterRecord early = form(earliest.addDays(-1));
    port_.answer(Button::No);
    expectRefused(early, "The Animal must have been mated before the Minimum Bred Age\rAccept the Last Lamb Date ?",
                  Control::LastCalfDate);
    port_.answer(Button::Yes);
    expectPassed(early);
    EXPECT_EQ(early.rec.LASTCALFDATE, earliest.addDays(-1));
}

// The pregnancy of a changed ewe is reconciled with her matings of the
// current lactation.
TEST_F(RecordRulesTest, AChangedEweIsReconciledWithHerMatings)
{
    MasterRecord form = changedEwe();
    // Matches the lactation number and lamb date stored for the ewe, so the lambing checks ask
    // nothing and the queued answers go to the pregnancy question.
    addLamb(1, 10, Date::fromYmd(2023, 8, 1), 2, "L-1");
    const std::string noConfirmed =
        "There is not a Confirmed Pregnancy Status\rfor the Animal during the current "
        "Lactation\r\rCan the Master Animal Record be Updated Accordingly";
    form.rec.PREGSTATUS = 1;
    form.rec.EXPCALFDATE = Date::fromYmd(2024, 6, 1);
    // Set by hand to stand for what leaving the pregnancy status does, so that the effect of the
    // Yes on it can be seen further down.
    form.state(Control::ExpCalfDate).required = true;
    port_.answer(Button::No);
    expectRefused(form, noConfirmed, Control::PregStatus);
    EXPECT_EQ(form.rec.PREGSTATUS, 1);
    port_.answer(Button::Yes);
    expectPassed(form);
    EXPECT_EQ(form.rec.PREGSTATUS, 0);
    EXPECT_TRUE(form.rec.EXPCALFDATE.isNull());
    // The expected lamb date the answer emptied is no longer asked for at the next OK.
    EXPECT_FALSE(form.state(Control::ExpCalfDate).required);

    // The last mating of the lactation was confirmed; an earlier one of
    // another lactation does not count.
    addMating(1, 10, 1, Date::fromYmd(2022, 11, 1), 1, Date::fromYmd(2022, 11, 1));
    addMating(2, 10, 2, Date::fromYmd(2024, 1, 10), 0, Date::fromYmd(2024, 1, 10));
    // The two dates differ by a day so the test can tell which one counts: the expected date below
    // is taken from the 21st, 147 days on, which is 17 July 2024.
    addMating(3, 10, 2, Date::fromYmd(2024, 2, 20), 1, Date::fromYmd(2024, 2, 21));
    // Loaded again because the earlier Yes corrected the form and was never saved. This form takes
    // its pregnancy status from the stored record.
    MasterRecord again = changing(10);
    const std::string confirmed =
        "The Animal was Confirmed Pregnant for the\rlast Mating during the current "
        "Lactation\r\rCan the Master Animal Record be Updated Accordingly";
    port_.answer(Button::No);
    expectRefused(again, confirmed, Control::PregStatus);
    port_.answer(Button::Yes);
    expectPassed(again);
    EXPECT_EQ(again.rec.PREGSTATUS, 1);
    EXPECT_EQ(again.rec.EXPCALFDATE, Date::fromYmd(2024, 2, 21).addDays(147));
    EXPECT_TRUE(again.state(Control::ExpCalfDate).required);

    // Pregnant with a confirmed pregnancy earlier in the lactation: nothing to ask.
    addMating(4, 10, 2, Date::fromYmd(2024, 3, 30), 0, Date::fromYmd(2024, 3, 30));
    // The last mating is now an unconfirmed one, yet a pregnant ewe passes without a question: a
    // confirmed mating anywhere in the current lactation supports the status.
    MasterRecord latest = changing(10);
    latest.rec.PREGSTATUS = 1;
    expectPassed(latest);
}

// An insert asks none of the questions of a change.
TEST_F(RecordRulesTest, AnInsertSkipsTheReconciliations)
{
    // A lambing of lactation 4 on file, against lactation 2 on the form, and a pregnancy with no
    // mating behind it. In a change, differences like these raise questions; here no answer is
    // queued.
    addLamb(1, 10, Date::fromYmd(2023, 8, 1), 4, "L-1");
    MasterRecord form = newAnimal("E-1", "001", Date::fromYmd(2019, 1, 1));
    form.rec.LACTNUMB = 2;
    form.rec.LASTCALFDATE = Date::fromYmd(2023, 8, 1);
    form.rec.RFQSTATUS = form.rec.LFQSTATUS = "A";
    form.rec.PREGSTATUS = 1;
    form.rec.EXPCALFDATE = Date::fromYmd(2024, 6, 1);
    expectPassed(form);
}

// The date rules that concern one date are checked as soon as it is left.
TEST_F(RecordRulesTest, DatesAreCheckedWhenLeft)
{
    MasterRecord form = newAnimal("E-1", "001");
    form.rec.OUTDATE = kBorn.addDays(-1);
    // Built once while the form is edited afterwards. The later results follow those edits, so the
    // run has to refer to the form and not hold a copy.
    CheckRun run{ctx(), form, port_, Date::today()};
    EXPECT_EQ(leftDateCheck(run, Control::OutDate), Control::OutDate);
    EXPECT_EQ(port_.lastMessage().text, "The Animal cannot leave the Flock before it was born");
    form.rec.OUTDATE = kBorn;
    // An empty result means the date may stand; otherwise the result is the control that gets the
    // focus back.
    EXPECT_FALSE(leftDateCheck(run, Control::OutDate));
    // No where-is-animal code is set here: the check on leaving looks at the date itself, not at
    // the code it goes with.
    form.rec.WISADATE = Date::today().addDays(1);
    EXPECT_EQ(leftDateCheck(run, Control::WisaDate), Control::WisaDate);
    // The future date is still on the form, but leaving a field that has no date rule does not
    // bring it up.
    EXPECT_FALSE(leftDateCheck(run, Control::Name));
}

}  // namespace
}  // namespace vlk::test
