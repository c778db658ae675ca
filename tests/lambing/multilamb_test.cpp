// The multiple-lamb form on a real data set: the rows a birth takes, the
// defaults from the flock and the main lamb, a record-only lamb, the checks
// at OK against the main lamb and the duplicates, and the row's numbers.
#include "lambing/multilambform.h"

#include "lambingfixture.h"
#include "support/refusedwrite.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kLambGenderText = "A Lamb cannot be born as an Ox or Spayed Female...\r"
    "Use codes \"000\", \"001\" or \"002\" for the Gender Code please";
const std::string kNoGenderStatusText = "The Gender can only be \"000\" if it is an\rAbortion or an Abnormal fetus being born";
const std::string kSameTagText = "The Electronic Number of the Dam and the Progeny Cannot be the Same";

using namespace vlk::lambing;

// Each test starts with a main lamb, "MAIN-1", on a lambing form that is filled in but not saved.
// Siblings are opened from what that form hands over, so a test reaches the multiple-lamb form by
// the same steps a user would.
class MultiLambTest : public LambingTest {
protected:
    void SetUp() override
    {
        LambingTest::SetUp();
        addMating(kMating, matingDay(), kRam);
        // The final 3 is the number of lambs born. The main lamb takes one of them, which leaves
        // room for two sibling rows.
        form_ = std::make_unique<LambingForm>(newLambing(ctx(), windows_, port_, "MAIN-1", "001", 3));
        form_->rec.BRTMASS = Decimal::fromUnits(40, 1);
        // A fatal failure here ends SetUp and skips the test body, so no test runs on a main lamb
        // whose mass was refused.
        ASSERT_TRUE(acceptMeasurement(ctx(), *form_, MeasureRow::LambMass).passed);
        // Once a sibling's own mass is accepted it is expected to carry this same operator number,
        // 1.
        form_->rec.BRTMHOPRNUMB = 1;
    }
    // Presses Insert on the lambing form's list, so the main lamb is checked again on each call.
    // Call it anew for each sibling, because the form gains rows as siblings are saved.
    LambHandOver handOver()
    {
        const ListOutcome button = multiLambButton(ctx(), *form_, port_, ListButton::Insert, 0);
        EXPECT_TRUE(button.handOver.has_value()) << static_cast<int>(button.focus);
        // A refusal has already been recorded as a failure above. The empty hand-over only lets
        // the helper return, and openMultiLamb refuses it in turn.
        return button.handOver ? *button.handOver : LambHandOver{};
    }
    // A sibling opened and walked to OK.
    MultiLambForm sibling(const std::string& identity, const std::string& gender = "001",
                          const std::string& registration = "002",
                          const std::function<void(LambHandOver&)>& adjust = {})
    {
        // The adjustment changes this copy and leaves form_ alone. A test can thus pretend the
        // main lamb was stillborn, or the dam still lactating, without building another lambing.
        LambHandOver main = handOver();
        if (adjust) adjust(main);
        auto twin = openMultiLamb(ctx(), Request::Insert, main, 0, "L", port_);
        EXPECT_TRUE(twin.has_value()) << lastText();
        // An ASSERT macro cannot be used in a function that returns a value, so an exception stops
        // the test before the empty optional is read.
        if (!twin) throw std::logic_error("the multiple-lamb form did not open");
        EXPECT_TRUE(acceptMultiFlock(ctx(), windows_, *twin, port_).passed);
        // The gender goes before the registration because accepting it presets the registration.
        // The other way round, the preset could replace the code the caller asked for.
        type(twin->LOC.GEN, gender);
        EXPECT_TRUE(acceptMultiCode(ctx(), windows_, *twin, port_, MultiField::Gender).passed);
        type(twin->LOC.REQ, registration);
        // The outcome is not asserted here. Tests that depend on the registration look at the code
        // or at the lock on its field afterwards.
        acceptMultiCode(ctx(), windows_, *twin, port_, MultiField::ReqCode);
        // The identity is set last because accepting the record-only code "003" empties it, and a
        // value typed earlier would be lost.
        twin->rec.PROGIDEN = identity;
        // The form sits inside an optional, so a plain return would copy it. The move hands it
        // over instead.
        return std::move(*twin);
    }
    // Checks, stores and then reports the row to the lambing form, in that order. Adopting puts
    // the row's number in form_->ownRows, from which a later test picks a row to reopen. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void save(MultiLambForm& twin)
    {
        ASSERT_TRUE(multiLambOkChecks(ctx(), twin, port_).passed) << lastText();
        ASSERT_EQ(saveMultiLamb(ctx(), twin), 0);
        adoptMultiLamb(*form_, twin);
    }

