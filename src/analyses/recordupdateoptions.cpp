/*
 * Lists who entered or changed records in a period, across 28 kinds of record, one work table row
 * per stamped record. The table kKinds tells for each kind which table and key to read and which
 * fields hold the user, date and time; the fields are reached by name, so one loop serves many
 * tables. Both compile functions empty the work table, build an UpdateCompile, read kind 1
 * themselves and leave the other kinds to kindsOfAnimal. There each record goes through take,
 * which tests the date, and add, which writes the row. finish commits the rows and has to come
 * last.
 */
#include "analyses/recordupdateoptions.h"

#include <cstdio>
#include <utility>
#include <variant>

#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW04A.h"
#include "dictionary/generated/ADGRW05A.h"
#include "dictionary/generated/ADGRW06A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADGRW10A.h"
#include "dictionary/generated/ADGRW11A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

using P = KindParent;
using Stage = KindStage;

// The stamp fields of every kind but 13 to 15, which share one table and have a set of their own
// for each stage.
constexpr std::string_view U = "USERNAME", D = "USERDATE", T = "USERTIME";

// The position matters: kind n must stand at index n - 1, since the code looks kinds up as
// kKinds[kind - 1u]. The loops also rely on 13 to 15, 17 to 21 and 26 to 28 standing together,
// with 17 and 26 as the parents of the kinds after them.
const RecordKind kKinds[] = {
    {1, "Master Animal Records", " Master Animal Records", &ADATA01A_decl, "ANIMNUMBK", U, D, T},
    {2, "Semen Stock - Header", " Semen Stock - Header", &ADCSS01A_decl, "ANIMNUMBK", U, D, T},
    {3, "Semen Stock - Detail", " Semen Stock - Detail", &ADCSS01B_decl, "ANIMNUMBFLASKCANISTERK", U, D, T},
    {4, "Semen Supplier/Agents", " Semen Supplier/Agents", &ADCSS02A_decl, "ANIMNUMBK", U, D, T},
    {5, "Semen Purchases", " Semen Purchases", &ADCSS03A_decl, "ANIMNUMBPURCDATEK", U, D, T},
    {6, "Weight Statistics", " Weight Statistics", &ADGRW01A_decl, "ANIMNUMBMEASDATEK", U, D, T},
    {7, "Height Statistics", " Height Statistics", &ADGRW02A_decl, "ANIMNUMBMEASDATEK", U, D, T},
    {8, "Condition Score Statistics", " Condition Score Statistics", &ADGRW03A_decl, "ANIMNUMBEVALDATEK", U, D, T},
    {9, "Rumen Fill Statistics", " Rumen Fill Statistics", &ADGRW04A_decl, "ANIMNUMBEVALDATEK", U, D, T},
    {10, "Faecal Constituency Statistics", " Faecal Constituency Statistics", &ADGRW05A_decl, "ANIMNUMBEVALDATEK",
     U, D, T},
    {11, "Faecal Digestibility Statistics", " Faecal Digestibility Statistics", &ADGRW06A_decl,
     "ANIMNUMBEVALDATEK", U, D, T},
    {12, "Lambing Records", " Lambing Records", &ADREP01A_decl, "ANIMNUMBCALFDATEK", U, D, T},
    {13, "Reproduction - Heat Records", " Heat Records", &ADREP02A_decl, "ANIMLACTNUMBOESDATETIMEK", "OESUSERNAME",
     "OESUSERDATE", "OESUSERTIME", P::Animal, Stage::Heat},
    {14, "Reproduction - Mating Records", " Mating Records", &ADREP02A_decl, "ANIMLACTNUMBOESDATETIMEK",
     "MATUSERNAME", "MATUSERDATE", "MATUSERTIME", P::Animal, Stage::Mating},
    {15, "Reproduction - Pregnancy Determination", " Pregnancy Determination", &ADREP02A_decl,
     "ANIMLACTNUMBOESDATETIMEK", "PDUSERNAME", "PDUSERDATE", "PDUSERTIME", P::Animal, Stage::Diagnosis},
    {16, "Recommended Sire's", " Recommended Sire's", &ADREP03A_decl, "ANIMNUMBRECODATEK", U, D, T},
    {17, "Animal Health Statistics", " Animal Health Statistics", &ADMED01A_decl, "ANIMLACTNUMBAILDATEK", U, D, T},
    {18, "Treatment Statistics", " Treatment Statistics", &ADMED01B_decl, "AILNUMBTREATDATETIMEK", U, D, T,
     P::Ailment},
    {19, "Mastitis Statistics", " Mastitis Statistics", &ADMED01C_decl, "AILNUMBMASTDATEK", U, D, T, P::Ailment},
    {20, "Ovary Statistics", " Ovary Statistics", &ADMED01D_decl, "AILNUMBEXAMDATEK", U, D, T, P::Ailment},
    {21, "Post Partum Examination Statistics", " Post Partum Examination Statistics", &ADMED01F_decl,
     "AILNUMBEXAMDATEK", U, D, T, P::Ailment},
    {22, "Nose Discharge Statistics", " Nose Discharge Statistics", &ADGRW10A_decl, "ANIMNUMBEVALDATEK", U, D, T},
    {23, "Eye Anaemia (Famacha) Statistics", " Eye Anaemia (Famacha) Statistics", &ADGRW08A_decl,
     "ANIMNUMBEVALDATEK", U, D, T},
    {24, "Jaw Soft Swelling Statistics", " Jaw Soft Swelling Statistics", &ADGRW11A_decl, "ANIMNUMBEVALDATEK", U, D,
     T},
    {25, "Tail Soiling (DAG Score) Statistics", " Tail Soiling (DAG Score) Statistics", &ADGRW09A_decl,
     "ANIMNUMBEVALDATEK", U, D, T},
    {26, "Historical Information", " Historical Information", &ADHIS01A_decl, "ANIMNUMBTRNDATEK", U, D, T},
    {27, "Sold History - Buyer Information", " Sold History - Buyer Information", &ADHIS01C_decl, "HISNUMBK", U, D, T,
     P::History},
    {28, "Bought History - Seller Information", " Bought History - Seller Information", &ADHIS01D_decl, "HISNUMBK",
     U, D, T, P::History},
};

