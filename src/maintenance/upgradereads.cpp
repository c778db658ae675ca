/*
 * Serves the upgrade steps with reads they would otherwise repeat record by record. A pass hands
 * each row's chosen fields to a callback, and a table that fails to read goes to the error
 * handler. System codes are read on demand and cached, while the lambing records are gathered into
 * a map in a single pass.
 */
#include "maintenance/upgradereads.h"

#include <vector>

#include "common/errorhandler.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "maintenance/versionupgrade.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"

namespace vlk::maintenance {

using namespace vlk::dict;

void scanOrHalt(DataContext& ctx, const TableDecl& decl, std::initializer_list<FieldId> fields,
                std::uint16_t position, const std::function<void(const ScanRow&)>& each)
{
    const std::vector<FieldId> asked(fields);
    if (const int rc = scanTable(ctx, decl, asked, each); rc != 0)
        common::GLOBALERRORHANDLER(ctx, UpgradeProcedure, position, 1, rc, decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Read " + std::string(decl.label));
}

const std::string* SystemCodes::operator()(std::uint16_t number)
{
    auto it = codes_.find(number);
    if (it == codes_.end()) {
        auto code = ctx_.access<GDATA02A>();
        code->clear();
        code.rec().SCNUMBER = number;
        // A number without a record is cached too, as an empty optional, so asking again costs no
        // second read.
        std::optional<std::string> found;
        if (code->fetch(GDSCD::SCNUMBERK) == 0) found = std::string(clip(code.rec().SYSCODE));
        it = codes_.emplace(number, std::move(found)).first;
    }
    // The pointer survives later lookups, since an unordered_map keeps its elements in place when
    // it grows; it lasts as long as this object.
    return it->second ? &*it->second : nullptr;
}

const OwnLambing* OwnLambings::of(std::uint32_t progeny) const
{
    const auto it = byProgeny.find(progeny);
    return it == byProgeny.end() ? nullptr : &it->second;
}

OwnLambings readOwnLambings(DataContext& ctx, std::uint16_t position)
{
    OwnLambings lambings;
    // The progeny key holds equal numbers in the order they were added, as
    // the pass reads them: the first one read is the one a read by key finds.
    scanOrHalt(ctx, ADREP01A_decl, {ADREP::PROGNUMB, ADREP::PROGBORN, ADREP::IMPREGNATION}, position,
               [&](const ScanRow& r) {
                   // The integers are indexed by place in the field list above: 0 is PROGNUMB, 1
                   // PROGBORN, 2 IMPREGNATION.
                   const auto progeny = static_cast<std::uint32_t>(r.integer(0));
                   if (progeny == 0) return;
                   lambings.byProgeny.emplace(progeny, OwnLambing{static_cast<std::uint16_t>(r.integer(1)),
                                                                  static_cast<std::uint16_t>(r.integer(2))});
               });
    return lambings;
}

}  // namespace vlk::maintenance
