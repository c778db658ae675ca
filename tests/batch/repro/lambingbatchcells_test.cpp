// The lambing batch's cells as the user leaves them, on the lambing
// fixture's flock: a dam named by her identity (and her flock where two
// flocks hold it), the lamb's codes and identity, rows added and changed.
#include "batch/repro/lambingbatchcells.h"

#include "dictionary/generated/ADREP01A.h"
#include "batch/lambingbatchfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

// Each cell is tested by calling the function that runs when the user leaves it, on an edit kept
// by the test. Its outcome holds the answer (go on, stay or go back) and the messages shown; the
// edit holds what was filled in.
class LambingCellsTest : public LambingBatchTest {
protected:
    CellOutcome damIdentity(LambingRowEdit& e, const std::string& typed)
    {
        return leaveDamIdentity(ctx(), e, typed, defaults_);
    }
    CellOutcome code(LambingRowEdit& e, LambingCell cell, const std::string& typed)
    {
        return leaveLambCode(ctx(), windows_, e, cell, typed);
    }
    // A new row of the ewe, her dam cell left and the row saved.
    LambingRowEdit savedRow(std::uint32_t dam, const std::string& identity)
    {
        // The edit comes back with the rowid given by the save, so a caller can go on changing the
        // same row.
        LambingRowEdit e;
        EXPECT_EQ(damIdentity(e, identity).answer, CellAnswer::On);
        EXPECT_EQ(e.row.INTNUMB, dam);
        saveLambingRow(ctx(), e);
        return e;
    }
    // Joins the messages into one string, so that a single comparison covers their texts, number
    // and order; an empty string means that nothing was said.
    static std::string said(const CellOutcome& out)
    {
        std::string text;
        for (const auto& m : out.messages) text += (text.empty() ? "" : " | ") + m.text;
        return text;
    }

    // Stands in for the selection windows: answer() sets what the next one returns, std::nullopt
    // being a cancel, and opened lists the lookups asked for.
    ScriptedWindows windows_;
};

TEST_F(LambingCellsTest, ADamOneFlockHoldsFillsHerRowAndPassesOverTheFlock)
{
    LambingRowEdit e;
    // The typed text is trimmed and put in capitals before the search, and the row keeps that
    // form.
    const CellOutcome out = damIdentity(e, " ewe-10 ");
    EXPECT_EQ(out.answer, CellAnswer::On);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(clip(e.row.IDENNUMB), "EWE-10");
    EXPECT_EQ(e.row.FLKNUMB, 1);
    EXPECT_EQ(e.row.INTNUMB, kEwe);
    EXPECT_EQ(e.row.SELPRIORITY, 1);
    EXPECT_EQ(e.row.LACTNUMB, 3);
    // One holder settles the flock as well, so its cell is closed and the user passes over it.
    EXPECT_FALSE(lambingCellOpen(e, LambingCell::DamFlock));
    EXPECT_EQ(lambingRowsCounted(ctx(), e), 1u) << "the new row counts before it is saved";
    saveLambingRow(ctx(), e);
    // A rowid other than 0 marks the edit as stored. From here the count must not add it on top of
    // the table's rows.
    EXPECT_NE(e.rowid, 0);
    EXPECT_EQ(batchRow(kEwe).SELPRIORITY, 1);
    EXPECT_EQ(lambingRowsCounted(ctx(), e), 1u) << "and only once when it is";

    LambingRowEdit again;
    // An edit without a dam adds nothing, so the 1 is the row just saved.
    EXPECT_EQ(lambingRowsCounted(ctx(), again), 1u);
    EXPECT_EQ(said(damIdentity(again, "EWE-10")), "There is already a Work File Record for this Animal");
    EXPECT_EQ(lambingRowsCounted(ctx(), again), 1u) << "a refused dam fills nothing to count";
    EXPECT_EQ(said(damIdentity(again, "NOBODY")), "Unable to Read Master Animal record for this Animal");
    EXPECT_EQ(damIdentity(again, "  ").answer, CellAnswer::Stay);
}

