/*
 * Recomputes the breed shares of all animals from those of their parents and brings the stored
 * composition table into line. Animals are taken oldest first, so a parent's shares are normally
 * ready in memory before its offspring need them; nothing is read back from the table for that.
 * Each result is compared with the stored rows loaded beforehand, and the differences decide
 * between replacing single rows and rewriting the whole table. Reading, deleting and inserting all
 * happen inside one write scope, committed at the end.
 */
#include "batch/breedcomposition.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/animal/breedcomposition.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/database.h"
#include "runtime/fixedstring.h"
#include "runtime/keysetcursor.h"
#include "runtime/tablesql.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCaption = "Re-Calculate Breed Composition Percentages...";
constexpr int kPage = 4096;  // rows a narrow read takes at a time

// `identity` serves only the message about a missing pedigree; `breed` goes into the calculation.
struct Animal {
    std::uint32_t number = 0;
    Date born;
    std::string identity;
    std::string breed;
};

// Only the four fields the rebuild needs are read, a page at a time.
std::vector<Animal> animalsByAge(DataContext& ctx)
{
    // The pages arrive in animal number order and the sort by birth date is stable, so animals
    // born on the same day, or without a date, stay in number order and each run treats them in
    // the same sequence.
    std::vector<Animal> animals;
    TableSql& sql = ctx.db().tableSql(ADATA01A::decl());
    // The order of this list fixes the positions used below: values[0] is the number, values[1]
    // the birth date, values[2] the identity and values[3] the breed.
    const std::vector<int> columns = {sql.firstColumn(ADAMD::ANIMNUMB.index), sql.firstColumn(ADAMD::BRTDATE.index),
                                      sql.firstColumn(ADAMD::IDENNUMB.index), sql.firstColumn(ADAMD::BRDCODE.index)};
    KeysetCursor cursor(ctx.db(), sql);
    cursor.setColumns(columns);
    cursor.setOrder({CursorTerm{columns[0], false}}, ADAMD::ANIMNUMBK.index);
    std::vector<SqlValue> after;
    for (;;) {
        std::vector<KeysetCursor::Row> page =
            cursor.page(true, after.empty() ? KeysetCursor::Position::Start : KeysetCursor::Position::After, after, kPage);
        for (KeysetCursor::Row& row : page) {
            const auto number = static_cast<std::uint32_t>(std::get<std::int64_t>(row.values[0]));
            const auto born = Date(static_cast<std::int32_t>(std::get<std::int64_t>(row.values[1])));
            animals.push_back({number, born, std::string(clip(std::get<std::string>(row.values[2]))),
                               std::string(clip(std::get<std::string>(row.values[3])))});
        }
        // A short page is the last: 10,000 animals come as 4096, 4096 and 1808. With exactly 8192
        // a third, empty page ends the loop here, before page.back() would be called on it.
        if (page.size() < static_cast<std::size_t>(kPage)) break;
        // The next page starts after the last row's key value and rowid, in the order the cursor
        // was given.
        after = {page.back().values[0], SqlValue(page.back().rowid)};
    }
    // No birth date sorts first, being the lowest count.
    std::stable_sort(animals.begin(), animals.end(),
                     [](const Animal& x, const Animal& y) { return x.born < y.born; });
    return animals;
}

// A parent number of 0 means the parent is not known.
struct Parents {
    std::uint32_t sire = 0;
    std::uint32_t dam = 0;
};

// Loads the pedigrees in one pass so that the calculation needs no read per animal. Should a
// number occur twice, emplace keeps the first row.
std::unordered_map<std::uint32_t, Parents> pedigrees(DataContext& ctx)
{
    std::unordered_map<std::uint32_t, Parents> parents;
    auto p = ctx.access<ADATA01B>();
    p->clear();
    p->setOrder(ADPED::ANIMNUMBK);
    while (p->next() == 0) parents.emplace(p.rec().ANIMNUMB, Parents{p.rec().SIRENUMB, p.rec().GDAMNUMB});
    return parents;
}