// A value that is not an integer reads as 0, which reproduction takes as a stage not reached.
std::int64_t intOf(const TableManager& t, std::string_view field)
{
    const SqlValue v = elementSqlValue(t.decl(), t.record(), findField(t.decl(), field), 0);
    return std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : 0;
}

std::string textOf(const TableManager& t, std::string_view field)
{
    const SqlValue v = elementSqlValue(t.decl(), t.record(), findField(t.decl(), field), 0);
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

// A kind's table positioned on the records whose leading key field is
// `leading` (all of them when `leading` is none).
TableManager& walk(DataContext& ctx, const RecordKind& k, std::string_view leadingField, std::optional<std::int64_t> leading)
{
    TableManager& t = ctx.manager(*k.table);
    // The clear has to come before the key field is set, or it would wipe the value that the range
    // is built on.
    t.clear();
    const KeyId key{findKey(*k.table, k.key)};
    if (leading) {
        setElementFromSql(*k.table, t.record(), findField(*k.table, leadingField), 0, SqlValue{*leading});
        t.setRange(key, 1);
    } else {
        // No leading value means the whole table, read in the order of the key.
        t.setOrder(key);
    }
    return t;
}

// One compile: the period, the ticked kinds and the rows written.
class UpdateCompile {
public:
    // The options are kept by reference, so they must outlive this object.
    UpdateCompile(DataContext& ctx, const RecordUpdateOptions& o, WorkerProgress& progress)
        : ctx_(ctx), o_(o), rows_(ctx, kRecordUpdateStatistics, 4, "WRKTAB01", progress)
    {
    }
    // Kinds count from 1 and the ticks from 0. Kind 0 has no tick, and callers must rule it out
    // first.
    bool ticked(std::uint8_t kind) const { return o_.kinds[kind - 1u]; }
    bool anyTicked(std::uint8_t first, std::uint8_t last) const
    {
        for (std::uint8_t k = first; k <= last; ++k)
            if (ticked(k)) return true;
        return false;
    }
    void read() { rows_.read(); }
    // The record in the kind's table counts when its stamp lies in the period.
    void take(const RecordKind& k, const TableManager& t, std::uint32_t animal)
    {
        const Date date(static_cast<std::int32_t>(intOf(t, k.date)));
        // Both ends of the period count, and a record without a stamp date is never listed. The
        // date tested is that of the entry, not of the event: a lambing of January entered on 5
        // March belongs to March.
        if (date.isNull() || date < o_.period[0] || date > o_.period[1]) return;
        add(k.number, animal, date, Time(static_cast<std::int32_t>(intOf(t, k.time))), textOf(t, k.user));
    }
    // Every ticked kind hanging from the animal, read along `leading`.
    void kindsOfAnimal(std::optional<std::uint32_t> animal);
    CompileOutcome finish()
    {
        rows_.commit();
        outcome_.rows = rows_.added();
        // The outcome is moved out, so finish can be called only once.
        return std::move(outcome_);
    }

private:
    void add(std::uint8_t kind, std::uint32_t animal, Date date, Time time, const std::string& user);
    void reproduction(std::optional<std::uint32_t> animal);
    void children(P parent, std::optional<std::uint32_t> animal);

    DataContext& ctx_;
    const RecordUpdateOptions& o_;
    CompileRows rows_;
    CompileOutcome outcome_;
    // Numbers the rows of one compile from 1 across all kinds. The animal's number could not serve
    // here, since one animal may have many rows.
    std::uint32_t counter_ = 0;
};

void UpdateCompile::add(std::uint8_t kind, std::uint32_t animal, Date date, Time time, const std::string& user)
{
    auto a = ctx_.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    const bool found = a->fetch(ADAMD::ANIMNUMBK) == 0;
    // The row is written all the same, with a blank identity and name, and the miss is noted in
    // the outcome, so an update is not lost for want of its animal.
    if (!found) outcome_.misses.note("Master Animal record of an updated record");
    const std::string identity = found ? std::string(clip(a.rec().IDENNUMB)) : std::string();
    const RecordKind& k = kKinds[kind - 1u];
    auto row = ctx_.access<WRKTAB01>();
    WRK1::Record& w = rows_.next(row, 6);
    w.INTNUMB = ++counter_;
    w.STRSORT = updateSortKey(o_.sort, kind, identity, date, time);
    w.GRPBREAK = std::string(k.label);
    w.SCDESC01 = std::string(k.label);
    w.IDENNUMB = identity;
    w.NAME = found ? a.rec().NAME : std::string();
    w.USERNAME = user;
    w.USERDATE = date;
    w.USERTIME = time;
}

// Kinds 13 to 15: each record under the furthest stage it reached.
void UpdateCompile::reproduction(std::optional<std::uint32_t> animal)
{
    if (!anyTicked(13, 15)) return;
    // The three kinds share one table and one key, so a single walk with the entry of kind 13
    // serves them all.
    TableManager& t = walk(ctx_, kKinds[12], "ANIMNUMB", animal);
    while (t.next() == 0) {
        read();
        // The latest stage is tested first. A record with a mating date but no PDDATE is kind 14
        // and is dated by its mating stamp; if 14 is not ticked it is left out, not listed as a
        // heat under 13.
        const std::uint8_t kind = intOf(t, "PDDATE") != 0 ? 15 : intOf(t, "MATDATE") != 0 ? 14
                                  : intOf(t, "OESDATE") != 0                              ? 13
                                                                                          : 0;
        if (kind != 0 && ticked(kind)) take(kKinds[kind - 1u], t, static_cast<std::uint32_t>(intOf(t, "ANIMNUMB")));
    }
}

// Kinds 17 to 21 (an ailment and its records) or 26 to 28 (a history
// transaction and its buyers and sellers).
void UpdateCompile::children(P parent, std::optional<std::uint32_t> animal)
{
    // The parent's own kind comes first and its child kinds follow up to `last`; `number` is the
    // field that links both.
    const std::uint8_t own = parent == P::Ailment ? 17 : 26;
    const std::uint8_t last = parent == P::Ailment ? 21 : 28;
    const std::string_view number = parent == P::Ailment ? "AILNUMB" : "HISNUMB";
    if (!anyTicked(own, last)) return;
    TableManager& parents = walk(ctx_, kKinds[own - 1u], "ANIMNUMB", animal);
    // The parents are read even when their own kind is not ticked, because the children can be
    // reached only through them.
    while (parents.next() == 0) {
        read();
        // The children are found by the link number, so the animal is taken from the parent and
        // passed on with each of them.
        const auto owner = static_cast<std::uint32_t>(intOf(parents, "ANIMNUMB"));
        if (ticked(own)) take(kKinds[own - 1u], parents, owner);
        const std::int64_t link = intOf(parents, number);
        for (std::uint8_t k = own + 1; k <= last; ++k) {
            if (!ticked(k)) continue;
            // This walk runs inside the one over the parents. The child kinds all use tables other
            // than the parent's, so the outer loop's range is not set anew.
            TableManager& t = walk(ctx_, kKinds[k - 1u], number, link);
            while (t.next() == 0) {
                read();
                take(kKinds[k - 1u], t, owner);
            }
        }
    }
}

void UpdateCompile::kindsOfAnimal(std::optional<std::uint32_t> animal)
{
    for (const RecordKind& k : kKinds) {
        // Kind 1 is read by the compile functions, the staged kinds by reproduction, and 17 and 26
        // with their child kinds by children. Skipping them here keeps a record from being listed
        // twice.
        if (k.number == 1 || k.parent != P::Animal || k.stage != Stage::Any || k.number == 17 || k.number == 26)
            continue;
        if (!ticked(k.number)) continue;
        TableManager& t = walk(ctx_, k, "ANIMNUMB", animal);
        while (t.next() == 0) {
            read();
            take(k, t, static_cast<std::uint32_t>(intOf(t, "ANIMNUMB")));
        }
    }
    reproduction(animal);
    children(P::Ailment, animal);
    children(P::History, animal);
}

}  // namespace

