// The group, flock-number and tag batches' filter window: the criteria
// ticked and typed, each checked as it is left, and Compile filling the
// caller's rows anew.
#pragma once

#include <filesystem>

#include "batch/groups/groupbatch.h"
#include "common/ui/selectionhooks.h"

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::batch {

// Which filter a window compiles through: the group members' own, or the
// flock-number and tag batches' (`tags`).
struct FilterSpec {
    GroupKind kind = GroupKind::WhereIs;  // the criteria's member
    bool tags = false;
};

bool runGroupFilter(DataContext& ctx, FilterSpec spec, const std::filesystem::path& settings, QWidget* parent);

// A lookup of the selection windows; its record is in the table's buffer.
bool lookUp(const common::SelectionLookup& lookup, DataContext& ctx, QWidget* parent);


}  // namespace vlk::batch
