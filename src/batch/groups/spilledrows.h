// Rows kept in a scratch file (runtime/scratchfile.h: beside the run's work
// database, gone when it closes) for a pass over a whole data set whose
// working lists must not grow with it: written one after another, read back
// in the order written or sorted. A sort takes runs of a few MiB, each sorted
// in memory and written back, and merges them; the order is stable (rows that
// compare equal keep the order they were written in).
//
// A file that cannot be made, written or read marks the rows failed
// (failed(), the system's reason in why()), never kept in memory instead; a
// reader then ends early, so whoever reads them checks before trusting what
// was read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/scratchfile.h"

namespace vlk::batch {

inline constexpr std::size_t kSpillBufferBytes = std::size_t{64} << 10;  // a writer's or a reader's buffer

// How a sort goes: what it sorts in memory at once, and how many runs it
// merges at once (more are merged in rounds), each through a buffer of its
// own.
struct SpillSizes {
    std::size_t runBytes = std::size_t{4} << 20;
    std::size_t fanIn = 32;
    std::size_t mergeBufferBytes = std::size_t{16} << 10;
};

// Rows of one kind; `Less` is the order they are sorted by.
template <class Row, class Less>
class SpilledRows {
    static_assert(std::is_trivially_copyable_v<Row>);

public:
    static constexpr std::size_t kBufferRows = std::max<std::size_t>(16, kSpillBufferBytes / sizeof(Row));

    // Rows whose file goes to `folder` (the system's temporary folder when
    // none is given), made as the first rows are put away.
    SpilledRows() = default;
    explicit SpilledRows(std::filesystem::path folder) : folder_(std::move(folder)) {}
    SpilledRows(SpilledRows&&) noexcept = default;
    SpilledRows& operator=(SpilledRows&&) noexcept = default;

    void push(const Row& row)
    {
        if (written_ + pending_.size() > 0 && Less{}(row, last_)) ordered_ = false;
        last_ = row;
        if (pending_.capacity() == 0) pending_.reserve(kBufferRows);
        pending_.push_back(row);
        if (pending_.size() == kBufferRows) flush();
    }
    std::uint64_t size() const { return written_ + pending_.size(); }
    // Whether the rows were written in their order.
    bool ordered() const { return ordered_; }
    bool failed() const { return file_ && file_->error() != 0; }
    std::string why() const { return failed() ? file_->why() : std::string(); }

    // Reads rows [first, last) in the order written.
    class Reader {
    public:
        Reader() = default;
        Reader(SpilledRows& rows, std::uint64_t first, std::uint64_t last, std::size_t bufferRows)
            : rows_(&rows), next_(first), last_(std::min(last, rows.size())), bufferRows_(bufferRows)
        {
            rows.flush();
        }
        bool next(Row& row)
        {
            if (at_ == buffer_.size()) {
                if (!rows_ || next_ >= last_) return false;
                const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(bufferRows_, last_ - next_));
                buffer_.resize(n);
                if (!rows_->file_->read(next_ * sizeof(Row), buffer_.data(), n * sizeof(Row))) {
                    buffer_.clear();
                    next_ = last_;
                    return false;
                }
                next_ += n;
                at_ = 0;
            }
            row = buffer_[at_++];
            return true;
        }

    private:
        SpilledRows* rows_ = nullptr;
        std::uint64_t next_ = 0;
        std::uint64_t last_ = 0;
        std::size_t bufferRows_ = kBufferRows;
        std::vector<Row> buffer_;
        std::size_t at_ = 0;
    };
    Reader reader(std::uint64_t first = 0, std::uint64_t last = UINT64_MAX, std::size_t bufferRows = kBufferRows)
    {
        return Reader(*this, first, last, bufferRows);
    }

    // Reads the rows in their order: as written when they were, otherwise
    // through runs sorted and merged (each rows(): failed() there too).
    class Sorted {
    public:
        Sorted(const Sorted&) = delete;
        Sorted& operator=(const Sorted&) = delete;
        explicit Sorted(SpilledRows& rows, const SpillSizes& sizes = {}) : source_(&rows), sizes_(sizes)
        {
            if (rows.ordered()) {
                plain_ = rows.reader();
                return;
            }
            sizes_.fanIn = std::max<std::size_t>(2, sizes_.fanIn);
            makeRuns(rows);
            while (bounds_.size() > sizes_.fanIn + 1) mergeRuns();
            open();
        }
        bool next(Row& row)
        {
            if (source_->ordered()) return plain_.next(row);
            if (inMemory_) {
                if (at_ == memory_.size()) return false;
                row = memory_[at_++];
                return true;
            }
            if (heap_.empty()) return false;
            std::pop_heap(heap_.begin(), heap_.end(), later_);
            const std::size_t run = heap_.back();
            row = heads_[run];
            if (readers_[run].next(heads_[run]))
                std::push_heap(heap_.begin(), heap_.end(), later_);
            else
                heap_.pop_back();
            return true;
        }
        // Whether what was read is what was written: no file failed.
        bool failed() const { return source_->failed() || (runs_ && runs_->failed()); }
        std::string why() const { return source_->failed() ? source_->why() : runs_ ? runs_->why() : std::string(); }

