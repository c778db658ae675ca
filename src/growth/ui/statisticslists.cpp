// The statistics browses of one animal (BrwGrowthStats, BrwRuminantStats,
// BrwInternalParisitesStats) as members of the animal frame, and their views
// (ViewGrowthStatistics, ViewRuminantStatistics, ViewParasiteStatistics) as
// the frame's views: each list, its columns, buttons, remarks, rights and
// menu items are the area's data (growth/statisticslists.h); the lists'
// buttons run the evaluation forms on the animal the window shows.
#include "growth/statisticslists.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <string>

#include "common/animalparent.h"
#include "dictionary/generated/GUSER06A.h"
#include "growth/ui/growthwindows.h"
#include "runtime/errormanager.h"
#include "ui/procedurewindow.h"
#include "ui/qtstring.h"

namespace vlk::growth {

using namespace vlk::dict;

namespace {

QString q(std::string_view text)
{
    return ui::fromUtf8(text);
}

// Align::Right breaks out of the switch to the shared return, so a value outside the three named
// ones also gives 'R' and the format never receives an unset letter.
char alignLetter(Align align)
{
    switch (align) {
    case Align::Left: return 'L';
    case Align::Centre: return 'C';
    case Align::Right: break;
    }
    return 'R';
}

// The list format of the columns: a group header over the columns that name
// it one after another.
std::string formatOf(std::span<const StatisticsColumn> columns)
{
    // Each column adds its width, alignment, header and picture in that order. A left column of
    // width 40 with a centred header "Date" and the picture "@d6" becomes
    // "40L(2)|M~Date~C(0)@d6@".
    std::string format;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const StatisticsColumn& c = columns[i];
        const bool grouped = !c.group.empty();
        // Only neighbours are compared. Columns with groups A, A, B give two brackets, while A, B,
        // A give three, because the second A opens a header of its own. A column without a group
        // opens none.
        if (grouped && (i == 0 || columns[i - 1].group != c.group)) format += '[';
        format += std::to_string(c.width) + alignLetter(c.align) + (c.align == Align::Centre ? "(0)" : "(2)");
        format += "|M~" + std::string(c.header) + '~' + alignLetter(c.headerAlign) + "(0)";
        format += std::string(c.picture) + '@';
        // The bracket closes on the last column or where the next column names another group. This
        // is the mirror of the opening test, so each '[' gets its ']' even when a group holds a
        // single column.
        if (grouped && (i + 1 == columns.size() || columns[i + 1].group != c.group))
            format += "]|M~" + std::string(c.group) + "~C(0)";
    }
    return format;
}

// A list of the animal's records of `evaluation`, newest first, each with
// its operator read beside it.
common::AnimalFrameList statisticsList(std::string_view procedure, Evaluation evaluation,
                                       std::span<const StatisticsColumn> columns, bool headerSort, int control)
{
    // Table, animal field, operator field, date order and form procedure come from the
    // evaluation's own entry, so a browse and a view of the same evaluation read the same records.
    // The caller's procedure names only the list.
    const EvaluationMember& m = evaluationMember(evaluation);
    common::AnimalFrameList list;
    ui::BrowseMember& member = list.member;
    member.table = m.table;
    member.procedure = std::string(procedure);
    member.format = formatOf(columns);
    // The queue follows the order of the columns, which is also the order formatOf wrote them in;
    // changing one without the other would put values under the wrong headers. Operator columns
    // are queued with a leading 0, which goes with the single join set below.
    for (const StatisticsColumn& c : columns) {
        if (c.table == &GUSER06A_decl)
            member.queue.emplace_back(0, c.field);
        else
            member.queue.emplace_back(c.field);
    }
    // The animal field is queued after the columns because the format has no column for it; placed
    // earlier it would shift the fields against their headers.
    member.queue.emplace_back(m.animal);
    member.joins = {ui::ListJoin{&GUSER06A_decl, GUHOP::HOPRNUMBK, m.flockOperator}};
    member.orders = {ui::BrowseOrder{QString(), m.byDateDown, ui::LocatorKind::Step}};
    member.headerSort = headerSort;
    member.listControl = control;
    // The form's table has to be set before the next line, which dereferences it to find the
    // parent.
    member.form.member.table = m.table;
    member.form.member.parent = common::animalParent(*member.form.member.table);
    member.form.member.procedure = std::string(m.procedure);
    list.animal = m.animal;
    return list;
}

std::vector<common::AnimalFrameItem> itemsOf(std::span<const PopupItem> items)
{
    std::vector<common::AnimalFrameItem> out;
    for (const PopupItem& item : items) out.push_back({q(item.text), std::string(item.procedure)});
    return out;
}

}  // namespace

