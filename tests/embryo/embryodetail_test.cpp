// The embryos of a flushing: their codes and breed, the surrogate dam's
// checks, a fresh transfer completing her heat in the embryo's one write
// scope, the transfer of a frozen embryo, and the undoing of a transfer.
#include "embryo/embryodetail.h"

#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/WRKTAB10.h"
#include "embryo/embryostock.h"
#include "embryo/embryotransfer.h"
#include "embryo/flushingbrowse.h"
#include "embryo/flushingrefint.h"
#include "embryo/embryofixture.h"
#include "support/answeredthen.h"
#include "support/otherstation.h"

#include <functional>
#include <string>

namespace vlk::test {
namespace {

using namespace vlk::embryo;

// Drives the embryo and transfer forms through the functions behind them: open a form, fill its
// record, run the OK checks, save, then read the tables back. Answers are queued in port_ before
// the call that asks, and refusals are read from the messages it kept. Rows changed between the OK
// checks and the save stand for another station's work, so the checks repeated inside the write
// are tested as well as those at OK. A save touches the embryo, the surrogate's heat and the
// flushing header together, so the tests look at all three after a success and after a refusal.
class EmbryoDetailTest : public EmbryoTest {
protected:
    // The base SetUp has to run first, because the flushing names the donor and ram A that it
    // adds. The 5 usable embryos given here are the limit that the tests on a full flushing count
    // up to.
    void SetUp() override
    {
        EmbryoTest::SetUp();
        addFlushing(1, day(), 5);
    }
    // The surrogate's synchronisation heat `hours` before the flushing day at 10:00.
    std::uint32_t surrogateHeat(std::uint32_t row, std::uint32_t ewe, int hours)
    {
        // Counts in whole hours so that going back over midnight needs no special case. With hours
        // = 36 the sum is 26 hours before the flushing day's midnight, which splits into 22:00 two
        // days earlier; with 240 it is 10:00 ten days earlier.
        const std::int64_t at = static_cast<std::int64_t>(day().count()) * 24 + 10 - hours;
        // The heat is stored under lactation 1, the one the fixture gives both surrogates, and
        // without a mating, so a transfer can still complete it.
        return addHeat(row, ewe, 1, Date(static_cast<std::int32_t>(at / 24)), hour(static_cast<int>(at % 24)), "008");
    }
    // A new embryo of flushing 1 going in fresh to `surrogate` on the flushing day.
    EmbryoForm freshEmbryo(std::uint32_t surrogate)
    {
        // Row 0 goes with Insert, as there is no stored embryo yet. The embryo gets its number at
        // the save: the first one saved into an empty table is read back as number 1.
        auto form = openEmbryoForm(ctx(), 1, Request::Insert, 0, port_);
        EXPECT_TRUE(form);
        // A reference into the form, so what enterTransferDate writes to the record and what is
        // typed through r end up in the same place.
        dict::ADFLD::Record& r = form->rec;
        r.EMBQUALITY = codeNumber("EQTC", "M");
        r.EMBQGRADE = codeNumber("EQGC", "1");
        r.EMBSTATUS = codeNumber("EMSC", "002");
        r.EMBPRESMETH = codeNumber("EPMC", "F");
        // Typed on purpose although the embryo goes in fresh: the transfer test expects the stored
        // row to have no flask while the form still shows FL9 for the next embryo.
        r.FLASK = "FL9";
        enterTransferDate(ctx(), *form);
        r.TRPTIME = hour(10);
        r.SDAMNUMB = surrogate;
        // Operator 1 is the fixture's operator for flushings and transfers; operator 2 is the one
        // it puts on matings.
        r.THOPRNUMB = 1;
        r.CLSTATUS = "Good";
        r.TRPSTATUS = "OK";
        // Hands back a copy of the form, so each test owns its own and can change it between the
        // checks and the save.
        return *form;
    }
    // Passed to the OK checks as the current date. At 9 April 2025 it lies after the transfer
    // dates used here, the flushing day and the day after it.
    Date today() { return day().addDays(30); }
    // An embryo of grade M1 kept in stock, its method unknown.
    void typeStockEmbryo(EmbryoForm& f)
    {
        // Quality, grade, status and method are all the OK checks need for an embryo that stays in
        // stock; surrogate, date and operator are left empty. The record holds the numbers of the
        // codes, not their text, hence codeNumber.
        f.rec.EMBQUALITY = codeNumber("EQTC", "M");
        f.rec.EMBQGRADE = codeNumber("EQGC", "1");
        f.rec.EMBSTATUS = codeNumber("EMSC", "001");
        f.rec.EMBPRESMETH = codeNumber("EPMC", "000");
    }
};


TEST_F(EmbryoDetailTest, CodesAsTypedAndTheBreedProposed)
{
    // With true a code is padded with zeros to three places, so "2" becomes "002" and an empty
    // entry "000". With false the text stays as typed.
    EXPECT_EQ(embryoCodeAsTyped("2", true), "002");
    EXPECT_EQ(embryoCodeAsTyped("", true), "000");
    EXPECT_EQ(embryoCodeAsTyped("1", false), "1");
    EXPECT_TRUE(gradeRequiredFor("M"));
    EXPECT_TRUE(gradeless("UFO"));

    auto form = openEmbryoForm(ctx(), 1, Request::Insert, 0, port_);
    ASSERT_TRUE(form);
    // Donor and ram A are both Dorpers, so the breed follows from the parents and the field is
    // locked. Flushing 2 below pairs the same donor with a Merino, which gives "UNK" and leaves
    // the field open.
    EXPECT_EQ(form->rec.EMBBRDCODE, "DOP");
    EXPECT_TRUE(form->breedLocked);
    for (const char* refused : {"BCM", "MCM", "000"}) {
        // Written straight into the record, past the lock, so that acceptBreed itself has to
        // refuse the code and send the focus back to the breed.
        form->rec.EMBBRDCODE = refused;
        EXPECT_EQ(acceptBreed(ctx(), *form, port_), EmbryoFocus::Breed) << refused;
        EXPECT_EQ(port_.lastMessage().text, "The Selected Breed Code is not Allowed");
    }
    addFlushing(2, day(), 3, kRamA, kMerino);
    form = openEmbryoForm(ctx(), 2, Request::Insert, 0, port_);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->rec.EMBBRDCODE, "UNK");
    EXPECT_FALSE(form->breedLocked);
}

// A flushing holds no more embryos than its usable ones, also when another
// station added the last of them, or lowered the usable count, while this
// form stood open on the next embryo.
TEST_F(EmbryoDetailTest, AnEmbryoOverTheFlushingsUsableOnesIsRefusedAtOk)
{
    // Each case reaches a full flushing from another side. In flushing 1 the count rises to the
    // limit of 5; in flushing 2 the limit drops to the 4 already recorded.
    const struct {
        std::uint32_t flushing;
        std::function<void(std::uint32_t flushing)> meanwhile;
        std::string refusal;
    } cases[] = {
        {1, [&](std::uint32_t f) { addEmbryo(90, f); },
         "There is already 5 record Embryo records\rfor the Higlighted Embryo Flushing record"},
        {2,
         [&](std::uint32_t f) {
             // The ASSERTs in this lambda leave the lambda and not the test. The fetch by key
             // comes before the update because it is what puts the handle on the stored header.
             auto h = ctx().access<dict::ADREP04A>();
             h->clear();
             h.rec().FLUSHNUMB = f;
             ASSERT_EQ(h->fetch(dict::ADFLH::FLUSHNUMBK), 0);
             h.rec().NOUSEEMB = 4;
             ASSERT_EQ(h->update(), 0);
         },
         "There is already 4 record Embryo records\rfor the Higlighted Embryo Flushing record"},
    };
    addFlushing(2, day().addDays(-40), 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        // Numbers are built from the flushing, 11 to 13 and 21 to 23, so that the two cases never
        // share an embryo number in the one table.
        for (std::uint32_t i = 1; i <= 3; ++i) addEmbryo(10 * c.flushing + i, c.flushing);
        // Room for two more as the two forms open.
        auto mine = openEmbryoForm(ctx(), c.flushing, Request::Insert, 0, port_);
        // Both forms are opened before either is saved, so each starts from a count of 3 out of 5
        // and neither knows of the other's embryo.
        auto theirs = openEmbryoForm(ctx(), c.flushing, Request::Insert, 0, port_);
        ASSERT_TRUE(mine && theirs);
        for (EmbryoForm* f : {&*mine, &*theirs}) typeStockEmbryo(*f);
        ASSERT_EQ(embryoOkChecks(ctx(), *theirs, port_, today()), EmbryoFocus::None) << port_.lastMessage().text;
        // This brings the flushing to 4. The case's own step then makes it 5 of 5 or 4 of 4, so
        // the check on the first form has to count again rather than rely on what it saw when it
        // opened.
        ASSERT_EQ(saveEmbryo(ctx(), *theirs, nullptr, port_), 0);
        c.meanwhile(c.flushing);
        // Clears what the earlier steps left, so that the count of one message below belongs to
        // this refusal alone.
        port_.clear();
        EXPECT_EQ(embryoOkChecks(ctx(), *mine, port_, today()), EmbryoFocus::Full);
        ASSERT_EQ(port_.messages().size(), 1u);
        EXPECT_EQ(port_.lastMessage().text, c.refusal);
    }
    // The refused embryos were not written: flushing 1 has 3 + 1 + 1 rows and flushing 2 has 3 +
    // 1.
    EXPECT_EQ(countFlushing(ctx(), 1, day()).recorded, 5);
    EXPECT_EQ(countFlushing(ctx(), 2, day()).recorded, 4);

    // A flushing deleted meanwhile is refused by the write, the program going on.
    addFlushing(3, day().addDays(-80), 5);
    auto orphan = openEmbryoForm(ctx(), 3, Request::Insert, 0, port_);
    ASSERT_TRUE(orphan);
    typeStockEmbryo(*orphan);
    // Removes the header under the open form. The OK checks still pass, so it is the non-zero
    // result of saveEmbryo that keeps an embryo without a flushing out of the table.
    auto h = ctx().access<dict::ADREP04A>();
    h->clear();
    h.rec().FLUSHNUMB = 3;
    ASSERT_EQ(h->fetch(dict::ADFLH::FLUSHNUMBK), 0);
    ASSERT_EQ(h->remove(), 0);
    EXPECT_EQ(embryoOkChecks(ctx(), *orphan, port_, today()), EmbryoFocus::None);
    EXPECT_NE(saveEmbryo(ctx(), *orphan, nullptr, port_), 0);
    EXPECT_EQ(countFlushing(ctx(), 3, day()).recorded, 0);
}

TEST_F(EmbryoDetailTest, TheLastEmbryoSavedOnAnotherStationAfterOkIsNotSavedTwice)
{
    // Four of the five places are taken, so both stations pass OK on the same last place and the
    // save has to decide who gets it.
    for (std::uint32_t i = 1; i <= 4; ++i) addEmbryo(i, 1);
    // Both stations pass OK with room for one more, then save in turn.
    auto mine = openEmbryoForm(ctx(), 1, Request::Insert, 0, port_);
    auto theirs = openEmbryoForm(ctx(), 1, Request::Insert, 0, port_);
    ASSERT_TRUE(mine && theirs);
    for (EmbryoForm* f : {&*mine, &*theirs}) {
        typeStockEmbryo(*f);
        ASSERT_EQ(embryoOkChecks(ctx(), *f, port_, today()), EmbryoFocus::None) << port_.lastMessage().text;
    }
    ASSERT_EQ(saveEmbryo(ctx(), *theirs, nullptr, port_), 0);
    port_.clear();
    mine->rec.Remarks = "typed here";
    // The OK checks are not run again here, so this refusal can come only from the count made by
    // the save itself.
    EXPECT_NE(saveEmbryo(ctx(), *mine, nullptr, port_), 0);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().text,
              "There is already 5 record Embryo records\rfor the Higlighted Embryo Flushing record");
    // No transaction may be open when the message is shown, otherwise the other stations would
    // wait until the user answers it.
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
    EXPECT_EQ(countFlushing(ctx(), 1, day()).recorded, 5);
    EXPECT_EQ(rowsOf<dict::ADREP04B>(), 5);
    // A refused save leaves the form's record alone, so the user loses nothing typed.
    EXPECT_EQ(mine->rec.Remarks, "typed here");
}

