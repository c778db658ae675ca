// Relation rules, checks and walks on the fixture tables:
// TST04A -(clear)-> TST01A -(cascade)-> TST02A -(cascade update, restrict delete)-> TST03A,
// and the alias ZTST01AA -(restrict update, restrict delete)-> TST04A.
#include <optional>
#include <string>

#include "enginetest.h"
#include "runtime/relationmanager.h"
#include "runtime/writescope.h"
#include "support/refusedread.h"
#include "support/refusedwrite.h"
#include "testdict/generated/tables.h"

namespace vlk::test {
namespace {

using namespace vlk::testdict;

class RelationsTest : public EngineTest {
protected:
    void addParent(std::uint32_t numb, const std::string& code, const std::string& group = "")
    {
        auto p = ctx().access<TST01A>();
        p->clear();
        p.rec().NUMB = numb;
        p.rec().CODE = code;
        p.rec().KIND = "A";
        p.rec().GRPCODE = group;
        ASSERT_EQ(p->insert(), 0);
    }
    void addChild(std::uint32_t numb, std::uint16_t seq, std::int32_t amount = 0)
    {
        auto c = ctx().access<TST02A>();
        c->clear();
        c.rec().NUMB = numb;
        c.rec().SEQ = seq;
        c.rec().AMOUNT = amount;
        ASSERT_EQ(c->insert(), 0);
    }
    void addGrandchild(std::uint32_t numb, std::uint16_t seq, std::uint16_t line)
    {
        auto g = ctx().access<TST03A>();
        g->clear();
        g.rec().NUMB = numb;
        g.rec().SEQ = seq;
        g.rec().LINE = line;
        ASSERT_EQ(g->insert(), 0);
    }
    int fetchParent(std::uint32_t numb)
    {
        auto p = ctx().access<TST01A>();
        p.rec().NUMB = numb;
        return p->fetch(TSTA::NUMBK);
    }
};

TEST_F(RelationsTest, ARestrictThreeLevelsDownLeavesEveryTableAsItWas)
{
    addParent(1, "ONE");
    addChild(1, 1);
    addChild(1, 2);
    addGrandchild(1, 2, 1);
    ASSERT_EQ(fetchParent(1), 0);
    EXPECT_EQ(ctx().relate<TST01A>().remove(), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, "This record is referenced from the file TST03A. This record cannot be "
                                        "deleted while these references exist.");
    EXPECT_EQ(count("TST01A"), 1);
    EXPECT_EQ(count("TST02A"), 2);
    EXPECT_EQ(count("TST03A"), 1);

    // Without the grandchild the delete cascades through every child.
    auto g = ctx().access<TST03A>();
    g->setOrder(TSTC::NUMBSEQLINEK);
    ASSERT_EQ(g->next(), 0);
    ASSERT_EQ(g->remove(), 0);
    ASSERT_EQ(fetchParent(1), 0);
    EXPECT_EQ(ctx().relate<TST01A>().remove(), 0);
    EXPECT_EQ(count("TST01A"), 0);
    EXPECT_EQ(count("TST02A"), 0);
}

TEST_F(RelationsTest, ACascadeRewritesEveryChildAndGrandchild)
{
    addParent(1, "ONE");
    addParent(2, "TWO");
    addChild(1, 1);
    addChild(1, 2);
    addChild(2, 1);
    addGrandchild(1, 2, 1);
    addGrandchild(1, 2, 2);
    auto c = ctx().access<TST02A>();
    c.rec().NUMB = 2;   // the caller's own child buffer, which the cascade must not disturb
    c.rec().SEQ = 1;
    ASSERT_EQ(c->fetch(TSTB::NUMBSEQK), 0);

    ASSERT_EQ(fetchParent(1), 0);
    ctx().access<TST01A>().rec().NUMB = 10;
    ASSERT_EQ(ctx().relate<TST01A>().update(), 0);
    EXPECT_EQ(c.rec().NUMB, 2u);

    auto children = otherContext();
    auto cc = children->access<TST02A>();
    cc.rec().NUMB = 10;
    cc->setRange(TSTB::NUMBSEQK, 1);
    int n = 0;
    while (cc->next() == 0) ++n;
    EXPECT_EQ(n, 2);
    auto gg = children->access<TST03A>();
    gg.rec().NUMB = 10;
    gg->setRange(TSTC::NUMBSEQLINEK, 1);
    n = 0;
    while (gg->next() == 0) ++n;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(count("TST02A WHERE NUMB = 1"), 0);
}

TEST_F(RelationsTest, ARestrictedUpdateResetsTheLinkingFields)
{
    addParent(1, "ONE");
    addChild(1, 1);
    addGrandchild(1, 1, 1);
    auto c = ctx().access<TST02A>();
    c.rec().NUMB = 1;
    c.rec().SEQ = 1;
    ASSERT_EQ(c->fetch(TSTB::NUMBSEQK), 0);
    // TST02A -> TST03A cascades on update, so renumbering the child works...
    c.rec().SEQ = 5;
    ASSERT_EQ(ctx().relate<TST02A>().update(), 0);
    EXPECT_EQ(count("TST03A WHERE SEQ = 5"), 1);

    // ...while the alias ZTST01AA restricts updates of owners that TST04A holds.
    auto code = ctx().access<TST04A>();
    code->clear();
    code.rec().GRPCODE = "G1";
    code.rec().OWNER = 1;
    ASSERT_EQ(code->insert(), 0);
    auto owner = ctx().access<ZTST01AA>();
    owner.rec().NUMB = 1;
    ASSERT_EQ(owner->fetch(TSTAZ::NUMBK), 0);
    owner.rec().NUMB = 9;
    owner.rec().CODE = "CHANGED";
    EXPECT_EQ(ctx().relate<ZTST01AA>().update(), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().caption, "Referential Integrity Update Error");
    EXPECT_EQ(owner.rec().NUMB, 1u);   // the linking field is back; other changes stay in the buffer
    EXPECT_EQ(owner.rec().CODE, "CHANGED");
    EXPECT_EQ(count("TST01A WHERE NUMB = 1 AND CODE = 'ONE'"), 1);

    // The main table's own relations do not include the alias's.
    ASSERT_EQ(fetchParent(1), 0);
    ctx().access<TST01A>().rec().NUMB = 9;
    EXPECT_EQ(ctx().relate<TST01A>().update(), 0);
    EXPECT_EQ(count("TST04A WHERE OWNER = 1"), 1);
}

TEST_F(RelationsTest, AnAliasFailsWithItsTablesMessagesAndAFailedDeleteSaysWhyBeforeAsking)
{
    addParent(1, "ONE");
    // Writes of the table fail as a damaged database would make them fail
    // (on a server, as its trigger refuses them).
    std::optional<RefusedWrite> noDelete;
    std::optional<RefusedWrite> noUpdate;
    if (onServer()) {
        noDelete.emplace(db(), "DELETE", "TST01A");
        noUpdate.emplace(db(), "UPDATE", "TST01A");
        ASSERT_TRUE(noDelete->made() && noUpdate->made());
    } else {
        ASSERT_EQ(db().exec("CREATE TEMP TRIGGER nodelete BEFORE DELETE ON TST01A BEGIN INSERT INTO gone VALUES (1); "
                            "END; CREATE TEMP TRIGGER noupdate BEFORE UPDATE ON TST01A BEGIN INSERT INTO gone VALUES "
                            "(1); END"),
                  0);
    }
    auto owner = ctx().access<ZTST01AA>();
    owner.rec().NUMB = 1;
    ASSERT_EQ(owner->fetch(TSTAZ::NUMBK), 0);
    // The store's own words of the failure stand between the brackets.
    const std::string cause = onServer() ? "refused" : "no such table: gone";
    const auto said = [&](const std::string& text, const std::string& before, const std::string& after) {
        return text.starts_with(before) && text.ends_with(after) && text.find(cause) != std::string::npos;
    };

    owner.rec().CODE = "CHANGED";
    EXPECT_NE(ctx().relate<ZTST01AA>().update(), 0);
    EXPECT_EQ(port_.lastMessage().caption, "Record Update Error");
    EXPECT_TRUE(said(port_.lastMessage().text, "Error: (", ") attempting to change a record in TST01A."))
        << port_.lastMessage().text;

    // Asked again once, then given up.
    port_.clear();
    port_.answer(Button::Yes);
    port_.answer(Button::No);
    EXPECT_NE(ctx().relate<ZTST01AA>().remove(false), 0);
    const auto& shown = port_.messages();
    const std::string again = "An error was experienced deleting this record. Do you want to try to delete it again?";
    ASSERT_EQ(shown.size(), 4u);
    for (std::size_t i = 0; i < shown.size(); i += 2) {
        EXPECT_EQ(shown[i].caption, "Data Access Error");
        EXPECT_TRUE(said(shown[i].text, "Error: (", ") accessing TST01A.")) << shown[i].text;
        EXPECT_EQ(shown[i + 1].caption, "Record Delete Error");
        EXPECT_EQ(shown[i + 1].text, again);
    }
    EXPECT_EQ(count("TST01A"), 1);
}

// A delete that cannot read a related table is refused naming that table and
// saying a read failed, never the table being deleted from as if its write had.
TEST_F(RelationsTest, ADeleteWhoseRelatedReadFailsNamesThatTableAsARead)
{
    addParent(1, "ONE");
    auto owner = ctx().access<ZTST01AA>();
    owner.rec().NUMB = 1;
    ASSERT_EQ(owner->fetch(TSTAZ::NUMBK), 0);
    RefusedRead refused(ctx(), TST04A::decl());
    ASSERT_TRUE(refused.made());
    port_.answer(Button::No);
    EXPECT_NE(ctx().relate<ZTST01AA>().remove(false), 0);
    ASSERT_EQ(port_.messages().size(), 2u);
    const std::string text = port_.messages().front().text;
    EXPECT_TRUE(text.starts_with("Error: (a read failed: ")) << text;
    EXPECT_TRUE(text.ends_with(") accessing TST04A.")) << text;
    refused.lift();
    EXPECT_EQ(count("TST01A"), 1);
}

TEST_F(RelationsTest, ClearRulesBlankTheChildren)
{
    auto code = ctx().access<TST04A>();
    code->clear();
    code.rec().GRPCODE = "G1";
    ASSERT_EQ(code->insert(), 0);
    addParent(1, "ONE", "G1");
    addParent(2, "TWO", "G1");
    code.rec().GRPCODE = "G2";
    ASSERT_EQ(ctx().relate<TST04A>().update(), 0);
    EXPECT_EQ(count("TST01A WHERE GRPCODE = ''"), 2);

    addParent(3, "THREE", "G2");
    ASSERT_EQ(ctx().relate<TST04A>().remove(), 0);
    EXPECT_EQ(count("prg.TST04A"), 0);
    EXPECT_EQ(count("TST01A WHERE GRPCODE = ''"), 3);
}

TEST_F(RelationsTest, ChecksOfEveryKind)
{
    addParent(1, "ONE");
    addChild(1, 4);
    auto c = ctx().access<TST02A>();
    const int amount = TSTB::AMOUNT.index + 1;
    for (std::int32_t v : {-100, 0, 100}) {
        c.rec().AMOUNT = v;
        EXPECT_EQ(c->validateField(amount, false), 0) << v;
    }
    c.rec().AMOUNT = 101;
    EXPECT_EQ(c->validateField(amount, true), 5);
    EXPECT_EQ(port_.lastMessage().caption, "Range Error");
    EXPECT_EQ(port_.lastMessage().text, "The value of Amount must be in range -100 .. 100.");

    auto g = ctx().access<TST03A>();
    g.rec().QTY = 366;
    EXPECT_EQ(g->validateField(TSTC::QTY.index + 1, false), 0);
    g.rec().QTY = 367;
    EXPECT_EQ(g->validateField(TSTC::QTY.index + 1, true), 5);
    EXPECT_EQ(port_.lastMessage().text, "The value of Quantity must be lower than 366.");

    // The pair (NUMB, SEQ) is looked up together.
    g.rec().NUMB = 1;
    g.rec().SEQ = 4;
    EXPECT_EQ(g->validateField(TSTC::SEQ.index + 1, false), 0);
    g.rec().SEQ = 5;
    EXPECT_EQ(g->validateField(TSTC::SEQ.index + 1, false), 5);
    EXPECT_EQ(g->validateRecord(true), 5);
    EXPECT_EQ(port_.lastMessage().text, "The value of Sequence must be found in the TST02A file.");
}

TEST_F(RelationsTest, OptionalAndDescendingKeys)
{
    auto p = ctx().access<TST01A>();
    const std::pair<const char*, int> rows[] = {{"A", 100}, {"A", 300}, {"", 0}, {"B", 200}};
    std::uint32_t n = 0;
    for (const auto& [kind, stamp] : rows) {
        p->clear();
        p.rec().NUMB = ++n;
        p.rec().CODE = "C" + std::to_string(n);
        p.rec().KIND = kind;
        p.rec().STAMP = Date(stamp);
        ASSERT_EQ(p->insert(), 0);
    }
    // Kind ascending, stamp descending; the blank record is not in the key.
    p->setOrder(TSTA::KINDSTAMPK);
    std::string seen;
    while (p->next() == 0) seen += p.rec().KIND + std::to_string(p.rec().STAMP.count()) + " ";
    EXPECT_EQ(seen, "A300 A100 B200 ");
    p.rec().KIND = "A";
    p.rec().STAMP = Date(200);
    p->setPosition(TSTA::KINDSTAMPK);
    ASSERT_EQ(p->next(), 0);
    EXPECT_EQ(p.rec().STAMP.count(), 100);
    ASSERT_EQ(p->previous(), 0);
    EXPECT_EQ(p.rec().STAMP.count(), 300);
}

TEST_F(RelationsTest, AutoNumberedKeysTakeTheHighestPlusOne)
{
    auto w = ctx().access<TST05A>();
    for (int i = 0; i < 3; ++i) {
        w->clear();
        w.rec().TOTAL = Decimal::fromInt(i);
        ASSERT_EQ(w->insert(), 0);
        EXPECT_EQ(w.rec().ID, static_cast<std::uint32_t>(i + 1));
    }
    // Numbers are taken inside the transaction of the caller.
    WriteScope tx(db());
    w->clear();
    ASSERT_EQ(w->insert(), 0);
    EXPECT_EQ(w.rec().ID, 4u);
    tx.rollback();
    w->clear();
    ASSERT_EQ(w->insert(), 0);
    EXPECT_EQ(w.rec().ID, 4u);
}

TEST_F(RelationsTest, ATableFirstTouchedInsideARolledBackChangeIsStillThereAfterwards)
{
    // The delete looks for children in TST02A for the first time inside the
    // caller's transaction, which the caller then rolls back.
    addParent(1, "ONE");
    ASSERT_EQ(fetchParent(1), 0);
    WriteScope tx(db());
    ASSERT_EQ(ctx().relate<TST01A>().remove(), 0);
    tx.rollback();
    EXPECT_EQ(count("TST01A"), 1);
    addChild(1, 1);
    EXPECT_EQ(count("TST02A"), 1);
}

TEST_F(RelationsTest, ContextsHaveTheirOwnBuffersAndCreateOnlyWhatTheyUse)
{
    addParent(1, "ONE");
    auto other = otherContext();
    auto mine = ctx().access<TST01A>();
    auto theirs = other->access<TST01A>();
    theirs.rec().NUMB = 1;
    ASSERT_EQ(theirs->fetch(TSTA::NUMBK), 0);
    mine->clear();
    EXPECT_EQ(theirs.rec().CODE, "ONE");
    EXPECT_EQ(mine.rec().CODE, "");
    // On the data folder's store a table is made as it is first used.
    if (!onServer()) {
        EXPECT_EQ(count("sqlite_master WHERE name = 'TST03A'"), 0);
    }

    // The request protocol's variables are each context's own.
    ctx().GLOBALREQUEST = Request::Change;
    EXPECT_EQ(other->GLOBALREQUEST, Request::None);
    EXPECT_EQ(other->GLOBALRESPONSE, Response::None);
    EXPECT_EQ(other->VCRREQUEST, 0);
}

TEST_F(RelationsTest, EachWindowFillsItsOwnWorkTable)
{
    auto rows = [](DataContext& c) {
        auto w = c.access<TST05A>();
        w->setOrder(TSTE::IDK);
        int n = 0;
        while (w->next() == 0) ++n;
        return n;
    };
    auto add = [](DataContext& c, int n) {
        auto w = c.access<TST05A>();
        for (int i = 0; i < n; ++i) {
            w->clear();
            ASSERT_EQ(w->insert(), 0);
        }
    };
    auto one = otherContext();
    auto two = otherContext();
    add(*one, 2);
    add(*two, 3);
    EXPECT_EQ(rows(*one), 2);
    EXPECT_EQ(rows(*two), 3);

    // A report called by the first window reads the first window's list.
    auto report = otherContext();
    report->shareWorkTablesWith(*one);
    EXPECT_EQ(rows(*report), 2);
    report.reset();
    EXPECT_EQ(rows(*one), 2);   // the report does not take the caller's list with it

    // Lists kept in step between windows are the run's shared ones.
    DataContext shared1(db(), errors_, WorkTables::Shared);
    DataContext shared2(db(), errors_, WorkTables::Shared);
    add(shared1, 1);
    EXPECT_EQ(rows(shared2), 1);
    two->useSharedWorkTable(TST05A::decl());
    EXPECT_EQ(rows(*two), 1);

    // A closed window's own list goes with it.
    one.reset();
    const auto copies =
        onServer() ? db().query("SELECT COUNT(*) FROM pg_tables WHERE schemaname = $1 AND tablename LIKE 'TST05A\\_%'",
                                {"vlk_work_" + std::to_string(workRun_)})
                   : db().query("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name GLOB 'TST05A_*'");
    ASSERT_TRUE(copies && !copies->empty()) << db().errorText();
    EXPECT_EQ(copies->front().front(), SqlValue(std::int64_t{1}));   // the second window's
}

}  // namespace
}  // namespace vlk::test
