#include "batch/frame/batchframework.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "batch/frame/reprobatch.h"
#include "batch/walkprobes.h"
#include "common/flockfixture.h"
#include "common/servicelog.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDERRLOG.h"
#include "runtime/procedurehalted.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"
#include "support/refusedread.h"
#include "support/refusedwrite.h"

namespace vlk::batch {
namespace {

using dict::WRKTAB02;
namespace WRK2 = dict::WRK2;

class BatchFrameTest : public test::FlockTest {
protected:
    std::int64_t addRow(DataContext& c, const std::string& kind, const std::string& iden, std::uint8_t selected,
                        std::uint8_t posted = kPending, const std::string& reasons = {})
    {
        auto w = c.access<WRKTAB02>();
        w->clear();
        w.rec().INTNUMB = ++number_;
        w.rec().PRODGROUP = kind;
        w.rec().IDENNUMB = iden;
        w.rec().STRSORT = kind + "-" + iden;
        w.rec().SELECTED = selected;
        w.rec().POSTED = posted;
        w.rec().Rejections = reasons;
        EXPECT_EQ(w->insert(), 0);
        return w->currentRowid();
    }
    std::int64_t addRow(const std::string& kind, const std::string& iden, std::uint8_t selected,
                        std::uint8_t posted = kPending, const std::string& reasons = {})
    {
        return addRow(ctx(), kind, iden, selected, posted, reasons);
    }
    WRK2::Record row(std::int64_t rowid, DataContext* c = nullptr)
    {
        auto w = (c ? *c : ctx()).access<WRKTAB02>();
        EXPECT_EQ(w->fetchRowid(rowid), 0);
        return w.rec();
    }
    PostingPass pass(PassWalk walk, MemberSkip skip)
    {
        PostingPass p;
        p.procedure = "BatchFrameTest";
        p.tables = "WRKTAB02";
        p.walk = walk;
        p.skip = skip;
        p.kind = "LNT";
        p.check = [](DataContext&, WRK2::Record& r) {
            std::vector<std::string> reasons;
            if (clip(r.IDENNUMB).starts_with("BAD")) reasons = {"first reason", "second reason"};
            return reasons;
        };
        p.write = [this](DataContext&, WRK2::Record& r) {
            written_.push_back(std::string(clip(r.IDENNUMB)));
            r.BNOTFLAG = "T";
        };
        return p;
    }

    // An empty list and nothing written yet.
    void restart()
    {
        auto w = ctx().access<WRKTAB02>();
        ASSERT_EQ(w->removeAll(), 0);
        written_.clear();
    }
    // The pass, its write also changing the row at `ahead` through the
    // table's shared buffer once ten rows are written; `asWalked` receives
    // that row's name as the pass reached it.
    PostingPass changingAhead(PostingPass p, std::int64_t ahead, std::string& asWalked)
    {
        const std::uint32_t number = row(ahead).INTNUMB;
        const auto write = p.write;
        p.write = [this, write, ahead, number, &asWalked](DataContext& c, WRK2::Record& r) {
            write(c, r);
            if (written_.size() == 10) {
                auto other = c.access<WRKTAB02>();
                ASSERT_EQ(other->fetchRowid(ahead), 0);
                other.rec().NAME = "changed ahead";
                ASSERT_EQ(other->update(), 0);
            }
            if (r.INTNUMB == number) asWalked = std::string(clip(r.NAME));
        };
        return p;
    }

