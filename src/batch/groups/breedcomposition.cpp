#include "batch/groups/breedcomposition.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <numeric>
#include <optional>
#include <queue>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "batch/groups/spilledrows.h"
#include "common/animal/breedcomposition.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "runtime/bulkinsert.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/scratchfile.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCaption = "Re-Calculate Breed Composition Percentages...";
constexpr std::string_view kTables = "ADATA01A,ADATA01D";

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
        for (const std::string& t : texts_) cross_.push_back(common::crossBreedCode(t));
    }
    std::uint16_t rankOf(std::uint16_t id) const { return rank_[id]; }
    // The breed the shares handed down are summed under.
    std::uint16_t keyOf(std::uint16_t id) const { return key_[id]; }
    bool cross(std::uint16_t id) const { return cross_[id]; }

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
    std::vector<bool> cross_;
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

// Half of a share as the one rounding rule gives it. A flock's shares are
// a few values halved again and again: the last halves worked out are kept.
class Halves {
public:
    std::int64_t of(std::int64_t units)
    {
        Slot& slot = slots_[static_cast<std::size_t>(static_cast<std::uint64_t>(units) * 0x9E3779B97F4A7C15u >> 52)];
        if (!slot.known || slot.units != units) slot = {units, common::halfShare(asDecimal(units)).units(), true};
        return slot.half;
    }

private:
    struct Slot {
        std::int64_t units = 0;
        std::int64_t half = 0;
        bool known = false;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(4096);
};

// What the animals already rebuilt hand down to lambs still to come, by
// number: a table of open addresses over runs of shares in one pool, each
// run given back when its animal goes.
class Kept {
public:
    std::span<const Share> find(std::uint32_t number) const
    {
        if (used_ == 0) return {};
        for (std::size_t at = home(number);; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.number == number) return {pool_.data() + slot.first, slot.count};
            if (slot.number == 0) return {};
        }
    }
    // `number` (not 0) is not kept yet; `shares` are not none.
    void put(std::uint32_t number, std::span<const Share> shares)
    {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        std::uint32_t first = 0;
        const std::size_t count = shares.size();
        if (count < free_.size() && !free_[count].empty()) {
            first = free_[count].back();
            free_[count].pop_back();
        } else {
            first = static_cast<std::uint32_t>(pool_.size());
            pool_.resize(pool_.size() + count);
        }
        std::copy(shares.begin(), shares.end(), pool_.begin() + first);
        place({number, first, static_cast<std::uint32_t>(count)});
        ++used_;
    }
    void erase(std::uint32_t number)
    {
        std::size_t at = home(number);
        while (slots_[at].number != number) {
            if (slots_[at].number == 0) return;
            at = (at + 1) & mask_;
        }
        const Slot gone = slots_[at];
        if (free_.size() <= gone.count) free_.resize(gone.count + 1);
        free_[gone.count].push_back(gone.first);
        --used_;
        // The slots after it that it pushed along move back.
        for (std::size_t hole = at, next = (at + 1) & mask_;; next = (next + 1) & mask_) {
            slots_[hole] = {};
            while (slots_[next].number != 0 && inRun(home(slots_[next].number), hole, next)) next = (next + 1) & mask_;
            if (slots_[next].number == 0) return;
            slots_[hole] = slots_[next];
            hole = next;
        }
    }

private:
    struct Slot {
        std::uint32_t number = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    std::size_t home(std::uint32_t number) const { return (number * 0x9E3779B1u >> 7) & mask_; }
    // Whether a slot at `at` whose home is `h` may stay past the hole at `hole`.
    bool inRun(std::size_t h, std::size_t hole, std::size_t at) const
    {
        return hole <= at ? (h > hole && h <= at) : (h > hole || h <= at);
    }
    void place(const Slot& slot)
    {
        std::size_t at = home(slot.number);
        while (slots_[at].number != 0) at = (at + 1) & mask_;
        slots_[at] = slot;
    }
    void grow()
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(1024, old.size() * 2), Slot{});
        mask_ = slots_.size() - 1;
        for (const Slot& slot : old)
            if (slot.number != 0) place(slot);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
    std::vector<Share> pool_;
    std::vector<std::vector<std::uint32_t>> free_;  // runs of the pool given back, by length
};

