// The RFID tag reader registry: the locations and the readers' serial
// numbers, each a browse with its form.
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "devices/ui/rfidreaderlookups.h"
#include "dictionary/generated/GDATA09A.h"
#include "dictionary/generated/GDATA09B.h"
#include "masterdata/readers.h"
#include "masterdata/ui/operatorwindows.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/procedureregistry.h"

namespace vlk::masterdata {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::FormField;
using ui::LocatorKind;

namespace {

// Goes through the message port of the context's error manager and offers OK alone. The message
// takes the focus from the field under check, so a check that calls this from a focus event has to
// keep itself from starting again; checking_ does that in both forms below.
void warn(DataContext& ctx, std::string_view text)
{
    ctx.errors().port().message(text, ReaderWarningCaption, Icon::Exclamation, Button::Ok);
}

// The readers' control lists name the buttons otherwise than the kit does.
const KitEntries readerEntries{std::string(ReaderInsertEntry), std::string(ReaderEditEntry),
                               std::string(ReaderDeleteEntry), ""};

// Called twice over: by the form's constructor for the window itself and by the location browse
// for its def.form. A caption or field changed here therefore changes in both.
ui::FormDefinition locationForm()
{
    ui::FormDefinition def;
    def.member = readerLocationMember();
    // Set after the member is assigned, since that assignment would overwrite the entries.
    def.member.rights.entries = readerEntries;
    def.insertCaption = QStringLiteral("Add a new RFID Tag Reader Location");
    def.changeCaption = QStringLiteral("Edit the RFID Tag Reader Location");
    def.batchInsert = true;
    def.historyKey = ui::HistoryKey::LetterH;
    def.okTip.clear();
    def.cancelTip.clear();
    FormField code = ui::historyField(GDTRL::READLOC, QStringLiteral("Location No. .:"),
                                      QStringLiteral("RFID Tag Reader Location"));
    // The reader numbers refer to a location by this code (the number browse joins on it), so an
    // existing record keeps the code it was added with.
    code.protectedOnChange = true;
    def.fields = {code, ui::historyField(GDTRL::READDESC, QStringLiteral("Description .:"),
                                         QStringLiteral("Location Description"))};
    return def;
}

// A reader's location: typed with two digits and looked up, the lookup
// opened for a code not registered; F4 cancelled keeps what was there.
ui::LookupField locationLookup()
{
    ui::LookupField lookup = ui::lookupThrough(devices::SelRFIDReaderLocation());
    // Runs on the typed text and hands on the code as readerLocationCode gives it back. When that
    // yields nothing the user is warned here, and the empty result goes to the lookup.
    lookup.code = [](ui::UpdateForm& form, const std::string& typed) -> std::optional<std::string> {
        auto code = readerLocationCode(typed);
        if (!code) warn(form.context(), LocationNotNumericWarning);
        return code;
    };
    lookup.keepOnCancel = true;
    return lookup;
}

// Shared by the number form's constructor and the number browse, as locationForm is for the
// locations. The reader number is a plain field checked by the form class, while the location
// brings its own check in its lookup.
ui::FormDefinition numberForm()
{
    ui::FormDefinition def;
    def.member = readerNumberMember();
    def.member.rights.entries = readerEntries;
    def.insertCaption = QStringLiteral("Add a new RFID Tag Reader Number Record");
    def.changeCaption = QStringLiteral("Edit the RFID Tag Reader Number Record");
    def.batchInsert = true;
    def.historyKey = ui::HistoryKey::LetterH;
    def.okTip.clear();
    def.cancelTip.clear();
    // The location carries no tip of its own, hence the empty QString before the lookup.
    def.fields = {ui::historyField(GDTRN::READNUM, QStringLiteral("Reader No. .:"),
                                   QStringLiteral("RFID Tag Reader Sequence Number")),
                  ui::codeField(GDTRN::READLOC, QStringLiteral("Location No. .:"), QString(), locationLookup())};
    return def;
}

// The browses' shared shape: Close without a tip.
ui::BrowseMember readerBrowse(ui::BrowseMember def)
{
    def.closeTip.clear();
    return def;
}

}  // namespace

// ---------------------------------------------------------------- locations

UpdRFIDTagReaderLocation::UpdRFIDTagReaderLocation(DataContext& ctx, Request request, std::int64_t rowid,
                                                   AccessControl* access, const std::filesystem::path& settingsFile,
                                                   QWidget* parent)
    : UpdateForm(ctx, locationForm(), request, rowid, access, settingsFile, parent), ctx_(ctx)
{
    // The two lengths match the browse's columns, @s2 for the code and @s45 for the description.
    // Widening one calls for widening the other.
    codeEdit()->setMaxLength(2);
    editor(GDTRL::READDESC)->setMaxLength(45);
    // Only the code field is watched; eventFilter below compares the watched object with it and
    // leaves other objects to the base.
    codeEdit()->installEventFilter(this);
}

QLineEdit* UpdRFIDTagReaderLocation::codeEdit() const
{
    return editor(GDTRL::READLOC);
}

// Used both when the field is left and when the form is accepted. A read-only code passes
// unexamined, as the user could not mend it. On failure the user is warned, the focus goes back to
// the field and false is returned.
bool UpdRFIDTagReaderLocation::checkCode()
{
    if (codeEdit()->isReadOnly()) return true;
    const auto code = readerLocationCode(codeEdit()->text().toStdString());
    if (!code) {
        warn(ctx_, LocationNotNumericWarning);
        codeEdit()->setFocus();
        return false;
    }
    // The field takes the code as readerLocationCode returned it, so that this form of it is saved
    // and not the text as typed.
    codeEdit()->setText(QString::fromStdString(*code));
    return true;
}

// The code is checked again here because OK can be reached without the field having been left, for
// instance by the keyboard. Other requests, such as a delete, go straight to the base. A failed
// check returns before UpdateForm::accept, so nothing is saved and the form stays open.
void UpdRFIDTagReaderLocation::accept()
{
    if (request() == Request::Insert || request() == Request::Change) {
        // The warning takes the focus from the field: that is no second leaving of it.
        checking_ = true;
        const bool passed = checkCode();
        // Cleared before the base's accept, so that leaving the field later is checked again.
        checking_ = false;
        if (!passed) return;
    }
    UpdateForm::accept();
}

// Checks the code as the user moves from it to another control. Nothing is checked while a check
// is already running or while the form is not visible. The event is handed to the base whatever
// the outcome: a failed check holds the user by setting the focus back, not by swallowing the
// event.
bool UpdRFIDTagReaderLocation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == codeEdit() && !checking_ && isVisible() && leftForAnotherControl(*event)) {
        checking_ = true;
        // Qt does not let exceptions pass out of its event handling, so the check runs inside the
        // procedure's guard.
        procedure().guard([&] { checkCode(); });
        checking_ = false;
    }
    return UpdateForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- reader numbers