    std::uint32_t number_ = 0;
    std::vector<std::string> written_;
};

TEST(BatchMembers, KeepTheirGuardedButtonsAndRights)
{
    EXPECT_EQ(memberControlList(*findBatchMember("ExpVozeLambNotificationTransactions")), "Access|ExportBtn");
    EXPECT_EQ(memberControlList(*findBatchMember("BatchUpdateNotificationTransactions")), "Access|EditBtn|PostBtn");
    // The members are filed under their procedures' names, as the menu starts them.
    for (const char* procedure : {"BatchUpdateVeterinary", "BatchUpdateSireRecommendations", "BatchUpdateHistorical",
                                  "BatchUpdateGrowth"})
        EXPECT_NE(findBatchMember(procedure), nullptr) << procedure;
    ASSERT_NE(findBatchMember("BatchUpdateGrowth"), nullptr);
    EXPECT_FALSE(findBatchMember("BatchUpdateGrowth")->asksRights);
    EXPECT_EQ(findBatchMember("ExpGradeLambNotificationTransactions")->walk, PassWalk::KindAndIdentity);
    EXPECT_EQ(findBatchMember("Nothing"), nullptr);

    EXPECT_FALSE(rightsOpenWindow("0111"));
    EXPECT_FALSE(rightsOpenWindow(""));
    EXPECT_TRUE(rightsOpenWindow("10"));
    EXPECT_FALSE(rightsAllowButton("10", 0));
    EXPECT_TRUE(rightsAllowButton("101", 1));
    EXPECT_FALSE(rightsAllowButton("1", 0));   // a short rights string allows nothing
}

TEST_F(BatchFrameTest, APassPostsWhatPassesRefusesWithTheFirstReasonAndSkipsPostedRows)
{
    const auto good = addRow("LNT", "GOOD", 1);
    const auto bad = addRow("LNT", "BAD", 1);
    const auto done = addRow("LNT", "DONE", 1, kPosted);
    const auto idle = addRow("LNT", "IDLE", 0);
    std::vector<std::uint32_t> steps;
    PostingPass p = pass(PassWalk::Marked, MemberSkip::PostedRows);
    p.progress = [&](std::uint32_t v) { steps.push_back(v); };

    const PassOutcome out = runPostingPass(ctx(), p);
    EXPECT_EQ(out.walked, 3u);
    EXPECT_EQ(out.posted, 1u);
    EXPECT_EQ(out.refused, 1u);
    EXPECT_EQ(written_, std::vector<std::string>{"GOOD"});
    EXPECT_EQ(row(good).POSTED, kPosted);
    EXPECT_EQ(row(good).BNOTFLAG, "T");
    EXPECT_EQ(row(bad).POSTED, kRefused);
    EXPECT_EQ(row(bad).Rejections, "first reason");
    EXPECT_EQ(row(done).POSTED, kPosted);
    EXPECT_EQ(row(idle).POSTED, kPending);
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{1, 2, 3, 0}));

    // Corrected in its cells, the refused row posts in the next pass and loses its reason.
    {
        auto w = ctx().access<WRKTAB02>();
        ASSERT_EQ(w->fetchRowid(bad), 0);
        w.rec().IDENNUMB = "FIXED";
        ASSERT_EQ(w->update(), 0);
    }
    written_.clear();
    EXPECT_EQ(runPostingPass(ctx(), p).posted, 1u);
    EXPECT_EQ(written_, std::vector<std::string>{"FIXED"});
    EXPECT_EQ(row(bad).POSTED, kPosted);
    EXPECT_EQ(row(bad).Rejections, "");
    // All posted now: the pass writes nothing and still commits.
    written_.clear();
    EXPECT_EQ(runPostingPass(ctx(), p).posted, 0u);
    EXPECT_TRUE(written_.empty());
}

TEST_F(BatchFrameTest, TheKindWalkTakesMarkedUnrefusedRowsOfItsKindAndGathersReasons)
{
    const auto lamb = addRow("LNT", "A1", 1);
    const auto unmarked = addRow("LNT", "A2", 0);
    const auto checked = addRow("LNT", "A3", 1, kRefused, "No registration number");
    const auto cancel = addRow("CNT", "C1", 1);
    const auto bad = addRow("LNT", "BAD", 1);
    PostingPass p = pass(PassWalk::KindAndIdentity, MemberSkip::PostedAndRefused);
    p.gathersReasons = true;
    runPostingPass(ctx(), p);
    EXPECT_EQ(written_, std::vector<std::string>{"A1"});
    EXPECT_EQ(row(lamb).POSTED, kPosted);
    EXPECT_EQ(row(unmarked).POSTED, kPending);
    EXPECT_EQ(row(checked).Rejections, "No registration number");
    EXPECT_EQ(row(cancel).POSTED, kPending);
    EXPECT_EQ(row(bad).Rejections, "first reason\r\nsecond reason");
    EXPECT_EQ(row(bad).SELECTED, 1);   // a writer's refusal keeps the mark
}

