/*
 * Gathers rows, sorts them and hands them back in order, using a scratch file once they outgrow
 * the memory allowed. add fills memory_, and spill writes it out, sorted, as one run. finish
 * writes what is left and has restart load the first row of each run; at then steps forward
 * through advance, which merges the runs by a heap of their indexes. The calls must come in that
 * order: the adds, finish, then at. The first failure stays in why_ and stops later adds and
 * finish.
 */
#include "udr/rowspool.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/scratchfile.h"

namespace vlk::udr {

namespace {

// What a row takes in memory, near enough to size a run by.
std::size_t rowBytes(const ReportRow& row)
{
    std::size_t bytes = sizeof(ReportRow) + row.key.size();
    for (const std::string& cell : row.cells) bytes += sizeof(std::string) + cell.size();
    return bytes;
}

void put32(std::string& out, std::uint32_t v)
{
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

void putText(std::string& out, const std::string& text)
{
    put32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// A run's rows as written: the number, the key, the cells.
std::string encoded(const ReportRow& row)
{
    // A row with key "AB" and cells "x" and "" takes 4 + (4+2) + 4 + (4+1) + (4+0) = 23 bytes.
    // Run::next reads the same fields in the same order, so the two must change together.
    std::string out;
    put32(out, row.number);
    putText(out, row.key);
    put32(out, static_cast<std::uint32_t>(row.cells.size()));
    for (const std::string& cell : row.cells) putText(out, cell);
    return out;
}

}  // namespace

// One run in the scratch file, read a block at a time.
struct RowSpool::Run {
    static constexpr std::size_t kBlock = 16 * 1024;
    ScratchReader in;
    ReportRow row;   // the run's row in hand

    Run(std::uint64_t begin, std::uint64_t end) : in(begin, end, kBlock) {}
    // The next row into `row`; false at the run's end or when it could not be read.
    bool next(ScratchFile& file, bool& failed)
    {
        failed = false;
        if (in.exhausted()) return false;
        std::uint32_t cells = 0;
        // A failed read and the run's end both return false; only failed tells them apart, so a
        // caller has to look at it.
        if (!in.take(file, &row.number, 4) || !in.takeText(file, row.key) || !in.take(file, &cells, 4))
            return !(failed = true);
        row.cells.resize(cells);
        for (std::string& cell : row.cells)
            if (!in.takeText(file, cell)) return !(failed = true);
        return true;
    }
    void rewind() { in.rewind(); }
};

RowSpool::RowSpool(std::filesystem::path folder, bool descending, std::size_t runBytes)
    : folder_(std::move(folder)), descending_(descending), runBytes_(runBytes)
{
}

RowSpool::~RowSpool() = default;

bool RowSpool::before(const ReportRow& a, const ReportRow& b) const
{
    // Rows of one key in the order built; descending is that order reversed.
    const auto ascending = [](const ReportRow& x, const ReportRow& y) {
        // The number breaks ties because std::sort does not keep equal rows in place. Rows A1, A2,
        // B3 come out so when ascending, and as B3, A2, A1 when descending.
        const int c = x.key.compare(y.key);
        return c != 0 ? c < 0 : x.number < y.number;
    };
    return descending_ ? ascending(b, a) : ascending(a, b);
}

bool RowSpool::fail(std::string why)
{
    // The first cause is kept, since later failures may only follow from it.
    if (why_.empty()) why_ = std::move(why);
    return false;
}

bool RowSpool::add(ReportRow row)
{
    if (!why_.empty()) return false;
    memoryBytes_ += rowBytes(row);
    memory_.push_back(std::move(row));
    ++count_;
    return memoryBytes_ < runBytes_ || spill();
}

bool RowSpool::spill()
{
    if (!file_) file_ = std::make_unique<ScratchFile>(folder_);
    std::sort(memory_.begin(), memory_.end(), [this](const ReportRow& a, const ReportRow& b) { return before(a, b); });
    const std::uint64_t begin = written_;
    std::string bytes;
    for (const ReportRow& row : memory_) {
        bytes += encoded(row);
        // The last row flushes what is left under a block. Both callers make sure memory_ holds a
        // row, so there is a last one.
        if (bytes.size() >= Run::kBlock || &row == &memory_.back()) {
            if (!file_->write(written_, bytes.data(), bytes.size())) return fail(file_->why());
            written_ += bytes.size();
            bytes.clear();
        }
    }
    runs_.push_back(std::make_unique<Run>(begin, written_));
    // The next run is filled in the same room.
    memory_.clear();
    memoryBytes_ = 0;
    return true;
}

bool RowSpool::finish()
{
    if (!why_.empty()) return false;
    // Rows that never left memory are sorted there.
    if (runs_.empty()) {
        std::sort(memory_.begin(), memory_.end(), [this](const ReportRow& a, const ReportRow& b) { return before(a, b); });
        return true;
    }
    if (!memory_.empty() && !spill()) return false;
    memory_ = {};
    return restart();
}

bool RowSpool::restart()
{
    heap_.clear();
    current_ = nullptr;
    position_ = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        Run& run = *runs_[r];
        run.rewind();
        bool failed = false;
        if (run.next(*file_, failed)) heap_.push_back(r);
        if (failed) return fail(file_->why());
    }
    // A standard heap keeps the greatest on top, so the comparison is turned round to bring the
    // run with the earliest row there.
    const auto later = [this](std::size_t a, std::size_t b) { return before(runs_[b]->row, runs_[a]->row); };
    std::make_heap(heap_.begin(), heap_.end(), later);
    if (!heap_.empty()) current_ = &runs_[heap_.front()]->row;
    return true;
}

bool RowSpool::advance()
{
    const auto later = [this](std::size_t a, std::size_t b) { return before(runs_[b]->row, runs_[a]->row); };
    // The top run leaves the heap before its row is overwritten, because the heap's comparisons
    // read those rows. With a next row it goes back in at its new place; at its end it is dropped.
    std::pop_heap(heap_.begin(), heap_.end(), later);
    const std::size_t r = heap_.back();
    bool failed = false;
    if (runs_[r]->next(*file_, failed))
        std::push_heap(heap_.begin(), heap_.end(), later);
    else
        heap_.pop_back();
    if (failed) return fail(file_->why());
    ++position_;
    current_ = heap_.empty() ? nullptr : &runs_[heap_.front()]->row;
    return true;
}

const ReportRow* RowSpool::at(std::uint64_t i)
{
    if (runs_.empty()) return i < memory_.size() ? &memory_[static_cast<std::size_t>(i)] : nullptr;
    if (!why_.empty() || i >= count_) return nullptr;
    // From row 5, asking for 7 advances twice; asking for 2 restarts at row 0 and advances twice.
    // The pointer returned is to a run's own row, so what it shows lasts only until the next move.
    if (i < position_ && !restart()) return nullptr;
    while (position_ < i)
        if (!advance()) return nullptr;
    return current_;
}

}  // namespace vlk::udr
