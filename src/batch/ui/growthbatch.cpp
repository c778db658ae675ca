// BatchUpdateGrowth: the animals of one measuring day, each a row of the
// window's own work table entered in the list itself (found by its identity
// or its RFID tag, its mass read from the scale) or gathered by the weigh
// list, with what the batch captures chosen on the Data Capturing Options
// tab, where Post writes them.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "batch/frame/batchframework.h"
#include "batch/growth/growthbatch.h"
#include "batch/growth/growthbatchanalysis.h"
#include "batch/growth/growthbatchentry.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/growthwindows.h"
#include "common/selection/growthoperators.h"
#include "common/selection/worktables.h"
#include "common/ui/chosenrecords.h"
#include "common/ui/flocklookups.h"
#include "common/ui/lookupcall.h"
#include "devices/ui/hftagreader.h"
#include "devices/ui/lftagreader.h"
#include "devices/ui/scalereader.h"
#include "devices/ui/uhftagsearch.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "runtime/picture.h"
#include "ui/countshown.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCaption = "Batch Data Capture Growth & Parasite Related Details Randomly...";
constexpr const char* kDatePicture = "@d06B";

// The measurement rows and the tick boxes take their cell ids from these bases plus the index of
// the kind, so the gaps must stay wider than the number of kinds. The kind with index 2 has its
// tick box at 12, its operator's identity at 32 and the operator's name at 42. The options after
// kReadTags count on from 50, which ends the name block.
enum : int { kMeasDate = 1, kTick = 10, kIdentity = 30, kName = 40, kReadTags = 50, kReadScale, kWeighType, kGather };

class OptionsPage;

// What the window and its tab share: the capture and the rows' state.
struct GrowthState {
    // Read and written by the tab, the list's cells, the insert and change hooks, the report and
    // the closing hook; each goes to this one copy when it runs, so a tick takes effect without
    // building anything anew.
    GrowthCapture capture;
    // Handed to the weigh list when rows are gathered and later to the printed analysis.
    WeighListFilter filter;
    bool precompiled = false;   // the rows came from the weigh list
    bool identityFound = false; // the identity cell named the row's animal: its flock cell is passed over
    bool printPosted = false;   // Post with mass ticked prints the masses it posted
    // Not owned. The tab sets it while it is built and the closing hook clears it, so the hooks
    // outside the tab test it before they use it.
    OptionsPage* page = nullptr;
    // Not owned. It is null until the window has been opened and again once it closes, which is
    // why the summary and the print pass test it.
    ui::MaintenanceBrowse* window = nullptr;
};

void tell(DataContext& ctx, std::string_view text)
{
    ctx.errors().port().message(text, "Warning", Icon::Exclamation, Button::Ok);
}

// Yes is the preselected button, and only Yes counts as consent.
bool askToPost(DataContext& ctx, std::string_view question)
{
    return ctx.errors().port().message(question, "Warning", Icon::Exclamation, Button::Yes | Button::No,
                                       Button::Yes) == Button::Yes;
}

// The rows shown anew after they changed underneath the list.
void showRows(ui::MaintenanceBrowse& w)
{
    w.browse().refresh();
    w.refreshSummaries();
}

// The options tab of the window. Its cells hold nothing of their own: each handler writes the
// shared capture or state, and a redisplay then carries that back into the cells and decides which
// of them are active.
class OptionsPage : public ui::FilterWindow {
public:
    // The definition is built before the base class exists. That works because definition() is
    // static and merely stores the pointer in its handlers, and because the port is passed in
    // rather than read from ctx_, which is not yet set at that moment.
    OptionsPage(ui::MaintenanceBrowse& window, std::shared_ptr<GrowthState> state, QWidget* parent)
        : ui::FilterWindow(definition(this, window.context().errors().port()), parent),
          window_(window), ctx_(window.context()), state_(std::move(state))
    {
        for (std::size_t k = 0; k < kGrowthMeasurements; ++k) setShaded(kName + int(k), true);
        // Set before open(), so that whatever the opening sets off already finds the page in the
        // shared state.
        state_->page = this;
        open();
        redisplay();
    }

private:
    // A reference into the shared state, so an assignment through it is seen at once by the list's
    // cells and hooks.
    GrowthCapture& c() { return state_->capture; }

