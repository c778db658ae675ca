/*
 * Fills the work tables behind the female, male and combined in-flock lists with one templated
 * routine, build. It walks the animal master in number order, keeps in-flock animals of the wanted
 * genders that pass the filter, joins each with its history, codes and parents, and inserts its
 * row at once. A Setup supplies the texts, tables and step numbers, and compile-time tests on the
 * row type pick the columns. The inserts share one WriteScope, committed after the walk, while the
 * read lock is renewed every 256 animals. Females may also yield potential-problem rows, and
 * unreadable flock/breed parameters are collected as warnings for tellBuildWarnings.
 */
#include "inflock/inflockbuilders.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB03.h"
#include "dictionary/generated/WRKTAB04.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/generated/WRKTAB14.h"
#include "inflock/animalhistory.h"
#include "inflock/femalestatus.h"
#include "inflock/inflockcodes.h"
#include "inflock/potentialproblems.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/readscope.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::inflock {

using namespace vlk::dict;

namespace {

// Decides which genders a build lists and whether it does the female-only work: system parameters,
// heats, ailments and problem checks.
enum class Kind { Female, Male, All };

// What tells the three builders apart: their names, texts, tables and the
// numbers of their steps.
struct Setup {
    Kind kind;
    std::string_view procedure;
    std::string_view caption;
    std::string_view progressText;
    // Number given to emptyWorkTable; it must stand for the same table as the TableDecl passed to
    // build, or new rows would join the old ones.
    int workTable;
    // Used in the messages of a failed begin or commit; the scope itself is not told these names.
    std::string_view beginTables;
    std::string_view beginMessage;
    std::string_view paramsMessage;
    std::uint16_t parametersStep;    // the system parameters' read
    std::uint16_t beginStep;
    StatusSteps status;
    MastitisSteps mastitis;
    // Handed to insertRow according to the row's sex; 0 where the kind never inserts such a row.
    std::uint16_t femaleAddStep;
    std::uint16_t maleAddStep;
    int problemOffset;
    std::uint16_t walkStep;          // a failed read along a walk
};

constexpr Setup kFemale{Kind::Female,
                        "BuildInFlockFemaleBrowse",
                        "Prime In-Flock Female Animal Work Table...",
                        "Prime the Live In-Flock Female Animals Work Table...",
                        3,
                        "GDATA03A,WRKTAB03,WRKTAB09",
                        "Unable to Logout WRKTAB03 (Fill)",
                        "Unable to read Flock/Breed Parameter record for: ",
                        1,
                        3,
                        {5, 6},
                        {7, 8},
                        9,
                        0,
                        0,
                        39};
// The blank parameter message and the zero or default steps belong to female work, which a male
// build skips.
constexpr Setup kMale{Kind::Male,
                      "BuildInFlockMaleBrowse",
                      "Prime In-Flock Male Animal Work Table...",
                      "Prime the In-Flock Male Animals Work Table...",
                      4,
                      "WRKTAB04",
                      "Unable to Logout WRKTAB04 (Fill)",
                      "",
                      0,
                      1,
                      {},
                      {},
                      0,
                      2,
                      0,
                      3};
constexpr Setup kAll{Kind::All,
                     "BuildInFlockAnimalBrowse",
                     "Prime In-Flock Animal Work Table...",
                     "Prime the In-Flock Animal (Female & Male) Records...",
                     14,
                     "GDATA03A,WRKTAB14,WRKTAB09",
                     "Unable to Logout WRKTAB14 (Fill)",
                     "Unable to Read Flock/Breed Parameter Record for: ",
                     1,
                     2,
                     {3, 4},
                     {5, 6},
                     7,
                     8,
                     -1,
                     38};

// The fields every list's row takes alike.
template <class Row>
void fillCommon(Row& row, const ADAMD::Record& a, const AnimalHistory& h, CodeBook& codes)
{
    row.ANIMNUMB = a.ANIMNUMB;
    row.IDENNUMB = a.IDENNUMB;
    row.ELTNUMB = a.ELTNUMB;
    row.BRTDATE = a.BRTDATE;
    row.NUMBSIBL = a.NUMBSIBL;
    row.BGCODE = codes.breedingGroup(a.BRDGNUMB);
    row.PGCODE = codes.productionGroup(a.PRODNUMB);
    row.FGCODE = codes.feedingGroup(a.FEEDNUMB);
    row.WIA = codes.userCode(a.WISA);
    row.FAMACHA = h.scores.famacha;
    row.DISCSCORE = h.scores.discharge;
    row.JSSSCORE = h.scores.jawSwelling;
    row.DAGSCORE = h.scores.dag;
    row.CONDSCORE = h.scores.condition;
}

template <class Row>
void fillFemale(Row& row, const FemaleStatus& s, const UdderHalves& udder, const ADAMD::Record& a, CodeBook& codes)
{
    // Letters and day counts come from femaleStatus, not straight from the master's own LACTSTATUS
    // and PREGSTATUS, which are flags tested against 0.
    row.LACTSTATUS = s.lactation;
    row.PREGSTATUS = s.pregnancy;
    row.DAYSLACT = s.daysLactating;
    row.DBW = s.daysToWean;
    row.DIL = s.daysInLamb;
    row.DBL = s.daysToLamb;
    row.MATINGS = s.matings;
    row.RFQSTATUS = udder.right;
    row.LFQSTATUS = udder.left;
    row.COMBLK01 = codes.userCodeDescription(a.BLACKMARK1);
    row.COMBLK02 = codes.userCodeDescription(a.BLACKMARK2);
    row.COMBLK03 = codes.userCodeDescription(a.BLACKMARK3);
}

// The ram's semen stock and the straws delivered to it.
template <class Row>
void fillMale(Row& row, const ADAMD::Record& a, DataContext& ctx)
{
    row.NAME = a.NAME;
    auto stock = ctx.access<ADSHDR99>();
    stock->clear();
    stock.rec().ANIMNUMB = a.ANIMNUMB;
    // Without a stock row the three figures keep the values the row was created with.
    if (stock->fetch(ADSSHZ::ANIMNUMBK) == 0) {
        row.SEMSTOCK = stock.rec().SEMSTOCK;
        row.SEMUSED = stock.rec().SEMUSED;
        row.SEMUSEDEF = stock.rec().SEMUSEDEF;
    }
    auto purchases = ctx.access<ADCSS03A>();
    purchases->clear();
    purchases.rec().ANIMNUMB = a.ANIMNUMB;
    // Limits the walk to keys whose first part, the animal's number, matches; deliveries of 20 and
    // 30 straws give 50, and none gives 0.
    purchases->setRange(ADSPU::ANIMNUMBPURCDATEK, 1);
    std::uint32_t delivered = 0;
    while (purchases->next() == 0) delivered += purchases.rec().QNTDELIVERED;
    row.QNTDELIVERED = delivered;
}

// A row waiting for the walks to end: its parents' identities are filled
// from every animal read, and nothing is written while the walks run.
template <class Row>
struct Pending {
    Row row;
    std::uint32_t sire = 0;
    std::uint32_t dam = 0;
    bool female = true;
};

// The identity of a row's sire or dam, by the animal's number: blank for
// none or for one not on file. Read through a table of its own, apart from
// the walk's; the last few thousand kept, sires being met again and again.
class ParentIdentities {
public:
    explicit ParentIdentities(DataContext& ctx) : animals_(ctx, ADATA01A::decl()) {}
    // The reference leads into the cache and may be gone after a later call, so copy it before
    // asking for another parent.
    const std::string& of(std::uint32_t number)
    {
        static const std::string none;
        if (number == 0) return none;
        if (const auto known = kept_.find(number); known != kept_.end()) return known->second;
        // Emptied whole when 4096 are held, just before the next is read, so the map never grows
        // past that size.
        if (kept_.size() >= kKept) kept_.clear();
        auto& a = *static_cast<ADAMD::Record*>(animals_.record());
        animals_.clear();
        a.ANIMNUMB = number;
        // A failed read is kept as a blank too, so the same missing number is not fetched again
        // while cached.
        std::string identity = animals_.fetch(ADAMD::ANIMNUMBK) == 0 ? std::string(a.IDENNUMB) : std::string();
        return kept_.emplace(number, std::move(identity)).first->second;
    }

private:
    static constexpr std::size_t kKept = 4096;
    TableManager animals_;
    std::unordered_map<std::uint32_t, std::string> kept_;
};

// The flock/breed parameters, read once per flock and breed; a missing row
// gives one warning.
class ParameterBook {
public:
    ParameterBook(DataContext& ctx, std::string_view message, std::vector<std::string>& warnings)
        : ctx_(ctx), message_(message), warnings_(warnings)
    {
    }
    // Null means the checks cannot be done for this flock and breed. The pointer stays good
    // through later calls, because std::map does not move its entries and none is removed.
    const HDHBT::Record* of(std::uint16_t flock, std::string_view breed)
    {
        // Clipped first, so that a padded and an unpadded breed code share one entry and one
        // warning.
        auto key = std::make_pair(flock, std::string(clip(breed)));
        auto it = rows_.find(key);
        // An empty entry records an earlier failure and answers null without a second warning.
        if (it != rows_.end()) return it->second ? &*it->second : nullptr;
        auto p = ctx_.access<HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = flock;
        p.rec().BRDCODE = key.second;
        std::optional<HDHBT::Record> row;
        // Any failure counts as missing here, not just a row that is not on file; the build goes
        // on.
        if (const int rc = p->fetch(HDHBT::FLKNUMBBRDCODEK); rc == 0)
            row = p.rec();
        else
            warnings_.push_back(std::string(message_) + std::to_string(flock) + "/" + key.second + "\r" +
                                std::string(clip(common::readErrorText(ctx_, rc))));
        auto& slot = rows_[key] = std::move(row);
        return slot ? &*slot : nullptr;
    }

private:
    DataContext& ctx_;
    std::string_view message_;
    std::vector<std::string>& warnings_;
    std::map<std::pair<std::uint16_t, std::string>, std::optional<HDHBT::Record>> rows_;
};

// Row must be the record type of `decl`: the record is handed over by address, so the two have to
// be kept in step by the caller.
template <class Row>
void insertRow(DataContext& ctx, const Row& row, const TableDecl& decl, std::string_view procedure,
               std::uint16_t step)
{
    TableManager& t = ctx.manager(decl);
    t.copyRecordFrom(&row);
    if (const int rc = t.tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, decl.label, ErrorManager::lastError().text,
                                   "Unable to Add Work Table record");
}

// Works for all three lists. `worker` may be null, and then progress goes to the port of the
// context's error manager.
template <class Row>
BuildResult build(DataContext& ctx, const Setup& s, const TableDecl& workDecl, const common::AnimalFilter& filter,
                  Date today, WorkerProgress* worker)
{
    BuildResult result;
    const bool females = s.kind != Kind::Male;
    const bool males = s.kind != Kind::Female;
    if (females) {
        auto p = ctx.access<GDATA03A>();
        p->setPhysicalOrder();
        // Takes the first row in stored order; an empty table also ends in the failed-read path.
        if (const int rc = p->next(); rc != 0)
            common::haltOnFailedRead(p.manager(), s.procedure, s.parametersStep, rc,
                                     "Unable to read System Parameter record");
        // The checks are left out when the stored date is today's; build reads this date but does
        // not set it.
        result.problemsChecked = p.rec().PROBDATE != today;
    }

    CodeBook codes(ctx, s.procedure);
    // Code numbers are looked up once before the walk, so the loop compares plain integers.
    const std::uint16_t inFlock[] = {codes.numberOf("CANC", "000"), codes.numberOf("CANC", "001")};
    // The female list is the ewes that breed: a spayed ewe ("003") stands
    // only on the list of every animal.
    const std::uint16_t eweGender = codes.numberOf("GENC", "001");
    // The second entry repeats the first unless every animal is listed, so `either` needs no
    // special case.
    const std::uint16_t femaleGenders[] = {eweGender, s.kind == Kind::All ? codes.numberOf("GENC", "003") : eweGender};
    const std::uint16_t maleGenders[] = {codes.numberOf("GENC", "002"), codes.numberOf("GENC", "004")};
    auto either = [](const std::uint16_t (&numbers)[2], std::uint16_t n) { return n == numbers[0] || n == numbers[1]; };

    // The window's worker steps its own bar; else the port shows the build's.
    std::optional<ProgressScope> shown;
    if (worker) {
        worker->setText(s.progressText);
    } else {
        shown.emplace(ctx.errors().port(), s.caption, 256);
        shown->step(0, s.progressText);
    }
    const auto step = [&](std::uint32_t done) {
        if (worker)
            done == 0 ? worker->reset() : worker->step();
        else
            shown->step(done);
    };
    std::uint32_t counter = 0;

    // The lambdas below capture this by reference, so it has to be set before femaleStatus or
    // potentialProblems runs for an animal.
    std::string identity;   // of the animal being read, for the code reads' messages
    const CodeOf heatCode = [&](std::uint16_t number, std::uint16_t step) -> const std::string& {
        return codes.systemCode(number, step, "Unable to Read Heat System Code record for: ", identity);
    };
    const CodeOf matingCode = [&](std::uint16_t number, std::uint16_t step) -> const std::string& {
        return codes.systemCode(number, step, "Unable to Read Mating System Code record for: ", identity);
    };

    ParameterBook params(ctx, s.paramsMessage, result.warnings);
    HistoryReader history(ctx, {females, females}, s.procedure, s.walkStep);
    ParentIdentities parents(ctx);
    AnimalHistory h;

    // The lists emptied and each row written as its animal is walked, in one
    // work-only scope, so that nothing is held but the row in hand whatever
    // the flock: the reads of every 256 animals under one read lock, where a
    // scope that writes only work tables reads the data set record by
    // record, each read taking and leaving its lock.
    WriteScope scope(ctx, Writes::WorkOnly);
    if (!scope.started())
        common::GLOBALERRORHANDLER(ctx, s.procedure, s.beginStep, 1, ErrorCode::IsLocked, s.beginTables,
                                   scope.errorText(), s.beginMessage);
    common::emptyWorkTable(ctx, s.workTable, s.procedure);
    // A male build leaves the problem table as it is, since it never adds problems.
    if (females) common::EMPTYWORKTABLE09(ctx, s.procedure);
    std::optional<ReadScope> reading(std::in_place, ctx.db());
    auto a = ctx.access<ADATA01A>();
    a->clear();
    // Number order is required: the history walks only move forward and would miss the rows of an
    // animal reached out of turn.
    a->setOrder(ADAMD::ANIMNUMBK);
    int rc = 0;
    while ((rc = a->next()) == 0) {
        const ADAMD::Record& animal = a.rec();
        // Counts each animal walked, listed or not: 1 to 255, then 0 at the 256th, which renews
        // the read lock below and starts the port's bar over.
        counter = (counter + 1) % 256;
        // A worker's bar is moved straight on, because going through `step` would reset it at
        // every 256th animal.
        if (worker)
            worker->step();
        else
            step(counter);
        if (counter == 0) {
            reading.reset();
            reading.emplace(ctx.db());
        }
        // The cheap tests come first. A skipped animal's history need not be read: the walks pass
        // over its rows at the next number asked for.
        if (!either(inFlock, animal.INHRDSTATUS)) continue;
        const bool female = females && either(femaleGenders, animal.GENDER);
        const bool male = males && either(maleGenders, animal.GENDER);
        if (!female && !male) continue;
        if (!common::animalPasses(filter, animal)) continue;

        identity = std::string(clip(animal.IDENNUMB));
        history.read(animal.ANIMNUMB, animal.LACTNUMB, h);
        Pending<Row> p{Row{}, h.sire, h.dam, female};
        fillCommon(p.row, animal, h, codes);
        // Only row types with a GENDER column compile this; the tests below choose columns in the
        // same way.
        if constexpr (requires { p.row.GENDER; })
            p.row.GENDER = codes.systemCode(animal.GENDER, 0, "Unable to Read System Code Record");
        if (female) {
            const FemaleStatus status = femaleStatus(animal, h.heats, heatCode, today, s.status);
            // Counted from the derived status, so the totals agree with the letters in the rows.
            if (status.lactating) ++result.counts.lactating;
            if (status.pregnant) ++result.counts.pregnant;
            if constexpr (requires { p.row.PREGSTATUS; }) {
                fillFemale(p.row, status, udderHalves(codes, animal, h.ailments, s.mastitis), animal, codes);
                const std::string age = femaleAge(animal.BRTDATE, animal.LACTNUMB, today);
                if constexpr (requires { p.row.DAMAGE; })
                    p.row.DAMAGE = age;
                else
                    p.row.ANIMAGE = age;
            }
            // Parameters are asked for only when checks run, so no missing-parameter warning
            // arises on a build without them.
            if (result.problemsChecked) {
                // Without its flock/breed's parameters the animal is still
                // listed; only its checks are left out.
                if (const HDHBT::Record* par = params.of(animal.HRDNUMB, animal.BRDCODE)) {
                    // Passed as a function, so the weighing is read only if a check calls for it.
                    const LatestWeighing weighing = [&] { return latestWeighing(ctx, animal.ANIMNUMB); };
                    for (const Problem& problem :
                         potentialProblems(animal, *par, h.heats, heatCode, matingCode, weighing, today,
                                           s.problemOffset)) {
                        // One row per problem, so an animal with three problems gets three, each
                        // inserted under its own add step.
                        WRK9::Record row;
                        fillProblemRow(row, animal, problem);
                        insertRow(ctx, row, WRKTAB09::decl(), s.procedure, problem.addStep);
                        ++result.problems;
                    }
                }
            }
        } else {
            if constexpr (requires { p.row.SEMSTOCK; }) {
                fillMale(p.row, animal, ctx);
                const std::string age = maleAge(animal.BRTDATE, today);
                if constexpr (requires { p.row.SIREAGE; })
                    p.row.SIREAGE = age;
                else
                    p.row.ANIMAGE = age;
            }
            if constexpr (requires { p.row.CATEGORY; }) {
                p.row.CATEGORY = animal.CATEGORY;
                p.row.CLSRATING = animal.CLSRATING;
            }
        }
        if constexpr (requires { p.row.REGNUMB; }) {
            p.row.REGNUMB = animal.REGNUMB;
            p.row.INTNUMB = animal.INTNUMB;
            p.row.TATNUMB = animal.TATNUMB;
        }
        // Each identity is copied into the row before the next lookup, which may empty the cache.
        p.row.SIREIDEN = parents.of(p.sire);
        p.row.DAMIDEN = parents.of(p.dam);
        insertRow(ctx, p.row, workDecl, s.procedure, p.female ? s.femaleAddStep : s.maleAddStep);
        if (p.female)
            ++result.counts.females;
        else
            ++result.counts.males;
        ++result.rows;
    }
    // Running out of rows is the normal end; any other code means the walk broke off and the list
    // would be incomplete.
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(a.manager(), s.procedure, s.walkStep, rc, "Unable to read ADATA01A record");
    reading.reset();
    common::commitOrHalt(scope, ctx, s.procedure, s.beginStep, s.beginTables);
    step(0);
    return result;
}

}  // namespace

// Setup, row type and table declaration must belong to the same work table; they are paired only
// here and in the two functions below.
BuildResult BuildInFlockFemaleBrowse(DataContext& ctx, const common::AnimalFilter& filter, Date today,
                                     WorkerProgress* worker)
{
    return build<WRK3::Record>(ctx, kFemale, WRKTAB03::decl(), filter, today, worker);
}

BuildResult BuildInFlockMaleBrowse(DataContext& ctx, const common::AnimalFilter& filter, Date today,
                                   WorkerProgress* worker)
{
    return build<WRK4::Record>(ctx, kMale, WRKTAB04::decl(), filter, today, worker);
}

BuildResult BuildInFlockAnimalBrowse(DataContext& ctx, const common::AnimalFilter& filter, Date today,
                                     WorkerProgress* worker)
{
    return build<WRKE::Record>(ctx, kAll, WRKTAB14::decl(), filter, today, worker);
}

void tellBuildWarnings(UserPort& port, const BuildResult& result)
{
    // One message per flock and breed without readable parameters; build itself only collects
    // them, which leaves the moment of telling to the caller.
    for (const std::string& warning : result.warnings) port.notify(warning, "Warning", Icon::Warning);
}

}  // namespace vlk::inflock
