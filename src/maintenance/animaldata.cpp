/*
 * Upgrade steps that drop a fixed list of old tables and rebuild figures kept in the animal and
 * semen stock records from the detail records behind them. The recounting steps share one pattern:
 * scan the tables into memory, work out the figures, open a write scope, then fetch and update the
 * records whose figure has to change. Failures are reported under UpgradeProcedure with a position
 * number that tells the places apart. Records that already agree are skipped, so repeating a
 * recount over unchanged data updates no record.
 */
#include "maintenance/animaldata.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "maintenance/upgradereads.h"
#include "maintenance/versionupgrade.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"

namespace vlk::maintenance {

using namespace vlk::dict;

namespace {

constexpr std::string_view AnimalTable = "ADATA01A";
// CountProgeny commits and opens a new write scope each time the step's counter reaches a multiple
// of this.
constexpr std::uint32_t Block = 256;

// Holds a count at 65535, the most a 16-bit record field can take. A plain cast would wrap: 65537
// would be stored as 1.
std::uint16_t capped(std::uint32_t count)
{
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 0xFFFF));
}

// emplace destroys a scope already held before it builds the next, so the caller must commit the
// old one first. The optional is what lets one variable hold a series of scopes.
void beginScope(std::optional<WriteScope>& scope, DataContext& ctx, std::uint16_t position, std::string_view tables)
{
    scope.emplace(ctx);
    common::haltUnlessStarted(*scope, ctx, UpgradeProcedure, position, tables);
}

// Reads the animal into the table's buffer inside the open scope; a failure
// ends the run with `message`.
void fetchAnimal(Table<ADATA01A>& animal, std::uint32_t number, std::uint16_t position, std::string_view message)
{
    // Cleared first so that nothing of the previously fetched animal remains beside the key set
    // for this fetch.
    animal->clear();
    animal.rec().ANIMNUMB = number;
    common::fetchOrHalt(animal.manager(), ADAMD::ANIMNUMBK, UpgradeProcedure, position, message);
}

// tryUpdate returns 0 on success. Any other code goes to the error handler with its text, the
// table's label and the caller's message.
void updateOrHalt(DataContext& ctx, TableManager& table, std::uint16_t position, std::string_view message)
{
    if (const int rc = table.tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, UpgradeProcedure, position, 1, rc, table.decl().label,
                                   common::readErrorText(ctx, rc), message);
}

// Drops the table of that name, where the schema (its name on the store)
// holds one. The names are the list's own, never taken from outside.
bool dropOldTable(Database& db, const std::string& schema, std::string_view label)
{
    // A table without columns is taken as absent and counts as success, so the DROP is skipped and
    // a repeated run does not fail here.
    return db.tableColumns(schema, label).empty()
           || db.exec("DROP TABLE " + sqlName(schema) + "." + sqlName(label)) == 0;
}

// Counted in 32 bits, so a large total cannot wrap before capped() brings it down to the field's
// range.
struct ProgenyCounts {
    std::uint32_t progeny = 0;
    std::uint32_t transfers = 0;
};

// An animal's figures as the scan found them, kept to be compared with the recount without
// fetching the record again.
struct AnimalCounts {
    std::uint32_t number;
    std::uint16_t gender;
    std::uint16_t progeny;
    std::uint16_t transfers;
};

// One sire's usage, used both for the stored header and for the recount. The defaulted comparison
// covers all five figures, so a difference in one of them is enough to cause an update.
struct SemenFigures {
    Decimal used = Decimal::fromUnits(0, 2);
    Decimal usedForFlushing = Decimal::fromUnits(0, 2);
    std::uint32_t transfers = 0;
    std::uint32_t aiConceptions = 0;
    std::uint32_t transferConceptions = 0;
    bool operator==(const SemenFigures&) const = default;
};

// Adds one mating to its sire's figures by impregnation code. A positive "003" with 2 straws adds
// 2 to used and 1 to aiConceptions; "007" with 2 straws adds 2 to both used and usedForFlushing; a
// positive "004" adds 1 to transfers and 1 to transferConceptions, and its straws are not counted.
// Other codes change nothing.
void addMating(SemenFigures& f, std::string_view code, const Decimal& straws, bool positive)
{
    if (code == "003" || code == "006" || code == "007") f.used = f.used + straws;
    if ((code == "003" || code == "006") && positive) ++f.aiConceptions;
    if (code == "007") f.usedForFlushing = f.usedForFlushing + straws;
    if (code == "004") {
        ++f.transfers;
        if (positive) ++f.transferConceptions;
    }
}

}  // namespace

