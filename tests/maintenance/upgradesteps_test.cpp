// The version upgrade's steps on a real data set: the mortality user codes,
// the breed codes (a pair all or nothing, even when the process is killed
// inside it), the progeny counts, semen usage, tattoo numbers, birth
// siblings and the redundant tables; every step a second time writes nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/flockfixture.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "maintenance/animaldata.h"
#include "maintenance/breedcodes.h"
#include "maintenance/mortalitycodes.h"
#include "maintenance/versionupgrade.h"
#include "runtime/procedurehalted.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"
#include "support/animalrows.h"
#include "support/refusedwrite.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::maintenance;

// What the progress window was told, as one line per text.
class RecordingProgress : public UpgradeProgress {
public:
    void heading(std::string_view) override {}
    void text(std::string_view t) override
    {
        // An empty text is not recorded, so front() and size() on texts speak of captions alone.
        if (!t.empty()) texts.emplace_back(t);
    }
    void bound(std::uint32_t b) override { bounds.push_back(b); }
    void value(std::uint32_t v) override { highest = std::max(highest, v); }
    std::vector<std::string> texts;
    std::vector<std::uint32_t> bounds;
    std::uint32_t highest = 0;
};

// The tests hand step() to one upgrade step at a time and then read the tables back through ctx().
// What the steps report gathers in progress_, and texts and bounds are not cleared between two
// steps of a test, so front() is the first report of the whole test and back() the latest.
class UpgradeStepsTest : public FlockTest {
protected:
    // emplace destroys the UpgradeStep held in step_ before it builds the next, so a reference
    // from an earlier call must not be kept.
    UpgradeStep& step() { return step_.emplace(ctx(), progress_); }

    // Reads one category through the key CATEGORYUSERCODEK, held on its first part. The rows
    // therefore come in user code order, which the tests rely on when they index them or take
    // back().
    std::vector<std::tuple<std::uint16_t, std::string, std::string, std::string>> userCodes(const std::string& category)
    {
        std::vector<std::tuple<std::uint16_t, std::string, std::string, std::string>> rows;
        auto c = ctx().access<GUSER01A>();
        c->clear();
        // The range takes its value from the record, so the category has to stand there before
        // setRange.
        c.rec().CATEGORY = category;
        c->setRange(GUUCD::CATEGORYUSERCODEK, 1);
        while (c->next() == 0)
            rows.emplace_back(c.rec().UCNUMBER, clip(c.rec().CATEGORY), clip(c.rec().USERCODE),
                              clip(c.rec().UCDESCRIP));
        return rows;
    }
    // Adds a system code that the mortality step can take as a reason. A failed ASSERT leaves this
    // helper and not the calling test, which goes on with the reason missing but is marked as
    // failed; the other helpers that return void behave the same.
    void addReason(const std::string& code, const std::string& text, const std::string& category = "MORC",
                   const std::string& breed = "000")
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        // Counts up before use: the first reason of a test is 60001, and the 260 of the longest
        // test end at 60260, still within 16 bits.
        c.rec().SCNUMBER = ++reasons_;
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = breed;
        c.rec().SYSCODE = code;
        c.rec().SCDESCRIP = text;
        ASSERT_EQ(c->insert(), 0) << code;
    }
    void addUserCode(std::uint16_t number, const std::string& category, const std::string& code)
    {
        auto c = ctx().access<GUSER01A>();
        c->clear();
        c.rec().UCNUMBER = number;
        c.rec().CATEGORY = category;
        c.rec().USERCODE = code;
        c.rec().UCDESCRIP = "Entered by hand";
        ASSERT_EQ(c->insert(), 0);
    }
    // Runs the members in the order of mortalityMembers(), which also decides the order in which
    // UCNUMBER is given out. A refused write leaves the loop as an exception, so the members after
    // it are not run.
    void runMortality()
    {
        for (const MortalityMember& m : mortalityMembers()) CreateMortalityUserCodes(step(), m);
    }
    std::int64_t count(const TableDecl& decl) { return ctx().manager(decl).recordCount(); }

    // Stores a lambing for one progeny. The breed goes into three fields, which a change of breed
    // code has to rewrite together; born is the figure the birth sibling step copies to the
    // animal.
    void addLambing(std::uint32_t number, std::uint32_t progeny, const std::string& impregnation, std::uint16_t born = 1,
                    const std::string& breed = "DOR")
    {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = number;
        l.rec().PROGNUMB = progeny;
        l.rec().PROGBORN = born;
        l.rec().IMPREGNATION = impregnation.empty() ? 0 : codeNumber("IMPC", impregnation);
        l.rec().BRDCODE = l.rec().DAMBRDCODE = l.rec().SIREBRDCODE = breed;
        ASSERT_EQ(l->insert(), 0);
    }
    // Reads through ADCALF99 what addLambing wrote through ADREP01A, and returns a copy that
    // outlives the access. The check is an EXPECT because an ASSERT can stand only in a function
    // returning void.
    ADREP::Record lambing(std::uint32_t number)
    {
        auto l = ctx().access<ADCALF99>();
        l->clear();
        l.rec().BNOTNUMB = number;
        EXPECT_EQ(l->fetch(ADREPZ::BNOTNUMBK), 0);
        return l.rec();
    }

    // Declared before step_, so it is destroyed after it: the step is built on this recorder and
    // must not outlive it.
    RecordingProgress progress_;
    std::optional<UpgradeStep> step_;
    std::uint16_t reasons_ = 60000;
};

