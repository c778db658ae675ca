// A data context: the table and relation managers of one window or
// procedure.
//
// Each window or procedure works through a context of its own, so its record
// buffers and positions are its own; contexts on one thread may share a
// database connection. Managers are made on first use, so a context costs
// only what its owner touches.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/tabledecl.h"
#include "runtime/tablemanager.h"

namespace vlk {

class Database;
class ErrorManager;
class RelationManager;
class UserPort;

// A typed view of a table manager: rec() is the generated record struct.
template <class Tag>
class Table {
public:
    explicit Table(TableManager& manager) : manager_(&manager) {}
    typename Tag::Record& rec() { return *static_cast<typename Tag::Record*>(manager_->record()); }
    TableManager* operator->() const { return manager_; }
    TableManager& manager() const { return *manager_; }

private:
    TableManager* manager_;
};

// Whose work tables a context fills and reads.
enum class WorkTables {
    Own,      // the window's own lists: nobody else writes into them
    Shared,   // the run's lists, as the windows that keep a list in step with others use them
};

// What a caller asks of the form or lookup it opens (GLOBALREQUEST) and how
// that window ended (GLOBALRESPONSE).
enum class Request : std::uint8_t { None = 0, Insert = 1, Change = 2, Delete = 3, Select = 4, View = 6 };
enum class Response : std::uint8_t { None = 0, Completed = 1, Cancelled = 2 };

class DataContext {
public:
    DataContext(Database& db, ErrorManager& errors, WorkTables work = WorkTables::Own);
    ~DataContext();
    DataContext(const DataContext&) = delete;
    DataContext& operator=(const DataContext&) = delete;

    Database& db() const { return db_; }
    ErrorManager& errors() const { return errors_; }

    TableManager& manager(const TableDecl& decl);
    RelationManager& relation(const TableDecl& decl);

    template <class Tag>
    Table<Tag> access()
    {
        return Table<Tag>(manager(Tag::decl()));
    }
    template <class Tag>
    RelationManager& relate()
    {
        return relation(Tag::decl());
    }

    // A procedure called to read what its caller filled (a report reading
    // the caller's work table) uses the caller's lists.
    void shareWorkTablesWith(const DataContext& caller);
    // One work table shared with the other windows, whatever this context's own are.
    void useSharedWorkTable(const TableDecl& decl);
    int workInstanceFor(const TableDecl& decl) const;

    // The request protocol between a caller and the form or lookup it opens.
    Request GLOBALREQUEST = Request::None;
    Response GLOBALRESPONSE = Response::None;
    std::int32_t VCRREQUEST = 0;

private:
    Database& db_;
    ErrorManager& errors_;
    int workInstance_ = 0;
    bool ownsWorkInstance_ = false;
    std::unordered_map<const TableDecl*, bool> sharedWork_;
    std::unordered_map<const TableDecl*, std::unique_ptr<TableManager>> managers_;
    std::unordered_map<const TableDecl*, std::unique_ptr<RelationManager>> relations_;
};

}  // namespace vlk
