#include "analyses/flockrollcall.h"

#include <algorithm>
#include <limits>
#include <functional>
#include <optional>
#include <vector>

#include "analyses/groupanimallists.h"
#include "common/animal/ewestatus.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::analyses {

using namespace vlk::dict;

std::string rollCallAge(Date birth, bool female, std::uint16_t lactation, Date today)
{
    // 731 days are 24 months of 30.4375 days.
    return female ? femaleAgeText(birth, lactation, today) : maleAgeText(birth, 24, today);
}

namespace {

std::int16_t signedDays(Date from, Date to)
{
    const std::int64_t d = static_cast<std::int64_t>(to.count()) - from.count();
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(d, -32768, 32767));
}

bool negative(const ADOES::Record& e) { return !e.PDDATE.isNull() && e.PDRESULT == 0; }

// A table read once along a key that leads with the animal, beside the pass
// over the animals in number order: each animal's rows are taken as the
// pass reaches it, so the compile meets the table once, not once an animal.
template <class Tag>
class AnimalFollower {
public:
    AnimalFollower(DataContext& ctx, KeyId key) : t_(ctx.access<Tag>())
    {
        t_->clear();
        t_->setOrder(key);
        more_ = t_->next() == 0;
    }
    template <class Take>
    void rowsOf(std::uint32_t animal, Take take)
    {
        while (more_ && t_.rec().ANIMNUMB < animal) more_ = t_->next() == 0;
        while (more_ && t_.rec().ANIMNUMB == animal) {
            take(t_.rec());
            more_ = t_->next() == 0;
        }
    }

private:
    Table<Tag> t_;
    bool more_ = false;
};

// The ewe's reproduction records of her current lactation, newest mating
// first (those without a mating last), and newest heat first.
struct Events {
    std::vector<ADOES::Record> byMating, byHeat;
};
Events events(AnimalFollower<ADREP02A>& follower, const ADAMD::Record& a)
{
    Events e;
    follower.rowsOf(a.ANIMNUMB, [&](const ADOES::Record& r) {
        if (r.LACTNUMB == a.LACTNUMB) e.byMating.push_back(r);
    });
    e.byHeat = e.byMating;
    std::stable_sort(e.byHeat.begin(), e.byHeat.end(), [](const ADOES::Record& x, const ADOES::Record& y) {
        return x.OESDATE != y.OESDATE ? x.OESDATE > y.OESDATE : x.OESTIME > y.OESTIME;
    });
    return e;
}

// The pregnancy letter of a ewe with her days in lamb, days before lambing
// and matings.
void pregnancy(DataContext& ctx, const ADAMD::Record& a, const Events& ev, Date today, WRK2::Record& r)
{
    const std::vector<ADOES::Record>& byMating = ev.byMating;
    if (a.PREGSTATUS != 0) {
        r.PREGSTS = "P";
        for (const ADOES::Record& e : byMating)
            if (!e.MATDATE.isNull() && !e.PDDATE.isNull() && e.PDRESULT != 0) {
                r.DAYSINLAMB = daysBetween(common::servedFrom(e), today);
                r.DAYSBEFLAMB = a.EXPCALFDATE.isNull() ? 0 : signedDays(today, a.EXPCALFDATE);
                r.MATINGS = e.NOSERVICES;
                break;
            }
        return;
    }
    std::string status = "O";
    const ADOES::Record* latest = nullptr;
    for (const ADOES::Record& e : byMating)
        if (!e.MATDATE.isNull()) {
            ++r.MATINGS;
            if (!latest) latest = &e;
        }
    const std::vector<ADOES::Record>& byHeat = ev.byHeat;
    if (!latest) {
        r.PREGSTS = std::any_of(byHeat.begin(), byHeat.end(), [](const auto& e) { return !e.OESDATE.isNull(); }) ? "C" : "O";
        return;
    }
    status = "M";
    if (negative(*latest)) status = latest->RECHECK ? "R" : "O";
    // A service saved without its time has no heat: it stands on its mating date.
    const Date served = common::servedFrom(*latest);
    if (status != "O" && !byHeat.empty() && byHeat.front().OESDATE > served) {
        const ADOES::Record& heat = byHeat.front();
        if (common::GetExtSystemCodeData(ctx, heat.OESCODE) != "003") status = "O";
        else if (negative(heat)) status = heat.RECHECK ? "R" : "O";
    }
    if (status != "O") {
        r.DAYSINLAMB = daysBetween(served, today);
    } else if (std::any_of(byHeat.begin(), byHeat.end(), [&](const auto& e) {
                   return e.PDDATE.isNull() && e.MATDATE.isNull() && e.OESDATE > latest->MATDATE;
               })) {
        status = "C";
    }
    r.PREGSTS = status;
}

