/*
 * Tests the import of scale files from end to end: text written to a temporary CSV goes through
 * importScaleMasses, and the mass work table and error log it leaves are read back. The weigh day
 * and the day of import are fixed, so gains and ages come out the same on each run. Mass rows are
 * read in identity order, not file order, and indexes into them rely on that. What outlives a
 * failed run is tested too: a wrong header or a cancel must leave the last import in place, while
 * an empty file clears it.
 */
#include "readerfiles/scalemassimport.h"

#include "common/animal/ewestatus.h"
#include "common/animal/growth.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW01B.h"
#include "readerfiles/readerfixture.h"
#include "runtime/database.h"
#include "runtime/fixedstring.h"
#include "runtime/workerprogress.h"

namespace vlk::test {
namespace {

using readerfiles::importScaleMasses;
using readerfiles::Scale;
using readerfiles::ScaleImport;

class ScaleMassImport : public StickReaderTest {
protected:
    // Weighings are placed around this day: one on it still lets a row in, one a day later gets
    // the row refused.
    static Date weighDay() { return Date::fromYmd(2026, 3, 20); }
    // Whole grams a day from `from` to `to` tenths of a kilogram, `since` to the weigh day.
    static std::int16_t gramsADay(std::int64_t from, std::int64_t to, Date since)
    {
        // A tenth of a kilogram is 100 grams, hence the factor. From 30.0 to 33.5 kg over the 47
        // days since 1 February is 3500 / 47 = 74.47, so 74. `since` must lie before the weigh
        // day, or the divisor is zero or negative.
        return static_cast<std::int16_t>(
            Decimal::divide(Decimal::fromInt((to - from) * 100), Decimal::fromInt(weighDay() - since), 0)
                .rounded(0)
                .units());
    }
    ScaleImport scale(Scale s, const std::string& text)
    {
        const auto file = dir_.path() / "mass.csv";
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before the import opens it. Binary mode keeps the line ends as the test wrote them.
        std::ofstream(file, std::ios::binary) << text;
        return importScaleMasses(ctx(), s, file, weighDay(), Date::fromYmd(2026, 4, 1));
    }
    std::vector<dict::ADAMS::Record> massRows()
    {
        std::vector<dict::ADAMS::Record> out;
        auto r = ctx().access<dict::ADGRW01B>();
        // This order ties an index to an animal: EWE-10 comes before EWE-42 and the ewes before
        // the rams, wherever they stood in the file.
        r->setOrder(dict::ADAMS::IDENNUMBK);
        while (r->next() == 0) out.push_back(r.rec());
        return out;
    }
};

TEST_F(ScaleMassImport, VarianceFlagsAgainstTheLargestChange)
{
    // The limit is a percentage of the previous mass: 10.0 against 40.0 allows a change of 4.0 kg
    // either way.
    params([](dict::HDHBT::Record& p) { p.MAXMASSVAR = Decimal::fromUnits(100, 1); });
    struct Case {
        std::int64_t next, previous;
        std::uint8_t flag;
        const char* variance;
    };
    // A change equal to the limit passes: 44.0 is not flagged, 44.1 is flagged 2 as too high and
    // 35.9 is flagged 1 as too low. A previous mass of 0 gives neither a flag nor a variance, as
    // there is nothing to measure 50.0 against.
    for (const Case& c : {Case{440, 400, 0, "4.0"}, Case{441, 400, 2, "4.1"}, Case{359, 400, 1, "-4.1"},
                          Case{360, 400, 0, "-4.0"}, Case{500, 0, 0, "0.0"}, Case{400, 400, 0, "0.0"}}) {
        Decimal variance;
        EXPECT_EQ(readerfiles::CalcMassVariance(ctx(), 1, "DOP", Decimal::fromUnits(c.next, 1),
                                                Decimal::fromUnits(c.previous, 1), variance),
                  c.flag)
            << c.next;
        EXPECT_EQ(variance.toString(), c.variance) << c.next;
    }
    Decimal variance;
    // A rise of 20.0 on 40.0 is far past the 10 percent used above, so it is not the size of the
    // change that keeps the flag at 0.
    EXPECT_EQ(readerfiles::CalcMassVariance(ctx(), 9, "DOP", Decimal::fromUnits(600, 1), Decimal::fromUnits(400, 1),
                                            variance),
              0);   // no parameters for the flock: no flag
}

TEST_F(ScaleMassImport, RowsAreMatchedCheckedAndRefusedWithTheirReasons)
{
    addRam(40, "RAM-40", Date::fromYmd(2024, 1, 1));
    addWeighing(kEwe, weighDay(), 600);                 // on the weigh date: passes
    addWeighing(kMaiden, weighDay().addDays(1), 300);   // after it: refused
    // The headings are quoted, padded and in mixed case, and must be found all the same. Row 4
    // shows that an unknown tag alone does not refuse a row whose animal number is known: it is
    // refused for the later weighing instead.
    const ScaleImport r = scale(Scale::Rudd, "\" Electronic Tag \", animal number ,mass\r\n"
                                             "982000111,,61.26\r\n"      // by tag
                                             "0,RAM-20,80\r\n"           // tag 0: by identity
                                             "000000000000000,,50\r\n"
                                             "999,EWE-11,30\r\n"         // unknown tag, identity found
                                             "999,,30\r\n"
                                             "999,EWE-99,30\r\n"
                                             ",EWE-99,30\r\n"
                                             "982000111,,62\r\n"
                                             ",RAM-40,\r\n"
                                             ",RAM-40,abc\r\n");
    ASSERT_TRUE(r.headerFound);
    EXPECT_EQ(r.rows, 10u);
    // Rows 1 and 2 are kept. Row 8 names the same tag as row 1 and fails as its duplicate.
    EXPECT_EQ(r.refused, 8u);
    const auto rows = massRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].IDENNUMB, "EWE-10");
    // 61.26 is rounded to the one decimal a mass holds, not cut to 61.2.
    EXPECT_EQ(rows[0].NEWMASS.toString(), "61.3");
    EXPECT_EQ(rows[0].PRVMASS_1.toString(), "60.0");
    EXPECT_EQ(rows[0].NEWMEASDATE, weighDay());
    EXPECT_EQ(rows[0].LACTSTATUS, "D");
    EXPECT_EQ(rows[1].IDENNUMB, "RAM-20");
    EXPECT_EQ(rows[1].VARFLAG, 0);
    EXPECT_EQ(rows[1].LACTSTATUS, "H");

