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

std::uint32_t numberIn(const TableDecl& table, const void* record, FieldId field)
{
    const FieldValue v = getFieldValue(table, record, field.index);
    const auto* n = std::get_if<std::int64_t>(&v);
    return n ? static_cast<std::uint32_t>(*n) : 0;
}

}  // namespace

ReportBuild::ReportBuild(DataContext& ctx, const BuildMember& member, std::vector<ReportColumn> columns,
                         Selection& selection, Date today)
    : ctx_(ctx), member_(member), columns_(std::move(columns)), selection_(selection), today_(today),
      writer_(&kPrintCells)
{
    bind(columns_, ctx_);
    probeGrandchild_ = member_.grandchild && selection_.names(member_.grandchild->prefix);
}

void ReportBuild::writeThrough(const ColumnWriter& writer, RowSink sink)
{
    writer_ = &writer;
    sink_ = std::move(sink);
}

BuiltRows ReportBuild::run(const BuildProgress& progress)
{
    built_ = {};
    auto animal = ctx_.access<ADATA01A>();
    const auto of = static_cast<std::uint64_t>(std::max<std::int64_t>(0, animal->recordCount()));
    std::uint64_t done = 0;
    animal->clear();
    animal->setOrder(ADAMD::IDENNUMBK);
    for (std::uint64_t walked = 0;; ++walked) {
        if (walked % 256 == 0) {
            reading_.reset();
            reading_.emplace(ctx_.db());
        }
        if (built_.cancelled || animal->next() != 0) break;
        if (progress && !progress(++done, of)) {
            built_.cancelled = true;
            break;
        }
        if (!animalPasses()) continue;
        if (member_.child)
            walkChildren(animal.rec().ANIMNUMB);
        else
            BuildReportRow(0, false);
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
    if (member_.testsComputed && !selection_.ValidateCalcFieldRecord("ADCFF")) return false;
    return !member_.testsRelated || selection_.ValidateRelaTableRecord("ADRAT");
}

namespace {

// The level's table positioned on the records under `parent`.
TableManager& under(DataContext& ctx, const WalkLevel& level, std::uint32_t parent)
{
    TableManager& t = ctx.manager(*level.table);
    t.clear();
    setFieldValue(*level.table, t.record(), level.link.index, 0, FieldValue{std::int64_t{parent}});
    t.setRange(level.key, 1);
    return t;
}

}  // namespace

void ReportBuild::walkChildren(std::uint32_t animal)
{
    const WalkLevel& level = *member_.child;
    TableManager& child = under(ctx_, level, animal);
    while (child.next() == 0) {
        if (!selection_.ValidateCurrentRecord(level.prefix)) continue;
        if (probeGrandchild_)
            walkGrandchildren(numberIn(*level.table, child.record(), level.number));
        else
            BuildReportRow(0, false);
    }
}

void ReportBuild::walkGrandchildren(std::uint32_t parent)
{
    const WalkLevel& level = *member_.grandchild;
    TableManager& grandchild = under(ctx_, level, parent);
    std::uint16_t sequence = 0;
    while (grandchild.next() == 0)
        if (selection_.ValidateCurrentRecord(level.prefix)) BuildReportRow(++sequence, true);
    if (sequence == 0) BuildReportRow(0, false);
}

void ReportBuild::BuildReportRow(std::uint16_t sequence, bool grandchild)
{
    // A row without its grandchild sorts as one of an empty record.
    if (member_.grandchild && !grandchild) ctx_.manager(*member_.grandchild->table).clear();
    parentsRead_ = parentsFound_ = 0;
    ReportRow row;
    writer_->start(row, columns_.size());
    SortKey key;
    const std::uint32_t animal = ctx_.access<ADATA01A>().rec().ANIMNUMB;
    for (const ReportColumn& c : columns_) {
        const Filled filled = fillColumn(c, sequence, grandchild, row);
        if (sink_ || c.row.SORTFIELD == 0 || !key.open()) continue;
        if (filled == kUnserved)
            key.skip(c.row.SORTWIDTH);
        else
            BUILDSORTFIELDSTRING(ctx_, c, filled == kFound, animal, today_, key);
    }
    if (sink_) {
        row.number = static_cast<std::uint32_t>(++built_.passed);
        if (!sink_(row)) built_.cancelled = true;
        return;
    }
    row.number = static_cast<std::uint32_t>(built_.rows.size() + 1);
    row.key = rowKey(key, row.number);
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
// its buffer, read once a row; false (the buffer cleared) for none.
bool ReportBuild::parentRead(int which)
{
    const int bit = 1 << which;
    if (parentsRead_ & bit) return (parentsFound_ & bit) != 0;
    parentsRead_ |= bit;
    const auto& pedigree = ctx_.access<ADATA01B>().rec();
    const std::uint32_t numbers[3] = {pedigree.SIRENUMB, pedigree.GDAMNUMB, pedigree.SDAMNUMB};
    TableManager& parent = ctx_.manager(*kParents[which]);
    parent.clear();
    if (numbers[which] == 0) return false;
    static_cast<ADAMD::Record*>(parent.record())->ANIMNUMB = numbers[which];
    if (parent.fetch(ADAMD::ANIMNUMBK) != 0) {
        parent.clear();
        return false;
    }
    parentsFound_ |= bit;
    return true;
}

ReportBuild::Filled ReportBuild::fillColumn(const ReportColumn& c, std::uint16_t sequence, bool grandchild, ReportRow& row)
{
    const std::string_view prefix = clip(c.row.TABPREFIX);
    const auto& animal = ctx_.access<ADATA01A>().rec();
    if (prefix == "ADAMD") {
        valueRule(c, row);
    } else if (prefix == "ADPED") {
        if (!c.looksUp() && !clip(c.row.CFFNAME).empty())
            return writer_->related(ctx_, c, animal, row, built_.totals) ? kFound : kNotFound;
        valueRule(c, row);
    } else if (member_.child && prefix == member_.child->prefix) {
        if (sequence <= 1) valueRule(c, row);
    } else if (member_.grandchild && prefix == member_.grandchild->prefix) {
        if (grandchild) valueRule(c, row);
    } else if (prefix == "ADCFF" && member_.fillsComputed) {
        writer_->calculated(ctx_, c, animal.ANIMNUMB, today_, row, built_.totals);
    } else if (prefix == "ADRAT" && member_.fillsRelated) {
        return writer_->related(ctx_, c, animal, row, built_.totals) ? kFound : kNotFound;
    } else {
        for (int which = 0; which < 3; ++which)
            if (member_.fillsParents && prefix == kParentPrefixes[which]) {
                if (parentRead(which)) valueRule(c, row);
                return kNotFound;
            }
        return kUnserved;
    }
    return kNotFound;
}

}  // namespace vlk::udr