// Reasons are matched to body systems by the text before the dash. The added ones try the edges of
// that match, and the hand-entered code tries the rule that a category already holding a code is
// passed over, which also makes a second run harmless.
TEST_F(UpgradeStepsTest, MortalityCodesAreMadeFromTheReasonsOfEachBodySystemOnce)
{
    addReason("061", "Reproductive and Urinary - X");          // a code of neither REP nor URN
    addReason("062", "Parasites - Tumors - Worm and growth");  // two passes of GEN
    addReason("063", "Seen at: Eye and Ear - Far inside");     // the prefix further in
    addReason("064", "Blood and Cardiovascular - Other breed", "MORC", "DOR");
    addUserCode(7, "MET", "ZZZ");   // entered by hand: MET takes nothing
    runMortality();

    const auto cir = userCodes("CIR");
    ASSERT_EQ(cir.size(), 3u);
    // Two numberings run side by side. UCNUMBER goes on over the whole table, so the first code
    // made follows the hand-entered 7 with 8, while USERCODE starts at 001 in the category.
    EXPECT_EQ(cir[0], std::make_tuple(std::uint16_t(8), std::string("CIR"), std::string("001"),
                                      std::string("Heart failure")));
    EXPECT_EQ(std::get<3>(cir[2]), "Bleeding (haemorrhage)");
    const auto rep = userCodes("REP");
    ASSERT_EQ(rep.size(), 7u);   // 030 to 035, then the udder's
    EXPECT_EQ(std::get<3>(rep[1]), "Pregnancy toxaemia (twin lamb disease)");
    EXPECT_EQ(std::get<2>(rep[6]), "007");
    // The udder's code keeps its prefix, whereas the others lose theirs, and it takes the next
    // number after the six before it: 007.
    EXPECT_EQ(std::get<3>(rep[6]), "Udder - Mastitis");
    const auto urn = userCodes("URN");
    ASSERT_EQ(urn.size(), 2u);
    EXPECT_EQ(std::get<3>(urn[0]), "Urinary stones (water belly)");
    for (const auto& c : rep) EXPECT_NE(std::get<3>(c), "X");
    EXPECT_EQ(userCodes("MET").size(), 1u);

    const auto gen = userCodes("GEN");
    int twice = 0;
    for (const auto& c : gen) twice += std::get<3>(c) == "Parasites - Tumors - Worm and growth";
    // The text names two of GEN's prefixes, so each of the two passes makes a code of it. The
    // description stays whole in both.
    EXPECT_EQ(twice, 2);
    EXPECT_EQ(std::get<3>(gen.back()), "Put down on humane grounds");   // the "30" codes last
    const auto eae = userCodes("EAE");
    ASSERT_EQ(eae.size(), 3u);
    // The prefix "Eye and Ear - " is 14 characters long, and 14 are cut from the front wherever
    // the prefix was found. Here they are "Seen at: Eye a", which leaves "nd Ear - Far inside".
    EXPECT_EQ(std::get<3>(eae[2]), "nd Ear - Far inside");   // counted from the first character
    EXPECT_EQ(userCodes("CIR").size(), 3u);                        // the other breed's reason is never read
    EXPECT_EQ(progress_.texts.front(), "Create Circulatory System Mortality User Codes");
    EXPECT_EQ(progress_.bounds.front(), 100u);

    const std::int64_t made = count(GUSER01A_decl);
    runMortality();
    EXPECT_EQ(count(GUSER01A_decl), made);
}

