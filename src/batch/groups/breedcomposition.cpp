#include "batch/groups/breedcomposition.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/animal/breedcomposition.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "runtime/bulkinsert.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCaption = "Re-Calculate Breed Composition Percentages...";
constexpr std::string_view kTables = "ADATA01A,ADATA01D";
constexpr std::uint32_t kNone = UINT32_MAX;

// Every breed text met, each once: a share carries its breed's number, and
// the numbers' ranks give the texts' order.
class Breeds {
public:
    std::uint16_t of(std::string_view text)
    {
        // A flock keeps a few breeds: looked along before they are hashed.
        for (std::size_t id = 0; id < texts_.size() && id < kFew; ++id)
            if (texts_[id] == text) return static_cast<std::uint16_t>(id);
        return lookUp(text);
    }
    const std::string& text(std::uint16_t id) const { return texts_[id]; }
    // Once every breed has been met: the ranks, and each breed's key.
    void rank()
    {
        for (std::size_t id = 0, met = texts_.size(); id < met; ++id) key_.push_back(lookUp(upperAscii(texts_[id])));
        for (std::size_t id = key_.size(); id < texts_.size(); ++id) key_.push_back(static_cast<std::uint16_t>(id));
        std::vector<std::uint16_t> order(texts_.size());
        std::iota(order.begin(), order.end(), std::uint16_t{0});
        std::sort(order.begin(), order.end(), [&](std::uint16_t x, std::uint16_t y) { return texts_[x] < texts_[y]; });
        rank_.assign(texts_.size(), 0);
        for (std::size_t r = 0; r < order.size(); ++r) rank_[order[r]] = static_cast<std::uint16_t>(r);
    }
    std::uint16_t rankOf(std::uint16_t id) const { return rank_[id]; }
    // The breed the shares handed down are summed under.
    std::uint16_t keyOf(std::uint16_t id) const { return key_[id]; }

private:
    std::uint16_t lookUp(std::string_view text)
    {
        const auto [at, added] = ids_.try_emplace(std::string(text), static_cast<std::uint16_t>(texts_.size()));
        if (added) texts_.push_back(at->first);
        return at->second;
    }

    std::unordered_map<std::string, std::uint16_t> ids_;
    std::vector<std::string> texts_;
    std::vector<std::uint16_t> rank_;
    std::vector<std::uint16_t> key_;
    static constexpr std::size_t kFew = 12;
};

// A share in units of 0.0001 per cent, the places of a composition row.
struct Share {
    std::uint16_t breed;
    std::int64_t units;
};

Decimal asDecimal(std::int64_t units)
{
    return Decimal::fromUnits(units, 4);
}

// Compositions of the animals by their place in age order, one after
// another in one list.
struct Compositions {
    std::vector<Share> shares;
    std::vector<std::uint32_t> from{0};
    void close() { from.push_back(static_cast<std::uint32_t>(shares.size())); }
    std::size_t begin(std::size_t animal) const { return from[animal]; }
    std::size_t end(std::size_t animal) const { return from[animal + 1]; }
};

struct Animal {
    std::uint32_t number = 0;
    std::int32_t born = 0;
    std::uint16_t breed = 0;
    std::string identity;
    std::uint32_t sire = 0;
    std::uint32_t dam = 0;
    bool pedigree = false;
};

// The animals from the oldest to the youngest, those without a birth date
// (the lowest count) first, equal dates by number.
std::vector<Animal> animalsByAge(DataContext& ctx, std::string_view procedure, Breeds& breeds)
{
    std::vector<Animal> animals;
    const FieldId fields[] = {ADAMD::ANIMNUMB, ADAMD::BRTDATE, ADAMD::IDENNUMB, ADAMD::BRDCODE};
    const int rc = scanTable(ctx, ADATA01A::decl(), fields, [&](const ScanRow& row) {
        animals.push_back({static_cast<std::uint32_t>(row.integer(0)), static_cast<std::int32_t>(row.integer(1)),
                           breeds.of(clip(row.text(3))), std::string(clip(row.text(2)))});
    });
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 7, 1, rc, ADATA01A_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Read Animal record");
    std::sort(animals.begin(), animals.end(), [](const Animal& x, const Animal& y) {
        return x.born != y.born ? x.born < y.born : x.number < y.number;
    });
    return animals;
}