    // Stands in for the lookup windows in the accept calls. No test in this class scripts a choice
    // into it.
    ScriptedWindows windows_;
    // Held by pointer because the form can be built only in SetUp, after the base fixture has run
    // and the mating has been added.
    std::unique_ptr<LambingForm> form_;
};

TEST_F(MultiLambTest, TripletsTakeTwoRowsAndNoMore)
{
    MultiLambForm second = sibling("MAIN-2");
    save(second);
    // The row number is read after the save. The rows of one birth count from 1, so the triplets'
    // siblings become 1 and 2.
    EXPECT_EQ(second.rec.MULTINUMB, 1u);
    MultiLambForm third = sibling("MAIN-3");
    save(third);
    EXPECT_EQ(third.rec.MULTINUMB, 2u);
    EXPECT_EQ(workingRowCount(ctx(), *form_), 2u);
    // The button itself still hands the lambing over, as handOver() expects. It is openMultiLamb
    // that finds both places taken: 3 born, less the main lamb, less 2 rows.
    EXPECT_FALSE(openMultiLamb(ctx(), Request::Insert, handOver(), 0, "L", port_));
    EXPECT_EQ(lastText(), "There is already Lambing records for all the Progeny Born");

    // A hand-over that was never filled in must open nothing.
    LambHandOver none;
    EXPECT_FALSE(openMultiLamb(ctx(), Request::Insert, none, 0, "L", port_));
}

TEST_F(MultiLambTest, ASiblingTakesTheMainLambsDefaults)
{
    MultiLambForm twin = sibling("MAIN-2");
    // The flock/breed's colour default, which the main lamb took.
    EXPECT_NE(form_->rec.COLOUR, 0);
    // The check above that the colour is not 0 gives this comparison its worth, since two unset
    // colours would also be equal.
    EXPECT_EQ(twin.rec.COLOUR, form_->rec.COLOUR);
    EXPECT_EQ(twin.LOC.MAINBRSCODE, "001");
    EXPECT_EQ(multiLambTitle(twin), "Add a Lambing Record for: EWE-10");
    twin.rec.BRTMASS = Decimal::fromUnits(38, 1);
    // The true selects the mass and the false further down the height. An accepted mass moves on
    // to its date, which is filled with the lamb's birth day along with the operator.
    EXPECT_EQ(acceptMultiMeasurement(ctx(), twin, true).focus, MultiField::MassDate);
    EXPECT_EQ(twin.rec.BRTWMEASDATE, lambDay());
    EXPECT_EQ(twin.rec.BRTMHOPRNUMB, 1);
    EXPECT_EQ(twin.LOC.BRTMHOPR.code, "WGT");
    twin.rec.BRTHEIGHT = 30;
    acceptMultiMeasurement(ctx(), twin, false);
    EXPECT_EQ(twin.rec.BRTHMEASDATE, lambDay());
    // SetUp gives the main lamb an operator for the mass only, yet the sibling's height is
    // expected to get operator 1 as well.
    EXPECT_EQ(twin.rec.BRTHHOPRNUMB, 1);
}