TEST_F(EmbryoDetailTest, OkRemovesAGradeOfAnUnfertilisedOvumAndWantsTheSoldDate)
{
    auto form = openEmbryoForm(ctx(), 1, Request::Insert, 0, port_);
    ASSERT_TRUE(form);
    form->rec.EMBQUALITY = codeNumber("EQTC", "UFO");
    form->rec.EMBQGRADE = codeNumber("EQGC", "2");
    form->rec.EMBSTATUS = codeNumber("EMSC", "001");
    form->rec.EMBPRESMETH = codeNumber("EPMC", "000");
    // A grade on an unfertilised ovum is not refused: the check passes and sets the grade to 0 in
    // the form, ready for the save.
    EXPECT_EQ(embryoOkChecks(ctx(), *form, port_, today()), EmbryoFocus::None);
    EXPECT_EQ(form->rec.EMBQGRADE, 0);

    // The flag is reset by hand after an OK that passed, before the record is changed and checked
    // afresh. After the refused OK below it is left as it is.
    form->okChecked = false;
    form->rec.EMBQUALITY = codeNumber("EQTC", "M");
    EXPECT_EQ(embryoOkChecks(ctx(), *form, port_, today()), EmbryoFocus::Grade);
    form->rec.EMBQGRADE = codeNumber("EQGC", "1");
    form->rec.EMBSTATUS = codeNumber("EMSC", "003");
    // Status 003 turns the transfer date field into the sold date. The missing value is therefore
    // named Sold Date in the message, while the focus goes to TransferDate.
    EXPECT_TRUE(embryoLooks(ctx(), *form).soldDate);
    EXPECT_EQ(embryoOkChecks(ctx(), *form, port_, today()), EmbryoFocus::TransferDate);
    EXPECT_EQ(port_.lastMessage().text, "A value is required for: Sold Date");
}

