// What the template and plan browses' lists share: the activity types and
// the completion flags as icons, and the lists that follow the highlighted
// activity (its rows of the activity's template or plan, in the order they
// were stored).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/maintenancebrowse.h"

namespace vlk::plans {

// Mating, PD examination, lambing and weaning as letters; general as none.
std::vector<std::pair<std::int64_t, QIcon>> activityTypeIcons();
// Without follow-up rams (1) "E", with them (2) "I".
std::vector<std::pair<std::int64_t, QIcon>> followUpIcons();
// Performed (1) a tick, not done (2) a red mark, nothing of the kind (0) none.
std::vector<std::pair<std::int64_t, QIcon>> completionIcons();

// The rows of `table` whose `link` equals the record of the list followed
// (`key` of it), their header sort kept under `procedure` as list `control`.
ui::FollowingList followingList(const TableDecl& table, std::string procedure, int control, FieldId link,
                                FieldId key);

// The rows of `table` under the activity highlighted in list 0 (of
// `activities`, whose number is `activityKey`) and of its template or plan
// (`projnumb` equal to the activity's `activityOwner`), on `tab`.
struct ActivityLink {
    const TableDecl* activities;
    FieldId activityKey;
    FieldId activityOwner;
};
ui::FollowingList activityRows(const TableDecl& table, const ActivityLink& link, std::string procedure, int control,
                               FieldId actnumb, FieldId projnumb, KeyId key, QString tab);

}  // namespace vlk::plans
