// What the breed society's paper notifications share (lambs, cancellations,
// transfers): the breeder's particulars and language read from the flock,
// and the walk over one kind of notification rows of the caller's work
// table, each printed row marked as it goes into the preview.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/pagedocument.h"
#include "runtime/tabledecl.h"

namespace vlk {
class DataContext;
}

namespace vlk::reports {

class HandDrivenRun;
class ReportVariables;

// What the callers of every form pass, by name.
struct NotificationRequest {
    std::uint8_t copies = 1;   // 0 and 1 print one
    std::uint16_t flock = 0;
    std::uint32_t membership = 0;   // the flock's breed membership: the callers pass it, the forms need it not
    std::uint32_t member = 0;       // the breeder's membership number of the registry
    std::uint32_t selected = 0;     // the progress bar's end
    std::string breed;
};

struct NotificationFrame {
    bool afrikaans = false;   // the breeder's language is "002"
    std::string breedName;    // the page header's first line
    std::string breeder;      // title, initials and surname
    std::string membership;   // the member number in seven digits
    std::string source;       // "PRX: " and the program's version
    std::string address;      // the flock's postal address
};

// A text of the forms in both languages, printed as the variable `name` holds it.
struct Wording {
    const char* name;
    const char* english;
    const char* afrikaans;
};
void sayInLanguage(ReportVariables& vars, std::span<const Wording> words, bool afrikaans);

// The forms' Arial in the size and weight a control asks.
FontSpec formFont(double points, bool bold = false, bool underline = false);

// Reads the flock (step 1), its breeder's language (step 2, failing with
// `languageMessage`) and the breed (step 3); a miss ends the procedure.
NotificationFrame readNotificationFrame(DataContext& ctx, std::string_view procedure, std::uint16_t flock,
                                        std::string_view breed, std::uint32_t member,
                                        std::string_view languageMessage);

// What printing a row gave: empty when it printed, else why the form
// refuses it (the text the row keeps, so that no later run prints it).
using PrintRow = std::function<std::string(const dict::WRK2::Record& row)>;

// Walks the rows of `kind` along `key` (whose first component is the kind)
// in one scope that writes only the work tables, and commits it before the
// preview opens. A row not selected, or carrying a rejection, is skipped; a
// printed row is marked 1 (a failed write ends the procedure at step 5 with
// `markMessage`), a refused one 0 with its reason (step 8). The marks are
// not read, so a second run over the same rows prints and marks them again.
// A cancelled run leaves every mark as it was.
void printNotificationRows(HandDrivenRun& run, std::string_view procedure, std::string_view kind, KeyId key,
                           const PrintRow& print, std::string_view markMessage);

}  // namespace vlk::reports
