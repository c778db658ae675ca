// BatchUpdateVeterinary: the animals of one veterinary batch on the first
// tab, marked and compiled or typed in, and the activity with its treatment
// lines on the second; Post records them for every marked animal.
#include <QColor>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/frame/batchrows.h"
#include "batch/records/historical.h"
#include "batch/frame/reprobatch.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/records/sirerec.h"
#include "batch/ui/batchcolumns.h"
#include "batch/ui/batchwindow.h"
#include "batch/ui/recordbatchwindows.h"
#include "batch/records/vetbatch.h"
#include "batch/records/vetbatchfilter.h"
#include "common/selection/worktables.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::batch {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {


// Runs a veterinary batch from two work tables and one header: WRKTAB02 holds the animals,
// WRKTAB08 the treatment lines, and header_ the activity and treatment typed on the second tab.
// Animals come in through compile or by typing, and are marked in the list. Field handlers read a
// control, put the value in header_, let an accept or take function judge it, and show the header
// again through display. post checks the whole, asks, and runs the posting pass on a worker, after
// which the window stays open for more work.
constexpr char kFollowUpTypes[] = {'E', 'R', 'N'};
constexpr std::string_view kTimePicture = "@t01B";
// Used both by the date entries and by dateText, so a date is shown in the same form as it is
// typed.
constexpr std::string_view kDatePicture = "@d06B";

// The list is static because its address is handed to batchAnimalList and must stay valid as long
// as the browse uses it. Columns of width 0 have no heading; they carry values such as the
// animal's number with the row without showing them.
const std::vector<BatchColumn>& animalColumns()
{
    static const std::vector<BatchColumn> list = {
        {"", "", WRK2::INTNUMB, 0, "n_7"},
        {"", "", WRK2::ANIMNUMB, 0, "n_7"},
        {"Identity", "Number", WRK2::IDENNUMB, 14, "s14"},
        {"Flk", "No", WRK2::FLKNUMB, 5, "n_5"},
        {"Update", "Sel", WRK2::SELECTED, 3, "n1"},
        {"Update", "Pt", WRK2::POSTED, 3, "n1"},
        {"", "Age", WRK2::AGE, 7, "s5"},
        {"Groups", "Breeding", WRK2::BRD_GROUP, 14, "s14"},
        {"Groups", "S-BGrp Code", WRK2::SUBGRPCDE, 14, "s14"},
        {"Groups", "Production", WRK2::PRODGROUP, 8, "s8"},
        {"Groups", "Feeding", WRK2::FEEDGROUP, 8, "s8"},
        {"Groups", "WisA", WRK2::WISACODE, 4, "s3"},
        {"Status", "P", WRK2::PREGSTATUS, 2, "n1"},
        {"Status", "L", WRK2::LACTSTATUS, 2, "n1"},
        {"Status", "RQ", WRK2::RFQSTATUS, 2, "s1"},
        {"Status", "LQ", WRK2::LFQSTATUS, 2, "s1"},
        {"", "Lamb Date", WRK2::LAMBDATE, 10, "d06B"},
        {"Lact", "No", WRK2::LACTNUMB, 3, "n3"},
        {"Days", "Lact", WRK2::DAYSLACTAT, 6, "n6"},
        {"", "Mating Date", WRK2::MATDATE, 10, "d06B"},
        {"", "DiL", WRK2::DAYSINLAMB, 6, "n6"},
        {"Condition Score", "Date", WRK2::EVALDATE, 10, "d06B"},
        {"Condition Score", "Scr", WRK2::CONDSCORE, 4, "n3.1B"},
        {"Famacha", "Date", WRK2::FAMEVDATE, 10, "d06B"},
        {"Famacha", "Scr", WRK2::FAMACHA, 3, "n1B"},
        {"DAG (Tail Soiling)", "Date", WRK2::DAGEVDATE, 10, "d06B"},
        {"DAG (Tail Soiling)", "Scr", WRK2::DAGSCORE, 3, "n1B"},
        {"", "", WRK2::BRTDATE, 0, "d06B"},
        {"", "", WRK2::STRSORT, 0, "s14"},
    };
    return list;
}

// Both the format and the queue of the line browse are built from this one list, so headings and
// row values stay in step. The item number and the udder half's number travel unseen at width 0.
const std::vector<BatchColumn>& lineColumns()
{
    static const std::vector<BatchColumn> list = {
        {"Dispensary Item", "Code", WRK8::DPENCODE, 6, "s6"},
        {"", "Description", WRK8::DPENDESC, 24, "s68"},
        // The item's interval, repeats and withdrawal are whole numbers to 65535.
        {"Repeat", "Inter", WRK8::REPINTER, 6, "n6"},
        {"Repeat", "U", WRK8::REPUNITS, 2, "s1"},
        {"Repeat", "No R", WRK8::NOREPEATS, 6, "n6"},
        {"Follow-Up", "Date", WRK8::FUPDATE, 10, "d06B"},
        {"Follow-Up", "Time", WRK8::FUPTIME, 5, "t1"},
        {"WD", "Meat", WRK8::MEATWDRAW, 6, "n6"},
        {"", "Dosage", WRK8::DOSAGE, 8, "n_7.1"},
        {"Total", "Cost", WRK8::TRTCOST, 9, "n_9.2"},
        {"Udd", "Qtr", WRK8::TLOCCODE, 3, "s3"},
        {"", "", WRK8::DPENNUMB, 0, "n_7"},
        {"", "", WRK8::TREATLOC, 0, "n_5"},
    };
    return list;
}

