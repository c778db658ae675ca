/*
 * Builds the parts that a window over notification work rows is put together from: its columns,
 * the icons for two of them, its marking buttons and a button action that selects one kind. The
 * columns and icons meet in the SELECTED and POSTED fields, where stored numbers are turned into
 * pictures. The marking closures all end in the batch functions, given the window's procedure so
 * that they work on its rows. Single rows are marked through the context handed to the closure,
 * while whole lists and kinds go through a worker's context and report the blocks done to its
 * progress.
 */
#include "exchange/ui/notificationrows.h"

#include <optional>
#include <string>

#include "batch/frame/batchframework.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/workerprogress.h"
#include "runtime/datacontext.h"
#include "common/textutils.h"
#include "runtime/picture.h"
#include "ui/icons.h"

namespace vlk::exchange {

using namespace vlk::dict;

std::vector<ui::HeadedColumn> notificationColumns(std::string_view doneHeader, std::string_view dateGroup)
{
    // Neighbouring columns repeat their first text to stand under one group, so the order matters:
    // the three "Transaction" columns have to stay side by side. SELECTED and POSTED must be
    // listed here for the icons below to have a column to show in.
    return {{"Transaction", "Code", WRK2::PRODGROUP, 4, "s3"},
            {"Transaction", "Sel", WRK2::SELECTED, 3, "n3"},
            {"Transaction", doneHeader, WRK2::POSTED, 3, "n3"},
            {"Lamb", "Date", WRK2::BRTDATE, 10, "d06B"},
            {"Animals", "Identity Number", WRK2::IDENNUMB, 14, "s14"},
            {"Act", "Req", WRK2::SYSCODE02, 3, "s3"},
            {dateGroup, "Date", WRK2::LAMBDATE, 10, "d06B"},
            {"Biological", "Dam Identity", WRK2::BDAMIDENNUMB, 15, "s15"},
            {"Sire", "Identity", WRK2::SIREIDENNUMB, 15, "s15"},
            {"Surrogate", "Dam Identity", WRK2::SDAMIDENNUMB, 14, "s14"},
            {"Transac", "Typ", WRK2::BNOTTYPE, 3, "s1"},
            {"Transac", "Sts", WRK2::BNOTFLAG, 3, "s1"}};
}

std::vector<ui::ListIcon> notificationIcons()
{
    // A value without an entry has no mark, so a row neither posted nor refused shows none under
    // POSTED.
    return {ui::ListIcon{WRK2::SELECTED, {{1, ui::listMark(ui::ListMark::Tick)}}},
            ui::ListIcon{WRK2::POSTED,
                         {{batch::kPosted, ui::listMark(ui::ListMark::Tick)},
                          {batch::kRefused, ui::listMark(ui::ListMark::Red)}}}};
}

// The closures keep the string_view itself, not a copy of its text, so the procedure name must
// outlive the window that holds them; a literal or constant does.
ui::ListMarks notificationMarks(std::string_view procedure)
{
    ui::TickButtonTexts texts;
    texts.selectAll = QStringLiteral("Select All");
    texts.selectAllTip = QStringLiteral("Mark all the records in the list for Printing/Export");
    texts.selectOne = QStringLiteral("Select One");
    texts.selectOneTip = QStringLiteral("Mark the Highlighted record for Printing/Export");
    texts.deselectAll = QStringLiteral("Deselect All");
    texts.deselectAllTip = QStringLiteral("Clear the selection of all the records in the list");
    texts.deselectOne = QStringLiteral("Deselect One");
    texts.deselectOneTip = QStringLiteral("Clear the selection of the highlighted record");
    // Every row marked on the window's worker, a block at a time under its bar.
    return ui::ListMarks{
        {},
        [procedure](DataContext& ctx, std::int64_t rowid, bool on) { batch::markRow(ctx, procedure, rowid, on); },
        [procedure](DataContext& ctx, std::int64_t rowid) { batch::toggleRow(ctx, procedure, rowid); }, texts,
        [procedure](DataContext& worker, bool on, WorkerProgress& progress) {
            // One closure serves both buttons through its flag. The kind is left empty because
            // these two commands take the list as a whole, unlike SelectKind below.
            batch::markRows(worker, procedure, on ? batch::MarkCommand::SelectAll : batch::MarkCommand::DeselectAll,
                            {}, [&progress](std::int64_t done, std::int64_t blocks) {
                                progress.blocksDone(done, blocks);
                            });
        }};
}

QString notificationCount(std::uint32_t n)
{
    return QString::fromStdString(common::countText(n));
}

// The window is held by reference and the kind as a bare pointer, so both must still exist when
// the button is pressed.
std::function<void(const ui::Highlighted&)> selectKind(ui::MaintenanceBrowse& w, std::string_view procedure,
                                                       const char* kind)
{
    // On the window's worker under its bar, as Select All marks its rows.
    return [&w, procedure, kind](const ui::Highlighted&) {
        // The row number is ignored, as is the highlighted row above: the selection goes by kind,
        // wherever the highlight stands.
        w.mark([&w, procedure, kind](std::int64_t) {
            // The worker's closure takes only the procedure and the kind, not the window, and does
            // its marking through the worker's own context.
            w.runOnWorker([procedure, kind](DataContext& worker, WorkerProgress& progress) {
                batch::markRows(worker, procedure, batch::MarkCommand::SelectKind, kind,
                                [&progress](std::int64_t done, std::int64_t blocks) {
                                    progress.blocksDone(done, blocks);
                                });
            });
        });
    };
}

}  // namespace vlk::exchange