// An animal's place in age order by its number.
class Places {
public:
    explicit Places(const std::vector<Animal>& animals)
    {
        std::uint32_t highest = 0;
        for (const Animal& a : animals) highest = std::max(highest, a.number);
        // Internal numbers are handed out one after another: a list by
        // number, unless they are spread too thinly for one.
        dense_ = highest < animals.size() * 8 + 4096;
        if (dense_) byNumber_.assign(std::size_t{highest} + 1, kNone);
        else sparse_.reserve(animals.size());
        for (std::size_t i = 0; i < animals.size(); ++i) {
            if (dense_) byNumber_[animals[i].number] = static_cast<std::uint32_t>(i);
            else sparse_.emplace(animals[i].number, static_cast<std::uint32_t>(i));
        }
    }
    std::uint32_t of(std::uint32_t number) const
    {
        if (dense_) return number < byNumber_.size() ? byNumber_[number] : kNone;
        const auto it = sparse_.find(number);
        return it == sparse_.end() ? kNone : it->second;
    }

private:
    bool dense_ = true;
    std::vector<std::uint32_t> byNumber_;
    std::unordered_map<std::uint32_t, std::uint32_t> sparse_;
};

void readPedigrees(DataContext& ctx, std::string_view procedure, std::vector<Animal>& animals, const Places& places)
{
    const FieldId fields[] = {ADPED::ANIMNUMB, ADPED::SIRENUMB, ADPED::GDAMNUMB};
    const int rc = scanTable(ctx, ADATA01B::decl(), fields, [&](const ScanRow& row) {
        const std::uint32_t at = places.of(static_cast<std::uint32_t>(row.integer(0)));
        if (at == kNone || animals[at].pedigree) return;
        Animal& a = animals[at];
        a.sire = static_cast<std::uint32_t>(row.integer(1));
        a.dam = static_cast<std::uint32_t>(row.integer(2));
        a.pedigree = true;
    });
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 9, 1, rc, ADATA01B_decl.label, common::readErrorText(ctx, rc),
                                   "Unable the Read Pedigree Record");
}

struct StoredRow {
    std::uint32_t animal;   // place in age order; kNone: no longer there
    std::uint16_t breed;
    std::int64_t units;
    std::int64_t rowid;
};

// The compositions as they stand, by animal, each in breed order.
std::vector<StoredRow> storedCompositions(DataContext& ctx, std::string_view procedure, const Places& places,
                                          Breeds& breeds)
{
    std::vector<StoredRow> stored;
    const FieldId fields[] = {ADBCP::ANIMNUMB, ADBCP::BRDCODE, ADBCP::PERCENTAGE};
    const int rc = scanTable(ctx, ADATA01D::decl(), fields, [&](const ScanRow& row) {
        stored.push_back({places.of(static_cast<std::uint32_t>(row.integer(0))), breeds.of(clip(row.text(1))),
                          row.decimal(2).units(), row.rowid()});
    });
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 4, 1, rc, ADATA01D_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Read Breed Composition record");
    return stored;
}

// Each animal's stored rows together in age order, each animal's in breed
// order; those of animals no longer there last.
std::vector<StoredRow> byAnimal(std::vector<StoredRow> stored, std::size_t animals, const Breeds& breeds)
{
    std::vector<std::uint32_t> from(animals + 2, 0);
    const auto slot = [&](const StoredRow& r) { return r.animal == kNone ? animals : std::size_t{r.animal}; };
    for (const StoredRow& r : stored) ++from[slot(r) + 1];
    std::partial_sum(from.begin(), from.end(), from.begin());
    std::vector<StoredRow> out(stored.size());
    for (const StoredRow& r : stored) out[from[slot(r)]++] = r;
    // from[a] now ends animal a's rows.
    for (std::size_t a = 0, first = 0; a <= animals; first = from[a++])
        std::sort(out.begin() + first, out.begin() + from[a], [&](const StoredRow& x, const StoredRow& y) {
            return breeds.rankOf(x.breed) < breeds.rankOf(y.breed);
        });
    return out;
}

