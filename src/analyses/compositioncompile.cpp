#include "analyses/compositioncompile.h"
#include "analyses/compilescan.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/readscope.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCompositionProcedure = CompositionCompileProcedure;
constexpr std::string_view kCompositionTables = "HDATA03A,HDATA03D";
constexpr double kMonth = 30.4375;

template <class T>
void bumpComposition(T& counter, std::uint64_t by = 1)
{
    const std::uint64_t v = static_cast<std::uint64_t>(counter) + by;
    counter = static_cast<T>(std::min<std::uint64_t>(v, std::numeric_limits<T>::max()));
}

// One live animal as the snapshot counts it, with what its records tell.
struct Animal {
    std::uint32_t number = 0;
    std::uint16_t flock = 0;
    std::string breed, identity, gender;
    Date birth, lastLambing;
    std::uint16_t lactation = 0;
    bool pregnant = false, lactating = false;
    std::uint8_t fertility = 0;
    std::uint32_t sire = 0;
    // Her latest heat of the current lactation, and whether it was mated.
    Date latestHeat;
    std::int32_t latestHeatTime = -1;
    bool latestMated = false;
    // The conceiving service of the latest positive PD: its heat date.
    Date latestPositivePd, conceivingHeat;
    std::optional<std::pair<Date, Decimal>> latestWeighing;
    std::vector<std::pair<std::uint16_t, Date>> lambings;
};

struct Parameters {
    std::uint16_t minimumWaitingPeriod = 0, minimumBredAge = 0;
    Decimal minimumBredMass;
};

struct CompositionHerd {
    std::vector<Animal> animals;
    std::vector<std::uint32_t> onFile;   // every animal's number, live or not, in order
    std::unordered_map<std::uint32_t, std::size_t> at;
    std::map<std::pair<std::uint16_t, std::string>, Parameters> parameters;
    Animal* find(std::int64_t n)
    {
        const auto i = at.find(static_cast<std::uint32_t>(n));
        return i == at.end() ? nullptr : &animals[i->second];
    }
};

void scanOrHaltComposition(DataContext& ctx, const TableDecl& decl, std::span<const FieldId> fields,
                           const std::function<void(const ScanRow&)>& each)
{
    scanRowsOrHalt(ctx, kCompositionProcedure, 38, decl, fields, each);
}

Date dateOfComposition(const ScanRow& row, std::size_t field)
{
    return Date(static_cast<std::int32_t>(row.integer(field)));
}

void readAnimalsComposition(DataContext& ctx, CompositionHerd& herd, WorkerProgress& progress)
{
    const SystemCodeTexts code = readSystemCodeTexts(ctx, kCompositionProcedure, 38);
    const FieldId fields[] = {ADAMD::ANIMNUMB,  ADAMD::HRDNUMB,      ADAMD::BRDCODE,    ADAMD::IDENNUMB,
                              ADAMD::GENDER,    ADAMD::INHRDSTATUS,  ADAMD::BRTDATE,    ADAMD::LACTNUMB,
                              ADAMD::LASTCALFDATE, ADAMD::PREGSTATUS, ADAMD::LACTSTATUS, ADAMD::FERTSTATUS};
    scanOrHaltComposition(ctx, ADATA01A::decl(), fields, [&](const ScanRow& row) {
        progress.step();
        herd.onFile.push_back(static_cast<std::uint32_t>(row.integer(0)));
        const std::string status = code(row.integer(5));
        if (status != "000" && status != "001") return;
        Animal a;
        a.number = static_cast<std::uint32_t>(row.integer(0));
        a.flock = static_cast<std::uint16_t>(row.integer(1));
        a.breed = std::string(row.text(2));
        a.identity = std::string(row.text(3));
        a.gender = row.integer(4) == 0 ? std::string("   ") : code(row.integer(4));
        a.birth = dateOfComposition(row, 6);
        a.lactation = static_cast<std::uint16_t>(row.integer(7));
        a.lastLambing = dateOfComposition(row, 8);
        a.pregnant = row.integer(9) != 0;
        a.lactating = row.integer(10) != 0;
        a.fertility = static_cast<std::uint8_t>(row.integer(11));
        herd.at[a.number] = herd.animals.size();
        herd.animals.push_back(std::move(a));
    });
    std::sort(herd.animals.begin(), herd.animals.end(), [](const Animal& x, const Animal& y) { return x.number < y.number; });
    for (std::size_t i = 0; i < herd.animals.size(); ++i) herd.at[herd.animals[i].number] = i;
    std::sort(herd.onFile.begin(), herd.onFile.end());
}

