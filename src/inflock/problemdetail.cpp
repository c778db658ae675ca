/*
 * Compiles one problem list into WRKTAB01 as detail rows for printing. compileProblemDetail
 * empties the table, opens a write scope and walks the list's rows in WRKTAB09. For each animal
 * found on the master file, prime fills the common fields, the option's own function adds the
 * rest, and the row is inserted; the commit comes once, after the walk. The helpers fill the same
 * row buffer by reference and insert nothing themselves, so their order matters where two of them
 * touch one field. One CodeBook serves the whole walk.
 */
#include "inflock/problemdetail.h"

#include <optional>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/animal/ewestatus.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "inflock/femalestatus.h"
#include "inflock/inflockcodes.h"
#include "inflock/potentialproblems.h"
#include "reports/attention/attentionrow.h"
#include "reports/attention/attentionrules.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::inflock {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = "BrwPotentialProblemAnimals";

// The identity of an internal number; blank for 0 or one not on file.
std::string identityOf(DataContext& ctx, std::uint32_t animal)
{
    if (animal == 0) return {};
    auto a = ctx.access<ZADATA01AA>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    // Any failed fetch gives a blank, so a parent or sire that cannot be read leaves an empty
    // field and does not stop the list.
    return a->fetch(ADAMDA::ANIMNUMBK) == 0 ? a.rec().IDENNUMB : std::string();
}

// The services of the current lactation, oldest first: their number, and
// the latest one's date and sire.
struct Services {
    std::uint16_t count = 0;
    Date latest;
    std::uint32_t sire = 0;
};
Services currentServices(DataContext& ctx, const ADAMD::Record& animal)
{
    Services s;
    auto e = ctx.access<ADOEST99>();
    e->clear();
    e.rec().ANIMNUMB = animal.ANIMNUMB;
    e.rec().LACTNUMB = animal.LACTNUMB;
    // Animal and lactation bound the range and the mating date orders it, so the last dated row
    // read is the latest service.
    e->setRange(ADOESZ::ANIMLACTNUMBMATDATEK, 2);
    while (e->next() == 0) {
        // A heat without a mating date is no service and must not raise the count or replace the
        // latest sire.
        if (e.rec().MATDATE.isNull()) continue;
        ++s.count;
        s.latest = e.rec().MATDATE;
        s.sire = e.rec().SIRENUMB;
    }
    return s;
}

// For number 0 or a code not found, both fields keep what they held; callers rely on this to leave
// them as they were.
void putCode(DataContext& ctx, std::uint16_t number, std::string& code, std::string& description)
{
    if (number == 0) return;
    const common::SystemCodeRead read = common::FindSystemCodeNumber(ctx, number);
    if (!read.found()) return;
    code = read.code;
    description = read.description;
}

// The fields every list's rows take: the animal, the list date, her
// fertility, parents, production group and, when she has lambed, the last
// lambing's dystocia.
void prime(DataContext& ctx, CodeBook& codes, WRK1::Record& row, std::uint32_t number, const ADAMD::Record& a,
           Date listDate)
{
    reports::startAttentionRow(row, a, {number, listDate, Date(), reports::AttentionSort::DateIdentity, listDate, {}});
    // A nonzero fertility status settles the letter. Otherwise the gender class chooses between
    // "B" and "S", and a gender code that is not found leaves the field as startAttentionRow set
    // it.
    if (a.FERTSTATUS != 0) {
        row.FERTSTATUS = "F";
    } else if (const common::SystemCodeRead gender = common::FindSystemCodeNumber(ctx, a.GENDER); gender.found()) {
        row.FERTSTATUS = common::genderClass(gender.code) == common::GenderClass::Female ? "B" : "S";
    }
    auto p = ctx.access<ZADATA01BZ>();
    p->clear();
    p.rec().ANIMNUMB = a.ANIMNUMB;
    if (p->fetch(ADPEDZ::ANIMNUMBK) == 0) {
        row.SIREIDEN = identityOf(ctx, p.rec().SIRENUMB);
        row.DAMIDEN = identityOf(ctx, p.rec().GDAMNUMB);
    }
    row.PRODGROUP = codes.productionGroup(a.PRODNUMB);
    if (a.LACTNUMB != 0) {
        auto l = ctx.access<ADCALF99>();
        l->clear();
        l.rec().ANIMNUMB = a.ANIMNUMB;
        // The last lambing date is part of the range, so only the lambing of that very day can
        // supply the dystocia code.
        l.rec().CALFDATE = a.LASTCALFDATE;
        l->setRange(ADREPZ::ANIMNUMBCALFDATEK, 2);
        if (l->next() == 0) putCode(ctx, l.rec().DYSTOKIA, row.SYSCODE01, row.SCDESC01);
    }
}