// The result keeps a pointer to `browse` and, in each list's form callback, the `access` pointer,
// so both have to outlive the frame built from it. The per-list callbacks are set here, on top of
// what statisticsList fills in for browses and views alike.
common::AnimalFrameDefinition statisticsFrame(const StatisticsBrowse& browse, AccessControl* access)
{
    common::AnimalFrameDefinition def;
    def.procedure = std::string(browse.procedure);
    def.caption = q(browse.initialCaption);
    def.rights = statisticsRights(browse);
    def.listsAcross = true;
    def.widthDlu = 780;
    def.heightDlu = 440;
    // Of the three views of the area, the browse offers those it names.
    for (const StatisticsView* view : {&growthStatisticsView(), &ruminantStatisticsView(), &parasiteStatisticsView()})
        if (std::none_of(browse.views.begin(), browse.views.end(),
                         [&](const PopupItem& item) { return item.procedure == view->procedure; }))
            def.viewsLeftOut.emplace_back(view->procedure);

    // The forms work on the animal the frame shows, whatever other windows
    // hand over meanwhile.
    auto frame = std::make_shared<common::AnimalFrame*>(nullptr);
    // The callbacks below are made before a frame exists, so they share this cell and the frame
    // writes its address into it when it is dressed. Each closure holds the shared pointer by
    // copy, which keeps the cell alive after this function returns.
    def.dress = [frame](common::AnimalFrame& f) { *frame = &f; };
    int control = 0;
    for (const StatisticsPane& pane : browse.panes) {
        // The counter is raised before use, so the lists get the control numbers 1, 2, 3 in the
        // order of the panes.
        common::AnimalFrameList list =
            statisticsList(browse.procedure, pane.evaluation, pane.columns, browse.headerSort, ++control);
        ui::BrowseMember& member = list.member;
        member.insertTip = q(pane.insertTip);
        member.editTip = q(pane.editTip);
        member.deleteTip = q(pane.deleteTip);
        member.levelTest = true;
        member.memos = {ui::remarksMemo(MemoId{0}, q(pane.remarksTip))};
        member.memos.front().label.clear();
        // A pane that names no insert right leaves its form's rights as they were. Otherwise the
        // browse's rights are taken and their entries replaced by the pane's own for insert, edit
        // and remove, with the fourth left blank.
        if (!pane.rights.insert.empty()) {
            member.form.member.rights = statisticsRights(browse);
            member.form.member.rights.entries =
                KitEntries{std::string(pane.rights.insert), std::string(pane.rights.edit),
                           std::string(pane.rights.remove), std::string()};
        }
        // Copied out of the pane so that the closure holds the value itself and not a reference
        // into the loop.
        const Evaluation evaluation = pane.evaluation;
        member.runForm = [frame, evaluation, access](DataContext& ctx, Request request, std::int64_t rowid,
                                                     std::int64_t* written, QWidget* parent) {
            // The animal is read when the form is started, not when the definition is built, so it
            // follows the frame to whichever animal it shows. Before the frame has been dressed
            // the number is 0.
            const std::uint32_t animal = *frame ? (*frame)->shown().number : 0;
            return runEvaluationForm(ctx, access, evaluation, request, animal, rowid, ui::windowSettingsOf(parent),
                                     parent, written);
        };
        list.heading = q(pane.title);
        list.items = itemsOf(pane.graphs);
        def.lists.push_back(std::move(list));
    }
    // The list index the frame passes is used directly on `panes`. This holds because the loop
    // above pushes one list per pane in the same order, and leaving a pane out there would check
    // the wrong one here.
    const StatisticsBrowse* shown = &browse;
    def.mayInsert = [shown](common::AnimalFrame& f, std::size_t list) {
        DataContext& ctx = f.context();
        return insertCheck(ctx, *shown, shown->panes[list], f.shown().number, ctx.errors().port()) ==
               InsertCheck::Allowed;
    };
    return def;
}

// Unlike statisticsFrame it sets no form callback, insert check or rights; what it adds is a
// caption worked out afresh from the animal record it is given.
common::AnimalViewDefinition statisticsView(const StatisticsView& view)
{
    common::AnimalViewDefinition def;
    def.procedure = std::string(view.procedure);
    def.caption = q(view.declaredCaption);
    // The closure copies the view of the text, not its characters, so the strings behind `view`
    // have to outlive the definition.
    const std::string_view prefix = view.captionPrefix;
    def.captionOf = [prefix](DataContext& ctx, const ADAMD::Record& animal) {
        return q(statisticsCaption(ctx, prefix, animal));
    };
    def.widthDlu = 780;
    int control = 0;
    for (const ViewPane& pane : view.panes) {
        common::AnimalFrameList list =
            statisticsList(view.procedure, pane.evaluation, pane.columns, view.headerSort, ++control);
        list.member.listTip = q(pane.listTip);
        list.member.memos = {ui::remarksMemo(MemoId{0}, q(pane.remarksTip))};
        // The memo keeps a visible label here, where the browse empties it and leaves only the
        // tip.
        list.member.memos.front().label = q(pane.remarksLabel);
        // A pane has at most one menu item; without one the list's items stay empty.
        if (pane.popup) list.items = {{q(pane.popup->text), std::string(pane.popup->procedure)}};
        def.lists.push_back(std::move(list));
    }
    return def;
}

}  // namespace vlk::growth
