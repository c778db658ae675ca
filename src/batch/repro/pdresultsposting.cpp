#include "batch/repro/pdresultsposting.h"

#include <map>
#include <optional>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "batch/repro/pdtreatments.h"
#include "batch/frame/batchframework.h"
#include "common/animal/ewestatus.h"
#include "common/animal/grouphistory.h"
#include "common/animal/reprocounters.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER11A.h"
#include "dictionary/generated/HDATA04D.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/WRKTAB08.h"
#include "health/healthrecords.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr ExaminationSteps PDExamSteps{PDProcedure, 81, 82, 83, 84, 96, 85, 86};

void writeOrHalt(DataContext& ctx, int rc, std::string_view table, std::uint16_t step, std::string_view message)
{
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, PDProcedure, step, 1, rc, table, common::readErrorText(ctx, rc), message);
}

void warn(DataContext& ctx, std::string_view text)
{
    reproduction::tellWarning(ctx.errors().port(), text);
}

PDField missingField(DataContext& ctx, const PDParticulars& p)
{
    if (p.pdDate.isNull()) return PDField::PdDate;
    if (p.treatTime.isNull()
        && common::countOrHalt(ctx.access<WRKTAB08>().manager(), PDProcedure, 97, "Unable to Read Work Table record") > 0)
        return PDField::TreatmentTime;
    // Without it the schedule would get a visit on no day at all.
    if (p.nextVetDate.isNull()) return PDField::NextVetDate;
    return PDField::None;
}

// The rows marked with any result: every row but the unmarked ones, counted
// by their rowids.
std::uint32_t markedRows(DataContext& ctx)
{
    auto w = ctx.access<WRK02TAB>();
    // Rows that cannot be counted are no rows unmarked: the posting ends with why.
    constexpr std::string_view unread = "Unable to Read Work Table record";
    const std::int64_t rows = common::countOrHalt(w.manager(), PDProcedure, 98, unread);
    const auto unmarked = w->rowidsWhere(WRK2Z::SELECTEDK.index, {std::int64_t{Unmarked}});
    if (!unmarked) common::haltOnFailedRead(w.manager(), PDProcedure, 98, ErrorCode::DataError, unread);
    return static_cast<std::uint32_t>(rows - static_cast<std::int64_t>(unmarked->size()));
}

// What a pass reads of each ewe's lactation: the impregnation codes its
// services are counted by, each read once, and its rows in the dates and
// codes the refusal and the count take of them, in a buffer of its own.
struct LactationReads {
    explicit LactationReads(DataContext& ctx) : codes(ctx), rows(ctx, ADOEST99::decl()), ctx_(ctx)
    {
        rows.readsOnly({ADOES::PDDATE, ADOES::MATDATE, ADOES::IMPREGNATION});
    }
    // A mating's impregnation or heat code as `codeOf` gives it ("" where
    // none is stored), each number read once a pass: the pass writes no codes.
    const std::string& codeOf(std::uint16_t number)
    {
        auto it = known_.find(number);
        if (it == known_.end()) it = known_.emplace(number, reproduction::codeOf(ctx_, number)).first;
        return it->second;
    }
    common::EventCodes codes;
    TableManager rows;

private:
    DataContext& ctx_;
    std::unordered_map<std::uint16_t, std::string> known_;
};

// The heat a pregnancy counts from, with the impregnation it came of.
struct Conception {
    Date heat;
    std::string code;
    std::uint32_t embryo = 0;
};
Conception conceptionOf(DataContext& ctx, const ADOES::Record& mating, const ADAMD::Record& ewe,
                        LactationReads& lactation)
{
    const auto of = [&](const ADOES::Record& r) {
        Conception c{r.OESDATE, lactation.codeOf(r.IMPREGNATION), 0};
        if (c.code == "004") c.embryo = r.EMBNUMB;
        return c;
    };
    if (!mating.MATDATE.isNull()) return of(mating);
    auto r = ctx.access<ADOEST99>();
    r->clear();
    r.rec().ANIMNUMB = ewe.ANIMNUMB;
    r.rec().LACTNUMB = ewe.LACTNUMB;
    r->setRange(ADOESZ::ANIMLACTNUMBMATDATETIME2DK, 2);
    if (r->next() == 0) return of(r.rec());
    return {};
}