TEST_F(EmbryoDetailTest, TheSurrogatesHeatSetsTheSynchronisationPeriod)
{
    struct Case {
        int hours;
        EmbryoFocus focus;
        int days;
    };
    // The limit is 240 hours and is included: 240 passes as 10 days and 241 is refused with a
    // period of 0. The 36 hours, a day and a half, are stored as 2 days.
    const Case cases[] = {{240, EmbryoFocus::None, 10}, {36, EmbryoFocus::None, 2}, {241, EmbryoFocus::TransferDate, 0}};
    std::uint32_t row = 100;
    for (const Case& c : cases) {
        auto h = ctx().access<dict::ADREP02A>();
        // Earlier heats are cleared so that the check can find only the one of this case. The row
        // number rises each time, which shows that check.heat names the new heat and not a former
        // one.
        h->removeAll();
        surrogateHeat(++row, kSurrogate, c.hours);
        const SurrogateCheck check = checkSurrogateDam(ctx(), kSurrogate, day(), hour(10), true, port_);
        EXPECT_EQ(check.focus, c.focus) << c.hours;
        EXPECT_EQ(check.syncPeriod, c.days) << c.hours;
        // A refused check gives back heat 0, so no caller can go on to complete a heat that is out
        // of range.
        EXPECT_EQ(check.heat, c.focus == EmbryoFocus::None ? row : 0u) << c.hours;
    }
    EXPECT_NE(port_.lastMessage().text.find(" is 241 Hours\r"), std::string::npos);

    // A maiden under the puberty age is refused, under the bred age asked.
    changeAnimal(ctx(), kMaiden, [](dict::ADAMD::Record& r) { r.BRTDATE = Date::fromYmd(2024, 9, 1); });
    EXPECT_EQ(surrogateOkChecks(ctx(), kMaiden, kDonor, day(), port_), EmbryoFocus::TransferDate);
    EXPECT_EQ(port_.lastMessage().text, "This animal has not reached puberty on the Transfer Date");
    changeAnimal(ctx(), kMaiden, [](dict::ADAMD::Record& r) { r.BRTDATE = Date::fromYmd(2024, 6, 1); });
    // The answer must be queued before the call. No keeps the focus on the transfer date as a
    // refusal does, and Yes lets the same data through.
    port_.answer(Button::No);
    EXPECT_EQ(surrogateOkChecks(ctx(), kMaiden, kDonor, day(), port_), EmbryoFocus::TransferDate);
    EXPECT_EQ(port_.lastMessage().text,
              "The Theave has not reached the Minimum Bred Age\r   Accept the entered Transfer Information");
    port_.answer(Button::Yes);
    EXPECT_EQ(surrogateOkChecks(ctx(), kMaiden, kDonor, day(), port_), EmbryoFocus::None);
}