    std::vector<std::string> messages;
    auto log = ctx().access<dict::WRKTAB01>();
    // This order does not follow the file, so the number put before each message is what ties it
    // to its row. Record No.: 3 also shows that the header line is not counted.
    log->setOrder(dict::WRK1::STRSORTK);
    while (log->next() == 0) messages.push_back(std::to_string(log.rec().INTNUMB) + " " + log.rec().ERRORMSG);
    const std::vector<std::string> expected{
        "8 Duplicated Record for the Animal in the Mass work Table",
        "3 Mass Record without an Electronic Tag or Animal Number - Record No.: 3",
        "9 No Mass was Supplied for this Animal",
        "4 The Animal has a Mass Record after the Measuring Date: 20/03/2026",
        "10 The Mass (abc) Supplied for this Animal is not Numeric",
        "7 There is not an Animal with Animal Number: EWE-99",
        "6 There is not an Animal with Electronic Tag or Animal Number: 999 - EWE-99",
        "5 There is not an Animal with Electronic Tag: 999",
    };
    EXPECT_EQ(messages, expected);
}

// A number past what a mass holds is refused as out of range, not taken
// for text; the largest mass is kept.
TEST_F(ScaleMassImport, AMassPastItsRangeIsRefusedAsOutOfRange)
{
    addRam(40, "RAM-40", Date::fromYmd(2024, 1, 1));
    const ScaleImport r = scale(Scale::Lmi, "ANIMAL NUMBER,MASS\r\n"
                                            "EWE-10,123456.7\r\n"
                                            "RAM-20,9999.96\r\n"   // rounds past the largest
                                            "RAM-40,9999.9\r\n");
    EXPECT_EQ(r.rows, 3u);
    EXPECT_EQ(r.refused, 2u);
    const auto rows = massRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].IDENNUMB, "RAM-40");
    EXPECT_EQ(rows[0].NEWMASS.toString(), "9999.9");

    std::vector<std::string> messages;
    auto log = ctx().access<dict::WRKTAB01>();
    // Here the log is read by row number, so the refusals come in the order of the file.
    log->setOrder(dict::WRK1::INTNUMBK);
    while (log->next() == 0) messages.push_back(std::string(clip(log.rec().IDENNUMB)) + " " + log.rec().ERRORMSG);
    // The message quotes the mass as the file gave it, 9999.96 and not the rounded 10000.0.
    const std::vector<std::string> expected{
        "EWE-10 The Mass (123456.7) Supplied for this Animal is out of Range (0.1 to 9999.9)",
        "RAM-20 The Mass (9999.96) Supplied for this Animal is out of Range (0.1 to 9999.9)",
    };
    EXPECT_EQ(messages, expected);
}

