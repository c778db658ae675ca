// The monthly flock/breed analysis without its window: for the month before
// the given date's month, one record per flock and breed with a counted
// female, holding her herd's state on the month's last day (ewes lactating
// and dry, theaves by age, pregnancies), the services of the service period
// before the last vet visit, the month's lambings, abortions, culls and
// deaths, the daily averages of the month and the percentages and averages
// worked out from them.
//
// The animals and their records are read in two passes along the animal's
// number under one read lock, one female at a time, and the records worked
// out as they go (several months' at once when asked); the month's records are
// then replaced whole in one write scope, so an interrupted compile leaves
// the month as it was.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "dictionary/generated/HDATA11A.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view BreedAnalysisCompileProcedure = "CmpFlockBreedAnalysisSummary";

// The dates of the analysis of the month before `argument`'s month.
struct BreedAnalysisDates {
    Date monthFirst;       // MFSTDATE
    Date last;             // LASTDATE, the analysis date
    Date yearFirst;        // YFSTDATE: the first of the argument's month a year earlier
    Date previousFirst;    // PRVFSTDATE, PRVLASTDATE: the month three months before
    Date previousLast;
    int days = 0;          // of the analysis month
};
BreedAnalysisDates breedAnalysisDates(Date argument);

// The 13 compile dates that catch up a year of analyses from `start`: the
// same day of each month from a year before up to `start`'s month, the day
// cut to the month's last where the month is shorter.
std::vector<Date> breedAnalysisCatchUpDates(Date start);

// Reads and works out the records of the analysis month (numbers not yet
// given); nothing is written.
std::vector<dict::HDHBA::Record> compileBreedAnalysis(DataContext& ctx, Date argument, WorkerProgress& progress);
// The same for the month of each of `arguments`, in their order: one read of
// the animals and their records serves every month, each month's records as
// its own compile gives them.
std::vector<std::vector<dict::HDHBA::Record>> compileBreedAnalyses(DataContext& ctx, std::span<const Date> arguments,
                                                                   WorkerProgress& progress);
// Replaces the stored records of `analysed` (a LASTDATE) with `records`,
// numbered from the highest stored number + 1, in one write scope.
void storeBreedAnalysis(DataContext& ctx, Date analysed, std::vector<dict::HDHBA::Record>& records);
// Both; the number of records stored.
std::size_t CmpFlockBreedAnalysisSummary(DataContext& ctx, Date argument, WorkerProgress& progress);
// Deletes one stored record (by its record id) in one write scope; false when
// it is no longer on file.
bool deleteBreedAnalysis(DataContext& ctx, std::int64_t rowid);

}  // namespace vlk::analyses