void registerEntry(DataContext& ctx, const PDParticulars& p, const WRK2::Record& row, std::uint8_t status,
                   std::uint8_t progeny, std::uint16_t step)
{
    if (p.gathering != "B") return;
    auto n = ctx.access<HDATA04D>();
    n->clear();
    n.rec().SUBGRPNUM = row.SUBGRPNUM;
    n.rec().ANIMNUMB = row.ANIMNUMB;
    if (n->fetch(HDBGE::SUBGRPANIMNUMBK) != 0) return;
    n.rec().PREGSTATUS = status;
    n.rec().MULTPROG = progeny;
    writeOrHalt(ctx, n->update(), "HDATA04D", step, "Unable to Update Nominated Ewe Record");
}

// The diagnosis into the PD slot of the examination the row is.
void diagnosisSlot(ADOES::Record& m, WRK2::Record& row, Date pdDate, std::uint8_t result)
{
    const std::string_view code = clip(row.ATTCODE);
    if (code == "1PD") {
        m.PDDATE1 = pdDate;
        m.PDRESULT1 = result;
        row.SEQNUMB = 1;
    } else if (code == "2PD") {
        m.PDDATE2 = pdDate;
        m.PDRESULT2 = result;
        row.SEQNUMB = 2;
    } else if (code == "3PD") {
        m.PDDATE3 = pdDate;
        m.PDRESULT3 = result;
        row.SEQNUMB = 3;
    }
}


void diagnosis(ADOES::Record& m, const WRK2::Record& row, const ADAMD::Record& ewe, const PDParticulars& p,
               std::uint8_t result, LactationReads& lactation)
{
    m.PDDATE = p.pdDate;
    m.PDRESULT = result;
    m.PDHOPRNUMB = p.examiner;
    m.NOSERVICES =
        static_cast<std::uint16_t>(common::GETNUMBERSERVICES(lactation.rows, ewe.ANIMNUMB, ewe.LACTNUMB, p.pdDate,
                                                             &lactation.codes));
    m.DAYSCIC = result != 0 ? row.DAYSINLAMB : 0;
    m.MULTPROG = row.MULTPROG;
    m.RECHECK = 0;
    m.PDRemarks = row.Remarks;
}

std::string groupCode(DataContext& ctx, bool production, std::uint32_t number)
{
    if (production) {
        auto g = ctx.access<HDGRTP99>();
        g->clear();
        g.rec().GROUPNUMB = number;
        return g->fetch(HDPGTZ::GROUPNUMBK) == 0 ? g.rec().GROUPCODE : std::string();
    }
    auto g = ctx.access<HDGRTF99>();
    g->clear();
    g.rec().GROUPNUMB = number;
    return g->fetch(HDFGTZ::GROUPNUMBK) == 0 ? g.rec().GROUPCODE : std::string();
}

