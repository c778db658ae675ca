// The import and export files, the text-line file and the report and log
// rows of a run: the shape of the file declarations, and the checks, keys and
// alias of the report rows on a real data set.
#include <string>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/generated/tables.h"
#include "enginetest.h"
#include "fieldchecks.h"
#include "runtime/recordio.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

// Fixes the type as std::int64_t before the conversion to FieldValue, so the case table below can
// mix whole numbers with values given as text, such as "5.1".
FieldValue n(std::int64_t v) { return v; }

// Shares two helpers on the report table WRKTAB01: addRow stores a row and walk reads the stored
// rows back along a key. Each takes its own access from ctx(), so a test sees only the insert's
// code or the finished string.
class InterchangeTables : public EngineTest {
protected:
    // Adds one report row; the other fields stay blank.
    int addRow(std::uint32_t intNumb, const char* strSort)
    {
        auto w = ctx().access<WRKTAB01>();
        // Has to come before the two assignments; clearing after them would wipe the values about
        // to be inserted.
        w->clear();
        w.rec().INTNUMB = intNumb;
        w.rec().STRSORT = strSort;
        // The insert's code goes back unchecked, with 0 for success, so the caller has to test it.
        return w->insert();
    }
    // The rows along one key, as "<INTNUMB><STRSORT>" each.
    std::string walk(KeyId key)
    {
        auto w = ctx().access<WRKTAB01>();
        w->setOrder(key);
        // Each row adds its number, its text and one space, so rows (1, "A") and (1, "B") give "1A
        // 1B " with a trailing space that the expected strings must carry too. Whatever non-zero
        // code next() returns ends the loop, so a failed read shows as a string that is too short.
        std::string seen;
        while (w->next() == 0) seen += std::to_string(w.rec().INTNUMB) + w.rec().STRSORT + " ";
        return seen;
    }
};

TEST_F(InterchangeTables, ScoreChecksAcceptZeroToFiveAndRefuseBeyond)
{
    // Each case names a declaration, a column, a value to try and the message expected for it.
    // Values on the bounds 0 and 5 carry no message while 5.1, 5.5, 6, -0.5 and -1 carry the full
    // text, which fixes both ends of the range as inclusive. The text must match to the letter,
    // including the braces in some of the labels.
    expectFieldChecks(ctx(), port_, {
        {WRKTAB01::decl(), "CONDSCORE", "0", ""},
        {WRKTAB01::decl(), "CONDSCORE", "5.0", ""},
        {WRKTAB01::decl(), "CONDSCORE", "5.1", "The value of Animal's condition score must be in range 0 .. 5."},
        {WRKTAB01::decl(), "FAMACHAVAR", n(0), ""},
        {WRKTAB01::decl(), "FAMACHAVAR", n(5), ""},
        {WRKTAB01::decl(), "FAMACHAVAR", n(-1),
         "The value of Variance in FAM between last and previous FAM must be in range 0 .. 5."},
        {WRKTAB01::decl(), "FAMACHAVAR", n(6),
         "The value of Variance in FAM between last and previous FAM must be in range 0 .. 5."},
        {WRKTAB01::decl(), "RUMENFILL", n(5), ""},
        {WRKTAB01::decl(), "RUMENFILL", n(6), "The value of Animal's Rumen Fill score must be in range 0 .. 5."},
        {WRKTAB01::decl(), "FAECALCONSIS", n(6),
         "The value of Animal's Faecal Consistency score must be in range 0 .. 5."},
        {WRKTAB01::decl(), "FAECALDIGEST", n(6),
         "The value of Animal's Faecal Digestibility score must be in range 0 .. 5."},
        {WRKTAB01::decl(), "FAMACHA", n(9), ""},   // the score itself is not checked
        {IMPTT002::decl(), "BCS_VAL", "0", ""},
        {IMPTT002::decl(), "BCS_VAL", "5", ""},
        {IMPTT002::decl(), "BCS_VAL", "5.5", "The value of Animal's Body Condition Score must be in range 0 .. 5."},
        {IMPTT002::decl(), "BCS_VAL", "-1", "The value of Animal's Body Condition Score must be in range 0 .. 5."},
        {IMPTT002::decl(), "FAM_VAL", "5.5",
         "The value of Animal's Famacha {Eye Anaemia} Score must be in range 0 .. 5."},
        {IMPTT002::decl(), "DAG_VAL", "-0.5",
         "The value of Animal's DAG {Tail Soiling} Score must be in range 0 .. 5."},
        {IMPTT003::decl(), "BCS_VAL", "5", ""},
        {IMPTT003::decl(), "BCS_VAL", "5.5", "The value of Animal's Body Condition Score must be in range 0 .. 5."},
        {IMPTT003::decl(), "FAM_VAL", "9", ""},   // only the condition score is checked here
        {IMPTT004::decl(), "BFD_VAL", "0", ""},
        {IMPTT004::decl(), "BFD_VAL", "5.5",
         "The value of Animal's BCS, Famacha or DAG Score must be in range 0 .. 5."},
    }, "Range Error");
}

