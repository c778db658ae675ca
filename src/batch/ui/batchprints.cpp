// PrtPedigreeReports and PrtEweCardReports: the batch print list over the
// window's own WRKTAB02, filled by the general animal filter
// (FilterAnimalRecords) or by animals typed in, its rows ticked and
// unticked; Print prints a three-generation pedigree, or a full-detail ewe
// card of the categories ticked, for each ticked animal. The window stays
// open with its list and ticks. The rows Print hands the report (the
// pedigrees' or the ewe cards') are written on a worker under the window's
// bar: Cancel stops them, with nothing printed, and the window leaves.
#include <QPushButton>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/frame/batchrows.h"
#include "batch/frame/reprobatch.h"
#include "batch/records/batchprints.h"
#include "batch/repro/matingbatchfilter.h"
#include "batch/ui/batchcolumns.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/batchwindow.h"
#include "batch/ui/recordbatchwindows.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/attention/ewecard.h"
#include "reports/registers/pedigreereport.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/panelwindow.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"

namespace vlk::batch {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

// The caller's ctx goes to the filter window, while compileAnimalFilter runs through onWorker on
// the worker's own DataContext and reports to the progress callback it is given. Today's date is
// read when the compile starts, not when the window opens. The bool of runBatchFilter is handed
// back as it stands.
bool FilterAnimalRecords(DataContext& ctx, QWidget* parent)
{
    BatchFilterSpec spec;
    spec.procedure = AnimalFilterProcedure;
    spec.caption = AnimalFilterCaption;
    spec.gender = true;
    spec.compile = [](VetFilter& f, const BatchFilterSpec::OnWorker& onWorker) -> std::optional<int> {
        onWorker([&f](DataContext& worker, const std::function<void(int)>& progress) {
            compileAnimalFilter(worker, f, Date::today(), progress);
        });
        // The empty optional means that this filter has no number to hand back to its runner.
        return std::nullopt;
    };
    return runBatchFilter(ctx, std::move(spec), parent);
}

namespace {

enum : int { Rows = 1, SelectAll, SelectOne, DeselectAll, DeselectOne, Compile, Print, Clear, Records };
// The ewe card's categories, each followed by its option group where it has one.
enum : int { Category = 20, Options = 30 };
// Category + i and Options + i form the control ids, so six categories take 20 to 25 and 30 to 35.
// An eleventh category would get id 30, which is the first option group's, so the two bases have
// to move apart before the list grows that far.
constexpr int kCategories = 6;
// Captions, tips, option captions, categories_ and options_ all share one index. Moving an entry
// here means moving it in each of them, and in the fixed indexes 1, 2 and 5 that printEweCards()
// passes to the report.
const char* const kCategoryCaptions[kCategories] = {
    " Lambing Statistics", " Reproduction", " Un-Official Production", " Official Production - All Lactations",
    " Mastitis Statistics - Current Lactation", " PP or PD Examination Statistics"};
const char* const kCategoryTips[kCategories] = {
    "Include Lambing Statistics on Ewe Card Report", "Include Reproduction Statistics on Ewe Card Report",
    "Include Un-Official Production Statistics on Ewe Card Report",
    "Include Official Production Statistics on Ewe Card Report", "Include Mastitis Statistics on Ewe Card Report",
    "Include PP or PD Statistics on Ewe Card Report"};
// A null entry means that the category has no option group. Only indexes 1, 2 and 5 have one, and
// categoryBox(), display() and categoryTicked() test for null before they touch Options + i or
// options_[i].
const char* const kOptionCaptions[kCategories] = {nullptr, " Reproduction Options ", " Un-Off. Production Options ",
                                                  nullptr, nullptr, "PP or PD Examination Options "};

// Both windows use the same columns. A width of 0 carries the field in the list without showing
// it, as with INTNUMB, NAME and STRSORT. The list is a function static because animalList() passes
// its address on, so it has to outlive the windows.
const std::vector<BatchColumn>& columns()
{
    static const std::vector<BatchColumn> list = {
        {"", "", WRK2::INTNUMB, 0, "n_7"},
        {"", "", WRK2::ANIMNUMB, 0, "n_7"},
        {"Identity", "Number", WRK2::IDENNUMB, 14, "s14"},
        {"Flk", "No.", WRK2::FLKNUMB, 5, "n_5"},
        {"", "Sel", WRK2::SELECTED, 3, "n1"},
        {"Breeding", "Group", WRK2::BRD_GROUP, 14, "s14"},
        {"Breeding", "Date", WRK2::BGRPDATE, 10, "d06B"},
        {"Production", "Group", WRK2::PRODGROUP, 8, "s8"},
        {"Production", "Date", WRK2::PRODDATE, 10, "d06B"},
        {"Feeding", "Group", WRK2::FEEDGROUP, 8, "s8"},
        {"Feeding", "Date", WRK2::FEEDDATE, 10, "d06B"},
        {"Where-is-Animal", "Code", WRK2::WISACODE, 4, "s3"},
        {"Where-is-Animal", "Date", WRK2::WISADATE, 10, "d06B"},
        {"", "Birth Date", WRK2::BRTDATE, 10, "d06B"},
        {"", "Age", WRK2::AGE, 5, "s5"},
        {"Status", "P", WRK2::PREGSTATUS, 2, "n1"},
        {"Status", "L", WRK2::LACTSTATUS, 2, "n1"},
        {"U-Sts", "R", WRK2::RFQSTATUS, 2, "s1"},
        {"U-Sts", "L", WRK2::LFQSTATUS, 2, "s1"},
        {"", "Lamb Date", WRK2::LAMBDATE, 10, "d06B"},
        {"Lact", "No", WRK2::LACTNUMB, 3, "n3"},
        {"Days", "Lact", WRK2::DAYSLACTAT, 6, "n6"},
        {"", "Mating Date", WRK2::MATDATE, 10, "d06B"},
        {"", "DiL", WRK2::DAYSINLAMB, 5, "n5"},
        {"Condition Score", "Eval Date", WRK2::EVALDATE, 10, "d06B"},
        {"Condition Score", "CS", WRK2::CONDSCORE, 4, "n3.1B"},
        {"", "", WRK2::NAME, 0, "s65"},
        {"", "", WRK2::STRSORT, 0, "s14"},
    };
    return list;
}

// Builds the list cell of either window: the sort tabs, the rules for typed animals and the icons
// are gathered first, then batchAnimalList joins them. The two kinds differ in one tab caption,
// the gender check on typed animals and sorting by header.
std::shared_ptr<ui::BrowseMember> animalList(std::string_view procedure, bool eweCards)
{
    std::vector<ui::BrowseOrder> orders =
        batchOrders({{eweCards ? "Breed Group" : "Breeding Group", WRK2::BRD_GROUPIDENNUMBK},
                     {"Prod Group", WRK2::PRODGROUPIDENNUMBK},
                     {"Feed Group", WRK2::FEEDGROUPIDENNUMBK},
                     {"WisA", WRK2::WISACODEIDENNUMBK},
                     {"Birth Date", WRK2::BRTDATEK},
                     {"Lamb Date", WRK2::LAMBDATEK},
                     {"Lactation", WRK2::LACTIDENNUMBK},
                     {"Days Lact", WRK2::DLIDENNUMBDK},
                     {"DiL", WRK2::DILIDENNUMBDK},
                     {"Condition Score", WRK2::CONDSCOREIDENNUMBK}});
    // The callback that adds a typed animal keeps procedure as a view, not as a copy of the text,
    // so the name passed in has to live as long as the list does.
    TypedAnimalRules typed{QStringLiteral("Add Nominated Animals for Printing"), QStringLiteral("No."), {},
                           [procedure](DataContext& ctx, std::uint16_t flock, const std::string& identity) {
                               return addPrintAnimal(ctx, procedure, flock, identity);
                           }};
    if (eweCards)
        typed.identity = [](DataContext& ctx, const std::string& identity) {
            // The general check comes first because the gender check needs the flock it finds. A
            // refusal, or a flock of 0, is returned unchanged, and eweCardGenderRefusal is asked
            // only about an identity that has a flock.
            const TypedBatchIdentity found = acceptBatchIdentity(ctx, identity);
            if (found.refusal || found.flock == 0) return std::pair{found.refusal, found.flock};
            return std::pair{eweCardGenderRefusal(ctx, found.flock, identity), found.flock};
        };
    // The icons of the columns the list shows.
    std::vector<ui::ListIcon> icons;
    // An icon is kept only if its field belongs to a column with a width above 0, so an icon for a
    // hidden field is dropped.
    for (ui::ListIcon& icon : batchRowIcons(true))
        for (const BatchColumn& c : columns())
            if (c.field.index == icon.field.index && c.chars != 0) {
                icons.push_back(std::move(icon));
                // The icon has just been moved from, so the search has to stop here: another match
                // would push an emptied icon.
                break;
            }
    auto list = batchAnimalList({procedure, QStringLiteral("Browsing Animals that are in the Flock"), &columns(),
                                 std::move(orders), std::move(icons), std::move(typed)});
    list->memos.clear();   // nothing is refused here: the rows are only printed
    list->headerSort = !eweCards;   // the ewe cards sort by their tabs alone
    return list;
}

// One class serves both windows, and eweCards_, fixed at construction, picks the procedure name,
// the texts, the category box and the report. List rows live in WRKTAB02 on the window's own
// context; the category ticks and options live in the two arrays at the end of the class.
class BatchPrintWindow : public BatchWindow {
public:
    // definition() receives `this` before the base class and the members exist. It may store the
    // pointer in callbacks that run later, but must not read a member through it, which is why
    // eweCards is also passed as an argument.
    BatchPrintWindow(DataContext& ctx, AccessControl* access, std::filesystem::path settings, bool eweCards)
        : BatchWindow(definition(this, ctx, access, std::move(settings), eweCards), access), ctx_(ctx),
          eweCards_(eweCards)
    {
        // The work table is emptied before open(), so the list starts with no rows left under this
        // procedure name.
        common::EMPTYWORKTABLE02(ctx_, procedureName());
        // batchWindowDefinition gives each batch window Post as its run button. Nothing is posted
        // here, and printing has its own button under the list.
        runButton()->hide();
        recountOn(Rows, [this] { counters(); });
        open();
    }

private:
    std::string_view procedureName() const { return eweCards_ ? EweCardReportsProcedure : PedigreeReportsProcedure; }