    static ui::FilterDefinition definition(OptionsPage* self, UserPort& port)
    {
        using ui::FilterCell;
        ui::FilterDefinition def;
        def.procedure = std::string(GrowthProcedure);
        def.caption = ui::fromUtf8(kCaption);
        def.embedded = true;
        def.port = &port;
        def.enterChecks = true;
        ui::FilterBox gathering;
        gathering.caption = QStringLiteral("  Animal Gathering Options  ");
        // The order of the two texts matters: choice 1 is taken as the pre-compiled list here, and
        // display() sets the same index.
        gathering.lines.push_back({FilterCell::options(kGather, {},
                                                       {QStringLiteral(" Random Entry of Growth Information"),
                                                        QStringLiteral(" Pre-Compiled Animal List")})
                                       // The pre-compiled list posts what was captured with the options typed.
                                       .checkingFirst()
                                       .onChoose([self](ui::FilterWindow&, int choice) { self->gather(choice == 1); })
                                       .spanning(4)});
        gathering.keepAtTop = true;
        def.boxes.push_back(std::move(gathering));
        ui::FilterBox box;
        box.row = 1;
        box.caption = QStringLiteral("  Data Capturing Options  ");
        box.lines.push_back({FilterCell::label(QStringLiteral("Measuring Date .:")),
                             FilterCell::entry(kMeasDate, 10).through(kDatePicture)
                                 .tipped(QStringLiteral("The date of every record the batch writes"))
                                 .onLeave([self](ui::FilterWindow&) { self->acceptDate(); })});
        // "Flock Operator" heads the operator's two columns, identity and name.
        box.lines.push_back({FilterCell::label({}), FilterCell::label(QStringLiteral("Flock Operator")).spanning(2)});
        box.lines.push_back({FilterCell::label({}), FilterCell::label(QStringLiteral("Identity")),
                             FilterCell::label(QStringLiteral("Name"))});
        // The cell ids come from the value of the kind and not from the place in the table, since
        // the handlers cast the same index back to a GrowthKind. The table's order therefore
        // decides only the order of the lines on the tab.
        for (const GrowthMeasurement& m : growthMeasurements()) {
            const std::size_t k = static_cast<std::size_t>(m.kind);
            FilterCell name = FilterCell::display(kName + int(k));
            name.maxLength = 30;
            // Each measurement has three handlers around its operator: ticking may take one over
            // and moves to the entry, entering a blank one may take one over too, and leaving or
            // F4 checks what was typed or chosen.
            box.lines.push_back({FilterCell::checkBox(kTick + int(k), ui::fromUtf8(m.prompt))
                                     .onToggle([self, k](ui::FilterWindow&, bool on) { self->tickKind(k, on); }),
                                 FilterCell::entry(kIdentity + int(k), 6).inCapitals()
                                     .tipped(QStringLiteral("Flock operator identification code"))
                                     .onEnter([self, k](ui::FilterWindow&) { self->takeOver(k); })
                                     .onLeave([self, k](ui::FilterWindow&) { self->acceptOperator(k, false); })
                                     .onLookup([self, k](ui::FilterWindow&) { self->acceptOperator(k, true); }),
                                 name});
        }
        // These three follow the measurements in the index, so the texts must stand in the same
        // order as their kinds do in GrowthKind. They have a tick box only, as a group change
        // records no operator.
        const char* groups[] = {"Update Production Group .:", "Update Feeding Group .:", "Update Where-is-Animal .:"};
        for (std::size_t g = 0; g < 3; ++g) {
            const std::size_t k = kGrowthMeasurements + g;
            box.lines.push_back({FilterCell::checkBox(kTick + int(k), QString::fromLatin1(groups[g]))
                                     .onToggle([self, k](ui::FilterWindow&, bool on) { self->tickKind(k, on); })});
        }
        box.lines.push_back({FilterCell::checkBox(kReadTags, QStringLiteral("Read RFID Tag's to Identify Animals .:"))
                                 .onToggle([self](ui::FilterWindow&, bool on) { self->c().readTags = on; })});
        box.lines.push_back({FilterCell::checkBox(kReadScale, QStringLiteral("Read Mass Electronically from Scale .:"))
                                 .onToggle([self](ui::FilterWindow&, bool on) { self->c().readScale = on; })});
        // The choice's index decides the type: 1 is the wean weight and anything else the reweigh.
        // display() turns the type back into the same index.
        box.lines.push_back({FilterCell::options(kWeighType, QStringLiteral("Weigh Type/Catagory"),
                                                 {QStringLiteral(" (0) Reweigh"),
                                                  QStringLiteral(" (3/4) Wean Weight (Lamb or Ewe)")})
                                 .onChoose([self](ui::FilterWindow&, int choice) {
                                     self->c().weighType = choice == 1 ? WeighType::Wean : WeighType::Reweigh;
                                 })
                                 .spanning(3)});
        box.keepAtTop = true;
        def.boxes.push_back(std::move(box));
        def.runButton = ui::FilterButton{QStringLiteral("&Post"), QStringLiteral("Post the Growth Information"),
                                         QStringLiteral("postButton")};
        def.firstFocus = kMeasDate;
        def.display = [self](ui::FilterWindow&) { self->display(); };
        // The user's own Post, the one caller that passes true and so may go on to print.
        def.run = [self](ui::FilterWindow&) {
            self->post(true);
            return false;
        };
        return def;
    }

public:
    // Where Insert, Edit or Post send the user when the options are not
    // ready for them.
    void showMissing(const GrowthReadiness& ready)
    {
        if (ready.field == GrowthField::None) return;
        tell(ctx_, ready.warning);
        // The options tab is brought to the front first, so that the focus lands on a cell the
        // user can see.
        if (window_.sheet()) window_.sheet()->setCurrentWidget(this);
        if (ready.field == GrowthField::MeasuringDate) return focus(kMeasDate);
        if (ready.field == GrowthField::MassTick) return focus(kTick);
        // The operator index counts the measurements as the cell ids do, so it can be added to the
        // base directly.
        focus(kIdentity + int(ready.operatorIndex));
    }