TEST_F(InterchangeTables, ReportRowsKeepDuplicatesAndReadInBothSortOrders)
{
    // The last row repeats every key value of the third.
    for (auto [number, sort] : std::vector<std::pair<std::uint32_t, const char*>>{
             {1, "B"}, {2, "A"}, {2, "C"}, {1, "A"}, {2, "C"}})
        ASSERT_EQ(addRow(number, sort), 0) << number << sort;
    // Five inserts must leave five rows: the second (2, "C") is stored beside the first and does
    // not replace it.
    EXPECT_EQ(countRows(WRKTAB01::decl()), 5);

    // The number decides first and the text only among equal numbers, so "1A" comes before "1B"
    // although B was inserted first.
    EXPECT_EQ(walk(WRK1::INTNUMBSTRSORTK), "1A 1B 2A 2C 2C ");
    // Both parts of this key run downwards, which makes the result the exact reverse of the walk
    // above.
    EXPECT_EQ(walk(WRK1::INTNUMBSTRSORTDK), "2C 2C 2A 1B 1A ");
    // Collects only the text, unlike walk(): these keys are checked on STRSORT alone, and "A" is
    // held by a row numbered 1 and a row numbered 2, whose order between themselves is not part of
    // the check.
    auto sorts = [&](KeyId key) {
        auto w = ctx().access<WRKTAB01>();
        w->setOrder(key);
        std::string seen;
        while (w->next() == 0) seen += w.rec().STRSORT;
        return seen;
    };
    EXPECT_EQ(sorts(WRK1::STRSORTK), "AABCC");
    EXPECT_EQ(sorts(WRK1::STRSORTDK), "CCBAA");
}

TEST_F(InterchangeTables, NumberedLogRowsCountOnThroughTheAlias)
{
    // The highest row number is read through the alias while the new row is
    // built in the table's own buffer.
    auto nextNumber = [&] {
        // A new access on each call starts without a position, so after setOrder the first
        // previous() lands on the last row of the ascending key, the one with the highest number.
        // On the empty table previous() returns non-zero and numbering starts at 1; once row 1 is
        // stored the next call gives 1 + 1 = 2.
        auto z = ctx().access<WRK01TAB>();
        z->setOrder(WRK1Z::INTNUMBK);
        return z->previous() == 0 ? z.rec().INTNUMB + 1 : 1u;
    };
    // Held for the whole test, while nextNumber() opens and drops its alias access between the
    // inserts.
    auto log = ctx().access<WRKTAB01>();
    for (const char* message : {"Tag not found", "Mass out of range"}) {
        const std::uint32_t number = nextNumber();
        log->clear();
        log.rec().INTNUMB = number;
        log.rec().IDENNUMB = "ZA123";
        log.rec().STRSORT = "ZA123";
        log.rec().ERRORMSG = message;
        ASSERT_EQ(log->insert(), 0);
    }

    auto z = ctx().access<WRK01TAB>();
    // A fetch looks up by the key value already in the record, so the number is set first and the
    // other fields are filled from the row found.
    z.rec().INTNUMB = 1;
    ASSERT_EQ(z->fetch(WRK1Z::INTNUMBK), 0);
    EXPECT_EQ(z.rec().ERRORMSG, "Tag not found");
    z.rec().INTNUMB = 2;
    ASSERT_EQ(z->fetch(WRK1Z::INTNUMBK), 0);
    EXPECT_EQ(z.rec().ERRORMSG, "Mass out of range");
    EXPECT_EQ(log.rec().INTNUMB, 2u);   // the main buffer is left alone
}