// A run stopped in a later pass of a member (its first user code refused)
// keeps the passes before, and a new run makes up the rest: the table ends
// as one whole run leaves it. A category holding a code entered by hand
// still receives none. The seed's reasons give DIG passes of 3 and 3 codes,
// GEN passes of 5, 4, 3, 2, 3, 2, 1 and 6.
TEST_F(UpgradeStepsTest, ARunStoppedBetweenPassesIsMadeUpByTheNextRun)
{
    addUserCode(7, "REP", "001");   // entered by hand: REP takes nothing
    // Reads the whole table in UCNUMBER order with the numbers included, so comparing two of these
    // also proves that a resumed run gives the same numbers as an unbroken one.
    const auto table = [&] {
        std::vector<std::tuple<std::uint16_t, std::string, std::string, std::string>> rows;
        auto c = ctx().access<GUSER01A>();
        c->clear();
        c->setOrder(GUUCD::UCNUMBERK);
        while (c->next() == 0)
            rows.emplace_back(c.rec().UCNUMBER, clip(c.rec().CATEGORY), clip(c.rec().USERCODE),
                              clip(c.rec().UCDESCRIP));
        return rows;
    };
    runMortality();
    const auto whole = table();
    ASSERT_EQ(whole.size(), 1u + 57u - 7u);   // the hand's code, and all but REP's seven
    EXPECT_EQ(userCodes("REP").size(), 1u);

    // Each stop is the first code of a later pass. DIG's first pass makes 3, so its second opens
    // with 004. GEN's passes add up to 5, 9, 12, 14, 17, 19 and 20, so 006, 013 and 021 open its
    // second, fourth and eighth.
    const std::pair<const char*, const char*> stops[] = {{"DIG", "004"}, {"GEN", "006"}, {"GEN", "013"}, {"GEN", "021"}};
    for (const auto& [category, code] : stops) {
        SCOPED_TRACE(std::string(category) + " " + code);
        // Number 7 is the hand-entered code, which must stay so that REP is passed over again;
        // everything the step made lies above it.
        ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM GUSER01A WHERE UCNUMBER > 7")), 0);
        {
            // The refusal lasts for this block only, since the run after it has to be able to
            // write the same code.
            RefusedWrite refused(db(), "INSERT", "GUSER01A",
                                 "NEW.CATEGORY = '" + std::string(category) + "' AND NEW.USERCODE = '" + code + "'");
            ASSERT_TRUE(refused.made());
            EXPECT_THROW(runMortality(), ProcedureHalted);
        }
        // The refused pass is gone, those before it stay.
        EXPECT_EQ(userCodes(category).size(), static_cast<std::size_t>(std::stoi(code) - 1));
        runMortality();
        EXPECT_EQ(table(), whole);
    }
}

