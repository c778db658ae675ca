/*
 * Runs the import of the stick reader's tag numbers, from the file dialog to the archive, and
 * supplies the choices and folders it starts from. The folders read by handHeldFolders are handed
 * to runTagNumberImport, which reads the file through the runner, tells the statistics and then
 * lets go of the log rows before the file may be archived. Each early return leaves the later
 * members of TagImportRun at their defaults, so the caller can tell how far the run came.
 */
#include "readerfiles/tagnumberimport.h"

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/SDATA02A.h"
#include "readerfiles/readerimportsteps.h"
#include "reports/registers/batchlogs.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"

namespace vlk::readerfiles {

namespace fs = std::filesystem;

// Any letter but 'L' counts as 'S', and 'S' forces the update option back: 'L' with 'D', switched
// to 'S', ends as 'S' with 'U'. Switching to 'L' keeps the option as it was.
void chooseFileType(TagImportChoices& choices, char fileType)
{
    choices.fileType = fileType == 'L' ? 'L' : 'S';
    if (choices.fileType == 'S') choices.update = 'U';
}

bool removeOffered(const TagImportChoices& choices) { return choices.fileType == 'L'; }

HandHeldFolders handHeldFolders(DataContext& ctx, const fs::path& dataFolder, std::string_view procedure)
{
    auto paths = ctx.access<dict::SDATA02A>();
    paths->clear();
    paths->setPhysicalOrder();
    const int rc = paths->next();
    // An empty table is no failure: the import folder then falls back to dataFolder and the
    // archive stays blank.
    if (rc != 0 && rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(paths.manager(), procedure, 1, rc, "Unable to Read Folder Paths record");
    HandHeldFolders f;
    const std::string_view import = rc == 0 ? trimmed(paths.rec().HHEDIRIMP) : std::string_view{};
    f.import = import.empty() ? dataFolder : fs::path(std::string(import));
    if (rc == 0) f.archive = std::string(trimmed(paths.rec().HHEDIRARC));
    return f;
}

std::string tagImportStatistics(const ReaderTagCounts& counts)
{
    return "Animal Records Read\t- " + std::to_string(counts.read) + "\rAnimal Records Updated\t- " +
           std::to_string(counts.updated) + "\rRecords Skipped (Errors)\t- " + std::to_string(counts.skipped);
}

void printReaderErrorLog(DataContext& ctx, reports::ReportHost& host, std::string_view title, const fs::path& file)
{
    reports::PrintImportErrorLogCon(ctx, host, {std::string(title), "Tru-Test Reader", "XRS2", file.string()});
}

TagImportRun runTagNumberImport(DataContext& ctx, UserPort& port, const TagImportChoices& choices,
                                const HandHeldFolders& folders,
                                const std::function<void(const fs::path&)>& print, const ImportRunner& runner)
{
    TagImportRun run;
    // The dialog starts in the import folder; the program's own folder stays as it is.
    run.file = port.chooseFile("Select the Tru-Test Lifetime Export File...", folders.import,
                               "Comma Separated Value (CSV)|*.CSV", false);
    if (!run.file || !namesCsvFile(*run.file)) return run;
    const fs::path file = *run.file;
    ReaderTagImport read;
    // The rows are read into a local and moved into the run after the cancel test, so a cancelled
    // run hands out no partial counts.
    run.cancelled = !runImportWork(ctx, runner, [&](DataContext& work, WorkerProgress& progress) {
        progress.cycleAt(kReaderTagBlock);
        read = importReaderTags(work, file, choices.update == 'D', [&](int row) { progress.moveTo(row); });
    });
    if (run.cancelled) return run;
    run.import = std::move(read);
    const ReaderTagImport& r = *run.import;
    tellReaderReading(port,
                      {r.headingsFound, r.fileError, kNoTagHeadings, tagImportStatistics(r.counts), r.counts.skipped},
                      [&] {
                          if (print) print(*run.file);
                      });
    // This has to follow the telling, since the print offered there reads the logged rows.
    common::EMPTYWORKTABLE01(ctx, kReaderTagsProcedure);
    if (r.archivable()) run.archive = archiveReaderFile(port, *run.file, folders.archive);
    return run;
}

}  // namespace vlk::readerfiles