TEST_F(BatchFrameTest, WholeTableWalksTakeEveryRowTheirSkipAllows)
{
    addRow("LNT", "B", 0);
    addRow("LNT", "A", 0, kRefused, "refused before");
    addRow("LNT", "C", 0, kPosted);
    runPostingPass(ctx(), pass(PassWalk::SortString, MemberSkip::AnyState));
    EXPECT_EQ(written_, std::vector<std::string>{"B"});
    written_.clear();
    runPostingPass(ctx(), pass(PassWalk::RowKey, MemberSkip::PostedRows));
    EXPECT_EQ(written_, std::vector<std::string>{"A"});
}

TEST_F(BatchFrameTest, ARowTheMemberDoesNotTakeIsNeitherPostedNorRefused)
{
    const std::int64_t unanswered = addRow("LNT", "BAD-U", 0);
    addRow("LNT", "A", 0);
    PostingPass p = pass(PassWalk::RowKey, MemberSkip::PostedRows);
    p.passOver = [](DataContext&, const WRK2::Record& r) { return clip(r.IDENNUMB).ends_with("-U"); };
    const PassOutcome outcome = runPostingPass(ctx(), p);
    EXPECT_EQ(written_, std::vector<std::string>{"A"});
    EXPECT_EQ(outcome.posted + outcome.refused, 1u);
    EXPECT_EQ(row(unanswered).POSTED, kPending);
    EXPECT_TRUE(clip(row(unanswered).Rejections).empty());
}

TEST_F(BatchFrameTest, AFailureInThePassTakesBackEveryRowOfIt)
{
    const auto first = addRow("LNT", "A1", 1);
    addRow("LNT", "A2", 1);
    PostingPass p = pass(PassWalk::Marked, MemberSkip::PostedRows);
    p.write = [](DataContext&, WRK2::Record& r) {
        if (clip(r.IDENNUMB) == "A2") throw std::runtime_error("write failed");
    };
    EXPECT_THROW(runPostingPass(ctx(), p), std::runtime_error);
    EXPECT_EQ(row(first).POSTED, kPending);

    // What must stand with the rows refused at the end takes the pass back too.
    p = pass(PassWalk::Marked, MemberSkip::PostedRows);
    p.beforeCommit = [](DataContext&) { return false; };
    EXPECT_TRUE(runPostingPass(ctx(), p).rolledBack);
    EXPECT_EQ(row(first).POSTED, kPending);
}

// The marked rows are walked once, each written as it is reached: the walk
// gives every marked row once in the marks' order, whether the pass unmarks
// what it writes or not, over several read-ahead batches; a row ahead that
// the member changes meanwhile is walked as it now stands and keeps the change.
TEST_F(BatchFrameTest, TheMarkedWalkGivesEveryMarkedRowOnceWhileThePassWritesEachAsItGoes)
{
    for (const MemberSkip skip : {MemberSkip::Nothing, MemberSkip::PostedRows}) {
        SCOPED_TRACE(static_cast<int>(skip));
        restart();
        std::vector<std::int64_t> rowids;
        for (int i = 0; i < 700; ++i) {
            const std::int64_t rowid = addRow("LNT", "A" + std::to_string(i), i % 3 == 1 ? 0 : 1);
            if (i % 3 != 1) rowids.push_back(rowid);
        }
        const std::int64_t ahead = rowids[400];
        std::string aheadAsWalked;
        const PassOutcome out = runPostingPass(ctx(), changingAhead(pass(PassWalk::Marked, skip), ahead, aheadAsWalked));
        EXPECT_EQ(out.walked, rowids.size());
        EXPECT_EQ(out.posted, rowids.size());
        ASSERT_EQ(written_.size(), rowids.size());
        for (std::size_t i = 0; i < rowids.size(); ++i) {
            const WRK2::Record stored = row(rowids[i]);
            EXPECT_EQ(written_[i], clip(stored.IDENNUMB)) << i;
            EXPECT_EQ(stored.POSTED, kPosted) << i;
            EXPECT_EQ(stored.BNOTFLAG, "T") << i;
            EXPECT_EQ(stored.SELECTED, skip == MemberSkip::Nothing ? 0 : 1) << i;
        }
        EXPECT_EQ(aheadAsWalked, "changed ahead");
        EXPECT_EQ(clip(row(ahead).NAME), "changed ahead");
        EXPECT_EQ(countRows(ctx(), "LNT").posted, rowids.size());
    }
}