// The lactation's age or days, and the latest mass and condition: what the
// breeding and not-in-lamb lists show alike.
void lactationAndGrowth(DataContext& ctx, WRK1::Record& row, const ADAMD::Record& a, Date today)
{
    // In the first lactation the age is taken at lambing, and for a female that never lambed it is
    // her age today. From the second lactation on the age is not set here, only the days in
    // lactation.
    if (a.LACTNUMB == 1) row.AGEATLAMB = monthsBetween(a.BRTDATE, a.LASTCALFDATE);
    if (a.LACTNUMB != 0) row.DAYSLACTAT = dayCount(today - a.LASTCALFDATE);
    if (a.LACTNUMB == 0) row.AGEATLAMB = monthsBetween(a.BRTDATE, today);
    if (const std::optional<Weighing> w = latestWeighing(ctx, a.ANIMNUMB)) {
        row.MATDATE1 = w->date;
        row.WEIGHT = w->mass;
        row.ADG = w->dailyGain;
    }
    auto c = ctx.access<ADCDSC99>();
    c->clear();
    c.rec().ANIMNUMB = a.ANIMNUMB;
    // Newest evaluation first, so a single read gives the latest condition score, as
    // latestWeighing does for the mass.
    c->setRange(ADACSZ::ANIMNUMBEVALDATEDK, 1);
    if (c->next() == 0) {
        row.MATDATE2 = c.rec().EVALDATE;
        row.CONDSCORE = c.rec().CONDSCORE;
    }
}

void lambingOverdue(DataContext& ctx, WRK1::Record& row, const ADAMD::Record& a)
{
    auto e = ctx.access<ADOEST99>();
    e->clear();
    e.rec().ANIMNUMB = a.ANIMNUMB;
    e.rec().LACTNUMB = a.LACTNUMB;
    // The range runs from the latest first-diagnosis date down. The loop skips rows without a
    // positive result and stops at the first positive one, so the services and sire shown belong
    // to the latest positive diagnosis.
    e->setRange(ADOESZ::ANIMLACTNUMBPDDATE1DK, 2);
    while (e->next() == 0) {
        if (e.rec().PDRESULT == 0) continue;
        row.NOSERVICES = e.rec().NOSERVICES;
        row.BULLIDEN = identityOf(ctx, e.rec().SIRENUMB);
        putCode(ctx, e.rec().IMPREGNATION, row.SYSCODE02, row.SCDESC02);
        // Only impregnation code "004" also shows the dam from GDAMNUMB. The test reads the field
        // putCode has just filled, so it has to follow that call.
        if (clip(row.SYSCODE02) == "004") row.BDAMIDEN = identityOf(ctx, e.rec().GDAMNUMB);
        break;
    }
}

// The udder halves ("A" shows as "H"), "M" where the first examination of
// the lactation's mastitis ailments found it, and the ailments that found it
// on each half.
void mastitisStatistics(DataContext& ctx, CodeBook& codes, WRK1::Record& row, const ADAMD::Record& a)
{
    auto shown = [](std::string_view half) {
        const std::string_view letter = clip(half);
        return letter.empty() ? std::string() : std::string(1, reports::udderHalfLetter(letter[0]));
    };
    std::string right = shown(a.RFQSTATUS), left = shown(a.LFQSTATUS);
    int rightIncidents = 0, leftIncidents = 0;
    // Declared outside the ailment loop: one examination in the whole lactation may overwrite the
    // halves' letters. An ailment without examinations leaves it set for the next one.
    bool firstExam = true;
    auto ailment = ctx.access<ADMAHS99>();
    auto exam = ctx.access<ZADMED01C>();
    ailment->clear();
    ailment.rec().ANIMNUMB = a.ANIMNUMB;
    ailment.rec().LACTNUMB = a.LACTNUMB;
    ailment->setRange(ADMEDZ::ANIMLACTNUMBAILDATEDK, 2);
    while (ailment->next() == 0) {
        const std::string& category = codes.activityCategory(ailment.rec().AHNUMBER, 43,
                                                             "Unable to read Animal Health Activity record", 44,
                                                             "Unable to read Animal Health Activity Category record");
        if (category != "MAS") continue;
        // Reset for each ailment, because incidents count ailments and not examinations. Three
        // examinations of one ailment that all find the right half add 1 to rightIncidents.
        bool onRight = false, onLeft = false;
        exam->clear();
        exam.rec().AILNUMB = ailment.rec().AILNUMB;
        exam->setRange(ADMASZ::AILNUMBMASTDATEDK, 1);
        while (exam->next() == 0) {
            const bool r = clip(exam.rec().RFQSTATUS) == "M", l = clip(exam.rec().LFQSTATUS) == "M";
            if (firstExam) {
                if (r) right = "M";
                if (l) left = "M";
                firstExam = false;
            }
            onRight = onRight || r;
            onLeft = onLeft || l;
        }
        rightIncidents += onRight ? 1 : 0;
        leftIncidents += onLeft ? 1 : 0;
    }
    row.RFQSTATUS = right;
    row.LFQSTATUS = left;
    row.RWFIELD01 = mastitisText(right, rightIncidents);
    row.RWFIELD03 = mastitisText(left, leftIncidents);
}

