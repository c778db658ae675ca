// Records of one table put aside in a scratch file in the order they come,
// each with a small number of the caller's, and handed back in that order:
// for work that makes records in another order than they are to be written,
// in bounded memory whatever their count.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "runtime/tabledecl.h"

namespace vlk {

class ScratchFile;

class RecordSpool {
public:
    RecordSpool(std::filesystem::path folder, const TableDecl& decl);
    ~RecordSpool();
    RecordSpool(const RecordSpool&) = delete;
    RecordSpool& operator=(const RecordSpool&) = delete;

    // False once the scratch file failed (why()).
    bool add(const void* record, std::uint16_t tag);
    std::uint64_t size() const { return count_; }
    // Each record in turn into a record of the table, with its tag; false
    // when they could not all be read back (why()).
    bool replay(const std::function<void(void* record, std::uint16_t tag)>& each);
    const std::string& why() const { return why_; }

private:
    bool flush();
    bool fail(std::string why);

    std::filesystem::path folder_;
    const TableDecl& decl_;
    std::unique_ptr<ScratchFile> file_;
    std::string buffer_;
    std::uint64_t written_ = 0;
    std::uint64_t count_ = 0;
    std::string why_;
};

}  // namespace vlk
