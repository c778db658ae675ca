/*
 * Takes a stored embryo into a surrogate dam: a form is opened on it, its entries are checked, and
 * one write scope stores the result. The form keeps two copies of the record, one that the user
 * edits and one as read, which the save compares with what is stored by then. transferOkChecks
 * belongs before saveTransfer, because accepting the surrogate gives form.heat and a save with
 * heat 0 writes nothing. A save that is refused or meets another user's change sets the heat back
 * to 0, so the surrogate must be accepted again before the next try.
 */
#include "embryo/embryotransfer.h"

#include "common/errorhandler.h"
#include "dictionary/generated/WRKTAB10.h"
#include "dictionary/globals.h"
#include "embryo/embryostock.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::embryo {

using namespace vlk::dict;
using reproduction::codeOf;
using reproduction::tellWarning;

std::optional<std::string> transferRefusal(DataContext& ctx, const ADFLD::Record& embryo)
{
    // Tested before the status: a transferred embryo has also left status "001" and would
    // otherwise be refused with the less exact text about frozen embryos.
    if (embryo.SDAMNUMB != 0) return std::string("The Embryo was already Transfered !");
    if (codeOf(ctx, embryo.EMBSTATUS) != "001") return std::string("Only 'Frozen' Embryo's can be Transfered");
    return std::nullopt;
}

std::optional<TransferForm> openTransferForm(DataContext& ctx, std::uint32_t embryo, UserPort& port)
{
    auto e = ctx.access<ADREP04BZ>();
    e->clear();
    e.rec().EMBNUMB = embryo;
    // An embryo that cannot be fetched gives nullopt without a message, unlike the refusal below.
    if (e->fetch(ADFLDZ::EMBNUMBK) != 0) return std::nullopt;
    if (const auto refusal = transferRefusal(ctx, e.rec())) {
        tellWarning(port, *refusal);
        return std::nullopt;
    }
    return transferFormOn(ctx, e.rec());
}

TransferForm transferFormOn(DataContext& ctx, const ADFLD::Record& stored)
{
    TransferForm form;
    form.rec = stored;
    // Stays untouched while the user edits rec, as the save needs it to recognise a change made by
    // somebody else since the form was opened.
    form.asRead = stored;
    auto h = ctx.access<ADREP04AZ>();
    h->clear();
    h.rec().FLUSHNUMB = form.rec.FLUSHNUMB;
    common::fetchOrHalt(h.manager(), ADFLHZ::FLUSHNUMBK, TransferProcedure, 1,
                        "Unable to Read Embryo Flushing Header record");
    form.header = h.rec();
    form.codes = readTransferCodes(ctx);
    form.counts = countFlushing(ctx, form.header.FLUSHNUMB, form.header.FLUSHDATE);
    return form;
}

EmbryoFocus acceptTransferSurrogate(DataContext& ctx, TransferForm& form, UserPort& port)
{
    return applySurrogateCheck(ctx, form.rec, form.heat, false, port);
}

EmbryoFocus transferOkChecks(DataContext& ctx, TransferForm& form, UserPort& port, Date today)
{
    ADFLD::Record& r = form.rec;
    if (codeOf(ctx, r.EMBPRESMETH) == "F" && codeOf(ctx, r.EMBSTATUS) != "002") {
        tellWarning(port, "If the Preserving Method of an Embryo is\r\"Freshly Transfered\", then the Embryo Status\r"
                          "should be \"002 - Transfered\" as well");
        return EmbryoFocus::Status;
    }
    // A transfer is a transfer into a dam: without her heat accepted nothing
    // could be completed, and the embryo would be lost to the stock.
    if (r.SDAMNUMB == 0) {
        tellWarning(port, requiredText("Surrogate Dam Identity"));
        return EmbryoFocus::SurrogateDam;
    }
    if (r.TRPDATE.isNull()) {
        tellWarning(port, requiredText("Transfer Date"));
        return EmbryoFocus::TransferDate;
    }
    // The first check to name a field ends the run, and that field gets the focus; None at the end
    // means that each check passed.
    if (const EmbryoFocus f = checkTransferDate(r.TRPDATE, form.header.FLUSHDATE, false, port, today);
        f != EmbryoFocus::None)
        return f;
    if (const EmbryoFocus f = checkTransferTime(r.TRPDATE, r.TRPTIME, port, today); f != EmbryoFocus::None) return f;
    // Run again even when the surrogate was accepted on entry, because the record she was checked
    // with may have been edited since.
    if (const EmbryoFocus f = acceptTransferSurrogate(ctx, form, port); f != EmbryoFocus::None) return f;
    // No field was named but no heat was accepted either: the dam gets the focus, since
    // saveTransfer would turn heat 0 away.
    if (form.heat == 0) return EmbryoFocus::SurrogateDam;
    if (const EmbryoFocus f = checkTransferOperator(ctx, r.THOPRNUMB, port); f != EmbryoFocus::None) return f;
    return surrogateOkChecks(ctx, r.SDAMNUMB, form.header.BDAMNUMB, r.TRPDATE, port);
}

