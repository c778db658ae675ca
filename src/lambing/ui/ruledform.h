// What the lambing form and the multiple-lamb form share on the kit's
// update form: the state that holds the rules' own form (LambingForm,
// MultiLambForm) and which field of the window shows which of the rules'
// controls, the rules run on it as a field is left, F4 handed to the form's
// look-up, and the fields built the way both forms build them.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lambing/lambingcodes.h"
#include "lambing/lambingform.h"
#include "lambing/ui/lambingwindows.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "ui/listpane.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::lambing {

inline QString qtext(std::string_view text)
{
    return ui::fromUtf8(text);
}

inline std::string typedText(const QString& text)
{
    return text.trimmed().toStdString();
}

inline constexpr const char* FormDatePicture = "@d06B";

inline QString dateText(Date date)
{
    return date.isNull() ? QString() : qtext(clip(trimmed(Picture::parse(FormDatePicture)->format(date))));
}

inline Date dateOf(const QString& text)
{
    const auto value = Picture::parse(FormDatePicture)->deformat(typedText(text));
    const Date* date = value ? std::get_if<Date>(&*value) : nullptr;
    return date ? *date : Date();
}

// An identity's or a name's choice: structured or free format.
inline std::vector<std::pair<QString, QString>> structureChoices()
{
    return {{QStringLiteral("S"), QStringLiteral("Structured")}, {QStringLiteral("F"), QStringLiteral("Free Format")}};
}

// `Form` the rules' form, `Field` its controls, `Record` the kit's buffer.
template <class Form, class Field, class Record>
class RuledForm {
public:
    using ControlMap = std::map<int, Field>;
    struct State {
        Form form;
        std::shared_ptr<const ControlMap> controls;
    };
    using Outcome = RuleOutcome<Field>;
    using Rule = std::function<Outcome(DataContext&, LambingWindows&, Form&, UserPort&)>;
    // F4 in the field of a control.
    using LookUp = void (*)(ui::UpdateForm&, Field);

    static State& stateOf(ui::FormAccess& f) { return f.state<State>(); }
    static Record& bufferOf(ui::FormAccess& f) { return *static_cast<Record*>(f.record()); }
    static FieldId heldOf(Field c) { return ui::heldField(static_cast<int>(c)); }

    // Runs `rule` on the rules' form with what the fields hold now, and shows
    // what it left: the record, the held values, the controls' states.
    template <class R>
    static void with(ui::UpdateForm& f, R&& rule)
    {
        State& s = stateOf(f);
        f.apply([&](DataContext& ctx, void* record) {
            auto& buffer = *static_cast<Record*>(record);
            s.form.rec = buffer;
            rule(ctx, s.form);
            buffer = s.form.rec;
        });
    }

    static void focus(ui::UpdateForm& f, Field c)
    {
        if (c == Field::None) return;
        if (c == Field::Ok) {
            f.giveFocus(f.okButton());
            return;
        }
        if constexpr (requires { Field::MultiLambInsert; }) {
            if (c == Field::MultiLambInsert || c == Field::MultiLambs) {
                f.giveFocus(f.list(0).insertButton());
                return;
            }
        }
        const auto& controls = stateOf(f).controls;
        if (!controls) return;
        for (const auto& [field, control] : *controls)
            if (control == c) {
                f.focusField(FieldId{field});
                return;
            }
    }

    // The focus on `c` after the rules refused: a refusal that showed the
    // user nothing since the form's told() was `told` says what the field wants.
    static void refuse(ui::UpdateForm& f, Field c, std::uint64_t told)
    {
        const auto& controls = stateOf(f).controls;
        if (controls)
            for (const auto& [field, control] : *controls)
                if (control == c) {
                    f.refuseAt(FieldId{field}, told);
                    return;
                }
        focus(f, c);
    }

    // Leaving a field runs its rule; OK runs the checks of its own.
    static std::function<bool(ui::UpdateForm&)> leaveBy(Rule rule)
    {
        return [rule = std::move(rule)](ui::UpdateForm& f) {
            if (f.completing() || f.request() == Request::View) return true;
            Outcome out;
            with(f, [&](DataContext& ctx, Form& form) {
                LambingLookupWindows windows(ctx, &f);
                out = rule(ctx, windows, form, ctx.errors().port());
            });
            // A rule's way on is the keyboard's: a click on another field, or
            // Shift+Tab, goes where the user sent it.
            const bool userMoved = f.leftBy() == Qt::MouseFocusReason || f.leftBy() == Qt::BacktabFocusReason;
            if (!out.passed || !userMoved) focus(f, out.focus);
            return out.passed;
        };
    }

    // F4: the field's selection window (`lookupFor` says which, or the field
    // to fill first), what the record chosen fills in (`take`), and the
    // required registration (`required`) taken up at once by `accept`.
    template <class LookupFor, class Take>
    static void lookUp(ui::UpdateForm& f, Field c, LookupFor lookupFor, Take take, Field required, const Rule& accept)
    {
        if (f.request() == Request::View) return;
        State& s = stateOf(f);
        s.form.rec = bufferOf(f);
        const auto call = lookupFor(s.form, c);
        if (call.first != Field::None) {
            focus(f, call.first);
            return;
        }
        if (!call.window) return;
        LambingLookupWindows windows(f.context(), &f);
        const auto chosen = windows.choose(*call.window, call.filter);
        if (!chosen) return;
        Outcome out;
        with(f, [&](DataContext& ctx, Form& form) {
            take(ctx, form, c, *chosen);
            if (c == required) out = accept(ctx, windows, form, ctx.errors().port());
        });
        focus(f, out.focus);
    }

