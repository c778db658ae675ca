/*
 * Decides whether an embryo's transfer into a dam may be undone, and undoes it. ChkFlushingRefInt
 * leads: it checks the stored embryo, asks the user, and for a removal opens a write scope, reads
 * the embryo again and repeats the check. transferUndoRefusal holds the rules and refusedUndo
 * shows their text. clearTransferMating then clears the mating and the dam's pregnancy, after
 * which the embryo goes back to frozen and the header is recounted, all in one commit.
 */
#include "embryo/flushingrefint.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/globals.h"
#include "embryo/flushingcounts.h"
#include "reproduction/reproductioncycle.h"
#include "reproduction/semenstock.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::embryo {

using namespace vlk::dict;
using reproduction::codeOf;

namespace {

constexpr std::string_view kRefusalCaption = "Referential Integrity Deletion Error...";

std::optional<ADOES::Record> matingOfEmbryo(DataContext& ctx, std::uint32_t embryo)
{
    // The embryo's number on a heat record is the link between the embryo and the mating its
    // transfer made.
    auto m = ctx.access<ADOEST99>();
    m->clear();
    m.rec().EMBNUMB = embryo;
    if (m->fetch(ADOESZ::EMBNUMBK) != 0) return std::nullopt;
    return m.rec();
}

// A health activity of the animal's lactation on `day` whose category is `category`.
bool healthActivityOn(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, Date day,
                      std::string_view category)
{
    // A mating without this date, for instance one with no diagnosis yet, can't have an activity
    // tied to it.
    if (day.isNull()) return false;
    auto a = ctx.access<ADMAHS99>();
    auto definition = ctx.access<GUSER02A>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    a.rec().LACTNUMB = lactation;
    a.rec().AILDATE = day;
    // All three fields are fixed, so the loop sees just this animal's activities of that lactation
    // and day. The category isn't on the activity itself and is looked up through its definition;
    // an activity without one is passed over.
    a->setRange(ADMEDZ::ANIMLACTNUMBAILDATEK, 3);
    while (a->next() == 0) {
        definition->clear();
        definition.rec().AHNUMBER = a.rec().AHNUMBER;
        if (definition->fetch(GUAHA::AHNUMBERK) != 0) continue;
        if (codeOf(ctx, definition.rec().AHACODE) == category) return true;
    }
    return false;
}

}  // namespace

// True means the refusal has already been shown, so a caller simply stops without a message of its
// own.
bool refusedUndo(DataContext& ctx, const ADFLD::Record& embryo, UserPort& port)
{
    const auto refusal = transferUndoRefusal(ctx, embryo);
    if (refusal) port.message(*refusal, kRefusalCaption, Icon::Exclamation, Button::Ok);
    return refusal.has_value();
}