void femaleStatus(DataContext& ctx, const ADAMD::Record& a, const Events& ev, Date today, WRK2::Record& r)
{
    if (a.LACTSTATUS != 0) {
        r.LACTSTS = "L";
        r.DAYSLACTAT = daysBetween(a.LASTCALFDATE, today);
        if (a.PREGSTATUS != 0 && !a.PROJDRYDATE.isNull()) r.DAYSBEFWEAN = signedDays(today, a.PROJDRYDATE);
    } else {
        r.LACTSTS = a.LACTNUMB > 0 ? "D" : "H";
    }
    pregnancy(ctx, a, ev, today, r);
}

const std::string& identityOf(AnimalLookup& animals, std::uint32_t number)
{
    static const std::string none;
    const AnimalFacts* f = animals.find(number);
    return f ? f->identity : none;
}

// An animal of the roll call with its parents' numbers, held until they are read.
struct Listed {
    ADAMD::Record animal;
    std::uint32_t sire = 0;
    std::uint32_t dam = 0;
};

}  // namespace

CompileOutcome compileFlockRollCall(DataContext& ctx, const common::FilterBlock& block, Date today,
                                    WorkerProgress& progress)
{
    common::EMPTYWORKTABLE02(ctx, kFilterFlockRollCall);
    const std::uint16_t female = femaleGender(ctx);
    const std::uint16_t females[] = {female};
    GroupCodes groups(ctx);
    AnimalLookup parents(ctx, kFilterFlockRollCall, 13, AnimalLookup::Reads::Identity);
    CompileRows rows(ctx, kFilterFlockRollCall, 11, "WRKTAB02", progress);
    AnimalFollower<ADREP02A> reproduction(ctx, ADOES::ANIMLACTNUMBMATDATETIME2DK);
    AnimalFollower<ADATA01B> pedigrees(ctx, ADPED::ANIMNUMBK);
    auto animals = ctx.access<ADATA01A>();
    auto row = ctx.access<WRKTAB02>();
    LookupBlock<Listed> held(parents, [&](const Listed& listed) {
        const ADAMD::Record& a = listed.animal;
        WRK2::Record& r = rows.next(row, 13);
        r.INTNUMB = r.ANIMNUMB = a.ANIMNUMB;
        r.STRSORT = r.IDENNUMB = a.IDENNUMB;
        r.ELTNUMB = a.ELTNUMB;
        r.FLKNUMB = a.HRDNUMB;
        r.BRDCODE = a.BRDCODE;
        r.LACTNUMB = a.LACTNUMB;
        r.BRTDATE = a.BRTDATE;
        r.CATEGORY = a.CATEGORY;
        r.CLSRATING = a.CLSRATING;
        if (a.GENDER == female) femaleStatus(ctx, a, events(reproduction, a), today, r);
        r.AGE = rollCallAge(a.BRTDATE, a.GENDER == female, a.LACTNUMB, today);
        r.SIREIDENNUMB = identityOf(parents, listed.sire);
        r.BDAMIDENNUMB = identityOf(parents, listed.dam);
        r.WISACODE = common::userCodeOrBlank(ctx, a.WISA);
        r.BRD_GROUP = groups.breedingGroup(a.BRDGNUMB);
        if (!clip(r.BRD_GROUP).empty()) {
            r.BGNUMB = a.BRDGNUMB;
            r.BGRPDATE = a.BGDATE;
        }
        r.PRODGROUP = groups.productionGroup(a.PRODNUMB);
        r.FEEDGROUP = groups.feedingGroup(a.FEEDNUMB);
    });
    animals->clear();
    animals->setOrder(ADAMD::ANIMNUMBK);
    while (animals->next() == 0) {
        rows.read();
        const ADAMD::Record& a = animals.rec();
        if (!common::passesFilterBlock(ctx, block, a, females)) continue;
        Listed& listed = held.next();
        listed.animal = a;
        listed.sire = listed.dam = 0;
        // The last pedigree record of the animal names its parents.
        pedigrees.rowsOf(a.ANIMNUMB, [&](const ADPED::Record& p) {
            listed.sire = p.SIRENUMB;
            listed.dam = p.GDAMNUMB;
        });
        held.add({listed.sire, listed.dam});
    }
    held.finish();
    rows.commit();
    return CompileOutcome(rows.added());
}

