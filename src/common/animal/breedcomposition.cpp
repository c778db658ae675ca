/*
 * Halves the parents' stored shares, adds up the halves that fall on one breed, and stores either
 * those sums or a single row for the animal's own breed. Rows pass from storedRows through
 * halvesOf to compositionRows, and WriteBreedComposition inserts the result. sharesFromParents
 * holds the choice between the two sources, so the rows written and the step reported on failure
 * agree.
 */
#include "common/animal/breedcomposition.h"

#include <algorithm>
#include <map>

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01D.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// wholeShare gives its units at this scale, so the two change together: 1000000 units are 100 at
// four places but would be 1000 at three.
constexpr int kPlaces = 4;

std::vector<BreedShare> storedRows(DataContext& ctx, std::uint32_t parent)
{
    std::vector<BreedShare> shares;
    if (parent == 0) return shares;
    auto rows = ctx.access<ADBCMP99>();
    rows->clear();
    rows.rec().ANIMNUMB = parent;
    rows->setRange(ADBCPZ::ANIMNUMBBRDCODEK, 1);
    while (rows->next() == 0) shares.push_back({std::string(clip(rows.rec().BRDCODE)), rows.rec().PERCENTAGE});
    return shares;
}

void addHalves(const std::vector<BreedShare>& parent, std::map<std::string, Decimal>& shares)
{
    for (const BreedShare& share : parent) {
        // Each row is rounded before the sum. Parents with 33.3333 each give 16.6667 twice, so the
        // lamb gets 33.3334.
        const Decimal half = halfShare(share.percentage);
        // Upper case makes codes that differ only in case one breed. try_emplace leaves an
        // existing entry alone, so the half is added just when the breed was already there;
        // otherwise a first half would count twice.
        auto [at, added] = shares.try_emplace(upperAscii(clip(share.breed)), half);
        if (!added) at->second = at->second + half;
    }
}

}  // namespace

bool crossBreedCode(std::string_view breed)
{
    const std::string_view b = clip(breed);
    return equalKeyText(b, "SXS") || equalKeyText(b, "GXG");
}

Decimal halfShare(const Decimal& share)
{
    static const Decimal two = Decimal::fromInt(2);
    return Decimal::divide(share, two, kPlaces);
}

Decimal wholeShare()
{
    return Decimal::fromUnits(1000000, kPlaces);
}

bool sharesFromParents(bool parentsHaveShares, bool bothParents, std::string_view breed)
{
    return parentsHaveShares && (bothParents || crossBreedCode(breed));
}

std::vector<BreedShare> parentsComposition(DataContext& ctx, std::uint32_t sire, std::uint32_t dam)
{
    return halvesOf(storedRows(ctx, sire), storedRows(ctx, dam));
}

std::vector<BreedShare> halvesOf(const std::vector<BreedShare>& sire, const std::vector<BreedShare>& dam)
{
    // The map's key order is what puts the result in breed-code order.
    std::map<std::string, Decimal> shares;
    addHalves(sire, shares);
    addHalves(dam, shares);
    std::vector<BreedShare> out;
    for (auto& [breed, percentage] : shares) out.push_back({breed, percentage});
    return out;
}

std::vector<BreedShare> byShare(std::vector<BreedShare> shares)
{
    std::stable_sort(shares.begin(), shares.end(), [](const BreedShare& a, const BreedShare& b) {
        if (a.percentage != b.percentage) return a.percentage > b.percentage;
        return compareKeyText(a.breed, b.breed) < 0;
    });
    return shares;
}

std::vector<BreedShare> compositionRows(std::vector<BreedShare> parents, bool bothParents, std::string_view breed)
{
    // Tested before the cross-breed code, since the other way round an "SXS" animal would lose the
    // shares its parents gave it.
    if (sharesFromParents(!parents.empty(), bothParents, breed)) return parents;
    if (crossBreedCode(breed)) return {};
    return {BreedShare{std::string(clip(breed)), wholeShare()}};
}

std::string percentText(const Decimal& percentage)
{
    std::string text = percentage.toString();
    // Without this test a text such as "100" would be stripped to "1".
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    // "50.0000" has become "50." by now, while "62.5000" stopped at "62.5".
    if (text.back() == '.') text.pop_back();
    return text;
}

std::vector<BreedShare> WriteBreedComposition(DataContext& ctx, std::uint32_t animal, std::uint32_t sire,
                                              std::uint32_t dam, std::string_view breed, std::string_view procedure,
                                              const CompositionSteps& steps)
{
    std::vector<BreedShare> parents = parentsComposition(ctx, sire, dam);
    // Known means a number other than 0, not that rows exist. With a sire at 100 of one breed and
    // a dam without rows, the animal gets a single row at 50.
    const bool both = sire != 0 && dam != 0;
    const bool fromParents = sharesFromParents(!parents.empty(), both, breed);
    auto rows = ctx.access<ADATA01D>();
    // parents is passed as a copy, because the caller gets it back below even when the own breed's
    // row was written instead.
    for (const BreedShare& share : compositionRows(parents, both, breed)) {
        rows->clear();
        rows.rec().ANIMNUMB = animal;
        rows.rec().BRDCODE = share.breed;
        rows.rec().PERCENTAGE = share.percentage;
        if (const int rc = rows->tryInsert(); rc != 0)
            GLOBALERRORHANDLER(ctx, procedure, fromParents ? steps.shares : steps.ownBreed, 1, rc,
                               ADATA01D_decl.label, readErrorText(ctx, rc), "Unable to Add Breed Composition record");
    }
    return parents;
}

}  // namespace vlk::common