TEST_F(InterchangeTables, ReportRowTextsAreHeldToTheirWidths)
{
    auto w = ctx().access<WRKTAB01>();
    w->clear();
    w.rec().INTNUMB = 7;
    // The text is longer than its column on purpose: 100 characters where 80 are kept. The insert
    // must still return 0, so an overlong text is shortened and not refused.
    w.rec().RWFIELD01 = std::string(100, 'a');
    // Makes 81 characters, so the cut falls between the last two: "c" is the 80th and stays, "d"
    // is the 81st and goes.
    w.rec().RWFIELD50 = std::string(79, 'b') + "cd";
    w.rec().ERRORLINE = std::string(130, 'e');
    w.rec().Remarks = "Rejected: no mating recorded";
    ASSERT_EQ(w->insert(), 0);

    // Empties the buffer so that the values compared below can only come from the stored row, not
    // from what was assigned before the insert.
    w->clear();
    w.rec().INTNUMB = 7;
    ASSERT_EQ(w->fetch(WRK1::INTNUMBK), 0);
    EXPECT_EQ(w.rec().RWFIELD01, std::string(80, 'a'));
    EXPECT_EQ(w.rec().RWFIELD50, std::string(79, 'b') + "c");
    EXPECT_EQ(w.rec().ERRORLINE, std::string(125, 'e'));
    EXPECT_EQ(w.rec().Remarks, "Rejected: no mating recorded");
}

TEST_F(InterchangeTables, WorkTablesLiveInTheRunsFilesUnderTheirEntries)
{
    const TableDecl& rows = WRKTAB01::decl();
    EXPECT_EQ(rows.location, Location::Work);
    EXPECT_EQ(rows.fileArray, FileArray::WRKTABLE);
    EXPECT_EQ(rows.fileEntry, 1);
    EXPECT_TRUE(rows.exclusive);
    EXPECT_TRUE(rows.create);
    // Since no key numbers its rows by itself, whoever adds a row must supply INTNUMB, as the log
    // test does with nextNumber(). Since none is optional, rows with blank key values are still
    // reached when walking a key.
    for (const KeyDecl& k : rows.keys) {
        EXPECT_EQ(k.kind, KeyKind::Duplicates) << k.name;
        EXPECT_FALSE(k.optional || k.autoNumber) << k.name;
    }
    // Asserted, not just expected, because the next lines index the first memo.
    ASSERT_EQ(rows.memos.size(), 1u);
    EXPECT_EQ(rows.memos[0].name, "Remarks");
    EXPECT_EQ(rows.memos[0].size, 1024u);
    // Compares addresses: the alias must lead to the very declaration object of the main table,
    // not to an equal copy.
    EXPECT_EQ(&WRK01TAB::decl().main(), &rows);

    const TableDecl& text = WRKTXTIE::decl();
    EXPECT_EQ(text.location, Location::Work);
    EXPECT_EQ(text.fileArray, FileArray::WRKTABLE);
    // Shares the file array WRKTABLE with the report table, so the entry number, 16 against 1, is
    // what tells the two files apart.
    EXPECT_EQ(text.fileEntry, 16);
    EXPECT_FALSE(text.exclusive);
    EXPECT_TRUE(text.create);
}

