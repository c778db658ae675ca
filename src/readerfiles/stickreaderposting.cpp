/*
 * Posts the selected work rows of one reader category to the animal records, refusing rows whose
 * readings break a rule. postReaderCategory walks the rows inside one write scope, gathers each
 * animal and its flock and breed parameters into a Posting, and hands it to the diagnosis, weight
 * or score routine. Those routines run their checks first and write after them, so a refused row
 * changes nothing but its own marks and messages. A refusal is a matter of data and the walk goes
 * on; a database failure goes to halt. The marks that differ by category come from readerMarks and
 * flagsOf, which lets one loop serve all five.
 */
#include "readerfiles/stickreaderposting.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "common/animal/growth.h"
#include "common/animal/grouphistory.h"
#include "common/animal/parentinformation.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04D.h"
#include "dictionary/generated/WRKTAB02.h"
#include "readerfiles/stickreaderdata.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::readerfiles {

using namespace vlk::dict;
using reproduction::messageDate;

namespace {

// Posting failures are reported under the import's procedure name, so the step number is what
// tells where in the posting one arose.
constexpr std::string_view kPostingProc = kStickReaderProcedure;

// What sets one category's posting apart: its marks in the work row, the key along its selected
// mark, its error step numbers and the table names reported when the scope fails to start or
// commit.
struct Flags {
    ReaderMarks marks;
    KeyId key;
    std::uint16_t firstStep;   // the scope's; the animal's and parameters' follow
    std::uint16_t rowStep;
    std::string_view tables;
};

// Step numbers run on through a category. For weights 38 is the scope, 39 the animal read, 40 the
// parameter read, 41 the insert, 42 the ewe's update and 43 the work row. The loop derives the
// second and third as firstStep + 1 and + 2, so a new step must not be slipped in between them.
Flags flagsOf(ReaderCategory c)
{
    const ReaderMarks m = readerMarks(c);
    switch (c) {
    case ReaderCategory::Pregnancy:
        return {m, WRK2Z::PDE_SELECTK, 26, 37, "WRK02TAB,ADATA01A,ADREP02A,HDATA04A,HDATA04B,HDATA04D"};
    case ReaderCategory::Weight: return {m, WRK2Z::WGH_SELECTK, 38, 43, "WRK02TAB,ADATA01A,ADGRW01A"};
    case ReaderCategory::Condition: return {m, WRK2Z::BCS_SELECTK, 44, 48, "WRK02TAB,ADGRW03A"};
    case ReaderCategory::Famacha: return {m, WRK2Z::FAM_SELECTK, 49, 53, "WRK02TAB,ADGRW08A"};
    // Dag leaves the switch for the return below it, which gives the function a result on every
    // path.
    case ReaderCategory::Dag: break;
    }
    return {m, WRK2Z::DAG_SELECTK, 54, 58, "WRK02TAB,ADGRW09A"};
}

// One row being posted in one category: its refusals gathered as the checks run.
struct Posting {
    // All references: the row is the walk's live buffer, the animal is a copy that later writes to
    // the animal table do not touch, and the parameters sit in the run's map. A Posting must not
    // outlive the loop turn that made it.
    DataContext& ctx;
    WRK2::Record& row;
    ReaderCategory category;
    const ADAMD::Record& animal;
    const HDHBT::Record& params;
    bool failed = false;

