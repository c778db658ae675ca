/*
 * Describes the supplier record form to the form kit and works out the average price and the
 * availability code. The member joins two sets of rights, the browse's standard ones and the
 * form's own, which meet through the control names. Its record check borrows the sire test and the
 * user stamp of the semen stock. The availability lookup normalises what was typed first, so
 * callers may pass raw text.
 */
#include "batch/groups/semensuppliers.h"

#include "batch/groups/semenstock.h"
#include "common/animalparent.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/globals.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"

namespace vlk::batch {

using namespace vlk::dict;

FormMember semenSupplierMember()
{
    FormMember m;
    m.table = &ADCSS02A_decl;
    m.parent = common::animalParent(*m.table);
    m.procedure = std::string(SemenSuppliersFormProcedure);
    m.rights = standardRights(std::string(SemenSuppliersBrowseProcedure));
    // The purchase and price figures are the form's own rights', whoever saves.
    m.fieldRights = semenSupplierFormRights();
    // These names tie the fields to the entries of semenSupplierFormRights, so a name changed here
    // must be changed there too.
    m.guardedFields = {{ADSSA::TOTSEMPURCH, "SemPurch"},
                       {ADSSA::TOTSEMOUTSTD, "SemenOut"},
                       {ADSSA::TOTSEMCOST, "SemCost"},
                       {ADSSA::CURSEMPRICE, "SemPrice"}};
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    m.recordCheck = [](DataContext& ctx, void* record) -> std::optional<RecordRefusal> {
        auto& s = *static_cast<ADSSA::Record*>(record);
        if (auto refusal = semenSireRefusal(ctx, s.ANIMNUMB)) return RecordRefusal{ADSSA::ANIMNUMB, *refusal};
        if (s.SEMAVAIL == 0) return RecordRefusal{ADSSA::SEMAVAIL};
        // Stamped last, so a refused record keeps the user, date and time it came with.
        stampSemenRecord(s);
        return std::nullopt;
    };
    return m;
}

RightsList semenSupplierFormRights()
{
    RightsList r;
    r.window = std::string(SemenSuppliersFormProcedure);
    r.controlList = paddedControlList({"Access", "SemPurch", "SemenOut", "SemCost", "SemPrice"});
    r.refused = RefusedControl::Disable;
    r.entries = KitEntries{"", "", "", ""};
    return r;
}

std::optional<Decimal> averageSemenPrice(const Decimal& cost, const Decimal& purchased)
{
    const Decimal zero = Decimal::fromUnits(0, 0);
    // Zero straws would divide by zero, and a zero cost would yield a price of 0.00. A cost of
    // 100.00 for 3 straws gives 33.33.
    if (cost == zero || purchased == zero) return std::nullopt;
    return Decimal::divide(cost, purchased, 2);
}

std::string semenAvailabilityCode(std::string_view typed)
{
    const std::string code = common::codeAsLookedUp(typed);
    return code.empty() ? std::string("000") : code;
}

std::optional<SemenAvailability> semenAvailability(DataContext& ctx, std::string_view code)
{
    const std::string typed = semenAvailabilityCode(code);
    const common::SystemCodeRead read = common::FindSystemCode(ctx, SemenAvailabilityCategory, "000", typed);
    if (!read.found()) return std::nullopt;
    return SemenAvailability{read.number, read.code, read.description};
}

}  // namespace vlk::batch
