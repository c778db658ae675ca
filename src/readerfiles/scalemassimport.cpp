/*
 * Replaces the rows of the mass work table ADGRW01B with one row for each animal accepted from a
 * scale's CSV file. For each data row matchAnimal finds the animal, checkAnimal judges it and
 * reads its mass, and addMassRow fills the record and hands it to the BlockCommits; a refusal from
 * the first two goes to the error log instead. ImportReads keeps the lookups that repeat between
 * rows, and the weighings checkAnimal reads are passed on to addMassRow. Writing starts only after
 * the headings were accepted and the file was read through, and it all stands in one WriteScope.
 */
#include "readerfiles/scalemassimport.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "common/animal/ewestatus.h"
#include "common/animal/growth.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW01B.h"
#include "dictionary/generated/HDATA01B.h"
#include "readerfiles/blockcommits.h"
#include "readerfiles/headedcsv.h"
#include "readerfiles/importerrorlog.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

constexpr int kMassBlock = 256;
constexpr std::string_view kMassImportTables = "WRKTAB01,ADGRW01B";

std::string upperTrimmed(std::string_view s) { return upperAscii(trimmed(s)); }

// Case is ignored in the comparison. The mass column's heading is not compared: the mass is later
// taken by position, the third column for Rudd and the second for LMI.
bool headerAccepted(Scale scale, const HeadedCsvFile& f)
{
    if (scale == Scale::Lmi) return upperTrimmed(f.column(0, 80)) == "ANIMAL NUMBER";
    return upperTrimmed(f.column(0, 80)) == "ELECTRONIC TAG" && upperTrimmed(f.column(1, 80)) == "ANIMAL NUMBER";
}

// The row's texts as cut from the file; the mass stays text until checkAnimal, so that a refusal
// can quote it. An LMI row leaves the tag empty.
struct ScaleRow {
    std::string tag, identity, mass;
};

// `tag` chooses the field that is filled and must agree with `key`: true with ELTNUMBK, false with
// IDENNUMBK. The record is returned as a copy, so it outlives the table access made here.
std::optional<ADAMD::Record> byKey(DataContext& ctx, KeyId key, const std::string& value, bool tag)
{
    auto a = ctx.access<ADATA01A>();
    a->clear();
    if (tag) a.rec().ELTNUMB = assignString(value, 24);
    else a.rec().IDENNUMB = assignString(value, 14);
    if (a->fetch(key) != 0) return std::nullopt;
    return a.rec();
}

// The animal of the row, or the refusal.
std::optional<ADAMD::Record> matchAnimal(DataContext& ctx, const ScaleRow& r, std::uint32_t rowNumber,
                                         std::string& refusal)
{
    // "0" or "000" is no tag, however many zeros the scale writes.
    const bool tagGiven = !r.tag.empty() && !(isAllDigits(r.tag) && r.tag.find_first_not_of('0') == std::string::npos);
    // The tag decides when it finds an animal, and the row's identity is then not compared with
    // it. The identity is the second try. A tag of "000" with identity "A12" skips this branch and
    // is looked up by "A12" alone.
    if (tagGiven) {
        if (auto a = byKey(ctx, ADAMD::ELTNUMBK, r.tag, true)) return a;
        if (r.identity.empty()) {
            refusal = "There is not an Animal with Electronic Tag: " + r.tag;
            return std::nullopt;
        }
        if (auto a = byKey(ctx, ADAMD::IDENNUMBK, r.identity, false)) return a;
        refusal = "There is not an Animal with Electronic Tag or Animal Number: " + r.tag + " - " + r.identity;
        return std::nullopt;
    }
    if (r.identity.empty()) {
        refusal = "Mass Record without an Electronic Tag or Animal Number - Record No.: " + std::to_string(rowNumber);
        return std::nullopt;
    }
    if (auto a = byKey(ctx, ADAMD::IDENNUMBK, r.identity, false)) return a;
    refusal = "There is not an Animal with Animal Number: " + r.identity;
    return std::nullopt;
}