void weanOverdue(DataContext& ctx, CodeBook& codes, WRK1::Record& row, const ADAMD::Record& a, Date today)
{
    if (a.LACTNUMB != 0) {
        row.LACTSTATUS = a.LACTSTATUS != 0 ? "W" : "D";
        if (a.LACTSTATUS != 0) row.DAYSLACTAT = dayCount(today - a.LASTCALFDATE);
    } else {
        // A female that has not lambed yet shows her age at the expected lambing; monthsBetween
        // gives 0 when either date is missing.
        row.AGEATLAMB = monthsBetween(a.BRTDATE, a.EXPCALFDATE);
    }
    row.PRJWEANDATE = a.PROJDRYDATE;
    row.EXPLAMBDATE = a.EXPCALFDATE;
    std::uint16_t inLamb = 0;
    Date heat;
    // The call also hands back the days in lamb and the last heat through its pointer arguments,
    // so both are copied into the row only afterwards.
    row.PREGSTATUS = common::GetPregnancyStatus(ctx, a.ANIMNUMB, today, &inLamb, nullptr, nullptr, nullptr, nullptr,
                                                &heat);
    row.DAYSINLAMB = inLamb;
    row.OESDATE = heat;
    row.FEEDGROUP = codes.feedingGroup(a.FEEDNUMB);
    row.SYSCODE03 = codes.userCode(a.WISA);
    mastitisStatistics(ctx, codes, row, a);
}

void notInLamb(DataContext& ctx, WRK1::Record& row, const ADAMD::Record& a, Date today)
{
    const Services s = currentServices(ctx, a);
    std::uint16_t inLamb = 0;
    Date heat;
    row.PREGSTATUS = common::GetPregnancyStatus(ctx, a.ANIMNUMB, today, &inLamb, nullptr, nullptr, nullptr, nullptr,
                                                &heat);
    row.DAYSINLAMB = inLamb;
    row.OESDATE = heat;
    row.NOSERVICES = s.count;
    // The sire appears only when she has been served and is counted as in lamb. With two services
    // but 0 days in lamb, the count 2 is still shown, and the date and open days come from her
    // heat.
    if (s.count > 0 && inLamb > 0) {
        row.BULLIDEN = identityOf(ctx, s.sire);
    } else if (!heat.isNull()) {
        // Served but not in lamb, or never served: since her last heat.
        row.MATDATE = heat;
        row.DAYSOPEN = dayCount(today - heat);
    }
    lactationAndGrowth(ctx, row, a, today);
}

void breedingOverdue(DataContext& ctx, WRK1::Record& row, const ADAMD::Record& a, Date today)
{
    auto r = ctx.access<ADRSIRE99>();
    r->clear();
    r.rec().RECOTYPE = "N";
    r.rec().ANIMNUMB = a.ANIMNUMB;
    // Ordered by recommendation date within type "N" and the animal, so the last row read is the
    // latest. Each row is copied, which keeps that one at hand after the loop has read past it.
    r->setRange(ADRESZ::RECOTYPEANIMNUMBRECODATEK, 2);
    std::optional<ADRES::Record> latest;
    while (r->next() == 0) latest = r.rec();
    if (latest) {
        row.SIREIDEN1 = identityOf(ctx, latest->SIRENUMB1);
        row.SIREIDEN2 = identityOf(ctx, latest->SIRENUMB2);
        row.SIREIDEN3 = identityOf(ctx, latest->SIRENUMB3);
        row.SIREIDEN4 = identityOf(ctx, latest->SIRENUMB4);
    }
    const Services s = currentServices(ctx, a);
    row.NOSERVICES = s.count;
    // Open days run from the latest service here, where notInLamb counts from the last heat.
    // Without a service both the date and the days stay unset.
    if (s.count > 0) {
        row.MATDATE = s.latest;
        row.DAYSOPEN = dayCount(today - s.latest);
    }
    lactationAndGrowth(ctx, row, a, today);
}

}  // namespace

