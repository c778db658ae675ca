// The table and field catalogue, the ISO data dictionaries with their senders,
// subsets and code links, and the settings tables of a data set: their checks,
// keys and relations on a real data set.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/generated/tables.h"
#include "bynametest.h"
#include "fieldchecks.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

// Builds the full text expected after a restricted delete. The file named is the child that holds
// the reference, not the record being deleted.
std::string referencedFrom(std::string_view file)
{
    return "This record is referenced from the file " + std::string(file)
           + ". This record cannot be deleted while these references exist.";
}

using DictionaryTables = ByNameTest;

// Enters one parent row numbered 1 in each table that is looked up, then tries child fields with a
// number that exists and one that does not.
TEST_F(DictionaryTables, ExistsChecksLookUpTheirParent)
{
    // These five rows cover the parent column of the cases below: GDATA00C, GDATA00D, GDATA07A,
    // GDATA07F and GDATA08A. A case with another parent needs its row added here, or its check
    // with number 1 fails.
    ASSERT_EQ(add(GDATA00C::decl(), {{"TABNUMB", n(1)}}), 0);
    ASSERT_EQ(add(GDATA00D::decl(), {{"TABNUMB", n(1)}, {"FLDNUMB", n(1)}}), 0);
    ASSERT_EQ(add(GDATA07A::decl(), {{"DICTNUMB", n(1)}}), 0);
    ASSERT_EQ(add(GDATA07F::decl(), {{"DICTNUMB", n(1)}, {"DDUTNUMB", n(1)}}), 0);
    ASSERT_EQ(add(GDATA08A::decl(), {{"DICTNUMB", n(1)}, {"DDSNUMB", n(1)}}), 0);

    struct Case {
        const TableDecl& table;
        const char* field;
        // The field's description as it stands in the message, which names the field by this text
        // and not by its column name.
        const char* description;
        const char* parent;
    };
    const Case cases[] = {
        {GDATA00D::decl(), "TABNUMB", "Unique Table Number", "GDATA00C"},
        {GUSER07B::decl(), "FLDNUMB", "Unique Field Number", "GDATA00D"},
        {GUSER08B::decl(), "FLDNUMB", "Unique Field Number", "GDATA00D"},
        {GDATA07B::decl(), "DICTNUMB", "Unique Internal Dictionary Number", "GDATA07A"},
        {GDATA07C::decl(), "DICTNUMB", "Unique Internal Dictionary Number", "GDATA07A"},
        {GDATA07D::decl(), "DICTNUMB", "Unique Internal Dictionary Number", "GDATA07A"},
        {GDATA07E::decl(), "DICTNUMB", "Unique Internal Dictionary Number", "GDATA07A"},
        {GDATA07F::decl(), "DICTNUMB", "Unique Internal Dictionary Number", "GDATA07A"},
        {GDATA06A::decl(), "DICTNUMB", "Unique Internal Dictionary Number", "GDATA07A"},
        {GDATA08A::decl(), "DICTNUMB", "Unique Internal Dictionary Number", "GDATA07A"},
        {GDATA08B::decl(), "DDSNUMB", "Unique Internal DD Subset Number", "GDATA08A"},
        {GDATA08C::decl(), "DDUTNUMB", "Unique Internal User Table Number", "GDATA07F"},
        {GUSER13A::decl(), "DDUTNUMB", "Unique Internal User Table Number", "GDATA07F"},
    };
    std::vector<FieldCheck> checks;
    // Each case yields two checks, where an empty text means the value is accepted. For GDATA08C,
    // DDUTNUMB 1 passes and 0 must give "The value of Unique Internal User Table Number must be
    // found in the GDATA07F file."
    for (const Case& c : cases) {
        checks.push_back({c.table, c.field, n(1), ""});
        // Numbering starts at 1, so a blank number finds nothing.
        checks.push_back({c.table, c.field, n(0),
                          std::string("The value of ") + c.description + " must be found in the " + c.parent + " file."});
    }
    expectFieldChecks(ctx(), port_, checks);

    // An item's lists and a subset row's item and field are held by relations
    // only: numbers without a row pass.
    EXPECT_EQ(fill(GDATA07B::decl(), {{"DICTNUMB", n(1)}, {"DDTGNUMB", n(8)}, {"DDUDNUMB", n(8)}, {"DDFTNUMB", n(8)},
                                      {"DDUTNUMB", n(8)}})
                  .validateRecord(true),
              0);
    // DDSNUMB has to be 1 because that field is looked up in GDATA08A. The two numbers 8 have no
    // row anywhere, so a result of 0 shows that neither is looked up.
    EXPECT_EQ(fill(GDATA08B::decl(), {{"DDSNUMB", n(1)}, {"DDINUMBER", n(8)}, {"FLDNUMB", n(8)}}).validateRecord(true),
              0);
}