    // Adds a tick box for each category and, where a caption exists, a pair of options right after
    // it: nine lines for the six categories. The callbacks take i by value, since the loop
    // variable is gone when they run.
    static ui::FilterBox categoryBox(BatchPrintWindow* self)
    {
        ui::FilterBox box;
        // Beside the list, each option group under its category: below it
        // they would leave the list a few rows.
        box.caption = QStringLiteral(" Ewe Card Categories ");
        box.column = 11;   // after the list's columns, over its counter
        box.keepAtTop = true;
        for (int i = 0; i < kCategories; ++i) {
            box.lines.push_back({FilterCell::checkBox(Category + i, QString::fromLatin1(kCategoryCaptions[i]))
                                     .tipped(QString::fromLatin1(kCategoryTips[i]))
                                     .onToggle([self, i](FilterWindow&, bool on) { self->categoryTicked(i, on); })});
            if (kOptionCaptions[i])
                box.lines.push_back({FilterCell::options(Options + i, QString::fromLatin1(kOptionCaptions[i]),
                                                         {QStringLiteral(" Only Current Lactation"), QStringLiteral(" All Lactations")})
                                         .sideBySide()
                                         .onChoose([self, i](FilterWindow&, int choice) {
                                             // Choice 0 is stored as C and choice 1 as A. A
                                             // negative choice, which display() uses to show that
                                             // neither is chosen, leaves the stored letter alone.
                                             if (choice >= 0) self->options_[i] = choice == 0 ? "C" : "A";
                                         })});
        }
        return box;
    }

