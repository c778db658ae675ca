/*
 * Builds the list of report members and finds one by its category number. members() gathers the
 * list from entries written in place, from helpers that append a family each, and from the rows of
 * kDatedMembers; buildMember() keeps the result and hands out pointers into it. Everything here is
 * data for a walk: which table, in which key order, linked by which field, and the error if a read
 * fails. Levels stand in the order of their depth, and wherever one level follows another, the
 * upper one's `number` must name the field whose value the lower one's `link` is matched with.
 */
#include "udr/buildmembers.h"

#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW04A.h"
#include "dictionary/generated/ADGRW05A.h"
#include "dictionary/generated/ADGRW06A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADGRW10A.h"
#include "dictionary/generated/ADGRW11A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// First level of members 5, 6 and 7. Their second levels all link by a HISNUMB field, so `number`
// has to be this table's HISNUMB: transaction 40 leads to the culling, buyer or seller records
// that carry 40. Each member takes its own copy, but an edit here changes all three reports.
const WalkLevel kTransactions{.table = &ADHIS01A_decl,
                              .key = ADHIS::ANIMNUMBTRNDATEK,
                              .link = ADHIS::ANIMNUMB,
                              .prefix = "ADHIS",
                              .number = ADHIS::HISNUMB,
                              .unreadable = "Unable to Read Historical Header Record"};
// The health activities of every lactation, lowest lactation first.
const WalkLevel kActivities{.table = &ADMED01A_decl,
                            .key = ADMED::ANIMLACTNUMBAILDATEK,
                            .link = ADMED::ANIMNUMB,
                            .prefix = "ADMED",
                            .number = ADMED::AILNUMB,
                            .unreadable = "Unable to Read Animal Health Activity Record"};

// A member whose rows are the records of one table under each animal, the
// animal's, pedigree's, parents' and computed columns beside them.
BuildMember underAnimals(std::uint8_t category, std::string_view procedure, std::string_view caption,
                         WalkLevel level)
{
    // The level given becomes levels[0]; a caller that needs a deeper one pushes it onto the
    // result, as members 5, 9 and 10 do. `animals` keeps its default of true, and the
    // related-animal flags stay false. Designated initializers have to follow the order in which
    // BuildMember declares its fields, so a new flag goes in at its declared place.
    return {.category = category,
            .procedure = procedure,
            .caption = caption,
            .testsComputed = true,
            .levels = {level},
            .fillsParents = true,
            .fillsComputed = true};
}

// The records of an animal's table keyed by its number and a date.
WalkLevel dated(const TableDecl& table, KeyId key, FieldId animal, std::string_view prefix,
                std::string_view unreadable)
{
    // Only the address of `table` is kept, so it must be a declaration that outlives the list,
    // never a temporary. `number` stays unset, which suits the last level of a member; a level
    // that gets another beneath it must set it. `tested` stays true and `probed` false, so the
    // records are walked even when no criterion names the prefix.
    return {.table = &table, .key = key, .link = animal, .prefix = prefix, .unreadable = unreadable};
}

