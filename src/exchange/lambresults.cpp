/*
 * Applies the registry's answers to lamb notifications, row by row. importLambResults opens the
 * file and feeds each data row to applyLambRow, which finds the lambing by its reference number
 * and goes on only if that lambing is in state "T". Where the lambing names a lamb with required
 * status "001" or "002", registerResultLamb first updates the lamb's master record, using
 * sectionCode for its section; the lambing is marked "A" after that. Both functions write their
 * reasons into the shared log, and an accepted row may leave entries there too.
 */
#include "exchange/lambresults.h"

#include <cstdio>
#include <vector>

#include "common/animal/animalchecks.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::exchange {

using namespace dict;

namespace {

constexpr std::string_view kLambProcedure = kLambResults;
constexpr std::string_view kLambTables = "ADATA01A,ADREP01A,WRKTAB02";

std::string dayMonthYear(Date d)
{
    // An invalid date leaves the text empty. A valid one is written day first, so 5 March 2024
    // becomes 05/03/2024.
    char text[16] = "";
    if (d.isValid()) std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day(), d.month(), d.year());
    return text;
}

bool crossbred(std::string_view breed)
{
    return equalKeyText(breed, "GXG") || equalKeyText(breed, "SXS");
}

// The registration number the registry gave a lamb, whole and without its
// leading zeros ("0" when blank); empty when it is not a number of at most
// ten digits, which cut to ten would be another animal's number.
std::string registryNumber(std::string_view cell)
{
    const std::string text = leftClipped(cell);
    if (!numericText(text)) return {};
    std::string number = wholeNumber(text);
    return number.size() > 10 ? std::string() : number;
}

bool ownExport(std::string_view batch)
{
    const std::string b = upperAscii(batch);
    // Either sign is enough: the marker word anywhere in the batch, or a D as its twelfth
    // character. The length test has to come first, because b[11] exists only from twelve
    // characters on.
    return b.find(kOwnExportMarker) != std::string::npos || (b.size() >= 12 && b[11] == 'D');
}

// The lamb's master record: its status, section and (to be registered) number.
bool registerResultLamb(DataContext& ctx, const ADREP::Record& l, std::string_view required, const ResultRecord& r,
                  Date today, ImportLog& log)
{
    // Returns false only when the lamb's record cannot be read. The caller then leaves the lambing
    // unaccepted, so the row can be imported again later.
    const std::string lambIdentity(clip(l.PROGIDEN));
    auto lamb = ctx.access<ADATA01A>();
    lamb.rec().ANIMNUMB = l.PROGNUMB;
    if (lamb->fetch(ADAMD::ANIMNUMBK) != 0) {
        log.push_back({lambIdentity, "Unable to Read Lamb's Master Animal record"});
        return false;
    }
    const std::string breed(clip(lamb.rec().BRDCODE));
    // The caller lets through only "001" and "002", so the second choice here serves "002": such a
    // lamb is stored with the "004" status.
    const common::SystemCodeRead status = common::FindSystemCode(ctx, "REGC", "000", required == "001" ? "001" : "004");
    if (!status.found()) common::haltOnFailedRead(ctx, status, kLambProcedure, 6, "Unable to Read Registered Animal System Code record");
    std::string warning;
    const std::string code = sectionCode(breed, required, r[4], warning);
    // A defaulted section is logged but does not stop the row. This is why the number of log
    // entries can exceed the number of rows not accepted.
    if (!warning.empty()) log.push_back({lambIdentity, warning});
    const common::SystemCodeRead section = common::FindSystemCode(ctx, "SECC", breed, code);
    if (!section.found())
        common::haltOnFailedRead(ctx, section, kLambProcedure, 7,
                                 "Unable to Read Section System Code (" + code + ") for Breed:" + breed);
    // Only a lamb required as "001" gets a number; for "002" the stored one is left alone.
    // applyLambRow has already refused a cell for which registryNumber gives nothing, so an
    // existing number is not overwritten with an empty one.
    if (required == "001") lamb.rec().REGNUMB = registryNumber(r[2]);
    lamb.rec().REGSTATUS = status.number;
    lamb.rec().HBSECTION = section.number;
    lamb.rec().USERNAME = GBL.CURRENTLOGIN;
    lamb.rec().USERDATE = today;
    lamb.rec().USERTIME = Time::now();
    if (const int rc = lamb->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kLambProcedure, 8, 1, rc, "ADATA01A", ErrorManager::lastError().text,
                                   "Unable to Update Master Animal Record");
    // Runs after the record is saved and cannot undo it: a result of 0 adds a log entry and the
    // lamb keeps its status and section. Crossbred lambs are not checked.
    if (required == "001" && !crossbred(breed)) {
        std::string message;
        if (common::CheckProgenySection(ctx, l.GDAMNUMB, clip(lamb.rec().IDENNUMB), breed, r[4], message) == 0)
            log.push_back({lambIdentity, message});
    }
    return true;
}

