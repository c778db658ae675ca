// Two records of one table compared field by field, as the tests of a form
// that must leave its record as typed compare what it holds before and after
// a refused write: the names of the fields and memos that differ.
#pragma once

#include <string>
#include <vector>

#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

namespace vlk::test {

inline std::vector<std::string> differingFields(const TableDecl& decl, const void* a, const void* b)
{
    std::vector<std::string> differing;
    for (std::size_t f = 0; f < decl.fields.size(); ++f)
        for (int e = 0; e < decl.fields[f].elements(); ++e)
            if (elementSqlValue(decl, a, static_cast<int>(f), e) != elementSqlValue(decl, b, static_cast<int>(f), e)) {
                differing.emplace_back(decl.fields[f].name);
                break;
            }
    for (std::size_t m = 0; m < decl.memos.size(); ++m)
        if (*static_cast<const std::string*>(decl.memoAddress(const_cast<void*>(a), static_cast<int>(m))) !=
            *static_cast<const std::string*>(decl.memoAddress(const_cast<void*>(b), static_cast<int>(m))))
            differing.emplace_back(decl.memos[m].name);
    return differing;
}

template <class Record>
std::vector<std::string> differingFields(const TableDecl& decl, const Record& a, const Record& b)
{
    return differingFields(decl, static_cast<const void*>(&a), static_cast<const void*>(&b));
}

}  // namespace vlk::test