TEST_F(EmbryoDetailTest, AFreshTransferCompletesTheSurrogatesHeatAndRecountsTheHeader)
{
    // 180 hours are seven and a half days, inside the 240 allowed, and are stored below as a
    // period of 8 days.
    const std::uint32_t heat = surrogateHeat(50, kSurrogate, 180);
    EmbryoForm form = freshEmbryo(kSurrogate);
    ASSERT_EQ(acceptSurrogate(ctx(), form, port_), EmbryoFocus::None);
    ASSERT_EQ(embryoOkChecks(ctx(), form, port_, today()), EmbryoFocus::None) << port_.lastMessage().text;
    // Starts as true so that the false read afterwards must have been written by the save: after a
    // new embryo the form stays open for the next one.
    bool closes = true;
    ASSERT_EQ(saveEmbryo(ctx(), form, nullptr, port_, &closes), 0);
    EXPECT_FALSE(closes);

    const dict::ADFLD::Record stored = embryo(1);
    // The flask typed in the form is dropped from the stored row, as an embryo that goes in fresh
    // is not kept in one.
    EXPECT_EQ(stored.FLASK, "");
    EXPECT_EQ(stored.SYNCPERIOD, 8);
    // The surrogate's own heat becomes the mating. It takes date and time from the transfer, sire,
    // donor and embryo age from the flushing, and the new embryo's number, which the undo and the
    // recounts later rely on.
    const dict::ADOES::Record m = cycle(heat);
    EXPECT_EQ(m.MATDATE, day());
    EXPECT_EQ(m.MATTIME, hour(10));
    EXPECT_EQ(m.IMPREGNATION, codeNumber("IMPC", "004"));
    EXPECT_EQ(m.UTERUSSTATUS, codeNumber("UTSC", "000"));
    EXPECT_EQ(m.SIRENUMB, kRamA);
    EXPECT_EQ(m.GDAMNUMB, kDonor);
    EXPECT_EQ(m.EMBNUMB, 1u);
    EXPECT_EQ(m.EMBRYOAGE, 6);
    EXPECT_EQ(header(1).NOIMPEMB, 1);
    // The next embryo carries the codes; its surrogate is its own.
    EXPECT_EQ(form.rec.EMBSTATUS, codeNumber("EMSC", "002"));
    // The surrogate is emptied for the next embryo while status and flask are carried over, so one
    // ewe is not entered twice by oversight.
    EXPECT_EQ(form.rec.SDAMNUMB, 0u);
    EXPECT_EQ(form.rec.FLASK, "FL9");

    // A positive diagnosis counts on the next recount; two sires name none.
    changeCycle(heat, [](dict::ADOES::Record& r) {
        r.PDDATE = day().addDays(40);
        r.PDRESULT = 1;
    });
    EXPECT_EQ(countFlushing(ctx(), 1, day()).positive, 1);
    // A changed copy, never written back. With two sires the father is not known, so matingSire
    // gives 0 and not the first of them.
    dict::ADFLH::Record twoSires = header(1);
    twoSires.SIRENUMB2 = kRamB;
    EXPECT_EQ(matingSire(twoSires), 0u);
}

