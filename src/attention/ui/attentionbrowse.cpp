/*
 * Builds the definition of the attention list's browse window, with its columns, orders, filter,
 * marks, buttons and entry form, and registers it under its procedure name. attentionBrowse makes
 * one BrowseState, which the handlers share through a shared_ptr. dress runs on the window itself:
 * it stores the window and the resolved code numbers in that state and adds the buttons. The
 * filter button changes the state's filters and hands new conditions to the model, while
 * def.conditions works them out from the same state.
 */
#include <QHBoxLayout>
#include <QPushButton>

#include <memory>

#include "attention/attentionbrowse.h"
#include "attention/ui/attentionwindows.h"
#include "attention/ui/printwindow.h"
#include "common/animalparent.h"
#include "common/codes/codes.h"
#include "common/ui/attentionfilterdialog.h"
#include "common/ui/codelookups.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02B.h"
#include "runtime/accesscontrol.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

// Passes the length along, as a string_view need not end in a null character.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// These three are positions in attentionBrowse's def.joins, where user codes come first, system
// codes second and animals third. Reordering the joins without them would make the list show
// fields of the wrong table.
constexpr int kUserCodes = 0;
constexpr int kSystemCodes = 1;
constexpr int kAnimals = 2;

// The animals an entry may be about, found by identity number.
ui::LookupDefinition animalLookup()
{
    ui::LookupDefinition def;
    def.table = &ZADATA01AZ::decl();
    def.procedure = "SelAnimals";
    def.caption = QStringLiteral("Select an Animal record");
    def.listTip = QStringLiteral("Browsing Master Animal Records");
    def.widthDlu = 340;
    def.heightDlu = 250;
    def.format = "25R(2)|M~Flk~C(0)@n_6@60L(2)|M~Identity Number~C(0)@s14@120L(2)|M~Name~C(0)@s30@";
    // The first three fields fill the three columns of the format, in that order. ANIMNUMB has no
    // column and is carried along because it is the number the entry stores.
    def.queue = {ADAMDZ::HRDNUMB, ADAMDZ::IDENNUMB, ADAMDZ::NAME, ADAMDZ::ANIMNUMB};
    def.orders = {ui::BrowseOrder{QStringLiteral("Identity &Number"), ADAMDZ::IDENNUMBK}};
    // The user works with the identity number while the entry holds ANIMNUMB, so the lookup needs
    // both keys: this one to find an animal by what is typed, numberKey to find it again from the
    // stored number.
    def.codeKey = ADAMDZ::IDENNUMBK;
    def.description = ADAMDZ::NAME;
    def.number = ADAMDZ::ANIMNUMB;
    def.numberKey = ADAMDZ::ANIMNUMBK;
    return def;
}

// Makes a lookup field that stores the chosen record's number instead of its code text, as
// ANIMNUMB, UATTCODE and DPENNUMB do in the entry.
ui::LookupField numbered(ui::LookupDefinition lookup, ui::LookupContext context = {})
{
    ui::LookupField f = ui::lookupThrough(std::move(lookup), std::move(context));
    f.storesNumber = true;
    return f;
}

const ADATT::Record& entryOf(ui::UpdateForm& form)
{
    // The cast holds only for a form whose table is ADATT01A, as userEntryForm sets it. Handlers
    // of a form on another table must not use this.
    return *static_cast<const ADATT::Record*>(form.record());
}

