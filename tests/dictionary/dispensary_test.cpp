// The user master tables of animal health, the dispensary, outside parties,
// report definitions, veterinary visits and feeding material: their checks,
// keys and relations on a real data set.
#include <string>
#include <utility>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/generated/tables.h"
#include "bynametest.h"
#include "fieldchecks.h"
#include "runtime/date.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

// The three dates run oldest to newest, and the descending-key test depends on that order. They
// are kept as day counts because date fields are filled and compared here as plain integers.
const std::int64_t kOld = Date::fromYmd(2023, 5, 1).count();
const std::int64_t kMid = Date::fromYmd(2024, 1, 10).count();
const std::int64_t kNew = Date::fromYmd(2024, 8, 20).count();

using DispensaryTables = ByNameTest;

// Rows come in pairs around a bound: the last value that passes, then the first one refused
// together with its message. List checks mind the case of letters, unlike the text keys tested
// further down: REPSORTSEQ takes "D" but refuses "a", and SUMAVGFLD takes "N" but refuses "s".
TEST_F(DispensaryTables, ValueChecksAcceptTheirBoundsAndRefuseBeyondThem)
{
    // The messages contain the field's description and the labels of its list, so rewording either
    // in the dictionary means changing the rows here. REPUNITS exists in two tables with different
    // lists: GUSER02A takes "S" and "Y" and refuses "H", while GUSER02B does the reverse. BOOLOPER
    // shows that list values need not be consecutive: 1 and 3 pass, 2 does not.
    expectFieldChecks(ctx(), port_, {
        {GUSER02A::decl(), "SPECIES", n(0), ""},
        {GUSER02A::decl(), "SPECIES", n(8), ""},
        {GUSER02A::decl(), "SPECIES", n(9),
         "The value of Species that the Animal Health Activity is Related too must be in the list : ' All the "
         "Species',' Cattle Breeds',' Dairy Breeds',' Beef Breeds',' Sheep/Goat Breeds',' Horse Breeds',' Pig "
         "Breeds',' Ostrich Breeds',' Dog Breeds'."},
        {GUSER02A::decl(), "REPUNITS", "S", ""},
        {GUSER02A::decl(), "REPUNITS", "Y", ""},
        {GUSER02A::decl(), "REPUNITS", "H",
         "The value of The repeat units {None, Single, Daily, Weekly, Monthly, Yearly} must be in the list : "
         "'None','Single','Daily','Weekly','Monthly','Yearly'."},
        {GUSER02A::decl(), "REPUNITS", "", "The value of The repeat units {None, Single, Daily, Weekly, Monthly, "
                                           "Yearly} must be in the list : 'None','Single','Daily','Weekly','Monthly',"
                                           "'Yearly'."},
        {GUSER02A::decl(), "REPCATEG", "R", ""},
        {GUSER02A::decl(), "REPCATEG", "X",
         "The value of Activity repeat category {Lifetime or Lactation based} must be in the list : ' Not "
         "Applicable',' Lifetime Based',' Lactation Based'."},
        {GUSER02A::decl(), "AGEUNIT", "M", ""},
        {GUSER02A::decl(), "AGEUNIT", "Y",
         "The value of Minimum and maximum age unit {Days, Weeks or Months} must be in the list : ' Not "
         "Applicable',' Days',' Weeks',' Months'."},
        {GUSER02A::decl(), "MAXLACTNUMB", n(99), ""},
        {GUSER02A::decl(), "MAXLACTNUMB", n(100), "The value of Maximum lactation number must be lower than 99."},
        {GUSER02A::decl(), "MINLACTNUMB", n(1000), ""},   // not checked
        {GUSER02A::decl(), "MINCONDSCORE", "5.0", ""},
        {GUSER02A::decl(), "MINCONDSCORE", "5.1", "The value of Minimum condition score must be in range 0 .. 5."},
        {GUSER02A::decl(), "MAXCONDSCORE", "9.9", ""},
        {GUSER02A::decl(), "MAXCONDSCORE", "-0.1", "The value of Maximum condition score must be in range 0 .. 9.9."},
        {GUSER02A::decl(), "MINMONTHINC", n(0), ""},
        {GUSER02A::decl(), "MINMONTHINC", n(12), ""},
        {GUSER02A::decl(), "MINMONTHINC", n(13),
         "The value of Earliest time {Month in Year} treatment may be given must be in range 0 .. 12."},
        {GUSER02A::decl(), "MAXMONTHINC", n(13),
         "The value of Latest time {Month in Year} treatment may be given must be in range 0 .. 12."},
        {GUSER02A::decl(), "MINMONTHEXC", n(13),
         "The value of Earliest time {Month in Year} treatment may NOT be given must be in range 0 .. 12."},
        {GUSER02A::decl(), "MAXMONTHEXC", n(13),
         "The value of Latest time {Month in Year} treatment may NOT be given must be in range 0 .. 12."},
        {GUSER02B::decl(), "REPUNITS", "H", ""},
        {GUSER02B::decl(), "REPUNITS", "N", ""},
        {GUSER02B::decl(), "REPUNITS", "S",
         "The value of The repeat units {None, Hourly, Daily, Weekly, Monthly} must be in the list : "
         "'None','Hourly','Daily','Weekly','Monthly'."},
        {GUSER02B::decl(), "REPUNITS", "Y",
         "The value of The repeat units {None, Hourly, Daily, Weekly, Monthly} must be in the list : "
         "'None','Hourly','Daily','Weekly','Monthly'."},
        {GUSER02B::decl(), "REPUNITS", "",
         "The value of The repeat units {None, Hourly, Daily, Weekly, Monthly} must be in the list : "
         "'None','Hourly','Daily','Weekly','Monthly'."},
        {GUSER07A::decl(), "REPSORTSEQ", "D", ""},
        {GUSER07A::decl(), "REPSORTSEQ", "a",
         "The value of Report Sort Sequence {Ascending or Descending} must be in the list : "
         "'Ascending','Descending'."},
        {GUSER07A::decl(), "REPSORTSEQ", "",
         "The value of Report Sort Sequence {Ascending or Descending} must be in the list : "
         "'Ascending','Descending'."},
        {GUSER07B::decl(), "SUMAVGFLD", "N", ""},
        {GUSER07B::decl(), "SUMAVGFLD", "s",
         "The value of Code to Indicate Whether the field can be Summed or Averaged must be in the list : "
         "'Average','Sum','Not Applicable'."},
        {GUSER07B::decl(), "SUMAVGFLD", "",
         "The value of Code to Indicate Whether the field can be Summed or Averaged must be in the list : "
         "'Average','Sum','Not Applicable'."},
        {GUSER08B::decl(), "SEQNUMB", n(0), "The value of Selection Set Sequence Number must be in range 1 .. 255."},
        {GUSER08B::decl(), "SEQNUMB", n(1), ""},
        {GUSER08B::decl(), "SEQNUMB", n(255), ""},
        {GUSER08B::decl(), "CONDOPER", n(7), ""},
        {GUSER08B::decl(), "CONDOPER", n(8),
         "The value of Conditional Operator {=,<,>,<>,<=,=>,$} must be in the list : 'Equal to (=)','Less Than "
         "(<<)','Greater Than (>)','Not Equal to (<<>)','Less Than or Equal to (<<=)','Greater Than or Equal to "
         "(=>)','Substring Comparison ($)'."},
        {GUSER08B::decl(), "BOOLOPER", n(1), ""},
        {GUSER08B::decl(), "BOOLOPER", n(3), ""},
        {GUSER08B::decl(), "BOOLOPER", n(2),
         "The value of Boolean Operator {And,Stop} must be in the list : 'And','Stop'."},
    });
}

