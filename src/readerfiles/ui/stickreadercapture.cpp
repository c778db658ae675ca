// Comms > Hand-Held Equipment > Tru-Test Stick Reader Interface > Import
// Recorded Data from the Tru-Test Stick Reader: the reader's file imported
// into the window's own rows, each row's pregnancy result, weight and scores
// beside the animal's latest mating, previous values and groups, selected per
// row and per category, posted with each category's operator and analysed.
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/selection/growthoperators.h"
#include "common/selection/worktables.h"
#include "common/ui/flocklookups.h"
#include "common/ui/lookupcall.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "readerfiles/stickreadercapture.h"
#include "readerfiles/ui/readerfileswindows.h"
#include "readerfiles/ui/stickreadercapture.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listdefinition.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"

namespace vlk::readerfiles {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterDefinition;
using ui::FilterWindow;

namespace {

// Each per-category control gets its identifier as a base plus the category's index, so every base
// passed here needs five consecutive identifiers of its own. For the Famacha category, index 3,
// of(CapturePosted, c) gives CapturePosted + 3.
int of(int first, ReaderCategory c) { return first + static_cast<int>(categoryIndex(c)); }

// These three tables are read by categoryIndex(), so their order has to follow the category order,
// and each needs an entry for every category. The operator numbers handed over in post() rely on
// the same order.
const char* const kShort[] = {"PDR", "WGH", "BCS", "FAM", "DAG"};
const char* const kHeading[] = {"PD Results .:", "Weights .:", "Body Condition .:", "Famacha .:", "DAG .:"};
const char* const kOperatorPrompt[] = {"PDE Inspector Iden. .:", "Weight Oper Iden .:", "BCS Oper Iden .:",
                                       "Famacha Oper Iden .:", "DAG Oper Iden .:"};

// A mass holds up to 9999.9 kg: its columns show that whole, without a
// thousands mark.
const std::vector<ui::HeadedColumn>& columns()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. rowList() derives both the list's format and its queue from this one list, which
    // keeps a column and its field together: add, drop or move a column here and both follow.
    static const std::vector<ui::HeadedColumn> list = {
        {"Identity", "Number", WRK2::IDENNUMB, 14, "s14"},
        {"Flk", "No", WRK2::FLKNUMB, 5, "n_5"},
        {"", "Breed", WRK2::BRDCODE, 5, "s3"},
        {"Imported Tru-Test Data", "Date", WRK2::EVALDATE, 10, "d06B"},
        {"Imported Tru-Test Data", "Sibl", WRK2::MULTPROG, 4, "n1B"},
        {"Imported Tru-Test Data", "PS", WRK2::PREGSTS, 3, "s1"},
        {"Imported Tru-Test Data", "WT", WRK2::WGHTYPE, 3, "n1"},
        {"Imported Tru-Test Data", "Mass", WRK2::WEIGHT, 6, "n_6.1B"},
        {"Imported Tru-Test Data", "BCS", WRK2::CONDSCORE, 4, "n3.1B"},
        {"Imported Tru-Test Data", "Fam", WRK2::FAMACHA, 3, "n1B"},
        {"Imported Tru-Test Data", "DAG", WRK2::DAGSCORE, 3, "n1B"},
        {"Selected Statistics for...", "PD", WRK2::PDE_SELECT, 4, "n1"},
        {"Selected Statistics for...", "WG", WRK2::WGH_SELECT, 4, "n1"},
        {"Selected Statistics for...", "BC", WRK2::BCS_SELECT, 4, "n1"},
        {"Selected Statistics for...", "FA", WRK2::FAM_SELECT, 4, "n1"},
        {"Selected Statistics for...", "DA", WRK2::DAG_SELECT, 4, "n1"},
        {"Posted Statistics for...", "PD", WRK2::PDE_POSTED, 3, "n1"},
        {"Posted Statistics for...", "Err", WRK2::PDEWARNERR, 3, "n1"},
        {"Posted Statistics for...", "WG", WRK2::WGH_POSTED, 3, "n1"},
        {"Posted Statistics for...", "Err", WRK2::WGHWARNERR, 3, "n1"},
        {"Posted Statistics for...", "BC", WRK2::BCS_POSTED, 3, "n1"},
        {"Posted Statistics for...", "Err", WRK2::BCSWARNERR, 3, "n1"},
        {"Posted Statistics for...", "Fam", WRK2::FAM_POSTED, 3, "n1"},
        {"Posted Statistics for...", "Err", WRK2::FAMWARNERR, 3, "n1"},
        {"Posted Statistics for...", "DA", WRK2::DAG_POSTED, 3, "n1"},
        {"Posted Statistics for...", "Err", WRK2::DAGWARNERR, 3, "n1"},
        {"Latest Mating", "Date", WRK2::MATDATE, 10, "d06B"},
        {"Latest Mating", "DiL", WRK2::DAYSINLAMB, 4, "n4"},
        {"Latest Mating", "Service Sire", WRK2::SRVSIREIDENNUMB, 14, "s14"},
        {"Previous Mass", "Date", WRK2::PRVWMDATE, 10, "d06B"},
        {"Previous Mass", "WT", WRK2::PRVWGHTYPE, 3, "s2"},
        {"Previous Mass", "Wght", WRK2::PREVMASS, 6, "n_6.1"},
        {"Previous Body Con", "Date", WRK2::PRVBCSEDATE, 10, "d06B"},
        {"Previous Body Con", "Scr", WRK2::PRVCONDSCORE, 4, "n3.1"},
        {"Previous Famacha", "Date", WRK2::PRVFAMEDATE, 10, "d06B"},
        {"Previous Famacha", "Scr", WRK2::PRVFAMACHA, 3, "n1"},
        {"Previous DAG", "Date", WRK2::PRVDAGEDATE, 10, "d06B"},
        {"Previous DAG", "Scr", WRK2::PRVDAGSCORE, 3, "n1"},
        {"Groups", "Breeding", WRK2::BRD_GROUP, 14, "s14"},
        {"Groups", "Production", WRK2::PRODGROUP, 8, "s8"},
        {"Groups", "Feeding", WRK2::FEEDGROUP, 8, "s8"},
        {"Groups", "WiA", WRK2::WISACODE, 4, "s3"},
        {"Last", "Lamb Date", WRK2::LAMBDATE, 10, "d06B"},
        {"Lact", "No", WRK2::LACTNUMB, 3, "n3"},
        {"Sire Identity", "Number", WRK2::SIREIDENNUMB, 14, "s14"},
        {"Udder", "R", WRK2::RFQSTATUS, 2, "s1"},
        {"Udder", "L", WRK2::LFQSTATUS, 2, "s1"},
    };
    return list;
}

std::vector<ui::ListIcon> icons()
{
    // One tick and one red mark are made here and shared by all the flag columns below.
    const QIcon tick = ui::listMark(ui::ListMark::Tick);
    const QIcon refused = ui::listMark(ui::ListMark::Red);
    std::vector<ui::ListIcon> list;
    // This field holds a letter, so its values go in the text list at the end and the number list
    // stays empty. The flag columns below do the reverse and fill only the number list.
    list.push_back(ui::ListIcon{WRK2::PREGSTS, {}, 0,
                                {{QStringLiteral("O"), ui::letterMark(QLatin1Char('O'), QColor(0, 64, 224))},
                                 {QStringLiteral("P"), ui::letterMark(QLatin1Char('P'), QColor(0, 160, 0))},
                                 {QStringLiteral("R"), ui::letterMark(QLatin1Char('R'), QColor(Qt::red))}}});
    // The five selected and five posted flags are numbers, with a tick for the value 1. No icon is
    // given for another value.
    for (FieldId f : {WRK2::PDE_SELECT, WRK2::WGH_SELECT, WRK2::BCS_SELECT, WRK2::FAM_SELECT, WRK2::DAG_SELECT,
                      WRK2::PDE_POSTED, WRK2::WGH_POSTED, WRK2::BCS_POSTED, WRK2::FAM_POSTED, WRK2::DAG_POSTED})
        list.push_back(ui::ListIcon{f, {{1, tick}}});
    // A refusal flags its category by the category's number (1 PD to 5 DAG): each shows the mark.
    for (FieldId f : {WRK2::PDEWARNERR, WRK2::WGHWARNERR, WRK2::BCSWARNERR, WRK2::FAMWARNERR, WRK2::DAGWARNERR})
        list.push_back(ui::ListIcon{f, {{1, refused}, {2, refused}, {3, refused}, {4, refused}, {5, refused}}});
    // The right and left udder columns share this set, so a letter looks the same in both.
    const std::vector<std::pair<QString, QIcon>> halves = {
        {QStringLiteral("A"), ui::letterMark(QLatin1Char('A'), QColor(0, 160, 0))},
        {QStringLiteral("D"), ui::letterMark(QLatin1Char('D'), QColor(64, 64, 64))},
        {QStringLiteral("M"), ui::letterMark(QLatin1Char('M'), QColor(Qt::red))}};
    list.push_back(ui::ListIcon{WRK2::RFQSTATUS, {}, 0, halves});
    list.push_back(ui::ListIcon{WRK2::LFQSTATUS, {}, 0, halves});
    return list;
}

// Describes the list over the window's rows. The procedure name set here is the one under which
// the closing callback empties the work tables, so the two have to stay the same.
std::shared_ptr<ui::BrowseMember> rowList()
{
    auto def = std::make_shared<ui::BrowseMember>();
    def->table = &WRKTAB02::decl();
    def->procedure = std::string(kCaptureWindow);
    def->listTip = QStringLiteral("The Readings Imported from the Tru-Test Stick Reader");
    def->format = ui::groupedListFormat(columns());
    def->queue = ui::listQueueOf(columns());
    // The list has a single order, by identity number. The key sorts the rows, while the locator
    // takes its typed value for the field IDENNUMB itself.
    def->orders = {ui::BrowseOrder{QStringLiteral("Identity Number"), WRK2::IDENNUMBK, ui::LocatorKind::Entry,
                                   WRK2::IDENNUMB.index, {}, QStringLiteral("Find by Identity Number .:")}};
    def->icons = icons();
    def->memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                                QStringLiteral("Why a Category of the Highlighted Reading was not Posted")}};
    // The user cannot change a row in the list itself. Rows change through the window's import,
    // its select and deselect buttons and its posting, and those paths count the rows again
    // afterwards, so the totals keep up.
    def->updates = false;
    def->inserts = def->edits = def->deletes = false;
    def->form.member.table = &WRKTAB02::decl();
    def->form.member.procedure = std::string(kCaptureWindow);
    return def;
}

