// The list that the notification windows share: the export of the lamb and
// cancellation notifications and their registers show the same work rows,
// marked with the same buttons and counted by kind.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "ui/listdefinition.h"
#include "ui/maintenancebrowse.h"

namespace vlk::exchange {

// The rows' columns; `doneHeader` heads the column of the rows exported or
// printed, `dateGroup` the group of the cancellation or transfer date.
std::vector<ui::HeadedColumn> notificationColumns(std::string_view doneHeader, std::string_view dateGroup);

// A tick for the rows selected; a tick for those done and a red mark for
// those refused.
std::vector<ui::ListIcon> notificationIcons();

// The Select and Deselect buttons over the rows of the window's procedure.
ui::ListMarks notificationMarks(std::string_view procedure);

// A count as the counters show it.
QString notificationCount(std::uint32_t n);

// What a "Select LNT" button does: selects every row of that kind.
std::function<void(const ui::Highlighted&)> selectKind(ui::MaintenanceBrowse& w, std::string_view procedure,
                                                       const char* kind);

}  // namespace vlk::exchange