TEST_F(LambingCellsTest, AnIdentityTwoFlocksHoldWaitsForTheFlock)
{
    // Animal 60 in flock 2 bears the same identity as the ewe in flock 1, so the identity alone no
    // longer points to one dam.
    addSheep(60, 2, "DOP", "EWE-10", "001");
    LambingRowEdit e;
    // The identity is accepted and the user moves on, but the row has no dam until the flock is
    // given. Code that follows a good answer must therefore not take INTNUMB as filled.
    EXPECT_EQ(damIdentity(e, "EWE-10").answer, CellAnswer::On);
    EXPECT_EQ(e.row.INTNUMB, 0u);
    EXPECT_TRUE(lambingCellOpen(e, LambingCell::DamFlock));
    // Flock 0 counts as not given. It holds the user in the cell without a dam being looked up,
    // unlike flock 3, which is searched and not found.
    EXPECT_EQ(leaveDamFlock(ctx(), e, 0, CellMove::On, defaults_).answer, CellAnswer::Stay);
    EXPECT_EQ(said(leaveDamFlock(ctx(), e, 3, CellMove::On, defaults_)),
              "Unable to read Master Animal record for this Animal");
    // Flock 1 would find her, so the row staying empty here is due to the direction of the move.
    EXPECT_EQ(leaveDamFlock(ctx(), e, 1, CellMove::Back, defaults_).answer, CellAnswer::Back);
    EXPECT_EQ(e.row.INTNUMB, 0u) << "moving back fills nothing";
    EXPECT_EQ(leaveDamFlock(ctx(), e, 1, CellMove::On, defaults_).answer, CellAnswer::On);
    EXPECT_EQ(e.row.INTNUMB, kEwe);
    EXPECT_EQ(e.row.FLKNUMB, 1);
}

TEST_F(LambingCellsTest, AnotherDamNamedForAFilledRowFillsItAgain)
{
    // Chosen to differ from the first ewe in all that is checked: a lactation of 0 gives 1 in the
    // row, and MER with the DOP ram gives the cross-breed SXS.
    addDam(30, "EWE-30", "MER", kRam, 0);
    LambingRowEdit e;
    damIdentity(e, "EWE-10");
    // Typed before the dam is changed, so that the gender returning to 0 shows the lamb's cells
    // being cleared.
    ASSERT_EQ(code(e, LambingCell::Gender, "1").answer, CellAnswer::On);
    EXPECT_EQ(damIdentity(e, "EWE-30").answer, CellAnswer::On);
    EXPECT_EQ(e.row.INTNUMB, 30u);
    EXPECT_EQ(clip(e.row.IDENNUMB), "EWE-30");
    EXPECT_EQ(e.row.LACTNUMB, 1);
    EXPECT_EQ(clip(e.row.PROGBRDCODE), "SXS");
    EXPECT_EQ(e.row.GENNUMB, 0) << "the lamb is typed anew";
    // The first dam was not saved, so the table is still empty and the refilled row gets priority
    // 1 again.
    EXPECT_EQ(e.row.SELPRIORITY, 1);
}

TEST_F(LambingCellsTest, ARowAlreadyInTheBatchIsChangedWhateverButtonRanLast)
{
    LambingRowEdit saved = savedRow(kEwe, "EWE-10");
    // The lamb's identity has to be in the stored row, not just in the edit, for the duplicate
    // checks below to meet it.
    saved.row.PROGIDEN = "LAMB-1";
    saveLambingRow(ctx(), saved);

    // An edit of a stored row: the record as read back, its rowid, and false as the third member.
    // Both dam cells are closed on it, yet leaving them must still be harmless.
    LambingRowEdit e{batchRow(kEwe), saved.rowid, false};
    EXPECT_FALSE(lambingCellOpen(e, LambingCell::DamIdentity));
    EXPECT_FALSE(lambingCellOpen(e, LambingCell::DamFlock));
    // The search for duplicates has to pass over the row being edited; otherwise each change to a
    // saved row would be refused because of itself.
    EXPECT_TRUE(said(damIdentity(e, "EWE-10")).empty()) << "its own dam is no duplicate";
    EXPECT_TRUE(said(leaveLambIdentity(ctx(), e, "LAMB-1")).empty()) << "nor its own lamb";

    addDam(30, "EWE-30", "DOP", kRam);
    LambingRowEdit other;
    damIdentity(other, "EWE-30");
    // A different row meets the same identity in the batch itself; no animal or earlier lambing
    // with LAMB-1 was added by this test.
    EXPECT_EQ(said(leaveLambIdentity(ctx(), other, "LAMB-1")), "There is already a Lamb with this Identity Number");
}