// What the import reads once for all its rows: system codes and the
// flock/breed parameters, which no row changes.
class ImportReads {
public:
    explicit ImportReads(DataContext& ctx) : ctx_(ctx), codes(ctx) {}

    // The code of a status number; a number without one ends the procedure.
    const std::string& status(Scale scale, std::uint16_t number)
    {
        // The reference returned stays valid while later rows add further codes, because std::map
        // does not move its elements. The code is stored without trailing blanks, which the
        // comparison with "000" and "001" in checkAnimal relies on.
        auto it = statuses_.find(number);
        if (it == statuses_.end()) {
            const common::SystemCodeRead read = common::FindSystemCodeNumber(ctx_, number);
            if (!read.found())
                common::haltOnFailedRead(ctx_, read, scaleProcedure(scale), 5, "Unable to Read Active Status Code");
            it = statuses_.emplace(number, std::string(clip(read.code))).first;
        }
        return it->second;
    }
    // The flock/breed parameters, or null when the flock has none for the breed.
    const HDHBT::Record* params(std::uint16_t flock, std::string_view breed)
    {
        const std::pair<std::uint16_t, std::string> key{flock, std::string(breed)};
        auto it = params_.find(key);
        if (it == params_.end()) {
            auto p = ctx_.access<HDHBRB99>();
            p->clear();
            p.rec().HRDNUMB = flock;
            p.rec().BRDCODE = std::string(breed);
            // A failed fetch is remembered as well, as nullopt, so a flock and breed without
            // parameters is looked up once and not again for each row. The pointer handed out
            // points into the map and lives as long as this object.
            it = params_.emplace(key, p->fetch(HDHBBZ::FLKNUMBBRDCODEK) == 0 ? std::optional(p.rec()) : std::nullopt)
                     .first;
        }
        return it->second ? &*it->second : nullptr;
    }

private:
    DataContext& ctx_;
    std::map<std::uint16_t, std::string> statuses_;
    std::map<std::pair<std::uint16_t, std::string>, std::optional<HDHBT::Record>> params_;

public:
    common::EventCodes codes;
};

// Whether the mass work table holds a row of the animal: one the block
// holds yet to add, or one added before.
bool massRowOf(DataContext& ctx, const BlockCommits& blocks, std::uint32_t animal)
{
    // Held rows are not in the table yet, so the range read below would miss them. The cast relies
    // on the manager being that of ADGRW01B, whose records are ADAMS::Record.
    if (blocks.anyHeld(ctx.access<ADGRW01B>().manager(),
                       [&](const void* r) { return static_cast<const ADAMS::Record*>(r)->ANIMNUMB == animal; }))
        return true;
    auto earlier = ctx.access<ADGRW01BZ>();
    earlier->clear();
    earlier.rec().ANIMNUMB = animal;
    // The range fixes just the first part of the key, the animal, so a row with any measuring date
    // counts.
    earlier->setRange(ADAMSZ::ANIMNUMBNEWMEASDATEK, 1);
    return earlier->next() == 0;
}