// `eweRowid`: where the ewe was read, so that her buffer is written unless
// something moved it.
void postPregnant(DataContext& ctx, const PDParticulars& p, WRK2::Record& row, const ADAMD::Record& ewe,
                  TableManager& ewes, std::int64_t eweRowid, const HDHBT::Record& params, TableManager& mating,
                  bool moves, std::string_view login, LactationReads& lactation)
{
    ADOES::Record& m = *static_cast<ADOES::Record*>(mating.record());
    const Conception c = conceptionOf(ctx, m, ewe, lactation);
    const bool feeds = p.applyFeedingDefault && ewe.LACTNUMB == 0 && ewe.FEEDNUMB != params.PHFGNUMB;
    const Time now = Time::now();
    if (moves) {
        row.PGNUMB = params.PHPGNUMB;
        row.PRODDATE = params.PHPGNUMB != 0 ? p.pdDate : Date();
        if (params.PHPGNUMB == 0)
            row.PRODGROUP.clear();
        else if (const std::string code = groupCode(ctx, true, params.PHPGNUMB); !code.empty())
            row.PRODGROUP = code;
    }
    if (feeds) {
        row.FGNUMB = params.PHFGNUMB;
        row.FEEDDATE = params.PHFGNUMB != 0 ? p.pdDate : Date();
        if (params.PHFGNUMB == 0)
            row.FEEDGROUP.clear();
        else if (const std::string code = groupCode(ctx, false, params.PHFGNUMB); !code.empty())
            row.FEEDGROUP = code;
    }
    reproduction::updateEwe(ewes, ewe.ANIMNUMB, eweRowid, PDProcedure, 72, [&](ADAMD::Record& e) {
        e.PREGSTATUS = 1;
        if (!c.heat.isNull()) e.EXPCALFDATE = c.heat.addDays(params.AVGGESTATION);
        if (moves) {
            e.PRODNUMB = params.PHPGNUMB;
            e.PGDATE = params.PHPGNUMB != 0 ? p.pdDate : Date();
        }
        if (feeds) {
            e.FEEDNUMB = params.PHFGNUMB;
            e.FGDATE = params.PHFGNUMB != 0 ? p.pdDate : Date();
        }
    });
    if (moves && params.PHPGNUMB != 0) {
        auto h = ctx.access<ADATA01E>();
        h->clear();
        h.rec().ANIMNUMB = ewe.ANIMNUMB;
        h.rec().LACTNUMB = ewe.LACTNUMB;
        h.rec().PRODNUMB = params.PHPGNUMB;
        h.rec().PGDATE = p.pdDate;
        h.rec().PGTIME = now;
        writeOrHalt(ctx, h->insert(), "ADATA01E", 73, "Unable to Add Production Group Change History Record");
    }
    diagnosis(m, row, ewe, p, 1, lactation);
    diagnosisSlot(m, row, p.pdDate, 1);
    health::stamp(m.PDUSERNAME, m.PDUSERDATE, m.PDUSERTIME, login);
    writeOrHalt(ctx, mating.update(), "ADREP02A", 74, "Unable to Update Reproduction record");
    registerEntry(ctx, p, row, 1, row.MULTPROG, 75);
    if (c.code == "004" && c.embryo != 0) common::CNTPOSITIVECONCEPTIONS(ctx, m.OESNUMB);
    if (reproduction::codeIn(c.code, {"003", "004", "006"})) {
        auto s = ctx.access<ADCSS01A>();
        s->clear();
        s.rec().ANIMNUMB = m.SIRENUMB;
        if (m.SIRENUMB != 0 && s->fetch(ADSSH::ANIMNUMBK) == 0) {
            if (c.code == "004")
                ++s.rec().POSCONET;
            else
                ++s.rec().POSCONAI;
            writeOrHalt(ctx, s->update(), "ADCSS01A", 76, "Unable to Update Semen Stock record");
        }
    }
}

// A heat "003" of a ewe found open is taken as a resorption or as the end of
// an early pregnancy by the days since her previous heat.
void recodeHeat(DataContext& ctx, ADOES::Record& m, const HDHBT::Record& params, LactationReads& lactation)
{
    if (lactation.codeOf(m.OESCODE) != "003") return;
    const std::uint16_t recoded =
        reproduction::codeNumberOf(ctx, "OESC", m.OESINTER < params.RESGESTATION ? "004" : "005");
    if (recoded != 0) m.OESCODE = recoded;
}

void postOpen(DataContext& ctx, const PDParticulars& p, WRK2::Record& row, const ADAMD::Record& ewe,
              TableManager& ewes, std::int64_t eweRowid, const HDHBT::Record& params, TableManager& mating,
              bool recheck, std::string_view login, ExaminationNumbers& numbers, LactationReads& lactation)
{
    ADOES::Record& m = *static_cast<ADOES::Record*>(mating.record());
    reproduction::updateEwe(ewes, ewe.ANIMNUMB, eweRowid, PDProcedure, recheck ? 87 : 77, reproduction::clearPregnancy);
    diagnosis(m, row, ewe, p, 0, lactation);
    health::stamp(m.PDUSERNAME, m.PDUSERDATE, m.PDUSERTIME, login);
    if (recheck) {
        m.RECHECK = 1;
        writeOrHalt(ctx, mating.update(), "ADREP02A", 88, "Unable to Update Reproduction");
        registerEntry(ctx, p, row, 2, 0, 89);
        return;
    }
    diagnosisSlot(m, row, p.pdDate, 0);
    recodeHeat(ctx, m, params, lactation);
    writeOrHalt(ctx, mating.update(), "ADREP02A", 79, "Unable to Update Reproduction record");
    registerEntry(ctx, p, row, 3, 0, 80);
    const ExaminationParticulars exam{p.pdDate, p.activity, p.fupType, p.fupDate,
                                      p.examiner, p.treatDate, p.treatTime, p.treater};
    postExamination(ctx, exam, ewe, row, ExaminationKind::Ovary, PDExamSteps, login, &numbers);
}

