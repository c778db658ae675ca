// The stored flock analyses: fertility analyses with their dissection tables,
// flock composition snapshots with their sire rows, and the monthly
// flock/breed analyses.
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA02B.h"
#include "dictionary/generated/HDATA02C.h"
#include "dictionary/generated/HDATA02D.h"
#include "dictionary/generated/HDATA02E.h"
#include "dictionary/generated/HDATA02F.h"
#include "dictionary/generated/HDATA02G.h"
#include "dictionary/generated/HDATA02H.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA03D.h"
#include "dictionary/generated/HDATA11A.h"
#include "enginetest.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"

#include <functional>

namespace vlk::test {
namespace {

using namespace vlk::dict;

// Every dissection table starts with the analysis number and then the text
// that orders its rows (a sort field, a sire identity or an operator code).
const TableDecl* const kDissections[] = {&HDATA02B::decl(), &HDATA02C::decl(), &HDATA02D::decl(), &HDATA02E::decl(),
                                         &HDATA02F::decl(), &HDATA02G::decl(), &HDATA02H::decl()};

// The helpers store parent records and rows with little more than their key fields filled. The
// void ones assert success themselves, but such an assertion leaves only the helper, not the test.
// Those returning int pass on the result of the insert, so that a test can also expect a refusal.
class AnalysisTablesTest : public EngineTest {
protected:
    void addAnalysis(std::uint32_t number, std::uint16_t flock, const std::string& breed, Date end)
    {
        auto h = ctx().access<HDATA02A>();
        // Empties the record buffer first, so that no value of a record handled earlier gets into
        // the new one.
        h->clear();
        h.rec().FERTNUMB = number;
        h.rec().HRDNUMB = flock;
        h.rec().BRDCODE = breed;
        // The start is derived from the end: 30 June 2024 gives 1 April 2024.
        h.rec().SRTDATE = end.addDays(-90);
        h.rec().ENDDATE = end;
        ASSERT_EQ(h->insert(), 0);
    }
    // Fills the first two fields by position, which lets one helper serve all the dissection
    // tables. Nothing is stored yet: the caller gets the table's manager with the row in its
    // buffer and chooses between inserting and validating it. The checks are EXPECT because a
    // function that returns a value cannot use ASSERT.
    TableManager& dissection(const TableDecl& decl, std::uint32_t analysis, const std::string& text)
    {
        TableManager& m = ctx().manager(decl);
        m.clear();
        EXPECT_TRUE(setFieldValue(decl, m.record(), 0, 0, FieldValue(std::int64_t{analysis})));
        EXPECT_TRUE(setFieldValue(decl, m.record(), 1, 0, FieldValue(text)));
        return m;
    }
    void addToEveryDissection(std::uint32_t analysis)
    {
        for (const TableDecl* d : kDissections) ASSERT_EQ(dissection(*d, analysis, "1").insert(), 0) << d->label;
    }
    // Puts the condition behind the table name in the text given to count, so it works only for
    // tables with a FERTNUMB column.
    long long rowsOf(const TableDecl& decl, std::uint32_t analysis)
    {
        return count(std::string(decl.label) + " WHERE FERTNUMB = " + std::to_string(analysis));
    }

    int addSnapshot(std::uint32_t number, std::uint16_t flock, const std::string& breed, Date date)
    {
        auto s = ctx().access<HDATA03A>();
        s->clear();
        s.rec().COMPNUMB = number;
        s.rec().HRDNUMB = flock;
        s.rec().BRDCODE = breed;
        s.rec().COMPDATE = date;
        return s->insert();
    }
    // Validates before inserting, so the snapshot and the sire must both be stored already;
    // otherwise the helper stops at the validation and adds no row.
    void addSireRow(std::uint32_t snapshot, std::uint32_t sire)
    {
        auto r = ctx().access<HDATA03D>();
        r->clear();
        r.rec().COMPNUMB = snapshot;
        r.rec().ANIMNUMB = sire;
        r.rec().NOMALES[0] = 3;
        ASSERT_EQ(r->validateRecord(false), 0);
        ASSERT_EQ(r->insert(), 0);
    }
    void addAnimal(std::uint32_t number)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().IDENNUMB = "SIRE" + std::to_string(number);
        a.rec().STRUCTIDNO = "F";
        ASSERT_EQ(a->insert(), 0);
    }

