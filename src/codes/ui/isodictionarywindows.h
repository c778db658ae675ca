// The ISO data dictionary's windows: the browse of the dictionaries with the
// six lists that follow the highlighted one, their forms, the item form with
// its four lookups, the export and the print.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "codes/isodictionary.h"
#include "ui/listdefinition.h"
#include "ui/procedurewindow.h"
#include "ui/updateform.h"

namespace vlk::codes {

// The item form of one dictionary: the item's fields and its four links,
// each typed as its code, looked up in that dictionary and stored as the
// linked record's internal number.
ui::FormDefinition isoItemForm(std::uint32_t dictionary);

// Runs the item form for the request and sets GLOBALRESPONSE; without a
// dictionary only a delete runs.
Response runItemForm(DataContext& ctx, std::uint32_t dictionary, Request request, std::int64_t rowid,
                     const std::filesystem::path& settingsFile, QWidget* parent, std::int64_t* written);

// The four lookups over the records of one dictionary; none opens for
// dictionary 0.
ui::LookupDefinition SelDictionaryLink(ItemLink link, std::uint32_t dictionary);

}  // namespace vlk::codes