    // The posting pass; a pass Post started prints the masses it posted.
    // False when it did not run to the end.
    bool post(bool fromPost)
    {
        // Only a missing date or mass tick stops the pass here; any other answer, such as a
        // missing operator, is let through. The list's mayRun asks the same question with true and
        // holds to every answer.
        const GrowthReadiness ready = captureReadiness(c(), false);
        if (ready.field == GrowthField::MeasuringDate || ready.field == GrowthField::MassTick) {
            showMissing(ready);
            return false;
        }
        // The number of rows gives the progress bar its length. An empty batch counts as not run,
        // so a print that wanted the rows posted first is cancelled as well.
        const std::uint32_t rows = static_cast<std::uint32_t>(ctx_.access<WRKTAB02>()->recordCount());
        if (rows == 0) return false;
        // The pass on the window's worker under its bar: Close or Escape there
        // stops it with nothing of it stored (the window then closes). It
        // posts a copy of the options, whose flags the window takes once the
        // pass has ended.
        GrowthCapture posting = c();
        GrowthPosting out;
        // The login is copied out of the globals before the worker starts, and the pass is given
        // that copy.
        const std::string login(clip(GBL.CURRENTLOGIN));
        // The lambda works on this method's locals by reference, so this call must not return
        // before the worker has finished with them. The worker has a data context of its own, and
        // ctx_ stays with the window.
        const bool whole = runPassOnWorker(
            window_, rows,
            [&](DataContext& worker, const std::function<void()>& step) {
                out = postGrowth(worker, posting, login, step);
            },
            GrowthProgressText);
        // The list is read again before the outcome is looked at, so it shows the rows as they
        // stand after a stopped pass too.
        showRows(window_);
        window_.browse().setFocus();
        if (!whole || !out.ran) return false;
        // Only the two progress flags are taken from the copy, and only after a full pass; a
        // stopped one leaves the batch as unposted as it was.
        c().posted = posting.posted;
        c().captured = posting.captured;
        if (fromPost && c().isTicked(GrowthKind::Mass) && window_.printButton()) {
            // The flag must be set before the click, because the report hook takes it to tell this
            // print from one the user asked for. The gathering, closing and printing callers pass
            // false, so posting from inside a print does not start a second print.
            state_->printPosted = true;
            window_.printButton()->click();
        }
        return true;
    }

private:
    // The animals gathered one by one in the list, or compiled by the weigh
    // list (captured rows not yet posted are offered for posting first).
    void gather(bool precompiled)
    {
        // The mode is set first because the cells' openWhile hooks and display() both go by it.
        state_->precompiled = precompiled;
        if (precompiled) {
            // The offer comes before the weigh list is opened, while the captured rows are still
            // the ones in the work table. Answering No goes straight on to the weigh list.
            if (c().unposted(ctx_) && askToPost(ctx_, GrowthUnpostedQuestion)) post(false);
            FilterGrowthWeighList(ctx_, state_->filter, &window_);
            // Tags identify animals typed in one by one, which this mode does not take; display()
            // also makes the tick box inactive.
            c().readTags = false;
            showRows(window_);
            window_.browse().setCurrentRow(0);
        }
        // The pre-compiled list takes no animal typed in.
        window_.mainList().setParentPresent(!precompiled);
        redisplay();
        if (precompiled && window_.sheet()) {
            // The first tab holds the list, where the user now goes on with the gathered animals.
            window_.sheet()->setCurrentIndex(0);
            window_.browse().setFocus();
        }
    }

    // The one place that turns the capture into cells. An operator's entry is active only while
    // its kind is ticked, tag reading only in random entry, and the scale and the weigh type only
    // while mass is ticked.
    void display()
    {
        setDate(kMeasDate, c().measDate);
        // This loop runs over all kinds, the next one over the measurements only, because the
        // group changes have a tick but no operator.
        for (std::size_t k = 0; k < kGrowthKinds; ++k) setTicked(kTick + int(k), c().ticked[k]);
        for (std::size_t k = 0; k < kGrowthMeasurements; ++k) {
            setText(kIdentity + int(k), QString::fromStdString(c().operators[k].identity));
            setText(kName + int(k), QString::fromStdString(c().operators[k].name));
            setActive(kIdentity + int(k), c().ticked[k], c().ticked[k]);
        }
        setChoice(kGather, state_->precompiled ? 1 : 0);
        setTicked(kReadTags, c().readTags);
        setActive(kReadTags, !state_->precompiled);
        setTicked(kReadScale, c().readScale);
        const bool mass = c().isTicked(GrowthKind::Mass);
        setActive(kReadScale, mass);
        setChoice(kWeighType, c().weighType == WeighType::Wean ? 1 : 0);
        setActive(kWeighType, mass);
    }

    void acceptDate()
    {
        // A cell without a date stores a default Date instead of keeping the earlier one. Today
        // itself is accepted; only a later date is sent back.
        c().measDate = date(kMeasDate).value_or(Date());
        if (c().measDate > Date::today()) {
            tell(ctx_, "The Measuring Date cannot be a Date in the Future");
            focus(kMeasDate);
        }
    }

    void tickKind(std::size_t k, bool on)
    {
        // The redisplay has to come before the focus is moved below, since it is what makes the
        // operator's entry active.
        setKind(c(), static_cast<GrowthKind>(k), on);
        redisplay();
        // A tick taken away needs no operator, and the group changes, whose index starts at
        // kGrowthMeasurements, have no operator entry to go to.
        if (!on || k >= kGrowthMeasurements) return;
        // The focus sent there runs no entry's hook: the operator is taken
        // over from another kind here, as a Tab into the blank field would.
        takeOver(k);
        focus(kIdentity + int(k));
    }

    void takeOver(std::size_t k)
    {
        // Drawn anew only if an operator was taken over, so entering a field that gains nothing
        // leaves its text alone.
        if (takeOverOperator(ctx_, c(), static_cast<GrowthKind>(k))) redisplay();
    }