// Tries accepted codes, a wrong code and a blank for each list. The blank is refused with the same
// message as a wrong code, so a record needs one of the codes before it validates.
TEST_F(DictionaryTables, ListChecksAcceptTheirCodesOnly)
{
    const std::string fieldType =
        "The value of Field Type Code {Date, Logical, Numeric, String, Time, Unknown} must be in the list : "
        "'Date','Logical','Numeric','String','Time','Unknown'.";
    const std::string status =
        "The value of Field Status {Inquiry, Report, System} must be in the list : 'Inquiry','Report','System'.";
    const std::string sumAvg =
        "The value of Code to Indicate Whether the field can be Summed or Averaged must be in the list : "
        "'Average','Sum','Not Applicable'.";
    // The message lists descriptions, not the stored codes: S is accepted below although no
    // description starts with it. The blank before IH Males belongs to the expected text.
    const std::string filter = "The value of Filter Type must be in the list : "
                               "'General','Females','Males','IH Animals','IH Females',' IH Males'.";
    expectFieldChecks(ctx(), port_, {
        {GDATA00D::decl(), "FLDTYPE", "D", ""},
        {GDATA00D::decl(), "FLDTYPE", "U", ""},
        {GDATA00D::decl(), "FLDTYPE", "X", fieldType},
        {GDATA00D::decl(), "FLDTYPE", "", fieldType},
        {GDATA00D::decl(), "FLDSTATUS", "I", ""},
        {GDATA00D::decl(), "FLDSTATUS", "S", ""},
        {GDATA00D::decl(), "FLDSTATUS", "N", status},
        {GDATA00D::decl(), "FLDSTATUS", "", status},
        {GDATA00D::decl(), "SUMAVGFLD", "A", ""},
        {GDATA00D::decl(), "SUMAVGFLD", "N", ""},
        {GDATA00D::decl(), "SUMAVGFLD", "I", sumAvg},
        {GDATA00D::decl(), "SUMAVGFLD", "", sumAvg},
        {SDATA01A::decl(), "FILTYPE", "G", ""},
        {SDATA01A::decl(), "FILTYPE", "S", ""},
        {SDATA01A::decl(), "FILTYPE", "X", filter},
        {SDATA01A::decl(), "FILTYPE", "", filter},
    });
}

