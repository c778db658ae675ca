// The notification registers without their window: the rows the registered
// and commercial compiles make of the outstanding lambings and history
// transactions with their rejections, what Print asks and marks, and the
// export log of what waits for the registry.
#include "analyses/exportlogoptions.h"
#include "analyses/notificationcompile.h"
#include "analyses/notificationregister.h"

#include "analyses/breedingfixture.h"
#include "batch/frame/batchframework.h"
#include "common/textutils.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01D.h"
#include "reportengine/headlesshost.h"
#include "reports/notifications/lambnotifications.h"
#include "runtime/bulkinsert.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;

// Flock 1 with its Merino membership (member 1234) and a mark from 2020; a
// registered dam and sire, a commercial dam.
class NotificationRegisterTest : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills", "MER");
        {
            const HDHBT::Record m = memberNumber(1, "MER", "1234");
            auto d = ctx().access<HDATA01D>();
            d->clear();
            d.rec().INTNUMB = 1;
            d.rec().BRDNUMB = m.BRDNUMB;
            d.rec().HDM = "SH";
            d.rec().ACTDATE = Date::fromYmd(2020, 1, 1);
            ASSERT_EQ(d->insert(), 0);
        }
        registered(addAnimal(10, "DAM-1", "001", Date::fromYmd(2019, 1, 1), "MER"), "1230", "001");
        registered(addAnimal(11, "SIRE-1", "002", Date::fromYmd(2018, 1, 1), "MER"), "987654", "001");
        registered(addAnimal(12, "DAM-C", "001", Date::fromYmd(2019, 1, 1), "MER"), "", "004");
        ASSERT_EQ(common::VALIDATEREGISTRATIONNUMBER("1230"), 1);
    }
    // The member number of a flock's membership of a breed, stored.
    HDHBT::Record memberNumber(std::uint16_t flock, const std::string& breed, const std::string& number)
    {
        auto m = ctx().access<HDATA01B>();
        m->clear();
        m.rec().HRDNUMB = flock;
        m.rec().BRDCODE = breed;
        EXPECT_EQ(m->fetch(HDHBT::FLKNUMBBRDCODEK), 0);
        m.rec().MEMNUMB = number;
        EXPECT_EQ(m->update(), 0);
        return m.rec();
    }
    void registered(std::uint32_t animal, const std::string& number, const std::string& status)
    {
        changeAnimal(animal, [&](ADAMD::Record& a) {
            a.REGNUMB = number;
            a.REGSTATUS = codeNumber("REGC", status);
        });
    }
    // A lambing of `dam` by SIRE-1 whose lamb is to be registered ("001")
    // or recorded ("002").
    void lambing(std::uint32_t number, std::uint32_t dam, const std::string& required, const std::string& state = "U",
                 const std::string& name = "Bella")
    {
        addLambing(number, dam, Date::fromYmd(2024, 2, 20), 0, "001", 11);
        changeLambing(number, [&](ADREP::Record& l) {
            l.DAMBRDCODE = "MER";
            l.BRDCODE = "MER";
            l.REQREGSTS = codeNumber("REQC", required);
            l.PROGIDEN = "SH24" + std::to_string(1000 + number);
            l.PROGNAME = name;
            l.BNOTFLAG = state;
            l.IMPREGNATION = codeNumber("IMPC", "001");
        });
    }
    NotificationPair pair{1, "MER", "021"};
    std::vector<WRK2::Record> compile(bool commercial = false)
    {
        counts = compileNotifications(ctx(), commercial, pair, progress);
        return work2();
    }
    const WRK2::Record* rowOf(const std::vector<WRK2::Record>& rows, const std::string& identity)
    {
        for (const WRK2::Record& r : rows)
            if (clip(r.IDENNUMB) == identity) return &r;
        return nullptr;
    }
    template <class Change>
    void changeHistory(std::uint32_t number, Change change)
    {
        auto h = ctx().access<ADHIS01A>();
        h->clear();
        h.rec().HISNUMB = number;
        ASSERT_EQ(h->fetch(ADHIS::HISNUMBK), 0);
        change(h.rec());
        ASSERT_EQ(h->update(), 0);
    }
    NotificationCounts counts;
};

