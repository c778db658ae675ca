// The heat form's rules and writes on a real data set: what a new heat
// derives and stores, what OK refuses, the ewe's pregnancy cleared with the
// row in one write scope, the re-check flags, and the delete.
#include "reproduction/heatrecord.h"

#include "reproduction/deletecheck.h"
#include "reproductionfixture.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

using namespace vlk::reproduction;

// The tests take a heat through the steps of its window: openHeat, the typed fields,
// acceptHeatDate, then heatOkChecks and saveHeat. Each step works on the same HeatForm, which
// holds the record being edited (rec), the row as it was read (asRead) and whether the checks have
// passed (validated). Questions go to port_, so a test queues its answer before the call that
// asks, and reads the messages back afterwards.
class HeatTest : public ReproductionTest {
protected:
    HeatForm inserting(std::uint32_t ewe = kEwe)
    {
        auto form = openHeat(ctx(), Request::Insert, ewe, 0, port_);
        EXPECT_TRUE(form);
        // A failed open is noted and an empty form returned, because a helper with a return value
        // cannot use ASSERT.
        return form ? *form : HeatForm{};
    }
    // A heat typed in and its date left, as the window does.
    HeatForm heatOn(Date date, Time time, const std::string& code = "001", std::uint32_t ewe = kEwe)
    {
        HeatForm form = inserting(ewe);
        form.rec.OESDATE = date;
        form.rec.OESTIME = time;
        form.rec.OESCODE = codeNumber("OESC", code);
        // Leaving the date fills the interval, the days in milk and the count of matings, and may
        // propose another code, so a test that needs a particular code afterwards sets it again.
        EXPECT_EQ(acceptHeatDate(ctx(), form, port_), HeatField::None);
        return form;
    }
    int okAndSave(HeatForm& form)
    {
        const HeatOutcome outcome = heatOkChecks(ctx(), form, port_);
        EXPECT_TRUE(outcome.passed) << lastText();
        // -1 stands for a refusal by the checks, so a caller expecting 0 fails without anything
        // having been saved.
        return outcome.passed ? saveHeat(ctx(), form, "owner", port_) : -1;
    }
    // Another user's remarks on the stored row `number`.
    void remarkedElsewhere(std::uint32_t number, const std::string& remarks)
    {
        // Goes through an access of its own and leaves the open form alone, whose asRead is then
        // out of date.
        auto other = ctx().access<dict::ADREP02A>();
        other->clear();
        other.rec().OESNUMB = number;
        ASSERT_EQ(other->fetch(dict::ADOES::OESNUMBK), 0);
        other.rec().OesRemarks = remarks;
        ASSERT_EQ(other->update(), 0);
    }
    // Sets both dates along with the status, so a test can see that ending the pregnancy clears
    // all three.
    void pregnantEwe()
    {
        animal(kEwe, [](dict::ADAMD::Record& r) {
            r.PREGSTATUS = 1;
            r.EXPCALFDATE = Date::fromYmd(2024, 8, 1);
            r.PROJDRYDATE = Date::fromYmd(2024, 11, 1);
        });
    }
};