TEST_F(UpgradeStepsTest, AMemberStopsAtTwoHundredAndFiftyFiveCodesWithANote)
{
    {
        // One transaction around all 260 inserts; it takes effect with the commit below.
        WriteScope scope(ctx());
        for (int i = 0; i < 260; ++i) {
            // Gives three-letter codes without a repeat: 0 is QAA, 25 is QAZ, 26 is QBA and 259 is
            // QJZ.
            const char code[] = {'Q', static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26), 0};
            addReason(code, "Respiratory - Case " + std::to_string(i));
        }
        ASSERT_EQ(scope.commit(), 0);
    }
    // Runs the respiratory member alone, so the first record in the error log is its note.
    CreateMortalityUserCodes(step(), mortalityMembers()[9]);
    const auto res = userCodes("RES");
    ASSERT_EQ(res.size(), 255u);
    EXPECT_EQ(std::get<2>(res.back()), "255");
    auto log = ctx().access<GDERRLOG>();
    log->clear();
    log->setPhysicalOrder();
    ASSERT_EQ(log->next(), 0);
    EXPECT_EQ(clip(log.rec().MODULE), "Main");
    EXPECT_NE(clip(log.rec().MESSAGE).find("Stop at 255"), std::string::npos);
}

TEST_F(UpgradeStepsTest, BreedCodesTakeTheSocietysCodesInEveryTable)
{
    // An old installation: its breed records under the old codes.
    auto breed = ctx().access<GDATA01A>();
    // KAR carries an ICAR code unlike its breed code, to show that the change sets ICARBRDCODE to
    // the new code whatever stood there before.
    for (const auto& [old, icar] : {std::pair{"DOH", "DOH"}, std::pair{"KAR", "xyz"}, std::pair{"SVM", "SVM"},
                                    std::pair{"AFN", "AFN"}}) {
        breed->clear();
        breed.rec().BRDCODE = old;
        breed.rec().ICARBRDCODE = icar;
        breed.rec().BREEDNAME = std::string("Old ") + old;
        ASSERT_EQ(breed->insert(), 0);
    }
    // A pair is left as it is when breed records exist under both of its codes. Removing these
    // three lets DOH, KAR and SVM change to PRX, KRG and SAM; AFO's record is kept on purpose, so
    // that AFN meets that case.
    for (const char* code : {"PRX", "KRG", "SAM"}) {   // the new codes' seeded records go
        breed->clear();
        breed.rec().BRDCODE = code;
        ASSERT_EQ(breed->fetch(GDBRD::BRDCODEK), 0);
        ASSERT_EQ(breed->remove(), 0);
    }
    addAnimal(1, "EWE1", "001", Date::fromYmd(2020, 1, 1), "DOH");
    addLambing(1, 1, "001", 1, "DOH");
    auto system = ctx().access<GDATA03A>();
    system->setPhysicalOrder();
    ASSERT_EQ(system->next(), 0);
    system.rec().BRDCODE = "SVM";
    ASSERT_EQ(system->update(), 0);

    ChangeBreedCodes(step());
    const ADREP::Record l = lambing(1);
    EXPECT_EQ(std::make_tuple(clip(l.BRDCODE), clip(l.DAMBRDCODE), clip(l.SIREBRDCODE)),
              std::make_tuple("PRX", "PRX", "PRX"));
    EXPECT_EQ(clip(storedAnimal(ctx(), 1).BRDCODE), "PRX");
    breed->clear();
    breed.rec().BRDCODE = "KRG";
    ASSERT_EQ(breed->fetch(GDBRD::BRDCODEK), 0);
    EXPECT_EQ(clip(breed.rec().ICARBRDCODE), "KRG");
    // The old name under the new code shows that the record itself was changed and not replaced by
    // a fresh one.
    EXPECT_EQ(clip(breed.rec().BREEDNAME), "Old KAR");
    system->setPhysicalOrder();
    ASSERT_EQ(system->next(), 0);
    EXPECT_EQ(clip(system.rec().BRDCODE), "SAM");
    // AFO's seeded record stood beside AFN: AFN is left and noted; the pairs after it ran.
    breed->clear();
    breed.rec().BRDCODE = "AFN";
    EXPECT_EQ(breed->fetch(GDBRD::BRDCODEK), 0);
    EXPECT_EQ(progress_.texts.front(), "Change the TORVAN Breed Code \"AFN\" to the Studbook Code \"AFO\"...");
    EXPECT_EQ(progress_.texts.size(), 11u);
    auto log = ctx().access<GDERRLOG>();
    log->setPhysicalOrder();
    ASSERT_EQ(log->next(), 0);
    EXPECT_EQ(log.rec().POSITION, 137);

    const std::uint64_t writes = db().writeCount();
    ChangeBreedCodes(step());
    // The changed pairs find nothing left under their old codes. AFN still stands beside AFO, so
    // its note is logged again, and that is the one write.
    EXPECT_EQ(db().writeCount() - writes, 1u);   // only the second note on AFN
}

