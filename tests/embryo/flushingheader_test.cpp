// The flushing header: the sires found from the donor's synchronisation
// matings, the checks of the dates and the counts, and the save numbered
// inside its scope.
#include "embryo/flushingheader.h"

#include "embryo/embryofixture.h"
#include "runtime/accesscontrol.h"

namespace vlk::test {
namespace {

using namespace vlk::embryo;

// Works a flushing header from the dam's entry to its save, calling the form's checks directly
// with a scripted user port. Accepting the dam searches her matings and fills the sires, lactation
// and embryo age into the form's record; the date and count checks then answer with the field to
// return to, or None. The save makes its own checks of the dates, the user's rights and the stored
// header, so several tests change the data between accepting or opening a form and saving it.
// Dates count from a fixed reference day, with today passed in.
class FlushingHeaderTest : public EmbryoTest {
protected:
    // A new header of the donor flushed `days` after the reference day.
    HeaderForm newHeader(int days = 5)
    {
        HeaderForm form = openHeaderForm(ctx(), Request::Insert, 0);
        form.rec.FLUSHDATE = day().addDays(days);
        form.rec.BDAMNUMB = kDonor;
        return form;
    }
    // Thirty days after the reference day whatever the clock says, so the tests of future dates
    // give the same answer on any day.
    Date today() { return day().addDays(30); }
};

TEST_F(FlushingHeaderTest, SearchTakesTheSiresOfFortyEightHoursBeforeTheNewestMating)
{
    // The second argument is the hours back from the newest mating. Rams A, A and B at 0, 10 and
    // 47 hours count, with A taken once; C at exactly 48 is already outside. Row 3 is a heat
    // without a mating, and row 6 belongs to lactation 1 while the search asks for 2.
    syncMating(1, 0, kRamA);
    syncMating(2, 10, kRamA);
    addHeat(3, kDonor, 2, day().addDays(-1), hour(6), "001");
    syncMating(4, 47, kRamB);
    syncMating(5, 48, kRamC);
    addHeat(6, kDonor, 1, day().addDays(-1), hour(9), "007", day().addDays(-1), hour(9), "007", kMerino);

    const SyncMatings found = findSyncMatings(ctx(), kDonor, 2);
    EXPECT_EQ(found.sires, 2);
    EXPECT_EQ(found.sire[0], kRamA);
    EXPECT_EQ(found.sire[1], kRamB);
    EXPECT_EQ(found.sire[2], 0u);
    // The insemination date comes from the oldest mating counted, row 4, but the heat record is
    // the newest one, row 1.
    EXPECT_EQ(found.inseminated, cycle(4).OESDATE);
    EXPECT_EQ(found.heatRecord, 1u);
    EXPECT_EQ(found.matingOperator, 2);
}

TEST_F(FlushingHeaderTest, AnotherImpregnationIsPassedOverWithoutEndingTheSearch)
{
    syncMating(1, 0, kRamA);
    // Mated under "003" instead of "007": its sire is not taken, yet the walk goes on to row 3.
    addHeat(2, kDonor, 2, day(), hour(1), "001", day(), hour(1), "003", kMerino);
    syncMating(3, 20, kRamB);
    const SyncMatings found = findSyncMatings(ctx(), kDonor, 2);
    EXPECT_EQ(found.sires, 2);
    EXPECT_EQ(found.sire[1], kRamB);
}

TEST_F(FlushingHeaderTest, TheDamTakesHerSiresAndTheFlushDateIsChecked)
{
    syncMating(1, 0, kRamA);
    HeaderForm form = newHeader(5);
    EXPECT_EQ(acceptDam(ctx(), form, port_, today()), HeaderFocus::None);
    EXPECT_EQ(form.rec.SIRENUMB1, kRamA);
    EXPECT_EQ(form.rec.LACTNUMB, 2);
    EXPECT_EQ(form.rec.EMBRYOAGE, 5);
    EXPECT_EQ(form.rec.OESNUMB, 1u);

    // The mating found above lies on day(), so a flushing one day earlier precedes it.
    form.rec.FLUSHDATE = day().addDays(-1);
    EXPECT_EQ(acceptFlushDate(ctx(), form, port_, today()), HeaderFocus::FlushDate);
    EXPECT_EQ(port_.lastMessage().text, "The Flushing Date Cannot be Before the Associated Mating Date");
    form.rec.FLUSHDATE = today().addDays(1);
    EXPECT_EQ(acceptFlushDate(ctx(), form, port_, today()), HeaderFocus::FlushDate);
    EXPECT_EQ(port_.lastMessage().text, "The Flushing Date Cannot be a Date in the Future");
    // Ten days old passes at once, eleven asks.
    form.rec.FLUSHDATE = day().addDays(10);
    EXPECT_EQ(acceptFlushDate(ctx(), form, port_, today()), HeaderFocus::None);
    form.rec.FLUSHDATE = day().addDays(11);
    // The answer is queued before the call, as the question is asked and answered inside it. No
    // leaves the user on the date.
    port_.answer(Button::No);
    EXPECT_EQ(acceptFlushDate(ctx(), form, port_, today()), HeaderFocus::FlushDate);
    EXPECT_EQ(port_.lastMessage().text, "The Embryos are already 11 days old, are you sure about the Dates");
    // A mistyped year is told in its whole days, not in what the record's age keeps.
    form.rec.FLUSHDATE = day().addDays(400);
    port_.answer(Button::No);
    // Today is moved to day 500 here; with the usual thirty days the date would be refused as a
    // future one before the age was asked about.
    EXPECT_EQ(acceptFlushDate(ctx(), form, port_, day().addDays(500)), HeaderFocus::FlushDate);
    EXPECT_EQ(port_.lastMessage().text, "The Embryos are already 400 days old, are you sure about the Dates");
}

TEST_F(FlushingHeaderTest, ADamWithoutASynchronisationMatingOrALaterFlushingIsRefused)
{
    // A proper "007" mating, but in lactation 1, while the donor stands in lactation 2; so it does
    // not count as one of the current lactation.
    addHeat(1, kDonor, 1, day(), hour(10), "007", day(), hour(10), "007", kRamA);
    HeaderForm form = newHeader();
    EXPECT_EQ(acceptDam(ctx(), form, port_, today()), HeaderFocus::Dam);
    EXPECT_EQ(port_.lastMessage().text,
              "There is not a \"007 - Mating Synchronisation Program (Embryo Flushing)\"\r"
              "Mating Record during the current Lactation for the Animal being Flushed");

    addFlushing(7, day().addDays(6), 0);
    // The donor still has no usable mating, yet the answer is now about the date: her other
    // flushings are checked before the matings are searched. Day 5 lies before the stored flushing
    // on day 6.
    form = newHeader(5);
    EXPECT_EQ(acceptDam(ctx(), form, port_, today()), HeaderFocus::FlushDate);
    EXPECT_EQ(port_.lastMessage().text, "There is already a Flushing After the new Flush Date (16/03/2025)");
    // The same day as the stored flushing is not "after" it, so it falls to the interval check
    // with 0 days.
    form = newHeader(6);
    EXPECT_EQ(acceptDam(ctx(), form, port_, today()), HeaderFocus::FlushDate);
    EXPECT_EQ(port_.lastMessage().text,
              "There is less (0) than 21 days between the\rnew and previous (16/03/2025) Flush Dates");

    form.rec.BDAMNUMB = kRamA;
    EXPECT_EQ(acceptDam(ctx(), form, port_, today()), HeaderFocus::Dam);
    EXPECT_EQ(port_.lastMessage().text, "The Selected Biological Dam is not a Female Animal");
    // A refused dam is emptied from the record, so she cannot be saved by passing over the field.
    EXPECT_EQ(form.rec.BDAMNUMB, 0u);
}

TEST_F(FlushingHeaderTest, TheCountsMustAgreeAtOk)
{
    syncMating(1, 0, kRamA);
    HeaderForm form = newHeader();
    ASSERT_EQ(acceptDam(ctx(), form, port_, today()), HeaderFocus::None);
    // The grades add up to 2 + 1 + 1 = 4 against five usable embryos. One of grade 3 below makes
    // them agree and lets the next check speak.
    form.rec.NOUSEEMB = 5;
    form.rec.NOGRADE1 = 2;
    form.rec.NOGRADE1M = 1;
    form.rec.NOGRADE2 = 1;
    EXPECT_EQ(headerOkChecks(ctx(), form, port_), HeaderFocus::Usable);
    EXPECT_EQ(port_.lastMessage().text,
              "The number of Graded Embryos (4) must\rbe equal the number of Usable Embryos (5)");
    form.rec.NOGRADE3 = 1;
    // Three fresh and three frozen make 6, more than the five usable. Two fresh bring it to
    // exactly 5, which is allowed.
    form.rec.NODIRIMP = 3;
    form.rec.NOFROZEN = 3;
    EXPECT_EQ(headerOkChecks(ctx(), form, port_), HeaderFocus::Fresh);
    EXPECT_EQ(port_.lastMessage().text, "The number of Freshly Transfered and Frozen Embryos (6)\r"
                                        "cannot be more than the number of Usable Embryos (5)");
    form.rec.NODIRIMP = 2;
    form.rec.NODEGEMB = 2;
    form.rec.NOUFOVUMS = 1;
    EXPECT_EQ(headerOkChecks(ctx(), form, port_), HeaderFocus::None);
    // The total is the usable, degenerated and unfertilised counts together: 5 + 2 + 1.
    EXPECT_EQ(form.rec.NOEMBRYOS, 8);
}

TEST_F(FlushingHeaderTest, FlushingsAreNumberedInsideTheirScopeAndChangesComparedWithTheStoredHeader)
{
    syncMating(1, 0, kRamA);
    HeaderForm first = newHeader();
    ASSERT_EQ(acceptDam(ctx(), first, port_, today()), HeaderFocus::None);
    first.rec.FHOPRNUMB = 1;
    ASSERT_EQ(saveHeader(ctx(), first, nullptr, port_), 0);
    EXPECT_EQ(first.rec.FLUSHNUMB, 1u);
    EXPECT_EQ(header(1).SIRENUMB1, kRamA);

    // A second form on the donor, her dam accepted before the first was
    // saved: the save is refused as her flushings stand now.
    HeaderForm second = openHeaderForm(ctx(), Request::Insert, 0);
    // Copying the accepted record skips acceptDam, so that only the save's own checks stand
    // between it and the file. Number 0 makes it a header still to be numbered.
    second.rec = first.rec;
    second.rec.FLUSHNUMB = 0;
    // One day earlier meets a later flushing, and twenty days later falls one short of the
    // interval. Twenty-one, tried after the loop, is the first that passes.
    const struct {
        int days;
        std::string refusal;
    } meanwhile[] = {
        {-1, "There is already a Flushing After the new Flush Date (15/03/2025)"},
        {20, "There is less (20) than 21 days between the\rnew and previous (15/03/2025) Flush Dates"},
    };
    for (const auto& m : meanwhile) {
        second.rec.FLUSHDATE = first.rec.FLUSHDATE.addDays(m.days);
        port_.clear();
        EXPECT_NE(saveHeader(ctx(), second, nullptr, port_), 0);
        ASSERT_EQ(port_.messages().size(), 1u);
        EXPECT_EQ(port_.lastMessage().text, m.refusal);
        // The refusal has to be said after the transaction is closed, or other stations would wait
        // on the user's reply.
        EXPECT_EQ(port_.lastMessage().openTransactions, 0);
        // The refused field is left with the errors, so that a form can put the user back on the
        // date.
        EXPECT_EQ(ctx().errors().takeRefusedCheck().field, dict::ADFLH::FLUSHDATE.index);
    }
    second.rec.FLUSHDATE = first.rec.FLUSHDATE.addDays(21);
    ASSERT_EQ(saveHeader(ctx(), second, nullptr, port_), 0);
    EXPECT_EQ(second.rec.FLUSHNUMB, 2u);

    // Another user's change meanwhile refuses the save.
    auto h = ctx().access<dict::ADREP04A>();
    h->clear();
    h.rec().FLUSHNUMB = 1;
    ASSERT_EQ(h->fetch(dict::ADFLH::FLUSHNUMBK), 0);
    // The form has to be opened before the update below: it keeps the header as it was read, and
    // the save compares that with what is stored now.
    HeaderForm change = openHeaderForm(ctx(), Request::Change, h->currentRowid());
    h.rec().EMBCATEGORY = "B";
    ASSERT_EQ(h->update(), 0);
    change.rec.EMBCATEGORY = "C";
    EXPECT_NE(saveHeader(ctx(), change, nullptr, port_), 0);
    EXPECT_EQ(std::string(clip(header(1).EMBCATEGORY)), "B");
}

TEST_F(FlushingHeaderTest, AClerkWithoutTheRightSavesNothing)
{
    users();
    syncMating(1, 0, kRamA);
    HeaderForm form = newHeader();
    ASSERT_EQ(acceptDam(ctx(), form, port_, today()), HeaderFocus::None);
    form.rec.FHOPRNUMB = 1;
    const RightsList rights = flushingBrowseRights();
    // Rights are one character for each entry of the window's control list, '1' allowed and '0'
    // refused. The string is sized from the list and the entry found by name, so a reordered list
    // does not break the test.
    std::string refused(AccessControl::entryCount(rights.controlList), '1');
    refused[*rights.position("InsertHdrBtn")] = '0';
    ASSERT_EQ(users().setRights(rights.window, "CLERK", refused), AccessResult::Ok);
    ASSERT_EQ(users().logIn("CLERK", ClerkPassword), AccessResult::Ok);
    EXPECT_NE(saveHeader(ctx(), form, &users(), port_), 0);
    EXPECT_EQ(rowsOf<dict::ADREP04A>(), 0);
}

// The four counts the embryo, transfer, diagnosis and lambing records keep
// are the save's to guard, not only the disabled fields': a clerk refused
// them changes none of them, a new header's neither, and a change that
// leaves them as read is saved without a word.
TEST_F(FlushingHeaderTest, TheCountsKeptElsewhereAreChangedOnlyWithTheirRights)
{
    users();
    syncMating(1, 0, kRamA);
    HeaderForm first = newHeader();
    ASSERT_EQ(acceptDam(ctx(), first, port_, today()), HeaderFocus::None);
    first.rec.FHOPRNUMB = 1;
    ASSERT_EQ(saveHeader(ctx(), first, nullptr, port_), 0);
    // The row's id is looked up once, as each Change form below opens the same header; 0 means it
    // was not found.
    const std::int64_t row = [&] {
        auto h = ctx().access<dict::ADREP04A>();
        h->clear();
        h.rec().FLUSHNUMB = 1;
        return h->fetch(dict::ADFLH::FLUSHNUMBK) == 0 ? h->currentRowid() : 0;
    }();
    const RightsList counts = headerFormRights();
    std::string refused(AccessControl::entryCount(counts.controlList), '1');
    for (const char* entry : {"NoImplEmbryo", "NoPosConceptions", "NoMales", "NoFemales"})
        refused[*counts.position(entry)] = '0';
    ASSERT_EQ(users().setRights(counts.window, "CLERK", refused), AccessResult::Ok);
    ASSERT_EQ(users().logIn("CLERK", ClerkPassword), AccessResult::Ok);

    // Pointers to the members let one loop try the same change on each count, with the name shown
    // when one fails.
    const std::pair<const char*, std::uint8_t dict::ADFLH::Record::*> kept[] = {
        {"transferred", &dict::ADFLH::Record::NOIMPEMB},
        {"conceived", &dict::ADFLH::Record::NOPOSCON},
        {"males", &dict::ADFLH::Record::NOMALES},
        {"females", &dict::ADFLH::Record::NOFEMALES},
    };
    for (const auto& [what, count] : kept) {
        SCOPED_TRACE(what);
        port_.clear();
        HeaderForm change = openHeaderForm(ctx(), Request::Change, row);
        // The stored count is 0, so 3 is a change; the check below on the stored header shows that
        // the refused value did not reach it.
        change.rec.*count = 3;
        EXPECT_EQ(saveHeader(ctx(), change, &users(), port_), ErrorCode::AccessDenied);
        ASSERT_EQ(port_.messages().size(), 1u);
        EXPECT_EQ(port_.lastMessage().text, NoRightText);
        EXPECT_EQ(header(1).*count, 0);

        port_.clear();
        // Day 40 is 35 days after the stored flushing on day 5, beyond the 21 required, so the
        // date cannot be what refuses this save.
        HeaderForm fresh = newHeader(40);
        fresh.rec.FHOPRNUMB = 1;
        fresh.rec.*count = 1;
        EXPECT_EQ(saveHeader(ctx(), fresh, &users(), port_), ErrorCode::AccessDenied);
        EXPECT_EQ(rowsOf<dict::ADREP04A>(), 1);
    }

    // The counts as read: the rest of the header is saved, nothing asked.
    port_.clear();
    HeaderForm change = openHeaderForm(ctx(), Request::Change, row);
    change.rec.EMBCATEGORY = "B";
    ASSERT_EQ(saveHeader(ctx(), change, &users(), port_), 0);
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_EQ(std::string(clip(header(1).EMBCATEGORY)), "B");

    // With the right, the count is the clerk's to change.
    users().logOut();
    ASSERT_EQ(users().logIn("BOSS", OwnerPassword), AccessResult::Ok);
    // The owner has to be logged in to give the right back. The new string keeps the old one's
    // length, one character for each entry.
    ASSERT_EQ(users().setRights(counts.window, "CLERK", std::string(refused.size(), '1')), AccessResult::Ok);
    users().logOut();
    ASSERT_EQ(users().logIn("CLERK", ClerkPassword), AccessResult::Ok);
    HeaderForm allowed = openHeaderForm(ctx(), Request::Change, row);
    allowed.rec.NOMALES = 2;
    ASSERT_EQ(saveHeader(ctx(), allowed, &users(), port_), 0);
    EXPECT_EQ(header(1).NOMALES, 2);
}

}  // namespace
}  // namespace vlk::test
