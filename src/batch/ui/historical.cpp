// BatchUpdateHistorical: the animals that left the flock, marked in the
// list, and the date and reason they left with the codes the reason uses;
// Post records each marked animal's history transaction and, after a sale
// to a feedlot, offers the feedlot's file.
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/frame/batchrows.h"
#include "batch/records/feedlotexport.h"
#include "batch/records/historical.h"
#include "batch/frame/reprobatch.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/batchcolumns.h"
#include "batch/ui/batchwindow.h"
#include "batch/ui/recordbatchwindows.h"
#include "common/errorhandler.h"
#include "common/folderutils.h"
#include "common/selection/worktables.h"
#include "common/ui/codelookups.h"
#include "common/ui/servicelookups.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "reportengine/viewreport.h"
#include "reports/registers/historicaltransactions.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"

namespace vlk::batch {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// The list is static and built on the first call. animalList passes its address on, so it has to
// outlive the call that returns it. Entries of width 0 carry no heading of their own.
const std::vector<BatchColumn>& historicalColumns()
{
    static const std::vector<BatchColumn> list = {
        {"", "", WRK2::INTNUMB, 0, "n_7"},
        {"", "", WRK2::ANIMNUMB, 0, "n_7"},
        {"Identity", "Number", WRK2::IDENNUMB, 14, "s14"},
        {"Flock", "No.", WRK2::FLKNUMB, 5, "n_5"},
        {"Flock", "Breed", WRK2::BRDCODE, 5, "s3"},
        {"Change", "Sel", WRK2::SELECTED, 3, "n1"},
        {"Change", "Pt", WRK2::POSTED, 3, "n1"},
        {"Change", "Ex", WRK2::EXPORTED, 3, "n1"},
        {"Groups", "Breeding", WRK2::BRD_GROUP, 14, "s14"},
        {"Groups", "S-BGrp Code", WRK2::SUBGRPCDE, 14, "s14"},
        {"Groups", "Production", WRK2::PRODGROUP, 8, "s8"},
        {"Groups", "Feeding", WRK2::FEEDGROUP, 8, "s8"},
        {"Groups", "WisA", WRK2::WISACODE, 4, "s3"},
        {"Status", "P", WRK2::PREGSTATUS, 2, "n1"},
        {"Status", "L", WRK2::LACTSTATUS, 2, "n1"},
        {"Status", "RQ", WRK2::RFQSTATUS, 2, "s1"},
        {"Status", "LQ", WRK2::LFQSTATUS, 2, "s1"},
        {"", "Age", WRK2::AGE, 7, "s5"},
        {"", "Lamb Date", WRK2::LAMBDATE, 10, "d06B"},
        {"Lact", "No", WRK2::LACTNUMB, 3, "n3"},
        {"Days", "Lact", WRK2::DAYSLACTAT, 5, "n5"},
        {"", "Mating Date", WRK2::MATDATE, 10, "d06B"},
        {"", "DiL", WRK2::DAYSINLAMB, 6, "n6"},
        {"Condition Score", "Eval Date", WRK2::EVALDATE, 10, "d06B"},
        {"Condition Score", "CS", WRK2::CONDSCORE, 4, "n3.1B"},
        {"", "Birth Date", WRK2::BRTDATE, 10, "d06B"},
        {"", "", WRK2::BGNUMB, 0, "n_7"},
        {"", "", WRK2::SUBGRPNUM, 0, "n_7"},
        {"", "", WRK2::STRSORT, 0, "s14"},
    };
    return list;
}

std::vector<ui::BrowseOrder> historicalOrders()
{
    return batchOrders({{"Herd No.", WRK2::FLKIDENNUMBK},
                        {"Breeding", WRK2::BRD_GROUPIDENNUMBK},
                        {"Production", WRK2::PRODGROUPIDENNUMBK},
                        {"Feeding", WRK2::FEEDGROUPIDENNUMBK},
                        {"WisA", WRK2::WISACODEIDENNUMBK},
                        {"Age", WRK2::BRTDATEK},
                        {"Lamb Date", WRK2::LAMBDATEK},
                        {"Lactation", WRK2::LACTIDENNUMBK},
                        {"Days Lact", WRK2::DLIDENNUMBDK},
                        {"DiL", WRK2::DILIDENNUMBDK},
                        {"Cond Score", WRK2::CONDSCOREIDENNUMBK}});
}

std::shared_ptr<ui::BrowseMember> animalList()
{
    std::vector<ui::ListIcon> icons = batchRowIcons(true);
    // The exported mark is added to the icons that batchRowIcons gives: a row whose EXPORTED is 1
    // shows a tick.
    icons.push_back(ui::ListIcon{WRK2::EXPORTED, {{1, ui::listMark(ui::ListMark::Tick)}}});
    return batchAnimalList({HistoricalProcedure, QStringLiteral("The Animals that Left the Flock"), &historicalColumns(),
                            historicalOrders(), icons,
                            TypedAnimalRules{QStringLiteral("Add an Animal for Cancellation to the Browse List"),
                                             QStringLiteral("No."), {}, addHistoricalAnimal}});
}

}  // namespace