// Parents are stored first, then fields of the child tables are checked without storing any child.
// Each case is tried with a value that has a parent and with one that has none.
TEST_F(DispensaryTables, ExistsChecksLookUpTheParentRecord)
{
    // This one row serves both GDSCDE01 and GDSCDE02 in the cases below, which read the same
    // stored codes under other names. TREATGROUP finds number 1 although the row's category is
    // AHAC, so the lookup goes by SCNUMBER and not by category.
    ASSERT_EQ(add(GDATA02A::decl(), {{"SCNUMBER", n(1)}, {"CATEGORY", "AHAC"}}), 0);
    ASSERT_EQ(add(GUSER02A::decl(), {{"AHNUMBER", n(1)}}), 0);
    ASSERT_EQ(add(GUSER02B::decl(), {{"DPENNUMB", n(1)}}), 0);
    // The stock header is identified by its date instead of a running number, which is why its
    // case below looks for kMid and not for 1.
    ASSERT_EQ(add(GUSER02S::decl(), {{"STOCKDATE", n(kMid)}}), 0);
    ASSERT_EQ(add(GUSER07A::decl(), {{"REPNUMB", n(1)}}), 0);
    ASSERT_EQ(add(GUSER08A::decl(), {{"SELNUMB", n(1)}}), 0);
    ASSERT_EQ(add(GUSER15A::decl(), {{"SUPNUMB", n(1)}}), 0);
    ASSERT_EQ(add(GUSER15B::decl(), {{"BUYNUMB", n(1)}}), 0);
    ASSERT_EQ(add(GUSER16A::decl(), {{"MATNUMB", n(1)}}), 0);

    // The value to find is kept apart from the two pieces of message text. The parent is the name
    // the message prints, which for the codes is GDSCDE01 or GDSCDE02 and not GDATA02A, where the
    // row was added.
    struct Case {
        const TableDecl& table;
        const char* field;
        std::int64_t present;
        const char* description;
        const char* parent;
    };
    const Case cases[] = {
        {GUSER02A::decl(), "AHACODE", 1, "Animal Health Activity Category Code", "GDSCDE01"},
        {GUSER02A::decl(), "TREATGROUP", 1, "Treatment group code", "GDSCDE02"},
        {GUSER02C::decl(), "DPENNUMB", 1, "Unique internal dispensary item number", "GUSER02B"},
        {GUSER02L::decl(), "AHNUMBER", 1, "Unique internal animal health activity number", "GUSER02A"},
        {GUSER02L::decl(), "DPENNUMB", 1, "Unique internal dispensary item number", "GUSER02B"},
        {GUSER02T::decl(), "STOCKDATE", kMid, "Dispensary Item Stock Statistics Date", "GUSER02S"},
        {GUSER02T::decl(), "DPENNUMB", 1, "Unique internal dispensary item number", "GUSER02B"},
        {GUSER07A::decl(), "REPCATEG", 1, "User Defined Report Category Internal Number", "GDSCDE01"},
        {GUSER07B::decl(), "REPNUMB", 1, "Unique Internal Number of the Report Definition", "GUSER07A"},
        {GUSER08A::decl(), "SELCATEG", 1, "User Selection Criteria Category Internal Number", "GDSCDE01"},
        {GUSER08B::decl(), "SELNUMB", 1, "Unique Selection Number", "GUSER08A"},
        {GUSER09A::decl(), "SELNUMB", 1, "Unique Selection Number", "GUSER08A"},
        {GUSER09A::decl(), "REPNUMB", 1, "Unique Internal Number of the Report Definition", "GUSER07A"},
        {GUSER16B::decl(), "MATNUMB", 1, "Material Unique Internal Number", "GUSER16A"},
        {GUSER16C::decl(), "MATNUMB", 1, "Material Unique Internal Number", "GUSER16A"},
        {GUSER16C::decl(), "SUPNUMB", 1, "Supplier Unique Internal Number", "GUSER15A"},
        {GUSER16D::decl(), "MATNUMB", 1, "Material Unique Internal Number", "GUSER16A"},
        {GUSER16E::decl(), "MATNUMB", 1, "Material Unique Internal Number", "GUSER16A"},
        {GUSER16E::decl(), "BUYNUMB", 1, "Buyer Unique Internal Number", "GUSER15B"},
    };
    std::vector<FieldCheck> checks;
    // The 19 cases give 38 checks. For GUSER16B the value 1 must pass, and 0 must give "The value
    // of Material Unique Internal Number must be found in the GUSER16A file."
    for (const Case& c : cases) {
        checks.push_back({c.table, c.field, n(c.present), ""});
        // Numbering starts at 1, so a zero finds nothing.
        checks.push_back({c.table, c.field, n(0),
                          std::string("The value of ") + c.description + " must be found in the " + c.parent + " file."});
    }
    expectFieldChecks(ctx(), port_, checks);

    // A material's suppliers are guarded by relations only.
    EXPECT_EQ(fill(GUSER16A::decl(), {{"MATNUMB", n(2)}}).validateRecord(true), 0);
}