int saveTransfer(DataContext& ctx, TransferForm& form, UserPort& port, bool stockRow)
{
    if (form.heat == 0) return ErrorCode::NoRecord;
    // The stamped values go into a copy, so a refused save leaves the user's entries in form.rec
    // as they were typed.
    ADFLD::Record copy = form.rec;
    copy.EMBSTATUS = form.codes.transferred;
    copy.USERNAME = GBL.CURRENTLOGIN;
    copy.USERDATE = Date::today();
    copy.USERTIME = Time::now();
    // Declared outside the scope because the warning is shown after the scope has closed; no write
    // scope stays open while the user reads it.
    std::optional<std::string> refusal;
    {
        WriteScope action(ctx);
        common::haltUnlessStarted(action, ctx, TransferProcedure, 18, "ADREP04B,ADREP04A,ADREP02A");
        auto e = ctx.access<ADREP04B>();
        e->clear();
        e.rec().EMBNUMB = copy.EMBNUMB;
        common::fetchOrHalt(e.manager(), ADFLD::EMBNUMBK, TransferProcedure, 18,
                            "Unable to Update Embryo Flushing Detail record");
        // The embryo as stored now must still be one to transfer: another
        // user's transfer meanwhile has given it its surrogate.
        refusal = transferRefusal(ctx, e.rec());
        if (!refusal) {
            // Only the transfer's fields are the form's: a change another
            // user made to the rest of the embryo meanwhile refuses the
            // transfer, and the form then holds the embryo as stored.
            ADFLD::Record asRead = form.asRead;
            // The buffer takes the whole form record, so fields outside the transfer go back with
            // the values read at opening. The comparison with asRead keeps them from overwriting a
            // newer change.
            e.rec() = copy;
            if (const int rc = ctx.relate<ADREP04B>().updateIfUnchanged(&asRead); rc != 0) {
                // By now asRead holds the record as stored, which is why a local copy was passed:
                // the form gets it for both its records, and the next save compares with that
                // state.
                if (rc == ErrorCode::ChangedByOther) form.rec = form.asRead = asRead;
                form.heat = 0;
                return rc;
            }
            // Must follow the embryo's update, since the recount reads the stored embryos: done
            // earlier, this one would still have no surrogate and be missing from the count.
            recountFlushingHeader(ctx, copy.FLUSHNUMB, TransferProcedure, 19);
            // A refusal here comes after the embryo and the header were updated; it skips the
            // commit below, on which these writes depend.
            refusal = completeSurrogateHeat(ctx, form.heat, copy, form.header, form.codes, copy.Remarks,
                                            TransferProcedure, 20);
        }
        if (!refusal && stockRow) {
            auto w = ctx.access<WRKTAB10>();
            w->clear();
            w.rec().EMBNUMB = copy.EMBNUMB;
            // A list without this embryo is no failure: the transfer is then committed without a
            // row to refresh.
            if (w->fetch(WRKA::EMBNUMBK) == 0) {
                // Emptied first, so that no earlier identity remains in the row when the dam
                // cannot be read.
                w.rec().SDAMIDEN.clear();
                if (const auto dam = reproduction::readAnimal(ctx, copy.SDAMNUMB)) w.rec().SDAMIDEN = dam->IDENNUMB;
                w.rec().TRPDATE = copy.TRPDATE;
                // The row's pregnancy status as a build would give it now,
                // so that the list and its print tell the transfer too.
                w.rec().PREGSTAT = embryoPregnancyStatus(ctx, copy.EMBNUMB, copy.SDAMNUMB);
                // The remarks typed with the transfer show under the list too.
                const bool remarked = !clip(copy.Remarks).empty();
                w.rec().Remark.assign(copy.Remarks);
                // The first argument is the number of characters: 1 gives "R", 0 gives an empty
                // flag.
                w.rec().REMFLAG.assign(remarked ? 1 : 0, 'R');
                common::haltOnFailure(ctx, w->tryUpdate(), TransferProcedure, 22, WRKTAB10_decl.label,
                                      "Unable to Update Work Table record");
            }
        }
        if (!refusal) common::commitOrHalt(action, ctx, TransferProcedure, 21, "ADREP04B,ADREP04A,ADREP02A");
    }
    if (refusal) {
        tellWarning(port, *refusal);
        form.heat = 0;
        return ErrorCode::NoRecord;
    }
    // Both records take what was stored, so a later comparison starts from this save and not from
    // the opening of the form.
    form.rec = copy;
    form.asRead = copy;
    return 0;
}

}  // namespace vlk::embryo
