/*
 * The tests compile outstanding lamb and cancellation notifications into rows of WRKTAB02, then
 * export the marked rows to text files, first for registered flocks and then for commercial ones.
 * A typical test seeds records through the fixture, compiles into pair_, hands the same pair to
 * exportNotifications and checks the result against the stored rows, the notification flags, the
 * counter SOCEXTCNT and the output folder. The compile has to come first, because an export is
 * refused when its flock and breed are not those of the pair. Tests of cancelling and of competing
 * exports step in through the request's run callback or through a progress object given to the
 * compile.
 */
#include "exchange/notificationexport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/generated/HDATA01D.h"
#include "exchange/registrylines.h"
#include "runtime/fixedstring.h"
#include "runtime/procedurehalted.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"
#include "exchangefixture.h"

namespace vlk::exchange {
namespace {

using namespace dict;

// A fixed day keeps the expected file names constant: it shows up in them as 2024-03-05.
const Date kToday = Date::fromYmd(2024, 3, 5);

// The helpers read and write the tables through ctx(), so a check sees what is stored and not just
// what the export reports. Flock/breed row 3 of HDATA01B holds both the member number and the
// export counter that the tests follow.
class RegisteredExportTest : public test::ExchangeTest {
protected:
    // The new value is set after the fetch, because fetch() fills rec() and would overwrite a
    // value set before it. A failed ASSERT leaves this helper alone; the calling test carries on.
    void setMember(const std::string& member)
    {
        auto m = ctx().access<HDATA01B>();
        m.rec().BRDNUMB = 3;
        ASSERT_EQ(m->fetch(HDHBT::BRDNUMBK), 0);
        m.rec().MEMNUMB = member;
        ASSERT_EQ(m->update(), 0);
    }
    // EXPECT stands here in place of ASSERT because a fatal assertion needs a function that
    // returns void. The row is fetched anew on each call, so a value cached before the export
    // cannot hide a change.
    std::uint16_t counter()
    {
        auto m = ctx().access<HDATA01B>();
        m.rec().BRDNUMB = 3;
        EXPECT_EQ(m->fetch(HDHBT::BRDNUMBK), 0);
        return m.rec().SOCEXTCNT;
    }
    std::string lambState(std::uint32_t number) { return lambing(number).BNOTFLAG; }
    // The defaults name the pair that most tests compile. The run callback is not set here; a test
    // that wants to step into the export assigns it on the returned copy.
    ExportRequest request(std::uint16_t flock = 1, const std::string& breed = "MER")
    {
        return {flock, breed, out_.path(), kToday};
    }
    // Two lambs of registered dam DAM-1 and the cancellation of registered
    // ewe EWE-20, compiled.
    void compileTwoLambsAndACancellation()
    {
        // The ewe must exist before she can be registered, and addAnimal passes her number on to
        // do so. The pedigree names animals 11 and 10 as her parents, and the history record 501
        // is what the cancellation row is compiled from.
        registered(addAnimal(20, "EWE-20", "001", Date::fromYmd(2018, 4, 4), "MER"), "1230");
        addPedigree(20, 11, 10);
        addHistory(501, 20, "011", "U");
        addLambing(77, "LAMB-1", "002");
        addLambing(78, "LAMB-2", "002");
        compileRegisteredNotifications(ctx(), 1, "MER", pair_);
    }
    // Counts the direct entries of the folder, whatever their names, so a stray or half-written
    // file left beside the expected ones shows up as well. The empty braces are the end iterator.
    std::size_t filesWritten() { return std::distance(std::filesystem::directory_iterator(out_.path()), {}); }