// Three inserts per table separate the two rules: the first two share a name and differ in code,
// the third has a fresh name and repeats a code in other letter case.
TEST_F(DispensaryTables, CodesAreUniqueWithoutRegardToCaseWhileNamesMayRepeat)
{
    // The first three texts are field names used to fill the record, while key is the name that
    // the duplicate message prints for the code's key.
    struct Case {
        const TableDecl& table;
        const char* number;
        const char* code;
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {GUSER02B::decl(), "DPENNUMB", "DPENCODE", "DPENDESC", "GUDID:DPenCodeK"},
        {GUSER03A::decl(), "AGTNUMB", "SEMAGENT", "COMPNAME", "GUSAG:SemAgentK"},
        {GUSER04A::decl(), "BUYNUMB", "BUYERCODE", "BUYERNAME", "GUBUY:BuyerCodeK"},
        {GUSER05A::decl(), "SELNUMB", "SELLERCODE", "SELLERNAME", "GUSEL:SellerCodeK"},
        {GUSER07A::decl(), "REPNUMB", "REPIDEN", "REPDESC", "GUSRH:RepIdenK"},
        {GUSER08A::decl(), "SELNUMB", "SELIDEN", "SELDESC", "GURSH:SelIdenK"},
        {GUSER09A::decl(), "RPTNUMB", "RPTIDEN", "RPTDESC", "GUSRP:RptIdenK"},
        {GUSER15A::decl(), "SUPNUMB", "SUPCODE", "SUPCOMP", "GUSUP:SupCodeK"},
        {GUSER15B::decl(), "BUYNUMB", "BUYCODE", "BUYCOMP", "GUFMB:BuyCodeK"},
        {GUSER16A::decl(), "MATNUMB", "MATCODE", "MATDESC", "GUFMI:MatCodeK"},
    };
    // Nothing is cleared between cases, so a table may appear in the list once only. A second case
    // for the same table would collide with the rows of the first and upset the count of 2.
    for (const Case& c : cases) {
        EXPECT_EQ(add(c.table, {{c.number, n(1)}, {c.code, "abc"}, {c.name, "Same name"}}), 0) << c.table.label;
        EXPECT_EQ(add(c.table, {{c.number, n(2)}, {c.code, "XYZ"}, {c.name, "Same name"}}), 0) << c.table.label;
        // Number 3 and the name "Other" are both new, so the code is the one value that can
        // collide: "ABC" meets the "abc" of record 1.
        EXPECT_EQ(add(c.table, {{c.number, n(3)}, {c.code, "ABC"}, {c.name, "Other"}}), ErrorCode::DuplicateKey)
            << c.table.label;
        // The port is asked for its last message, so this has to follow the refused insert
        // directly, before another call can report something.
        EXPECT_EQ(port_.lastMessage().text,
                  std::string("Adding this record creates a duplicate entry for the key: ") + c.key);
        // The refused record must leave nothing behind: two rows were accepted and two remain.
        EXPECT_EQ(rows(c.table), 2) << c.table.label;
    }
}