namespace {

constexpr std::string_view kRollCallRows = "WRKTAB02";
constexpr std::string_view kRegisterRows = "WRKTAB01";

// A failed write of the browse ends it through the error handler, with the
// step and message of that write; 0 passes.
void haltUnlessWritten(DataContext& ctx, int rc, std::uint16_t step, std::string_view table, std::string_view message)
{
    if (rc != 0) common::GLOBALERRORHANDLER(ctx, kFlockRollCall, step, 1, rc, table, common::readErrorText(ctx, rc), message);
}

// One row written back inside its own scope: a row write or commit that
// fails ends the browse at `step`, never passed over.
void writeRow(DataContext& ctx, TableManager& row, std::uint16_t step, std::string_view message)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kFlockRollCall, step, kRollCallRows);
    haltUnlessWritten(ctx, row.tryUpdate(), step, kRollCallRows, message);
    common::commitOrHalt(scope, ctx, kFlockRollCall, step, kRollCallRows, message);
}

constexpr std::string_view kUpdateRow = "Unable to Update Work Table record";

}  // namespace

bool accountForTag(DataContext& ctx, std::string_view tag, std::string_view tagType)
{
    std::string wanted(clip(tag));
    if (wanted.size() > 24) wanted.resize(24);
    auto t = ctx.access<WRK02TAB>();
    t->clear();
    t.rec().ELTNUMB = wanted;
    t->setRange(WRK2Z::ELTNUMBK, 1);
    if (wanted.empty() || t->next() != 0) return false;
    if (t.rec().SELECTED == 1) return true;
    t.rec().SELECTED = 1;
    writeRow(ctx, t.manager(), tagType == "L" ? 2 : 1, "Unable to Update Work Table Record");
    return true;
}

namespace {

void setSelected(DataContext& ctx, std::int64_t rowid, std::uint16_t step,
                 const std::function<std::uint8_t(std::uint8_t)>& to)
{
    if (rowid == 0) return;
    auto t = ctx.access<WRK02TAB>();
    if (t->fetchRowid(rowid) != 0 || t.rec().ANIMNUMB == 0) return;
    t.rec().SELECTED = to(t.rec().SELECTED);
    writeRow(ctx, t.manager(), step, kUpdateRow);
}

}  // namespace

void markRollCallRow(DataContext& ctx, std::int64_t rowid, bool accounted)
{
    setSelected(ctx, rowid, accounted ? 5 : 8, [accounted](std::uint8_t) { return std::uint8_t(accounted ? 1 : 0); });
}

void toggleRollCallRow(DataContext& ctx, std::int64_t rowid)
{
    setSelected(ctx, rowid, 11, [](std::uint8_t was) { return std::uint8_t(was == 0 ? 1 : 0); });
}