// Why the row cannot be posted, before anything of it is written; nullopt
// when it can.
std::optional<std::string> refusal(DataContext& ctx, const PDParticulars& p, const WRK2::Record& row,
                                   const ADAMD::Record& ewe, const HDHBT::Record& params, LactationReads& lactation,
                                   bool& moves)
{
    if (const auto latest = reproduction::newestDiagnosis(lactation.rows, ewe.ANIMNUMB, ewe.LACTNUMB);
        latest && latest->PDDATE >= p.pdDate)
        return "A PD of " + reproduction::messageDate(latest->PDDATE) +
               " is Recorded for this Lactation: the PD Date must be after it";
    if (row.SELECTED == NotPregnant && !clip(row.EXAMTYPE).empty())
        if (auto recheck = recheckRefusal(row)) return recheck;
    if (row.SELECTED == NotPregnant)
        if (auto gone = treatmentLinesRefusal(ctx, ewe.ANIMNUMB, PDProcedure, 69)) return gone;
    moves = row.SELECTED == Pregnant && p.applyProductionDefault && ewe.LACTNUMB == 0 &&
            ewe.PRODNUMB != params.PHPGNUMB;
    if (!moves || ewe.PRODNUMB == 0) return std::nullopt;
    if (const Date changed = common::GetLastPGChangeDate(ctx, ewe.ANIMNUMB); changed > p.pdDate)
        return "The Production Group was Changed on " + reproduction::messageDate(changed) +
               ", after the PD Date: the Ewe cannot move to the Pregnant Theave Group";
    return std::nullopt;
}

}  // namespace

void keepVetVisits(DataContext& ctx, Date visited, bool tookPlace, Date next, const VetVisitSteps& steps)
{
    auto v = ctx.access<GUSER11A>();
    const auto within = [&](Date around) -> bool {
        v->clear();
        v.rec().SCHVETDATE = around.addDays(-7);
        v->setPosition(GUVET::SCHVETDATEK);
        return v->next() == 0 && v.rec().SCHVETDATE <= around.addDays(7);
    };
    const auto fail = [&](int rc, std::uint16_t step, std::string_view message) {
        if (rc != 0)
            common::GLOBALERRORHANDLER(ctx, steps.procedure, step, 1, rc, "GUSER11A", common::readErrorText(ctx, rc),
                                       message);
    };
    if (tookPlace && within(visited)) {
        v.rec().ACTVETDATE = visited;
        fail(v->update(), steps.actual, "Unable to Update VET Visit Dates Table record");
    }
    if (within(next)) {
        if (v.rec().SCHVETDATE == next) return;
        fail(v->remove(), steps.remove, "Unable to Delete VET Visit Dates Table record");
    }
    // A visit already on that very day, beyond the nearer one just moved,
    // stands for the next visit as it is.
    v->clear();
    v.rec().SCHVETDATE = next;
    if (v->fetch(GUVET::SCHVETDATEK) == 0) return;
    v->clear();
    v.rec().SCHVETDATE = next;
    fail(v->insert(), steps.add, "Unable to Add VET Visit Dates Table record");
}

RightsList pdResultsRights()
{
    return RightsList{std::string(PDProcedure), paddedControlList({"Access", PostEntry}), RefusedControl::Hide,
                      KitEntries{"", "", "", ""}};
}