// The steps share one data set and run in order, so a step that expects a duplicate relies on a
// row stored by an earlier step. Moving or removing steps can change the outcome of later ones.
TEST_F(DispensaryTables, CompositeAndDateKeysTellRecordsApart)
{
    struct Step {
        const TableDecl& table;
        Values values;
        const char* duplicateOf;   // nullptr: the insert succeeds
    };
    // Each refused step differs from a stored row in something outside the key. Step 3 has its own
    // AHNUMBER but repeats category 1 with "vac", so it meets step 1, while step 2 passed with the
    // same code under category 2. Step 6 changes the actual visit date, step 10 the own code and
    // step 17 the field number, and none of these saves the record from being a duplicate.
    const Step steps[] = {
        // An activity code is unique within its category only.
        {GUSER02A::decl(), {{"AHNUMBER", n(1)}, {"AHACODE", n(1)}, {"ACTCODE", "VAC"}}, nullptr},
        {GUSER02A::decl(), {{"AHNUMBER", n(2)}, {"AHACODE", n(2)}, {"ACTCODE", "VAC"}}, nullptr},
        {GUSER02A::decl(), {{"AHNUMBER", n(3)}, {"AHACODE", n(1)}, {"ACTCODE", "vac"}}, "GUAHA:AHACodeActCodeK"},
        // One visit per scheduled date; a zero date is a date like any other.
        {GUSER11A::decl(), {{"SCHVETDATE", n(kMid)}}, nullptr},
        {GUSER11A::decl(), {{"SCHVETDATE", n(0)}}, nullptr},
        {GUSER11A::decl(), {{"SCHVETDATE", n(kMid)}, {"ACTVETDATE", n(kNew)}}, "GUVET:SchVETDateK"},
        // An own code once per user table; an outside code may stand for several.
        {GUSER13A::decl(), {{"DDUTNUMB", n(1)}, {"PRXCATEG", "AHAC"}, {"PRXCODE", "001"}, {"USERCODE", "U1"}}, nullptr},
        {GUSER13A::decl(), {{"DDUTNUMB", n(1)}, {"PRXCATEG", "TRGC"}, {"PRXCODE", "001"}, {"USERCODE", "U1"}}, nullptr},
        {GUSER13A::decl(), {{"DDUTNUMB", n(2)}, {"PRXCATEG", "AHAC"}, {"PRXCODE", "001"}, {"USERCODE", "U1"}}, nullptr},
        {GUSER13A::decl(), {{"DDUTNUMB", n(1)}, {"PRXCATEG", "ahac"}, {"PRXCODE", "001"}, {"USERCODE", "U2"}},
         "DDUTNumb + PRXCateg + PRXCode"},
        // Stock rows and price-list entries are keyed by duplicates only.
        {GUSER02T::decl(), {{"STOCKDATE", n(kMid)}, {"DPENNUMB", n(1)}}, nullptr},
        {GUSER02T::decl(), {{"STOCKDATE", n(kMid)}, {"DPENNUMB", n(1)}}, nullptr},
        {GUSER16B::decl(), {{"MATNUMB", n(1)}, {"COSTDATE", n(kMid)}}, nullptr},
        {GUSER16B::decl(), {{"MATNUMB", n(1)}, {"COSTDATE", n(kMid)}}, nullptr},
        // A column position and a condition sequence once per layout and set.
        {GUSER07B::decl(), {{"REPNUMB", n(1)}, {"SEQNUMB", n(1)}, {"FLDNUMB", n(5)}}, nullptr},
        {GUSER07B::decl(), {{"REPNUMB", n(2)}, {"SEQNUMB", n(1)}, {"FLDNUMB", n(5)}}, nullptr},
        {GUSER07B::decl(), {{"REPNUMB", n(1)}, {"SEQNUMB", n(1)}, {"FLDNUMB", n(6)}}, "GUSRD:RepSeqNumbK"},
        {GUSER08B::decl(), {{"SELNUMB", n(1)}, {"SEQNUMB", n(1)}}, nullptr},
        {GUSER08B::decl(), {{"SELNUMB", n(1)}, {"SEQNUMB", n(1)}}, "GURSD:SelSeqNumbK"},
    };
    // Counts from 1 and is printed on failure, so "step 10" is the tenth entry of the list: the
    // GUSER13A row whose category is "ahac".
    int i = 0;
    for (const Step& s : steps) {
        ++i;
        if (!s.duplicateOf) {
            EXPECT_EQ(add(s.table, s.values), 0) << "step " << i;
        } else {
            EXPECT_EQ(add(s.table, s.values), ErrorCode::DuplicateKey) << "step " << i;
            // The text after the colon is whatever the dictionary gives for the key. Most are a
            // prefix and a key name, but GUSER13A's key is reported as a list of its fields.
            EXPECT_EQ(port_.lastMessage().text,
                      std::string("Adding this record creates a duplicate entry for the key: ") + s.duplicateOf);
        }
    }
}