// Each pair is a tab label and the WRKTAB02 key that sorts it, so a new order needs a key in that
// table first.
std::vector<ui::BrowseOrder> animalOrders()
{
    return batchOrders({{"Age", WRK2::BRTDATEK},
                        {"Breeding", WRK2::BRD_GROUPIDENNUMBK},
                        {"Sub-Breeding", WRK2::SUBGRPCDEIDENNUMBK},
                        {"Prod Group", WRK2::PRODGROUPIDENNUMBK},
                        {"Feed Group", WRK2::FEEDGROUPIDENNUMBK},
                        {"WisA", WRK2::WISACODEIDENNUMBK},
                        {"Lamb Date", WRK2::LAMBDATEK},
                        {"Lactation", WRK2::LACTIDENNUMBK},
                        {"Days Lact", WRK2::DLIDENNUMBDK},
                        {"DiL", WRK2::DILIDENNUMBDK},
                        {"Cond Score", WRK2::CONDSCOREIDENNUMBK},
                        {"Famacha", WRK2::FAMACHAIDENNUMBK},
                        {"DAG Score", WRK2::DAGSCOREIDENNUMBK}});
}

// The animals of the batch: typed in by identity (and flock, where two
// flocks hold it), each becoming a marked row.
std::shared_ptr<ui::BrowseMember> animalList()
{
    return batchAnimalList({VetProcedure, QStringLiteral("The Animals of the Veterinary Batch"), &animalColumns(),
                            animalOrders(), batchRowIcons(true),
                            TypedAnimalRules{QStringLiteral("Add Individual Animals to the Batch Veterinary List"),
                                             QStringLiteral("No"), {}, addVetAnimal}});
}

}  // namespace