// A registered dam's lambs and the registered animals' cancellations and
// transfers: a printed medium selects a row, a rejected one is neither
// selectable nor printable, its reasons one a line in the order of the checks.
TEST_F(NotificationRegisterTest, TheRegisteredCompileListsAndRejectsAsTheFormNeeds)
{
    lambing(1, 10, "001");
    lambing(2, 10, "001", "U", "");
    changeLambing(2, [](ADREP::Record& l) { l.PROGIDEN = "SH24ABCD"; });
    lambing(3, 10, "001", "A");   // accepted: not outstanding
    addHistory(20, 11, "011", Date::fromYmd(2024, 3, 1));
    addHistory(21, 10, "012", Date::fromYmd(2024, 3, 2), "R");
    addPedigree(10, 11, 0);
    addPedigree(11, 0, 0);

    const std::vector<WRK2::Record> rows = compile();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(counts.lambs, 2u);
    EXPECT_EQ(counts.cancellations, 1u);
    EXPECT_EQ(counts.transfers, 1u);
    const WRK2::Record* good = rowOf(rows, "SH241001");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->STRSORT, "LNT-DAM-1-SH241001");
    EXPECT_EQ(good->SELECTED, 1);
    EXPECT_EQ(good->POSTED, 0);
    EXPECT_TRUE(clip(good->Rejections).empty()) << good->Rejections;
    EXPECT_EQ(good->SYSCODE02, "001");
    EXPECT_EQ(clip(good->SIREIDENNUMB), "SIRE-1");

    const WRK2::Record* nameless = rowOf(rows, "SH24ABCD");
    ASSERT_TRUE(nameless);
    EXPECT_EQ(nameless->SELECTED, 0);
    EXPECT_EQ(nameless->POSTED, batch::kRefused);
    EXPECT_EQ(std::string(nameless->Rejections),
              "An Animal Name is Compulsory for Progeny that are to be Recorded\r\nThere is not a Tattoo Number and the "
              "Last 4 Characters of the Progeny Identity is not Numeric.\r\nAssign a Tattoo Number to the Progeny if an "
              "Alpha or Alphanumeric Number is used as the Progeny Identity.");

    const WRK2::Record* died = rowOf(rows, "SIRE-1");
    ASSERT_TRUE(died);
    EXPECT_EQ(clip(died->PRODGROUP), "CNT");
    EXPECT_EQ(died->LAMBDATE, Date::fromYmd(2024, 3, 1));
    EXPECT_FALSE(clip(died->SYSCODE01).empty());
    const WRK2::Record* sold = rowOf(rows, "DAM-1");
    ASSERT_TRUE(sold);
    EXPECT_EQ(clip(sold->PRODGROUP), "TNT");
    EXPECT_EQ(std::string(sold->Rejections), "There is not Particulars regarding a Primary Buyer for: DAM-1");
}

// Without a mark of the flock on the lamb's birth date, and without a
// membership of the lamb's breed at all, the row is rejected rather than the
// compile ended; a genetic dam of status "003" lists only unresolved lambs.
TEST_F(NotificationRegisterTest, MissingMarksAndMembershipsRejectTheRowOnly)
{
    lambing(1, 10, "001");
    changeLambing(1, [](ADREP::Record& l) { l.CALFDATE = Date::fromYmd(2019, 6, 1); });
    lambing(2, 10, "002");
    changeLambing(2, [](ADREP::Record& l) { l.PROGHRDNUMB = 9; });
    const std::vector<WRK2::Record> rows = compile();
    ASSERT_EQ(rows.size(), 2u);
    for (const WRK2::Record& r : rows)
        EXPECT_EQ(std::string(r.Rejections).rfind("A Flock Designation Mark (FDM) is Compulsory", 0), 0u) << r.Rejections;

    registered(10, "1230", "003");
    lambing(3, 10, "001", "R");
    EXPECT_EQ(compile().size(), 2u);   // the rejected one of a recorded dam is not listed
}

// The commercial register: lambs to be recorded of the flock's dams without a
// registration number yet, its texts joined by "; "; cancellations of
// commercial animals with a number, "012" among them.
TEST_F(NotificationRegisterTest, TheCommercialCompileJoinsItsTextsWithSemicolons)
{
    addAnimal(30, "SH241001", "001", Date::fromYmd(2024, 2, 20), "MER");
    changeAnimal(30, [&](ADAMD::Record& a) { a.INHRDSTATUS = codeNumber("CANC", "000"); });
    lambing(1, 12, "002", "U", "");
    changeLambing(1, [](ADREP::Record& l) {
        l.PROGNUMB = 30;
        l.COUNTRY = 0;
    });
    registered(11, "98A654", "001");
    changeLambing(1, [&](ADREP::Record& l) { l.COUNTRY = codeNumber("CTYC", "ZA"); });
    addAnimal(31, "GONE", "001", Date::fromYmd(2020, 1, 1), "MER");
    registered(31, "5555", "004");
    addHistory(40, 31, "012", Date::fromYmd(2024, 3, 1));
    addPedigree(31, 0, 0);
    const std::vector<WRK2::Record> rows = compile(true);
    ASSERT_EQ(rows.size(), 2u);
    const WRK2::Record* lamb = rowOf(rows, "SH241001");
    ASSERT_TRUE(lamb);
    EXPECT_EQ(std::string(lamb->Rejections),
              "The Registration Number for: SIRE-1 is not Numeric; An Animal Name is Compulsory for Progeny that are to "
              "be Recorded");
    const WRK2::Record* cancelled = rowOf(rows, "GONE");
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(clip(cancelled->PRODGROUP), "CNT");
    EXPECT_TRUE(readsAsNumber(" -12.5 "));
    EXPECT_FALSE(readsAsNumber("12A"));
}

