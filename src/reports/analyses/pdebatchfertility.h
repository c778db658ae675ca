// The fertility analysis of a batch of pregnancy diagnoses: the posted rows
// of the caller's WRKTAB02 counted by result and PD number, each diagnosed
// ewe's services, conceptions and intervals of her current lactation summed
// for theaves, ewes and the batch, dissected by sire, heat spotter,
// inseminator and lactation, with the ovary findings of the ewes found not
// in lamb; printed on one report. Also the menu's print over the stored PD
// results of a period, whose rows go into its own context's WRKTAB02.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "reports/analyses/examinationstatuses.h"
#include "reports/analyses/fertilitymeasures.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk::reports {

// One analysis group: "Theaves", "Ewes" or "Total Batch".
struct FertilityGroup {
    std::string name;
    std::uint32_t animals = 0, services = 0, pregnantServices = 0, conceptions = 0, notConceived = 0;
    std::uint32_t pregnantConceptions = 0;   // of the ewes the batch found pregnant
    std::uint32_t postPD = 0, resorptions = 0, heatAbortions = 0;
    Decimal tspc, pregnantTspc, conRate, pregnantConRate;
    Decimal firstService, secondService, thirdService, laterService;   // % of conceptions
    Decimal serviceMass, serviceScore;
    Decimal pregnantBy100, openAfter200, servedBy80;                    // % of animals
    std::uint32_t toConception = 0, interval = 0, toFirstService = 0, firstToConception = 0;
    std::uint32_t dry = 0, cycle = 0;

    // What the averages and shares are worked out from.
    std::uint32_t cntToConception = 0, cntInterval = 0, cntBirthToConception = 0, cntFirstLambing = 0;
    std::array<std::uint32_t, 4> conceivedAt{};
    std::uint32_t cntToFirstService = 0, cntFirstToConception = 0, cntMass = 0, cntScore = 0;
    std::uint32_t cntPregnantBy100 = 0, cntOpenAfter200 = 0, cntServedBy80 = 0, cntDry = 0, cntCycle = 0;
    std::uint64_t sumToConception = 0, sumInterval = 0, sumBirthToConception = 0, sumFirstLambing = 0;
    std::uint64_t sumToFirstService = 0, sumFirstToConception = 0, sumDry = 0, sumCycle = 0;
    Decimal sumMass, sumScore;
};

struct LactationGroup {
    std::string name;
    std::uint32_t animals = 0, services = 0, conceptions = 0;
    Decimal tspc, conRate;
};

struct PDEAnalysis {
    // [result 1..3 - 1][PD 1..3 - 1, 3 the total]
    std::array<std::array<std::uint32_t, 4>, 3> results{};
    std::optional<FertilityGroup> theaves, ewes, batch;
    std::map<std::string, ServiceDissection> sires, spotters, inseminators;
    std::map<char, LactationGroup> lactations;
    StatusFindings findings;
    // The user pressed Cancel in the window the compile showed.
    bool cancelled = false;
};

// The PD examination activity ("PDE" under "OVA" of "AHAC"); 0 when there is none.
std::uint32_t pdExaminationActivity(DataContext& ctx);
// The analysis of the posted rows; the findings come from `activity`'s
// examinations (none with 0). Given a host, the compile names its pass in the
// host's open progress window and moves its bar row by row; a Cancel there
// stops it (`cancelled`).
PDEAnalysis compilePDEAnalysis(DataContext& ctx, std::uint32_t activity, ReportHost* shown = nullptr);

// The heading's second line: the PD day, or the period.
std::string pdeAnalysisPeriod(Date start, std::optional<Date> end);

// 1 while the compiled analysis was previewed and not printed; 0 once
// printed, and 0 (told) when no marked row was posted. A missing PD
// examination activity is told and the findings are left out.
std::uint8_t PrtPDEBatchFertilityAnalysis(DataContext& ctx, ReportHost& host, Date start,
                                          std::optional<Date> end = std::nullopt, Date today = Date::today());

// Empties the context's WRKTAB02 and fills it with a posted row per ewe
// with a PD from `start` to `end` in her current lactation, her first of the
// period: its result, its date and which PD of the mating it was.
std::uint32_t buildPDResultRows(DataContext& ctx, Date start, Date end,
                                 WorkerProgress* progress = nullptr);
// The menu's print: the period asked in the report's window, then the rows
// built and the analysis printed on `ctx`, whose WRKTAB02 is emptied again.
Response PrintPDEBatchFertilityAnalysis(DataContext& ctx, ReportHost& host, Date today = Date::today());

const ReportLayout& pdeBatchFertilityLayout();

}  // namespace vlk::reports