UpdRFIDTagReaderNumbers::UpdRFIDTagReaderNumbers(DataContext& ctx, Request request, std::int64_t rowid,
                                                 AccessControl* access, const std::filesystem::path& settingsFile,
                                                 QWidget* parent)
    : UpdateForm(ctx, numberForm(), request, rowid, access, settingsFile, parent), ctx_(ctx)
{
    // Twelve characters, as the browse's @s12 column shows.
    numberEdit()->setMaxLength(12);
    // No minimum width of its own: the window widens for the location's
    // description as it is shown, where such a minimum held the window back
    // and squeezed the prompt and the description instead.
    numberEdit()->installEventFilter(this);
}

QLineEdit* UpdRFIDTagReaderNumbers::numberEdit() const
{
    return editor(GDTRN::READNUM);
}

QLineEdit* UpdRFIDTagReaderNumbers::locationEdit() const
{
    return editor(GDTRN::READLOC);
}

QLabel* UpdRFIDTagReaderNumbers::locationDescription() const
{
    return description(GDTRN::READLOC);
}

// Unlike checkCode this leaves an accepted text as it was typed. readerNumberFault gives no value
// for a good number, otherwise the kind of fault, which picks both the warning and what happens to
// the text.
bool UpdRFIDTagReaderNumbers::checkNumber()
{
    const auto fault = readerNumberFault(numberEdit()->text().toStdString());
    if (!fault) return true;
    warn(ctx_, readerNumberWarning(*fault));
    // Text that is no number at all is rubbed out; a number out of range stays to be mended.
    if (*fault == ReaderNumberFault::NotNumeric) numberEdit()->clear();
    // Comes after the message, which had taken the focus; set earlier it would be lost again.
    numberEdit()->setFocus();
    return false;
}