// The sire's semen stock counts each transfer into a surrogate as the
// usage recount does, fresh or frozen, and takes it off when it is undone.
TEST_F(EmbryoDetailTest, TheSiresSemenStockCountsTheTransfersOfHisEmbryos)
{
    {
        auto h = ctx().access<dict::ADCSS01A>();
        // The stock row is added by hand with nothing but the ram's number, so its transfer count
        // starts at 0. The block ends the handle's life before the reads below.
        h->clear();
        h.rec().ANIMNUMB = kRamA;
        ASSERT_EQ(h->insert(), 0);
    }
    // Opens the row anew on each call, so every count is the stored one and not a record read
    // before the last save.
    const auto transfers = [this] {
        auto h = ctx().access<dict::ADSHDR99>();
        h->clear();
        h.rec().ANIMNUMB = kRamA;
        EXPECT_EQ(h->fetch(dict::ADSSHZ::ANIMNUMBK), 0);
        return static_cast<int>(h.rec().EMBRYOTRP);
    };
    surrogateHeat(50, kSurrogate, 180);
    EmbryoForm fresh = freshEmbryo(kSurrogate);
    ASSERT_EQ(embryoOkChecks(ctx(), fresh, port_, today()), EmbryoFocus::None) << port_.lastMessage().text;
    ASSERT_EQ(saveEmbryo(ctx(), fresh, nullptr, port_), 0);
    EXPECT_EQ(transfers(), 1);

    // A frozen embryo into the second surrogate the day after the flushing.
    const auto transferFrozen = [this](std::uint32_t number) {
        auto form = openTransferForm(ctx(), number, port_);
        // Without a form the lambda returns -1, so the caller's comparison with 0 fails instead of
        // an empty form being used.
        if (!form) return -1;
        form->rec.TRPDATE = day().addDays(1);
        form->rec.TRPTIME = hour(9);
        form->rec.SDAMNUMB = kSurrogate2;
        form->rec.THOPRNUMB = 1;
        EXPECT_EQ(transferOkChecks(ctx(), *form, port_, today()), EmbryoFocus::None) << port_.lastMessage().text;
        // The last argument is false because this test builds no stock table whose row would have
        // to follow the transfer.
        return saveTransfer(ctx(), *form, port_, false);
    };
    // Number 2, as the fresh embryo saved above already took number 1.
    addEmbryo(2, 1);
    surrogateHeat(60, kSurrogate2, 150);
    ASSERT_EQ(transferFrozen(2), 0);
    EXPECT_EQ(transfers(), 2);

    port_.answer(Button::Yes);
    // The count is followed down both ways: removing the transfer of embryo 2 takes it from 2 to
    // 1, and deleting embryo 1 together with its transfer takes it to 0.
    ASSERT_TRUE(removeTransfer(ctx(), 2, nullptr, port_));
    EXPECT_EQ(transfers(), 1);
    port_.answer(Button::Yes);
    ASSERT_TRUE(deleteEmbryo(ctx(), embryoRow(1), nullptr, port_));
    EXPECT_EQ(transfers(), 0);

    // A flushing of two sires names none on the mating, and counts on neither.
    addFlushing(2, day(), 3, kRamA, kRamB);
    addEmbryo(3, 2);
    surrogateHeat(61, kSurrogate2, 140);
    ASSERT_EQ(transferFrozen(3), 0);
    EXPECT_EQ(transfers(), 0);
}

TEST_F(EmbryoDetailTest, AHeatMatedMeanwhileLeavesEmbryoHeatAndHeaderAsTheyWere)
{
    const std::uint32_t heat = surrogateHeat(50, kSurrogate, 100);
    EmbryoForm form = freshEmbryo(kSurrogate);
    ASSERT_EQ(embryoOkChecks(ctx(), form, port_, today()), EmbryoFocus::None) << port_.lastMessage().text;
    // Another user records a mating on her heat after the checks.
    changeCycle(heat, [](dict::ADOES::Record& r) {
        r.MATDATE = day();
        r.MATTIME = hour(8);
    });
    EXPECT_NE(saveEmbryo(ctx(), form, nullptr, port_), 0);
    // The three tables change together or not at all: no embryo row, no implanted embryo on the
    // header, and the heat keeps the other user's 08:00 mating without an embryo number.
    EXPECT_EQ(rowsOf<dict::ADREP04B>(), 0);
    EXPECT_EQ(header(1).NOIMPEMB, 0);
    EXPECT_EQ(cycle(heat).EMBNUMB, 0u);
    EXPECT_EQ(cycle(heat).MATTIME, hour(8));
    EXPECT_EQ(form.rec.SDAMNUMB, kSurrogate);  // the form keeps what was typed
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
}

