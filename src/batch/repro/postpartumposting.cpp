#include "batch/repro/postpartumposting.h"

#include <set>
#include <iterator>
#include <utility>
#include <vector>

#include "batch/repro/pdresultsposting.h"
#include "batch/repro/pdtreatments.h"
#include "batch/frame/batchframework.h"
#include "batch/frame/reprobatch.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB08.h"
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

constexpr ExaminationSteps PostPartumSteps{PostPartumProcedure, 47, 48, 49, 50, 58, 51, 52};

void writeOrHalt(DataContext& ctx, int rc, std::string_view table, std::uint16_t step, std::string_view message)
{
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, PostPartumProcedure, step, 1, rc, table, common::readErrorText(ctx, rc),
                                   message);
}

PostPartumField missingField(DataContext& ctx, const PostPartumParticulars& p)
{
    if (p.activity == 0) return PostPartumField::Activity;
    if (p.examiner == 0) return PostPartumField::Examiner;
    if (p.treatTime.isNull() && ctx.access<WRKTAB08>()->recordCount() > 0) return PostPartumField::TreatmentTime;
    if (p.nextVetDate.isNull()) return PostPartumField::NextVetDate;
    return PostPartumField::None;
}

// The marked rows' rowids alone: each row is read whole in its turn.
std::vector<std::int64_t> selectedRows(DataContext& ctx)
{
    return common::rowidsOrHalt(ctx.access<WRK02TAB>().manager(), WRK2Z::SELECTEDK.index, {std::int64_t{1}},
                                PostPartumProcedure, 53, "Unable to Update Work Table record");
}

std::optional<std::string> refusal(const WRK2::Record& row)
{
    const std::string_view result = clip(row.PPRESULT);
    if (result != "C" && !asksRecheck(result))
        return std::string("The Post Partum Examination Result Code (\"C\", \"R\", \"1\", \"2\", \"3\" or \"4\") was not "
                           "Supplied");
    if (clip(row.EXAMTYPE).empty()) return std::string("The Post Partum Examination Type was not Supplied");
    return recheckRefusal(row);
}

}  // namespace

RightsList postPartumRights()
{
    return RightsList{std::string(PostPartumProcedure), paddedControlList({"Access", PostEntry}), RefusedControl::Hide,
                      KitEntries{"", "", "", ""}};
}