TEST_F(HeatTest, ANewHeatIsNumberedWithItsIntervalAndDaysInMilk)
{
    HeatForm first = heatOn(Date::fromYmd(2024, 3, 1), Time::fromHms(7, 30));
    EXPECT_EQ(first.rec.OESHOPRNUMB, 0u);
    EXPECT_EQ(first.rec.OESINTER, 0);  // the first heat of the lactation
    // Counted from the lambing on 10 January: 21 days to the end of January, 29 in February and 1
    // in March make 51, padded to four characters.
    EXPECT_EQ(first.rec.OESDIM, "  51");
    first.rec.OESHOPRNUMB = 1;
    ASSERT_EQ(okAndSave(first), 0);
    EXPECT_EQ(first.rec.OESNUMB, 1u);

    // Another ewe's row holds a higher number: the next row is numbered past it.
    addRow(7, Date::fromYmd(2024, 2, 1), Time::fromHms(8, 0), kMaiden, 0);
    store(7);
    HeatForm second = heatOn(Date::fromYmd(2024, 3, 18), Time::fromHms(6, 0));
    // 1 to 18 March is 17 days. The other ewe's heat of 1 February does not enter into it.
    EXPECT_EQ(second.rec.OESINTER, 17);
    EXPECT_EQ(second.matings, 0);
    ASSERT_EQ(okAndSave(second), 0);
    // One past the highest number on file, 7, whichever ewe holds it.
    const auto saved = row(8);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ANIMNUMB, kEwe);
    EXPECT_EQ(saved->LACTNUMB, 2);
    EXPECT_EQ(saved->OESINTER, 17);
    EXPECT_EQ(clip(saved->OESUSERNAME), "owner");
    EXPECT_EQ(saved->OESUSERDATE, Date::today());
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 3);
    // No question either: 17 days is not under the 14 that the cycle question asks about.
    EXPECT_EQ(port_.messages().size(), 0u);

    // A maiden ewe's heat shows her age in months.
    HeatForm maiden = heatOn(Date::fromYmd(2024, 7, 1), Time::fromHms(6, 0), "001", kMaiden);
    // She has no lambing to count days from.
    EXPECT_EQ(maiden.rec.OESDIM, "18m");
}

TEST_F(HeatTest, OkRefusesWhatCannotBeAHeat)
{
    // On the lamb date itself a heat passes.
    HeatForm onLambing = heatOn(lambed_, Time::fromHms(8, 0));
    EXPECT_TRUE(heatOkChecks(ctx(), onLambing, port_).passed) << lastText();

    // Stored for the "same moment" case below; having no mating or diagnosis, it also serves the
    // two cases on the observation codes.
    addRow(1, Date::fromYmd(2024, 3, 1), Time::fromHms(8, 0));
    store(1);
    struct Case {
        const char* what;
        std::uint32_t ewe;
        Date date;
        Time time;
        const char* code;
        std::string message;
        // The field the window should return to, checked along with the message.
        HeatField focus;
    };
    // The limits are tried from the refused side: 9 January is the day before the lambing, and
    // tomorrow the first day in the future.
    const Case cases[] = {
        {"before the lambing", kEwe, Date::fromYmd(2024, 1, 9), Time::fromHms(8, 0), "001",
         "The animal cannot be on heat before the last Lamb Date", HeatField::HeatDate},
        {"past 23:59", kEwe, Date::fromYmd(2024, 3, 20), Time(Time::kLast + 100), "001",
         "The Oestrus Time must be a time from 00:00 to 23:59", HeatField::HeatTime},
        {"before birth", kMaiden, Date::fromYmd(2022, 12, 1), Time::fromHms(8, 0), "001",
         "The Oestrus Date cannot be before the Birth Date of the Animal", HeatField::HeatDate},
        {"before puberty", kMaiden, Date::fromYmd(2023, 6, 1), Time::fromHms(8, 0), "001",
         "This animal has not reached puberty on the Heat Date", HeatField::HeatDate},
        {"in the future", kEwe, Date::today().addDays(1), Time::fromHms(8, 0), "001",
         "The Oestrus Date cannot be a date in the future", HeatField::HeatDate},
        {"the same moment", kEwe, Date::fromYmd(2024, 3, 1), Time::fromHms(8, 0), "001",
         "There is already a recorded Heat on:\r01/03/2024 - 08:00", HeatField::HeatDate},
        {"post-PD without a PD", kEwe, Date::fromYmd(2024, 3, 18), Time::fromHms(8, 0), "003",
         "Unable to locate an Associated PD record\rA Post PD Heat has no relevance in this case", HeatField::Code},
        {"abortion unmated", kEwe, Date::fromYmd(2024, 3, 18), Time::fromHms(8, 0), "005",
         "The use of the Resorption or Abortion Heat Observation\rCodes cannot be used if the animal was not mated "
         "yet...",
         HeatField::Code},
    };
    for (const Case& c : cases) {
        // Filled by hand rather than with heatOn, which expects the date to be accepted.
        HeatForm form = inserting(c.ewe);
        form.rec.OESDATE = c.date;
        form.rec.OESTIME = c.time;
        form.rec.OESCODE = codeNumber("OESC", c.code);
        const HeatOutcome outcome = heatOkChecks(ctx(), form, port_);
        EXPECT_FALSE(outcome.passed) << c.what;
        EXPECT_EQ(outcome.focus, c.focus) << c.what;
        EXPECT_EQ(lastText(), c.message) << c.what;
    }
    // A later time on the newest heat's day passes.
    HeatForm later = heatOn(Date::fromYmd(2024, 3, 1), Time::fromHms(8, 1));
    // The heat is one minute past the stored one, so it is no duplicate, but zero days apart still
    // raises the cycle question.
    port_.answer(Button::Yes);  // less than the shortest cycle
    EXPECT_TRUE(heatOkChecks(ctx(), later, port_).passed) << lastText();
    // Just the row stored above: the checks, passed or refused, write nothing.
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 1);
}