void readServices(DataContext& ctx, CompositionHerd& herd, WorkerProgress& progress)
{
    const FieldId fields[] = {ADOES::ANIMNUMB, ADOES::LACTNUMB, ADOES::OESDATE, ADOES::OESTIME,
                              ADOES::MATDATE,  ADOES::PDDATE,   ADOES::PDRESULT};
    scanOrHaltComposition(ctx, ADREP02A::decl(), fields, [&](const ScanRow& row) {
        progress.step();
        Animal* a = herd.find(row.integer(0));
        if (!a || row.integer(1) != a->lactation) return;
        const Date heat = dateOfComposition(row, 2);
        const auto time = static_cast<std::int32_t>(row.integer(3));
        const bool mated = row.integer(4) != 0;
        if (std::make_pair(heat, time) > std::make_pair(a->latestHeat, a->latestHeatTime)) {
            a->latestHeat = heat;
            a->latestHeatTime = time;
            a->latestMated = mated;
        }
        const Date pd = dateOfComposition(row, 5);
        if (mated && row.integer(6) != 0 && (a->latestPositivePd.isNull() || pd > a->latestPositivePd)) {
            a->latestPositivePd = pd.isNull() ? Date(1) : pd;
            a->conceivingHeat = heat;
        }
    });
}

void readHistories(DataContext& ctx, CompositionHerd& herd, WorkerProgress& progress)
{
    const FieldId pedigree[] = {ADPED::ANIMNUMB, ADPED::SIRENUMB};
    scanOrHaltComposition(ctx, ADATA01B::decl(), pedigree, [&](const ScanRow& row) {
        // A sire whose master record has gone has no row to count under.
        const auto sire = static_cast<std::uint32_t>(row.integer(1));
        if (Animal* a = herd.find(row.integer(0)))
            if (std::binary_search(herd.onFile.begin(), herd.onFile.end(), sire)) a->sire = sire;
    });
    const FieldId weighings[] = {ADAWS::ANIMNUMB, ADAWS::MEASDATE, ADAWS::WEIGHT};
    scanOrHaltComposition(ctx, ADGRW01A::decl(), weighings, [&](const ScanRow& row) {
        progress.step();
        Animal* a = herd.find(row.integer(0));
        if (a && (!a->latestWeighing || dateOfComposition(row, 1) > a->latestWeighing->first))
            a->latestWeighing = std::make_pair(dateOfComposition(row, 1), row.decimal(2));
    });
    const FieldId lambings[] = {ADREP::ANIMNUMB, ADREP::LACTNUMB, ADREP::CALFDATE};
    scanOrHaltComposition(ctx, ADREP01A::decl(), lambings, [&](const ScanRow& row) {
        progress.step();
        if (Animal* a = herd.find(row.integer(0)))
            a->lambings.emplace_back(static_cast<std::uint16_t>(row.integer(1)), dateOfComposition(row, 2));
    });
    const FieldId params[] = {HDHBT::HRDNUMB, HDHBT::BRDCODE, HDHBT::MINVWP, HDHBT::MINBREDAGE, HDHBT::MINBREDWGHT};
    scanOrHaltComposition(ctx, HDATA01B::decl(), params, [&](const ScanRow& row) {
        herd.parameters[{static_cast<std::uint16_t>(row.integer(0)), std::string(row.text(1))}] =
            Parameters{static_cast<std::uint16_t>(row.integer(2)), static_cast<std::uint16_t>(row.integer(3)),
                       row.decimal(4)};
    });
}

std::size_t lactationElement(std::uint16_t lactation) { return lactation >= 3 ? 3 : lactation; }