// Runs one list of inserts against a single growing data set. Most refused rows repeat an earlier
// value in another case, and accepted rows show which part of a key may differ.
TEST_F(DictionaryTables, UniqueKeysIgnoreCaseAndScopeCodesToTheirOwner)
{
    // Steps depend on the ones before them, since the data set is not wiped in between. A
    // duplicate has to come after the row it repeats.
    struct Step {
        const TableDecl& table;
        Values values;
        // The end of the expected message, spelled exactly as the key is labelled, including the
        // small k of GDTGR:DDTGNumbk. The SDATA03A key appears by a description of its parts
        // instead of a label.
        const char* duplicateOf;   // nullptr: the insert succeeds
    };
    // A refused row repeats one key and takes fresh values for the others shown, so the key in the
    // message is unambiguous. In GDATA06A the third row repeats REGISTRY with version 1 under a
    // new group and hits SendNameVerK; the fourth repeats group and name with the new version 3
    // and hits SendGroupNameK. A refused row must also leave nothing behind: number 3 is tried
    // twice in GDATA00C, and the second try reports the prefix, not the number.
    const Step steps[] = {
        // A table's name and prefix once in the catalogue; descriptions repeat.
        {GDATA00C::decl(), {{"TABNUMB", n(1)}, {"TABNAME", "ADATA01A"}, {"TABPREFIX", "ADAMD"}, {"TABDESC", "D"}},
         nullptr},
        {GDATA00C::decl(), {{"TABNUMB", n(2)}, {"TABNAME", "ADATA01B"}, {"TABPREFIX", "ADPED"}, {"TABDESC", "D"}},
         nullptr},
        {GDATA00C::decl(), {{"TABNUMB", n(3)}, {"TABNAME", "adata01a"}, {"TABPREFIX", "X"}}, "GDTAB:TabNameK"},
        {GDATA00C::decl(), {{"TABNUMB", n(3)}, {"TABNAME", "X"}, {"TABPREFIX", "Adamd"}}, "GDTAB:TabPrefixK"},
        {GDATA00C::decl(), {{"TABNUMB", n(1)}, {"TABNAME", "Y"}, {"TABPREFIX", "Y"}}, "GDTAB:TabNumbK"},
        // A field name once per table; a field number once in the catalogue.
        {GDATA00D::decl(), {{"TABNUMB", n(1)}, {"FLDNUMB", n(1)}, {"FLDNAME", "ANIMNUMB"}}, nullptr},
        {GDATA00D::decl(), {{"TABNUMB", n(2)}, {"FLDNUMB", n(2)}, {"FLDNAME", "animnumb"}}, nullptr},
        {GDATA00D::decl(), {{"TABNUMB", n(1)}, {"FLDNUMB", n(3)}, {"FLDNAME", "AnimNumb"}}, "GDFLD:TabNumbFldNameK"},
        {GDATA00D::decl(), {{"TABNUMB", n(2)}, {"FLDNUMB", n(1)}, {"FLDNAME", "OTHER"}}, "GDFLD:FldNumberK"},
        // A dictionary's code with each of its versions.
        {GDATA07A::decl(), {{"DICTNUMB", n(1)}, {"DICTCODE", "ICAR"}, {"DICTVER", "1.0"}}, nullptr},
        {GDATA07A::decl(), {{"DICTNUMB", n(2)}, {"DICTCODE", "ICAR"}, {"DICTVER", "1.1"}}, nullptr},
        {GDATA07A::decl(), {{"DICTNUMB", n(3)}, {"DICTCODE", "icar"}, {"DICTVER", "1.0"}}, "GDDIC:DictCodeVerK"},
        // Item numbers, group, unit, type and list codes once per dictionary.
        {GDATA07B::decl(), {{"DICTNUMB", n(1)}, {"DDINUMBER", n(1)}, {"DDINUMB", "900002"}}, nullptr},
        {GDATA07B::decl(), {{"DICTNUMB", n(2)}, {"DDINUMBER", n(2)}, {"DDINUMB", "900002"}}, nullptr},
        {GDATA07B::decl(), {{"DICTNUMB", n(1)}, {"DDINUMBER", n(3)}, {"DDINUMB", "900002"}}, "GDITM:DictDDINumbK"},
        {GDATA07C::decl(), {{"DICTNUMB", n(1)}, {"DDTGNUMB", n(1)}, {"TABLEGROUP", "ANIMAL"}}, nullptr},
        {GDATA07C::decl(), {{"DICTNUMB", n(2)}, {"DDTGNUMB", n(2)}, {"TABLEGROUP", "ANIMAL"}}, nullptr},
        {GDATA07C::decl(), {{"DICTNUMB", n(1)}, {"DDTGNUMB", n(3)}, {"TABLEGROUP", "animal"}},
         "GDTGR:DictNumbTabGroupK"},
        {GDATA07C::decl(), {{"DICTNUMB", n(1)}, {"DDTGNUMB", n(1)}, {"TABLEGROUP", "HERD"}}, "GDTGR:DDTGNumbk"},
        {GDATA07D::decl(), {{"DICTNUMB", n(1)}, {"DDUDNUMB", n(1)}, {"UNITCODE", "KG"}}, nullptr},
        {GDATA07D::decl(), {{"DICTNUMB", n(1)}, {"DDUDNUMB", n(2)}, {"UNITCODE", "kg"}}, "GDUNT:DictNumbUnitCodeK"},
        {GDATA07E::decl(), {{"DICTNUMB", n(1)}, {"DDFTNUMB", n(1)}, {"TYPECODE", "NUM"}}, nullptr},
        {GDATA07E::decl(), {{"DICTNUMB", n(1)}, {"DDFTNUMB", n(2)}, {"TYPECODE", "num"}}, "GDTYP:DictNumbTypeCodeK"},
        {GDATA07F::decl(), {{"DICTNUMB", n(1)}, {"DDUTNUMB", n(1)}, {"UTCODE", "000001"}}, nullptr},
        {GDATA07F::decl(), {{"DICTNUMB", n(2)}, {"DDUTNUMB", n(2)}, {"UTCODE", "000001"}}, nullptr},
        {GDATA07F::decl(), {{"DICTNUMB", n(1)}, {"DDUTNUMB", n(3)}, {"UTCODE", "000001"}}, "GDUSR:DictNumbUTCodeK"},
        // A sender once by name and version, and once by group and name.
        {GDATA06A::decl(), {{"SENDNUMB", n(1)}, {"SENDNAME", "REGISTRY"}, {"SENDVER", "1"}}, nullptr},
        {GDATA06A::decl(),
         {{"SENDNUMB", n(2)}, {"SENDGROUP", "HAND_HELD_EQ"}, {"SENDNAME", "REGISTRY"}, {"SENDVER", "2"}},
         nullptr},
        {GDATA06A::decl(), {{"SENDNUMB", n(3)}, {"SENDGROUP", "SCALE"}, {"SENDNAME", "Registry"}, {"SENDVER", "1"}},
         "GDSEN:SendNameVerK"},
        {GDATA06A::decl(),
         {{"SENDNUMB", n(3)}, {"SENDGROUP", "hand_held_eq"}, {"SENDNAME", "registry"}, {"SENDVER", "3"}},
         "GDSEN:SendGroupNameK"},
        // A subset's code and its event once per dictionary.
        {GDATA08A::decl(), {{"DICTNUMB", n(1)}, {"DDSNUMB", n(1)}, {"DDSUBSET", "BIRTH"}, {"DDSSEVENT", "000001"}},
         nullptr},
        {GDATA08A::decl(), {{"DICTNUMB", n(2)}, {"DDSNUMB", n(2)}, {"DDSUBSET", "BIRTH"}, {"DDSSEVENT", "000001"}},
         nullptr},
        {GDATA08A::decl(), {{"DICTNUMB", n(1)}, {"DDSNUMB", n(3)}, {"DDSUBSET", "birth"}, {"DDSSEVENT", "000002"}},
         "GDDSH:DictNumbSubsetK"},
        {GDATA08A::decl(), {{"DICTNUMB", n(1)}, {"DDSNUMB", n(3)}, {"DDSUBSET", "WEIGHT"}, {"DDSSEVENT", "000001"}},
         "GDDSH:DictNumbSSEventK"},
        // An item once per subset; one field may supply several items.
        {GDATA08B::decl(), {{"DDSNUMB", n(1)}, {"DDINUMBER", n(1)}, {"FLDNUMB", n(1)}}, nullptr},
        {GDATA08B::decl(), {{"DDSNUMB", n(2)}, {"DDINUMBER", n(1)}, {"FLDNUMB", n(1)}}, nullptr},
        {GDATA08B::decl(), {{"DDSNUMB", n(1)}, {"DDINUMBER", n(2)}, {"FLDNUMB", n(1)}}, nullptr},
        {GDATA08B::decl(), {{"DDSNUMB", n(1)}, {"DDINUMBER", n(1)}, {"FLDNUMB", n(2)}}, "GDDSD:DDSDDINumbK"},
        // An outside code may match several system codes and a system code
        // several outside codes; the full match once.
        {GDATA08C::decl(),
         {{"DDUTNUMB", n(1)}, {"PRXCATEG", "GENC"}, {"PRXBRDCODE", "000"}, {"PRXCODE", "001"}, {"USERCODE", "000001"}},
         nullptr},
        {GDATA08C::decl(),
         {{"DDUTNUMB", n(1)}, {"PRXCATEG", "GENC"}, {"PRXBRDCODE", "000"}, {"PRXCODE", "003"}, {"USERCODE", "000001"}},
         nullptr},
        {GDATA08C::decl(),
         {{"DDUTNUMB", n(1)}, {"PRXCATEG", "GENC"}, {"PRXBRDCODE", "000"}, {"PRXCODE", "001"}, {"USERCODE", "000002"}},
         nullptr},
        {GDATA08C::decl(),
         {{"DDUTNUMB", n(1)}, {"PRXCATEG", "genc"}, {"PRXBRDCODE", "000"}, {"PRXCODE", "001"}, {"USERCODE", "000001"}},
         "GDUSL:DDUTNumbCategBreedCodeK"},
        // Logins that differ in case only share a filter row per list.
        {SDATA01A::decl(), {{"FILUSER", "ANNA"}, {"FILTYPE", "G"}}, nullptr},
        {SDATA01A::decl(), {{"FILUSER", "ANNA"}, {"FILTYPE", "F"}}, nullptr},
        {SDATA01A::decl(), {{"FILUSER", "anna"}, {"FILTYPE", "G"}}, "SDFLT:FilUserTypeK"},
        {SDATA03A::decl(), {{"SENDGROUP", "HAND_HELD_EQ"}, {"HRDNUMB", n(1)}, {"BRDCODE", "SA"}}, nullptr},
        {SDATA03A::decl(), {{"SENDGROUP", "HAND_HELD_EQ"}, {"HRDNUMB", n(2)}, {"BRDCODE", "SA"}}, nullptr},
        {SDATA03A::decl(), {{"SENDGROUP", "hand_held_eq"}, {"HRDNUMB", n(1)}, {"BRDCODE", "sa"}},
         "SendGroup + FlkNumb + BrdCode"},
    };
    int i = 0;
    // The step number counts from 1 and is printed on failure, because one table label occurs in
    // many steps. EXPECT lets the loop go on, so one wrong result can make later steps on the same
    // table fail as well.
    for (const Step& s : steps) {
        ++i;
        if (!s.duplicateOf) {
            EXPECT_EQ(add(s.table, s.values), 0) << "step " << i << " " << s.table.label;
        } else {
            EXPECT_EQ(add(s.table, s.values), ErrorCode::DuplicateKey) << "step " << i << " " << s.table.label;
            // Read straight after the refused insert, before another step can leave a newer
            // message.
            EXPECT_EQ(port_.lastMessage().text,
                      std::string("Adding this record creates a duplicate entry for the key: ") + s.duplicateOf);
        }
    }
}

