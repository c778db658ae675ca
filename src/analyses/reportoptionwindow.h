// What the breeding reports' option windows share without their windows: the
// system parameters each reads as it opens, an animal's parents as the
// windows show them (ReadParentIdentities), the checks of a period whose
// dates may not lie in the future, and the frame of a compile: one
// work-only scope over the window's own work tables in which the rows are
// added, while the records read are counted for the progress bar.
//
// A compile meets what the records fail to hold (a parent, group, breed or
// code that is not on file) by leaving the fields it would fill blank and
// noting it once (`Misses`), told after the compile; only a table that
// cannot be read or written ends the procedure.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictionary/generated/GDATA03A.h"
#include "runtime/date.h"
#include "runtime/datacontext.h"
#include "runtime/readscope.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk {
class DataContext;
class TableManager;
class UserPort;
class WorkerProgress;
}  // namespace vlk

namespace vlk::dict::ADAMD {
struct Record;
}

namespace vlk::analyses {

inline constexpr std::string_view NoAnimalsText = "There is not any Animals that Qualify";

// The system parameters' record; one that cannot be read ends the procedure
// at step 1.
dict::GDSPT::Record readSystemParameters(DataContext& ctx, std::string_view procedure);

// The internal number of the female gender code ("GENC", "000", "001").
std::uint16_t femaleGender(DataContext& ctx);

// An animal's sire and genetic dam as its pedigree names them, each with its
// identity when its master record is on file; all empty without a pedigree.
struct ParentIdentities {
    std::string sireIdentity;
    std::uint32_t sire = 0;
    std::string damIdentity;
    std::uint32_t dam = 0;
};
ParentIdentities ReadParentIdentities(DataContext& ctx, std::uint32_t animal);

// ReadParentIdentities for the rows of a compile: each row's pedigree read,
// each parent's identity read once while it is held. Past `kept` parents
// held (a flock's dams are nearly as many as its ewes) they are let go and
// read again as rows name them, so that memory stays the bound's whatever
// the flock.
class ParentReader {
public:
    explicit ParentReader(DataContext& ctx, std::size_t kept = 8192) : ctx_(ctx), kept_(kept) {}
    ParentIdentities of(std::uint32_t animal);
    // The parents' identities held (for a test of the bound).
    std::size_t held() const { return identities_.size(); }

private:
    DataContext& ctx_;
    std::size_t kept_;
    std::unordered_map<std::uint32_t, std::string> identities_;
};

// A period's dates, checked as they are left and at Compile: neither in the
// future, the end not before the start. An end left while the start is
// blank sends the focus to the start without a warning.
enum class PeriodField { Start, End };
struct PeriodRefusal {
    std::string warning;   // empty: the focus alone moves
    PeriodField focus = PeriodField::Start;
};
std::optional<PeriodRefusal> startDateLeft(Date start, Date today);
std::optional<PeriodRefusal> endDateLeft(Date start, Date end, Date today);
std::optional<PeriodRefusal> periodAtCompile(Date start, Date end);

// The flock a window opens on: the system parameters' flock when it is on
// file, else the only flock on file; 0 (and no name) otherwise.
struct OpeningFlock {
    std::uint16_t number = 0;
    std::string name;
};
OpeningFlock openingFlock(DataContext& ctx, const dict::GDSPT::Record& system);

// The only breed membership on file when it is the flock's: its breed code
// and member number.
struct OnlyMembership {
    std::string breed;
    std::string member;
};
std::optional<OnlyMembership> onlyMembership(DataContext& ctx, std::uint16_t flock);

// What a compile found missing, counted by what it is ("Master Animal
// record"), told once after the compile.
class Misses {
public:
    void note(std::string_view what) { ++counts_[std::string(what)]; }
    bool empty() const { return counts_.empty(); }
    // "The following were not on file and their fields were left blank:" and
    // a line per kind with its count; empty when nothing was missing.
    std::string text() const;
    // Under "Warning", when anything was missing.
    void tell(UserPort& port) const;

private:
    std::map<std::string, std::uint32_t> counts_;
};

// What a compile gives its window: the rows it wrote, what it found missing
// and the warnings it kept to tell once it has ended, in their order.
struct CompileOutcome {
    CompileOutcome() = default;
    explicit CompileOutcome(std::uint32_t n) : rows(n) {}
    std::uint32_t rows = 0;
    Misses misses;
    std::vector<std::string> warnings;
};

// A system code by its internal number, read once per compile: blank (and
// noted) for a number the codes do not hold, blank for 0.
class CodeNames {
public:
    explicit CodeNames(DataContext& ctx, Misses* misses = nullptr) : ctx_(ctx), misses_(misses) {}
    struct Code {
        std::string code;
        std::string description;
    };
    const Code& of(std::uint16_t number);
    const std::string& code(std::uint16_t number) { return of(number).code; }

private:
    DataContext& ctx_;
    Misses* misses_;
    std::map<std::uint16_t, Code> read_;
};

// The codes of groups and the registry's breed codes the rows show, each read
// once per compile: blank for 0 and for a number (or breed) not on file.
class GroupCodes {
public:
    explicit GroupCodes(DataContext& ctx) : ctx_(ctx) {}
    const std::string& breedingGroup(std::uint32_t number);
    const std::string& subGroup(std::uint32_t number);
    const std::string& productionGroup(std::uint32_t number);
    const std::string& feedingGroup(std::uint32_t number);
    const std::string& icarBreed(std::string_view breed);

private:
    DataContext& ctx_;
    std::map<std::uint32_t, std::string> breeding_, sub_, production_, feeding_;
    std::map<std::string, std::string> breeds_;
};

// The facts of a master record that the compiles show and test.
struct AnimalFacts {
    std::uint32_t number = 0;
    std::uint16_t flock = 0;
    std::uint16_t gender = 0;
    std::uint16_t inFlock = 0;
    std::uint16_t registrationStatus = 0;
    std::uint16_t whereIs = 0;
    std::uint32_t breedingGroup = 0;
    std::uint32_t productionGroup = 0;
    std::uint32_t feedingGroup = 0;
    std::string identity;
    std::string registration;
    std::string breed;
    std::string tattoo;
    std::string blood;
    // A master record holding these fields, for a test that takes one.
    dict::ADAMD::Record record() const;
};

// The master records a compile's rows name, read a block of rows at a time:
// the compile holds a block of the records it walks, says which animals they
// name (want), has them read together along the animal's number in the few
// fields the compiles use (read), and then finds each. What a block read is
// kept while later blocks name it again (the sire of many lambs), up to a
// bound, so that memory stays a block's whatever the flock.
class AnimalLookup {
public:
    // What is read of each animal: every fact, or its number and identity.
    enum class Reads { Facts, Identity };
    // Past `kept` animals held, what the last read did not want is let go. A
    // table that cannot be read ends the procedure at `step`.
    AnimalLookup(DataContext& ctx, std::string_view procedure, std::uint16_t step, Reads reads = Reads::Facts,
                 std::size_t kept = 8192);
    // 0 names no animal.
    void want(std::uint32_t number);
    // The animals wanted and not held, read.
    void read();
    // Null for 0 and for a number the master records do not hold. A number
    // not wanted before the last read is read alone.
    const AnimalFacts* find(std::uint32_t number);
    // The animals held, found or not on file (for a test of the bound).
    std::size_t held() const { return held_.size(); }

private:
    struct Held {
        AnimalFacts facts;
        bool onFile = false;
        std::uint64_t read = 0;   // the last read that wanted it
    };
    void readNumbers(std::vector<std::uint32_t>& numbers);

