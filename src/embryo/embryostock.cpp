/*
 * Builds the embryo stock work table, one row per embryo that passes the filters. readKept walks
 * the flushings and then the embryos, and notes in StockReads which animals will have to be named.
 * StockReads then loads matings, lambings and identities in bulk, so that the row loop does no
 * look-ups per animal. The reads share one ReadScope, which ends before the WriteScope that fills
 * the table. The order matters: lambings add lambs to the animals wanted, so identities must be
 * read last.
 */
#include "embryo/embryostock.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB10.h"
#include "runtime/bulkinsert.h"
#include "runtime/tablescan.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/readscope.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::embryo {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = "BldEmbryoStockTable";

// What the build looks up again and again, each read once.
class Lookups {
public:
    explicit Lookups(DataContext& ctx) : codes_(ctx.access<GDSCDE99>()), operators_(ctx.access<GUHOPR99>()) {}
    const std::string& code(std::uint16_t number)
    {
        // The entry is made before the read, with an empty text. Number 0 and a number not on file
        // therefore both give "", and a missing one is not looked up again.
        auto [at, added] = codeTexts_.try_emplace(number);
        if (added && number != 0) {
            codes_->clear();
            codes_.rec().SCNUMBER = number;
            if (codes_->fetch(GDSCDZ::SCNUMBERK) == 0) at->second = clip(codes_.rec().SYSCODE);
        }
        // The reference stays good when later numbers are added, since unordered_map does not move
        // its elements. The row loop relies on this when it joins two code texts in one
        // expression.
        return at->second;
    }
    const std::string& flockOperator(std::uint16_t number)
    {
        auto [at, added] = operatorIdens_.try_emplace(number);
        if (added && number != 0) {
            operators_->clear();
            operators_.rec().HOPRNUMB = number;
            if (operators_->fetch(GUHOPZ::HOPRNUMBK) == 0) at->second = clip(operators_.rec().HOPRIDEN);
        }
        return at->second;
    }

private:
    Table<GDSCDE99> codes_;
    Table<GUHOPR99> operators_;
    std::unordered_map<std::uint16_t, std::string> codeTexts_;
    std::unordered_map<std::uint16_t, std::string> operatorIdens_;
};

// Both ends belong to the range, and a null end date leaves it open: from 1 March with no end
// keeps everything from 1 March on.
bool outside(Date d, Date from, Date to)
{
    return d < from || (!to.isNull() && d > to);
}

// A filter counts only when its flag is set, and one mismatch is enough to skip the flushing.
// Skipping it drops its embryos too. The sire filter looks at the first sire alone.
bool headerSkipped(const EmbryoStockFilters& f, const ADFLH::Record& h)
{
    return (f.flags[2] && h.BDAMNUMB != f.biologicalDam) || (f.flags[3] && h.SIRENUMB1 != f.sire) ||
           (f.flags[4] && clip(h.EMBCATEGORY) != clip(f.category)) ||
           (f.flags[9] && outside(h.FLUSHDATE, f.flushFrom, f.flushTo));
}

bool embryoSkipped(const EmbryoStockFilters& f, const ADFLD::Record& e)
{
    // Locality 'N' keeps embryos without a transfer date, and any other value keeps those with
    // one. For 'N' and a dated embryo the sides are true and false, so it is skipped.
    if (f.flags[0] && (f.locality == 'N') != e.TRPDATE.isNull()) return true;
    return (f.flags[1] && e.SDAMNUMB != f.surrogateDam) || (f.flags[5] && e.EMBQUALITY != f.qualityType) ||
           (f.flags[6] && e.EMBQGRADE != f.qualityGrade) || (f.flags[7] && e.EMBSTATUS != f.status) ||
           (f.flags[8] && (clip(e.FLASK) != clip(f.flask) ||
                           (!clip(f.canister).empty() && clip(e.CANISTER) != clip(f.canister)))) ||
           (f.flags[10] && outside(e.TRPDATE, f.transferFrom, f.transferTo));
}

// The first mating on file that used an embryo, as its key finds it.
struct EmbryoMating {
    std::uint32_t animal = 0;
    Date diagnosed;
    std::uint8_t result = 0;
};

