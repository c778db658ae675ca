// The post-partum batch's examination statistics: the posted rows of the
// caller's WRKTAB02 counted (examined, clean, to recheck at the next visit
// or after so many days) with the findings of the animals not clean, and
// printed; and the menu's print of the same statistics over the stored
// examinations of a period, whose rows go into its own context's WRKTAB02.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "reports/analyses/examinationstatuses.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/workrunner.h"

namespace vlk {
class WorkerProgress;
}

namespace vlk::reports {

struct PPEStatistics {
    std::uint32_t examined = 0;
    std::uint32_t clean = 0;
    std::uint32_t nextVisit = 0;
    std::map<std::uint8_t, std::uint32_t> rechecks;   // days: animals
    StatusFindings findings;
};

// The rows with WRK2:POSTED 1; an animal not on file is told and counted
// as examined only. With `progress` (work on a worker) each row is a step
// of it, and the user's Cancel stops the walk there.
PPEStatistics compilePPEStatistics(DataContext& ctx, WorkerProgress* progress = nullptr);

// The heading's second line: the examination day, or the period.
std::string ppeStatisticsPeriod(Date start, std::optional<Date> end);

// 1 while the statistics were previewed and not printed; 0 once printed,
// and 0 (told) when no row was posted. The rows are counted through `run`
// (the batch window's worker under its bar; at once on `ctx` when unset):
// stopped there, nothing prints and 1 comes back.
std::uint8_t PrtPPEBatchExaminationStatistics(DataContext& ctx, ReportHost& host, Date start,
                                              std::optional<Date> end = std::nullopt, Date today = Date::today(),
                                              const WorkRunner& run = {});

// The post-partum examination activity ("PPE" under the category "PPE" of
// "AHAC"); 0 when there is none.
std::uint32_t postPartumActivity(DataContext& ctx);
// Empties the context's WRKTAB02 and fills it with a posted row per animal
// examined under `activity` from `start` to `end`, her earliest activity of
// the period not before her last lambing, with its latest examination.
std::uint32_t buildPPEResultRows(DataContext& ctx, std::uint32_t activity, Date start, Date end,
                                 WorkerProgress* progress = nullptr);
// The menu's print: the period asked in the report's window, then the rows
// built and the statistics printed on `ctx`, whose WRKTAB02 is emptied again.
Response PrintPPEBatchExaminationStatistics(DataContext& ctx, ReportHost& host, Date today = Date::today());

const ReportLayout& ppeBatchStatisticsLayout();

}  // namespace vlk::reports