namespace {

// The pass alone: every marked row not yet posted, in one write scope with
// the vet visits, then the breeding groups recounted. `step` is taken once
// a row walked inside the scope, where what it throws leaves nothing of it.
PDPosting pdResultsPass(DataContext& ctx, const PDParticulars& p, std::string_view login,
                        const std::function<void()>& step)
{
    PDPosting done;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, PDProcedure, 64, PDTables);
        // Every row along the marks' key in one walk of its own: the marked
        // rows not yet posted are posted, each read once and its change
        // compared with it as the walk read it (the posting leaves the mark
        // as it is).
        TableManager w(ctx, WRKTAB02::decl());
        WRK2::Record& row = *static_cast<WRK2::Record*>(w.record());
        // The examination's and what the diagnosis reads and writes of the row.
        std::vector<ReadField> reads(std::begin(ExaminationFields), std::end(ExaminationFields));
        reads.insert(reads.end(), {WRK2::ANIMNUMB, WRK2::ATTCODE, WRK2::DAYSINLAMB, WRK2::FEEDDATE, WRK2::FEEDGROUP,
                                   WRK2::FGNUMB, WRK2::MULTPROG, WRK2::OESNUMB, WRK2::PDDATE, WRK2::PGNUMB,
                                   WRK2::POSTED, WRK2::PRODDATE, WRK2::PRODGROUP, WRK2::Rejections, WRK2::SEQNUMB,
                                   WRK2::SUBGRPNUM});
        w.walkReads(reads);
        w.clear();
        w.walkForUpdate(WRK2::SELECTEDK, 0);
        // Each flock's parameters, read and stamped with the visit once.
        std::map<std::pair<std::uint16_t, std::string>, HDHBT::Record> flocks;
        // Every health activity, examination and treatment of the pass is
        // added by postExamination: their numbers count on through the pass.
        ExaminationNumbers numbers;
        LactationReads lactation(ctx);
        // The ewes and their matings in buffers of the pass's own, read in
        // what the checks, the diagnosis and its writes take of them.
        TableManager ewes(ctx, ADATA01A::decl());
        ewes.readsOnly({ADAMD::ANIMNUMB, ADAMD::LACTNUMB, ADAMD::HRDNUMB, ADAMD::BRDCODE, ADAMD::PRODNUMB,
                        ADAMD::PGDATE, ADAMD::FEEDNUMB, ADAMD::FGDATE, ADAMD::PREGSTATUS, ADAMD::EXPCALFDATE,
                        ADAMD::PROJDRYDATE});
        TableManager matings(ctx, ADREP02A::decl());
        matings.readsOnly({ADOES::OESNUMB, ADOES::SIRENUMB, ADOES::MATDATE, ADOES::OESDATE, ADOES::OESCODE,
                           ADOES::OESINTER, ADOES::IMPREGNATION, ADOES::EMBNUMB, ADOES::PDDATE, ADOES::PDRESULT,
                           ADOES::PDHOPRNUMB, ADOES::NOSERVICES, ADOES::DAYSCIC, ADOES::MULTPROG, ADOES::RECHECK,
                           ADOES::PDRemarks, ADOES::PDDATE1, ADOES::PDRESULT1, ADOES::PDDATE2, ADOES::PDRESULT2,
                           ADOES::PDDATE3, ADOES::PDRESULT3, ADOES::PDUSERNAME, ADOES::PDUSERDATE,
                           ADOES::PDUSERTIME});
        ADAMD::Record ewe;
        for (;;) {
            if (const int rc = w.next(); rc != 0) {
                if (rc != ErrorCode::NoRecord)
                    common::haltOnFailedRead(w, PDProcedure, 90, rc, "Unable to Update Work Table record");
                break;
            }
            // Every row walked steps the bar, marked or not.
            step();
            if (row.SELECTED == Unmarked || row.POSTED != 0) continue;
            // A refused row keeps what was captured on it, with its reason.
            const auto refuse = [&](std::string_view reason) {
                row.POSTED = 2;
                row.Rejections = std::string(reason);
                writeOrHalt(ctx, w.update(), "WRKTAB02", 70, "Unable to Update Work Table record");
                ++done.rejected;
            };
            ewes.clear();
            static_cast<ADAMD::Record*>(ewes.record())->ANIMNUMB = row.ANIMNUMB;
            if (!readRowAnimal(ewes, ADAMD::ANIMNUMBK, PDProcedure, 65)) {
                refuse(RecordDeletedText);
                continue;
            }
            ewes.copyReadTo(&ewe);
            const std::int64_t eweRowid = ewes.currentRowid();
            auto known = flocks.find({ewe.HRDNUMB, std::string(clip(ewe.BRDCODE))});
            if (known == flocks.end()) {
                auto b = ctx.access<HDATA01B>();
                b->clear();
                b.rec().HRDNUMB = ewe.HRDNUMB;
                b.rec().BRDCODE = ewe.BRDCODE;
                common::fetchOrHalt(b.manager(), HDHBT::FLKNUMBBRDCODEK, PDProcedure, 66,
                                    "Unable to Read Flock/Breed Parameter record");
                b.rec().LASTVETDATE = p.pdDate;
                b.rec().NEXTVETDATE = p.nextVetDate;
                writeOrHalt(ctx, b->update(), "HDATA01B", 68, "Unable to Update Flock/Breed Parameter record");
                known = flocks.emplace(std::pair{ewe.HRDNUMB, std::string(clip(ewe.BRDCODE))}, b.rec()).first;
            }
            const HDHBT::Record& params = known->second;
            matings.clear();
            static_cast<ADOES::Record*>(matings.record())->OESNUMB = row.OESNUMB;
            common::fetchOrHalt(matings, ADOES::OESNUMBK, PDProcedure, 69, "Unable to Read Mating record");

            bool moves = false;
            if (const auto reason = refusal(ctx, p, row, ewe, params, lactation, moves)) {
                refuse(*reason);
                continue;
            }
            if (row.SELECTED == Pregnant)
                postPregnant(ctx, p, row, ewe, ewes, eweRowid, params, matings, moves, login, lactation);
            else
                postOpen(ctx, p, row, ewe, ewes, eweRowid, params, matings, row.SELECTED == Recheck, login, numbers,
                         lactation);
            row.POSTED = 1;
            row.Rejections.clear();
            row.PDDATE = p.pdDate;
            writeOrHalt(ctx, w.update(), "WRKTAB02", 90, "Unable to Update Work Table record");
            ++done.posted;
        }
        keepVetVisits(ctx, p.pdDate, done.rejected == 0, p.nextVetDate, {PDProcedure, 91, 92, 93});
        common::commitOrHalt(scope, ctx, PDProcedure, 64, PDTables);
    }
    if (p.gathering == "B")
        for (const BGrpRow& g : p.groups) common::UpdBreedingGroupRecords(ctx, g.GROUPNUMB);
    return done;
}

}  // namespace