// A dialog of five category boxes with Select All, Deselect All and Next;
// the ticks come back only through Next.
std::optional<CategoryChoice> runCategoryDialog(QWidget* parent, std::filesystem::path settings, UserPort& port,
                                                std::string_view procedure, const QString& caption,
                                                const std::function<QString(ReaderCategory)>& text,
                                                const std::function<bool(ReaderCategory)>& offered,
                                                CategoryChoice ticks)
{
    // The ticks parameter is this function's own copy, and the callbacks below hold references to
    // it, to offered and to chosen. That works because runModal() finishes before the function
    // returns; a window that outlived the call would be left with dangling references.
    ui::FilterDefinition def;
    def.procedure = std::string(procedure);
    def.settingsFile = std::move(settings);
    def.port = &port;
    def.caption = caption;
    ui::FilterBox box;
    for (ReaderCategory c : kReaderCategories) {
        const std::size_t i = categoryIndex(c);
        // The index i is copied into the callback because the loop variable is gone by the time a
        // box is clicked, while ticks is held by reference so that the click reaches the shared
        // array.
        box.lines.push_back({FilterCell::checkBox(of(CategoryDialogBox, c), text(c))
                                 .spanning(2)
                                 .onClick([&ticks, i](FilterWindow&, bool on) { ticks[i] = on; })});
    }
    // Changes only the categories offered, so one that is not offered keeps the tick it came with.
    // If just PD and WGH are offered, Deselect All clears those two entries and leaves the other
    // three alone.
    const auto all = [&ticks, &offered](FilterWindow& w, bool on) {
        for (ReaderCategory c : kReaderCategories)
            if (offered(c)) ticks[categoryIndex(c)] = on;
        // The loop changed only the array. The redisplay brings the new ticks to the boxes.
        w.redisplay();
    };
    box.lines.push_back({FilterCell::button(CategoryDialogSelectAll, QStringLiteral("Select All"))
                             .tipped(QStringLiteral("Tick every Category"))
                             .checkingNothing(QStringLiteral("ticks every category offered"))
                             .onClick([all](FilterWindow& w, bool) { all(w, true); }),
                         FilterCell::button(CategoryDialogDeselectAll, QStringLiteral("Deselect All"))
                             .tipped(QStringLiteral("Untick every Category"))
                             .checkingNothing(QStringLiteral("unticks every category offered"))
                             .onClick([all](FilterWindow& w, bool) { all(w, false); })});
    def.boxes = {box};
    def.runButton = ui::FilterButton{QStringLiteral("&Next"), QStringLiteral("Go on with the Categories Ticked"),
                                     QStringLiteral("NextButton"), QStringLiteral("go-next"),
                                     QStyle::SP_ArrowForward, true};
    def.cancelButton.tip = QStringLiteral("Go back without doing anything");
    // State goes from the array to the boxes here, and from the boxes back to the array through
    // each box's onClick. A category that is not offered still shows its tick, but its box is
    // inactive.
    def.display = [&ticks, &offered](FilterWindow& w) {
        for (ReaderCategory c : kReaderCategories) {
            w.setTicked(of(CategoryDialogBox, c), ticks[categoryIndex(c)]);
            w.setActive(of(CategoryDialogBox, c), offered(c));
        }
    };
    // Stays empty unless Next runs, and callers take empty as going back. Next with nothing ticked
    // is a different answer: it gives a choice whose five values are all false.
    std::optional<CategoryChoice> chosen;
    def.run = [&ticks, &chosen](FilterWindow&) {
        chosen = ticks;
        return true;
    };
    FilterWindow window(def, parent);
    window.open();
    window.runModal();
    window.procedure().passHaltOn();
    return chosen;
}