    DataContext& ctx_;
    std::string procedure_;
    std::uint16_t step_;
    Reads reads_;
    std::size_t kept_;
    std::unordered_map<std::uint32_t, Held> held_;
    std::vector<std::uint32_t> wanted_;
    std::uint64_t readsMade_ = 0;
};

// The records a compile walks, held a block at a time so that the animals
// they name are read together before any of them is handled, in the order
// they were walked.
template <class Record>
class LookupBlock {
public:
    static constexpr std::size_t kRecords = 256;
    LookupBlock(AnimalLookup& animals, std::function<void(const Record&)> handle)
        : animals_(animals), handle_(std::move(handle))
    {
        held_.reserve(kRecords);
    }
    // `r` joins the block, wanting `numbers`; a full block is handled.
    void add(const Record& r, std::initializer_list<std::uint32_t> numbers)
    {
        next() = r;
        add(numbers);
    }
    // The block's next record, as it was last used, for the caller to fill
    // before it joins the block with add(numbers).
    Record& next()
    {
        if (count_ == held_.size()) held_.emplace_back();
        return held_[count_];
    }
    void add(std::initializer_list<std::uint32_t> numbers)
    {
        ++count_;
        for (const std::uint32_t n : numbers) animals_.want(n);
        if (count_ == kRecords) finish();
    }
    // The records held, handled.
    void finish()
    {
        animals_.read();
        const std::size_t n = count_;
        count_ = 0;
        for (std::size_t i = 0; i < n; ++i) handle_(held_[i]);
    }

private:
    AnimalLookup& animals_;
    std::function<void(const Record&)> handle_;
    std::vector<Record> held_;   // kept from block to block, their texts' room with them
    std::size_t count_ = 0;
};

// A compile's rows, written in blocks: the records of a block are read under
// one read lock (a ReadScope, ended before the block is written), then the
// block's rows are added to the window's work tables in a work-only scope of
// their own, so the compile holds no lock for long and pays for a statement
// a block of rows at a time. A lock not had ends the procedure at
// `scopeStep` (naming `tables`), a row not added at its own step. Cancelled
// or halted, the rows written so far are taken out again.
class CompileRows {
public:
    CompileRows(DataContext& ctx, std::string_view procedure, std::uint16_t scopeStep, std::string_view tables,
                WorkerProgress& progress);
    ~CompileRows();
    CompileRows(const CompileRows&) = delete;
    CompileRows& operator=(const CompileRows&) = delete;

