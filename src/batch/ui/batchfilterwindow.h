// The filter window the animal batches' Compile opens: the flock, breed,
// lactation and group filters (and, where the batch offers them, the gender
// and attention-list filters) on the kit's filter window, its Compile handed to
// the batch's own compile.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "batch/records/vetbatchfilter.h"

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::batch {

struct BatchFilterSpec {
    std::string_view procedure;
    std::string_view caption;
    bool gender = false;      // the gender filter too
    bool attention = false;   // the attention-list filter too
    // The caller's rows stand until its compile replaces them, so Cancel
    // keeps them.
    bool keepsRows = false;
    // Compile: nullopt when it filled the work table (the window closes),
    // else the control the focus goes to (0: none) once it told why not.
    std::function<std::optional<int>(VetFilter& f, const std::function<void(int)>& progress)> compile;
};

// Runs the window modally; true after an accepted Compile. The window
// empties the caller's work table as it opens (unless `spec` keeps its
// rows) and the selection queues as it closes.
bool runBatchFilter(DataContext& ctx, BatchFilterSpec spec, QWidget* parent = nullptr);

}  // namespace vlk::batch