    // Filled by the compile and read by the export. It carries the flock and breed the rows belong
    // to and the member number.
    CompiledPair pair_;
    // GoogleTest builds a new fixture object for each test, so filesWritten() starts from an empty
    // folder of the test's own.
    test::TempDir out_{"export"};
};

TEST_F(RegisteredExportTest, CompilesOutstandingLambsOfTheFlocksRegisteredDamsWithTheirReasons)
{
    // The five lambings differ in service, state, kind and breed. LAMB-DOR falls out by its breed
    // and LAMB-SENT by its state T, which leaves three. What leaves LAMB-P unmarked is its kind P,
    // not its state R: lambs in state R are marked and exported in a later test.
    addLambing(77, "LAMB-1", "002");
    addLambing(78, "LAMB-ET", "004");
    addLambing(79, "LAMB-P", "002", "R", "P");
    addLambing(80, "LAMB-DOR", "002", "U", "E", "DOR");
    addLambing(81, "LAMB-SENT", "002", "T");
    const CompileCounts counts = compileRegisteredNotifications(ctx(), 1, "MER", pair_);
    // A refused lamb counts too: LAMB-ET is one of the three although it cannot be exported.
    EXPECT_EQ(counts.lambs, 3u);
    EXPECT_EQ(ctx().access<WRKTAB02>()->recordCount(), 3);
    EXPECT_EQ(pair_.member, 12345u);
    // SELECTED marks a row for export. POSTED is 0 while a row waits, 1 once it is exported and 2
    // when it is refused, so an unmarked row with POSTED 0, such as LAMB-P, is held back without
    // being refused.
    EXPECT_EQ(row("LAMB-1").SELECTED, 1);
    EXPECT_EQ(row("LAMB-1").POSTED, 0);
    // The sort key joins the kind, the dam and the lamb, so lambs of one dam stand together in the
    // list.
    EXPECT_EQ(row("LAMB-1").STRSORT, "LNT-DAM-1-LAMB-1");
    EXPECT_EQ(row("LAMB-P").SELECTED, 0);
    EXPECT_EQ(row("LAMB-P").POSTED, 0);
    EXPECT_EQ(row("LAMB-ET").POSTED, 2);
    EXPECT_EQ(row("LAMB-ET").SELECTED, 0);
    EXPECT_NE(row("LAMB-ET").Rejections.find("Embryo Transfer Lamb"), std::string::npos);
}

// A lamb of a recorded dam of the flock (status "003") is listed refused with
// her reason, not dropped unseen; a dam of another status is still left out.
TEST_F(RegisteredExportTest, ALambOfARecordedDamIsListedWithHerReason)
{
    // The two dams differ in nothing but their status. Their lambings take the numbers 82 and 83
    // (dam + 70), clear of the 77 added below.
    for (const auto& [dam, status] : {std::pair{12u, "003"}, std::pair{13u, "002"}}) {
        addAnimal(dam, "DAM-" + std::string(status), "001", Date::fromYmd(2019, 1, 1), "MER");
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = dam;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().REGSTATUS = codeNumber("REGC", status);
        ASSERT_EQ(a->update(), 0);
        addLambing(dam + 70, "LAMB-" + std::string(status), "002");
        auto l = ctx().access<ADREP01A>();
        l.rec().BNOTNUMB = dam + 70;
        ASSERT_EQ(l->fetch(ADREP::BNOTNUMBK), 0);
        // The lambing is moved from the dam it was added with to the one made in this turn, so her
        // status decides what becomes of the lamb.
        l.rec().GDAMNUMB = dam;
        ASSERT_EQ(l->update(), 0);
    }
    addLambing(77, "LAMB-1", "002");
    const CompileCounts counts = compileRegisteredNotifications(ctx(), 1, "MER", pair_);
    // LAMB-1 and LAMB-003 make two. LAMB-002 gets no row at all, which the record count confirms.
    EXPECT_EQ(counts.lambs, 2u);
    EXPECT_EQ(ctx().access<WRKTAB02>()->recordCount(), 2);
    const WRK2::Record recorded = row("LAMB-003");
    EXPECT_EQ(recorded.POSTED, 2);
    EXPECT_EQ(recorded.SELECTED, 0);
    // Several reasons share the one field, parted by a carriage return and line feed. Comparing
    // the whole text also proves that no further reason was added.
    EXPECT_EQ(recorded.Rejections, "The Dam: DAM-003 is a Recorded Animal (not Registered)\r\nLambs of Recorded Dams "
                                   "cannot be Notified as Registered");
    EXPECT_EQ(row("LAMB-1").POSTED, 0);
}

TEST_F(RegisteredExportTest, RefusesADamWhoseNumberIsNotTheRegistrys)
{
    // Gives dam 10 another registration number before the compile. The lamb itself has nothing
    // wrong with it, so the dam's number is the single reason expected.
    registered(10, "1234");
    addLambing(77, "LAMB-1", "002");
    compileRegisteredNotifications(ctx(), 1, "MER", pair_);
    EXPECT_EQ(row("LAMB-1").Rejections, "The Registration Number for: DAM-1 is not a SA Registration Number");
}

// A lamb to be recorded whose flock holds no row of its breed is refused with
// that reason, as the other rejections are, and the compile goes on.
TEST_F(RegisteredExportTest, ALambWithoutAFlockBreedRowIsRefusedNotAHalt)
{
    addLambing(77, "LAMB-1", "002");
    addLambing(78, "LAMB-2", "002");
    auto l = ctx().access<ADREP01A>();
    l->clear();
    l->setOrder(ADREP::BNOTNUMBK);
    // Both lambs become lambs to be recorded, but LAMB-2 alone is moved to flock 7, for which no
    // flock/breed row exists. The updates leave BNOTNUMB, the key of the walk, untouched, so they
    // do not shift a record within the order being read.
    while (l->next() == 0) {
        l.rec().REQREGSTS = codeNumber("REQC", "001");
        l.rec().PROGNAME = "Karoo Rose";
        if (clip(l.rec().PROGIDEN) == "LAMB-2") l.rec().PROGHRDNUMB = 7;
        ASSERT_EQ(l->update(), 0);
    }
    ASSERT_NO_THROW(compileRegisteredNotifications(ctx(), 1, "MER", pair_));
    EXPECT_EQ(row("LAMB-2").POSTED, 2);
    EXPECT_NE(row("LAMB-2").Rejections.find("There is no Flock/Breed record for the Progeny's Flock (7) and Breed ("),
              std::string::npos)
        << row("LAMB-2").Rejections;
    // LAMB-1 is checked for the absence of this one reason. It shows that the refusal stays with
    // the lamb it concerns.
    EXPECT_EQ(row("LAMB-1").Rejections.find("Flock/Breed record"), std::string::npos);
}

// A dam that cannot be read ends the compile; the outstanding pass names the
// lamb's record, the dam and the lactation, the rejected pass the dam alone.
TEST_F(RegisteredExportTest, ADamThatCannotBeReadIsToldAsEachPassNamesIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"U", "Unable to read Master Animal record (SD- 10 BD- 999 L- 2)"},
        {"R", "Unable to read Master Animal record BD- 999"}};
    std::uint32_t number = 90;
    for (const auto& [state, message] : cases) {
        // Both tables are emptied on each turn. A lambing left from the first case would halt the
        // second compile with the wrong message, and an old log row could be the one read below.
        for (const char* sql : {"DELETE FROM ADREP01A", "DELETE FROM GDERRLOG"})
            ASSERT_EQ(db().exec(test::onStore(ctx(), sql)), 0) << sql;
        addLambing(++number, "LAMB-X", "002", state);
        {
            auto l = ctx().access<ADREP01A>();
            l.rec().BNOTNUMB = number;
            ASSERT_EQ(l->fetch(ADREP::BNOTNUMBK), 0);
            // No animal 999 exists, so reading the dam fails. The 999 and the lactation 2 are the
            // numbers that the expected messages carry.
            l.rec().GDAMNUMB = 999;
            l.rec().LACTNUMB = 2;
            ASSERT_EQ(l->update(), 0);
        }
        // The halt reaches the caller as an exception, but its text is looked up in GDERRLOG, so
        // the message must have been stored and must outlast the halt.
        EXPECT_THROW(compileRegisteredNotifications(ctx(), 1, "MER", pair_), ProcedureHalted) << state;
        auto log = ctx().access<GDERRLOG>();
        log->clear();
        log->setOrder(GDERR::MODULEK);
        ASSERT_EQ(log->next(), 0) << state;
        EXPECT_EQ(std::string(clip(log.rec().MESSAGE)), std::string(message));
    }
}