// The import reads each animal's weighings once; every figure of its row is
// the one the procedure of that figure, reading for itself, gives.
TEST_F(ScaleMassImport, RowFiguresAreTheOnesEachProcedureReadsForItself)
{
    // The birth masses differ by sex so that a mix-up shows: without a weighing at birth, RAM-41
    // must start from 4.5 and EWE-42 from 4.0.
    params([](dict::HDHBT::Record& p) {
        p.MAXMASSVAR = Decimal::fromUnits(50, 1);
        p.AVGBMASSMALES = Decimal::fromUnits(45, 1);
        p.AVGBMASSFEMALES = Decimal::fromUnits(40, 1);
    });
    // This is 200 days before the weigh day, the divisor of the gains since birth checked at the
    // end.
    const Date young = Date::fromYmd(2025, 9, 1);
    addRam(40, "RAM-40", young);             // weighed at birth and twice since
    addWeighing(40, young, 52);
    addWeighing(40, Date::fromYmd(2025, 12, 1), 200);
    addWeighing(40, Date::fromYmd(2026, 2, 1), 300);
    addRam(41, "RAM-41", young);             // not at birth: the flock's birth mass
    addWeighing(41, Date::fromYmd(2026, 1, 10), 250);
    addWeighing(41, weighDay(), 260);        // on the weigh day: not a previous weighing for the gain
    addEwe(42, "EWE-42", young, Date(), 0);  // never weighed
    addWeighing(kEwe, Date::fromYmd(2025, 6, 1), 580);
    addWeighing(kEwe, Date::fromYmd(2026, 1, 5), 600);
    const ScaleImport r = scale(Scale::Rudd, "ELECTRONIC TAG,ANIMAL NUMBER,MASS\r\n"
                                             ",RAM-40,33.5\r\n,RAM-41,27\r\n,EWE-42,21\r\n"
                                             "982000111,,61.2\r\n,RAM-20,80\r\n");
    // A refused row would be missing from the loop below and its figures would go unchecked, so
    // the test stops here.
    ASSERT_EQ(r.refused, 0u);
    const auto rows = massRows();
    ASSERT_EQ(rows.size(), 5u);
    // Must stay the date that scale() passes as the day of import, because the pregnancy status
    // and its days are compared as of that date.
    const Date today = Date::fromYmd(2026, 4, 1);
    for (const dict::ADAMS::Record& row : rows) {
        SCOPED_TRACE(row.IDENNUMB);
        Decimal mass = Decimal::fromUnits(0, 1);
        std::int16_t adg = 0;
        // The number counts back in time: for RAM-40, 1 is the 30.0 of February and 2 the 20.0 of
        // December.
        for (std::uint8_t n : {1, 2}) {
            const Date date = common::GetMassPrevious(ctx(), n, row.ANIMNUMB, mass, &adg);
            EXPECT_EQ(n == 1 ? row.PRVMEASDATE_1 : row.PRVMEASDATE_2, date);
            EXPECT_EQ((n == 1 ? row.PRVMASS_1 : row.PRVMASS_2).toString(), mass.toString());
            EXPECT_EQ(n == 1 ? row.PRVADG_1 : row.PRVADG_2, adg);
        }
        EXPECT_EQ(row.NEWADG, common::CALCADG(ctx(), row.ANIMNUMB, row.NEWMASS, weighDay()));
        EXPECT_EQ(row.NEWADA, common::CalcADA(ctx(), row.ANIMNUMB, row.LACTNUMB, row.GENDER, row.BRTDATE,
                                              row.NEWMASS, weighDay()));
        std::uint16_t days = 0, services = 0;
        const std::string status =
            common::GetPregnancyStatus(ctx(), row.ANIMNUMB, today, &days, nullptr, nullptr, &services);
        // The row keeps just the first character of the status text.
        EXPECT_EQ(row.PREGSTATUS, status.substr(0, 1));
        EXPECT_EQ(row.DAYSINLAMB, days);
        EXPECT_EQ(row.MATINGS, services);
        Decimal variance;
        EXPECT_EQ(row.VARFLAG,
                  readerfiles::CalcMassVariance(ctx(), row.HRDNUMB, row.BRDCODE, row.NEWMASS, row.PRVMASS_1, variance));
        EXPECT_EQ(row.VARIANCE.toString(), variance.toString());
    }
    // The figures themselves, so that the procedures are not only agreeing.
    EXPECT_FALSE(rows[0].PREGSTATUS.empty());   // EWE-10, mated this lactation
    EXPECT_EQ(rows[1].IDENNUMB, "EWE-42");
    EXPECT_TRUE(rows[1].PRVMEASDATE_1.isNull());
    // Without an earlier weighing the gain is 0, but the gain since birth still has the flock's
    // 4.0 to start from: 17.0 kg over 200 days is 85 grams a day.
    EXPECT_EQ(rows[1].NEWADG, 0);
    EXPECT_EQ(rows[1].NEWADA, gramsADay(40, 210, young));
    EXPECT_EQ(rows[3].IDENNUMB, "RAM-40");
    EXPECT_EQ(rows[3].PRVMASS_2.toString(), "20.0");
    EXPECT_EQ(rows[3].NEWADG, gramsADay(300, 335, Date::fromYmd(2026, 2, 1)));
    EXPECT_EQ(rows[3].NEWADA, gramsADay(52, 335, young));
    // Five percent of 30.0 allows 1.5 kg, and 33.5 is 3.5 above it.
    EXPECT_EQ(rows[3].VARFLAG, 2);
    EXPECT_EQ(rows[4].IDENNUMB, "RAM-41");
    // The 26.0 of the weigh day is the latest previous mass, which makes 25.0 the second. The gain
    // passes over the 26.0, since no days lie between it and the new mass, and runs from the 25.0
    // of 10 January.
    EXPECT_EQ(rows[4].PRVMASS_2.toString(), "25.0");
    EXPECT_EQ(rows[4].NEWADG, gramsADay(250, 270, Date::fromYmd(2026, 1, 10)));
    EXPECT_EQ(rows[4].NEWADA, gramsADay(45, 270, young));
}