std::size_t stageOf(Date lastLambing, Date today)
{
    if (lastLambing.isNull()) return 4;
    const std::int32_t days = today - lastLambing;
    return days <= 50 ? 0 : days <= 100 ? 1 : days <= 200 ? 2 : days <= 300 ? 3 : 4;
}

std::uint32_t daysInLamb(const Animal& a, Date today)
{
    return a.latestPositivePd.isNull() ? 0 : static_cast<std::uint32_t>(std::max(0, today - a.conceivingHeat));
}

// The rows an animal counts in: its flock/breed row and the all-flocks row,
// with its sire's rows under them.
struct Rows {
    HDSNP::Record* header[2];
    HDSPC::Record* sire[2];
};

void countMale(const Rows& r, const Animal& a, Date today)
{
    const std::size_t age = compositionAgeClass(a.birth, today);
    for (HDSNP::Record* h : r.header) {
        bumpComposition(h->NOMALES);
        bumpComposition(h->NORAMS[0]);
        bumpComposition(h->NORAMS[age]);
    }
    for (HDSPC::Record* s : r.sire)
        if (s) {
            bumpComposition(s->NOMALES[0]);
            bumpComposition(s->NOMALES[age]);
        }
}

void countTheaveComposition(const Rows& r, const Animal& a, char status, Date today)
{
    const std::size_t age = compositionAgeClass(a.birth, today);
    const std::int32_t days = a.birth.isNull() ? 99999 : today - a.birth;
    const std::size_t pregnantAge = days <= 457 ? 1 : days <= 731 ? 2 : 3;
    for (HDSNP::Record* h : r.header) {
        bumpComposition(h->NOTHEAVES[0]);
        bumpComposition(h->NOTHEAVES[age]);
        if (a.pregnant) {
            bumpComposition(h->NOPREGTHEAVES[0]);
            bumpComposition(h->SUMDILTHEAVES, daysInLamb(a, today));
            bumpComposition(h->NOPREGTHEAVES[pregnantAge]);
        } else if (a.fertility == 1) {
            if (status == 'M') bumpComposition(h->NOOPENTHEAVES[0]);
            if (status == 'X' || status == 'Z') bumpComposition(h->NOOPENTHEAVES[1]);
            if (status == 'Y' || status == 'Z') bumpComposition(h->NOOPENTHEAVES[2]);
            if (status == 'Z') bumpComposition(h->NOOPENTHEAVES[3]);
        }
        if (a.fertility == 0) bumpComposition(h->NOBARRTHEAVES);
    }
    for (HDSPC::Record* s : r.sire)
        if (s) {
            bumpComposition(s->NOTHEAVES[0]);
            bumpComposition(s->NOTHEAVES[age]);
        }
}

template <class Array>
void both(Array& a, std::size_t lact, std::uint64_t by = 1)
{
    bumpComposition(a[0], by);
    bumpComposition(a[lact], by);
}

// A lactating ewe; one without a last lambing date is counted, in the last
// stage, and adds no days lactating.
void countLactating(HDSNP::Record& h, const Animal& a, char status, Date today)
{
    const std::size_t lact = lactationElement(a.lactation);
    const std::uint32_t lactating = a.lastLambing.isNull() ? 0 : static_cast<std::uint32_t>(std::max(0, today - a.lastLambing));
    both(h.NOLACTEWES, lact);
    both(h.SUMLACTEWEDL, lact, lactating);
    if (a.pregnant) {
        both(h.NOLACTPREGEWES, lact);
        both(h.SUMLACTEWESDIL, lact, daysInLamb(a, today));
    } else if (status == 'M') {
        both(h.NOLOEWESMNPD, lact);
    } else if (status == 'N') {
        both(h.NOLOEWESNM, lact);
    } else if (status == 'V') {
        both(h.NOLOEWESNMVWP, lact);
    }
    if (a.fertility == 0) both(h.NOLACTBARREWES, lact);
    const std::size_t stage = stageOf(a.lastLambing, today);
    bumpComposition(h.NOLACTSTAGE[stage]);
    auto& own = lact == 1 ? h.NO1LACTSTAGE : lact == 2 ? h.NO2LACTSTAGE : h.NO3PLACTSTAGE;
    bumpComposition(own[stage]);
}

