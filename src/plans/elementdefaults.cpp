/*
 * Reads the item by its key and copies its dosage, rounded to one place, into the caller's value.
 */
#include "plans/elementdefaults.h"

#include "dictionary/generated/GUSER02B.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::plans {

using namespace vlk::dict;

void takeItemDosage(DataContext& ctx, std::uint32_t item, Decimal& dosage, bool chosenByKey)
{
    if (item == 0) return;
    auto items = ctx.access<GUDITD99>();
    items->clear();
    items.rec().DPENNUMB = item;
    if (items->fetch(GUDIDZ::DPENNUMBK) != 0) return;
    const Decimal& given = items.rec().DOSAGE;
    // A key choice takes even a zero dosage; item 0 or a failed read never gets here.
    if (chosenByKey || (dosage.isZero() && given > Decimal())) dosage = given.rounded(1);
}

}  // namespace vlk::plans
