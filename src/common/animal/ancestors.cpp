/*
 * Follows pedigree links to fill a fixed tree of three generations, and finds the breed a
 * cross-bred animal is shown with. Both functions clear an alias buffer, set the key and then
 * read.
 */
#include "common/animal/ancestors.h"

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;

Ancestors ancestorsOf(DataContext& ctx, std::uint32_t animal)
{
    Ancestors a{};
    a[0] = animal;
    auto pedigree = ctx.access<ZADATA01BA>();
    // Slots count from 0, so position p sits in a[p - 1]. For p = 3, the dam in a[2], the parents
    // go to a[5] and a[6]. Parents land behind their child, so a slot is filled before its turn
    // comes; skipped ones stay 0.
    for (std::size_t p = 1; p <= 7; ++p) {
        if (a[p - 1] == 0) continue;
        pedigree->clear();
        pedigree.rec().ANIMNUMB = a[p - 1];
        if (pedigree->fetch(ADPSIRE::ANIMNUMBK) != 0) continue;
        a[2 * p - 1] = pedigree.rec().SIRENUMB;
        a[2 * p] = pedigree.rec().GDAMNUMB;
    }
    return a;
}

std::optional<CrossBreedShare> crossBreedShare(DataContext& ctx, std::uint32_t animal)
{
    auto share = ctx.access<ADBCMP99>();
    share->clear();
    share.rec().ANIMNUMB = animal;
    // The range holds the animal number alone, so the first record in key order is the share used.
    share->setRange(ADBCPZ::ANIMNUMBPERCENTAGEDK, 1);
    if (share->next() != 0) return std::nullopt;
    CrossBreedShare out{std::string(clip(share.rec().BRDCODE)), share.rec().PERCENTAGE, false};
    if (out.percentage != Decimal::fromInt(50)) return out;
    auto pedigree = ctx.access<ZADATA01BA>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = animal;
    if (pedigree->fetch(ADPSIRE::ANIMNUMBK) != 0 || pedigree.rec().SIRENUMB == 0) return std::nullopt;
    auto sire = ctx.access<ZADATA01AA>();
    sire->clear();
    sire.rec().ANIMNUMB = pedigree.rec().SIRENUMB;
    if (sire->fetch(ADAMDA::ANIMNUMBK) != 0) return std::nullopt;
    return CrossBreedShare{std::string(clip(sire.rec().BRDCODE)), out.percentage, true};
}

}  // namespace vlk::common
