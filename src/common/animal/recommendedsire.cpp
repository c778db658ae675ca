/*
 * Reads a ewe's newest recommendation record and picks one of its four sire choices by how many
 * services she has had. latestRecommendation fetches the record; recommendedSire does no reading
 * and works from that record and the limits in the parameter record.
 */
#include "common/animal/recommendedsire.h"

#include <string>

#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;

RecommendedSire recommendedSire(const ADRES::Record& r, std::uint16_t n, const HDHBT::Record& params, bool fourth)
{
    const std::uint32_t a = params.AIS1STBULL;
    const std::uint32_t b = params.AIS2NDBULL;
    const std::uint32_t c = params.AIS3RDBULL;
    const RecommendedSire choices[] = {
        {r.SIRENUMB1, r.RECOCODE1}, {r.SIRENUMB2, r.RECOCODE2}, {r.SIRENUMB3, r.RECOCODE3}, {r.SIRENUMB4, r.RECOCODE4}};
    // The limits add up: with 2, 1 and 1, counts 0 and 1 take the first choice, 2 the second, 3
    // the third, and 4 or more the fourth, or the third when `fourth` is false.
    int wanted = 0;
    if (n < a)
        wanted = 0;
    else if (n < a + b)
        wanted = 1;
    else if (!fourth || n < a + b + c)
        wanted = 2;
    else
        wanted = 3;
    // An empty choice falls back to the nearest earlier one that names a sire.
    for (int i = wanted; i > 0; --i)
        if (choices[i].sire != 0) return choices[i];
    // Its sire is still 0 when the first choice is empty too.
    return choices[0];
}

std::optional<ADRES::Record> latestRecommendation(DataContext& ctx, std::uint32_t ewe, std::string_view type)
{
    auto r = ctx.access<ADRSIRE99>();
    r->clear();
    r.rec().ANIMNUMB = ewe;
    r.rec().RECOTYPE = std::string(type);
    r->setRange(ADRESZ::ANIMNUMBRECOTYPEDATEDK, 2);
    if (r->next() != 0) return std::nullopt;
    return r.rec();
}

std::optional<ADRES::Record> latestRecommendation(DataContext& ctx, std::uint32_t ewe)
{
    auto r = ctx.access<ADRSIRE99>();
    r->clear();
    r.rec().ANIMNUMB = ewe;
    r->setRange(ADRESZ::ANIMNUMBRECODATEDK, 1);
    if (r->next() != 0) return std::nullopt;
    return r.rec();
}

}  // namespace vlk::common
