// The feeding-material stock and price arithmetic that the purchase, sale and
// price-list forms share. The stock changes only by an increment of what is
// stored at that moment, inside the writing scope: an added purchase raises
// it and sets the price per ton of its date, an added sale lowers it (below
// zero too); nothing is ever written back from a copy read earlier.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER16B.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk::settings {

inline constexpr std::string_view FutureDateText = "The Date cannot be a Date in the Future";

// The price per ton of a total over a tonnage, to 0.01 (halves upward);
// nullopt for a tonnage of 0, which has none.
std::optional<Decimal> costPerTon(const Decimal& totalPrice, const Decimal& tonnage);

// The material a form works for, as it was when the form opened: material 0
// opens nothing; one that cannot be read ends `procedure` (step 1).
struct FeedMaterial {
    std::uint32_t number = 0;
    std::string code;
    std::string description;
    Decimal tonnage = Decimal::fromUnits(0, 4);
};
std::optional<FeedMaterial> openFeedMaterial(DataContext& ctx, std::string_view procedure, std::uint32_t material);

// The material's newest price entry, purchase date and sale date; nullopt
// when it has none.
std::optional<dict::GUFMC::Record> latestPriceEntry(DataContext& ctx, std::uint32_t material);
std::optional<Date> latestPurchaseDate(DataContext& ctx, std::uint32_t material);
std::optional<Date> latestSaleDate(DataContext& ctx, std::uint32_t material);

// Inside the caller's write scope: `tons` added to the material's stock as
// stored now (negative for a sale); a failure ends `procedure` (steps 2, 3).
void addToMaterialStock(DataContext& ctx, std::string_view procedure, std::uint32_t material, const Decimal& tons);
// Inside the caller's write scope: the price entry of (material, date) set to
// `cost`, replaced when one of that date exists, else added (steps 4, 5).
void setPriceEntry(DataContext& ctx, std::string_view procedure, std::uint32_t material, Date date,
                   const Decimal& cost);

// A purchase or sale of `table` stored through `insert` in a write scope of
// its own, after the table's field checks. 0, or the failure's code with
// nothing stored.
int postInScopeOfItsOwn(DataContext& ctx, const TableDecl& table, const void* record,
                        const std::function<int(DataContext&, void*)>& insert);

// The stock of a material as stored now.
Decimal materialStock(DataContext& ctx, std::uint32_t material);

}  // namespace vlk::settings
