/*
 * Runs the lamb and cancellation exports against the fixture's database and checks both results of
 * a run: the bytes of the file and the state left on the records. A test stores a lambing or
 * history record, adds a WRKTAB02 row whose INTNUMB points to it, and calls an export with the
 * settings built by run(). Once the file is written, the export flags the source record "T" and
 * dates it with the run's day.
 */
#include "exchange/notificationwriters.h"

#include <gtest/gtest.h>

#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "exchange/registrylines.h"
#include "exchangefixture.h"

namespace vlk::exchange {
namespace {

using namespace dict;

const Date kToday = Date::fromYmd(2024, 3, 5);

class NotificationWriterTest : public test::ExchangeTest {
protected:
    // The kind goes into PRODGROUP, "LNT" for lambs and "CNT" for cancellations, and number must
    // be the key of a stored lambing or history record. A failed ASSERT_EQ leaves only this
    // helper, so the calling test would run on without the row.
    void addRow(const std::string& kind, std::uint32_t number, const std::string& iden, std::uint8_t selected = 1)
    {
        auto w = ctx().access<WRKTAB02>();
        w->clear();
        w.rec().PRODGROUP = kind;
        w.rec().INTNUMB = number;
        w.rec().IDENNUMB = iden;
        w.rec().SELECTED = selected;
        w.rec().SYSCODE01 = "03";
        ASSERT_EQ(w->insert(), 0);
    }
    ExportRun run(const std::filesystem::path& file)
    {
        ExportRun r;
        r.file = file;
        r.sequence = 12;
        r.flock = 1;
        r.member = 12345;
        r.breed = "MER";
        r.today = kToday;
        return r;
    }
    // Reads the code from the breed record, so the expected lines do not depend on a literal.
    // ASSERT_EQ needs a void function, hence EXPECT_EQ here.
    std::string icar(const std::string& breed)
    {
        auto b = ctx().access<GDATA01A>();
        b.rec().BRDCODE = breed;
        EXPECT_EQ(b->fetch(GDBRD::BRDCODEK), 0);
        return padded(b.rec().ICARBRDCODE, 3);
    }

