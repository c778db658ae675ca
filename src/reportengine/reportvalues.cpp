#include "reportengine/reportvalues.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "runtime/fixedstring.h"
#include "runtime/picture.h"

namespace vlk::reports {

void ReportVariables::set(std::string_view name, FieldValue value)
{
    values_[static_cast<std::size_t>(slot(name))] = std::move(value);
}

void ReportVariables::setAt(int slot, FieldValue value)
{
    values_.at(static_cast<std::size_t>(slot)) = std::move(value);
}

FieldValue ReportVariables::get(std::string_view name) const
{
    return value(slot(name));
}

namespace {

// The slot a name's text was last found at, by where the caller keeps that
// text (a literal, a binding's name): a data step that sets the same
// variables row after row finds each without hashing it again. An entry
// counts only while the slot still holds that very name, so one left by
// another set of variables, or by text since freed, is looked up afresh.
struct RecentSlot {
    const void* owner = nullptr;
    const char* text = nullptr;
    std::size_t size = 0;
    int slot = -1;
};
constexpr std::size_t kRecentSlots = 256;

RecentSlot& recentSlot(std::string_view name)
{
    thread_local RecentSlot recent[kRecentSlots];
    const auto at = (reinterpret_cast<std::uintptr_t>(name.data()) >> 3) ^ name.size();
    return recent[at % kRecentSlots];
}

}  // namespace

int ReportVariables::slot(std::string_view name) const
{
    RecentSlot& recent = recentSlot(name);
    if (recent.owner == this && recent.text == name.data() && recent.size == name.size()
        && static_cast<std::size_t>(recent.slot) < names_.size()
        && names_[static_cast<std::size_t>(recent.slot)] == name)
        return recent.slot;
    const auto lookUp = [&] {
        const std::string_view clipped = clip(name);
        const bool folded =
            std::none_of(clipped.begin(), clipped.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        if (folded)
            if (const auto at = index_.find(clipped); at != index_.end()) return at->second;
        std::string key = upperAscii(clipped);
        if (const auto at = index_.find(key); at != index_.end()) return at->second;
        names_.emplace_back(name);
        values_.emplace_back(std::string());
        const int added = static_cast<int>(names_.size() - 1);
        index_.emplace(std::move(key), added);
        return added;
    };
    const int found = lookUp();
    recent = {this, name.data(), name.size(), found};
    return found;
}

FieldValue ReportVariables::value(int slot) const
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= values_.size()) return std::string();
    return values_[static_cast<std::size_t>(slot)];
}

const FieldValue* ReportVariables::held(int slot) const
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= values_.size()) return nullptr;
    return &values_[static_cast<std::size_t>(slot)];
}

int RecordValues::slot(std::string_view name) const
{
    if (name.size() <= prefix_.size() || !name.starts_with(prefix_) || name[prefix_.size()] != ':') return -1;
    return findField(decl_, name);
}

FieldValue RecordValues::value(int slot) const
{
    if (!record_ || slot < 0) return std::string();
    return getFieldValue(decl_, record_, slot);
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

namespace {

// A report formats the same few pictures row after row: each is parsed
// once per thread.
const std::optional<Picture>& parsedPicture(std::string_view text)
{
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>()(t); }
    };
    thread_local std::unordered_map<std::string, std::optional<Picture>, TextHash, std::equal_to<>> parsed;
    if (const auto at = parsed.find(text); at != parsed.end()) return at->second;
    return parsed.emplace(std::string(text), Picture::parse(text)).first->second;
}

}  // namespace

std::string formatValue(const FieldValue& value, std::string_view picture)
{
    if (picture.empty()) return plainText(value);
    const std::optional<Picture>& p = parsedPicture(picture);
    if (!p) return plainText(value);
    return std::visit([&](const auto& v) { return p->format(v); }, value);
}

}  // namespace vlk::reports