// F4 first asks for the fields the required registration needs; a code's
// window is of its category and the lambing's breed; a feeding group chosen
// takes the lamb date.
TEST_F(MultiLambTest, F4AsksForTheFieldsALookupNeedsAndFillsWhatIsChosen)
{
    // Opened directly instead of through sibling(), which would already have accepted the flock
    // and gender that this test needs to find missing.
    auto twin = openMultiLamb(ctx(), Request::Insert, handOver(), 0, "L", port_);
    ASSERT_TRUE(twin);
    // A date or operator stays locked while the value it belongs to, here the feeding group or the
    // mass, has not been given.
    EXPECT_TRUE(twin->state(MultiField::FgDate).locked);
    EXPECT_TRUE(twin->state(MultiField::MassOperator).locked);
    type(twin->LOC.REQ, "2");
    // Without a gender the lookup returns the field to fill first instead of a window. The same
    // call also completes the typed "2" to "002".
    EXPECT_EQ(multiLookupFor(*twin, MultiField::ReqCode).first, MultiField::Gender);
    EXPECT_EQ(twin->LOC.REQ.code, "002");
    twin->rec.PROGHRDNUMB = 0;
    // The gender is still blank at this point, so this result also fixes the order: a missing
    // flock is asked for before a missing gender.
    EXPECT_EQ(multiLookupFor(*twin, MultiField::ReqCode).first, MultiField::Flock);
    twin->rec.PROGHRDNUMB = 1;
    type(twin->LOC.GEN, "001");
    // With flock and gender both present, the call now names a window and the filter for it.
    const MultiLookupCall req = multiLookupFor(*twin, MultiField::ReqCode);
    EXPECT_EQ(req.window, Lookup::SelSystemCode);
    EXPECT_EQ(req.filter.category, "REQC");
    const MultiLookupCall colour = multiLookupFor(*twin, MultiField::Colour);
    EXPECT_EQ(colour.filter.category, "COLC");
    EXPECT_EQ(colour.filter.breed, "DOP");
    EXPECT_EQ(multiLookupFor(*twin, MultiField::WaCode).filter.category, "WIA");

    // A choice carries number, code and text. The number goes to the record, the code to the
    // screen field, and the group's date follows from the lamb's.
    takeMultiChosen(ctx(), *twin, MultiField::FgCode, {5, "FG1", "Feedlot"});
    EXPECT_EQ(twin->rec.PROGFGNUMB, 5u);
    EXPECT_EQ(twin->LOC.PFG.code, "FG1");
    EXPECT_EQ(twin->LOC.PFGDATE, lambDay());
    takeMultiChosen(ctx(), *twin, MultiField::Gender, {codeNumber("GENC", "002"), "002", "Male"});
    EXPECT_EQ(twin->rec.GENDER, codeNumber("GENC", "002"));
    // On a form opened only for viewing, F4 offers no window, since a choice would change the
    // record.
    twin->request = Request::View;
    EXPECT_FALSE(multiLookupFor(*twin, MultiField::Flock).window);
}

TEST_F(MultiLambTest, ARecordOnlySiblingIsClearedAndLocked)
{
    // Gender "000" with registration "003" is a lamb kept for the record only. Accepting "003"
    // sets the flock to 0, the structure to "F" and the horn/poll code to "999", and locks the
    // fields that would identify an animal.
    MultiLambForm twin = sibling("", "000", "003");
    EXPECT_EQ(twin.LOC.REQ.code, "003");
    EXPECT_EQ(clip(twin.rec.STRUCTIDNO), "F");
    EXPECT_EQ(twin.rec.PROGHRDNUMB, 0);
    EXPECT_TRUE(twin.state(MultiField::Flock).locked);
    EXPECT_TRUE(twin.state(MultiField::Name).locked);
    EXPECT_TRUE(twin.state(MultiField::TagButton).disabled);
    EXPECT_EQ(twin.rec.HORNPOLL, codeNumber("HORC", "999"));
    EXPECT_TRUE(twin.state(MultiField::ReqCode).locked);
    // A gender other than the three a lamb may have is refused.
    MultiLambForm other = sibling("X");
    // "004" is the code for an Ox, which no lamb can be at birth. The sibling itself was opened
    // with the valid "001".
    type(other.LOC.GEN, "004");
    other.LOC.OKCHECKED = false;
    EXPECT_FALSE(acceptMultiCode(ctx(), windows_, other, port_, MultiField::Gender).passed);
    EXPECT_EQ(lastText(), kLambGenderText);
}

