/*
 * Walks the animal-keyed tables side by side and gathers, one animal at a time, the rows an
 * in-flock build needs. HistoryReader opens its walks once and each of them holds its place
 * between calls, so `read` must be called with rising animal numbers; a number at or below an
 * earlier one finds its rows already passed. serviceOrder then gives the status rules a second
 * view of the gathered heats, sorted by mating instead of heat.
 */
#include "inflock/animalhistory.h"

#include <algorithm>
#include <memory>

#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADGRW10A.h"
#include "dictionary/generated/ADGRW11A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADREP02A.h"

namespace vlk::inflock {

using namespace vlk::dict;

std::vector<const Cycle*> serviceOrder(const std::vector<Cycle>& heats)
{
    // The pointers lead into `heats`, so the result holds only while that vector lives and is not
    // added to.
    std::vector<const Cycle*> order;
    order.reserve(heats.size());
    for (const Cycle& c : heats) order.push_back(&c);
    std::sort(order.begin(), order.end(), [](const Cycle* a, const Cycle* b) {
        if (a->mating != b->mating) return a->mating > b->mating;
        if (a->matingTime != b->matingTime) return a->matingTime > b->matingTime;
        // std::sort does not keep equal elements in order, so the rowid settles ties: two rows
        // without a mating date and time come out by rowid, 12 before 15.
        return a->rowid < b->rowid;
    });
    return order;
}

// Every walk a build may need; the ones it does not read are never opened.
struct HistoryReader::Walks {
    // Left empty when HistoryReads switches them off, as AnimalWalk's constructor already reads a
    // first row.
    std::optional<AnimalWalk<ADREP02A>> cycles;
    std::optional<AnimalWalk<ADMED01A>> ailments;
    AnimalWalk<ZADATA01BA> pedigree;
    AnimalWalk<ADGRW08AZ> famacha;
    AnimalWalk<ADGRW10AZ> discharge;
    AnimalWalk<ADGRW11AZ> jaw;
    AnimalWalk<ADGRW09AZ> dag;
    AnimalWalk<ADCDSC99> condition;

    Walks(DataContext& ctx, std::string_view procedure, std::uint16_t step)
        : pedigree(ctx, ADPSIRE::ANIMNUMBK, procedure, step),
          famacha(ctx, ADAFSZ::ANIMNUMBEVALDATEDK, procedure, step),
          discharge(ctx, ADNDSZ::ANIMNUMBEVALDATEDK, procedure, step),
          jaw(ctx, ADJSSZ::ANIMNUMBEVALDATEDK, procedure, step),
          dag(ctx, ADDAGZ::ANIMNUMBEVALDATEDK, procedure, step),
          condition(ctx, ADACSZ::ANIMNUMBEVALDATEDK, procedure, step)
    {
    }
};

HistoryReader::HistoryReader(DataContext& ctx, HistoryReads reads, std::string_view procedure, std::uint16_t step)
    : reads_(reads), walks_(std::make_unique<Walks>(ctx, procedure, step))
{
    // Latest heat first within each lactation, and latest ailment first.
    if (reads.cycles) walks_->cycles.emplace(ctx, ADOES::ANIMLACTNUMBOESDATETIME2DK, procedure, step);
    if (reads.ailments) walks_->ailments.emplace(ctx, ADMED::ANIMLACTNUMBAILDATEDK, procedure, step);
}

// Defined here because unique_ptr needs the complete Walks to delete it.
HistoryReader::~HistoryReader() = default;

namespace {

// The first row of an animal along a date-descending key is its latest.
template <class Walk, class Take>
void latest(Walk& walk, std::uint32_t animal, Take take)
{
    // Later rows are ignored but still walked, which leaves the walk at the next animal.
    bool first = true;
    walk.each(animal, [&](const auto& rec, std::int64_t) {
        if (first) take(rec);
        first = false;
    });
}

}  // namespace

void HistoryReader::read(std::uint32_t animal, std::uint16_t lactation, AnimalHistory& out)
{
    // Clears the previous animal's values: a score without any row stays 0 and a missing pedigree
    // leaves both parents 0.
    out = AnimalHistory{};
    if (walks_->cycles) {
        walks_->cycles->each(animal, [&](const ADOES::Record& r, std::int64_t rowid) {
            // Skips this row only; the walk goes on through the animal's other lactations.
            if (r.LACTNUMB != lactation) return;
            out.heats.push_back({r.OESDATE, r.OESTIME, r.OESCODE, r.MATDATE, r.MATTIME, r.IMPREGNATION, r.PDDATE,
                                 r.PDRESULT, r.RECHECK, r.NOSERVICES, rowid});
        });
    }
    if (walks_->ailments) {
        walks_->ailments->each(animal, [&](const ADMED::Record& r, std::int64_t) {
            if (r.LACTNUMB == lactation) out.ailments.push_back({r.AILNUMB, r.AHNUMBER});
        });
    }
    walks_->pedigree.each(animal, [&](const ADPED::Record& r, std::int64_t) {
        out.sire = r.SIRENUMB;
        out.dam = r.GDAMNUMB;
    });
    latest(walks_->famacha, animal, [&](const ADAFS::Record& r) { out.scores.famacha = r.FAMACHA; });
    latest(walks_->discharge, animal, [&](const ADNDS::Record& r) { out.scores.discharge = r.DISCSCORE; });
    latest(walks_->jaw, animal, [&](const ADJSS::Record& r) { out.scores.jawSwelling = r.JSSSCORE; });
    latest(walks_->dag, animal, [&](const ADDAG::Record& r) { out.scores.dag = r.DAGSCORE; });
    latest(walks_->condition, animal, [&](const ADACS::Record& r) { out.scores.condition = r.CONDSCORE; });
}

}  // namespace vlk::inflock
