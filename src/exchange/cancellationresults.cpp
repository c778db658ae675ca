/*
 * Applies the registry's answers to cancellation notifications, moving each matching history
 * record from "T" to "A". importCancellationResults opens the file and hands its records in blocks
 * to a callback, which passes each data row to applyCancellationRow. That function checks the
 * row's numbers, then the animal, its flock and breed, and last its history record, and writes
 * only once all of them agree. A returned log entry means the row was rejected and nothing was
 * changed for it; nullopt counts it as accepted.
 */
#include "exchange/cancellationresults.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::exchange {

using namespace dict;

namespace {

constexpr std::string_view kCancellationProcedure = kCancellationResults;
constexpr std::string_view kCancellationTables = "ADATA01A,ADHIS01A,WRKTAB02";

bool headingRow(const ResultRecord& r)
{
    // Compared in upper case, so the heading is found however it is written. The same test
    // recognises the file on opening and skips heading rows while the rows are applied.
    return upperAscii(r[3]).find("CANCEL") != std::string::npos;
}

std::string clippedCell(std::string_view text)
{
    return std::string(clip(trimmed(text)));
}

bool cancelledStatus(std::string_view code)
{
    // Codes are compared as text with their zeros: "001" matches, "1" does not. An animal without
    // a status arrives here as an empty string and is refused.
    for (std::string_view c : {"001", "002", "011", "013", "014", "015"})
        if (code == c) return true;
    return false;
}

// The reason a row cannot be applied, labelled; nullopt once accepted.
std::optional<ImportLogEntry> applyCancellationRow(DataContext& ctx, const ResultRecord& r, Date today)
{
    // The numbers are taken whole: one cut to its field's width would be
    // another member's, or another animal's.
    const std::string member = clippedCell(r[0]);
    const std::string computer = clippedCell(r[1]);
    if (!numericText(member))
        return ImportLogEntry{clippedCell(r[2]), "The Member Number is not Numeric (" + clippedCell(r[0]) + ")"};
    if (!numericText(computer))
        return ImportLogEntry{clippedCell(r[2]), "The Animal's Computer Number is not Numeric (" + clippedCell(r[1]) + ")"};
    const std::string memberNumber = wholeNumber(member);
    const std::string registration = wholeNumber(computer);
    // Tested before the lookup, so a longer number is reported as unknown instead of being
    // searched for. 12345678901 has eleven digits and ends here.
    if (registration.size() > 10)
        return ImportLogEntry{clippedCell(r[1]), "There is not a Master Animal Record with this Registration Number"};
    auto animals = ctx.access<ADATA01A>();
    const auto found = common::rowidsOrHalt(animals.manager(), ADAMD::REGNUMBK.index, {registration},
                                            kCancellationProcedure, 9, "Unable to read Master Animal record");
    if (found.empty() || animals->fetchRowid(found.front()) != 0)
        return ImportLogEntry{clippedCell(r[1]), "There is not a Master Animal Record with this Registration Number"};
    // Copied out, because the flock, breed, date and status in it are still needed after other
    // tables have been read.
    const ADAMD::Record a = animals.rec();
    const std::string identity(clip(a.IDENNUMB));
    const std::string status = a.INHRDSTATUS ? common::GetExtSystemCodeData(ctx, a.INHRDSTATUS) : std::string();
    if (!cancelledStatus(status))
        return ImportLogEntry{identity, "The Status (" + status + ") of this Animal is not a Cancelled Status Anymore"};
    {
        auto pair = ctx.access<HDATA01B>();
        pair->clear();
        pair.rec().HRDNUMB = a.HRDNUMB;
        pair.rec().BRDCODE = a.BRDCODE;
        if (pair->fetch(HDHBT::FLKNUMBBRDCODEK) != 0)
            return ImportLogEntry{identity, "There is not a Flock/Breed Parameters Record for this Animal"};
        if (clip(pair.rec().MEMNUMB) != memberNumber)
            return ImportLogEntry{identity, "The Member Number (" + memberNumber
                                                + ") of this Animals is NOT the Same as the Velkora Flock/Breed Member Number"};
    }
    auto history = ctx.access<ADHIS01A>();
    history->clear();
    // The walk covers this animal's records of its OUTDATE alone. Several may share that date, so
    // the loop goes on until one carries the animal's present status as its cancellation code.
    history.rec().ANIMNUMB = a.ANIMNUMB;
    history.rec().TRNDATE = a.OUTDATE;
    history->setRange(ADHIS::ANIMNUMBTRNDATEK, 2);
    bool found_ = false;
    while (history->next() == 0) {
        if (history.rec().CANCODE == a.INHRDSTATUS) {
            found_ = true;
            break;
        }
    }
    if (!found_) return ImportLogEntry{identity, "There is not a Historical Information Record for this Animal"};
    // Only "T" goes on to the update. Importing the same file twice therefore changes nothing the
    // second time: the rows accepted before now find "A" and are logged as already accepted.
    const std::string_view state = clip(history.rec().CNOTFLAG);
    if (state == "A") return ImportLogEntry{identity, "The Cancellation Transaction was already Accepted"};
    if (state != "T") return ImportLogEntry{identity, "The Cancellation Record was not Transmitted"};
    history.rec().CNOTFLAG = "A";
    history.rec().USERNAME = GBL.CURRENTLOGIN;
    history.rec().USERDATE = today;
    history.rec().USERTIME = Time::now();
    if (const int rc = history->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kCancellationProcedure, 9, 1, rc, "ADHIS01A", ErrorManager::lastError().text,
                                   "Unable to Update Historical Record");
    addResultLogRow(ctx, kCancellationProcedure, "CNR", "Cancellation Notification Results", identity, a.OUTDATE);
    return std::nullopt;
}

}  // namespace

ResultImportOutcome importCancellationResults(DataContext& ctx, const std::filesystem::path& file, Date today,
                                              WorkerProgress* progress)
{
    ResultImportOutcome outcome;
    ResultFile records(6, 20);
    // The opening fails for two reasons, which failed() tells apart: the file could not be read,
    // or its first record is not the expected heading.
    if (!openResultFile(records, file, [](const ResultRecord& first) { return headingRow(first); }, progress)) {
        outcome.refusal = records.failed() ? unreadableImportFile(file, records.error())
                                           : "The Selected Import File:\r\r" + file.string()
                                                 + "\r\ris not a Cancellation Notification Results File";
        return outcome;
    }
    outcome.errors = ImportLog(ctx, kCancellationProcedure);
    applyInBlocks(ctx, kCancellationProcedure, kCancellationTables, records, [&](const ResultRecord& r) {
        if (headingRow(r)) return;
        // Rows blank in both number cells are left out before the count. Each row counted then
        // ends either as accepted or as one log entry, so the summary adds up: 5 received with 2
        // rejected gives 3 accepted.
        if (trimmed(r[0]).empty() && trimmed(r[1]).empty()) return;
        ++outcome.received;
        if (auto rejected = applyCancellationRow(ctx, r, today))
            outcome.errors.push_back(std::move(*rejected));
        else
            ++outcome.accepted;
    }, progress);
    outcome.summary = importSummary(outcome.received, "Historical Records Updated", outcome.accepted,
                                    outcome.errors.size());
    return outcome;
}

}  // namespace vlk::exchange