// The fields are a view of the capture in c_. Leaving a field hands its text to an accept
// function, which works on c_, and display then writes c_ back and opens or closes the dependent
// fields. Post reads c_ and the rows marked in the work table, not the text on screen. A field
// that is changed without going through its leave handler is therefore not seen by Post.
class HistoricalWindow : public BatchWindow {
public:
    // The definition is made while the base is still being built, before ctx_ and c_ exist, so it
    // is given the ctx parameter and not the member. The handlers it stores may use the members
    // because they run later.
    HistoricalWindow(DataContext& ctx, AccessControl* access, std::filesystem::path settings)
        : BatchWindow(definition(this, ctx, access, std::move(settings)), access), ctx_(ctx)
    {
        // The work table is emptied and the recount is hooked up before open, so the window starts
        // on an empty list and its counts follow the rows from the beginning.
        common::EMPTYWORKTABLE02(ctx_, HistoricalProcedure);
        recountOn(HistRows, [this] { counters(); });
        open();
    }

private:
    // Static because it runs before the window itself is constructed. Here self may be captured or
    // passed on for the handlers, but no member may be read through it.
    static ui::FilterDefinition definition(HistoricalWindow* self, DataContext& ctx, AccessControl* access,
                                           std::filesystem::path settings)
    {
        ui::FilterDefinition def = batchWindowDefinition(
            HistoricalProcedure, HistoricalCaption, ctx, access, std::move(settings),
            QStringLiteral("Post Historical Transactions\r\n\r\nAll the Selected Animals in the Browse List\r\nwould be "
                           "Cancelled according to the supplied\r\nCancellation Date and Reason."));
        // Builds one line of prompt, code entry and description. The prompt is inserted in front
        // first, which moves the entry to index 1 and the description to index 2; the lines below
        // and the buyer's tips rely on those positions. The sample sentence only sets how much
        // room the description gets.
        const auto code = [self](int entry, int name, int length, const char* prompt, int field) {
            ui::FilterLine line = ui::codeField(
                entry, name, length, [self, field](FilterWindow&) { self->codeLeft(field); },
                [self, field](FilterWindow&) { self->codeLookup(field); });
            line.insert(line.begin(), FilterCell::label(QString::fromLatin1(prompt)));
            line[1] = line[1].inCapitals();
            line[2] = line[2].roomFor(QStringLiteral("Transfer to a single new owner, and more"));
            return line;
        };
        ui::FilterBox rows;
        rows.caption = QStringLiteral(" Animals that Left the Flock ");
        rows.widens = true;
        rows.stretchColumn = 7;
        // Activating a row passes no value to mark, where Select One passes true and Deselect One
        // passes false.
        rows.lines.push_back({FilterCell::list(HistRows, animalList())
                                  .spanning(16)
                                  .onActivate([self](FilterWindow&) { self->mark(std::nullopt); })});
        rows.lines.push_back(
            {batchButton(self, HistSelectAll, "Select All", "Mark all the Animals in the Browse List as Selected",
                         &HistoricalWindow::selectAll),
             batchButton(self, HistSelectOne, "Select One", "Mark the Highlighted record as Selected",
                         &HistoricalWindow::selectOne),
             batchButton(self, HistDeselectAll, "Deselect All", "Un-Mark all Animals in the Browse List",
                         &HistoricalWindow::deselectAll),
             batchButton(self, HistDeselectOne, "Deselect One", "Un-Mark the Selection of the Highligted record",
                         &HistoricalWindow::deselectOne),
             batchButton(self, HistCompile, "Compile", "Compile the Historical Transaction Browse List",
                         &HistoricalWindow::compile),
             batchButton(self, HistPrint, "Print", "Print the Posted Historical Transactions",
                         &HistoricalWindow::print),
             FilterCell::label(QStringLiteral("No Records .:")).at(8),
             FilterCell::count(HistRecords),
             FilterCell::label(QStringLiteral("Selected .:")),
             FilterCell::count(HistSelected),
             FilterCell::label(QStringLiteral("Lactating .:")),
             FilterCell::count(HistLactating),
             FilterCell::label(QStringLiteral("Posted .:")),
             FilterCell::count(HistPosted)});
        def.boxes.push_back(std::move(rows));

        ui::FilterBox capture;
        capture.caption = QStringLiteral(" Historical Transaction ");
        capture.row = 1;
        capture.stretchColumn = 2;
        capture.lines.push_back({FilterCell::label(QStringLiteral("Cancellation Date .:")),
                                 FilterCell::entry(HistDate, 11).through("@d06B")
                                     .tipped(QStringLiteral("Date on which the Animals were Cancelled"))
                                     .onLeave([self](FilterWindow&) { self->dateLeft(); })});
        // These six lines share the handlers codeLeft and codeLookup and differ by the field id
        // captured. A new code field also needs its case in codeOf, codeLeft and codeLookup, and
        // its place in the table in display.
        capture.lines.push_back(code(HistCancellation, HistCancellationName, 3, "Cancellation Reason .:", HistCancellation));
        capture.lines.push_back(code(HistCategory, HistCategoryName, 3, "Mortality Category .:", HistCategory));
        capture.lines.push_back(code(HistTransfer, HistTransferName, 3, "Transfer Code .:", HistTransfer));
        capture.lines.push_back(code(HistCulling, HistCullingName, 3, "Culling Reason .:", HistCulling));
        capture.lines.push_back(code(HistReason, HistReasonName, 3, "Mortality Reason .:", HistReason));
        ui::FilterLine buyer = code(HistBuyer, HistBuyerName, 6, "Buyer Code .:", HistBuyer);
        buyer[1] = buyer[1].tipped(QStringLiteral("Buyer identification code"));
        buyer[2] = buyer[2].tipped(QStringLiteral("Name of the buyer"));
        capture.lines.push_back(std::move(buyer));
        def.boxes.push_back(std::move(capture));

        def.display = [self](FilterWindow&) { self->display(); };
        def.run = [self](FilterWindow&) { return self->post(); };
        def.closing = [self](FilterWindow&, int) { self->closing(); };
        return def;
    }

