// The group summaries' windows: BrwProductionGroupSummary and
// BrwFeedingGroupSummary with their compile and print.
#pragma once

#include <cstdint>
#include <filesystem>

#include "analyses/groupsummaries.h"

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk::analyses {

// The compile window (CmpProductionGroupSummary, CmpFeedingGroupSummary),
// which presses its own Compile as it opens and closes once it is done.
void runGroupSummaryCompile(DataContext& ctx, SummaryKind kind, const std::filesystem::path& settings,
                            QWidget* parent);
// PrtProductionGroupSummary, PrtFeedingGroupSummary: the summary's rows into
// the context's WRKTAB02 and its print previewed; nothing for number 0.
void PrtGroupSummary(DataContext& ctx, SummaryKind kind, std::uint32_t number, const std::filesystem::path& settings,
                     QWidget* parent);

void registerGroupSummaryProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::analyses