// header_ is the state behind the second tab and the controls are only its picture. A handler that
// changes header_ has to call redisplay or set the text itself, or the window goes on showing the
// old value.
class VetBatchWindow : public BatchWindow {
public:
    VetBatchWindow(DataContext& ctx, AccessControl* access, std::filesystem::path settings)
        : BatchWindow(definition(this, ctx, access, std::move(settings)), access), ctx_(ctx)
    {
        // Both tables are emptied before the lists open, so rows left by earlier work are neither
        // shown nor counted.
        common::EMPTYWORKTABLE02(ctx_, VetProcedure);
        common::EMPTYWORKTABLE08(ctx_, VetProcedure);
        // Registered before open, so the three counters follow changes in the animal list from the
        // start.
        recountOn(VetAnimals, [this] { counters(); });
        open();
    }

private:
    static ui::FilterDefinition definition(VetBatchWindow* self, DataContext& ctx, AccessControl* access,
                                           std::filesystem::path settings)
    {
        ui::FilterDefinition def = batchWindowDefinition(VetProcedure, VetCaption, ctx, access, std::move(settings),
                                                         QStringLiteral("Post the Medical Treatment Information"));
        def.tabs = {QStringLiteral("Animal List"), QStringLiteral("Treatment Information")};
        // Wraps a handler without arguments as the callback the cells expect, bound to this
        // window.
        const auto hook = [self](void (VetBatchWindow::*f)()) { return [self, f](FilterWindow&) { (self->*f)(); }; };

        ui::FilterBox list;
        list.widens = true;
        list.stretchColumn = 5;   // the counters stand at the right
        // Activating a row flips its mark, so an animal can be taken in or out of the batch
        // without the buttons.
        list.lines.push_back({FilterCell::list(VetAnimals, animalList())
                                  .spanning(12)
                                  .onActivate(hook(&VetBatchWindow::toggleHighlighted))});
        list.lines.push_back({batchButton(self, VetSelectAll, "Select All",
                                          "Mark all the Animals in the List as Selected",
                                          &VetBatchWindow::selectAll),
                              batchButton(self, VetSelectOne, "Select One", "Mark the Highlighted Animal as Selected",
                                          &VetBatchWindow::selectOne),
                              batchButton(self, VetDeselectAll, "Deselect All", "Un-Mark all Animals in the List",
                                          &VetBatchWindow::deselectAll),
                              batchButton(self, VetDeselectOne, "Deselect One", "Un-Mark the Highlighted Animal",
                                          &VetBatchWindow::deselectOne),
                              batchButton(self, VetCompileButton, "Compile",
                                          "Gather the Animals for a Batch Medical Treatment Update",
                                          &VetBatchWindow::compile),
                              FilterCell::label(QStringLiteral("No Records .:")).at(6),
                              FilterCell::count(VetRecords),
                              FilterCell::label(QStringLiteral("Selected .:")),
                              FilterCell::count(VetSelected),
                              FilterCell::label(QStringLiteral("Posted .:")),
                              FilterCell::count(VetPosted)});
        def.boxes.push_back(std::move(list));

        ui::FilterBox header;
        header.caption = QStringLiteral("Header");
        header.tab = 1;
        header.stretchColumn = 1;
        header.lines.push_back({FilterCell::label(QStringLiteral(
            "If Follow-Up Medical Treatments (Dispensary Item) are being Posted, then the Activity/Ailment Date")).spanning(4)});
        header.lines.push_back({FilterCell::label(QStringLiteral(
            "must be the same as that of the Original Transaction in order to count the number of Repeat Transactions properly.")).spanning(4)});
        def.boxes.push_back(std::move(header));

        ui::FilterBox activity;
        activity.caption = QStringLiteral("Animal Health Activity Information");
        activity.tab = 1;
        activity.row = 1;
        activity.stretchColumn = 2;
        activity.lines.push_back({FilterCell::label(QStringLiteral("Activity/Ailment Date .:")),
                                  FilterCell::entry(VetActivityDate, 11).through(std::string(kDatePicture))
                                      .onEnter(hook(&VetBatchWindow::activityDateEntered))
                                      .onLeave(hook(&VetBatchWindow::activityDateLeft))});
        ui::FilterLine category = ui::codeField(VetCategoryCode, VetCategoryName, 3, hook(&VetBatchWindow::categoryLeft),
                                                hook(&VetBatchWindow::categoryLookup));
        category.insert(category.begin(), FilterCell::label(QStringLiteral("Health Category .:")));
        // The label put in front moved the code entry from place 0 to place 1, so capitals are set
        // on [1]. The activity and operator lines below are built in the same way.
        category[1] = category[1].inCapitals();
        activity.lines.push_back(std::move(category));
        ui::FilterLine code = ui::codeField(VetActivityCode, VetActivityName, 6, hook(&VetBatchWindow::activityLeft),
                                            hook(&VetBatchWindow::activityLookup));
        code.insert(code.begin(), FilterCell::label(QStringLiteral("Activity Code .:")));
        code[1] = code[1].inCapitals();
        activity.lines.push_back(std::move(code));
        // The options must stand in the order of kFollowUpTypes, since the place chosen is the
        // index into it: place 1, Repeat, is 'R'.
        activity.lines.push_back({FilterCell::label(QStringLiteral("Activity Follow-up Type .:")),
                                  FilterCell::options(VetFollowUpType, {},
                                                      {QStringLiteral(" Examination"), QStringLiteral(" Repeat"),
                                                       QStringLiteral(" None")})
                                      .spanning(2)
                                      .sideBySide()
                                      .onChoose([self](FilterWindow&, int c) { self->followUpTypeChosen(c); }),
                                  FilterCell::label(QStringLiteral("Activity Follow-up Date .:")),
                                  FilterCell::entry(VetFollowUpDate, 11).through(std::string(kDatePicture))
                                      .onLeave(hook(&VetBatchWindow::followUpDateLeft))});
        def.boxes.push_back(std::move(activity));

        // The treatment's day, time and operator on one line, and the
        // follow-up's choices and date side by side: the tab fits a 1366x768
        // screen with room for the treatment lines.
        ui::FilterBox detail;
        detail.caption = QStringLiteral("Detail");
        detail.tab = 1;
        detail.row = 2;
        detail.stretchColumn = 6;
        detail.lines.push_back({FilterCell::checkBox(VetAddTreatment, QStringLiteral(" Select to Add Treatment Information"))
                                    .spanning(7)
                                    .onClick([self](FilterWindow&, bool on) { self->addTreatmentTicked(on); })});
        ui::FilterLine op = ui::codeField(VetOperatorCode, VetOperatorName, 6, hook(&VetBatchWindow::operatorLeft),
                                          hook(&VetBatchWindow::operatorLookup));
        op.insert(op.begin(), FilterCell::label(QStringLiteral("Herd Operator Iden .:")));
        op[1] = op[1].inCapitals();
        ui::FilterLine when{FilterCell::label(QStringLiteral("Treatment Date .:")),
                            FilterCell::entry(VetTreatmentDate, 11).through(std::string(kDatePicture))
                                .onEnter(hook(&VetBatchWindow::treatmentDateEntered))
                                .onLeave(hook(&VetBatchWindow::treatmentDateLeft)),
                            FilterCell::label(QStringLiteral("Treatment Time .:")),
                            FilterCell::entry(VetTreatmentTime, 8)
                                .onEnter(hook(&VetBatchWindow::treatmentTimeEntered))
                                .onLeave(hook(&VetBatchWindow::treatmentTimeLeft))};
        when.insert(when.end(), op.begin(), op.end());
        detail.lines.push_back(std::move(when));
        detail.lines.push_back({FilterCell::list(VetLines, self->lineList()).spanning(7)});
        detail.lines.push_back({batchButton(self, VetInsertItems, "Select Items", "Select Dispensary Items used",
                                            &VetBatchWindow::insertItems),
                                batchButton(self, VetDeleteLines, "Delete All", "Delete Listed Dispensary Item(s)",
                                            &VetBatchWindow::deleteLines)});
        def.boxes.push_back(std::move(detail));

        def.display = [self](FilterWindow&) { self->display(); };
        def.run = [self](FilterWindow&) { return self->post(); };
        // The second argument is ignored, so the work tables are emptied whichever way the window
        // is closed.
        def.closing = [self](FilterWindow&, int) {
            common::EMPTYWORKTABLE01(self->ctx_, VetProcedure);
            common::EMPTYWORKTABLE02(self->ctx_, VetProcedure);
            common::EMPTYWORKTABLE08(self->ctx_, VetProcedure);
        };
        return def;
    }