// Each case stores three records that differ in their date alone, then walks the table along one
// key and compares the whole sequence of dates read.
TEST_F(DispensaryTables, DescendingKeysGiveTheNewestFirst)
{
    struct Case {
        const TableDecl& table;
        const char* key;
        const char* date;
        Values same;   // the other fields, equal in all three records
    };
    // GUSER16D appears twice because it has two descending keys: one orders the start dates within
    // a material, the other orders by end date.
    const Case cases[] = {
        {GUSER02C::decl(), "DPENNUMBPURDATEDK", "PURDATE", {{"DPENNUMB", n(1)}}},
        {GUSER02S::decl(), "STOCKDATEDK", "STOCKDATE", {}},
        {GUSER11A::decl(), "SCHVETDATEDK", "SCHVETDATE", {}},
        {GUSER16B::decl(), "MATNUMBCOSTDATEDK", "COSTDATE", {{"MATNUMB", n(1)}}},
        {GUSER16C::decl(), "MATNUMBPURDATEDK", "PURDATE", {{"MATNUMB", n(1)}}},
        {GUSER16D::decl(), "MATNUMBSTRDATEDK", "STRDATE", {{"MATNUMB", n(1)}}},
        {GUSER16D::decl(), "ENDDATEDK", "ENDDATE", {{"MATNUMB", n(2)}}},
        {GUSER16E::decl(), "MATNUMBSALEDATEDK", "SALEDATE", {{"MATNUMB", n(1)}}},
    };
    for (const Case& c : cases) {
        // Without this the second GUSER16D case would also read the three rows of the first,
        // giving six dates where three are expected.
        wipe();
        // The dates go in as middle, oldest, newest. Neither that order nor its reverse is the
        // expected newest, middle, oldest, so a walk that ignored the key and followed the order
        // of insertion would fail.
        for (std::int64_t date : {kMid, kOld, kNew}) {
            // The shared fields are copied for each record, since the date is appended to the list
            // and must not pile up from one record to the next.
            Values v = c.same;
            v.emplace_back(c.date, n(date));
            ASSERT_EQ(add(c.table, v), 0) << c.table.label;
        }
        TableManager& m = ctx().manager(c.table);
        // The order must be chosen before the first next(), as it decides which record the walk
        // begins with. Key and field are looked up by name, so a renamed key in the dictionary
        // shows up here and not when compiling.
        m.setOrder(KeyId{findKey(c.table, c.key)});
        // The loop below stops at the first nonzero result, be it the end or an error. A failed
        // read therefore appears as a list that is too short, which the comparison catches.
        std::vector<std::int64_t> seen;
        const int date = findField(c.table, c.date);
        while (m.next() == 0) seen.push_back(std::get<std::int64_t>(getFieldValue(c.table, m.record(), date)));
        EXPECT_EQ(seen, (std::vector<std::int64_t>{kNew, kMid, kOld})) << c.table.label << " " << c.key;
    }
}

// A parent and one child that names it.
struct DispensaryLink {
    // Tables are held by reference and not copied, so the declarations must outlive the list. The
    // same holds for the other case structs in these tests.
    const TableDecl& parent;
    // Used twice: to store the parent, and again to fetch it, so the values must identify the
    // record by themselves.
    Values parentValues;
    const TableDecl& child;
    Values childValues;
};

// The parent is removed while one child still names it. The delete must fail, name the child's
// table, and leave both rows in place.
TEST_F(DispensaryTables, ARestrictedDeleteNamesTheReferringTableAndKeepsBoth)
{
    // Numbers such as 9 and 4 belong to no stored record; they fill a child's other key fields so
    // that the parent under test is the one it refers to. They also show that add() does not run
    // the exists checks, since GUSER02L is stored with item 9 although no such item exists.
    // GUSER16A appears with two parents: PRISUPP is guarded through GUSER15A and SECSUPP through
    // its alias GUSER15AZ.
    const DispensaryLink cases[] = {
        {GUSER02A::decl(), {{"AHNUMBER", n(1)}}, GUSER02L::decl(), {{"AHNUMBER", n(1)}, {"DPENNUMB", n(9)}}},
        {GUSER02B::decl(), {{"DPENNUMB", n(1)}}, GUSER02T::decl(), {{"STOCKDATE", n(kMid)}, {"DPENNUMB", n(1)}}},
        {GUSER02B::decl(), {{"DPENNUMB", n(1)}}, GUSER02C::decl(), {{"DPENNUMB", n(1)}, {"PURDATE", n(kMid)}}},
        {GUSER02B::decl(), {{"DPENNUMB", n(1)}}, GUSER02L::decl(), {{"AHNUMBER", n(9)}, {"DPENNUMB", n(1)}}},
        {GUSER07A::decl(), {{"REPNUMB", n(1)}}, GUSER09A::decl(), {{"RPTNUMB", n(4)}, {"REPNUMB", n(1)}}},
        {GUSER08A::decl(), {{"SELNUMB", n(1)}}, GUSER09A::decl(), {{"RPTNUMB", n(4)}, {"SELNUMB", n(1)}}},
        {GUSER15A::decl(), {{"SUPNUMB", n(1)}}, GUSER16C::decl(), {{"MATNUMB", n(9)}, {"SUPNUMB", n(1)}}},
        {GUSER15A::decl(), {{"SUPNUMB", n(1)}}, GUSER16A::decl(), {{"MATNUMB", n(9)}, {"PRISUPP", n(1)}}},
        {GUSER15AZ::decl(), {{"SUPNUMB", n(1)}}, GUSER16A::decl(), {{"MATNUMB", n(9)}, {"SECSUPP", n(1)}}},
        {GUSER15B::decl(), {{"BUYNUMB", n(1)}}, GUSER16E::decl(), {{"MATNUMB", n(9)}, {"BUYNUMB", n(1)}}},
        {GDSCDE01::decl(), {{"SCNUMBER", n(1)}}, GUSER02A::decl(), {{"AHNUMBER", n(4)}, {"AHACODE", n(1)}}},
        {GDSCDE01::decl(), {{"SCNUMBER", n(1)}}, GUSER07A::decl(), {{"REPNUMB", n(4)}, {"REPCATEG", n(1)}}},
        {GDSCDE01::decl(), {{"SCNUMBER", n(1)}}, GUSER08A::decl(), {{"SELNUMB", n(4)}, {"SELCATEG", n(1)}}},
    };
    for (const DispensaryLink& c : cases) {
        // GUSER02B, GDSCDE01 and others are the parent in several cases. A child left over from an
        // earlier case could be the one that blocks the delete, and the message would then name
        // the wrong table.
        wipe();
        ASSERT_EQ(add(c.parent, c.parentValues), 0) << c.parent.label;
        ASSERT_EQ(add(c.child, c.childValues), 0) << c.child.label;
        // remove() takes no arguments and works on the parent's current record, so the parent is
        // fetched again after the child has been stored.
        ASSERT_EQ(fetch(c.parent, c.parentValues), 0) << c.parent.label;
        EXPECT_EQ(ctx().relation(c.parent).remove(), ErrorCode::Restricted) << c.parent.label << " " << c.child.label;
        // The referring table is named by its label; the child's key and number are not part of
        // the text.
        EXPECT_EQ(port_.lastMessage().text, "This record is referenced from the file " + std::string(c.child.label)
                                                + ". This record cannot be deleted while these references exist.");
        EXPECT_EQ(rows(c.parent), 1) << c.parent.label;
        EXPECT_EQ(rows(c.child), 1) << c.child.label;
    }
}