// An animal's place in the walk: its birth date (as a count, none the
// lowest) above its number, so that keys compare as the walk goes, from the
// oldest to the youngest and equal dates by number.
std::uint64_t ageKey(std::int32_t born, std::uint32_t number)
{
    return (std::uint64_t{static_cast<std::uint32_t>(born) ^ 0x80000000u} << 32) | number;
}
std::uint32_t numberOf(std::uint64_t key)
{
    return static_cast<std::uint32_t>(key);
}

// What the passes keep of each table, in files of the run's scratch folder, so
// that none of them holds the flock in memory.
struct AnimalRow {
    std::uint64_t key;
    std::uint16_t breed;
};
struct PedigreeRow {
    std::uint32_t animal;
    std::uint32_t sire;
    std::uint32_t dam;
};
struct StoredRow {
    std::int64_t rowid;
    std::int64_t units;
    std::uint32_t animal;
    std::uint16_t breed;
};
// A parent and the place of one of its lambs.
struct LambRow {
    std::uint32_t parent;
    std::uint64_t lamb;
};
// An animal with its pedigree, and the place of its youngest lamb: its
// shares are kept for its lambs until the walk has passed it.
struct WalkRow {
    std::uint64_t key;
    std::uint64_t lastLamb;
    std::uint32_t sire;
    std::uint32_t dam;
    std::uint16_t breed;
    bool pedigree;
};
// A row the walk built for an animal; an animal without one stands as a
// row of no breed (kNoShare), so that every animal is met by number.
struct BuiltRow {
    std::int64_t units;
    std::uint32_t animal;
    std::uint16_t breed;
    std::uint8_t flags;
};
constexpr std::uint8_t kFromParents = 1;  // the parents' shares, not its own breed
constexpr std::uint8_t kNoShare = 2;

struct ByNumber {
    bool operator()(const AnimalRow& x, const AnimalRow& y) const { return numberOf(x.key) < numberOf(y.key); }
    bool operator()(const PedigreeRow& x, const PedigreeRow& y) const { return x.animal < y.animal; }
    bool operator()(const StoredRow& x, const StoredRow& y) const { return x.animal < y.animal; }
    bool operator()(const LambRow& x, const LambRow& y) const { return x.parent < y.parent; }
    bool operator()(const WalkRow& x, const WalkRow& y) const { return numberOf(x.key) < numberOf(y.key); }
    bool operator()(const BuiltRow& x, const BuiltRow& y) const { return x.animal < y.animal; }
};
struct ByAge {
    bool operator()(const WalkRow& x, const WalkRow& y) const { return x.key < y.key; }
};
struct AsWritten {
    bool operator()(std::int64_t, std::int64_t) const { return false; }
};

template <class Row, class Less = ByNumber>
using Spilled = SpilledRows<Row, Less>;

// Every failure of the temporary files ends the procedure: what a pass read
// back is whole or the run stops.
class Files {
public:
    Files(DataContext& ctx, std::string_view procedure) : ctx_(ctx), procedure_(procedure) {}
    template <class... Rows>
    void check(const Rows&... rows) const
    {
        (checkOne(rows), ...);
    }

private:
    template <class Rows>
    void checkOne(const Rows& rows) const
    {
        if (rows.failed())
            common::GLOBALERRORHANDLER(ctx_, procedure_, 13, 1, ErrorCode::AccessDenied, "Que:BrdComp", rows.why(),
                                       "Unable to Add Memory Queue Record");
    }

    DataContext& ctx_;
    std::string_view procedure_;
};

void readFailed(DataContext& ctx, std::string_view procedure, int rc, const TableDecl& decl, std::uint16_t step,
                const char* message)
{
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, decl.label, common::readErrorText(ctx, rc), message);
}

// Half of each of the animal's shares, summed under its breed's key: what
// it hands down. Its shares hold each key once.
void handDown(const std::vector<Share>& built, const Breeds& breeds, Halves& half, std::vector<Share>& halves)
{
    halves.clear();
    for (const Share& s : built) halves.push_back({breeds.keyOf(s.breed), half.of(s.units)});
    std::sort(halves.begin(), halves.end(),
              [&](const Share& x, const Share& y) { return breeds.rankOf(x.breed) < breeds.rankOf(y.breed); });
}

