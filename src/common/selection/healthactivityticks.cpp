/*
 * Builds a tick-list in work table 9 and later turns its ticked rows into a queue. The fill
 * inserts every row with SELECTED at 0 inside one transaction; queueing reads back the rows where
 * it has become 1, so it only makes sense after a fill. Both clear GQU.AHACT first, and the work
 * table is the only link between them.
 */
#include "common/selection/healthactivityticks.h"

#include <cstdint>

#include "common/calcsupport.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/writescope.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

constexpr std::string_view kHealthActivityProcedure = "SelMultipleHealthActivity";

bool offered(std::string_view unit, std::string_view repeatUnits)
{
    // The length test keeps a blank unit out, because searching for an empty text always succeeds.
    // The bar is refused because it would be found as the list's separator. With "|S|D|", "D"
    // passes, while "M" and "SD" do not.
    const std::string_view letter = trimmed(unit);
    return letter.size() == 1 && letter != "|" && repeatUnits.find(letter) != std::string_view::npos;
}

// The system code with the given number: the read's code, NoRecord for 0.
int systemCode(DataContext& ctx, std::uint16_t number, GDSCDA::Record& out)
{
    // Number 0 is answered without a read, and `out` is written only on success, so a caller's
    // record keeps its initial values otherwise.
    if (number == 0) return ErrorCode::NoRecord;
    auto c = ctx.access<GDSCDE01>();
    c->clear();
    c.rec().SCNUMBER = number;
    const int rc = c->fetch(GDSCDA::SCNUMBERK);
    if (rc == 0) out = c.rec();
    return rc;
}

}  // namespace

void fillHealthActivityRows(DataContext& ctx, std::string_view category, std::string_view repeatUnits)
{
    const std::string cat(clip(category));
    // "FUP" is handled as a request for all categories and is never looked up as a code itself.
    const bool everyCategory = cat == "FUP";
    GQU.AHACT.clear();
    EMPTYWORKTABLE09(ctx, kHealthActivityProcedure);

    auto activities = ctx.access<GUAHAC99>();
    activities->clear();
    if (everyCategory) {
        activities->setOrder(GUAHAZ::AHACODEACTCODEK);
    } else {
        auto c = ctx.access<GDSCDE99>();
        c->clear();
        c.rec().CATEGORY = "AHAC";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = assignString(cat, 3);
        fetchOrHalt(c.manager(), GDSCDZ::CATEGORYBREEDSYSCODEK, kHealthActivityProcedure, 5,
                    "Unable to Read Animal Health Activity record");
        // Activities refer to their category by number, so the code has to be read before the
        // range can be set. The key then yields that category's activities by activity code.
        activities.rec().AHACODE = c.rec().SCNUMBER;
        activities->setRange(GUAHAZ::AHACODEACTCODEK, 1);
    }

    WriteScope tx(ctx.db(), Writes::WorkOnly);
    haltUnlessStarted(tx, ctx, kHealthActivityProcedure, 2, "WRKTAB09");
    auto row = ctx.access<WRK09TAB>();
    while (activities->next() == 0) {
        const auto a = activities.rec();
        if (!offered(a.REPUNITS, repeatUnits)) continue;
        // Clearing per row matters because some fields are set conditionally: GROUPDESC only under
        // "FUP", SCDESCRIP only when a treatment group is found. Without it they could carry over
        // from the row before.
        row->clear();
        auto& r = row.rec();
        r.INTNUMB = a.AHNUMBER;
        r.ACTCODE = a.ACTCODE;
        r.ACTDESC = a.ACTDESC;
        if (everyCategory) {
            GDSCDA::Record own;
            if (const int rc = systemCode(ctx, a.AHACODE, own); rc != 0)
                haltOnFailedRead(ctx.access<GDSCDE01>().manager(), kHealthActivityProcedure, 3, rc,
                                 "Unable to Read Health Category System Code record");
            r.GROUPCODE = assignString(clip(own.SYSCODE), 8);
            // Category "FER" with activity "A1" gives group code "FER" and description "FER - A1".
            r.GROUPDESC = assignString(std::string(clip(own.SYSCODE)) + " - " + std::string(clip(a.ACTCODE)), 68);
        } else {
            r.GROUPCODE = assignString(cat, 8);
        }
        GDSCDA::Record treatment;
        // A treatment group is optional: when it is 0 or not found the description stays empty,
        // whereas a missing category above halts.
        if (systemCode(ctx, a.TREATGROUP, treatment) == 0) r.SCDESCRIP = treatment.SCDESCRIP;
        r.SPECIES = a.SPECIES;
        r.REPUNITS = a.REPUNITS;
        r.REPINTER = a.REPINTER;
        r.NOREPEATS = a.NOREPEATS;
        r.SELECTED = 0;
        // The position passed on, 4 or 6, tells the error handler which kind of fill was running.
        if (const int rc = row->tryInsert(); rc != 0)
            GLOBALERRORHANDLER(ctx, kHealthActivityProcedure, everyCategory ? 4 : 6, 1, rc, "WRKTAB09",
                               calcsupport::writeErrorText(), "Unable to Add Work Table record");
    }
    commitOrHalt(tx, ctx, kHealthActivityProcedure, 2, "WRKTAB09");
}

void queueHealthActivities(DataContext& ctx)
{
    // Cleared first, so calling this again replaces the queue instead of doubling it.
    GQU.AHACT.clear();
    auto rows = ctx.access<WRK09TAB>();
    rows->clear();
    rows.rec().SELECTED = 1;
    rows->setRange(WRK9Z::SELECTEDK, 1);
    while (rows->next() == 0) {
        AhActRow entry;
        entry.AHNUMBER = rows.rec().INTNUMB;
        GQU.AHACT.push_back(entry);
    }
}

std::string healthActivityCaption(std::string_view category)
{
    // Trailing blanks are dropped before comparing; every code not named below, "FUP" included,
    // gets the general caption.
    const std::string_view cat = clip(category);
    if (cat == "FER") return "Select Multiple Fertility Health Activity records";
    if (cat == "INO") return "Select Multiple Inoculation Health Activity records";
    if (cat == "MNG") return "Select Multiple Management Health Activity records";
    if (cat == "EDC") return "Select Multiple Endocrine System Health Activity records";
    return "Select Multiple Animal Health Activity records";
}

}  // namespace vlk::common
