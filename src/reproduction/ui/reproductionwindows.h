// The reproduction area's windows: the reproduction and sire-recommendation
// members of the animal frame, the heat, mating, diagnosis and sire
// recommendation forms they run, the two read-only views, and their
// registration with the frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "runtime/datacontext.h"

class QWidget;

namespace vlk {
class AccessControl;
struct RightsList;
}
namespace vlk::ui {
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui
namespace vlk::common {
struct AnimalFrameDefinition;
}

namespace vlk::reproduction {

void registerReproductionProcedures(ui::ProcedureRegistry& registry);

// Where a form opens: the user's rights, the window-settings file, the
// window it stands over and the rights set-up Ctrl+F8 reaches (none: unset).
struct FormPlace {
    AccessControl* access = nullptr;
    std::filesystem::path settings;
    QWidget* parent = nullptr;
    std::function<void(QWidget& window, const RightsList& rights)> setUpRights{};
};

// The forms of a ewe's reproduction rows, each with its request: `row` is
// the ADREP02A row's rowid (0 for an insert). A delete opens no window. The
// response is Completed when a row was written or deleted; `written` gets
// the rowid of the row written.
Response UpdOestrusRecord(DataContext& ctx, Request request, std::uint32_t ewe, std::int64_t row,
                          const FormPlace& place, std::int64_t* written = nullptr);
Response NewMatingRecords(DataContext& ctx, std::uint32_t ewe, const FormPlace& place,
                          std::int64_t* written = nullptr);
Response UpdMatingRecords(DataContext& ctx, Request request, std::uint32_t ewe, std::int64_t row,
                          const FormPlace& place, std::int64_t* written = nullptr);
Response NewPregnancyRecords(DataContext& ctx, std::uint32_t ewe, const FormPlace& place,
                             std::int64_t* written = nullptr);
Response UpdPregnancyRecords(DataContext& ctx, Request request, std::uint32_t ewe, std::int64_t row,
                             const FormPlace& place, std::int64_t* written = nullptr);
// A ewe's sire recommendation: `row` the ADREP03A row's rowid.
Response UpdSireRecommendations(DataContext& ctx, Request request, std::uint32_t ewe, std::int64_t row,
                                const FormPlace& place, std::int64_t* written = nullptr);

// The members of the animal frame.
common::AnimalFrameDefinition BrwReproductionStats(ui::ProcedureHost& host);
common::AnimalFrameDefinition BrwSireRecommendations(ui::ProcedureHost& host);

// The read-only views of an animal's rows, each a window of its own on
// buffers of its own, not yet shown; null for animal 0 or an animal not on
// file (told).
QWidget* makeReproductionStatisticsView(DataContext& ctx, std::uint32_t animal,
                                        const std::filesystem::path& settings, QWidget* parent = nullptr);
QWidget* makeSireRecommendationsView(DataContext& ctx, std::uint32_t animal, const std::filesystem::path& settings,
                                     QWidget* parent = nullptr);

}  // namespace vlk::reproduction