TEST_F(EmbryoDetailTest, AFrozenEmbryoIsTransferredAndTheTransferRemovedAgain)
{
    addEmbryo(1, 1);
    addEmbryo(2, 1);
    const std::uint32_t heat = surrogateHeat(60, kSurrogate2, 150);
    // The stock table must be built before the transfer, since the save with true as its last
    // argument updates the embryo's row there.
    ASSERT_EQ(BldEmbryoStockTable(ctx()), 2);

    auto refused = openTransferForm(ctx(), 1, port_);
    ASSERT_TRUE(refused);
    EXPECT_EQ(transferOkChecks(ctx(), *refused, port_, today()), EmbryoFocus::SurrogateDam);
    EXPECT_EQ(port_.lastMessage().text, "A value is required for: Surrogate Dam Identity");

    // Goes on with a copy of the refused form: a failed check leaves it usable, and filling in the
    // missing values is enough to pass.
    TransferForm form = *refused;
    form.rec.TRPDATE = day().addDays(1);
    form.rec.TRPTIME = hour(9);
    form.rec.SDAMNUMB = kSurrogate2;
    form.rec.THOPRNUMB = 1;
    form.rec.EMBBRDCODE = "DOP";
    ASSERT_EQ(transferOkChecks(ctx(), form, port_, today()), EmbryoFocus::None) << port_.lastMessage().text;
    ASSERT_EQ(saveTransfer(ctx(), form, port_, true), 0);
    EXPECT_EQ(embryo(1).EMBSTATUS, codeNumber("EMSC", "002"));
    EXPECT_EQ(cycle(heat).EMBNUMB, 1u);
    EXPECT_EQ(header(1).NOIMPEMB, 1);
    auto row = ctx().access<dict::WRKTAB10>();
    row->clear();
    row.rec().EMBNUMB = 1;
    // The listed row is read without building the table again, so surrogate, date and status must
    // have been put there by saveTransfer.
    ASSERT_EQ(row->fetch(dict::WRKA::EMBNUMBK), 0);
    EXPECT_EQ(row.rec().SDAMIDEN, "SURR-31");
    EXPECT_EQ(row.rec().TRPDATE, day().addDays(1));
    // As a build would list it: the register prints the transfer's status too.
    EXPECT_EQ(std::string(clip(row.rec().PREGSTAT)), "Transfered");
    EXPECT_FALSE(openTransferForm(ctx(), 1, port_));
    EXPECT_EQ(port_.lastMessage().text, "The Embryo was already Transfered !");

    // Remove: refused on one never transferred, then undone on the transfer.
    EXPECT_FALSE(removeTransfer(ctx(), 2, nullptr, port_));
    EXPECT_EQ(port_.lastMessage().text, "The Embryo was not Transfered yet... Nothing to Remove !");
    // Makes the surrogate pregnant first; otherwise the status of 0 expected after the removal
    // would prove nothing.
    changeAnimal(ctx(), kSurrogate2, [](dict::ADAMD::Record& r) {
        r.PREGSTATUS = 1;
        r.EXPCALFDATE = day().addDays(150);
    });
    port_.answer(Button::Yes);
    ASSERT_TRUE(removeTransfer(ctx(), 1, nullptr, port_));
    const dict::ADFLD::Record back = embryo(1);
    EXPECT_EQ(back.SDAMNUMB, 0u);
    EXPECT_EQ(back.EMBSTATUS, codeNumber("EMSC", "001"));
    EXPECT_TRUE(back.TRPDATE.isNull());
    EXPECT_TRUE(cycle(heat).MATDATE.isNull());
    // The undo empties the mating but keeps the heat with its code, so the ewe's cycle record
    // survives and can be used for another transfer.
    EXPECT_EQ(cycle(heat).OESCODE, codeNumber("OESC", "008"));
    EXPECT_EQ(storedAnimal(ctx(), kSurrogate2).PREGSTATUS, 0);
    EXPECT_EQ(header(1).NOIMPEMB, 0);
}

// Two stations transfer one frozen embryo, each into her own surrogate, or
// one station's transfer meets a status another changed: the embryo as
// stored is checked again inside the transfer's scope, so the later
// transfer is refused however often it is tried, and the embryo names one
// surrogate whose mating alone names it.
TEST_F(EmbryoDetailTest, AnEmbryoTransferredOrThawedMeanwhileIsNotTransferredAgain)
{
    const std::uint32_t first = surrogateHeat(60, kSurrogate, 150);
    const std::uint32_t second = surrogateHeat(61, kSurrogate2, 150);
    const auto transferInto = [&](std::uint32_t embryo, std::uint32_t surrogate) {
        auto form = openTransferForm(ctx(), embryo, port_);
        EXPECT_TRUE(form);
        // An empty form stands in when none was opened, so the failure is reported without reading
        // through an empty result. The parameter named embryo hides the fixture's method of that
        // name inside this lambda.
        TransferForm f = form ? *form : TransferForm{};
        f.rec.TRPDATE = day().addDays(1);
        f.rec.TRPTIME = hour(9);
        f.rec.SDAMNUMB = surrogate;
        f.rec.THOPRNUMB = 1;
        EXPECT_EQ(transferOkChecks(ctx(), f, port_, today()), EmbryoFocus::None) << port_.lastMessage().text;
        return f;
    };
    struct Meanwhile {
        const char* what;
        std::function<void(std::uint32_t embryo)> change;
        std::string refusal;
    };
    const Meanwhile cases[] = {
        {"another station's transfer",
         [&](std::uint32_t embryo) {
             TransferForm theirs = transferInto(embryo, kSurrogate2);
             ASSERT_EQ(saveTransfer(ctx(), theirs, port_, false), 0);
         },
         "The Embryo was already Transfered !"},
        {"another station's status",
         [&](std::uint32_t embryo) {
             auto e = ctx().access<dict::ADREP04B>();
             e->clear();
             e.rec().EMBNUMB = embryo;
             ASSERT_EQ(e->fetch(dict::ADFLD::EMBNUMBK), 0);
             e.rec().EMBSTATUS = codeNumber("EMSC", "003");
             ASSERT_EQ(e->update(), 0);
         },
         "Only 'Frozen' Embryo's can be Transfered"},
    };
    std::uint32_t number = 0;
    for (const Meanwhile& c : cases) {
        SCOPED_TRACE(c.what);
        addEmbryo(++number, 1);
        // Prepared and checked before the change, so this form still holds the embryo as frozen
        // and free when it is saved.
        TransferForm mine = transferInto(number, kSurrogate);
        c.change(number);
        const dict::ADFLD::Record before = embryo(number);
        // The second round puts the embryo as now stored into asRead, so a comparison with the
        // earlier read no longer finds a difference. The refusal must then come from the embryo's
        // status itself.
        for (int attempt = 0; attempt < 2; ++attempt) {
            port_.clear();
            EXPECT_NE(saveTransfer(ctx(), mine, port_, false), 0);
            ASSERT_EQ(port_.messages().size(), 1u);
            EXPECT_EQ(port_.lastMessage().text, c.refusal);
            EXPECT_EQ(port_.lastMessage().openTransactions, 0);
            // Tried again over the embryo as stored now, her heat accepted again.
            mine.asRead = embryo(number);
            mine.rec.SDAMNUMB = kSurrogate;
            mine.heat = first;
        }
        EXPECT_EQ(embryo(number).SDAMNUMB, before.SDAMNUMB);
        EXPECT_EQ(embryo(number).EMBSTATUS, before.EMBSTATUS);
        EXPECT_EQ(cycle(first).EMBNUMB, 0u);
        EXPECT_TRUE(cycle(first).MATDATE.isNull());
    }
    // Embryo 1 sits on the second surrogate's heat, from the other station's transfer, while the
    // first heat stayed free in both cases.
    EXPECT_EQ(cycle(second).EMBNUMB, 1u);
}