// What the stock list names beyond the flushings and embryos: the matings
// and lambings that carry an embryo and the identities of the animals, each
// table read in one pass (or, for a few animals, a page of look-ups).
class StockReads {
public:
    void readMatings(DataContext& ctx)
    {
        const FieldId fields[] = {ADOES::EMBNUMB, ADOES::ANIMNUMB, ADOES::PDDATE, ADOES::PDRESULT};
        scan(ctx, ADREP02A::decl(), fields, 4, "Unable to Read Reproduction record", [&](const ScanRow& row) {
            // Embryo number 0 marks a mating without an embryo. Storing those would collect them
            // under one meaningless key.
            if (row.integer(0) == 0) return;
            // try_emplace keeps the entry already there, so a second mating with the same embryo
            // does not replace the first one read.
            matings_.try_emplace(static_cast<std::uint32_t>(row.integer(0)),
                                 EmbryoMating{static_cast<std::uint32_t>(row.integer(1)),
                                              Date(static_cast<std::int32_t>(row.integer(2))),
                                              static_cast<std::uint8_t>(row.integer(3))});
        });
    }
    void readLambings(DataContext& ctx)
    {
        const FieldId fields[] = {ADREP::EMBNUMB, ADREP::PROGNUMB};
        scan(ctx, ADREP01A::decl(), fields, 5, "Unable to Read Lambing record", [&](const ScanRow& row) {
            if (row.integer(0) == 0) return;
            const auto lamb = static_cast<std::uint32_t>(row.integer(1));
            // The lamb is wanted only when its entry was really added. For a second lamb of the
            // same embryo the first stays, and the second is not looked up.
            if (lambs_.try_emplace(static_cast<std::uint32_t>(row.integer(0)), lamb).second) want(lamb);
        });
    }
    // Registers the animal with an empty identity, to be filled by readIdentities. An animal
    // wanted after that call keeps the empty text; 0 means no animal and is ignored.
    void want(std::uint32_t animal)
    {
        if (animal != 0) identities_.try_emplace(animal);
    }
    // The identities of the animals wanted: the whole table in one pass when
    // they are many, a page of look-ups when few.
    void readIdentities(DataContext& ctx)
    {
        auto animals = ctx.access<ZADATA01AZ>();
        // A full pass is chosen when more than a quarter of the animals are wanted. Of 1000 on
        // file, 300 wanted gives 1200 and scans the table; 200 gives 800 and uses look-ups. A
        // negative count is taken as 0.
        if (identities_.size() * 4 > static_cast<std::size_t>(std::max<std::int64_t>(animals->recordCount(), 0))) {
            const FieldId fields[] = {ADAMD::ANIMNUMB, ADAMD::IDENNUMB};
            scan(ctx, ADATA01A::decl(), fields, 6, "Unable to Read Master Animal record", [&](const ScanRow& row) {
                const auto at = identities_.find(static_cast<std::uint32_t>(row.integer(0)));
                if (at != identities_.end() && at->second.empty()) at->second = std::string(row.text(1));
            });
            return;
        }
        std::vector<SqlValue> numbers;
        // Runs parallel to numbers, because the callback gets a position and not an animal: place
        // i in one is place i in the other.
        std::vector<std::uint32_t> order;
        for (const auto& [animal, identity] : identities_) {
            numbers.emplace_back(std::int64_t{animal});
            order.push_back(animal);
        }
        animals->clear();
        animals->readFirstOfEach(ADAMDZ::ANIMNUMBK.index, numbers, &animals.rec(), [&](std::size_t i) {
            identities_[order[i]] = std::string(clip(animals.rec().IDENNUMB));
        });
    }