std::uint16_t monthsBetween(Date from, Date to)
{
    if (from.isNull() || to.isNull() || to < from) return 0;
    // Adding half a month before the division rounds to the nearest month of 30.4375 days: 45 days
    // give 1 and 46 days give 2.
    return static_cast<std::uint16_t>(((to - from) * 10000 + 304375 / 2) / 304375);
}

std::string mastitisText(std::string_view status, int incidents)
{
    const std::string_view letter = clip(status);
    // A blank status is passed on as a space, since there is no first letter to take, and a
    // negative count becomes 0 before it turns unsigned.
    return reports::udderHalfText(letter.empty() ? ' ' : letter[0], incidents > 0 ? static_cast<unsigned>(incidents) : 0);
}

std::int64_t compileProblemDetail(DataContext& ctx, const ProblemList& list, int option, Date today)
{
    // Each option owns three step numbers: the first for the lock and the commit, the next for
    // reading WRKTAB09, the third for the add. Option 1 has 25 to 27 and option 6 has 40 to 42.
    const auto step = static_cast<std::uint16_t>(25 + 3 * (option - 1));
    // Emptied before any row is added, so the returned count and the table both cover this list
    // alone.
    common::EMPTYWORKTABLE01(ctx, kProcedure);
    CodeBook codes(ctx, kProcedure);
    WriteScope scope(ctx, Writes::WorkOnly);
    if (!scope.started())
        common::GLOBALERRORHANDLER(ctx, kProcedure, step, 1, ErrorCode::IsLocked, "WRKTAB01", scope.errorText(),
                                   "Unable to Logout Relevant Table(s)");
    auto rows = ctx.access<WRKTAB01>();
    auto master = ctx.access<ZADATA01AZ>();
    std::uint32_t number = 0;
    const int read = walkProblemAnimals(ctx, list.group, [&](const ProblemAnimal& animal) {
        master->clear();
        master.rec().ANIMNUMB = animal.animal;
        // An animal that cannot be fetched is skipped before the number goes up, so the numbering
        // has no gap, but the result can be lower than the list's count.
        if (master->fetch(ADAMDZ::ANIMNUMBK) != 0) return;
        const ADAMD::Record a = master.rec();
        WRK1::Record& row = rows.rec();
        // The first two lists take their date from the master record as it stands now; the others
        // use the due date stored when the rows were built.
        const Date listDate = option == 1 ? a.EXPCALFDATE : option == 2 ? a.PROJDRYDATE : animal.due;
        prime(ctx, codes, row, ++number, a, listDate);
        if (option <= 2) {
            row.EXPLAMBDATE = a.EXPCALFDATE;
            // Negative once the date has passed: a lambing expected three days ago counts as -3. A
            // missing date leaves the field alone.
            if (!a.PROJDRYDATE.isNull()) row.DAYSTOWEAN = signedDayCount(a.PROJDRYDATE - today);
            if (!a.EXPCALFDATE.isNull()) row.DAYSTOLAMB = signedDayCount(a.EXPCALFDATE - today);
        } else {
            // Lists 3 to 6 sort by identity alone. This has to come after prime, which asks for
            // the date and identity order.
            row.STRSORT = reports::attentionSortText(reports::AttentionSort::Identity, listDate, a.IDENNUMB);
        }
        switch (option) {
        case 1: lambingOverdue(ctx, row, a); break;
        case 2: weanOverdue(ctx, codes, row, a, today); break;
        case 3:
        case 4: breedingOverdue(ctx, row, a, today); break;
        default: notInLamb(ctx, row, a, today); break;
        }
        if (const int rc = rows->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kProcedure, static_cast<std::uint16_t>(step + 2), 1, rc, "WRKTAB01",
                                       ErrorManager::lastError().text, "Unable to Add Work Table record");
    });
    // A failed read is reported before the commit is reached, since the walk may have stopped
    // partway through the list.
    if (read != 0)
        common::GLOBALERRORHANDLER(ctx, kProcedure, static_cast<std::uint16_t>(step + 1), 1, read, "WRKTAB09",
                                   common::readErrorText(ctx, read), "Unable to Read Work Table record");
    common::commitOrHalt(scope, ctx, kProcedure, step, "WRKTAB01");
    // 0 means the list produced no rows.
    return number;
}

}  // namespace vlk::inflock