// The window keeps the counts, the operators and the open entries as members and shows them
// through display(). An action that changes rows has to count them again, then settle the
// operators where the selection changed, and only then redisplay and refresh the list. Row work
// that can be long goes through runOnWorker(), and when that returns false the method leaves at
// once, without touching the controls.
class StickReaderCaptureWindow : public FilterWindow {
public:
    // definition() receives this while the object is still being built, before the members below
    // exist. It may store the pointer in callbacks for later, but must not read a member through
    // it, which is why host and ctx are passed separately.
    StickReaderCaptureWindow(ui::ProcedureHost& host, DataContext& ctx)
        : FilterWindow(definition(this, host, ctx), host.hostWidget()), ctx_(ctx), port_(host.port())
    {
        folders_ = handHeldFolders(ctx_, std::filesystem::path(std::string(clip(GAR.FOLDERS[1]))), kCaptureWindow);
        // refresh() works on the list and its highlighted row, so the window is opened first. The
        // count is made directly and handed over, so refresh() does not start a worker run here.
        open();
        // What another window of the run left, before the window is on the screen.
        refresh(countReaderRows(ctx_));
    }

private:
    // Static, as are the two box builders, because they run before the base class is constructed.
    static FilterDefinition definition(StickReaderCaptureWindow* self, ui::ProcedureHost& host, DataContext& ctx);
    static ui::FilterBox rowsBox(StickReaderCaptureWindow* self);
    static ui::FilterBox categoriesBox(StickReaderCaptureWindow* self);
    ui::ListPane& rows() { return *list(CaptureRows); }
    // The qualified name is needed: this class's own static definition() hides the base class's
    // accessor of the same name.
    std::filesystem::path settings() const { return FilterWindow::definition().settingsFile; }