// The entry's animal, codes and due period.
std::vector<ui::FormField> userEntryFields()
{
    ui::FormField animal{ADATT::ANIMNUMB, QStringLiteral("Identity Number .:"),
                         QStringLiteral("The animal that needs attention (F4 to choose)")};
    ui::LookupDefinition animals = animalLookup();
    animal.lookup = numbered(std::move(animals));
    animal.lookup->required = true;
    animal.leave = [](ui::UpdateForm& form) {
        // The animal is judged when the field is left, by the number then in the form's record. A
        // refused animal gives the message and a false result.
        if (mayBeListed(form.context(), entryOf(form).ANIMNUMB)) return true;
        form.context().errors().port().notify(kNotInFlockText, "Warning", Icon::Information);
        return false;
    };
    ui::FormField system{ADATT::SATTCODE, QStringLiteral("Sys Attention .:"), QString()};
    system.displayOnly = true;
    system.shows = [](ui::UpdateForm& form) {
        const std::uint16_t code = entryOf(form).SATTCODE;
        // Zero means the entry has no system code, so nothing is read. A code that cannot be found
        // also shows as blank; otherwise the code and its description stand two spaces apart.
        if (code == 0) return QString();
        const common::SystemCodeRead read = common::FindSystemCodeNumber(form.context(), code);
        return read.found() ? QString::fromStdString(read.code + "  " + read.description) : QString();
    };
    ui::LookupContext attCodes;
    // The user-code lookup is given the category "ATT", so that it deals with attention codes and
    // not with user codes of other kinds.
    attCodes.category = "ATT";
    ui::FormField user{ADATT::UATTCODE, QStringLiteral("User Attention .:"),
                       QStringLiteral("The user attention code of the entry (F4 to choose)")};
    user.lookup = numbered(common::SelUserCode(), attCodes);
    // A hand-made entry is an entry under a user code; a compiled one's is
    // locked (the black mark a "COM" entry names, or none).
    user.lookup->required = true;
    user.lookup->keepWhenEmpty = true;
    user.lookup->code = [](ui::UpdateForm&, const std::string& typed) -> std::optional<std::string> {
        return userCodeAsTyped(typed);
    };
    ui::FormField item{ADATT::DPENNUMB, QStringLiteral("Dispensary Item  .:"),
                       QStringLiteral("The dispensary item concerned (F4 to choose)")};
    item.lookup = numbered(common::SelDispensaryItem());
    item.lookup->keepWhenEmpty = true;
    // The four due fields differ in field, label and picture only. The label arrives as a plain
    // pointer, hence fromLatin1: QStringLiteral takes nothing but a literal.
    const auto due = [](FieldId field, const char* label, const char* picture) {
        ui::FormField f{field, QString::fromLatin1(label), QString()};
        f.picture = picture;
        f.history = true;
        return f;
    };
    return {animal,
                  system,
                  user,
                  item,
                  due(ADATT::STRDUEDATE, "Start Due Date .:", "@d06B"),
                  due(ADATT::STRDUETIME, "Start Due Time .:", "@t01B"),
                  due(ADATT::ENDDUEDATE, "End Due Date .:", "@d06B"),
                  due(ADATT::ENDDUETIME, "End Due Time .:", "@t01B")};
}

// The user entry form: a hand-made entry under a user attention code, or the
// remarks of a compiled one.
ui::FormDefinition userEntryForm()
{
    ui::FormDefinition def;
    def.member.table = &ADATT01A::decl();
    def.member.parent = common::animalParent(*def.member.table);
    def.member.procedure = std::string(kUserEntryProcedure);
    // The form goes by the same rights as the browse that opens it.
    def.member.rights = attentionBrowseRights();
    def.insertCaption = QStringLiteral("Add a new User Defined Attention Record");
    def.changeCaption = QStringLiteral("Edit the User Defined Attention Record");

    def.fields = userEntryFields();
    // A compiled entry takes only remarks: its animal, codes and due period
    // are the compile's.
    def.looks = [](ui::UpdateForm& form, const ui::FormField& field) {
        ui::FieldLook look;
        // Decided from the SATTCODE of the record in the form, so one form serves both kinds of
        // entry. The SATTCODE field is passed over because displayOnly already keeps it from being
        // edited.
        look.locked = compiledEntry(entryOf(form).SATTCODE) && field.field.index != ADATT::SATTCODE.index;
        return look;
    };
    def.memos = {ui::remarksMemo(ADATT::Remarks, QStringLiteral("Any remarks related to the attention entry"), true)};
    return def;
}

// What the filter dialog chose, kept for as long as the window.
struct BrowseState {
    BrowseFilters filters;
    // All zero until dress resolves them for the window's data context.
    CodeNumbers codes{};
    // Both pointers are set by dress and own nothing. The button's own handler holds this state,
    // so an owning pointer here would keep button and state alive through each other.
    QPushButton* filterButton = nullptr;
    ui::MaintenanceBrowse* browse = nullptr;
};

// An operation a right protects checks the logged-in user itself.
bool mayRun(ui::ProcedureHost& host, std::string_view entry)
{
    AccessControl* access = host.accessControl();
    // A host without access control has nothing to ask, and the answer is then true.
    return !access || requireEntry(*access, host.port(), attentionBrowseRights(), entry);
}

// Read again from the list's first row: a refresh keeps the record that was
// current, and the rows held around it are not the list's top.
void reloadFromTop(ui::MaintenanceBrowse& browse)
{
    // The move to the first row has to come before the refresh, since the refresh holds on to
    // whatever record is current.
    browse.browse().setCurrentRow(browse.model().toFirst());
    browse.refreshSummaries();
}