    void acceptOperator(std::size_t k, bool lookup)
    {
        // A reference into the capture: each assignment below changes what the next posting pass
        // writes, and each is followed by a redisplay so that the cells show the same.
        GrowthOperator& op = c().operators[k];
        // An unticked kind carries no operator, whatever was typed into its entry.
        if (!c().ticked[k]) {
            op = {};
            return redisplay();
        }
        const std::string typed = text(kIdentity + int(k)).trimmed().toStdString();
        // Leaving the entry blank clears the operator, while F4 on a blank entry goes on to the
        // choice.
        if (typed.empty() && !lookup) {
            op = {};
            return redisplay();
        }
        auto found = common::typedOrChosenOperator(ctx_, typed, lookup, this);
        if (!found) {
            if (lookup) return;   // F4 cancelled keeps what stood
            // No operator was taken: the entry shows none, so that a run
            // never goes on under an identity it does not write.
            op = {};
            redisplay();
            return focus(kIdentity + int(k));
        }
        // Taken first and tested afterwards: an operator refused for this kind of measurement is
        // cleared again below and the focus goes back to the entry, so a refused one does not stay
        // in the capture.
        op = {found->number, found->identity, found->name};
        if (const auto refusal = operatorRefusal(ctx_, static_cast<GrowthKind>(k), op.number)) {
            tell(ctx_, *refusal);
            op = {};
            redisplay();
            return focus(kIdentity + int(k));
        }
        redisplay();
    }

    ui::MaintenanceBrowse& window_;
    DataContext& ctx_;
    std::shared_ptr<GrowthState> state_;
};

// Writes one column of the list's format, its width growing by 4 for each character on top of a
// margin of 6. The picture is passed without its @ signs: header "Numb" with 5 characters and
// picture "n_5" gives 26L(2)|M~Numb~C(0)@n_5@.
std::string cellFormat(const char* header, int chars, const char* picture)
{
    return std::to_string(chars * 4 + 6) + "L(2)|M~" + header + "~C(0)@" + picture + "@";
}

// Puts the finished columns into brackets under a common heading, so the cells must already be
// complete format strings. The group "Flk" over the column above becomes
// [26L(2)|M~Numb~C(0)@n_5@]|M~Flk~C(0).
std::string grouped(const char* group, std::initializer_list<std::string> cells)
{
    std::string s = "[";
    for (const std::string& c : cells) s += c;
    return s + "]|M~" + group + "~C(0)";
}

// The columns in order, under their group headings, and the two tabs.
void listColumns(ui::BrowseMember& def)
{
    def.format = grouped("Identity", {cellFormat("Number", 14, "s14")}) + grouped("Flk", {cellFormat("Numb", 5, "n_5")}) +
                 grouped("Lct", {cellFormat("No.", 3, "n3")}) +
                 grouped("Breeding Group", {cellFormat("Code", 14, "s14"), cellFormat("S-BGrp Code", 14, "s14")}) +
                 cellFormat("Mass", 6, "n5.1B") + cellFormat("Height", 5, "n3B") +
                 grouped("Cond", {cellFormat("Score", 4, "n3.1B")}) +
                 grouped("Parasite Related", {cellFormat("Fam", 3, "n1B"), cellFormat("DAG", 3, "n1B"),
                                              cellFormat("ND", 3, "n1B"), cellFormat("JSS", 3, "n1B")}) +
                 grouped("Produc", {cellFormat("Group", 8, "s8")}) + grouped("Feeding", {cellFormat("Group", 8, "s8")}) +
                 cellFormat("WisA", 4, "s3") + cellFormat("Pst", 3, "n1");
    // The fields are matched to the columns of the format by position, 16 of each, so a column
    // added, removed or moved there needs the same change here.
    def.queue = {WRK2::IDENNUMB, WRK2::FLKNUMB, WRK2::LACTNUMB, WRK2::BRD_GROUP, WRK2::SUBGRPCDE, WRK2::WEIGHT,
                 WRK2::HEIGHT, WRK2::CONDSCORE, WRK2::FAMACHA, WRK2::DAGSCORE, WRK2::DISCSCORE, WRK2::JSSSCORE,
                 WRK2::PRODGROUP, WRK2::FEEDGROUP, WRK2::WISACODE, WRK2::POSTED};
    def.orders = {ui::BrowseOrder{QStringLiteral("Natural Order"), WRK2::INTNUMBK, ui::LocatorKind::Incremental},
                  ui::BrowseOrder{QStringLiteral("Identity Number"), WRK2::IDENNUMBK, ui::LocatorKind::Entry,
                                  WRK2::IDENNUMB.index, {}, QStringLiteral("Find By Identity Number .:")}};
    // Shows the posting state as a mark: 1 gives the tick and 2 the red mark.
    def.icons = {ui::ListIcon{WRK2::POSTED, {{1, ui::listMark(ui::ListMark::Tick)}, {2, ui::listMark(ui::ListMark::Red)}}}};
}

// The form hands out its record untyped. The cast holds because rowEditing() gives the form the
// WRKTAB02 table, so this must not be used on a form over another table.
WRK2::Record& rowOf(ui::FormAccess& form)
{
    return *static_cast<WRK2::Record*>(form.record());
}

// Gives the device and selection windows a parent; the result is null when the form is not itself
// a widget.
QWidget* widgetOf(ui::FormAccess& form)
{
    return dynamic_cast<QWidget*>(&form);
}