// The child changes the breed code, reports from the middle of the pair and waits; the parent then
// kills it and looks at what the store kept. SIGKILL cannot be caught, so no destructor or
// rollback code runs in the child, and undoing the half-done pair is left to the store itself.
TEST_F(UpgradeStepsTest, APairIsAllOrNothingWhenTheProcessIsKilledInsideIt)
{
    for (std::uint32_t n = 1; n <= 20; ++n) {
        addAnimal(n, "E" + std::to_string(n), "001", Date::fromYmd(2020, 1, 1), "DOH");
        addLambing(n, n, "001", 1, "DOH");
    }
    // Counts the animals under a breed code in the stored table, through the parent's own
    // connection.
    const auto holding = [&](const std::string& code) {
        std::int64_t n = 0;
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().BRDCODE = code;
        a->setRange(ADAMD::BRDCODEK, 1);
        while (a->next() == 0) ++n;
        return n;
    };
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Taken before the fork, so the child can open the same store without calling on the parent's
    // connection.
    const DatabasePaths paths = db().paths();
    const StoreChoice store = db().storeChoice();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A connection of its own, on the data set's store; the parent's is
        // never touched here.
        auto db = Database::open(paths, store, nullptr, OpenMode::Existing);
        // _exit skips destructors and exit handlers, so the child does not close the connection it
        // inherited from the parent or go on into the rest of the tests.
        if (!db) _exit(2);
        ScriptedUserPort port;
        ErrorManager errors(port);
        DataContext ctx(*db, errors);
        SilentProgress silent;
        UpgradeStep s(ctx, silent);
        // The pair runs inside this scope, which is never committed here, so its rewritten rows
        // are still pending when the kill comes.
        WriteScope scope(ctx);
        ChangeBreedCode(s, breedCodePairs()[3], [&](int row) {
            if (row != 6) return;   // the animals and the lambings rewritten
            (void)!write(ready[1], "k", 1);
            // Holds the child, with its writes open, until the signal arrives.
            pause();
        });
        _exit(3);
    }
    close(ready[1]);   // a child that ends without its word ends the read
    char signal = 0;
    // One byte means the child is in the middle of the pair. If it ended early, through _exit(2)
    // or _exit(3), the read gives 0 and the test fails here.
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    // True only if a signal ended the child, which rules out a normal exit after the pair was
    // finished.
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(holding("DOH"), 20);
    EXPECT_EQ(holding("PRX"), 0);
    EXPECT_EQ(clip(lambing(20).SIREBRDCODE), "DOH");
    // The same change must go through afterwards: the killed run may leave neither a lock nor a
    // half-changed row in its way.
    ChangeBreedCodes(step());
    EXPECT_EQ(holding("PRX"), 20);
    EXPECT_EQ(clip(lambing(20).SIREBRDCODE), "PRX");
}

