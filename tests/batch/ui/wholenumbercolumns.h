// The whole-number columns of a batch's list must show the widest value
// their fields take (65535): a narrower picture shows it as "#".
#pragma once

#include <QStringList>

#include <cstdint>
#include <string>

#include "runtime/picture.h"
#include "runtime/tabledecl.h"
#include "ui/browsemodel.h"

namespace vlk::test {

// The fields of the list's USHORT columns whose picture cannot show 65535.
inline QStringList narrowWholeNumberColumns(const ui::BrowseModel& model)
{
    QStringList narrow;
    for (int c = 0; c < model.columnCount(); ++c) {
        const FieldDecl* field = model.columnField(c);
        const auto& picture = model.columnPicture(c);
        if (!field || field->type != FieldType::USHORT || !picture) continue;
        if (picture->format(std::int64_t{65535}).find('#') != std::string::npos)
            narrow << QString::fromUtf8(field->name.data(), static_cast<qsizetype>(field->name.size()));
    }
    return narrow;
}

}  // namespace vlk::test
