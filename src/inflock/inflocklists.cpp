/*
 * Holds the constant tables behind the three in-flock lists and hands out one bundle of them for
 * each list kind. The column, icon, sort, toolbar, popup and counter arrays come first; kFemale,
 * kMale and kAll then gather them through spans and string views, which copy nothing, and
 * listSetup returns one of the three by reference. An array used by two bundles therefore changes
 * both lists when it is edited. The small predicates at the end decide what a highlighted row and
 * the user's level allow. Nothing here changes after start-up.
 */
#include "inflock/inflocklists.h"

#include <array>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB03.h"
#include "dictionary/generated/WRKTAB04.h"
#include "dictionary/generated/WRKTAB14.h"

namespace vlk::inflock {

using namespace vlk::dict;

namespace {

// The female and all-animal lists' icon table and rules.
constexpr std::array<std::string_view, 13> kStatusIcons{
    "B_Red.ico", "C_Yellow.ico", "D_Blue.Ico", "F.Ico",      "L_Green.Ico", "M.Ico",  "O_Blue.Ico",
    "P_Green.Ico", "R_Red.Ico", "Star01.Ico", "Star02.Ico", "Star04.Ico", "T.Ico"};
// The numbers are places in kStatusIcons counted from 1: "L" with 5 gives L_Green.Ico, "D" with 3
// gives D_Blue.Ico and "T" with 13 gives T.Ico. A file name inserted before the end of that table
// shifts the icons after it, and the rules pointing at them must be renumbered.
constexpr std::array<IconRule, 3> kLactationIcons{{{"L", 5}, {"D", 3}, {"T", 13}}};
// "1" gives F.Ico, the fourth name, and "0" gives B_Red.Ico, the first. The male list has its own
// rules for the same field because its icon table is a different one.
constexpr std::array<IconRule, 2> kFertilityIcons{{{"1", 4}, {"0", 1}}};
// A letter has a meaning only within its own column: "M" is icon 6, M.Ico, here but icon 12,
// Star04.Ico, in kUdderIcons, so the rule sets cannot be merged into one.
constexpr std::array<IconRule, 5> kPregnancyIcons{{{"P", 8}, {"O", 7}, {"M", 6}, {"R", 9}, {"C", 2}}};
// Both udder columns, R and L, use this set, which takes its icons from the three Star files at
// places 10 to 12.
constexpr std::array<IconRule, 3> kUdderIcons{{{"D", 10}, {"A", 11}, {"M", 12}}};

// The male list's.
constexpr std::array<std::string_view, 3> kMaleIcons{"F.Ico", "Ok2.Ico", "S_Red.Ico"};
// These numbers count into kMaleIcons, so 2 is Ok2.Ico. The value "0" has no rule and leaves the
// cell without an icon.
constexpr std::array<IconRule, 1> kActiveSireIcons{{{"1", 2}}};
// "1" gives F.Ico and "0" gives S_Red.Ico. The numbers of kFertilityIcons would not do here: its 4
// lies beyond the three names of kMaleIcons.
constexpr std::array<IconRule, 2> kMaleFertilityIcons{{{"1", 1}, {"0", 3}}};

// Shortens the entry of a column whose value comes from the animal's master record (an ADAMD
// field) instead of the list's work table. The span only refers to the rules passed in, so they
// must be arrays that live as long as the column does.
constexpr ListColumn master(std::string_view header, std::string_view picture, FieldId field,
                            std::span<const IconRule> icons = {})
{
    // Only the first five members are set; fixed, centred and colours keep their false defaults. A
    // master column that needs one of them has to be written out in full, as "H / #" and "Brd /
    // Code" are in kMaleColumns.
    return {header, picture, field, true, icons};
}

// Row fields must come from WRK3, the table named in kFemale, and master fields go through
// master(). The flags after the icons are positional: fixed, centred, colours. So "false, {},
// true" fixes the two identity columns in place, while "false, {}, false, false, true" on DbW and
// DbL skips two flags to reach colours.
const std::array<ListColumn, 34> kFemaleColumns{{
    {"Identity / Number", "@s14", WRK3::IDENNUMB, false, {}, true},
    {"Sire's / Identity", "@s14", WRK3::SIREIDEN, false, {}, true},
    master("H / #", "@n_6", ADAMD::HRDNUMB),
    master("L / #", "@n3", ADAMD::LACTNUMB),
    {"Brt / Sibl", "@n2b", WRK3::NUMBSIBL},
    {"Breeding / Group", "@s14", WRK3::BGCODE},
    {"Prod / Group", "@s8", WRK3::PGCODE},
    {"Feed / Group", "@s8", WRK3::FGCODE},
    {"Wis / Anim", "@s3", WRK3::WIA},
    {"L / S", "@s1", WRK3::LACTSTATUS, false, kLactationIcons},
    master("Last / Lamb Date", "@d05B", ADAMD::LASTCALFDATE),
    {"Days / Lact", "@n5B", WRK3::DAYSLACT},
    {"DbW", "@n-6B", WRK3::DBW, false, {}, false, false, true},
    master("F / S", "@n3", ADAMD::FERTSTATUS, kFertilityIcons),
    {"P / S", "@s1", WRK3::PREGSTATUS, false, kPregnancyIcons},
    {"DiL", "@n5B", WRK3::DIL},
    {"DbL", "@n-6B", WRK3::DBL, false, {}, false, false, true},
    {"# / S", "@n6", WRK3::MATINGS},
    master("Expected / Lamb Date", "@d05B", ADAMD::EXPCALFDATE),
    master("Projected / Wean Date", "@d05B", ADAMD::PROJDRYDATE),
    {"Age", "@s6", WRK3::DAMAGE},
    {"BCS", "@n4.1b", WRK3::CONDSCORE},
    {"Parasite Scores / Fam", "@n1b", WRK3::FAMACHA},
    {"Parasite Scores / Dag", "@n1", WRK3::DAGSCORE},
    {"Parasite Scores / Nose", "@n1b", WRK3::DISCSCORE},
    {"Parasite Scores / Jaw", "@n1b", WRK3::JSSSCORE},
    {"Elec Number", "@s24", WRK3::ELTNUMB},
    {"Dam's Identity", "@s14", WRK3::DAMIDEN},
    {"Udder / R", "@s1", WRK3::RFQSTATUS, false, kUdderIcons},
    {"Udder / L", "@s1", WRK3::LFQSTATUS, false, kUdderIcons},
    {"Comment/Black Mark / Number 1", "@s68", WRK3::COMBLK01},
    {"Comment/Black Mark / Number 2", "@s68", WRK3::COMBLK02},
    {"Comment/Black Mark / Number 3", "", WRK3::COMBLK03},
    master("Animals Name", "", ADAMD::NAME),
}};

// The row fields here are WRK4's. The first three columns stay in place when the list scrolls
// sideways; two of them are master fields written out in full for that reason, and "Brd / Code" is
// centred as well. No column of this list sets colours.
const std::array<ListColumn, 33> kMaleColumns{{
    {"Idenity No", "@s14", WRK4::IDENNUMB, false, {}, true},
    {"H / #", "@n_6", ADAMD::HRDNUMB, true, {}, true},
    {"Brd / Code", "@s3", ADAMD::BRDCODE, true, {}, true, true},
    {"Brt / Sibl", "@n2b", WRK4::NUMBSIBL, false, {}, false, true},
    {"Name", "@s65", WRK4::NAME},
    master("Name Ext", "@s20", ADAMD::NAMEEXT),
    {"Dam's Identity", "@s14", WRK4::DAMIDEN},
    {"Sire's Identity", "@s14", WRK4::SIREIDEN},
    {"Registration / Number", "@s15", WRK4::REGNUMB},
    {"International / Registration No", "@s15", WRK4::INTNUMB},
    {"Tattoo / Number", "@s12", WRK4::TATNUMB},
    {"Electronic / Number", "@s24", WRK4::ELTNUMB},
    master("A / BS", "@n3", ADAMD::ACTSTATUS, kActiveSireIcons),
    master("Frt / Sts", "@n3", ADAMD::FERTSTATUS, kMaleFertilityIcons),
    {"Breeding / Group", "@s14", WRK4::BGCODE},
    {"Prod / Group", "@s8", WRK4::PGCODE},
    {"Feed / Group", "@s8", WRK4::FGCODE},
    {"Semen / Stock", "@n9.2b", WRK4::SEMSTOCK},
    {"Semen / Delivered", "@n9b", WRK4::QNTDELIVERED},
    {"Semen / Used AI", "@n12.2b", WRK4::SEMUSED},
    {"Semen / Used EF", "@n10.2b", WRK4::SEMUSEDEF},
    {"Wis / Anim", "@s3", WRK4::WIA, false, {}, false, true},
    master("No / Prog", "@n5", ADAMD::NUMBPROG),
    master("No / Emb P", "@n5", ADAMD::NUMBEMBPROG),
    {"Age", "@s6", WRK4::SIREAGE},
    {"BCS", "@n4.1b", WRK4::CONDSCORE},
    {"Parasites / Fam", "@n1b", WRK4::FAMACHA},
    {"Parasites / Dag", "@n1b", WRK4::DAGSCORE},
    {"Parasites / Nose", "@n1b", WRK4::DISCSCORE},
    {"Parasites / Jaw", "@n1", WRK4::JSSSCORE},
    {"Comment / Black Mark / Number 1", "@s68", WRK4::COMBLK01},
    {"Comment / Black Mark / Number 2", "@s68", WRK4::COMBLK02},
    {"Comment / Black Mark / Number 3", "@s68", WRK4::COMBLK03},
}};

// Female and male columns together, with the row fields taken from WRKE. Only the animal's own
// identity stays in place here, whereas the female list also fixes the sire's. The last column has
// no header and carries the row's animal number.
const std::array<ListColumn, 42> kAllColumns{{
    {"Animal / Identity", "@s14", WRKE::IDENNUMB, false, {}, true},
    {"Identity Numbers / Ram", "@s14", WRKE::SIREIDEN},
    {"Identity Numbers / Ewe", "@s14", WRKE::DAMIDEN},
    master("H / #", "@n_6", ADAMD::HRDNUMB),
    master("L / #", "@n3", ADAMD::LACTNUMB),
    {"Brt / Sibl", "@n2b", WRKE::NUMBSIBL},
    {"Gen", "@s3", WRKE::GENDER, false, {}, false, true},
    {"Breeding / Group", "@s14", WRKE::BGCODE},
    {"Prod / Group", "@s8", WRKE::PGCODE},
    {"Feed / Group", "@s8", WRKE::FGCODE},
    {"Wis / Anim", "@s3", WRKE::WIA},
    {"L / S", "@s1", WRKE::LACTSTATUS, false, kLactationIcons},
    master("Last / Lamb Date", "@d05B", ADAMD::LASTCALFDATE),
    {"Days / Lact", "@n5B", WRKE::DAYSLACT},
    {"DbW", "@n-6B", WRKE::DBW, false, {}, false, false, true},
    master("F / S", "@n3", ADAMD::FERTSTATUS, kFertilityIcons),
    {"P / S", "@s1", WRKE::PREGSTATUS, false, kPregnancyIcons},
    {"DiL", "@n5B", WRKE::DIL},
    {"DbL", "@n-6B", WRKE::DBL, false, {}, false, false, true},
    {"# / S", "@n6", WRKE::MATINGS},
    master("Expected / Lamb Date", "@d05B", ADAMD::EXPCALFDATE),
    master("Projected / Wean Date", "@d05B", ADAMD::PROJDRYDATE),
    {"Age", "@s6", WRKE::ANIMAGE},
    {"BCS", "@n4.1b", WRKE::CONDSCORE},
    {"Parasite Scores / Fam", "@n1b", WRKE::FAMACHA},
    {"Parasite Scores / Dag", "@n1", WRKE::DAGSCORE},
    {"Parasite Scores / Nose", "@n1b", WRKE::DISCSCORE},
    {"Parasite Scores / Jaw", "@n1b", WRKE::JSSSCORE},
    {"Udder / R", "@s1", WRKE::RFQSTATUS, false, kUdderIcons},
    {"Udder / L", "@s1", WRKE::LFQSTATUS, false, kUdderIcons},
    master("Animals Name", "", ADAMD::NAME),
    {"Elec Number", "@s24", WRKE::ELTNUMB},
    {"Registration / Number", "@s15", WRKE::REGNUMB},
    {"Tattoo / Number", "@s12", WRKE::TATNUMB},
    {"Semen / Stock", "@n9.2b", WRKE::SEMSTOCK},
    {"Semen / Delivered", "@n9b", WRKE::QNTDELIVERED},
    {"Semen / Straws AI", "@n12.2b", WRKE::SEMUSED},
    {"Semen / Used EF", "@n10.2b", WRKE::SEMUSEDEF},
    {"Comment/Black Mark / Number 1", "@s68", WRKE::COMBLK01},
    {"Comment/Black Mark / Number 2", "@s68", WRKE::COMBLK02},
    {"Comment/Black Mark / Number 3", "", WRKE::COMBLK03},
    {"", "@n13", WRKE::ANIMNUMB},
}};

// Given to the female list's Identity tab alone; the other tabs, and the Identity tabs of the
// other two lists, leave their tip empty.
constexpr std::string_view kIdentityTip =
    "Enter Animal's identity number followed by the Tab key to locate the animal.";
// One prompt for the three comment tabs of the female list and the three of the all-animal list;
// the tab's own caption tells the user which comment is searched.
constexpr std::string_view kComment = "Find by Comment/Black Mark Number .:";

// The female and all-animal lists share their status tabs; each list's
// table gives the keys.
const std::array<SortOrder, 17> kFemaleOrders{{
    {"Identity", WRK3::IDENNUMBK, Locator::Entry, WRK3::IDENNUMB, "Find by Identity Number .:", "@s14", kIdentityTip},
    {"Sire", WRK3::SIREIDENNUMBK, Locator::Entry, WRK3::SIREIDEN, "Find by Sire's Identity Number .:", "@s14"},
    {"Breed Grp", WRK3::BGCODEIDENNUMBK, Locator::Entry, WRK3::BGCODE, "Find by Breeding Group Code .:", "@s14"},
    {"Prod Grp", WRK3::PGCODEIDENNUMBK, Locator::Entry, WRK3::PGCODE, "Find by Production Group Code .:", "@s8"},
    {"Feed Grp", WRK3::FGCODEIDENNUMBK, Locator::Entry, WRK3::FGCODE, "Find by Feeding Group Code .:", "@s8"},
    {"WisA", WRK3::WIAIDENNUMBK, Locator::Incremental, WRK3::WIA, "Find by Where-is-Animal Code .:", "@s3"},
    {"Days Lact", WRK3::DAYSLACTIDENNUMBDK, Locator::Step, WRK3::DAYSLACT, "", ""},
    {"DbW", WRK3::DBWIDENNUMBDK, Locator::Step, WRK3::DBW, "", ""},
    {"DiL", WRK3::DILIDENNUMBDK, Locator::Step, WRK3::DIL, "", ""},
    {"DbL", WRK3::DBLIDENNUMBK, Locator::Step, WRK3::DBL, "", ""},
    {"# Serv", WRK3::MATINGSIDENNUMBDK, Locator::Step, WRK3::MATINGS, "", ""},
    {"Age", WRK3::BIRTHDATEIDENNUMBDK, Locator::Incremental, WRK3::BRTDATE, "", ""},
    {"Electronic Number", WRK3::ELTNUMBK, Locator::Entry, WRK3::ELTNUMB, "Find by Electronic Number .:", "@s24", {},
     true},
    {"Dam", WRK3::DAMIDENNUMBK, Locator::Entry, WRK3::DAMIDEN, "Find by Dam's Identity Number .:", "@s14"},
    {"Comment/Black Mark 1", WRK3::COMBLK01IDENNUMBK, Locator::Entry, WRK3::COMBLK01, kComment, "@s68"},
    {"Comment/Black Mark 2", WRK3::COMBLK02IDENNUMBK, Locator::Entry, WRK3::COMBLK02, kComment, "@s68"},
    {"Comment/Black Mark 3", WRK3::COMBLK03IDENNUMBK, Locator::Entry, WRK3::COMBLK03, kComment, "@s68"},
}};

// The locator field must be the leading field of the tab's key, or a search would look for values
// the rows are not sorted by. Age shows this: its column displays SIREAGE, but the key runs by
// birth date, so the field given is BRTDATE. With an empty prompt, that date is typed on the list
// itself. The empty braces in the Electronic Number entry stand for the tip, so that the true
// after them reaches readsTag.
const std::array<SortOrder, 10> kMaleOrders{{
    {"Identity Number", WRK4::IDENNUMBK, Locator::Entry, WRK4::IDENNUMB, "Find by Identity Number .:", "@s14"},
    {"Name", WRK4::NAMEK, Locator::Entry, WRK4::NAME, "Find by Name .:", "@s65"},
    {"Dam's Identity", WRK4::DAMIDENNUMBK, Locator::Entry, WRK4::DAMIDEN, "Find by Dam's Identity Number .:", "@s14"},
    {"Sire's Identity", WRK4::SIREIDENNUMBK, Locator::Entry, WRK4::SIREIDEN, "Find by Sire's Identity Number .:",
     "@s14"},
    {"Reg. Number", WRK4::REGNUMBK, Locator::Entry, WRK4::REGNUMB, "Find by Registration Number .:", "@s15"},
    {"Int. Reg. Number", WRK4::INTNUMBK, Locator::Entry, WRK4::INTNUMB,
     "Find by International Registration Number .:", "@s15"},
    {"Tatto Number", WRK4::TATNUMBK, Locator::Entry, WRK4::TATNUMB, "Find by Tattoo Number .:", "@s12"},
    {"Electronic Number", WRK4::ELTNUMBK, Locator::Entry, WRK4::ELTNUMB, "Find by Electronic Number .:", "@s24", {},
     true},
    {"Breeding Group", WRK4::BGCODEIDENNUMBK, Locator::Entry, WRK4::BGCODE, "Find by Breeding Group .:", "@s14"},
    {"Age", WRK4::BIRTHDATEIDENNUMBDK, Locator::Incremental, WRK4::BRTDATE, "", ""},
}};

// Keys and fields are WRKE's throughout, since a key of another work table would not sort these
// rows. The tabs do not stand at the same places as in the other lists: Electronic Number is at
// index 14 counted from 0 here, 12 in the female list and 7 in the male list. Code that needs a
// certain tab has to find it per list, and moving an entry changes its index. The first entry is
// the sort the list opens with.
const std::array<SortOrder, 20> kAllOrders{{
    {"Identity", WRKE::IDENNUMBK, Locator::Entry, WRKE::IDENNUMB, "Find by Identity Number .:", "@s14"},
    {"Sire", WRKE::SIREIDENNUMBK, Locator::Entry, WRKE::SIREIDEN, "Find by Sire's Identity Number .:", "@s14"},
    {"Dam", WRKE::DAMIDENNUMBK, Locator::Entry, WRKE::DAMIDEN, "Find by Dam's Identity Number .:", "@s14"},
    {"Breed Grp", WRKE::BGCODEIDENNUMBK, Locator::Entry, WRKE::BGCODE, "Find by Breeding Group Code .:", "@s14"},
    {"Prod Grp", WRKE::PGCODEIDENNUMBK, Locator::Entry, WRKE::PGCODE, "Find by Production Group Code .:", "@s8"},
    {"Feed Grp", WRKE::FGCODEIDENNUMBK, Locator::Entry, WRKE::FGCODE, "Find by Feeding Group Code .:", "@s8"},
    {"WisA", WRKE::WIAIDENNUMBK, Locator::Incremental, WRKE::WIA, "Find by Where-is-Animal Code .:", "@s3"},
    {"Days Lact", WRKE::DAYSLACTIDENNUMBDK, Locator::Step, WRKE::DAYSLACT, "", ""},
    {"DbW", WRKE::DBWIDENNUMBDK, Locator::Step, WRKE::DBW, "", ""},
    {"DiL", WRKE::DILIDENNUMBDK, Locator::Step, WRKE::DIL, "", ""},
    {"DbL", WRKE::DBLIDENNUMBK, Locator::Step, WRKE::DBL, "", ""},
    {"# Serv", WRKE::MATINGSIDENNUMBDK, Locator::Step, WRKE::MATINGS, "", ""},
    {"Age", WRKE::BIRTHDATEIDENNUMBDK, Locator::Incremental, WRKE::BRTDATE, "", ""},
    {"Name", WRKE::NAMEK, Locator::Entry, WRKE::NAME, "Find by Name .:", "@s65"},
    {"Electronic Number", WRKE::ELTNUMBK, Locator::Entry, WRKE::ELTNUMB, "Find by Electronic Number .:", "@s24", {},
     true},
    {"Reg. Number", WRKE::REGNUMBK, Locator::Entry, WRKE::REGNUMB, "Find by Registration Number .:", "@s15"},
    {"Tattoo Number", WRKE::TATNUMBK, Locator::Entry, WRKE::TATNUMB, "Find by Tattoo Number .:", "@s12"},
    {"Comment/Black Mark 1", WRKE::COMBLK01IDENNUMBK, Locator::Entry, WRKE::COMBLK01, kComment, "@s68"},
    {"Comment/Black Mark 2", WRKE::COMBLK02IDENNUMBK, Locator::Entry, WRKE::COMBLK02, kComment, "@s68"},
    {"Comment/Black Mark 3", WRKE::COMBLK03IDENNUMBK, Locator::Entry, WRKE::COMBLK03, kComment, "@s68"},
}};

// The all-animal list shows this toolbar too, through kAll, so an entry added here appears in both
// lists.
constexpr std::array<StatisticsEntry, 10> kFemaleToolbar{{
    {"Reproduction", "BrwReproductionStats"},
    {"Lambings", "BrwLambingStats"},
    {"Veterinary", "BrwMedicalStats"},
    {"Hoof", "BrwHoofCareStats"},
    {"Growth", "BrwGrowthStats"},
    {"Ruminant", "BrwRuminantStats"},
    {"Sire Recomm", "BrwSireRecommendations"},
    {"Historical", "BrwHistoricalStats"},
    {"Progeny", "BrwProgenyRecords"},
    {"Parasites", "BrwInternalParisitesStats"},
}};
// The female toolbar without Reproduction, Lambings and Sire Recomm. The order of the rest differs
// as well, so a button's position does not name the same window in both toolbars.
constexpr std::array<StatisticsEntry, 7> kMaleToolbar{{
    {"Veterinary", "BrwMedicalStats"},
    {"Hoof", "BrwHoofCareStats"},
    {"Growth", "BrwGrowthStats"},
    {"Parasites", "BrwInternalParisitesStats"},
    {"Ruminant", "BrwRuminantStats"},
    {"Historical", "BrwHistoricalStats"},
    {"Progeny", "BrwProgenyRecords"},
}};

// Also the popup of the all-animal list. An entry with neither text nor procedure is a separator;
// "C&onformation..." has text but no procedure because it only opens the submenu made of the two
// flagged items after it. The array size must follow the entries: with too few, the rest are
// filled in blank, which would read as separators and push "EditButton" out of the last place,
// where it is expected. The ampersand marks the letter that picks the item from the keyboard.
constexpr std::array<PopupItem, 15> kFemalePopup{{
    {"View &Animal Record", "ViewMasterRecords"},
    {"View Animal &Pedigree", "ViewAnimalPedigree"},
    {"View &Breed Composition", "ViewBreedComposition"},
    {"", ""},
    {"&Reproduction", "BrwReproductionStats"},
    {"&Lambings", "BrwLambingStats"},
    {"&Veterinary Information", "BrwMedicalStats"},
    {"C&onformation...", ""},
    {"&Growth", "BrwGrowthStats", true},
    {"&Ruminant", "BrwRuminantStats", true},
    {"Sire Recomme&ndations", "BrwSireRecommendations"},
    {"&Historical Information", "BrwHistoricalStats"},
    {"Progeny Infor&mation", "BrwProgenyRecords"},
    {"", ""},
    {"&Edit Animal Record", "EditButton"},
}};
// The female popup less its Reproduction, Lambings and Sire Recommendations items, hence 12
// entries instead of 15. The submenu items must stay directly behind their caption, as nothing
// else ties them to it.
constexpr std::array<PopupItem, 12> kMalePopup{{
    {"View &Animal Record", "ViewMasterRecords"},
    {"View Animal &Pedigree", "ViewAnimalPedigree"},
    {"View &Breed Composition", "ViewBreedComposition"},
    {"", ""},
    {"&Veterinary Information", "BrwMedicalStats"},
    {"C&onformation...", ""},
    {"&Growth", "BrwGrowthStats", true},
    {"&Ruminant", "BrwRuminantStats", true},
    {"&Historical Information", "BrwHistoricalStats"},
    {"Progeny Infor&mation", "BrwProgenyRecords"},
    {"", ""},
    {"&Edit Animal Record", "EditButton"},
}};

using Count = CounterField::Count;
// The label is only text; the Count value decides which number stands beside it. Counters can be
// reordered freely as long as each pair stays together.
constexpr std::array<CounterField, 3> kFemaleCounters{{
    {"Animals in Filtered List .:", Count::Rows},
    {"Lactating Animals in Flock .:", Count::Lactating},
    {"Pregnant Animals in Flock .:", Count::Pregnant},
}};
// The male list counts its rows and nothing else, having no lactation or pregnancy column.
constexpr std::array<CounterField, 1> kMaleCounters{{{"Animals in Filtered List .:", Count::Rows}}};
// Splits the rows into females and males on top of the counters the female list has, because this
// list mixes both.
constexpr std::array<CounterField, 5> kAllCounters{{
    {"Animals in Filtered List .:", Count::Rows},
    {"Female Animals .:", Count::Females},
    {"Male Animals .:", Count::Males},
    {"Lactating Animals .:", Count::Lactating},
    {"Pregnant Animals .:", Count::Pregnant},
}};

// Begins with a space because the name of the list is put in front of it: "IN-FLOCK ANIMAL" and
// this tail give "IN-FLOCK ANIMAL FILTER SETTINGS WAS APPLIED !!!". The carriage returns break the
// lines of the message and the runs of spaces indent them, so both belong to the layout.
constexpr std::string_view kFilterWarningTail =
    " FILTER SETTINGS WAS APPLIED !!!\r\r    This means that not all the Female Animals were\r    analysed for "
    "Potential Problems and if any were\r    detected, the list is not complete or correct !!!\r\r    Clear the "
    "Filter Settings and Refresh the In-Flock Browse\r       List to obtain a correct Potential Problem animal list.";
// A string object of its own, since ListSetup holds only a view of the text: a temporary would be
// gone once kFemale was built. It must also stay above kFemale, because objects in one source file
// are initialised in the order they are defined.
const std::string kFemaleFilterWarning = "IN-FLOCK FEMALE ANIMAL" + std::string(kFilterWarningTail);
// Bound to kAll in the same way, and so has to be defined before it.
const std::string kAllFilterWarning = "IN-FLOCK ANIMAL" + std::string(kFilterWarningTail);

// The values are matched to the members of ListSetup by position alone. Many neighbours are string
// views, so two swapped texts still compile and simply turn up in the wrong place. "I" is the
// filter type under which this list's filter is kept, different from the "S" and "A" of the other
// two. The true near the end switches on the daily problem notice.
const ListSetup kFemale{ListKind::Female,
                        "BrwInFlockFemaleRecords",
                        "Browse In-Flock Female Animal Records",
                        "Browsing Active Female Animal Records",
                        "I",
                        &WRKTAB03::decl(),
                        kFemaleColumns,
                        kStatusIcons,
                        kFemaleOrders,
                        kFemaleToolbar,
                        kFemalePopup,
                        kFemaleCounters,
                        "Refresh the Active Female Animal Browse List",
                        "Set & Filter Active Female Animals",
                        true,
                        kFemaleFilterWarning,
                        "Print the Active Female Animal Information",
                        "Export the Active Female Animal Records",
                        "User Defined Reports can be used to Print In-Flock Female Animals",
                        "User Defined Reports can be used to Export In-Flock Female Animal Information"};

// With problemNotice false, the five texts after it stay empty: the filter warning, the print and
// export tips and the two layout-category texts. Code that shows one of them has to look at
// problemNotice, or allow for an empty text, first.
const ListSetup kMale{ListKind::Male,
                      "BrwInFlockMaleRecords",
                      "Browse In-Flock Male Animal Records",
                      "Browsing Male Animal Records",
                      "S",
                      &WRKTAB04::decl(),
                      kMaleColumns,
                      kMaleIcons,
                      kMaleOrders,
                      kMaleToolbar,
                      kMalePopup,
                      kMaleCounters,
                      "Refresh the Active Male Animal Browse List",
                      "Set & Filter Male Animals",
                      false,
                      {},
                      {},
                      {},
                      {},
                      {}};

// Has its own columns, sort tabs, counters and work table but borrows the icon files, toolbar and
// popup of the female list. The icon table has to be that one, because kAllColumns uses the same
// icon rules. The empty braces after the caption leave the list without a tip.
const ListSetup kAll{ListKind::All,
                     "BrwInFlockAnimalRecords",
                     "In-Flock Animal Records",
                     {},
                     "A",
                     &WRKTAB14::decl(),
                     kAllColumns,
                     kStatusIcons,
                     kAllOrders,
                     kFemaleToolbar,
                     kFemalePopup,
                     kAllCounters,
                     "Refresh the Active Female Animal Browse List",
                     "Set & Filter Active Female Animals",
                     true,
                     kAllFilterWarning,
                     "Print the Active Female Animal Information",
                     "Export the Active Female Animal Records",
                     "User Defined Reports can be used to Print Active Animals",
                     "User Defined Reports can be used to Export In-Flock Animal Information"};

}  // namespace

// The reference stays good for the whole run, which is why InFlockList can keep it as a member.
// The bundles are filled during start-up, as they view strings built then, so a static initialiser
// in another source file must not call this: it could see a bundle still empty.
const ListSetup& listSetup(ListKind kind)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a list kind is added.
    switch (kind) {
    case ListKind::Female: return kFemale;
    case ListKind::Male: return kMale;
    case ListKind::All: break;
    }
    // Reached for ListKind::All, and also for a value outside the enumeration, so every path
    // returns a bundle.
    return kAll;
}

// The user's level plays no part here: statistics open for anyone who has a row highlighted.
bool statisticsEnabled(bool rowHighlighted)
{
    return rowHighlighted;
}

// The row and the level are both required: a highlighted row at level 2 gives false, and so does
// level 3 with no row.
bool popupEditEnabled(bool rowHighlighted, std::int32_t level)
{
    return rowHighlighted && level == 3;
}

// The counterpart of the level test in popupEditEnabled. Both compare with exactly 3, so a change
// to the level that may edit has to be made in both, or the keys and the Edit item would disagree.
bool listKeysIgnored(std::int32_t level)
{
    return level != 3;
}

}  // namespace vlk::inflock