// Print counts the rows selected and open; the forms' breeds come from the
// species' lists; after the form printed only the rows it printed become
// "T" with today's date; a second Print after selecting one more row marks
// only that one.
TEST_F(NotificationRegisterTest, PrintMarksOnlyWhatTheFormPrintedThisTime)
{
    lambing(1, 10, "001");
    lambing(2, 10, "001");
    compile();
    EXPECT_FALSE(formsAvailable("XYZ", "021"));
    EXPECT_TRUE(formsAvailable("MER", "021"));
    EXPECT_EQ(notAvailableText(NotificationKind::Lamb, "XYZ"),
              "The Printing of Lamb Notifications for Breed XYZ is Currently not Available");
    batch::markRows(ctx(), kRegisteredNotifications, batch::MarkCommand::DeselectAll);
    EXPECT_EQ(printRefusal(ctx(), countToPrint(ctx())), std::string("There is not any Selected Transactions to print"));

    auto select = [&](const std::string& identity) {
        auto w = ctx().access<WRKTAB02>();
        w->clear();
        w.rec().IDENNUMB = identity;
        ASSERT_EQ(w->fetch(WRK2::IDENNUMBK), 0);
        ASSERT_TRUE(batch::markRow(ctx(), kRegisteredNotifications, w->currentRowid(), true));
    };
    // The form prints what it walks; here the first lamb only.
    auto printed = [&](const std::string& identity) {
        auto w = ctx().access<WRKTAB02>();
        w->clear();
        w.rec().IDENNUMB = identity;
        ASSERT_EQ(w->fetch(WRK2::IDENNUMBK), 0);
        w.rec().SORTFIELD = 1;
        ASSERT_EQ(w->update(), 0);
    };
    select("SH241001");
    EXPECT_EQ(countToPrint(ctx()).lambs, 1);
    printed("SH241001");
    const Date today = Date::fromYmd(2024, 4, 2);
    EXPECT_EQ(markPrinted(ctx(), users(), kRegisteredNotifications, NotificationKind::Lamb, today), 1u);
    EXPECT_EQ(printedInformation(NotificationKind::Lamb, 1, 1),
              "Lamb Notifications Printed = 1\rLamb Notifications Selected = 1");
    changeLambing(1, [&](ADREP::Record& l) {
        EXPECT_EQ(l.BNOTFLAG, "T");
        EXPECT_EQ(l.BNOTDATE, today);
    });
    changeLambing(2, [&](ADREP::Record& l) { EXPECT_EQ(l.BNOTFLAG, "U"); });
    EXPECT_EQ(countToPrint(ctx()).lambs, 0);

    select("SH241002");
    EXPECT_FALSE(batch::toggleRow(ctx(), kRegisteredNotifications, [&] {
        auto w = ctx().access<WRKTAB02>();
        w->clear();
        w.rec().IDENNUMB = "SH241001";
        EXPECT_EQ(w->fetch(WRK2::IDENNUMBK), 0);
        return w->currentRowid();
    }()));   // a printed row is not selected again
    printed("SH241002");
    EXPECT_EQ(markPrinted(ctx(), users(), kRegisteredNotifications, NotificationKind::Lamb, today.addDays(1)), 1u);
    changeLambing(1, [&](ADREP::Record& l) { EXPECT_EQ(l.BNOTDATE, today); });
    changeLambing(2, [&](ADREP::Record& l) { EXPECT_EQ(l.BNOTDATE, today.addDays(1)); });
    EXPECT_EQ(sortOrderOfTab(4), 3);
    EXPECT_EQ(orderQuestion(0, false),
              "The Lamb Date Sort Tab is Active\rand the Lamb Notifications would be\rPrinted according to the Lamb "
              "Date.\r\r    Continue with the Printing?");
}