    const std::string& identity(std::uint32_t animal) const
    {
        // A static empty string gives the reference something lasting to point at for animals that
        // were never wanted, such as a missing second sire.
        static const std::string none;
        const auto at = identities_.find(animal);
        return at == identities_.end() ? none : at->second;
    }
    // "Transfered" once the surrogate's mating names the embryo, "Positive
    // PD" or "Negative PD" once diagnosed, and the lamb born of it.
    std::string pregnancyStatus(std::uint32_t embryo, std::uint32_t surrogate) const
    {
        std::string status;
        const auto mated = matings_.find(embryo);
        if (embryo == 0 || mated == matings_.end()) return status;
        const EmbryoMating& m = mated->second;
        // Shown only while no diagnosis is recorded. If the undiagnosed mating belongs to another
        // animal than the surrogate, the status stays empty.
        if (m.animal == surrogate) status = "Transfered";
        if (m.diagnosed.isNull()) return status;
        if (m.result == 0) return "Negative PD";
        status = "Positive PD";
        // The lamb's identity, cut to 12 characters, replaces "Positive PD". An unknown lamb, or
        // one with an empty identity, leaves the diagnosis standing.
        if (const auto born = lambs_.find(embryo); born != lambs_.end() && born->second != 0)
            if (const std::string& lamb = identity(born->second); !lamb.empty()) status = lamb.substr(0, 12);
        return status;
    }

private:
    // Reports a failed pass with the step and message of its caller, so the three bulk reads share
    // one form of error handling. The field positions in the callbacks follow the order of the
    // array passed in.
    template <std::size_t N, class Each>
    static void scan(DataContext& ctx, const TableDecl& table, const FieldId (&fields)[N], std::uint16_t step,
                     std::string_view message, Each each)
    {
        if (const int rc = scanTable(ctx, table, fields, each); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kProcedure, step, 1, rc, table.label, common::readErrorText(ctx, rc),
                                       message);
    }

    std::unordered_map<std::uint32_t, EmbryoMating> matings_;
    std::unordered_map<std::uint32_t, std::uint32_t> lambs_;
    std::unordered_map<std::uint32_t, std::string> identities_;
};

// The flushings the filters keep with their embryos, read in one walk each.
struct Kept {
    std::vector<ADFLH::Record> headers;
    std::vector<ADFLD::Record> embryos;
    // Filled together with embryos, so both have the same length. It holds positions and not
    // pointers, because headers may move in memory as it grows.
    std::vector<std::size_t> headerOf;   // per embryo, its header's place in `headers`
};

// False when the user cancelled; the progress counts the flushings and embryos read.
bool readKept(DataContext& ctx, const EmbryoStockFilters* filters, Kept& kept, StockReads& reads)
{
    UserPort& port = ctx.errors().port();
    std::unordered_map<std::uint32_t, std::size_t> places;
    std::int64_t done = 0;
    auto headers = ctx.access<ADREP04AZ>();
    headers->clear();
    headers->setOrder(ADFLHZ::FLUSHNUMBK);
    while (headers->next() == 0) {
        if (!port.progressStep(++done)) return false;
        const ADFLH::Record& h = headers.rec();
        if (filters && headerSkipped(*filters, h)) continue;
        // The place is taken before the push, when the size equals the index the header is about
        // to get.
        places.emplace(h.FLUSHNUMB, kept.headers.size());
        kept.headers.push_back(h);
        for (std::uint32_t animal : {h.BDAMNUMB, h.SIRENUMB1, h.SIRENUMB2, h.SIRENUMB3}) reads.want(animal);
    }
    // Every embryo in one walk, a flushing's after another's as the headers came.
    auto embryos = ctx.access<ADREP04BZ>();
    embryos->clear();
    embryos->setOrder(ADFLDZ::FLUSHEMBNUMBK);
    while (embryos->next() == 0) {
        if (!port.progressStep(++done)) return false;
        const ADFLD::Record& e = embryos.rec();
        const auto at = places.find(e.FLUSHNUMB);
        // An embryo whose flushing was filtered out has no place and is dropped here, before its
        // own filters are tried. Without filters every embryo of a known flushing is kept.
        if (at == places.end() || (filters && embryoSkipped(*filters, e))) continue;
        kept.embryos.push_back(e);
        kept.headerOf.push_back(at->second);
        reads.want(e.SDAMNUMB);
    }
    return true;
}

}  // namespace

int EmbryoStockFilters::count() const
{
    return std::accumulate(flags.begin(), flags.end(), 0, [](int n, std::uint8_t f) { return n + (f != 0 ? 1 : 0); });
}

