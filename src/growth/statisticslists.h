// The statistics browses of one animal (BrwGrowthStats, BrwRuminantStats,
// BrwInternalParisitesStats) and their read-only views (ViewGrowthStatistics,
// ViewRuminantStatistics, ViewParasiteStatistics) without their windows:
// each list's table, columns, buttons and remarks as data, the rights of the
// browses, their pop-up items, the check before an insert, which calls the
// rights let through, the status panel's value a form changes, and the rows
// a list shows of the animal, newest first.
//
// A browse and a view keep the animal they show; the forms, views and graphs
// they open are handed that animal, never a number other windows change.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "growth/evaluationmembers.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/formmember.h"
#include "runtime/userport.h"

namespace vlk::growth {

enum class Align : std::uint8_t { Left, Centre, Right };

// A column of a list: its headers (the group's over the column; empty: none),
// the field of the member's table or, for the operator, of GUSER06A joined on
// the row's operator number; its picture, width in dialog units and alignments.
struct StatisticsColumn {
    std::string_view group;
    std::string_view header;
    const TableDecl* table;
    FieldId field;
    std::string_view picture;
    int width;
    Align align;
    Align headerAlign = Align::Centre;
};

// An item of a pop-up menu: its text and the procedure it opens.
struct PopupItem {
    std::string_view text;
    std::string_view procedure;
};

// The entries of a pane's buttons in the browse's control list; empty: not
// under rights.
struct PaneRights {
    std::string_view insert;
    std::string_view edit;
    std::string_view remove;
};

struct StatisticsPane {
    Evaluation evaluation;          // its table and its form
    std::uint8_t procedure;         // the browse's number for the form
    std::string_view title;         // over the list; empty: none
    std::span<const StatisticsColumn> columns;
    std::string_view insertTip;     // empty: no tip
    std::string_view editTip;
    std::string_view deleteTip;
    PaneRights rights;
    std::string_view remarksTip;
    std::span<const PopupItem> graphs;  // before the views, with a separator
    std::uint16_t insertStep;       // the error handler's step of the insert check
};

// How a browse decides an animal is alive: by the number its in-flock
// status code stands for (above 1 is gone; a code that is no number counts
// 0), or by the codes "000" and "001" only.
enum class AliveTest : std::uint8_t { Numeric, Codes };

struct StatisticsBrowse {
    std::string_view procedure;
    std::string_view captionPrefix;     // the status panel's, before the animal
    std::string_view initialCaption;    // before an animal is shown
    std::span<const std::string_view> controlList;  // the entries, before the padding
    std::span<const StatisticsPane> panes;
    std::span<const PopupItem> views;   // the pop-up's views, after each pane's graphs
    AliveTest alive;
    bool headerSort;                    // kept per list under the procedure
};

const StatisticsBrowse& growthStatisticsBrowse();
const StatisticsBrowse& ruminantStatisticsBrowse();
const StatisticsBrowse& parasiteStatisticsBrowse();

// The browse's rights: its control list padded to 251 entries.
RightsList statisticsRights(const StatisticsBrowse& browse);
// The rights of the pane that lists `evaluation`'s rows: its browse's list
// with the pane's entries; a list that protects nothing for a pane whose
// buttons carry no rights.
RightsList paneRights(Evaluation evaluation);

inline constexpr std::string_view NotAliveText = "Only Animal's that is Alive can be measured";
inline constexpr std::string_view CloseTip = "Close the Browse Window";

// Insert on a pane: with no animal shown the focus goes to the identity
// entry; an animal that is not alive is refused (told); otherwise the form
// opens. A status code that cannot be read ends the procedure.
enum class InsertCheck : std::uint8_t { FocusIdentity, Refused, Allowed };
InsertCheck insertCheck(DataContext& ctx, const StatisticsBrowse& browse, const StatisticsPane& pane,
                        std::uint32_t animal, UserPort& port);

// Whether a pane's request (insert, change, delete) may call its form: the
// rights of its entry, and never from a browse opened to view.
bool mayCallForm(const StatisticsBrowse& browse, const StatisticsPane& pane, Request request,
                 const WindowRights& rights, bool openedToView);

// A row of a list: the record's fields and its operator's code and name
// (blank for none or one not on file).
struct StatisticsRow {
    Date date;
    Decimal value;
    std::uint8_t weighType = 0;
    std::int16_t adg = 0;
    std::int16_t ada = 0;
    std::uint16_t flockOperator = 0;
    std::string operatorIden;
    std::string operatorName;
    std::string remarks;
};
// The animal's rows of the member's table, newest first; none for animal 0.
std::vector<StatisticsRow> statisticsRows(DataContext& ctx, Evaluation evaluation, std::uint32_t animal);

// A view's list: its columns, the label and tip of its remarks, its tip, and
// the pop-up item it offers every user.
struct ViewPane {
    Evaluation evaluation;
    std::span<const StatisticsColumn> columns;
    std::string_view remarksLabel;
    std::string_view remarksTip;
    std::string_view listTip;           // empty: none
    std::optional<PopupItem> popup;
};

struct StatisticsView {
    std::string_view procedure;
    std::string_view declaredCaption;
    std::string_view captionPrefix;
    std::span<const ViewPane> panes;
    bool headerSort;
};

const StatisticsView& growthStatisticsView();
const StatisticsView& ruminantStatisticsView();
const StatisticsView& parasiteStatisticsView();

// A view opens on the animal its caller shows: nullopt (it closes at once)
// for none, or for one that cannot be read (told).
std::optional<dict::ADAMD::Record> openStatisticsView(DataContext& ctx, std::uint32_t animal, UserPort& port);
// Its caption: the prefix, the identity, the name and the ewe family's name.
std::string statisticsCaption(DataContext& ctx, std::string_view prefix, const dict::ADAMD::Record& animal);

}  // namespace vlk::growth
