/*
 * Builds the fixed-width lines of the lamb and cancellation notification files and marks the
 * records they came from as sent. Four small entry points choose between registered and commercial
 * flocks and hand over to a lamb or a cancellation writer. That writer supplies two callbacks, one
 * turning a work row into a line or a refusal, the other updating the source record. A shared
 * posting pass calls them over the rows and commits the file in its step before the commit. The
 * callbacks share open table handles, so the record read while building a line must still be
 * current when it is marked.
 */
#include "exchange/notificationwriters.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "batch/frame/batchframework.h"
#include "common/animal/tattoo.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/registry/registryencode.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01C.h"
#include "exchange/registrylines.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"

namespace vlk::exchange {

using namespace dict;

namespace {

// Gives the breed's code as the registry knows it, from ICARBRDCODE of the breed table. The key is
// trimmed first, and a breed that cannot be read goes to fetchOrHalt instead of yielding an empty
// code.
std::string registryBreed(DataContext& ctx, std::string_view procedure, std::string_view breed)
{
    auto b = ctx.access<GDATA01A>();
    b.rec().BRDCODE = std::string(clip(breed));
    common::fetchOrHalt(b.manager(), GDBRD::BRDCODEK, procedure, 14,
                        "Unable to Read Breed Code (" + std::string(clip(breed)) + ") record");
    return b.rec().ICARBRDCODE;
}

// Callers test the animal number for zero first: zero means no such parent, and looking it up here
// would end in the halt for an unreadable record.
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
    // A lamb without a breed of its own is reported under its dam's breed.
    lamb.registryBreed = registryBreed(ctx, procedure, clip(l.BRDCODE).empty() ? l.DAMBRDCODE : l.BRDCODE);
    lamb.mark = l.PROGHDM;
    lamb.yearLetters = l.PROGYEAR;
    lamb.sequence = l.PROGSEQNUMB;
    lamb.lambDate = l.CALFDATE;
    lamb.genderLetter = common::EncodeRegisAuthorityGENC(ctx, l.GENDER);
    lamb.impregnationCode = common::GetExtSystemCodeData(ctx, l.IMPREGNATION);
    lamb.lambsBorn = l.PROGBORN;
    lamb.birthStatusCode = common::GetExtSystemCodeData(ctx, l.BRTSTATUS);
    // The flag is kept apart from the number, so a line can tell an absent parent from one whose
    // registration number is blank.
    lamb.hasGeneticDam = l.GDAMNUMB != 0;
    if (lamb.hasGeneticDam) lamb.damRegistration = registrationOf(ctx, procedure, l.GDAMNUMB);
    lamb.hasSire = l.SIRENUMB != 0;
    if (lamb.hasSire) lamb.sireRegistration = registrationOf(ctx, procedure, l.SIRENUMB);
    lamb.birthMass = l.BRTMASS.toDouble();
    lamb.birthMassDate = l.BRTWMEASDATE;
    lamb.notification = l.BNOTNUMB;
    return lamb;
}

// The flock's prefix or suffix in force on the lambing date.
std::string flockMarkOn(DataContext& ctx, std::string_view procedure, std::uint32_t membership, Date date)
{
    // The walk goes through the membership's records in index order and lets a later one overrule
    // an earlier one, so it depends on the index returning them by activation date.
    auto m = ctx.access<HDATA01C>();
    std::string mark;
    for (const std::int64_t rowid : common::rowidsOrHalt(m.manager(), HDHPS::BRDNUMBACTDATEK.index,
                                                         {std::int64_t{membership}}, procedure, 5,
                                                         "Unable to Read Flock Prefix/Suffix record")) {
        // Records that cannot be fetched, or that start after the lambing date, leave the mark
        // found so far untouched.
        if (m->fetchRowid(rowid) != 0 || date < m.rec().ACTDATE) continue;
        // The end date itself still counts as in force. A record that ended earlier clears the
        // mark instead of keeping an older one: with one record for 2001 to 2005 and another from
        // 2010, a lambing in 2008 gets an empty mark.
        const bool current = m.rec().ENDDATE.isNull() || !(m.rec().ENDDATE < date);
        mark = current ? std::string(clip(upperAscii(std::string_view(m.rec().PRESUFFIX).substr(
                             0, std::min<std::size_t>(m.rec().PRESUFFIX.size(), 18)))))
                       : std::string();
    }
    return mark;
}

// Expects a copy of the lambing, not the live table buffer, because the litter-mate search below
// reads other lambings through the same table. Fields that later calls take as input are filled
// first, so the order of the steps matters.
CommercialLamb commercialLamb(DataContext& ctx, std::string_view procedure, const ADREP::Record& l,
                              const ExportRun& run)
{
    CommercialLamb lamb;
    lamb.member = run.member;
    lamb.fileSequence = run.sequence;
    lamb.notification = l.BNOTNUMB;
    // This is the animal of the lambing record, which may differ from the genetic dam. Its status
    // and breed go into the registration class below, while the registration number there is the
    // genetic dam's. It is copied out because the parents are read from the same table afterwards.
    ADAMD::Record dam;
    {
        auto d = ctx.access<ADATA01A>();
        d.rec().ANIMNUMB = l.ANIMNUMB;
        common::fetchOrHalt(d.manager(), ADAMD::ANIMNUMBK, procedure, 3, "Unable to Read Master Aninal Record");
        dam = d.rec();
    }
    // A zero code means not filled in and gives an empty text without a lookup.
    const std::string required = l.REQREGSTS ? common::GetExtSystemCodeData(ctx, l.REQREGSTS) : "";
    lamb.impregnationCode = l.IMPREGNATION ? common::GetExtSystemCodeData(ctx, l.IMPREGNATION) : "";
    lamb.hasGeneticDam = l.GDAMNUMB != 0;
    if (lamb.hasGeneticDam) lamb.damRegistration = registrationOf(ctx, procedure, l.GDAMNUMB);
    lamb.hasSire = l.SIRENUMB != 0;
    if (lamb.hasSire) lamb.sireRegistration = registrationOf(ctx, procedure, l.SIRENUMB);
    // A number the registry reads as 0 counts as missing for the registration class.
    const auto present = [](bool has, const std::string& n) {
        return has && registrationField(n, "").text != std::string(10, '0');
    };
    std::string damLetter;
    // Besides returning the class breed, the call fills the species letter, the document type and
    // the dam's letter, so it must come before the status that tests that letter. Missing parents
    // are passed as empty text, though the lamb keeps the numbers as stored.
    lamb.classBreed = common::EncodeRegisAuthorityPDRC(
        ctx, dam.REGSTATUS, present(lamb.hasGeneticDam, lamb.damRegistration) ? lamb.damRegistration : "",
        dam.BRDCODE, present(lamb.hasSire, lamb.sireRegistration) ? lamb.sireRegistration : "",
        &lamb.speciesLetter, &lamb.docType, &damLetter);
    // Both conditions are needed for "R": a dam letter "R" with a required status other than "001"
    // still gives "C".
    lamb.regStatus = damLetter == "R" && required == "001" ? "R" : "C";
    lamb.genderLetter = common::EncodeRegisAuthorityGENC(ctx, l.GENDER);
    // Takes the gender letter set just above, so the two must stay in this order.
    lamb.notForRegistration =
        common::EncodeRegisAuthorityREQC(ctx, l.REQREGSTS, l.PROGHRDNUMB, l.BRDCODE, lamb.genderLetter);
    const std::string lambBreed(clip(l.BRDCODE).empty() ? l.DAMBRDCODE : l.BRDCODE);
    lamb.progenyBreed = registryBreed(ctx, procedure, lambBreed);
    std::string species;
    {
        auto b = ctx.access<GDATA01A>();
        b.rec().BRDCODE = lambBreed;
        // A failed read here only leaves the species empty, since registryBreed has already
        // insisted on the same breed record.
        if (b->fetch(GDBRD::BRDCODEK) == 0) species = b.rec().SPECIECODE;
    }
    // Name, tattoo, identity, identification method, colour and litter-mate gender are filled for
    // "N" alone; for other values they keep their defaults.
    if (clip(lamb.notForRegistration) == "N") {
        std::string name = l.PROGNAME;
        std::string tattoo = l.TATNUMB;
        std::string identity = l.PROGIDEN;
        std::uint32_t number = l.BNOTNUMB;
        bool found = true;
        // Once the lamb has its own animal record, that record's name, tattoo, identity and number
        // replace those of the lambing. Before that, the notification number stands in as the
        // number for building a tattoo.
        if (l.PROGNUMB != 0) {
            auto p = ctx.access<ADATA01A>();
            p.rec().ANIMNUMB = l.PROGNUMB;
            found = p->fetch(ADAMD::ANIMNUMBK) == 0;
            name = p.rec().NAME;
            tattoo = p.rec().TATNUMB;
            identity = p.rec().IDENNUMB;
            number = p.rec().ANIMNUMB;
        }
        // If the lamb's animal record cannot be read, tattoo and name stay unset, but the fields
        // after this block are still filled.
        if (found) {
            lamb.tattoo = !clip(tattoo).empty()
                              ? common::ReconTattooNumber(ctx, l.PROGHRDNUMB, l.BRDCODE, l.PROGSEQNOHRD,
                                                          l.PROGSEQNUMB, l.PROGYEAR, l.PROGHDM, tattoo, l.CALFDATE)
                              : common::BuildTattooNumber(ctx, l.PROGHRDNUMB, l.BRDCODE, l.PROGSEQNOHRD,
                                                          l.PROGSEQNUMB, l.PROGYEAR, l.PROGHDM, identity,
                                                          l.CALFDATE, number);
            // The mark is looked up for the lambing date, not today, so a later change of the
            // flock's prefix or suffix does not affect the name sent.
            lamb.name = nameWithoutMark(name, flockMarkOn(ctx, procedure, run.membership, l.CALFDATE));
        }
        lamb.identity = std::string(trimmed(l.PROGIDEN));
        lamb.idMethod = common::EncodeRegisAuthorityIDMC(ctx, lambBreed, species, l.CALFIDM);
        lamb.colour = common::EncodeRegisAuthorityCOLC(ctx, lambBreed, species, l.COLOUR);
        // Litter-mates are the other lambings of the same dam on the same date. One without a
        // gender still adds an empty entry, so for triplets the list holds two entries whatever
        // their genders.
        std::vector<std::string> mates;
        auto z = ctx.access<ADREP01A>();
        for (const std::int64_t rowid :
             common::rowidsOrHalt(z.manager(), ADREP::ANIMNUMBCALFDATEK.index,
                                  {std::int64_t{l.ANIMNUMB}, std::int64_t{l.CALFDATE.count()}}, procedure, 6,
                                  "Unable to Read Lambing record")) {
            if (z->fetchRowid(rowid) != 0 || z.rec().BNOTNUMB == l.BNOTNUMB) continue;
            mates.push_back(z.rec().GENDER ? common::GetExtSystemCodeData(ctx, z.rec().GENDER) : "");
        }
        lamb.litterMateGender = litterMateGender(mates);
    }
    lamb.lambDate = l.CALFDATE;
    lamb.birthMass = l.BRTMASS.toDouble();
    lamb.birthMassDate = l.BRTWMEASDATE;
    lamb.damMass = l.DAMMASS.toDouble();
    lamb.damMassDate = l.DAMWMEASDATE;
    lamb.lambsBorn = l.PROGBORN;
    lamb.birthStatusCode = l.BRTSTATUS ? common::GetExtSystemCodeData(ctx, l.BRTSTATUS) : "";
    // Not recorded is sent as one space here, unlike the empty text used for the other codes.
    lamb.birthEase = l.DYSTOKIA ? common::EncodeRegisAuthorityDYSC(ctx, l.DYSTOKIA) : " ";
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
    // The stored tattoo is used when the identification method's external code is "001" and the
    // tattoo is not blank; otherwise one is built from the identity and the animal number.
    const bool storedTattoo = a.IDNMETHOD && common::GetExtSystemCodeData(ctx, a.IDNMETHOD) == "001"
                              && !clip(a.TATNUMB).empty();
    c.tattoo = storedTattoo ? common::ReconTattooNumber(ctx, a.HRDNUMB, a.BRDCODE, a.SEQNOHRD, a.SEQNUMB, a.YEAR,
                                                        a.HDM, a.TATNUMB, a.BRTDATE)
                            : common::BuildTattooNumber(ctx, a.HRDNUMB, a.BRDCODE, a.SEQNOHRD, a.SEQNUMB, a.YEAR,
                                                        a.HDM, a.IDENNUMB, a.BRTDATE, a.ANIMNUMB);
    c.identity = a.IDENNUMB;
    c.date = h.TRNDATE;
    // The reason comes from the work row, not from the history record.
    c.registryReason = row.SYSCODE01;
    c.commercial = commercial;
    return c;
}

// A notification another export wrote, or the registry answered, since its
// row was compiled is not sent again: only an outstanding one goes.
std::optional<std::string> noLongerOutstanding(std::string_view state)
{
    // "U" and "R" may go; anything else, a blank state included, is refused. The writers set "T"
    // themselves, so a notification already sent by another run stops here.
    const std::string_view s = clip(state);
    if (s == "U" || s == "R") return std::nullopt;
    return "The Notification was Exported or Answered meanwhile (its State is now " + std::string(s)
           + ")\r\nCompile again to see the Outstanding Transactions";
}

// The pass every writer shares: `line` builds a row's line (or refuses it) and
// `mark` marks its source record transmitted.
struct Writer {
    std::string procedure;
    std::string kind;
    std::string tables;
    std::size_t width;
    // Must leave the source record current in its table handle, because the mark callback updates
    // it without reading it again.
    std::function<Built(DataContext&, WRK2::Record&)> line;
    std::function<void(DataContext&)> mark;
};

WriterOutcome write(DataContext& ctx, const ExportRun& run, const Writer& w)
{
    WriterOutcome outcome;
    RegistryFile file(run.file, w.width);
    batch::PostingPass pass;
    pass.procedure = w.procedure;
    pass.tables = w.tables;
    pass.walk = batch::PassWalk::KindAndIdentity;
    pass.kind = w.kind;
    pass.skip = batch::MemberSkip::PostedAndRefused;
    pass.progress = run.progress;
    pass.step = run.step;
    // An empty list accepts the row. A refused row returns before anything is added to the file.
    pass.check = [&](DataContext& c, WRK2::Record& row) {
        Built built = w.line(c, row);
        if (!built.ok()) return std::vector<std::string>{built.refusal};
        file.add(built.text);
        return std::vector<std::string>{};
    };
    pass.write = [&](DataContext& c, WRK2::Record& row) {
        w.mark(c);
        row.BNOTFLAG = "T";
        row.PRODDATE = run.today;
    };
    // The result of committing the file goes back to the pass, and a failure's text reaches the
    // caller through the outcome.
    pass.beforeCommit = [&](DataContext&) {
        return file.commit(outcome.fileError);
    };
    const batch::PassOutcome done = batch::runPostingPass(ctx, pass);
    // After a rollback no count is taken over, as none of the posted rows stand.
    if (!done.rolledBack) outcome.written = done.posted;
    return outcome;
}

WriterOutcome writeCancellations(DataContext& ctx, const ExportRun& run, bool commercial)
{
    const std::string procedure = commercial ? "ExportGradeCancelNotifications" : "ExportVozeCancelNotifications";
    // Both handles are declared outside the callbacks, which capture them by reference: the
    // history record read for the line is the one marked afterwards.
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
                 if (const auto changed = noLongerOutstanding(h.rec().CNOTFLAG)) return Built{{}, *changed};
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

namespace {

WriterOutcome writeLambs(DataContext& ctx, const ExportRun& run, bool commercial)
{
    const std::string procedure = commercial ? "ExportGradeLambNotifications" : "ExportVozeLambNotifications";
    auto l = ctx.access<ADREP01A>();
    Writer w{procedure, "LNT", "ADREP01A,ADHIS01A,WRKTAB02", kLambLineWidth,
             [&](DataContext& c, WRK2::Record& row) {
                 l.rec().BNOTNUMB = row.INTNUMB;
                 common::fetchOrHalt(l.manager(), ADREP::BNOTNUMBK, procedure, 2, "Unable to Read Lambing Record");
                 if (const auto changed = noLongerOutstanding(l.rec().BNOTFLAG)) return Built{{}, *changed};
                 // Embryo transfers are refused before any line is built, so the lambing stays
                 // unmarked.
                 if (isEmbryoTransfer(common::GetExtSystemCodeData(c, l.rec().IMPREGNATION)))
                     return Built{{}, std::string(kEmbryoTransferRefusal)};
                 // Saved state and copied fields are both kept: the first puts the table back on
                 // this lambing, the second its values. Without them the mark could land on a
                 // litter-mate.
                 const ADREP::Record lambing = l.rec();
                 const TableState at = l->saveState();
                 Built line = commercial ? commercialLambLine(commercialLamb(c, procedure, lambing, run), run.today)
                                         : registeredLambLine(registeredLamb(c, procedure, lambing, run), run.today);
                 // The litter-mates are read through the same table: the lambing is put back for its update.
                 l->restoreState(at);
                 l.rec() = lambing;
                 return line;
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

}  // namespace

// The entry points differ in the notification kind and in the flag for commercial flocks, which
// selects the line layout and the procedure name used in error reports.
WriterOutcome ExportVozeLambNotifications(DataContext& ctx, const ExportRun& run)
{
    return writeLambs(ctx, run, false);
}

WriterOutcome ExportGradeLambNotifications(DataContext& ctx, const ExportRun& run)
{
    return writeLambs(ctx, run, true);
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