// The whole-list walks, over rows stored against both keys' order: every row
// once, in the key's order, each written as the walk reaches it, a change
// another manager makes to a row ahead kept, the refused rows among them.
TEST_F(BatchFrameTest, TheWholeListWalksGiveEveryRowOnceInTheirKeysOrder)
{
    for (const PassWalk walk : {PassWalk::RowKey, PassWalk::SortString}) {
        SCOPED_TRACE(static_cast<int>(walk));
        restart();
        std::vector<std::int64_t> rowids;
        for (int i = 0; i < 300; ++i) {
            const int place = 299 - i;
            const std::string iden = (i % 7 == 3 ? "BAD" : "A") + std::string(place < 10 ? "00" : place < 100 ? "0" : "") +
                                     std::to_string(place);
            rowids.push_back(addRow("LNT", iden, 0));
            auto w = ctx().access<WRKTAB02>();
            ASSERT_EQ(w->fetchRowid(rowids.back()), 0);
            w.rec().INTNUMB = static_cast<std::uint32_t>(1000 + place);
            w.rec().STRSORT = "LNT-" + std::string(clip(iden)).substr(clip(iden).size() - 3);
            ASSERT_EQ(w->update(), 0);
        }
        const std::int64_t ahead = rowids[50];   // walked 250th
        std::string aheadAsWalked;
        const PassOutcome out =
            runPostingPass(ctx(), changingAhead(pass(walk, MemberSkip::PostedRows), ahead, aheadAsWalked));
        EXPECT_EQ(out.walked, 300u);
        EXPECT_EQ(out.refused + out.posted, 300u);
        std::size_t next = 0;
        for (std::size_t i = rowids.size(); i-- > 0;) {
            const WRK2::Record stored = row(rowids[i]);
            const bool bad = clip(stored.IDENNUMB).starts_with("BAD");
            EXPECT_EQ(stored.POSTED, bad ? kRefused : kPosted) << i;
            if (bad) continue;
            ASSERT_LT(next, written_.size());
            EXPECT_EQ(written_[next++], clip(stored.IDENNUMB)) << i;
        }
        EXPECT_EQ(next, written_.size());
        EXPECT_EQ(aheadAsWalked, "changed ahead");
        EXPECT_EQ(clip(row(ahead).NAME), "changed ahead");
    }
}

TEST_F(BatchFrameTest, AWorkTableThatCannotBeReadHaltsEveryWalkInsteadOfPostingNothing)
{
    const std::string table =
        ctx().db().storeTable(dict::WRKTAB02_decl, ctx().workInstanceFor(dict::WRKTAB02_decl)).qualifiedName();
    for (const PassWalk walk : {PassWalk::Marked, PassWalk::KindAndIdentity, PassWalk::RowKey, PassWalk::SortString}) {
        addRow("LNT", "A", 1);
        ctx().db().exec("DROP TABLE " + table);
        EXPECT_THROW(runPostingPass(ctx(), pass(walk, MemberSkip::PostedRows)), ProcedureHalted)
            << static_cast<int>(walk);
    }
    EXPECT_TRUE(written_.empty());
    // Nor are the counts under the list taken for none.
    addRow("LNT", "A", 1);
    ctx().db().exec("DROP TABLE " + table);
    EXPECT_THROW(countRows(ctx(), "LNT"), ProcedureHalted);
}

