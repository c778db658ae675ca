/*
 * Builds the dispensary's windows: the item browse with the highlighted item's purchases beneath
 * it, the forms of both, and the filter asked before purchases are printed. RuledForm adds rules
 * between fields to the kit's update form: leaving a field or choosing an option runs the caller's
 * rule, and OK runs it again before the caller's last check. The browses are descriptions whose
 * runForm callbacks build a fresh form for each request; a purchase form finds its item through
 * the shared table buffer. The filter's callbacks share one local structure until the modal window
 * closes.
 */
#include "masterdata/ui/dispensarywindows.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIcon>
#include <QTabBar>
#include <QTableView>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include "common/ui/codelookups.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "masterdata/dispensary.h"
#include "masterdata/ui/masterdataprocedures.h"
#include "masterdata/ui/operatorwindows.h"
#include "reports/reference/dispensaryprints.h"
#include "runtime/fixedstring.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/picture.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/lookupwindow.h"
#include "ui/listpane.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/windowlooks.h"

namespace vlk::masterdata {

using namespace vlk::dict;

// ---- the ruled form ----

RuledForm::RuledForm(DataContext& ctx, ui::FormDefinition def, Request request, std::int64_t rowid,
                     AccessControl* access, const std::filesystem::path& settingsFile, QWidget* parent, Rule opened,
                     Rule changed, Check beforeOk)
    : UpdateForm(ctx, def, request, rowid, access, settingsFile, parent),
      ctx_(ctx),
      changed_(std::move(changed)),
      beforeOk_(std::move(beforeOk))
{
    // Combo boxes and option buttons are wired here, while text fields reach the rules through
    // eventFilter. Qt sends activated and clicked for what the user does and not for values set
    // from code, so a rule that changes a choice does not start itself again.
    for (const ui::FormField& f : def.fields) {
        if (QComboBox* combo = comboBox(f.field))
            procedure().on(combo, &QComboBox::activated, [this](int) { rulesChanged(); });
        // An option chosen counts as the field left.
        for (const auto& option : f.options) {
            QRadioButton* radio = optionButton(f.field, option.first);
            // Kept under the field's index, because lock has to reach all the buttons of a field
            // together.
            options_[f.field.index].push_back(radio);
            procedure().on(radio, &QRadioButton::clicked, [this] { rulesChanged(); });
        }
    }
    // Comes last, so the callback finds the options registered and may already call lock. It does
    // not go through rulesChanged and therefore runs on a View form too.
    if (opened) opened(*this);
}

void RuledForm::setText(FieldId field, const QString& value)
{
    if (QLineEdit* edit = editor(field)) edit->setText(value);
}

void RuledForm::lock(FieldId field, bool locked)
{
    QLineEdit* edit = editor(field);
    // The editor decides for the rest: when the field has none, its combo box and options are left
    // alone as well. A View form keeps the state the kit gave it.
    if (!edit || request() == Request::View) return;
    // Read-only alone would still let Tab and the mouse stop on the field; NoFocus makes both pass
    // it by.
    edit->setReadOnly(locked);
    edit->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
    QPalette palette = edit->palette();
    // An unlocked editor gets a default-built palette, which in Qt means it takes its colours from
    // its surroundings again, so the earlier palette need not be remembered.
    if (locked)
        palette.setColor(QPalette::Base, ui::shownOnlyColour());
    else
        palette = QPalette();
    edit->setPalette(palette);
    if (QComboBox* combo = comboBox(field)) combo->setEnabled(!locked);
    if (const auto held = options_.find(field.index); held != options_.end()) {
        for (QRadioButton* radio : held->second) {
            radio->setEnabled(!locked);
            radio->setAutoFillBackground(locked);
            QPalette shown;
            if (locked) shown.setColor(QPalette::Window, ui::shownOnlyColour());
            radio->setPalette(shown);
        }
    }
}

// Reads the state back from the editor, so a field made read-only elsewhere counts as locked too,
// and one without an editor counts as open.
bool RuledForm::locked(FieldId field) const
{
    const QLineEdit* edit = editor(field);
    return edit && edit->isReadOnly();
}

// The result is false in every case, so that a check can end by returning this call. An empty
// warning shows no message and just moves the focus.
bool RuledForm::refuse(FieldId field, const std::string& warning)
{
    if (!warning.empty()) ctx_.errors().port().notify(warning, "Warning", Icon::Exclamation);
    if (QLineEdit* edit = editor(field)) edit->setFocus();
    return false;
}

void RuledForm::rulesChanged()
{
    // Setting texts from a rule must not run the rules again.
    if (running_ || !changed_ || request() == Request::View) return;
    // A rule may show a message or move the focus, and the FocusOut this causes comes back here
    // through eventFilter; the flag ends that inner call before changed_ is entered a second time.
    running_ = true;
    changed_(*this);
    running_ = false;
}

// True for the editor whose leaving started the running rule; a combo box, an option or OK leaves
// left_ null. The first test keeps a field without an editor from matching that null. A focus move
// made inside the rule passes through eventFilter again and clears left_, so a rule has to ask
// here before it moves the focus.
bool RuledForm::wasLeft(FieldId field) const
{
    return left_ && left_ == editor(field);
}

void RuledForm::accept()
{
    if (request() != Request::View && beforeOk_) {
        // Enter can reach OK while the cursor is still in a field, with no FocusOut to run the
        // rules, so they run once more and the check sees their result. A check that returns false
        // ends the OK here, before the kit's own accept.
        rulesChanged();
        if (!beforeOk_(*this)) return;
    }
    UpdateForm::accept();
}

bool RuledForm::eventFilter(QObject* watched, QEvent* event)
{
    // The kit handles the event first, so whatever it does when a field is left or F4 is pressed
    // comes before the rule. Its answer is returned unchanged.
    const bool handled = UpdateForm::eventFilter(watched, event);
    // A code chosen through F4 counts as a field left.
    const bool chosen =
        event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4;
    if ((event->type() == QEvent::FocusOut || chosen) && qobject_cast<QLineEdit*>(watched)) {
        left_ = watched;
        rulesChanged();
        left_ = nullptr;
    }
    return handled;
}

void showUnits(DataContext& ctx, ui::BrowseModel& model, const ui::ListDefinition& list, FieldId units,
               std::function<std::optional<QVariant>(const ui::BrowseModel&, int, int, int)> extra)
{
    const int column = list.columnOf(units);
    ui::installJoinedCells(ctx, model, list,
                           [column, extra = std::move(extra)](const ui::BrowseModel& m, int row, int c,
                                                              int role) -> std::optional<QVariant> {
                               // The caller's own cells come first: a value from extra is final,
                               // even in the units column, and nullopt hands the cell on to the
                               // colouring below.
                               if (extra)
                                   if (auto cell = extra(m, row, c, role)) return cell;
                               if (c != column) return std::nullopt;
                               // White on magenta, and white on red while the row is highlighted.
                               QColor shown;
                               switch (role) {
                               case Qt::BackgroundRole: shown = QColor(0xFF, 0x00, 0xFF); break;
                               case ui::SelectedBackgroundRole: shown = QColor(0xFF, 0x00, 0x00); break;
                               case Qt::ForegroundRole:
                               case ui::SelectedForegroundRole: shown = QColor(Qt::white); break;
                               default: return std::nullopt;
                               }
                               // The shown text decides, not the stored number: "-2.5" is
                               // coloured, while "2.5" and an empty cell keep the list's colours.
                               // Trimming lets a figure with leading blanks be recognised.
                               if (!m.text(row, c).trimmed().startsWith(QLatin1Char('-'))) return std::nullopt;
                               return QVariant(shown);
                           });
}

namespace {

// ---- items ----

ui::FormField field(FieldId id, const char* label, const char* tip, std::string picture = {})
{
    ui::FormField f = ui::historyField(id, QString::fromUtf8(label), QString::fromUtf8(tip));
    f.picture = std::move(picture);
    return f;
}

ui::FormDefinition itemForm()
{
    ui::FormDefinition def;
    def.member = dispensaryItemMember();
    def.formRights = dispensaryItemFormRights();
    def.insertCaption = QStringLiteral("Add a new Dispensary Item");
    def.changeCaption = QStringLiteral("Edit the Dispensary Item");
    def.batchInsert = true;
    // A new item starts without repeats, so its interval and number begin locked through the
    // condition set below.
    def.prime = [](ui::FormAccess& form) { static_cast<GUDID::Record*>(form.record())->REPUNITS = "N"; };
    ui::FormField units = field(GUDID::DPENUNITS, "Stock Units .:", "Total stock units", "@n-10.1");
    units.rightsEntry = "StockUnit";
    ui::FormField repeats = field(GUDID::REPUNITS, "Repeats .:", "The repeat units {None, Hourly, Daily, Weekly, Monthly}");
    repeats.choices = {{"N", " None"}, {"H", " Hourly"}, {"D", " Daily"}, {"W", " Weekly"}, {"M", " Monthly"}};
    // No repeats (a blank unit counts as none): interval and number are 0 and locked.
    const ui::EnabledWhile repeating{GUDID::REPUNITS, {QStringLiteral("N"), QString()}, false, true};
    ui::FormField interval = field(GUDID::REPINTER, "Repeat Interval .:", "The repeat interval", "@n6");
    ui::FormField number = field(GUDID::NOREPEATS, "No Repeat Treatments .:", "The number of repeat treatments", "@n6");
    interval.enabledWhile = repeating;
    number.enabledWhile = repeating;
    def.fields = {
        field(GUDID::DPENCODE, "Dispensary Item Code .:", "Dispensary item code"),
        field(GUDID::DPENDESC, "Dispensary Item Description .:", "Description of the dispensary item"),
        units,
        field(GUDID::DOSAGE, "Default Dosage .:", "Default Dosage of the dispensary item", "@n8.1"),
        field(GUDID::MEATWDRAW, "Meat Withdrawal .:", "Meat withdraw period {Days}", "@n6"),
        repeats,
        interval,
        number,
    };
    def.memos = {ui::remarksMemo(GUDID::Remarks, QStringLiteral("Any remarks related to the dispensary item"), true)};
    // Repeats want their number, then their interval: the form goes there and says it is wanted.
    def.member.recordCheck = [](DataContext& ctx, void* record) {
        return itemRefusal(ctx, *static_cast<GUDID::Record*>(record));
    };
    return def;
}

// ---- purchases ----

// A packaging figure as the form shows it, read through its picture: once
// left, 1200 stands as "1,200". False for text the picture cannot read.
bool readPackaging(GUDIP::Record& purchase, FieldId figure, const QString& text)
{
    // Parsed once for all calls. The dereference relies on the literal being one that
    // Picture::parse accepts, which matters when it is changed.
    static const Picture picture = *Picture::parse("@n6");
    return ui::setFieldText(GUSER02C::decl(), &purchase, figure, text, &picture);
}

// Any field other than the first two falls through to UNITSIZE, so pass one of the three packaging
// figures.
std::uint16_t packagingFigure(const GUDIP::Record& purchase, FieldId figure)
{
    if (figure.index == GUDIP::NUMBPACK.index) return purchase.NUMBPACK;
    return figure.index == GUDIP::PACKUNITS.index ? purchase.PACKUNITS : purchase.UNITSIZE;
}

ui::FormDefinition purchaseForm(std::uint32_t item, Request request)
{
    ui::FormDefinition def;
    def.member = dispensaryPurchaseMember(request);
    // The unit price follows the packaging and cost as written.
    def.member.insert = [](DataContext& ctx, void* record) {
        auto& p = *static_cast<GUDIP::Record*>(record);
        // Worked out inside the write, so a purchase saved without the cost field being left still
        // gets its price.
        computeUnitPrice(p);
        return insertPurchase(ctx, p);
    };
    def.member.change = [](DataContext& ctx, void* record, void* asRead) {
        computeUnitPrice(*static_cast<GUDIP::Record*>(record));
        return ctx.relation(GUSER02C::decl()).updateIfUnchanged(asRead);
    };
    def.insertCaption = QStringLiteral("Add a new Dispensary Purchase");
    def.changeCaption = QStringLiteral("Edit the Dispensary Purchase");
    // The item code is displayed and not typed on this form, so this is where a new purchase gets
    // its link to the item.
    def.prime = [item](ui::FormAccess& form) { static_cast<GUDIP::Record*>(form.record())->DPENNUMB = item; };

    // The item's code, with its description beside it; the record keeps its number.
    ui::FormField code = ui::codeField(GUDIP::DPENNUMB, QStringLiteral("Dispensary Item Code .:"),
                                       QStringLiteral("Dispensary item code"), ui::lookupThrough(common::SelDispensaryItem()));
    code.displayOnly = true;
    code.lookup->storesNumber = true;
    ui::FormField date = field(GUDIP::PURDATE, "Purchase Date .:", "Purchase date of dispensary item", "@d06B");
    // A date in the future is told and rubbed out; the focus stays on it.
    date.leave = [](ui::UpdateForm& form) {
        auto& purchase = *static_cast<GUDIP::Record*>(form.record());
        if (leavePurchaseDate(form.context(), purchase, Date::today())) return true;
        form.editor(GUDIP::PURDATE)->clear();
        form.editor(GUDIP::PURDATE)->setFocus();
        return false;
    };
    // A purchase is never stored with a zero package count, package size or unit size.
    const auto notZero = [](FieldId id) {
        return [id](ui::FormAccess&, const QString& text) -> std::optional<std::string> {
            // A blank record is enough, because the figure being checked is the one read back from
            // it. An empty string is a refusal that brings no text of its own, while nullopt lets
            // the value pass: "0" gives the first and "12" the second.
            GUDIP::Record figures{};
            if (!readPackaging(figures, id, text) || packagingFigure(figures, id) == 0) return std::string();
            return std::nullopt;
        };
    };
    ui::FormField packs = field(GUDIP::NUMBPACK, "No Packages .:", "Number of packages/boxes", "@n6");
    ui::FormField units = field(GUDIP::PACKUNITS, "Package Units .:", "Number of units per package/box", "@n6");
    ui::FormField size = field(GUDIP::UNITSIZE, "Unit Size .:", "Size of each unit in the package", "@n6");
    // The loop goes through pointers to change the three fields themselves. They are copied into
    // def.fields further down, and a setting made after that copy would be lost.
    for (ui::FormField* f : {&packs, &units, &size}) f->check = notZero(f->field);
    ui::FormField price = field(GUDIP::UNITPRICE, "Unit Price .:", "Price per unit purchased", "@n-12.4");
    price.displayOnly = true;
    ui::FormField cost = field(GUDIP::TOTCOST, "Total Cost .:", "Total cost of the purchase transaction", "@n-11.2");
    // Leaving the total cost shows the unit price, once every packaging figure is there.
    cost.leave = [](ui::UpdateForm& form) {
        // The packaging figures as they stand on the form, left or not.
        GUDIP::Record p = *static_cast<const GUDIP::Record*>(form.record());
        // p is a copy, so showing a price leaves the record alone. The total cost is not read from
        // the form here but taken as it stands in the record.
        for (FieldId f : {GUDIP::NUMBPACK, GUDIP::PACKUNITS, GUDIP::UNITSIZE})
            readPackaging(p, f, form.editor(f)->text());
        // A result that tests false means the price could be worked out; otherwise the price field
        // keeps what it showed before.
        if (!computeUnitPrice(p))
            form.editor(GUDIP::UNITPRICE)
                ->setText(QString::fromStdString(formatPicture(p.UNITPRICE, "@n-12.4")).trimmed());
        return true;
    };
    def.fields = {code, date, packs, units, size, cost, price};
    return def;
}

}  // namespace

// ---- the purchase filter ----

bool FilterDispensaryPurchases(DataContext& ctx, reports::PurchaseFilterTexts& filter,
                               const std::filesystem::path& settings, QWidget* parent)
{
    enum : int { kDates = 1, kStart, kEnd, kItemTick, kItem, kItemName };
    // The choices of the whole window, shared by reference with the callbacks below. That holds
    // because the window runs modally inside this function and is destroyed before this variable.
    PurchaseFilter chosen;
    auto dateLeft = [&ctx, &chosen](ui::FilterWindow& w, bool isStart) {
        // Both dates are read again, since each is judged against the other. A cell that gives no
        // date counts as a null Date.
        chosen.start = w.date(kStart).value_or(Date());
        chosen.end = w.date(kEnd).value_or(Date());
        const auto refused = isStart ? checkStartDate(chosen.start, chosen.end, Date::today())
                                     : checkEndDate(chosen.start, chosen.end, Date::today());
        if (!refused) return;
        ctx.errors().port().notify(refused->warning, "Warning", Icon::Exclamation);
        (isStart ? chosen.start : chosen.end) = refused->corrected;
        // The corrected date has to go into the cell as well as the structure, because display
        // does not write dates back.
        w.setDate(isStart ? kStart : kEnd, refused->corrected);
        w.focus(isStart ? kStart : kEnd);
    };
    // The item typed, else the one chosen in its lookup (at once for F4); a
    // lookup left unchosen blanks the description and keeps the focus there.
    auto itemLeft = [&ctx, &chosen](ui::FilterWindow& w, bool lookup) {
        const std::string typed = w.text(kItem).trimmed().toUpper().toStdString();
        // With nothing typed and the item box unticked there is nothing to ask for. With the box
        // ticked, an empty code goes on to the lookup.
        if (!lookup && typed.empty() && !chosen.byItem) return;
        std::optional<DispensaryItemCode> found;
        if (!lookup && !typed.empty()) found = dispensaryItemByCode(ctx, typed);
        // Reached with F4, with a blank code, or with a code that was not found. Typing "ab1"
        // searches for "AB1"; if that is unknown and the lookup is closed unchosen, the code stays
        // "AB1" with no description.
        if (!found)
            if (const auto picked = ui::choose<GUSER02B>(ui::callFrom(ctx, &w), common::SelDispensaryItem(), &w))
                found = DispensaryItemCode{std::string(clip(picked->DPENCODE)), std::string(clip(picked->DPENDESC))};
        // F4 closed without a choice leaves the earlier code and description as they were.
        if (!found && lookup) return;
        chosen.itemCode = found ? found->code : typed;
        chosen.itemDescription = found ? found->description : std::string();
        w.redisplay();
        if (!found) w.focus(kItem);
    };

    ui::FilterDefinition def;
    def.procedure = "FilterDispensaryPurchases";
    def.settingsFile = settings;
    def.port = &ctx.errors().port();
    def.caption = QStringLiteral("Filter Options for Dispensary Purchases");
    ui::FilterBox options;
    options.caption = QStringLiteral(" Filter Options ");
    options.lines = {
        {ui::FilterCell::tick(kDates, QStringLiteral(" Date Range"))
             .onClick([&chosen](ui::FilterWindow& w, bool on) {
                 chosen.byDate = on;
                 if (!on) chosen.start = chosen.end = Date();
                 // The cells are opened by display, so it has to run before the focus can go into
                 // one. When the box is unticked, display also blanks both date cells, which
                 // matters because Print reads the cells again.
                 w.redisplay();
                 if (on) w.focus(kStart);
             })
             .setting({kStart, kEnd})},
        {ui::FilterCell::label(QStringLiteral("Start Date .:")),
         ui::FilterCell::entry(kStart, 10).through("@d06B").onLeave([dateLeft](ui::FilterWindow& w) { dateLeft(w, true); })},
        {ui::FilterCell::label(QStringLiteral("End Date .:")),
         ui::FilterCell::entry(kEnd, 10).through("@d06B").onLeave([dateLeft](ui::FilterWindow& w) { dateLeft(w, false); })},
        {ui::FilterCell::tick(kItemTick, QStringLiteral(" Dispensary Item"))
             .onClick([&chosen](ui::FilterWindow& w, bool on) {
                 chosen.byItem = on;
                 if (!on) chosen.itemCode.clear(), chosen.itemDescription.clear();
                 w.redisplay();
                 if (on) w.focus(kItem);
             })
             .setting({kItem})},
    };
    // The dates keep their own width; the spare width stays beside them.
    options.stretchColumn = 2;
    ui::FilterBox parameters;
    parameters.caption = QStringLiteral(" Filter Parameters ");
    parameters.row = 1;
    parameters.lines = {{ui::FilterCell::label(QStringLiteral("Item .:")),
                         ui::FilterCell::entry(kItem, 6)
                             .inCapitals()
                             .named(QStringLiteral("itemCode"))
                             .onLeave([itemLeft](ui::FilterWindow& w) { itemLeft(w, false); })
                             .onLookup([itemLeft](ui::FilterWindow& w) { itemLeft(w, true); }),
                         ui::FilterCell::display(kItemName).roomFor(QString(68, QLatin1Char('W')))}};
    parameters.stretchColumn = 2;
    def.boxes = {options, parameters};
    def.runButton = ui::FilterButton{QStringLiteral("Print"), QStringLiteral("Print the Dispensary Purchases"), {},
                                     QStringLiteral("document-print"), QStyle::SP_DialogApplyButton};
    // Brings the cells in line with chosen. The item's code and description are rewritten from it,
    // while the dates are blanked when the range is off and otherwise left as typed.
    def.display = [&chosen](ui::FilterWindow& w) {
        w.setTicked(kDates, chosen.byDate);
        w.setActive(kStart, chosen.byDate, chosen.byDate);
        w.setActive(kEnd, chosen.byDate, chosen.byDate);
        if (!chosen.byDate) w.setText(kStart, {}), w.setText(kEnd, {});
        w.setTicked(kItemTick, chosen.byItem);
        w.setActive(kItem, chosen.byItem, chosen.byItem);
        w.setText(kItem, QString::fromStdString(chosen.itemCode));
        w.setText(kItemName, QString::fromStdString(chosen.itemDescription));
    };
    bool printed = false;
    def.run = [&](ui::FilterWindow& w) {
        // Read from the cells once more, because Print can be reached before the last one has been
        // left. The caller's filter is filled here alone, so it stays untouched when the window
        // closes without printing.
        chosen.start = w.date(kStart).value_or(Date());
        chosen.end = w.date(kEnd).value_or(Date());
        chosen.itemCode = w.text(kItem).trimmed().toUpper().toStdString();
        filter = purchaseFilterTexts(chosen);
        printed = true;
        return true;
    };
    ui::FilterWindow window(std::move(def), parent);
    window.open();
    window.runModal();
    window.procedure().passHaltOn();
    return printed;
}

namespace {

// The purchases list runs under the item browse's procedure name and so under its rights; keep
// this equal to the name set in dispensaryItemsBrowse.
constexpr const char* kBrowseRights = "BrwDispensaryItems";

ui::FollowingList purchaseList(AccessControl* access, const std::filesystem::path& settings)
{
    ui::FollowingList following;
    following.link = GUDIP::DPENNUMB;
    following.key = GUDID::DPENNUMB;
    following.heading = QStringLiteral("Dispensary Item Purchase Transactions");
    ui::BrowseMember& def = following.member;
    def.table = &GUSER02C::decl();
    def.procedure = kBrowseRights;
    def.listControl = 2;
    def.format = "[45L(2)|M~Date~C(0)@d06B@]|M~Purchase~[25R(2)|M~No~C(0)@n6@25R(2)|M~Units~C(0)@n6@25R(2)|M~Size~C("
                 "0)@n6@]|M~Packaging~[37R(2)|M~Cost~C(0)@n9.2@]|M~Total~[48L(2)|M~Price~L(6)@n8.4@]|M~Unit~L(8)";
    // The first six fields fill the six columns of the format in the same order, so the two have
    // to change together. DPENNUMB comes last and has no column.
    def.queue = {GUDIP::PURDATE,  GUDIP::NUMBPACK,  GUDIP::PACKUNITS, GUDIP::UNITSIZE,
                 GUDIP::TOTCOST,  GUDIP::UNITPRICE, GUDIP::DPENNUMB};
    def.orders = {ui::BrowseOrder{QString(), GUDIP::DPENNUMBPURDATEDK, ui::LocatorKind::None}};
    def.headerSort = false;
    def.insertTip = QStringLiteral("Add a new Dispensary Item Purchase record");
    def.editTip = QStringLiteral("Edit the Highlighted Dispensary Item Purchase record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Dispensary Item Purchase record");
    def.levelTest = true;
    // Describes the form to the list. Item 0 stands for none here, as runForm below builds the
    // form that opens with the highlighted item's number and the actual request.
    def.form = purchaseForm(0, Request::Insert);
    // The item is the one highlighted above, in the main buffer while the form runs.
    def.runForm = [access, settings](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                                     QWidget* parent) {
        if (request == Request::Change)
            ctx.errors().port().notify(PurchaseChangeWarning, "Warning", Icon::Exclamation);
        else if (request == Request::Delete)
            ctx.errors().port().notify(PurchaseDeleteWarning, "Warning", Icon::Exclamation);
        // runUpdateForm has no request among its arguments, so the request is set in the context
        // before the call.
        ctx.GLOBALREQUEST = request;
        // Taken from the shared item buffer and not from the list, so nothing run before this may
        // move that table to another record.
        const std::uint32_t item = ctx.access<GUSER02B>().rec().DPENNUMB;
        // The item may have gone since the list showed it.
        if (request != Request::Delete && !purchaseItemReadable(ctx, item)) return Response::Cancelled;
        return ui::runUpdateForm(ctx, purchaseForm(item, request), rowid, access, settings, parent, written);
    };
    return following;
}

// The purchases' Print stands left of their Insert, with the filter's
// choices kept while the window is open.
void dressItems(ui::MaintenanceBrowse& browse, const std::filesystem::path& settings)
{
    showUnits(browse.context(), browse.model(), browse.member(), GUDID::DPENUNITS);
    ui::ListPane& purchases = browse.following(0);
    purchases.browse().tabs()->hide();
    // The kit refuses a purchase form for an item that is gone since the list
    // showed it; the user is told why, and the list is read again.
    purchases.mayRun = [&browse, itemLoaded = purchases.mayRun](Request request) {
        // The capture took the kit's own test before the assignment replaced it, so this wraps
        // that test and does not call itself. Where the kit had set none, each request passes.
        if (!itemLoaded || itemLoaded(request)) return true;
        const int row = browse.browse().currentRow();
        const SqlValue number = row < 0 ? SqlValue() : browse.model().value(row, GUDID::DPENNUMB);
        const auto* item = std::get_if<std::int64_t>(&number);
        // Called for what it tells the user, so its result is dropped: the request is refused
        // either way. A delete gets no such message.
        if (request != Request::Delete && item)
            purchaseItemReadable(browse.context(), static_cast<std::uint32_t>(*item));
        browse.browse().refresh();
        return false;
    };
    auto* print = ui::browseButton(QIcon(), QStringLiteral("Print"),
                                   QStringLiteral("Print Dispensary Purchase Information"), &browse);
    QHBoxLayout* row = browse.followingButtonRow(0);
    row->insertWidget(row->indexOf(purchases.insertButton()), print);
    browse.procedure().on(print, &QPushButton::clicked, [&browse, &purchases, settings] {
        reports::PurchaseFilterTexts filter;
        if (FilterDispensaryPurchases(browse.context(), filter, settings, &browse)) {
            ui::QtReportHost host(browse.context().errors().port(), settings, &browse);
            reports::PrintDispensaryPurchases(browse.context(), host, filter);
        }
        purchases.browse().table()->setFocus();
    });
}

}  // namespace

ui::BrowseMember dispensaryItemsBrowse(AccessControl* access, const std::filesystem::path& settingsFile)
{
    ui::BrowseMember def;
    def.table = &GUSER02B::decl();
    def.procedure = "BrwDispensaryItems";
    def.caption = QStringLiteral("Browse Dispensary Item Records");
    def.listTip = def.caption;
    def.widthDlu = 460;
    def.heightDlu = 300;
    def.format = "[35L(2)|M~Code~C(0)@s6@]|M~Item~[80L(1)|M~Description~C(0)S(180)@s68@](79)|M~Dispensary Item~S(180)"
                 "[25R(1)|M*~Units~C(0)@n-10.1@](37)|M~Stock~[24R(1)|M~Dosage~C(0)@n8.1@](29)|M~Default~[25L(2)|M~"
                 "Meat~C(0)@n6@]|M~WD~[13C|M~RU~@s1@25R(2)|M~Rp Int~C(0)@n6@27L(2)|M~No Rep~@n6@]|M~Follow-Up "
                 "Treatments~L(2)";
    // The first eight fields fill the format's eight columns in order. DPENNUMB has no column but
    // must stay, since dressItems reads it from the model to name the highlighted item.
    def.queue = {GUDID::DPENCODE,  GUDID::DPENDESC, GUDID::DPENUNITS, GUDID::DOSAGE,   GUDID::MEATWDRAW,
                 GUDID::REPUNITS,  GUDID::REPINTER, GUDID::NOREPEATS, GUDID::DPENNUMB};
    def.orders = {ui::BrowseOrder{QStringLiteral("Dispensary Item"), GUDID::DPENCODEK},
                  ui::BrowseOrder{QStringLiteral("Item Description"), GUDID::DPENDESCK}};
    def.insertTip = QStringLiteral("Add a new Dispensry Item record");
    def.editTip = QStringLiteral("Edit the highlighted Dispensry Item record");
    def.deleteTip = QStringLiteral("Delete the highlighted Dispensry Item record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.levelTest = true;
    def.printButton = true;
    def.printTip = QStringLiteral("Print Dispensary Item Stock Information");
    def.report = [](DataContext& ctx, reports::ReportHost& host) { return PrtDispensaryStock(ctx, host); };
    // The browse's own control list guards the item's writes; the item form
    // keeps its own ("Access|StockUnit") beside it.
    def.form = itemForm();
    // access is captured as a plain pointer and used each time a form opens, so it has to live as
    // long as the browse.
    def.runForm = [access, settingsFile](DataContext& ctx, Request request, std::int64_t rowid,
                                         std::int64_t* written, QWidget* parent) {
        ctx.GLOBALREQUEST = request;
        return ui::runUpdateForm(ctx, itemForm(), rowid, access, settingsFile, parent, written);
    };
    def.memos = def.form.memos;
    def.following = {purchaseList(access, settingsFile)};
    def.dress = [settingsFile](ui::MaintenanceBrowse& browse) { dressItems(browse, settingsFile); };
    return def;
}

// Registers the stock history and health activity procedures along with the item browse, so one
// call covers all three groups.
void registerDispensaryProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, QStringLiteral("BrwDispensaryItems"), dispensaryItemsBrowse);
    registerStockHistoryProcedures(registry);
    registerHealthActivityProcedures(registry);
}

}  // namespace vlk::masterdata
