// A list of a settings browse that follows the record highlighted above it:
// the rows of `table` whose `link` equals that record's `key`, its header
// sort kept under the browse's procedure as list `control`.
#pragma once

#include <string_view>

#include "ui/maintenancebrowse.h"

namespace vlk::settings {

inline ui::FollowingList followingList(const TableDecl& table, std::string_view procedure, int control, FieldId link,
                                       FieldId key)
{
    ui::FollowingList f;
    f.link = link;
    f.key = key;
    f.member.table = &table;
    f.member.procedure = std::string(procedure);
    f.member.listControl = control;
    return f;
}

}  // namespace vlk::settings