TEST_F(UpgradeStepsTest, ProgenyAndSemenFiguresAreCountedAgainAndOnlyDifferencesWritten)
{
    addAnimal(1, "EWE", "001");
    addAnimal(2, "RAM", "002");
    addAnimal(3, "LAMB-A");
    addAnimal(4, "LAMB-B");
    addPedigree(3, 2, 1);
    addPedigree(4, 2, 1);
    addPedigree(5, 0, 1);   // a progeny without a master record
    addLambing(1, 3, "001");
    addLambing(2, 4, "004");
    addLambing(3, 5, "004");
    // A wrong figure to be corrected: ram 2 has progeny 3 and 4, so 9 must become 2.
    changeAnimal(ctx(), 2, [](ADAMD::Record& a) { a.NUMBPROG = 9; });
    CountProgeny(step());
    EXPECT_EQ(storedAnimal(ctx(), 1).NUMBPROG, 3);
    // Progeny 4 and 5 both have a lambing with 004, yet one alone counts here, although 5 does
    // count in the dam's total of 3.
    EXPECT_EQ(storedAnimal(ctx(), 1).NUMBEMBPROG, 1);
    EXPECT_EQ(storedAnimal(ctx(), 2).NUMBPROG, 2);
    EXPECT_EQ(storedAnimal(ctx(), 3).NUMBPROG, 0);

    auto h = ctx().access<ADCSS01A>();
    h->clear();
    h.rec().ANIMNUMB = 2;
    h.rec().SEMSTOCK = Decimal::fromUnits(1000, 2);
    ASSERT_EQ(h->insert(), 0);
    std::uint32_t oestrus = 0;
    // Straws are given in hundredths, so 50 is half a straw. Every mating is by sire 2, with a dam
    // and oestrus number of its own.
    const auto mating = [&](const char* code, std::int64_t straws, bool positive, bool mated = true) {
        auto m = ctx().access<ADREP02A>();
        m->clear();
        m.rec().OESNUMB = ++oestrus;
        m.rec().ANIMNUMB = 100 + oestrus;
        m.rec().SIRENUMB = 2;
        m.rec().MATDATE = mated ? Date::fromYmd(2026, 3, 1) : Date();
        m.rec().IMPREGNATION = codeNumber("IMPC", code);
        m.rec().NOSTRAWS = Decimal::fromUnits(straws, 2);
        m.rec().PDDATE = positive ? Date::fromYmd(2026, 4, 1) : Date();
        m.rec().PDRESULT = positive ? 1 : 0;
        ASSERT_EQ(m->insert(), 0);
    };
    mating("003", 50, true);
    mating("007", 200, false);
    mating("004", 0, true);
    mating("006", 100, false);
    mating("008", 100, true);           // counts nowhere in this version's figures
    mating("003", 900, true, false);    // no mating date
    RecalculateSemenUsage(step());
    h->clear();
    h.rec().ANIMNUMB = 2;
    ASSERT_EQ(h->fetch(ADSSH::ANIMNUMBK), 0);
    // 0.50 of 003, 2.00 of 007 and 1.00 of 006 make 3.50; the straws of 008 and of the undated
    // mating are left out. The 2.00 in the next figure is the 007 mating's.
    EXPECT_EQ(h.rec().SEMUSED.toString(), "3.50");
    EXPECT_EQ(h.rec().SEMUSEDEF.toString(), "2.00");
    EXPECT_EQ(std::make_tuple(h.rec().EMBRYOTRP, h.rec().POSCONAI, h.rec().POSCONET), std::make_tuple(1, 1, 1));
    // The step recounts use and does not take it from the stock, which stays at 10.00.
    EXPECT_EQ(h.rec().SEMSTOCK.toString(), "10.00");

    const std::uint64_t writes = db().writeCount();
    CountProgeny(step());
    RecalculateSemenUsage(step());
    EXPECT_EQ(db().writeCount(), writes);
}