// The animal a new row found, shown in the row (her current groups in their
// cells) and counted among the batch's animals before the row is added.
void showAnimal(ui::FormAccess& form, const GrowthState& state, const ADAMD::Record& animal)
{
    WRK2::Record& row = rowOf(form);
    // Fills the record first; the cells are then set from it, because they hold text of their own
    // that does not follow the record.
    showGrowthAnimal(form.context(), row, animal);
    form.setText(WRK2::PRODGROUP, QString::fromStdString(row.PRODGROUP));
    form.setText(WRK2::FEEDGROUP, QString::fromStdString(row.FEEDGROUP));
    form.setText(WRK2::WISACODE, QString::fromStdString(row.WISACODE));
    // The new row is not stored yet, so the count is raised by one: with 12 rows on file the label
    // shows 13. Without a window, or with a negative count, the label keeps its text.
    if (QLabel* count = state.window ? state.window->summary(0, 0) : nullptr)
        if (const std::int64_t rows = form.context().access<WRKTAB02>()->recordCount(); rows >= 0)
            count->setText(ui::countShown(rows + 1));
}

// The animal a new row's identity (and flock) name, its groups shown; the
// warning that refuses it otherwise.
std::optional<std::string> findAnimal(ui::FormAccess& form, GrowthState& state, const QString& identity,
                                      std::uint16_t flock)
{
    // There are three outcomes. A refused animal returns its warning, an identity that needs a
    // flock sends the user to the flock cell, and a found one fills the row. The last two return
    // nullopt, which accepts the cell.
    const RowAnimal found = findRowAnimal(form.context(), identity.toStdString(), flock);
    if (found.outcome == RowAnimal::Outcome::Refused) return found.warning;
    form.setText(WRK2::IDENNUMB, identity);
    if (found.outcome == RowAnimal::Outcome::NeedsFlock) {
        // The flock starts from 0, which the flock cell's own check does not accept, so the user
        // has to name one. identityFound stays as it was, because no single animal is known yet.
        form.setText(WRK2::FLKNUMB, QStringLiteral("0"));
        form.moveTo(WRK2::FLKNUMB);
        return std::nullopt;
    }
    // Closes the flock cell through its openWhile, as the flock now comes from the animal found.
    state.identityFound = true;
    form.setText(WRK2::FLKNUMB, QString::number(found.animal.HRDNUMB));
    showAnimal(form, state, found.animal);
    return std::nullopt;
}

// The reader the system's tag type names, asked for the next animal's tag:
// its identity into the cell, or why there is none.
void readTag(ui::FormAccess& form, const GrowthState& state)
{
    // The question is put only for a new row in random entry with tag reading ticked and the
    // identity still blank. A row that has its animal, or an identity already typed, is left
    // alone.
    DataContext& ctx = form.context();
    if (!state.capture.readTags || state.precompiled || rowOf(form).ANIMNUMB != 0 ||
        !form.text(WRK2::IDENNUMB).trimmed().isEmpty())
        return;
    UserPort& port = ctx.errors().port();
    if (port.message(GrowthTagQuestion, "Question...", Icon::Question, Button::Yes | Button::No, Button::Yes) ==
        Button::No)
        return;
    // Only two reader kinds are asked below. For any other the answer stays 0 and the tag empty,
    // and tagOutcome() decides what to tell the user.
    const GrowthTagReader reader = growthTagReader(clip(GBL.TAGTYPE));
    std::string tag;
    std::uint8_t answer = 0;
    if (reader == GrowthTagReader::HighFrequency) answer = devices::ReadHighFrequencyTagNumbers(ctx, tag, widgetOf(form));
    if (reader == GrowthTagReader::LowFrequency)
        answer = devices::ReadLowFrequencyTagNumbers(ctx, tag, nullptr, widgetOf(form));
    TagOutcome out = tagOutcome(ctx, reader, answer, tag);
    // The outcome can ask for a search by the tag. When that search answers 1 the outcome is
    // worked out again with the tag it left, replacing the first warning or information.
    if (out.searchRetag && devices::SearchAnimalUHFTagSeqNoReTag(ctx, tag, widgetOf(form)) == 1)
        out = tagOutcome(ctx, reader, 1, tag);
    if (!out.warning.empty()) tell(ctx, out.warning);
    if (!out.information.empty()) port.message(out.information, "Information...", Icon::Information, Button::Ok);
    // Only the cell's text is set here. The animal is looked up by the identity cell's check, just
    // as for a typed identity.
    if (!out.identity.empty()) form.setText(WRK2::IDENNUMB, QString::fromStdString(out.identity));
}

// The identity cell of a new row finds its animal; a row being changed keeps its own.
ui::FormField identityField(const std::shared_ptr<GrowthState>& state)
{
    ui::FormField identity{WRK2::IDENNUMB, QStringLiteral("Number"), QStringLiteral("Animal's identity number")};
    identity.openWhile = [state](ui::FormAccess&) { return !state->precompiled; };
    identity.cellEnter = [state](ui::FormAccess& form) { readTag(form, *state); };
    identity.check = [state](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        // A row that already has an animal number is accepted without a search, whatever the cell
        // says. For a new row the flag starts as false and is set again only when findAnimal()
        // finds the animal.
        state->identityFound = rowOf(form).ANIMNUMB != 0;
        if (state->identityFound) return std::nullopt;
        const QString typed = text.trimmed().toUpper();
        // An empty string refuses the cell without a message, while nullopt accepts it; the other
        // checks in this list use the same two answers.
        if (typed.isEmpty()) return std::string();
        // A blank flock cell reads as 0, because toUInt gives 0 for text that is no number.
        return findAnimal(form, *state, typed, static_cast<std::uint16_t>(form.text(WRK2::FLKNUMB).trimmed().toUInt()));
    };
    return identity;
}