// Each entry holds the table's label, whether it belongs to the program folder, and the position
// under which a failure to drop it is reported: 80 means ADPRD03A. The first entry's label and
// position also stand for the write scope as a whole.
const std::array<RedundantTable, 22>& redundantTables()
{
    static const std::array<RedundantTable, 22> tables{{
        {"ADATA01G", false, 75}, {"ADGRW07A", false, 76}, {"ADMED01G", false, 77}, {"ADPRD01A", false, 78},
        {"ADPRD02A", false, 79}, {"ADPRD03A", false, 80}, {"ADPRD04A", false, 81}, {"ADPRD05A", false, 82},
        {"ADPRD06A", false, 83}, {"ADPRD06B", false, 84}, {"ADPRD07A", false, 85}, {"ADPRD07B", false, 86},
        {"ADPRD07C", false, 87}, {"ADPRD07D", false, 88}, {"ADREP05A", false, 89}, {"ADREP05B", false, 90},
        {"HDATA03B", false, 91}, {"HDATA03C", false, 92}, {"HDATA05A", false, 93}, {"HDATA05B", false, 94},
        {"GUSER12A", true, 95},  {"GUSER12B", true, 96},
    }};
    return tables;
}

// Drops the whole list inside one write scope with a single commit at the end, so the tables go
// together.
void RemoveRedundantTables(UpgradeStep& step)
{
    DataContext& ctx = step.ctx();
    Database& db = ctx.db();
    step.begin("Remove Redundant TPS Tables", 256);
    WriteScope scope(ctx);
    const RedundantTable& first = redundantTables().front();
    common::haltUnlessStarted(scope, ctx, UpgradeProcedure, first.position, first.label);
    for (const RedundantTable& t : redundantTables()) {
        // A user table of the program folder's lies in the data set's
        // database too where each data set keeps its own user tables.
        std::vector<std::string> schemas{db.storeSchemaName(t.programFolder ? Location::Program : Location::Data)};
        // The user schema is added only where it differs from the program's, so no schema is
        // visited twice.
        if (t.programFolder && db.storeSchemaName(Location::User) != schemas.front())
            schemas.push_back(db.storeSchemaName(Location::User));
        const std::string message = "Unable to Remove Table \"" + std::string(t.label) + ".TPS\"";
        for (const std::string& schema : schemas)
            if (!dropOldTable(db, schema, t.label))
                common::GLOBALERRORHANDLER(ctx, UpgradeProcedure, t.position, 1, ErrorCode::DataError, t.label,
                                           db.errorText(), message);
    }
    common::commitOrHalt(scope, ctx, UpgradeProcedure, first.position, first.label);
    step.end();
}

