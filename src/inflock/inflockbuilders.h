// The builders of the in-flock lists' work tables: the females
// (BuildInFlockFemaleBrowse, WRKTAB03), the males (BuildInFlockMaleBrowse,
// WRKTAB04) and both (BuildInFlockAnimalBrowse, WRKTAB14), one row per animal
// in the flock (in-flock status "000" or "001") that passes the list's
// filter: the female list the ewes ("001"), the male list the rams and
// wethers ("002", "004"), the list of both every one of them and the spayed
// ewes ("003"). The female and all-animal builders also write the day's
// potential-problem rows (WRKTAB09) while the system parameters' problem
// date is not today.
//
// Each builder fills the caller's own copies of the tables (its context's
// work tables), so a second list of the same kind never rebuilds the rows
// under the first. The tables are emptied and filled in one work-only write
// scope, which locks nothing of the data set however long the build takes.
// Nothing is told while it is open: the warnings are handed back for the
// caller to tell once it has ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/selection/animalfilter.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
class WorkerProgress;
}  // namespace vlk

namespace vlk::inflock {

struct BuildCounts {
    std::int64_t females = 0;
    std::int64_t males = 0;
    std::int64_t lactating = 0;
    std::int64_t pregnant = 0;
    friend bool operator==(const BuildCounts&, const BuildCounts&) = default;
};

struct BuildResult {
    BuildCounts counts;
    std::int64_t rows = 0;              // rows written to the list's work table
    std::int64_t problems = 0;          // potential-problem rows written
    bool problemsChecked = false;       // the day's checks ran
    // One per flock/breed whose parameters could not be read: its animals
    // are listed and counted, only their checks were skipped.
    std::vector<std::string> warnings;
};

// With `worker` the build runs on a window's worker: it steps that bar once
// an animal read (and shows no progress of its own), and a cancel met there
// takes back the whole build, the list's rows as they were.
BuildResult BuildInFlockFemaleBrowse(DataContext& ctx, const common::AnimalFilter& filter,
                                     Date today = Date::today(), WorkerProgress* worker = nullptr);
BuildResult BuildInFlockMaleBrowse(DataContext& ctx, const common::AnimalFilter& filter, Date today = Date::today(),
                                   WorkerProgress* worker = nullptr);
BuildResult BuildInFlockAnimalBrowse(DataContext& ctx, const common::AnimalFilter& filter,
                                     Date today = Date::today(), WorkerProgress* worker = nullptr);

// The build's warnings, each under "Warning" with the warning icon and OK.
void tellBuildWarnings(UserPort& port, const BuildResult& result);

}  // namespace vlk::inflock
