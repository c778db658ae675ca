// The work tables of pick lists, treatment lines, selection lists and the
// small lists of a run: their checks, keys and alias buffers on a real data set.
#include <string>
#include <utility>
#include <vector>

#include "dictionary/generated/tables.h"
#include "bynametest.h"
#include "fieldchecks.h"
#include "runtime/date.h"
#include "runtime/recordio.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

class WorkPickTables : public ByNameTest {
protected:
    // What `get` reads from each record along `key`, from the start.
    template <class Tag, class Get>
    std::vector<std::string> walk(KeyId key, Get get)
    {
        // Opens an access by the given tag, so the same rows can be walked through a table or
        // through one of its aliases.
        auto t = ctx().access<Tag>();
        t->setOrder(key);
        std::vector<std::string> out;
        while (t->next() == 0) out.push_back(get(t.rec()));
        return out;
    }
};

TEST_F(WorkPickTables, ValueChecksAcceptTheirValuesAndRefuseTheRest)
{
    struct Case {
        const TableDecl& table;
        const char* field;
        std::vector<FieldValue> accepted;
        std::vector<FieldValue> refused;
        // May be null only beside an empty `refused` list, because it is read once for each
        // refused value and nowhere else.
        const char* refusal;
    };
    // The same field name can have another rule in another table: `REPUNITS` is held to five
    // letters in WRKTAB08 but takes X in WRKTAB09. `SPECIES` runs from 0 to 8, one number for each
    // of its nine names, so 9 is the first refused.
    const Case cases[] = {
        {WRKTAB06::decl(), "FLDTYPE", {"D", "L", "N", "S", "T", "U"}, {"X", ""},
         "The value of Data Type Code {Date, Logical, Numeric, String, Time, Unknown} must be in the list : "
         "'Date','Logical','Numeric','String','Time','Unknown'."},
        {WRKTAB06::decl(), "FLDSTATUS", {"I", "R", "S"}, {"N", ""},
         "The value of Field Status {Inquiry, Report, System} must be in the list : 'Inquiry','Report','System'."},
        {WRKTAB06::decl(), "SUMAVGFLD", {"A", "S", "N"}, {"T", ""},
         "The value of Code to Indicate Whether the field can be Summed or Averaged must be in the list : "
         "'Average','Sum','Not Applicable'."},
        {WRKTAB08::decl(), "REPUNITS", {"N", "H", "D", "W", "M"}, {"X", "S", "Y", ""},
         "The value of The repeat units {None, Hourly, Daily, Weekly, Monthly} must be in the list : "
         "'None','Hourly','Daily','Weekly','Monthly'."},
        {WRKTAB09::decl(), "SPECIES", {n(0), n(4), n(8)}, {n(9), n(10)},
         "The value of Species that the Animal Health Activity is Related too must be in the list : ' All the "
         "Species',' Cattle Breeds',' Dairy Breeds',' Beef Breeds',' Sheep/Goat Breeds',' Horse Breeds',' Pig "
         "Breeds',' Ostrich Breeds',' Dog Breeds'."},
        {WRKTAB09::decl(), "CONDSCORE", {"0", "2.5", "5"}, {"5.1", "-0.1"},
         "The value of Animal's condition score must be in range 0 .. 5."},
        {WRKTAB09::decl(), "REPUNITS", {"X"}, {}, nullptr},   // not checked here
        {WRKTAB11::decl(), "RFQSTATUS", {"D", "M", "H"}, {"A", "N", ""},
         "The value of Right udder status must be in the list : 'Dead','Mastitis','Healthy'."},
        {WRKTAB11::decl(), "LFQSTATUS", {"D", "M", "H"}, {"A"},
         "The value of Left udder status must be in the list : 'Dead','Mastitis','Healthy'."},
    };
    std::vector<FieldCheck> checks;
    for (const Case& c : cases) {
        for (const FieldValue& v : c.accepted) checks.push_back({c.table, c.field, v, ""});
        for (const FieldValue& v : c.refused) checks.push_back({c.table, c.field, v, c.refusal});
    }
    // List and range checks are mixed here, so no single caption is given for the refusals.
    expectFieldChecks(ctx(), port_, checks);
}