    bool ask(std::string_view text, std::string_view caption, unsigned byDefault)
    {
        return port().message(text, caption, Icon::Question, Button::Yes | Button::No, byDefault) == Button::Yes;
    }
    ui::ListPane& rows() { return *list(HistRows); }

    // Returns a reference into c_, so a change made through it changes the capture itself. The
    // buyer is the default case: any id not listed above it ends up there.
    CaptureCode& codeOf(int field)
    {
        switch (field) {
        case HistCancellation: return c_.cancellation;
        case HistCategory: return c_.mortalityCategory;
        case HistTransfer: return c_.transfer;
        case HistCulling: return c_.culling;
        case HistReason: return c_.mortalityReason;
        default: return c_.buyer;
        }
    }
    // Relies on the control ids being numbered so that each description comes straight after its
    // code field. An id inserted between such a pair would send the description to the wrong
    // control.
    static int nameOf(int field) { return field + 1; }
    // Turns the field named in a post refusal into the control that gets the focus. It is the
    // counterpart of codeOf, and here too the buyer is what remains when no case matches.
    static int fieldId(CaptureField field)
    {
        switch (field) {
        case CaptureField::Date: return HistDate;
        case CaptureField::Cancellation: return HistCancellation;
        case CaptureField::MortalityCategory: return HistCategory;
        case CaptureField::MortalityReason: return HistReason;
        case CaptureField::Transfer: return HistTransfer;
        case CaptureField::Culling: return HistCulling;
        default: return HistBuyer;
        }
    }