TEST_F(LambingCellsTest, ALambIdentityHeldByAnAnimalAndALambingIsToldTwice)
{
    // The identity is taken twice over: by animal 40 in flock 1 and, below, by a lambing recorded
    // for another dam with its lamb in the same flock.
    addSheep(40, 1, "DOP", "TAKEN-40", "001");
    auto l = ctx().access<dict::ADREP01A>();
    l->clear();
    l.rec().BNOTNUMB = 900;
    l.rec().ANIMNUMB = kDonor;
    l.rec().PROGHRDNUMB = 1;
    l.rec().PROGIDEN = "TAKEN-40";
    ASSERT_EQ(l->insert(), 0);
    LambingRowEdit e;
    damIdentity(e, "EWE-10");
    // The first hit does not end the search. Both messages come back, the animal's first, and the
    // lower-case text is matched in capitals.
    const CellOutcome out = leaveLambIdentity(ctx(), e, "taken-40");
    EXPECT_EQ(out.answer, CellAnswer::Stay);
    EXPECT_EQ(said(out), "There is already an Animal with this Identity Number | There is already a Lamb with this "
                         "Identity Number");
    // A refusal does not spoil the edit: a free identity typed next is taken into the same row.
    EXPECT_EQ(leaveLambIdentity(ctx(), e, "LAMB-9").answer, CellAnswer::On);
    EXPECT_EQ(clip(e.row.PROGIDEN), "LAMB-9");
}

TEST_F(LambingCellsTest, TheCodesTakeThreeDigitsAndTheirOwnRules)
{
    LambingRowEdit e;
    damIdentity(e, "EWE-10");
    struct Case {
        LambingCell cell;
        const char* typed;
        const char* refusal;
    };
    // The cases run in order on one row, so what the accepted ones leave is checked after the
    // loop. Short entries are filled with zeros on the left: "2" becomes 002, "10" becomes 010.
    for (const Case c : {Case{LambingCell::Gender, "003",
                              "Only Gender Codes \"001\" or \"002\" is Allowed during Batch Data Capturing of "
                              "Lambings"},
                         Case{LambingCell::Gender, "2", ""},
                         Case{LambingCell::Registration, "001",
                              "Only Required Registration Codes \"002\" or \"003\" is Allowed"},
                         Case{LambingCell::Registration, "002", ""},
                         Case{LambingCell::Status, "011",
                              "The Abortion Lamb Status Codes can Only be used in Association\rwith Abortions... Use "
                              "the Manual Lambing function for these Lambs"},
                         Case{LambingCell::Status, "1", ""}, Case{LambingCell::Dystokia, "10", ""}}) {
        SCOPED_TRACE(c.typed);
        const CellOutcome out = code(e, c.cell, c.typed);
        EXPECT_EQ(said(out), c.refusal);
        EXPECT_EQ(out.answer, *c.refusal ? CellAnswer::Stay : CellAnswer::On);
    }
    EXPECT_EQ(clip(e.row.GENCODE), "002");
    // The number is stored along with the code, as the row rules test the number.
    EXPECT_EQ(e.row.GENNUMB, codeNumber("GENC", "002"));
    EXPECT_EQ(clip(e.row.BRSCODE), "001");
    EXPECT_EQ(clip(e.row.DYSCODE), "010");
    // A blank gender holds the user in the cell, although the row already has a valid one.
    EXPECT_EQ(code(e, LambingCell::Gender, "").answer, CellAnswer::Stay);

    // A code not on file opens the system codes; cancelled, the cell stays.
    windows_.answer(std::nullopt);
    EXPECT_EQ(code(e, LambingCell::Dystokia, "777").answer, CellAnswer::Stay);
    // One lookup in the whole test: the codes 003, 001 and 011 refused above were turned down by
    // their rules without opening a window.
    EXPECT_EQ(windows_.opened, (std::vector<lambing::Lookup>{lambing::Lookup::SelSystemCode}));
}