TEST_F(RegisteredExportTest, ExportsTheMarkedLambsAndAdvancesTheCounter)
{
    addLambing(77, "LAMB-1", "002");
    // This lamb is outstanding like the first, but its kind P leaves it unmarked. The export must
    // pass it by, and its state stays U.
    addLambing(79, "LAMB-P", "002", "U", "P");
    compileRegisteredNotifications(ctx(), 1, "MER", pair_);
    const ExportResult result = exportNotifications(ctx(), users(), pair_, request());
    ASSERT_EQ(result.status, ExportResult::Status::Exported) << result.message;
    EXPECT_EQ(result.lambs, 1u);
    EXPECT_EQ(result.kinds, "LNT");
    // The member number 12345 is padded to seven digits, flock 1 to two and the sequence to three.
    // The counter stood at 11, so this export takes 12 and writes it as 012.
    EXPECT_EQ(result.lambFile, out_.path() / "ELNT0012345_2024-03-05_01MER012.TXT");
    EXPECT_TRUE(std::filesystem::exists(result.lambFile));
    EXPECT_EQ(filesWritten(), 1u);
    EXPECT_EQ(counter(), 12);
    EXPECT_EQ(lambState(77), "T");
    EXPECT_EQ(lambState(79), "U");
    EXPECT_EQ(row("LAMB-1").POSTED, 1);
    // Taking the mark off after the export is what leaves the second export below nothing to do,
    // although no compile runs in between.
    EXPECT_EQ(row("LAMB-1").SELECTED, 0);

    // Nothing left marked: no file, and the counter stays.
    const ExportResult again = exportNotifications(ctx(), users(), pair_, request());
    EXPECT_EQ(again.status, ExportResult::Status::NothingWritten);
    EXPECT_EQ(again.message, "There was not any Selected Transactions that could be exported");
    EXPECT_EQ(counter(), 12);
    EXPECT_EQ(filesWritten(), 1u);
}

// More lambings than one read lock is held for, of both states: each is
// compiled and exported once, the file whole.
TEST_F(RegisteredExportTest, LambingsReadUnderManyReadLocksAreEachCompiledAndExportedOnce)
{
    constexpr std::uint32_t kLambs = 600;
    // Each third lamb is in state R, giving 200 of them beside 400 in state U.
    for (std::uint32_t n = 1; n <= kLambs; ++n)
        addLambing(1000 + n, "LAMB-" + std::to_string(n), "002", n % 3 == 0 ? "R" : "U");
    EXPECT_EQ(compileRegisteredNotifications(ctx(), 1, "MER", pair_).lambs, kLambs);
    EXPECT_EQ(ctx().access<WRKTAB02>()->recordCount(), kLambs);
    const ExportResult result = exportNotifications(ctx(), users(), pair_, request());
    ASSERT_EQ(result.status, ExportResult::Status::Exported) << result.message;
    EXPECT_EQ(result.lambs, kLambs);
    std::ifstream file(result.lambFile);
    std::size_t lines = 0;
    // Counting the lines of the file itself catches a lamb written twice or lost where a batch
    // ends, which the count in the result might not show.
    for (std::string line; std::getline(file, line);) ++lines;
    EXPECT_EQ(lines, kLambs);
    // One lamb of each state is sampled: number 1001 was added as U, and 1600 as R because 600
    // divides by 3.
    EXPECT_EQ(lambState(1001), "T");
    EXPECT_EQ(lambState(1000 + kLambs), "T");
}

