/*
 * Takes one scale file from the user's choice to the archive. The file is chosen through the port,
 * importScaleMasses reads it inside the runner's work, and everything told, printed or asked
 * afterwards happens back in runScaleFileImport. Each stage may end the run early, and the
 * ScaleFileRun returned shows how far it came. The error log in WRKTAB01 is the one state handed
 * from the reading to the printing.
 */
#include "readerfiles/scalefileimport.h"

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reports/registers/batchlogs.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"

namespace vlk::readerfiles {

namespace fs = std::filesystem;

namespace {

void warn(UserPort& port, std::string_view text) { port.notify(text, "Warning", Icon::Exclamation); }

}  // namespace

GeneralFolders generalFolders(DataContext& ctx)
{
    // The first record in physical order supplies both folders, so no key value is needed.
    auto paths = ctx.access<dict::SDATA02A>();
    paths->clear();
    paths->setPhysicalOrder();
    if (paths->next() != 0) return {};
    return {std::string(trimmed(paths.rec().GENDIRIMP)), std::string(trimmed(paths.rec().GENDIRARC))};
}

std::string_view scaleFileDialogTitle(Scale scale)
{
    return scale == Scale::Rudd ? "Select the Rudd Scale Import File..." : "Select the LMI Scale Import File...";
}

std::string_view scaleSender(Scale scale) { return scale == Scale::Rudd ? "Rudd Scale" : "LMI Scale"; }

ScaleFileRun runScaleFileImport(DataContext& ctx, UserPort& port, reports::ReportHost& host, Scale scale,
                                Date weighDate, Date today, const fs::path& dataFolder, const ImportRunner& runner)
{
    ScaleFileRun run;
    const GeneralFolders folders = generalFolders(ctx);
    run.file = port.chooseFile(scaleFileDialogTitle(scale), folders.import.empty() ? dataFolder : fs::path(folders.import),
                               "Comma Separator Value (*.CSV) File|*.CSV", false);
    if (!run.file) return run;
    const fs::path file = *run.file;
    // Filled inside the work and moved to run.import only when the work was not cancelled, so a
    // cancelled run comes back with an untouched ScaleImport.
    ScaleImport read;
    // The file is read through first; its rows are then written as they go.
    run.cancelled = !runImportWork(ctx, runner, [&](DataContext& work, WorkerProgress& progress) {
        progress.setText(scale == Scale::Rudd ? "Import Mass Data From Rudd Scale Equipment"
                                              : "Import Mass Data From LMI Scale Equipment");
        // Equals kMassBlock of the import, whose block positions are what moveTo receives; the two
        // must change together.
        progress.cycleAt(256);
        read = importScaleMasses(work, scale, file, weighDate, today, [&](int block) { progress.moveTo(block); });
        progress.setText({});
    });
    if (run.cancelled) return run;
    run.import = std::move(read);
    const ScaleImport& r = run.import;
    // Two cases end here: a fileError means the file could not be opened or its first line not
    // read, an empty one means the headings belong to another kind of file.
    if (!r.headerFound) {
        warn(port, r.fileError.empty() ? scaleNotAFile(scale) : std::string_view(r.fileError));
        return run;
    }
    if (!r.fileError.empty()) {
        // Read through before anything changed: nothing was imported.
        warn(port, r.fileError);
        return run;
    }
    // An error log that cannot be counted is no log without errors.
    if (common::countOrHalt(ctx.access<dict::WRKTAB01>().manager(), scaleProcedure(scale), 6,
                            "Unable to Read Work Table record")
        > 0) {
        // Printed before the table is emptied, since the rows to print are gone afterwards.
        reports::PrintImportErrorLogCon(ctx, host, {"Electronic Scale Import Error Log", std::string(scaleSender(scale)),
                                                    {}, std::string()});
        common::EMPTYWORKTABLE01(ctx, scaleProcedure(scale));
    }
    // Refused rows count too: ten rows with three refused are told as 10. A file with headings
    // alone ends here, without a count or an archive question.
    if (r.rows == 0) return run;
    port.notify(std::to_string(r.rows) + " Mass Records were Processed", "Information");
    // Without an archive folder, or with one spelled like the import folder, there is nowhere to
    // move the file and archiveAsked stays false.
    if (folders.archive.empty() || folders.archive == folders.import) return run;
    run.archiveAsked = true;
    if (!port.askYesNo("Can the Imported File be Moved to the Archive Folder", "Question")) return run;
    // A destination the folder-paths texts cannot hold is never cut short.
    run.archive = moveToArchive(*run.file, folders.archive, 255);
    for (const std::string& w : run.archive.warnings) warn(port, w);
    return run;
}

}  // namespace vlk::readerfiles