TEST_F(ScaleMassImport, WrongHeaderChangesNothingAndAnEmptyFileClears)
{
    scale(Scale::Lmi, "ANIMAL NUMBER,MASS\r\nEWE-10,60\r\n");
    ASSERT_EQ(massRows().size(), 1u);
    // The first text starts straight with data and the second has no mass heading; both must be
    // turned down before the work table is cleared.
    for (const char* text : {"982000111,EWE-10,60\r\n", "ELECTRONIC TAG\r\n"}) {
        const ScaleImport r = scale(Scale::Rudd, text);
        EXPECT_FALSE(r.headerFound) << text;
        EXPECT_EQ(r.rows, 0u);
        EXPECT_EQ(massRows().size(), 1u) << text;
    }
    EXPECT_FALSE(scale(Scale::Lmi, "Identity,Mass\r\nEWE-10,60\r\n").headerFound);
    EXPECT_EQ(massRows().size(), 1u);
    // A file with nothing in it is taken as an import of no rows, not as one with a wrong header,
    // and so replaces the last import with nothing.
    const ScaleImport empty = scale(Scale::Lmi, "");
    EXPECT_TRUE(empty.headerFound);
    EXPECT_EQ(empty.rows, 0u);
    EXPECT_TRUE(massRows().empty());
}