// The parent is stored as number 1 with its children, then renumbered to 7. Each child field
// listed under moved must follow.
TEST_F(DispensaryTables, ANewInternalNumberReachesEveryChild)
{
    struct Case {
        const TableDecl& parent;
        const char* field;
        std::vector<std::pair<const TableDecl*, Values>> children;
        std::vector<std::pair<const TableDecl*, const char*>> moved;   // the child field that must now hold 7
    };
    // GUSER16A holds supplier 1 in both of its supplier fields, yet the two are checked in
    // separate cases: updating GUSER15A must move PRISUPP, and updating through GUSER15AZ must
    // move SECSUPP. STOCKDATE is renumbered like the others, with 1 and 7 serving as plain day
    // counts.
    const Case cases[] = {
        {GUSER02A::decl(), "AHNUMBER",
         {{&GUSER02L::decl(), {{"AHNUMBER", n(1)}}}},
         {{&GUSER02L::decl(), "AHNUMBER"}}},
        {GUSER02B::decl(), "DPENNUMB",
         {{&GUSER02T::decl(), {{"DPENNUMB", n(1)}}},
          {&GUSER02C::decl(), {{"DPENNUMB", n(1)}, {"PURDATE", n(kMid)}}},
          {&GUSER02L::decl(), {{"DPENNUMB", n(1)}}}},
         {{&GUSER02T::decl(), "DPENNUMB"}, {&GUSER02C::decl(), "DPENNUMB"}, {&GUSER02L::decl(), "DPENNUMB"}}},
        {GUSER02S::decl(), "STOCKDATE",
         {{&GUSER02T::decl(), {{"STOCKDATE", n(1)}}}},
         {{&GUSER02T::decl(), "STOCKDATE"}}},
        {GUSER07A::decl(), "REPNUMB",
         {{&GUSER07B::decl(), {{"REPNUMB", n(1)}, {"SEQNUMB", n(1)}}}, {&GUSER09A::decl(), {{"REPNUMB", n(1)}}}},
         {{&GUSER07B::decl(), "REPNUMB"}, {&GUSER09A::decl(), "REPNUMB"}}},
        {GUSER08A::decl(), "SELNUMB",
         {{&GUSER08B::decl(), {{"SELNUMB", n(1)}, {"SEQNUMB", n(1)}}}, {&GUSER09A::decl(), {{"SELNUMB", n(1)}}}},
         {{&GUSER08B::decl(), "SELNUMB"}, {&GUSER09A::decl(), "SELNUMB"}}},
        {GUSER15A::decl(), "SUPNUMB",
         {{&GUSER16C::decl(), {{"SUPNUMB", n(1)}}}, {&GUSER16A::decl(), {{"PRISUPP", n(1)}, {"SECSUPP", n(1)}}}},
         {{&GUSER16C::decl(), "SUPNUMB"}, {&GUSER16A::decl(), "PRISUPP"}}},
        {GUSER15AZ::decl(), "SUPNUMB",
         {{&GUSER16A::decl(), {{"PRISUPP", n(1)}, {"SECSUPP", n(1)}}}},
         {{&GUSER16A::decl(), "SECSUPP"}}},
        {GUSER15B::decl(), "BUYNUMB",
         {{&GUSER16E::decl(), {{"BUYNUMB", n(1)}}}},
         {{&GUSER16E::decl(), "BUYNUMB"}}},
        {GUSER16A::decl(), "MATNUMB",
         {{&GUSER16B::decl(), {{"MATNUMB", n(1)}}},
          {&GUSER16C::decl(), {{"MATNUMB", n(1)}}},
          {&GUSER16D::decl(), {{"MATNUMB", n(1)}}},
          {&GUSER16E::decl(), {{"MATNUMB", n(1)}}}},
         {{&GUSER16B::decl(), "MATNUMB"}, {&GUSER16C::decl(), "MATNUMB"}, {&GUSER16D::decl(), "MATNUMB"},
          {&GUSER16E::decl(), "MATNUMB"}}},
        {GDSCDE01::decl(), "SCNUMBER",
         {{&GUSER02A::decl(), {{"AHNUMBER", n(4)}, {"AHACODE", n(1)}}},
          {&GUSER07A::decl(), {{"REPNUMB", n(4)}, {"REPCATEG", n(1)}}},
          {&GUSER08A::decl(), {{"SELNUMB", n(4)}, {"SELCATEG", n(1)}}}},
         {{&GUSER02A::decl(), "AHACODE"}, {&GUSER07A::decl(), "REPCATEG"}, {&GUSER08A::decl(), "SELCATEG"}}},
    };
    for (const Case& c : cases) {
        // The cases reuse number 1 and many of the same child tables, so leftovers would spoil the
        // counts taken at the end.
        wipe();
        ASSERT_EQ(add(c.parent, {{c.field, n(1)}}), 0) << c.parent.label;
        for (const auto& [child, values] : c.children) ASSERT_EQ(add(*child, values), 0) << child->label;
        ASSERT_EQ(fetch(c.parent, {{c.field, n(1)}}), 0);
        // The old number has to be fetched before the new one is set, because update() needs the
        // stored record to find the children that still carry 1.
        change(c.parent, c.field, n(7));
        ASSERT_EQ(ctx().relation(c.parent).update(), 0) << c.parent.label;
        // One row was stored per child, so a count of 1 for the new number means it was moved. For
        // GUSER02B the condition "DPENNUMB = 7" is tried on GUSER02T, GUSER02C and GUSER02L in
        // turn.
        for (const auto& [child, field] : c.moved)
            EXPECT_EQ(rows(*child, std::string(field) + " = 7"), 1) << c.parent.label << " -> " << child->label;
    }
}