void countLambingHistory(HDSNP::Record& h, const Animal& a)
{
    std::vector<std::pair<std::uint16_t, Date>> lambings = a.lambings;
    std::stable_sort(lambings.begin(), lambings.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
    const std::size_t klass = a.lactation >= 4 ? 3 : a.lactation == 3 ? 2 : a.lactation == 2 ? 1 : 0;
    Date previous;
    for (const auto& [lactation, date] : lambings) {
        if (lactation == 1 && !date.isNull() && !a.birth.isNull()) {
            bumpComposition(h.SUMAGE1STLAMB[0], static_cast<std::uint64_t>(std::max(0, date - a.birth)));
            bumpComposition(h.SUMAGE1STLAMB[1]);
        } else if (!previous.isNull() && date > previous) {
            bumpComposition(h.SUMILP[0][0], static_cast<std::uint64_t>(date - previous));
            bumpComposition(h.SUMILP[0][1]);
            if (klass != 0) {
                bumpComposition(h.SUMILP[klass][0], static_cast<std::uint64_t>(date - previous));
                bumpComposition(h.SUMILP[klass][1]);
            }
        }
        previous = date;
    }
}

void countEweComposition(const Rows& r, const Animal& a, char status, Date today)
{
    const std::size_t lact = lactationElement(a.lactation);
    for (HDSNP::Record* h : r.header) {
        both(h->NOEWES, lact);
        bumpComposition(h->SUMLACTNUMB, a.lactation);
        if (a.lactating)
            countLactating(*h, a, status, today);
        else
            both(h->NODRYEWES, lact);
        countLambingHistory(*h, a);
    }
    for (HDSPC::Record* s : r.sire)
        if (s) both(s->NOEWES, lact);
}

Decimal averageOf(std::uint64_t sum, std::uint64_t n, int places)
{
    if (n == 0) return Decimal::fromUnits(0, places);
    return Decimal::divide(Decimal::fromInt(static_cast<std::int64_t>(sum)), Decimal::fromInt(static_cast<std::int64_t>(n)),
                           places);
}

std::uint16_t wholeAverage(std::uint64_t sum, std::uint64_t n)
{
    return static_cast<std::uint16_t>(std::min<std::int64_t>(averageOf(sum, n, 0).units(), 65535));
}

void averagesComposition(HDSNP::Record& h)
{
    h.AVGDILTHEAVES = wholeAverage(h.SUMDILTHEAVES, h.NOPREGTHEAVES[0]);
    h.AVGLACTNUMB = averageOf(h.SUMLACTNUMB, h.NOEWES[0], 1);
    for (std::size_t k = 0; k < 4; ++k) {
        h.AVGLACTEWEDL[k] = wholeAverage(h.SUMLACTEWEDL[k], h.NOLACTEWES[k]);
        h.AVGLACTEWESDIL[k] = wholeAverage(h.SUMLACTEWESDIL[k], h.NOLACTPREGEWES[k]);
        h.AVGILP[k] = wholeAverage(h.SUMILP[k][0], h.SUMILP[k][1]);
    }
    h.AVGAGE1STLAMB = Decimal::fromUnits(0, 1);
    if (h.SUMAGE1STLAMB[1] != 0)
        h.AVGAGE1STLAMB = Decimal::divide(Decimal::fromInt(h.SUMAGE1STLAMB[0]),
                                          Decimal::fromInt(static_cast<std::int64_t>(h.SUMAGE1STLAMB[1])) *
                                              Decimal::fromUnits(304375, 4),
                                          1);
}

MatingFacts matingFacts(DataContext& ctx, const CompositionHerd& herd, const Animal& a)
{
    MatingFacts f;
    f.matedThisLactation = a.latestHeatTime >= 0 && a.latestMated;
    f.lactation = a.lactation;
    f.birth = a.birth;
    f.lastLambing = a.lastLambing;
    if (a.latestWeighing) f.latestMass = a.latestWeighing->second;
    if (f.matedThisLactation) return f;
    const auto p = herd.parameters.find({a.flock, a.breed});
    if (p == herd.parameters.end())
        common::GLOBALERRORHANDLER(ctx, kCompositionProcedure, 39, 1, ErrorCode::NoRecord, HDATA01B_decl.label,
                                   common::readErrorText(ctx, ErrorCode::NoRecord),
                                   "Unable to read Flock/Breed Parameter record for: " + a.identity);
    f.minimumWaitingPeriod = p->second.minimumWaitingPeriod;
    f.minimumBredAge = p->second.minimumBredAge;
    f.minimumBredMass = p->second.minimumBredMass;
    return f;
}

struct Compiled {
    std::map<std::pair<std::uint16_t, std::string>, HDSNP::Record> headers;
    std::map<std::pair<std::uint16_t, std::string>, std::map<std::uint32_t, HDSPC::Record>> sires;
    HDSNP::Record all;
    std::map<std::uint32_t, HDSPC::Record> allSires;
};

void countAnimal(DataContext& ctx, const CompositionHerd& herd, const Animal& a, Date today, Compiled& c)
{
    const auto key = std::make_pair(a.flock, a.breed);
    Rows rows{{&c.headers[key], &c.all}, {nullptr, nullptr}};
    if (a.sire != 0) {
        rows.sire[0] = &c.sires[key][a.sire];
        rows.sire[1] = &c.allSires[a.sire];
        rows.sire[0]->ANIMNUMB = rows.sire[1]->ANIMNUMB = a.sire;
    }
    if (a.gender == "002" || a.gender == "004") {
        countMale(rows, a, today);
    } else if (a.gender == "001" || a.gender == "003") {
        for (HDSNP::Record* h : rows.header) bumpComposition(h->NOFEMALES);
        const char status = FemaleMatingStatus(matingFacts(ctx, herd, a), today);
        if (a.lactation == 0)
            countTheaveComposition(rows, a, status, today);
        else
            countEweComposition(rows, a, status, today);
    }
}

}  // namespace