// Recounts each animal's progeny, and how many of them came from a transfer, out of the pedigree
// records. Everything is read before the first write scope opens; the updates are then committed
// in blocks. An interrupted run keeps its committed blocks, and the next run passes over them
// because their figures already match.
void CountProgeny(UpgradeStep& step)
{
    DataContext& ctx = step.ctx();
    std::vector<AnimalCounts> animals;
    scanOrHalt(ctx, ADATA01A_decl, {ADAMD::ANIMNUMB, ADAMD::GENDER, ADAMD::NUMBPROG, ADAMD::NUMBEMBPROG}, 97,
               [&](const ScanRow& r) {
                   animals.push_back({static_cast<std::uint32_t>(r.integer(0)), static_cast<std::uint16_t>(r.integer(1)),
                                      static_cast<std::uint16_t>(r.integer(2)), static_cast<std::uint16_t>(r.integer(3))});
               });
    // The binary search in known() depends on this order. Both compare by number alone, so the
    // zeros in the search key do not matter.
    std::sort(animals.begin(), animals.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    const auto known = [&](std::uint32_t number) {
        return std::binary_search(animals.begin(), animals.end(), AnimalCounts{number, 0, 0, 0},
                                  [](const auto& a, const auto& b) { return a.number < b.number; });
    };
    const OwnLambings lambings = readOwnLambings(ctx, 97);
    SystemCodes codes(ctx);
    // Sires and dams are counted apart, and the animal's gender decides later which of the two
    // counts applies.
    std::unordered_map<std::uint32_t, ProgenyCounts> bySire, byDam;
    scanOrHalt(ctx, ADATA01B_decl, {ADPED::ANIMNUMB, ADPED::SIRENUMB, ADPED::GDAMNUMB}, 97, [&](const ScanRow& r) {
        const auto progeny = static_cast<std::uint32_t>(r.integer(0));
        const OwnLambing* lambing = lambings.of(progeny);
        const std::string* code = lambing ? codes(lambing->impregnation) : nullptr;
        // Counts as a transfer when the progeny's own lambing carries code "004" and the progeny
        // has a master record. Without a lambing or a readable code it still counts as progeny,
        // just not as a transfer.
        const bool transfer = code && *code == "004" && known(progeny);
        // One pedigree row feeds both parents: a transfer with sire 12 and dam 40 adds 1 to
        // progeny and 1 to transfers for each. Unknown parents gather under number 0.
        for (auto [parent, counts] : {std::pair{r.integer(1), &bySire}, std::pair{r.integer(2), &byDam}}) {
            ProgenyCounts& c = (*counts)[static_cast<std::uint32_t>(parent)];
            ++c.progeny;
            if (transfer) ++c.transfers;
        }
    });

    std::optional<WriteScope> scope;
    beginScope(scope, ctx, 97, AnimalTable);
    step.begin("Count the Number of Progeny for Each Animal...", static_cast<std::uint32_t>(animals.size()));
    auto animal = ctx.access<ADATA01A>();
    for (const AnimalCounts& a : animals) {
        step.tick();
        // The commit must come before beginScope, which destroys the old scope. The scope opened
        // last is committed after the loop.
        if (step.counter() % Block == 0) {
            common::commitOrHalt(*scope, ctx, UpgradeProcedure, 98, AnimalTable);
            beginScope(scope, ctx, 98, AnimalTable);
        }
        // Gender 0 means none was entered and is no error; a gender whose code cannot be found is
        // reported.
        const std::string* gender = a.gender == 0 ? nullptr : codes(a.gender);
        if (a.gender != 0 && !gender)
            common::GLOBALERRORHANDLER(ctx, UpgradeProcedure, 99, 1, ErrorCode::NoRecord, "GDATA02A",
                                       common::readErrorText(ctx, ErrorCode::NoRecord),
                                       "Unable to Read Animal's Gender System Code record");
        // Code "001" takes the counts made as a dam. Any other gender, and none at all, takes
        // those made as a sire.
        const auto& links = gender && *gender == "001" ? byDam : bySire;
        const auto found = links.find(a.number);
        // An animal without pedigree rows gets zeros, which clears an outdated count in its
        // record.
        const ProgenyCounts counts = found == links.end() ? ProgenyCounts{} : found->second;
        // The recount is capped before comparing; otherwise an animal with 70000 progeny, stored
        // as 65535, would be rewritten on each run.
        if (a.progeny == capped(counts.progeny) && a.transfers == capped(counts.transfers)) continue;
        fetchAnimal(animal, a.number, 100, "Unable to Update Master Animal Record");
        animal.rec().NUMBPROG = capped(counts.progeny);
        animal.rec().NUMBEMBPROG = capped(counts.transfers);
        updateOrHalt(ctx, animal.manager(), 100, "Unable to Update Master Animal Record");
    }
    common::commitOrHalt(*scope, ctx, UpgradeProcedure, 98, AnimalTable);
    step.end();
}

// Recounts straws, transfers and conceptions from the mating records for each sire that has a
// semen stock header, and rewrites the headers that differ. Unlike the progeny count, all updates
// share one write scope and one commit.
void RecalculateSemenUsage(UpgradeStep& step)
{
    DataContext& ctx = step.ctx();
    constexpr std::string_view tables = "ADCSS01A";
    std::vector<std::pair<std::uint32_t, SemenFigures>> stored;
    scanOrHalt(ctx, ADCSS01A_decl,
               {ADSSH::ANIMNUMB, ADSSH::SEMUSED, ADSSH::SEMUSEDEF, ADSSH::EMBRYOTRP, ADSSH::POSCONAI, ADSSH::POSCONET},
               101, [&](const ScanRow& r) {
                   stored.push_back({static_cast<std::uint32_t>(r.integer(0)),
                                     {r.decimal(1), r.decimal(2), static_cast<std::uint32_t>(r.integer(3)),
                                      static_cast<std::uint32_t>(r.integer(4)), static_cast<std::uint32_t>(r.integer(5))}});
               });
    std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_map<std::uint32_t, SemenFigures> counted;
    // Each sire starts from zero, so a header whose sire has no matings left is reset. The map
    // also serves as the filter for the scan below.
    for (const auto& [sire, figures] : stored) counted.emplace(sire, SemenFigures{});
    std::unordered_map<std::uint16_t, std::string> codes;
    scanOrHalt(ctx, ADREP02A_decl,
               {ADOES::SIRENUMB, ADOES::MATDATE, ADOES::IMPREGNATION, ADOES::NOSTRAWS, ADOES::PDDATE, ADOES::PDRESULT},
               101, [&](const ScanRow& r) {
                   const auto sire = counted.find(static_cast<std::uint32_t>(r.integer(0)));
                   const auto impregnation = static_cast<std::uint16_t>(r.integer(2));
                   // Matings of sires without a header, without a mating date or without an
                   // impregnation code are left out.
                   if (sire == counted.end() || r.integer(1) == 0 || impregnation == 0) return;
                   // Code texts are kept by number, so each is looked up once however many matings
                   // use it.
                   auto code = codes.find(impregnation);
                   if (code == codes.end())
                       code = codes.emplace(impregnation, common::GetExtSystemCodeData(ctx, impregnation)).first;
                   // A mating is positive when both the diagnosis date and its result are filled
                   // in.
                   addMating(sire->second, code->second, r.decimal(3), r.integer(4) != 0 && r.integer(5) != 0);
               });

    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, UpgradeProcedure, 101, tables);
    step.begin("Re-Calculate Semen Usage Statistics", static_cast<std::uint32_t>(stored.size()));
    auto header = ctx.access<ADCSS01A>();
    constexpr std::string_view message = "Unable to Update Semen Stock Header Record";
    for (const auto& [sire, was] : stored) {
        step.tick();
        SemenFigures now = counted[sire];
        // The stored figures fit in 16 bits, so the new ones are capped before the comparison, not
        // just when written.
        now.transfers = capped(now.transfers);
        now.aiConceptions = capped(now.aiConceptions);
        now.transferConceptions = capped(now.transferConceptions);
        if (now == was) continue;
        header->clear();
        header.rec().ANIMNUMB = sire;
        common::fetchOrHalt(header.manager(), ADSSH::ANIMNUMBK, UpgradeProcedure, 102, message);
        ADSSH::Record& h = header.rec();
        h.SEMUSED = now.used;
        h.SEMUSEDEF = now.usedForFlushing;
        h.EMBRYOTRP = static_cast<std::uint16_t>(now.transfers);
        h.POSCONAI = static_cast<std::uint16_t>(now.aiConceptions);
        h.POSCONET = static_cast<std::uint16_t>(now.transferConceptions);
        updateOrHalt(ctx, header.manager(), 102, message);
    }
    common::commitOrHalt(scope, ctx, UpgradeProcedure, 101, tables);
    step.end();
}