    static ui::FilterDefinition definition(BatchPrintWindow* self, DataContext& ctx, AccessControl* access,
                                           std::filesystem::path settings, bool eweCards)
    {
        // Worked out from the argument, not through procedureName(), because eweCards_ is not yet
        // set when this runs.
        const std::string_view procedure = eweCards ? EweCardReportsProcedure : PedigreeReportsProcedure;
        ui::FilterDefinition def = batchWindowDefinition(
            procedure,
            eweCards ? "Batch Print Ewe Card (Full Detail) Reports..." : "Batch Print 3-Generation Pedigree Reports", ctx,
            access, std::move(settings), QString());
        def.cancelButton.tip = QStringLiteral("Close the Browse Window");
        ui::FilterBox rows;
        rows.widens = true;
        rows.stretchColumn = 9;
        // Activating a row passes nullopt, which turns its mark over, while the Select One and
        // Deselect One buttons pass a fixed true or false.
        rows.lines.push_back({FilterCell::list(Rows, animalList(procedure, eweCards))
                                  .spanning(11)
                                  .onActivate([self](FilterWindow&) { self->mark(std::nullopt); })});
        rows.lines.push_back(
            {batchButton(self, SelectAll, "Select All", "Mark all the Animals in the Browse List as Selected",
                         &BatchPrintWindow::selectAll),
             batchButton(self, SelectOne, "Select One", "Mark the Highlighted record as Selected",
                         &BatchPrintWindow::selectOne),
             batchButton(self, DeselectAll, "Deselect All", "Un-Mark all Animals in the Browse List",
                         &BatchPrintWindow::deselectAll),
             batchButton(self, DeselectOne, "Deselect One", "Un-Mark the Selection of the Highligted record",
                         &BatchPrintWindow::deselectOne),
             batchButton(self, Compile, "Compile", "Compile an Animal List", &BatchPrintWindow::compile),
             batchButton(self, Print, "Print",
                         eweCards ? "Print Ewe Card (Full Detail) Report for the Selected Animals"
                                  : "Print 3-Generation Pedigree Reports for the Selected Animals",
                         &BatchPrintWindow::print),
             batchButton(self, Clear, "Clear",
                         eweCards ? "Clear the Ewe Card Browse List" : "Clear the 3-Generation Pedigree Browse List",
                         &BatchPrintWindow::clear),
             FilterCell::label(QStringLiteral("No Records .:")).at(10),
             FilterCell::count(Records)});
        def.boxes.push_back(std::move(rows));
        if (eweCards) def.boxes.push_back(categoryBox(self));
        def.display = [self](FilterWindow&) { self->display(); };
        def.closing = [self](FilterWindow&, int) { self->closing(); };
        return def;
    }