    // The treatment lines: Edit changes a line's dosage (its cost follows),
    // udder half and remarks.
    std::shared_ptr<ui::BrowseMember> lineList()
    {
        auto def = std::make_shared<ui::BrowseMember>();
        def->table = &WRKTAB08::decl();
        def->procedure = std::string(VetProcedure);
        def->listTip = QStringLiteral("The Dispensary Items given to every Animal posted");
        def->format = batchListFormat(lineColumns());
        def->queue = batchListQueue(lineColumns());
        // One order, so no sheet of order tabs: the height goes to the lines.
        def->orders = {ui::BrowseOrder{QString(), WRK8::DPENCODEK, ui::LocatorKind::Entry,
                                       WRK8::DPENCODE.index, {}, QStringLiteral("Find by Item Code .:")}};
        // Lines come in through Select Items and go through Delete All, so the browse itself
        // offers only Edit.
        def->inserts = false;
        def->deletes = false;
        def->editTip = QStringLiteral("Edit the Dosage, Udder Half and Remarks of the Highlighted Item");
        def->memos = {ui::MemoField{WRK8::Remarks, QStringLiteral("Treatment Remarks"), {}}};
        ui::FormDefinition& form = def->form;
        form.member.table = &WRKTAB08::decl();
        form.member.procedure = std::string(VetProcedure);
        form.changeCaption = QStringLiteral("Edit the Treatment Item");
        ui::FormField dosage{WRK8::DOSAGE, QStringLiteral("Dosage .:"), QStringLiteral("The dosage in stock units")};
        dosage.picture = "@n_7.1";
        ui::FormField half{WRK8::TREATLOC, QStringLiteral("Udd Qtr .:"), QStringLiteral("The udder half treated")};
        // The user picks a code of the UQTC set, but the field stores its number; the code shown
        // in the list is filled in by the record check below.
        half.lookup = ui::lookupThrough(common::SelSystemCode(), common::systemCodesOf("UQTC", "000"));
        half.lookup->storesNumber = true;
        // Only an emptied udder half is put to acceptLineHalf here. It works on a scratch record,
        // so the check itself changes nothing in the line being edited.
        half.check = [this](ui::FormAccess& f, const QString& typed) -> std::optional<std::string> {
            if (!typed.trimmed().isEmpty()) return std::nullopt;
            WRK8::Record probe;
            return acceptLineHalf(f.context(), header_, probe, "");
        };
        form.fields = {dosage, half};
        form.memos = {ui::MemoField{WRK8::Remarks, QStringLiteral("Remarks .:"), {}, QStringLiteral("General")}};
        // Works out the values that depend on what was edited: the udder half's code from its
        // number, and the cost through priceLine. It never refuses the record, so it serves here
        // to keep the derived fields in step and not as a test.
        form.member.recordCheck = [this](DataContext& c, void* record) -> std::optional<RecordRefusal> {
            auto& line = *static_cast<WRK8::Record*>(record);
            line.TLOCCODE = health::systemCode(c, line.TREATLOC).code;
            priceLine(c, header_, line);
            return std::nullopt;
        };
        return def;
    }

    // The pane is dereferenced without a test, so this is for use once the window's lists have
    // been built.
    ui::ListPane& animals() { return *list(VetAnimals); }

    // The figures are counted from the work table and not from the rows on screen, so they cover
    // the whole batch however the list is sorted or scrolled.
    void counters()
    {
        setNumber(VetRecords, ctx_.access<WRKTAB02>()->recordCount());
        setNumber(VetSelected, countSelected(ctx_, VetProcedure));
        setNumber(VetPosted, countPosted(ctx_, VetProcedure));
    }