PDPosting PostPDResults(DataContext& ctx, AccessControl& access, PDParticulars& p, bool silent,
                        std::string_view login, const PassRunner& run)
{
    PDPosting out;
    if (!requireEntry(access, ctx.errors().port(), pdResultsRights(), PostEntry)) {
        out.refused = true;
        return out;
    }
    if ((out.missing = missingField(ctx, p)) != PDField::None) {
        if (silent)
            warn(ctx, "There is Compulsory Fields that were not Completed!\r\r     Consequently, the PD Results was "
                      "NOT Posted!");
        return out;
    }
    if (markedRows(ctx) == 0) {
        if (!silent) warn(ctx, "You did not select any Animals");
        return out;
    }
    if (!silent && !reproduction::askWarning(ctx.errors().port(),
                                             "Are you satisfied that you have selected the animals that should\rbe "
                                             "Confirmed Pregnant, Not Pregnant and/or Re-Checked correctly...\r",
                                             Icon::Exclamation))
        return out;

    // Every question asked on the caller's thread: the pass alone goes to
    // the worker, and the batch's flags follow only a pass that ran whole.
    if (!runCountedPass(ctx, run, out, [&](DataContext& worker, const std::function<void()>& step) {
            return pdResultsPass(worker, p, login, step);
        }))
        return out;
    p.analysisDue = true;
    if (out.rejected == 0)
        p.unposted = false;
    else if (silent)
        warn(ctx, "There is " + std::to_string(out.rejected) +
                      " PD Records with Faults in them!\r\rConsequently, these PD Results were NOT Posted!");
    return out;
}

}  // namespace vlk::batch