std::span<const RecordKind> recordKinds()
{
    // The span points at a static table, so it stays valid while the program runs.
    return kKinds;
}

std::array<Date, 2> defaultUpdatePeriod(Date today)
{
    // Seven days with both ends counted: for 10 March the period is 4 to 10 March.
    return {today.addDays(-6), today};
}

std::optional<UpdatePeriodRefusal> updatePeriodRefusal(const std::array<Date, 2>& p, Date today)
{
    using F = UpdatePeriodFocus;
    // Blank dates are dealt with first, so the comparisons below work on two real dates.
    if (p[0].isNull()) return UpdatePeriodRefusal{{}, F::Start};
    if (p[1].isNull()) return UpdatePeriodRefusal{{}, F::End};
    if (p[1] < p[0]) return UpdatePeriodRefusal{"The Start Date must be before the End Date", F::Start};
    // The start needs no test of its own against today: it is not after the end by now, and the
    // end may not be after today.
    if (p[1] > today) return UpdatePeriodRefusal{"The End Date cannot be a Date in the Future", F::End};
    return std::nullopt;
}

std::string updateSortKey(char sort, std::uint8_t kind, std::string_view identity, Date date, Time time)
{
    char head[4];
    // The leading zero makes text order follow the kind's number: without it "10" would sort
    // before "6". The buffer holds three digits and the end mark, enough for any 8-bit number.
    std::snprintf(head, sizeof head, "%02u", unsigned{kind});
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d%02d%02d", time.hours(), time.minutes(), time.seconds());
    const std::string day = sortDate(date);
    const std::string iden(clip(identity));
    // The kind leads in both orders, so its rows stay together. 'I' puts the identity before the
    // date and any other value the date before the identity; the time comes last.
    if (sort == 'I') return std::string(head) + " " + iden + " " + day + " " + clock;
    return std::string(head) + " " + day + " " + iden + " " + clock;
}