    // The picture is parsed once and kept. A null date gives an empty field and never reaches the
    // format.
    static QString dateText(Date d)
    {
        static const std::optional<Picture> p = Picture::parse(kDatePicture);
        return d.isNull() ? QString() : ui::fromUtf8(p->format(d));
    }
    static QString timeText(Time t)
    {
        static const std::optional<Picture> p = Picture::parse(kTimePicture);
        return t.isNull() ? QString() : ui::fromUtf8(trimmed(p->format(t)));
    }
    // Has three outcomes that callers must tell apart: an empty field gives a null time, text that
    // fits the picture gives that time, and other text gives nullopt. "14:35" is a time, while
    // "abc" is nullopt and leads to the warning in treatmentTimeLeft.
    std::optional<Time> typedTime()
    {
        static const std::optional<Picture> p = Picture::parse(kTimePicture);
        const std::string typed = text(VetTreatmentTime).trimmed().toStdString();
        if (typed.empty()) return Time();
        return p->deformatTime(typed);
    }

    // Rewrites the second tab's controls from header_, decides which of them are active, and
    // counts again. Since it overwrites what was typed, a handler must take its value into header_
    // before it calls for this.
    void display()
    {
        const VetHeader& h = header_;
        setText(VetActivityDate, dateText(h.activityDate));
        setText(VetCategoryCode, shownText(h.category.code));
        setText(VetCategoryName, shownText(h.category.description));
        setText(VetActivityCode, shownText(h.activity.code));
        setText(VetActivityName, shownText(h.activity.description));
        // Stays -1 when the header's type is none of the three, which leaves no option chosen. 'R'
        // stands at index 1 and so picks the second option.
        int type = -1;
        for (int i = 0; i < 3; ++i)
            if (kFollowUpTypes[i] == h.followUpType) type = i;
        setChoice(VetFollowUpType, type);
        // The lock is set in compile when the filter named an item, because the type is then fixed
        // as 'N'.
        setActive(VetFollowUpType, !h.followUpTypeLocked);
        setText(VetFollowUpDate, dateText(h.followUpDate));
        // A follow-up date goes with the Repeat type alone, so the field is active just for 'R'.
        setActive(VetFollowUpDate, h.followUpType == 'R', h.followUpType == 'R');
        setTicked(VetAddTreatment, h.addTreatment);
        setText(VetTreatmentDate, dateText(h.treatmentDate));
        setText(VetTreatmentTime, timeText(h.treatmentTime));
        setText(VetOperatorCode, shownText(h.treatedBy.identity));
        setText(VetOperatorName, shownText(h.treatedBy.name));
        // Date, time and operator follow the treatment tick together, so none of them can be
        // filled in while no treatment is being added.
        for (int id : {VetTreatmentDate, VetTreatmentTime, VetOperatorCode}) setActive(id, h.addTreatment, h.addTreatment);
        // When the filter supplied the item, its line is already in the table and Select Items
        // stays closed, since a new selection would replace that line.
        setActive(VetInsertItems, h.addTreatment && !itemFromFilter_);
        counters();
    }

    void refreshAnimals()
    {
        refreshList(VetAnimals);
        counters();
    }

    // The marks, each followed by the counters.
    void selectAll() { markAll(VetAnimals, true); }
    void deselectAll() { markAll(VetAnimals, false); }
    void selectOne() { markHighlighted(VetAnimals, true); }
    void deselectOne() { markHighlighted(VetAnimals, false); }
    // Passing no value, in place of true or false, asks for the opposite of the row's present
    // mark.
    void toggleHighlighted() { markHighlighted(VetAnimals, std::nullopt); }

    // Starts a new batch: refuses if compileRefusal objects, resets the header, lets the filter
    // fill WRKTAB02 and choice, and then carries the filter's category, activity and item over to
    // the second tab.
    void compile()
    {
        if (const auto refusal = compileRefusal(ctx_)) {
            warn(*refusal);
            focus(VetAddTreatment);
            return;
        }
        // The header and the item flag are reset before the filter opens, so nothing of the
        // previous batch is carried into the new one. The redisplay shows the blank tab behind the
        // filter.
        header_ = {};
        itemFromFilter_ = false;
        redisplay();
        VetChoice choice;
        FilterVeterinary(ctx_, choice, this);
        refreshAnimals();
        // The test is on the rows gathered and not on the filter's result. With no rows the header
        // stays blank and the present tab is kept.
        if (ctx_.access<WRKTAB02>()->recordCount() == 0) return;
        if (const auto category = health::systemCodeOf(ctx_, "AHAC", choice.category)) header_.category = *category;
        if (const auto activity = readActivity(ctx_, choice.activity)) {
            if (header_.activityDate.isNull()) header_.activityDate = choice.activityDate;
            // An item in the filter means the animals were gathered for a treatment with it, so
            // the treatment part is filled in too. Without an item only the activity is taken
            // over, through takeActivity, and the follow-up type is not locked here.
            if (choice.item != 0) {
                header_.activity = *activity;
                header_.followUpType = 'N';
                header_.followUpTypeLocked = true;
                header_.followUpDate = Date();
                header_.repeats = 0;
                tickAddTreatment(ctx_, header_, true);
                // Set after the tick, so the filter's date stands whatever tickAddTreatment did to
                // the header, and before the line is added, because addTreatmentLine is given the
                // header.
                header_.treatmentDate = choice.treatmentDate;
                itemFromFilter_ = true;
                addTreatmentLine(ctx_, header_, choice.item, 8, 7);
                refreshList(VetLines);
            } else {
                takeActivity(header_, *activity);
            }
        }
        redisplay();
        animals().browse().setCurrentRow(0);
        tabs()->setCurrentIndex(0);
        animals().browse().table()->setFocus();
    }

