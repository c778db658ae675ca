/*
 * Reads the small facts that report option windows and their compiles need, checks report periods,
 * and writes a compile's rows to work tables in blocks. The lookups keep what they found in maps,
 * absent entries included, so a number met again while it is held costs no further table read.
 * Animals are read in bulk: want collects numbers, read fetches them together, and find hands out
 * the facts. CompileRows alternates between a read scope, open while records are walked, and a
 * short write scope in flush. A compile that ends normally must call commit, which writes the
 * last, part-filled block.
 */
#include "analyses/reportoptionwindow.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <span>

#include "common/codes/codes.h"
#include "common/datetimeutils.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/bulkinsert.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using namespace vlk::dict;

// Takes the first record in physical order, so no key value is needed. The record is returned by
// value and outlives the table access opened here.
GDSPT::Record readSystemParameters(DataContext& ctx, std::string_view procedure)
{
    auto p = ctx.access<GDATA03A>();
    p->clear();
    p->setPhysicalOrder();
    if (const int rc = p->next(); rc != 0)
        common::haltOnFailedRead(p.manager(), procedure, 1, rc, "Unable to read System Parameter record");
    return p.rec();
}

std::uint16_t femaleGender(DataContext& ctx)
{
    return common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
}

// Builds a reader for this one call, so nothing is held between calls; a loop over many animals
// should keep one ParentReader instead.
ParentIdentities ReadParentIdentities(DataContext& ctx, std::uint32_t animal)
{
    return ParentReader(ctx).of(animal);
}

// Number 0 or an animal without a pedigree gives the empty result. A parent whose master record is
// absent keeps its number and gets a blank identity, and that blank is held like any other.
ParentIdentities ParentReader::of(std::uint32_t animal)
{
    ParentIdentities parents;
    auto pedigree = ctx_.access<ADATA01B>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = animal;
    if (animal == 0 || pedigree->fetch(ADPED::ANIMNUMBK) != 0) return parents;
    // The alias parameter picks which view of the master table is read, one for the sire and
    // another for the dam. The returned reference points into the map, and a later call may clear
    // it, so the callers copy the text at once.
    const auto identity = [this](auto alias, std::uint32_t number) -> const std::string& {
        auto at = identities_.find(number);
        if (at != identities_.end()) return at->second;
        auto a = ctx_.access<decltype(alias)>();
        a->clear();
        a.rec().ANIMNUMB = number;
        std::string found = a->fetch(ADAMD::ANIMNUMBK) == 0 ? std::string(clip(a.rec().IDENNUMB)) : std::string();
        // The whole map is dropped, not just its oldest entry: with a bound of 8192, the 8193rd
        // distinct parent empties it and is then held alone.
        if (identities_.size() >= kept_) identities_.clear();
        return identities_.emplace(number, std::move(found)).first->second;
    };
    parents.sire = pedigree.rec().SIRENUMB;
    parents.dam = pedigree.rec().GDAMNUMB;
    if (parents.sire != 0) parents.sireIdentity = identity(ZADATA01AA{}, parents.sire);
    if (parents.dam != 0) parents.damIdentity = identity(ZADATA01AB{}, parents.dam);
    return parents;
}

std::optional<PeriodRefusal> startDateLeft(Date start, Date today)
{
    // A blank start passes, and so does today itself; only a later date is refused.
    if (!start.isNull() && start > today)
        return PeriodRefusal{"The Period Start Date cannot be a Date in the Future", PeriodField::Start};
    return std::nullopt;
}

std::optional<PeriodRefusal> endDateLeft(Date start, Date end, Date today)
{
    // The order decides which refusal is given. A blank end asks nothing, a future end is told
    // even when the start is blank, and a blank start then moves the focus with an empty warning.
    // Only with both dates present are they compared.
    if (end.isNull()) return std::nullopt;
    if (end > today) return PeriodRefusal{"The Period End Date cannot be a Date in the Future", PeriodField::End};
    if (start.isNull()) return PeriodRefusal{"", PeriodField::Start};
    return periodAtCompile(start, end);
}

