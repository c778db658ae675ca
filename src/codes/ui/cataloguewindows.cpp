// The catalogue of tables and fields that the user-defined reports read: the
// table list with its marks and, under it, the fields of the highlighted
// table; the table, field and alias forms and the print of the marked tables.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <variant>

#include "codes/catalogue.h"
#include "codes/catalogueimport.h"
#include "codes/ui/codesprocedures.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/globals.h"
#include "reports/reference/definitionlists.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/updateform.h"
#include "ui/qtstring.h"

namespace vlk::codes {
namespace {

using namespace vlk::dict;

ui::FormDefinition tableForm()
{
    ui::FormDefinition def;
    def.member = tableDefinitionMember();
    def.insertCaption = QStringLiteral("Add a new Table Definition record");
    def.changeCaption = QStringLiteral("Edit the Table Definition record");
    def.fields = {
        {GDTAB::TABNAME, QStringLiteral("Table Name .:"), QStringLiteral("The table's label"), false, true},
        {GDTAB::TABPREFIX, QStringLiteral("Table Prefix .:"), QStringLiteral("The table's record prefix"), false, true},
        {GDTAB::TABTYPE, QStringLiteral("Tab Type .:"),
         QStringLiteral("Table Type {TRUE = Restricted Usage}: not offered to the user-defined reports"), false, true},
        {GDTAB::TABDESC, QStringLiteral("Description .:"), QStringLiteral("The table's description"), false, true},
    };
    def.fields[2].checkBox = true;
    return def;
}

// A check of the field form on what was typed, as the catalogue rules say.
using TextCheck = std::function<std::optional<std::string>(ui::FormAccess&, const QString&)>;

ui::FormField entry(FieldId field, const char* label, TextCheck check = {},
                   std::vector<std::pair<QString, QString>> options = {})
{
    ui::FormField f = ui::historyField(field, QString::fromUtf8(label), QString::fromUtf8(label));
    f.check = std::move(check);
    f.options = std::move(options);
    return f;
}

// The table the field list follows: its record stands in the window's
// buffer of the table list whenever a field form runs.
const GDTAB::Record& owningTable(DataContext& ctx)
{
    return *static_cast<const GDTAB::Record*>(ctx.manager(GDATA00C::decl()).record());
}

// At OK, after each entry's own check: a new field completes its class and
// name from what was typed; sum and average are for numbers only; the names
// a report evaluates are checked once more as they will be written. The form
// goes back to the field refused.
std::optional<RecordRefusal> checkFieldRecord(DataContext& ctx, void* record)
{
    auto& r = *static_cast<GDFLD::Record*>(record);
    const std::uint32_t tableNumber = owningTable(ctx).TABNUMB;
    if (r.FLDNUMB == 0) completeNewField(record, clip(owningTable(ctx).TABPREFIX));   // numbered only as it is written
    const auto refuse = [](FieldId field, std::optional<std::string> warning) -> std::optional<RecordRefusal> {
        if (!warning) return std::nullopt;
        return RecordRefusal{field, std::move(*warning)};
    };
    if (auto refused = refuse(GDFLD::SUMAVGFLD, checkSumAverage(clip(r.SUMAVGFLD), clip(r.FLDTYPE)))) return refused;
    if (auto refused = refuse(GDFLD::PREFIXFIELD, checkFieldName(r.PREFIXFIELD))) return refused;
    if (auto refused = refuse(GDFLD::RELFIELD, checkRelatedField(ctx, r.RELFIELD, tableNumber))) return refused;
    if (auto refused = refuse(GDFLD::EXPRELFLD, checkRelatedField(ctx, r.EXPRELFLD, tableNumber))) return refused;
    return refuse(GDFLD::CFFNAME, checkComputedFieldName(r.CFFNAME));
}

std::vector<ui::FormField> fieldEntries()
{
    const TextCheck typeWord = [](ui::FormAccess&, const QString& text) -> std::optional<std::string> {
        if (text.trimmed().isEmpty() || typeClassOf(text.toStdString()) != 0) return std::nullopt;
        return fieldTypeWarning();
    };
    const TextCheck name = [](ui::FormAccess&, const QString& text) { return checkFieldName(text.toStdString()); };
    const TextCheck related = [](ui::FormAccess& form, const QString& text) {
        return checkRelatedField(form.context(), text.toStdString(), owningTable(form.context()).TABNUMB);
    };
    const TextCheck computed = [](ui::FormAccess&, const QString& text) {
        return checkComputedFieldName(text.toStdString());
    };
    const auto q = [](const char* code, const char* text) {
        return std::pair<QString, QString>{QString::fromUtf8(code), QString::fromUtf8(text)};
    };
    return {
        entry(GDFLD::FLDNAME, "Field Name .:"),
        entry(GDFLD::DESCRIPTION, "Description .:"),
        entry(GDFLD::FIELDTYPE, "Field Type .:", typeWord),
        entry(GDFLD::FLDTYPE, "Type Class .:", {},
              {q("D", "Date"), q("L", "Logical"), q("N", "Numeric"), q("S", "String"), q("T", "Time"), q("U", "Unknown")}),
        entry(GDFLD::FLDSTATUS, "Status .:", {}, {q("I", "Inquiry"), q("R", "Report"), q("S", "System")}),
        entry(GDFLD::SUMAVGFLD, "Sum/Average .:", {}, {q("A", "Average"), q("S", "Sum"), q("N", "Not Applicable")}),
        entry(GDFLD::PICTURE, "Picture .:"),
        entry(GDFLD::PRTWIDTH, "Print Width .:"),
        entry(GDFLD::PREFIXFIELD, "Table Prefix/Field Name .:", name),
        entry(GDFLD::RELFIELD, "Related Table Field .:", related),
        entry(GDFLD::EXPRELFLD, "Related Table Export Field .:", related),
        entry(GDFLD::CFFNAME, "Calculated Field Function .:", computed),
        entry(GDFLD::CFFPARAM, "Calculated Field Parameter .:"),
        entry(GDFLD::HEADLINE1, "Head Line 1 .:"),
        entry(GDFLD::HEADLINE2, "Head Line 2 .:"),
    };
}

// A new field starts from a cleared record: the status and the sum flag are the user's to choose.
// On an insert the Table Prefix/Field entry fills itself when it gains
// the focus blank, and an accepted type word sets a class not chosen yet.
void fillOnInsert(std::vector<ui::FormField>& fields)
{
    const auto field = [&fields](FieldId id) -> ui::FormField& {
        return *std::find_if(fields.begin(), fields.end(),
                             [id](const ui::FormField& f) { return f.field.index == id.index; });
    };
    field(GDFLD::PREFIXFIELD).enter = [](ui::UpdateForm& form) {
        QLineEdit* edit = form.editor(GDFLD::PREFIXFIELD);
        if (form.request() != Request::Insert || !edit->text().trimmed().isEmpty()) return;
        edit->setText(ui::fromUtf8(prefixAndField(clip(owningTable(form.context()).TABPREFIX),
                                                  form.editor(GDFLD::FLDNAME)->text().trimmed().toStdString())));
    };
    field(GDFLD::FIELDTYPE).leave = [](ui::UpdateForm& form) {
        if (form.request() != Request::Insert) return true;
        QLineEdit* typeClass = form.editor(GDFLD::FLDTYPE);
        const char c = typeClassOf(form.editor(GDFLD::FIELDTYPE)->text().toStdString());
        if (c != 0 && typeClass->text().trimmed().isEmpty()) typeClass->setText(QString(QLatin1Char(c)));
        return true;
    };
}

ui::FormDefinition fieldForm()
{
    ui::FormDefinition def;
    def.member = fieldDefinitionMember();
    def.member.recordCheck = checkFieldRecord;
    def.insertCaption = QStringLiteral("Update Field Definition Records...");
    def.changeCaption = def.insertCaption;
    def.batchInsert = true;
    def.fields = fieldEntries();
    fillOnInsert(def.fields);
    return def;
}

// A count under the field list: blank when zero.
QString n6b(std::int64_t value)
{
    static const std::optional<Picture> picture = Picture::parse("@n6b");
    return ui::fromUtf8(picture->format(value));
}

// The fields of the table highlighted in the table list, kept through the
// field form, with their count and total print width under them.
ui::FollowingList fieldList()
{
    ui::FollowingList following;
    following.link = GDFLD::TABNUMB;
    following.key = GDTAB::TABNUMB;
    ui::BrowseMember& def = following.member;
    def.table = &GDATA00D::decl();
    def.procedure = std::string(CatalogueBrowse);
    def.listControl = 2;
    def.listTip = QStringLiteral("Field Definitions of the highlighted Table");
    def.format = "100L(2)|FM~Field Name~C(0)@s30@200L(2)|M~Field Description~C(0)S(200)@s80@"
                 "45L(2)|M~Field Type~C(0)@s20@10C|M~FT~@s1@10C(2)|M~FS~C(0)@s1@12C|M~SA~@s1@"
                 "42L(2)|M~Print Picture~C(0)@s20@24R(2)|M~Width~C(0)@n6@45L(2)|M~Head Line 1~C(0)@s20@"
                 "45L(2)|M~Head Line 2~C(0)@s20@80L(2)|M~Table Prefix/Field Name~@s45@"
                 "80L(2)|M~Related Table Field~C(0)@s45@80L(2)|M~Related Exp Field~C(0)@s45@"
                 "180L(2)|M~Calculated Field Function Name~C(0)@s45@12L(2)|M~CFF Par~@n_10B@";
    def.queue = {GDFLD::FLDNAME,   GDFLD::DESCRIPTION, GDFLD::FIELDTYPE, GDFLD::FLDTYPE,     GDFLD::FLDSTATUS,
                 GDFLD::SUMAVGFLD, GDFLD::PICTURE,     GDFLD::PRTWIDTH,  GDFLD::HEADLINE1,   GDFLD::HEADLINE2,
                 GDFLD::PREFIXFIELD, GDFLD::RELFIELD,  GDFLD::EXPRELFLD, GDFLD::CFFNAME,     GDFLD::CFFPARAM,
                 GDFLD::FLDNUMB,   GDFLD::TABNUMB};
    def.orders = {ui::BrowseOrder{QStringLiteral("Field Description"), GDFLD::TABNUMBDESCRIPTIONK}};
    def.insertTip = QStringLiteral("Add a new Field Definition record");
    def.editTip = QStringLiteral("Edit the highlighted Field Definition record");
    def.deleteTip = QStringLiteral("Delete the highlighted Field Definition record");
    def.form = fieldForm();
    const auto totals = [](DataContext& ctx, const void* table) {
        return table ? fieldTotals(ctx, static_cast<const GDTAB::Record*>(table)->TABNUMB) : FieldTotals{};
    };
    def.summaries = {
        {QStringLiteral("No of Fields .:"),
         [totals](DataContext& ctx, const void* table) { return n6b(totals(ctx, table).fields); }},
        {QStringLiteral("Total Width .:"),
         [totals](DataContext& ctx, const void* table) { return n6b(totals(ctx, table).width); }},
    };
    return following;
}

}  // namespace

// The alias form: a new table of the catalogue over the fields of the
// highlighted one, under one of the aliases the program declares for it.
class AliasDefinitionForm : public ui::ProcedureDialog {
public:
    AliasDefinitionForm(DataContext& ctx, std::uint32_t baseNumber, const AliasEntries& base,
                        const std::filesystem::path& settingsFile, QWidget* parent)
        : ui::ProcedureDialog(std::string(codes::AliasForm), settingsFile, parent), ctx_(ctx), base_(baseNumber)
    {
        setWindowTitle(QStringLiteral("Add a new Alias Table Definition record"));
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        layout->addLayout(form);
        const auto shown = [&](const QString& label, const QString& value) {
            form->addRow(label, new QLabel(value, this));
        };
        shown(QStringLiteral("Table Name .:"), ui::fromUtf8(base.name));
        shown(QStringLiteral("Table Prefix .:"), ui::fromUtf8(base.prefix));
        shown(QStringLiteral("Table Type .:"), QString::number(base.type));
        shown(QStringLiteral("Description .:"), ui::fromUtf8(base.description));
        name_ = new QLineEdit(ui::fromUtf8(base.name), this);
        prefix_ = new QLineEdit(ui::fromUtf8(base.prefix), this);
        type_ = new QCheckBox(this);
        type_->setChecked(base.type != 0);
        description_ = new QLineEdit(ui::fromUtf8(base.description), this);
        name_->setMaxLength(20);
        prefix_->setMaxLength(20);
        description_->setMaxLength(128);
        form->addRow(QStringLiteral("Alias Name .:"), name_);
        form->addRow(QStringLiteral("Alias Prefix .:"), prefix_);
        form->addRow(QStringLiteral("Alias Type .:"), type_);
        form->addRow(QStringLiteral("Alias Description .:"), description_);
        auto* buttons = new QHBoxLayout;
        ok_ = new QPushButton(QStringLiteral("&OK"), this);
        auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
        buttons->addStretch();
        buttons->addWidget(ok_);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        procedure().on(ok_, &QPushButton::clicked, [this] { save(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    std::uint32_t added() const { return added_; }

private:
    void save()
    {
        const AliasOutcome outcome =
            addAlias(ctx_, base_, {name_->text().toStdString(), prefix_->text().toStdString(),
                                   static_cast<std::uint8_t>(type_->isChecked() ? 1 : 0),
                                   description_->text().toStdString()});
        if (outcome.warning) {
            ctx_.errors().port().message(*outcome.warning, "Warning", Icon::Exclamation, Button::Ok);
            (*outcome.warning == AliasPrefixTaken ? prefix_ : name_)->setFocus();
            return;
        }
        added_ = outcome.tableNumber;
        accept();
    }

    DataContext& ctx_;
    std::uint32_t base_;
    std::uint32_t added_ = 0;
    QLineEdit* name_;
    QLineEdit* prefix_;
    QCheckBox* type_;
    QLineEdit* description_;
    QPushButton* ok_;
};

namespace {

// The number of the highlighted table as the list shows it (read again, a
// table gone meanwhile is told by whoever reads it).
std::uint32_t highlightedTable(ui::MaintenanceBrowse& list)
{
    const int row = list.browse().currentRow();
    if (row < 0 || row >= list.model().rowCount()) return 0;
    const SqlValue number = list.model().value(row, GDTAB::TABNUMB);
    return std::holds_alternative<std::int64_t>(number) ? static_cast<std::uint32_t>(std::get<std::int64_t>(number)) : 0;
}

// Reads the list again from its first row.
void toTop(ui::MaintenanceBrowse& list)
{
    list.browse().refresh();
    list.browse().setCurrentRow(0);
}

// A button of the list's own, at `at` in `row` (the main list's row unless named).
void addButton(ui::MaintenanceBrowse& list, int at, const QString& text, const QString& tip,
               std::function<void()> work, QHBoxLayout* row = nullptr)
{
    auto* button = new QPushButton(text, &list);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    (row ? row : list.buttonRow())->insertWidget(at, button);
    list.procedure().on(button, &QPushButton::clicked, std::move(work));
}

// Tables are marked for the print; a double click turns the row's mark over, and opens no form.
ui::ListMarks tableMarks()
{
    ui::TickButtonTexts marking{QStringLiteral("Select A&ll"), QStringLiteral("Mark every Table"),
                                QStringLiteral("Deselect All"), QStringLiteral("Unmark every Table"),
                                QStringLiteral("Select O&ne"), QStringLiteral("Mark the highlighted Table"),
                                QStringLiteral("Deselect One"), QStringLiteral("Unmark the highlighted Table")};
    marking.icons = false;
    return ui::ListMarks{&markAllTables, &markTable, &toggleTableMark, marking};
}

// The imports read and write on the list's worker under its bar: Close,
// Escape or the close box there stop them with the catalogue as it was.
WorkRunner onWorker(ui::MaintenanceBrowse& list)
{
    return [&list](const WorkerWork& work) { return list.runOnWorker(work); };
}

// Add Alias and the two imports, the field list's at the left of its buttons.
void dressTableList(ui::MaintenanceBrowse& list)
{
    addButton(list, 0, QStringLiteral("Add &Alias"), QStringLiteral("Add an Alias of the highlighted Table"), [&list] {
        const std::uint32_t number = highlightedTable(list);
        if (number == 0) return;
        const auto base = aliasBase(list.context(), number);
        if (!base) return;
        AliasDefinitionForm form(list.context(), number, *base, list.procedure().settingsFile(), &list);
        form.runModal();
        form.procedure().passHaltOn();
        list.showRecord(list.browse().currentRowid());
    });
    addButton(list, 1, QStringLiteral("Im&port"), QStringLiteral("Build the Table and Field Definitions from a 'TXD' File"),
              [&list] {
                  if (!runImpTables(list.context(), dict::runFolder(0), onWorker(list))) return;
                  toTop(list);
                  // The rebuilt tables may reuse the row ids: the field list follows anew.
                  if (list.mainList().ran) list.mainList().ran(Response::Completed);
              });
    ui::ListPane& fields = list.following(0);
    addButton(
        list, 0, QStringLiteral("I&mport"), QStringLiteral("Import the Field Definitions of the marked Tables from a 'TXD' File"),
        [&list, &fields] {
            if (!runImpFields(list.context(), dict::runFolder(0), onWorker(list))) return;
            fields.browse().refresh();
            fields.browse().setCurrentRow(0);
            list.refreshSummaries();
        },
        list.followingButtonRow(0));
}

ui::BrowseMember tableList(UserPort& port)
{
    ui::BrowseMember def;
    def.table = &GDATA00C::decl();
    def.procedure = std::string(CatalogueBrowse);
    def.caption = QStringLiteral("Browse Table Records");
    def.listTip = QStringLiteral("PRX Dictionary Tables");
    def.widthDlu = 460;
    def.heightDlu = 300;
    def.format = "[45L(2)|M~Table Name~C(0)@s20@40L(2)|M~Prefix~C(0)@s20@240L(2)|M~Description~C(0)S(200)@s128@"
                 "12L(12)|MI~TT~C(0)S(200)@n3@12L(12)|MI~Sel~L(0)@n3@]|M~PRX Dictionary Tables~";
    def.queue = {GDTAB::TABNAME, GDTAB::TABPREFIX, GDTAB::TABDESC, GDTAB::TABTYPE, GDTAB::TABSELECT, GDTAB::TABNUMB};
    // Restricted tables carry the red mark, marked ones the tick.
    def.icons = {{GDTAB::TABTYPE, {{1, ui::listMark(ui::ListMark::Red)}}},
                 {GDTAB::TABSELECT, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    def.following = {fieldList()};
    def.orders = {ui::BrowseOrder{QStringLiteral("Table Name"), GDTAB::TABNAMEK}};
    def.insertTip = QStringLiteral("Add a new Table Definition record");
    def.editTip = QStringLiteral("Edit the highlighted Table Definition record");
    def.deleteTip = QStringLiteral("Delete the highlighted Table Definition record and its Field Definitions");
    def.form = tableForm();
    def.printButton = true;
    def.printTip = QStringLiteral("Print the Field Definitions of the marked Tables");
    def.print = [&port](DataContext& ctx, int) {
        ui::QtReportHost host(port, {});
        reports::PrintTableDefinitions(ctx, host);
    };
    def.marks = tableMarks();
    def.dress = dressTableList;
    return def;
}

}  // namespace

void registerCatalogueProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(CatalogueBrowse), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        // The catalogue is kept by whoever may open it: it checks no rights.
        return new ui::MaintenanceBrowse(host.context(), tableList(host.port()), nullptr,
                                         host.windowSettingsFile(), Request::None, host.hostWidget());
    });
}

}  // namespace vlk::codes
