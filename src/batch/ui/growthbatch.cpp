// BatchUpdateGrowth: the animals of one measuring day, each a row of the
// window's own work table entered in the list itself, with what the batch
// captures chosen on the Data Capturing Options tab, where Post writes them.
#include <QLineEdit>

#include <memory>
#include <string>
#include <utility>

#include "batch/batchframework.h"
#include "batch/growthbatch.h"
#include "batch/growthbatchanalysis.h"
#include "batch/growthbatchentry.h"
#include "batch/ui/growthwindows.h"
#include "common/selection/growthoperators.h"
#include "common/selection/worktables.h"
#include "common/ui/flocklookups.h"
#include "common/ui/lookupcall.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCaption = "Batch Data Capture Growth & Parasite Related Details Randomly...";
constexpr const char* kDatePicture = "@d06B";

enum : int { kMeasDate = 1, kTick = 10, kIdentity = 30, kName = 40, kReadTags = 50, kReadScale, kWeighType };

// What the window and its tab share: the capture and the rows' state.
struct GrowthState {
    GrowthCapture capture;
    WeighListFilter filter;
    bool printPosted = false;  // Post with mass ticked prints the masses it posted
};

void tell(DataContext& ctx, std::string_view text)
{
    ctx.errors().port().message(text, "Warning", Icon::Exclamation, Button::Ok);
}

class OptionsPage : public ui::FilterWindow {
public:
    OptionsPage(ui::MaintenanceBrowse& window, std::shared_ptr<GrowthState> state, QWidget* parent)
        : ui::FilterWindow(definition(this, window.context().errors().port()), parent),
          window_(window), ctx_(window.context()), state_(std::move(state))
    {
        for (std::size_t k = 0; k < kGrowthMeasurements; ++k) setShaded(kName + int(k), true);
        open();
        redisplay();
    }

private:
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
        ui::FilterBox box;
        box.caption = QStringLiteral("  Data Capturing Options  ");
        box.lines.push_back({FilterCell::label(QStringLiteral("Measuring Date .:")),
                             FilterCell::entry(kMeasDate, 10).through(kDatePicture)
                                 .tipped(QStringLiteral("The date of every record the batch writes"))
                                 .onLeave([self](ui::FilterWindow&) { self->acceptDate(); })});
        box.lines.push_back({FilterCell::label({}), FilterCell::label(QStringLiteral("Flock Operator")),
                             FilterCell::label(QStringLiteral("Identity")), FilterCell::label(QStringLiteral("Name"))});
        for (const GrowthMeasurement& m : growthMeasurements()) {
            const std::size_t k = static_cast<std::size_t>(m.kind);
            FilterCell name = FilterCell::display(kName + int(k));
            name.maxLength = 30;
            box.lines.push_back({FilterCell::checkBox(kTick + int(k), ui::fromUtf8(m.prompt))
                                     .onToggle([self, k](ui::FilterWindow&, bool on) { self->tickKind(k, on); }),
                                 FilterCell::label({}),
                                 FilterCell::entry(kIdentity + int(k), 6).inCapitals()
                                     .tipped(QStringLiteral("Flock operator identification code"))
                                     .onEnter([self, k](ui::FilterWindow&) { self->takeOver(k); })
                                     .onLeave([self, k](ui::FilterWindow&) { self->acceptOperator(k, false); })
                                     .onLookup([self, k](ui::FilterWindow&) { self->acceptOperator(k, true); }),
                                 name});
        }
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
        def.run = [self](ui::FilterWindow&) {
            self->post();
            return false;
        };
        return def;
    }

    void display()
    {
        setDate(kMeasDate, c().measDate);
        for (std::size_t k = 0; k < kGrowthKinds; ++k) setTicked(kTick + int(k), c().ticked[k]);
        for (std::size_t k = 0; k < kGrowthMeasurements; ++k) {
            setText(kIdentity + int(k), QString::fromStdString(c().operators[k].identity));
            setText(kName + int(k), QString::fromStdString(c().operators[k].name));
            setActive(kIdentity + int(k), c().ticked[k], c().ticked[k]);
        }
        setTicked(kReadTags, c().readTags);
        setTicked(kReadScale, c().readScale);
        const bool mass = c().isTicked(GrowthKind::Mass);
        setActive(kReadScale, mass);
        setChoice(kWeighType, c().weighType == WeighType::Wean ? 1 : 0);
        setActive(kWeighType, mass);
    }

    void acceptDate()
    {
        c().measDate = date(kMeasDate).value_or(Date());
        if (c().measDate > Date::today()) {
            tell(ctx_, "The Measuring Date cannot be a Date in the Future");
            focus(kMeasDate);
        }
    }

    void tickKind(std::size_t k, bool on)
    {
        setKind(c(), static_cast<GrowthKind>(k), on);
        redisplay();
        if (on && k < kGrowthMeasurements) focus(kIdentity + int(k));
    }

    void takeOver(std::size_t k)
    {
        if (takeOverOperator(ctx_, c(), static_cast<GrowthKind>(k))) redisplay();
    }

    void acceptOperator(std::size_t k, bool lookup)
    {
        GrowthOperator& op = c().operators[k];
        if (!c().ticked[k]) {
            op = {};
            return redisplay();
        }
        const std::string typed = text(kIdentity + int(k)).trimmed().toStdString();
        if (typed.empty() && !lookup) {
            op = {};
            return redisplay();
        }
        auto found = lookup ? std::nullopt : common::flockOperatorByIdentity(ctx_, typed);
        if (!found && common::runLookup(ctx_, common::SelFlockOperator(), this))
            found = common::flockOperatorByNumber(ctx_, ctx_.access<GUSER06A>().rec().HOPRNUMB);
        if (!found) {
            op.number = 0;
            op.name.clear();
            setText(kName + int(k), {});
            return focus(kIdentity + int(k));
        }
        op = {found->number, found->identity, found->name};
        if (const auto refusal = operatorRefusal(ctx_, static_cast<GrowthKind>(k), op.number)) {
            tell(ctx_, *refusal);
            op = {};
            redisplay();
            return focus(kIdentity + int(k));
        }
        redisplay();
    }

    void post()
    {
        const GrowthPosting out = postGrowth(ctx_, c(), clip(GBL.CURRENTLOGIN));
        if (out.missing == GrowthField::MeasuringDate) return focus(kMeasDate);
        if (out.missing == GrowthField::MassTick) return focus(kTick);
        window_.browse().refresh();
        window_.refreshSummaries();
        if (!out.ran || !c().isTicked(GrowthKind::Mass) || !window_.printButton()) return;
        state_->printPosted = true;
        window_.printButton()->click();
    }

    ui::MaintenanceBrowse& window_;
    DataContext& ctx_;
    std::shared_ptr<GrowthState> state_;
};