std::size_t compositionAgeClass(Date birth, Date today)
{
    if (birth.isNull()) return 5;
    const std::int32_t days = today - birth;
    return days <= 183 ? 1 : days <= 365 ? 2 : days <= 548 ? 3 : days <= 731 ? 4 : 5;
}

char FemaleMatingStatus(const MatingFacts& f, Date today)
{
    if (f.matedThisLactation) return 'M';
    if (f.lactation > 0) return today - f.lastLambing > f.minimumWaitingPeriod ? 'V' : 'N';
    const bool old = f.birth.isNull() || (today - f.birth) > f.minimumBredAge * kMonth;
    const bool heavy = f.latestMass && *f.latestMass >= f.minimumBredMass;
    return old ? (heavy ? 'Z' : 'X') : (heavy ? 'Y' : 'N');
}

CompositionSnapshot compileComposition(DataContext& ctx, Date today, WorkerProgress& progress)
{
    CompositionHerd herd;
    progress.setText("Compile Flock Composition...");
    {
        ReadScope read(ctx.db());
        readAnimalsComposition(ctx, herd, progress);
        readServices(ctx, herd, progress);
        readHistories(ctx, herd, progress);
    }
    Compiled c;
    progress.reset();
    for (const Animal& a : herd.animals) {
        progress.step();
        countAnimal(ctx, herd, a, today, c);
    }
    CompositionSnapshot s;
    for (auto& [key, h] : c.headers) {
        h.HRDNUMB = key.first;
        h.BRDCODE = key.second;
        s.headers.push_back(h);
        std::vector<HDSPC::Record> rows;
        for (const auto& [sire, row] : c.sires[key]) rows.push_back(row);
        s.sires.push_back(std::move(rows));
    }
    if (s.headers.size() > 1) {
        progress.setText("Sum All Flocks and All Breeds...");
        c.all.HRDNUMB = 0;
        c.all.BRDCODE = "000";
        s.headers.push_back(c.all);
        std::vector<HDSPC::Record> rows;
        for (const auto& [sire, row] : c.allSires) rows.push_back(row);
        s.sires.push_back(std::move(rows));
    }
    progress.setText("Calculate Averages...");
    for (HDSNP::Record& h : s.headers) {
        h.COMPDATE = today;
        averagesComposition(h);
    }
    return s;
}