    // Does not stop the checks. The caller carries on, so a row with both a date before birth and
    // no mass collects both messages, and the routine looks at `failed` before its first write.
    void reject(const std::string& message)
    {
        recordRejection(row, category, message);
        failed = true;
    }
};

// For database failures, not for bad readings. Callers go on as if this does not return: the loop,
// for instance, uses the animal buffer straight after a failed fetch would have come here.
void halt(DataContext& ctx, std::uint16_t step, int rc, std::string_view table, const std::string& message)
{
    common::GLOBALERRORHANDLER(ctx, kPostingProc, step, 1, rc, table, common::readErrorText(ctx, rc), message);
}

// Taking a long makes the one-byte codes print as digits: a code of 9 gives "9", not the character
// with that value.
std::string number(long n) { return std::to_string(n); }

// A reading on the day of birth passes, which a birth weight depends on.
void checkBirth(Posting& p, std::string_view what)
{
    // A reading without a date is before any birth: it is never posted undated.
    if (p.row.EVALDATE.isNull() || p.row.EVALDATE < p.animal.BRTDATE)
        p.reject("The New " + std::string(what) + " (" + messageDate(p.row.EVALDATE) +
                 ") is before the Animals Birth Date (" + messageDate(p.animal.BRTDATE) + ")");
}

// The mating the result belongs to, checked; stays in the ADREP02A buffer.
struct Mating {
    Date date;
    std::uint16_t services = 0;
    std::uint16_t daysInLamb = 0;
};

// Each check needs the one before it, so the first failure ends the function with a single
// message. On success the mating found stays current in the table buffer, and postDiagnosis
// updates it without fetching again; nothing run in between may move that buffer.
std::optional<Mating> readAssociatedMating(Posting& p)
{
    auto m = p.ctx.access<ADREP02A>();
    m->clear();
    m.rec().OESNUMB = p.row.OESNUMB;
    if (m->fetch(ADOES::OESNUMBK) != 0) {
        p.reject("Unable to Read Associated Mating Record ( " + number(p.row.OESNUMB) + ")");
        return std::nullopt;
    }
    const Date pd = p.row.EVALDATE;
    if (pd < m.rec().MATDATE) {
        p.reject("The PDE Date is before the Mating Date ( " + messageDate(m.rec().MATDATE) + ")");
        return std::nullopt;
    }
    // A null PDDATE means no diagnosis is recorded yet. Otherwise the new one must be later: with
    // 10 May on record, 10 May is refused as a duplicate, 9 May as out of order, and 11 May
    // passes.
    if (!m.rec().PDDATE.isNull()) {
        if (pd == m.rec().PDDATE) {
            p.reject("There is a Already a PDE Result for the Mating on the same Date ( " +
                     messageDate(m.rec().PDDATE) + ")");
            return std::nullopt;
        }
        if (pd < m.rec().PDDATE) {
            p.reject("There is a Later PDE Result for the Mating ( " + messageDate(m.rec().PDDATE) + ")");
            return std::nullopt;
        }
    }
    Mating out;
    out.date = m.rec().MATDATE;
    // Days from mating to diagnosis: mated on 1 March and diagnosed on 15 April gives 45.
    out.daysInLamb = static_cast<std::uint16_t>(std::max(0, pd - out.date));
    out.services = reproduction::matingsOfLactation(p.ctx, m.rec().ANIMNUMB, m.rec().LACTNUMB);
    return out;
}

// The ewe's nominated-ewe row in her breeding group takes the result and the
// group is recounted; false when the group does not list her.
bool nominatedEwe(Posting& p, std::uint8_t status, std::uint8_t progeny)
{
    const std::string identity(clip(p.animal.IDENNUMB));
    auto group = p.ctx.access<HDATA04A>();
    group->clear();
    group.rec().GROUPNUMB = p.animal.BRDGNUMB;
    // A missing group header halts the run, while a ewe the group does not list merely returns
    // false and ends as a warning.
    if (const int rc = group->fetch(HDBGT::GROUPNUMBK); rc != 0)
        halt(p.ctx, 33, rc, "HDATA04A", "Unable to Read Breeding Group Header Record (" + identity + ")");
    const std::uint32_t subGroup = common::GetIntSub_BreedingGroupEwes(p.ctx, p.animal.ANIMNUMB, p.animal.BRDGNUMB);
    if (subGroup == 0) return false;
    auto ewe = p.ctx.access<HDATA04D>();
    ewe->clear();
    ewe.rec().SUBGRPNUM = subGroup;
    ewe.rec().ANIMNUMB = p.animal.ANIMNUMB;
    if (ewe->fetch(HDBGE::SUBGRPANIMNUMBK) != 0) return false;
    // The ewe's row is written before the group is recounted, so that the recount takes in the new
    // result.
    ewe.rec().OESNUMB = p.row.OESNUMB;
    ewe.rec().PREGSTATUS = status;
    ewe.rec().MULTPROG = progeny;
    if (const int rc = ewe->tryUpdate(); rc != 0)
        halt(p.ctx, 35, rc, "HDATA04D", "Unable to Update Breeding Group Nominated Ewe Record (" + identity + ")");
    // A savepoint inside the posting's scope: the recount stands or falls with it.
    common::UpdBreedingGroupRecords(p.ctx, p.animal.BRDGNUMB);
    return true;
}

// Codes 1 to 6 mean pregnant with that many expected progeny, 0 not pregnant and 9 to be checked
// again; 7, 8 and anything above 9 are refused. The mating, the animal and the group's ewe row are
// then written in that order, all within the caller's scope.
void postDiagnosis(Posting& p, const ReaderOperators& ops, const PostingStamp& stamp, ReaderPosting& result)
{
    checkBirth(p, "PDE Date");
    const std::uint8_t code = p.row.MULTPROG;
    const bool pregnant = code >= 1 && code <= 6;
    const bool recheck = code == 9;
    if (!pregnant && !recheck && code != 0)
        p.reject("Invalid Pregnancy Result/Expected Progeny ( " + number(code) + ")");
    // Read even when an earlier check has failed, so the row also shows what is wrong with its
    // mating. Nothing is written until the test that follows.
    const std::optional<Mating> mating = readAssociatedMating(p);
    if (p.failed || !mating) return;

    auto m = p.ctx.access<ADREP02A>();
    ADOES::Record& r = m.rec();
    const Date pd = p.row.EVALDATE;
    r.PDDATE = pd;
    // A recheck counts as not pregnant here and is told apart by RECHECK. Code 9 therefore gives
    // PDRESULT 0 with RECHECK 1, and code 2 gives PDRESULT 1 with MULTPROG 2.
    r.PDRESULT = pregnant ? 1 : 0;
    r.PDHOPRNUMB = ops.inspector;
    r.NOSERVICES = mating->services;
    if (pregnant) {
        r.DAYSCIC = mating->daysInLamb;
        r.MULTPROG = code;
    }
    if (recheck) r.RECHECK = 1;
    r.PDUSERNAME = assignString(stamp.login, 12);
    r.PDUSERDATE = stamp.today;
    r.PDUSERTIME = stamp.clock;
    // The row's attention code picks which of the three numbered diagnosis slots is filled as
    // well. Any other code leaves the slots as they were and fills just the general fields above.
    const std::string slot(clip(p.row.ATTCODE));
    if (slot == "1PD") r.PDDATE1 = pd, r.PDRESULT1 = r.PDRESULT;
    if (slot == "2PD") r.PDDATE2 = pd, r.PDRESULT2 = r.PDRESULT;
    if (slot == "3PD") r.PDDATE3 = pd, r.PDRESULT3 = r.PDRESULT;
    if (const int rc = m->tryUpdate(); rc != 0) halt(p.ctx, pregnant ? 29 : 31, rc, "ADREP02A", "Unable to Update Mating Record");

    // The animal is fetched again for the update because p.animal is a copy holding just the
    // fields the checks use.
    auto a = p.ctx.access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = p.animal.ANIMNUMB;
    int rc = a->fetch(ADAMD::ANIMNUMBK);
    if (rc == 0) {
        a.rec().PREGSTATUS = pregnant ? 1 : 0;
        // Counted from the mating, not from the diagnosis: with an average gestation of 150 days,
        // a mating on 1 March gives 29 July. Without a pregnancy the expected date is emptied.
        a.rec().EXPCALFDATE = pregnant ? mating->date.addDays(p.params.AVGGESTATION) : Date();
        rc = a->tryUpdate();
    }
    if (rc != 0) halt(p.ctx, pregnant ? 30 : 32, rc, "ADATA01A", "Unable to Update Animal Record");

    // Group number 0 means the ewe is in no breeding group. The group's status has three values
    // where the animal's has two: 1 pregnant, 2 recheck, 3 not pregnant. A ewe missing from her
    // group adds a warning, and the diagnosis stays posted.
    if (p.animal.BRDGNUMB != 0 &&
        !nominatedEwe(p, pregnant ? 1 : recheck ? 2 : 3, pregnant ? code : 0))
        result.warnings.push_back("Unable to Read Breeding Group Nominated Ewe Record (" +
                                  std::string(clip(p.animal.IDENNUMB)) + ")");
    // Set in addition to the category's own posted mark, which the loop sets; the weight and score
    // routines leave it alone. It reaches the table with the loop's update of the row.
    p.row.POSTED = 1;
}

// The first lactation has a length of its own; every other number, 0 included, takes the mature
// length.
std::uint16_t lactationLength(const HDHBT::Record& params, std::uint16_t lactation)
{
    return lactation == 1 ? params.LACTLEN_1ST : params.LACTLEN_MAT;
}

// Judges the lamb's age by its dam's lactation, so the parameters come from the dam's flock and
// breed, which can differ from the lamb's own in p.params.
void checkWeanedLamb(Posting& p)
{
    const common::ParentIdentities parents = common::parentIdentities(p.ctx, p.animal.ANIMNUMB);
    if (parents.dam.empty()) {
        p.reject("Unable to Obtain Information of the Biological Dam for this Animal");
        return;
    }
    std::uint32_t dam = 0;
    std::uint16_t flock = 0, lactation = 0;
    std::string breed;
    const std::string damIdentity = common::GetExtBiologicalDamInformation(p.ctx, p.animal.ANIMNUMB, &dam, &flock,
                                                                           nullptr, nullptr, &breed, &lactation);
    auto params = p.ctx.access<HDHBRB99>();
    params->clear();
    params.rec().HRDNUMB = flock;
    params.rec().BRDCODE = breed;
    if (params->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0) {
        p.reject("Unable to Read Flock/Breed Parameters Record for the Biological Dam (" + damIdentity + ")");
        return;
    }
    const long length = lactationLength(params.rec(), lactation);
    const long age = p.row.EVALDATE - p.animal.BRTDATE;
    // The limit itself is allowed. With a length of 100 days and a variance of 14, ages 86 to 114
    // pass and 115 is refused.
    if (std::labs(std::labs(age) - length) > params.rec().MAXWEANVAR)
        p.reject("The Age of the Lamb (" + number(age) + " Days) is not within " + number(params.rec().MAXWEANVAR) +
                 " Days of the Recommended Lactation Length (" + number(length) + ") on the Measuring Day");
}

// Measures from the ewe's last lambing to the reading, using her own flock and breed parameters.
// The two early returns matter: without a current lactation there is no length to compare.
void checkWeanedEwe(Posting& p)
{
    if (p.animal.LACTNUMB == 0) {
        p.reject("This Animal has not Lambed, the \"Wean Weight (Ewe)\" Category cannot be used to Add a Weigh Record");
        return;
    }
    if (p.animal.LACTSTATUS == 0) {
        p.reject("The Ewe is not Lactating, the \"Wean Weight (Ewe)\" Category cannot be used to Add a Weigh Record");
        return;
    }
    const long length = lactationLength(p.params, p.animal.LACTNUMB);
    const long days = p.row.EVALDATE - p.animal.LASTCALFDATE;
    if (std::labs(days - length) > p.params.MAXWEANVAR)
        p.reject("The Lactation Length of the Ewe (" + number(days) + " Days) is not within " +
                 number(p.params.MAXWEANVAR) + " Days of the Recommended Lactation Length (" + number(length) +
                 ") on the Measuring Day");
}

// Rules for each kind of weighing: 1 at birth, 2 at lambing, 3 a lamb's weaning, 4 a ewe's
// weaning, 5 at mating. The caller passes only types 1 to 5.
void checkWeighType(Posting& p)
{
    const std::uint8_t type = p.row.WGHTYPE;
    const Date date = p.row.EVALDATE;
    // GENDER is a reference into the system codes, so it is looked up first and the code it stands
    // for is compared with "001". A refusal here does not skip the checks below, so a male may
    // collect a second message.
    if ((type == 2 || type == 4 || type == 5) && clip(common::GetExtSystemCodeData(p.ctx, p.animal.GENDER)) != "001")
        p.reject("The Weigh Type (" + number(type) + ") used can Only be used with Female Animals");
    if (type == 1 && date != p.animal.BRTDATE)
        p.reject("The Measurement Date (" + messageDate(date) + ") is not the same as the Birth Date (" +
                 messageDate(p.animal.BRTDATE) + ") to Add a \"Birth Weight\" Record");
    if (type == 2) {
        // The lambing must be on the very day of the weighing; a day's difference is refused.
        auto l = p.ctx.access<ADCALF99>();
        l->clear();
        l.rec().ANIMNUMB = p.animal.ANIMNUMB;
        l.rec().CALFDATE = date;
        if (l->fetch(ADREPZ::ANIMNUMBCALFDATEK) != 0)
            p.reject("There is not an Associated Lambing Record for the Measuring Date (" + messageDate(date) +
                     ") to Add a \"Lambing Weight\" Record");
    }
    if (type == 3) checkWeanedLamb(p);
    if (type == 4) checkWeanedEwe(p);
    if (type == 5) {
        auto m = p.ctx.access<ADOEST99>();
        m->clear();
        m.rec().ANIMNUMB = p.animal.ANIMNUMB;
        // The mating is sought within the animal's present lactation, so one on the same date
        // under another lactation number does not count.
        m.rec().LACTNUMB = p.animal.LACTNUMB;
        m.rec().MATDATE = date;
        if (m->fetch(ADOESZ::ANIMLACTNUMBMATDATEK) != 0)
            p.reject("There is not an Associated Mating Record for the Measuring Date to Add a \"Mating Weight\" Record");
    }
}

// Runs every check that applies, then adds the weighing. Type 0 is accepted as a weighing of no
// special kind and skips checkWeighType.
void postWeight(Posting& p, const ReaderOperators& ops, const PostingStamp& stamp)
{
    checkBirth(p, "Measuring Date");
    // A blank or zero mass is no weighing: it would read as the animal weighing nothing.
    if (p.row.WEIGHT.isZero() || p.row.WEIGHT.isNegative()) p.reject("No Mass was Supplied for this Animal");
    const std::uint8_t type = p.row.WGHTYPE;
    if (type > 5) p.reject("The Weight Type/Category is Invalid ( " + number(type) + ".0)");
    auto last = p.ctx.access<ADWGHT99>();
    last->clear();
    last.rec().ANIMNUMB = p.animal.ANIMNUMB;
    // The first row in this key's order is taken as the animal's latest weighing, so weights have
    // to arrive in date order: after one of 10 June, another of 10 June is refused and 11 June
    // passes. An animal with no weighing passes.
    last->setRange(ADAWSZ::ANIMNUMBMEASDATEDK, 1);
    if (last->next() == 0 && last.rec().MEASDATE >= p.row.EVALDATE)
        p.reject("There is Already a Weight (" + messageDate(last.rec().MEASDATE) + ") on/or after the new Date (" +
                 messageDate(p.row.EVALDATE) + ")");
    if (type >= 1 && type <= 5) checkWeighType(p);
    if (p.failed) return;

    auto w = p.ctx.access<ADGRW01A>();
    w->clear();
    ADAWS::Record& r = w.rec();
    r.ANIMNUMB = p.animal.ANIMNUMB;
    r.MEASDATE = p.row.EVALDATE;
    r.WEIGHT = p.row.WEIGHT;
    r.WGHTYPE = type;
    // Both gains are worked out before the insert, while the newest weighing on file is still the
    // previous one.
    r.ADG = common::CALCADG(p.ctx, p.animal.ANIMNUMB, p.row.WEIGHT, p.row.EVALDATE);
    r.ADA = common::CalcADA(p.ctx, p.animal.ANIMNUMB, p.animal.LACTNUMB, p.animal.GENDER, p.animal.BRTDATE,
                            p.row.WEIGHT, p.row.EVALDATE);
    r.HOPRNUMB = ops.weigher;
    r.USERNAME = assignString(stamp.login, 12);
    r.USERDATE = stamp.today;
    r.USERTIME = stamp.clock;
    if (const int rc = w->insert(); rc != 0) halt(p.ctx, 41, rc, "ADGRW01A", "Unable to Add Animal Mass Record");
    // A ewe's weaning weight also ends her lactation. Since animals are read afresh for each row,
    // another such weight for her later in the same run is refused by checkWeanedEwe.
    if (type == 4)
        reproduction::updateEwe(p.ctx, p.animal.ANIMNUMB, kPostingProc, 42, [](ADAMD::Record& a) {
            a.LACTSTATUS = 0;
            a.PROJDRYDATE = Date();
        });
}

// The course shared by the three kinds of score: check the date and range, refuse a date on or
// before the latest score, then add the record. What differs comes in as arguments: the date field
// as a member pointer, the texts, and `fill` for the score and stamp.
template <class Alias, class Record>
void postScore(Posting& p, KeyId latestKey, Date Record::*dateField, const std::string& score, bool inRange,
               std::string_view rangeText, std::string_view alreadyText, const std::function<void(Record&)>& fill,
               std::uint16_t addStep, std::string_view table, std::string_view addFailure)
{
    checkBirth(p, "Measuring Date");
    if (!inRange) p.reject(std::string(rangeText) + score + ")");
    auto latest = p.ctx.access<Alias>();
    latest->clear();
    latest.rec().ANIMNUMB = p.animal.ANIMNUMB;
    latest->setRange(latestKey, 1);
    if (latest->next() == 0 && latest.rec().*dateField >= p.row.EVALDATE)
        p.reject(std::string(alreadyText) + messageDate(latest.rec().*dateField) + ") on/or after the new Date (" +
                 messageDate(p.row.EVALDATE) + ")");
    if (p.failed) return;
    auto added = p.ctx.access<Alias>();
    // Cleared so that nothing of the latest score read above carries over into the new record.
    added->clear();
    added.rec().ANIMNUMB = p.animal.ANIMNUMB;
    added.rec().*dateField = p.row.EVALDATE;
    fill(added.rec());
    if (const int rc = added->insert(); rc != 0) halt(p.ctx, addStep, rc, table, std::string(addFailure));
}

void postScores(Posting& p, const ReaderOperators& ops, const PostingStamp& stamp)
{
    // Generic because the three record types are unrelated but name these fields alike; only the
    // scorer differs.
    const auto stamped = [&](auto& r, std::uint16_t scorer) {
        r.HOPRNUMB = scorer;
        r.USERNAME = assignString(stamp.login, 12);
        r.USERDATE = stamp.today;
        r.USERTIME = stamp.clock;
    };
    if (p.category == ReaderCategory::Condition) {
        const Decimal score = p.row.CONDSCORE;
        // The range is tested on the score as it stands, and that value is stored; rounding to one
        // decimal is for the message alone.
        const bool inRange = score >= Decimal::fromInt(1) && score <= Decimal::fromInt(5);
        postScore<ADCDSC99, ADACS::Record>(
            p, ADACSZ::ANIMNUMBEVALDATEDK, &ADACS::Record::EVALDATE, score.rounded(1).toString(), inRange,
            "The Body Condition Score is out of Range ( ", "There is Already a Body Condition Score (",
            [&](ADACS::Record& r) { r.CONDSCORE = score, stamped(r, ops.conditionScorer); }, 47, "ADGRW03A",
            "Unable to Add Body Condition Score Record");
    } else if (p.category == ReaderCategory::Famacha) {
        const std::uint8_t score = p.row.FAMACHA;
        postScore<ADGRW08AZ, ADAFS::Record>(
            p, ADAFSZ::ANIMNUMBEVALDATEDK, &ADAFS::Record::EVALDATE, number(score), score >= 1 && score <= 5,
            "The Famacha Score is out of Range ( ", "There is Already a Famacha Score (",
            [&](ADAFS::Record& r) { r.FAMACHA = score, stamped(r, ops.famachaScorer); }, 52, "ADGRW08A",
            "Unable to Add Famacha Score Record");
    } else {
        const std::uint8_t score = p.row.DAGSCORE;
        postScore<ADGRW09AZ, ADDAG::Record>(
            p, ADDAGZ::ANIMNUMBEVALDATEDK, &ADDAG::Record::EVALDATE, number(score), score >= 1 && score <= 5,
            "The DAG Score is out of Range ( ", "There is Already a DAG Score (",
            [&](ADDAG::Record& r) { r.DAGSCORE = score, stamped(r, ops.dagScorer); }, 57, "ADGRW09A",
            "Unable to Add DAG Score Record");
    }
}

}  // namespace

