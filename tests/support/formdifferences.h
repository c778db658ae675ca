// What changed in a form between two moments, for the tests of a refused OK:
// the form's parts named one by one, a record field by field (every field
// and memo of its table), any other part by its own comparison. Empty when
// nothing changed; otherwise each difference on a line of its own.
#pragma once

#include <string>
#include <string_view>

#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

namespace vlk::test {

class FormDifferences {
public:
    // A record of `decl`, compared field by field.
    FormDifferences& record(std::string_view name, const TableDecl& decl, const void* before, const void* after)
    {
        for (std::size_t f = 0; f < decl.fields.size(); ++f)
            for (int e = 0; e < decl.fields[f].elements(); ++e) {
                const SqlValue a = elementSqlValue(decl, before, static_cast<int>(f), e);
                const SqlValue b = elementSqlValue(decl, after, static_cast<int>(f), e);
                if (a != b)
                    note(std::string(name) + "." + std::string(decl.fields[f].name) +
                         (decl.fields[f].elements() > 1 ? "[" + std::to_string(e) + "]" : std::string()) + ": " +
                         sqlText(a) + " -> " + sqlText(b));
            }
        for (std::size_t m = 0; m < decl.memos.size(); ++m) {
            const auto& a = *static_cast<const std::string*>(decl.memoAddress(const_cast<void*>(before), static_cast<int>(m)));
            const auto& b = *static_cast<const std::string*>(decl.memoAddress(const_cast<void*>(after), static_cast<int>(m)));
            if (a != b) note(std::string(name) + "." + std::string(decl.memos[m].name) + ": \"" + a + "\" -> \"" + b + "\"");
        }
        return *this;
    }
    template <class Tag, class Record>
    FormDifferences& record(std::string_view name, const Record& before, const Record& after)
    {
        return record(name, Tag::decl(), &before, &after);
    }
    // Any other part of the form, by its own ==.
    template <class T>
    FormDifferences& part(std::string_view name, const T& before, const T& after)
    {
        if (!(before == after)) note(std::string(name) + " changed");
        return *this;
    }

    const std::string& text() const { return text_; }

private:
    void note(const std::string& line) { text_ += line + "\n"; }
    std::string text_;
};

}  // namespace vlk::test
