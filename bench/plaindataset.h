// A bench data set with a plain connection of its own to the same files, for
// the twins that make an engine benchmark's reads with plain SQLite. The
// plain connection is opened once the data set is filled and closed before
// the engine's context and database.
#pragma once

#include <sqlite3.h>

#include <string>

#include "benchdataset.h"
#include "common/codes/codes.h"
#include "plaincolumns.h"
#include "plainconnection.h"

namespace vlk::bench {

template <class Port>
struct PlainDataSet : BenchDataSet<Port> {
    sqlite3* plain = nullptr;

    using BenchDataSet<Port>::BenchDataSet;

    // The twin's connection (BenchDataSet::twin()) opened once the data set
    // is filled.
    void openTwin() { plain = this->twin(); }

    // The number of system code `value` of `category` (sub-category "000").
    std::uint16_t code(const char* category, const char* value)
    {
        return common::GetIntSystemCodeData(*this->ctx, category, "000", value);
    }

    // Every row of `decl`'s table along `order` (an ORDER BY list), each
    // column read by its type.
    void readAll(const TableDecl& decl, const std::string& order) { readAllRows(plain, *this->db, decl, order); }
};

}  // namespace vlk::bench