// A parent and one child that names it.
struct Link {
    const TableDecl& parent;
    // Used twice, to insert the parent and to fetch it again, so it must hold the number by which
    // the row is found.
    Values parentValues;
    const TableDecl& child;
    // Must hold the parent's number in the field that refers to it, which may have another name:
    // SENDNUMB 1 is matched by SOCSENDNUMB 1.
    Values childValues;
};

// Sets up one parent with one referring row per case and tries to delete the parent. With a single
// child present, the table named in the message can only be that one.
TEST_F(DictionaryTables, ARestrictedDeleteNamesTheReferringTableAndKeepsBoth)
{
    // Shared by the GDATA07A cases, which differ only in the child table.
    const Values dict{{"DICTNUMB", n(1)}};
    // Number 1 ties child to parent, while 9 fills numbers that play no part. Those 9s have no
    // parent rows, yet the inserts succeed, so add() does not apply the lookups that field checks
    // make. GUSER13A and GDATA08C are left out under GDATA07F because their rows are deleted along
    // with it, as a later test shows.
    const Link cases[] = {
        {GDATA00D::decl(), {{"FLDNUMB", n(1)}}, GDATA08B::decl(), {{"DDSNUMB", n(9)}, {"FLDNUMB", n(1)}}},
        {GDATA00D::decl(), {{"FLDNUMB", n(1)}}, GUSER08B::decl(),
         {{"SELNUMB", n(9)}, {"SEQNUMB", n(1)}, {"FLDNUMB", n(1)}}},
        {GDATA00D::decl(), {{"FLDNUMB", n(1)}}, GUSER07B::decl(),
         {{"REPNUMB", n(9)}, {"SEQNUMB", n(1)}, {"FLDNUMB", n(1)}}},
        {GDATA07A::decl(), dict, GDATA07F::decl(), {{"DICTNUMB", n(1)}, {"DDUTNUMB", n(9)}}},
        {GDATA07A::decl(), dict, GDATA08A::decl(), {{"DICTNUMB", n(1)}, {"DDSNUMB", n(9)}}},
        {GDATA07A::decl(), dict, GDATA07B::decl(), {{"DICTNUMB", n(1)}, {"DDINUMBER", n(9)}}},
        {GDATA07A::decl(), dict, GDATA06A::decl(), {{"DICTNUMB", n(1)}, {"SENDNUMB", n(9)}}},
        {GDATA07A::decl(), dict, GDATA07E::decl(), {{"DICTNUMB", n(1)}, {"DDFTNUMB", n(9)}}},
        {GDATA07A::decl(), dict, GDATA07D::decl(), {{"DICTNUMB", n(1)}, {"DDUDNUMB", n(9)}}},
        {GDATA07A::decl(), dict, GDATA07C::decl(), {{"DICTNUMB", n(1)}, {"DDTGNUMB", n(9)}}},
        {GDATA07B::decl(), {{"DDINUMBER", n(1)}}, GDATA08B::decl(), {{"DDSNUMB", n(9)}, {"DDINUMBER", n(1)}}},
        {GDATA07C::decl(), {{"DDTGNUMB", n(1)}}, GDATA07B::decl(), {{"DDINUMBER", n(9)}, {"DDTGNUMB", n(1)}}},
        {GDATA07D::decl(), {{"DDUDNUMB", n(1)}}, GDATA07B::decl(), {{"DDINUMBER", n(9)}, {"DDUDNUMB", n(1)}}},
        {GDATA07E::decl(), {{"DDFTNUMB", n(1)}}, GDATA07B::decl(), {{"DDINUMBER", n(9)}, {"DDFTNUMB", n(1)}}},
        {GDATA07F::decl(), {{"DDUTNUMB", n(1)}}, GDATA07B::decl(), {{"DDINUMBER", n(9)}, {"DDUTNUMB", n(1)}}},
        {GDATA08A::decl(), {{"DDSNUMB", n(1)}}, GDATA08B::decl(), {{"DDSNUMB", n(1)}, {"DDINUMBER", n(9)}}},
        {GDSCDE11::decl(), {{"SCNUMBER", n(1)}}, GDATA08C::decl(), {{"DDUTNUMB", n(9)}, {"PRXSCNUMB", n(1)}}},
        {GDSEND03::decl(), {{"SENDNUMB", n(1)}}, HDATA01B::decl(), {{"BRDNUMB", n(9)}, {"SOCSENDNUMB", n(1)}}},
    };
    for (const Link& c : cases) {
        // Number 1 is used again in each case. Without the wipe, the second GDATA00D case would
        // fail on its unique field number, and children of earlier cases could hold back the
        // delete.
        wipe();
        ASSERT_EQ(add(c.parent, c.parentValues), 0) << c.parent.label;
        ASSERT_EQ(add(c.child, c.childValues), 0) << c.child.label;
        // remove() takes no key and works on the current record, so the parent is fetched again
        // after the child was added.
        ASSERT_EQ(fetch(c.parent, c.parentValues), 0) << c.parent.label;
        EXPECT_EQ(ctx().relation(c.parent).remove(), ErrorCode::Restricted) << c.parent.label << " " << c.child.label;
        EXPECT_EQ(port_.lastMessage().text, referencedFrom(c.child.label));
        // Both counts stay at 1: the refused delete removes neither the parent nor the child that
        // blocked it.
        EXPECT_EQ(rows(c.parent), 1) << c.parent.label;
        EXPECT_EQ(rows(c.child), 1) << c.child.label;
    }
}