    // An emptied field gives a null date, which callers store and so clear the header's date. A
    // nullopt is not stored, and the header then keeps the date it had.
    std::optional<Date> typedDate(int id)
    {
        if (text(id).trimmed().isEmpty()) return Date();
        return date(id);
    }

    // Proposes today in an empty field and then remembers the value. Since it is remembered after
    // the proposal, leaving the field untouched counts as no change.
    void activityDateEntered()
    {
        if (header_.activityDate.isNull()) {
            header_.activityDate = Date::today();
            setText(VetActivityDate, dateText(header_.activityDate));
        }
        dateEntered_ = header_.activityDate;
    }
    void activityDateLeft()
    {
        if (const auto d = typedDate(VetActivityDate)) header_.activityDate = *d;
        // The check gets the date as it was on entry beside the new one in header_, so it can tell
        // a changed date from one merely passed over. The header is shown again before the
        // warning, so the field agrees with what the check left.
        const auto refusal = acceptActivityDate(header_, dateEntered_, Date::today());
        redisplay();
        if (refusal) {
            warn(*refusal);
            focus(VetActivityDate);
        }
    }

    void categoryLeft()
    {
        const std::string code = text(VetCategoryCode).trimmed().toUpper().toStdString();
        if (code.empty()) {
            header_.category = {};
            redisplay();
            return;
        }
        // A known code is taken at once. One that is not found opens the list of categories, so a
        // mistyped code ends in a choice and not in a message.
        if (const auto found = health::findSystemCode(ctx_, "AHAC", code)) {
            takeCategory(*found);
            return;
        }
        categoryLookup();
    }
    void categoryLookup()
    {
        if (const auto chosen = ui::choose<GDATA02A>(ui::callFrom(ctx_, this, common::systemCodesOf("AHAC", "000")),
                                                     common::SelSystemCode(), this)) {
            takeCategory(health::systemCode(ctx_, chosen->SCNUMBER));
            return;
        }
        // With no category chosen, the number and name are cleared but the code field is not
        // rewritten, so the typed text stays there to be corrected. Number 0 is what makes the
        // activity handlers send the user back here.
        header_.category.number = 0;
        header_.category.description.clear();
        setText(VetCategoryName, {});
        focus(VetCategoryCode);
    }
    void takeCategory(const health::CodeValue& category)
    {
        // Compared before the new category is stored, as an activity belongs to its category.
        // Going from number 12 to 15 drops the activity, and 12 to 12 keeps it. After a lookup
        // left without a choice the number is 0, so even the same category drops it.
        if (category.number != header_.category.number) header_.activity = {};
        header_.category = category;
        redisplay();
    }

    void activityLeft()
    {
        // Activities are searched within one category, so without a category the focus goes back
        // there before the code is looked at.
        if (header_.category.number == 0) {
            focus(VetCategoryCode);
            return;
        }
        const std::string code = text(VetActivityCode).trimmed().toUpper().toStdString();
        if (code.empty()) return;
        if (const auto found = findActivity(ctx_, header_.category.number, code)) {
            takeActivity(header_, *found);
            redisplay();
            return;
        }
        activityLookup();
    }
    void activityLookup()
    {
        if (header_.category.number == 0) {
            focus(VetCategoryCode);
            return;
        }
        if (const auto chosen = ui::choose<GUSER02A>(ui::callFrom(ctx_, this),
                                                     common::SelHealthActivity(header_.category.number), this)) {
            takeActivity(header_, *readActivity(ctx_, chosen->AHNUMBER));
            redisplay();
            return;
        }
        // The text is read before the activity is emptied and then put back as its code. Otherwise
        // the redisplay would wipe what the user typed; the activity itself is left without a
        // number or description.
        const std::string typed = text(VetActivityCode).toStdString();
        header_.activity = {};
        header_.activity.code = typed;
        redisplay();
        focus(VetActivityCode);
    }

    void followUpTypeChosen(int choice)
    {
        // Keeps the index within the three types, since a group with nothing chosen can stand at
        // -1.
        if (choice < 0 || choice > 2) return;
        chooseFollowUpType(header_, kFollowUpTypes[choice]);
        redisplay();
        if (header_.followUpType == 'R') focus(VetFollowUpDate);
    }
    void followUpDateLeft()
    {
        // The date goes into header_ first because acceptFollowUpDate judges the header and not
        // the field.
        if (const auto d = typedDate(VetFollowUpDate)) header_.followUpDate = *d;
        if (const auto refusal = acceptFollowUpDate(header_)) {
            warn(*refusal);
            focus(VetFollowUpDate);
        }
    }