TEST_F(MultiLambTest, OkRefusesASiblingThatDoesNotFitTheBirth)
{
    // This sheep in flock 2 exists for the case of an identity held in the sibling's own flock.
    // That case moves the sibling to flock 2, where "FLOCK2-ID" is already taken.
    addSheep(50, 2, "DOP", "FLOCK2-ID", "001");
    // Each case spoils one thing on a sibling that would otherwise fit, then names the field that
    // must get the focus and the message. An empty text means that the focus moves without a
    // message.
    const struct {
        const char* what;
        std::function<void(MultiLambForm&)> spoil;
        MultiField focus;
        std::string text;
    } cases[] = {
        {"an abortion beside a live main lamb",
         [this](MultiLambForm& t) {
             // The screen code and the stored number are set together because the case bypasses
             // acceptMultiCode, which would normally keep them in step.
             t.LOC.BRS = {"011", {}};
             t.rec.BRTSTATUS = codeNumber("BRSC", "011");
         },
         MultiField::LambStatus,
         "The Lamb Status of this Lamb is not compatible\rwith the Lamb Status of the Main Lamb record...\r\rIf the "
         "Main Lamb was an Abortion before 7 months\rthen the other Lambs born must also be an Abortion\rbefore 7 "
         "months for example !"},
        {"no gender with a live lamb", [](MultiLambForm& t) { t.LOC.GEN = {"000", {}}; }, MultiField::LambStatus,
         kNoGenderStatusText},
        {"the main lamb's identity", [](MultiLambForm& t) { t.rec.PROGIDEN = "MAIN-1"; }, MultiField::ReqCode,
         "There is already a Lamb with this Identity Number"},
        {"an identity held in the sibling's own flock",
         [](MultiLambForm& t) {
             t.rec.PROGHRDNUMB = 2;
             t.rec.PROGIDEN = "FLOCK2-ID";
         },
         MultiField::ReqCode, "There is already a Animal with this Identity Number"},
        {"the dam's tag", [](MultiLambForm& t) { t.rec.PROGELTNUMB = "DAMTAG"; }, MultiField::Tag,
         kSameTagText},
        {"no colour", [](MultiLambForm& t) { t.rec.COLOUR = 0; }, MultiField::Colour, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sibling for each case keeps one case's damage out of the next. None is saved, so
        // "MAIN-2" stays free and the birth keeps its two open places.
        MultiLambForm twin = sibling("MAIN-2");
        // Drops messages shown while the sibling was being opened, so that lastText() can only
        // come from the checks at OK.
        port_.clear();
        c.spoil(twin);
        const MultiOutcome outcome = multiLambOkChecks(ctx(), twin, port_);
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.focus, c.focus);
        EXPECT_EQ(lastText(), c.text);
    }
}

TEST_F(MultiLambTest, ASiblingOfAPrematureMainLambMayBeAnotherPrematureOne)
{
    const std::uint16_t premature = codeNumber("BRSC", "002");
    // Only the status number is handed over. The form works out the main lamb's code "002" from
    // it, as the next line confirms.
    MultiLambForm twin = sibling("MAIN-2", "001", "002", [&](LambHandOver& h) { h.status = premature; });
    EXPECT_EQ(twin.LOC.MAINBRSCODE, "002");
    // The two statuses differ, "002" and "005", yet they are compatible. The rule at OK is
    // therefore not that siblings must have equal codes.
    twin.LOC.BRS = {"005", {}};
    twin.rec.BRTSTATUS = codeNumber("BRSC", "005");
    twin.LOC.GEN = {"000", {}};
    twin.LOC.REQ = {"003", {}};
    EXPECT_TRUE(multiLambOkChecks(ctx(), twin, port_).passed) << lastText();
}

// A further lamb entered to be registered whose status is not a live one
// (aborted, stillborn, dead within a day): OK refuses the registration and
// opens it again, and "003" records the lamb.
TEST_F(MultiLambTest, ALambNotBornAliveRefusedForItsRegistrationMayTakeTheRecordOnlyCode)
{
    for (const char* status : {"011", "012", "021", "031"}) {
        SCOPED_TRACE(status);
        const std::uint16_t code = codeNumber("BRSC", status);
        // The main lamb gets the same status as the sibling, so the compatibility check passes and
        // the refusal comes from the registration.
        MultiLambForm twin = sibling("MAIN-2", "001", "002", [&](LambHandOver& h) { h.status = code; });
        ASSERT_TRUE(twin.state(MultiField::ReqCode).locked);
        twin.LOC.BRS = {status, {}};
        twin.rec.BRTSTATUS = code;
        port_.clear();
        for (int i = 0; i < 2; ++i) port_.answer(Button::Yes);   // sure of the gender and horn/poll
        const MultiOutcome refused = multiLambOkChecks(ctx(), twin, port_);
        EXPECT_FALSE(refused.passed);
        EXPECT_EQ(refused.focus, MultiField::ReqCode);
        // rfind with position 0 tests only whether the message begins with these words.
        EXPECT_EQ(lastText().rfind("The Lamb Status- and Required Registration", 0), 0u) << lastText();
        // The field was locked before OK. Unless the refusal opened it, the user could not enter
        // "003" and would be stuck on this form.
        EXPECT_FALSE(twin.state(MultiField::ReqCode).locked);
        type(twin.LOC.REQ, "003");
        ASSERT_TRUE(acceptMultiCode(ctx(), windows_, twin, port_, MultiField::ReqCode).passed) << lastText();
        EXPECT_TRUE(twin.state(MultiField::ReqCode).locked);
        EXPECT_TRUE(clip(twin.rec.PROGIDEN).empty());
        // The second OK starts with an empty message list and two fresh answers.
        port_.clear();
        for (int i = 0; i < 2; ++i) port_.answer(Button::Yes);
        EXPECT_TRUE(multiLambOkChecks(ctx(), twin, port_).passed) << lastText();
    }
}