// The refusal of the row, or empty with its mass; `weighings` are the
// animal's, read once for the checks and the row's figures.
std::string checkAnimal(DataContext& ctx, const BlockCommits& blocks, Scale scale, const ADAMD::Record& a,
                        const ScaleRow& r, Date weighDate, ImportReads& reads,
                        std::optional<common::AnimalWeighings>& weighings, Decimal& mass)
{
    // The first check that fails gives the row's one refusal; later faults of the same row are not
    // told.
    const std::string& status = reads.status(scale, a.INHRDSTATUS);
    if (status != "000" && status != "001") return "The Animal is not in the Flock (Cancelled)";
    // The table was emptied at the start of the run, so a row found here came from this same file:
    // the animal's first accepted row stands and later ones are refused.
    if (massRowOf(ctx, blocks, a.ANIMNUMB)) return "Duplicated Record for the Animal in the Mass work Table";
    // Filled before the only return with an empty refusal, which is what lets the caller
    // dereference it for an accepted row.
    weighings.emplace(ctx, a.ANIMNUMB);
    // Only a later date refuses the row; a weighing already on file for the weigh date itself
    // passes.
    if (!weighings->newestFirst().empty() && weighings->newestFirst().front().date > weighDate)
        return "The Animal has a Mass Record after the Measuring Date: " + reproduction::messageDate(weighDate);
    const Amount amount = readAmount(r.mass, 1);
    if (amount.kind == Amount::Kind::NotNumber)
        return "The Mass (" + std::string(clip(r.mass)) + ") Supplied for this Animal is not Numeric";
    if (amount.kind == Amount::Kind::NotPositive) return "No Mass was Supplied for this Animal";
    // A number too large for the field is no mass the scale weighed: the range is told.
    if (!amount.value.fits({5, 1}))
        return "The Mass (" + std::string(clip(r.mass)) + ") Supplied for this Animal is out of Range (0.1 to 9999.9)";
    // Set only once each check has passed; a refused row leaves the caller's mass as it was.
    mass = amount.value;
    return {};
}

// CalcMassVariance with the flock/breed parameters asked of `params` (null:
// none on file) only when the mass changed.
std::uint8_t massVarianceOf(const std::function<const HDHBT::Record*()>& params, const Decimal& newMass,
                            const Decimal& previousMass, Decimal& variance)
{
    variance = Decimal::fromUnits(0, 1);
    // Keeps the division below from a zero previous mass; the variance stays 0 and no parameters
    // are read.
    if (newMass.isZero() || newMass.isNegative() || previousMass.isZero() || previousMass.isNegative()) return 0;
    variance = (newMass - previousMass).rounded(1);
    if (variance.isZero()) return 0;
    const Decimal change = variance.isNegative() ? Decimal::fromInt(0) - variance : variance;
    // The change is measured against the previous mass. From 50.0 to 56.0 the variance is 6.0 and
    // the percentage 600 / 50 = 12.00: a MAXMASSVAR of 10 gives flag 2, and one of 12 gives 0, as
    // the limit itself is allowed. From 50.0 to 44.0 the variance is -6.0 and the same limit of 10
    // gives 1.
    const Decimal percentage = Decimal::divide(change * Decimal::fromInt(100), previousMass, 2);
    const HDHBT::Record* p = params();
    // Without parameters there is no limit to exceed, but the variance already worked out is kept.
    if (!p) return 0;
    if (percentage > p->MAXMASSVAR) return variance.isNegative() ? 1 : 2;
    return 0;
}

