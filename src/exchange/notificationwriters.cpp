#include "exchange/notificationwriters.h"

#include <vector>

#include "batch/batchframework.h"
#include "common/animal/tattoo.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/registry/registryencode.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "exchange/registrylines.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"

namespace vlk::exchange {

using namespace dict;

namespace {

std::string registryBreed(DataContext& ctx, std::string_view procedure, std::string_view breed)
{
    auto b = ctx.access<GDATA01A>();
    b.rec().BRDCODE = std::string(clip(breed));
    common::fetchOrHalt(b.manager(), GDBRD::BRDCODEK, procedure, 14,
                        "Unable to Read Breed Code (" + std::string(clip(breed)) + ") record");
    return b.rec().ICARBRDCODE;
}

std::string registrationOf(DataContext& ctx, std::string_view procedure, std::uint32_t animal)
{
    auto a = ctx.access<ADATA01A>();
    a.rec().ANIMNUMB = animal;
    common::fetchOrHalt(a.manager(), ADAMD::ANIMNUMBK, procedure, 20, "Unable to Read Parent's Master Animal record");
    return a.rec().REGNUMB;
}

RegisteredLamb registeredLamb(DataContext& ctx, std::string_view procedure, const ADREP::Record& l,
                              const ExportRun& run)
{
    RegisteredLamb lamb;
    lamb.member = run.member;
    lamb.registryBreed = registryBreed(ctx, procedure, clip(l.BRDCODE).empty() ? l.DAMBRDCODE : l.BRDCODE);
    lamb.mark = l.PROGHDM;
    lamb.yearLetters = l.PROGYEAR;
    lamb.sequence = l.PROGSEQNUMB;
    lamb.lambDate = l.CALFDATE;
    lamb.genderLetter = common::EncodeRegisAuthorityGENC(ctx, l.GENDER);
    lamb.impregnationCode = common::GetExtSystemCodeData(ctx, l.IMPREGNATION);
    lamb.lambsBorn = l.PROGBORN;
    lamb.birthStatusCode = common::GetExtSystemCodeData(ctx, l.BRTSTATUS);
    lamb.hasGeneticDam = l.GDAMNUMB != 0;
    if (lamb.hasGeneticDam) lamb.damRegistration = registrationOf(ctx, procedure, l.GDAMNUMB);
    lamb.hasSire = l.SIRENUMB != 0;
    if (lamb.hasSire) lamb.sireRegistration = registrationOf(ctx, procedure, l.SIRENUMB);
    lamb.birthMass = l.BRTMASS.toDouble();
    lamb.birthMassDate = l.BRTWMEASDATE;
    lamb.notification = l.BNOTNUMB;
    return lamb;
}

Cancellation cancellation(DataContext& ctx, const ADAMD::Record& a, const ADHIS::Record& h, const WRK2::Record& row,
                          const ExportRun& run, bool commercial)
{
    Cancellation c;
    c.breed = a.BRDCODE;
    c.member = run.member;
    c.fileSequence = run.sequence;
    c.history = h.HISNUMB;
    c.registration = a.REGNUMB;
    c.genderCode = a.GENDER ? common::GetExtSystemCodeData(ctx, a.GENDER) : std::string();
    const bool storedTattoo = a.IDNMETHOD && common::GetExtSystemCodeData(ctx, a.IDNMETHOD) == "001"
                              && !clip(a.TATNUMB).empty();
    c.tattoo = storedTattoo ? common::ReconTattooNumber(ctx, a.HRDNUMB, a.BRDCODE, a.SEQNOHRD, a.SEQNUMB, a.YEAR,
                                                        a.HDM, a.TATNUMB, a.BRTDATE)
                            : common::BuildTattooNumber(ctx, a.HRDNUMB, a.BRDCODE, a.SEQNOHRD, a.SEQNUMB, a.YEAR,
                                                        a.HDM, a.IDENNUMB, a.BRTDATE, a.ANIMNUMB);
    c.identity = a.IDENNUMB;
    c.date = h.TRNDATE;
    c.registryReason = row.SYSCODE01;
    c.commercial = commercial;
    return c;
}

// The pass every writer shares: `line` builds a row's line (or refuses it) and
// `mark` marks its source record transmitted.
struct Writer {
    std::string procedure;
    std::string kind;
    std::string tables;
    std::size_t width;
    std::function<Built(DataContext&, WRK2::Record&)> line;
    std::function<void(DataContext&)> mark;
};

WriterOutcome write(DataContext& ctx, const ExportRun& run, const Writer& w)
{
    WriterOutcome outcome;
    std::vector<std::string> lines;
    batch::PostingPass pass;
    pass.procedure = w.procedure;
    pass.tables = w.tables;
    pass.walk = batch::PassWalk::KindAndIdentity;
    pass.kind = w.kind;
    pass.skip = batch::MemberSkip::PostedAndRefused;
    pass.progress = run.progress;
    pass.check = [&](DataContext& c, WRK2::Record& row) {
        Built built = w.line(c, row);
        if (!built.ok()) return std::vector<std::string>{built.refusal};
        lines.push_back(std::move(built.text));
        return std::vector<std::string>{};
    };
    pass.write = [&](DataContext& c, WRK2::Record& row) {
        w.mark(c);
        row.BNOTFLAG = "T";
        row.PRODDATE = run.today;
    };
    pass.beforeCommit = [&](DataContext&) {
        return lines.empty() || writeRegistryFile(run.file, lines, w.width, outcome.fileError);
    };
    const batch::PassOutcome done = batch::runPostingPass(ctx, pass);
    if (!done.rolledBack) outcome.written = done.posted;
    return outcome;
}

WriterOutcome writeCancellations(DataContext& ctx, const ExportRun& run, bool commercial)
{
    const std::string procedure = commercial ? "ExportGradeCancelNotifications" : "ExportVozeCancelNotifications";
    auto h = ctx.access<ADHIS01A>();
    auto a = ctx.access<ADATA01A>();
    Writer w{procedure, "CNT", "ADHIS01A,WRKTAB02", kCancellationLineWidth,
             [&](DataContext& c, WRK2::Record& row) {
                 const std::string iden(clip(row.IDENNUMB));
                 h.rec().HISNUMB = row.INTNUMB;
                 common::fetchOrHalt(h.manager(), ADHIS::HISNUMBK, procedure, 2,
                                     "Unable to Read History Record for: " + iden);
                 a.rec().ANIMNUMB = h.rec().ANIMNUMB;
                 common::fetchOrHalt(a.manager(), ADAMD::ANIMNUMBK, procedure, 3,
                                     "Unable to Read Master Animal Record for: " + iden);
                 return cancellationLine(cancellation(c, a.rec(), h.rec(), row, run, commercial));
             },
             [&](DataContext& c) {
                 h.rec().CNOTFLAG = "T";
                 h.rec().CNOTDATE = run.today;
                 if (const int rc = h->tryUpdate(); rc != 0)
                     common::GLOBALERRORHANDLER(c, procedure, 5, 1, rc, "ADHIS01A", ErrorManager::lastError().text,
                                                "Unable to Update History record");
             }};
    return write(ctx, run, w);
}

}  // namespace

WriterOutcome ExportVozeLambNotifications(DataContext& ctx, const ExportRun& run)
{
    const std::string procedure = "ExportVozeLambNotifications";
    auto l = ctx.access<ADREP01A>();
    Writer w{procedure, "LNT", "ADREP01A,ADHIS01A,WRKTAB02", kLambLineWidth,
             [&](DataContext& c, WRK2::Record& row) {
                 l.rec().BNOTNUMB = row.INTNUMB;
                 common::fetchOrHalt(l.manager(), ADREP::BNOTNUMBK, procedure, 2, "Unable to Read Lambing Record");
                 if (isEmbryoTransfer(common::GetExtSystemCodeData(c, l.rec().IMPREGNATION)))
                     return Built{{}, std::string(kEmbryoTransferRefusal)};
                 const ADREP::Record lambing = l.rec();
                 return registeredLambLine(registeredLamb(c, procedure, lambing, run), run.today);
             },
             [&](DataContext& c) {
                 l.rec().BNOTFLAG = "T";
                 l.rec().BNOTDATE = run.today;
                 if (const int rc = l->tryUpdate(); rc != 0)
                     common::GLOBALERRORHANDLER(c, procedure, 6, 1, rc, "ADREP01A", ErrorManager::lastError().text,
                                                "Unable to Update Reproduction Record");
             }};
    return write(ctx, run, w);
}

WriterOutcome ExportVozeCancelNotifications(DataContext& ctx, const ExportRun& run)
{
    return writeCancellations(ctx, run, false);
}

WriterOutcome ExportGradeCancelNotifications(DataContext& ctx, const ExportRun& run)
{
    return writeCancellations(ctx, run, true);
}

}  // namespace vlk::exchange