// Changes a parent's number from 1 to 7 and expects the referring rows to follow. This also holds
// for children that would block a delete, such as GDATA08B under GDATA00D.
TEST_F(DictionaryTables, ANewInternalNumberReachesEveryChild)
{
    using Child = std::pair<const TableDecl*, Values>;
    using Moved = std::pair<const TableDecl*, const char*>;   // the child field that must now hold 7
    struct Case {
        const TableDecl& parent;
        // The numbering field of the parent, which gets 1 on insert and 7 on update.
        const char* field;
        // One row per child table, each naming parent 1. The check below counts exactly one moved
        // row, so a second row for the same table would break it.
        std::vector<Child> children;
        // Must name the same tables as the children list. A child missing here would be inserted
        // but never checked.
        std::vector<Moved> moved;
    };
    // Children deleted with their parent belong here as well as those that block its deletion:
    // GDATA00D under GDATA00C, and GUSER13A and GDATA08C under GDATA07F. With three children under
    // GDATA07F, a single update has to reach all three tables.
    const Case cases[] = {
        {GDATA00C::decl(), "TABNUMB", {{&GDATA00D::decl(), {{"TABNUMB", n(1)}}}}, {{&GDATA00D::decl(), "TABNUMB"}}},
        {GDATA00D::decl(), "FLDNUMB",
         {{&GDATA08B::decl(), {{"FLDNUMB", n(1)}}},
          {&GUSER08B::decl(), {{"SELNUMB", n(4)}, {"SEQNUMB", n(1)}, {"FLDNUMB", n(1)}}},
          {&GUSER07B::decl(), {{"REPNUMB", n(4)}, {"SEQNUMB", n(1)}, {"FLDNUMB", n(1)}}}},
         {{&GDATA08B::decl(), "FLDNUMB"}, {&GUSER08B::decl(), "FLDNUMB"}, {&GUSER07B::decl(), "FLDNUMB"}}},
        {GDATA07A::decl(), "DICTNUMB",
         {{&GDATA07F::decl(), {{"DICTNUMB", n(1)}}},
          {&GDATA08A::decl(), {{"DICTNUMB", n(1)}}},
          {&GDATA07B::decl(), {{"DICTNUMB", n(1)}}},
          {&GDATA06A::decl(), {{"DICTNUMB", n(1)}}},
          {&GDATA07E::decl(), {{"DICTNUMB", n(1)}}},
          {&GDATA07D::decl(), {{"DICTNUMB", n(1)}}},
          {&GDATA07C::decl(), {{"DICTNUMB", n(1)}}}},
         {{&GDATA07F::decl(), "DICTNUMB"}, {&GDATA08A::decl(), "DICTNUMB"}, {&GDATA07B::decl(), "DICTNUMB"},
          {&GDATA06A::decl(), "DICTNUMB"}, {&GDATA07E::decl(), "DICTNUMB"}, {&GDATA07D::decl(), "DICTNUMB"},
          {&GDATA07C::decl(), "DICTNUMB"}}},
        {GDATA07B::decl(), "DDINUMBER", {{&GDATA08B::decl(), {{"DDINUMBER", n(1)}}}},
         {{&GDATA08B::decl(), "DDINUMBER"}}},
        {GDATA07C::decl(), "DDTGNUMB", {{&GDATA07B::decl(), {{"DDTGNUMB", n(1)}}}}, {{&GDATA07B::decl(), "DDTGNUMB"}}},
        {GDATA07D::decl(), "DDUDNUMB", {{&GDATA07B::decl(), {{"DDUDNUMB", n(1)}}}}, {{&GDATA07B::decl(), "DDUDNUMB"}}},
        {GDATA07E::decl(), "DDFTNUMB", {{&GDATA07B::decl(), {{"DDFTNUMB", n(1)}}}}, {{&GDATA07B::decl(), "DDFTNUMB"}}},
        {GDATA07F::decl(), "DDUTNUMB",
         {{&GUSER13A::decl(), {{"DDUTNUMB", n(1)}}},
          {&GDATA08C::decl(), {{"DDUTNUMB", n(1)}}},
          {&GDATA07B::decl(), {{"DDUTNUMB", n(1)}}}},
         {{&GUSER13A::decl(), "DDUTNUMB"}, {&GDATA08C::decl(), "DDUTNUMB"}, {&GDATA07B::decl(), "DDUTNUMB"}}},
        {GDATA08A::decl(), "DDSNUMB", {{&GDATA08B::decl(), {{"DDSNUMB", n(1)}}}}, {{&GDATA08B::decl(), "DDSNUMB"}}},
        // A USHORT code number carried into a ULONG.
        {GDSCDE11::decl(), "SCNUMBER", {{&GDATA08C::decl(), {{"PRXSCNUMB", n(1)}}}},
         {{&GDATA08C::decl(), "PRXSCNUMB"}}},
        {GDSEND03::decl(), "SENDNUMB", {{&HDATA01B::decl(), {{"SOCSENDNUMB", n(1)}}}},
         {{&HDATA01B::decl(), "SOCSENDNUMB"}}},
    };
    for (const Case& c : cases) {
        // Keeps parent number 1 free for each case and keeps rows moved to 7 earlier out of the
        // counts.
        wipe();
        // Only the number is set. The other key fields stay blank, which is no conflict while the
        // parent table holds a single row.
        ASSERT_EQ(add(c.parent, {{c.field, n(1)}}), 0) << c.parent.label;
        for (const auto& [child, values] : c.children) ASSERT_EQ(add(*child, values), 0) << child->label;
        ASSERT_EQ(fetch(c.parent, {{c.field, n(1)}}), 0);
        // The record is fetched first and changed afterwards, so the update starts from the stored
        // number 1. Fetching after the change would load the old number over the 7.
        change(c.parent, c.field, n(7));
        ASSERT_EQ(ctx().relation(c.parent).update(), 0) << c.parent.label;
        // The condition reads, for example, "PRXSCNUMB = 7". A child still holding 1 gives a count
        // of 0, and so does one that was deleted instead of renumbered.
        for (const auto& [child, field] : c.moved)
            EXPECT_EQ(rows(*child, std::string(field) + " = 7"), 1) << c.parent.label << " -> " << child->label;
    }
}

