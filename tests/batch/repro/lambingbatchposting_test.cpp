// The lambing batch's posting on a real data set: rows typed into the
// batch's work table and posted as the window's Post does.
#include "batch/repro/lambingbatchposting.h"

#include "common/animal/breedcomposition.h"

#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/HDATA06A.h"
#include "batch/lambingbatchfixture.h"
#include "batch/passrunners.h"
#include "reportengine/headlesshost.h"
#include "runtime/procedurehalted.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace vlk::test {
namespace {

using namespace vlk::batch;

// Runs lambing rows through a real posting and reads back what it left in the data set. A test
// prepares ewes, rams and breed shares, types rows into the work table and calls post, then
// compares the row's mark with the lamb, the lambing, the dam and the sire on file. The mark ties
// the tests together: 0 is a row not processed, 1 posted, 2 refused with its reasons and 3 posted
// with a warning. A test that changes settings_ must do so before post, which hands it over as it
// stands.
class LambingPostingTest : public LambingBatchTest {
protected:
    // The defaults stand for a completed window that is closing. Passing closing as false brings
    // the question put to the user first, and passing complete as false brings the refusal of an
    // unfinished window.
    LambingPosting post(bool closing = true, bool complete = true)
    {
        return PostLambings(ctx(), users(), settings_, closing, complete, "TESTER", port_, host_);
    }
    // Walks the whole lambing table in BNOTNUMBK order and keeps the rows of one dam. An empty
    // result therefore means that she has no lambing anywhere in the table, not that a keyed read
    // missed it.
    std::vector<dict::ADREP::Record> lambingsOf(std::uint32_t dam)
    {
        std::vector<dict::ADREP::Record> out;
        auto l = ctx().access<dict::ADCALF99>();
        l->setOrder(dict::ADREPZ::BNOTNUMBK);
        while (l->next() == 0)
            if (l.rec().ANIMNUMB == dam) out.push_back(l.rec());
        return out;
    }
    // Gathers the breed shares of one animal as text by breed code. The map sorts by code, so a
    // comparison with an expected map does not depend on the order in which the shares are stored.
    std::map<std::string, std::string> compositionOf(std::uint32_t animal)
    {
        std::map<std::string, std::string> out;
        auto c = ctx().access<dict::ADBCMP99>();
        c->clear();
        c.rec().ANIMNUMB = animal;
        // The range takes its value from the record, so ANIMNUMB has to be filled in before this
        // call.
        c->setRange(dict::ADBCPZ::ANIMNUMBBRDCODEK, 1);
        while (c->next() == 0) out[std::string(clip(c.rec().BRDCODE))] = common::percentText(c.rec().PERCENTAGE);
        return out;
    }
    // A Merino ewe pregnant by the Dorper ram, whose lamb is cross-bred.
    void crossBredDam(std::uint32_t number, const std::string& identity)
    {
        addDam(number, identity, "MER", kRam);
        composition(number, "MER", 100);
    }

