// What an in-flock build reads of each animal besides its master record: the
// heats, matings and diagnoses of its current lactation, its ailments of that
// lactation, its pedigree and its latest scores.
//
// A build reads every table once, along a key that starts with the animal's
// number, in step with the master records it walks in number order (a merge
// of sorted walks), so a flock costs one pass over each table rather than a
// keyed read per animal and table. Nothing may be written while the walks
// run: a write drops the rows they read ahead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/errorhandler.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/decimal.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"

namespace vlk::inflock {

// One ADREP02A row: a heat, the mating of that heat and the diagnosis of
// that mating.
struct Cycle {
    Date heat;
    Time heatTime;
    std::uint16_t heatCode = 0;       // OESCODE
    Date mating;
    Time matingTime;
    std::uint16_t impregnation = 0;   // IMPREGNATION
    Date diagnosis;                   // PDDATE
    std::uint8_t pregnant = 0;        // PDRESULT
    std::uint8_t recheck = 0;
    std::uint16_t services = 0;       // NOSERVICES
    std::int64_t rowid = 0;           // the stored order among equal dates
};

struct Ailment {
    std::uint32_t number = 0;     // AILNUMB
    std::uint32_t activity = 0;   // AHNUMBER
};

struct LatestScores {
    std::uint8_t famacha = 0;
    std::uint8_t discharge = 0;
    std::uint8_t jawSwelling = 0;
    std::uint8_t dag = 0;
    Decimal condition = Decimal::fromUnits(0, 1);
};

struct AnimalHistory {
    std::vector<Cycle> heats;         // the current lactation, latest heat first
    std::vector<Ailment> ailments;    // the current lactation, latest first
    std::uint32_t sire = 0;
    std::uint32_t dam = 0;            // the biological dam (GDAMNUMB)
    LatestScores scores;
};

// The current lactation's rows in service order: latest mating first, rows
// without a mating last, equal ones as stored.
std::vector<const Cycle*> serviceOrder(const std::vector<Cycle>& heats);

// A walk along a key of `Tag` that leads with the animal's number: `each`
// hands over the rows of one animal, the animals asked for in ascending
// order; the rows of animals not asked for are passed over.
template <class Tag>
class AnimalWalk {
public:
    AnimalWalk(DataContext& ctx, KeyId key, std::string_view procedure, std::uint16_t step)
        : table_(ctx.access<Tag>()), procedure_(procedure), step_(step)
    {
        table_->clear();
        table_->setOrder(key);
        advance();
    }

    template <class F>
    void each(std::uint32_t animal, F&& f)
    {
        while (!end_ && table_.rec().ANIMNUMB < animal) advance();
        while (!end_ && table_.rec().ANIMNUMB == animal) {
            f(table_.rec(), table_->currentRowid());
            advance();
        }
    }

private:
    void advance()
    {
        const int rc = table_->next();
        if (rc == 0) return;
        end_ = true;
        if (rc != ErrorCode::NoRecord)
            common::haltOnFailedRead(table_.manager(), procedure_, step_, rc,
                                     "Unable to read " + std::string(table_->decl().main().label) + " record");
    }

    Table<Tag> table_;
    std::string procedure_;
    std::uint16_t step_;
    bool end_ = false;
};

// What a build reads besides pedigree and scores.
struct HistoryReads {
    bool cycles = true;
    bool ailments = true;
};

class HistoryReader {
public:
    // A failed read of a walk ends the build at `step`.
    HistoryReader(DataContext& ctx, HistoryReads reads, std::string_view procedure, std::uint16_t step);
    ~HistoryReader();
    HistoryReader(const HistoryReader&) = delete;
    HistoryReader& operator=(const HistoryReader&) = delete;

    // The history of `animal` in its current lactation `lactation`; animals
    // are asked for in ascending number.
    void read(std::uint32_t animal, std::uint16_t lactation, AnimalHistory& out);

private:
    struct Walks;
    HistoryReads reads_;
    std::unique_ptr<Walks> walks_;
};

}  // namespace vlk::inflock
