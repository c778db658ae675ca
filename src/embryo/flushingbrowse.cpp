/*
 * Decides whether an embryo's transfer may be undone, leaves the undoing to ChkFlushingRefInt, and
 * turns a browse tab into a report order. The right is checked first, then the embryo is read and
 * judged as stored, so a refusal comes before anything is changed. A null access skips the check
 * of the right.
 */
#include "embryo/flushingbrowse.h"

#include "embryo/flushingheader.h"
#include "embryo/flushingrefint.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::embryo {

using namespace vlk::dict;

std::optional<std::string> removeRefusal(DataContext& ctx, const ADFLD::Record& embryo)
{
    if (embryo.SDAMNUMB == 0) return std::string(NothingToRemoveText);
    if (reproduction::codeOf(ctx, embryo.EMBPRESMETH) == "F")
        return std::string("Mating information of a Freshly Transfered Embryo cannot be Remove.\r\r"
                           "Use the \"Delete\" button to delete the mating and embryo information\r");
    return std::nullopt;
}

bool removeTransfer(DataContext& ctx, std::uint32_t embryo, AccessControl* access, UserPort& port)
{
    if (access && !requireEntry(*access, port, flushingBrowseRights(), "RemoveEmbBtn")) return false;
    auto e = ctx.access<ADREP04BZ>();
    e->clear();
    e.rec().EMBNUMB = embryo;
    // An embryo that cannot be fetched answers false without a message.
    if (e->fetch(ADFLDZ::EMBNUMBK) != 0) return false;
    const ADFLD::Record stored = e.rec();
    if (const auto refusal = removeRefusal(ctx, stored)) {
        reproduction::tellWarning(port, *refusal);
        return false;
    }
    return ChkFlushingRefInt(ctx, stored.FLUSHNUMB, embryo, RefIntMode::Remove, port) == 0;
}

std::uint8_t flushingReportOrder(int tab)
{
    // Tabs 0 to 3 give orders 1 to 4; a tab outside them, such as -1 or 4, falls back to order 1.
    return tab >= 0 && tab <= 3 ? static_cast<std::uint8_t>(tab + 1) : 1;
}

}  // namespace vlk::embryo