// Appends members 2 to 5. Only the last goes through underAnimals(), since the other three leave
// the parents' columns unfilled and that helper always switches them on.
void semenAndHistory(std::vector<BuildMember>& m)
{
    // Both tables are linked by the animal's number, so the header's `number` is the same field as
    // its `link`: the details of sire 12 are those whose ANIMNUMB is 12, with no separate header
    // number between them.
    m.push_back({.category = 2,
                 .procedure = "BldPrtUserDefRep002",
                 .caption = "Build and Print Semen Stock Statistics Report",
                 .testsComputed = true,
                 .levels = {{.table = &ADCSS01A_decl,
                             .key = ADSSH::ANIMNUMBK,
                             .link = ADSSH::ANIMNUMB,
                             .prefix = "ADSSH",
                             .number = ADSSH::ANIMNUMB,
                             .unreadable = "Unable to Read Semen Stock Header Record"},
                            // Every flask and canister of the sire, never tested.
                            {.table = &ADCSS01B_decl,
                             .key = ADSSD::ANIMNUMBFLASKCANISTERK,
                             .link = ADSSD::ANIMNUMB,
                             .prefix = "ADSSD",
                             .tested = false,
                             .unreadable = "Unable to Read Semen Stock Detail Record"}},
                 .fillsComputed = true});
    // This member and the next set no flags at all: computed fields are neither tested nor filled,
    // and a row has only the animal's, the pedigree's and the level's own columns.
    m.push_back({.category = 3,
                 .procedure = "BldPrtUserDefRep003",
                 .caption = "Build and Print Semen Supplier/Agent Statistics Report",
                 .levels = {dated(ADCSS02A_decl, ADSSA::ANIMNUMBK, ADSSA::ANIMNUMB, "ADSSA",
                                  "Unable to Read Semen Supplier/Agent Record")}});
    m.push_back({.category = 4,
                 .procedure = "BldPrtUserDefRep004",
                 .caption = "Build and Print Semen Purchase Statistics Report",
                 .levels = {dated(ADCSS03A_decl, ADSPU::ANIMNUMBPURCDATEK, ADSPU::ANIMNUMB, "ADSPU",
                                  "Unable to Read Semen Purchase Record")}});
    // Held in a local so that the second level can be added before the member goes into the list.
    BuildMember history = underAnimals(5, "BldPrtUserDefRep005",
                                       "Build and Print Historical (Morbidity/Culling) Statistics Report", kTransactions);
    // Being probed, this level changes the number of rows only when a criterion names ADCUL.
    // Without one, an animal with three transactions gives three rows; with one, a transaction
    // with two passing records gives two, and a transaction with none still gives its single row.
    history.levels.push_back({.table = &ADHIS01B_decl,
                              .key = ADCUL::HISNUMBK,
                              .link = ADCUL::HISNUMB,
                              .prefix = "ADCUL",
                              .probed = true,
                              .unreadable = "Unable to Read Mortality/Culling Record"});
    m.push_back(std::move(history));
}

// The members of one table of dated records under each animal: its
// category, caption, table and the error of a read that fails.
struct Dated {
    // The rows of kDatedMembers fill these fields by position, so the order here must match
    // theirs. Procedure and caption have the same type: swapping them would still compile and show
    // the wrong text.
    std::uint8_t category;
    std::string_view procedure;
    std::string_view caption;
    // Copied by underAnimals() as the member's only level.
    WalkLevel level;
};