    // Kept between the posts of one test, so a setting changed for one case still holds for the
    // next until it is set again.
    LambingPostSettings settings_;
    reports::HeadlessReportHost host_;
};

// The full path of one good row. The later tests check only what differs from it, so a field that
// the posting fills in for an ordinary lamb belongs here.
TEST_F(LambingPostingTest, ARowWritesTheLambItsLambingAndTheParentsInOneGo)
{
    // The lamb gets half of each parent's shares: Dorper (100 + 50) / 2 = 75 and Merino (0 + 50) /
    // 2 = 25, which is what the composition check below expects.
    composition(kRam, "DOP", 100);
    composition(kEwe, "DOP", 50);
    composition(kEwe, "MER", 50);
    animal(kEwe, [](dict::ADAMD::Record& r) { r.FAMILY = 12; });
    typeRow(kEwe, "LAMB-1");
    // Read before the posting, because the sire's count is compared as a rise of one and not as a
    // fixed number.
    const std::uint16_t ramProgeny = stored(kRam).NUMBPROG;

    EXPECT_EQ(post(), LambingPosting::Posted);

    const auto row = batchRow(kEwe);
    EXPECT_EQ(row.POSTED, 1);
    EXPECT_EQ(clip(row.Rejections), "");
    const auto lamb = animalByIdentity("LAMB-1");
    ASSERT_TRUE(lamb);
    EXPECT_EQ(lamb->HRDNUMB, 1);
    EXPECT_EQ(lamb->BRTDATE, lambDay());
    EXPECT_EQ(clip(lamb->BRDCODE), "DOP");
    EXPECT_EQ(lamb->FAMILY, 12u);
    EXPECT_EQ(lamb->NUMBSIBL, 1);
    EXPECT_EQ(lamb->REGSTATUS, codeNumber("REGC", "004")) << "a commercial lamb";
    EXPECT_EQ(lamb->INHRDSTATUS, codeNumber("CANC", "000"));
    EXPECT_EQ(lamb->HBSECTION, codeNumber("SECC", "999", "DOP"));
    EXPECT_EQ(clip(lamb->USERNAME), "TESTER");
    EXPECT_EQ(compositionOf(lamb->ANIMNUMB), (std::map<std::string, std::string>{{"DOP", "75"}, {"MER", "25"}}));
    auto pedigree = ctx().access<dict::ADATA01B>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = lamb->ANIMNUMB;
    // Asserted rather than expected, since the two checks after it read the fetched record and
    // would mean nothing without one.
    ASSERT_EQ(pedigree->fetch(dict::ADPED::ANIMNUMBK), 0);
    EXPECT_EQ(pedigree.rec().SIRENUMB, kRam);
    EXPECT_EQ(pedigree.rec().GDAMNUMB, kEwe);

    const auto lambings = lambingsOf(kEwe);
    ASSERT_EQ(lambings.size(), 1u);
    EXPECT_EQ(lambings[0].PROGNUMB, lamb->ANIMNUMB);
    EXPECT_EQ(lambings[0].CALFDATE, lambDay());
    // The ewe stood at lactation 2, so this lambing opens her third. The same number has to appear
    // on the lambing and on the dam, who is checked further down.
    EXPECT_EQ(lambings[0].LACTNUMB, 3);
    EXPECT_EQ(lambings[0].GESTATION, 147);
    EXPECT_EQ(lambings[0].DAMICP, lambDay() - Date::fromYmd(2024, 3, 20)) << "days since her last lambing";
    EXPECT_EQ(lambings[0].OESNUMB, kMating);
    EXPECT_EQ(clip(lambings[0].BNOTFLAG), "U");
    EXPECT_EQ(clip(lambings[0].PROGIDEN), "LAMB-1");

    const auto dam = stored(kEwe);
    EXPECT_EQ(dam.LACTNUMB, 3);
    EXPECT_EQ(dam.LASTCALFDATE, lambDay());
    // Lambing ends the pregnancy, so the status and the expected date must both go. A date left
    // behind would still announce a lamb already born.
    EXPECT_EQ(dam.PREGSTATUS, 0);
    EXPECT_TRUE(dam.EXPCALFDATE.isNull());
    EXPECT_EQ(stored(kRam).NUMBPROG, ramProgeny + 1);
    // The whole text is compared, tabs and carriage returns included. The four counts add up to
    // the number in the heading, here 0 + 1 + 0 + 0 = 1.
    EXPECT_EQ(port_.lastMessage().text,
              "There is 1 Lambing Records:-\r\rNot Processsed\t\t= 0\rPosted\t\t\t= 1\rPosted with Warning\t= 0\rNot "
              "Posted with Faults\t= 0");
    // The summary waits for the user, so the posting's transaction has to be over by the time it
    // is shown.
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
}

// Two passes over the same batch: the first refuses one row and posts the other, the second posts
// the corrected row and must leave the posted one alone.
TEST_F(LambingPostingTest, AFaultyRowKeepsItsReasonsAndIsPostedOnceCorrected)
{
    typeRow(kEwe, "LAMB-1");
    // Four codes are cleared at once to show that the checks go on after the first fault and
    // gather every reason for the row.
    changeRow(kEwe, [](dict::WRK9::Record& r) {
        r.GENNUMB = 0;
        r.COLNUMB = 0;
        r.CTYNUMB = 0;
        r.HORNUMB = 0;
    });
    addDam(30, "EWE-30", "DOP", kRam);
    typeRow(30, "LAMB-30");

    post();
    // The reasons stand in the order of the checks, joined by line breaks with none after the
    // last. The row and the error log must hold the same text.
    const std::string reasons =
        "The Gender Code is Compulsory\r\nThe Colour Code is Compulsory\r\nThe Country Code is Compulsory\r\nThe "
        "Horn/Poll Code is Compulsory";
    EXPECT_EQ(batchRow(kEwe).POSTED, 2);
    EXPECT_EQ(clip(batchRow(kEwe).Rejections), reasons);
    EXPECT_EQ(errorLog(kEwe), reasons);
    EXPECT_TRUE(lambingsOf(kEwe).empty());
    // A refused row leaves the dam at the lactation she had, so correcting the row later still
    // gives 3 and not 4.
    EXPECT_EQ(stored(kEwe).LACTNUMB, 2);
    EXPECT_EQ(batchRow(30).POSTED, 1);
    EXPECT_EQ(host_.procedure(), "PrintBatchLambingErrorLog");
    // A refused row still counts as unposted, because it is waiting to be corrected and posted
    // again.
    EXPECT_EQ(CountUnpostedLambings(ctx()), 1u);

    changeRow(kEwe, [&](dict::WRK9::Record& r) {
        const auto row = checked(kEwe);
        r.GENNUMB = codeNumber("GENC", "001");
        r.COLNUMB = row.COLNUMB;
        r.CTYNUMB = row.CTYNUMB;
        r.HORNUMB = row.HORNUMB;
    });
    post();
    EXPECT_EQ(batchRow(kEwe).POSTED, 1);
    // The reasons of the first pass must not outlive the correction, or the printed error log
    // would name a row that is now posted.
    EXPECT_EQ(errorLog(kEwe), "");
    EXPECT_EQ(lambingsOf(30).size(), 1u) << "a posted row is passed over";
    // The counts cover the rows of the table, not the work of the last pass: one row was posted by
    // each pass and both are counted.
    const LambingCounts counts = CountLambingRows(ctx());
    EXPECT_EQ(counts.posted, 2u);
    EXPECT_EQ(counts.all, 2u);
    EXPECT_EQ(CountUnpostedLambings(ctx()), 0u);
}

// The row has no lamb identity. The dam has lambed all the same, so her lactation moves on, while
// no animal is added for the lamb.
TEST_F(LambingPostingTest, ADiscardedLambGetsALambingButNoAnimal)
{
    typeRow(kEwe, "", "001", "003");
    // The total is compared because a lamb stored without an identity could not be looked up by
    // one.
    const auto before = ctx().access<dict::ADATA01A>()->recordCount();
    post();
    EXPECT_EQ(batchRow(kEwe).POSTED, 1);
    EXPECT_EQ(ctx().access<dict::ADATA01A>()->recordCount(), before);
    const auto lambings = lambingsOf(kEwe);
    ASSERT_EQ(lambings.size(), 1u);
    // Zero marks a lambing that has no animal of its own on file.
    EXPECT_EQ(lambings[0].PROGNUMB, 0u);
    EXPECT_EQ(stored(kEwe).LACTNUMB, 3);
}

// Gender 001 takes the dam's family 12 without the flag, while gender 002 takes it only when the
// flag is set and otherwise gets 0.
TEST_F(LambingPostingTest, OnlyAMaleLambAsTheBatchSaysJoinsTheDamsEweFamily)
{
    struct Case {
        const char* gender;
        bool maleFlag;
        std::uint32_t family;
    };
    std::uint32_t n = 40;
    for (const Case c : {Case{"001", false, 12}, Case{"002", false, 0}, Case{"002", true, 12}}) {
        SCOPED_TRACE(std::string(c.gender) + (c.maleFlag ? " flagged" : ""));
        n += 10;  // past the lamb the last case added
        addDam(n, "EWE-" + std::to_string(n), "DOP", kRam);
        animal(n, [](dict::ADAMD::Record& r) { r.FAMILY = 12; });
        typeRow(n, "LAMB-" + std::to_string(n), c.gender);
        // Set in every case, not only where it is true, so that no case inherits the flag of the
        // one before.
        settings_.maleLambsJoinEweFamily = c.maleFlag;
        post();
        EXPECT_EQ(batchRow(n).POSTED, 1);
        EXPECT_EQ(animalByIdentity("LAMB-" + std::to_string(n))->FAMILY, c.family);
    }
}

// Covers what only a first lambing does to the udder halves, and the group moves of dam and lamb,
// where a move to the group already held must leave no trace.
TEST_F(LambingPostingTest, TheDamsFirstLambingOpensHerUdderHalvesAndMovesHerGroups)
{
    // The last argument puts her at lactation 0, which makes the coming lambing her first.
    addDam(30, "EWE-30", "DOP", kRam, 0);
    // The two halves start with different states because only N is opened to A. The D half must
    // come through unchanged.
    animal(30, [](dict::ADAMD::Record& r) {
        r.RFQSTATUS = "N";
        r.LFQSTATUS = "D";
        r.PRODNUMB = 8;
    });
    auto g = ctx().access<dict::HDATA06A>();
    for (const std::uint32_t group : {8u, 9u}) {
        g->clear();
        g.rec().GROUPNUMB = group;
        g.rec().GROUPCODE = "PG" + std::to_string(group);
        ASSERT_EQ(g->insert(), 0);
    }
    defaults_.damProduction = 8;  // her own group: no move
    defaults_.progenyProduction = 9;
    typeRow(30, "LAMB-30");
    post();
    EXPECT_EQ(batchRow(30).POSTED, 1);
    const auto dam = stored(30);
    EXPECT_EQ(clip(dam.RFQSTATUS), "A");
    EXPECT_EQ(clip(dam.LFQSTATUS), "D");
    // No date is written for a move that did not take place: group 8 is both where she is and
    // where the batch would send her.
    EXPECT_TRUE(dam.PGDATE.isNull());
    const auto lamb = *animalByIdentity("LAMB-30");
    EXPECT_EQ(lamb.PRODNUMB, 9u);
    EXPECT_EQ(lamb.PGDATE, lambDay());
    auto h = ctx().access<dict::ADATA01E>();
    h->setPhysicalOrder();
    std::vector<std::uint32_t> moved;
    while (h->next() == 0) moved.push_back(h.rec().ANIMNUMB);
    // One history row is expected, the lamb's move into group 9. A row for the dam would mean that
    // her unchanged group was recorded as a move.
    EXPECT_EQ(moved, (std::vector<std::uint32_t>{lamb.ANIMNUMB}));
}

// Only recommendations of type N dated before the lambing go. The N dated a day after it concerns
// a later mating and stays, and type F stays because its own removal was not asked for.
TEST_F(LambingPostingTest, TheSireRecommendationsGoAsTheBatchSays)
{
    auto rec = ctx().access<dict::ADREP03A>();
    for (const auto& [type, date] : {std::pair{"N", lambDay().addDays(-30)}, std::pair{"N", lambDay().addDays(1)},
                                     std::pair{"F", lambDay().addDays(-30)}}) {
        rec->clear();
        rec.rec().ANIMNUMB = kEwe;
        rec.rec().RECOTYPE = type;
        rec.rec().RECODATE = date;
        ASSERT_EQ(rec->insert(), 0);
    }
    settings_.clearNormalRecommendations = true;
    typeRow(kEwe, "LAMB-1");
    post();
    std::vector<std::string> left;
    rec->setPhysicalOrder();
    while (rec->next() == 0)
        left.push_back(std::string(clip(rec.rec().RECOTYPE)) + std::to_string(rec.rec().RECODATE.count()));
    // Type and day number are joined into one string so that both surviving N and F rows can be
    // told from the one removed, which shares its type with one and its date with the other.
    EXPECT_EQ(left, (std::vector<std::string>{"N" + std::to_string(lambDay().addDays(1).count()),
                                              "F" + std::to_string(lambDay().addDays(-30).count())}));
}

TEST_F(LambingPostingTest, ACrossBredLambAtItsDominantBreedsPureShareIsPostedWithAWarning)
{
    // Sire half Merino: the lamb is 75 % Merino, the flock's pure-bred share.
    composition(kRam, "DOP", 50);
    composition(kRam, "MER", 50);
    // Half of the sire's 50 and half of the dam's 100 make 25 + 50 = 75 per cent Merino.
    crossBredDam(30, "EWE-30");
    typeRow(30, "LAMB-30");
    post();
    // Mark 3 is still a posting. The warning is for the user to read and does not hold the row
    // back.
    EXPECT_EQ(batchRow(30).POSTED, 3);
    const std::string warning = warningLog(30);
    // Searching backwards from position 0 can only match at the very start, so this checks how the
    // warning begins and leaves the rest of the log open.
    EXPECT_EQ(warning.rfind("LAMB-30 is 75% Merino and the Minimum Required Pure Bred Percentage is 75.\r\n", 0), 0u)
        << warning;
    EXPECT_EQ(host_.procedure(), "PrintBatchLambingWarnLog");

    // One below the share: no warning.
    params(2, [](dict::HDHBT::Record& p) { p.PBPERCENTAGE = Decimal::fromUnits(751, 1); });
    crossBredDam(40, "EWE-40");
    typeRow(40, "LAMB-40");
    post();
    // The required share is now 75.1 and the lamb is again 75, so it falls short and gets no
    // warning. At exactly 75 it did, so the limit itself counts.
    EXPECT_EQ(batchRow(40).POSTED, 1);
    EXPECT_EQ(warningLog(40), "");
}

TEST_F(LambingPostingTest, ACrossBredLambWhoseDominantBreedTheFlockDoesNotKeepRefusesOnlyItsRow)
{
    // Flock 2 keeps cross-bred sheep and Dorpers, not Merinos.
    addBreed(5, 2, "SXS");
    defaults_.flock = 2;
    composition(kRam, "DOP", 50);
    composition(kRam, "MER", 50);
    // The lamb is 75 per cent Merino again, but in flock 2 no parameter record exists for that
    // breed, so the dominant breed cannot be judged.
    crossBredDam(30, "EWE-30");
    typeRow(30, "LAMB-30");
    addDam(31, "EWE-31", "DOP", kRam);
    typeRow(31, "LAMB-31");
    // A copy taken before the pass, against which the refused dam is compared afterwards.
    const auto damBefore = stored(30);

    // A missing parameter record is a reason to refuse the row, not to halt. If it threw, the good
    // row 31 would be lost with it.
    EXPECT_NO_THROW(post());
    EXPECT_EQ(batchRow(30).POSTED, 2);
    EXPECT_EQ(clip(batchRow(30).Rejections),
              "Unable to Find a Flock (2)/Breed (MER) Parameter Record for the Dominant Breed of the Progeny");
    EXPECT_FALSE(animalByIdentity("LAMB-30"));
    EXPECT_TRUE(lambingsOf(30).empty());
    EXPECT_EQ(stored(30).LACTNUMB, damBefore.LACTNUMB);
    EXPECT_EQ(batchRow(31).POSTED, 1);
}

// A dam, or her row's sire, another station deleted after her row was typed
// refuses that row as deleted; the others are posted.
TEST_F(LambingPostingTest, ADamOrSireDeletedSinceTheRowWasTypedRefusesOnlyItsRow)
{
    constexpr std::uint32_t kOtherRam = 22;
    addSheep(kOtherRam, 1, "DOP", "RAM-22", "002");
    addDam(30, "EWE-30", "DOP", kRam);
    addDam(31, "EWE-31", "DOP", kOtherRam);
    typeRow(kEwe, "LAMB-1");
    typeRow(30, "LAMB-30");
    typeRow(31, "LAMB-31");
    // The two deletions hit different rows: 30 is a dam herself, while the ram is the sire of ewe
    // 31's row. Both come after the typing, when the rows already hold their numbers.
    for (const std::uint32_t gone : {30u, kOtherRam}) {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = gone;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        ASSERT_EQ(a->remove(), 0);
    }

    EXPECT_EQ(post(), LambingPosting::Posted);

    EXPECT_EQ(batchRow(kEwe).POSTED, 1);
    EXPECT_TRUE(animalByIdentity("LAMB-1"));
    for (const std::uint32_t dam : {30u, 31u}) {
        SCOPED_TRACE(dam);
        const auto row = batchRow(dam);
        EXPECT_EQ(row.POSTED, 2);
        EXPECT_EQ(clip(row.Rejections), RecordDeletedText);
        EXPECT_TRUE(lambingsOf(dam).empty());
    }
    EXPECT_FALSE(animalByIdentity("LAMB-30"));
    EXPECT_FALSE(animalByIdentity("LAMB-31"));
    // Ewe 31 still exists, and since her row was refused she must still be pregnant.
    EXPECT_EQ(stored(31).PREGSTATUS, 1);
}

// The posting is one write scope: a failure in a row takes back the rows
// before it too, so the batch stands as it did before the Post.
TEST_F(LambingPostingTest, AFailureInARowTakesBackTheWholePass)
{
    addDam(30, "EWE-30", "DOP", kRam);
    typeRow(kEwe, "LAMB-1");
    typeRow(30, "LAMB-30");
    // The condition catches ewe 30 alone, so the row of the other ewe can be written before the
    // pass fails.
    refuseInsertsInto("ADREP01A", "NEW.ANIMNUMB = 30");
    EXPECT_THROW(post(), ProcedureHalted);
    for (const std::uint32_t dam : {kEwe, 30u}) {
        // Both rows go back to 0 and not to 2: a failed write is no fault of the row and leaves no
        // refusal on it.
        EXPECT_EQ(batchRow(dam).POSTED, 0) << dam;
        EXPECT_TRUE(lambingsOf(dam).empty()) << dam;
        EXPECT_EQ(stored(dam).PREGSTATUS, 1) << dam;
    }
    EXPECT_FALSE(animalByIdentity("LAMB-1"));
    EXPECT_FALSE(animalByIdentity("LAMB-30"));
    EXPECT_EQ(stored(30).LACTNUMB, 1);
}

// A pass stopped part way, by the user's cancel thrown from its step or by
// any other failure there, leaves every row, log and record as it was; run
// through a runner that says it was stopped, the posting tells nothing.
// The next whole pass posts the rows, a step once a row read.
TEST_F(LambingPostingTest, APassStoppedPartWayLeavesEveryRecordAsItWas)
{
    addDam(30, "EWE-30", "DOP", kRam);
    addDam(31, "EWE-31", "DOP", kRam);
    typeRow(kEwe, "LAMB-1");
    typeRow(30, "LAMB-30");
    // The first posting has to leave one row posted and one refused, so that the stopped passes
    // meet a batch with all three marks once ewe 31 is added.
    changeRow(30, [](dict::WRK9::Record& r) { r.GENNUMB = 0; });
    EXPECT_EQ(post(), LambingPosting::Posted);
    ASSERT_EQ(batchRow(30).POSTED, 2);
    const std::string reasons(clip(batchRow(30).Rejections));
    const std::string logged = errorLog(30);
    // With an empty log the later comparisons would hold even if a stopped pass had wiped it.
    ASSERT_FALSE(logged.empty());
    changeRow(30, [this](dict::WRK9::Record& r) { r.GENNUMB = codeNumber("GENC", "001"); });
    typeRow(31, "LAMB-31");
    // Taken after the first posting, so LAMB-1 is already in both numbers and only later lambs can
    // change them.
    const std::uint16_t ramProgeny = stored(kRam).NUMBPROG;
    const std::int64_t animals = ctx().access<dict::ADATA01A>()->recordCount();

    // Run after every stopped pass. Ewe 30 is the telling one: her row has been corrected but must
    // still carry the old mark, reasons and log, because no pass has finished since.
    const auto untouched = [&] {
        EXPECT_EQ(batchRow(kEwe).POSTED, 1);
        EXPECT_EQ(batchRow(30).POSTED, 2);
        EXPECT_EQ(clip(batchRow(30).Rejections), reasons);
        EXPECT_EQ(errorLog(30), logged);
        EXPECT_EQ(batchRow(31).POSTED, 0);
        for (const std::uint32_t dam : {30u, 31u}) {
            EXPECT_TRUE(lambingsOf(dam).empty()) << dam;
            EXPECT_EQ(stored(dam).LACTNUMB, 1) << dam;
            EXPECT_EQ(stored(dam).PREGSTATUS, 1) << dam;
        }
        EXPECT_EQ(stored(kRam).NUMBPROG, ramProgeny);
        EXPECT_EQ(ctx().access<dict::ADATA01A>()->recordCount(), animals);
    };
    // Stopped at the third row read: of the two before it, one was posted
    // inside the pass.
    const std::function<void()> stops[] = {[] { throw WorkCancelled{}; },
                                           [] { throw std::runtime_error("the worker failed"); }};
    for (const auto& stop : stops) {
        int steps = 0;
        // The pass is called directly here, so whatever the step throws comes out to the caller.
        // PostLambings further down turns a stop into a result instead.
        EXPECT_ANY_THROW(postLambingPass(ctx(), settings_, "TESTER", [&] {
            if (++steps == 3) stop();
        }));
        // Exactly three shows that no row was read after the step threw.
        EXPECT_EQ(steps, 3);
        untouched();
    }
    const std::size_t told = port_.messages().size();
    vlk::test::StepCountingRunner stopping{ctx(), 1};
    EXPECT_EQ(PostLambings(ctx(), users(), settings_, true, true, "TESTER", port_, host_, stopping.runner()),
              LambingPosting::Stopped);
    EXPECT_EQ(port_.messages().size(), told) << "nothing told of a pass stopped";
    untouched();

    vlk::test::StepCountingRunner whole{ctx()};
    EXPECT_EQ(PostLambings(ctx(), users(), settings_, true, true, "TESTER", port_, host_, whole.runner()),
              LambingPosting::Posted);
    // The steps count rows read, not rows posted: the row already posted takes one too, which
    // makes 1 + 2 = 3.
    EXPECT_EQ(whole.steps, 3);
    EXPECT_EQ(batchRow(30).POSTED, 1);
    EXPECT_EQ(batchRow(31).POSTED, 1);
    EXPECT_TRUE(errorLog(30).empty());
    // LAMB-30 and the lamb of ewe 31 each add one, and the stopped passes added nothing.
    EXPECT_EQ(stored(kRam).NUMBPROG, ramProgeny + 2);
    EXPECT_EQ(port_.lastMessage().caption, "Information...");
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
}

TEST_F(LambingPostingTest, ThePostingAsksFirstAndAnIncompleteWindowPostsNothing)
{
    typeRow(kEwe, "LAMB-1");
    // The answer has to be waiting before post is called, since the question is asked inside it.
    port_.answer(Button::No);
    EXPECT_EQ(post(false), LambingPosting::Declined);
    EXPECT_EQ(port_.lastMessage().text, "Are you Satisfied that you have Recorded all the Lambing Transactions?");
    EXPECT_EQ(post(true, false), LambingPosting::Incomplete);
    EXPECT_EQ(port_.lastMessage().text,
              "There is Compulsory Fields that were not Completed!\r\rConsequently, the Lambings were NOT Posted!");
    // Neither way out may touch the row. It stays at 0, so a later Post can still take it.
    EXPECT_EQ(batchRow(kEwe).POSTED, 0);
    EXPECT_TRUE(lambingsOf(kEwe).empty());
}

}  // namespace
}  // namespace vlk::test