// The flock cell names the animal of an identity used in more than one flock.
ui::FormField flockField(const std::shared_ptr<GrowthState>& state)
{
    ui::FormField flock{WRK2::FLKNUMB, QStringLiteral("Numb"), QStringLiteral("The animal's flock number")};
    flock.picture = "@n_5";
    // A changed row keeps its animal.
    flock.openWhile = [state](ui::FormAccess& form) {
        return !state->precompiled && !state->identityFound && rowOf(form).ANIMNUMB == 0;
    };
    flock.check = [state](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        if (rowOf(form).ANIMNUMB != 0) return std::nullopt;
        const QString identity = form.text(WRK2::IDENNUMB).trimmed().toUpper();
        // A flock alone names no animal, so the user is sent back to the identity.
        if (identity.isEmpty()) {
            form.moveTo(WRK2::IDENNUMB);
            return std::string();
        }
        const auto number = static_cast<std::uint16_t>(text.trimmed().toUInt());
        if (number == 0) return std::string();
        return findAnimal(form, *state, identity, number);
    };
    return flock;
}

// A measurement's cell: open only while its kind is ticked, the scale read
// into the mass of a row that has none.
ui::FormField measurementField(const std::shared_ptr<GrowthState>& state, GrowthKind kind, FieldId field,
                               const char* label, const char* picture)
{
    const GrowthMeasurement& m = growthMeasurement(kind);
    // Takes the trailing " .:" off the prompt for the tip, so "Height .:" would read "Height". A
    // prompt without it stays whole, since find then gives npos and substr runs to the end.
    const std::string_view prompt = m.prompt.substr(0, m.prompt.find(" .:"));
    ui::FormField f{field, QString::fromLatin1(label),
                    QStringLiteral("%1; taken only while \"%2\" is ticked on the Data Capturing Options")
                        .arg(ui::fromUtf8(prompt), ui::fromUtf8(m.prompt))};
    f.picture = picture;
    f.openWhile = [state, kind](ui::FormAccess&) { return state->capture.isTicked(kind); };
    if (kind != GrowthKind::Mass) return f;
    f.cellEnter = [state](ui::FormAccess& form) {
        if (!state->capture.readScale || !state->capture.isTicked(GrowthKind::Mass)) return;
        // The scale is read only into a cell that is blank, zero or not a number, so coming back
        // to a row does not replace a mass it already has.
        const auto typed = Decimal::parse(form.text(WRK2::WEIGHT).trimmed().toStdString());
        if (typed && !typed->isZero()) return;
        Decimal mass = Decimal::fromInt(0).rounded(1);
        // When the reading gives nothing, the cell stays as it was and the mass can be typed.
        if (!devices::ReadScaleMassElectronicly(form.context(), mass, widgetOf(form))) return;
        // Formatted with one decimal like the column, then trimmed, because the picture pads to a
        // fixed width.
        form.setText(WRK2::WEIGHT, QString::fromStdString(Picture::parse("@n5.1")->format(mass)).trimmed());
    };
    return f;
}

// A group change's cell: a code of its table, the number kept beside it in
// the row; a code not on file (or F4) opens the table's selection window.
ui::FormField groupField(const std::shared_ptr<GrowthState>& state, GrowthKind kind, FieldId field,
                         const char* label, const char* tip)
{
    ui::FormField f{field, QString::fromLatin1(label), QString::fromLatin1(tip)};
    f.openWhile = [state, kind](ui::FormAccess&) { return state->capture.isTicked(kind); };
    // Serves both leaving the cell and F4. A typed code is looked up in its table and the
    // selection window opens only if it is not there; F4 skips the lookup and always opens the
    // window.
    const auto take = [kind, field](ui::FormAccess& form, const QString& text,
                                    bool lookup) -> std::optional<std::string> {
        DataContext& ctx = form.context();
        QString code = text.trimmed().toUpper();
        std::optional<std::uint32_t> number = lookup ? std::nullopt : growthGroupNumber(ctx, kind, code.toStdString());
        if (!number) {
            const common::RecordLookup which = kind == GrowthKind::ProductionGroup ? common::RecordLookup::ProductionGroup
                                               : kind == GrowthKind::FeedingGroup  ? common::RecordLookup::FeedingGroup
                                                                                   : common::RecordLookup::UserCode;
            ui::LookupContext context;
            // The user codes are shared by several categories, so the choice is narrowed to this
            // one.
            if (kind == GrowthKind::WhereIsAnimal) context.category = "WIA";
            const auto chosen = common::chooseRecordFor(ctx, widgetOf(form), which, context);
            // Cancelled: the cell keeps the focus (F4: as it was).
            if (!chosen) return lookup ? std::nullopt : std::optional<std::string>(std::string());
            number = chosen->number;
            code = QString::fromStdString(chosen->code);
        }
        // The code goes into the cell and its number into the row in one step. They must stay
        // together, since the cell shows only the code.
        form.setText(field, code);
        WRK2::Record& row = rowOf(form);
        if (kind == GrowthKind::ProductionGroup) row.PGNUMB = *number;
        if (kind == GrowthKind::FeedingGroup) row.FGNUMB = *number;
        if (kind == GrowthKind::WhereIsAnimal) row.WISANUMB = static_cast<std::uint16_t>(*number);
        // Number 0 with a lactation status set only brings a warning; the code is still accepted.
        // A choice made through F4 does not bring it.
        if (kind == GrowthKind::ProductionGroup && *number == 0 && row.LACTSTATUS != 0 && !lookup)
            tell(ctx, LactatingGroupWarning);
        return std::nullopt;
    };
    f.check = [take](ui::FormAccess& form, const QString& text) { return take(form, text, false); };
    f.cellLookup = [take, field](ui::FormAccess& form) { take(form, form.text(field), true); };
    return f;
}