    // The fields of the window, each noted with the control it shows.
    class Fields {
    public:
        Fields(std::shared_ptr<ControlMap> controls, LookUp lookUp) : controls_(std::move(controls)), lookUp_(lookUp) {}

        ui::FormField& add(Field c, ui::FormField f)
        {
            (*controls_)[f.field.index] = c;
            fields_.push_back(std::move(f));
            return fields_.back();
        }
        // A field of the record.
        ui::FormField& field(Field c, FieldId field, const char* label, const char* tip = "", const char* picture = "",
                             Rule rule = {})
        {
            ui::FormField f{field, qtext(label), qtext(tip)};
            f.tab = tab_;
            f.picture = picture;
            if (rule) f.leave = leaveBy(std::move(rule));
            return add(c, std::move(f));
        }
        // A value the rules keep.
        ui::FormField& held(Field c, const char* label, const char* tip, std::function<std::string&(Form&)> value,
                            int length, Rule rule = {})
        {
            ui::FormField f{heldOf(c), qtext(label), qtext(tip)};
            f.tab = tab_;
            f.held = ui::HeldValue{
                [value](ui::UpdateForm& form) { return qtext(value(stateOf(form).form)); },
                [value](ui::UpdateForm& form, const QString& text) { value(stateOf(form).form) = typedText(text); },
                length};
            if (rule) f.leave = leaveBy(std::move(rule));
            return add(c, std::move(f));
        }
        // A date the rules keep.
        ui::FormField& date(Field c, const char* label, const char* tip, std::function<Date&(Form&)> value,
                            Rule rule = {})
        {
            ui::FormField f{heldOf(c), qtext(label), qtext(tip)};
            f.tab = tab_;
            f.picture = FormDatePicture;
            f.held = ui::HeldValue{
                [value](ui::UpdateForm& form) { return dateText(value(stateOf(form).form)); },
                [value](ui::UpdateForm& form, const QString& text) { value(stateOf(form).form) = dateOf(text); }, 10};
            if (rule) f.leave = leaveBy(std::move(rule));
            return add(c, std::move(f));
        }
        // A code: typed, its description beside it, F4 its selection window.
        ui::FormField& code(Field c, std::function<CodeText&(Form&)> text, const char* label, const char* tip,
                            int length, Rule rule)
        {
            ui::FormField& f = held(
                c, label, tip, [text](Form& form) -> std::string& { return text(form).code; }, length, std::move(rule));
            f.describe = [text](ui::UpdateForm& form, const QString&) -> std::optional<QString> {
                return qtext(text(stateOf(form).form).description);
            };
            const LookUp lookUp = lookUp_;
            f.lookupKey = [c, lookUp](ui::UpdateForm& form) { lookUp(form, c); };
            return f;
        }

        void onTab(const char* tab) { tab_ = qtext(tab); }
        std::vector<ui::FormField> take() { return std::move(fields_); }

    private:
        std::shared_ptr<ControlMap> controls_;
        LookUp lookUp_;
        std::vector<ui::FormField> fields_;
        QString tab_;
    };

    // How a field looks as the rules' controls stand: locked (or disabled),
    // required; an identity part as the identity engine lays it out.
    static ui::FieldLook lookOf(ui::UpdateForm& f, const ControlMap& controls, const ui::FormField& field,
                                Field firstPart)
    {
        ui::FieldLook look;
        const auto at = controls.find(field.field.index);
        if (at == controls.end() || at->second == Field::None) return look;
        const Form& form = stateOf(f).form;
        const ControlState& st = form.state(at->second);
        look.locked = st.locked || st.disabled;
        look.required = st.required;
        const int part = static_cast<int>(at->second) - static_cast<int>(firstPart);
        if (part >= 0 && part < 3) {
            const PartField& p = form.progeny.fields[static_cast<std::size_t>(part)];
            look.locked = p.locked;
            look.required = p.required;
            look.tip = qtext(p.tip);
        }
        return look;
    }

    // The form as a definition: the fields, the rules' form it opened as its
    // state, how each field looks, OK's write and the caption. Every field of
    // the record keeps its history: the history key brings back what the
    // form saved last, in an earlier opening too.
    static ui::FormDefinition definition(const TableDecl& table, std::string_view procedure,
                                         std::shared_ptr<ControlMap> controls, std::vector<ui::FormField> fields,
                                         std::shared_ptr<Form> opened)
    {
        ui::FormDefinition def;
        def.member.table = &table;
        def.member.procedure = std::string(procedure);
        def.fields = std::move(fields);
        for (ui::FormField& f : def.fields) f.history = !f.held && !f.shows;
        const auto take = [controls, opened](ui::FormAccess& f) {
            State& s = stateOf(f);
            s.controls = controls;
            s.form = *opened;
            bufferOf(f) = s.form.rec;
        };
        def.prime = take;
        def.read = take;
        return def;
    }
};

}  // namespace vlk::lambing