TEST_F(RegisteredExportTest, RefusesAnExportThatNoLongerMatchesItsCompileOrDoesNotFitTheName)
{
    addLambing(77, "LAMB-1", "002");
    compileRegisteredNotifications(ctx(), 1, "MER", pair_);
    // The flock and the breed are each changed alone, so a check that compared just one of them
    // would fail here.
    EXPECT_EQ(exportNotifications(ctx(), users(), pair_, request(2, "MER")).status,
              ExportResult::Status::NotCompiled);
    EXPECT_EQ(exportNotifications(ctx(), users(), pair_, request(1, "DOR")).status,
              ExportResult::Status::NotCompiled);

    // Eight digits do not fit the seven that the file name holds. The compile is repeated because
    // it is what puts the member number into the pair.
    setMember("12345678");
    compileRegisteredNotifications(ctx(), 1, "MER", pair_);
    const ExportResult wide = exportNotifications(ctx(), users(), pair_, request());
    EXPECT_EQ(wide.status, ExportResult::Status::NameRefused);
    EXPECT_NE(wide.message.find("Member Number 12345678"), std::string::npos) << wide.message;
    // The refusal comes before anything is written: the folder is empty, the lamb is still
    // outstanding and the counter has not moved from 11.
    EXPECT_EQ(filesWritten(), 0u);
    EXPECT_EQ(lambState(77), "U");
    EXPECT_EQ(counter(), 11);

    // A member number of letters would go to the registry as 0000000.
    setMember("M12345");
    compileRegisteredNotifications(ctx(), 1, "MER", pair_);
    const ExportResult letters = exportNotifications(ctx(), users(), pair_, request());
    EXPECT_EQ(letters.status, ExportResult::Status::NameRefused);
    EXPECT_NE(letters.message.find("Member Number M12345 of Flock 1 Breed MER is not a Number"), std::string::npos)
        << letters.message;
    EXPECT_EQ(filesWritten(), 0u);
    EXPECT_EQ(lambState(77), "U");
    EXPECT_EQ(counter(), 11);
}

// A stud numbered 100 or more exports its lambs into a file that names its
// whole flock number.
TEST_F(RegisteredExportTest, AFlockNumberedAHundredOrMoreExportsUnderItsWholeNumber)
{
    addLambing(77, "LAMB-1", "002");
    renumberFlock(1234);
    compileRegisteredNotifications(ctx(), 1234, "MER", pair_);
    const ExportResult result = exportNotifications(ctx(), users(), pair_, request(1234));
    ASSERT_EQ(result.status, ExportResult::Status::Exported) << result.message;
    // Two digits are the least width of the flock number, not the most: flock 1 is written 01,
    // while 1234 keeps all four digits.
    EXPECT_EQ(result.lambFile, out_.path() / "ELNT0012345_2024-03-05_1234MER012.TXT");
    EXPECT_TRUE(std::filesystem::exists(result.lambFile));
    EXPECT_EQ(lambState(77), "T");
}

// The window opens on the system parameters' flock and breed when the flock
// holds the breed and the export takes it, else on the only flock and its
// only breed; a breed the export cannot process is left out.
TEST_F(RegisteredExportTest, OpensOnTheSystemParametersFlockAndAnExportableBreed)
{
    // The first row in physical order is taken as the system parameters. The ASSERTs are allowed
    // in this lambda because it returns nothing.
    const auto setSystem = [this](std::uint16_t flock, const char* breed) {
        auto p = ctx().access<GDATA03A>();
        p->setPhysicalOrder();
        ASSERT_EQ(p->next(), 0);
        p.rec().HRDNUMB = flock;
        p.rec().BRDCODE = breed;
        ASSERT_EQ(p->update(), 0);
    };
    auto f = ctx().access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = 1;
    f.rec().HERDNAME = "Seven Hills";
    ASSERT_EQ(f->insert(), 0);

    setSystem(1, "MER");
    // The second argument chooses between the exports: false asks for the registered one and true
    // for the commercial one.
    ExportOpening opening = exportOpening(ctx(), false);
    EXPECT_EQ(opening.flock, 1);
    EXPECT_EQ(opening.flockName, "Seven Hills");
    EXPECT_EQ(opening.breed, "MER");
    // The window can compile without waiting for the user because both a flock and a breed were
    // found. Once no usable breed is left, further down, this turns false.
    EXPECT_TRUE(opening.compileAtOnce);

    setSystem(0, "DOR");   // the only flock, and its only breed
    opening = exportOpening(ctx(), false);
    EXPECT_EQ(opening.flock, 1);
    EXPECT_EQ(opening.breed, "MER");

    auto m = ctx().access<HDATA01B>();
    m.rec().BRDNUMB = 3;
    ASSERT_EQ(m->fetch(HDHBT::BRDNUMBK), 0);
    m.rec().BRDCODE = "SXS";   // crossbred sheep: not one the registry takes from a registered flock
    ASSERT_EQ(m->update(), 0);
    opening = exportOpening(ctx(), false);
    EXPECT_EQ(opening.flock, 1);
    EXPECT_EQ(opening.breed, "");
    EXPECT_FALSE(opening.compileAtOnce);
    // The breed is asked for in lower case and still finds the row stored as SXS. The entry tells
    // apart a breed that is unknown or not held by the flock from one that is known but not
    // accepted, so the window can give the right reason.
    const BreedEntry crossbred = readBreedEntry(ctx(), false, 1, "sxs");
    EXPECT_TRUE(crossbred.pairExists && crossbred.known);
    EXPECT_FALSE(crossbred.accepted);
    EXPECT_EQ(breedRefusal("SXS", crossbred.name), "The Breed: SXS (Crossbred Sheep) Cannot be Processed by this Function");
    // The commercial export's entry takes it, by its crossbred species.
    EXPECT_TRUE(readBreedEntry(ctx(), true, 1, "SXS").accepted);
}