    void addTreatmentTicked(bool on)
    {
        // The lines are refreshed after the tick because tickAddTreatment works on the context as
        // well as the header, and the list should show the table as it then stands.
        tickAddTreatment(ctx_, header_, on);
        refreshList(VetLines);
        redisplay();
        if (!on) return;
        // Moved there by the window, the date is proposed as entering it would.
        focus(VetTreatmentDate);
        treatmentDateEntered();
    }

    // Proposes the activity date, not today, because the treatment normally goes with the
    // activity. If that date is null too, the field stays empty.
    void treatmentDateEntered()
    {
        if (header_.treatmentDate.isNull()) {
            header_.treatmentDate = header_.activityDate;
            setText(VetTreatmentDate, dateText(header_.treatmentDate));
        }
        dateEntered_ = header_.treatmentDate;
    }
    void treatmentDateLeft()
    {
        if (const auto d = typedDate(VetTreatmentDate)) header_.treatmentDate = *d;
        // A refused date keeps the focus in the field, and the steps below are skipped.
        if (const auto refusal = acceptTreatmentDate(ctx_, header_, dateEntered_, Date::today())) {
            warn(*refusal);
            focus(VetTreatmentDate);
            return;
        }
        // Entered and left as 5 March, nothing happens; changed to 6 March, the treatment lines
        // are read again and the focus moves on to the time. Without this test each pass through
        // the field would pull the focus along.
        if (header_.treatmentDate != dateEntered_) {
            refreshList(VetLines);
            focus(VetTreatmentTime);
        }
    }
    void treatmentTimeEntered() { timeEntered_ = header_.treatmentTime; }
    // Needs the treatment date first, then a readable time, and only then changes the header. The
    // accepted time is written back, so the field shows the form of the picture in place of the
    // text as typed.
    void treatmentTimeLeft()
    {
        if (header_.treatmentDate.isNull()) {
            focus(VetTreatmentDate);
            return;
        }
        const std::optional<Time> typed = typedTime();
        if (!typed) {
            warn("The Treatment Time is to be given as hh:mm");
            focus(VetTreatmentTime);
            return;
        }
        header_.treatmentTime = *typed;
        // Today's date and the present time are passed in, so the check can weigh the treatment's
        // moment against now as well as against the time held on entry.
        const auto refusal = acceptTreatmentTime(ctx_, header_, timeEntered_, Date::today(), Time::now());
        setText(VetTreatmentTime, timeText(header_.treatmentTime));
        if (refusal) {
            warn(*refusal);
            focus(VetTreatmentTime);
            return;
        }
        if (header_.treatmentTime != timeEntered_) {
            refreshList(VetLines);
            focus(VetOperatorCode);
        }
    }

    // The common way in for an operator, typed or chosen from the list, so both go through
    // takeOperator with the same medical responsibility. The window is shown again in either case,
    // and the focus returns to the code when the operator is not held.
    void takeOperatorNumber(std::uint16_t number)
    {
        const health::Responsibility medical{"007", VetProcedure, 11, health::MedicalTreatmentCodeMessage,
                                             health::NoMedicalTreatmentText};
        const bool held = health::takeOperator(ctx_, header_.treatedBy, number, medical, port());
        redisplay();
        if (!held) focus(VetOperatorCode);
    }
    void operatorLeft()
    {
        const std::string code = text(VetOperatorCode).trimmed().toUpper().toStdString();
        // Emptying the field takes the operator out of the header without a question; whether one
        // is needed is left to the check before posting.
        if (code.empty()) {
            header_.treatedBy = {};
            redisplay();
            return;
        }
        if (const auto found = health::findOperator(ctx_, code)) {
            takeOperatorNumber(found->number);
            return;
        }
        operatorLookup();
    }
    void operatorLookup()
    {
        if (const auto chosen = ui::choose<GUSER06A>(ui::callFrom(ctx_, this), common::SelFlockOperator(), this)) {
            takeOperatorNumber(chosen->HOPRNUMB);
            return;
        }
        // Left without a choice, the operator is emptied whole and the typed code goes with it,
        // unlike the category and activity fields, which keep the text.
        header_.treatedBy = {};
        redisplay();
        focus(VetOperatorCode);
    }