TEST_F(LambingCellsTest, TheGenderTakesItsStatusFromTheRowsOwnLambFlockAndBreed)
{
    // The cross-bred lambs of flock 1 are registered as discarded when female.
    params(3, [&](dict::HDHBT::Record& p) { p.HEIFREQREG = codeNumber("REQC", "003"); });
    addDam(30, "EWE-30", "MER", kRam);
    // Two rows are open at once, of different breeds. The status has to be found from the row
    // handed in, not from whichever flock and breed were read last.
    LambingRowEdit crossBred;
    damIdentity(crossBred, "EWE-30");
    LambingRowEdit dorper;
    damIdentity(dorper, "EWE-10");
    // Precondition for the rest: without the cross-breed in this row, both rows would use the same
    // parameters and prove nothing.
    ASSERT_EQ(clip(crossBred.row.PROGBRDCODE), "SXS");

    code(crossBred, LambingCell::Gender, "001");
    EXPECT_EQ(clip(crossBred.row.REQCODE), "003");
    code(dorper, LambingCell::Gender, "001");
    EXPECT_EQ(clip(dorper.row.REQCODE), "002");

    // A flock/breed row without a default leaves the status as the user had it.
    params(1, [](dict::HDHBT::Record& p) { p.HEIFREQREG = 0; });
    // 003 differs from the 002 that the gender gave before, so a status wrongly set again would
    // show.
    code(dorper, LambingCell::Registration, "003");
    code(dorper, LambingCell::Gender, "001");
    EXPECT_EQ(clip(dorper.row.REQCODE), "003");
}

TEST_F(LambingCellsTest, ADiscardedLambLosesItsIdentityAndTakesTheNotApplicableCodes)
{
    LambingRowEdit e;
    damIdentity(e, "EWE-10");
    leaveLambIdentity(ctx(), e, "LAMB-1");
    // Identity and name are filled first, as their loss could not be seen on an empty row.
    e.row.PROGNAME = "Bella";
    EXPECT_EQ(code(e, LambingCell::Registration, "3").answer, CellAnswer::On);
    EXPECT_EQ(clip(e.row.PROGIDEN), "");
    EXPECT_EQ(clip(e.row.PROGNAME), "");
    // 999 is the not-applicable code of each group. The identification and eye codes are looked up
    // under the lamb's breed, the horn code without one.
    EXPECT_EQ(e.row.CIDMNUMB, codeNumber("IDMC", "999", "DOP"));
    EXPECT_EQ(e.row.MIDMNUMB, codeNumber("IDMC", "999", "DOP"));
    EXPECT_EQ(e.row.HORNUMB, codeNumber("HORC", "999"));
    EXPECT_EQ(e.row.EYENUMB, codeNumber("EYEC", "999", "DOP"));
    EXPECT_FALSE(lambingCellOpen(e, LambingCell::LambIdentity));
    EXPECT_FALSE(lambingCellOpen(e, LambingCell::LambName));

    // Going back to 002 reopens the identity cell and replaces the 999 mark with a usable one, so
    // the discard leaves no codes behind that would block a registered lamb.
    code(e, LambingCell::Registration, "002");
    EXPECT_EQ(e.row.CIDMNUMB, codeNumber("IDMC", "003", "DOP"));
    EXPECT_TRUE(lambingCellOpen(e, LambingCell::LambIdentity));
}

}  // namespace
}  // namespace vlk::test