TEST_F(RegisteredExportTest, ExportsIntoTheRegistryFolderOrTheDataFolder)
{
    auto paths = ctx().access<SDATA02A>();
    paths->setPhysicalOrder();
    ASSERT_EQ(paths->next(), 0);
    // An empty registry folder makes the data folder the answer. Once a folder is set it wins, and
    // the data folder passed in, /elsewhere, plays no part.
    paths.rec().SOCDIREXP = "";
    ASSERT_EQ(paths->update(), 0);
    EXPECT_EQ(registryExportFolder(ctx(), out_.path(), kRegisteredExport), out_.path());
    paths.rec().SOCDIREXP = (out_.path() / "SOC").string();
    ASSERT_EQ(paths->update(), 0);
    EXPECT_EQ(registryExportFolder(ctx(), "/elsewhere", kRegisteredExport), out_.path() / "SOC");
}

TEST_F(RegisteredExportTest, CompilesAndExportsACancellationOfARegisteredAnimal)
{
    // The cancelled ewe is herself registered, and her pedigree supplies the dam whose identity
    // the row is expected to show.
    registered(addAnimal(20, "EWE-20", "001", Date::fromYmd(2018, 4, 4), "MER"), "1230");
    addPedigree(20, 11, 10);
    auto h = ctx().access<ADHIS01A>();
    // Blanks the record first, so that the fields not set below go in empty and not with
    // leftovers.
    h->clear();
    h.rec().HISNUMB = 501;
    h.rec().ANIMNUMB = 20;
    h.rec().CANCODE = codeNumber("CANC", "011");
    h.rec().TRNDATE = Date::fromYmd(2024, 3, 1);
    h.rec().CNOTFLAG = "U";
    h.rec().CNOTTYPE = "E";
    ASSERT_EQ(h->insert(), 0);
    EXPECT_EQ(compileRegisteredNotifications(ctx(), 1, "MER", pair_).cancellations, 1u);
    EXPECT_EQ(row("EWE-20").BDAMIDENNUMB, "DAM-1");
    EXPECT_EQ(row("EWE-20").SELECTED, 1);
    const ExportResult result = exportNotifications(ctx(), users(), pair_, request());
    ASSERT_EQ(result.status, ExportResult::Status::Exported) << result.message;
    EXPECT_EQ(result.cancellations, 1u);
    EXPECT_EQ(result.cancellationFile.filename(), "ECNT0012345_2024-03-05_01MER012.TXT");
    // The size is that of the whole file, so an extra line or a missing line end fails the check
    // as well as a wrong line width.
    EXPECT_EQ(test::readFile(result.cancellationFile).size(), 77u);
}

// The writers and the counter run as one action on the caller's runner: a
// cancel met in the lambs' writer, or in the cancellations' once the lamb
// file stands, leaves every lambing, history record, row, the counter and
// the export folder as they were; the export then runs whole.
TEST_F(RegisteredExportTest, AnExportCancelledPartWayLeavesEveryRecordMarkAndFileAsItWas)
{
    compileTwoLambsAndACancellation();
    const std::filesystem::path lambFile = out_.path() / "ELNT0012345_2024-03-05_01MER012.TXT";
    for (const bool inCancellations : {false, true}) {
        ExportRequest asked = request();
        bool lambFileStood = false;
        // The runner hands the pass a context and a callback that the writers call as they go.
        // Throwing WorkCancelled from that callback unwinds the pass, and returning false tells
        // the export that it was cancelled.
        asked.run = [&](const batch::StepWork& pass) {
            try {
                pass(ctx(), [&] {
                    // The flag stays set once the lamb file has been seen, since the file is gone
                    // again by the time the export returns. In the first turn the first call
                    // throws; in the second, calls pass until the file stands.
                    lambFileStood = lambFileStood || std::filesystem::exists(lambFile);
                    if (!inCancellations || lambFileStood) throw WorkCancelled{};
                });
            } catch (const WorkCancelled&) {
                return false;
            }
            return true;
        };
        const ExportResult cancelled = exportNotifications(ctx(), users(), pair_, asked);
        EXPECT_EQ(cancelled.status, ExportResult::Status::Cancelled) << inCancellations;
        // Proves that the cancel fell where the case meant it to: before the lamb file in the
        // first turn, after it in the second.
        EXPECT_EQ(lambFileStood, inCancellations);
        EXPECT_EQ(filesWritten(), 0u) << inCancellations;
        EXPECT_EQ(counter(), 11);
        EXPECT_EQ(lambState(77), "U");
        EXPECT_EQ(historyState(501), "U");
        for (const char* iden : {"LAMB-1", "LAMB-2", "EWE-20"}) {
            EXPECT_EQ(row(iden).POSTED, 0) << iden;
            EXPECT_EQ(row(iden).SELECTED, 1) << iden;
        }
    }
    // The export runs again without a new compile, which works because the cancelled runs left the
    // rows marked and the pair valid.
    const ExportResult whole = exportNotifications(ctx(), users(), pair_, request());
    ASSERT_EQ(whole.status, ExportResult::Status::Exported) << whole.message;
    EXPECT_EQ(whole.lambs, 2u);
    EXPECT_EQ(whole.cancellations, 1u);
    EXPECT_EQ(filesWritten(), 2u);
    EXPECT_EQ(counter(), 12);
    EXPECT_EQ(historyState(501), "T");
}

