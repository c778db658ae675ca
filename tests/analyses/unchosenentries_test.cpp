// A run over a ticked row whose entry was left unchosen in its lookup: every
// option window refuses it in the same words, naming the entry, where the run
// would act on another value than the one shown (none: every animal without
// one). A blank entry is refused where the row needs a value, and stands
// where it filters on "none".
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "analyses/cancellationregisteroptions.h"
#include "analyses/dispensaryusage.h"
#include "analyses/tabularpedigreeoptions.h"
#include "common/selection/filterblock.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;

constexpr const char* NotValid = "The value typed is not valid for: ";
constexpr const char* Required = "A value is required for: ";

// One case: what the window's compile refuses for the row's state.
struct UnchosenCase {
    const char* window;
    std::function<std::optional<std::string>()> refusal;
    std::optional<std::string> expected;
};

std::optional<std::string> dispensary(bool itemTicked, std::uint32_t item, std::string_view itemShown, bool opTicked,
                                      std::uint16_t op, std::string_view opShown)
{
    DispensaryOptions o;
    o.item = itemTicked;
    o.itemNumber = item;
    o.flockOperator = opTicked;
    o.operatorNumber = op;
    const auto r = unchosenDispensaryRefusal(o, itemShown, opShown);
    if (!r) return std::nullopt;
    return std::string(r->item ? "item: " : "operator: ") + r->warning;
}

std::optional<std::string> buyer(bool ticked, std::uint16_t number, std::string_view shown)
{
    CancellationRegisterOptions o;
    o.buyer = ticked;
    o.buyerNumber = number;
    return unchosenBuyerRefusal(o, shown);
}

std::optional<std::string> text(std::string s) { return s; }

TEST(UnchosenEntries, EveryWindowRefusesWhatItsLookupLeftUnchosen)
{
    const UnchosenCase cases[] = {
        // The sire rows of the service register and the tabular pedigrees need a sire.
        {"sire typed, unchosen", [] { return unchosenSireRefusal(true, 0, "Sire Identity", "NOSUCH"); },
         text(std::string(NotValid) + "Sire Identity")},
        {"sire blank", [] { return unchosenSireRefusal(true, 0, "Sire Identity", "  "); },
         text(std::string(Required) + "Sire Identity")},
        {"sire chosen", [] { return unchosenSireRefusal(true, 42, "Sire Identity", "RAM-1"); }, std::nullopt},
        {"sire unticked", [] { return unchosenSireRefusal(false, 0, "Sire Identity", "NOSUCH"); }, std::nullopt},
        // The cancellation register's buyer row needs a buyer.
        {"buyer typed, unchosen", [] { return buyer(true, 0, "NOSUCH"); }, text(std::string(NotValid) + "Buyer Code")},
        {"buyer blank", [] { return buyer(true, 0, ""); }, text(std::string(Required) + "Buyer Code")},
        {"buyer chosen", [] { return buyer(true, 7, "B7"); }, std::nullopt},
        // The code rows (lambing register, the filter block's gender) filter a blank on "none".
        {"code typed, unchosen",
         [] { return common::unknownCodeRefusal(true, {"009", 0, {}}, common::GenderCodeEntry); },
         text(std::string(NotValid) + "Gender Code")},
        {"code blank", [] { return common::unknownCodeRefusal(true, {"", 0, {}}, common::GenderCodeEntry); },
         std::nullopt},
        {"code chosen", [] { return common::unknownCodeRefusal(true, {"001", 3, "Ewe"}, common::GenderCodeEntry); },
         std::nullopt},
        // The dispensary usage's item and operator rows filter a blank on "none".
        {"item typed, unchosen", [] { return dispensary(true, 0, "NOSUCH", false, 0, ""); },
         text(std::string("item: ") + NotValid + "Dispensary")},
        {"operator typed, unchosen", [] { return dispensary(true, 5, "VAC", true, 0, "JS"); },
         text(std::string("operator: ") + NotValid + "Operator")},
        {"item first of both", [] { return dispensary(true, 0, "X", true, 0, "Y"); },
         text(std::string("item: ") + NotValid + "Dispensary")},
        {"item and operator blank", [] { return dispensary(true, 0, " ", true, 0, ""); }, std::nullopt},
        {"item and operator chosen", [] { return dispensary(true, 5, "VAC", true, 2, "JS"); }, std::nullopt},
        {"item unticked, text left", [] { return dispensary(false, 0, "NOSUCH", false, 0, "JS"); }, std::nullopt},
    };
    for (const UnchosenCase& c : cases) EXPECT_EQ(c.refusal(), c.expected) << c.window;
}

}  // namespace
}  // namespace vlk::test