// Applies one row, its entries into `log`; true when the notification was accepted.
bool applyLambRow(DataContext& ctx, const ResultRecord& r, Date today, ImportLog& log)
{
    // Names the row in its log entries. It comes from the file, since at this point no record has
    // been read that could supply an identity.
    const std::string label = leftClipped(r[3]);
    if (!ownExport(r[0])) {
        log.push_back({label, "The Lamb Result was not Originally Exported by Velkora (" + leftClipped(r[0]) + ")"});
        return false;
    }
    const std::string reference = leftClipped(r[1]);
    if (reference.empty() || !numericText(reference)) {
        log.push_back({label, "The Lambing Record Reference is not Numeric (" + reference + ")"});
        return false;
    }
    // The reference is taken whole: one cut to ten digits would name
    // another lambing.
    const std::string digits = wholeNumber(reference);
    // More than ten digits become the largest 64-bit value without being parsed, so that the range
    // test below refuses them. Ten digits can still be too many for the 32-bit key: 4294967295 is
    // looked up, 4294967296 is not.
    const unsigned long long number = digits.size() > 10 ? ~0ull : std::stoull(digits);
    auto l = ctx.access<ADREP01A>();
    l.rec().BNOTNUMB = number > 0xFFFFFFFFull ? 0 : static_cast<std::uint32_t>(number);
    if (number > 0xFFFFFFFFull || l->fetch(ADREP::BNOTNUMBK) != 0) {
        log.push_back({label, "Cannot Locate Lambing Record for the Progeny; Reference No: " + reference});
        return false;
    }
    const ADREP::Record lambing = l.rec();
    std::string dam;
    {
        auto d = ctx.access<ADATA01A>();
        d.rec().ANIMNUMB = lambing.ANIMNUMB;
        if (d->fetch(ADAMD::ANIMNUMBK) != 0) {
            log.push_back({label, "Unable to Read Dam's Master Animal record"});
            return false;
        }
        dam = std::string(clip(d.rec().IDENNUMB));
    }
    const std::string_view state = clip(lambing.BNOTFLAG);
    // An answer is taken only for a lambing that is waiting for one. This also makes a repeated
    // import harmless, as a lambing accepted earlier is logged with its dam, lamb and date and
    // left unchanged.
    if (state != "T") {
        std::string text = std::string(state == "A" ? "The Lambing Transaction was already Accepted; Dam: "
                                                    : "The Lambing record was not Transmitted; Dam: ")
                           + dam;
        if (lambing.PROGNUMB != 0) text += "; Progeny: " + std::string(clip(lambing.PROGIDEN));
        text += "; Lamb Date: " + dayMonthYear(lambing.CALFDATE);
        log.push_back({label, text});
        return false;
    }
    // A lambing recorded without a required status has no lamb to register.
    common::SystemCodeRead required;
    if (lambing.REQREGSTS != 0) {
        required = common::FindSystemCodeNumber(ctx, lambing.REQREGSTS);
        if (!required.found())
            common::haltOnFailedRead(ctx, required, kLambProcedure, 5,
                                     "Unable to Read Required Reg. status System Code record");
    }
    // Tested before registerResultLamb so that a bad number stops the row while both the lamb and
    // the lambing are still untouched.
    if (required.code == "001" && lambing.PROGNUMB != 0 && registryNumber(r[2]).empty()) {
        log.push_back({label, "The Registration Number is not a Number of at most 10 Digits (" + leftClipped(r[2]) + ")"});
        return false;
    }
    if ((required.code == "001" || required.code == "002") && lambing.PROGNUMB != 0
        && !registerResultLamb(ctx, lambing, required.code, r, today, log))
        return false;
    // The lambing is fetched again by its own number, since other reads and possibly the lamb's
    // update have taken place since it was first read. It is marked only now, so "A" is not set
    // for a lamb that could not be read.
    l.rec().BNOTNUMB = lambing.BNOTNUMB;
    if (l->fetch(ADREP::BNOTNUMBK) != 0)
        common::haltOnFailedRead(l.manager(), kLambProcedure, 9, ErrorCode::NoRecord, "Unable to Update Lambing Record");
    l.rec().BNOTFLAG = "A";
    l.rec().USERNAME = GBL.CURRENTLOGIN;
    l.rec().USERDATE = today;
    l.rec().USERTIME = Time::now();
    if (const int rc = l->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kLambProcedure, 9, 1, rc, "ADREP01A", ErrorManager::lastError().text,
                                   "Unable to Update Lambing Record");
    addResultLogRow(ctx, kLambProcedure, "BNR", "Lamb Notification Results", dam, lambing.CALFDATE);
    return true;
}

}  // namespace