std::optional<PeriodRefusal> periodAtCompile(Date start, Date end)
{
    // Equal dates pass, which gives a period of one day.
    if (end < start) return PeriodRefusal{"The Period End Date cannot be Before the Start Date", PeriodField::Start};
    return std::nullopt;
}

// The count of flocks is consulted only when the system parameters name flock 0. A flock that they
// name but that is not on file leaves the result at 0, even if a single other flock exists.
OpeningFlock openingFlock(DataContext& ctx, const GDSPT::Record& system)
{
    OpeningFlock opening;
    auto flocks = ctx.access<HDATA01A>();
    flocks->clear();
    if (system.HRDNUMB != 0) {
        flocks.rec().HRDNUMB = system.HRDNUMB;
        if (flocks->fetch(HDHBS::FLKNUMBK) == 0) opening.number = system.HRDNUMB;
    } else if (flocks->recordCount() == 1) {
        flocks->setOrder(HDHBS::FLKNUMBK);
        if (flocks->next() == 0) opening.number = flocks.rec().HRDNUMB;
    }
    // Both branches leave the flock they found in the buffer, so its name can be taken without
    // another read.
    if (opening.number != 0) opening.name = std::string(clip(flocks.rec().HERDNAME));
    return opening;
}

// The count is tested first, so a second membership of any flock gives no result.
std::optional<OnlyMembership> onlyMembership(DataContext& ctx, std::uint16_t flock)
{
    auto memberships = ctx.access<HDATA01B>();
    if (memberships->recordCount() != 1) return std::nullopt;
    memberships->clear();
    memberships.rec().HRDNUMB = flock;
    // With the breed code cleared, the position lies before the flock's first membership. The next
    // record may belong to another flock, hence the flock test after it.
    memberships->setPosition(HDHBT::FLKNUMBBRDCODEK);
    if (memberships->next() != 0 || memberships.rec().HRDNUMB != flock) return std::nullopt;
    return OnlyMembership{std::string(clip(memberships.rec().BRDCODE)), memberships.rec().MEMNUMB};
}

// The lines follow the map's alphabetical order. A code number 40 noted once by CodeNames gives
// the line "System Code record (40) (1)": the first figure is part of the name, the second is the
// count.
std::string Misses::text() const
{
    if (counts_.empty()) return {};
    std::string text = "These were not on file, and the fields that show them were left blank:";
    for (const auto& [what, count] : counts_) text += "\r  " + what + " (" + std::to_string(count) + ")";
    return text;
}

void Misses::tell(UserPort& port) const
{
    if (!counts_.empty()) port.message(text(), "Warning", Icon::Exclamation, Button::Ok);
}

// An absent number is stored as a blank Code, so its miss is noted once per CodeNames however many
// rows use it. Entries are not erased and map nodes do not move, so a returned reference lasts as
// long as this object.
const CodeNames::Code& CodeNames::of(std::uint16_t number)
{
    const auto at = read_.find(number);
    if (at != read_.end()) return at->second;
    Code code;
    if (number != 0) {
        const common::SystemCodeRead read = common::FindSystemCodeNumber(ctx_, number);
        if (read.found()) {
            code = {std::string(clip(read.code)), std::string(clip(read.description))};
        } else if (misses_) {
            misses_->note("System Code record (" + std::to_string(number) + ")");
        }
    }
    return read_.emplace(number, std::move(code)).first->second;
}

namespace {

// The code field of the record whose number is `number`, through the table's
// primary key, kept in `read`.
template <class Tag, class Number>
const std::string& codeOf(DataContext& ctx, std::map<std::uint32_t, std::string>& read, std::uint32_t number,
                          Number Tag::Record::*numberField, std::string Tag::Record::*codeField, KeyId key)
{
    // Blank results for 0 and for absent numbers are stored too, so they are not looked up again.
    // The key passed in must be the one led by numberField, since that is the only field filled
    // before the fetch.
    const auto at = read.find(number);
    if (at != read.end()) return at->second;
    std::string code;
    if (number != 0) {
        auto t = ctx.access<Tag>();
        t->clear();
        t.rec().*numberField = static_cast<Number>(number);
        if (t->fetch(key) == 0) code = std::string(clip(t.rec().*codeField));
    }
    return read.emplace(number, std::move(code)).first->second;
}

}  // namespace

