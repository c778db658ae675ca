// The flock operators: the browse with the highlighted operator's
// responsibilities below it, the operator and responsibility forms, and the
// batch allocation of responsibilities.
#include "masterdata/ui/operatorwindows.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <string>

#include "common/codes/codes.h"
#include "common/selection/worktables.h"
#include "common/ui/codelookups.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "masterdata/operators.h"
#include "masterdata/ui/masterdataprocedures.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/procedureregistry.h"
#include "ui/ticklist.h"
#include "ui/windowplacement.h"

namespace vlk::masterdata {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::FormField;
using ui::LocatorKind;

// Builds on the shared system code selection, narrowed to one category. storesNumber makes the
// record keep the code's number while the user types and sees the code itself, so the field this
// lookup is attached to must be the numeric one.
ui::LookupField systemCodeNumberLookup(std::string_view category)
{
    ui::LookupField lookup = ui::lookupThrough(common::SelSystemCode(), common::systemCodesOf(category, "000"));
    lookup.storesNumber = true;
    return lookup;
}

namespace {

// The rights entries stand in the order insert, edit, delete, and the fourth place is left empty.
// The browse copies the memos from this definition, so a memo added here appears there too.
ui::FormDefinition operatorForm()
{
    ui::FormDefinition def;
    def.member = flockOperatorMember();
    def.member.rights.entries = {std::string(InsOprEntry), std::string(EditOprEntry), std::string(DelOprEntry), ""};
    def.insertCaption = QStringLiteral("Add a new Flock Operator");
    def.changeCaption = QStringLiteral("Edit the Flock Operator");
    def.batchInsert = true;
    FormField iden = ui::historyField(GUHOP::HOPRIDEN, QStringLiteral("Flock Operator Iden .:"),
                                      QStringLiteral("Flock operator identification code"));
    iden.tab = QStringLiteral("&General");
    FormField name = ui::historyField(GUHOP::HOPRNAME, QStringLiteral("Flock Operator Name  .:"),
                                      QStringLiteral("Flock operator name"));
    name.tab = QStringLiteral("&General");
    def.fields = {iden, name};
    def.memos = {ui::remarksMemo(GUHOP::Remarks, QStringLiteral("Any remarks related to the operator"), false,
                                 QStringLiteral("&General"))};
    return def;
}

// A responsibility is entered by its code; left blank, the record keeps the
// one it holds.
ui::LookupField responsibilityLookup()
{
    // The category is the only restriction on the codes offered; the operator's existing
    // responsibilities are not consulted here.
    ui::LookupField lookup = systemCodeNumberLookup(std::string(ResponsibilityCategory));
    lookup.keepWhenEmpty = true;
    // Typed numbers get three digits, as the codes are kept.
    lookup.code = [](ui::UpdateForm&, const std::string& typed) -> std::optional<std::string> {
        return ui::threeDigitCode(typed);
    };
    return lookup;
}

// The operator is set by the browse: the one highlighted above.
ui::FormDefinition responsibilityForm()
{
    // The form has a single field. The operator number is not among the fields, so a new record
    // depends on the browse's link between the two lists to supply it.
    ui::FormDefinition def;
    def.member = responsibilityMember();
    def.member.rights.entries = {std::string(InsRspEntry), std::string(EditRspEntry), std::string(DelRspEntry), ""};
    def.insertCaption = QStringLiteral("Add a new Responsibility");
    def.changeCaption = QStringLiteral("Edit the Responsibility");
    def.batchInsert = true;
    FormField code = ui::codeField(GUHOR::RESPCODE, QStringLiteral("Responsibility Code .:"),
                                   QStringLiteral("Responsibility Code"), responsibilityLookup());
    code.tab = QStringLiteral("Tab 1");
    def.fields = {code};
    return def;
}

// The list of responsibility codes, ticked where the operator holds them;
// Post replaces his responsibilities by the ticked ones.
class ResponsibilityTickList : public ui::TickList {
public:
    // The work table must already hold the operator's rows when this runs, because the ticks are
    // read from it here. The buttons come from the general tick list and get texts that suit
    // responsibilities.
    ResponsibilityTickList(DataContext& ctx, AccessControl& access, ui::TickListSetup setup,
                           std::uint16_t flockOperator, QWidget* parent)
        : TickList(ctx, std::move(setup), parent), ctx_(ctx), access_(access), operator_(flockOperator)
    {
        okButton()->setText(QStringLiteral("P&ost"));
        okButton()->setToolTip(QStringLiteral("Post the Selected Responsibilities"));
        cancelButton()->setText(QStringLiteral("  Close"));
        cancelButton()->setToolTip(QStringLiteral("Close the Browse Window"));
        selectAllButton()->setToolTip(QStringLiteral("Mark all the Responsibilities in the Browse List as Selected"));
        deselectAllButton()->setToolTip(QStringLiteral("Un-Mark all Responsibilities in the Browse List"));
        selectOneButton()->setToolTip(QStringLiteral("Mark the Highlighted Responsibilities as Selected"));
        auto rows = ctx_.access<WRK09TAB>();
        // Clearing the record first leaves SELECTED as the one value set, and the range over that
        // key then yields just the rows marked 1.
        rows->clear();
        rows.rec().SELECTED = 1;
        rows->setRange(WRK9Z::SELECTEDK, 1);
        std::vector<std::int64_t> held;
        while (rows->next() == 0) held.push_back(rows->currentRowid());
        // The row ids are collected in full before the ticks are set, so the range read is
        // finished by the time the list starts to change.
        presetTicks(held);
        procedure().highlightFocus();
    }