void markWholeRollCall(DataContext& ctx, bool accounted, WorkerProgress* progress)
{
    auto t = ctx.access<WRK02TAB>();
    WriteScope scope(ctx, Writes::WorkOnly);
    const std::uint16_t begin = accounted ? 3 : 6, write = accounted ? 4 : 7;
    common::haltUnlessStarted(scope, ctx, kFlockRollCall, begin, kRollCallRows);
    // The rows whose mark differs, a block at a time: a cancel met between
    // two leaves the scope to take back every mark.
    const std::vector<ColumnChange> mark{ColumnChange(WRK2Z::SELECTED, std::int64_t{accounted ? 1 : 0})};
    const std::int64_t changed = t->changeRows(mark, {}, [progress](std::int64_t done, std::int64_t blocks) {
        if (progress) progress->blocksDone(done, blocks);
    });
    haltUnlessWritten(ctx, changed < 0 ? ErrorManager::lastError().code : 0, write, kRollCallRows, kUpdateRow);
    common::commitOrHalt(scope, ctx, kFlockRollCall, write, kRollCallRows, kUpdateRow);
}

RollCallCounts countRollCall(DataContext& ctx)
{
    // The marks alone along their key: the counts under a list of the whole
    // flock come in one pass, after every Select All, holding none of it.
    RollCallCounts c;
    const FieldId marks[] = {WRK2Z::SELECTED};
    KeyOrderScan rows(ctx, WRK02TAB::decl(), WRK2Z::SELECTEDK, marks);
    while (rows.next()) {
        ++c.rows;
        ++(rows.integer(0) == 1 ? c.accounted : c.notAccounted);
    }
    // Counts of the rows read before a read failed would disagree with the list.
    if (rows.failed()) {
        auto t = ctx.access<WRK02TAB>();
        common::haltOnFailedRead(t.manager(), kFlockRollCall, 12, ErrorCode::DataError,
                                 "Unable to Read Work Table record");
    }
    return c;
}

std::uint32_t writeRollCallRegister(DataContext& ctx, std::uint8_t option, std::uint8_t sort)
{
    static constexpr std::string_view addRow = "Unable to Add Work Table record";
    common::EMPTYWORKTABLE01(ctx, kFlockRollCall);
    auto from = ctx.access<WRK02TAB>();
    auto to = ctx.access<WRKTAB01>();
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kFlockRollCall, 9, kRegisterRows);
    from->clear();
    from->setOrder(WRK2Z::SELECTEDK);
    std::uint32_t written = 0;
    int rc;
    while ((rc = from->next()) == 0) {
        const WRK2::Record& r = from.rec();
        if ((option == 2 && r.SELECTED == 0) || (option == 3 && r.SELECTED == 1)) continue;
        const std::string id(clip(r.IDENNUMB));
        const std::string group = sort == 2   ? std::string(clip(r.BRD_GROUP))
                                  : sort == 3 ? std::string(clip(r.PRODGROUP))
                                  : sort == 4 ? std::string(clip(r.FEEDGROUP))
                                  : sort == 5 ? std::string(clip(r.WISACODE))
                                              : std::string();
        to->clear();
        to.rec().INTNUMB = r.INTNUMB;
        to.rec().STRSORT = sort >= 2 && sort <= 5 ? group + "-" + id : id;
        to.rec().IDENNUMB = r.IDENNUMB;
        to.rec().BRD_GROUP = r.BRD_GROUP;
        to.rec().PRODGROUP = r.PRODGROUP;
        to.rec().FEEDGROUP = r.FEEDGROUP;
        to.rec().WISACODE = r.WISACODE;
        haltUnlessWritten(ctx, to->tryInsert(), 10, kRegisterRows, addRow);
        ++written;
    }
    // A register that is not stored whole is never printed: neither one of
    // the rows read before a read failed.
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(from.manager(), kFlockRollCall, 10, rc, "Unable to Read Work Table record");
    common::commitOrHalt(scope, ctx, kFlockRollCall, 10, kRegisterRows, addRow);
    return written;
}

}  // namespace vlk::analyses