// An embryo's edit retried after another station transferred it: the first
// save is told the record changed and leaves the form on the embryo as
// stored, so the retry never puts it back to frozen without a surrogate.
TEST_F(EmbryoDetailTest, AnEditRetriedAfterATransferKeepsTheTransfer)
{
    addEmbryo(1, 1);
    const std::uint32_t heat = surrogateHeat(60, kSurrogate2, 150);
    auto edit = openEmbryoForm(ctx(), 1, Request::Change, embryoRow(1), port_);
    ASSERT_TRUE(edit);
    // The typed value differs from the stored K1, so the end of the test can tell which of the two
    // survived.
    edit->rec.CANE = "K-MINE";

    auto transfer = openTransferForm(ctx(), 1, port_);
    ASSERT_TRUE(transfer);
    transfer->rec.TRPDATE = day().addDays(1);
    transfer->rec.TRPTIME = hour(9);
    transfer->rec.SDAMNUMB = kSurrogate2;
    transfer->rec.THOPRNUMB = 1;
    ASSERT_EQ(transferOkChecks(ctx(), *transfer, port_, today()), EmbryoFocus::None) << port_.lastMessage().text;
    ASSERT_EQ(saveTransfer(ctx(), *transfer, port_, false), 0);

    port_.clear();
    // The form was read before the transfer, so writing it would put back the frozen status and an
    // empty surrogate. The save refuses and loads the stored embryo into the form, now locked.
    EXPECT_EQ(saveEmbryo(ctx(), *edit, nullptr, port_), ErrorCode::ChangedByOther);
    EXPECT_EQ(port_.lastMessage().caption, "Record Changed");
    EXPECT_EQ(edit->rec.SDAMNUMB, kSurrogate2);
    EXPECT_TRUE(edit->locked);
    ASSERT_EQ(saveEmbryo(ctx(), *edit, nullptr, port_), 0);
    const dict::ADFLD::Record stored = embryo(1);
    EXPECT_EQ(stored.SDAMNUMB, kSurrogate2);
    EXPECT_EQ(stored.EMBSTATUS, codeNumber("EMSC", "002"));
    // The retry succeeds but writes the reloaded record: the typed K-MINE is gone, and the
    // transfer is kept.
    EXPECT_EQ(stored.CANE, "K1");
    EXPECT_EQ(cycle(heat).EMBNUMB, 1u);
}

TEST_F(EmbryoDetailTest, ATransferWithALaterHeatOrALambingIsNotUndone)
{
    const std::uint32_t heat = surrogateHeat(60, kSurrogate2, 150);
    // addEmbryo writes the embryo row alone, so the matching mating has to be put on the heat by
    // hand in the next step.
    addEmbryo(1, 1, "002", kSurrogate2, day());
    changeCycle(heat, [](dict::ADOES::Record& r) {
        r.MATDATE = day();
        r.EMBNUMB = 1;
    });
    // A heat 17 days after the transfer. Emptying the earlier mating would pull the ground from
    // under this later record, so the removal is refused.
    addHeat(61, kSurrogate2, 1, day().addDays(17), hour(8), "001");
    EXPECT_FALSE(removeTransfer(ctx(), 1, nullptr, port_));
    EXPECT_EQ(port_.lastMessage().caption, "Referential Integrity Deletion Error...");
    EXPECT_NE(port_.lastMessage().text.find("There is Reproduction records that follow"), std::string::npos);

    // Delete: the question answered No keeps everything.
    auto h = ctx().access<dict::ADREP02A>();
    // Takes the later heat away again, so that the delete below gets as far as its question.
    h->clear();
    h.rec().OESNUMB = 61;
    ASSERT_EQ(h->fetch(dict::ADOES::OESNUMBK), 0);
    ASSERT_EQ(h->remove(), 0);
    port_.answer(Button::No);
    EXPECT_FALSE(deleteEmbryo(ctx(), embryoRow(1), nullptr, port_));
    EXPECT_EQ(rowsOf<dict::ADREP04B>(), 1);
    port_.answer(Button::Yes);
    EXPECT_TRUE(deleteEmbryo(ctx(), embryoRow(1), nullptr, port_));
    EXPECT_EQ(rowsOf<dict::ADREP04B>(), 0);
    // Deleting the embryo also undoes its transfer on the surrogate's heat. The last line checks
    // that both sides agree, with no mating left that names a deleted embryo.
    EXPECT_TRUE(cycle(heat).MATDATE.isNull());
    EXPECT_EQ(freshTransferMismatch(ctx(), 1), std::nullopt);
}