void dress(ui::MaintenanceBrowse& browse, ui::ProcedureHost& host, const std::shared_ptr<BrowseState>& state)
{
    state->browse = &browse;
    state->codes = resolveAttentionCodes(browse.context());
    // A local that the handlers copy, because they run long after dress has returned. The browse
    // and the host are held by reference and must outlive the buttons.
    const std::filesystem::path settings = host.windowSettingsFile();
    QPushButton* compile = browse.addButton(
        0, QStringLiteral("Attention List Compilation"), QStringLiteral("Compile the Attention List"),
        [&browse, &host, settings](const ui::Highlighted&) {
            if (!mayRun(host, kBuildRight)) return;
            // The result is not looked at: the list is read again even when the window was closed
            // without compiling.
            CmpAttentionList(browse.context(), settings, &browse);
            reloadFromTop(browse);
        });
    // Protecting the button does not replace the mayRun call in its handler; the two name the same
    // right and must be changed together.
    browse.protectControl(compile, std::string(kBuildRight));
    QPushButton* clear = browse.addButton(
        1, QStringLiteral("Clear Attention List"), QStringLiteral("Clear the Attention List per Category"),
        [&browse, &host, settings](const ui::Highlighted&) {
            if (!mayRun(host, kClearRight)) return;
            ClrAttentionList(browse.context(), settings, &browse);
            reloadFromTop(browse);
        });
    browse.protectControl(clear, std::string(kClearRight));
    QPushButton* print = browse.addButton(
        2, QStringLiteral("Print Attention List"), QStringLiteral("Print the Attention List"),
        [&browse, &host](const ui::Highlighted&) {
            if (!mayRun(host, kPrintRight)) return;
            openPrintWindow(browse.context(), &browse);
            // Printing needs no return to the top, so a plain refresh is enough and the user stays
            // on the current record.
            browse.browse().refresh();
        });
    browse.protectControl(print, std::string(kPrintRight));
    state->filterButton = browse.addButton(
        -1, QStringLiteral("Set Filter"), QStringLiteral("Filter the Attention List"),
        [&browse, state](const ui::Highlighted&) {
            DataContext& ctx = browse.context();
            // The dialog is handed the state's own options and animal, so the last choice is what
            // it starts from. A zero result leaves the button's look and the conditions as they
            // were, though the list is still reloaded.
            if (common::SelAttentionListFilters(ctx, ctx.errors().port(), state->filters.options,
                                                state->filters.animal, &browse) != 0) {
                ui::showFilterState(*state->filterButton, state->filters.filtered());
                // The new conditions must be in the model before the reload below, or the first
                // page would be read under the old filter.
                browse.model().setConditions(filterConditions(state->filters.inForce(state->codes)));
            }
            // From its first row, a page of it held: looking for a record to show would read the whole list.
            reloadFromTop(browse);
            browse.browse().table()->setFocus();
        });
}

// Select All and Deselect All open the category window; one entry's mark is written at once.
ui::ListMarks entryMarks(ui::ProcedureHost& host, const std::shared_ptr<BrowseState>& state)
{
    // This runs while the definition is being built, before there is a window. The handler for all
    // entries therefore holds the state and takes state->browse from it when called, by which time
    // dress has set it.
    ui::TickButtonTexts texts;
    texts.selectOneTip = QStringLiteral("Mark the Highlighted record");
    texts.deselectOneTip = QStringLiteral("Un-Mark the Selection of the Highlighted record");
    texts.selectAllTip = QStringLiteral("Select All the Attention List Animals - per Category");
    texts.deselectAllTip = QStringLiteral("Deselect All the Attention List Animals - per Category");
    const std::filesystem::path settings = host.windowSettingsFile();
    return ui::ListMarks{
        [state, settings](DataContext& ctx, bool marked) {
            // The window works in modes, 1 to mark and 0 to unmark, so the flag is turned into a
            // number.
            SelDeselectAttListAnimals(ctx, marked ? 1 : 0, settings, state->browse);
        },
        [](DataContext& ctx, std::int64_t rowid, bool marked) { markEntry(ctx, rowid, std::uint8_t(marked ? 1 : 0)); },
        [](DataContext& ctx, std::int64_t rowid) { markEntry(ctx, rowid, std::nullopt); },
        texts};
}

