// The rows of a print in their sort order, held in bounded memory whatever
// the flock: the rows come as the build makes them, a run of them is sorted
// in memory as it fills and written to a scratch file, and the print reads
// them back merged from the runs, one at a time. A report of few rows never
// leaves memory. The order is the key's, rows of one key in the order they
// were built; against it, wholly reversed, when descending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "udr/columnvalues.h"

namespace vlk {
class ScratchFile;
}

namespace vlk::udr {

class RowSpool {
public:
    // Runs of about `runBytes` of rows, their file in `folder`.
    RowSpool(std::filesystem::path folder, bool descending, std::size_t runBytes = std::size_t{4} << 20);
    ~RowSpool();
    RowSpool(const RowSpool&) = delete;
    RowSpool& operator=(const RowSpool&) = delete;

    // False when the scratch file failed (why()): the print is not made.
    bool add(ReportRow row);
    std::uint64_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Ends the adding; false when a run could not be written.
    bool finish();
    // Row `i` of the order, asked for in turn (again from an earlier one
    // reads the runs anew); nullptr when it could not be read (why()).
    const ReportRow* at(std::uint64_t i);
    const std::string& why() const { return why_; }

private:
    struct Run;
    bool before(const ReportRow& a, const ReportRow& b) const;
    bool spill();
    bool restart();
    bool advance();
    bool fail(std::string why);

    std::filesystem::path folder_;
    bool descending_;
    std::size_t runBytes_;
    std::vector<ReportRow> memory_;
    std::size_t memoryBytes_ = 0;
    std::uint64_t count_ = 0;
    std::unique_ptr<ScratchFile> file_;
    std::uint64_t written_ = 0;
    std::vector<std::unique_ptr<Run>> runs_;
    std::vector<std::size_t> heap_;   // runs holding a row, the next in order on top
    std::uint64_t position_ = 0;      // the order's row `current_` is
    const ReportRow* current_ = nullptr;
    std::string why_;
};

}  // namespace vlk::udr