    void display();
    // The counts given, when the work that wrote the rows counted them.
    void refresh(const std::optional<ReaderCounts>& counted = std::nullopt);
    // False when the user stopped the count (the window closes).
    bool recount();
    void operatorState(ReaderCategory c);
    void importFile();
    void markOne(ReaderCategory c, bool select);
    void markAll(bool select);
    void acceptOperator(ReaderCategory c, bool lookup);
    bool post();
    void print();
    std::optional<CategoryChoice> chooseDataCategories();

    // A reference only. The registration at the end of the file creates the context and hands its
    // ownership to the window's procedure, so it stays there for the callbacks.
    DataContext& ctx_;
    UserPort& port_;
    HandHeldFolders folders_;
    std::string file_;
    // A snapshot from the last count. After the rows change it is out of date until recount() or
    // refresh() replaces it, and operatorState(), display() and print() all read it.
    ReaderCounts counts_;
    // Indexed by category. An empty entry means that no operator has been taken for that category.
    std::array<common::FlockOperator, 5> operators_{};
    // Whose operator entry is open: set by an import, a category's marks and
    // Select or Deselect All, and left as it stands by a posting.
    std::array<bool, 5> asked_{};
    // The date returned by the last posting that gave one, kept for print(). A posting that
    // returns a null date leaves the earlier one in place.
    Date diagnosed_;
};

