// The flock fertility analysis compile without its window: the checks of
// the flock, breed and period Compile takes, the walk of the flock's live
// females through the fertility engine (fertilitykit.h) into the animal
// groups "Theaves", "Ewes" and "Total Flock" and the six dissections, and
// the stored analysis (HDATA02A with its rows in HDATA02B to HDATA02H).
//
// The animals and the females' records are walked side by side along the
// animal's number under one read lock, each female analysed as the walk
// comes to her and let go; the analysis then replaces every stored one of the same flock, breed and end
// date in one write scope, so a failure leaves the old analysis whole.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyses/fertilitykit.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view FertilityCompileProcedure = "CmpFlockFertilityAnalysis";
inline constexpr std::string_view AllFlocksText = "Include all Animals regardless of Flock Number";
inline constexpr std::string_view AllBreedsText = "Include all Animals regardless of Breed Code";

struct FertilityChoice {
    std::uint16_t flock = 0;    // 0: all flocks
    std::string breed = "000";  // "000": all breeds
    Date start, end;
};

// A breed code as typed: blank is "000", a number takes three digits ("7"
// is "007").
std::string typedBreedCode(std::string_view typed);

// The period as Compile checks it; the focus goes to the field named, a
// blank date's without a warning.
enum class FertilityField { Start, End };
struct FertilityRefusal {
    std::string warning;
    FertilityField focus = FertilityField::Start;
};
// The checks every analysis period takes: both dates, the end not before the
// start nor after today.
std::optional<FertilityRefusal> analysisPeriodRefusal(Date start, Date end, Date today);
std::optional<FertilityRefusal> fertilityPeriodRefusal(Date start, Date end, Date today);

// One animal group's row: what HDATA02B stores, and the sums behind it.
struct FertilityGroup {
    std::string name;
    char sort = 'A';
    std::uint32_t animals = 0, services = 0, conceptions = 0, notConceived = 0;
    std::uint32_t postPd = 0, resorptions = 0, heatAbortions = 0, lambAbortions = 0;
    std::uint32_t ltcd = 0, icp = 0, ltsd = 0, stcd = 0, dry = 0, cycleInterval = 0;
    Decimal tspc, conRate, fsc, ssc, tsc, vsc, srm1, srm2, prm1, prm2;
    Decimal pregnantBefore100, openAfter200, servedBefore80;
    Decimal serviceMass, serviceScore;
    // The counts and sums.
    std::uint64_t cntLtcd = 0, cntIcp = 0, cntBtcd = 0, cntAfc = 0;
    std::uint64_t cntFsc = 0, cntSsc = 0, cntTsc = 0, cntVsc = 0;
    std::uint64_t cntLtsd = 0, cntStcd = 0, cntMass = 0, cntScore = 0;
    std::uint64_t cntPreg100 = 0, cntOpen200 = 0, cntServ80 = 0, cntDry = 0, cntCycle = 0;
    std::uint64_t sumLtcd = 0, sumIcp = 0, sumBtcd = 0, sumAfc = 0, sumLtsd = 0, sumStcd = 0;
    std::uint64_t sumPeriodServices = 0, sumWaiting = 0, sumDry = 0, sumCycle = 0;
    Decimal sumMass, sumScore;
};

// A compile's result: the groups in their order (Theaves, Ewes, Total
// Flock; none when no female was analysed), the dissections, and the
// females left out for want of their flock/breed parameters.
struct FertilityAnalysis {
    std::vector<FertilityGroup> groups;
    FertilityDissections dissections;
    std::uint32_t femalesRead = 0;
    std::vector<std::string> warnings;
};

// The analysis taken a female at a time, as she is read: each through the
// engine into her group (a date outside the month buckets is thrown with her
// identity), then finish() works out the groups' and dissections' measures.
class FlockAnalyser {
public:
    explicit FlockAnalyser(const FertilityChoice& choice);
    ~FlockAnalyser();
    FlockAnalyser(const FlockAnalyser&) = delete;
    FlockAnalyser& operator=(const FlockAnalyser&) = delete;

    void add(const FemaleHistory& f, const FemaleParameters& p, const ServiceNames& names);
    FertilityAnalysis finish(WorkerProgress& progress);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The analysis of females already read: each through the engine, into her
// group, then the groups' and dissections' measures. A date outside the
// month buckets ends the procedure.
FertilityAnalysis analyseFlock(const FertilityChoice& choice, std::vector<FemaleHistory>& females,
                               const std::vector<FemaleParameters>& parameters, const ServiceNames& names,
                               WorkerProgress& progress);

// Reads and works out the analysis; nothing is written.
FertilityAnalysis compileFertilityAnalysis(DataContext& ctx, const FertilityChoice& choice, WorkerProgress& progress);

// Replaces the stored analyses of the choice's flock, breed and end date
// with this one in one write scope; its number, or 0 (nothing changed)
// when it holds no group.
std::uint32_t storeFertilityAnalysis(DataContext& ctx, const FertilityChoice& choice, const FertilityAnalysis& a);

// Both: the number stored (0: none), the warnings in `warnings`.
std::uint32_t CompileFertilityAnalysis(DataContext& ctx, const FertilityChoice& choice, WorkerProgress& progress,
                                       std::vector<std::string>* warnings = nullptr);

// Deletes a stored analysis with all its rows in one write scope; false when
// it is no longer on file.
bool deleteFertilityAnalysis(DataContext& ctx, std::uint32_t analysis, std::string_view procedure);

}  // namespace vlk::analyses