// A file of this export's name already in the folder (an earlier export of
// the day, its counter since set back by hand) may not have gone to the
// registry yet: it stays as it was, and the export takes the next number.
TEST_F(RegisteredExportTest, AFileAlreadyInTheFolderIsNeverReplaced)
{
    addLambing(77, "LAMB-1", "002");
    compileRegisteredNotifications(ctx(), 1, "MER", pair_);
    const std::filesystem::path earlier = out_.path() / "ELNT0012345_2024-03-05_01MER012.TXT";
    // Binary mode keeps the line end as the two bytes written here on any platform, so the
    // comparison below is exact.
    std::ofstream(earlier, std::ios::binary) << "the earlier export's lines\r\n";
    const ExportResult result = exportNotifications(ctx(), users(), pair_, request());
    ASSERT_EQ(result.status, ExportResult::Status::Exported) << result.message;
    EXPECT_EQ(test::readFile(earlier), "the earlier export's lines\r\n");
    // The counter stood at 11, so 12 would be next, but that name is taken and the export moves on
    // to 13. The number actually used is also the one stored in the counter.
    EXPECT_EQ(result.sequence, 13);
    EXPECT_EQ(result.lambFile, out_.path() / "ELNT0012345_2024-03-05_01MER013.TXT");
    // One lamb makes one line, and the 2 is its carriage return and line feed.
    EXPECT_EQ(test::readFile(result.lambFile).size(), kLambLineWidth + 2);
    EXPECT_EQ(counter(), 13);
}

// Another export of the flock and breed that commits just as this one
// starts its writers (its counter and its file in place) never shares this
// one's sequence number, nor loses its file to it.
TEST_F(RegisteredExportTest, TheSequenceIsTakenWhereTheWritersWrite)
{
    addLambing(77, "LAMB-1", "002");
    compileRegisteredNotifications(ctx(), 1, "MER", pair_);
    const std::filesystem::path theirs = out_.path() / "ELNT0012345_2024-03-05_01MER012.TXT";
    ExportRequest asked = request();
    // The other export's work is done inside the runner before the pass is called, so it falls
    // after this export has begun and before its writers start.
    asked.run = [&](const batch::StepWork& pass) {
        auto m = ctx().access<HDATA01B>();
        m.rec().BRDNUMB = 3;
        EXPECT_EQ(m->fetch(HDHBT::BRDNUMBK), 0);
        m.rec().SOCEXTCNT = 12;
        EXPECT_EQ(m->update(), 0);
        std::ofstream(theirs, std::ios::binary) << "the other export's lines\r\n";
        // The empty callback lets the pass run to its end without a cancel.
        pass(ctx(), [] {});
        return true;
    };
    const ExportResult result = exportNotifications(ctx(), users(), pair_, asked);
    ASSERT_EQ(result.status, ExportResult::Status::Exported) << result.message;
    // A number read before the runner was called would have been 12. Reading the counter within
    // the pass finds the 12 just stored and gives 13.
    EXPECT_EQ(result.sequence, 13);
    EXPECT_EQ(test::readFile(theirs), "the other export's lines\r\n");
    EXPECT_EQ(result.lambFile, out_.path() / "ELNT0012345_2024-03-05_01MER013.TXT");
    EXPECT_EQ(counter(), 13);
}

// Two export windows compiled the same notifications, and the other one
// exported or had an answer recorded first: this export writes only what is
// still outstanding, so nothing reaches the registry twice, and says why of
// the rest; with nothing left it writes no file and keeps the counter.
TEST_F(RegisteredExportTest, ANotificationSentFromAnotherWindowMeanwhileIsNotSentAgain)
{
    compileTwoLambsAndACancellation();
    const Date earlier = Date::fromYmd(2024, 3, 4);
    // The earlier date makes an unwanted write visible: if the export marked this lamb again,
    // BNOTDATE would change to kToday.
    setLambState(77, "T", earlier);
    setHistoryState(501, "A");
    const ExportResult first = exportNotifications(ctx(), users(), pair_, request());
    ASSERT_EQ(first.status, ExportResult::Status::Exported) << first.message;
    EXPECT_EQ(first.lambs, 1u);
    EXPECT_EQ(first.cancellations, 0u);
    // With no cancellation written there is no file, and the path stays empty instead of naming
    // one that does not exist.
    EXPECT_TRUE(first.cancellationFile.empty());
    EXPECT_EQ(filesWritten(), 1u);
    EXPECT_EQ(test::readFile(first.lambFile).size(), kLambLineWidth + 2);
    EXPECT_EQ(lambing(77).BNOTDATE, earlier);
    EXPECT_EQ(historyState(501), "A");
    for (const char* iden : {"LAMB-1", "EWE-20"}) {
        // Rows overtaken by the other window end as refused with a reason, not as exported, so the
        // list shows what this export really sent.
        EXPECT_EQ(row(iden).POSTED, 2) << iden;
        EXPECT_NE(row(iden).Rejections.find("meanwhile"), std::string::npos) << iden;
    }
    EXPECT_EQ(row("LAMB-2").POSTED, 1);
    EXPECT_EQ(counter(), 12);

    // Compiled again elsewhere before the second window's export: nothing left to send.
    addLambing(79, "LAMB-3", "002");
    // One lamb is compiled because the first two are already sent and the cancellation has its
    // answer.
    ASSERT_EQ(compileRegisteredNotifications(ctx(), 1, "MER", pair_).lambs, 1u);
    setLambState(79, "T");
    const ExportResult second = exportNotifications(ctx(), users(), pair_, request());
    EXPECT_EQ(second.status, ExportResult::Status::NothingWritten);
    EXPECT_EQ(filesWritten(), 1u);
    EXPECT_EQ(counter(), 12);
}

