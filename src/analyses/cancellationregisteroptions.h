// PrtCancellationRegister without its window: every animal that left the
// flock in a period (a row of the window's WRKTAB01 each), restricted to a
// flock, a breed, the buyer of the animals sold and a choice of cancellation
// codes, with the mortality and culling reasons of the period counted in
// WRKTAB02, for the cancellation register of reports/registers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"
#include "reports/registers/cancellationregister.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kCancellationRegister = "PrtCancellationRegister";
inline constexpr std::string_view NoMortalitiesText = "There is not any Mortalities that Qualify";
inline constexpr std::string_view BuyerWithoutSaleQuestion =
    "A Buyer Filter was Selected but Cancellation Code 012 or 015 was not selected\r\r\t\tContinue to Compile and "
    "Print?";

struct CancellationRegisterOptions {
    common::FilterBlock block;    // the flock and breed rows
    bool buyer = false;           // the buyer of the animals sold ("012", "015")
    std::uint32_t buyerNumber = 0;
    std::string buyerCode;
    std::string buyerName;
    bool selectedCodes = false;   // only the codes ticked in the window's WRKTAB09
    reports::RegisterSections sections = reports::RegisterSections::Both;
    Date first, last;
};

// Whether the history transaction of the animal's out date carries the
// cancellation code `code` and names the buyer among its buyers.
bool CheckAnimalBuyer(DataContext& ctx, std::uint32_t animal, std::uint16_t code, Date out, std::uint32_t buyer);

// A ticked buyer row must name a buyer: with none chosen (the code left
// empty, or its lookup left unchosen with the typed code still shown) a
// compile would leave out every animal sold. The refusal naming the entry by
// what it shows (`shown`), else nullopt.
std::optional<std::string> unchosenBuyerRefusal(const CancellationRegisterOptions& o, std::string_view shown);

// The question asked before a compile with the buyer filter, when neither
// "012" nor "015" is ticked among the cancellation codes (whatever the
// cancellation filter); nullopt when none is asked.
std::optional<std::string> buyerQuestion(DataContext& ctx, const CancellationRegisterOptions& o);

// "The Animal: ... is without a Culling Reason" is kept as a warning, a line
// per reason record without one.
CompileOutcome compileCancellationRegister(DataContext& ctx, const CancellationRegisterOptions& o,
                                           WorkerProgress& progress);

reports::CancellationRegisterRequest cancellationRegisterRequest(const CancellationRegisterOptions& o);

}  // namespace vlk::analyses