// A row's animal deleted since the rows were compiled is the posting's to
// refuse; a read that fails otherwise ends it, logged with the caller's text.
TEST_F(BatchFrameTest, ARowsAnimalDeletedMeanwhileIsToldApartFromAReadThatFails)
{
    addAnimal(1, "EWE-1");
    TableManager a(ctx(), dict::ADATA01A::decl());
    auto& r = *static_cast<dict::ADAMD::Record*>(a.record());
    r.ANIMNUMB = 1;
    EXPECT_TRUE(readRowAnimal(a, dict::ADAMD::ANIMNUMBK, "BatchFrameTest", 4));
    EXPECT_EQ(clip(r.IDENNUMB), "EWE-1");
    a.clear();
    r.ANIMNUMB = 2;
    EXPECT_FALSE(readRowAnimal(a, dict::ADAMD::ANIMNUMBK, "BatchFrameTest", 4));
    EXPECT_EQ(r.ANIMNUMB, 0u);
    {
        test::RefusedRead refused(ctx(), dict::ADATA01A::decl());
        ASSERT_TRUE(refused.made());
        a.clear();
        r.ANIMNUMB = 1;
        EXPECT_THROW(readRowAnimal(a, dict::ADAMD::ANIMNUMBK, "BatchFrameTest", 4, "Unable to Read Master Animal record"),
                     ProcedureHalted);
    }
    auto log = ctx().access<dict::GDERRLOG>();
    log->setOrder(dict::GDERR::LOGDATETIMEK);
    dict::GDERR::Record last;
    while (log->next() == 0) last = log.rec();
    EXPECT_EQ(clip(last.MESSAGE), "Unable to Read Master Animal record");
    EXPECT_EQ(clip(last.TABLE), "ADATA01A");
}

TEST_F(BatchFrameTest, MarksNeverSelectRefusedOrPostedRows)
{
    const auto pending = addRow("LNT", "A1", 0);
    const auto refused = addRow("LNT", "A2", 0, kRefused, "reason");
    const auto posted = addRow("CNT", "C1", 0, kPosted);
    const auto cancel = addRow("CNT", "C2", 0);

    EXPECT_EQ(markRows(ctx(), "T", MarkCommand::SelectKind, "CNT"), 1u);
    EXPECT_EQ(row(cancel).SELECTED, 1);
    EXPECT_EQ(row(pending).SELECTED, 0);
    EXPECT_EQ(markRows(ctx(), "T", MarkCommand::SelectAll), 1u);
    EXPECT_EQ(row(pending).SELECTED, 1);
    EXPECT_EQ(row(refused).SELECTED, 0);
    EXPECT_EQ(row(posted).SELECTED, 0);
    const RowCounts lambs = countRows(ctx(), "LNT");
    EXPECT_EQ(lambs.rows, 2u);
    EXPECT_EQ(lambs.selected, 1u);
    EXPECT_EQ(countRows(ctx(), "CNT").posted, 1u);

    EXPECT_FALSE(toggleRow(ctx(), "T", refused));
    EXPECT_TRUE(toggleRow(ctx(), "T", pending));
    EXPECT_EQ(row(pending).SELECTED, 0);
    EXPECT_FALSE(markRow(ctx(), "T", posted, true));
    EXPECT_EQ(markRows(ctx(), "T", MarkCommand::DeselectAll), 1u);
    EXPECT_EQ(row(cancel).SELECTED, 0);
}

