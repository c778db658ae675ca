// The windows of one animal's records that the animal lists and the animal
// frame start by name: the history and breeding values browses (members of
// the animal frame), the breed composition and pedigree views, and the
// group change histories. Each reads the animal handed over (GBL.ANIMNUMB)
// once as it opens and keeps it.
#pragma once

#include <cstdint>
#include <filesystem>

class QWidget;

namespace vlk {
class DataContext;
}
namespace vlk::common {
struct AnimalFrameDefinition;
}
namespace vlk::ui {
class ProcedureHost;
class ProcedureRegistry;
}

namespace vlk::animals {

enum class GroupKind : std::uint8_t;

void registerAnimalRecordWindows(ui::ProcedureRegistry& registry);

// The frame members.
common::AnimalFrameDefinition BrwHistoricalStats(ui::ProcedureHost& host);
common::AnimalFrameDefinition BrwBreedingValues(ui::ProcedureHost& host);

// The views of `animal` as windows of their own, reading into a context of
// their own over `ctx`'s connection, not yet shown; null when nothing opens
// (animal 0, or one that cannot be read, told).
QWidget* makeBreedCompositionView(DataContext& ctx, std::uint32_t animal, const std::filesystem::path& settings,
                                  QWidget* parent);
QWidget* makeAnimalPedigreeView(DataContext& ctx, std::uint32_t animal, const std::filesystem::path& settings,
                                QWidget* parent);
QWidget* makeGroupHistoryView(ui::ProcedureHost& host, GroupKind kind, std::uint32_t animal);

}  // namespace vlk::animals