std::string embryoPregnancyStatus(DataContext& ctx, std::uint32_t embryo, std::uint32_t surrogate)
{
    // Runs the same passes as the stock list for a single embryo, so both give the same status.
    // Each call reads the matings and lambings in full.
    StockReads reads;
    reads.readMatings(ctx);
    reads.readLambings(ctx);
    reads.readIdentities(ctx);
    return reads.pregnancyStatus(embryo, surrogate);
}

// Returns the number of rows added, or -1 when the user cancelled. Null filters list the whole
// stock.
std::int64_t BldEmbryoStockTable(DataContext& ctx, const EmbryoStockFilters* filters)
{
    UserPort& port = ctx.errors().port();
    // Done before the reading starts, so after a cancel the work table does not show the rows of
    // an earlier list.
    common::EMPTYWORKTABLE10(ctx, std::string(kProcedure));
    Kept kept;
    StockReads reads;
    Lookups names(ctx);
    port.progressStart("Filter the Embryo Stock Information...",
                       ctx.access<ADREP04AZ>()->recordCount() + ctx.access<ADREP04BZ>()->recordCount());
    {
        // The reads see the data set as it stood at the first of them.
        ReadScope together(ctx.db());
        if (!readKept(ctx, filters, kept, reads)) {
            // Ended by hand so that the read scope is closed before the progress display is
            // finished, and not at the return.
            together.end();
            port.progressFinish();
            return -1;
        }
        // Matings and lambings serve only the pregnancy status of kept embryos, so with none kept
        // both passes are spared.
        if (!kept.embryos.empty()) {
            reads.readMatings(ctx);
            reads.readLambings(ctx);
        }
        reads.readIdentities(ctx);
    }

    auto rows = ctx.access<WRKTAB10>();
    WriteScope action(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(action, ctx, kProcedure, 1, "WRKTAB10");
    BulkInsert added(rows.manager());
    for (std::size_t i = 0; i < kept.embryos.size(); ++i) {
        const ADFLD::Record& e = kept.embryos[i];
        const ADFLH::Record& h = kept.headers[kept.headerOf[i]];
        WRKA::Record& w = rows.rec();
        // The record is the table's own buffer and is used again for each row. Resetting it keeps
        // values of the previous embryo out of the next one.
        w = WRKA::Record{};
        w.EMBNUMB = e.EMBNUMB;
        w.SDAMIDEN = reads.identity(e.SDAMNUMB);
        w.BDAMIDEN = reads.identity(h.BDAMNUMB);
        w.SIREIDEN1 = reads.identity(h.SIRENUMB1);
        w.SIREIDEN2 = reads.identity(h.SIRENUMB2);
        w.SIREIDEN3 = reads.identity(h.SIRENUMB3);
        // Type and grade are both code numbers, and their texts are joined without a space. A
        // grade of 0 adds nothing, so the type stands alone.
        w.EMBQUALITY = names.code(e.EMBQUALITY) + names.code(e.EMBQGRADE);
        w.FLASK = e.FLASK;
        w.CANISTER = e.CANISTER;
        w.CANE = e.CANE;
        w.TRPDATE = e.TRPDATE;
        w.FLUSHDATE = h.FLUSHDATE;
        w.EMBRYOAGE = h.EMBRYOAGE;
        w.EMBCATEGORY = h.EMBCATEGORY;
        w.FFPERIOD = h.FFPERIOD;
        w.FFOPRIDEN = names.flockOperator(h.FHOPRNUMB);
        w.PREGSTAT = reads.pregnancyStatus(e.EMBNUMB, e.SDAMNUMB);
        w.REMFLAG = clip(e.Remarks).empty() ? "" : "R";
        w.Remark = e.Remarks;
        if (const int rc = added.add(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kProcedure, 2, 1, rc, WRKTAB10_decl.label,
                                       ErrorManager::lastError().text, "Unable to Add Work Table record");
    }
    // Rows may still be waiting in the bulk insert after the last add, so its result is checked as
    // well before the commit.
    if (const int rc = added.finish(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kProcedure, 2, 1, rc, WRKTAB10_decl.label, ErrorManager::lastError().text,
                                   "Unable to Add Work Table record");
    common::commitOrHalt(action, ctx, kProcedure, 3, "WRKTAB10", "Unable to Add Work Table record");
    port.progressFinish();
    return added.added();
}

}  // namespace vlk::embryo