// Covers a rule two levels deep: deleting a table deletes its fields, but a reference to one of
// those fields must stop the whole delete. The same table is then deleted once the reference is
// gone.
TEST_F(DictionaryTables, DeletingACatalogueTableTakesItsFieldsUnlessOneIsInUse)
{
    // A row that refers to a field and so blocks the deletion of the field's table.
    struct User {
        const TableDecl& child;
        Values childValues;
    };
    // Each row uses field 2, the second field of table 1. Field 1 is free, so a delete that went
    // field by field without undoing its work would lose field 1 before it met the reference.
    const User users[] = {
        {GUSER07B::decl(), {{"REPNUMB", n(9)}, {"SEQNUMB", n(1)}, {"FLDNUMB", n(2)}}},
        {GUSER08B::decl(), {{"SELNUMB", n(9)}, {"SEQNUMB", n(1)}, {"FLDNUMB", n(2)}}},
        {GDATA08B::decl(), {{"DDSNUMB", n(9)}, {"DDINUMBER", n(9)}, {"FLDNUMB", n(2)}}},
    };
    for (const User& user : users) {
        // The loop reuses the same table and field numbers, and the user row of the previous round
        // must not add a second reference.
        wipe();
        ASSERT_EQ(add(GDATA00C::decl(), {{"TABNUMB", n(1)}, {"TABNAME", "A"}, {"TABPREFIX", "A"}}), 0);
        ASSERT_EQ(add(GDATA00C::decl(), {{"TABNUMB", n(2)}, {"TABNAME", "B"}, {"TABPREFIX", "B"}}), 0);
        // Gives table 1 the fields F1 and F2, numbered 1 and 2.
        for (std::int64_t field : {1, 2}) {
            const std::string name = "F" + std::to_string(field);
            ASSERT_EQ(add(GDATA00D::decl(), {{"TABNUMB", n(1)}, {"FLDNUMB", n(field)}, {"FLDNAME", name}}), 0);
        }
        // Table 2 has a field F1 as well, under its own number 3. It must survive the delete,
        // which shows that fields are chosen by table number and not by name.
        ASSERT_EQ(add(GDATA00D::decl(), {{"TABNUMB", n(2)}, {"FLDNUMB", n(3)}, {"FLDNAME", "F1"}}), 0);
        ASSERT_EQ(add(user.child, user.childValues), 0) << user.child.label;

        // The field in use holds back its table and every field of it.
        ASSERT_EQ(fetch(GDATA00C::decl(), {{"TABNUMB", n(1)}}), 0);
        EXPECT_EQ(ctx().relate<GDATA00C>().remove(), ErrorCode::Restricted) << user.child.label;
        // The message names the table that refers to the field, although the delete was asked of
        // GDATA00C and the reference sits one level below it.
        EXPECT_EQ(port_.lastMessage().text, referencedFrom(user.child.label));
        // Still two tables and three fields, so free field 1 is there too.
        EXPECT_EQ(rows(GDATA00C::decl()), 2) << user.child.label;
        EXPECT_EQ(rows(GDATA00D::decl()), 3) << user.child.label;

        // The blocking row is found by key 0 from the values it was inserted with. Removing it
        // frees field 2, and nothing else changes before the second attempt.
        ASSERT_EQ(fill(user.child, user.childValues).fetch(KeyId{0}), 0) << user.child.label;
        ASSERT_EQ(ctx().relation(user.child).remove(), 0) << user.child.label;
        ASSERT_EQ(fetch(GDATA00C::decl(), {{"TABNUMB", n(1)}}), 0);
        // The same call that was refused above now succeeds, so the reference was the only
        // obstacle.
        ASSERT_EQ(ctx().relate<GDATA00C>().remove(), 0) << user.child.label;
        EXPECT_EQ(rows(GDATA00C::decl()), 1) << user.child.label;
        // Of three fields, two went with table 1. The next check confirms that the one left
        // belongs to table 2.
        EXPECT_EQ(rows(GDATA00D::decl()), 1) << user.child.label;
        EXPECT_EQ(rows(GDATA00D::decl(), "TABNUMB = 2"), 1) << user.child.label;
    }
}