// Each group table has its own map, because the same number can stand for different groups in
// different tables.
const std::string& GroupCodes::breedingGroup(std::uint32_t number)
{
    return codeOf<HDATA04A>(ctx_, breeding_, number, &HDBGT::Record::GROUPNUMB, &HDBGT::Record::GROUPCODE,
                            HDBGT::GROUPNUMBK);
}

const std::string& GroupCodes::subGroup(std::uint32_t number)
{
    return codeOf<HDATA04B>(ctx_, sub_, number, &HDSBG::Record::SUBGRPNUM, &HDSBG::Record::SUBGRPCDE,
                            HDSBG::SUBGRPNUMK);
}

const std::string& GroupCodes::productionGroup(std::uint32_t number)
{
    return codeOf<HDATA06A>(ctx_, production_, number, &HDPGT::Record::GROUPNUMB, &HDPGT::Record::GROUPCODE,
                            HDPGT::GROUPNUMBK);
}

const std::string& GroupCodes::feedingGroup(std::uint32_t number)
{
    return codeOf<HDATA07A>(ctx_, feeding_, number, &HDFGT::Record::GROUPNUMB, &HDFGT::Record::GROUPCODE,
                            HDFGT::GROUPNUMBK);
}

// The clipped text is both the map key and the fetch value, so padded and unpadded forms of one
// breed share an entry.
const std::string& GroupCodes::icarBreed(std::string_view breed)
{
    const std::string key(clip(breed));
    const auto at = breeds_.find(key);
    if (at != breeds_.end()) return at->second;
    std::string code;
    if (!key.empty()) {
        auto b = ctx_.access<GDATA01A>();
        b->clear();
        b.rec().BRDCODE = key;
        if (b->fetch(GDBRD::BRDCODEK) == 0) code = std::string(clip(b.rec().ICARBRDCODE));
    }
    return breeds_.emplace(key, std::move(code)).first->second;
}

// Master fields that AnimalFacts does not carry keep the record's default values.
ADAMD::Record AnimalFacts::record() const
{
    ADAMD::Record a;
    a.ANIMNUMB = number;
    a.HRDNUMB = flock;
    a.GENDER = gender;
    a.INHRDSTATUS = inFlock;
    a.REGSTATUS = registrationStatus;
    a.WISA = whereIs;
    a.BRDGNUMB = breedingGroup;
    a.PRODNUMB = productionGroup;
    a.FEEDNUMB = feedingGroup;
    a.IDENNUMB = identity;
    a.REGNUMB = registration;
    a.BRDCODE = breed;
    a.TATNUMB = tattoo;
    a.BLDNUMB = blood;
    return a;
}

AnimalLookup::AnimalLookup(DataContext& ctx, std::string_view procedure, std::uint16_t step, Reads reads,
                           std::size_t kept)
    : ctx_(ctx), procedure_(procedure), step_(step), reads_(reads), kept_(kept)
{
}

// Duplicates are accepted here; read sorts and removes them.
void AnimalLookup::want(std::uint32_t number)
{
    if (number != 0) wanted_.push_back(number);
}

// The read counter rises first and serves as this block's stamp: animals already held get the new
// stamp, the others are listed as missing. With 8000 held, 250 missing and a bound of 8192, the
// sum 8250 is over the bound, so held animals with an older stamp are erased. Pointers that find
// gave for those end here. One block that wants more than the bound is still held whole.
void AnimalLookup::read()
{
    ++readsMade_;
    std::sort(wanted_.begin(), wanted_.end());
    wanted_.erase(std::unique(wanted_.begin(), wanted_.end()), wanted_.end());
    std::vector<std::uint32_t> missing;
    for (const std::uint32_t n : wanted_) {
        const auto at = held_.find(n);
        if (at != held_.end())
            at->second.read = readsMade_;
        else
            missing.push_back(n);
    }
    wanted_.clear();
    // Past the bound, what this block does not name is let go.
    if (held_.size() + missing.size() > kept_)
        std::erase_if(held_, [&](const auto& h) { return h.second.read != readsMade_; });
    readNumbers(missing);
}

