/*
 * Looks for a reason to refuse a delete, in a fixed order: lactation, later heats, lambing, embryo
 * flushing, then health activities. The first reason found is shown through refuse and ends the
 * search, so the user sees one message at most. ChkMatingRefInt takes the dates from its caller
 * but reads the ewe and the cycle row itself. referencedAsStored runs the same search with the
 * dates of the row as it now stands on file.
 */
#include "reproduction/deletecheck.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GUSER02A.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reproduction {

using namespace vlk::dict;

namespace {

constexpr std::string_view kHeldReference = "\r\rIt cannot be deleted while this reference exists !";

// Shows the reason and gives 3 back, so that a check can refuse with a single return statement.
std::uint8_t refuse(DataContext& ctx, std::string_view text)
{
    ctx.errors().port().message(text, DeleteRefusedCaption, Icon::Exclamation, Button::Ok);
    return 3;
}

// A health activity of `category` recorded for the ewe in the lactation on `date`.
bool activityOn(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation, Date date, std::string_view category,
                std::uint16_t step)
{
    // The three fields primed here lead the key, and the range of 3 keeps the walk to ailments of
    // this ewe, lactation and day. Several ailments may share a day, so the walk goes on until one
    // matches the category or the range ends.
    auto ailments = ctx.access<ADMAHS99>();
    ailments->clear();
    ailments.rec().ANIMNUMB = ewe;
    ailments.rec().LACTNUMB = lactation;
    ailments.rec().AILDATE = date;
    ailments->setRange(ADMEDZ::ANIMLACTNUMBAILDATEK, 3);
    auto activity = ctx.access<GUAHAC99>();
    while (ailments->next() == 0) {
        activity->clear();
        activity.rec().AHNUMBER = ailments.rec().AHNUMBER;
        if (activity->fetch(GUAHAZ::AHNUMBERK) != 0) continue;  // an activity no longer on file
        // The activity holds the category as a code number; it is resolved to its text, which is
        // what callers pass, such as "FER" or "OVA".
        const auto code = common::FindSystemCodeNumber(ctx, activity.rec().AHACODE);
        if (!code.found())
            common::GLOBALERRORHANDLER(ctx, DeleteCheckProcedure, step, 1, code.rc, "GDATA02A",
                                       common::readErrorText(ctx, code.rc),
                                       "Unable to read Animal Health Activity Category record");
        if (clip(code.code) == category) return true;
    }
    return false;
}

}  // namespace

std::uint8_t ChkMatingRefInt(DataContext& ctx, DeleteKind kind, Date heat, Date mating, Date diagnosis,
                             std::uint32_t ewe, std::uint32_t row, std::uint16_t lactation)
{
    // Both context fields are overwritten before anything is read, so a caller that still needs
    // their earlier values must keep them itself.
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::Cancelled;
    auto animal = ctx.access<ZADATA01AZ>();
    animal->clear();
    animal.rec().ANIMNUMB = ewe;
    common::fetchOrHalt(animal.manager(), ADAMDZ::ANIMNUMBK, DeleteCheckProcedure, 1,
                        "Unable to Read Master Animal record");
    auto rows = ctx.access<ADOEST99>();
    rows->clear();
    rows.rec().OESNUMB = row;
    common::fetchOrHalt(rows.manager(), ADOESZ::OESNUMBK, DeleteCheckProcedure, 2,
                        "Unable to Read Reproduction record");
    // A copy, because the same record buffer is cleared and refilled by the search for later heats
    // below.
    const ADOES::Record target = rows.rec();

    if (target.LACTNUMB != animal.rec().LACTNUMB)
        return refuse(ctx, "Reproduction records not applicable to\rthe current lactation cannot be deleted !");

    // A later heat of the lactation, or one on the same day at a later time.
    rows->clear();
    rows.rec().ANIMNUMB = target.ANIMNUMB;
    rows.rec().LACTNUMB = target.LACTNUMB;
    rows->setRange(ADOESZ::ANIMLACTNUMBOESDATETIME2DK, 2);
    // With the newest row of the lactation first, one row is enough. If the target is 10 March
    // 08:00 and the first row is 10 March 14:00, the delete is refused; if the first row is the
    // target itself, neither comparison holds and the search goes on.
    while (rows->next() == 0) {
        const ADOES::Record& r = rows.rec();
        if (r.OESDATE > target.OESDATE || (r.OESDATE == target.OESDATE && r.OESTIME > target.OESTIME))
            return refuse(ctx,
                          "There is Reproduction records that follow\rthe record being highlighted for "
                          "deletion...\r\rThe older record can therefore not be deleted !");
        break;  // newest first: the first row decides
    }

    auto lambing = ctx.access<ADCALF99>();
    lambing->clear();
    lambing.rec().OESNUMB = row;
    if (lambing->fetch(ADREPZ::OESNUMBK) == 0)
        return refuse(ctx, std::string("There is already a Lambing record that\ris associated with this mating "
                                       "record...") + std::string(kHeldReference));

    // An EMBNUMB of 0 means there is no embryo to look up. Deleting a diagnosis leaves the
    // transfer in place, so that kind skips this check.
    if (kind != DeleteKind::Diagnosis && target.EMBNUMB != 0) {
        auto embryo = ctx.access<ADREP04BZ>();
        embryo->clear();
        embryo.rec().EMBNUMB = target.EMBNUMB;
        if (embryo->fetch(ADFLDZ::EMBNUMBK) == 0)
            return refuse(ctx, std::string("This Embryo Transfer is associated with\ran Embryo Flushing Statistics "
                                           "record...") + std::string(kHeldReference));
    }
    // The kinds widen from diagnosis to heat. A diagnosis delete looks at the diagnosis date
    // alone, a mating delete adds the mating date, and a heat delete adds the heat date as well,
    // as the whole row goes with it. A null date has no activity to match and is skipped.
    if (kind != DeleteKind::Diagnosis && !mating.isNull() && activityOn(ctx, ewe, lactation, mating, "FER", 3))
        return refuse(ctx, std::string("There is a Animal Health Activity with Fertility\rStatistics associated "
                                       "with this Mating record...") + std::string(kHeldReference));
    if (kind == DeleteKind::Heat && !heat.isNull() && activityOn(ctx, ewe, lactation, heat, "FER", 4))
        return refuse(ctx, std::string("There is a Animal Health Activity with Fertility\rStatistics associated "
                                       "with this Heat record...") + std::string(kHeldReference));
    if (!diagnosis.isNull() && activityOn(ctx, ewe, lactation, diagnosis, "OVA", 5))
        return refuse(ctx, std::string("There is a Animal Health Activity with Ovary\rStatistics associated with "
                                       "this Mating record...") + std::string(kHeldReference));
    return 0;
}

bool referencedAsStored(DataContext& ctx, DeleteKind kind, std::uint32_t number)
{
    // Row, ewe, dates and lactation all come from the stored record, so a mating or diagnosis date
    // entered by another station after the first check is searched too. A refusal is recognised by
    // the value 3.
    auto rows = ctx.access<ADOEST99>();
    rows->clear();
    rows.rec().OESNUMB = number;
    common::fetchOrHalt(rows.manager(), ADOESZ::OESNUMBK, DeleteCheckProcedure, 2,
                        "Unable to Read Reproduction record");
    const ADOES::Record r = rows.rec();
    return ChkMatingRefInt(ctx, kind, r.OESDATE, r.MATDATE, r.PDDATE, r.ANIMNUMB, r.OESNUMB, r.LACTNUMB) == 3;
}

}  // namespace vlk::reproduction