// The rows with the file and the buttons over every row.
ui::FilterBox StickReaderCaptureWindow::rowsBox(StickReaderCaptureWindow* self)
{
    // The list spans 8 columns because the line of buttons below it has eight cells. A cell added
    // to or taken from that line means changing the span too.
    ui::FilterBox list;
    list.caption = QStringLiteral(" Imported Tru-Test Data ");
    list.widens = true;
    // Columns count from 0, so 2 is the file name, after the Import button and the File label. The
    // name takes the spare width.
    list.stretchColumn = 2;
    list.lines.push_back({FilterCell::list(CaptureRows, rowList()).spanning(8)});
    list.lines.push_back(
        {FilterCell::button(CaptureImport, QStringLiteral("&Import"))
             .tipped(QStringLiteral("Choose the Tru-Test Export File and Import its Readings"))
             .onClick([self](FilterWindow&, bool) { self->importFile(); }),
         FilterCell::label(QStringLiteral("File .:")),
         FilterCell::display(CaptureFileName).roomFor(QString(48, QLatin1Char('n'))),
         FilterCell::label(QStringLiteral("No of Imported Records .:")),
         FilterCell::display(CaptureRecords).roomFor(QStringLiteral("99999")),
         FilterCell::button(CaptureSelectAll, QStringLiteral("Select All"))
             .tipped(QStringLiteral("Select every Reading in the Categories chosen"))
             .onClick([self](FilterWindow&, bool) { self->markAll(true); }),
         FilterCell::button(CaptureDeselectAll, QStringLiteral("Deselect All"))
             .tipped(QStringLiteral("Deselect every Reading in the Categories chosen"))
             .onClick([self](FilterWindow&, bool) { self->markAll(false); }),
         FilterCell::button(CapturePrint, QStringLiteral("P&rint"))
             .tipped(QStringLiteral("Print the Analyses of what was Posted"))
             .onClick([self](FilterWindow&, bool) { self->print(); })});
    return list;
}

// Per category: its counts, its per-row buttons and its operator.
ui::FilterBox StickReaderCaptureWindow::categoriesBox(StickReaderCaptureWindow* self)
{
    ui::FilterBox categories;
    categories.caption = QStringLiteral(" Categories and their Responsible Operators ");
    categories.row = 1;
    categories.widens = true;
    // Column 7 is the operator's name, the last of the eight cells in a category's line. The
    // heading line fills the same eight columns with its spans: 1 + 1 + 1 + 2 + 3.
    categories.stretchColumn = 7;
    categories.lines.push_back({FilterCell::label({}), FilterCell::label(QStringLiteral("Selected")),
                                FilterCell::label(QStringLiteral("Posted")), FilterCell::label({}).spanning(2),
                                FilterCell::label(QStringLiteral("Responsible Operator")).spanning(3)});
    for (ReaderCategory c : kReaderCategories) {
        const std::size_t i = categoryIndex(c);
        const QString what = ui::fromUtf8(categoryText(c));
        // Made ahead of the line because its maxLength is set as a member after the cell is built.
        FilterCell name = FilterCell::display(of(CaptureOperatorName, c)).roomFor(QString(30, QLatin1Char('n')));
        name.maxLength = 30;
        // Leaving the operator entry and asking for the lookup both end in acceptOperator(); the
        // flag tells them apart. The category c is copied into each callback, so every line acts
        // on its own category.
        categories.lines.push_back(
            {FilterCell::label(QString::fromLatin1(kHeading[i])),
             FilterCell::display(of(CaptureSelected, c)).roomFor(QStringLiteral("99999")),
             FilterCell::display(of(CapturePosted, c)).roomFor(QStringLiteral("99999")),
             FilterCell::button(of(CaptureSelectOne, c), QStringLiteral("Select ") + QString::fromLatin1(kShort[i]))
                 .tipped(QStringLiteral("Select the Highlighted Reading for ") + what)
                 .onClick([self, c](FilterWindow&, bool) { self->markOne(c, true); }),
             FilterCell::button(of(CaptureDeselectOne, c), QStringLiteral("Deselect ") + QString::fromLatin1(kShort[i]))
                 .tipped(QStringLiteral("Deselect the Highlighted Reading for ") + what)
                 .onClick([self, c](FilterWindow&, bool) { self->markOne(c, false); }),
             FilterCell::label(QString::fromLatin1(kOperatorPrompt[i])),
             FilterCell::entry(of(CaptureOperatorIdentity, c), 6)
                 .inCapitals()
                 .tipped(QStringLiteral("The Flock Operator responsible for the ") + what)
                 .onLeave([self, c](FilterWindow&) { self->acceptOperator(c, false); })
                 .onLookup([self, c](FilterWindow&) { self->acceptOperator(c, true); }),
             name});
    }
    // The long-running work passes this control to runOnWorker(), so it belongs to all the
    // categories and not to one line.
    categories.lines.push_back({FilterCell::label({}),
                                FilterCell::display(CaptureMessage)
                                    .spanning(7)
                                    .tipped(QStringLiteral("What the window is busy with"))});
    return categories;
}