namespace {

void removeDay(DataContext& ctx, Date today)
{
    std::vector<std::uint32_t> numbers;
    auto h = ctx.access<HDATA03A>();
    h->clear();
    h.rec().COMPDATE = today;
    h->setRange(HDSNP::COMPDATEK, 1);
    while (h->next() == 0) numbers.push_back(h.rec().COMPNUMB);
    auto s = ctx.access<HDATA03D>();
    for (const std::uint32_t n : numbers) {
        s->clear();
        s.rec().COMPNUMB = n;
        s->setRange(HDSPC::COMPNUMBK, 1);
        while (s->next() == 0)
            common::haltOnFailure(ctx, s->remove(), kCompositionProcedure, 6, HDATA03D_decl.label,
                                  "Unable to Delete Sire Progeny Detail record");
        h->clear();
        h.rec().COMPNUMB = n;
        common::fetchOrHalt(h.manager(), HDSNP::COMPNUMBK, kCompositionProcedure, 7, "Unable to Delete Flock Composition Header record");
        common::haltOnFailure(ctx, h->remove(), kCompositionProcedure, 7, HDATA03A_decl.label,
                              "Unable to Delete Flock Composition Header record");
    }
}

std::uint32_t highestNumber(DataContext& ctx)
{
    auto z = ctx.access<HDSNAP99>();
    z->clear();
    z.rec().COMPNUMB = 0xFFFFFFFFu;
    z->setPosition(HDSNPZ::COMPNUMBK);
    return z->previous() == 0 ? z.rec().COMPNUMB : 0;
}

}  // namespace

void storeComposition(DataContext& ctx, Date today, CompositionSnapshot& snapshot)
{
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kCompositionProcedure, 4, kCompositionTables);
    std::uint32_t number = highestNumber(ctx);
    removeDay(ctx, today);
    auto h = ctx.access<HDATA03A>();
    auto s = ctx.access<HDATA03D>();
    for (std::size_t i = 0; i < snapshot.headers.size(); ++i) {
        snapshot.headers[i].COMPNUMB = ++number;
        h.rec() = snapshot.headers[i];
        common::haltOnFailure(ctx, h->insert(), kCompositionProcedure, 10, HDATA03A_decl.label,
                              "Unable to Add Flock Composition Header record");
        for (HDSPC::Record& row : snapshot.sires[i]) {
            row.COMPNUMB = number;
            s.rec() = row;
            common::haltOnFailure(ctx, s->insert(), kCompositionProcedure, 11, HDATA03D_decl.label,
                                  "Unable to Add Sires Progeny Summary record");
        }
    }
    common::commitOrHalt(scope, ctx, kCompositionProcedure, 8, kCompositionTables);
}

bool deleteCompositionRow(DataContext& ctx, std::int64_t rowid)
{
    constexpr std::string_view browse = "BrwFlockCompositionSummary";
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, browse, 1, "HDSNAP99,HDATA03DZ");
    auto h = ctx.access<HDATA03A>();
    if (rowid == 0 || h->fetchRowid(rowid) != 0) return false;
    const std::uint32_t number = h.rec().COMPNUMB;
    auto s = ctx.access<HDATA03D>();
    s->clear();
    s.rec().COMPNUMB = number;
    s->setRange(HDSPC::COMPNUMBK, 1);
    while (s->next() == 0)
        common::haltOnFailure(ctx, s->remove(), browse, 3, HDATA03D_decl.label, "Unable to Delete Sire Progeny record");
    h->clear();
    h.rec().COMPNUMB = number;
    common::fetchOrHalt(h.manager(), HDSNP::COMPNUMBK, browse, 2, "Unable to Read Flock/Breed Composition Record");
    common::haltOnFailure(ctx, h->remove(), browse, 5, HDATA03A_decl.label, "Unable to Delete Flock Composition record");
    common::commitOrHalt(scope, ctx, browse, 1, "HDSNAP99,HDATA03DZ");
    return true;
}

std::size_t CmpFlockCompositionSummary(DataContext& ctx, Date today, WorkerProgress& progress)
{
    CompositionSnapshot s = compileComposition(ctx, today, progress);
    storeComposition(ctx, today, s);
    return s.headers.size();
}

}  // namespace vlk::analyses