CompileOutcome CompileUpdatesPerCategory(DataContext& ctx, const RecordUpdateOptions& o, WorkerProgress& progress)
{
    common::EMPTYWORKTABLE01(ctx, kRecordUpdateStatistics);
    progress.setText("Extract Record Update Statistics...");
    UpdateCompile c(ctx, o, progress);
    // kindsOfAnimal passes over kind 1, so it is read here, over all animals.
    if (c.ticked(1)) {
        TableManager& t = walk(ctx, kKinds[0], "ANIMNUMB", std::nullopt);
        while (t.next() == 0) c.take(kKinds[0], t, static_cast<std::uint32_t>(intOf(t, "ANIMNUMB")));
    }
    c.kindsOfAnimal(std::nullopt);
    return c.finish();
}

std::uint32_t animalToGather(const RecordUpdateOptions& options, std::string_view identityShown)
{
    // A blank identity on the window overrides the animal number still held in the options; the 0
    // makes CompileUpdatesPerAnimal stop with its warning.
    return trimmed(identityShown).empty() ? 0 : options.animal;
}

CompileOutcome CompileUpdatesPerAnimal(DataContext& ctx, const RecordUpdateOptions& o, WorkerProgress& progress)
{
    // Emptied before the animal is checked, so that no rows of an earlier compile remain when
    // there is no animal to gather.
    common::EMPTYWORKTABLE01(ctx, kRecordUpdateStatistics);
    if (o.animal == 0) {
        CompileOutcome none;
        none.warnings.emplace_back(NoAnimalText);
        return none;
    }
    progress.setText("Extract Record Update Statistics...");
    UpdateCompile c(ctx, o, progress);
    if (c.ticked(1)) {
        // The range covers the one animal, so its number is passed on without reading it from the
        // record.
        TableManager& t = walk(ctx, kKinds[0], "ANIMNUMB", o.animal);
        while (t.next() == 0) c.take(kKinds[0], t, o.animal);
    }
    c.kindsOfAnimal(o.animal);
    return c.finish();
}

}  // namespace vlk::analyses
