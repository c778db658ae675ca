/*
 * Supplies value-to-icon tables and the starting shape of lists that follow another list.
 * followingList ties a table to its parent by a pair of fields; activityRows builds on it and adds
 * a tab, one fixed order and a condition on the activity's owner. Callers then fill in the
 * remaining parts of the returned member.
 */
#include "plans/ui/planlists.h"

#include "runtime/recordio.h"
#include "runtime/tablemanager.h"

namespace vlk::plans {

std::vector<std::pair<std::int64_t, QIcon>> activityTypeIcons()
{
    return {{1, ui::letterMark(QLatin1Char('M'), QColor(0, 160, 160))},
            {2, ui::letterMark(QLatin1Char('P'), QColor(0, 128, 0))},
            {3, ui::letterMark(QLatin1Char('L'), QColor(0, 0, 160))},
            {4, ui::letterMark(QLatin1Char('W'), QColor(0, 0, 160))}};
}

std::vector<std::pair<std::int64_t, QIcon>> followUpIcons()
{
    return {{1, ui::letterMark(QLatin1Char('E'), QColor(160, 0, 0))}, {2, ui::letterMark(QLatin1Char('I'), QColor(0, 0, 160))}};
}

std::vector<std::pair<std::int64_t, QIcon>> completionIcons()
{
    return {{1, ui::listMark(ui::ListMark::Tick)}, {2, ui::listMark(ui::ListMark::Red)}};
}

ui::FollowingList followingList(const TableDecl& table, std::string procedure, int control, FieldId link, FieldId key)
{
    ui::FollowingList f;
    f.link = link;
    f.key = key;
    f.member.table = &table;
    f.member.procedure = std::move(procedure);
    f.member.listControl = control;
    return f;
}

ui::FollowingList activityRows(const TableDecl& table, const ActivityLink& link, std::string procedure, int control,
                               FieldId actnumb, FieldId projnumb, KeyId key, QString tab)
{
    ui::FollowingList f = followingList(table, std::move(procedure), control, actnumb, link.activityKey);
    // List 0 has to be the activity list, since the condition below reads the activity that list
    // highlights.
    f.follows = 0;
    f.tab = std::move(tab);
    f.member.orders = {ui::BrowseOrder{QString(), key, ui::LocatorKind::None}};
    // The activity's template or plan, as the activity in its buffer names it.
    f.member.conditions = [projnumb, link](const ui::LookupContext&, TableManager& own) {
        // The owner is read each time the condition is asked for, not when the list is built, so
        // it changes with the activity. The link is captured by copy because callers may pass a
        // temporary.
        const SqlValue owner = elementSqlValue(*link.activities, own.context().manager(*link.activities).record(),
                                               link.activityOwner.index, 0);
        return std::vector<ui::BrowseCondition>{{projnumb, ui::Compare::Equal, owner}};
    };
    return f;
}

}  // namespace vlk::plans