// One row per lamb, score, measurement and sire recommendation of an
// animal, by date.
const Dated kDatedMembers[] = {
    {15, "BldPrtUserDefRep015", "Build and Print Lambing Statistics Report",
     dated(ADREP01A_decl, ADREP::ANIMNUMBCALFDATEPROGIDENK, ADREP::ANIMNUMB, "ADREP",
           "Unable to Read Lambing Record")},
    {14, "BldPrtUserDefRep014", "Build and Print Animal Tail Soiling (DAG) Statistics Report",
     dated(ADGRW09A_decl, ADDAG::ANIMNUMBEVALDATEK, ADDAG::ANIMNUMB, "ADDAG",
           "Unable to Read Tail Soiling (DAG) Score Record")},
    {13, "BldPrtUserDefRep013", "Build and Print Animal Jaw Soft Swelling Statistics Report",
     dated(ADGRW11A_decl, ADJSS::ANIMNUMBEVALDATEK, ADJSS::ANIMNUMB, "ADJSS",
           "Unable to Read Jaw Soft Swelling Record")},
    {12, "BldPrtUserDefRep012", "Build and Print Animal Eye Anaemia (Famacha) Statistics Report",
     dated(ADGRW08A_decl, ADAFS::ANIMNUMBEVALDATEK, ADAFS::ANIMNUMB, "ADAFS",
           "Unable to Read Eye Anaemia (Famacha) Record")},
    {11, "BldPrtUserDefRep011", "Build and Print Animal Nose Discharge Statistics Report",
     dated(ADGRW10A_decl, ADNDS::ANIMNUMBEVALDATEK, ADNDS::ANIMNUMB, "ADNDS",
           "Unable to Read Nose Discharge Record")},
    {20, "BldPrtUserDefRep020", "Build and Print Animal Condition Score Statistics Report",
     dated(ADGRW03A_decl, ADACS::ANIMNUMBEVALDATEK, ADACS::ANIMNUMB, "ADACS",
           "Unable to Read Condition Score Record")},
    {21, "BldPrtUserDefRep021", "Build and Print Animal Rumen Fill Statistics Report",
     dated(ADGRW04A_decl, ADARF::ANIMNUMBEVALDATEK, ADARF::ANIMNUMB, "ADARF",
           "Unable to Read Rumen Fill Record")},
    {22, "BldPrtUserDefRep022", "Build and Print Animal Faecal Constituency Statistics Report",
     dated(ADGRW05A_decl, ADAFC::ANIMNUMBEVALDATEK, ADAFC::ANIMNUMB, "ADAFC",
           "Unable to Read Faecal Constituency Record")},
    {23, "BldPrtUserDefRep023", "Build and Print Animal Rumen Faecal Digestibility Report",
     dated(ADGRW06A_decl, ADAFD::ANIMNUMBEVALDATEK, ADAFD::ANIMNUMB, "ADAFD",
           "Unable to Read Faecal Digestibility Record")},
    {19, "BldPrtUserDefRep019", "Build and Print Animal Height Statistics Report",
     dated(ADGRW02A_decl, ADAHS::ANIMNUMBMEASDATEK, ADAHS::ANIMNUMB, "ADAHS",
           "Unable to Read Animal Height Record")},
    {18, "BldPrtUserDefRep018", "Build and Print Animal Mass Statistics Report",
     dated(ADGRW01A_decl, ADAWS::ANIMNUMBMEASDATEK, ADAWS::ANIMNUMB, "ADAWS",
           "Unable to Read Animal Mass Record")},
    // Both recommendations of one day are walked, each row from its own.
    {17, "BldPrtUserDefRep017", "Build and Print Sire Recommendation Statistics Report",
     dated(ADREP03A_decl, ADRES::ANIMNUMBRECODATEK, ADRES::ANIMNUMB, "ADRES",
           "Unable to Read Reproduction Record")},
};

// The udder examinations of each activity, and the ovary examinations with
// the follicles found at each; the examinations are read only when a
// criterion names them, and every activity of any kind qualifies.
void health(std::vector<BuildMember>& m)
{
    // kActivities supplies AILNUMB as its `number`, which is what the examinations of this member
    // and the next link to.
    BuildMember mastitis =
        underAnimals(9, "BldPrtUserDefRep009", "Build and Print Animal Mastitis Statistics Report", kActivities);
    mastitis.levels.push_back({.table = &ADMED01C_decl,
                               .key = ADMAS::AILNUMBMASTDATEK,
                               .link = ADMAS::AILNUMB,
                               .prefix = "ADMAS",
                               .probed = true,
                               .unreadable = "Unable to Read Animal Mastitis Record"});
    m.push_back(std::move(mastitis));
    BuildMember ovary =
        underAnimals(10, "BldPrtUserDefRep010", "Build and Print Animal Ovary Statistics Report", kActivities);
    // Unlike the mastitis level, this one sets `number`, because a third level hangs below it:
    // activity 7 leads to the examinations with AILNUMB 7, and examination 31 among them to the
    // follicles with OVANUMB 31. The two pushes must stay in this order, as each level links to
    // the one before it.
    ovary.levels.push_back({.table = &ADMED01D_decl,
                            .key = ADOVA::AILNUMBEXAMDATEK,
                            .link = ADOVA::AILNUMB,
                            .prefix = "ADOVA",
                            .number = ADOVA::OVANUMB,
                            .probed = true,
                            .unreadable = "Unable to Read Ovary Header Record"});
    // Every follicle of a qualifying examination; they are never tested.
    ovary.levels.push_back({.table = &ADMED01E_decl,
                            .key = ADFOL::OVANUMBK,
                            .link = ADFOL::OVANUMB,
                            .prefix = "ADFOL",
                            .tested = false,
                            .unreadable = "Unable to Read Ovary Detail Record"});
    m.push_back(std::move(ovary));
}