TEST_F(InterchangeTables, FilesAreFlatColumnsOfTheirStatedWidths)
{
    struct Shape {
        const TableDecl& table;
        FileArray array;
        int entry;
        bool create;
        std::size_t columns;
        std::size_t width;   // characters of every text column
        const char* last;    // the last column
    };
    // One row for each declared file. Entries count from 1 within each file array, so the same
    // number may recur under another array. A column added to a declaration changes its count
    // here, and its last name too if it was added at the end.
    const Shape shapes[] = {
        {IMPAPR600::decl(), FileArray::IMPTABLE, 1, true, 8, 80, "FIELD08"},
        {IMPCANCL::decl(), FileArray::IMPTABLE, 2, false, 6, 20, "REASON_1"},
        {IMPLAMBS::decl(), FileArray::IMPTABLE, 3, false, 5, 20, "M_SECTION"},
        {IMPLSMAS::decl(), FileArray::IMPTABLE, 4, false, 2, 20, "WEIGHT"},
        {IMPPEDIG::decl(), FileArray::IMPTABLE, 5, false, 54, 80, "FARMID"},
        {IMPRSMAS::decl(), FileArray::IMPTABLE, 6, false, 4, 20, "FLOCKIDEN"},
        {IMPTT001::decl(), FileArray::IMPTABLE, 7, true, 10, 80, "ALERT"},
        {IMPTT002::decl(), FileArray::IMPTABLE, 8, true, 8, 80, "DAG_VAL"},
        {IMPTT003::decl(), FileArray::IMPTABLE, 9, true, 9, 80, "DAG_VAL"},
        {IMPTT004::decl(), FileArray::IMPTABLE, 10, true, 5, 80, "BFD_VAL"},
        {IMPTT999::decl(), FileArray::IMPTABLE, 11, true, 10, 80, "FLD010"},
        {EXPTAB01::decl(), FileArray::EXPTABLE, 1, true, 1, 255, "TEXT"},
        {EXPTAB02::decl(), FileArray::EXPTABLE, 2, true, 1, 75, "TEXT"},
        {EXPTAB97::decl(), FileArray::EXPTABLE, 3, true, 200, 80, "FIELD200"},
        {EXPTAB98::decl(), FileArray::EXPTABLE, 4, true, 200, 80, "FIELD200"},
        {EXPTAB99::decl(), FileArray::EXPTABLE, 5, true, 150, 80, "EXPFLD150"},
        {WRKTXTIE::decl(), FileArray::WRKTABLE, 16, true, 1, 1024, "TEXT"},
    };
    for (const Shape& s : shapes) {
        const TableDecl& t = s.table;
        SCOPED_TRACE(t.label);
        // The location is worked out from the file array and so has no column of its own in the
        // table; the final branch serves the text-line file WRKTXTIE.
        const Location where = s.array == FileArray::IMPTABLE   ? Location::Import
                               : s.array == FileArray::EXPTABLE ? Location::Export
                                                                : Location::Work;
        EXPECT_EQ(t.location, where);
        EXPECT_EQ(t.fileArray, s.array);
        EXPECT_EQ(t.fileEntry, s.entry);
        EXPECT_EQ(t.create, s.create);
        EXPECT_FALSE(t.exclusive);
        EXPECT_TRUE(t.keys.empty() && t.memos.empty() && t.relations.empty());
        // A wrong count ends the whole test here, before back() is used on the field list.
        ASSERT_EQ(t.fields.size(), s.columns);
        EXPECT_EQ(t.fields.back().name, s.last);
        for (const FieldDecl& f : t.fields) {
            // Columns of other types are passed over, since a width in characters applies only to
            // text; their types are checked at the end of the test.
            if (f.type == FieldType::STRING || f.type == FieldType::CSTRING) {
                EXPECT_EQ(f.textLength(), s.width) << f.name;
            }
        }
    }
    // Goes through the whole catalogue, not just the shapes above, so a new alias onto an import
    // or export table or onto WRKTXTIE fails here under its label. main() is asked only of
    // aliases.
    for (const TableDecl* d : allTables()) {
        if (d->isAlias()) {
            EXPECT_TRUE(d->main().location != Location::Import && d->main().location != Location::Export
                        && &d->main() != &WRKTXTIE::decl())
                << d->label;
        }
    }

    // The only columns that are not text.
    for (const TableDecl* scale : {&IMPLSMAS::decl(), &IMPRSMAS::decl()}) {
        const FieldDecl& mass = scale->fields[static_cast<std::size_t>(findField(*scale, "WEIGHT"))];
        EXPECT_EQ(mass.type, FieldType::DECIMAL);
        EXPECT_EQ(mass.digits, 5);
        EXPECT_EQ(mass.places, 1);
    }
    // Positions count from 0, so this is the 24th of the 54 columns. In a file read by column
    // position, moving it would shift the data.
    EXPECT_EQ(IMPPEDIG::decl().fields[23].name, "S_SECTION");
    EXPECT_EQ(IMPPEDIG::decl().fields[23].type, FieldType::BFLOAT4);
}

}  // namespace
}  // namespace vlk::test