    // Counts from the work table and not from the list on screen, so rows have to be written
    // before this is called. It runs when the list asks for a recount and at the end of both
    // display and refreshRows.
    void counters()
    {
        const MarkedRows marked = countMarkedRows(ctx_);
        setNumber(HistRecords, ctx_.access<WRKTAB02>()->recordCount());
        setNumber(HistSelected, marked.selected);
        setNumber(HistLactating, marked.lactating);
        setNumber(HistPosted, countPosted(ctx_, HistoricalProcedure));
    }
    void display()
    {
        // A null date is shown as an empty entry; dateLeft makes the same translation the other
        // way.
        if (c_.date.isNull())
            setText(HistDate, {});
        else
            setDate(HistDate, c_.date);
        // The reason left with decides which fields are open. The mortality category and reason
        // open together, as do the transfer code and the buyer, while the cancellation reason is
        // open at all times.
        const CaptureFields open = fieldsOf(c_);
        const std::pair<int, bool> fields[] = {{HistCancellation, true},     {HistCategory, open.mortality},
                                               {HistTransfer, open.transfer}, {HistCulling, open.culling},
                                               {HistReason, open.mortality},  {HistBuyer, open.transfer}};
        for (const auto& [field, active] : fields) {
            const CaptureCode& code = codeOf(field);
            setText(field, ui::fromUtf8(code.code));
            setText(nameOf(field), ui::fromUtf8(code.description));
            // An open field counts as required, with two exceptions. The cancellation reason is
            // never flagged here, and the mortality reason is flagged only if
            // mortalityReasonRequired says so for the present capture. With mortality open, the
            // category is thus required in any case and the reason depends on c_.
            const bool required = field != HistCancellation && active &&
                                  (field != HistReason || mortalityReasonRequired(c_));
            setActive(field, active, required);
        }
        counters();
    }
    // For use after rows were written outside the list: the list is read again first, then the
    // counts are taken.
    void refreshRows()
    {
        refreshList(HistRows);
        counters();
    }

    void selectAll() { markAll(HistRows, true); }
    void deselectAll() { markAll(HistRows, false); }
    void mark(std::optional<bool> on) { markHighlighted(HistRows, on); }
    void selectOne() { mark(true); }
    void deselectOne() { mark(false); }