// The animal's row of the mass work table, held for the block.
void addMassRow(DataContext& ctx, BlockCommits& blocks, const ADAMD::Record& a, const Decimal& mass, Date weighDate,
                Date today, ImportReads& reads, const common::AnimalWeighings& weighings)
{
    auto rows = ctx.access<ADGRW01B>();
    rows->clear();
    ADAMS::Record& r = rows.rec();
    r.ANIMNUMB = a.ANIMNUMB;
    r.IDENNUMB = a.IDENNUMB;
    r.HRDNUMB = a.HRDNUMB;
    r.BRDCODE = a.BRDCODE;
    r.BRTDATE = a.BRTDATE;
    r.GENDER = a.GENDER;
    r.LACTNUMB = a.LACTNUMB;
    r.LAMBDATE = a.LASTCALFDATE;
    if (a.PRODNUMB != 0) r.GROUPCODE = assignString(common::GetExtProductionGroup(ctx, a.PRODNUMB), 8);
    // A nonzero LACTSTATUS wins whatever the lactation number. With LACTSTATUS 0, a LACTNUMB of 2
    // gives "D" and one of 0 gives "H".
    r.LACTSTATUS = a.LACTSTATUS != 0 ? "L" : a.LACTNUMB > 0 ? "D" : "H";
    // Counted to today, not to the weigh date: a LASTCALFDATE 40 days ago gives 40 even when the
    // weighing was three days ago. The clamp turns a date after today into 0, where the cast to 16
    // bits would wrap it to a large number.
    if (a.LACTSTATUS != 0 && !a.LASTCALFDATE.isNull())
        r.DAYSLACTAT = static_cast<std::uint16_t>(std::clamp(today - a.LASTCALFDATE, 0, 65535));
    common::PregnancyFigures pregnancy;
    // This call also fills `pregnancy`, so it must stand before the two lines that copy from it.
    r.PREGSTATUS = common::PregnancyStatusOf(ctx, a, today, reads.codes, &pregnancy).substr(0, 1);
    r.DAYSINLAMB = pregnancy.daysSinceService;
    r.MATINGS = pregnancy.services;
    // Also fills PRVMASS_1, which the variance further down compares the new mass with.
    r.PRVMEASDATE_1 = weighings.previous(1, r.PRVMASS_1, &r.PRVADG_1);
    r.PRVMEASDATE_2 = weighings.previous(2, r.PRVMASS_2, &r.PRVADG_2);
    r.NEWMEASDATE = weighDate;
    r.NEWMASS = mass;
    r.NEWADG = weighings.gainTo(mass, weighDate);
    // Goes through the cache of ImportReads, so calling it several times for one row costs at most
    // one read.
    const auto params = [&] { return reads.params(a.HRDNUMB, a.BRDCODE); };
    // Without the flock's parameters the gain's own read ends the procedure.
    r.NEWADA = params() ? common::CalcADAOf(ctx, a, reads.codes.code(a.GENDER), *params(), weighings, mass, weighDate)
                        : common::CalcADA(ctx, a.ANIMNUMB, a.LACTNUMB, a.GENDER, a.BRTDATE, mass, weighDate);
    r.VARFLAG = massVarianceOf(params, mass, r.PRVMASS_1, r.VARIANCE);
    blocks.hold(rows.manager(), 6, "ADGRW01B", "Unable to Add Mass Record for: " + std::string(clip(a.IDENNUMB)));
}

void clearImportedRows(DataContext& ctx, Scale scale)
{
    auto rows = ctx.access<ADGRW01B>();
    if (const int rc = rows->removeAll(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, scaleProcedure(scale), 2, 1, rc, "ADGRW01B", common::readErrorText(ctx, rc),
                                   "Unable to Delete Mass Work Table Record");
}

// Orders the log by refusal text, then identity, then place in the file. The row number is filled
// with zeros to ten digits, enough for any 32-bit number, so that text order is number order: row
// 9 becomes "0000000009" and sorts before "0000000010". A row without an identity gets 14 zeros in
// its place.
std::string sortText(std::string_view message, std::string_view identity, std::uint32_t row)
{
    std::string rowText = std::to_string(row);
    rowText.insert(0, rowText.size() < 10 ? 10 - rowText.size() : 0, '0');
    return std::string(clip(message)) + (identity.empty() ? std::string(14, '0') : padded(identity, 14)) + rowText;
}

}  // namespace

std::string_view scaleProcedure(Scale scale)
{
    return scale == Scale::Rudd ? "ImportRuddScaleMassData" : "ImportLMIScaleMassData";
}

std::string_view scaleNotAFile(Scale scale)
{
    return scale == Scale::Rudd ? "The Selected CSV File is not a Rudd Scale Mass Import File"
                                : "The Selected CSV File is not a LMI Scale Mass Import File";
}

std::uint8_t CalcMassVariance(DataContext& ctx, std::uint16_t flock, std::string_view breed, const Decimal& newMass,
                              const Decimal& previousMass, Decimal& variance)
{
    // Declared outside the lambda because the pointer the lambda returns points into this record
    // and is used after the lambda has ended.
    auto params = ctx.access<HDHBRB99>();
    const auto read = [&]() -> const HDHBT::Record* {
        params->clear();
        params.rec().HRDNUMB = flock;
        params.rec().BRDCODE = std::string(breed);
        return params->fetch(HDHBBZ::FLKNUMBBRDCODEK) == 0 ? &params.rec() : nullptr;
    };
    return massVarianceOf(read, newMass, previousMass, variance);
}

