/*
 * Describes the data-set list and its record form to the form kit and adds the two classes that
 * run on those descriptions. dataSetList carries the form with it: its runForm callback opens
 * EditDataSets and gives the list the response and the rowid written. Choosing ends the list:
 * selectDataSet reads the highlighted row again, keeps it in choice_ and accepts. Reads and edits
 * meet in the GDATA00A record buffer of the DataContext, so what must last is copied out of it as
 * strings.
 */
#include "main/ui/datasetwindows.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA00A.h"
#include "main/ui/accessdialogs.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "session/startupsettings.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <memory>

namespace vlk::main {

using namespace vlk::session;
using namespace vlk::dict;

namespace {

// The callback holds the AccessControl by reference, so that object must outlive every list and
// form built with it.
ui::RightsSetUp dataSetRightsEditor(AccessControl& access)
{
    // The list's set-up key has refused anyone but an administrator; what the
    // editor stores takes effect when the list next gains the focus.
    return [&access](QWidget& window, const RightsList& rights) {
        RightsEditorDialog::runRightsEditor(access, QString::fromStdString(rights.window),
                                            QString::fromStdString(rights.controlList), &window);
    };
}

// The offered record matters only to prime, which fills in a new record's name and folder.
ui::FormDefinition dataSetForm(AccessControl& access, const DataSetRecord& offered)
{
    ui::FormDefinition def;
    def.member = dataSetMember(access);
    def.insertCaption = QStringLiteral("Add a new Data Set Record");
    def.changeCaption = QStringLiteral("Edit the Data Set Record");
    def.okTip = QStringLiteral("Accept the Entered Data Set Information");
    def.cancelTip = QStringLiteral("Ignore the Entered Information and return to the Browse");
    // The folder must stay the last field, as the statement after the list reaches it through
    // back().
    def.fields = {
        {GDSET::DSNAME, QStringLiteral("Data Set Name .:"), QStringLiteral("Data set name")},
        // The folder of an existing data set is where its tables are: only the name changes.
        {GDSET::DSDIRECTORY, QStringLiteral("Data Set Folder .:"), QStringLiteral("Data set folder"), true},
    };
    // A folder cut short names another folder.
    def.fields.back().refusedWhenLonger = true;
    // Captured by value, since the definition outlives the reference it was given. The number is
    // left alone: a new data set gets it when it is stored.
    def.prime = [offered](ui::FormAccess& form) {
        auto& r = *static_cast<GDSET::Record*>(form.record());
        r.DSNAME = offered.name;
        r.DSDIRECTORY = offered.folder;
    };
    def.setUpRights = dataSetRightsEditor(access);
    return def;
}

// Finds a row by its number key and returns 0 when the fetch fails. A fetch that succeeds also
// leaves the row in the table's buffer.
std::int64_t rowidOf(DataContext& ctx, std::uint16_t number)
{
    auto table = ctx.access<GDATA00A>();
    // Clearing has to come before the key is set, or it would wipe the number to look for.
    table->clear();
    table.rec().DSNUMBER = number;
    return table->fetch(GDSET::DSNUMBERK) == 0 ? table->currentRowid() : 0;
}

// Only SelectFlockDataset may be built on this definition, because the double-click callback casts
// the list to that class without a check.
ui::BrowseMember dataSetList(AccessControl& access, const std::filesystem::path& programFolder)
{
    ui::BrowseMember def;
    def.table = &GDATA00A::decl();
    def.procedure = std::string(DataSetWindow);
    def.caption = QStringLiteral("Browse the Data Sets/Folder Information");
    def.listTip = def.caption;
    def.widthDlu = 320;
    def.heightDlu = 200;
    // The three columns match the first three queue entries in order; the fourth, the number, has
    // no column. The cells callback counts the same way, so a change of order must be made in all
    // three places.
    def.format = "100L(2)|M~Data Set Name~@s25@256L(2)|M~Folder Path Name~@s64@240L(2)|M~Kept in~@s64@";
    // Where each data set is kept, read from its folder's settings once a list.
    def.queue = {GDSET::DSNAME, GDSET::DSDIRECTORY, ui::ListField::drawnFor(GDSET::DSDIRECTORY), GDSET::DSNUMBER};
    // Copies of this callback share one map through the pointer, which also lets the const lambda
    // add to it. Each list built gets a fresh map, so changed folder settings show when the list
    // is opened again.
    def.cells = [stores = std::make_shared<std::map<std::string, QString>>()](
                    const ui::BrowseModel& model, int row, int column, int role) -> std::optional<QVariant> {
        // No value means no answer of its own: the other columns and roles are left to the kit.
        if (column != 2 || role != Qt::DisplayRole) return std::nullopt;
        const SqlValue value = model.value(row, 1);
        // A value that is not text, such as a null, counts as an empty folder name.
        const auto* text = std::get_if<std::string>(&value);
        const std::string folder(text ? clip(*text) : std::string_view());
        // A folder drawn three times is looked up once: the first call adds it, the next two find
        // it. The test is on added, not on the text, so an empty answer is kept too.
        auto [at, added] = stores->try_emplace(folder);
        if (added) at->second = QString::fromStdString(dataSetStoreText(folder));
        return QVariant(at->second);
    };
    def.orders = {ui::BrowseOrder{QStringLiteral("Set Name"), GDSET::DSNAMEK}};
    def.insertTip = QStringLiteral("Add a new Data Set Record");
    def.editTip = QStringLiteral("Edit the Highlighted Data Set Record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Data Set Record");
    def.closeTip = QStringLiteral("Close the Data Set Browse Window and return to the menu");
    // Deleting a data set is not done here at all.
    def.deletes = false;
    def.levelTest = true;
    // A double click or Enter chooses the data set.
    def.doubleClick = [](ui::MaintenanceBrowse& list) { static_cast<SelectFlockDataset&>(list).selectDataSet(); };
    // Nothing is offered here, as runForm opens EditDataSets, which builds its own definition from
    // the actual record.
    def.form = dataSetForm(access, {});
    def.runForm = [&access, programFolder](DataContext& ctx, Request request, std::int64_t rowid,
                                           std::int64_t* written, QWidget* parent) {
        DataSetRecord record;
        if (request == Request::Insert) {
            record.folder = proposedDataSetFolder(programFolder);
        } else {
            auto table = ctx.access<GDATA00A>();
            if (const int rc = table->fetchRowid(rowid); rc != 0)
                common::haltOnFailedRead(table.manager(), DataSetWindow, 2, rc, "Unable to Read the Data Set Record");
            // The number is enough: EditDataSets finds the row by it and takes name and folder
            // from the table.
            record.number = table.rec().DSNUMBER;
        }
        // Without a ProcedureWindow around the parent the path stays empty, and the form's place
        // is not kept.
        const auto* settings = ui::ProcedureWindow::of(*parent);
        EditDataSets form(ctx, access, request, record, settings ? settings->settingsFile() : std::filesystem::path{},
                          parent);
        form.runModal();
        form.procedure().passHaltOn();
        *written = form.writtenRowid();
        return form.response();
    };
    return def;
}

}  // namespace

// The order of initialisation counts: the base sets up the form first, then ctx_, and only then
// can buffered() read the record through ctx_. An insert has no row yet and passes rowid 0.
EditDataSets::EditDataSets(DataContext& ctx, AccessControl& access, Request request, const DataSetRecord& record,
                           const std::filesystem::path& settingsFile, QWidget* parent)
    : ui::UpdateForm(ctx, dataSetForm(access, record), request,
                     request == Request::Insert ? 0 : rowidOf(ctx, record.number), &access, settingsFile, parent),
      ctx_(ctx),
      record_(request == Request::Insert ? record : buffered())
{
}

// The base class may refuse to store. A changed rowid shows that it did store: from 0 to 7, say,
// record_ is copied anew and now has its number; otherwise it keeps what it held.
void EditDataSets::accept()
{
    const std::int64_t before = writtenRowid();
    ui::UpdateForm::accept();
    if (writtenRowid() != before) record_ = buffered();
}

DataSetRecord EditDataSets::buffered() const
{
    const auto& r = ctx_.access<GDATA00A>().rec();
    return {r.DSNUMBER, std::string(clip(r.DSNAME)), std::string(clip(r.DSDIRECTORY))};
}

QLineEdit* EditDataSets::nameEdit() const
{
    return editor(GDSET::DSNAME);
}

QLineEdit* EditDataSets::folderEdit() const
{
    return editor(GDSET::DSDIRECTORY);
}

SelectFlockDataset::SelectFlockDataset(DataContext& ctx, AccessControl& access,
                                       const std::filesystem::path& programFolder,
                                       const std::filesystem::path& settingsFile, QWidget* parent)
    : ui::MaintenanceBrowse(ctx, dataSetList(access, programFolder), &access, settingsFile, Request::Select, parent)
{
    select_ = new QPushButton(QStringLiteral("&Select"), this);
    select_->setToolTip(QStringLiteral("Select the highlighted Data Set"));
    // Otherwise the dialog could make this its default button and press it on Enter, which belongs
    // to the list.
    select_->setAutoDefault(false);
    buttonRow()->insertWidget(0, select_);
    procedure().on(select_, &QPushButton::clicked, [this] { selectDataSet(); });
    // Enabled while the list holds rows: none once a read of it failed.
    needsRows(select_);
}

// The button, a double click and Enter all end here. With no current row the rowid is 0, and the
// list stays open with nothing chosen.
void SelectFlockDataset::selectDataSet()
{
    const std::int64_t rowid = browse().currentRowid();
    if (rowid == 0) return;
    auto table = context().access<GDATA00A>();
    // The row the list showed cannot be read: said, never a Select that does nothing.
    if (const int rc = table->fetchRowid(rowid); rc != 0)
        common::haltOnFailedRead(table.manager(), DataSetWindow, 1, rc, "Unable to Read the Data Set Record");
    const auto& r = table.rec();
    // Set before accept, which ends the modal run; the caller reads it afterwards, and it stays
    // empty when the list is cancelled.
    choice_ = DataSetChoice{r.DSNUMBER, std::string(clip(r.DSNAME)), std::string(clip(r.DSDIRECTORY))};
    accept();
}

}  // namespace vlk::main