    void dateLeft()
    {
        // An entry left blank makes the date null. Text that gives no date keeps the one held
        // before, so with 1 March in c_ an unreadable entry leaves 1 March standing. The result is
        // stored before the check because acceptCancellationDate judges the capture and not the
        // text.
        c_.date = text(HistDate).trimmed().isEmpty() ? Date() : date(HistDate).value_or(c_.date);
        if (const auto refusal = acceptCancellationDate(c_, Date::today())) {
            warn(*refusal);
            focus(HistDate);
        }
    }
    // Runs when a code field is left and again after a pick from its lookup, so typed and picked
    // codes pass the same checks. The accept function answers with a refusal, a request for the
    // lookup, or neither, and they are dealt with in that order.
    void codeLeft(int field)
    {
        // Blanks around the code and lower case make no difference: " ab1 " is looked up as "AB1".
        const std::string typed = text(field).trimmed().toUpper().toStdString();
        // Mortality reasons are listed under a category, so without an accepted category there is
        // nothing to check the reason against. The focus goes to the category and the typed reason
        // is not examined.
        if (field == HistReason && c_.mortalityCategory.number == 0) {
            focus(HistCategory);
            return;
        }
        CodeAccepted out;
        switch (field) {
        case HistCancellation: out = acceptCancellationCode(ctx_, c_, typed); break;
        case HistCategory: out = acceptMortalityCategory(ctx_, c_, typed); break;
        case HistTransfer: out = acceptTransferCode(ctx_, c_, typed); break;
        case HistCulling: out = acceptCullingReason(ctx_, c_, typed); break;
        case HistReason: out = acceptMortalityReason(ctx_, c_, typed); break;
        default: out = acceptBuyer(ctx_, c_, typed); break;
        }
        if (out.refusal) {
            // The fields are written back from c_ before the warning shows, and the focus is set
            // last so that the user returns to the refused field once the message is closed.
            redisplay();
            warn(*out.refusal);
            focus(field);
            return;
        }
        // An empty field that is not required asks for nothing.
        if (out.lookup && !(typed.empty() && field != HistTransfer && field != HistReason && field != HistBuyer)) {
            // Control comes back through codeLookup, which calls codeLeft again with the picked
            // code. An empty cancellation reason, category or culling reason does not get here,
            // while an empty transfer code, mortality reason or buyer does if the accept function
            // asks for the lookup.
            codeLookup(field);
            return;
        }
        // Has to come before the focus moves below, because display is what opens the fields that
        // the new reason calls for.
        redisplay();
        // Tab goes on to the first field the reason opened, which was
        // closed as the focus left it.
        if (field == HistCancellation && leftBy() == Qt::TabFocusReason && c_.cancellation.number != 0) {
            // The first open field is taken in the order mortality, transfer, culling. A reason
            // that opens none of them sends the focus to the Compile button.
            const CaptureFields open = fieldsOf(c_);
            focus(open.mortality  ? HistCategory
                  : open.transfer ? HistTransfer
                  : open.culling  ? HistCulling
                                  : HistCompile);
        }
    }
    // Opens the list that belongs to the field and feeds the choice back through codeLeft. Four
    // fields choose from system codes by category; the mortality reason and the buyer have tables
    // of their own and are handled after the loop.
    void codeLookup(int field)
    {
        static const std::pair<int, std::string_view> categories[] = {
            {HistCancellation, "CANC"}, {HistCategory, "MOCC"}, {HistTransfer, "TRFC"}, {HistCulling, "CULC"}};
        std::optional<std::string> picked;
        for (const auto& [id, category] : categories) {
            if (id != field) continue;
            if (const auto chosen = ui::choose<GDATA02A>(
                    ui::callFrom(ctx_, this, common::systemCodesOf(category, "000")), common::SelSystemCode(), this))
                picked = std::string(clip(chosen->SYSCODE));
        }
        if (field == HistReason) {
            ui::LookupContext context;
            // Narrows the list to the reasons of the category already captured, which is why
            // codeLeft insists on a category first.
            context.category = c_.mortalityCategory.code;
            if (const auto chosen = ui::choose<GUSER01A>(ui::callFrom(ctx_, this, context), common::SelUserCode(), this))
                picked = std::string(clip(chosen->USERCODE));
        }
        if (field == HistBuyer)
            if (const auto chosen = ui::choose<GUSER04A>(ui::callFrom(ctx_, this), common::SelBuyer(), this))
                picked = std::string(clip(chosen->BUYERCODE));
        if (!picked) {
            CaptureCode& code = codeOf(field);
            // Leaving the lookup without a choice withdraws the acceptance: number 0 is what
            // codeLeft tests as no code. The code text in c_ is kept and shown again, only its
            // description goes, and the focus stays on the field.
            code.number = 0;
            code.description.clear();
            redisplay();
            focus(field);
            return;
        }
        // The entry has to hold the code before codeLeft runs, since codeLeft reads the text of
        // the field and takes no code as an argument.
        setText(field, ui::fromUtf8(*picked));
        codeLeft(field);
    }

