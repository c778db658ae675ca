#include "udr/buildreport.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

const ColumnWriter kPrintCells;
const TableDecl* const kParents[3] = {&ZADATA01AA_decl, &ZADATA01AB_decl, &ZADATA01AC_decl};
constexpr std::string_view kParentPrefixes[3] = {"ADAMDA", "ADAMDB", "ADAMDC"};
// The error step of a read of the walk that fails.
constexpr std::uint16_t kWalkStep = 2;

std::uint32_t numberIn(const TableDecl& table, const void* record, FieldId field)
{
    const FieldValue v = getFieldValue(table, record, field.index);
    const auto* n = std::get_if<std::int64_t>(&v);
    return n ? static_cast<std::uint32_t>(*n) : 0;
}

}  // namespace

ReportBuild::ReportBuild(DataContext& ctx, const BuildMember& member, std::vector<ReportColumn> columns,
                         Selection& selection, Date today)
    : ctx_(ctx), caches_(ctx.db().holdPageCaches(kPageCacheKiB)), member_(member), columns_(std::move(columns)), selection_(selection), today_(today),
      writer_(&kPrintCells)
{
    bind(columns_, ctx_);
    if (member_.animals && member_.computedFromWalk)
        walkedMaster_ = static_cast<const ADAMD::Record*>(ctx_.manager(ADATA01A_decl).record());
    for (const WalkLevel& level : member_.levels) walked_.push_back(!level.probed || selection_.names(level.prefix));
    allLactations_ = selection_.ValidateLactationNumber();
}

bool ReportBuild::read(TableManager& table, std::string_view unreadable, bool backward)
{
    const int rc = backward ? table.previous() : table.next();
    if (rc == 0) return true;
    if (rc != ErrorCode::NoRecord) {
        reading_.reset();
        common::haltOnFailedRead(table, member_.procedure, kWalkStep, rc, unreadable);
    }
    return false;
}

void ReportBuild::writeThrough(const ColumnWriter& writer, RowSink sink, std::string_view unreadable)
{
    writer_ = &writer;
    sink_ = std::move(sink);
    ownUnreadable_ = unreadable;
}

void ReportBuild::spoolTo(std::filesystem::path folder, bool descending)
{
    spoolFolder_ = std::move(folder);
    spoolDescending_ = descending;
}

BuiltRows ReportBuild::run(const BuildProgress& progress)
{
    built_ = {};
    if (!spoolFolder_.empty()) built_.spool = std::make_shared<RowSpool>(spoolFolder_, spoolDescending_);
    counters_.assign(member_.levels.size(), 0);
    TableManager& walked = member_.animals ? ctx_.manager(ADATA01A_decl) : ctx_.manager(*member_.levels[0].table);
    // Counted only for a progress that shows the count.
    const auto of = progress ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, walked.recordCount())) : 0;
    std::uint64_t done = 0;
    walked.clear();
    walked.setOrder(member_.animals ? ADAMD::IDENNUMBK : member_.levels[0].key);
    const std::string_view unreadable =
        member_.animals ? std::string_view("Unable to Read Master Animal Record") : member_.levels[0].unreadable;
    for (std::uint64_t count = 0;; ++count) {
        if (count % 256 == 0) {
            reading_.reset();
            reading_.emplace(ctx_.db());
        }
        if (built_.cancelled || !read(walked, unreadable)) break;
        if (progress && !progress(++done, of)) {
            built_.cancelled = true;
            break;
        }
        if (!member_.animals)
            visit(0);
        else if (!animalPasses())
            continue;
        else if (member_.levels.empty())
            BuildReportRow(-1);
        else
            walk(0, ctx_.access<ADATA01A>().rec().ANIMNUMB);
    }
    reading_.reset();
    return std::move(built_);
}

bool ReportBuild::animalPasses()
{
    const auto& animal = ctx_.access<ADATA01A>().rec();
    if (!selection_.ValidateCurrentRecord("ADAMD")) return false;
    auto pedigree = ctx_.access<ADATA01B>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = animal.ANIMNUMB;
    if (const int rc = pedigree->fetch(ADPED::ANIMNUMBK); rc != 0) {
        reading_.reset();
        ctx_.errors().port().message("Unable to Read Pedigree record for: " + std::string(clip(animal.IDENNUMB)) +
                                         "\r" + std::string(clip(common::readErrorText(ctx_, rc))),
                                     "Warning", Icon::Exclamation, Button::Ok);
        return false;
    }
    if (!selection_.ValidateCurrentRecord("ADPED")) return false;
    if (member_.testsComputed && !selection_.ValidateCalcFieldRecord("ADCFF", walkedMaster_)) return false;
    return !member_.testsRelated || selection_.ValidateRelaTableRecord("ADRAT");
}

std::uint32_t ReportBuild::walk(std::size_t depth, std::uint32_t parent)
{
    const WalkLevel& level = member_.levels[depth];
    TableManager& t = ctx_.manager(*level.table);
    t.clear();
    setFieldValue(*level.table, t.record(), level.link.index, 0, FieldValue{std::int64_t{parent}});
    int fixed = 1;
    if (level.lactation.index >= 0 && !allLactations_) {
        const std::int64_t lactation = ctx_.access<ADATA01A>().rec().LACTNUMB;
        setFieldValue(*level.table, t.record(), level.lactation.index, 0, FieldValue{lactation});
        fixed = 2;
    }
    t.setRange(level.key, fixed);
    counters_[depth] = 0;
    std::uint32_t rows = 0;
    // Rows handed to a sink are the export's.
    const bool backward = sink_ && level.exportedBackward;
    const std::string_view unreadable = depth == 0 && !ownUnreadable_.empty() ? ownUnreadable_ : level.unreadable;
    while (read(t, unreadable, backward)) rows += visit(depth);
    return rows;
}