std::string sectionCode(std::string_view breed, std::string_view required, std::string_view section,
                        std::string& warning)
{
    // Crossbreds come first and ignore the cell: breed GXG with section "A" gives "999", not
    // "001".
    if (crossbred(breed)) return "999";
    const std::string s = upperAscii(clip(trimmed(section)));
    if (s == "COM") return "091";
    if (s == "SP") return "051";
    if (s == "C") return "021";
    if (s == "B") return "011";
    if (s == "A") return "001";
    // Valid for "002" only. With "001" the same cell falls through to the default "091" with an
    // "Invalid" warning, while a blank or unlisted section gets the "Unknown" one.
    if (s == "80" && required == "002") return "999";
    warning = std::string(s == "80" ? "Invalid Section Code: " : "Unknown Section Code: ") + s
              + " - Default to Commercial Animal";
    return "091";
}

ResultImportOutcome importLambResults(DataContext& ctx, const std::filesystem::path& file, Date today,
                                      WorkerProgress* progress)
{
    ResultImportOutcome outcome;
    // The heading row is looked at before anything else of the file is read.
    // A blank line is a row received, which the own-export check rejects.
    ResultFile records(5, 20, true);
    if (!openResultFile(records, file, [](const ResultRecord& first) {
            return upperAscii(first[1]).find("REFERENCE") != std::string::npos;
        }, progress)) {
        outcome.refusal = records.failed()
                              ? unreadableImportFile(file, records.error())
                              : "The Selected Import File:\r\r" + file.string() + "\r\ris not a Notification Results File";
        return outcome;
    }
    outcome.errors = ImportLog(ctx, kLambProcedure);
    applyInBlocks(ctx, kLambProcedure, kLambTables, records, [&](const ResultRecord& r) {
        // Heading rows are known here by their first cell, whereas the opening test looks at the
        // second. They are skipped before the count and so do not appear as received.
        if (upperAscii(r[0]).find("BATCH") != std::string::npos) return;
        ++outcome.received;
        if (applyLambRow(ctx, r, today, outcome.errors)) ++outcome.accepted;
    }, progress);
    outcome.summary =
        importSummary(outcome.received, "Lambing Records Updated", outcome.accepted, outcome.errors.size());
    return outcome;
}

}  // namespace vlk::exchange