    void clearCapture()
    {
        // A fresh capture has no reason, so the redisplay also closes the fields that the former
        // reason had opened.
        c_ = {};
        redisplay();
    }
    void compile()
    {
        // A print whose rows the user cancelled leaves the window closing.
        if (!offerToPrint()) return;
        // The capture is cleared before the filter window opens, so the date and codes are gone
        // even if the user leaves that window without compiling.
        clearCapture();
        // The result is not looked at: the list is read again and the first row made current
        // whether or not new rows were compiled.
        FilterHistorical(ctx_, this);
        refreshRows();
        rows().browse().setCurrentRow(0);
    }
    void print() { printReport(); }
    // False when the user cancelled the report's rows.
    bool printReport()
    {
        // The report's rows are written on the window's worker under its bar:
        // Cancel there prints nothing (the window closes as the work stops).
        std::uint32_t made = 0;
        // The worker's lambda writes made through a reference, and it is read only after
        // compileOnWorker has returned true. The number of posted rows is passed along with the
        // work.
        if (!compileOnWorker(
                *this, ctx_,
                [&made](DataContext& worker, const std::function<void(int)>& progress) {
                    made = fillHistoricalReport(worker, progress);
                },
                countPosted(ctx_, HistoricalProcedure))) {
            // The user's Cancel leaves the window without asking again.
            postedNotPrinted_ = false;
            return false;
        }
        // Without report rows the user is told so and nothing is printed. The function still
        // returns true, because only a cancelled run should keep compile from going on.
        if (made != 0) {
            ui::QtReportHost host(port(), procedure().settingsFile(), this);
            reports::PrintHistoricalTransactions(ctx_, host);
            postedNotPrinted_ = false;
        } else {
            reports::tellNoRecords(port());
        }
        rows().browse().table()->setFocus();
        return true;
    }
    // Compile and closing each word their own question about posted rows not
    // yet printed. False when the print was cancelled as its rows were written.
    bool offerToPrint(std::string_view question = PrintBeforeCompileText)
    {
        // True means that the caller may go on: nothing was waiting to be printed, the user
        // declined, or printReport finished.
        if (!postedNotPrinted_) return true;
        if (ask(question, "Warning", Button::Yes)) return printReport();
        // Answering No settles the matter for the rows posted so far. The question returns only
        // after a later Post has posted something.
        postedNotPrinted_ = false;
        return true;
    }

    // The checks run from right to capture to marked rows, and the question comes last, so the
    // user is asked to confirm only a posting that can go ahead. Each path returns false, success
    // included, and a completed post leaves the window cleared for another compile.
    bool post()
    {
        if (!mayPost()) return false;
        if (const auto refusal = historicalPostRefusal(c_)) {
            warn(refusal->text);
            focus(fieldId(refusal->field));
            return false;
        }
        if (countSelected(ctx_, HistoricalProcedure) == 0) {
            warn("You did not select any Animals");
            return false;
        }
        // No is the default button, so confirming the question without choosing does not post.
        if (!ask("Are you satisfied that you selected the animals that has Left the Flock", "Warning/Question",
                 Button::No)) {
            rows().browse().table()->setFocus();
            return false;
        }
        // As the veterinary batch posts: the right asked here, the pass on a
        // worker under the window's bar, which Cancel stops with nothing posted.
        const std::string login(trimmed(GBL.CURRENTLOGIN));
        // The lambda borrows c_ and login, so neither may change or go out of scope before
        // postOnWorker returns. The login is copied out of GBL beforehand, and the worker uses
        // that copy.
        const PassOnWorker pass = postOnWorker(*this, ctx_, accessControl(), HistoricalProcedure,
                                               [&](DataContext& worker, const std::function<void()>& step) {
                                                   return postHistoricalPass(worker, c_, login, step);
                                               });
        // Set before the test for a whole pass, so that any rows reported as posted are offered
        // for printing even if the method returns on the next line.
        if (pass.outcome.posted != 0) postedNotPrinted_ = true;
        // A pass that was not whole leaves the marks, date and codes in place, ready for another
        // Post.
        if (!pass.whole) return false;
        refreshRows();
        // Has to come before clearCapture, because the export takes the buyer's code and the
        // cancellation date from c_. Answering No skips the file and leaves the posted
        // transactions as they are.
        if (c_.cancellation.code == "015" && ask(FeedlotQuestionText, "Question...", Button::Yes)) exportToFeedlot();
        clearCapture();
        focus(HistCompile);
        return false;
    }