ui::BrowseMember attentionBrowse(ui::ProcedureHost& host)
{
    // Each call makes a new state, so windows built from separate calls do not share a filter. It
    // outlives this function because the handlers in the returned definition hold it.
    auto state = std::make_shared<BrowseState>();
    ui::BrowseMember def;
    def.table = &ADATT01A::decl();
    def.procedure = std::string(kBrowseProcedure);
    def.caption = QStringLiteral("Browse Attention List Records");
    def.listTip = QStringLiteral("Browsing the Attention List Records");
    def.widthDlu = 640;
    def.heightDlu = 330;
    // Fourteen columns in groups, matched by position to the first fourteen fields of def.queue. A
    // column added, dropped or moved here needs the same change there.
    def.format = "[48L(2)|M~Start Date~C(0)@d06B@26L(2)|M~Time~C(0)@t01B@48L(2)|M~End Date~C(0)@d06B@26L(2)|M~Time~"
                 "C(0)@t01B@]|M~Attention Period~[12C|M~D~@n3@]|M~F~[60L(2)|M~Iden No~C(0)@s14@100L(2)|M~Name~C(0)"
                 "S(260)@s65@16R(2)|M~Flk~C(0)@n_5@]|M~Animal~[20L(2)|M~Code~C(0)@s3@110L(2)|M~Description~C(0)"
                 "@s68@]|M~System Attention~[48L(2)|M~Str Date~C(0)@d06B@48L(2)|M~End Date~C(0)@d06B@]|M~Attention "
                 "Window~[20L(2)|M~Code~C(0)@s3@110L(2)|M~Description~C(0)@s68@]|M~User Attention~";
    // Each join finds one record by the number in the entry's own field. The order is fixed by
    // kUserCodes, kSystemCodes and kAnimals.
    def.joins = {ui::ListJoin{&GUSCDE01::decl(), GUUCDA::UCNUMBERK, ADATT::UATTCODE},
                 ui::ListJoin{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, ADATT::SATTCODE},
                 ui::ListJoin{&ADATA01A::decl(), ADAMD::ANIMNUMBK, ADATT::ANIMNUMB}};
    // The last two fields, ANIMNUMB and SATTCODE, have no column in the format, so new visible
    // fields must go in before them.
    def.queue = {ADATT::STRDUEDATE,
                 ADATT::STRDUETIME,
                 ADATT::ENDDUEDATE,
                 ADATT::ENDDUETIME,
                 ADATT::FULLPRNT,
                 ui::ListField(kAnimals, ADAMD::IDENNUMB),
                 ui::ListField(kAnimals, ADAMD::NAME),
                 ui::ListField(kAnimals, ADAMD::HRDNUMB),
                 ui::ListField(kSystemCodes, GDSCDA::SYSCODE),
                 ui::ListField(kSystemCodes, GDSCDA::SCDESCRIP),
                 ADATT::STRDATE,
                 ADATT::ENDDATE,
                 ui::ListField(kUserCodes, GUUCDA::USERCODE),
                 ui::ListField(kUserCodes, GUUCDA::UCDESCRIP),
                 ADATT::ANIMNUMB,
                 ADATT::SATTCODE};
    // A FULLPRNT of 1 shows as a tick; no other value has an icon here.
    def.icons = {ui::ListIcon{ADATT::FULLPRNT, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    // Positions in def.queue counted from 0: IDENNUMB is the sixth field, so 5, and SYSCODE the
    // ninth, so 8. A field put in ahead of them shifts both numbers.
    const int identity = 5;
    const int systemCode = 8;
    // Typing steps to a due start date, not through the identities that order the rows of one time.
    ui::BrowseOrder byDate{QStringLiteral("Date && Time"), ADATT::STRDUEDATETIMEDK, ui::LocatorKind::Step,
                           ADATT::STRDUEDATE.index};
    byDate.thenByColumn = identity;
    ui::BrowseOrder byIdentity{QStringLiteral("Iden Number"), ADATT::ANIMNUMBK, ui::LocatorKind::None};
    byIdentity.thenByColumn = identity;
    // The key runs by ANIMNUMB, an internal number the user does not see. Putting the column first
    // orders the rows by the identity shown in them.
    byIdentity.columnFirst = true;
    ui::BrowseOrder byCode{QStringLiteral("Attention Code"), ADATT::SATTCODEK, ui::LocatorKind::None};
    byCode.thenByColumn = systemCode;
    // The same for codes: the key holds the code's number, while the rows should follow the code
    // text in the column.
    byCode.columnFirst = true;
    def.orders = {byDate, byIdentity, byCode};
    // Worked out when asked for, not when the definition is built, so it reflects the filters of
    // that moment. The filter button uses the same expression, and the two must stay alike for a
    // reopened query to show the same rows.
    def.conditions = [state](const ui::LookupContext&, TableManager&) {
        return filterConditions(state->filters.inForce(state->codes));
    };
    def.insertTip = QStringLiteral("Add a new User Defined Attention record");
    def.editTip = QStringLiteral("Edit the Highlighted Attention record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Attention record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.form = userEntryForm();
    def.memos = {ui::MemoField{ADATT::Remarks, QStringLiteral("Remarks .:"),
                               QStringLiteral("The remarks of the highlighted entry")}};
    def.marks = entryMarks(host, state);
    // The host is held by reference and so must outlive the definition, while the state is shared.
    def.dress = [&host, state](ui::MaintenanceBrowse& browse) { dress(browse, host, state); };
    return def;
}

}  // namespace

void registerAttentionProcedures(ui::ProcedureRegistry& registry)
{
    // Hands over the function, not a definition: attentionBrowse needs a host, which is not known
    // at registration.
    ui::registerHostBrowse(registry, q(kBrowseProcedure), attentionBrowse);
}

}  // namespace vlk::attention