std::optional<std::string> transferUndoRefusal(DataContext& ctx, const ADFLD::Record& embryo)
{
    // An embryo that isn't in a dam has no transfer to undo, so nothing stands in the way.
    if (embryo.SDAMNUMB == 0) return std::nullopt;
    const auto dam = reproduction::readAnimal(ctx, embryo.SDAMNUMB);
    const auto mating = matingOfEmbryo(ctx, embryo.EMBNUMB);
    if (!dam || !mating) return std::nullopt;
    const std::uint16_t lactation = dam->LACTNUMB;
    // Once the dam has entered a later lactation the transfer belongs to her history and stays.
    if (mating->LACTNUMB != lactation)
        return "Reproduction records not applicable to\rthe current lactation cannot be deleted !";

    auto heats = ctx.access<ADOEST99>();
    heats->clear();
    heats.rec().ANIMNUMB = embryo.SDAMNUMB;
    heats.rec().LACTNUMB = lactation;
    // The heats come newest first, so one row settles it. With the transfer's heat on 3 May 10:00,
    // a newest heat on 20 May refuses; if the newest is the transfer's own, date and time are
    // equal and the loop ends without a refusal.
    heats->setRange(ADOESZ::ANIMLACTNUMBOESDATETIME2DK, 2);
    while (heats->next() == 0) {
        const ADOES::Record& h = heats.rec();
        if (h.OESDATE > mating->OESDATE || (h.OESDATE == mating->OESDATE && h.OESTIME > mating->OESTIME))
            return "There is Reproduction records that follow\rthe record being highlighted for deletion...\r\r"
                   "The older record can therefore not be deleted !";
        break;  // the newest heat is no later: none is
    }

    auto lambings = ctx.access<ADCALF99>();
    lambings->clear();
    // The lambing is found through the heat record's number, so it counts against this mating and
    // not against others of the same dam.
    lambings.rec().OESNUMB = mating->OESNUMB;
    if (lambings->fetch(ADREPZ::OESNUMBK) == 0)
        return "There is already a Lambing record that\ris associated with this mating record...\r\r"
               "It cannot be deleted while this reference exists !";
    // Activities carry no mating number here and are matched by day: fertility ones on the mating
    // date, ovary ones below on PDDATE.
    if (healthActivityOn(ctx, embryo.SDAMNUMB, lactation, mating->MATDATE, "FER"))
        return "There is a Animal Health Activity with Fertility\rStatistics associated with this mating record...\r\r"
               "It cannot be deleted while this reference exists !";
    if (healthActivityOn(ctx, embryo.SDAMNUMB, lactation, mating->PDDATE, "OVA"))
        return "There is a Animal Health Activity with Ovary\rStatistics associated with this mating record...\r\r"
               "It cannot be deleted while this reference exists !";
    return std::nullopt;
}

void clearTransferMating(DataContext& ctx, const ADFLD::Record& embryo, std::string_view procedure)
{
    // The dam's number is still needed here and for her pregnancy below, so this must run before
    // the embryo's SDAMNUMB is emptied. The caller supplies the write scope and the commit.
    if (embryo.SDAMNUMB == 0) return;
    auto row = ctx.access<ADREP02A>();
    row->clear();
    row.rec().EMBNUMB = embryo.EMBNUMB;
    row->setRange(ADOES::EMBNUMBK, 1);
    const std::uint16_t transfer = reproduction::codeNumberOf(ctx, "IMPC", "004");
    while (row->next() == 0) {
        // The transfer the sire's semen stock counted goes with its mating.
        if (row.rec().IMPREGNATION == transfer && !row.rec().MATDATE.isNull())
            reproduction::countEmbryoTransfer(ctx, row.rec().SIRENUMB, procedure, true);
        // Must follow the stock count above, which reads the sire, the code and the mating date
        // from this row.
        reproduction::clearMating(row.rec());
        common::haltOnFailure(ctx, row->tryUpdate(), procedure, 11, ADREP02A_decl.label,
                              "Unable to Update Mating record");
        // The range is set anew after each update and starts from the beginning, so the loop ends
        // only when no row carries the embryo's number any more. It relies on clearMating removing
        // that number.
        row->clear();
        row.rec().EMBNUMB = embryo.EMBNUMB;
        row->setRange(ADOES::EMBNUMBK, 1);
    }

    auto dam = ctx.access<ADATA01A>();
    dam->clear();
    dam.rec().ANIMNUMB = embryo.SDAMNUMB;
    // A dam no longer on file or not marked pregnant needs no update.
    if (dam->fetch(ADAMD::ANIMNUMBK) != 0 || dam.rec().PREGSTATUS == 0) return;
    reproduction::clearPregnancy(dam.rec());
    common::haltOnFailure(ctx, dam->tryUpdate(), procedure, 12, ADATA01A_decl.label,
                          "Unable to Update Master Animal record");
}