std::string identityOf(DataContext& ctx, std::uint32_t number)
{
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = number;
    return a->fetch(ADAMD::ANIMNUMBK) == 0 ? std::string(clip(a.rec().IDENNUMB)) : std::string();
}

// The passes of one recalculation, each reading what the one before left in
// its files and streaming it on: the flock is never held in memory whole.
class Recalculation {
public:
    Recalculation(DataContext& ctx, std::string_view procedure, const SpillSizes& sizes, WorkerProgress* work)
        : ctx_(ctx), procedure_(procedure), sizes_(sizes), work_(work), files_(ctx, procedure), folder_(scratchFolder(ctx.db())),
          animals_(folder_), pedigrees_(folder_), stored_(folder_), lambs_(folder_), withPedigree_(folder_),
          byAge_(folder_), built_(folder_), changed_(folder_), gone_(folder_)
    {
    }

    CompositionRebuilt run(WriteScope& scope)
    {
        readAnimals();
        // On a window's worker the window's own bar shows the walk.
        std::optional<ProgressScope> progress;
        if (!work_) progress.emplace(ctx_.errors().port(), kCaption, static_cast<std::int64_t>(animalCount_), false);
        step(progress, 0, "Clearing Breed Composition Table...");
        readStored();
        breeds_.rank();
        joinPedigrees();
        placeLastLambs();
        walk(progress);
        compare();
        write();
        common::commitOrHalt(scope, ctx_, procedure_, 7, std::string(kTables));
        done_.changed = static_cast<std::uint32_t>(changes_);
        return done_;
    }

private:
    void readAnimals()
    {
        const FieldId animal[] = {ADAMD::ANIMNUMB, ADAMD::BRTDATE, ADAMD::BRDCODE};
        readFailed(ctx_, procedure_, scanTable(ctx_, ADATA01A::decl(), animal, [&](const ScanRow& row) {
                       animals_.push({ageKey(static_cast<std::int32_t>(row.integer(1)),
                                            static_cast<std::uint32_t>(row.integer(0))),
                                     breeds_.of(clip(row.text(2)))});
                   }),
                   ADATA01A::decl(), 7, "Unable to Read Animal record");
        animalCount_ = animals_.size();
        files_.check(animals_);
        const FieldId pedigree[] = {ADPED::ANIMNUMB, ADPED::SIRENUMB, ADPED::GDAMNUMB};
        readFailed(ctx_, procedure_, scanTable(ctx_, ADATA01B::decl(), pedigree, [&](const ScanRow& row) {
                       pedigrees_.push({static_cast<std::uint32_t>(row.integer(0)),
                                       static_cast<std::uint32_t>(row.integer(1)),
                                       static_cast<std::uint32_t>(row.integer(2))});
                   }),
                   ADATA01B::decl(), 9, "Unable the Read Pedigree Record");
        files_.check(pedigrees_);
    }

    // The compositions as they stand.
    void readStored()
    {
        const FieldId fields[] = {ADBCP::ANIMNUMB, ADBCP::BRDCODE, ADBCP::PERCENTAGE};
        readFailed(ctx_, procedure_, scanTable(ctx_, ADATA01D::decl(), fields, [&](const ScanRow& row) {
                       stored_.push({row.rowid(), row.decimal(2).units(), static_cast<std::uint32_t>(row.integer(0)),
                                    breeds_.of(clip(row.text(1)))});
                   }),
                   ADATA01D::decl(), 4, "Unable to Read Breed Composition record");
        files_.check(stored_);
    }

    // Each animal with its pedigree (the first that names it), and for each
    // parent named the place of the lamb that names it.
    void joinPedigrees()
    {
        Spilled<AnimalRow>::Sorted byNumber(animals_, sizes_);
        Spilled<PedigreeRow>::Sorted pedigreeByNumber(pedigrees_, sizes_);
        PedigreeRow p{};
        bool more = pedigreeByNumber.next(p);
        for (AnimalRow a; byNumber.next(a);) {
            const std::uint32_t number = numberOf(a.key);
            while (more && p.animal < number) more = pedigreeByNumber.next(p);
            WalkRow w{a.key, 0, 0, 0, a.breed, more && p.animal == number};
            if (w.pedigree) {
                w.sire = p.sire;
                w.dam = p.dam;
                if (p.sire != 0) lambs_.push({p.sire, a.key});
                if (p.dam != 0) lambs_.push({p.dam, a.key});
            }
            withPedigree_.push(w);
        }
        files_.check(byNumber, pedigreeByNumber, lambs_, withPedigree_);
        animals_ = {};
        pedigrees_ = {};
    }

