// The notification registers (PrtNotificationTransactionsRegistered and
// PrtNotificationTransactionsCommercial) without their window: what the
// window opens on, what Print asks and tells, and the marking of what the
// society's forms printed. The rows, their selection and their counts are
// the batch frame's (batch/frame/batchframework.h).
//
// Print prints the rows selected, not yet printed and without a rejection,
// and marks every row it counted: a printed row gets POSTED 1 and its source
// record the state "T" with today's date, a selected row the form did not
// print (one the one-line form refused as it printed) POSTED 2; both leave
// the selection, so that a second Print prints only what was selected since.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/date.h"
#include "runtime/formmember.h"

namespace vlk {
class AccessControl;
class DataContext;
}

namespace vlk::analyses {

// The window's rights: its Compile and Print buttons ("CompBtn", "PrintBtn").
RightsList notificationRegisterRights(std::string_view procedure);

// The notification kinds of the rows, in the order Print handles them.
enum class NotificationKind { Lamb, Cancellation, Transfer };
std::string_view kindCode(NotificationKind kind);   // "LNT", "CNT", "TNT"

// The flock and breed the window opens on: the system parameters' flock when
// it is on file (else the only flock), their breed when the flock keeps it
// and the breed table holds it (else the flock's only membership), with the
// breed's species; compiled at once when both stand.
struct RegisterOpening {
    std::uint16_t flock = 0;
    std::string flockName;
    std::string breed;
    std::string breedName;
    std::string species;
    bool compileAtOnce = false;
};
RegisterOpening registerOpening(DataContext& ctx, std::string_view procedure);

// The breed's name and species from the breed table; blank when it holds none.
struct BreedOfRegister {
    std::string name;
    std::string species;
};
BreedOfRegister breedOfRegister(DataContext& ctx, std::string_view breed);

// The membership the compile reads of a flock and breed (its number and the
// member number its text holds); nullopt when the flock keeps no such breed.
struct Membership {
    std::uint32_t number = 0;
    std::uint32_t member = 0;
};
std::optional<Membership> readMembership(DataContext& ctx, std::uint16_t flock, std::string_view breed);

// The rows of each kind Print would print: selected and not yet printed.
struct PrintCounts {
    std::uint32_t lambs = 0;
    std::uint32_t cancellations = 0;
    std::uint32_t transfers = 0;
    std::uint32_t of(NotificationKind kind) const;
};
PrintCounts countToPrint(DataContext& ctx);
// Why Print prints nothing: an empty list, or nothing selected; nullopt
// when it goes on.
std::optional<std::string> printRefusal(DataContext& ctx, const PrintCounts& counts);

// Whether the society's forms are printed for the breed (by its species'
// list of breeds).
bool formsAvailable(std::string_view breed, std::string_view species);
std::string notAvailableText(NotificationKind kind, std::string_view breed);
// The order of the lamb forms by the list's tab (0 to 5: lamb date,
// identity, action required, cancellation date, dam, sire), and the
// question that confirms it.
std::uint8_t sortOrderOfTab(int tab);
std::string orderQuestion(int tab, bool commercial);
inline constexpr std::string_view LayoutQuestion =
    "Lamb Notifications can be Printed One Line per Animal or One Page per Animal.\r\r    The One Page per "
    "Animal option must be used for Embryo Transfer Lambs!\r";
// The preview closed unprinted: nothing is marked.
std::string cancelledPreviewText(NotificationKind kind);
std::string printedInformation(NotificationKind kind, std::uint32_t printed, std::uint32_t selected);

// After the form printed: the rows of the kind it printed marked as told
// above, their source records (lambings or history transactions) set to
// "T" with `today`, in one write scope; the rows printed. The logged-in user
// must hold the window's "PrintBtn": else nothing is marked and nullopt
// comes back (the user told).
std::optional<std::uint32_t> markPrinted(DataContext& ctx, AccessControl& access, std::string_view procedure,
                                         NotificationKind kind, Date today);

}  // namespace vlk::analyses