// The result tells the early ends apart. headerFound false with a fileError is a file that could
// not be opened or its first line not read; headerFound false without one is a file of another
// kind; headerFound true with a fileError from the read-through is a file that breaks off further
// on.
ScaleImport importScaleMasses(DataContext& ctx, Scale scale, const std::filesystem::path& file, Date weighDate,
                              Date today, const std::function<void(int)>& progress)
{
    ScaleImport result;
    const std::string_view proc = scaleProcedure(scale);
    HeadedCsvFile f;
    if (!f.open(file)) {
        result.fileError = f.error();
        return result;
    }
    // An empty file gives false here without having failed, so it passes as accepted: the last
    // import's rows are deleted and no row is read.
    const bool anyLine = f.next();
    if (anyLine && !headerAccepted(scale, f)) return result;
    if (f.failed()) {
        result.fileError = f.error();
        return result;
    }
    result.headerFound = true;
    // A file that cannot be read to its end leaves the masses of the last
    // import as they stand.
    if (!f.readsThrough()) {
        result.fileError = unreadableFileText(f.error());
        return result;
    }
    const PageCacheHold caches = ctx.db().holdPageCaches(Database::ImportPageCacheKiB);
    // The blocks are savepoints of the run's one scope: a cancel leaves the
    // last import's rows and the error log as they were.
    WriteScope whole(ctx);
    common::haltUnlessStarted(whole, ctx, proc, 9, kMassImportTables);
    common::EMPTYWORKTABLE01(ctx, proc);
    BlockCommits blocks(ctx, Writes::DataSet, proc, 3, 4, kMassImportTables, kMassBlock);
    // Must come before the first row, or massRowOf would take the last import's rows for
    // duplicates. It stands inside `whole`, so a cancel brings the deleted rows back.
    clearImportedRows(ctx, scale);
    ImportReads reads(ctx);
    while (anyLine && f.next()) {
        ++result.rows;
        const int block = blocks.nextRow();
        if (progress) progress(block);
        // Columns are taken by position. The empty tag of an LMI row sends matchAnimal straight to
        // the identity.
        const ScaleRow r = scale == Scale::Rudd ? ScaleRow{f.column(0, 20), f.column(1, 14), f.column(2, 20)}
                                                : ScaleRow{{}, f.column(0, 14), f.column(1, 20)};
        std::string refusal;
        std::string identity;
        Decimal mass;
        if (const auto animal = matchAnimal(ctx, r, result.rows, refusal)) {
            // The identity on file, not the one in the row, so that a refused animal found by its
            // tag is still logged under its identity. A row that matched no animal is logged with
            // an empty one.
            identity = clip(animal->IDENNUMB);
            std::optional<common::AnimalWeighings> weighings;
            refusal = checkAnimal(ctx, blocks, scale, *animal, r, weighDate, reads, weighings, mass);
            if (refusal.empty()) addMassRow(ctx, blocks, *animal, mass, weighDate, today, reads, *weighings);
        }
        if (refusal.empty()) continue;
        ++result.refused;
        const std::string sort = sortText(refusal, identity, result.rows);
        addImportError(blocks, ctx, {result.rows, identity, refusal, sort}, proc, 8, 8);
    }
    // Rows may still be held from the last, unfilled block; they have to be written before the
    // scope is committed.
    blocks.finish();
    if (f.failed()) result.fileError = unreadableFileText(f.error());
    // Told before the commit, so a WorkCancelled thrown at this last call still undoes the whole
    // run.
    if (progress) progress(0);
    common::commitOrHalt(whole, ctx, proc, 10, kMassImportTables);
    return result;
}

}  // namespace vlk::readerfiles