TEST_F(HeatTest, TheCycleQuestionsAreAskedBeforeAnythingIsWritten)
{
    addRow(1, Date::fromYmd(2024, 3, 1));
    store(1);
    // Nine days after the stored heat, under the 14 of the question.
    HeatForm tooSoon = heatOn(Date::fromYmd(2024, 3, 10), Time::fromHms(8, 0));
    port_.answer(Button::No);
    EXPECT_EQ(heatOkChecks(ctx(), tooSoon, port_).focus, HeatField::HeatDate);
    EXPECT_EQ(lastText(), "There is less than 14 days between this\r  Heat and the last recorded Heat\rAccept the "
                          "entered Heat Information");
    // A No is not remembered: the same form is asked about again and now goes through.
    port_.answer(Button::Yes);
    ASSERT_EQ(okAndSave(tooSoon), 0);
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 2);
    expectNothingShownInTransaction();
}

// A heat other than "003" ends the ewe's pregnancy; the row and the ewe are
// written together, so a row that cannot be stored leaves her pregnant.
TEST_F(HeatTest, APregnantEwesHeatClearsHerPregnancyWithTheRow)
{
    pregnantEwe();
    HeatForm form = heatOn(Date::fromYmd(2024, 3, 18), Time::fromHms(8, 0));
    // A second form is opened to see the proposal, as heatOn has already put "001" in the first.
    EXPECT_EQ(inserting().rec.OESCODE, codeNumber("OESC", "003"));  // proposed for a pregnant ewe
    port_.answer(Button::No);
    EXPECT_EQ(heatOkChecks(ctx(), form, port_).focus, HeatField::Code);
    // The first 37 characters are the opening sentence; what follows it is not compared.
    EXPECT_EQ(lastText().substr(0, 37), "This Animal was confirmed pregnant !!");

    // With the insert failing, the ewe must keep her status and dates, which shows that her update
    // does not outlive the row's.
    refuseInsertsInto("ADREP02A");
    port_.answer(Button::Yes);
    ASSERT_TRUE(heatOkChecks(ctx(), form, port_).passed);
    EXPECT_NE(saveHeat(ctx(), form, "owner", port_), 0);
    // A failed save withdraws the approval given by the checks.
    EXPECT_FALSE(form.validated);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_EQ(stored(kEwe).EXPCALFDATE, Date::fromYmd(2024, 8, 1));
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 0);

    liftRefusals();
    // The same form is saved again as it stands, and this time row and ewe change together.
    ASSERT_EQ(saveHeat(ctx(), form, "owner", port_), 0);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_TRUE(stored(kEwe).EXPCALFDATE.isNull());
    EXPECT_TRUE(stored(kEwe).PROJDRYDATE.isNull());
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 1);
    expectNothingShownInTransaction();
}

