/*
 * Looks up flock operators and the system's primary flock and breed, and tests an operator's right
 * to take one category of measurement. The primary flock and breed key the record that names a
 * default operator per category, and that number then goes through the same lookup as any other.
 * Results are copied into plain structs, so nothing is kept here between calls. The category's
 * enum value doubles as the index into the code and text tables.
 */
#include "common/selection/growthoperators.h"

#include "common/errorhandler.h"
#include "common/operatorresponsibilities.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = "SelGrowthFlockOperators";

FlockOperator fromRecord(const GUHOP::Record& r)
{
    // The texts are copied out, so the result outlives the accessor's buffer it was read from.
    return FlockOperator{r.HOPRNUMB, std::string(clip(r.HOPRIDEN)), std::string(clip(r.HOPRNAME))};
}

}  // namespace

std::optional<FlockOperator> flockOperatorByNumber(DataContext& ctx, std::uint16_t number)
{
    if (number == 0) return std::nullopt;
    auto op = ctx.access<GUSER06A>();
    op->clear();
    op.rec().HOPRNUMB = number;
    // Any non-zero read result counts as not on file.
    if (op->fetch(GUHOP::HOPRNUMBK) != 0) return std::nullopt;
    return fromRecord(op.rec());
}

std::optional<FlockOperator> flockOperatorByIdentity(DataContext& ctx, std::string_view identity)
{
    if (trimmed(identity).empty()) return std::nullopt;
    auto op = ctx.access<GUSER06A>();
    op->clear();
    op.rec().HOPRIDEN = identity;
    if (op->fetch(GUHOP::HOPRIDENK) != 0) return std::nullopt;
    return fromRecord(op.rec());
}

std::optional<PrimaryFlockBreed> primaryFlockBreed(DataContext& ctx)
{
    auto p = ctx.access<GDATA03A>();
    p->setPhysicalOrder();
    // No key is set: the first record in physical order is taken as the parameters, and the fields
    // below are only meaningful once this read succeeded.
    if (const int rc = p->next(); rc != 0)
        haltOnFailedRead(p.manager(), kProcedure, 1, rc, "Unable to Read System Parameter Record");
    // Both halves are needed: flock 5 with a blank breed gives nullopt.
    if (p.rec().HRDNUMB == 0 || clip(p.rec().BRDCODE).empty()) return std::nullopt;
    return PrimaryFlockBreed{p.rec().HRDNUMB, std::string(clip(p.rec().BRDCODE))};
}

std::optional<FlockOperator> defaultGrowthOperator(DataContext& ctx, const PrimaryFlockBreed& primary,
                                                   GrowthCategory category)
{
    auto fb = ctx.access<HDATA01B>();
    fb->clear();
    fb.rec().HRDNUMB = primary.flock;
    fb.rec().BRDCODE = primary.breed;
    if (fb->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) return std::nullopt;
    // Whatever is neither mass nor height takes the condition-score operator. A 0 here means no
    // default and comes back as nullopt from the lookup below.
    const std::uint16_t number = category == GrowthCategory::Mass     ? fb.rec().GRWHOPRNUMB
                                 : category == GrowthCategory::Height ? fb.rec().HGTHOPRNUMB
                                                                      : fb.rec().CONHOPRNUMB;
    return flockOperatorByNumber(ctx, number);
}

bool hasGrowthResponsibility(DataContext& ctx, std::uint16_t flockOperator, GrowthCategory category)
{
    // Both tables run in the order of GrowthCategory, so a new or moved category must change them
    // together.
    static constexpr const char* codes[] = {"012", "013", "014"};
    static constexpr const char* failures[] = {"Unable the read Mass Measurement System Code record",
                                               "Unable the read Height Measurement System Code record",
                                               "Unable the read BCS Measurement System Code record"};
    const auto k = static_cast<std::size_t>(category);
    // The error position is the index plus 2, since primaryFlockBreed uses 1: mass reports 2,
    // height 3, BCS 4.
    return holdsResponsibility(ctx, flockOperator, codes[k], kProcedure, static_cast<std::uint16_t>(k + 2),
                               failures[k]);
}

std::string_view growthResponsibilityRefusal(GrowthCategory category)
{
    static constexpr std::string_view texts[] = {
        "This Operator does not have the Mass Measurement Responsibility",
        "This Operator does not have the Height Measurement Responsibility",
        "This Operator does not have the BCS Measurement Responsibility",
    };
    return texts[static_cast<std::size_t>(category)];
}

std::uint8_t countGrowthOperators(const std::array<bool, 3>& ticked, const std::array<std::uint16_t, 3>& operators)
{
    std::uint8_t count = 0;
    // Ticks {true, true, false} with operators {7, 0, 9} count 1: the second has no operator, the
    // third no tick.
    for (std::size_t k = 0; k < 3; ++k)
        if (ticked[k] && operators[k] != 0) ++count;
    return count;
}

}  // namespace vlk::common