    // Copies the state held in categories_ and options_ to the controls, so code that changes the
    // arrays has to redisplay. An option of C selects the first choice, A the second, and an empty
    // text gives -1 for neither. An option group is active only while its category is ticked.
    void display()
    {
        if (eweCards_)
            for (int i = 0; i < kCategories; ++i) {
                setTicked(Category + i, categories_[i] != 0);
                if (!kOptionCaptions[i]) continue;
                setChoice(Options + i, options_[i] == "C" ? 0 : options_[i] == "A" ? 1 : -1);
                setActive(Options + i, categories_[i] != 0);
            }
        counters();
    }
    // Ticking sets the option to C and unticking empties it, so an earlier choice is not
    // remembered: tick Reproduction, choose All Lactations (A), untick, tick again, and the option
    // is back at C.
    void categoryTicked(int i, bool on)
    {
        categories_[i] = on ? 1 : 0;
        if (kOptionCaptions[i]) options_[i] = on ? "C" : "";
        redisplay();
    }
    // Counts the whole of WRKTAB02, ticked or not, so marking rows does not change this number.
    void counters() { setNumber(Records, ctx_.access<WRKTAB02>()->recordCount()); }
    ui::ListPane& rows() { return *list(Rows); }
    void refreshRows()
    {
        refreshList(Rows);
        counters();
    }

    void selectAll() { markAll(Rows, true); }
    void deselectAll() { markAll(Rows, false); }
    void mark(std::optional<bool> on) { markHighlighted(Rows, on); }
    void selectOne() { mark(true); }
    void deselectOne() { mark(false); }

