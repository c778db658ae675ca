/*
 * Gives three selection windows the values they need before they open, and returns plain values
 * rather than table buffers. A failed read ends the procedure, except in the recheck-day lookup,
 * which tells the user and returns nothing. The system-code and semen-header lookups save the
 * state of their table first and put it back on success and failure alike.
 */
#include "common/selection/selectionreads.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"

namespace vlk::common {

using namespace vlk::dict;

std::uint16_t healthActivityCategory(DataContext& ctx, std::string_view category)
{
    auto codes = ctx.access<GDSCDE99>();
    const TableState held = codes->saveState();
    codes.rec().CATEGORY = assignString("AHAC", 4);
    codes.rec().BRDCODE = assignString("000", 3);
    // Characters past the third are cut off, so "ABCD" is looked up as "ABC"; a shorter name is
    // taken whole.
    codes.rec().SYSCODE = assignString(category.substr(0, 3), 3);
    const int rc = codes->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK);
    // Copied out before restoreState, which puts the caller's record back into the buffer this
    // number is read from.
    const std::uint16_t number = codes.rec().SCNUMBER;
    codes->restoreState(held);
    if (rc != 0) {
        ctx.GLOBALREQUEST = Request::None;
        ctx.GLOBALRESPONSE = Response::Cancelled;
        haltOnFailedRead(codes.manager(), "SelHealthActivity", 1, rc, "Unable to Read Animal Health Category record");
    }
    return number;
}

std::optional<std::array<std::uint16_t, 4>> recheckDayOptions(DataContext& ctx, UserPort& port, std::uint16_t flock,
                                                              std::string_view breed)
{
    auto fb = ctx.access<HDHBRB99>();
    fb->clear();
    fb.rec().HRDNUMB = flock;
    fb.rec().BRDCODE = breed;
    if (const int rc = fb->fetch(HDHBBZ::FLKNUMBBRDCODEK); rc != 0) {
        port.message("Unable to Read Flock/Breed Parameters Record (" + std::to_string(flock) + "/" +
                         std::string(clip(breed)) + ")\r" + readErrorText(ctx, rc),
                     "Warning...", Icon::Information, Button::Ok);
        return std::nullopt;
    }
    return std::array<std::uint16_t, 4>{fb.rec().PPRDAYS1, fb.rec().PPRDAYS2, fb.rec().PPRDAYS3, fb.rec().PPRDAYS4};
}

FlaskCanisterHeading flaskCanisterHeading(DataContext& ctx, std::uint32_t sire)
{
    auto master = ctx.access<ZADATA01AZ>();
    master.rec().ANIMNUMB = sire;
    fetchOrHalt(master.manager(), ADAMDZ::ANIMNUMBK, "SelFlaskCanister", 1, "Unable to Read Master Animal record");
    auto header = ctx.access<ADCSS01A>();
    const TableState heldHeader = header->saveState();
    header.rec().ANIMNUMB = sire;
    if (const int rc = header->fetch(ADSSH::ANIMNUMBK); rc != 0) {
        // Restored ahead of the halt as well, since the restore at the end of the function is not
        // reached on this path.
        header->restoreState(heldHeader);
        haltOnFailedRead(header.manager(), "SelFlaskCanister", 2, rc, "Unable to Read Semen Stock Header record");
    }
    // The header's texts and stock go into the heading before its buffer is given back to the
    // caller's record.
    FlaskCanisterHeading heading{std::string(clip(master.rec().IDENNUMB)), std::string(clip(header.rec().STRAWIDEN)),
                                 std::string(clip(header.rec().STRAWCOLOUR)), header.rec().SEMSTOCK};
    header->restoreState(heldHeader);
    return heading;
}

}  // namespace vlk::common