    // Each animal told the place of its youngest lamb.
    void placeLastLambs()
    {
        Spilled<LambRow>::Sorted byParent(lambs_, sizes_);
        LambRow l{};
        bool more = byParent.next(l);
        Spilled<WalkRow>::Reader all = withPedigree_.reader();
        for (WalkRow w; all.next(w);) {
            const std::uint32_t number = numberOf(w.key);
            while (more && l.parent < number) more = byParent.next(l);
            for (; more && l.parent == number; more = byParent.next(l)) w.lastLamb = std::max(w.lastLamb, l.lamb);
            byAge_.push(w);
        }
        files_.check(byParent, withPedigree_, byAge_);
        lambs_ = {};
        withPedigree_ = {};
    }

    // Every animal rebuilt, from the oldest to the youngest. A parent counts
    // once rebuilt, that is older in the walk; any other (younger, itself, not
    // there) has no composition yet. What a parent hands down is kept until
    // its youngest lamb has been rebuilt.
    void step(std::optional<ProgressScope>& progress, std::uint64_t done, std::string_view text)
    {
        if (progress) {
            progress->step(static_cast<std::int64_t>(done), text);
            return;
        }
        if (work_->text() != text) work_->setText(text);
        work_->blocksDone(static_cast<long long>(done), static_cast<long long>(animalCount_));
    }

    void walk(std::optional<ProgressScope>& progress)
    {
        // A step paints the progress window: one in each five hundredth is
        // all its bar shows.
        const std::uint64_t stride = std::max<std::uint64_t>(1, animalCount_ / 500);
        Kept kept;
        Halves half;
        std::vector<Share> halves;
        using Expiry = std::pair<std::uint64_t, std::uint32_t>;
        std::priority_queue<Expiry, std::vector<Expiry>, std::greater<>> expiries;
        std::vector<Share> shares;
        Spilled<WalkRow, ByAge>::Sorted oldestFirst(byAge_, sizes_);
        for (WalkRow w; oldestFirst.next(w);) {
            const std::uint32_t number = numberOf(w.key);
            if (!w.pedigree)
                common::GLOBALERRORHANDLER(ctx_, procedure_, 9, 1, ErrorCode::NoRecord, ADATA01B_decl.label,
                                           common::readErrorText(ctx_, ErrorCode::NoRecord),
                                           "Unable the Read Pedigree Record (" + identityOf(ctx_, number) + " - " +
                                               std::to_string(number) + ")");
            const std::span<const Share> sire = w.sire == 0 ? std::span<const Share>() : kept.find(w.sire);
            const std::span<const Share> dam = w.dam == 0 ? std::span<const Share>() : kept.find(w.dam);
            const bool both = w.sire != 0 && w.dam != 0;
            // As common::sharesFromParents() tells it, the cross-breed codes known by number.
            const bool fromParents = (!sire.empty() || !dam.empty()) && (both || breeds_.cross(w.breed));
            shares.clear();
            if (fromParents) {
                // Both parents' halves are in breed order: merged, equal breeds summed.
                std::size_t s = 0, d = 0;
                while (s != sire.size() || d != dam.size()) {
                    const Share* x = s != sire.size() ? &sire[s] : nullptr;
                    const Share* y = d != dam.size() ? &dam[d] : nullptr;
                    if (x && y && x->breed == y->breed) {
                        shares.push_back({x->breed, (asDecimal(x->units) + asDecimal(y->units)).units()});
                        ++s;
                        ++d;
                    } else if (x && (!y || breeds_.rankOf(x->breed) < breeds_.rankOf(y->breed))) {
                        shares.push_back(*x);
                        ++s;
                    } else {
                        shares.push_back(*y);
                        ++d;
                    }
                }
            } else if (!breeds_.cross(w.breed)) {
                shares.push_back({w.breed, common::wholeShare().units()});
            }
            const std::uint8_t flags = fromParents ? kFromParents : 0;
            for (const Share& s : shares) built_.push({s.units, number, s.breed, flags});
            if (shares.empty()) built_.push({0, number, 0, kNoShare});
            done_.rows += static_cast<std::uint32_t>(shares.size());
            // An animal without shares hands down none: it is not kept.
            if (w.lastLamb > w.key && !shares.empty()) {
                handDown(shares, breeds_, half, halves);
                kept.put(number, halves);
                expiries.emplace(w.lastLamb, number);
            }
            // A parent whose youngest lamb is rebuilt hands down no more.
            for (; !expiries.empty() && expiries.top().first <= w.key; expiries.pop()) kept.erase(expiries.top().second);
            if (++done_.animals % stride == 0 || done_.animals == animalCount_)
                step(progress, done_.animals, "Calculate Breed Composition Percentages...");
        }
        files_.check(oldestFirst, built_);
        byAge_ = {};
    }