// Follows the same course as the location form: insert and change are checked first, a failure
// keeps the form open, and other requests go straight to the base.
void UpdRFIDTagReaderNumbers::accept()
{
    if (request() == Request::Insert || request() == Request::Change) {
        // The warning takes the focus from the field: that is no leaving of it.
        checking_ = true;
        const bool passed = checkNumber();
        checking_ = false;
        if (!passed) return;
    }
    UpdateForm::accept();
}

// Watches the number alone. The location field is checked by the lookup that numberForm gave it.
bool UpdRFIDTagReaderNumbers::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == numberEdit() && !checking_ && isVisible() && leftForAnotherControl(*event)) {
        checking_ = true;
        procedure().guard([&] { checkNumber(); });
        checking_ = false;
    }
    return UpdateForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the browses

ui::BrowseMember BrwRFIDTagReaderLocation(AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &GDATA09A_decl;
    def.procedure = "BrwRFIDTagReaderLocation";
    def.caption = QStringLiteral("Browse RFID Tag Reader Location Records...");
    def.widthDlu = 240;
    def.heightDlu = 200;
    // The format's columns and the queue's fields go together by position: the 15C column shows
    // READLOC, the 180L column READDESC. Change both or neither.
    def.format = "15C|M~Cd~@s2@180L(2)|M~Location Description~@s45@";
    def.queue = {GDTRL::READLOC, GDTRL::READDESC};
    def.orders = {BrowseOrder{QStringLiteral("Code"), GDTRL::READLOCK},
                  BrowseOrder{QStringLiteral("Description"), GDTRL::READDESCLOCK}};
    // A header click sorts the list for as long as it is open, and marks no column.
    def.sortColours = ui::SortColours::none();
    def.headerSortKept = false;
    def.form = locationForm();
    // Names the form class to open, so that inserts and changes run through its checks of the code
    // and not through a plain form built from def.form.
    ui::runOwnForm<UpdRFIDTagReaderLocation>(def, access);
    return readerBrowse(std::move(def));
}

ui::BrowseMember BrwRFIDTagReaderNumbers(AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &GDATA09B_decl;
    def.procedure = "BrwRFIDTagReaderNumbers";
    def.caption = QStringLiteral("Browse Tag Reader Number Records...");
    def.widthDlu = 280;
    def.heightDlu = 200;
    def.format = "[70L(2)|M~Number~C(0)@s12@]|~Tag Reader~[15C|M~Cd~@s2@180L(2)|M~Description~@s45@]|~Reader Location~";
    // Finds each reader's location by matching the reader's READLOC against the READLOCK key of
    // the location table. It is the first join, so the queue reaches the description as
    // ListField(0, READDESC).
    def.joins = {ui::ListJoin{&GDATA09A_decl, GDTRL::READLOCK, GDTRN::READLOC}};
    def.queue = {GDTRN::READNUM, GDTRN::READLOC, ui::ListField(0, GDTRL::READDESC)};
    def.orders = {BrowseOrder{QStringLiteral("Number"), GDTRN::READNUMK, LocatorKind::Step}};
    def.headerSort = false;
    def.form = numberForm();
    ui::runOwnForm<UpdRFIDTagReaderNumbers>(def, access);
    return readerBrowse(std::move(def));
}

// Each name registered is also the def.procedure of its browse, so keep the two alike. The lambdas
// drop the settings path, which these browses take no part of.
void registerReaderProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, QStringLiteral("BrwRFIDTagReaderLocation"),
                       [](AccessControl* access, const std::filesystem::path&) {
                           return BrwRFIDTagReaderLocation(access);
                       });
    ui::registerBrowse(registry, QStringLiteral("BrwRFIDTagReaderNumbers"),
                       [](AccessControl* access, const std::filesystem::path&) {
                           return BrwRFIDTagReaderNumbers(access);
                       });
}

}  // namespace vlk::masterdata