// Returns 3 when the caller must stop and 0 when it may go on.
std::uint8_t ChkFlushingRefInt(DataContext& ctx, std::uint32_t flushing, std::uint32_t embryo, RefIntMode mode,
                               UserPort& port)
{
    // This first read and the question come before the scope is opened, so no write scope waits
    // for the user's answer.
    auto stored = ctx.access<ADREP04BZ>();
    stored->clear();
    stored.rec().EMBNUMB = embryo;
    common::fetchOrHalt(stored.manager(), ADFLDZ::EMBNUMBK, RefIntProcedure, 2,
                        "Unable to Read Flushing Detail record");
    const ADFLD::Record asRead = stored.rec();
    if (refusedUndo(ctx, asRead, port)) return 3;
    if (port.message("Are you sure that you want to delete the highlighted record?", "Confirm Delete",
                     Icon::Question, Button::Yes | Button::No, Button::No) != Button::Yes)
        return 3;
    // For a deletion this is a check and a question; no record has been changed when 0 is
    // returned.
    if (mode == RefIntMode::Delete) return 0;

    WriteScope action(ctx);
    common::haltUnlessStarted(action, ctx, RefIntProcedure, 8, "ADATA01A,ADREP02A,ADREP04B");
    auto e = ctx.access<ADREP04B>();
    e->clear();
    e.rec().EMBNUMB = embryo;
    // Read again in the scope: what another user did meanwhile is what is
    // undone, or what keeps the transfer. The refusal is told once the scope
    // has ended.
    if (const int rc = e->fetch(ADFLD::EMBNUMBK); rc == ErrorCode::NoRecord) {
        reproduction::tellWarning(port, EmbryoDeletedMeanwhileText);
        return 3;
    } else if (rc != 0) {
        common::GLOBALERRORHANDLER(ctx, RefIntProcedure, 2, 1, rc, ADREP04B_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Read Flushing Detail record");
    }
    // Another user may have removed the transfer while the question was open. Going on would stamp
    // and recount for nothing.
    if (e.rec().SDAMNUMB == 0) {
        reproduction::tellWarning(port, NothingToRemoveText);
        return 3;
    }
    if (refusedUndo(ctx, e.rec(), port)) return 3;
    // Comes before the fields are emptied below, as it finds the dam through the embryo's
    // SDAMNUMB.
    clearTransferMating(ctx, e.rec(), RefIntProcedure);
    const std::uint16_t frozen = reproduction::codeNumberOf(ctx, "EMSC", "001");
    // Without the code number the embryo would be stored with status 0, so the removal halts
    // before the embryo is updated.
    if (frozen == 0)
        common::GLOBALERRORHANDLER(ctx, RefIntProcedure, 14, 1, ErrorCode::NoRecord, "GDATA02A",
                                   common::readErrorText(ctx, ErrorCode::NoRecord),
                                   "Unable to Read Embryo Status System code record");
    ADFLD::Record& r = e.rec();
    // The status and every field describing the transfer change together, so a frozen embryo keeps
    // no dam, date or operator from it.
    r.EMBSTATUS = frozen;
    r.SDAMNUMB = 0;
    r.SYNCPERIOD = 0;
    r.TRPDATE = Date();
    r.TRPTIME = Time();
    r.THOPRNUMB = 0;
    r.CLSTATUS.clear();
    r.TRPSTATUS.clear();
    r.Remarks.clear();
    r.USERNAME = GBL.CURRENTLOGIN;
    r.USERDATE = Date::today();
    r.USERTIME = Time::now();
    common::haltOnFailure(ctx, e->tryUpdate(), RefIntProcedure, 13, ADREP04B_decl.label,
                          "Unable to Update Embryo Detail record");
    // Follows the embryo's update and shares its scope, so the header's counts and the embryo are
    // committed together or not at all.
    recountFlushingHeader(ctx, flushing, RefIntProcedure, 16);
    common::commitOrHalt(action, ctx, RefIntProcedure, 15, "ADATA01A,ADREP02A,ADREP04B,ADREP04A");
    return 0;
}

}  // namespace vlk::embryo