    // Each animal's rows compared by number with the rows that stand for it,
    // each animal's in breed order: those that differ are written again, and
    // whatever stored row is not left standing goes (the changed animals' old
    // rows and those of animals no longer there).
    void compare()
    {
        Spilled<BuiltRow>::Sorted builtByNumber(built_, sizes_);
        Spilled<StoredRow>::Sorted storedByNumber(stored_, sizes_);
        StoredRow s{};
        bool more = storedByNumber.next(s);
        std::vector<BuiltRow> rows;
        std::vector<StoredRow> standing;
        BuiltRow b{};
        bool next = builtByNumber.next(b);
        while (next) {
            const std::uint32_t number = b.animal;
            rows.clear();
            for (; next && b.animal == number; next = builtByNumber.next(b))
                if (!(b.flags & kNoShare)) rows.push_back(b);
            for (; more && s.animal < number; more = storedByNumber.next(s)) gone_.push(s.rowid);
            standing.clear();
            for (; more && s.animal == number; more = storedByNumber.next(s)) standing.push_back(s);
            std::sort(standing.begin(), standing.end(), [&](const StoredRow& x, const StoredRow& y) {
                return breeds_.rankOf(x.breed) < breeds_.rankOf(y.breed);
            });
            bool same = standing.size() == rows.size();
            for (std::size_t k = 0; same && k < rows.size(); ++k)
                same = standing[k].breed == rows[k].breed && standing[k].units == rows[k].units;
            if (same) continue;
            ++changes_;
            for (const StoredRow& r : standing) gone_.push(r.rowid);
            for (const BuiltRow& r : rows) changed_.push(r);
        }
        for (; more; more = storedByNumber.next(s)) gone_.push(s.rowid);
        files_.check(builtByNumber, storedByNumber, gone_, changed_);
        stored_ = {};
    }

    // Where most animals changed, the table is emptied and written whole.
    // Written in the table's key order, so its indexes grow at their ends.
    void write()
    {
        const bool whole = changes_ * 2 > animalCount_;
        auto rows = ctx_.access<ADATA01D>();
        if (whole) {
            if (const int rc = rows->removeAll(); rc != 0)
                common::GLOBALERRORHANDLER(ctx_, procedure_, 4, 1, rc, ADATA01D_decl.label,
                                           common::readErrorText(ctx_, rc), "Unable to Delete Breed Composition record");
        } else {
            Spilled<std::int64_t, AsWritten>::Reader all = gone_.reader();
            for (std::int64_t rowid; all.next(rowid);) {
                int rc = rows->fetchRowid(rowid);
                if (rc == 0) rc = rows->remove();
                if (rc != 0)
                    common::GLOBALERRORHANDLER(ctx_, procedure_, 4, 1, rc, ADATA01D_decl.label,
                                               common::readErrorText(ctx_, rc),
                                               "Unable to Delete Breed Composition record");
            }
            files_.check(gone_);
        }
        BulkInsert bulk(rows.manager());
        // Whether each row handed in and not yet added came from the
        // parents' shares: a refusal names the step of its row.
        std::deque<bool> pending;
        std::int64_t firstPending = 0;
        const auto refused = [&](int rc) {
            const bool fromParents = pending[static_cast<std::size_t>(bulk.added() - firstPending)];
            common::GLOBALERRORHANDLER(ctx_, procedure_, fromParents ? 16 : 17, 1, rc, ADATA01D_decl.label,
                                       common::readErrorText(ctx_, rc), "Unable to Add Breed Composition record");
        };
        const auto add = [&](const BuiltRow& r) {
            rows->clear();
            rows.rec().ANIMNUMB = r.animal;
            rows.rec().BRDCODE = breeds_.text(r.breed);
            rows.rec().PERCENTAGE = asDecimal(r.units);
            pending.push_back((r.flags & kFromParents) != 0);
            if (const int rc = bulk.add(); rc != 0) refused(rc);
            for (; firstPending < bulk.added(); ++firstPending) pending.pop_front();
        };
        if (whole) {
            Spilled<BuiltRow>::Sorted all(built_, sizes_);
            for (BuiltRow r; all.next(r);)
                if (!(r.flags & kNoShare)) add(r);
            files_.check(all);
        } else {
            Spilled<BuiltRow>::Reader all = changed_.reader();
            for (BuiltRow r; all.next(r);) add(r);
            files_.check(changed_);
        }
        if (const int rc = bulk.finish(); rc != 0) refused(rc);
    }