std::string cellFormat(const char* header, int chars, const char* picture)
{
    return std::to_string(chars * 4 + 6) + "L(2)|M~" + header + "~C(0)@" + picture + "@";
}

std::string grouped(const char* group, std::initializer_list<std::string> cells)
{
    std::string s = "[";
    for (const std::string& c : cells) s += c;
    return s + "]|M~" + group + "~C(0)";
}

ui::FormField numberField(FieldId field, const char* label, const char* picture)
{
    ui::FormField f{field, QString::fromLatin1(label), QString::fromLatin1(label)};
    f.picture = picture;
    return f;
}

// The columns in order, under their group headings, and the two tabs.
void listColumns(ui::BrowseMember& def)
{
    def.format = grouped("Identity", {cellFormat("Number", 14, "s14")}) + grouped("Flk", {cellFormat("Numb", 3, "n2")}) +
                 grouped("Lct", {cellFormat("No.", 3, "n3")}) +
                 grouped("Breeding Group", {cellFormat("Code", 14, "s14"), cellFormat("S-BGrp Code", 14, "s14")}) +
                 cellFormat("Mass", 6, "n5.1B") + cellFormat("Height", 5, "n3B") +
                 grouped("Cond", {cellFormat("Score", 4, "n3.1B")}) +
                 grouped("Parasite Related", {cellFormat("Fam", 3, "n1B"), cellFormat("DAG", 3, "n1B"),
                                              cellFormat("ND", 3, "n1B"), cellFormat("JSS", 3, "n1B")}) +
                 grouped("Produc", {cellFormat("Group", 8, "s8")}) + grouped("Feeding", {cellFormat("Group", 8, "s8")}) +
                 cellFormat("WisA", 4, "s3") + cellFormat("Pst", 3, "n1");
    def.queue = {WRK2::IDENNUMB, WRK2::FLKNUMB, WRK2::LACTNUMB, WRK2::BRD_GROUP, WRK2::SUBGRPCDE, WRK2::WEIGHT,
                 WRK2::HEIGHT, WRK2::CONDSCORE, WRK2::FAMACHA, WRK2::DAGSCORE, WRK2::DISCSCORE, WRK2::JSSSCORE,
                 WRK2::PRODGROUP, WRK2::FEEDGROUP, WRK2::WISACODE, WRK2::POSTED};
    def.orders = {ui::BrowseOrder{QStringLiteral("Natural Order"), WRK2::INTNUMBK, ui::LocatorKind::Incremental},
                  ui::BrowseOrder{QStringLiteral("Identity Number"), WRK2::IDENNUMBK, ui::LocatorKind::Entry,
                                  WRK2::IDENNUMB.index, {}, QStringLiteral("Find By Identity Number .:")}};
    def.icons = {ui::ListIcon{WRK2::POSTED, {{1, ui::listMark(ui::ListMark::Tick)}, {2, ui::listMark(ui::ListMark::Red)}}}};
}