// Mark All, in the batch windows and in the notification windows, is one
// statement over the rows whose mark it changes: every row the command takes
// is marked and the rest left, its count those it changed, the table read
// not at all (on the data folder's store, where its statements are seen),
// and a change another writer makes to a row meanwhile kept.
TEST_F(BatchFrameTest, MarkAllIsOneStatementOverTheRowsItChanges)
{
    std::vector<std::int64_t> rowids;
    const auto kindOf = [](int i) { return std::string(i % 3 == 0 ? "CNT" : "LNT"); };
    for (int i = 0; i < 700; ++i)
        rowids.push_back(addRow(kindOf(i), "A" + std::to_string(i), i % 7 == 0 ? 1 : 0, i % 5 == 0 ? kPosted : kPending));
    // The rows of the kind whose mark the command changes, from the marks as stored.
    const auto changing = [&](const std::string& kind, bool on) {
        std::uint32_t n = 0;
        for (int i = 0; i < 700; ++i) {
            const bool taken = on ? i % 5 != 0 && (kind.empty() || kindOf(i) == kind) : true;
            n += taken && row(rowids[static_cast<std::size_t>(i)]).SELECTED != (on ? 1 : 0);
        }
        return n;
    };
    struct Case {
        const char* what;
        std::function<std::uint32_t()> mark;       // the rows it says it changed, where it says
        std::function<std::uint32_t()> changing;   // those it is to change, before it runs
        std::function<bool(int)> marks;            // whether row i ends marked
    };
    const Case cases[] = {
        {"the batch windows' Mark All", [&] { markAllRows(ctx(), true, "T"); return 0u; }, {},
         [](int) { return true; }},
        {"their Unmark All", [&] { markAllRows(ctx(), false, "T", GroupMarkSteps); return 0u; }, {},
         [](int) { return false; }},
        {"Select All", [&] { return markRows(ctx(), "T", MarkCommand::SelectAll); },
         [&] { return changing({}, true); }, [](int i) { return i % 5 != 0; }},
        {"Deselect All", [&] { return markRows(ctx(), "T", MarkCommand::DeselectAll); },
         [&] { return changing({}, false); }, [](int) { return false; }},
        {"Select of a kind", [&] { return markRows(ctx(), "T", MarkCommand::SelectKind, "CNT"); },
         [&] { return changing("CNT", true); }, [&](int i) { return i % 5 != 0 && kindOf(i) == "CNT"; }},
    };
    int changes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As the rows are marked, another writer names row 4.
        const std::string name = "changed ahead " + std::to_string(++changes);
        const std::string ahead = std::to_string(row(rowids[4]).INTNUMB);
        test::AnotherWriter other(ctx(), dict::WRKTAB02_decl, "NEW.INTNUMB <> " + ahead, "NAME = '" + name + "'",
                                  "INTNUMB = " + ahead);
        const std::uint32_t expected = c.changing ? c.changing() : 0;
        {
            test::TableReads reads(ctx(), dict::WRKTAB02_decl);
            test::TableReads writes(ctx(), dict::WRKTAB02_decl, "UPDATE");
            const std::uint32_t said = c.mark();
            if (c.changing) {
                EXPECT_EQ(said, expected);
            }
            if (reads.counting()) {
                EXPECT_EQ(reads.count(), 0);
            }
            if (writes.counting()) {
                EXPECT_EQ(writes.count(), 1);
            }
        }
        for (int i = 0; i < 700; ++i) {
            const WRK2::Record stored = row(rowids[static_cast<std::size_t>(i)]);
            EXPECT_EQ(stored.SELECTED, c.marks(i) ? 1 : 0) << i;
            EXPECT_EQ(clip(stored.IDENNUMB), "A" + std::to_string(i)) << i;
        }
        if (other.made()) {
            EXPECT_EQ(clip(row(rowids[4]).NAME), name);
        }
    }
}