// Works on the row's buffer only, so the caller has to write the row. Clearing the selected mark
// takes the row out of the next posting until it is selected again.
void recordRejection(WRK2::Record& row, ReaderCategory category, const std::string& message)
{
    const ReaderMarks m = readerMarks(category);
    std::string memo(clip(row.Rejections));
    memo = memo.empty() ? message : memo + "\r\n" + message;
    // Messages of all categories share this memo, one to a line, cut at 1000 characters; what no
    // longer fits is dropped from the end.
    row.Rejections = memo.substr(0, 1000);
    row.*m.selected = 0;
    row.*m.posted = 0;
    // The mark holds the category's own number rather than a plain 1.
    row.*m.error = static_cast<std::uint8_t>(category);
}

// Gives each mark twice, as a record member for reading and setting it and as a field identifier
// for the walk's field list. Both halves must name the same three fields in the order selected,
// posted, error.
ReaderMarks readerMarks(ReaderCategory c)
{
    using R = WRK2::Record;
    switch (c) {
    case ReaderCategory::Pregnancy:
        return {&R::PDE_SELECT, &R::PDE_POSTED, &R::PDEWARNERR, WRK2::PDE_SELECT, WRK2::PDE_POSTED, WRK2::PDEWARNERR};
    case ReaderCategory::Weight:
        return {&R::WGH_SELECT, &R::WGH_POSTED, &R::WGHWARNERR, WRK2::WGH_SELECT, WRK2::WGH_POSTED, WRK2::WGHWARNERR};
    case ReaderCategory::Condition:
        return {&R::BCS_SELECT, &R::BCS_POSTED, &R::BCSWARNERR, WRK2::BCS_SELECT, WRK2::BCS_POSTED, WRK2::BCSWARNERR};
    case ReaderCategory::Famacha:
        return {&R::FAM_SELECT, &R::FAM_POSTED, &R::FAMWARNERR, WRK2::FAM_SELECT, WRK2::FAM_POSTED, WRK2::FAMWARNERR};
    case ReaderCategory::Dag: break;
    }
    return {&R::DAG_SELECT, &R::DAG_POSTED, &R::DAGWARNERR, WRK2::DAG_SELECT, WRK2::DAG_POSTED, WRK2::DAGWARNERR};
}