// The code is checked as it is left: the pregnancy question once for a
// code (OK does not ask it again), a post-PD heat against the PD it follows.
TEST_F(HeatTest, TheObservationCodeIsCheckedAsItIsLeft)
{
    pregnantEwe();
    HeatForm form = heatOn(Date::fromYmd(2024, 3, 18), Time::fromHms(8, 0));
    port_.answer(Button::No);
    EXPECT_EQ(checkObservationCode(ctx(), form, port_), HeatField::Code);
    port_.answer(Button::Yes);
    EXPECT_EQ(checkObservationCode(ctx(), form, port_), HeatField::None);
    // The Yes just given is kept in the form, so OK must add no message to this count.
    const std::size_t asked = port_.messages().size();
    EXPECT_TRUE(heatOkChecks(ctx(), form, port_).passed) << lastText();
    EXPECT_EQ(port_.messages().size(), asked);
    // Another code is asked about again.
    form.validated = false;
    // The Yes held for the earlier code. The ewe is still pregnant, since nothing has been saved,
    // and so the question returns.
    form.rec.OESCODE = codeNumber("OESC", "002");
    port_.answer(Button::No);
    EXPECT_EQ(checkObservationCode(ctx(), form, port_), HeatField::Code);

    // A post-PD heat on the PD's own day passes; a day earlier goes back to the date.
    auto& diagnosed = addRow(1, Date::fromYmd(2024, 2, 1));
    diagnosed.PDDATE = Date::fromYmd(2024, 3, 18);
    diagnosed.PDRESULT = 1;
    store(1);
    // Dated on the day of the diagnosis, the earliest day a post-PD heat may have.
    HeatForm postPd = heatOn(Date::fromYmd(2024, 3, 18), Time::fromHms(8, 0));
    postPd.rec.OESCODE = codeNumber("OESC", "003");  // past the resorption limit "005" was proposed
    EXPECT_EQ(checkObservationCode(ctx(), postPd, port_), HeatField::None) << lastText();
    postPd.rec.OESDATE = Date::fromYmd(2024, 3, 17);
    // The code is being checked, yet focus goes to the date, which is what has to be corrected.
    EXPECT_EQ(checkObservationCode(ctx(), postPd, port_), HeatField::HeatDate);
    EXPECT_EQ(lastText(), "The Post PD Heat Date must be after\rthe Last PD Date: 18/03/2024");
    // A change asks nothing.
    HeatForm change = postPd;
    // The date is still the 17th that was refused above, so passing shows that the rule is skipped
    // for a change.
    change.request = Request::Change;
    EXPECT_EQ(checkObservationCode(ctx(), change, port_), HeatField::None);
    // Three answers were queued and three questions asked; one left over would mean that a
    // question was never put.
    EXPECT_EQ(port_.unusedAnswers(), 0u);
}

TEST_F(HeatTest, ATimeLaterThanNowIsRefusedOnlyToday)
{
    // The time is compared with the clock just when the heat is dated today: the same last time of
    // day passes for yesterday.
    HeatForm form = inserting();
    form.rec.OESDATE = Date::today();
    form.rec.OESTIME = Time(Time::kLast);
    EXPECT_EQ(acceptHeatTime(form, port_), HeatField::HeatTime);
    EXPECT_EQ(lastText(), "The Oestrus Time cannot be a time in the future");
    form.rec.OESDATE = Date::today().addDays(-1);
    EXPECT_EQ(acceptHeatTime(form, port_), HeatField::None);
}

