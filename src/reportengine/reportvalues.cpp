#include "reportengine/reportvalues.h"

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
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (equalKeyText(names_[i], name)) return static_cast<int>(i);
    names_.emplace_back(name);
    values_.emplace_back(std::string());
    return static_cast<int>(names_.size() - 1);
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