FilterDefinition StickReaderCaptureWindow::definition(StickReaderCaptureWindow* self, ui::ProcedureHost& host,
                                                      DataContext& ctx)
{
    FilterDefinition def;
    def.procedure = std::string(kCaptureWindow);
    def.settingsFile = host.windowSettingsFile();
    def.caption = QStringLiteral(
        "Import & Update PDE Results, Weight,BCS, Famacha and/or DAG Scores from Tru-Test Stick Reader...");
    def.port = &ctx.errors().port();
    def.context = &ctx;
    def.access = host.accessControl();
    def.progress = true;

    def.boxes = {rowsBox(self), categoriesBox(self)};

    // The Post button leads to post() through def.run. post() returns false on every path, unlike
    // the category dialog's run, which returns true once it has its choice: the window stays for
    // further marking, posting and printing.
    def.runButton = ui::FilterButton{QStringLiteral("&Post"),
                                     QStringLiteral("Post the Selected Readings of the Categories chosen"),
                                     QStringLiteral("PostButton"), QStringLiteral("document-save"),
                                     QStyle::SP_DialogApplyButton};
    def.cancelButton = ui::FilterButton{QStringLiteral("  Cl&ose"), QStringLiteral("Close the window"), {}, {},
                                        QStyle::SP_DialogCloseButton};
    def.firstFocus = CaptureImport;
    def.display = [self](FilterWindow&) { self->display(); };
    def.run = [self](FilterWindow&) { return self->post(); };
    def.closing = [self](FilterWindow&, int) {
        // The window's rows and log go with it.
        common::EMPTYWORKTABLE01(self->ctx_, kCaptureWindow);
        common::EMPTYWORKTABLE02(self->ctx_, kCaptureWindow);
    };
    return def;
}

// Copies the members to the controls and never the other way. Text typed in an operator entry but
// not yet taken by acceptOperator() is overwritten here with the stored identity.
void StickReaderCaptureWindow::display()
{
    setText(CaptureFileName, QString::fromStdString(file_));
    setText(CaptureRecords, QString::number(counts_.rows));
    for (ReaderCategory c : kReaderCategories) {
        const std::size_t i = categoryIndex(c);
        setText(of(CaptureSelected, c), QString::number(counts_.selected[i]));
        setText(of(CapturePosted, c), QString::number(counts_.posted[i]));
        setText(of(CaptureOperatorIdentity, c), QString::fromStdString(operators_[i].identity));
        setText(of(CaptureOperatorName, c), QString::fromStdString(operators_[i].name));
        // An identity can be typed only where asked_ is set. The name beside it is always shaded,
        // since it comes from the operator found.
        setActive(of(CaptureOperatorIdentity, c), asked_[i], asked_[i]);
        setShaded(of(CaptureOperatorName, c), true);
    }
}

// The rows counted on the window's worker under its bar: a large import's
// rows are not walked on the window's thread.
bool StickReaderCaptureWindow::recount()
{
    // The worker fills a local, and counts_ is replaced only after the whole count has finished. A
    // stopped count therefore leaves the earlier numbers complete instead of half new. The work
    // uses the context given to it, not ctx_.
    ReaderCounts counted;
    if (!runOnWorker(
            ctx_, [&](DataContext& worker, WorkerProgress& progress) { counted = countReaderRows(worker, &progress); },
            CaptureMessage))
        return false;
    counts_ = counted;
    return true;
}

// A category without selected rows has no operator.
void StickReaderCaptureWindow::operatorState(ReaderCategory c)
{
    // Needs fresh counts, so call it after counts_ has been replaced. When the last reading
    // selected for a category is deselected, its entry closes and its operator is dropped, and a
    // later selection has to name one again. An operator whose category is still asked for is
    // kept.
    const std::size_t i = categoryIndex(c);
    asked_[i] = operatorAsked(counts_, c);
    if (!asked_[i]) operators_[i] = {};
}

// The full update, for when rows may have changed in any category. The order matters:
// operatorState() reads the counts, and redisplay() shows what both have set. If the count is
// stopped, nothing after it runs.
void StickReaderCaptureWindow::refresh(const std::optional<ReaderCounts>& counted)
{
    if (counted)
        counts_ = *counted;
    else if (!recount())
        return;
    for (ReaderCategory c : kReaderCategories) operatorState(c);
    redisplay();
    refreshList(CaptureRows);
    // The highlight goes to the first row, or to none (-1) when the list is empty. markOne()
    // leaves this step out, because there the user is working on a particular row.
    rows().browse().setCurrentRow(rows().model().rowCount() > 0 ? 0 : -1);
    rows().browse().table()->setFocus();
}