// A compile on a window's worker steps its bar a record read; a cancel met in
// either walk takes it all back: the rows compiled before, their marks and
// the pair they belong to stand as they were.
TEST_F(RegisteredExportTest, ACompileCancelledPartWayLeavesTheRowsCompiledBefore)
{
    registered(addAnimal(20, "EWE-20", "001", Date::fromYmd(2018, 4, 4), "MER"), "1230");
    addPedigree(20, 11, 10);
    addHistory(501, 20, "011", "U");
    for (std::uint32_t n = 1; n <= 4; ++n) addLambing(100 + n, "LAMB-" + std::to_string(n), "002");
    // Four lambs and one cancellation give the five rows that must survive each cancelled compile.
    ASSERT_EQ(compileRegisteredNotifications(ctx(), 1, "MER", pair_).lambs, 4u);
    {
        WriteScope scope(ctx(), Writes::WorkOnly);
        auto w = ctx().access<WRKTAB02>();
        w.rec().IDENNUMB = "LAMB-1";
        ASSERT_EQ(w->fetch(WRK2::IDENNUMBK), 0);
        // LAMB-1 is unmarked by hand, and the change is committed, so that the old rows can be
        // told from freshly compiled ones: a new compile would mark it again.
        w.rec().SELECTED = 0;
        ASSERT_EQ(w->update(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    // These four extra lambs would bring a finished compile to nine rows. Finding five afterwards
    // therefore shows that the old set came back.
    for (std::uint32_t n = 5; n <= 8; ++n) addLambing(100 + n, "LAMB-" + std::to_string(n), "002");
    const CompiledPair before = pair_;
    // Into the lambs' walk, and into the cancellations' after the eight lambs.
    for (const int cancelAt : {3, 9}) {
        pair_.member = 4242;   // what the compile would set anew
        WorkerProgress progress;
        progress.cancelAfter(cancelAt);
        // The cancel leaves the compile as an exception and is not turned into a result, unlike in
        // the export, where it becomes the status Cancelled.
        EXPECT_THROW(compileRegisteredNotifications(ctx(), 1, "MER", pair_, &progress), WorkCancelled) << cancelAt;
        EXPECT_EQ(ctx().access<WRKTAB02>()->recordCount(), 5) << cancelAt;
        EXPECT_EQ(row("LAMB-1").SELECTED, 0);
        EXPECT_EQ(row("LAMB-2").SELECTED, 1);
        EXPECT_EQ(row("EWE-20").SELECTED, 1);
        EXPECT_EQ(pair_.member, 4242u);
        // The last text shown tells which walk was cut short, which confirms that 3 and 9 fall in
        // different walks.
        EXPECT_EQ(progress.text(), cancelAt == 3 ? "Compiling the Lamb Notification Transactions..."
                                                 : "Compiling the Cancellation Notification Transactions...");
    }
    // Undoes the made-up member number before the compile that is allowed to finish.
    pair_ = before;
    WorkerProgress progress;
    progress.keepTexts();
    const CompileCounts whole = compileRegisteredNotifications(ctx(), 1, "MER", pair_, &progress);
    EXPECT_EQ(whole.lambs, 8u);
    EXPECT_EQ(whole.cancellations, 1u);
    EXPECT_EQ(ctx().access<WRKTAB02>()->recordCount(), 9);
    // A finished compile rebuilds the rows, so the mark taken off by hand is back.
    EXPECT_EQ(row("LAMB-1").SELECTED, 1);
    EXPECT_EQ(pair_.member, 12345u);
    // Each walk sets its text once, however many records it steps through, and the lambs come
    // before the cancellations.
    EXPECT_EQ(progress.textsKept(), (std::vector<std::string>{"Compiling the Lamb Notification Transactions...",
                                                              "Compiling the Cancellation Notification Transactions..."}));
}

}  // namespace
}  // namespace vlk::exchange

namespace vlk::exchange {
namespace {

// Turns the base fixture's flock into a commercial setting: dam 10 gets the status 004, animal 11
// a registration number and flock/breed row 3 a mark. Lambs are added with animal records of their
// own, since the commercial compile looks at the lamb's own registration as well as at its
// lambing.
class CommercialExportTest : public test::ExchangeTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the steps below change records that it has put in
        // place.
        test::ExchangeTest::SetUp();
        commercialDam(10);
        registered(11, "987651");
        auto mark = ctx().access<dict::HDATA01D>();
        mark->clear();
        mark.rec().INTNUMB = 1;
        mark.rec().BRDNUMB = 3;
        mark.rec().HDM = "KRO";
        // The mark is active from 2020, well before the lambs' birth date and the export date used
        // here.
        mark.rec().ACTDATE = Date::fromYmd(2020, 1, 1);
        ASSERT_EQ(mark->insert(), 0);
    }
    void commercialDam(std::uint32_t animal)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a.rec().ANIMNUMB = animal;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        a.rec().REGSTATUS = codeNumber("REGC", "004");
        ASSERT_EQ(a->update(), 0);
    }
    // A lamb to be recorded, with a master record of its own in the flock.
    void addRecordedLamb(std::uint32_t number, const std::string& iden, const std::string& service = "002",
                         const std::string& required = "002", const std::string& registration = "")
    {
        // The lamb's animal number is its lambing number plus 100, so lambing 77 belongs to animal
        // 177 and stays clear of the parents 10 and 11.
        addAnimal(100 + number, iden, "001", Date::fromYmd(2024, 2, 20), "MER");
        auto a = ctx().access<dict::ADATA01A>();
        a.rec().ANIMNUMB = 100 + number;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        a.rec().INHRDSTATUS = codeNumber("CANC", "000");
        // Empty by default, which makes the lamb a new one. A lamb that already has a number here
        // is left out by the commercial compile.
        a.rec().REGNUMB = registration;
        ASSERT_EQ(a->update(), 0);
        addLambing(number, iden, service);
        auto l = ctx().access<dict::ADREP01A>();
        l.rec().BNOTNUMB = number;
        ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
        // Ties the lambing to the animal made above. The code in REQREGSTS decides whether the
        // lamb is to be recorded, the kind that this compile takes.
        l.rec().PROGNUMB = 100 + number;
        l.rec().REQREGSTS = codeNumber("REQC", required);
        l.rec().PROGNAME = "Karoo " + iden;
        ASSERT_EQ(l->update(), 0);
    }
    CompiledPair pair_;
    test::TempDir out_{"grade"};
};