TEST_F(HeatTest, TheUserClearsReCheckFlagsBeforeTheHeatIsWritten)
{
    auto& older = addRow(1, Date::fromYmd(2024, 3, 1));
    older.PDDATE = Date::fromYmd(2024, 3, 10);
    // The flag sits on the older row, with a diagnosis date that the question quotes.
    older.RECHECK = 1;
    store(1);
    HeatForm form = heatOn(Date::fromYmd(2024, 3, 18), Time::fromHms(8, 0));
    ASSERT_TRUE(heatOkChecks(ctx(), form, port_).passed) << lastText();
    // Queued after the checks, because it is saveHeat that asks about the flag.
    port_.answer(Button::Yes);
    ASSERT_EQ(saveHeat(ctx(), form, "owner", port_), 0);
    EXPECT_EQ(port_.lastMessage().text,
              "The Re-Check flag was set on PD Date: 10/03/2024\r\r       Must the Re-Check Flag be Cleared");
    EXPECT_EQ(port_.lastMessage().caption, "Question");
    EXPECT_EQ(row(1)->RECHECK, 0);
    // The question has to come before the write scope opens, or rows would stay locked while the
    // user thinks.
    expectNothingShownInTransaction();
}

TEST_F(HeatTest, AChangeSavedMeanwhileByAnotherUserIsNotOverwritten)
{
    addRow(1, Date::fromYmd(2024, 3, 1));
    store(1);
    auto form = openHeat(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(form);
    // Must come after openHeat: the save notices the change by the stored row no longer matching
    // what the form read.
    remarkedElsewhere(1, "theirs");

    form->rec.OesRemarks = "mine";
    ASSERT_TRUE(heatOkChecks(ctx(), *form, port_).passed) << lastText();
    EXPECT_EQ(saveHeat(ctx(), *form, "owner", port_), ErrorCode::ChangedByOther);
    EXPECT_EQ(row(1)->OesRemarks, "theirs");
    // The refusal also reads the row afresh into asRead, so a second OK is measured against the
    // other user's version.
    EXPECT_EQ(form->asRead.OesRemarks, "theirs");
    expectNothingShownInTransaction();
}

// A heat another user changed meanwhile is refused with the form as typed,
// its nominated sire not yet named in its remarks nor its stamp taken; OK
// again, told, stores what was typed.
TEST_F(HeatTest, ARefusedWriteLeavesTheHeatAsTypedForOkAgain)
{
    addRow(1, Date::fromYmd(2024, 3, 1));
    store(1);
    auto form = openHeat(ctx(), Request::Change, kEwe, 1, port_);
    ASSERT_TRUE(form);
    form->rec.OesRemarks = "mine";
    // With a sire named, a save adds a section to the remarks. That makes visible whether a
    // refused save left its additions in the form.
    form->rec.NSSIRENUMB = kRam;
    // The helper is given the steps as functions: check, let the other user write, save and meet
    // the refusal, compare the form with what was typed, then press OK again. clearCause is empty
    // because the refusal itself refreshes asRead, leaving nothing to remove before the second
    // try.
    expectRefusedThenStored<HeatForm>(
        *form, {.ok = [&](HeatForm& f) { return heatOkChecks(ctx(), f, port_).passed; },
                .meanwhile = [&] { remarkedElsewhere(1, "theirs"); },
                .save = [&](HeatForm& f) { return saveHeat(ctx(), f, "owner", port_); },
                .refusal = ErrorCode::ChangedByOther,
                .asTyped =
                    [&](const HeatForm& typed, const HeatForm& now) {
                        expectAsTyped(dict::ADREP02A_decl, typed, now, ErrorCode::ChangedByOther);
                        EXPECT_EQ(now.rec.OesRemarks, "mine");
                        EXPECT_EQ(now.asRead.OesRemarks, "theirs");
                        EXPECT_EQ(row(1)->OesRemarks, "theirs");
                    },
                .clearCause = {}});
    // The typed remarks come first and the sire's section follows, so both are looked for
    // separately.
    EXPECT_EQ(row(1)->OesRemarks.substr(0, 4), "mine");
    EXPECT_NE(row(1)->OesRemarks.find("RAM-20"), std::string::npos);
    EXPECT_EQ(clip(row(1)->OESUSERNAME), "owner");
    expectNothingShownInTransaction();
}

TEST_F(HeatTest, DeletingADiagnosedHeatTakesBackThePregnancyWithTheRow)
{
    pregnantEwe();
    // Two mated heats, the newer one diagnosed: row 1 is refused because row 2 follows it, and row
    // 2 may go.
    auto& older = addRow(1, Date::fromYmd(2024, 2, 1));
    older.MATDATE = Date::fromYmd(2024, 2, 1);
    store(1);
    auto& newest = addRow(2, Date::fromYmd(2024, 3, 1));
    newest.MATDATE = Date::fromYmd(2024, 3, 1);
    newest.IMPREGNATION = codeNumber("IMPC", "003");
    newest.PDDATE = Date::fromYmd(2024, 4, 15);
    newest.PDRESULT = 1;
    store(2);

    // Only the newest heat of the lactation may go.
    EXPECT_FALSE(deleteHeat(ctx(), users(), 1, port_));
    EXPECT_EQ(port_.lastMessage().caption, "Referential Integrity Deletion Error...");

    // No keeps it; a failed delete keeps the pregnancy too.
    port_.answer(Button::No);
    EXPECT_FALSE(deleteHeat(ctx(), users(), 2, port_));
    // Makes the delete of the row fail, to show that the ewe's update is undone with it.
    RefusedWrite keep(db(), "DELETE", "ADREP02A");
    ASSERT_TRUE(keep.made());
    port_.answer(Button::Yes);
    // A failed write halts with an exception, whereas a refusal or a No returns false.
    EXPECT_THROW(deleteHeat(ctx(), users(), 2, port_), ProcedureHalted);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_TRUE(row(2));

    // Without lifting it the delete below would fail in the same way.
    keep.lift();
    port_.answer(Button::Yes);
    EXPECT_TRUE(deleteHeat(ctx(), users(), 2, port_));
    EXPECT_EQ(port_.lastMessage().text, "Deleting Mating records does NOT adjust Semen Stock levels !\rIf the stock "
                                        "levels are effected, then it must be adjusted manually");
    EXPECT_FALSE(row(2));
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_TRUE(stored(kEwe).EXPCALFDATE.isNull());
    expectNothingShownInTransaction();
}

TEST_F(HeatTest, TheRecommendedSireIsProposedForTheMatingsSoFar)
{
    addRam(21, "RAM-21", Date::fromYmd(2019, 6, 1));
    addRecommendation(21);
    // Two mated heats, on 2 and 3 February, which count as the services already given.
    for (std::uint32_t n : {1u, 2u}) {
        auto& r = addRow(n, Date::fromYmd(2024, 2, 1).addDays(static_cast<std::int32_t>(n)));
        r.MATDATE = r.OESDATE;
        store(n);
    }
    HeatForm form = heatOn(Date::fromYmd(2024, 3, 1), Time::fromHms(8, 0));
    EXPECT_EQ(form.matings, 2);  // the first bull's two services are used
    proposeNominatedSire(ctx(), form);
    // The heat is followed by the third service, so the proposal moves on to the second
    // recommended sire, with his code "002".
    EXPECT_EQ(form.rec.NSSIRENUMB, 21u);
    EXPECT_EQ(form.rec.NRECOCODE, codeNumber("SIRC", "002"));
    // A post-diagnosis heat names no sire.
    form.rec.OESCODE = codeNumber("OESC", "003");
    // Accepting the code withdraws both the sire and the recommendation code proposed before.
    acceptObservationCode(ctx(), form);
    EXPECT_EQ(form.rec.NSSIRENUMB, 0u);
    EXPECT_EQ(form.rec.NRECOCODE, 0);
    // No proposal for a flushing heat without a flushing recommendation.
    HeatForm flushing = heatOn(Date::fromYmd(2024, 3, 1), Time::fromHms(8, 0), "007");
    proposeNominatedSire(ctx(), flushing);
    EXPECT_EQ(flushing.rec.NSSIRENUMB, 0u);
}

// A nominated sire another station deleted before OK is told as deleted.
TEST_F(HeatTest, ANominatedSireDeletedMeanwhileIsTold)
{
    HeatForm form = heatOn(Date::fromYmd(2024, 3, 18), Time::fromHms(8, 0));
    // No animal has this number, which is how a sire deleted after being chosen looks to the
    // checks.
    form.rec.NSSIRENUMB = 9999;
    const HeatOutcome outcome = heatOkChecks(ctx(), form, port_);
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.focus, HeatField::NominatedSire);
    // The expected text is put together by the program's own message table, so the test follows a
    // change of wording.
    MessageArgs args;
    args.file = dict::ADATA01A_decl.label;
    args.errorText = RecordDeletedText;
    EXPECT_EQ(lastText(), ErrorManager::text(Msg::PutError, args));
    EXPECT_EQ(rowsOf<dict::ADREP02A>(), 0);
}