// The identity cell of a new row finds its animal; a row being changed keeps its own.
ui::FormField identityField()
{
    ui::FormField identity{WRK2::IDENNUMB, QStringLiteral("Number"), QStringLiteral("Animal's identity number")};
    identity.check = [](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        if (static_cast<const WRK2::Record*>(form.record())->ANIMNUMB != 0) return std::nullopt;
        const QString typed = text.trimmed().toUpper();
        if (typed.isEmpty()) return std::string();
        const auto flock = static_cast<std::uint16_t>(form.text(WRK2::FLKNUMB).trimmed().toUInt());
        const RowAnimal found = findRowAnimal(form.context(), typed.toStdString(), flock);
        if (found.outcome == RowAnimal::Outcome::Refused) return found.warning;
        form.setText(WRK2::IDENNUMB, typed);
        if (found.outcome == RowAnimal::Outcome::NeedsFlock) {
            form.setText(WRK2::FLKNUMB, QStringLiteral("0"));
            form.moveTo(WRK2::FLKNUMB);
            return std::nullopt;
        }
        form.setText(WRK2::FLKNUMB, QString::number(found.animal.HRDNUMB));
        return std::nullopt;
    };
    return identity;
}

// The row edited in the list: a new one added for its animal, a changed one
// pending again; either marks the batch captured.
void rowEditing(ui::BrowseMember& def, const std::shared_ptr<GrowthState>& state)
{
    def.form.member.table = &WRKTAB02::decl();
    def.form.member.procedure = std::string(GrowthProcedure);
    def.editInPlace = true;
    def.form.fields = {identityField(),
                       numberField(WRK2::FLKNUMB, "Numb", "@n2"),
                       numberField(WRK2::WEIGHT, "Mass", "@n5.1"),
                       numberField(WRK2::HEIGHT, "Height", "@n3"),
                       numberField(WRK2::CONDSCORE, "Score", "@n3.1"),
                       numberField(WRK2::FAMACHA, "Fam", "@n1"),
                       numberField(WRK2::DAGSCORE, "DAG", "@n1"),
                       numberField(WRK2::DISCSCORE, "ND", "@n1"),
                       numberField(WRK2::JSSSCORE, "JSS", "@n1")};
    def.form.member.insert = [state](DataContext& ctx, void* record) {
        WRK2::Record typed = *static_cast<const WRK2::Record*>(record);
        const RowAnimal found = findRowAnimal(ctx, clip(typed.IDENNUMB), typed.FLKNUMB);
        if (found.outcome != RowAnimal::Outcome::Found) {
            tell(ctx, found.warning.empty() ? std::string_view("Unable to Read Master Animal record for this Animal")
                                            : std::string_view(found.warning));
            return static_cast<int>(ErrorCode::Cancelled);
        }
        fillGrowthRow(ctx, typed, found.animal);
        addGrowthRow(ctx, typed);
        state->capture.captured = true;
        state->capture.posted = false;
        return 0;
    };
    def.form.member.change = [state](DataContext& ctx, void* record, void* asRead) {
        auto* row = static_cast<WRK2::Record*>(record);
        // An edited row takes part in the next pass, posted or refused before.
        row->POSTED = kPending;
        row->Rejections.clear();
        WriteScope scope(ctx, Writes::WorkOnly);
        if (!scope.started()) return static_cast<int>(ErrorCode::IsLocked);
        TableManager& t = ctx.manager(WRKTAB02::decl());
        t.copyRecordFrom(record);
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
        if (std::exchange(state->printPosted, false)) return printGrowthAnalysis(ctx, host, true, state->filter);
        if (const auto refusal = analysisRefusal(state->capture)) {
            tell(ctx, *refusal);
            return Response::Cancelled;
        }
        if (state->capture.unposted(ctx)) {
            if (ctx.errors().port().message(GrowthPostBeforePrintQuestion, "Warning", Icon::Exclamation,
                                            Button::Yes | Button::No, Button::Yes) != Button::Yes)
                return Response::Cancelled;
            postGrowth(ctx, state->capture, clip(GBL.CURRENTLOGIN));
        }
        return printGrowthAnalysis(ctx, host, true, state->filter);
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
    def.summaries = {ui::SummaryLabel{QStringLiteral("No. of Animals .:"), [](DataContext& ctx, const void*) {
                                          return QString::number(ctx.access<WRKTAB02>()->recordCount());
                                      }}};
    def.listTab = QStringLiteral("Growth List");
    return def;
}

}  // namespace

ui::MaintenanceBrowse* openGrowthBatch(ui::ProcedureHost& host)
{
    auto state = std::make_shared<GrowthState>();
    common::EMPTYWORKTABLE02(host.context(), GrowthProcedure);
    ui::BrowseMember def = growthList(state);
    def.pages = {ui::BrowsePage{QStringLiteral("Data Capturing Options"),
                                [state](ui::MaintenanceBrowse& w, QWidget* parent) {
                                    return new OptionsPage(w, state, parent);
                                }}};
    return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
}

void registerGrowthBatchProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(GrowthProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openGrowthBatch(host);
    });
}

}  // namespace vlk::batch