void AnimalLookup::readNumbers(std::vector<std::uint32_t>& numbers)
{
    if (numbers.empty()) return;
    // Every number gets an entry marked as not on file before the scan. Those the scan does not
    // return stay so marked, which lets find answer null without reading again.
    for (const std::uint32_t n : numbers) held_[n] = Held{AnimalFacts{}, false, readsMade_};
    std::vector<SqlValue> values(numbers.begin(), numbers.end());
    // The identity first, so that either read fills it alike.
    static const FieldId facts[] = {ADAMD::ANIMNUMB, ADAMD::IDENNUMB, ADAMD::HRDNUMB,  ADAMD::GENDER,
                                    ADAMD::INHRDSTATUS, ADAMD::REGSTATUS, ADAMD::WISA,  ADAMD::BRDGNUMB,
                                    ADAMD::PRODNUMB, ADAMD::FEEDNUMB,   ADAMD::REGNUMB, ADAMD::BRDCODE,
                                    ADAMD::TATNUMB,  ADAMD::BLDNUMB};
    const bool all = reads_ == Reads::Facts;
    // Reads::Identity takes just the first two fields, so the number and the identity must stay at
    // the head of the list.
    const std::span<const FieldId> fields(facts, all ? std::size(facts) : 2);
    const int rc = scanEach(ctx_, ADATA01A::decl(), ADAMD::ANIMNUMBK, fields, values, [&](const ScanRow& row) {
        const auto at = held_.find(static_cast<std::uint32_t>(row.integer(0)));
        if (at == held_.end()) return;
        Held& h = at->second;
        AnimalFacts& a = h.facts;
        h.onFile = true;
        a.number = at->first;
        a.identity = row.text(1);
        if (!all) return;
        // The column numbers 2 to 13 are positions in the facts list above; a change to that list
        // must be matched here.
        a.flock = static_cast<std::uint16_t>(row.integer(2));
        a.gender = static_cast<std::uint16_t>(row.integer(3));
        a.inFlock = static_cast<std::uint16_t>(row.integer(4));
        a.registrationStatus = static_cast<std::uint16_t>(row.integer(5));
        a.whereIs = static_cast<std::uint16_t>(row.integer(6));
        a.breedingGroup = static_cast<std::uint32_t>(row.integer(7));
        a.productionGroup = static_cast<std::uint32_t>(row.integer(8));
        a.feedingGroup = static_cast<std::uint32_t>(row.integer(9));
        a.registration = row.text(10);
        a.breed = row.text(11);
        a.tattoo = row.text(12);
        a.blood = row.text(13);
    });
    numbers.clear();
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx_, procedure_, step_, 1, rc, ADATA01A_decl.label, common::readErrorText(ctx_, rc),
                                   "Unable to Read Master Animal Record");
}

// The pointer refers into the map and holds until a later read lets the animal go. A number read
// alone here is added without applying the bound, so it does not disturb pointers given out
// earlier.
const AnimalFacts* AnimalLookup::find(std::uint32_t number)
{
    if (number == 0) return nullptr;
    auto at = held_.find(number);
    if (at == held_.end()) {
        std::vector<std::uint32_t> one{number};
        readNumbers(one);
        at = held_.find(number);
    }
    return at->second.onFile ? &at->second.facts : nullptr;
}

namespace {

// Rows held before a write. Of 600 rows, the 257th and the 513th each first cause 256 to be
// written, and commit writes the remaining 88.
constexpr std::size_t kBlockRows = 256;

}  // namespace

