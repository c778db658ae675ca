#include "reportengine/reportvalues.h"

#include <algorithm>

#include "runtime/fixedstring.h"
#include "runtime/picture.h"

namespace vlk::reports {

void ReportVariables::set(std::string_view name, FieldValue value)
{
    values_[static_cast<std::size_t>(slot(name))] = std::move(value);
}

FieldValue ReportVariables::get(std::string_view name) const
{
    return value(slot(name));
}

int ReportVariables::slot(std::string_view name) const
{
    const std::string_view clipped = clip(name);
    const bool folded = std::none_of(clipped.begin(), clipped.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (folded)
        if (const auto at = index_.find(clipped); at != index_.end()) return at->second;
    std::string key = upperAscii(clipped);
    if (const auto at = index_.find(key); at != index_.end()) return at->second;
    names_.emplace_back(name);
    values_.emplace_back(std::string());
    const int slot = static_cast<int>(names_.size() - 1);
    index_.emplace(std::move(key), slot);
    return slot;
}

FieldValue ReportVariables::value(int slot) const
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= values_.size()) return std::string();
    return values_[static_cast<std::size_t>(slot)];
}

std::string plainText(const FieldValue& value)
{
    struct Visitor {
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return sqlText(SqlValue(v)); }
        std::string operator()(const Decimal& v) const { return v.toString(); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

std::string formatValue(const FieldValue& value, std::string_view picture)
{
    if (picture.empty()) return plainText(value);
    const auto p = Picture::parse(picture);
    if (!p) return plainText(value);
    return std::visit([&](const auto& v) { return p->format(v); }, value);
}

}  // namespace vlk::reports