    // Works on the posted rows in the work table, so it belongs after a pass and before the next
    // compile. Each early return gives up the file alone; post then carries on and clears the
    // capture.
    void exportToFeedlot()
    {
        const std::uint32_t posted = countPosted(ctx_, HistoricalProcedure);
        if (posted == 0) {
            warn(NothingPostedText, "Warning...");
            return;
        }
        const std::filesystem::path folder =
            common::GeneralExportFolder(ctx_, ctx_.db().paths().data.parent_path(), HistoricalProcedure);
        if (!std::filesystem::exists(folder)) {
            // The folder is created only after a Yes, as the second half of the condition is not
            // evaluated otherwise. A result other than 1 counts as not created and ends the export
            // just as No does.
            if (!ask("The Folder: \r" + folder.string() + "\rDo not Exist... Do you wish to create the Folder?",
                     "Warning!", Button::Yes) ||
                common::CREATENEWFOLDER(port(), folder.string()) != 1) {
                runButton()->setFocus();
                return;
            }
        }
        // The time is taken once so that the file name and the batch identity inside the export
        // are built from the same moment.
        const Time now = Time::now();
        const std::filesystem::path file = feedlotFileName(folder, c_.buyer.code, c_.date, now);
        const auto written = ExportSold_to_FeedlotInformation(ctx_, file, feedlotBatchIdentity(c_.date, now), c_.date,
                                                              posted, trimmed(GBL.CURRENTLOGIN));
        refreshRows();
        // The count is reported only if the export returned one and the file is really on disk.
        // The rows are refreshed before this in either case.
        if (written && std::filesystem::exists(file))
            port().message(std::to_string(*written) + " Record(s) were Exported to the File:\r\r" + file.string(),
                           "Export Statistics...", Icon::Information, Button::Ok);
    }

    void closing()
    {
        // The answer is ignored because the window closes regardless. The offer has to precede the
        // emptying below, since the report is made from the posted rows.
        offerToPrint(PrintBeforeClosingText);
        common::EMPTYWORKTABLE01(ctx_, HistoricalProcedure);
        common::EMPTYWORKTABLE02(ctx_, HistoricalProcedure);
    }

    DataContext& ctx_;
    // The date and codes as last accepted or cleared; the fields are rewritten from here on each
    // redisplay.
    HistoricalCapture c_;
    // True from a pass that posted rows until they are printed, the printing is cancelled, or the
    // user declines the offer.
    bool postedNotPrinted_ = false;
};

// Hands over a factory and not a finished window, so the context, access control and settings path
// are those openBatchWindow supplies.
ui::FilterWindow* openHistoricalBatch(ui::ProcedureHost& host)
{
    return openBatchWindow(host, HistoricalProcedure,
                           [](DataContext& ctx, AccessControl* access, std::filesystem::path settings) {
                               return std::make_unique<HistoricalWindow>(ctx, access, std::move(settings));
                           });
}

}  // namespace vlk::batch