// Each block stores rows of two parents, deletes one parent and counts what is left. There is no
// clearing between the blocks; the counts hold because each block uses tables of its own.
TEST_F(DispensaryTables, DeletingAParentTakesItsOwnRowsOnly)
{
    // A stock header takes the rows of its date.
    ASSERT_EQ(add(GUSER02S::decl(), {{"STOCKDATE", n(kOld)}}), 0);
    ASSERT_EQ(add(GUSER02S::decl(), {{"STOCKDATE", n(kNew)}}), 0);
    // Two rows for the old date and one for the new. The repeated date and item are allowed, as
    // that key admits duplicates.
    for (std::int64_t date : {kOld, kOld, kNew})
        ASSERT_EQ(add(GUSER02T::decl(), {{"STOCKDATE", n(date)}, {"DPENNUMB", n(1)}}), 0);
    ASSERT_EQ(fetch(GUSER02S::decl(), {{"STOCKDATE", n(kOld)}}), 0);
    ASSERT_EQ(ctx().relate<GUSER02S>().remove(), 0);
    EXPECT_EQ(rows(GUSER02T::decl()), 1);
    // The total of 1 alone would not tell which row survived; this makes sure it is the one of the
    // other date.
    EXPECT_EQ(rows(GUSER02T::decl(), "STOCKDATE = " + std::to_string(kNew)), 1);

    // A layout of 50 columns: held back while a standard report uses it, then
    // deleted with all its columns.
    ASSERT_EQ(add(GUSER07A::decl(), {{"REPNUMB", n(1)}}), 0);
    // REPIDEN is a unique key, so the second layout needs a code that differs from the first
    // one's.
    ASSERT_EQ(add(GUSER07A::decl(), {{"REPNUMB", n(2)}, {"REPIDEN", "OTHER"}}), 0);
    for (int seq = 1; seq <= 50; ++seq) ASSERT_EQ(add(GUSER07B::decl(), {{"REPNUMB", n(1)}, {"SEQNUMB", n(seq)}}), 0);
    // This column has the same SEQNUMB as the first column of layout 1, so a delete that went by
    // sequence number and not by layout would take it too.
    ASSERT_EQ(add(GUSER07B::decl(), {{"REPNUMB", n(2)}, {"SEQNUMB", n(1)}}), 0);
    ASSERT_EQ(add(GUSER09A::decl(), {{"RPTNUMB", n(1)}, {"REPNUMB", n(1)}}), 0);
    ASSERT_EQ(fetch(GUSER07A::decl(), {{"REPNUMB", n(1)}}), 0);
    EXPECT_EQ(ctx().relate<GUSER07A>().remove(), ErrorCode::Restricted);
    // The refusal must come before any cascade takes effect: not one of the 50 columns may be
    // missing after it.
    EXPECT_EQ(rows(GUSER07B::decl(), "REPNUMB = 1"), 50);
    ASSERT_EQ(fetch(GUSER09A::decl(), {{"RPTNUMB", n(1)}}), 0);
    // With the report gone nothing refers to the layout any more, and the same delete that was
    // refused above must now succeed.
    ASSERT_EQ(ctx().relate<GUSER09A>().remove(), 0);
    ASSERT_EQ(fetch(GUSER07A::decl(), {{"REPNUMB", n(1)}}), 0);
    ASSERT_EQ(ctx().relate<GUSER07A>().remove(), 0);
    EXPECT_EQ(rows(GUSER07A::decl()), 1);
    EXPECT_EQ(rows(GUSER07B::decl()), 1);

    // A selection set takes its conditions.
    ASSERT_EQ(add(GUSER08A::decl(), {{"SELNUMB", n(1)}}), 0);
    for (int seq = 1; seq <= 3; ++seq) ASSERT_EQ(add(GUSER08B::decl(), {{"SELNUMB", n(1)}, {"SEQNUMB", n(seq)}}), 0);
    // A condition of set 2, stored without a header. Four conditions exist at this point, and
    // removing set 1 must leave this one.
    ASSERT_EQ(add(GUSER08B::decl(), {{"SELNUMB", n(2)}, {"SEQNUMB", n(1)}}), 0);
    ASSERT_EQ(fetch(GUSER08A::decl(), {{"SELNUMB", n(1)}}), 0);
    ASSERT_EQ(ctx().relate<GUSER08A>().remove(), 0);
    EXPECT_EQ(rows(GUSER08B::decl()), 1);

    // A material takes its price list, purchases, consumption and sales.
    for (std::int64_t material : {1, 2}) {
        // MATCODE is unique as well, hence "M1" and "M2".
        ASSERT_EQ(add(GUSER16A::decl(), {{"MATNUMB", n(material)}, {"MATCODE", "M" + std::to_string(material)}}), 0);
        for (const TableDecl* child : {&GUSER16B::decl(), &GUSER16C::decl(), &GUSER16D::decl(), &GUSER16E::decl()})
            ASSERT_EQ(add(*child, {{"MATNUMB", n(material)}}), 0);
    }
    ASSERT_EQ(fetch(GUSER16A::decl(), {{"MATNUMB", n(1)}}), 0);
    ASSERT_EQ(ctx().relate<GUSER16A>().remove(), 0);
    for (const TableDecl* t :
         {&GUSER16A::decl(), &GUSER16B::decl(), &GUSER16C::decl(), &GUSER16D::decl(), &GUSER16E::decl()}) {
        // Both materials had one row in each of the five tables. One row must remain in each, and
        // the next check shows that it belongs to material 2.
        EXPECT_EQ(rows(*t), 1) << t->label;
        EXPECT_EQ(rows(*t, "MATNUMB = 2"), 1) << t->label;
    }
}

