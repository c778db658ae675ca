// Rows of any table written by its label, for the tests that need a record
// in many lists: the fields named as a list shows them, and, for a row
// linked to the others a test seeds, the numbers, dates and codes of its
// keys filled as they link.
#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "dictionary/catalogue.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "ui/updateform.h"

namespace vlk::test {

using SeededFields = std::initializer_list<std::pair<std::string_view, const char*>>;

// Sets the fields named to the texts given, as a list shows them; false
// when a field is missing or refuses its text.
inline bool setSeededFields(const TableDecl& decl, void* record, SeededFields fields)
{
    for (const auto& [name, text] : fields) {
        const auto at = std::find_if(decl.fields.begin(), decl.fields.end(),
                                     [name](const FieldDecl& f) { return f.name == name; });
        if (at == decl.fields.end() ||
            !ui::setFieldText(decl, record, FieldId{static_cast<int>(at - decl.fields.begin())}, QString::fromUtf8(text)))
            return false;
    }
    return true;
}

// A row of the table `label` with the fields named, the others blank;
// false when it could not be written.
inline bool seedRow(DataContext& ctx, std::string_view label, SeededFields fields)
{
    const TableDecl* decl = dict::findTable(label);
    if (!decl) return false;
    TableManager& t = ctx.manager(*decl);
    t.clear();
    return setSeededFields(*decl, t.record(), fields) && t.insert() == 0;
}

// How a linked row fills the fields of its keys: an animal's number is the
// first animal's (a sire's the second's), a flock's its own, a breed's code
// its own, any other number 1, a date `day`, any other text its field's
// first letters. What links to what then links to the row numbered 1.
struct LinkedRow {
    std::uint32_t animal = 1;
    std::uint32_t sire = 2;
    std::uint16_t flock = 1;
    const char* breed = "";
    Date day{};
};

// A row of the table `label` filled as `linked` says, then the fields named
// as a list shows them; nothing when the table holds a row already. False
// when it could not be written.
inline bool seedLinkedRow(DataContext& ctx, const LinkedRow& linked, std::string_view label, SeededFields fields = {})
{
    const TableDecl* decl = dict::findTable(label);
    if (!decl) return false;
    TableManager& t = ctx.manager(*decl);
    t.clear();
    t.setOrder(KeyId{0});
    if (t.next() == 0) return true;
    t.clear();
    for (const KeyDecl& key : decl->keys)
        for (const KeyComponent& part : key.components) {
            const FieldDecl& f = decl->fields[part.field];
            const std::string_view name = f.name;
            FieldValue value;
            if (f.type == FieldType::DATE)
                value = std::int64_t{linked.day.count()};
            else if (f.type == FieldType::TIME)
                value = std::int64_t{1};
            else if (f.type == FieldType::STRING || f.type == FieldType::CSTRING)
                value = name == "BRDCODE" ? std::string(linked.breed)
                                          : std::string(name.substr(0, std::min<std::size_t>(f.textLength(), 3)));
            else if (name == "HRDNUMB" || name == "FLKNUMB" || name == "PROGHRDNUMB")
                value = std::int64_t{linked.flock};
            else if (name.find("SIRE") != std::string_view::npos)
                value = std::int64_t{linked.sire};
            else if (name == "ANIMNUMB" || name.find("DAMNUMB") != std::string_view::npos)
                value = std::int64_t{linked.animal};
            else
                value = std::int64_t{1};
            if (!setFieldValue(*decl, t.record(), static_cast<int>(part.field), 0, value)) return false;
        }
    return setSeededFields(*decl, t.record(), fields) && t.insert() == 0;
}

}  // namespace vlk::test