TEST_F(CommercialExportTest, CompilesOnlyTheNewLambsToBeRecordedOfCommercialDams)
{
    // Each of the last three lambs differs from the first in one point: the service, the
    // registration asked for, or a number already held. Each point alone is enough to leave the
    // lamb out, and unlike in the registered compile, the embryo transfer lamb is not counted.
    addRecordedLamb(77, "LAMB-1");
    addRecordedLamb(78, "LAMB-ET", "004");
    addRecordedLamb(79, "LAMB-REG", "002", "001");
    addRecordedLamb(80, "LAMB-NUM", "002", "002", "555");
    EXPECT_EQ(compileCommercialNotifications(ctx(), 1, "MER", pair_).lambs, 1u);
    EXPECT_EQ(row("LAMB-1").SYSCODE02, "002");
    EXPECT_EQ(row("LAMB-1").SELECTED, 1);

    const ExportResult result = exportNotifications(ctx(), users(), pair_, {1, "MER", out_.path(), kToday});
    ASSERT_EQ(result.status, ExportResult::Status::Exported) << result.message;
    const std::string line = test::readFile(result.lambFile);
    ASSERT_EQ(line.size(), kLambLineWidth + 2);
    // Offsets count from 0, so this reads the 26th to the 30th character of the line.
    EXPECT_EQ(line.substr(25, 5), "ANIMC");
    EXPECT_EQ(lambing(77).BNOTFLAG, "T");
}

TEST_F(CommercialExportTest, AFlockNumberedAHundredOrMoreExportsUnderItsWholeNumber)
{
    addRecordedLamb(77, "LAMB-1");
    // The largest number that the 16-bit flock field can hold, and so the longest that the file
    // name must take, at five digits.
    renumberFlock(65535);
    EXPECT_EQ(compileCommercialNotifications(ctx(), 65535, "MER", pair_).lambs, 1u);
    const ExportResult result = exportNotifications(ctx(), users(), pair_, {65535, "MER", out_.path(), kToday});
    ASSERT_EQ(result.status, ExportResult::Status::Exported) << result.message;
    EXPECT_EQ(result.lambFile.filename(), "ELNT0012345_2024-03-05_65535MER012.TXT");
    EXPECT_EQ(lambing(77).BNOTFLAG, "T");
}

TEST_F(CommercialExportTest, ADamWithoutAMilkRecordingNumberRefusesTheLamb)
{
    registered(10, "");
    // The status is set again after registered() has touched the animal, so the dam is sure to be
    // commercial and the empty number is the one thing amiss.
    commercialDam(10);
    addRecordedLamb(77, "LAMB-1");
    compileCommercialNotifications(ctx(), 1, "MER", pair_);
    EXPECT_EQ(row("LAMB-1").POSTED, 2);
    // The 42 characters are the fixed part of the message, with its trailing space; what follows
    // is left open.
    EXPECT_EQ(row("LAMB-1").Rejections.substr(0, 42), "There is not a Milk Recording Number for: ");
}

// No fixture is needed, since the answer depends on the three arguments alone.
TEST(CommercialBreeds, TheEntryTakesFewerBreedsThanTheExport)
{
    struct Case {
        const char* breed;
        const char* species;
        bool entry;
        bool exported;
    };
    // The last argument false asks as the window's entry does, true as the export does. Whatever
    // the entry takes, the export takes too, but not the other way round: SXS under 021 can be
    // exported yet not entered, while MER under 039 is refused by both.
    for (const Case& c : {Case{"MER", "021", true, true}, Case{"SXS", "021", false, true},
                          Case{"MER", "029", false, true}, Case{"SXS", "029", true, true},
                          Case{"TOG", "031", true, true}, Case{"GXG", "031", false, true},
                          Case{"GXG", "039", true, true}, Case{"MER", "039", false, false},
                          Case{"MER", "011", false, false}}) {
        // Breed and species are printed together on a failure, so a message ending in SXS021 names
        // the case that broke.
        EXPECT_EQ(commercialBreedAccepted(c.breed, c.species, false), c.entry) << c.breed << c.species;
        EXPECT_EQ(commercialBreedAccepted(c.breed, c.species, true), c.exported) << c.breed << c.species;
    }
}

}  // namespace
}  // namespace vlk::exchange