// A further lamb of a still lactating dam, taken on the registration its
// gender preset: OK refuses the registration and opens it again.
TEST_F(MultiLambTest, ALactatingDamsLambRefusedForItsRegistrationMayTakeTheRecordOnlyCode)
{
    // The hand-over's aborted flag is what marks the dam as still lactating here. The sibling's
    // own status is left as it was opened.
    MultiLambForm twin = sibling("MAIN-2", "001", "002", [](LambHandOver& h) { h.aborted = true; });
    ASSERT_TRUE(twin.state(MultiField::ReqCode).locked);
    for (int i = 0; i < 2; ++i) port_.answer(Button::Yes);
    const MultiOutcome refused = multiLambOkChecks(ctx(), twin, port_);
    EXPECT_EQ(refused.focus, MultiField::ReqCode);
    EXPECT_EQ(lastText(), LactatingRegistrationText);
    EXPECT_FALSE(twin.state(MultiField::ReqCode).locked);
    type(twin.LOC.REQ, "003");
    ASSERT_TRUE(acceptMultiCode(ctx(), windows_, twin, port_, MultiField::ReqCode).passed) << lastText();
    port_.clear();
    for (int i = 0; i < 2; ++i) port_.answer(Button::Yes);
    // The record-only code settles the registration but not the birth. OK gets past the first
    // refusal and stops at the lamb status, so this test ends without a pass.
    EXPECT_EQ(multiLambOkChecks(ctx(), twin, port_).focus, MultiField::LambStatus);
    EXPECT_EQ(lastText(), LactatingStatusText);
}

TEST_F(MultiLambTest, AChangedRowIsNotItsOwnDuplicate)
{
    MultiLambForm twin = sibling("MAIN-2");
    // The tag and tattoo give the duplicate checks more values that the row could wrongly match
    // against itself.
    twin.rec.PROGELTNUMB = "TWINTAG";
    twin.rec.TATNUMB = "TAT2";
    save(twin);
    auto changing = openMultiLamb(ctx(), Request::Change, handOver(), twin.rec.MULTINUMB, "L", port_);
    ASSERT_TRUE(changing);
    EXPECT_TRUE(changing->state(MultiField::ReqCode).locked);
    EXPECT_TRUE(changing->state(MultiField::Structure).disabled);
    EXPECT_EQ(changing->LOC.GEN.code, "001");
    EXPECT_TRUE(changing->state(MultiField::MassDate).locked);
    changing->rec.PROGNAME = "Renamed";
    ASSERT_TRUE(multiLambOkChecks(ctx(), *changing, port_).passed) << lastText();
    ASSERT_EQ(saveMultiLamb(ctx(), *changing), 0);
    // Still one row: the change updated the stored record and did not add another.
    EXPECT_EQ(rowsOf<dict::ADREP01B>(), 1);

    // Deleted on Yes only; the lambing form forgets it.
    port_.answer(Button::No);
    EXPECT_FALSE(deleteMultiLamb(ctx(), twin.rec.MULTINUMB, port_));
    port_.answer(Button::Yes);
    EXPECT_TRUE(deleteMultiLamb(ctx(), twin.rec.MULTINUMB, port_));
    // deleteMultiLamb is not given the lambing form, so the form's list of its rows has to be told
    // separately.
    forgetMultiLamb(*form_, twin.rec.MULTINUMB);
    EXPECT_EQ(rowsOf<dict::ADREP01B>(), 0);
    EXPECT_TRUE(form_->ownRows.empty());
}

