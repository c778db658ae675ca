/*
 * Describes the statistics windows of an animal as constant tables and supplies the rules and
 * reads that go with them. Columns are gathered into panes, and panes into three updating browses
 * and three views, which the accessors hand out by reference. From the same tables come the rights
 * lists, the test whether an animal may get a new record, and the decision whether a form may be
 * called. The rows are read separately, by evaluation and animal: first the evaluation's own table
 * is walked, then the operators are looked up. The tables are constant, so the windows share no
 * changing state through them.
 */
#include "growth/statisticslists.h"

#include <cctype>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/growthoperators.h"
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
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "growth/evaluationrecord.h"
#include "growth/growthgraphs.h"
#include "growth/shownanimal.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"

namespace vlk::growth {

using namespace vlk::dict;

namespace {

// Fixes the picture, width and alignment, so the date columns of all the panes look the same. The
// column keeps the address of the table declaration, which must therefore have static storage; a
// temporary or local declaration would not compile in these constants.
constexpr StatisticsColumn date(std::string_view group, std::string_view header, const TableDecl& table, FieldId f)
{
    return {group, header, &table, f, EvaluationDatePicture, 45, Align::Left};
}

// The picture decides how the number is shown, so it has to leave room for the largest value of
// the field. The header's alignment is not set here and stays at the column type's default.
constexpr StatisticsColumn value(std::string_view group, std::string_view header, const TableDecl& table, FieldId f,
                                 std::string_view picture, int width, Align align)
{
    return {group, header, &table, f, picture, width, align};
}

// The field belongs to the operator table, not to the evaluation's own. An evaluation stores only
// the operator's number, and statisticsRows looks up the name to show for it.
constexpr StatisticsColumn operatorName(std::string_view header, Align headerAlign = Align::Centre,
                                        Align align = Align::Left)
{
    return {{}, header, &GUSER06A_decl, GUHOP::HOPRNAME, "@s30", 120, align, headerAlign};
}

// The short counterpart of operatorName, for lists with little width: 24 instead of 120.
// statisticsRows fills both the identity and the name, so a pane can use either without a change
// to the read.
constexpr StatisticsColumn operatorIden(std::string_view header)
{
    return {{}, header, &GUSER06A_decl, GUHOP::HOPRIDEN, "@s6", 24, Align::Left, Align::Left};
}

constexpr std::string_view kOperatorName = "Flock Operator Name";
constexpr std::string_view kOprerator = "Flock Oprerator Name";
// Shared by the condition score panes and by most of the parasite panes, so a new wording here
// changes the text in all of them. A pane that needs its own text should carry its own literal.
constexpr std::string_view kCondition = "Any remarks with regard to the condition of the animal";

// The views after each pane's own items.
constexpr PopupItem kReproduction{"View Reproduction Statistics", "ViewReproductionStatistics"};
// These items are shared by the lists of views below; each pairs the text shown with the name of
// the procedure behind it. Renaming a procedure means changing it here once.
constexpr PopupItem kLambing{"View Lambing Statistics", "ViewLambingStatistics"};
constexpr PopupItem kVeterinary{"View Veterinary Statistics", "ViewVeterinaryStatistics"};
constexpr PopupItem kHoofCare{"View Hoof Care Statistics", "ViewHoofCareStats"};
constexpr PopupItem kGrowth{"View Growth Statistics", "ViewGrowthStatistics"};
constexpr PopupItem kParasite{"View Parasite Statistics", "ViewParasiteStatistics"};
constexpr PopupItem kRuminant{"View Ruminant Statistics", "ViewRuminantStatistics"};
constexpr PopupItem kSire{"View Sire Recommendations", "ViewSireRecommendations"};
constexpr PopupItem kProductionGroup{"View Production Group History", "ViewProductionGroupHistory"};
constexpr PopupItem kFeedingGroup{"View Feeding Group History", "ViewFeedingGroupHistory"};

// BrwGrowthStats.
constexpr StatisticsColumn kMassColumns[] = {
    date("Measuring", "Date", ADGRW01A_decl, ADAWS::MEASDATE),
    // A mass holds up to 9999.9 kg.
    value("Weigh", "Mass", ADGRW01A_decl, ADAWS::WEIGHT, "@n_6.1", 26, Align::Right),
    value("Weigh", "Typ", ADGRW01A_decl, ADAWS::WGHTYPE, "@n2", 12, Align::Right),
    value("Gram/Day", "ADG", ADGRW01A_decl, ADAWS::ADG, "@n-7B", 28, Align::Right),
    value("Gram/Day", "ADA", ADGRW01A_decl, ADAWS::ADA, "@n-7B", 28, Align::Right),
    operatorName(kOperatorName),
};
// The height has no decimals in its picture, unlike the mass, which shows one.
constexpr StatisticsColumn kHeightColumns[] = {
    date("Measuring", "Date", ADGRW02A_decl, ADAHS::MEASDATE),
    value({}, "Height", ADGRW02A_decl, ADAHS::HEIGHT, "@n5", 25, Align::Right),
    operatorName(kOperatorName),
};
// The picture counts the decimal point among its three characters, so a score shows as one digit,
// the point and one decimal, for example 3.5.
constexpr StatisticsColumn kConditionColumns[] = {
    date("Evaluation", "Date", ADGRW03A_decl, ADACS::EVALDATE),
    value("Cond", "Score", ADGRW03A_decl, ADACS::CONDSCORE, "@n3.1", 22, Align::Right),
    operatorName(kOperatorName),
};
// Mass is the one pane with two graphs, one over the animal's growth and one by lactation. The
// procedure names come from the graphs' own constants, so the menu and the graphs cannot drift
// apart.
constexpr PopupItem kMassGraphs[] = {{"View Mass Growth Graph", MassGrowthGraphProcedure},
                                     {"View Lactation Based Mass Graph", LactationMassGraphProcedure}};
// The ampersand is not shown as such: it marks the next letter, G, as the item's access key.
constexpr PopupItem kHeightGraphs[] = {{"View Height Growth &Graph", HeightGrowthGraphProcedure}};
constexpr PopupItem kConditionGraphs[] = {{"View Lactation Based BCS Graph", LactationBcsGraphProcedure}};
// The initialisers are positional, so a field added to the pane type has to keep its place in
// every row. The three button names stand in the order insert, edit, delete, which entryOf and
// paneRights rely on, and each of them must also stand in kGrowthEntries.
constexpr StatisticsPane kGrowthPanes[] = {
    {Evaluation::Mass, 2, {}, kMassColumns, "Add a new Mass Record", "Edit the Heightlighted Mass Record",
     "Delete the Heightlighted Mass Record", {"WghInsBtn", "WghEdtBtn", "WghDelBtn"},
     "Any remarks with regard to the mass of the animal", kMassGraphs, 2},
    {Evaluation::Height, 3, {}, kHeightColumns, "Add a new Height record", "Edit the Highlighted Height record",
     "Delete the Highlighted Height record", {"HghInsBtn", "HghEdtBtn", "HghDelBtn"},
     "Any remarks with regard to the height of the animal", kHeightGraphs, 3},
    {Evaluation::ConditionScore, 4, {}, kConditionColumns, "Add a new Condition Score record",
     "Edit the Highlighted Condition Score record", "Delete the Highlighted Condition Score record",
     {"CDSInsBtn", "CDSEdtBtn", "CDSDelBtn"}, kCondition, kConditionGraphs, 4},
};
// The window's own entry first, then the three buttons of each pane. statisticsRights makes the
// control list from this array, so a button named in a pane but left out here would be missing
// from that list.
constexpr std::string_view kGrowthEntries[] = {"Access",    "WghInsBtn", "WghEdtBtn", "WghDelBtn", "HghInsBtn",
                                               "HghEdtBtn", "HghDelBtn", "CDSInsBtn", "CDSEdtBtn", "CDSDelBtn"};
// Every shared view except the growth statistics, which this window already shows.
constexpr PopupItem kGrowthViews[] = {kReproduction, kLambing, kVeterinary,      kHoofCare,    kParasite,
                                      kRuminant,     kSire,    kProductionGroup, kFeedingGroup};
// Refers to the arrays above without copying them, which is why they are constants at namespace
// level. AliveTest::Numeric makes insertCheck judge the animal by the number its status code
// stands for.
constexpr StatisticsBrowse kGrowthBrowse{"BrwGrowthStats",
                                         "Update Growth Statistics for: ",
                                         "Update Growth Statistics for: xxxx-ccyy-nnnn",
                                         kGrowthEntries,
                                         kGrowthPanes,
                                         kGrowthViews,
                                         AliveTest::Numeric,
                                         true};

// BrwRuminantStats.
constexpr StatisticsColumn kRumenColumns[] = {
    date("Evaluation", "Date", ADGRW04A_decl, ADARF::EVALDATE),
    value("Rumen", "Fill", ADGRW04A_decl, ADARF::RUMENFILL, "@n1", 27, Align::Centre),
    operatorName(kOperatorName),
};
// The score's picture has room for a single digit, as for the other two ruminant scores.
constexpr StatisticsColumn kConsistencyColumns[] = {
    date("Evaluation", "Date", ADGRW05A_decl, ADAFC::EVALDATE),
    value("Faecal", "Consis", ADGRW05A_decl, ADAFC::FAECALCONSIS, "@n1", 30, Align::Centre),
    operatorName(kOperatorName),
};
constexpr StatisticsColumn kDigestibilityColumns[] = {
    date("Evaluation", "Date", ADGRW06A_decl, ADAFD::EVALDATE),
    value("Faecal", "Digest", ADGRW06A_decl, ADAFD::FAECALDIGEST, "@n1", 30, Align::Centre),
    operatorName(kOperatorName),
};
// The empty braces after the remarks text are the graphs: no ruminant pane has any. The button
// names again have to agree with kRuminantEntries.
constexpr StatisticsPane kRuminantPanes[] = {
    {Evaluation::RumenFill, 2, {}, kRumenColumns, "Add a new Rumen Fill Record",
     "Edit the Heightlighted  Rumen Fill Record", "Delete the Heightlighted  Rumen Fill Record",
     {"RFInsBtn", "RFEdtBtn", "RFDelBtn"}, "Any remarks with regard to the rumen fill of the animal", {}, 2},
    {Evaluation::FaecalConsistency, 3, {}, kConsistencyColumns, "Add a new Faecal Consistency record",
     "Edit the Highlighted Faecal Consistency record", "Delete the Highlighted Faecal Consistency record",
     {"FCInsBtn", "FCEdtBtn", "FCDelBtn"}, "Any remarks with regard to the Faecal Consistency of the animal", {}, 3},
    {Evaluation::FaecalDigestibility, 4, {}, kDigestibilityColumns, "Add a new Faecal Digestibility record",
     "Edit the Highlighted Faecal Digestibility record", "Delete the Highlighted Faecal Digestibility record",
     {"FDInsBtn", "FDEdtBtn", "FDDelBtn"}, "Any remarks with regard to the Faecal Digestibility of the animal", {},
     4},
};
constexpr std::string_view kRuminantEntries[] = {"Access",   "RFInsBtn", "RFEdtBtn", "RFDelBtn", "FCInsBtn",
                                                 "FCEdtBtn", "FCDelBtn", "FDInsBtn", "FDEdtBtn", "FDDelBtn"};
// Every shared view except the ruminant statistics themselves.
constexpr PopupItem kRuminantViews[] = {kReproduction, kLambing, kVeterinary,      kHoofCare,    kGrowth,
                                        kParasite,     kSire,    kProductionGroup, kFeedingGroup};
constexpr StatisticsBrowse kRuminantBrowse{"BrwRuminantStats",
                                           "Update Ruminant Statistics for: ",
                                           "Update Ruminant Statistics for: xxxx-ccyy-nnnn",
                                           kRuminantEntries,
                                           kRuminantPanes,
                                           kRuminantViews,
                                           AliveTest::Numeric,
                                           true};

// BrwInternalParisitesStats: its buttons carry no tips and no rights.
constexpr StatisticsColumn kDischargeColumns[] = {
    date("Evaluation", "Date", ADGRW10A_decl, ADNDS::EVALDATE),
    value("Nose", "Discharge", ADGRW10A_decl, ADNDS::DISCSCORE, "@n1", 35, Align::Centre),
    operatorName(kOprerator),
};
// The only operator column that passes its own alignments: the names are centred here, while the
// Famacha list of the view keeps them to the left.
constexpr StatisticsColumn kFamachaColumns[] = {
    date("Evaluation", "Date", ADGRW08A_decl, ADAFS::EVALDATE),
    value({}, "Famacha", ADGRW08A_decl, ADAFS::FAMACHA, "@n1", 35, Align::Centre),
    operatorName(kOprerator, Align::Centre, Align::Centre),
};
constexpr StatisticsColumn kSwellingColumns[] = {
    date("Evaluation", "Date", ADGRW11A_decl, ADJSS::EVALDATE),
    value("Jaw", "Swelling", ADGRW11A_decl, ADJSS::JSSSCORE, "@n1", 30, Align::Centre),
    operatorName(kOprerator),
};
// Two digits of room, where the other three scores of this browse have one.
constexpr StatisticsColumn kSoilingColumns[] = {
    date("Evaluation", "Date", ADGRW09A_decl, ADDAG::EVALDATE),
    value("DAG", "Score", ADGRW09A_decl, ADDAG::DAGSCORE, "@n2", 25, Align::Centre),
    operatorName(kOprerator),
};
// The empty braces leave the tips, the button names and the graphs blank. With no button names,
// paneRights passes over these panes and returns an empty list, and mayCallForm lets their forms
// be called without asking the rights.
constexpr StatisticsPane kParasitePanes[] = {
    {Evaluation::NoseDischarge, 2, "Nose Discharge Statistics", kDischargeColumns, {}, {}, {}, {},
     "Any remarks with regard to the Nose Discharge of the animal", {}, 0},
    {Evaluation::EyeAnaemia, 3, "Eye Anaemia", kFamachaColumns, {}, {}, {}, {}, kCondition, {}, 0},
    {Evaluation::JawSwelling, 4, "Jaw Soft Swelling", kSwellingColumns, {}, {}, {}, {}, kCondition, {}, 0},
    {Evaluation::TailSoiling, 5, "Tail Soiling", kSoilingColumns, {}, {}, {}, {}, kCondition, {}, 0},
};
// With no button entries, the control list made from this holds the window's access alone.
constexpr std::string_view kParasiteEntries[] = {"Access"};
// Eight views: neither the parasite nor the ruminant statistics are offered from here.
constexpr PopupItem kParasiteViews[] = {kReproduction, kLambing, kVeterinary,      kHoofCare,
                                        kGrowth,       kSire,    kProductionGroup, kFeedingGroup};
// AliveTest::Codes makes insertCheck compare the status code as text, unlike the other two
// browses, which compare its number.
constexpr StatisticsBrowse kParasiteBrowse{"BrwInternalParisitesStats",
                                           "Update Internal Parasite Statistics for: ",
                                           "Update Internal Paraisite Statistics for: xxxx-ccyy-nnnn",
                                           kParasiteEntries,
                                           kParasitePanes,
                                           kParasiteViews,
                                           AliveTest::Codes,
                                           false};

// ViewGrowthStatistics.
constexpr StatisticsColumn kMassViewColumns[] = {
    date("Measuring", "Date", ADGRW01A_decl, ADAWS::MEASDATE),
    value({}, "Mass", ADGRW01A_decl, ADAWS::WEIGHT, "@n_6.1", 26, Align::Right),
    value("Grams/Day", "ADG", ADGRW01A_decl, ADAWS::ADG, "@n-7", 28, Align::Right),
    value("Grams/Day", "ADA", ADGRW01A_decl, ADAWS::ADA, "@n-7", 28, Align::Right),
    operatorIden("Flock Operator"),
};
// Shows the operator's short identity, as the mass list of this view does; the condition score
// list has the full name.
constexpr StatisticsColumn kHeightViewColumns[] = {
    date("Measuring", "Date", ADGRW02A_decl, ADAHS::MEASDATE),
    value({}, "Height", ADGRW02A_decl, ADAHS::HEIGHT, "@n6", 25, Align::Right),
    operatorIden("Flock Operators Name"),
};
constexpr StatisticsColumn kConditionViewColumns[] = {
    date("Evaluation", "Eval Date", ADGRW03A_decl, ADACS::EVALDATE),
    value("Cond", "Score", ADGRW03A_decl, ADACS::CONDSCORE, "@n3.1", 22, Align::Right),
    operatorName("Flock Operators Name"),
};
// The last field is an optional graph. Mass and height offer their growth graphs only; the
// lactation based graphs are reached from the browse's panes.
constexpr ViewPane kGrowthViewPanes[] = {
    {Evaluation::Mass, kMassViewColumns, "Weight Remarks", "Any remarks with regard to the mass of the animal", {},
     PopupItem{"View Mass Growth &Graph", MassGrowthGraphProcedure}},
    {Evaluation::Height, kHeightViewColumns, "Height Remarks", "Any remarks with regard to the height of the animal",
     {}, PopupItem{"View Height Growth &Graph", HeightGrowthGraphProcedure}},
    {Evaluation::ConditionScore, kConditionViewColumns, "Condition Score Remarks", kCondition, {}, std::nullopt},
};
constexpr StatisticsView kGrowthView{"ViewGrowthStatistics", "View Growth Statistics",
                                     "View Growth Statistics for: ", kGrowthViewPanes, true};

// ViewRuminantStatistics.
constexpr StatisticsColumn kRumenViewColumns[] = {
    date("Evaluation", "Date", ADGRW04A_decl, ADARF::EVALDATE),
    value("Rumen", "Fill", ADGRW04A_decl, ADARF::RUMENFILL, "@n1", 27, Align::Right),
    operatorName(kOprerator),
};
constexpr StatisticsColumn kConsistencyViewColumns[] = {
    date("Evaluation", "Date", ADGRW05A_decl, ADAFC::EVALDATE),
    value("Faeces", "Consis", ADGRW05A_decl, ADAFC::FAECALCONSIS, "@n1", 30, Align::Centre),
    operatorName(kOperatorName),
};
constexpr StatisticsColumn kDigestibilityViewColumns[] = {
    date("Evaluation", "Date", ADGRW06A_decl, ADAFD::EVALDATE),
    value("Faeces", "Digest", ADGRW06A_decl, ADAFD::FAECALDIGEST, "@n1", 30, Align::Centre),
    operatorName(kOprerator),
};
// No graphs here either, so the optional last field is empty in each pane.
constexpr ViewPane kRuminantViewPanes[] = {
    {Evaluation::RumenFill, kRumenViewColumns, "Rumen Fill Remarks",
     "Any remarks with regard to the rumen fill of the animal", "Browsing Rumen Fill Records", std::nullopt},
    {Evaluation::FaecalConsistency, kConsistencyViewColumns, "Faecal Consistency Remarks",
     "Any remarks with regard to the Faeces Consistency of the animal", "Browsing Faecal Consistency Records",
     std::nullopt},
    {Evaluation::FaecalDigestibility, kDigestibilityViewColumns, "Faecal Digestibility Remarks",
     "Any remarks with regard to the Faeces Digestibility of the animal", "Browsing Faecal Digestibility Records",
     std::nullopt},
};
constexpr StatisticsView kRuminantView{"ViewRuminantStatistics", "View Ruminant Statistics",
                                       "View Ruminant Statistics for: ", kRuminantViewPanes, true};

// ViewParasiteStatistics: a nose discharge, Famacha or jaw swelling score of
// 0 shows blank, a DAG score of 0 as 0.
constexpr StatisticsColumn kDischargeViewColumns[] = {
    date("Evaluation", "Date", ADGRW10A_decl, ADNDS::EVALDATE),
    value("Nose", "Discharge", ADGRW10A_decl, ADNDS::DISCSCORE, "@n1B", 36, Align::Centre),
    operatorName(kOprerator),
};
constexpr StatisticsColumn kFamachaViewColumns[] = {
    date("Evaluation", "Date", ADGRW08A_decl, ADAFS::EVALDATE),
    value({}, "Famacha", ADGRW08A_decl, ADAFS::FAMACHA, "@n1B", 36, Align::Centre),
    operatorName(kOprerator),
};
constexpr StatisticsColumn kSwellingViewColumns[] = {
    date("Evaluation", "Date", ADGRW11A_decl, ADJSS::EVALDATE),
    value("Jaw", "Swelling", ADGRW11A_decl, ADJSS::JSSSCORE, "@n1B", 36, Align::Centre),
    operatorName(kOprerator),
};
constexpr StatisticsColumn kSoilingViewColumns[] = {
    date("Evaluation", "Date", ADGRW09A_decl, ADDAG::EVALDATE),
    value("Tail (DAG)", "Soiling", ADGRW09A_decl, ADDAG::DAGSCORE, "@n1", 36, Align::Centre),
    operatorName(kOprerator),
};
// The panes stand in the same order as in the parasite browse.
constexpr ViewPane kParasiteViewPanes[] = {
    {Evaluation::NoseDischarge, kDischargeViewColumns, "Nose Discharge Remarks", kCondition, {}, std::nullopt},
    {Evaluation::EyeAnaemia, kFamachaViewColumns, "Eye Anaemia (Famacha) Remarks", kCondition, {}, std::nullopt},
    {Evaluation::JawSwelling, kSwellingViewColumns, "Jaw Soft Swelling Remarks", kCondition, {}, std::nullopt},
    {Evaluation::TailSoiling, kSoilingViewColumns, "Tail Soiling (DAG) Remarks", kCondition, {}, std::nullopt},
};
constexpr StatisticsView kParasiteView{"ViewParasiteStatistics", "View Parasite Statistics",
                                       "View Parasite Statistics for: ", kParasiteViewPanes, false};

// The number a three-character code stands for; one that is no number counts 0.
int codeValue(std::string_view code)
{
    const std::string_view c = trimmed(code);
    // A blank code is treated like one that is no number.
    if (c.empty()) return 0;
    int n = 0;
    for (const char ch : c) {
        // One character that is no digit voids the whole code: "A01" gives 0, not 1. The cast is
        // needed because isdigit is undefined for a negative char, which a letter beyond ASCII can
        // be.
        if (!std::isdigit(static_cast<unsigned char>(ch))) return 0;
        // Leading zeros fall away: "012" goes through 0 and 1 to 12.
        n = n * 10 + (ch - '0');
    }
    return n;
}

// Picks the button name that guards a request. A request other than insert, change or delete has
// none and gives an empty name, which mayCallForm takes as needing no right.
std::string_view entryOf(const PaneRights& rights, Request request)
{
    switch (request) {
    case Request::Insert: return rights.insert;
    case Request::Change: return rights.edit;
    case Request::Delete: return rights.remove;
    default: return {};
    }
}

}  // namespace

// The accessors return references to constants that live as long as the program, so a caller may
// keep them and need not copy.
const StatisticsBrowse& growthStatisticsBrowse()
{
    return kGrowthBrowse;
}

const StatisticsBrowse& ruminantStatisticsBrowse()
{
    return kRuminantBrowse;
}

const StatisticsBrowse& parasiteStatisticsBrowse()
{
    return kParasiteBrowse;
}

const StatisticsView& growthStatisticsView()
{
    return kGrowthView;
}

const StatisticsView& ruminantStatisticsView()
{
    return kRuminantView;
}

const StatisticsView& parasiteStatisticsView()
{
    return kParasiteView;
}

// The rights of the window as a whole: its procedure name and control list, with the four entries
// left empty. paneRights starts from this and fills in the buttons of one pane.
RightsList statisticsRights(const StatisticsBrowse& browse)
{
    RightsList rights;
    rights.window = std::string(browse.procedure);
    rights.controlList = paddedControlList({browse.controlList.begin(), browse.controlList.end()});
    rights.entries = {{}, {}, {}, {}};
    return rights;
}

// Finds the browse that holds the evaluation's pane, so a form can ask for the rights of the
// window it belongs to. For Evaluation::Height the result names BrwGrowthStats, with the entries
// HghInsBtn, HghEdtBtn and HghDelBtn and an empty fourth. An evaluation stands in just one pane of
// the three browses, so the order of the search does not matter.
RightsList paneRights(Evaluation evaluation)
{
    for (const StatisticsBrowse* browse : {&kGrowthBrowse, &kRuminantBrowse, &kParasiteBrowse})
        for (const StatisticsPane& pane : browse->panes) {
            // The delete button's name stands for all three: a pane has either all its names or
            // none.
            if (pane.evaluation != evaluation || pane.rights.remove.empty()) continue;
            RightsList rights = statisticsRights(*browse);
            rights.entries = {std::string(pane.rights.insert), std::string(pane.rights.edit),
                              std::string(pane.rights.remove), {}};
            return rights;
        }
    // Reached for the parasite evaluations, whose panes name no buttons.
    return {};
}

// Decides whether a new record may be added for the animal: it needs an animal and one whose
// in-flock status counts as alive. Only a refusal tells the user something; for a missing animal
// the caller learns from the result that the focus belongs on the identity.
InsertCheck insertCheck(DataContext& ctx, const StatisticsBrowse& browse, const StatisticsPane& pane,
                        std::uint32_t animal, UserPort& port)
{
    if (animal == 0) return InsertCheck::FocusIdentity;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    // No result is checked, so the lines below rely on fetchOrHalt not returning after a failed
    // read. The status number they use comes from this record.
    common::fetchOrHalt(a.manager(), ADAMDZ::ANIMNUMBK, browse.procedure, pane.insertStep, "Unable to read Animal record");
    bool alive = false;
    // Both branches start from the same status number but differ in strictness. The text test
    // accepts exactly "000" and "001", so a code stored as "1" would fail it, while the numeric
    // test would accept it.
    if (browse.alive == AliveTest::Codes) {
        const std::string code = common::GetExtSystemCodeData(ctx, a.rec().INHRDSTATUS);
        alive = code == "000" || code == "001";
    } else {
        auto status = ctx.access<GDSCDE99>();
        status->clear();
        status.rec().SCNUMBER = a.rec().INHRDSTATUS;
        common::fetchOrHalt(status.manager(), GDSCDZ::SCNUMBERK, browse.procedure, pane.insertStep,
                            "Unable to read Animal's In-Flock Status Code");
        // "000" and "001" give 0 and 1 and pass; "002" gives 2 and is refused. Since codeValue
        // gives 0 for a blank or non-numeric code, such a code passes here as well.
        alive = codeValue(status.rec().SYSCODE) <= 1;
    }
    if (alive) return InsertCheck::Allowed;
    tellWarning(port, NotAliveText);
    return InsertCheck::Refused;
}

// A window opened only to view refuses every request, whatever the rights say. Otherwise a named
// button needs its right, and a pane without names lets the request through.
bool mayCallForm(const StatisticsBrowse&, const StatisticsPane& pane, Request request, const WindowRights& rights,
                 bool openedToView)
{
    if (openedToView) return false;
    const std::string_view entry = entryOf(pane.rights, request);
    return entry.empty() || rights.allowed(entry);
}

// Reads the evaluations of one animal, in the order of the member's byDateDown key. The table, key
// and animal field all come from the evaluation's member description, so one walk serves every
// kind of evaluation.
std::vector<StatisticsRow> statisticsRows(DataContext& ctx, Evaluation evaluation, std::uint32_t animal)
{
    std::vector<StatisticsRow> rows;
    if (animal == 0) return rows;
    const EvaluationMember& m = evaluationMember(evaluation);
    TableManager& t = ctx.manager(*m.alias);
    t.clear();
    // The animal must be in the record before setRange, which is given only the key and the number
    // of leading fields to hold fixed, here 1. In the other order the range would not be for this
    // animal.
    setFieldValue(*m.alias, t.record(), m.animal.index, 0, std::int64_t{animal});
    t.setRange(m.byDateDown, 1);
    EvaluationRecord rec(m);
    while (t.next() == 0) {
        // The copy gives the generic accessors for date, value, operator and remarks a record of
        // the member's type to work on, whichever table is being walked.
        m.table->copyRecord(rec.data(), t.record());
        // The initialiser is positional: the three zeros are the weigh type and the two daily
        // gains, the two empty braces the operator's identity and name, all filled in later where
        // they apply.
        StatisticsRow row{rec.date(), rec.value(), 0, 0, 0, rec.flockOperator(), {}, {}, rec.remarks()};
        if (evaluation == Evaluation::Mass) {
            // The cast holds only because the evaluation is Mass, whose record is of this type.
            // Moving it out of the condition would read another table's record as a weighing.
            const auto& w = *static_cast<const ADAWS::Record*>(rec.data());
            row.weighType = w.WGHTYPE;
            row.adg = w.ADG;
            row.ada = w.ADA;
        }
        rows.push_back(std::move(row));
    }
    // The operators after the walk, which their reads would disturb.
    for (StatisticsRow& row : rows)
        if (const auto op = common::flockOperatorByNumber(ctx, row.flockOperator)) {
            // An operator that is not found leaves both texts empty, and the row is still listed.
            row.operatorIden = op->identity;
            row.operatorName = op->name;
        }
    return rows;
}

// Gives nullopt for animal 0 or one that cannot be read, and the view should then not open. Any
// message has already been shown by readGrowthAnimal, so the caller need not add one.
std::optional<ADAMD::Record> openStatisticsView(DataContext& ctx, std::uint32_t animal, UserPort& port)
{
    return readGrowthAnimal(ctx, animal, port);
}

// The prefix is the view's or browse's own caption text, such as "View Growth Statistics for: ",
// to which the animal and any ewe family are added.
std::string statisticsCaption(DataContext& ctx, std::string_view prefix, const ADAMD::Record& animal)
{
    return familyCaption(ctx, prefix, animal);
}

}  // namespace vlk::growth