std::uint32_t ReportBuild::visit(std::size_t depth)
{
    const WalkLevel& level = member_.levels[depth];
    if (level.tested && !selection_.ValidateCurrentRecord(level.prefix)) return 0;
    ++counters_[depth];
    const std::size_t below = depth + 1;
    std::uint32_t rows = 0;
    if (below < member_.levels.size() && walked_[below])
        rows = walk(below, numberIn(*level.table, ctx_.manager(*level.table).record(), level.number));
    if (rows == 0) {
        BuildReportRow(static_cast<int>(depth));
        rows = 1;
    }
    return rows;
}

void ReportBuild::BuildReportRow(int depth)
{
    parentsRead_ = parentsFound_ = 0;
    ReportRow row;
    writer_->start(row, columns_.size());
    SortKey key;
    const std::uint32_t animal = member_.animals ? ctx_.access<ADATA01A>().rec().ANIMNUMB : 0;
    for (const ReportColumn& c : columns_) {
        const Filled filled = fillColumn(c, depth, row);
        if (sink_ || c.row.SORTFIELD == 0 || !key.open()) continue;
        if (filled == kUnserved)
            key.skip(c.row.SORTWIDTH);
        else
            BUILDSORTFIELDSTRING(ctx_, c, filled == kFound, animal, today_, key, walkedMaster_);
    }
    if (sink_) {
        row.number = static_cast<std::uint32_t>(++built_.passed);
        if (!sink_(row)) built_.cancelled = true;
        return;
    }
    if (built_.spool) {
        row.number = static_cast<std::uint32_t>(built_.spool->size() + 1);
        row.key = rowKey(std::move(key), row.number);
        // A spool that cannot write ends the walk; the print says why.
        if (!built_.spool->add(std::move(row))) built_.cancelled = true;
        return;
    }
    row.number = static_cast<std::uint32_t>(built_.rows.size() + 1);
    row.key = rowKey(std::move(key), row.number);
    built_.rows.push_back(std::move(row));
}

void ReportBuild::valueRule(const ReportColumn& c, ReportRow& row)
{
    if (!c.looksUp())
        writer_->primary(c, row, built_.totals);
    else if (PrimeLookUpRecordExport(ctx_, c))
        writer_->lookUp(c, row);
}

// The sire's (0), genetic dam's (1) or surrogate dam's (2) master record in
// its buffer; false (the buffer cleared) for none. The parent is looked for
// once a row, but a look-up column reads its animal into the same buffer
// (the lamb's sire, a mating's dam...), so a parent found is read again when
// the buffer no longer holds it, and a parent missing clears what a look-up
// left there.
bool ReportBuild::parentRead(int which)
{
    const int bit = 1 << which;
    const auto& pedigree = ctx_.access<ADATA01B>().rec();
    const std::uint32_t numbers[3] = {pedigree.SIRENUMB, pedigree.GDAMNUMB, pedigree.SDAMNUMB};
    TableManager& parent = ctx_.manager(*kParents[which]);
    auto& held = *static_cast<ADAMD::Record*>(parent.record());
    if (parentsRead_ & bit) {
        if ((parentsFound_ & bit) == 0) {
            parent.clear();
            return false;
        }
        if (held.ANIMNUMB == numbers[which]) return true;
    }
    parentsRead_ |= bit;
    parentsFound_ &= ~bit;
    parent.clear();
    if (numbers[which] == 0) return false;
    held.ANIMNUMB = numbers[which];
    if (parent.fetch(ADAMD::ANIMNUMBK) != 0) {
        parent.clear();
        return false;
    }
    parentsFound_ |= bit;
    return true;
}

ReportBuild::Filled ReportBuild::fillColumn(const ReportColumn& c, int depth, ReportRow& row)
{
    const std::string_view prefix = clip(c.row.TABPREFIX);
    for (std::size_t level = 0; level < member_.levels.size(); ++level) {
        if (prefix != member_.levels[level].prefix) continue;
        const int at = static_cast<int>(level);
        if (at > depth) return kUnserved;
        if (at == depth || counters_[level + 1] <= 1) valueRule(c, row);
        return kNotFound;
    }
    if (!member_.animals) return kUnserved;
    const auto& animal = ctx_.access<ADATA01A>().rec();
    if (prefix == "ADAMD") {
        valueRule(c, row);
    } else if (prefix == "ADPED") {
        if (!c.looksUp() && !clip(c.row.CFFNAME).empty())
            return writer_->related(ctx_, c, animal, row, built_.totals) ? kFound : kNotFound;
        valueRule(c, row);
    } else if (prefix == "ADCFF" && member_.fillsComputed) {
        writer_->calculated(ctx_, c, animal.ANIMNUMB, today_, row, built_.totals, walkedMaster_);
    } else if (prefix == "ADRAT" && member_.fillsRelated) {
        return writer_->related(ctx_, c, animal, row, built_.totals) ? kFound : kNotFound;
    } else {
        for (int which = 0; which < 3; ++which)
            if (member_.fillsParents && prefix == kParentPrefixes[which]) {
                if (parentRead(which)) valueRule(c, row);
                return kNotFound;
            }
        if (!listing_ || prefix != listing_->table->prefix) return kUnserved;
        valueRule(c, row);
    }
    return kNotFound;
}

}  // namespace vlk::udr