TEST_F(UpgradeStepsTest, ProgenyCountsCommitInBlocksAndAnUnknownGenderStopsTheStep)
{
    {
        WriteScope scope(ctx());   // the flock at once
        for (std::uint32_t n = 1; n <= 300; ++n) addAnimal(n, "A" + std::to_string(n), "001");
        // A chain in which each animal is the dam of the next: 1 to 299 have one progeny each and
        // 300 has none.
        for (std::uint32_t n = 2; n <= 300; ++n) addPedigree(n, 0, n - 1);
        ASSERT_EQ(scope.commit(), 0);
    }
    CountProgeny(step());
    EXPECT_EQ(storedAnimal(ctx(), 299).NUMBPROG, 1);
    EXPECT_EQ(storedAnimal(ctx(), 300).NUMBPROG, 0);
    EXPECT_EQ(progress_.bounds.back(), 300u);

    changeAnimal(ctx(), 280, [](ADAMD::Record& a) { a.GENDER = 9999; });
    // Wrong figures placed as markers. A 7 that has become 1 shows that the block holding it was
    // committed; a 7 still there shows a block undone or not reached.
    for (std::uint32_t n : {10u, 270u, 290u}) changeAnimal(ctx(), n, [](ADAMD::Record& a) { a.NUMBPROG = 7; });
    EXPECT_THROW(CountProgeny(step()), ProcedureHalted);
    EXPECT_EQ(storedAnimal(ctx(), 10).NUMBPROG, 1);    // its block had committed
    EXPECT_EQ(storedAnimal(ctx(), 270).NUMBPROG, 7);   // its block was rolled back
    EXPECT_EQ(storedAnimal(ctx(), 290).NUMBPROG, 7);   // never reached
    auto log = ctx().access<GDERRLOG>();
    log->setPhysicalOrder();
    // The note is there although the block with animal 280 was rolled back, so the log record must
    // not depend on that block's transaction.
    ASSERT_EQ(log->next(), 0);
    EXPECT_EQ(log.rec().POSITION, 99);
    EXPECT_EQ(clip(log.rec().MESSAGE), "Unable to Read Animal's Gender System Code record");
}

TEST_F(UpgradeStepsTest, TattooNumbersAreSplitUnderTheMarkOfTheBirthDate)
{
    auto membership = ctx().access<HDATA01B>();
    membership->clear();
    membership.rec().BRDNUMB = 5;
    membership.rec().HRDNUMB = 1;
    membership.rec().BRDCODE = "DOR";
    ASSERT_EQ(membership->insert(), 0);
    addFlockMark(ctx(), 1, 5, "AB", Date::fromYmd(2005, 1, 1), Date::fromYmd(2012, 12, 31));
    const std::uint16_t tattoo = codeNumber("IDMC", "001", "AFO");
    struct Case {
        std::uint32_t number;
        const char* tattoo;
        Date born;
        const char* mark;
        const char* year;
        const char* sequence;
    };
    // AB09123 splits into the mark AB, the year 09 and the sequence 123, filled up to 0123. The
    // other three each fail one condition and must keep all three fields empty.
    const Case cases[] = {
        {1, "AB09123", Date::fromYmd(2009, 6, 1), "AB", "09", "0123"},
        {2, "XY09123", Date::fromYmd(2009, 6, 1), "", "", ""},    // another mark
        {3, "AB14001", Date::fromYmd(2014, 6, 1), "", "", ""},    // no mark covers 2014
        {4, "AB09123", Date::fromYmd(2009, 7, 1), "", "", ""},    // the same as animal 1
    };
    for (const Case& c : cases) {
        addAnimal(c.number, "T" + std::to_string(c.number), "001", c.born);
        changeAnimal(ctx(), c.number, [&](ADAMD::Record& a) {
            a.TATNUMB = c.tattoo;
            a.IDNMETHOD = tattoo;
        });
    }
    // Gives animal 1 a birth record, to show that the split number is copied to the lambing as
    // well as to the animal.
    addLambing(1, 1, "001");
    UpdateInternalTattooNumbers(step());
    for (const Case& c : cases) {
        const ADAMD::Record a = storedAnimal(ctx(), c.number);
        EXPECT_EQ(std::make_tuple(clip(a.HDM), clip(a.YEAR), clip(a.SEQNUMB)),
                  std::make_tuple(std::string(c.mark), std::string(c.year), std::string(c.sequence)))
            << c.number;
    }
    const ADREP::Record l = lambing(1);
    EXPECT_EQ(std::make_tuple(clip(l.PROGHDM), clip(l.PROGYEAR), clip(l.PROGSEQNUMB)),
              std::make_tuple("AB", "09", "0123"));
    // The foreign mark and the uncovered year pass without a message; the duplicate alone is told,
    // with the animal left unsplit named first and the holder of the number after it.
    ASSERT_EQ(port_.messages().size(), 1u);   // shown once the block committed
    EXPECT_EQ(port_.lastMessage().text,
              "Duplicated Tattoo Number for Following Animals:\r\rT4 (AB09123)\tT1 (AB09123)");

    const std::uint64_t writes = db().writeCount();
    UpdateInternalTattooNumbers(step());
    EXPECT_EQ(db().writeCount(), writes);
}

