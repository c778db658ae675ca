// PrtServiceRegister without its window: the open or the pregnant females
// that pass the filter block and the window's own rows (the service sire of
// their latest service, their age, latest mass and number of services), each
// with the services and heats of her current lactation (GetLatestServiceDetails)
// and the day counts of her cycle, a row of the window's WRKTAB01 sorted on
// one of sixteen fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::dict::WRK1 {
struct Record;
}

namespace vlk::analyses {

inline constexpr std::string_view kServiceRegister = "PrtServiceRegister";

struct ServiceRegisterOptions {
    common::FilterBlock block;
    bool sire = false;
    std::uint32_t sireNumber = 0;
    std::string sireIdentity;
    std::string sireName;
    bool age = false;
    std::uint16_t minAge = 0, maxAge = 0;   // months
    bool mass = false;
    Decimal minMass = Decimal::fromUnits(0, 1), maxMass = Decimal::fromUnits(0, 1);
    bool services = false;
    std::uint16_t minServices = 0, maxServices = 0;
    std::uint8_t animalGroup = 0;   // 0 open, 1 pregnant
    std::uint8_t sortOrder = 1;     // 1 ascending, 2 descending
    std::uint8_t sortField = 1;     // 1 to 16
    std::string type = "B";         // D, S, B or C
};

// The sort fields offered with the animal group: "Open Animals" without 14,
// 15 and 16, "Pregnant Animals" without 8 and 9.
bool sortFieldOffered(std::uint8_t animalGroup, std::uint8_t sortField);

// The range checks of Compile, in their order, with the entry the focus goes to.
enum class ServiceRangeFocus { MinLactation, MaxAge, MaxMass, MaxServices };
struct ServiceRangeRefusal {
    std::string warning;
    ServiceRangeFocus focus;
};
std::optional<ServiceRangeRefusal> serviceRangeRefusal(const ServiceRegisterOptions& o);
inline constexpr std::string_view AgeRangeWarning = "The Maximum Age cannot be\rSmaller then the Minimum Age.";
inline constexpr std::string_view MassRangeWarning = "The Maximum Mass cannot be\rSmaller then the Minimum Mass.";
inline constexpr std::string_view ServicesRangeWarning =
    "The Maximum Number of Services cannot be\rSmaller then the Minimum Number of Services.";

// The service sire of a service, when his master record is on file.
struct ServiceSire {
    std::uint32_t number = 0;
    std::string identity;
    std::string name;
};
std::optional<ServiceSire> serviceSireOf(DataContext& ctx, std::uint32_t animal);

// A female's current lactation, newest heat first: the heats that count, the
// services (impregnation codes 001 to 006 and 008) with the straws of those
// that use semen, and the particulars of the latest service.
struct LatestService {
    std::uint16_t services = 0;
    std::uint16_t heats = 0;
    Date heatDate;      // of the latest service, else of the latest counted heat
    Date matingDate;    // of the latest service, else the heat date
    std::string impregnation;
    std::uint32_t sire = 0;
    std::string sireIdentity;
    std::string sireName;
    std::string inseminator;
    std::string donor;
    Decimal straws = Decimal::fromUnits(0, 2);
};
LatestService GetLatestServiceDetails(DataContext& ctx, std::uint32_t female, std::uint16_t lactation,
                                      CodeNames& codes);

// The row's sort key: the field's value, "-" and the identity (the identity
// alone for field 1).
std::string serviceSortKey(std::uint8_t sortField, const dict::WRK1::Record& row);

// Empties the window's WRKTAB01 and fills it; the checks are the caller's first.
CompileOutcome compileServiceRegister(DataContext& ctx, const ServiceRegisterOptions& options, Date today,
                                      WorkerProgress& progress);

}  // namespace vlk::analyses