// The rows of a block are added as it commits: an animal weighed twice is
// refused the second time whether its first row is still held or added with
// an earlier block, and every row is kept however the blocks fall; on a
// server each block's rows go together, not a statement a row.
TEST_F(ScaleMassImport, AnAnimalTwiceIsRefusedWithinAndAcrossBlocks)
{
    std::string text = "ANIMAL NUMBER,MASS\r\nEWE-10,60\r\nEWE-10,61\r\n";
    // These put the third EWE-10 at row 303, well away from the pair in rows 1 and 2. Together
    // with the two repeats they make up the 302 refusals.
    for (int i = 0; i < 300; ++i) text += "EWE-99,30\r\n";
    text += "EWE-10,62\r\nRAM-20,80\r\n";
    const std::uint64_t before = ctx().db().writeCount();
    const ScaleImport r = scale(Scale::Lmi, text);
    EXPECT_EQ(r.rows, 304u);
    EXPECT_EQ(r.refused, 302u);
    std::vector<std::string> kept;
    for (const auto& m : massRows()) kept.push_back(m.IDENNUMB + " " + m.NEWMASS.toString());
    EXPECT_EQ(kept, (std::vector<std::string>{"EWE-10 60.0", "RAM-20 80.0"}));
    auto log = ctx().access<dict::WRKTAB01>();
    for (const std::uint32_t row : {2u, 303u}) {
        log->clear();
        log.rec().INTNUMB = row;
        ASSERT_EQ(log->fetch(dict::WRK1::INTNUMBK), 0) << row;
        EXPECT_EQ(log.rec().ERRORMSG, "Duplicated Record for the Animal in the Mass work Table");
    }
    EXPECT_EQ(log->recordCount(), 302);
    // The 2 masses and 302 refusals are 304 records, so the bound of 40 fails as soon as each is
    // written by its own statement.
    if (ctx().db().onServer()) {
        EXPECT_LT(ctx().db().writeCount() - before, 40u);
    }
}

// A cancel at any row (in the first block, at and after its commit), or
// after the last, leaves the last import's rows and the error log as they
// were: the earlier rows are not cleared, the file's are not added.
TEST_F(ScaleMassImport, ACancelAnywhereLeavesTheLastImportAsItWas)
{
    // Leaves one mass row and one log record, so that a loss from either table would show.
    ASSERT_EQ(scale(Scale::Lmi, "ANIMAL NUMBER,MASS\r\nEWE-10,60\r\nNOBODY,1\r\n").refused, 1u);
    const auto file = dir_.path() / "large.csv";
    {
        // The braces close the stream, so the whole file is on disk before the first import reads
        // it.
        std::ofstream out(file, std::ios::binary);
        out << "ANIMAL NUMBER,MASS\r\nRAM-20,80\r\n";
        for (int i = 0; i < 300; ++i) out << "EWE-99,30\r\n";
    }
    // The file has 301 rows, so call 302 is the one after the last row.
    for (const int at : {1, 2, 100, 255, 256, 257, 301, 302}) {
        int calls = 0;
        EXPECT_THROW(importScaleMasses(ctx(), Scale::Lmi, file, weighDay(), Date::fromYmd(2026, 4, 1),
                                       [&](int) {
                                           if (++calls == at) throw WorkCancelled{};
                                       }),
                     WorkCancelled)
            << at;
        // Equal counts show that the import got as far as the chosen call and made no further call
        // once it was cancelled.
        EXPECT_EQ(calls, at);
        const auto rows = massRows();
        ASSERT_EQ(rows.size(), 1u) << at;
        EXPECT_EQ(rows[0].IDENNUMB, "EWE-10") << at;
        EXPECT_EQ(ctx().access<dict::WRKTAB01>()->recordCount(), 1) << at;
    }
    // Run without a cancel, the same file does replace both tables: EWE-10 gives way to RAM-20,
    // and the one log record to 300.
    const ScaleImport r = importScaleMasses(ctx(), Scale::Lmi, file, weighDay(), Date::fromYmd(2026, 4, 1));
    EXPECT_EQ(r.rows, 301u);
    ASSERT_EQ(massRows().size(), 1u);
    EXPECT_EQ(massRows()[0].IDENNUMB, "RAM-20");
    EXPECT_EQ(ctx().access<dict::WRKTAB01>()->recordCount(), 300);
}

}  // namespace
}  // namespace vlk::test