// While the delete's or the removal's question stands, another station
// records the surrogate's lambing on the transfer's mating, or deletes the
// embryo: the transfer is checked again as stored inside the write scope and
// kept, the refusal told once the scope has ended, and nothing ends the
// program.
TEST_F(EmbryoDetailTest, WhatAnotherStationDidDuringTheQuestionKeepsTheTransfer)
{
    const std::uint32_t heat = surrogateHeat(60, kSurrogate2, 150);
    addEmbryo(1, 1, "002", kSurrogate2, day().addDays(1));
    const std::uint16_t transfer = codeNumber("IMPC", "004");
    // The code number is looked up beforehand and captured, since codeNumber belongs to the test
    // object and this lambda has no access to it. day() is static and needs no capture.
    changeCycle(heat, [transfer](dict::ADOES::Record& r) {
        r.MATDATE = day().addDays(1);
        r.IMPREGNATION = transfer;
        r.EMBNUMB = 1;
    });
    // A second context on the same data files, so its writes are seen as those of another station
    // and not of this one.
    OtherStation other(db().paths());
    ASSERT_TRUE(other) << other.error();
    const auto lambing = [&] {
        auto l = other.ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = 1;
        l.rec().ANIMNUMB = kSurrogate2;
        // The link to the transfer is the heat number: a lambing that names this mating is what
        // forbids its removal.
        l.rec().OESNUMB = heat;
        l.rec().CALFDATE = day().addDays(148);
        ASSERT_EQ(l->insert(), 0);
    };
    const std::string lambed = "There is already a Lambing record that\ris associated with this mating record...\r\r"
                               "It cannot be deleted while this reference exists !";
    struct Case {
        const char* what;
        std::function<bool(UserPort&)> undo;
    };
    const Case cases[] = {
        {"remove", [&](UserPort& port) { return removeTransfer(ctx(), 1, nullptr, port); }},
        {"delete", [&](UserPort& port) { return deleteEmbryo(ctx(), embryoRow(1), nullptr, port); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnsweredThen asking;
        asking.answer(Button::Yes);
        // Runs while the question is being answered, after the first checks have passed. Only a
        // second check inside the write scope can find the new lambing.
        asking.then = lambing;
        EXPECT_FALSE(c.undo(asking));
        // The step is emptied once it has run, so this shows that the lambing was really added
        // during the question.
        EXPECT_FALSE(asking.then);
        // Two messages: the question and then the refusal, which comes with no transaction open.
        ASSERT_EQ(asking.messages().size(), 2u);
        EXPECT_EQ(asking.lastMessage().caption, "Referential Integrity Deletion Error...");
        EXPECT_EQ(asking.lastMessage().text, lambed);
        EXPECT_EQ(asking.lastMessage().openTransactions, 0);
        EXPECT_EQ(rowsOf<dict::ADREP04B>(), 1);
        EXPECT_EQ(embryo(1).SDAMNUMB, kSurrogate2);
        EXPECT_EQ(cycle(heat).EMBNUMB, 1u);
        EXPECT_EQ(cycle(heat).MATDATE, day().addDays(1));
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = 1;
        ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
        // The lambing is removed so that the delete case starts from the same rows as the remove
        // case and can insert number 1 again.
        ASSERT_EQ(l->remove(), 0);
    }

    AnsweredThen asking;
    asking.answer(Button::Yes);
    // This time the embryo itself vanishes during the question. The removal must end with a
    // message, and the mating on the heat stays as it was.
    asking.then = [&] {
        auto e = other.ctx().access<dict::ADREP04B>();
        e->clear();
        e.rec().EMBNUMB = 1;
        ASSERT_EQ(e->fetch(dict::ADFLD::EMBNUMBK), 0);
        ASSERT_EQ(e->remove(), 0);
    };
    EXPECT_FALSE(removeTransfer(ctx(), 1, nullptr, asking));
    EXPECT_EQ(asking.lastMessage().text, "The Embryo record has been deleted by another user");
    EXPECT_EQ(asking.lastMessage().openTransactions, 0);
    EXPECT_EQ(cycle(heat).EMBNUMB, 1u);
}

}  // namespace
}  // namespace vlk::test
