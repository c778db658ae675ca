/*
 * Supplies the shared pieces from which reproduction forms are put together and run. The field
 * builders return ui::FormField values for a form definition, the look helpers set a field's
 * colours and locks, and the lookups turn typed text or a choice into record numbers. runForm
 * takes a finished definition, shows it modally and hands back the response. Lookups also work
 * through shared state, namely GBL and the context's table buffers, which must be filled before
 * the window opens and read straight after it closes.
 */
#include "reproduction/ui/formparts.h"

#include <QLabel>
#include <QLineEdit>

#include "common/animal/animalstepping.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/lookupcall.h"
#include "common/ui/servicelookups.h"
#include "common/ui/selanimals.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "ui/qtstring.h"

namespace vlk::reproduction {

using namespace vlk::dict;

QString q(std::string_view text)
{
    return ui::fromUtf8(text);
}

namespace {

// A picture that does not parse gives an empty text. Blanks are cut on both sides, so a
// right-aligned number comes out without its leading spaces.
template <class Value>
QString formatted(const char* picture, const Value& value)
{
    const auto p = Picture::parse(picture);
    if (!p) return {};
    return QString::fromStdString(std::string(clip(p->format(value)))).trimmed();
}

}  // namespace

QString pictured(const char* picture, std::int64_t value)
{
    return formatted(picture, value);
}

QString pictured(const char* picture, const Decimal& value)
{
    return formatted(picture, value);
}

QString pictured(const char* picture, Date value)
{
    return formatted(picture, value);
}

// The field is found through the table's declaration, so a caller can pick it at run time. A value
// that is not an integer gives 0, the same as a stored 0.
std::uint32_t numberIn(const TableDecl& table, const void* record, FieldId field)
{
    const SqlValue v = elementSqlValue(table, record, field.index, 0);
    const auto* n = std::get_if<std::int64_t>(&v);
    return n ? static_cast<std::uint32_t>(*n) : 0;
}

// Counterpart of numberIn; widening to 64 bits keeps numbers above 2147483647 positive.
void setNumber(const TableDecl& table, void* record, FieldId field, std::uint32_t number)
{
    setFieldValue(table, record, field.index, 0, FieldValue(std::int64_t{number}));
}

QString identityOf(DataContext& ctx, std::uint32_t animal)
{
    const auto a = readAnimal(ctx, animal);
    return a ? q(clip(a->IDENNUMB)) : QString();
}

QString nameOf(DataContext& ctx, std::uint32_t animal)
{
    const auto a = readAnimal(ctx, animal);
    return a ? q(clip(std::string_view(a->NAME).substr(0, 30))) : QString();
}

std::optional<std::uint32_t> chooseAnimal(DataContext& ctx, char sex, QWidget* parent)
{
    // The animal lookup reads its sex from the globals as it opens.
    GBL.FILTYPE.assign(1, sex);
    if (!common::SelAnimals(ctx, ctx.errors().port(), parent)) return std::nullopt;
    // The lookup leaves the chosen animal in this buffer, so it must be read before anything else
    // moves that table.
    return ctx.access<ZADATA01AZ>().rec().ANIMNUMB;
}

// Gives 0 for an empty field, the animal's number when the identity is found or chosen, and
// nullopt when the lookup ends without a choice. The sex steers the lookup alone; an identity
// found directly is not tested against it.
std::optional<std::uint32_t> animalOfIdentity(DataContext& ctx, const QString& typed, char sex, QWidget* parent)
{
    const std::string identity = typed.trimmed().toStdString();
    if (identity.empty()) return 0;
    if (const auto found = common::animalByIdentity(ctx, identity)) return found->ANIMNUMB;
    return chooseAnimal(ctx, sex, parent);
}

ui::FormField recordField(FieldId field, const char* label, const char* tip, const char* picture, const char* tab)
{
    ui::FormField f{field, q(label), q(tip)};
    f.picture = picture;
    f.tab = q(tab);
    return f;
}

ui::FormField shownRecord(FieldId field, const char* label, const char* picture, const char* tab)
{
    ui::FormField f = recordField(field, label, "", picture, tab);
    f.displayOnly = true;
    return f;
}

// A field with no record column behind it: the id makes it a held field and its text comes from
// the callback. The width is passed as a picture, such as "@s14".
ui::FormField shownValue(int id, const char* label, std::function<QString(ui::UpdateForm&)> value, const char* tab,
                         bool sameRow, const char* width)
{
    ui::FormField f{ui::heldField(id), q(label), QString()};
    f.tab = q(tab);
    f.shows = std::move(value);
    f.sameRow = sameRow;
    f.picture = width;
    return f;
}

ui::FormField systemCodeField(FieldId field, const char* label, const char* tip, std::string_view category,
                              const char* tab)
{
    ui::FormField f =
        ui::codeField(field, q(label), q(tip), ui::lookupThrough(common::SelSystemCode(), common::systemCodesOf(category, "000")));
    // codeField builds the lookup together with the field, so the lookup can be adjusted from here
    // on, not before.
    f.lookup->storesNumber = true;
    f.threeDigits = true;
    f.tab = q(tab);
    return f;
}

ui::FormField operatorField(FieldId field, const char* label, const char* tip, const char* tab)
{
    ui::FormField f = ui::codeField(field, q(label), q(tip), ui::lookupThrough(common::SelFlockOperator()));
    f.lookup->storesNumber = true;
    f.tab = q(tab);
    return f;
}

ui::FormField groupField(FieldId field, const char* label, const char* tip, bool production, const char* tab)
{
    ui::FormField f = ui::codeField(
        field, q(label), q(tip),
        ui::lookupThrough(production ? common::SelProductionGroup() : common::SelFeedingGroup()));
    f.lookup->storesNumber = true;
    f.tab = q(tab);
    return f;
}

QString eweCaption(std::string_view prefix, const ADAMD::Record& ewe)
{
    return q(common::animalCaption(prefix, ewe));
}

void shade(ui::FieldLook& look, Shade shade)
{
    switch (shade) {
        case Shade::None: return;
        case Shade::Green:
            look.background = QColor(0, 255, 0);
            look.foreground = Qt::black;
            return;
        case Shade::Fuchsia:
            look.background = QColor(255, 0, 255);
            look.foreground = Qt::white;
            return;
        case Shade::Red:
            look.background = QColor(255, 0, 0);
            look.foreground = Qt::white;
            return;
    }
}

void entryLook(ui::FieldLook& look, Entry entry)
{
    // Both flags are set on each call, so the last call for a field wins and lifts an earlier lock
    // or requirement. An entry that is neither Cleared nor Required turns both off.
    look.locked = entry == Entry::Cleared;
    look.required = entry == Entry::Required;
}

void addStamps(std::vector<ui::FormField>& fields, FieldId name, FieldId date, FieldId time, const char* tab,
               const char* timeLabel)
{
    const std::tuple<FieldId, const char*, const char*> stamps[] = {
        {name, "Last Modified by: Name .:", "@s12"}, {date, "on Date .:", "@d06B"}, {time, timeLabel, "@t01B"}};
    for (const auto& [field, label, picture] : stamps) {
        ui::FormField f = shownRecord(field, label, picture, tab ? tab : "");
        // A null tab puts the stamps below the sheet; an empty tab text is not null and keeps them
        // on it.
        f.belowSheet = !tab;
        f.sameRow = field.index != name.index;
        fields.push_back(std::move(f));
    }
}

void matingEntryLook(ui::FieldLook& look, const ImpregnationFields& entries, const ui::FormField& field, int sire,
                     int dam, const SemenIds& semen)
{
    const int index = field.field.index;
    // Held fields are known to the caller by id, so the id is turned into an index before
    // comparing. A field that matches nothing below keeps its look.
    const auto held = [&](int id) { return index == ui::heldField(id).index; };
    if (held(sire)) entryLook(look, entries.sire);
    if (index == ADOES::MATHOPRNUMB.index) entryLook(look, entries.matingOperator);
    if (index == ADOES::NOSTRAWS.index) entryLook(look, entries.straws);
    if (held(semen.flask)) entryLook(look, entries.flask);
    if (held(semen.canister)) entryLook(look, entries.canister);
    if (index == ADOES::BATNUMB.index) entryLook(look, entries.batch);
    // The dam and the embryo's age share one state, so they are locked or required together.
    if (held(dam) || index == ADOES::EMBRYOAGE.index) entryLook(look, entries.biologicalDam);
}

RightsList formRights(std::string procedure, const std::vector<std::string_view>& entries)
{
    RightsList rights;
    rights.controlList = paddedControlList(entries);
    rights.window = std::move(procedure);
    rights.entries = KitEntries{"", "", "", ""};
    return rights;
}

bool mayOpen(DataContext& ctx, const FormPlace& place, const RightsList& rights)
{
    return openAllowed(ctx, WindowRights(place.access, rights));
}

Response runForm(DataContext& ctx, ReproductionForm made, Request request, std::int64_t rowid,
                 const FormPlace& place, std::int64_t* written)
{
    // Clears what an earlier window left, so the form starts without an old request or answer.
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::None;
    // Ctrl+F8 reaches the rights set-up of the form's control list.
    if (!made.def.setUpRights) made.def.setUpRights = place.setUpRights;
    // The definition is moved away here, so changes to made.def must come before this line;
    // made.dress and made.closed stay usable.
    ui::UpdateForm form(ctx, std::move(made.def), request, rowid, place.access, place.settings, place.parent);
    if (made.dress) made.dress(form);
    form.runModal();
    const Response response = form.response();
    // A halted form skips its closing step; the halt itself is passed on just after.
    if (made.closed && !form.procedure().halted()) made.closed(form, response);
    form.procedure().passHaltOn();
    if (written) *written = form.writtenRowid();
    // Set last, because a closing step that ran another form through this function would have
    // overwritten it.
    ctx.GLOBALRESPONSE = response;
    return response;
}

Response runForm(DataContext& ctx, ui::FormDefinition def, Request request, std::int64_t rowid,
                 const FormPlace& place, std::int64_t* written)
{
    return runForm(ctx, ReproductionForm{std::move(def)}, request, rowid, place, written);
}

// The getter is copied into the fields and called when they are shown, so the panel follows the
// form's current ewe. Starting at nextId 5 it uses 5 and 6 and leaves 7 to the caller; the
// lactation is a record field and takes no id.
void addEwePanel(std::vector<ui::FormField>& fields, int& nextId,
                 std::function<const ADAMD::Record&(ui::UpdateForm&)> ewe, const char* tab, FieldId lactation)
{
    fields.push_back(shownValue(
        nextId++, "Identity Number .:", [ewe](ui::UpdateForm& f) { return q(clip(ewe(f).IDENNUMB)); }, tab, false,
        "@s14"));
    // A negative index means there is no lactation to show; the name then joins the identity's row
    // in its place.
    if (lactation.index >= 0) {
        ui::FormField lact = shownRecord(lactation, "Lact Number .:", "@n6", tab);
        lact.sameRow = true;
        fields.push_back(std::move(lact));
    }
    fields.push_back(shownValue(
        nextId++, "Name .:", [ewe](ui::UpdateForm& f) { return q(clip(std::string_view(ewe(f).NAME).substr(0, 30))); },
        tab, lactation.index < 0, "@s30"));
}

void setPrompt(ui::UpdateForm& f, FieldId field, const QString& text)
{
    f.setPrompt(field, text);
}

// The result is false in each case, so a check can end with this call. An empty text skips the
// warning and just moves the focus.
bool refuse(ui::UpdateForm& f, std::string_view text, FieldId field)
{
    if (!text.empty()) tellWarning(f.context().errors().port(), text);
    f.focusField(field);
    return false;
}

std::string loginName()
{
    return std::string(clip(GBL.CURRENTLOGIN));
}

std::optional<std::uint32_t> cycleNumberOf(DataContext& ctx, std::int64_t row)
{
    auto rows = ctx.access<ADREP02A>();
    // Row 0 stands for no row and is not looked up; a row that cannot be fetched gives nullopt as
    // well.
    if (row == 0 || rows->fetchRowid(row) != 0) return std::nullopt;
    return rows.rec().OESNUMB;
}

std::optional<std::pair<std::uint32_t, std::pair<QString, QString>>> chooseCanister(DataContext& ctx,
                                                                                      std::uint32_t sire,
                                                                                      const QString& flask,
                                                                                      QWidget* parent)
{
    // The lookup lists the rows of the sire in the buffer, from the flask typed.
    GBL.SIRENUMB = sire;
    auto rows = ctx.access<ADCSS01B>();
    rows->clear();
    rows.rec().ANIMNUMB = sire;
    rows.rec().FLASK = flask.toStdString();
    ui::LookupContext context = common::currentLookupContext();
    // The sire is given three times, in GBL, in the buffer and in this copy of the context, and
    // the three must agree.
    context.sire = sire;
    const auto chosen = ui::choose<ADCSS01B>(ui::callFrom(ctx, parent, context), common::SelFlaskCanister(), parent);
    if (!chosen) return std::nullopt;
    // STKNUMB comes first, the key by which debitSemen finds the canister, then the flask and
    // canister texts.
    return std::pair{chosen->STKNUMB, std::pair{q(clip(chosen->FLASK)), q(clip(chosen->CANISTER))}};
}

}  // namespace vlk::reproduction
