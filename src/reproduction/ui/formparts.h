// What the reproduction forms share on the kit's update form. Each form keeps
// the area's own form struct (HeatForm, MatingForm, ...) as its state, hands
// it every field the user leaves, asks it how each control stands, and lets
// it check and save at OK; the animals it names (sires, dams) are typed by
// their identity or chosen in the animal lookup.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/globals.h"
#include "reproduction/matingchecks.h"
#include "reproduction/matingrecord.h"
#include "reproduction/reproductioncycle.h"
#include "reproduction/semenstock.h"
#include "reproduction/ui/healthtabs.h"
#include "reproduction/ui/reproductionwindows.h"
#include "runtime/formmember.h"
#include "ui/updateform.h"
#include "dictionary/generated/ADREP02A.h"
#include "runtime/userport.h"

namespace vlk::reproduction {

QString q(std::string_view text);
// A value as a display picture shows it, without the blanks around it.
QString pictured(const char* picture, std::int64_t value);
QString pictured(const char* picture, const Decimal& value);
QString pictured(const char* picture, Date value);

// An animal field's identity as the user typed it, beside the number the
// record held when it was typed.
struct IdentityText {
    std::uint32_t number = 0;
    QString text;
};

// What a form keeps beside the kit's record buffer.
template <class Form>
struct WindowState {
    Form form;
    std::map<int, IdentityText> identities;
    // Values the form holds and the record does not (a flask and canister as typed).
    std::map<int, QString> texts;
    // Whether OK's checks had passed before this OK ran them: their run
    // inside the write scope starts from the same.
    bool validatedAtOk = false;
    // What their refusal inside the write scope shows once it has ended.
    std::function<void(ui::UpdateForm&)> refusedInScope{};
};

template <class Form>
WindowState<Form>& stateOf(ui::FormAccess& f)
{
    return f.state<WindowState<Form>>();
}

template <class Form>
auto& bufferOf(ui::FormAccess& f)
{
    using Record = decltype(std::declval<Form&>().rec);
    return *static_cast<Record*>(f.record());
}

// Runs `rule` on the form's struct with what the fields hold now, and shows
// what it left: the record, the descriptions, the controls' looks.
template <class Form, class Rule>
void withForm(ui::UpdateForm& f, Rule&& rule)
{
    WindowState<Form>& s = stateOf<Form>(f);
    f.apply([&](DataContext& ctx, void* record) {
        using Record = decltype(s.form.rec);
        auto& buffer = *static_cast<Record*>(record);
        s.form.rec = buffer;
        rule(ctx, s.form);
        buffer = s.form.rec;
    });
}

// The number an animal or code field of the record holds, and setting it.
std::uint32_t numberIn(const TableDecl& table, const void* record, FieldId field);
void setNumber(const TableDecl& table, void* record, FieldId field, std::uint32_t number);
// An animal's identity and name (its first 30 characters); blank for 0 or an
// animal not on file.
QString identityOf(DataContext& ctx, std::uint32_t animal);
QString nameOf(DataContext& ctx, std::uint32_t animal);

// The animal of a typed identity: the first on file with it, else the one
// chosen in the animal lookup of `sex` ('M', 'F'); 0 for a blank identity,
// nullopt when the lookup was cancelled.
std::optional<std::uint32_t> animalOfIdentity(DataContext& ctx, const QString& typed, char sex, QWidget* parent);
// The animal chosen at once in the lookup of `sex`; nullopt when cancelled.
std::optional<std::uint32_t> chooseAnimal(DataContext& ctx, char sex, QWidget* parent);

// The held ids of a semen mating's flask, canister and stock, and the sire's
// field the focus goes to without one.
struct SemenIds {
    int flask;
    int canister;
    int stock;
    FieldId sire;  // the sire's field the focus goes to without one
};

// A field of the record as typed, through its picture.
ui::FormField recordField(FieldId field, const char* label, const char* tip, const char* picture,
                          const char* tab);
// A field of the record shown only.
ui::FormField shownRecord(FieldId field, const char* label, const char* picture, const char* tab);
// A value the form works out and shows only, under an id of its own.
// `width` sizes its entry ("@s6").
ui::FormField shownValue(int id, const char* label, std::function<QString(ui::UpdateForm&)> value,
                         const char* tab, bool sameRow = false, const char* width = "@s20");
// A system code of `category` (breed "000") whose number the record holds:
// typed as its code ("5" is "005"), its description beside it, F4 its lookup.
ui::FormField systemCodeField(FieldId field, const char* label, const char* tip, std::string_view category,
                              const char* tab);
// A flock operator whose number the record holds.
ui::FormField operatorField(FieldId field, const char* label, const char* tip, const char* tab);
// A production or feeding group whose number the record holds.
ui::FormField groupField(FieldId field, const char* label, const char* tip, bool production, const char* tab);

// An animal named by its identity, whose number the record's `number`
// holds: typed (an identity not on file opens the lookup of `sex`) or chosen
// at once with F4, its name beside it. `accepted` runs once the animal is
// found (also for a blank field); false refuses, the focus where it put it.
template <class Form>
ui::FormField animalField(int held, const TableDecl& table, FieldId number, const char* label, const char* tip,
                          char sex, const char* tab, std::function<bool(ui::UpdateForm&)> accepted);

// The straws of a semen mating and the flask and canister they come from:
// the flask typed, the canister typed or chosen among the sire's rows
// (F4), and the sire's stock shown. `stockUsed` tells whether this mating
// takes its straws from the stock (a new one) or only records them.
template <class Form>
void addSemenFields(std::vector<ui::FormField>& fields, const SemenIds& ids, const char* tab,
                    std::function<bool(ui::UpdateForm&)> stockUsed, ui::FormField batch);
// The sire's stock as a new semen mating takes it when he is chosen: his
// only flask and canister filled in; a sire without stock to use is told and
// false comes back (the form is then cancelled).
template <class Form>
bool takeSireStock(ui::UpdateForm& f, const SemenIds& ids);

// Gives a field's prompt a new text (its label as the form shows it).
void setPrompt(ui::UpdateForm& f, FieldId field, const QString& text);

// A refusal: its message told (none when empty), the focus on `field`.
bool refuse(ui::UpdateForm& f, std::string_view text, FieldId field);

// Who mated the ewe: the sire (held as `sire`), checked as he is chosen
// (the diagnosis form by its own rules) and, for a mating that uses stock
// (`stockUsed`), with his straws taken up (a sire without any ends the form);
// the biological dam (`dam`); the mating operator with the responsibility the
// impregnation wants (the diagnosis form words two refusals its own way).
template <class Form>
void addMatingParties(std::vector<ui::FormField>& fields, int sire, int dam, const SemenIds& semen, const char* tab,
                      std::function<bool(ui::UpdateForm&)> stockUsed, bool diagnosisTexts)
{
    fields.push_back(animalField<Form>(
        sire, dict::ADREP02A::decl(), dict::ADOES::SIRENUMB, "Sire Identity No .:", "", 'M', tab,
        [sire, semen, stockUsed, diagnosisTexts](ui::UpdateForm& f) {
            const Form& form = stateOf<Form>(f).form;
            auto& r = bufferOf<Form>(f);
            dict::GBL.SIRENUMB = r.SIRENUMB;
            if (r.SIRENUMB == 0 || form.validated) return true;
            // A diagnosis's sire is held to his age on the mating it implies
            // only when the ewe is pregnant.
            NamedSireRules rules = diagnosisTexts ? DiagnosisSireRules : MatingSireRules;
            if (diagnosisTexts) rules.checkPuberty = r.PDRESULT != 0;
            const SireVerdict verdict = acceptNamedSire(f.context(), form.ewe.animal, r.SIRENUMB, r.MATDATE, rules,
                                                        f.context().errors().port());
            if (verdict != SireVerdict::Accepted) {
                if (verdict == SireVerdict::NotMale) {
                    r.SIRENUMB = 0;
                    f.refresh();
                }
                return refuse(f, {}, ui::heldField(sire));
            }
            if (!stockUsed(f) || takeSireStock<Form>(f, semen)) return true;
            f.reject();
            return false;
        }));
    fields.push_back(
        animalField<Form>(dam, dict::ADREP02A::decl(), dict::ADOES::GDAMNUMB, "BDam Identity No .:", "", 'F', tab, {}));
    ui::FormField op = operatorField(dict::ADOES::MATHOPRNUMB, "Mating Operator Iden .:", "", tab);
    op.leave = [diagnosisTexts](ui::UpdateForm& f) {
        if (f.completing()) return true;
        const auto& r = bufferOf<Form>(f);
        const auto refusal =
            matingOperatorRefusal(f.context(), r.MATHOPRNUMB, codeOf(f.context(), r.IMPREGNATION), diagnosisTexts);
        return !refusal || refuse(f, *refusal, dict::ADOES::MATHOPRNUMB);
    };
    fields.push_back(std::move(op));
}

// The caption of a form: `prefix`, the ewe's identity and, when she has a
// name, " - " and her name.
QString eweCaption(std::string_view prefix, const dict::ADAMD::Record& ewe);

// Who changed the part last and when, shown only: on `tab`, or below the
// tabs when `tab` is null.
void addStamps(std::vector<ui::FormField>& fields, FieldId name, FieldId date, FieldId time, const char* tab,
               const char* timeLabel = "at Time:");

// The colours of a value the rules shade.
void shade(ui::FieldLook& look, Shade shade);
// A field as an impregnation code wants it.
void entryLook(ui::FieldLook& look, Entry entry);
// A mating field (the sire and dam held as `sire` and `dam`, the semen's
// fields as `semen` says) as the impregnation code's `entries` want it.
void matingEntryLook(ui::FieldLook& look, const ImpregnationFields& entries, const ui::FormField& field, int sire,
                     int dam, const SemenIds& semen);

// The rights of a form: its Access only guards it (the lists' buttons of the
// health records are the health forms').
RightsList formRights(std::string procedure, const std::vector<std::string_view>& entries);
// Whether the user may open the form (told when not).
bool mayOpen(DataContext& ctx, const FormPlace& place, const RightsList& rights);

// Runs the form modally with `request` on the row `rowid`, and leaves the
// response in GLOBALRESPONSE.
Response runForm(DataContext& ctx, ui::FormDefinition def, Request request, std::int64_t rowid,
                 const FormPlace& place, std::int64_t* written);

// A form that opens on the area's form struct `opened` (its defaults for an
// insert, the stored row for a change or a view) keeps it as its state.
template <class Form>
void keepOpened(ui::FormDefinition& def, std::shared_ptr<const Form> opened)
{
    const auto take = [opened](ui::FormAccess& f) {
        stateOf<Form>(f).form = *opened;
        bufferOf<Form>(f) = opened->rec;
    };
    def.prime = take;
    def.read = [take](ui::UpdateForm& f) { take(f); };
}

// After another user's change refused OK (the buffer holds the record as
// stored now): the form's struct anew as `open` (the form -> the struct its
// opening makes of the stored record, nullopt when it cannot) makes it;
// otherwise the struct takes the stored record alone.
template <class Form, class Open>
void reopenWith(ui::FormDefinition& def, Open open)
{
    def.reopen = [open](ui::UpdateForm& f) {
        WindowState<Form>& s = stateOf<Form>(f);
        if (std::optional<Form> again = open(f)) {
            s = WindowState<Form>{};
            s.form = std::move(*again);
        } else {
            s.form.rec = bufferOf<Form>(f);
            if constexpr (requires { s.form.asRead; }) s.form.asRead = s.form.rec;
        }
        bufferOf<Form>(f) = s.form.rec;
    };
}

// Who is logged in, as the rows' stamps take it.
std::string loginName();

// What OK's checks decided, shown: a form they cancel closes, a refusal
// shows the form's state with the focus where `focus` puts it.
template <class Outcome, class Focus>
bool shownChecked(ui::UpdateForm& f, const Outcome& checked, const Focus& focus)
{
    if constexpr (requires { checked.cancelled; }) {
        if (checked.cancelled) {
            f.reject();
            return false;
        }
    }
    if (checked.passed) return true;
    f.refresh();
    focus(f, checked.focus);
    return false;
}

// The form's ewe, her record alone.
template <class Form>
const dict::ADAMD::Record& eweRecordOf(const Form& form)
{
    if constexpr (requires { form.ewe.animal; })
        return form.ewe.animal;
    else
        return form.ewe;
}

// The kit's run of OK's checks (ui::FormDefinition::checks) on the form's
// struct: before the write scope with their questions; inside it against
// the records as stored, the ewe the form judged read again first (one
// another station changed is taken as stored, and refuses the save with
// message 42 unless a check refuses in its own words); and, after a refusal
// there, what it left shown.
// `asks`, where set, asks once the checks passed what the save asks before
// its scope, its answers kept in the form's struct.
template <class Form>
using SaveAsks = std::function<void(DataContext&, Form&, UserPort&)>;

template <class Form, class Checks, class Focus>
bool checkedAt(ui::UpdateForm& f, ui::ChecksPass pass, const Checks& checks, const Focus& focus,
               const SaveAsks<Form>& asks)
{
    DataContext& ctx = f.context();
    WindowState<Form>& s = stateOf<Form>(f);
    Form& form = s.form;
    using Outcome = decltype(checks(ctx, form, ctx.errors().port()));
    const auto showEwe = [&] {
        bufferOf<Form>(f) = form.rec;
        if (f.definition().caption) f.setWindowTitle(f.definition().caption(f));
        f.refresh();
    };
    if (pass == ui::ChecksPass::Refused) {
        form.validated = false;
        showEwe();
        if (const auto shown = std::exchange(s.refusedInScope, nullptr)) shown(f);
        return false;
    }
    if (pass == ui::ChecksPass::BeforeScope) {
        form.rec = bufferOf<Form>(f);
        s.validatedAtOk = form.validated;
        std::string_view changed;
        if (const EweNow ewe = eweAsStored(ctx, form, &changed); ewe != EweNow::AsRead) {
            if (ewe == EweNow::Changed) tellEweChanged(ctx, eweRecordOf(form), changed);
            showEwe();
            return false;
        }
        const Outcome checked = checks(ctx, form, ctx.errors().port());
        bufferOf<Form>(f) = form.rec;
        if (!shownChecked(f, checked, focus)) return false;
        if (asks) asks(ctx, form, ctx.errors().port());
        return true;
    }
    form.validated = s.validatedAtOk;
    std::string_view changed;
    const EweNow ewe = eweAsStored(ctx, form, &changed);
    if (ewe == EweNow::Unread) return false;
    Outcome checked = checks(ctx, form, ctx.errors().port());
    if (checked.passed && asks) asks(ctx, form, ctx.errors().port());
    if (checked.passed && ewe == EweNow::AsRead) return true;
    if (checked.passed) {
        tellEweChanged(ctx, eweRecordOf(form), changed);
        checked = Outcome{};
    }
    s.refusedInScope = [checked, focus](ui::UpdateForm& form) { shownChecked(form, checked, focus); };
    return false;
}

// OK of a form whose rules keep `Form`: `checks` (their outcome's `passed`,
// `focus` and, where it has one, `cancelled`), which the kit runs before the
// write scope and again inside it against the records as stored (their
// questions asked before it only), a refusal's focus put where `focus` says
// and the form closed unsaved where they cancel it; then `save` in one
// write scope. `asks`: what the save asks, asked with the checks.
template <class Form, class Checks, class Focus, class Save>
void checkAndSave(ui::FormDefinition& def, Checks checks, Focus focus, Save save, SaveAsks<Form> asks = {})
{
    def.checks = [checks, focus, asks](ui::UpdateForm& f, ui::ChecksPass pass) {
        return checkedAt<Form>(f, pass, checks, focus, asks);
    };
    def.write = [save](ui::UpdateForm& f) {
        DataContext& ctx = f.context();
        Form& form = stateOf<Form>(f).form;
        const int rc = save(ctx, form, loginName(), ctx.errors().port());
        bufferOf<Form>(f) = form.rec;
        if (rc != 0) f.refresh();
        return rc;
    };
}

// The number of the ADREP02A row `row` (a rowid); nullopt when it is gone.
std::optional<std::uint32_t> cycleNumberOf(DataContext& ctx, std::int64_t row);

// A form of a stored reproduction row: its rights asked, a delete through
// `remove` (no window), else the form `open` reads, made by `make`. An
// insert reads no row.
template <class Form, class Open, class Make>
Response runCycleForm(DataContext& ctx, Request request, std::uint32_t ewe, std::int64_t row, const FormPlace& place,
                      std::int64_t* written, const RightsList& rights,
                      bool (*remove)(DataContext&, AccessControl&, std::uint32_t, UserPort&), Open open, Make make)
{
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::Cancelled;
    if (!mayOpen(ctx, place, rights)) return Response::Cancelled;
    std::uint32_t number = 0;
    if (request != Request::Insert) {
        const auto stored = cycleNumberOf(ctx, row);
        if (!stored) return Response::Cancelled;
        number = *stored;
    }
    UserPort& port = ctx.errors().port();
    if (request == Request::Delete) {
        const Response response = remove(ctx, *place.access, number, port) ? Response::Completed : Response::Cancelled;
        ctx.GLOBALRESPONSE = response;
        return response;
    }
    const std::optional<Form> opened = open(ctx, request, ewe, number, port);
    if (!opened) return Response::Cancelled;
    auto made = make(std::make_shared<const Form>(*opened));
    const auto again = [open, request, ewe, number](ui::UpdateForm& f) {
        return open(f.context(), request, ewe, number, f.context().errors().port());
    };
    if constexpr (requires { made.def; })
        reopenWith<Form>(made.def, again);
    else
        reopenWith<Form>(made, again);
    return runForm(ctx, std::move(made), request, row, place, written);
}

// The ewe's identity and name at the top of a form, and the record's
// lactation (`lactation`, none for -1) beside her identity.
void addEwePanel(std::vector<ui::FormField>& fields, int& nextId,
                 std::function<const dict::ADAMD::Record&(ui::UpdateForm&)> ewe, const char* tab,
                 FieldId lactation = FieldId{-1});

template <class Form>
ui::FormField animalField(int held, const TableDecl& tableDecl, FieldId number, const char* label, const char* tip,
                          char sex, const char* tab, std::function<bool(ui::UpdateForm&)> accepted)
{
    const TableDecl* table = &tableDecl;
    ui::FormField f{ui::heldField(held), q(label), q(tip)};
    f.tab = q(tab);
    f.held = ui::HeldValue{
        [held, table, number](ui::UpdateForm& form) {
            IdentityText& t = stateOf<Form>(form).identities[held];
            const std::uint32_t n = numberIn(*table, form.record(), number);
            if (n != t.number) t = {n, identityOf(form.context(), n)};
            return t.text;
        },
        [held](ui::UpdateForm& form, const QString& text) { stateOf<Form>(form).identities[held].text = text.trimmed(); },
        14};
    f.describe = [table, number](ui::UpdateForm& form, const QString&) -> std::optional<QString> {
        return nameOf(form.context(), numberIn(*table, form.record(), number));
    };
    f.lookupKey = [held, table, number, sex](ui::UpdateForm& form) {
        if (form.request() == Request::View) return;
        const auto chosen = chooseAnimal(form.context(), sex, &form);
        if (!chosen) return;
        setNumber(*table, form.record(), number, *chosen);
        stateOf<Form>(form).identities[held] = {*chosen, identityOf(form.context(), *chosen)};
        form.refresh();
    };
    f.leave = [held, table, number, sex, accepted = std::move(accepted)](ui::UpdateForm& form) {
        if (form.completing()) return true;
        IdentityText& t = stateOf<Form>(form).identities[held];
        const std::uint32_t stored = numberIn(*table, form.record(), number);
        if (stored == 0 || t.text != identityOf(form.context(), stored)) {
            const auto found = animalOfIdentity(form.context(), t.text, sex, &form);
            if (!found) {
                // The typed text stays for the user to mend.
                setNumber(*table, form.record(), number, 0);
                t.number = 0;
                form.refresh();
                form.focusField(ui::heldField(held));
                return false;
            }
            setNumber(*table, form.record(), number, *found);
            t = {*found, identityOf(form.context(), *found)};
            form.refresh();
        }
        return !accepted || accepted(form);
    };
    return f;
}

// The sire's flask and canister rows: one chosen, nullopt when cancelled.
std::optional<std::pair<std::uint32_t, std::pair<QString, QString>>> chooseCanister(DataContext& ctx,
                                                                                      std::uint32_t sire,
                                                                                      const QString& flask,
                                                                                      QWidget* parent);

template <class Form>
bool takeSireStock(ui::UpdateForm& f, const SemenIds& ids)
{
    WindowState<Form>& s = stateOf<Form>(f);
    const auto& r = bufferOf<Form>(f);
    if (r.SIRENUMB == 0 || !usesSemen(codeOf(f.context(), r.IMPREGNATION))) return true;
    const SireStock stock = loadSireStock(f.context(), r.SIRENUMB);
    if (const auto refusal = unusableStock(stock)) {
        tellWarning(f.context().errors().port(), *refusal);
        return false;
    }
    s.form.stockRow = stock.row;
    s.texts[ids.flask] = q(stock.flask);
    s.texts[ids.canister] = q(stock.canister);
    f.refresh();
    return true;
}

template <class Form>
void addSemenFields(std::vector<ui::FormField>& fields, const SemenIds& ids, const char* tab,
                    std::function<bool(ui::UpdateForm&)> stockUsed, ui::FormField batch)
{
    const auto sireOf = [](ui::UpdateForm& f) { return bufferOf<Form>(f).SIRENUMB; };
    ui::FormField straws = recordField(dict::ADOES::NOSTRAWS, "No Straws .:", "Number of semen straws used", "@n4.2B", tab);
    straws.history = true;
    // A semen mating uses a straw, or what is left when less.
    straws.enter = [stockUsed](ui::UpdateForm& f) {
        auto& r = bufferOf<Form>(f);
        if (!stockUsed(f) || r.NOSTRAWS.units() != 0 || r.SIRENUMB == 0 ||
            !usesSemen(codeOf(f.context(), r.IMPREGNATION)))
            return;
        const Decimal stock = loadSireStock(f.context(), r.SIRENUMB).stock;
        const Decimal one = Decimal::fromUnits(100, 2);
        r.NOSTRAWS = stock < one ? stock.rounded(2) : one;
        f.refresh();
    };
    straws.leave = [ids, stockUsed](ui::UpdateForm& f) {
        if (f.completing() || !stockUsed(f)) return true;
        const auto& r = bufferOf<Form>(f);
        if (r.NOSTRAWS.units() == 0) return true;
        if (r.SIRENUMB == 0) {
            f.focusField(ids.sire);
            return false;
        }
        if (stateOf<Form>(f).form.validated || r.NOSTRAWS <= loadSireStock(f.context(), r.SIRENUMB).stock) return true;
        tellWarning(f.context().errors().port(), NotEnoughForSireText);
        f.focusField(dict::ADOES::NOSTRAWS);
        return false;
    };
    fields.push_back(std::move(straws));

    ui::FormField flask{ui::heldField(ids.flask), QStringLiteral("Flask Identity .:"), QString()};
    flask.tab = q(tab);
    flask.held = ui::HeldValue{[ids](ui::UpdateForm& f) { return stateOf<Form>(f).texts[ids.flask]; },
                               [ids](ui::UpdateForm& f, const QString& text) {
                                   stateOf<Form>(f).texts[ids.flask] = text.trimmed();
                               },
                               10};
    fields.push_back(std::move(flask));

    ui::FormField canister{ui::heldField(ids.canister), QStringLiteral("Canister Identity .:"), QString()};
    canister.tab = q(tab);
    canister.sameRow = true;
    canister.held = ui::HeldValue{[ids](ui::UpdateForm& f) { return stateOf<Form>(f).texts[ids.canister]; },
                                  [ids](ui::UpdateForm& f, const QString& text) {
                                      stateOf<Form>(f).texts[ids.canister] = text.trimmed();
                                  },
                                  3};
    // Where the straws come from: the sire's row of the flask and canister,
    // chosen among his rows when the typed one is not on file.
    const auto take = [ids](ui::UpdateForm& f, std::uint32_t row, const QString& flaskText,
                            const QString& canisterText) {
        WindowState<Form>& s = stateOf<Form>(f);
        s.form.stockRow = row;
        s.texts[ids.flask] = flaskText;
        s.texts[ids.canister] = canisterText;
        f.refresh();
    };
    canister.lookupKey = [ids, sireOf, take](ui::UpdateForm& f) {
        if (f.request() == Request::View) return;
        if (sireOf(f) == 0) return f.focusField(ids.sire);
        if (bufferOf<Form>(f).NOSTRAWS.units() == 0) return f.focusField(dict::ADOES::NOSTRAWS);
        // The flask as it stands in its entry, left or not.
        stateOf<Form>(f).texts[ids.flask] = f.text(ui::heldField(ids.flask)).trimmed();
        const auto chosen = chooseCanister(f.context(), sireOf(f), stateOf<Form>(f).texts[ids.flask], &f);
        if (chosen) take(f, chosen->first, chosen->second.first, chosen->second.second);
    };
    canister.leave = [ids, sireOf, take, stockUsed](ui::UpdateForm& f) {
        if (f.completing() || !stockUsed(f)) return true;
        WindowState<Form>& s = stateOf<Form>(f);
        const auto& r = bufferOf<Form>(f);
        if (s.texts[ids.canister].isEmpty() && !usesSemen(codeOf(f.context(), r.IMPREGNATION))) return true;
        s.texts[ids.flask] = f.text(ui::heldField(ids.flask)).trimmed();
        if (sireOf(f) == 0) {
            f.focusField(ids.sire);
            return false;
        }
        if (r.NOSTRAWS.units() == 0) {
            f.focusField(dict::ADOES::NOSTRAWS);
            return false;
        }
        std::optional<StockRow> row =
            stockRowAt(f.context(), sireOf(f), s.texts[ids.flask].toStdString(), s.texts[ids.canister].toStdString());
        if (!row) {
            const auto chosen = chooseCanister(f.context(), sireOf(f), s.texts[ids.flask], &f);
            if (!chosen) {
                s.form.stockRow = 0;
                s.texts[ids.flask].clear();
                f.refresh();
                f.focusField(ui::heldField(ids.canister));
                return false;
            }
            take(f, chosen->first, chosen->second.first, chosen->second.second);
            row = stockRowAt(f.context(), sireOf(f), chosen->second.first.toStdString(),
                             chosen->second.second.toStdString());
        }
        if (!row) return false;
        if (row->stock < r.NOSTRAWS) {
            f.context().errors().port().message(NotEnoughInCanisterText, "Warining", Icon::Exclamation, Button::Ok);
            s.form.stockRow = 0;
            s.texts[ids.canister].clear();
            f.refresh();
            f.focusField(ui::heldField(ids.canister));
            return false;
        }
        s.form.stockRow = row->number;
        return true;
    };
    fields.push_back(std::move(canister));

    // The semen's batch, with the sire's stock beside it.
    fields.push_back(std::move(batch));
    fields.push_back(shownValue(
        ids.stock, "Semen Stock .:",
        [sireOf](ui::UpdateForm& f) {
            return sireOf(f) ? pictured("@n-10.2B", loadSireStock(f.context(), sireOf(f)).stock) : QString();
        },
        tab, true, "@s10"));
}

}  // namespace vlk::reproduction
