// The PD results plus matings batch without its window: a pregnancy
// diagnosis for many ewes at once together with the mating it confirms, the
// mating worked out from the diagnosis date and the days the vet gives each
// ewe in lamb. Its list, filter, typed-in ewes and posting are the mating
// batch's; its own are the particulars, the diagnosis date check before the
// mating checks, and what posting writes beside the mating.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/repro/matingbatch.h"

namespace vlk::batch {

inline constexpr std::string_view PDMatingProcedure = "BatchUpdatePDMatings";

// A code of the particulars as the window shows it.
struct ShownCode {
    std::string code;
    std::uint16_t number = 0;
    std::string description;
};

struct PDMatingParticulars {
    bool pregnant = true;  // the PD Result box
    Date pdDate;
    std::uint16_t daysInLamb = 0;
    std::uint16_t inspector = 0;  // the PD inspector's operator number
    // The mating, its codes, sire and remarks; no straws are taken.
    MatingParticulars mating;
};

// The window's control list, "Access|PostBtn".
const RightsList& pdMatingBatchRights();

// The codes a batch opens with and returns to after each posting:
// impregnation "001", heat observation "001", uterus "999" and sire
// recommendation "001", in that order, each with its number and description.
std::vector<ShownCode> pdMatingDefaultCodes(DataContext& ctx);
// The particulars as they open and after each posting: pregnant, the
// default codes, nothing else.
void resetPDParticulars(DataContext& ctx, PDMatingParticulars& p);

// The mating a diagnosis implies, once its date, the days in lamb and the
// impregnation are set: the days before the diagnosis at 06:00, its heat on
// it for natural service, else the day before at 18:00.
void deriveMating(PDMatingParticulars& p);
// The diagnosis date accepted: blank keeps the focus without a message (an
// empty text), a date after today is refused; otherwise the mating follows.
std::optional<std::string> acceptPDDate(PDMatingParticulars& p, Date today);
// The impregnation code accepted: only "001", "003", "006" and "008"; the mating follows.
std::optional<std::string> acceptPDImpregnation(PDMatingParticulars& p);
// The PD inspector's responsibility for pregnancy determination.
std::optional<std::string> inspectorRefusal(DataContext& ctx, std::uint16_t inspector);

// A ewe whose latest diagnosis of the lactation is on the batch's date or
// later: the text she is refused with.
std::optional<std::string> pdDateRejection(DataContext& ctx, const PDMatingParticulars& p,
                                           const dict::ADAMD::Record& ewe);

// Every selected row posted or rejected in one write scope: the diagnosis
// with the mating on her heat/mating row, the ewe pregnant with her expected
// lambing date as the PD Result box says, her row showing it. The
// particulars return to their defaults afterwards.
PostingResult postPDMatings(DataContext& ctx, PDMatingParticulars& p, std::string_view login,
                            std::vector<std::string>& notices);
// Post as the user presses it (postAsAsked), the pass through `run`.
BatchPost postPDMatingBatch(DataContext& ctx, AccessControl& access, PDMatingParticulars& p,
                            std::string_view login, const PassRunner& run = {});

}  // namespace vlk::batch