    int addFlockAnalysis(std::uint32_t number, std::uint16_t flock, const std::string& breed, Date last)
    {
        auto a = ctx().access<HDATA11A>();
        a->clear();
        a.rec().ANANUMB = number;
        a.rec().HRDNUMB = flock;
        a.rec().BRDCODE = breed;
        a.rec().LASTDATE = last;
        return a->insert();
    }

    // Walks a table along a key, one text per record.
    std::string walk(TableManager& m, KeyId key, const std::function<std::string()>& show)
    {
        std::string seen;
        // Choosing the order also starts the walk afresh, which is why the same manager can be
        // walked along several keys in turn. show must read the buffer of this same manager, as
        // next() puts each record there. The text ends with a blank after the last record, and so
        // do the expected strings.
        m.setOrder(key);
        while (m.next() == 0) seen += show() + " ";
        return seen;
    }

    static Date day(int y, int m, int d) { return Date::fromYmd(y, m, d); }
};

TEST_F(AnalysisTablesTest, DissectionRowsNeedTheirAnalysis)
{
    for (const TableDecl* d : kDissections) {
        TableManager& m = dissection(*d, 7, "A");
        EXPECT_EQ(m.validateRecord(false), 5) << d->label;
        // Clears the port so that the single message counted below can come only from the field
        // check.
        port_.clear();
        // Fields are counted from 1 here but from 0 in setFieldValue, so field 1 is the analysis
        // number that the helper wrote at position 0.
        EXPECT_EQ(m.validateField(1, true), 5) << d->label;
        ASSERT_EQ(port_.messages().size(), 1u) << d->label;
        EXPECT_EQ(port_.lastMessage().caption, "Field contents error");
        EXPECT_EQ(port_.lastMessage().text,
                  "The value of Unique Internal Number of the Fertility Analysis must be found in the HDATA02A file.");
    }
    addAnalysis(7, 10, "DOR", day(2024, 6, 30));
    // The same rows pass once analysis 7 exists, so the missing parent was the sole reason for the
    // refusal.
    for (const TableDecl* d : kDissections) EXPECT_EQ(dissection(*d, 7, "A").validateRecord(false), 0) << d->label;
}

TEST_F(AnalysisTablesTest, DeletingAnAnalysisTakesExactlyItsRowsAlong)
{
    addAnalysis(1, 10, "DOR", day(2024, 3, 31));
    addAnalysis(2, 10, "DOR", day(2024, 6, 30));
    addToEveryDissection(1);
    addToEveryDissection(2);
    // A sire may appear twice in one analysis: its key allows duplicates.
    ASSERT_EQ(dissection(HDATA02C::decl(), 1, "RAM1").insert(), 0);
    ASSERT_EQ(dissection(HDATA02C::decl(), 1, "RAM1").insert(), 0);
    // The row with text 1 from the helper and the two for RAM1.
    EXPECT_EQ(rowsOf(HDATA02C::decl(), 1), 3);

    auto h = ctx().access<HDATA02A>();
    h.rec().FERTNUMB = 1;
    ASSERT_EQ(h->fetch(HDFER::FERTNUMBK), 0);
    // The delete goes through the relation manager, which takes the dependent rows along, and it
    // acts on the record fetched just before. Analysis 2 is there as a control: its one row in
    // each table must survive.
    ASSERT_EQ(ctx().relate<HDATA02A>().remove(), 0);
    EXPECT_EQ(count("HDATA02A"), 1);
    for (const TableDecl* d : kDissections) {
        EXPECT_EQ(rowsOf(*d, 1), 0) << d->label;
        EXPECT_EQ(rowsOf(*d, 2), 1) << d->label;
    }
}

TEST_F(AnalysisTablesTest, RenumberingAnAnalysisRewritesItsRows)
{
    addAnalysis(1, 10, "DOR", day(2024, 3, 31));
    addAnalysis(2, 10, "DOR", day(2024, 6, 30));
    addToEveryDissection(1);
    addToEveryDissection(2);
    auto h = ctx().access<HDATA02A>();
    h.rec().FERTNUMB = 1;
    ASSERT_EQ(h->fetch(HDFER::FERTNUMBK), 0);
    // The number is changed only after the record was fetched under 1. The rows still stored under
    // 1 must follow it to 9, while those of analysis 2 stay where they are.
    h.rec().FERTNUMB = 9;
    ASSERT_EQ(ctx().relate<HDATA02A>().update(), 0);
    for (const TableDecl* d : kDissections) {
        EXPECT_EQ(rowsOf(*d, 1), 0) << d->label;
        EXPECT_EQ(rowsOf(*d, 9), 1) << d->label;
        EXPECT_EQ(rowsOf(*d, 2), 1) << d->label;
    }
}

TEST_F(AnalysisTablesTest, DateKeysListTheLatestFirst)
{
    // Fertility analyses: the all-flocks, all-breeds ones come before every
    // flock's, each group latest end date first.
    addAnalysis(1, 5, "DOR", day(2024, 9, 30));
    addAnalysis(2, 0, "", day(2024, 3, 31));
    addAnalysis(3, 0, "", day(2024, 6, 30));
    addAnalysis(4, 1, "MER", day(2024, 1, 31));
    auto h = ctx().access<HDATA02A>();
    auto number = [&] { return std::to_string(h.rec().FERTNUMB); };
    // Only the date runs backwards; flock and breed still ascend. Flock 0 comes first with 30 June
    // (3) before 31 March (2), then flock 1 (4) and flock 5 (1).
    EXPECT_EQ(walk(h.manager(), HDFER::FLKNUMBBRDCODEENDDATEDK, number), "3 2 4 1 ");
    // With the date leading, the flock no longer matters here, as all end dates differ: September,
    // June, March, January.
    EXPECT_EQ(walk(h.manager(), HDFER::ENDDATEFLKNUMBBRDCODEDK, number), "1 3 2 4 ");

    // Snapshots: the total one (flock 0, breed "000") sorts first.
    ASSERT_EQ(addSnapshot(1, 3, "DOR", day(2024, 5, 1)), 0);
    ASSERT_EQ(addSnapshot(2, 0, "000", day(2024, 5, 1)), 0);
    ASSERT_EQ(addSnapshot(3, 0, "000", day(2024, 5, 2)), 0);
    ASSERT_EQ(addSnapshot(4, 1, "MER", day(2024, 5, 2)), 0);
    auto s = ctx().access<HDATA03A>();
    auto snapshot = [&] { return std::to_string(s.rec().COMPNUMB); };
    EXPECT_EQ(walk(s.manager(), HDSNP::FLKNUMBBRDCODECOMPDATEK, snapshot), "2 3 4 1 ");
    EXPECT_EQ(walk(s.manager(), HDSNP::FLKNUMBBRDCODECOMPDATEDK, snapshot), "3 2 4 1 ");
    // Equal dates fall back to the ascending flock: 2 May gives flock 0 (3) and flock 1 (4), then
    // 1 May gives flock 0 (2) and flock 3 (1).
    EXPECT_EQ(walk(s.manager(), HDSNP::COMPDATEFLKNUMBBRDCODEDK, snapshot), "3 4 2 1 ");

    // Flock/breed analyses of two months: the later month first.
    ASSERT_EQ(addFlockAnalysis(1, 10, "DOR", day(2024, 4, 30)), 0);
    ASSERT_EQ(addFlockAnalysis(2, 10, "DOR", day(2024, 5, 31)), 0);
    auto a = ctx().access<HDATA11A>();
    auto analysis = [&] { return std::to_string(a.rec().ANANUMB); };
    EXPECT_EQ(walk(a.manager(), HDHBA::ANADATEFLKNUMBBRDCODEDK, analysis), "2 1 ");
}

TEST_F(AnalysisTablesTest, UniqueKeysRefuseASecondRecordWithTheirDescription)
{
    struct Case {
        const char* what;
        std::function<int()> add;
        const char* key;
    };
    ASSERT_EQ(addSnapshot(1, 10, "DOR", day(2024, 5, 1)), 0);
    ASSERT_EQ(addFlockAnalysis(1, 10, "DOR", day(2024, 5, 31)), 0);
    // Each case collides on one key alone, so the message can name no other. The first and third
    // use the free number 2 with a flock, breed and date already stored; the others reuse number 1
    // with another flock or breed. The lower-case dor shows that the breed is compared without
    // regard to case.
    const Case cases[] = {
        {"snapshot of the same flock, breed and date", [&] { return addSnapshot(2, 10, "dor", day(2024, 5, 1)); },
         "FlkNumb + BrdCode + CompDate"},
        {"snapshot with the same number", [&] { return addSnapshot(1, 11, "DOR", day(2024, 5, 1)); },
         "HDSNP:CompNumbK"},
        {"analysis of the same flock, breed and month",
         [&] { return addFlockAnalysis(2, 10, "DOR", day(2024, 5, 31)); }, "FlkNumb + BrdCode + AnaDate"},
        {"analysis with the same number", [&] { return addFlockAnalysis(1, 10, "MER", day(2024, 5, 31)); }, "AnaNumb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.add(), ErrorCode::DuplicateKey) << c.what;
        EXPECT_EQ(port_.lastMessage().caption, "Duplicate Key Error") << c.what;
        EXPECT_EQ(port_.lastMessage().text,
                  std::string("Adding this record creates a duplicate entry for the key: ") + c.key)
            << c.what;
    }
    EXPECT_EQ(count("HDATA03A"), 1);
    EXPECT_EQ(count("HDATA11A"), 1);
    // Another flock, breed or date is another record.
    EXPECT_EQ(addSnapshot(2, 10, "DOR", day(2024, 5, 2)), 0);
    // Number 2 is still free, because the attempt to use it above was refused.
    EXPECT_EQ(addFlockAnalysis(2, 10, "MER", day(2024, 5, 31)), 0);
}

TEST_F(AnalysisTablesTest, SireRowsNeedTheirSnapshotAndSire)
{
    struct Case {
        std::uint32_t snapshot;
        std::uint32_t sire;
        int field;
        const char* text;
    };
    // Each case breaks one reference and keeps the other valid: snapshot 9 is missing while sire 5
    // exists, then snapshot 1 exists while sire 9 is missing. The field number is the index plus
    // 1, since validateField counts from 1.
    const Case cases[] = {
        {9, 5, HDSPC::COMPNUMB.index + 1,
         "The value of Unique Internal Number of the Flock Composition Analysis must be found in the HDATA03A file."},
        {1, 9, HDSPC::ANIMNUMB.index + 1,
         "The value of Unique Internal Number of the Sire must be found in the ADATA01A file."},
    };
    ASSERT_EQ(addSnapshot(1, 10, "DOR", day(2024, 5, 1)), 0);
    addAnimal(5);
    auto r = ctx().access<HDATA03D>();
    for (const Case& c : cases) {
        r.rec().COMPNUMB = c.snapshot;
        r.rec().ANIMNUMB = c.sire;
        EXPECT_EQ(r->validateRecord(true), 5) << c.text;
        EXPECT_EQ(port_.lastMessage().caption, "Field contents error");
        EXPECT_EQ(port_.lastMessage().text, c.text);
        // Checking the one field must fail just as the whole record did, which ties the error to
        // that field.
        EXPECT_EQ(r->validateField(c.field, false), 5) << c.text;
    }
    // The same sire twice in one snapshot is stored twice.
    addSireRow(1, 5);
    addSireRow(1, 5);
    EXPECT_EQ(count("HDATA03D"), 2);
}

TEST_F(AnalysisTablesTest, SireRowsHoldTheirSnapshotAndSire)
{
    ASSERT_EQ(addSnapshot(1, 10, "DOR", day(2024, 5, 1)), 0);
    ASSERT_EQ(addSnapshot(2, 10, "DOR", day(2024, 5, 2)), 0);
    addAnimal(5);
    addSireRow(1, 5);
    addSireRow(1, 5);
    addSireRow(2, 5);

    const std::string refused =
        "This record is referenced from the file HDATA03D. This record cannot be deleted while these references exist.";
    auto s = ctx().access<HDATA03A>();
    s.rec().COMPNUMB = 1;
    ASSERT_EQ(s->fetch(HDSNP::COMPNUMBK), 0);
    // Unlike the fertility analyses, a snapshot does not take its rows along: the delete is
    // refused while any exist, and the counts below show that neither table lost a record.
    EXPECT_EQ(ctx().relate<HDATA03A>().remove(), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().caption, "Referential Integrity Delete Error");
    EXPECT_EQ(port_.lastMessage().text, refused);
    EXPECT_EQ(count("HDATA03A"), 2);
    EXPECT_EQ(count("HDATA03D"), 3);

    // A new snapshot number is carried into its sire rows only.
    s.rec().COMPNUMB = 7;
    // No new fetch is needed, as the refused delete left the record in the buffer. The update is
    // not restricted as the delete is; it rewrites the two rows of this snapshot, and the row of
    // snapshot 2 keeps its number.
    ASSERT_EQ(ctx().relate<HDATA03A>().update(), 0);
    EXPECT_EQ(count("HDATA03D WHERE COMPNUMB = 7"), 2);
    EXPECT_EQ(count("HDATA03D WHERE COMPNUMB = 2"), 1);

    // The sire is held by its rows alike, and its new number reaches them.
    auto a = ctx().access<ADATA01A>();
    a.rec().ANIMNUMB = 5;
    ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
    EXPECT_EQ(ctx().relate<ADATA01A>().remove(), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, refused);
    EXPECT_EQ(count("ADATA01A"), 1);
    a.rec().ANIMNUMB = 50;
    ASSERT_EQ(ctx().relate<ADATA01A>().update(), 0);
    // All three, because the sire's rows lie in both snapshots, now numbered 7 and 2.
    EXPECT_EQ(count("HDATA03D WHERE ANIMNUMB = 50"), 3);

    // Once its sire rows are gone the snapshot goes.
    auto r = ctx().access<HDATA03D>();
    // The key allows duplicates, so each fetch finds one remaining row of snapshot 7 and the loop
    // ends when none is left. It relies on the number staying in the buffer after a remove. Should
    // a remove fail, the assertion leaves the test instead of fetching the same row forever.
    r.rec().COMPNUMB = 7;
    while (r->fetch(HDSPC::COMPNUMBK) == 0) ASSERT_EQ(r->remove(), 0);
    s.rec().COMPNUMB = 7;
    ASSERT_EQ(s->fetch(HDSNP::COMPNUMBK), 0);
    EXPECT_EQ(ctx().relate<HDATA03A>().remove(), 0);
    EXPECT_EQ(count("HDATA03A"), 1);
    // What remains is the row of snapshot 2.
    EXPECT_EQ(count("HDATA03D"), 1);
}

}  // namespace
}  // namespace vlk::test
