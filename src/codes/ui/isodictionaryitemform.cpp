// The item form of an ISO data dictionary and the four lookups of its links.
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "codes/isodictionary.h"
#include "codes/ui/isodictionarywindows.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07E.h"
#include "dictionary/generated/GDATA07F.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "ui/lookupdefinition.h"
#include "ui/qtstring.h"

namespace vlk::codes {

using namespace vlk::dict;

namespace {

struct LinkLookup {
    const TableDecl* table;
    const char* procedure;
    const char* caption;
    const char* listTip;
    const char* format;
    std::vector<ui::ListField> queue;
    KeyId order;
    FieldId dictionaryField;
};

LinkLookup lookupOf(ItemLink link)
{
    switch (link) {
    case ItemLink::TableGroup:
        return {&GDATA07C::decl(), "SelDDTableGroup", "Select DD Table Group record", "Browsing DD Table Group Records",
                "48L(2)|M~Table Group~@s12@", {GDTGR::TABLEGROUP, GDTGR::DDTGNUMB, GDTGR::DICTNUMB},
                GDTGR::DICTNUMBTABGROUPK, GDTGR::DICTNUMB};
    case ItemLink::Unit:
        return {&GDATA07D::decl(), "SelDDUnitDefinition", "Select DD Unit Definition record",
                "Browsing DD Unit Definition Records", "60L(2)|M~Unit Code~C(0)@s12@80L(2)|M~Unit Formula~@s20@",
                {GDUNT::UNITCODE, GDUNT::UNITFORM, GDUNT::DDUDNUMB, GDUNT::DICTNUMB}, GDUNT::DICTNUMBUNITCODEK,
                GDUNT::DICTNUMB};
    case ItemLink::FieldType:
        return {&GDATA07E::decl(), "SelDDFieldTypes", "Select DD Field Types record", "Browsing DD Field Types Records",
                "48L(2)|M~Field Type Code~@s12@", {GDTYP::TYPECODE, GDTYP::DDFTNUMB, GDTYP::DICTNUMB},
                GDTYP::DICTNUMBTYPECODEK, GDTYP::DICTNUMB};
    case ItemLink::UserTable:
        break;
    }
    return {&GDATA07F::decl(), "SelDDUserTableDescription", "Select DD User Table record", "Browsing DD User Table Records",
            "37L(2)|M~UT Code~C(0)@n06@272L(2)|M~User Table Description~@s68@",
            {GDUSR::UTCODE, GDUSR::UTDESC, GDUSR::DDUTNUMB, GDUSR::DICTNUMB}, GDUSR::DICTNUMBUTCODEK, GDUSR::DICTNUMB};
}

constexpr ItemLink kLinks[] = {ItemLink::TableGroup, ItemLink::Unit, ItemLink::FieldType, ItemLink::UserTable};

}  // namespace

bool SelDictionaryLink(DataContext& ctx, ItemLink link, std::uint32_t dictionary, const std::filesystem::path& settingsFile,
                       QWidget* parent)
{
    // Without a dictionary there is nothing to choose from.
    if (dictionary == 0) {
        ctx.GLOBALREQUEST = Request::None;
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return false;
    }
    const LinkLookup l = lookupOf(link);
    ui::LookupDefinition def;
    def.table = l.table;
    def.procedure = l.procedure;
    def.caption = QString::fromUtf8(l.caption);
    def.listTip = QString::fromUtf8(l.listTip);
    def.widthDlu = 240;
    def.heightDlu = 200;
    def.format = l.format;
    def.queue = l.queue;
    def.orders = {ui::BrowseOrder{QStringLiteral("Code"), l.order, ui::LocatorKind::Step}};
    def.conditions = [dictionary, field = l.dictionaryField](const ui::LookupContext&, TableManager&) {
        return std::vector<ui::BrowseCondition>{ui::BrowseCondition(field, Compare::Equal, std::int64_t{dictionary})};
    };
    ctx.GLOBALREQUEST = Request::Select;
    return ui::runLookup(ui::LookupCall{ctx, {}, settingsFile}, def, parent);
}

IsoItemForm::IsoItemForm(DataContext& ctx, std::uint32_t dictionary, Request request, std::int64_t rowid,
                         const std::filesystem::path& settingsFile, QWidget* parent)
    : ui::ProcedureDialog("UpdDDItemsElements", settingsFile, parent),
      ctx_(ctx),
      dictionary_(dictionary),
      request_(request),
      settingsFile_(settingsFile)
{
    setWindowTitle(request_ == Request::Insert   ? QStringLiteral("Add a DD Item/Element record")
                   : request_ == Request::Change ? QStringLiteral("Edit the DD Item/Element record")
                                                 : QStringLiteral("View Record"));
    auto* form = new QFormLayout;
    const auto shown = [&](const char* label, const QString& text, const char* tip) {
        auto* l = new QLabel(text, this);
        l->setToolTip(QString::fromUtf8(tip));
        form->addRow(QString::fromUtf8(label), l);
        return l;
    };
    const auto edit = [&](const char* label, int length, const char* tip) {
        auto* e = new QLineEdit(this);
        e->setMaxLength(length);
        e->setToolTip(QString::fromUtf8(tip));
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    const auto heading = dictionaryHeading(ctx_, dictionary_);
    shown("Dictionary Code .:", heading ? ui::fromUtf8(heading->code.substr(0, 8)) : QString(), "Sender's Dictionary Table Code");
    shown("Dictionary Description .:", heading ? ui::fromUtf8(heading->description) : QString(), "Dictionary Description");
    number_ = edit("DD Item Number .:", 8, "Data Dictionary Item Number");
    description_ = edit("DD Item Description .:", 36, "DD Item Description");
    const auto link = [&](ItemLink which, const char* label, int length, const char* tip, bool detail) {
        Link& l = links_[static_cast<int>(which)];
        l.edit = new QLineEdit(this);
        l.edit->setMaxLength(length);
        l.edit->setToolTip(QString::fromUtf8(tip));
        l.edit->installEventFilter(this);
        if (!detail) {
            form->addRow(QString::fromUtf8(label), l.edit);
            return;
        }
        l.detail = new QLabel(this);
        auto* row = new QHBoxLayout;
        row->addWidget(l.edit);
        row->addWidget(l.detail, 1);
        form->addRow(QString::fromUtf8(label), row);
    };
    link(ItemLink::TableGroup, "DD Item Table Group .:", 12, "DD Table Group Description", false);
    numbers_[0] = edit("DD Item Length .:", 5, "DD Item Length");
    numbers_[1] = edit("DD Item Resolution .:", 5, "DD Item Resolution");
    numbers_[2] = edit("DD Item Minimum Value .:", 11, "DD Item Minimum Value");
    numbers_[3] = edit("DD Item Maximum Value .:", 10, "DD Item Maximum Value");
    link(ItemLink::Unit, "DD Item Unit Code .:", 12, "DD Unit Code", true);
    links_[static_cast<int>(ItemLink::Unit)].detail->setToolTip(QStringLiteral("DD Unit Conversion formula"));
    readOnly_ = new QCheckBox(this);
    readOnly_->setToolTip(QStringLiteral("DD Item Read Only Flag {TRUE = Read Only}"));
    form->addRow(QStringLiteral("DD Item Read Only .:"), readOnly_);
    link(ItemLink::FieldType, "DD Item Field Type Code .:", 12, "DD Field Type Code", false);
    link(ItemLink::UserTable, "User Table Code .:", 6, "User Table List Code", true);
    links_[static_cast<int>(ItemLink::UserTable)].detail->setToolTip(QStringLiteral("User Table List Description"));
    notes_ = new QPlainTextEdit(this);
    notes_->setToolTip(QStringLiteral("DD Item Notes"));
    notes_->setTabChangesFocus(true);
    form->addRow(QStringLiteral("DD Item Notes .:"), notes_);

    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setToolTip(QStringLiteral("Accept the Entered information and Update the table"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setToolTip(QStringLiteral("Cancel the Update Process"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    procedure().on(ok_, &QPushButton::clicked, [this] { accept(); });
    connect(cancel_, &QPushButton::clicked, this, &IsoItemForm::reject);

    for (QWidget* w : std::initializer_list<QWidget*>{number_, description_, numbers_[0], numbers_[1], numbers_[2],
                                                      numbers_[3], readOnly_, notes_})
        w->installEventFilter(this);
    TableManager& items = ctx_.manager(GDATA07B::decl());
    if (request_ == Request::Insert) {
        fresh();
    } else {
        items.fetchRowid(rowid);
        asRead_ = makeRecord(GDATA07B::decl());
        GDATA07B::decl().copyRecord(asRead_.get(), items.record());
        load();
    }
    if (request_ == Request::View)
        for (QLineEdit* e : findChildren<QLineEdit*>()) e->setReadOnly(true);
    finishOpening();
    number_->setFocus();
}

void IsoItemForm::load()
{
    const auto& r = ctx_.access<GDATA07B>().rec();
    number_->setText(ui::fromUtf8(clip(r.DDINUMB)));
    description_->setText(ui::fromUtf8(clip(r.DDIDESC)));
    numbers_[0]->setText(QString::number(r.DDILEN));
    numbers_[1]->setText(QString::number(r.DDIRES));
    numbers_[2]->setText(QString::number(r.DDIMIN));
    numbers_[3]->setText(QString::number(r.DDIMAX));
    readOnly_->setChecked(r.DDIRO != 0);
    notes_->setPlainText(ui::fromUtf8(r.DDINotes));
    const std::uint32_t numbers[] = {r.DDTGNUMB, r.DDUDNUMB, r.DDFTNUMB, r.DDUTNUMB};
    for (ItemLink link : kLinks) setLink(link, linkedByNumber(ctx_, link, numbers[static_cast<int>(link)]));
}

// A fresh item keeps the group, unit and type the previous one showed, and
// starts with the read-only flag of the last item added.
void IsoItemForm::fresh()
{
    auto items = ctx_.access<GDATA07B>();
    items->clear();
    items.rec().DICTNUMB = dictionary_;
    number_->clear();
    description_->clear();
    for (QLineEdit* e : numbers_) e->setText(QStringLiteral("0"));
    notes_->clear();
    readOnly_->setChecked(rememberedReadOnly_ != 0);
    setLink(ItemLink::UserTable, std::nullopt);
}

void IsoItemForm::setLink(ItemLink link, const std::optional<LinkedRecord>& record)
{
    Link& l = links_[static_cast<int>(link)];
    l.number = record ? record->number : 0;
    l.edit->setText(record ? ui::fromUtf8(record->code) : QString());
    l.edit->setModified(false);
    if (l.detail) l.detail->setText(record ? ui::fromUtf8(record->detail) : QString());
}

bool IsoItemForm::pickLink(ItemLink link)
{
    Link& l = links_[static_cast<int>(link)];
    if (!SelDictionaryLink(ctx_, link, dictionary_, settingsFile_, this)) {
        // A cancelled lookup leaves no link and nothing beside the field.
        l.number = 0;
        if (l.detail) l.detail->clear();
        l.edit->setFocus();
        return false;
    }
    setLink(link, chosenLinked(ctx_, link));
    return true;
}

bool IsoItemForm::acceptLink(ItemLink link)
{
    Link& l = links_[static_cast<int>(link)];
    const std::string typed = l.edit->text().trimmed().toStdString();
    const bool none = link == ItemLink::UserTable ? noUserTable(typed) : typed.empty();
    if (none) {
        setLink(link, std::nullopt);
        return true;
    }
    if (auto found = findLinked(ctx_, link, dictionary_, typed)) {
        setLink(link, found);
        return true;
    }
    return pickLink(link);
}

bool IsoItemForm::store()
{
    auto items = ctx_.access<GDATA07B>();
    auto& r = items.rec();
    const auto number = itemNumberText(number_->text().toStdString());
    if (!number) {
        ctx_.errors().port().message(ItemNumberNotNumeric, "Warning", Icon::Exclamation, Button::Ok);
        number_->setFocus();
        return false;
    }
    number_->setText(ui::fromUtf8(*number));
    for (ItemLink link : kLinks)
        if (!acceptLink(link)) return false;
    // The numbers go in through their fields, so a value out of a field's range is refused there.
    const FieldId numberFields[] = {GDITM::DDILEN, GDITM::DDIRES, GDITM::DDIMIN, GDITM::DDIMAX};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const qlonglong value = numbers_[i]->text().trimmed().isEmpty() ? 0 : numbers_[i]->text().trimmed().toLongLong(&ok);
        if ((!ok && !numbers_[i]->text().trimmed().isEmpty()) ||
            !setFieldValue(GDATA07B::decl(), items->record(), numberFields[i].index, 0, FieldValue(std::int64_t{value}))) {
            ctx_.errors().port().message("The value is out of the range this field can hold", "Warning",
                                         Icon::Exclamation, Button::Ok);
            numbers_[i]->setFocus();
            return false;
        }
    }
    r.DICTNUMB = dictionary_;
    r.DDINUMB = *number;
    r.DDIDESC = description_->text().toStdString();
    r.DDIRO = readOnly_->isChecked() ? 1 : 0;
    r.DDINotes = notes_->toPlainText().left(500).toStdString();
    r.DDTGNUMB = static_cast<std::uint16_t>(links_[0].number);
    r.DDUDNUMB = static_cast<std::uint16_t>(links_[1].number);
    r.DDFTNUMB = static_cast<std::uint16_t>(links_[2].number);
    r.DDUTNUMB = links_[3].number;
    return true;
}

void IsoItemForm::accept()
{
    if (request_ == Request::View) {
        response_ = Response::Completed;
        QDialog::accept();
        return;
    }
    checking_ = true;
    const bool stored = store();
    checking_ = false;
    if (!stored) return;
    const FormMember member = isoItemMember();
    const WindowRights rights(nullptr, member.rights);
    TableManager& items = ctx_.manager(GDATA07B::decl());
    if (request_ == Request::Insert) {
        if (insertRecord(ctx_, member, rights) != 0) return;   // told; the item stays as typed
        written_ = items.currentRowid();
        lastWritten_ = makeRecord(GDATA07B::decl());
        GDATA07B::decl().copyRecord(lastWritten_.get(), items.record());
        rememberedReadOnly_ = ctx_.access<GDATA07B>().rec().DDIRO;
        response_ = Response::Completed;
        fresh();
        number_->setFocus();
        return;
    }
    const int rc = changeRecord(ctx_, member, rights, asRead_.get());
    if (rc == 0) {
        written_ = items.currentRowid();
        response_ = Response::Completed;
        QDialog::accept();
    } else if (rc == ErrorCode::ChangedByOther) {
        GDATA07B::decl().copyRecord(items.record(), asRead_.get());
        load();
    }
}

void IsoItemForm::reject()
{
    // An insert that added items has completed.
    if (written_ == 0) response_ = Response::Cancelled;
    QDialog::reject();
}

// Ctrl+' brings back, in the item's own fields, the value of the item last added.
bool IsoItemForm::restoreHistory(QObject* field)
{
    if (!lastWritten_) return false;
    const auto& r = *static_cast<const GDITM::Record*>(lastWritten_.get());
    if (field == number_) number_->setText(ui::fromUtf8(clip(r.DDINUMB)));
    else if (field == description_) description_->setText(ui::fromUtf8(clip(r.DDIDESC)));
    else if (field == numbers_[0]) numbers_[0]->setText(QString::number(r.DDILEN));
    else if (field == numbers_[1]) numbers_[1]->setText(QString::number(r.DDIRES));
    else if (field == numbers_[2]) numbers_[2]->setText(QString::number(r.DDIMIN));
    else if (field == numbers_[3]) numbers_[3]->setText(QString::number(r.DDIMAX));
    else if (field == readOnly_) readOnly_->setChecked(r.DDIRO != 0);
    else if (field == notes_) notes_->setPlainText(ui::fromUtf8(r.DDINotes));
    else return false;
    return true;
}

bool IsoItemForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Apostrophe && key->modifiers().testFlag(Qt::ControlModifier) &&
            restoreHistory(watched))
            return true;
    }
    for (ItemLink link : kLinks) {
        Link& l = links_[static_cast<int>(link)];
        if (watched != l.edit || l.edit->isReadOnly()) continue;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
            procedure().guard([&] { pickLink(link); });
            return true;
        }
        // Leaving a link field checks it each time, changed or not; a lookup
        // window taking the focus is not leaving it.
        if (event->type() == QEvent::FocusOut && !checking_ && isVisible()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) continue;
            checking_ = true;
            procedure().guard([&] { acceptLink(link); });
            checking_ = false;
        }
    }
    return ui::ProcedureDialog::eventFilter(watched, event);
}

Response runItemForm(DataContext& ctx, std::uint32_t dictionary, Request request, std::int64_t rowid,
                     const std::filesystem::path& settingsFile, QWidget* parent, std::int64_t* written)
{
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::Cancelled;
    // Without a dictionary the form does not open.
    if (dictionary == 0) return Response::Cancelled;
    IsoItemForm form(ctx, dictionary, request, rowid, settingsFile, parent);
    form.runModal();
    form.procedure().passHaltOn();
    if (written) *written = form.writtenRowid();
    ctx.GLOBALRESPONSE = form.response();
    return form.response();
}

}  // namespace vlk::codes