    private:
        // Runs of the source, each sorted; a source of one run stays in memory.
        void makeRuns(SpilledRows& rows)
        {
            const std::size_t runRows = std::max<std::size_t>(1, sizes_.runBytes / sizeof(Row));
            if (rows.size() <= runRows) {
                inMemory_ = true;
                memory_.reserve(static_cast<std::size_t>(rows.size()));
                Reader all = rows.reader();
                for (Row r; all.next(r);) memory_.push_back(r);
                std::stable_sort(memory_.begin(), memory_.end(), Less{});
                return;
            }
            runs_ = std::make_unique<SpilledRows>(rows.folder_);
            std::vector<Row> run;
            run.reserve(runRows);
            bounds_.push_back(0);
            const auto close = [&] {
                std::stable_sort(run.begin(), run.end(), Less{});
                for (const Row& r : run) runs_->push(r);
                bounds_.push_back(runs_->size());
                run.clear();
            };
            Reader all = rows.reader();
            for (Row r; all.next(r);) {
                run.push_back(r);
                if (run.size() == runRows) close();
            }
            if (!run.empty()) close();
        }
        // Groups of fanIn runs merged into one each, for a source so large
        // that its runs' buffers would not stay small.
        void mergeRuns()
        {
            auto merged = std::make_unique<SpilledRows>(source_->folder_);
            std::vector<std::uint64_t> bounds{0};
            for (std::size_t first = 0; first + 1 < bounds_.size(); first += sizes_.fanIn) {
                const std::size_t end = std::min(first + sizes_.fanIn, bounds_.size() - 1);
                open(first, end);
                for (Row r; next(r);) merged->push(r);
                bounds.push_back(merged->size());
            }
            runs_ = std::move(merged);
            bounds_ = std::move(bounds);
        }
        void open() { open(0, bounds_.empty() ? 0 : bounds_.size() - 1); }
        void open(std::size_t first, std::size_t end)
        {
            if (inMemory_) return;
            const std::size_t runs = end - first;
            const std::size_t bufferRows = std::max<std::size_t>(1, sizes_.mergeBufferBytes / sizeof(Row));
            readers_.clear();
            heads_.assign(runs, Row{});
            heap_.clear();
            for (std::size_t i = 0; i < runs; ++i) {
                readers_.push_back(runs_->reader(bounds_[first + i], bounds_[first + i + 1], bufferRows));
                if (readers_[i].next(heads_[i])) heap_.push_back(i);
            }
            std::make_heap(heap_.begin(), heap_.end(), later_);
        }

        SpilledRows* source_;
        SpillSizes sizes_;
        Reader plain_;
        bool inMemory_ = false;
        std::vector<Row> memory_;
        std::size_t at_ = 0;
        std::unique_ptr<SpilledRows> runs_;
        std::vector<std::uint64_t> bounds_;
        std::vector<Reader> readers_;
        std::vector<Row> heads_;
        std::vector<std::size_t> heap_;
        // The heap's top is the run whose head comes first; equal heads by run.
        struct Later {
            const std::vector<Row>* heads;
            bool operator()(std::size_t x, std::size_t y) const
            {
                if (Less{}((*heads)[y], (*heads)[x])) return true;
                if (Less{}((*heads)[x], (*heads)[y])) return false;
                return x > y;
            }
        };
        Later later_{&heads_};
    };

private:
    void flush()
    {
        if (pending_.empty()) return;
        if (!file_) file_ = std::make_unique<ScratchFile>(folder_);
        file_->write(written_ * sizeof(Row), pending_.data(), pending_.size() * sizeof(Row));
        written_ += pending_.size();
        pending_.clear();
    }

    std::filesystem::path folder_;
    std::unique_ptr<ScratchFile> file_;
    std::vector<Row> pending_;
    std::uint64_t written_ = 0;
    Row last_{};
    bool ordered_ = true;
};

}  // namespace vlk::batch