// The row edited in the list: a new one added for its animal, a changed one
// pending again; either marks the batch captured.
void rowEditing(ui::BrowseMember& def, const std::shared_ptr<GrowthState>& state)
{
    def.form.member.table = &WRKTAB02::decl();
    def.form.member.procedure = std::string(GrowthProcedure);
    def.editInPlace = true;
    // Forgets what the previous row found; otherwise its identity would keep the flock cell of the
    // next row closed.
    def.form.prime = [state](ui::FormAccess&) { state->identityFound = false; };
    def.form.fields = {identityField(state),
                       flockField(state),
                       measurementField(state, GrowthKind::Mass, WRK2::WEIGHT, "Mass", "@n5.1B"),
                       measurementField(state, GrowthKind::Height, WRK2::HEIGHT, "Height", "@n3B"),
                       measurementField(state, GrowthKind::ConditionScore, WRK2::CONDSCORE, "Score", "@n3.1B"),
                       measurementField(state, GrowthKind::Famacha, WRK2::FAMACHA, "Fam", "@n1B"),
                       measurementField(state, GrowthKind::Dag, WRK2::DAGSCORE, "DAG", "@n1B"),
                       measurementField(state, GrowthKind::NoseDischarge, WRK2::DISCSCORE, "ND", "@n1B"),
                       measurementField(state, GrowthKind::JawSoftSwelling, WRK2::JSSSCORE, "JSS", "@n1B"),
                       groupField(state, GrowthKind::ProductionGroup, WRK2::PRODGROUP, "Produc Group",
                                  "The production group the animal is to be in (F4 to choose)"),
                       groupField(state, GrowthKind::FeedingGroup, WRK2::FEEDGROUP, "Feeding Group",
                                  "The feeding group the animal is to be in (F4 to choose)"),
                       groupField(state, GrowthKind::WhereIsAnimal, WRK2::WISACODE, "WisA",
                                  "Where the animal is to be (F4 to choose)")};
    // Stands in for the plain insert. It works on a copy of the typed record and looks the animal
    // up again by identity and flock, so no row is added for an animal that cannot be found.
    def.form.member.insert = [state](DataContext& ctx, void* record) {
        WRK2::Record typed = *static_cast<const WRK2::Record*>(record);
        const RowAnimal found = findRowAnimal(ctx, clip(typed.IDENNUMB), typed.FLKNUMB);
        // NeedsFlock ends here too, and an outcome without a warning of its own gets the general
        // text. The Cancelled code tells the caller that no row was added.
        if (found.outcome != RowAnimal::Outcome::Found) {
            tell(ctx, found.warning.empty() ? std::string_view("Unable to Read Master Animal record for this Animal")
                                            : std::string_view(found.warning));
            return static_cast<int>(ErrorCode::Cancelled);
        }
        // Kept because filling the row from the animal overwrites the group cells. Only the ticked
        // group changes are put back, code and number together; an unticked one shows the animal's
        // current group.
        const WRK2::Record asTyped = typed;
        fillGrowthRow(ctx, typed, found.animal);
        // The group changes the user typed stand over the animal's current ones.
        const GrowthCapture& c = state->capture;
        if (c.isTicked(GrowthKind::ProductionGroup)) {
            typed.PRODGROUP = asTyped.PRODGROUP;
            typed.PGNUMB = asTyped.PGNUMB;
        }
        if (c.isTicked(GrowthKind::FeedingGroup)) {
            typed.FEEDGROUP = asTyped.FEEDGROUP;
            typed.FGNUMB = asTyped.FGNUMB;
        }
        if (c.isTicked(GrowthKind::WhereIsAnimal)) {
            typed.WISACODE = asTyped.WISACODE;
            typed.WISANUMB = asTyped.WISANUMB;
        }
        addGrowthRow(ctx, typed);
        // Together these two flags mark the batch as having something to post, which the
        // gathering, printing and closing steps ask about through unposted().
        state->capture.captured = true;
        state->capture.posted = false;
        return 0;
    };
    def.form.member.change = [state](DataContext& ctx, void* record, void* asRead) {
        auto* row = static_cast<WRK2::Record*>(record);
        // An edited row takes part in the next pass, posted or refused before.
        row->POSTED = kPending;
        // The reasons belong to the earlier pass and would otherwise stay in the memo beside a row
        // that is pending again.
        row->Rejections.clear();
        WriteScope scope(ctx, Writes::WorkOnly);
        if (!scope.started()) return static_cast<int>(ErrorCode::IsLocked);
        TableManager& t = ctx.manager(WRKTAB02::decl());
        t.copyRecordFrom(record);
        // Compares with the record as it was read, so a row changed in the meantime is not
        // overwritten. The commit follows only on 0, and any other code goes back to the caller.
        const int rc = t.updateIfUnchanged(asRead);
        if (rc == 0) scope.commit();
        state->capture.captured = true;
        state->capture.posted = false;
        return rc;
    };
}

