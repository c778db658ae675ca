// What the update form's files share of a record's fields: whether a field
// holds text, its declaration, and a memo's text. The kit's own, included by
// no window.
#pragma once

#include <cstddef>
#include <string>

#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"

namespace vlk::ui {

inline bool isText(const FieldDecl& f)
{
    return f.type == FieldType::STRING || f.type == FieldType::CSTRING;
}

inline const FieldDecl& declOf(const TableDecl& decl, FieldId field)
{
    return decl.fields[static_cast<std::size_t>(field.index)];
}


inline std::string& memoOf(const TableDecl& decl, void* record, MemoId memo)
{
    return *static_cast<std::string*>(decl.memoAddress(record, memo.index));
}

inline const std::string& memoOf(const TableDecl& decl, const void* record, MemoId memo)
{
    return memoOf(decl, const_cast<void*>(record), memo);
}

// While a form's save runs: a message that another user changed the record
// names what the user had typed (`note`, nothing when empty).
class ChangedNote {
public:
    ChangedNote(ErrorManager& errors, const std::string& note);
    ~ChangedNote();
    ChangedNote(const ChangedNote&) = delete;
    ChangedNote& operator=(const ChangedNote&) = delete;

private:
    ErrorManager& errors_;
};

}  // namespace vlk::ui