// The reproduction records of the animal's current lactation, or of all
// its lactations when a criterion names the lactation.
BuildMember reproduction()
{
    // A local copy, since dated() has no parameter for the lactation and leaves it at -1, which
    // would walk every lactation.
    WalkLevel level = dated(ADREP02A_decl, ADOES::ANIMLACTNUMBOESDATETIMEK, ADOES::ANIMNUMB, "ADOES",
                            "Unable to Read Reproduction Record");
    // Has to be the second field of the key chosen above, because the walk holds that field at one
    // value. An animal now in lactation 3 gives only its records of lactation 3, unless a
    // criterion names ADOES:LACTNUMB.
    level.lactation = ADOES::LACTNUMB;
    return underAnimals(16, "BldPrtUserDefRep016", "Build and Print Reproduction Statistics Report", level);
}

// The members of one table of the flock's and the user's data, walked whole
// in the order of `key`: one row per record that passes, its own columns
// (and the look-ups that hang on its fields) alone.
BuildMember oneTable(std::uint8_t category, std::string_view procedure, std::string_view caption,
                     const TableDecl& table, KeyId key, std::string_view prefix, std::string_view unreadable)
{
    // With `animals` false, levels[0] is the table to walk, and its `link` stays at -1 because no
    // record stands above it. The computed, parents' and related flags stay false as well, there
    // being no animal to take them from. The outer braces make the list of levels, the inner ones
    // its single level.
    return {.category = category,
            .procedure = procedure,
            .caption = caption,
            .animals = false,
            .levels = {{.table = &table, .key = key, .prefix = prefix, .unreadable = unreadable}}};
}

// Appends members 29 down to 24. The descending order has no effect on the look-up, which goes by
// category.
void singleTables(std::vector<BuildMember>& m)
{
    m.push_back(oneTable(29, "BldPrtUserDefRep029", "Build and Print User Defined Code Information Report",
                         GUSER01A_decl, GUUCD::UCNUMBERK, "GUUCD", "Unable to Read User Defined Code Record"));
    m.push_back(oneTable(28, "BldPrtUserDefRep028", "Build and Print Feeding Group Information Report",
                         HDATA07A_decl, HDFGT::GROUPNUMBK, "HDFGT", "Unable to Read Feeding Group Record"));
    m.push_back(oneTable(27, "BldPrtUserDefRep027", "Build and Print Production Group Information Report",
                         HDATA06A_decl, HDPGT::GROUPNUMBK, "HDPGT", "Unable to Read Production Group Record"));
    // Every purchase by item and date, two of one item on one day included;
    // the item's own fields come through the look-ups of its columns.
    m.push_back(oneTable(26, "BldPrtUserDefRep026", "Build and Print Dispensary Purchase Information Report",
                         GUSER02C_decl, GUDIP::DPENNUMBPURDATEK, "GUDIP", "Unable to Read Dispensary Purchase Record"));
    // Purchases are not a level under the item: an item bought three times gives one row here and
    // three in member 26, if all pass the criteria.
    m.push_back(oneTable(25, "BldPrtUserDefRep025", "Build and Print Dispensary Item Information Report",
                         GUSER02B_decl, GUDID::DPENNUMBK, "GUDID", "Unable to Read Dispensary Item Record"));
    // The error text is the same as that of kActivities, though the table is another one, so the
    // message alone does not tell which read failed.
    m.push_back(oneTable(24, "BldPrtUserDefRep024", "Build and Print Animal Health Activity Information Report",
                         GUSER02A_decl, GUAHA::AHNUMBERK, "GUAHA", "Unable to Read Animal Health Activity Record"));
}