void emptyCompositions(DataContext& ctx, std::string_view procedure)
{
    auto rows = ctx.access<ADATA01D>();
    if (const int rc = rows->removeAll(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 4, 1, rc, ADATA01D_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Delete Breed Composition record");
}

// A stored composition row: its breed, share and place in the table.
struct StoredShare {
    std::string breed;
    Decimal percentage;
    // Lets removeRow delete exactly this row without a search by key.
    std::int64_t rowid = 0;
};

// The compositions as they stand, by animal, each in breed order; only the
// three fields compared are read, a page at a time.
std::unordered_map<std::uint32_t, std::vector<StoredShare>> storedCompositions(DataContext& ctx)
{
    std::unordered_map<std::uint32_t, std::vector<StoredShare>> stored;
    const TableDecl& decl = ADATA01D::decl();
    TableSql& sql = ctx.db().tableSql(decl);
    const std::vector<int> columns = {sql.firstColumn(ADBCP::ANIMNUMB.index), sql.firstColumn(ADBCP::BRDCODE.index),
                                      sql.firstColumn(ADBCP::PERCENTAGE.index)};
    KeysetCursor cursor(ctx.db(), sql);
    cursor.setColumns(columns);
    // Breed order within the animal is required by sameShares, which compares the rows pair by
    // pair.
    cursor.setOrder({CursorTerm{columns[0], false}, CursorTerm{columns[1], false}}, ADBCP::ANIMNUMBBRDCODEK.index);
    ADBCP::Record scratch;
    std::vector<SqlValue> after;
    for (;;) {
        std::vector<KeysetCursor::Row> page = cursor.page(
            true, after.empty() ? KeysetCursor::Position::Start : KeysetCursor::Position::After, after, kPage);
        for (KeysetCursor::Row& row : page) {
            // The raw value is converted through a record field, so the share becomes the same
            // Decimal type as the computed one and can be compared for equality.
            setElementFromSql(decl, &scratch, ADBCP::PERCENTAGE.index, 0, row.values[2]);
            // A page may end in the middle of an animal; its remaining rows are appended to the
            // same entry from the next page.
            stored[static_cast<std::uint32_t>(std::get<std::int64_t>(row.values[0]))].push_back(
                {std::string(clip(std::get<std::string>(row.values[1]))), scratch.PERCENTAGE, row.rowid});
        }
        if (page.size() < static_cast<std::size_t>(kPage)) break;
        // One value for each of the two order terms, then the rowid.
        after = {page.back().values[0], page.back().values[1], SqlValue(page.back().rowid)};
    }
    return stored;
}

// Takes the computed shares by value because it sorts them; the caller's list keeps its order for
// writing. Stored A 50, B 50 equals computed B 50, A 50, but not A 75, B 25.
bool sameShares(const std::vector<StoredShare>& stored, std::vector<common::BreedShare> shares)
{
    if (stored.size() != shares.size()) return false;
    std::sort(shares.begin(), shares.end(),
              [](const common::BreedShare& x, const common::BreedShare& y) { return x.breed < y.breed; });
    for (std::size_t i = 0; i < shares.size(); ++i)
        if (stored[i].breed != clip(shares[i].breed) || !(stored[i].percentage == shares[i].percentage)) return false;
    return true;
}

void removeRow(DataContext& ctx, std::string_view procedure, std::int64_t rowid)
{
    auto rows = ctx.access<ADATA01D>();
    // The row must be current in the buffer before it can be removed; a failure of either call
    // ends in the same error report.
    int rc = rows->fetchRowid(rowid);
    if (rc == 0) rc = rows->remove();
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 4, 1, rc, ADATA01D_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Delete Breed Composition record");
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
    common::haltUnlessStarted(scope, ctx, procedure, 7, "ADATA01A,ADATA01D");
    const std::vector<Animal> animals = animalsByAge(ctx);
    const std::unordered_map<std::uint32_t, Parents> parents = pedigrees(ctx);
    ProgressScope progress(ctx.errors().port(), kCaption, static_cast<std::int64_t>(animals.size()), false);
    progress.step(0, "Clearing Breed Composition Table...");
    std::unordered_map<std::uint32_t, std::vector<StoredShare>> stored = storedCompositions(ctx);

    // Points into `animals`, which must therefore not change while this list is in use.
    struct Rebuilt {
        const Animal* animal;
        bool fromParents;
        bool changed;
    };
    std::vector<Rebuilt> order;
    order.reserve(animals.size());
    std::unordered_map<std::uint32_t, std::vector<common::BreedShare>> rebuilt;
    rebuilt.reserve(animals.size());
    static const std::vector<common::BreedShare> none;
    // Gives the empty list for an unknown parent and also for one not calculated yet, such as a
    // parent whose birth date sorts after its offspring's.
    const auto sharesOf = [&](std::uint32_t parent) -> const std::vector<common::BreedShare>& {
        const auto it = parent == 0 ? rebuilt.end() : rebuilt.find(parent);
        return it == rebuilt.end() ? none : it->second;
    };
    std::size_t changed = 0;
    for (const Animal& animal : animals) {
        const auto links = parents.find(animal.number);
        // An animal without a pedigree record is an error, unlike one whose record names no
        // parents.
        if (links == parents.end())
            common::GLOBALERRORHANDLER(ctx, procedure, 9, 1, ErrorCode::NoRecord, ADATA01B_decl.label,
                                       common::readErrorText(ctx, ErrorCode::NoRecord),
                                       "Unable the Read Pedigree Record (" + animal.identity + " - " +
                                           std::to_string(animal.number) + ")");
        const Parents& p = links->second;
        std::vector<common::BreedShare> halves = common::halvesOf(sharesOf(p.sire), sharesOf(p.dam));
        // Only selects the step number reported if an insert fails, 16 or 17; the shares do not
        // depend on it.
        const bool fromParents = !halves.empty() && ((p.sire != 0 && p.dam != 0) || common::crossBreedCode(animal.breed));
        std::vector<common::BreedShare> shares =
            common::compositionRows(std::move(halves), p.sire != 0 && p.dam != 0, animal.breed);
        // An animal with no stored rows counts as changed, as there is nothing to compare with.
        const auto was = stored.find(animal.number);
        const bool same = was != stored.end() && sameShares(was->second, shares);
        if (same) stored.erase(was);  // stands as it would be written
        changed += same ? 0 : 1;
        order.push_back({&animal, fromParents, !same});
        // Counts the rows the table will hold, including those left untouched, not the rows
        // inserted.
        done.rows += static_cast<std::uint32_t>(shares.size());
        rebuilt.emplace(animal.number, std::move(shares));
        progress.step(++done.animals, "Calculate Breed Composition Percentages...");
    }
    // Whatever is still in `stored` goes: the changed animals' old rows and
    // those of animals no longer there.
    const bool whole = changed * 2 > animals.size();
    // More than half must have changed: of 100 animals, 51 give 102 > 100 and a full rewrite,
    // while 50 still go row by row.
    if (whole) {
        emptyCompositions(ctx, procedure);
    } else {
        // The old rows go before the new ones are added, so an animal's former and new shares
        // never stand side by side.
        for (const auto& [number, rows] : stored)
            for (const StoredShare& row : rows) removeRow(ctx, procedure, row.rowid);
    }
    auto rows = ctx.access<ADATA01D>();
    for (const Rebuilt& r : order) {
        // After a full emptying the unchanged animals must be written again too, since their rows
        // went with the rest.
        if (!whole && !r.changed) continue;
        // The entry is sure to exist: the loop above stored one for each animal it put in `order`,
        // even if its list is empty.
        for (const common::BreedShare& share : rebuilt[r.animal->number]) {
            rows->clear();
            rows.rec().ANIMNUMB = r.animal->number;
            rows.rec().BRDCODE = share.breed;
            rows.rec().PERCENTAGE = share.percentage;
            if (const int rc = rows->tryInsert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, procedure, r.fromParents ? 16 : 17, 1, rc, ADATA01D_decl.label,
                                           common::readErrorText(ctx, rc), "Unable to Add Breed Composition record");
        }
    }
    common::commitOrHalt(scope, ctx, procedure, 7, "ADATA01A,ADATA01D");
    return done;
}

}  // namespace vlk::batch