    DataContext& ctx_;
    std::string_view procedure_;
    SpillSizes sizes_;
    WorkerProgress* work_ = nullptr;
    Files files_;
    Breeds breeds_;
    std::uint64_t animalCount_ = 0;
    std::uint64_t changes_ = 0;
    CompositionRebuilt done_;
    std::filesystem::path folder_;   // where the passes' files go
    Spilled<AnimalRow> animals_;
    Spilled<PedigreeRow> pedigrees_;
    Spilled<StoredRow> stored_;
    Spilled<LambRow> lambs_;
    Spilled<WalkRow, ByNumber> withPedigree_;
    Spilled<WalkRow, ByAge> byAge_;
    Spilled<BuiltRow> built_;
    Spilled<BuiltRow> changed_;
    Spilled<std::int64_t, AsWritten> gone_;
};

}  // namespace

// The table ends as if emptied and written again, but a row that would be
// written as it stands is left alone: a recalculation mostly finds the
// compositions it made before, and rewriting them costs more than all the
// rest. Every pass streams through files of the run's scratch folder, so the
// memory the recalculation takes does not grow with the flock: only what
// the parents still to be met hand down is held.
RightsList breedCompositionRights()
{
    return standardRights(std::string(BreedCompositionProcedure));
}

CompositionRebuilt ReCalculateBreedComposition(DataContext& ctx, AccessControl& access)
{
    if (!requireEntry(access, ctx.errors().port(), breedCompositionRights(), AccessEntry)) {
        CompositionRebuilt refused;
        refused.notAllowed = true;
        return refused;
    }
    const CompositionRebuilt done = rebuildBreedComposition(ctx);
    ctx.errors().port().notify(breedCompositionDoneText(done), "Information...", Icon::Information);
    return done;
}

std::string breedCompositionDoneText(const CompositionRebuilt& done)
{
    return "The Breed Composition Percentages of " + std::to_string(done.animals) + " Animals were Re-Calculated:\r" +
           std::to_string(done.changed) + " Animals' Compositions were Changed (" + std::to_string(done.rows) +
           " Breed Composition Records in all)!";
}

CompositionRebuilt rebuildBreedComposition(DataContext& ctx, std::string_view procedure)
{
    return rebuildBreedComposition(ctx, procedure, SpillSizes{});
}

namespace {

CompositionRebuilt rebuild(DataContext& ctx, std::string_view procedure, const SpillSizes& sizes, WorkerProgress* work)
{
    const PageCacheHold caches = ctx.db().holdPageCaches(Database::ImportPageCacheKiB);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, 7, std::string(kTables));
    return Recalculation(ctx, procedure, sizes, work).run(scope);
}

}  // namespace

CompositionRebuilt rebuildBreedComposition(DataContext& ctx, std::string_view procedure, const SpillSizes& sizes)
{
    return rebuild(ctx, procedure, sizes, nullptr);
}

CompositionRebuilt rebuildBreedComposition(DataContext& ctx, std::string_view procedure, WorkerProgress& work)
{
    return rebuild(ctx, procedure, SpillSizes{}, &work);
}

}  // namespace vlk::batch