// Print: the mass analysis of the rows, once mass was captured and posted.
void analysisPrint(ui::BrowseMember& def, const std::shared_ptr<GrowthState>& state)
{
    def.printButton = true;
    def.printTip = QStringLiteral("Print a Growth Analysis Report for the Posted Mass records");
    def.report = [state](DataContext& ctx, reports::ReportHost& host) {
        const bool randomEntry = !state->precompiled;
        // The rows are completed on the window's worker under its bar, as
        // the posting pass runs: Close or Escape there prints nothing.
        const PassRunner fill = [state, &ctx](const StepWork& pass) {
            // Without a window there is no worker or progress bar, so the pass then runs directly
            // on the report's own context.
            if (!state->window) return runPass(ctx, {}, pass);
            const auto rows = static_cast<std::uint32_t>(ctx.access<WRKTAB02>()->recordCount());
            return runPassOnWorker(*state->window, rows, pass);
        };
        // Reads and clears the flag in one step: the print that Post started skips the questions
        // below, and the next one the user asks for goes through them again.
        if (std::exchange(state->printPosted, false))
            return printGrowthAnalysis(ctx, host, randomEntry, state->filter, Date::today(), fill);
        if (const auto refusal = analysisRefusal(state->capture)) {
            tell(ctx, *refusal);
            return Response::Cancelled;
        }
        if (state->capture.unposted(ctx)) {
            // No analysis is printed while rows are waiting: declining to post, or a posting that
            // does not run to its end, cancels the print.
            if (!askToPost(ctx, GrowthPostBeforePrintQuestion)) return Response::Cancelled;
            if (state->page && !state->page->post(false)) return Response::Cancelled;
        }
        return printGrowthAnalysis(ctx, host, randomEntry, state->filter, Date::today(), fill);
    };
}

ui::BrowseMember growthList(const std::shared_ptr<GrowthState>& state)
{
    ui::BrowseMember def;
    def.table = &WRKTAB02::decl();
    def.procedure = std::string(GrowthProcedure);
    def.caption = ui::fromUtf8(kCaption);
    def.listTip = QStringLiteral("The Animals of the Growth Batch");
    def.widthDlu = 560;
    def.heightDlu = 300;
    listColumns(def);
    rowEditing(def, state);
    analysisPrint(def, state);
    def.insertTip = QStringLiteral("Insert a new Growth Record");
    def.editTip = QStringLiteral("Edit the Highlighted Growth Record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Growth Record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                               QStringLiteral("Why the Animal was not posted")}};
    // Counted from the table at each refresh. showAnimal() writes to this same label by its
    // position, so it has to stay the first summary.
    def.summaries = {ui::SummaryLabel{QStringLiteral("No. of Animals .:"), [](DataContext& ctx, const void*) {
                                          return ui::countShown(ctx.access<WRKTAB02>()->recordCount());
                                      }}};
    def.listTab = QStringLiteral("Growth List");
    return def;
}

}  // namespace

ui::MaintenanceBrowse* openGrowthBatch(ui::ProcedureHost& host)
{
    // The hooks below each hold a share of the state, so it outlives this function for as long as
    // the window keeps them.
    auto state = std::make_shared<GrowthState>();
    ui::BrowseMember def = growthList(state);
    def.pages = {ui::BrowsePage{QStringLiteral("Data Capturing Options"),
                                [state](ui::MaintenanceBrowse& w, QWidget* parent) {
                                    // The parent passed in owns the page, so the shared state
                                    // keeps only a plain pointer to it.
                                    return new OptionsPage(w, state, parent);
                                }}};
    // Captured rows not yet posted are offered for posting before the
    // window's rows go with it.
    def.closing = [state](ui::MaintenanceBrowse& w) {
        // The order matters: posting needs the page and the rows, so the pointers are cleared and
        // the work table emptied only after it. A hook that runs later finds null and does nothing
        // with the window.
        if (state->capture.unposted(w.context()) && askToPost(w.context(), GrowthClosingQuestion) && state->page)
            state->page->post(false);
        state->page = nullptr;
        state->window = nullptr;
        common::EMPTYWORKTABLE02(w.context(), GrowthProcedure);
    };
    ui::MaintenanceBrowse* w =
        ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
    if (!w) return nullptr;
    state->window = w;
    // Emptied at the start as well as at closing, so that the batch does not begin with rows left
    // in the work table.
    common::EMPTYWORKTABLE02(w->context(), GrowthProcedure);
    // Decides which requests the list may carry out. Deleting needs no options, and inserting is
    // refused without a message for the pre-compiled list. The rest have to wait until date, ticks
    // and operators are ready, and the user is taken to the first one missing.
    w->mainList().mayRun = [state](Request request) {
        if (request == Request::Delete) return true;
        if (request == Request::Insert && state->precompiled) return false;
        const GrowthReadiness ready = captureReadiness(state->capture, true);
        if (ready.field == GrowthField::None) return true;
        if (state->page) state->page->showMissing(ready);
        return false;
    };
    return w;
}

void registerGrowthBatchProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(GrowthProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openGrowthBatch(host);
    });
}

}  // namespace vlk::batch
