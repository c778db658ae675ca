// The ISO data dictionary browse: the dictionaries, and below them the
// senders, items and supporting tables of the highlighted one, each list
// with its own form; Copy, Export and the print of the items.
#include "codes/ui/isodictionarywindows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "codes/isodictionary.h"
#include "codes/isoexport.h"
#include "codes/ui/codesprocedures.h"
#include "dictionary/generated/GDATA06A.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07E.h"
#include "dictionary/generated/GDATA07F.h"
#include "dictionary/globals.h"
#include "reports/isodictionarylist.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/mainframe.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"

namespace vlk::codes {

using namespace vlk::dict;

IsoDictionaryList::IsoDictionaryList(DataContext& ctx, Definition def, const std::filesystem::path& settingsFile,
                                     QWidget* parent)
    : QWidget(parent), ctx_(ctx), def_(std::move(def))
{
    model_ = new ui::BrowseModel(ctx_.manager(*def_.list.table), ui::listSpec(def_.list, {def_.dictionaryField}), this);
    ui::installJoinedCells(ctx_, *model_, def_.list, def_.cells);
    view_ = new ui::BrowseView(*model_, this);
    ui::configureView(*view_, def_.list, settingsFile);
    const auto button = [this](const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(tip);
        b->setStatusTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    insert_ = button(QStringLiteral("&Insert"), def_.insertTip);
    edit_ = button(QStringLiteral("&Edit"), def_.editTip);
    delete_ = button(QStringLiteral("&Delete"), def_.deleteTip);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {insert_, edit_, delete_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);

    // Behind the window's barrier, so that a halt closes the browse only.
    const auto guarded = [this](Request request) {
        if (auto* window = ui::ProcedureWindow::of(*this->window())) window->guard([&] { run(request); });
        else run(request);
    };
    connect(insert_, &QPushButton::clicked, this, [guarded] { guarded(Request::Insert); });
    connect(edit_, &QPushButton::clicked, this, [guarded] { guarded(Request::Change); });
    connect(delete_, &QPushButton::clicked, this, [guarded] { guarded(Request::Delete); });
    connect(view_, &ui::BrowseView::rowDoubleClicked, this, [guarded](int) { guarded(Request::Change); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { updateButtons(); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { updateButtons(); });
    follow(0);
}

void IsoDictionaryList::follow(std::uint32_t dictionary)
{
    dictionary_ = dictionary;
    model_->setConditions({ui::BrowseCondition(def_.dictionaryField, Compare::Equal, std::int64_t{dictionary})});
    view_->setCurrentRow(model_->toFirst());
    updateButtons();
}

void IsoDictionaryList::updateButtons()
{
    const bool any = model_->rowCount() > 0;
    insert_->setEnabled(dictionary_ != 0);
    edit_->setEnabled(any);
    delete_->setEnabled(any);
}

Response IsoDictionaryList::run(Request request)
{
    if (dictionary_ == 0) return Response::Cancelled;
    const std::int64_t rowid = view_->currentRowid();
    if (request != Request::Insert && rowid == 0) return Response::Cancelled;
    std::int64_t written = 0;
    const Response response = def_.form(ctx_, dictionary_, request, rowid, &written, this);
    view_->refresh();
    if (response == Response::Completed && written != 0) {
        int row = model_->toFirst();
        for (; row >= 0 && row < model_->rowCount(); ++row) {
            if (model_->rowid(row) == written) break;
            if (row + 1 == model_->rowCount() && model_->canFetchMore({})) model_->fetchMore({});
        }
        view_->setCurrentRow(row < model_->rowCount() ? row : model_->toFirst());
    }
    updateButtons();
    view_->table()->setFocus();
    return response;
}

namespace {

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The dictionary above a form's own fields: its number, shown with its code
// and description.
ui::FormField dictionaryShown(FieldId field)
{
    ui::FormField f{field, QStringLiteral("Dictionary .:"), QStringLiteral("Sender's Dictionary Table Code (900002)")};
    f.displayOnly = true;
    f.describe = [](DataContext& ctx, const QString& text) -> std::optional<QString> {
        const auto heading = dictionaryHeading(ctx, text.trimmed().toUInt());
        if (!heading) return std::nullopt;
        return qs(heading->code.substr(0, 8)) + QStringLiteral("  ") + qs(heading->description);
    };
    return f;
}

ui::FormField entry(FieldId field, const char* label, const char* tip, bool history = true)
{
    ui::FormField f{field, QString::fromUtf8(label), QString::fromUtf8(tip)};
    f.history = history;
    return f;
}

// A form of one dictionary's records: the record's dictionary is the one it was opened for.
ui::FormDefinition dictionaryForm(FormMember member, FieldId dictionaryField, std::uint32_t dictionary,
                                  const char* insertCaption, const char* changeCaption,
                                  std::vector<ui::FormField> fields, bool batch)
{
    ui::FormDefinition def;
    def.member = std::move(member);
    def.insertCaption = QString::fromUtf8(insertCaption);
    def.changeCaption = QString::fromUtf8(changeCaption);
    def.fields = {dictionaryShown(dictionaryField)};
    for (auto& f : fields) def.fields.push_back(std::move(f));
    def.batchInsert = batch;
    def.prime = [dictionary, dictionaryField, table = def.member.table](DataContext&, void* record) {
        setFieldValue(*table, record, dictionaryField.index, 0, FieldValue(std::int64_t{dictionary}));
    };
    return def;
}

ui::FormDefinition headerForm()
{
    ui::FormDefinition def;
    def.member = isoDictionaryMember();
    def.insertCaption = QStringLiteral("Add a Data Dictionary Header record");
    def.changeCaption = QStringLiteral("Edit the Data Dictionary Header record");
    def.fields = {entry(GDDIC::DICTCODE, "Dictionary Code .:", "Sender's Dictionary Table Code (900002)"),
                  entry(GDDIC::DICTVER, "Dictionary Version .:", "Dictionary Version (900012)"),
                  entry(GDDIC::DICTDESC, "Dictionary Description .:", "Dictionary Description")};
    return def;
}

using FormMaker = std::function<ui::FormDefinition(std::uint32_t dictionary)>;

// Runs a kit form for the dictionary.
auto kitForm(FormMaker make, std::filesystem::path settingsFile)
{
    return [make = std::move(make), settingsFile](DataContext& ctx, std::uint32_t dictionary, Request request,
                                                  std::int64_t rowid, std::int64_t* written, QWidget* parent) {
        ctx.GLOBALREQUEST = request;
        return ui::runUpdateForm(ctx, make(dictionary), rowid, nullptr, settingsFile, parent, written);
    };
}

IsoDictionaryList::Definition senderList(const std::filesystem::path& settings)
{
    IsoDictionaryList::Definition d;
    auto& l = d.list;
    l.table = &GDATA06A::decl();
    l.procedure = std::string(IsoDictionaryBrowse);
    l.listControl = 2;
    l.listTip = QStringLiteral("Browsing Sender Information Records");
    l.format = "[60L(2)|FM~Group~C(0)@s12@110L(2)|FM~Name~C(0)@s24@45L(2)|FM~Version~L(1)@s8@]|FM~Sender~";
    l.queue = {GDSEN::SENDGROUP, GDSEN::SENDNAME, GDSEN::SENDVER, GDSEN::SENDNUMB, GDSEN::DICTNUMB};
    l.orders = {ui::BrowseOrder{QStringLiteral("Sender"), GDSEN::DICTNUMBK, ui::LocatorKind::Incremental,
                                GDSEN::SENDNAME.index, {GDSEN::SENDNAME.index}}};
    d.dictionaryField = GDSEN::DICTNUMB;
    d.insertTip = QStringLiteral("Add a new Sender Information Record");
    d.editTip = QStringLiteral("Edit the Highlighted Sender Information Record");
    d.deleteTip = QStringLiteral("Delete the Highlighted Sender Information Record");
    d.form = kitForm(
        [](std::uint32_t dictionary) {
            return dictionaryForm(isoSenderMember(), GDSEN::DICTNUMB, dictionary, "Add a new Sender Record",
                                  "Edit the Sender Record",
                                  {entry(GDSEN::SENDGROUP, "Sender Group Code .:", "External Sender Group Code"),
                                   entry(GDSEN::SENDNAME, "Sender's Name .:", "Sender's Name (900006)"),
                                   entry(GDSEN::SENDVER, "Sender Version No. .:", "Sender's Version Number (900008)")},
                                  false);
        },
        settings);
    return d;
}

IsoDictionaryList::Definition itemList(const std::filesystem::path& settings)
{
    IsoDictionaryList::Definition d;
    auto& l = d.list;
    l.table = &GDATA07B::decl();
    l.procedure = std::string(IsoDictionaryBrowse);
    l.listControl = 3;
    l.listTip = QStringLiteral("Browsing DD Data Item/Element Records");
    l.format = "[54L(2)|FM~Number~C(0)@s8@110L(2)|FM~Description~C(0)S(100)@s36@](141)|FM~Data Dictionary Item~"
               "50L(2)|M~Table Group~C(0)S(50)@s12@[25R(2)|M~Len~C(0)@n_5@25R(2)|M~Res~C(0)@n_5@"
               "45R(2)|M~Minimum~C(0)@n-_11@45R(2)|M~Maximum~L@n_10@]|M~Data Dictionary Item~"
               "[45L(2)|M~Code~C(0)S(50)@s12@45L(2)|M~Formula~CS(45)@s20@]|M~Unit Definition~S(50)"
               "[12L(12)|MI~O~C(0)@n3@E(,,,0FFFFFFH)]|M~R~48C|M~Type Code~@s12@[24L(2)|M~Code~L(7)@n06B@]|M~User Table~L(1)";
    enum { Group, Unit, Type, UserTable };
    l.joins = {ui::ListJoin{&GDATA07C::decl(), GDTGR::DDTGNUMBK, GDITM::DDTGNUMB},
               ui::ListJoin{&GDATA07D::decl(), GDUNT::DDUDNUMBK, GDITM::DDUDNUMB},
               ui::ListJoin{&GDATA07E::decl(), GDTYP::DDFTNUMBK, GDITM::DDFTNUMB},
               ui::ListJoin{&GDATA07F::decl(), GDUSR::DDUTNUMBK, GDITM::DDUTNUMB}};
    l.queue = {GDITM::DDINUMB,
               GDITM::DDIDESC,
               ui::ListField(Group, GDTGR::TABLEGROUP),
               GDITM::DDILEN,
               GDITM::DDIRES,
               GDITM::DDIMIN,
               GDITM::DDIMAX,
               ui::ListField(Unit, GDUNT::UNITCODE),
               ui::ListField(Unit, GDUNT::UNITFORM),
               ui::ListField::drawnFor(GDITM::DDIRO),
               ui::ListField(Type, GDTYP::TYPECODE),
               ui::ListField(UserTable, GDUSR::UTCODE),
               GDITM::DDINUMBER,
               GDITM::DICTNUMB,
               GDITM::DDUTNUMB,
               GDITM::DDFTNUMB,
               GDITM::DDUDNUMB,
               GDITM::DDTGNUMB,
               GDITM::DDIRO};
    l.orders = {ui::BrowseOrder{QStringLiteral("DDI Number"), GDITM::DICTDDINUMBK, ui::LocatorKind::Incremental,
                                GDITM::DDINUMB.index},
                ui::BrowseOrder{QStringLiteral("DDI Description"), GDITM::DICTNUMBDDIDESCK,
                                ui::LocatorKind::Incremental, GDITM::DDIDESC.index}};
    // The read-only column: a tick for a read-only item, nothing otherwise.
    const int readOnly = l.columnOf(GDITM::DDIRO);
    d.cells = [readOnly](const ui::BrowseModel& m, int row, int column, int role) -> std::optional<QVariant> {
        if (column != readOnly) return std::nullopt;
        if (role == Qt::DisplayRole) return QVariant(QString());
        if (role != Qt::DecorationRole) return std::nullopt;
        const SqlValue v = m.value(row, GDITM::DDIRO);
        const bool set = std::holds_alternative<std::int64_t>(v) && std::get<std::int64_t>(v) != 0;
        if (!set) return QVariant();
        return QVariant(QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton));
    };
    d.dictionaryField = GDITM::DICTNUMB;
    d.insertTip = QStringLiteral("Add a new Data Dictionary Item Record");
    d.editTip = QStringLiteral("Edit the Highlighted Data Dictionary Item Record");
    d.deleteTip = QStringLiteral("Delete the Highlighted Data Dictionary Item Record");
    d.form = [settings](DataContext& ctx, std::uint32_t dictionary, Request request, std::int64_t rowid,
                        std::int64_t* written, QWidget* parent) {
        if (request == Request::Delete) {
            ctx.GLOBALREQUEST = request;
            ui::FormDefinition del;
            del.member = isoItemMember();
            return ui::runUpdateForm(ctx, del, rowid, nullptr, settings, parent, written);
        }
        return runItemForm(ctx, dictionary, request, rowid, settings, parent, written);
    };
    return d;
}

// One of the four supporting lists: a code (and its description) per record.
IsoDictionaryList::Definition supportingList(const TableDecl& table, int control, const char* tip,
                                             std::string format, std::vector<ui::ListField> queue, KeyId order,
                                             FieldId locator, ui::LocatorKind locatorKind, FieldId dictionaryField,
                                             const char* kind, FormMaker make, const std::filesystem::path& settings)
{
    IsoDictionaryList::Definition d;
    auto& l = d.list;
    l.table = &table;
    l.procedure = std::string(IsoDictionaryBrowse);
    l.listControl = control;
    l.listTip = QString::fromUtf8(tip);
    l.format = std::move(format);
    l.queue = std::move(queue);
    l.orders = {ui::BrowseOrder{QString::fromUtf8(kind), order, locatorKind, locator.index}};
    d.dictionaryField = dictionaryField;
    d.insertTip = QStringLiteral("Add a new %1 Record").arg(QString::fromUtf8(kind));
    d.editTip = QStringLiteral("Edit the Highlighted %1 Record").arg(QString::fromUtf8(kind));
    d.deleteTip = QStringLiteral("Delete the Highlighted %1 Record").arg(QString::fromUtf8(kind));
    d.form = kitForm(std::move(make), settings);
    return d;
}

std::vector<IsoDictionaryList::Definition> supportingLists(const std::filesystem::path& settings)
{
    return {
        supportingList(GDATA07C::decl(), 4, "Browsing DD Table Group Records",
                       "[48L(2)|M~Table Group~L(31)@s12@]|M~Data Item~L(37)",
                       {GDTGR::TABLEGROUP, GDTGR::DDTGNUMB, GDTGR::DICTNUMB}, GDTGR::DICTNUMBTABGROUPK,
                       GDTGR::TABLEGROUP, ui::LocatorKind::Incremental, GDTGR::DICTNUMB, "Table Group",
                       [](std::uint32_t dictionary) {
                           return dictionaryForm(isoTableGroupMember(), GDTGR::DICTNUMB, dictionary,
                                                 "Add a DD Table Group record", "Edit the DD Table Group record",
                                                 {entry(GDTGR::TABLEGROUP, "Table Group .:", "DD Table Group Description")},
                                                 true);
                       },
                       settings),
        supportingList(GDATA07D::decl(), 5, "Browsing DD Unit Definition Records",
                       "[48L(2)|M~Code~C(0)@s12@80L(2)|M~Formula~L(13)@s20@]|M~Data Item Unit~L(30)",
                       {GDUNT::UNITCODE, GDUNT::UNITFORM, GDUNT::DDUDNUMB, GDUNT::DICTNUMB},
                       GDUNT::DICTNUMBUNITCODEK, GDUNT::UNITCODE, ui::LocatorKind::Incremental, GDUNT::DICTNUMB,
                       "Unit Definition",
                       [](std::uint32_t dictionary) {
                           return dictionaryForm(isoUnitMember(), GDUNT::DICTNUMB, dictionary,
                                                 "Add a DD Unit Definition record", "Edit the DD Unit Definition record",
                                                 {entry(GDUNT::UNITCODE, "Unit Code .:", "DD Unit Code"),
                                                  entry(GDUNT::UNITFORM, "Unit Formula .:", "DD Unit Conversion formula")},
                                                 true);
                       },
                       settings),
        supportingList(GDATA07E::decl(), 6, "Browsing DD Field Type Records",
                       "[48L(2)|M~Type Code~L(31)@s12@]|M~Data Item~L(34)",
                       {GDTYP::TYPECODE, GDTYP::DDFTNUMB, GDTYP::DICTNUMB}, GDTYP::DICTNUMBTYPECODEK, GDTYP::TYPECODE,
                       ui::LocatorKind::Incremental, GDTYP::DICTNUMB, "Field Type",
                       [](std::uint32_t dictionary) {
                           return dictionaryForm(isoFieldTypeMember(), GDTYP::DICTNUMB, dictionary,
                                                 "Add a DD Field Type record", "Edit the DD Field Type record",
                                                 {entry(GDTYP::TYPECODE, "Field Type Code .:", "DD Field Type Code")},
                                                 true);
                       },
                       settings),
        supportingList(GDATA07F::decl(), 7, "Browsing User Table Identification Records",
                       "[35L(2)|M~Code~C(0)@n06@272L(2)|M~Description~L(22)@s68@]|M~Data Item User Table~L(19)",
                       {GDUSR::UTCODE, GDUSR::UTDESC, GDUSR::DDUTNUMB, GDUSR::DICTNUMB}, GDUSR::DICTNUMBUTCODEK,
                       GDUSR::UTCODE, ui::LocatorKind::Step, GDUSR::DICTNUMB, "User Table",
                       [](std::uint32_t dictionary) {
                           return dictionaryForm(isoUserTableMember(), GDUSR::DICTNUMB, dictionary,
                                                 "Add a DD User Table record", "Edit the DD User Table record",
                                                 {entry(GDUSR::UTCODE, "User Table Code .:", "User Table List Code"),
                                                  entry(GDUSR::UTDESC, "Table Description .:",
                                                        "User Table List Description")},
                                                 true);
                       },
                       settings),
    };
}

// What a procedure opened by name from the browse is started from.
class BrowseHost : public ui::ProcedureHost {
public:
    BrowseHost(DataContext& ctx, QWidget* widget) : ctx_(ctx), widget_(widget) {}
    DataContext& context() override { return ctx_; }
    UserPort& port() override { return ctx_.errors().port(); }
    QWidget* hostWidget() override { return widget_; }

private:
    DataContext& ctx_;
    QWidget* widget_;
};

QPushButton* addButton(ui::MaintenanceBrowse& browse, int at, const QString& text, const QString& tip)
{
    auto* b = new QPushButton(text, &browse);
    b->setToolTip(tip);
    b->setStatusTip(tip);
    b->setAutoDefault(false);
    browse.buttonRow()->insertWidget(at, b);
    return b;
}

struct BrowseState {
    std::uint32_t dictionary = 0;
    std::vector<IsoDictionaryList*> lists;
};

std::uint32_t highlightedDictionary(ui::MaintenanceBrowse& browse)
{
    const int row = browse.browse().currentRow();
    if (row < 0 || row >= browse.model().rowCount()) return 0;
    const SqlValue v = browse.model().value(row, GDDIC::DICTNUMB);
    return std::holds_alternative<std::int64_t>(v) ? static_cast<std::uint32_t>(std::get<std::int64_t>(v)) : 0;
}

// The export of the highlighted dictionary into the general export folder, and what it wrote.
void exportDictionary(ui::MaintenanceBrowse& browse, std::uint32_t dictionary)
{
    DataContext& ctx = browse.context();
    const std::filesystem::path folder = generalExportFolder(ctx, std::string(trimmed(GAR.FOLDERS[1])));
    const IsoExportResult result = ExportISODataDictionary(ctx, dictionary, folder);
    if (!result.written) return;
    const auto heading = dictionaryHeading(ctx, dictionary);
    ctx.errors().port().message(isoExportMessage(heading ? heading->code : std::string(), result.file, result.counts),
                                IsoExportCaption, Icon::Exclamation, Button::Ok);
}

void openCopy(ui::MaintenanceBrowse& browse, std::uint32_t dictionary)
{
    const auto* factory = ui::ProcedureRegistry::instance().window(qs(IsoCopyProcedure));
    if (!factory) return;
    BrowseHost host(browse.context(), &browse);
    std::unique_ptr<QWidget> window((*factory)(host, QString::number(dictionary)));
    if (auto* dialog = dynamic_cast<QDialog*>(window.get())) ui::runModal(*dialog);
}

ui::BrowseMember dictionaryBrowse(const std::filesystem::path& settings)
{
    auto state = std::make_shared<BrowseState>();
    ui::BrowseMember def;
    def.table = &GDATA07A::decl();
    def.procedure = std::string(IsoDictionaryBrowse);
    def.caption = QStringLiteral("Browse ISO Data Dictionary Records");
    def.listTip = QStringLiteral("Browsing Data Dictionary Header Records");
    def.widthDlu = 560;
    def.heightDlu = 380;
    def.format = "[50L(2)|FM~Code~C(0)@s10@42L(2)|FM~Version~C(0)@s8@272L(2)|FM~Description~@s68@]|FM~Dictionary~";
    def.queue = {GDDIC::DICTCODE, GDDIC::DICTVER, GDDIC::DICTDESC, GDDIC::DICTNUMB};
    def.orders = {ui::BrowseOrder{QStringLiteral("Dictionary"), GDDIC::DICTCODEVERK, ui::LocatorKind::Incremental,
                                  GDDIC::DICTCODE.index}};
    def.insertTip = QStringLiteral("Add a new Data Dictionary Record");
    def.editTip = QStringLiteral("Edit the Highlighted Data Dictionary Record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Data Dictionary Record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.form = headerForm();
    def.printButton = true;
    def.printTip = QStringLiteral("Print the Highlighted Data Dictionary Table");
    def.report = [state](DataContext& ctx, reports::ReportHost& host) {
        return reports::PrintDataDictionaryTable(ctx, host, state->dictionary);
    };
    def.dress = [state, settings](ui::MaintenanceBrowse& browse) {
        DataContext& ctx = browse.context();
        auto* senders = new IsoDictionaryList(ctx, senderList(settings), settings, &browse);
        auto* items = new IsoDictionaryList(ctx, itemList(settings), settings, &browse);
        auto* sheet = new QTabWidget(&browse);
        sheet->addTab(items, QStringLiteral("Main DD Tables"));
        auto* supporting = new QWidget(sheet);
        auto* side = new QHBoxLayout(supporting);
        state->lists = {senders, items};
        for (auto& d : supportingLists(settings)) {
            auto* list = new IsoDictionaryList(ctx, std::move(d), settings, supporting);
            side->addWidget(list);
            state->lists.push_back(list);
        }
        sheet->addTab(supporting, QStringLiteral("Supporting DD Tables"));
        const char* names[] = {"senders", "items", "tableGroups", "units", "fieldTypes", "userTables"};
        for (std::size_t i = 0; i < state->lists.size(); ++i) state->lists[i]->setObjectName(names[i]);
        auto* layout = static_cast<QVBoxLayout*>(browse.layout());
        layout->setStretch(0, 2);
        layout->insertWidget(1, senders, 2);
        layout->insertWidget(2, sheet, 4);

        const auto follow = [state, &browse] {
            const std::uint32_t dictionary = highlightedDictionary(browse);
            if (dictionary == state->dictionary) return;
            state->dictionary = dictionary;
            for (IsoDictionaryList* list : state->lists) list->follow(dictionary);
        };
        QObject::connect(&browse.browse(), &ui::BrowseView::currentRowChanged, &browse, [follow](int) { follow(); });
        QObject::connect(&browse.model(), &QAbstractItemModel::modelReset, &browse, follow);

        // Copy and Export work on the highlighted dictionary; with none they do nothing.
        auto* copy = addButton(browse, 0, QStringLiteral("C&opy"),
                               QStringLiteral("Copy Related highlighted Dictionary information to Another Dictionary"));
        if (!ui::ProcedureRegistry::instance().hasWindow(qs(IsoCopyProcedure))) {
            copy->setEnabled(false);
            copy->setToolTip(QString::fromUtf8(ui::NotYetAvailableTip));
        }
        auto* exporting = addButton(browse, 1, QStringLiteral("E&xport"),
                                    QStringLiteral("Export the Highlighted Data Dictionary to a CSV file"));
        const auto onDictionary = [state, &browse](std::function<void(std::uint32_t)> work) {
            return [state, &browse, work] {
                if (state->dictionary != 0) work(state->dictionary);
                browse.showRecord(browse.browse().currentRowid());
                for (IsoDictionaryList* list : state->lists) list->follow(state->dictionary);
                browse.browse().table()->setFocus();
            };
        };
        browse.procedure().on(copy, &QPushButton::clicked,
                              onDictionary([&browse](std::uint32_t d) { openCopy(browse, d); }));
        browse.procedure().on(exporting, &QPushButton::clicked,
                              onDictionary([&browse](std::uint32_t d) { exportDictionary(browse, d); }));
    };
    return def;
}

}  // namespace

void registerIsoDictionaryProcedures(ui::ProcedureRegistry& registry)
{
    // The dictionaries are kept by whoever may open the System menu: no rights.
    ui::registerBrowse(registry, qs(IsoDictionaryBrowse),
                       [](AccessControl*, const std::filesystem::path& settings) { return dictionaryBrowse(settings); });
}

}  // namespace vlk::codes