// An item refers to a unit and to a user table, and user table 1 has dependent code rows. The test
// tries both deletes while the item exists and again after it is gone.
TEST_F(DictionaryTables, AUserTableGoesWithItsCodeLinksOnceNoItemNamesIt)
{
    ASSERT_EQ(add(GDATA07A::decl(), {{"DICTNUMB", n(1)}}), 0);
    ASSERT_EQ(add(GDATA07D::decl(), {{"DICTNUMB", n(1)}, {"DDUDNUMB", n(1)}, {"UNITCODE", "KG"}}), 0);
    // Two user tables with two codes each put four rows in both GUSER13A and GDATA08C. Only table
    // 1 is deleted, and table 2 shows that rows of other tables stay.
    for (std::int64_t table : {1, 2}) {
        // The list code must differ within a dictionary, so it is made from the number. Two blank
        // codes in dictionary 1 would collide on the second insert.
        const std::string listCode = std::to_string(table);
        ASSERT_EQ(add(GDATA07F::decl(), {{"DICTNUMB", n(1)}, {"DDUTNUMB", n(table)}, {"UTCODE", listCode}}), 0);
        // The differing code keeps the two rows of a user table apart in the unique key of
        // GDATA08C, as category and the other parts are equal.
        for (const char* code : {"001", "002"}) {
            ASSERT_EQ(add(GUSER13A::decl(), {{"DDUTNUMB", n(table)}, {"PRXCATEG", "GENC"}, {"PRXCODE", code}}), 0);
            ASSERT_EQ(add(GDATA08C::decl(), {{"DDUTNUMB", n(table)}, {"PRXCATEG", "GENC"}, {"PRXCODE", code}}), 0);
        }
    }
    // This one item is what blocks both deletes: it names unit 1 and user table 1.
    ASSERT_EQ(add(GDATA07B::decl(), {{"DICTNUMB", n(1)}, {"DDINUMBER", n(1)}, {"DDUDNUMB", n(1)}, {"DDUTNUMB", n(1)}}),
              0);

    // The item holds back its unit and its user table, code links and all.
    ASSERT_EQ(fetch(GDATA07D::decl(), {{"DDUDNUMB", n(1)}}), 0);
    EXPECT_EQ(ctx().relate<GDATA07D>().remove(), ErrorCode::Restricted);
    EXPECT_EQ(port_.lastMessage().text, referencedFrom("GDATA07B"));
    ASSERT_EQ(fetch(GDATA07F::decl(), {{"DDUTNUMB", n(1)}}), 0);
    EXPECT_EQ(ctx().relate<GDATA07F>().remove(), ErrorCode::Restricted);
    // The item is named, not GUSER13A or GDATA08C, though both have rows for this table: code rows
    // never block the delete, they go with it.
    EXPECT_EQ(port_.lastMessage().text, referencedFrom("GDATA07B"));
    EXPECT_EQ(rows(GDATA07D::decl()), 1);
    EXPECT_EQ(rows(GDATA07F::decl()), 2);
    // All four rows remain in each code table. Had the refused delete already taken the codes of
    // table 1, only two would be left.
    EXPECT_EQ(rows(GUSER13A::decl()), 4);
    EXPECT_EQ(rows(GDATA08C::decl()), 4);

    ASSERT_EQ(fetch(GDATA07B::decl(), {{"DDINUMBER", n(1)}}), 0);
    // The item has to go first. No subset row refers to it here, so its own delete meets no
    // restriction.
    ASSERT_EQ(ctx().relate<GDATA07B>().remove(), 0);
    ASSERT_EQ(fetch(GDATA07D::decl(), {{"DDUDNUMB", n(1)}}), 0);
    EXPECT_EQ(ctx().relate<GDATA07D>().remove(), 0);
    EXPECT_EQ(rows(GDATA07D::decl()), 0);
    ASSERT_EQ(fetch(GDATA07F::decl(), {{"DDUTNUMB", n(1)}}), 0);
    ASSERT_EQ(ctx().relate<GDATA07F>().remove(), 0);
    EXPECT_EQ(rows(GDATA07F::decl()), 1);
    for (const TableDecl* links : {&GUSER13A::decl(), &GDATA08C::decl()}) {
        // Two rows in total and two of table 2 together prove that the rows of table 1 are gone
        // and no others.
        EXPECT_EQ(rows(*links), 2) << links->label;
        EXPECT_EQ(rows(*links, "DDUTNUMB = 2"), 2) << links->label;
    }
}