// A large flock's register: more cancellations selected than 16 bits count
// are counted, printed and marked whole (at 65,537 they were taken for one,
// and at 65,536 for none, so Print printed nothing). The rows and their
// history transactions are added in one write, as a compile leaves them.
TEST_F(NotificationRegisterTest, PrintCountsAndMarksMoreRowsThan16BitsHold)
{
    constexpr std::uint32_t kRows = 65537;
    {
        WriteScope scope(ctx());
        ASSERT_TRUE(scope.started());
        auto h = ctx().access<ADHIS01A>();
        auto w = ctx().access<WRKTAB02>();
        BulkInsert histories(h.manager());
        BulkInsert rows(w.manager());
        h->clear();
        h.rec().CNOTFLAG = "U";
        w->clear();
        w.rec().PRODGROUP = "CNT";
        w.rec().SELECTED = 1;
        w.rec().POSTED = batch::kPending;
        w.rec().SORTFIELD = 1;   // the form printed it
        for (std::uint32_t i = 1; i <= kRows; ++i) {
            h.rec().HISNUMB = w.rec().INTNUMB = i;
            ASSERT_EQ(histories.add(), 0);
            ASSERT_EQ(rows.add(), 0);
        }
        ASSERT_EQ(histories.finish(), 0);
        ASSERT_EQ(rows.finish(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    const PrintCounts counts = countToPrint(ctx());
    EXPECT_EQ(counts.cancellations, kRows);
    EXPECT_EQ(counts.of(NotificationKind::Cancellation), kRows);
    EXPECT_EQ(printRefusal(ctx(), counts), std::nullopt);
    EXPECT_EQ(markPrinted(ctx(), users(), kRegisteredNotifications, NotificationKind::Cancellation,
                          Date::fromYmd(2024, 4, 2)),
              kRows);
    EXPECT_EQ(printedInformation(NotificationKind::Cancellation, kRows, kRows),
              "Cancellation Notifications Printed = 65537\rCancellation Notifications Selected = 65537");
    EXPECT_EQ(countToPrint(ctx()).cancellations, 0u);
}

// The one-line form refuses an embryo-transfer lamb as it prints, giving the
// row its reason: the marking after that print counts it as selected and not
// printed (POSTED 2, its lambing still outstanding), so that a later Print
// finds nothing more to print rather than the same lamb selected for ever.
TEST_F(NotificationRegisterTest, ALambTheOneLineFormRefusedEndsNotPrinted)
{
    lambing(1, 10, "001");
    lambing(2, 10, "001");
    changeLambing(2, [&](ADREP::Record& l) {
        l.IMPREGNATION = codeNumber("IMPC", "004");
        l.ANIMNUMB = 12;   // the surrogate
    });
    const std::vector<WRK2::Record> compiled = compile();
    ASSERT_EQ(compiled.size(), 2u);
    for (const WRK2::Record& r : compiled) ASSERT_TRUE(clip(r.Rejections).empty()) << r.IDENNUMB << r.Rejections;
    const PrintCounts selected = countToPrint(ctx());
    ASSERT_EQ(selected.lambs, 2);

    reports::HeadlessReportHost host;
    host.userPrints(true);
    reports::LambNotificationRequest request;
    request.flock = 1;
    request.member = 1234;
    request.selected = selected.lambs;
    request.breed = "MER";
    ASSERT_EQ(reports::PrintVozeLambNotificationsLandscape(ctx(), host, request), 1);
    const Date today = Date::fromYmd(2024, 4, 2);
    EXPECT_EQ(markPrinted(ctx(), users(), kRegisteredNotifications, NotificationKind::Lamb, today), 1u);

    const std::vector<WRK2::Record> rows = work2();
    const WRK2::Record* printed = rowOf(rows, "SH241001");
    const WRK2::Record* refused = rowOf(rows, "SH241002");
    ASSERT_TRUE(printed && refused);
    EXPECT_EQ(printed->POSTED, batch::kPosted);
    EXPECT_EQ(refused->POSTED, batch::kRefused);
    EXPECT_EQ(refused->SELECTED, 0);
    EXPECT_EQ(std::string(refused->Rejections), reports::kEmbryoLambsRefused);
    changeLambing(2, [&](ADREP::Record& l) { EXPECT_EQ(l.BNOTFLAG, "U"); });
    EXPECT_EQ(countToPrint(ctx()).lambs, 0);
    EXPECT_EQ(printRefusal(ctx(), countToPrint(ctx())), std::string("There is not any Selected Transactions to print"));
}

// The export log: what waits for the registry ("T"), the lambs of the
// breed whose ewe is of the flock, the history in its kinds, in the order
// cancellations, lambs, transfers, each kind as the registered compile made
// it (a sale or discard "015" a cancellation); the member number in seven
// figures.
TEST_F(NotificationRegisterTest, TheExportLogListsWhatWaitsForTheRegistry)
{
    lambing(1, 10, "001", "T");
    lambing(2, 10, "001", "U");
    const char* codes[] = {"001", "002", "011", "012", "013", "014", "015", "003"};
    std::uint32_t history = 50;
    for (const char* code : codes) {
        registered(addAnimal(history, std::string("A-") + code, "001", Date::fromYmd(2020, 1, 1), "MER"), "555", "001");
        addPedigree(history, 0, 0);
        addHistory(history, history, code, Date::fromYmd(2024, 3, 1), "T");
        ++history;
    }
    const CompileOutcome compiled = CompileNotificationExportLog(ctx(), 1, "MER", progress);
    EXPECT_EQ(compiled.rows, 8u);
    std::vector<std::string> kinds;
    std::string order;
    for (const WRK2::Record& r : work2()) {
        kinds.push_back(std::string(clip(r.PRODGROUP)) + ":" + std::string(clip(r.IDENNUMB)));
        EXPECT_EQ(r.POSTED, 1);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"CNT:A-001", "CNT:A-011", "CNT:A-013", "CNT:A-014", "CNT:A-015",
                                               "LNT:SH241001", "TNT:A-002", "TNT:A-012"}));
    // The registered compile files each code as the log does.
    for (std::uint32_t h = 50; h < history; ++h)
        changeHistory(h, [](ADHIS::Record& r) { r.CNOTFLAG = "U"; });
    std::vector<std::string> compiledKinds;
    for (const WRK2::Record& r : compile())
        if (clip(r.PRODGROUP) != "LNT")
            compiledKinds.push_back(std::string(clip(r.PRODGROUP)) + ":" + std::string(clip(r.IDENNUMB)));
    std::vector<std::string> loggedKinds;
    for (const std::string& k : kinds)
        if (k.rfind("LNT", 0) != 0) loggedKinds.push_back(k);
    EXPECT_EQ(compiledKinds, loggedKinds);
    for (std::uint32_t h = 50; h < history; ++h)
        changeHistory(h, [](ADHIS::Record& r) { r.CNOTFLAG = "T"; });

    EXPECT_EQ(memberNumberText("1234"), "0001234");
    EXPECT_EQ(memberOf(ctx(), 1, "MER"), "0001234");
    EXPECT_EQ(CompileNotificationExportLog(ctx(), 1, "DOR", progress).rows, 0u);

    // An animal without a pedigree is still logged, its parents blank, and
    // what was missing is told after the compile.
    addAnimal(80, "NO-PEDIGREE", "001", Date::fromYmd(2020, 1, 1), "MER");
    addHistory(80, 80, "013", Date::fromYmd(2024, 3, 2), "T");
    const CompileOutcome unpedigreed = CompileNotificationExportLog(ctx(), 1, "MER", progress);
    EXPECT_EQ(unpedigreed.rows, 9u);
    EXPECT_FALSE(unpedigreed.misses.empty());

    const ExportLogOpening opening = exportLogOpening(ctx());
    EXPECT_EQ(opening.flock, 1);
    EXPECT_EQ(opening.breed, "MER");
    EXPECT_EQ(opening.member, "0001234");
}

// The log's heading names the member number of the flock and breed it lists,
// whichever flock the window showed when the breed was chosen.
TEST_F(NotificationRegisterTest, TheExportLogPrintsTheMemberOfTheFlockItLists)
{
    addFlock(2, "Rietvlei", "MER");
    memberNumber(2, "MER", "5678");
    addFlock(3, "Kranskop", "DOR");
    // Flock 1 and its breed chosen, then flock 2 typed over the flock.
    ExportLogOpening chosen;
    chosen.flock = 1;
    chosen.breed = "MER";
    chosen.member = memberOf(ctx(), 1, "MER");
    ASSERT_EQ(chosen.member, "0001234");
    chosen.flock = 2;
    reports::NotificationLogRequest request = exportLogRequest(ctx(), chosen);
    EXPECT_EQ(request.flock, 2);
    EXPECT_EQ(request.breed, "MER");
    EXPECT_EQ(request.member, "0005678");
    EXPECT_EQ(request.kinds, "LNT/CNT/TNT");
    // A flock without a membership of the breed has no member number to print.
    chosen.flock = 3;
    EXPECT_EQ(exportLogRequest(ctx(), chosen).member, "");
}

}  // namespace
}  // namespace vlk::test