// A row the data set refuses leaves the form as the user typed it, and OK
// again stores it; a row deleted meanwhile is said to be.
TEST_F(MultiLambTest, ARefusedRowLeavesTheFormAsTypedForOkAgain)
{
    // The first pass leaves "MAIN-2" stored and the second stores "MAIN-3" before changing it.
    // Together they fill the two sibling places of the triplets.
    for (const Request request : {Request::Insert, Request::Change}) {
        SCOPED_TRACE(request == Request::Insert ? "insert" : "change");
        MultiLambForm twin = sibling(request == Request::Insert ? "MAIN-2" : "MAIN-3");
        if (request == Request::Change) {
            save(twin);
            auto changing = openMultiLamb(ctx(), Request::Change, handOver(), twin.rec.MULTINUMB, "L", port_);
            ASSERT_TRUE(changing);
            twin = std::move(*changing);
        }
        const std::string tag = request == Request::Insert ? "TAG-2" : "TAG-3";
        twin.rec.PROGNAME = "Typed";
        twin.rec.PROGELTNUMB = tag;
        ASSERT_TRUE(multiLambOkChecks(ctx(), twin, port_).passed) << lastText();
        // A copy taken just before the save, against which the form is compared after the refusal.
        // changedOf returns an empty string when nothing differs.
        const MultiLambForm typed = twin;
        // Refuses only the kind of write this pass makes on the table, until lift() is called. The
        // save fails in the data set, after the form's own checks have passed.
        RefusedWrite refused(db(), request == Request::Insert ? "INSERT" : "UPDATE", "ADREP01B");
        ASSERT_TRUE(refused.made());
        port_.clear();
        EXPECT_NE(saveMultiLamb(ctx(), twin), 0);
        EXPECT_FALSE(port_.messages().empty());
        EXPECT_EQ(changedOf(typed, twin), "");
        refused.lift();
        save(twin);
        // Reads the row back by its number, to show that the second OK stored the typed values and
        // the link to this lambing.
        auto row = ctx().access<dict::ADREP01B>();
        row->clear();
        row.rec().MULTINUMB = twin.rec.MULTINUMB;
        ASSERT_EQ(row->fetch(dict::ADMPL::MULTINUMBK), 0);
        EXPECT_EQ(clip(row.rec().PROGNAME), "Typed");
        EXPECT_EQ(clip(row.rec().PROGELTNUMB), tag);
        EXPECT_EQ(row.rec().BNOTNUMB, form_->LOC.BNOTNUMB);
    }
    EXPECT_EQ(rowsOf<dict::ADREP01B>(), 2);

    auto gone = openMultiLamb(ctx(), Request::Change, handOver(), form_->ownRows.front(), "L", port_);
    ASSERT_TRUE(gone);
    // Deletes the row behind the open form's back, as another user would, so the update finds no
    // record to change.
    ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM ADREP01B WHERE MULTINUMB = " + std::to_string(gone->rec.MULTINUMB))), 0);
    gone->rec.PROGNAME = "Late";
    ASSERT_TRUE(multiLambOkChecks(ctx(), *gone, port_).passed) << lastText();
    const MultiLambForm typed = *gone;
    EXPECT_EQ(saveMultiLamb(ctx(), *gone), ErrorCode::RecordNotAvailable);
    EXPECT_EQ(lastText(),
              "Error: (The record has been deleted by another user) attempting to change a record in ADREP01B.");
    EXPECT_EQ(changedOf(typed, *gone), "");
    EXPECT_EQ(rowsOf<dict::ADREP01B>(), 1);
    // A message waits for the user, so none may appear while a transaction is open, which would
    // hold its locks for as long as the user takes.
    for (const auto& m : port_.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
}

TEST_F(MultiLambTest, TheListsButtonsCheckTheLambingFirst)
{
    // Row 0 means that no row is selected. Edit then has nothing to open and points to the insert
    // button.
    EXPECT_EQ(multiLambButton(ctx(), *form_, port_, ListButton::Edit, 0).focus, LambField::MultiLambInsert);
    form_->rec.COLOUR = 0;
    const ListOutcome refused = multiLambButton(ctx(), *form_, port_, ListButton::Insert, 0);
    EXPECT_FALSE(refused.handOver);
    EXPECT_EQ(refused.focus, LambField::Colour);
    // The colour is still missing and no row 7 was stored, yet Delete hands over. The check that
    // stopped Insert does not stand in its way.
    EXPECT_TRUE(multiLambButton(ctx(), *form_, port_, ListButton::Delete, 7).handOver);
}

}  // namespace
}  // namespace vlk::test
