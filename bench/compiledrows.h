// The rows a compile leaves in its window's work tables, for a twin that
// writes them again as the compile writes them: the compile run once on a
// window context of the twin's own, its rows kept as stored
// (bench::StoredRows), then written again in blocks of 256 rows a
// transaction, each row binding the columns that differ from the table's
// defaults, as CompileRows and SparseInsert write them.
#pragma once

#include <sqlite3.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "plainconnection.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablesql.h"
#include "runtime/workerprogress.h"

namespace vlk::bench {

class WorkRows {
public:
    template <class Compile>
    WorkRows(Database& db, ErrorManager& errors, sqlite3* plain, std::initializer_list<const TableDecl*> tables,
             Compile compile)
        : window_(db, errors), plain_(plain)
    {
        WorkerProgress progress;
        compile(window_, progress);
        for (const TableDecl* decl : tables)
            stored_.push_back(
                std::make_unique<StoredRows>(plain, db.tableSql(*decl, window_.workInstanceFor(*decl)).qualifiedName(),
                                             StoredRows::Kept::Sparse));
    }
    // As the compile writes them: in blocks of 256 rows.
    void writeAgain() const
    {
        for (const auto& rows : stored_) rows->writeAgainInBlocks(plain_, 256);
    }
    std::size_t rows() const { return stored_.empty() ? 0 : stored_.front()->rows(); }

private:
    DataContext window_;
    sqlite3* plain_;
    std::vector<std::unique_ptr<StoredRows>> stored_;
};

}  // namespace vlk::bench
