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
    PlainDataSet(const PlainDataSet&) = delete;
    PlainDataSet& operator=(const PlainDataSet&) = delete;
    ~PlainDataSet()
    {
        sqlite3_close_v2(plain);
        this->ctx.reset();
        this->db.reset();
    }

    // The twin's connection opened as the engine opens its own.
    void openTwin() { plain = openPlain(this->paths); }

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