    // One record of the driving table read (the bar's count; Cancel stops here).
    void read();
    // The record in the table's buffer joins the block; a full block is written.
    void add(TableManager& table, std::uint16_t step);
    // A cleared record of the table's that joins the block, for the caller to
    // fill before the next call (a full block is written first).
    template <class Tag>
    typename Tag::Record& next(Table<Tag> table, std::uint16_t step)
    {
        void* record = slot(table.manager(), step);
        auto* typed = static_cast<typename Tag::Record*>(record);
        *typed = typename Tag::Record{};
        return *typed;
    }
    std::uint32_t added() const { return added_; }
    // The rows still held written.
    void commit();

private:
    struct Held {
        TableManager* table;
        std::uint16_t step;
        RecordPtr record;
    };
    void flush();
    // The next record of the block, as it was last used.
    void* slot(TableManager& table, std::uint16_t step);

    DataContext& ctx_;
    std::string procedure_;
    std::uint16_t scopeStep_;
    std::string tables_;
    WorkerProgress& progress_;
    std::optional<ReadScope> read_;
    std::vector<Held> held_;   // the block's rows; their records kept for the next block
    std::size_t count_ = 0;
    std::vector<TableManager*> written_;
    std::uint32_t added_ = 0;
    bool committed_ = false;
    int unwinding_;
};

// A text sort key's date: yyyymmdd, blank as eight zeros.
std::string sortDate(Date date);

// The whole days from `from` to `to` as a 16-bit day count holds them: 0 when
// `from` is blank or later than `to`, at most 65535.
std::uint16_t daysBetween(Date from, Date to);

}  // namespace vlk::analyses