    // The filter's result is not looked at: the list and counter are read again whether or not the
    // user compiled, and the highlight goes to the first row.
    void compile()
    {
        FilterAnimalRecords(ctx_, this);
        refreshRows();
        rows().browse().setCurrentRow(0);
        rows().browse().table()->setFocus();
    }
    void clear()
    {
        common::EMPTYWORKTABLE02(ctx_, procedureName());
        refreshRows();
    }
    // Clears the list's table and a second one that depends on the kind of window: 01 for ewe
    // cards, 09 for pedigrees. Both are cleared under this window's procedure name.
    void closing()
    {
        common::EMPTYWORKTABLE02(ctx_, procedureName());
        if (eweCards_)
            common::EMPTYWORKTABLE01(ctx_, procedureName());
        else
            common::EMPTYWORKTABLE09(ctx_, procedureName());
    }
    void print()
    {
        if (eweCards_)
            printEweCards();
        else
            printPedigrees();
        rows().browse().table()->setFocus();
    }
    using Progress = std::function<void(int)>;
    // The rows Print hands the report, written by `fill` on a worker, the
    // bar spanning `span` rows: how many it wrote, or none when the user
    // cancelled (no row of it stands, nothing is printed and the window
    // closes as the work has stopped).
    std::optional<std::uint32_t> rowsOnWorker(
        std::uint32_t span, const std::function<std::uint32_t(DataContext&, const Progress&)>& fill)
    {
        // Filled in by the worker through the reference and read only once compileOnWorker has
        // reported a whole run. After a cancel the count is dropped for nullopt, which keeps
        // "cancelled" apart from "ran and wrote 0 rows".
        std::uint32_t written = 0;
        const bool whole = compileOnWorker(
            *this, ctx_, [&](DataContext& worker, const Progress& progress) { written = fill(worker, progress); },
            span);
        if (!whole) return std::nullopt;
        return written;
    }
    void printPedigrees()
    {
        // The bar spans all listed rows here, ticked or not, whereas the ewe cards' bar spans the
        // ticked ones alone.
        const auto listed = static_cast<std::uint32_t>(ctx_.access<WRKTAB02>()->recordCount());
        const auto pedigrees = rowsOnWorker(listed, [](DataContext& worker, const Progress& progress) {
            return fillPedigreeRows(worker, progress);
        });
        // The lactation question is asked only when there is a pedigree to print. A cancelled run
        // and a run with no rows both end here without a message.
        if (!pedigrees || *pedigrees == 0) return;
        const int option = ui::chooseOption(
            ui::OptionChoice{std::string(reports::PedigreeReportProcedure), QStringLiteral("Report Progress..."),
                             QStringLiteral(" Lactation Option "),
                             {QStringLiteral(" Un-Official"), QStringLiteral(" Official (Actual)"),
                              QStringLiteral(" Official (305d)")},
                             0, QStringLiteral("Print"), QStringLiteral("Print the Pedigree Report")},
            procedure().settingsFile(), this);
        if (option < 0) return;
        ui::QtReportHost host(port(), procedure().settingsFile(), this);
        // The choices count from 0 and the report's values from 1: Un-Official is choice 0 and
        // goes on as 1, Official (305d) is choice 2 and goes on as 3. A new choice has to keep
        // this order.
        reports::Print3GenPedigreeReport(ctx_, host, static_cast<reports::LactationOption>(option + 1));
    }
    // The cheap checks come first, a ticked animal and then a ticked category, so the worker
    // starts only when both exist. A cancel ends quietly, while a complete run that wrote no card
    // is told to the user.
    void printEweCards()
    {
        const std::uint32_t selected = countSelected(ctx_, procedureName());
        if (selected == 0) {
            warn(NoSelectedRecordsText);
            return;
        }
        bool any = false;
        for (const std::uint8_t c : categories_) any = any || c != 0;
        if (!any) {
            warn(NoCategoryText);
            focus(Category);
            return;
        }
        // Read once, so that the rows and the report carry the same date even if midnight passes
        // during the fill.
        const Date today = Date::today();
        const auto cards = rowsOnWorker(selected, [today](DataContext& worker, const Progress& progress) {
            return fillEweCardRows(worker, today, progress);
        });
        if (!cards) return;
        if (*cards == 0) {
            warn(NoPrintableAnimalsText);
            return;
        }
        ui::QtReportHost host(port(), procedure().settingsFile(), this);
        // The options go in descending index order: examinations (5), un-official production (2),
        // reproduction (1). Each is C, A, or empty when its category is not ticked.
        reports::PrintAttentionsFDR(ctx_, host, 11, today, today, options_[5], options_[2], options_[1], categories_,
                                    today);
    }

    DataContext& ctx_;
    bool eweCards_;
    // One flag for each category, 1 when ticked. All start at 0, so a new ewe card window prints
    // nothing until the user ticks one.
    reports::EweCardSections categories_{};
    std::array<std::string, kCategories> options_{};
};

// The procedure name chosen here decides whose rights are checked. The factory runs only after
// that check, on the context made for the window, and a refusal gives null.
ui::FilterWindow* openBatchPrint(ui::ProcedureHost& host, bool eweCards)
{
    return openBatchWindow(host, eweCards ? EweCardReportsProcedure : PedigreeReportsProcedure,
                           [eweCards](DataContext& ctx, AccessControl* access, std::filesystem::path settings) {
                               return std::make_unique<BatchPrintWindow>(ctx, access, std::move(settings), eweCards);
                           });
}

}  // namespace

void registerBatchPrintProcedures(ui::ProcedureRegistry& registry)
{
    // The lambda copies eweCards, so each registered name keeps its own kind of window after the
    // loop ends.
    for (const bool eweCards : {false, true})
        registry.addWindow(ui::fromUtf8(eweCards ? EweCardReportsProcedure : PedigreeReportsProcedure),
                           [eweCards](ui::ProcedureHost& host, const QString&) -> QWidget* {
                               return openBatchPrint(host, eweCards);
                           });
}

}  // namespace vlk::batch