    test::TempDir out_{"lambfile"};
};

// The three rows cover three outcomes: 77 is written, 78 is refused for its impregnation code
// "004", and 79 is passed over because its row is not selected. POSTED ends as 1 for a written row
// and 2 for a refused one, and a refused lambing keeps its "U".
TEST_F(NotificationWriterTest, WritesTheMarkedLambsAndMarksThemTransmitted)
{
    addLambing(77, "LAMB-1", "002");
    addLambing(78, "LAMB-ET", "004");
    addLambing(79, "LAMB-IDLE", "002");
    addRow("LNT", 77, "LAMB-1");
    addRow("LNT", 78, "LAMB-ET");
    addRow("LNT", 79, "LAMB-IDLE", 0);
    const auto file = out_.path() / "ELNT.TXT";

    const WriterOutcome outcome = ExportVozeLambNotifications(ctx(), run(file));
    EXPECT_EQ(outcome.written, 1u);
    const std::string bytes = test::readFile(file);
    ASSERT_EQ(bytes.size(), kLambLineWidth + 2);
    EXPECT_EQ(bytes.substr(0, 14), "33210012345" + icar("MER"));
    EXPECT_EQ(bytes[44], '3');
    EXPECT_EQ(bytes.substr(67, 10), "0000001230");
    EXPECT_EQ(bytes.substr(87, 10), "0000987654");
    // The birth mass takes two whole digits, so 4.5 becomes "05"; the lambing number follows in
    // ten places.
    EXPECT_EQ(bytes.substr(118, 12), "050000000077");
    EXPECT_EQ(bytes.substr(kLambLineWidth), "\r\n");

    EXPECT_EQ(lambing(77).BNOTFLAG, "T");
    EXPECT_EQ(lambing(77).BNOTDATE, kToday);
    EXPECT_EQ(row("LAMB-1").POSTED, 1);
    EXPECT_EQ(row("LAMB-1").BNOTFLAG, "T");
    EXPECT_EQ(row("LAMB-1").PRODDATE, kToday);
    EXPECT_EQ(lambing(78).BNOTFLAG, "U");
    EXPECT_EQ(row("LAMB-ET").POSTED, 2);
    EXPECT_EQ(row("LAMB-ET").Rejections, kEmbryoTransferRefusal);
    EXPECT_EQ(lambing(79).BNOTFLAG, "U");

    // A second call with the same rows writes them no more.
    EXPECT_EQ(ExportVozeLambNotifications(ctx(), run(out_.path() / "again.TXT")).written, 0u);
    // With no line to write, no file is created, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(out_.path() / "again.TXT"));
}

TEST_F(NotificationWriterTest, WritesCommercialLambsUnderTheRegistrysCodeForAnUnregisteredDam)
{
    addLambing(77, "LAMB-1", "002");
    addRow("LNT", 77, "LAMB-1");
    const auto file = out_.path() / "ELNT-C.TXT";
    EXPECT_EQ(ExportGradeLambNotifications(ctx(), run(file)).written, 1u);
    std::string line = test::readFile(file);
    ASSERT_EQ(line.size(), kLambLineWidth + 2);
    EXPECT_EQ(line.substr(0, 15), "A" + icar("MER") + "0012345D012");
    EXPECT_EQ(line.substr(25, 8), "ANIMCBSY");   // a registered dam's lamb, not for registration
    EXPECT_EQ(line.substr(40, 5), icar("MER") + "FC");
    EXPECT_EQ(line.substr(104, 4), "04.5");
    EXPECT_EQ(line.substr(189, 20), "00000012300000987654");
    EXPECT_EQ(lambing(77).BNOTFLAG, "T");

    // Out of a commercial dam the lamb goes under the common services' code for commercial sheep.
    auto a = ctx().access<ADATA01A>();
    a.rec().ANIMNUMB = 10;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    a.rec().REGSTATUS = codeNumber("REGC", "004");
    ASSERT_EQ(a->update(), 0);
    addLambing(78, "LAMB-2", "002");
    addRow("LNT", 78, "LAMB-2");
    // LAMB-1 is already posted, so one line is written. It must replace the earlier file: were it
    // appended, offset 40 would still show the first lamb's breed.
    EXPECT_EQ(ExportGradeLambNotifications(ctx(), run(file)).written, 1u);
    line = test::readFile(file);
    EXPECT_EQ(line.substr(40, 3), icar("SCM"));
    EXPECT_EQ(line.substr(30, 1), "B");
}

// The folder "missing" does not exist, so the write fails. Records may be flagged only after the
// file is in place; otherwise a lamb would count as transmitted without having been sent.
TEST_F(NotificationWriterTest, AFileThatCannotBeWrittenMarksNothing)
{
    addLambing(77, "LAMB-1", "002");
    addRow("LNT", 77, "LAMB-1");
    const WriterOutcome outcome = ExportVozeLambNotifications(ctx(), run(out_.path() / "missing" / "ELNT.TXT"));
    EXPECT_EQ(outcome.written, 0u);
    EXPECT_FALSE(outcome.fileError.empty());
    EXPECT_EQ(lambing(77).BNOTFLAG, "U");
    EXPECT_EQ(row("LAMB-1").POSTED, 0);
}

TEST_F(NotificationWriterTest, WritesCancellationsWithTheCommercialMark)
{
    auto h = ctx().access<ADHIS01A>();
    h->clear();
    h.rec().HISNUMB = 501;
    h.rec().ANIMNUMB = 10;
    h.rec().TRNDATE = Date::fromYmd(2024, 3, 1);
    h.rec().CNOTFLAG = "U";
    ASSERT_EQ(h->insert(), 0);
    addRow("CNT", 501, "DAM-1");
    const auto file = out_.path() / "ECNT.TXT";

    EXPECT_EQ(ExportGradeCancelNotifications(ctx(), run(file)).written, 1u);
    const std::string bytes = test::readFile(file);
    ASSERT_EQ(bytes.size(), kCancellationLineWidth + 2);
    EXPECT_EQ(bytes.substr(0, 50), "CMER0012345D0120000000501CANCC00123450000000001230");
    // Breed, gender letter and number are padded to 14 places, and the 15th holds the commercial
    // mark.
    EXPECT_EQ(bytes.substr(50, 15), "MERFDAM-1     *");
    EXPECT_EQ(bytes.substr(65, 10), "0103202403");
    // Fetching again by key replaces the values left in the buffer since the insert, so the checks
    // below see what is stored.
    h.rec().HISNUMB = 501;
    ASSERT_EQ(h->fetch(ADHIS::HISNUMBK), 0);
    EXPECT_EQ(h.rec().CNOTFLAG, "T");
    EXPECT_EQ(h.rec().CNOTDATE, kToday);
}

}  // namespace
}  // namespace vlk::exchange