    Response response() const { return response_; }

    // Does the posting and the clean-up as the dialog closes, whether by Post or Close. An
    // accepted result survives only if the post ran through and reported success: when
    // postResponsibilities returns false, posted stays false, the result turns into Rejected and
    // the response is Cancelled.
    void done(int result) override
    {
        // The work is done once. A further call while the dialog is closing goes straight to the
        // base class and leaves the response as it was.
        if (finished_) {
            TickList::done(result);
            return;
        }
        finished_ = true;
        procedure().setClosing();
        bool posted = false;
        if (result == QDialog::Accepted && !procedure().guard([&] {
                // The ticks live in the list until they are stored in the work table, so this must
                // come before the post. The procedure name has to be the one used in the list's
                // setup and in the emptying below.
                common::storeListTicks(ctx_, BatchAllocationProcedure, *this, false);
                posted = postResponsibilities(ctx_, access_, operator_);
            }))
            result = QDialog::Rejected;
        if (!posted) result = QDialog::Rejected;
        // The work table is emptied after a refusal or a cancel as well, under a guard of its own,
        // so a failed post does not skip the clean-up.
        procedure().guard([&] { common::EMPTYWORKTABLE09(ctx_, BatchAllocationProcedure); });
        response_ = result == QDialog::Accepted ? Response::Completed : Response::Cancelled;
        ctx_.GLOBALRESPONSE = response_;
        TickList::done(result);
    }

private:
    DataContext& ctx_;
    AccessControl& access_;
    std::uint16_t operator_;
    Response response_ = Response::Cancelled;
    bool finished_ = false;
};

// Describes the tick list over the work table. The format draws three columns, code, description
// and tick, while the queue has four entries; the last, GROUPNUMB, is not drawn but has to stay
// because the tickable test reads it.
ui::TickListSetup responsibilityTicks(const std::filesystem::path& settings)
{
    ui::TickListSetup setup;
    setup.table = &WRKTAB09::decl();
    setup.procedure = std::string(BatchAllocationProcedure);
    setup.caption = QStringLiteral("Select Multiple Responsibility records");
    setup.widthDlu = 300;
    setup.heightDlu = 220;
    setup.format = "[20L(3)|FM~Code~C(0)@s3@180L(2)|FM~Description~C(0)@s68@]|FM~Responsibilities~14C|M~Sel~";
    setup.queue = {WRK9::GROUPCODE, WRK9::GROUPDESC, ui::ListField::drawnFor(WRK9::SELECTED), WRK9::GROUPNUMB};
    setup.orders = {BrowseOrder{QStringLiteral("Responsibility"), WRK9::GROUPCODEK},
                    BrowseOrder{QStringLiteral("Responsibility Description"), WRK9::GROUPDESCK}};
    setup.tickField = WRK9::SELECTED;
    setup.settingsFile = settings;
    // Only a row that holds a responsibility is ticked one by one.
    setup.tickable = [](const ui::BrowseModel& model, int row) {
        return std::get<std::int64_t>(model.value(row, WRK9::GROUPNUMB)) != 0;
    };
    return setup;
}

}  // namespace

// Runs in three stages: the work table is primed for the operator, the window is built over it,
// and the window is run. GLOBALRESPONSE is set on each way out, here for the early returns and in
// the window's done for the rest.
Response SelMultipleResponsibilities(DataContext& ctx, AccessControl& access, std::uint16_t flockOperator,
                                     QWidget* parent)
{
    ctx.GLOBALREQUEST = Request::None;
    // No operator highlighted: nothing to allocate to.
    if (flockOperator == 0) {
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return Response::Cancelled;
    }
    std::unique_ptr<ResponsibilityTickList> window;
    // Priming and building share one guarded step, and their order matters, since the window's
    // constructor reads the primed rows to set its ticks. If the step fails, the window is not run
    // and the answer is Cancelled.
    if (!ui::ProcedureWindow::beforeOpening(__func__, [&] {
            primeResponsibilities(ctx, flockOperator);
            window = std::make_unique<ResponsibilityTickList>(
                ctx, access, responsibilityTicks(ui::windowSettingsOf(parent)), flockOperator, parent);
        })) {
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return Response::Cancelled;
    }
    window->runModal();
    return window->response();
}

// ---------------------------------------------------------------- the browse

namespace {

// The highlighted operator's responsibilities, under the operators.
ui::FollowingList responsibilityList()
{
    ui::FollowingList following;
    following.link = GUHOR::HOPRNUMB;
    following.key = GUHOP::HOPRNUMB;
    ui::BrowseMember& list = following.member;
    list.table = &GUSER06B_decl;
    list.procedure = "BrwFlockOperators";
    list.listTip = QStringLiteral("Browsing the Flock Operator Responsibilities");
    list.format = "35C|M~Resp Cde~@s3@272L(2)|M~Flock Operator Responsibilties~@s68@";
    // The responsibility record holds just the number of its code, so the code and description
    // shown come from the system code record joined by that number.
    list.joins = {ui::ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, GUHOR::RESPCODE}};
    // The 0 names the first join. The format has two columns, so the last two queue entries are
    // carried along undrawn.
    list.queue = {ui::ListField(0, GDSCDA::SYSCODE), ui::ListField(0, GDSCDA::SCDESCRIP), GUHOR::HOPRNUMB,
                  GUHOR::RESPCODE};
    BrowseOrder byCode{QStringLiteral("Tab 3"), GUHOR::HOPRNUMBK, LocatorKind::Step};
    // The key orders by operator number, which is the same for all rows shown; column 0, the code,
    // gives the order among them.
    byCode.thenByColumn = 0;
    list.orders = {byCode};
    list.listControl = 2;
    list.insertTip = QStringLiteral("Add a new Operator Responsibility record");
    list.editTip = QStringLiteral("Edit the High;ighted Operator Responsibility record");
    list.deleteTip = QStringLiteral("Delete the High;ighted Operator Responsibility record");
    // The lower list keeps the level test of the upper one.
    list.levelTest = true;
    list.form = responsibilityForm();
    return following;
}

// Returns 0 when no row is highlighted, as in an empty list, or when the row lies beyond the
// model. The button and the batch allocation both take 0 to mean no operator. The number is read
// from the queue, so HOPRNUMB must stay in the operators' queue although it has no column.
std::uint16_t highlightedOperator(const ui::MaintenanceBrowse& browse)
{
    const int row = browse.browse().currentRow();
    if (row < 0 || row >= browse.model().rowCount()) return 0;
    return static_cast<std::uint16_t>(std::get<std::int64_t>(browse.model().value(row, GUHOP::HOPRNUMB)));
}

// The batch allocation stands left of the responsibilities' buttons.
void dressBatchButton(ui::MaintenanceBrowse& browse, AccessControl* access)
{
    ui::ListPane& lower = browse.following(0);
    auto* batch = ui::browseButton(QIcon(), QStringLiteral("Batch Allocate Responsibilities"),
                                   QStringLiteral("Batch Add Flock Operator Responsibility Codes"), &browse);
    batch->setObjectName(QStringLiteral("batchAllocate"));
    browse.followingButtonRow(0)->insertWidget(0, batch);
    // The batch adds and removes rows: both rights are needed.
    lower.protectControl(batch, std::string(InsRspEntry));
    lower.protectControl(batch, std::string(DelRspEntry));
    const auto enable = [&browse, batch] { batch->setEnabled(highlightedOperator(browse) != 0); };
    browse.procedure().on(&browse.browse(), &ui::BrowseView::currentRowChanged, [enable](int) { enable(); });
    browse.procedure().on(batch, &QPushButton::clicked, [&browse, access] { batchAllocate(browse, access); });
    // The signal reports later changes of row, so the state for the row highlighted at the start
    // is set by hand.
    enable();
}

}  // namespace

