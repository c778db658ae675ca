// What the version upgrade's steps read once for the whole data set: a
// table's chosen fields in one pass, the system codes by number, and each
// animal's own lambing record (the one naming it as the progeny).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>

#include "runtime/tabledecl.h"

namespace vlk {
class DataContext;
class ScanRow;
}  // namespace vlk

namespace vlk::maintenance {

// One pass over `decl`'s `fields`; a table that cannot be read to the end
// ends the run at `position`.
void scanOrHalt(DataContext& ctx, const TableDecl& decl, std::initializer_list<FieldId> fields,
                std::uint16_t position, const std::function<void(const ScanRow&)>& each);

// System codes by number, each read once; null for a number no code has.
class SystemCodes {
public:
    explicit SystemCodes(DataContext& ctx) : ctx_(ctx) {}
    const std::string* operator()(std::uint16_t number);

private:
    DataContext& ctx_;
    std::unordered_map<std::uint16_t, std::optional<std::string>> codes_;
};

struct OwnLambing {
    std::uint16_t born = 0;           // the number born in that birth
    std::uint16_t impregnation = 0;   // the impregnation system code's number
};

// The first lambing record of each progeny, as the progeny key finds it.
class OwnLambings {
public:
    const OwnLambing* of(std::uint32_t progeny) const;
    std::unordered_map<std::uint32_t, OwnLambing> byProgeny;
};
OwnLambings readOwnLambings(DataContext& ctx, std::uint16_t position);

}  // namespace vlk::maintenance