    void insertItems()
    {
        // The date and then the time must be given before items are chosen, because the lines are
        // made from the header that holds them.
        if (header_.treatmentDate.isNull()) {
            focus(VetTreatmentDate);
            return;
        }
        if (header_.treatmentTime.isNull()) {
            focus(VetTreatmentTime);
            return;
        }
        // The selection is handed over in the shared queue GQU.DPITEM. It is emptied first so that
        // items from an earlier use are not taken along, and emptied again once the numbers are
        // copied.
        GQU.DPITEM.clear();
        common::SelMultipleDispensaryItem(ctx_, ItemsOffered, this);
        std::vector<std::uint32_t> items;
        for (const DpItemRow& r : GQU.DPITEM) items.push_back(r.DPENNUMB);
        GQU.DPITEM.clear();
        // The numbers are passed on as the complete new set, and also when nothing was selected,
        // with an empty list.
        replaceTreatmentLines(ctx_, header_, items);
        refreshList(VetLines);
    }
    void deleteLines()
    {
        // With no lines there is nothing to confirm, so the question is skipped. Where it is
        // asked, No is the default.
        if (treatmentLines(ctx_).empty()) return;
        if (port().message("Are you sure you want to delete all the listed dispensary item record(s)?",
                           "Confirm Delete...", Icon::Question, Button::Yes | Button::No, Button::No) != Button::Yes)
            return;
        clearTreatmentLines(ctx_);
        refreshList(VetLines);
    }

    // Goes from the cheapest test to the real work: the right to post, the check of header and
    // tables, the user's answer, then the pass. It returns false on each path, also after success,
    // which keeps the window open.
    bool post()
    {
        if (!mayPost()) return false;
        if (const auto refusal = checkBeforePosting(ctx_, header_)) {
            warn(refusal->text);
            // Turns the field named by the check into a control number. A refusal naming none of
            // the four listed fields goes to the animal list, and the first tab is then brought
            // forward, because the list cannot take the focus while its tab is hidden.
            const int to = refusal->focus == VetField::ActivityDate ? VetActivityDate
                           : refusal->focus == VetField::Activity   ? VetActivityCode
                           : refusal->focus == VetField::InsertItems ? VetInsertItems
                           : refusal->focus == VetField::TreatmentLines ? VetLines
                                                                      : VetAnimals;
            if (to == VetAnimals) tabs()->setCurrentIndex(0);
            focus(to);
            return false;
        }
        // The question carries the number of marked animals, so the user sees how many will be
        // posted to before agreeing. An answer other than Yes returns to the list with the marks
        // untouched.
        if (port().message(postQuestion(countSelected(ctx_, VetProcedure)), "Warning", Icon::Question, Button::Yes | Button::No,
                           Button::No) != Button::Yes) {
            tabs()->setCurrentIndex(0);
            animals().browse().table()->setFocus();
            return false;
        }
        // The right asked here, the pass on a worker under the window's bar:
        // at a whole flock it takes seconds, and Cancel there stops it with
        // nothing of it posted (the window closes as the work has stopped).
        const std::string login(trimmed(GBL.CURRENTLOGIN));
        // The pass uses header_ and login by reference, so both must stay unchanged until
        // postOnWorker returns. If the pass was not whole, the header, the lines and the tick are
        // left as they were.
        if (!postOnWorker(*this, ctx_, accessControl(), VetProcedure,
                          [&](DataContext& worker, const std::function<void()>& step) {
                              return postVeterinaryPass(worker, header_, login, step);
                          })
                 .whole)
            return false;
        // After a whole pass the treatment is unticked and Select Items is freed for the next one,
        // both before redisplay, which reads them. The header is not reset here as it is in
        // compile.
        tickAddTreatment(ctx_, header_, false);
        itemFromFilter_ = false;
        refreshList(VetLines);
        redisplay();
        // The pass changed the rows through the worker's context, so the list and the counters are
        // read again here to show what is now posted.
        refreshAnimals();
        tabs()->setCurrentIndex(0);
        animals().browse().table()->setFocus();
        return false;
    }

    // A reference, so the context given to the constructor must outlive the window.
    DataContext& ctx_;
    VetHeader header_;
    // True from a compile whose filter named an item until the next compile or a whole posting. It
    // only closes Select Items; Delete All does not look at it.
    bool itemFromFilter_ = false;
    // Shared by the activity and the treatment date. That works because each field's enter handler
    // sets it before its leave handler reads it, so a new date field using it must do the same.
    Date dateEntered_;
    Time timeEntered_;
};

// The window is built by the function passed in, so openBatchWindow supplies the context, the
// rights and the settings path, and takes over the window made.
ui::FilterWindow* openVetBatch(ui::ProcedureHost& host)
{
    return openBatchWindow(host, VetProcedure, [](DataContext& ctx, AccessControl* access, std::filesystem::path settings) {
        return std::make_unique<VetBatchWindow>(ctx, access, std::move(settings));
    });
}

// Ties three procedure names to their openers. Nothing is opened here: each function runs when its
// procedure is called for, and returns the window it opened to the registry's caller.
void registerRecordBatchProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(VetProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openVetBatch(host);
    });
    registry.addWindow(ui::fromUtf8(HistoricalProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openHistoricalBatch(host);
    });
    registry.addWindow(ui::fromUtf8(SireRecProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openSireRecBatch(host);
    });
}

}  // namespace vlk::batch