// Counts along the same key the posting walks. A selected row already marked posted is included,
// and the posting reports progress for such rows too, so this total suits a progress display.
std::uint32_t countReaderSelected(DataContext& ctx, ReaderCategory category)
{
    const Flags f = flagsOf(category);
    return static_cast<std::uint32_t>(common::rowidsOrHalt(ctx.access<WRK02TAB>().manager(), f.key.index,
                                                           {std::int64_t{1}}, kPostingProc, 1,
                                                           "Unable to Read Work Table record")
                                          .size());
}

// Returns the numbers posted and refused, with any warnings. The run is committed once, after the
// last row, so its postings stand or fall together; refusals are part of what is committed.
ReaderPosting postReaderCategory(DataContext& ctx, ReaderCategory category, const ReaderOperators& operators,
                                 const PostingStamp& stamp, const std::function<void(std::uint32_t)>& progress)
{
    ReaderPosting result;
    const Flags f = flagsOf(category);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kPostingProc, f.firstStep, f.tables);
    // The selected rows in one walk of their own, along the flag the posting
    // clears: each row is read once, with what the posting reads and writes
    // of it, and leaves the flag's range behind the walk as it is written.
    TableManager walk(ctx, WRK02TAB::decl());
    // The walk's own buffer, refilled by each next(). Marks and messages set through `row` are
    // what walk.tryUpdate() writes.
    WRK2::Record& row = *static_cast<WRK2::Record*>(walk.record());
    // A check that needs another field of the work row must have it added here, since the walk
    // reads just what is listed.
    walk.walkReads({WRK2::ANIMNUMB, WRK2::ATTCODE, WRK2::CONDSCORE, WRK2::DAGSCORE, WRK2::EVALDATE, WRK2::FAMACHA,
                    WRK2::MULTPROG, WRK2::OESNUMB, WRK2::POSTED, WRK2::Rejections, WRK2::WEIGHT, WRK2::WGHTYPE,
                    f.marks.postedField, f.marks.errorField});
    walk.clear();
    // Set before the walk starts, because the buffer's value is what fixes the range to selected
    // rows.
    row.*f.marks.selected = 1;
    walk.walkForUpdate(f.key, 1);
    std::uint32_t seen = 0;
    // The animals in a buffer of the posting's own, read in what the checks
    // and records of every category take of them; each flock/breed's
    // parameters read once.
    TableManager animals(ctx, ADATA01A::decl());
    animals.readsOnly({ADAMD::ANIMNUMB, ADAMD::BRDCODE, ADAMD::BRDGNUMB, ADAMD::BRTDATE, ADAMD::GENDER, ADAMD::HRDNUMB,
                       ADAMD::IDENNUMB, ADAMD::LACTNUMB, ADAMD::LACTSTATUS, ADAMD::LASTCALFDATE});
    ADAMD::Record animal;
    // Keyed by flock number and trimmed breed code: 300 animals of one flock and breed cost one
    // parameter read.
    std::map<std::pair<std::uint16_t, std::string>, HDHBT::Record> flocks;
    for (;;) {
        if (const int rc = walk.next(); rc != 0) {
            // Running out of rows is the normal end; any other code is a failure and halts.
            if (rc != ErrorCode::NoRecord) halt(ctx, f.rowStep, rc, "WRKTAB02", "Unable to Update Work Table Record");
            break;
        }
        if (progress) progress(++seen);
        // Keeps a row that is selected but already posted from being posted twice; it is left as
        // it is and enters neither count.
        if (row.*f.marks.posted == 1) continue;
        animals.clear();
        static_cast<ADAMD::Record*>(animals.record())->ANIMNUMB = row.ANIMNUMB;
        if (const int rc = animals.fetch(ADAMD::ANIMNUMBK); rc != 0)
            halt(ctx, f.firstStep + 1, rc, "ADATA01A", "Unable to Read Animal Record");
        animals.copyReadTo(&animal);
        auto known = flocks.find({animal.HRDNUMB, std::string(clip(animal.BRDCODE))});
        if (known == flocks.end()) {
            auto params = ctx.access<HDATA01B>();
            params->clear();
            params.rec().HRDNUMB = animal.HRDNUMB;
            params.rec().BRDCODE = animal.BRDCODE;
            if (const int rc = params->fetch(HDHBT::FLKNUMBBRDCODEK); rc != 0)
                halt(ctx, f.firstStep + 2, rc, "HDATA01B", "Unable to Read Herd/Breed Parameter Record");
            // The parameters are copied into the map, as the table buffer is reused for the next
            // flock. Later insertions do not move a map's entries, so the reference Posting takes
            // stays good.
            known = flocks.emplace(std::pair{animal.HRDNUMB, std::string(clip(animal.BRDCODE))}, params.rec()).first;
        }
        Posting p{ctx, row, category, animal, known->second};

        if (category == ReaderCategory::Pregnancy) {
            // Taken before the checks, so a refused row's date counts too; the value left at the
            // end is that of the last row walked.
            result.lastDiagnosisDate = row.EVALDATE;
            postDiagnosis(p, operators, stamp, result);
        } else if (category == ReaderCategory::Weight) {
            postWeight(p, operators, stamp);
        } else {
            postScores(p, operators, stamp);
        }
        if (!p.failed) {
            // The row's messages are those of its other categories, refused
            // before (a refused category is never selected again): they stay
            // beside the marks they explain.
            row.*f.marks.posted = 1;
            row.*f.marks.selected = 0;
            row.*f.marks.error = 0;
            ++result.posted;
        } else {
            ++result.rejected;
        }
        // Written for refused rows as well: this is how their messages and error mark reach the
        // table.
        if (const int rc = walk.tryUpdate(); rc != 0)
            halt(ctx, f.rowStep, rc, "WRKTAB02", "Unable to Update Work Table Record");
    }
    common::commitOrHalt(scope, ctx, kPostingProc, f.firstStep, f.tables);
    return result;
}

}  // namespace vlk::readerfiles