// Fills in the number of birth siblings, from the animal's own lambing, where the master record
// has none. An animal born in a lambing with 2 born gets 2; one without a lambing is left alone.
void UpdateBirthSiblings(UpgradeStep& step)
{
    DataContext& ctx = step.ctx();
    std::vector<std::pair<std::uint32_t, std::uint16_t>> animals;
    scanOrHalt(ctx, ADATA01A_decl, {ADAMD::ANIMNUMB, ADAMD::NUMBSIBL}, 138, [&](const ScanRow& r) {
        animals.push_back({static_cast<std::uint32_t>(r.integer(0)), static_cast<std::uint16_t>(r.integer(1))});
    });
    std::sort(animals.begin(), animals.end());
    const OwnLambings lambings = readOwnLambings(ctx, 138);

    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, UpgradeProcedure, 138, AnimalTable);
    step.begin("Update Master Animal Records with the Number of Birth Siblings...",
               static_cast<std::uint32_t>(animals.size()));
    auto animal = ctx.access<ADATA01A>();
    constexpr std::string_view message = "Unable to Update Master Animal Record";
    for (const auto& [number, siblings] : animals) {
        step.tick();
        const OwnLambing* lambing = lambings.of(number);
        // A count once set is kept; a birth of 0 born would write 0 over 0.
        if (siblings != 0 || !lambing || lambing->born == 0) continue;
        fetchAnimal(animal, number, 139, message);
        // Checked again on the fetched record: the scan ran before the write scope opened, and a
        // count set in between must be kept.
        if (animal.rec().NUMBSIBL != 0) continue;
        animal.rec().NUMBSIBL = lambing->born;
        updateOrHalt(ctx, animal.manager(), 139, message);
    }
    step.reset();
    common::commitOrHalt(scope, ctx, UpgradeProcedure, 138, AnimalTable);
    step.progress().text({});
}

}  // namespace vlk::maintenance