void StickReaderCaptureWindow::importFile()
{
    ui::QtReportHost host(port_, settings(), this);
    // The import is given two callbacks: one prints the error log through this window's report
    // host, the other runs the work it is handed on the worker under the window's bar.
    const ReaderImportRun run = runStickReaderImport(
        ctx_, port_, folders_, Date::today(),
        [&](const std::filesystem::path& f) {
            printReaderErrorLog(ctx_, host, "Recorded Tru-Test (XRS2) Data from CSV Import File - Error Log", f);
        },
        [this](const ImportWork& work) { return runOnWorker(ctx_, work, CaptureMessage); });
    // Cancelled, the window closes with its rows as they were.
    if (run.cancelled) return;
    // Without a file in the result, the name shown stays that of the earlier import.
    if (run.file) file_ = std::string(trimmed(run.file->string()));
    // Every category is settled again, because the new rows may select different ones. Operators
    // already entered remain for categories that still ask for one.
    refresh(run.counts);
}

void StickReaderCaptureWindow::markOne(ReaderCategory c, bool select)
{
    // A row id of 0 means that no row is highlighted. In that case, or when markReaderRow()
    // returns false, nothing is counted or redrawn.
    const std::int64_t rowid = rows().browse().currentRowid();
    if (rowid == 0 || !markReaderRow(ctx_, rowid, c, select)) return;
    if (!recount()) return;
    // Only this category's selection has changed, so the other four operators need no second look.
    operatorState(c);
    redisplay();
    refreshList(CaptureRows);
    rows().browse().table()->setFocus();
}

std::optional<CategoryChoice> StickReaderCaptureWindow::chooseDataCategories()
{
    // Used by both markAll() and print(). All five categories are offered and none starts ticked,
    // so the user names each one.
    return runCategoryDialog(
        this, settings(), port_, "SelectDataCategories_TTData",
        QStringLiteral("Select the Categories to Select/Deselect of the Imported Tru-Test Data.."),
        [](ReaderCategory c) { return ui::fromUtf8(categoryText(c)); }, [](ReaderCategory) { return true; }, {});
}

void StickReaderCaptureWindow::markAll(bool select)
{
    const auto chosen = chooseDataCategories();
    if (!chosen) return;
    // The marks and the count on the window's worker under its bar: Close
    // there leaves every mark as it was.
    ReaderCounts counted;
    // Marking and counting share one run, so the counts belong to the marks just made and
    // refresh() need not start a second run. When the run is stopped, the method returns with
    // counts_ as it was, which still fits the unchanged rows.
    if (!runOnWorker(
            ctx_,
            [&](DataContext& worker, WorkerProgress& progress) {
                markAllReaderRows(worker, *chosen, select, [&progress](std::int64_t done, std::int64_t blocks) {
                    progress.blocksDone(done, blocks);
                });
                counted = countReaderRows(worker, &progress);
            },
            CaptureMessage))
        return;
    refresh(counted);
}

void StickReaderCaptureWindow::acceptOperator(ReaderCategory c, bool lookup)
{
    const std::size_t i = categoryIndex(c);
    // A reference into operators_, so each assignment below changes the window's state at once,
    // and redisplay() then shows it.
    common::FlockOperator& op = operators_[i];
    // An entry that is not open takes no operator, even if a leave or lookup event arrives for it.
    if (!asked_[i]) return;
    const std::string typed = text(of(CaptureOperatorIdentity, c)).trimmed().toStdString();
    // Leaving the entry blank removes the operator without a message. A lookup from a blank entry
    // goes on, since there the user wants to choose from the list.
    if (typed.empty() && !lookup) {
        op = {};
        return redisplay();
    }
    auto found = common::typedOrChosenOperator(ctx_, typed, lookup, this);
    if (!found) {
        if (lookup) return;   // F4 cancelled keeps what stood
        // No operator was taken: the entry shows none, so that a posting
        // never goes on under an identity it does not write.
        op = {};
        redisplay();
        return focus(of(CaptureOperatorIdentity, c));
    }
    op = *found;
    // The operator found must also suit this category. A refusal clears the entry even when it
    // came from the lookup, so the operator that stood before is lost, whereas cancelling the
    // lookup keeps it.
    if (const std::string refusal = checkReaderOperator(ctx_, c, op.number); !refusal.empty()) {
        port_.message(refusal, "Warning", Icon::Exclamation, Button::Ok);
        op = {};
        redisplay();
        return focus(of(CaptureOperatorIdentity, c));
    }
    redisplay();
}

