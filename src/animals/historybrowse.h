// The history browse of one animal (BrwHistoricalStats) without its window:
// its rights, and what its four lists read: the animal's transactions
// newest first, and the reasons, buyers and sellers of the transaction
// selected, each with the codes and names of its joins (blank where the
// record joined is no longer on file). A buyer or seller row carries its
// row id, by which its form changes or deletes exactly that row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"
#include "runtime/formmember.h"

namespace vlk::animals {

inline constexpr std::string_view HistoryBrowseProcedure = "BrwHistoricalStats";

// "Access|HisInsBtn|HisEdtBtn|HisDelBtn|BuyInsBtn|BuyEdtBtn|BuyDelBtn|SelInsBtn|SelEdtBtn|SelDelBtn"; the
// history entries also guard the insert, change and delete of a transaction
// however they are asked for.
inline constexpr std::string_view HistoryInsertEntry = "HisInsBtn";
inline constexpr std::string_view HistoryEditEntry = "HisEdtBtn";
inline constexpr std::string_view HistoryDeleteEntry = "HisDelBtn";
inline constexpr std::string_view BuyerInsertEntry = "BuyInsBtn";
inline constexpr std::string_view BuyerEditEntry = "BuyEdtBtn";
inline constexpr std::string_view BuyerDeleteEntry = "BuyDelBtn";
inline constexpr std::string_view SellerInsertEntry = "SelInsBtn";
inline constexpr std::string_view SellerEditEntry = "SelEdtBtn";
inline constexpr std::string_view SellerDeleteEntry = "SelDelBtn";
RightsList historyBrowseRights();

struct HistoryRow {
    dict::ADHIS::Record rec;
    std::string code, description;   // of the transaction code
};
struct ReasonRow {
    dict::ADCUL::Record rec;
    std::string code, description;           // the system reason
    std::string userCode, userDescription;   // the user mortality reason
};
struct BuyerRow {
    std::int64_t rowid = 0;
    dict::ADBUY::Record rec;
    std::string transferCode, name, telephone;
    bool primary = false;   // shown with the tick
};
struct SellerRow {
    std::int64_t rowid = 0;
    dict::ADSEL::Record rec;
    std::string transferCode, name, telephone;   // the name cut to the 30 the list shows
};

// The animal's transactions, newest first.
std::vector<HistoryRow> historyRows(DataContext& ctx, std::uint32_t animal);
// The transaction's reasons by system code, buyers and sellers by name.
std::vector<ReasonRow> reasonRows(DataContext& ctx, std::uint32_t transaction);
std::vector<BuyerRow> buyerRows(DataContext& ctx, std::uint32_t transaction);
std::vector<SellerRow> sellerRows(DataContext& ctx, std::uint32_t transaction);

}  // namespace vlk::animals