// Half of each of the animal's shares, summed under its breed's key: what
// it hands down. Its shares hold each key once.
void handDown(const Compositions& built, std::size_t animal, const Breeds& breeds, Compositions& halves)
{
    const std::size_t first = halves.shares.size();
    for (std::size_t i = built.begin(animal); i < built.end(animal); ++i) {
        const Share& s = built.shares[i];
        halves.shares.push_back({breeds.keyOf(s.breed), common::halfShare(asDecimal(s.units)).units()});
    }
    std::sort(halves.shares.begin() + static_cast<std::ptrdiff_t>(first), halves.shares.end(),
              [&](const Share& x, const Share& y) { return breeds.rankOf(x.breed) < breeds.rankOf(y.breed); });
    halves.close();
}

}  // namespace

// The table ends as if emptied and written again, but a row that would be
// written as it stands is left alone: a recalculation mostly finds the
// compositions it made before, and rewriting them costs more than all the
// rest. Where most animals changed, the table is emptied and written whole.
CompositionRebuilt ReCalculateBreedComposition(DataContext& ctx, std::string_view procedure)
{
    CompositionRebuilt done;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, 7, std::string(kTables));
    Breeds breeds;
    std::vector<Animal> animals = animalsByAge(ctx, procedure, breeds);
    const Places places(animals);
    readPedigrees(ctx, procedure, animals, places);
    ProgressScope progress(ctx.errors().port(), kCaption, static_cast<std::int64_t>(animals.size()), false);
    progress.step(0, "Clearing Breed Composition Table...");
    // A step paints the progress window: one in each five hundredth is
    // all its bar shows.
    const std::size_t stride = std::max<std::size_t>(1, animals.size() / 500);
    std::vector<StoredRow> stored = storedCompositions(ctx, procedure, places, breeds);
    breeds.rank();
    stored = byAnimal(std::move(stored), animals.size(), breeds);

    Compositions built;
    Compositions halves;
    built.shares.reserve(stored.size() + animals.size());
    halves.shares.reserve(stored.size() + animals.size());
    std::vector<bool> changed(animals.size(), false);
    std::vector<bool> fromParents(animals.size(), false);
    std::size_t changes = 0;
    std::size_t next = 0;  // the first stored row not yet compared
    for (std::size_t i = 0; i < animals.size(); ++i) {
        const Animal& animal = animals[i];
        if (!animal.pedigree)
            common::GLOBALERRORHANDLER(ctx, procedure, 9, 1, ErrorCode::NoRecord, ADATA01B_decl.label,
                                       common::readErrorText(ctx, ErrorCode::NoRecord),
                                       "Unable the Read Pedigree Record (" + animal.identity + " - " +
                                           std::to_string(animal.number) + ")");
        // A parent counts once rebuilt, that is older in the order; any
        // other (younger, itself, not there) has no composition yet.
        const auto handedDown = [&](std::uint32_t parent, std::size_t& from, std::size_t& to) {
            const std::uint32_t at = parent == 0 ? kNone : places.of(parent);
            from = to = 0;
            if (at != kNone && at < i) {
                from = halves.begin(at);
                to = halves.end(at);
            }
        };
        std::size_t s = 0, sEnd = 0, d = 0, dEnd = 0;
        handedDown(animal.sire, s, sEnd);
        handedDown(animal.dam, d, dEnd);
        const std::size_t first = built.shares.size();
        const bool both = animal.sire != 0 && animal.dam != 0;
        const std::string& breed = breeds.text(animal.breed);
        fromParents[i] = common::sharesFromParents(s != sEnd || d != dEnd, both, breed);
        if (fromParents[i]) {
            // Both parents' halves are in breed order: merged, equal breeds summed.
            while (s != sEnd || d != dEnd) {
                const Share* x = s != sEnd ? &halves.shares[s] : nullptr;
                const Share* y = d != dEnd ? &halves.shares[d] : nullptr;
                if (x && y && x->breed == y->breed) {
                    built.shares.push_back({x->breed, (asDecimal(x->units) + asDecimal(y->units)).units()});
                    ++s;
                    ++d;
                } else if (x && (!y || breeds.rankOf(x->breed) < breeds.rankOf(y->breed))) {
                    built.shares.push_back(*x);
                    ++s;
                } else {
                    built.shares.push_back(*y);
                    ++d;
                }
            }
        } else if (!common::crossBreedCode(breed)) {
            built.shares.push_back({animal.breed, common::wholeShare().units()});
        }
        built.close();
        handDown(built, i, breeds, halves);

        // Compared with the rows that stand for it.
        while (next < stored.size() && stored[next].animal < i) ++next;
        std::size_t last = next;
        while (last < stored.size() && stored[last].animal == i) ++last;
        bool same = last - next == built.end(i) - first;
        for (std::size_t k = 0; same && k < last - next; ++k)
            same = stored[next + k].breed == built.shares[first + k].breed
                   && stored[next + k].units == built.shares[first + k].units;
        if (same) {
            for (std::size_t k = next; k < last; ++k) stored[k].rowid = 0;  // stands as it would be written
        } else {
            changed[i] = true;
            ++changes;
        }
        next = last;
        done.rows += static_cast<std::uint32_t>(built.end(i) - first);
        if (++done.animals % stride == 0 || done.animals == animals.size())
            progress.step(done.animals, "Calculate Breed Composition Percentages...");
    }
    // Whatever stored row is not left standing goes: the changed animals'
    // old rows and those of animals no longer there.
    const bool whole = changes * 2 > animals.size();
    auto rows = ctx.access<ADATA01D>();
    if (whole) {
        if (const int rc = rows->removeAll(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 4, 1, rc, ADATA01D_decl.label, common::readErrorText(ctx, rc),
                                       "Unable to Delete Breed Composition record");
    } else {
        for (const StoredRow& row : stored) {
            if (row.rowid == 0) continue;
            int rc = rows->fetchRowid(row.rowid);
            if (rc == 0) rc = rows->remove();
            if (rc != 0)
                common::GLOBALERRORHANDLER(ctx, procedure, 4, 1, rc, ADATA01D_decl.label,
                                           common::readErrorText(ctx, rc), "Unable to Delete Breed Composition record");
        }
    }
    // Written in the table's key order, so its indexes grow at their ends.
    std::vector<std::uint32_t> order;
    order.reserve(animals.size());
    for (std::uint32_t i = 0; i < animals.size(); ++i)
        if (whole || changed[i]) order.push_back(i);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t x, std::uint32_t y) { return animals[x].number < animals[y].number; });
    BulkInsert bulk(rows.manager());
    std::vector<std::uint32_t> writtenFor;  // the animal of each row handed in
    const auto refused = [&](int rc) {
        const std::uint32_t animal = writtenFor[static_cast<std::size_t>(bulk.added())];
        common::GLOBALERRORHANDLER(ctx, procedure, fromParents[animal] ? 16 : 17, 1, rc, ADATA01D_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Add Breed Composition record");
    };
    for (const std::uint32_t i : order) {
        for (std::size_t k = built.begin(i); k < built.end(i); ++k) {
            rows->clear();
            rows.rec().ANIMNUMB = animals[i].number;
            rows.rec().BRDCODE = breeds.text(built.shares[k].breed);
            rows.rec().PERCENTAGE = asDecimal(built.shares[k].units);
            writtenFor.push_back(i);
            if (const int rc = bulk.add(); rc != 0) refused(rc);
        }
    }
    if (const int rc = bulk.finish(); rc != 0) refused(rc);
    common::commitOrHalt(scope, ctx, procedure, 7, std::string(kTables));
    return done;
}

}  // namespace vlk::batch