TEST_F(WorkPickTables, OnlyTheNumberKeysOfListsAreUnique)
{
    struct Case {
        const TableDecl& table;
        Values first;
        Values second;        // the same key values as `first` on the table's first key
        const char* refusal;  // nullptr: both rows are kept
    };
    // Some second rows differ outside the key, such as in TABNAME or FLUSHNUMB, to show that the
    // number alone decides. `NAME` and `name` count as equal in a key, so that pair would clash if
    // the key were unique.
    const Case cases[] = {
        {WRKTAB05::decl(), {{"TABNUMB", n(7)}, {"TABNAME", "ADATA01A"}}, {{"TABNUMB", n(7)}, {"TABNAME", "X"}},
         "WRK5:TabNumbK"},
        {WRK05TAB::decl(), {{"TABNUMB", n(8)}}, {{"TABNUMB", n(8)}}, "WRK5Z:TabNumbK"},
        {WRKTAB10::decl(), {{"EMBNUMB", n(3)}, {"FLUSHNUMB", n(1)}}, {{"EMBNUMB", n(3)}, {"FLUSHNUMB", n(2)}},
         "WRKA:EmbNumbK"},
        {WRKTAB11::decl(), {{"INTNUMB", n(1)}}, {{"INTNUMB", n(1)}}, "WRKB:IntNumbK"},
        // A list may repeat a field name under one table, a row number, an
        // animal or an identity.
        {WRKTAB06::decl(), {{"TABNUMB", n(7)}, {"FLDNAME", "NAME"}}, {{"TABNUMB", n(7)}, {"FLDNAME", "name"}},
         nullptr},
        {WRKTAB09::decl(), {{"INTNUMB", n(1)}}, {{"INTNUMB", n(1)}}, nullptr},
        {WRKTAB12::decl(), {{"ANIMIDEN", "A1"}, {"ANIMNUMB", n(5)}}, {{"ANIMIDEN", "A1"}, {"ANIMNUMB", n(5)}},
         nullptr},
        {WRKTAB15::decl(), {{"ANIMNUMB", n(4)}}, {{"ANIMNUMB", n(4)}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table.label));
        // Only the messages are cleared between cases, the rows stay: WRK05TAB uses number 8,
        // apart from the 7 already stored through WRKTAB05.
        port_.clear();
        ASSERT_EQ(add(c.table, c.first), 0);
        if (c.refusal) {
            EXPECT_EQ(add(c.table, c.second), ErrorCode::DuplicateKey);
            EXPECT_EQ(port_.lastMessage().caption, "Duplicate Key Error");
            EXPECT_EQ(port_.lastMessage().text,
                      std::string("Adding this record creates a duplicate entry for the key: ") + c.refusal);
        } else {
            EXPECT_EQ(add(c.table, c.second), 0);
            EXPECT_TRUE(port_.messages().empty());
        }
    }
}

TEST_F(WorkPickTables, BlankAnalysisRowsStayOutOfTheOptionalKeyOnly)
{
    const std::int64_t early = Date::fromYmd(2024, 3, 1).count();
    const std::int64_t late = Date::fromYmd(2024, 9, 1).count();
    // `sort` only labels the row for reading back; flock, breed and date are the key's components,
    // and the row `blank` leaves all three empty or zero.
    const auto row = [](const char* sort, std::int64_t flock, const char* breed, std::int64_t date) {
        return Values{{"STRSORT", sort}, {"FLKNUMB", n(flock)}, {"BRDCODE", breed}, {"PDDATE", n(date)}};
    };
    ASSERT_EQ(add(WRKTAB08::decl(), row("blank", 0, "", 0)), 0);
    ASSERT_EQ(add(WRKTAB08::decl(), row("early", 1, "DOR", early)), 0);
    ASSERT_EQ(add(WRKTAB08::decl(), row("late", 1, "DOR", late)), 0);
    const auto sort = [](const WRK8::Record& r) { return r.STRSORT; };
    // The ascending key keeps the blank row, and flock 0 puts it ahead of flock 1.
    EXPECT_EQ(walk<WRKTAB08>(WRK8::FLKNUMBBRDCODEPDDATEK, sort), (std::vector<std::string>{"blank", "early", "late"}));
    // The optional key leaves out a row whose components are all blank, and it puts September
    // before March because it runs the later date first.
    EXPECT_EQ(walk<WRKTAB08>(WRK8::FLKNUMBBRDCODEPDDATEDK, sort), (std::vector<std::string>{"late", "early"}));
    // The alias reads the same stored rows, but is walked with the key id of its own declaration.
    EXPECT_EQ(walk<WRK08TAB>(WRK8Z::FLKNUMBBRDCODEPDDATEDK, sort), (std::vector<std::string>{"late", "early"}));
}