// The count is the lambing's PROGBORN as it stands, the animal itself included: 2 born gives 2.
// Animal 2 keeps its 1 although its lambing says 3, and animal 3, without a lambing, stays at 0.
TEST_F(UpgradeStepsTest, BirthSiblingsFillOnlyCountsStillZero)
{
    addAnimal(1, "TWIN");
    addAnimal(2, "SET");
    addAnimal(3, "ALONE");
    addLambing(1, 1, "001", 2);
    addLambing(2, 2, "001", 3);
    changeAnimal(ctx(), 2, [](ADAMD::Record& a) { a.NUMBSIBL = 1; });
    UpdateBirthSiblings(step());
    EXPECT_EQ(storedAnimal(ctx(), 1).NUMBSIBL, 2);
    EXPECT_EQ(storedAnimal(ctx(), 2).NUMBSIBL, 1);
    EXPECT_EQ(storedAnimal(ctx(), 3).NUMBSIBL, 0);
    const std::uint64_t writes = db().writeCount();
    UpdateBirthSiblings(step());
    EXPECT_EQ(db().writeCount(), writes);
}

TEST_F(UpgradeStepsTest, RedundantTablesAreDroppedFromEachDatabase)
{
    const std::string data = db().storeSchemaName(Location::Data);
    const std::string program = db().storeSchemaName(Location::Program);
    const auto make = [&](const std::string& schema, const char* table) {
        return db().exec("CREATE TABLE " + sqlName(schema) + "." + sqlName(table) + " (x INTEGER)");
    };
    ASSERT_EQ(make(data, "ADATA01G"), 0);
    ASSERT_EQ(make(data, "HDATA05B"), 0);
    ASSERT_EQ(make(program, "GUSER12A"), 0);
    ASSERT_EQ(make(data, "ADATA01GX"), 0);   // a name of its own stays
    // Proves that tableColumns finds the table while it exists; without this, the empty results
    // after the step would show nothing.
    ASSERT_FALSE(db().tableColumns(data, "ADATA01G").empty());
    RemoveRedundantTables(step());
    EXPECT_TRUE(db().tableColumns(data, "ADATA01G").empty());
    EXPECT_TRUE(db().tableColumns(data, "HDATA05B").empty());
    EXPECT_TRUE(db().tableColumns(program, "GUSER12A").empty());
    EXPECT_FALSE(db().tableColumns(data, "ADATA01GX").empty());
    EXPECT_FALSE(db().tableColumns(data, "ADATA01A").empty());
    EXPECT_EQ(progress_.texts, std::vector<std::string>{"Remove Redundant TPS Tables"});
}

}  // namespace
}  // namespace vlk::test
