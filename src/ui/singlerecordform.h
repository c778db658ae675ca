// A single-record form opened from the frame: the one record of a table
// shown for a change on buffers of the form's own. The form takes the
// logged-in user from the frame, so where its definition asks for the level
// test (FormDefinition::singleRecord) a user below the supervisor's level
// gets Cancel as the default button and Enter does not save.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "ui/updateform.h"

namespace vlk::ui {

class ProcedureHost;
class ProcedureRegistry;

// Finds the record (adding it where the table may be empty) in the
// context's buffer: its rowid, or nullopt when the form must not open.
using SingleRecordOpen = std::function<std::optional<std::int64_t>(DataContext&)>;

// The form over the record `open` finds, or nullptr. Its place is kept in
// `settingsFile`, empty: the frame's window-settings file.
QWidget* openSingleRecordForm(ProcedureHost& host, FormDefinition def, const SingleRecordOpen& open,
                              std::filesystem::path settingsFile = {}, QWidget* parent = nullptr);

// Lets Ctrl+F8 in the form reach the host's rights set-up, unless the
// definition brings a set-up of its own or its rights protect nothing.
void offerRightsSetUp(FormDefinition& def, ProcedureHost& host);

// Registers the form as the frame procedure `procedure`, its place kept in
// the frame's window-settings file.
void registerSingleRecordForm(ProcedureRegistry& registry, const QString& procedure,
                              std::function<FormDefinition()> make, SingleRecordOpen open);

}  // namespace vlk::ui