// The counterpart of the two tests on refused deletes and renumbering: here parent and child are
// linked by a field, but update and delete of the parent leave the child's value as it was.
TEST_F(DispensaryTables, RelationsThatHoldNothingBack)
{
    // The treatment group's code may go while activities still name it.
    ASSERT_EQ(add(GDATA02A::decl(), {{"SCNUMBER", n(3)}, {"CATEGORY", "TRGC"}}), 0);
    ASSERT_EQ(add(GUSER02A::decl(), {{"AHNUMBER", n(1)}, {"TREATGROUP", n(3)}}), 0);
    // The row was added through GDATA02A and is fetched under the name GDSCDE02, because the
    // relations tried here are those declared for that name.
    ASSERT_EQ(fetch(GDSCDE02::decl(), {{"SCNUMBER", n(3)}}), 0);
    change(GDSCDE02::decl(), "SCNUMBER", n(4));
    ASSERT_EQ(ctx().relate<GDSCDE02>().update(), 0);
    // The code is now 4 but the activity still holds 3. AHACODE behaves differently: it follows a
    // renumbering made through GDSCDE01.
    EXPECT_EQ(rows(GUSER02A::decl(), "TREATGROUP = 3"), 1);
    ASSERT_EQ(ctx().relate<GDSCDE02>().remove(), 0);
    EXPECT_EQ(rows(GUSER02A::decl(), "TREATGROUP = 3"), 1);

    // The secondary supplier is guarded through the alias only.
    ASSERT_EQ(add(GUSER15A::decl(), {{"SUPNUMB", n(1)}}), 0);
    // PRISUPP is left out on purpose of the case: with supplier 1 there too, the relation on the
    // primary supplier would refuse the delete below.
    ASSERT_EQ(add(GUSER16A::decl(), {{"MATNUMB", n(1)}, {"SECSUPP", n(1)}}), 0);
    ASSERT_EQ(fetch(GUSER15A::decl(), {{"SUPNUMB", n(1)}}), 0);
    // The same supplier removed through GUSER15AZ would be refused, as the restricted-delete test
    // shows. Through GUSER15A it goes, and the material keeps SECSUPP = 1 with no supplier record
    // behind it, so code that removes suppliers must choose the name it goes through with care.
    EXPECT_EQ(ctx().relate<GUSER15A>().remove(), 0);
    EXPECT_EQ(rows(GUSER15A::decl()), 0);
    EXPECT_EQ(rows(GUSER16A::decl(), "SECSUPP = 1"), 1);
}

}  // namespace
}  // namespace vlk::test
