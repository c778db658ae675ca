// A count as a window shows it (a batch's counters, a list's "No. of ...").
#pragma once

#include <QString>

#include <cstdint>

#include "runtime/countpicture.h"
#include "runtime/picture.h"

namespace vlk::ui {

// The count through the program's count picture: "101,000".
inline QString countShown(std::int64_t n)
{
    return QString::fromStdString(formatPicture(n, CountPicture)).trimmed();
}

}  // namespace vlk::ui