// Deletes the same kind of parents as the GDSCDE11 and GDSEND03 cases above, but through GDATA02A
// and GDATA06A. There the delete is refused; here it must succeed although a child still holds the
// number.
TEST_F(DictionaryTables, RulesOnAliasesHoldThroughThoseAliasesOnly)
{
    ASSERT_EQ(add(GDATA02A::decl(), {{"SCNUMBER", n(1)}, {"CATEGORY", "GENC"}}), 0);
    // PRXSCNUMB 1 matches the code just added. Through GDSCDE11 such a row would block the delete.
    ASSERT_EQ(add(GDATA08C::decl(), {{"DDUTNUMB", n(1)}, {"PRXSCNUMB", n(1)}}), 0);
    ASSERT_EQ(add(GDATA06A::decl(), {{"SENDNUMB", n(1)}}), 0);
    // SOCSENDNUMB 1 matches the sender in the same way, and GDSEND03 would refuse to delete it.
    ASSERT_EQ(add(HDATA01B::decl(), {{"BRDNUMB", n(1)}, {"SOCSENDNUMB", n(1)}}), 0);

    ASSERT_EQ(fetch(GDATA02A::decl(), {{"SCNUMBER", n(1)}}), 0);
    EXPECT_EQ(ctx().relate<GDATA02A>().remove(), 0);
    ASSERT_EQ(fetch(GDATA06A::decl(), {{"SENDNUMB", n(1)}}), 0);
    EXPECT_EQ(ctx().relate<GDATA06A>().remove(), 0);
    EXPECT_EQ(rows(GDATA02A::decl()), 0);
    EXPECT_EQ(rows(GDATA06A::decl()), 0);
    // The children keep the number 1 although its row is gone: the delete neither removes them nor
    // blanks the field. Code that reads these fields has to expect a number without a row.
    EXPECT_EQ(rows(GDATA08C::decl(), "PRXSCNUMB = 1"), 1);
    EXPECT_EQ(rows(HDATA01B::decl(), "SOCSENDNUMB = 1"), 1);
}

}  // namespace
}  // namespace vlk::test