// Tests both rights again before opening anything, so the rule also holds for a caller that does
// not come through the button. The window itself handles operator 0.
Response batchAllocate(ui::MaintenanceBrowse& browse, AccessControl* access)
{
    const WindowRights rights(access, flockOperatorMember().rights);
    if (!rights.allowed(InsRspEntry) || !rights.allowed(DelRspEntry)) return Response::Cancelled;
    const Response response =
        SelMultipleResponsibilities(browse.context(), *access, highlightedOperator(browse), &browse);
    // Both lists are read again whatever the response was. The upper one comes first because the
    // lower one follows its highlighted row; the buttons and summaries are then brought into line
    // with the new rows.
    browse.browse().refresh();
    ui::ListPane& lower = browse.following(0);
    lower.browse().refresh();
    lower.updateButtons();
    browse.refreshSummaries();
    return response;
}

// Assembles the whole window: the operators above, their form and memos, the responsibilities
// below, and the additions made once the browse exists. HOPRNUMB is third in the queue without a
// column in the format; the link to the lower list and the batch allocation rely on it.
ui::BrowseMember BrwFlockOperators(AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &GUSER06A_decl;
    def.procedure = "BrwFlockOperators";
    def.caption = QStringLiteral("Browse Flock Operator Records");
    def.listTip = QStringLiteral("Browsing the Flock Operators");
    def.widthDlu = 300;
    def.heightDlu = 320;
    def.format = "32L(2)|M~Opr Iden~C(0)@s6@120L(2)|M~Flock Operator Name~@s30@";
    def.queue = {GUHOP::HOPRIDEN, GUHOP::HOPRNAME, GUHOP::HOPRNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Operator"), GUHOP::HOPRIDENK},
                  BrowseOrder{QStringLiteral("Name"), GUHOP::HOPRNAMEK}};
    def.insertTip = QStringLiteral("Add a new Flock Operator record");
    def.editTip = QStringLiteral("Edit the Highlighted Flock Operator record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Flock Operator record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.levelTest = true;
    def.form = operatorForm();
    // Taken from the form definition, so the form must be assigned first; otherwise the browse
    // would have no memos.
    def.memos = def.form.memos;
    def.following = {responsibilityList()};
    def.dress = [access](ui::MaintenanceBrowse& browse) {
        dressBatchButton(browse, access);
        // The list of responsibilities is as wide as its code and its
        // description at their full widths, so that a description of its
        // whole 68 characters shows under the operators without scrolling
        // sideways; the description then stretches as the window does.
        ui::showColumnsWholeAtTheirWidths(*browse.following(0).browse().table());
    };
    return def;
}

// Besides the operators' browse, this also brings in the scheduled date and tag reader families,
// so a caller need not register those two separately.
void registerOperatorProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, QStringLiteral("BrwFlockOperators"),
                       [](AccessControl* access, const std::filesystem::path&) { return BrwFlockOperators(access); });
    registerScheduledDateProcedures(registry);
    registerReaderProcedures(registry);
}

}  // namespace vlk::masterdata