TEST_F(WorkPickTables, AnImportWalksGenerationsBeforeBirthDates)
{
    // Generation 1 comes first even where a later generation was born earlier.
    const std::int64_t d0 = Date::fromYmd(2017, 1, 1).count();
    const std::int64_t d1 = Date::fromYmd(2019, 1, 1).count();
    const std::int64_t d2 = Date::fromYmd(2021, 1, 1).count();
    // SIRE is written first and born first, in 2017, so either the order of writing or the birth
    // date alone would put it in front. Generation 1 goes ahead of it, with EARLY (2019) before
    // LATE (2021) inside that generation.
    ASSERT_EQ(add(WRKTAB12::decl(), {{"GENERASIE", "2"}, {"ANIMIDEN", "SIRE"}, {"BRTDATE", n(d0)}}), 0);
    ASSERT_EQ(add(WRKTAB12::decl(), {{"GENERASIE", "1"}, {"ANIMIDEN", "LATE"}, {"BRTDATE", n(d2)}}), 0);
    ASSERT_EQ(add(WRKTAB12::decl(), {{"GENERASIE", "1"}, {"ANIMIDEN", "EARLY"}, {"BRTDATE", n(d1)}}), 0);
    const auto iden = [](const WRKC::Record& r) { return r.ANIMIDEN; };
    EXPECT_EQ(walk<WRKTAB12>(WRKC::GENBRTDATEK, iden), (std::vector<std::string>{"EARLY", "LATE", "SIRE"}));
}

TEST_F(WorkPickTables, ThreeBuffersHoldThreeSelectionRows)
{
    for (std::int64_t i : {1, 2, 3})
        ASSERT_EQ(add(WRKTAB09::decl(), {{"INTNUMB", n(i)}, {"GROUPCODE", "G" + std::to_string(i)},
                                         {"SELECTED", n(i == 2 ? 0 : 1)}}),
                  0);
    // Each access has a record buffer of its own, though all three read the same table.
    auto list = ctx().access<WRKTAB09>();
    auto extra = ctx().access<WRK09TAX>();
    auto ticked = ctx().access<WRK09TAB>();
    // A fetch looks up by the key fields already in the buffer, so the number is set first.
    list.rec().INTNUMB = 2;
    ASSERT_EQ(list->fetch(WRK9::INTNUMBK), 0);
    extra.rec().GROUPCODE = "g3";   // keys compare text without regard to case
    ASSERT_EQ(extra->fetch(WRK9X::GROUPCODEK), 0);

    // The range is taken from the record: `clear`, then the value 1, then `setRange` over one
    // component, which limits the walk to selected rows. Setting the value after the clear
    // matters, as the clear would wipe it.
    ticked->clear();
    ticked.rec().SELECTED = 1;
    ticked->setRange(WRK9Z::SELECTEDK, 1);
    std::vector<std::uint32_t> rows;
    while (ticked->next() == 0) rows.push_back(ticked.rec().INTNUMB);
    EXPECT_EQ(rows, (std::vector<std::uint32_t>{1, 3}));
    // The walk through `ticked` has moved past rows 1 and 3, yet the other two buffers still hold
    // what they fetched.
    EXPECT_EQ(list.rec().INTNUMB, 2u);
    EXPECT_EQ(extra.rec().INTNUMB, 3u);
}

}  // namespace
}  // namespace vlk::test