// Yields categories 1 to 29, each exactly once. The texts are views of string literals and the
// tables are held by address, so the entries stay valid when copied or moved.
std::vector<BuildMember> members()
{
    std::vector<BuildMember> m;
    // With no levels, each animal that passes gives one row. No other member tests or fills the
    // related-animal statistics, or takes the computed fields from the walk.
    m.push_back({.category = 1,
                 .procedure = "BldPrtUserDefRep001",
                 .caption = "Build and Print Master Animal Report",
                 .testsComputed = true,
                 .testsRelated = true,
                 .levels = {},
                 .fillsParents = true,
                 .fillsComputed = true,
                 .fillsRelated = true,
                 .computedFromWalk = true});
    // The only level exported backward: three buyer records read A, B, C under one transaction are
    // printed in that order and exported as C, B, A.
    m.push_back({.category = 6,
                 .procedure = "BldPrtUserDefRep006",
                 .caption = "Build and Print Historical (Buyer) Statistics Report",
                 .levels = {kTransactions,
                            {.table = &ADHIS01C_decl,
                             .key = ADBUY::HISNUMBPRMOWNERK,
                             .link = ADBUY::HISNUMB,
                             .prefix = "ADBUY",
                             .probed = true,
                             // Exported permanent owners first.
                             .exportedBackward = true,
                             .unreadable = "Unable to Read Buyer Record"}}});
    // Shares its first level with member 5 but, like member 6, neither tests nor fills the
    // computed fields and leaves out the parents' columns.
    m.push_back({.category = 7,
                 .procedure = "BldPrtUserDefRep007",
                 .caption = "Build and Print Historical (Seller) Statistics Report",
                 .levels = {kTransactions,
                            {.table = &ADHIS01D_decl,
                             .key = ADSEL::HISSELNUMBK,
                             .link = ADSEL::HISNUMB,
                             .prefix = "ADSEL",
                             .probed = true,
                             .unreadable = "Unable to Read Seller Record"}}});
    // The treatments' report fills the sire's and dams' columns its category
    // offers, as the master animal report does.
    m.push_back({.category = 8,
                 .procedure = "BldPrtUserDefRep008",
                 .caption = "Build and Print Animal Treatment Statistics Report",
                 .testsComputed = true,
                 .levels = {kActivities,
                            {.table = &ADMED01B_decl,
                             .key = ADMTS::AILNUMBTREATDATETIMEK,
                             .link = ADMTS::AILNUMB,
                             .prefix = "ADMTS",
                             .probed = true,
                             .unreadable = "Unable to Read Animal Treatment Record"}},
                 .fillsParents = true,
                 .fillsComputed = true});
    semenAndHistory(m);
    health(m);
    m.push_back(reproduction());
    singleTables(m);
    // Each row becomes a member of one level with the flags of underAnimals(), so another report
    // of this shape needs only a row in the table, with a category not yet in use.
    for (const Dated& d : kDatedMembers)
        m.push_back(underAnimals(d.category, d.procedure, d.caption, d.level));
    return m;
}

}  // namespace

// The pointer refers to an element of a list that is const and lives until the program ends, so it
// may be kept but must not be deleted. Call it only once static initialization is over, because
// the list is copied from constants of this file that may be set during that phase.
const BuildMember* buildMember(std::uint8_t category)
{
    // Built on the first call and reused afterwards; the language makes simultaneous first calls
    // wait for one construction.
    static const std::vector<BuildMember> kMembers = members();
    // Compares the category rather than using it as an index, since the list is not in numeric
    // order: category 2 stands at index 4, after 1, 6, 7 and 8. The first match wins, so a
    // duplicate number would hide the later entry. The loop variable must remain a reference, or
    // the address returned would be that of a copy that is gone.
    for (const BuildMember& m : kMembers)
        if (m.category == category) return &m;
    // Reached for 0, the default category of a BuildMember, and for numbers above 29; the caller
    // has to check for null.
    return nullptr;
}

}  // namespace vlk::udr