namespace {

// The pass alone: every marked row with a result and not yet posted, in
// one write scope with the vet visits. `step` is taken once a row walked
// inside the scope, where what it throws leaves nothing of it.
PostPartumPosting postPartumPass(DataContext& ctx, const PostPartumParticulars& p, std::string_view login,
                                 const std::function<void()>& step)
{
    PostPartumPosting done;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, PostPartumProcedure, 40, PostPartumTables);
        std::set<std::pair<std::uint16_t, std::string>> stamped;
        const ExaminationParticulars exam{p.examDate, p.activity, p.fupType, p.fupDate,
                                          p.examiner, p.treatDate, p.treatTime, p.treater};
        // The marked rows in one walk of their own: each row is read once,
        // and its change compared with it as the walk read it. A row posted
        // is unmarked and leaves the range behind the walk.
        TableManager w(ctx, WRKTAB02::decl());
        WRK2::Record& row = *static_cast<WRK2::Record*>(w.record());
        std::vector<ReadField> reads(std::begin(ExaminationFields), std::end(ExaminationFields));
        reads.insert(reads.end(), {WRK2::ANIMNUMB, WRK2::POSTED, WRK2::Rejections});
        w.walkReads(reads);
        w.clear();
        row.SELECTED = 1;
        w.walkForUpdate(WRK2::SELECTEDK, 1);
        // Every health activity, examination and treatment of the pass is
        // added by postExamination: their numbers count on through the pass.
        ExaminationNumbers numbers;
        // The ewes in a buffer of the pass's own, read in what the flock's
        // stamp and the examination's records take of them.
        TableManager ewes(ctx, ADATA01A::decl());
        ewes.readsOnly({ADAMD::ANIMNUMB, ADAMD::LACTNUMB, ADAMD::HRDNUMB, ADAMD::BRDCODE});
        ADAMD::Record ewe;
        for (;;) {
            if (const int rc = w.next(); rc != 0) {
                if (rc != ErrorCode::NoRecord)
                    common::haltOnFailedRead(w, PostPartumProcedure, 53, rc, "Unable to Update Work Table record");
                break;
            }
            step();
            if (row.POSTED == 1 || clip(row.PPRESULT).empty()) continue;
            // A refused row keeps what was captured on it, with its reason.
            const auto refuse = [&](std::string_view reason) {
                row.POSTED = 2;
                row.Rejections = std::string(reason);
                writeOrHalt(ctx, w.update(), "WRKTAB02", 41, "Unable to Update Work Table record");
                ++done.rejected;
            };
            if (const auto reason = refusal(row)) {
                refuse(*reason);
                continue;
            }
            ewes.clear();
            static_cast<ADAMD::Record*>(ewes.record())->ANIMNUMB = row.ANIMNUMB;
            if (!readRowAnimal(ewes, ADAMD::ANIMNUMBK, PostPartumProcedure, 43)) {
                refuse(RecordDeletedText);
                continue;
            }
            ewes.copyReadTo(&ewe);
            if (const auto gone = treatmentLinesRefusal(ctx, ewe.ANIMNUMB, PostPartumProcedure, 43)) {
                refuse(*gone);
                continue;
            }
            if (stamped.emplace(ewe.HRDNUMB, std::string(clip(ewe.BRDCODE))).second) {
                auto b = ctx.access<HDATA01B>();
                b->clear();
                b.rec().HRDNUMB = ewe.HRDNUMB;
                b.rec().BRDCODE = ewe.BRDCODE;
                common::fetchOrHalt(b.manager(), HDHBT::FLKNUMBBRDCODEK, PostPartumProcedure, 46,
                                    "Unable to Read Flock/Breed Parameter record:" + std::to_string(ewe.HRDNUMB) +
                                        " - " + std::string(clip(ewe.BRDCODE)));
                b.rec().LASTVETDATE = p.examDate;
                b.rec().NEXTVETDATE = p.nextVetDate;
                writeOrHalt(ctx, b->update(), "HDATA01B", 45, "Unable to Update Flock/Breed Parameter record");
            }
            postExamination(ctx, exam, ewe, row, ExaminationKind::PostPartum, PostPartumSteps, login, &numbers);
            row.POSTED = 1;
            row.SELECTED = 0;
            row.Rejections.clear();
            writeOrHalt(ctx, w.update(), "WRKTAB02", 42, "Unable to Update Work Table record");
            ++done.posted;
        }
        keepVetVisits(ctx, p.examDate, done.rejected == 0, p.nextVetDate, {PostPartumProcedure, 54, 55, 56});
        common::commitOrHalt(scope, ctx, PostPartumProcedure, 40, PostPartumTables);
    }
    return done;
}

}  // namespace

PostPartumPosting PostPPEResults(DataContext& ctx, AccessControl& access, PostPartumParticulars& p, bool silent,
                                 std::string_view login, const PassRunner& run)
{
    PostPartumPosting out;
    UserPort& port = ctx.errors().port();
    if (!requireEntry(access, port, postPartumRights(), PostEntry)) {
        out.refused = true;
        return out;
    }
    if ((out.missing = missingField(ctx, p)) != PostPartumField::None) {
        if (silent)
            reproduction::tellWarning(port, "There is Compulsory Fields that were not Completed!\r\rConsequently, the "
                                            "Post Partum Results were NOT Posted!");
        return out;
    }
    if (selectedRows(ctx).empty()) {
        if (!silent) reproduction::tellWarning(port, "You did not Mark any Animals either as Clean or for Recheck");
        return out;
    }
    if (!silent && !reproduction::askWarning(port,
                                             "Are you Satisfied that you Record all the\rPost Partum Results as well as "
                                             "any Treatments\rfor the Animals that were marked for Recheck?",
                                             Icon::Exclamation))
        return out;

    // Every question asked on the caller's thread: the pass alone goes to
    // the worker, and the batch's flags follow only a pass that ran whole.
    if (!runCountedPass(ctx, run, out, [&](DataContext& worker, const std::function<void()>& step) {
            return postPartumPass(worker, p, login, step);
        }))
        return out;
    p.analysisDue = true;
    if (out.rejected == 0)
        p.unposted = false;
    else if (silent)
        reproduction::tellWarning(port, "There is " + std::to_string(out.rejected) +
                                            " Post Partum Records with Faults in them!\r\rConsequently, these Post "
                                            "Partum Results were NOT Posted!");
    return out;
}

}  // namespace vlk::batch