// Notes how many exceptions are in flight now, so the destructor can tell a new one from one
// already unwinding. The read scope opens here, before the caller's first record is read.
CompileRows::CompileRows(DataContext& ctx, std::string_view procedure, std::uint16_t scopeStep,
                         std::string_view tables, WorkerProgress& progress)
    : ctx_(ctx), procedure_(procedure), scopeStep_(scopeStep), tables_(tables), progress_(progress),
      unwinding_(std::uncaught_exceptions())
{
    progress_.reset();
    read_.emplace(ctx_.db());
}

CompileRows::~CompileRows()
{
    read_.reset();
    // Rows are removed only when a new exception is passing. An object built while one exception
    // was unwinding compares 1 with 1 on a normal exit and 2 with 1 on a failure.
    if (committed_ || std::uncaught_exceptions() == unwinding_ || written_.empty()) return;
    // A compile that did not end leaves no rows of its behind.
    try {
        // Errors in this cleanup are swallowed, because an exception leaving a destructor during
        // unwinding would terminate the program.
        WriteScope scope(ctx_, Writes::WorkOnly);
        if (!scope.started()) return;
        for (TableManager* table : written_) table->removeAll();
        scope.commit();
    } catch (...) {
    }
}

void CompileRows::read()
{
    progress_.step();
}

// A full block is flushed before the slot is chosen, so the returned record belongs to the block
// still being filled. It may hold an earlier row's contents, which add overwrites and next clears.
// A record is reallocated only when its slot last served another table.
void* CompileRows::slot(TableManager& table, std::uint16_t step)
{
    if (count_ >= kBlockRows) flush();
    if (held_.size() <= count_) held_.push_back({&table, step, makeRecord(table.decl())});
    Held& h = held_[count_++];
    if (h.table != &table) h = {&table, step, makeRecord(table.decl())};
    h.step = step;
    // Counts the row as it joins the block, so added() includes rows not yet written.
    ++added_;
    return h.record.get();
}

void CompileRows::add(TableManager& table, std::uint16_t step)
{
    table.decl().copyRecord(slot(table, step), table.record());
}

void CompileRows::flush()
{
    if (count_ == 0) return;
    // The read scope must end before the write scope starts, and the inner braces end the write
    // scope before reading resumes.
    read_.reset();
    {
        WriteScope scope(ctx_, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx_, procedure_, scopeStep_, tables_);
        // Each table's rows together, in the order they came, each table in
        // the order it first came.
        std::vector<HeldRecord> rows;
        // Runs to count_ and not to held_.size(), since held_ may keep spare records from a fuller
        // block. Tables are listed in written_ before their rows are added, so a block that fails
        // is covered by the destructor's cleanup.
        for (std::size_t i = 0; i < count_; ++i) {
            TableManager* table = held_[i].table;
            if (std::find(written_.begin(), written_.end(), table) == written_.end()) written_.push_back(table);
            rows.push_back({table, held_[i].record.get()});
        }
        std::size_t refused = 0;
        // rows was filled one for one from held_, so the refused index finds the step and table of
        // the failing row.
        if (const int rc = addHeldRecords(rows, refused); rc != 0)
            common::GLOBALERRORHANDLER(ctx_, procedure_, held_[refused].step, 1, rc,
                                       held_[refused].table->decl().label, ErrorManager::lastError().text,
                                       "Unable to Add Work Table record");
        common::commitOrHalt(scope, ctx_, procedure_, scopeStep_, tables_);
    }
    count_ = 0;
    read_.emplace(ctx_.db());
}

// The committed mark is set after the flush, so a failure in the last block still has the
// destructor take the rows out. The second reset closes the read scope that flush reopened.
void CompileRows::commit()
{
    flush();
    read_.reset();
    committed_ = true;
    progress_.reset();
}

// Zero padding makes text order equal date order: 5 March 2024 becomes "20240305". An invalid date
// gives eight zeros and sorts ahead of real dates.
std::string sortDate(Date date)
{
    if (!date.isValid()) return "00000000";
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year(), date.month(), date.day());
    return text;
}

std::uint16_t daysBetween(Date from, Date to)
{
    return common::dayDifference(from, to);
}

}  // namespace vlk::analyses