bool StickReaderCaptureWindow::post()
{
    // Counted again before anything is offered, so the choice of categories rests on the rows as
    // they are now.
    if (!recount()) return false;
    redisplay();
    // A copy, because counts_ is replaced after the posting. The check, the dialog and the posting
    // all work from these same numbers.
    const PerCategory selected = counts_.selected;
    bool any = false;
    for (std::uint32_t n : selected) any = any || n > 0;
    if (!any) {
        port_.message(kNothingSelected, "Warning", Icon::Exclamation, Button::Ok);
        rows().browse().table()->setFocus();
        return false;
    }
    // Has to outlive the dialog call, since both callbacks passed there refer to it. It supplies
    // each category's text, whether it is offered and its first tick.
    PostCategories dialog = openPostCategories(selected);
    const auto chosen = runCategoryDialog(
        this, settings(), port_, "SelectPostCategories_TTData",
        QStringLiteral("Select the Categories to Post of the Imported Tru-Test Data..."),
        [&dialog](ReaderCategory c) { return QString::fromStdString(dialog.text(c)); },
        [&dialog](ReaderCategory c) { return dialog.offered(c); }, dialog.ticked);
    if (chosen) {
        // The positions follow the category order: 0 PD, 1 weight, 2 body condition, 3 Famacha, 4
        // DAG. A category without an operator passes the number of an empty entry.
        ReaderOperators ops;
        ops.inspector = operators_[0].number;
        ops.weigher = operators_[1].number;
        ops.conditionScorer = operators_[2].number;
        ops.famachaScorer = operators_[3].number;
        ops.dagScorer = operators_[4].number;
        // The questions asked, the postings on the window's worker under its
        // bar: Close there stops them with nothing posted, and the window closes.
        bool whole = true;
        // The call returns a date, which cannot tell a stopped run from one without a date. The
        // callback therefore also keeps the worker's answer in whole, and that is tested before
        // the date is used.
        const Date diagnosed = postReaderCategories(
            ctx_, port_, *chosen, selected, ops,
            PostingStamp{std::string(clip(GBL.CURRENTLOGIN)), Date::today(), Time::now()}, {},
            [&](const WorkerWork& work) { return whole = runOnWorker(ctx_, work, CaptureMessage); });
        if (!whole) return false;
        if (!diagnosed.isNull()) diagnosed_ = diagnosed;
    }
    // Reached after a cancelled dialog as well as after a posting. The posting changes the rows'
    // flags, so the totals are read again before they are shown.
    if (!recount()) return false;
    redisplay();
    refreshList(CaptureRows);
    rows().browse().table()->setFocus();
    return false;
}

void StickReaderCaptureWindow::print()
{
    // Without imported rows there is nothing to analyse, so the category dialog is not opened.
    if (counts_.rows == 0) {
        rows().browse().table()->setFocus();
        return;
    }
    const auto chosen = chooseDataCategories();
    if (!chosen) return;
    ui::QtReportHost host(port_, settings(), this);
    bool whole = true;
    // Works from the posted counts of the last recount and the date kept by post(); print() itself
    // does not count the rows again. The callback records a stop in whole, as in post().
    printReaderAnalyses(ctx_, port_, host, *chosen, counts_.posted, diagnosed_, Date::today(),
                        [&](const WorkerWork& work) { return whole = runOnWorker(ctx_, work, CaptureMessage); });
    // Stopped there, the window closes.
    if (!whole) return;
    refreshList(CaptureRows);
    rows().browse().table()->setFocus();
}

}  // namespace

void registerStickReaderCapture(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(kCaptureWindow), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        // Each window opened gets a context of its own over the host's database and error manager,
        // so two windows do not share one.
        auto own = std::make_unique<DataContext>(host.context().db(), host.context().errors());
        // The reference is taken before ownership moves. The context itself stays where it is when
        // the unique_ptr is handed over, so the reference inside the window remains good.
        DataContext& ctx = *own;
        auto* w = new StickReaderCaptureWindow(host, ctx);
        // The procedure belongs to the window, so it can adopt the context only once the window
        // exists. Should the constructor throw, the unique_ptr still owns the context and frees
        // it.
        w->procedure().adoptContext(std::move(own));
        // The window is created with new and nothing here deletes it: closing it does, and the
        // context it adopted is released along with it.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    });
}

}  // namespace vlk::readerfiles