TEST_F(HeatTest, TheNominatedSireIsCheckedAndNamedInTheRemarks)
{
    HeatForm form = heatOn(Date::fromYmd(2024, 3, 18), Time::fromHms(8, 0));
    form.rec.NSSIRENUMB = kMaiden;  // a ewe
    EXPECT_FALSE(acceptNominatedSire(ctx(), form, port_));
    EXPECT_EQ(lastText(), "The Selected Sire is not a Male Animal");
    // A refused sire is taken out of the form, so he cannot be saved by a later OK.
    EXPECT_EQ(form.rec.NSSIRENUMB, 0u);

    animal(kRam, [](dict::ADAMD::Record& r) { r.NAME = "Bolt"; });
    form.rec.NSSIRENUMB = kRam;
    // Accepted although a message is shown: missing semen stock is a warning, not a refusal.
    EXPECT_TRUE(acceptNominatedSire(ctx(), form, port_));
    EXPECT_EQ(lastText().substr(0, 57), "There is not a Semen Stock record for the Nominated Sire.");
    form.rec.OesRemarks = "Restless";
    ASSERT_EQ(okAndSave(form), 0);
    // The section starts on a new line, stands between its own opening and closing marks and ends
    // with a line break. The marks let it be found and taken out again.
    EXPECT_EQ(row(1)->OesRemarks, "Restless\r\n\"/ Nominated Service Sire:\r\nRAM-20 - Bolt \\\"\r\n");

    const dict::ADAMD::Record ram = stored(kRam);
    // Named anywhere already: left alone; no sire: the section goes.
    EXPECT_EQ(nominatedSireRemarks("Use RAM-20 again", &ram).remarks, "Use RAM-20 again");
    // The line break put before the section stays behind when the section is removed.
    EXPECT_EQ(nominatedSireRemarks(row(1)->OesRemarks, nullptr).remarks, "Restless\r\n");
    // The section for this ram adds 48 characters: 2 for the leading line break, 26 for the
    // heading, 2 for its line break, 14 for number and name, 2 for the closing mark and 2 for the
    // last line break. 1020 + 48 = 1068 is too long, so the remarks come back whole and unchanged,
    // with a warning giving both lengths.
    const SireRemarks full = nominatedSireRemarks(std::string(1020, 'x'), &ram);
    EXPECT_EQ(full.remarks, std::string(1020, 'x'));
    ASSERT_TRUE(full.warning);
    EXPECT_NE(full.warning->find("Length of Original Remarks = 1020\rLength with Nominated Sire = 1068"),
              std::string::npos);
}

}  // namespace
}  // namespace vlk::test