// Mark All on a window's worker marks a block of rows at a time: stopped
// part way (the user's cancel) it takes back every mark it made, and run to
// its end it marks what the one statement does.
TEST_F(BatchFrameTest, MarkAllInBlocksStoppedPartWayLeavesEveryMarkAsItWas)
{
    std::vector<std::int64_t> rowids;
    for (int i = 0; i < 5000; ++i)
        rowids.push_back(addRow("LNT", "A" + std::to_string(i), i % 2, i % 5 == 0 ? kPosted : kPending));
    const auto marked = [&] {
        std::uint32_t n = 0;
        for (const std::int64_t id : rowids) n += row(id).SELECTED;
        return n;
    };
    const std::uint32_t before = marked();
    struct Cancelled {};
    const auto stopAtSecond = [](std::int64_t done, std::int64_t blocks) {
        EXPECT_GE(blocks, 3);
        if (done == 2) throw Cancelled{};
    };
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "select" : "deselect");
        EXPECT_THROW(markAllRows(ctx(), on, "T", BatchMarkSteps, stopAtSecond), Cancelled);
        EXPECT_EQ(marked(), before);
        EXPECT_THROW(markRows(ctx(), "T", on ? MarkCommand::SelectAll : MarkCommand::DeselectAll, {}, stopAtSecond),
                     Cancelled);
        EXPECT_EQ(marked(), before);
    }
    std::int64_t last = 0;
    EXPECT_EQ(markRows(ctx(), "T", MarkCommand::SelectAll, {}, [&](std::int64_t done, std::int64_t) { last = done; }),
              2000u);   // the pending rows (4,000) not marked yet
    EXPECT_GE(last, 3);
    for (std::size_t i = 0; i < rowids.size(); ++i) EXPECT_EQ(row(rowids[i]).SELECTED, i % 5 == 0 ? i % 2 : 1) << i;
}

// A mark its rows cannot take halts at the step of its window's Part, "Unable
// to Update Work Table record", with every row as it was.
TEST_F(BatchFrameTest, AMarkThatCannotBeWrittenHaltsAtItsWindowsStep)
{
    const auto lamb = addRow("LNT", "A1", 0);
    addRow("CNT", "C1", 1);
    struct Case {
        const char* what;
        std::function<void()> mark;
        int step;
    };
    const Case cases[] = {
        {"Mark All", [&] { markAllRows(ctx(), true, "T"); }, 2},
        {"Unmark All", [&] { markAllRows(ctx(), false, "T"); }, 5},
        {"a group batch's Select All", [&] { markAllRows(ctx(), true, "T", GroupMarkSteps); }, 5},
        {"its Deselect All", [&] { markAllRows(ctx(), false, "T", GroupMarkSteps); }, 8},
        {"Select All", [&] { markRows(ctx(), "T", MarkCommand::SelectAll); }, 4},
        {"Deselect All", [&] { markRows(ctx(), "T", MarkCommand::DeselectAll); }, 7},
        {"Select LNT", [&] { markRows(ctx(), "T", MarkCommand::SelectKind, "LNT"); }, 10},
        {"Select CNT", [&] { markRows(ctx(), "T", MarkCommand::SelectKind, "CNT"); }, 12},
    };
    test::RefusedWrite refused(ctx(), "UPDATE", dict::WRKTAB02_decl);
    ASSERT_TRUE(refused.made());
    // Select CNT finds its only row marked: one to change is made.
    addRow("CNT", "C2", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.mark(), ProcedureHalted);
        const std::vector<test::LoggedError> logged = test::loggedErrors(ctx());
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.back().position, c.step);
        EXPECT_EQ(logged.back().module, "T");
        EXPECT_EQ(logged.back().message, "Unable to Update Work Table record");
        EXPECT_EQ(row(lamb).SELECTED, 0);
    }
}

TEST_F(BatchFrameTest, TwoWindowsNeverShareRows)
{
    ErrorManager otherErrors(errors_.port());
    DataContext other(db(), otherErrors);
    addRow("LNT", "MINE", 0);
    const auto theirs = addRow(other, "LNT", "THEIRS", 0);
    EXPECT_EQ(markRows(ctx(), "T", MarkCommand::SelectAll), 1u);
    EXPECT_EQ(row(theirs, &other).SELECTED, 0);
    EXPECT_EQ(countRows(other, "LNT").rows, 1u);
    EXPECT_EQ(runPostingPass(other, pass(PassWalk::Marked, MemberSkip::PostedRows)).walked, 0u);
}

}  // namespace
}  // namespace vlk::batch
