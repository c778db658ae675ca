// The rows a compile or a build leaves in its tables, for a twin that writes
// them again as the engine writes them: the compile run once on a window
// context of the twin's own, its rows kept as stored (bench::StoredRows),
// then written again after the twin's reads. InBlocks: as CompileRows and
// SparseInsert write a window's work rows, in blocks of 256 rows a
// transaction, each row binding the columns that differ from the table's
// defaults. InOneTransaction: as a build or an analysis's store writes its
// rows, each table emptied and its rows inserted with every column bound, all
// in one transaction.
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
    enum class Written { InBlocks, InOneTransaction };

    template <class Compile>
    WorkRows(Database& db, ErrorManager& errors, sqlite3* plain, std::initializer_list<const TableDecl*> tables,
             Compile compile, Written written = Written::InBlocks)
        : window_(db, errors), plain_(plain), written_(written)
    {
        WorkerProgress progress;
        compile(window_, progress);
        const auto kept = written == Written::InBlocks ? StoredRows::Kept::Sparse : StoredRows::Kept::Whole;
        for (const TableDecl* decl : tables)
            stored_.push_back(std::make_unique<StoredRows>(
                plain, db.tableSql(*decl, window_.workInstanceFor(*decl)).qualifiedName(), kept));
    }
    void writeAgain() const
    {
        if (written_ == Written::InBlocks) {
            for (const auto& rows : stored_) rows->writeAgainInBlocks(plain_, 256);
            return;
        }
        PlainTransaction tx(plain_);
        for (const auto& rows : stored_) rows->writeAgain(plain_);
        tx.commit();
    }
    // Of the first table.
    std::size_t rows() const { return stored_.empty() ? 0 : stored_.front()->rows(); }

private:
    DataContext window_;
    sqlite3* plain_;
    Written written_;
    std::vector<std::unique_ptr<StoredRows>> stored_;
};

}  // namespace vlk::bench
