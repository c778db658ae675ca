// What the health forms' windows share on the kit's update form: each form
// keeps its area's state struct (HealthActivityForm, TreatmentForm...) as the
// form's state, runs the area's rules on it with the record buffer in step,
// and shows the values the state holds beside the record through held
// fields: dates, times, numbers and texts through their pictures, option
// groups, check boxes, and codes looked up as they are left (their selection
// window when the code is not on file, or at once on F4).
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "common/ui/codelookups.h"
#include "common/ui/selectiondialogs.h"
#include "health/uterusexam.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/date.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/recordio.h"
#include "runtime/userport.h"
#include "ui/checkedwrite.h"
#include "ui/lookupdefinition.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::health {

using ui::FieldLook;
using ui::FormField;
using ui::HeldValue;
using ui::UpdateForm;

inline QString q(std::string_view text)
{
    return ui::fromUtf8(text);
}
inline std::string typed(const QString& text)
{
    return text.trimmed().toStdString();
}

// Runs `rule` on the form's state with what the fields hold now, the state's
// record (where it keeps one) in step with the form's buffer, and shows what
// it left.
template <class S, class Rule>
void withState(UpdateForm& f, Rule&& rule)
{
    S& s = f.state<S>();
    f.apply([&](DataContext& ctx, void* record) {
        if constexpr (requires { s.rec; }) {
            auto& buffer = *static_cast<std::remove_reference_t<decltype(s.rec)>*>(record);
            s.rec = buffer;
            rule(ctx, s);
            buffer = s.rec;
        } else {
            rule(ctx, s);
        }
    });
}

// The state's record into the form's buffer (after the state was opened).
template <class S>
void showState(ui::FormAccess& f)
{
    if constexpr (requires { f.state<S>().rec; })
        *static_cast<std::remove_reference_t<decltype(f.state<S>().rec)>*>(f.record()) = f.state<S>().rec;
}

// The form of `def` on the state its rules opened beforehand (a form whose
// rules refuse to open never shows): the state becomes the form's as it
// primes or reads its record; a batch's next record keeps the state as the
// rules left it.
template <class S>
std::unique_ptr<UpdateForm> stateForm(DataContext& ctx, ui::FormDefinition def, Request request,
                                      std::int64_t rowid, S opened, AccessControl* access, QWidget* parent)
{
    auto first = std::make_shared<std::optional<S>>(std::move(opened));
    const auto take = [first](ui::FormAccess& f) {
        if (*first) {
            f.state<S>() = std::move(**first);
            first->reset();
        }
        showState<S>(f);
    };
    def.prime = take;
    def.read = [take](UpdateForm& f) { take(f); };
    return std::make_unique<UpdateForm>(ctx, std::move(def), request, rowid, access, ui::windowSettingsOf(parent),
                                        parent);
}
// Runs the form modally: its response, also in GLOBALRESPONSE, and the
// record it wrote in `written`.
Response runStateForm(DataContext& ctx, UpdateForm& form, std::int64_t* written);
// The request the caller left in GLOBALREQUEST, cleared with the response.
Request takeRequest(DataContext& ctx);
// A delete's response, also in GLOBALRESPONSE.
Response answered(DataContext& ctx, Response response);

// A form over a stored record of `Tag`'s table, run with the request the
// caller left: a change, view or delete reads the record `rowid`; a delete
// goes through `remove` (the record -> the response) without a window; the
// others through the state `open` makes (request, the record -> the state,
// or nothing when the form must not open) on the form of `def`.
template <class Tag, class Remove, class Open>
Response runRecordForm(DataContext& ctx, AccessControl* access, std::int64_t rowid, QWidget* parent,
                       std::int64_t* written, ui::FormDefinition def, Remove remove, Open open)
{
    const Request request = takeRequest(ctx);
    typename Tag::Record stored{};
    if (request != Request::Insert) {
        auto t = ctx.access<Tag>();
        if (rowid == 0 || t->fetchRowid(rowid) != 0) return answered(ctx, Response::Cancelled);
        stored = t.rec();
    }
    if (request == Request::Delete) return answered(ctx, remove(stored));
    auto opened = open(request, stored);
    if (!opened) return answered(ctx, Response::Cancelled);
    // After another user's change refused OK: the state anew from the record as stored now.
    using S = typename decltype(opened)::value_type;
    def.reopen = [open](UpdateForm& f) {
        const typename Tag::Record now = *static_cast<const typename Tag::Record*>(f.record());
        if (auto again = open(Request::Change, now)) f.state<S>() = std::move(*again);
        showState<S>(f);
    };
    auto form = stateForm(ctx, std::move(def), request, rowid, std::move(*opened), access, parent);
    return runStateForm(ctx, *form, written);
}

// OK of a form with rules of its own: the rules' checks (context, state,
// port -> their outcome), which the kit runs before the write and again
// inside its scope against the records as stored (ui/checkedwrite.h), and,
// once they passed, `save` (context, state -> 0 or the failure's code). A
// change another user saved meanwhile is shown (`stored` puts what is stored
// in the state) for the user to decide anew; a refusal goes to `refused`
// with the outcome. `take`, where given, takes what the state keeps of the
// form beside the record before the checks.
template <class S, class Checks, class Save, class Stored, class Refused>
void writeChecked(ui::FormDefinition& def, Checks checks, Save save, Stored stored, Refused refused,
                  std::function<void(UpdateForm&)> take = {})
{
    using Outcome = decltype(checks(std::declval<DataContext&>(), std::declval<S&>(), std::declval<UserPort&>()));
    ui::CheckedWrite<Outcome> w;
    w.take = [take](UpdateForm& f) {
        if (take) take(f);
        withState<S>(f, [](DataContext&, S&) {});
    };
    w.check = [checks](UpdateForm& f) {
        S& s = f.state<S>();
        DataContext& ctx = f.context();
        const Outcome out = checks(ctx, s, ctx.errors().port());
        showState<S>(f);
        f.refresh();
        return out;
    };
    w.passed = [](const Outcome& out) {
        if constexpr (std::is_same_v<Outcome, bool>)
            return out;
        else
            return out.passed;
    };
    w.refused = [refused](UpdateForm& f, const Outcome& out) { refused(f, out); };
    w.save = [save, stored](UpdateForm& f) {
        int rc = 0;
        withState<S>(f, [&](DataContext& ctx, S& s) {
            rc = save(ctx, s);
            if (rc == ErrorCode::ChangedByOther) stored(ctx, s);
        });
        return rc;
    };
    ui::setCheckedWrite(def, std::move(w));
}
// What a change another user saved leaves in a state that keeps the record
// as read: the record as stored.
struct ShowStored {
    template <class S>
    void operator()(DataContext&, S& s) const
    {
        s.rec = s.asRead;
    }
};
// The login that stamps a save.
std::string login();
// The focus on `field` of the form, and false.
bool focusOn(UpdateForm& f, FieldId field);

// A field the state holds, shown through `picture` ("@d06B", "@t01B",
// "@n6"): `get` reaches its value in the state. Text the picture cannot read
// leaves the value as it was.
template <class S, class Get>
FormField heldPictured(int id, const char* label, const char* tip, Get get, const char* picture)
{
    FormField f{ui::heldField(id), q(label), q(tip)};
    const std::string pictureText = picture;
    f.held = HeldValue{[get, pictureText](UpdateForm& form) {
                           const auto& value = get(form.state<S>());
                           using V = std::decay_t<decltype(value)>;
                           if constexpr (std::is_same_v<V, Date> || std::is_same_v<V, Time>) {
                               if (value.isNull()) return QString();
                           }
                           if constexpr (std::is_integral_v<V>)
                               return q(trimmed(formatPicture(std::int64_t{value}, pictureText)));
                           else
                               return q(trimmed(formatPicture(value, pictureText)));
                       },
                       [get, pictureText](UpdateForm& form, const QString& text) {
                           auto& value = get(form.state<S>());
                           using V = std::decay_t<decltype(value)>;
                           const auto p = Picture::parse(pictureText);
                           const std::string shown = typed(text);
                           if constexpr (std::is_same_v<V, Date>) {
                               if (shown.empty()) value = Date();
                               else if (const auto d = p->deformatDate(shown)) value = *d;
                           } else if constexpr (std::is_same_v<V, Time>) {
                               if (shown.empty()) value = Time();
                               else if (const auto t = p->deformatTime(shown)) value = *t;
                           } else if constexpr (std::is_same_v<V, Decimal>) {
                               if (const auto n = p->deformatNumber(shown.empty() ? "0" : shown))
                                   value = n->rounded(value.places());
                           } else {
                               if (const auto n = p->deformatNumber(shown.empty() ? "0" : shown))
                                   value = static_cast<V>(n->rounded(0).units());
                           }
                       },
                       16};
    // Its entry as wide as the picture shows it.
    f.picture = picture;
    using Held = std::decay_t<decltype(std::declval<Get>()(std::declval<S&>()))>;
    if constexpr (std::is_integral_v<Held>)
        // A number beyond what the value holds is told, never stored cut short.
        f.held->holds = NumberRange{Decimal::fromInt(std::numeric_limits<Held>::min()),
                                    Decimal::fromInt(std::numeric_limits<Held>::max())};
    return f;
}

// A text the state holds, `length` characters.
template <class S, class Get>
FormField heldText(int id, const char* label, const char* tip, Get get, int length)
{
    FormField f{ui::heldField(id), q(label), q(tip)};
    f.held = HeldValue{[get](UpdateForm& form) { return q(get(form.state<S>())); },
                       [get, length](UpdateForm& form, const QString& text) {
                           get(form.state<S>()) = text.trimmed().left(length).toStdString();
                       },
                       length};
    // A long text has an entry of a readable width and scrolls within it.
    if (length > 60) f.picture = "@s60";
    return f;
}

// A value the state works out, shown only.
template <class S, class Shown>
FormField shownValue(int id, const char* label, Shown shown, const char* width = "@s20")
{
    FormField f{ui::heldField(id), q(label), QString()};
    f.displayOnly = true;
    f.picture = width;
    f.held = HeldValue{[shown](UpdateForm& form) { return shown(form.state<S>()); },
                       [](UpdateForm&, const QString&) {}, 30};
    return f;
}

// An option group (value, text) over a value the state holds.
template <class S, class Get>
FormField heldOptions(int id, const char* label, std::vector<std::pair<QString, QString>> options, Get get)
{
    int length = 1;
    for (const auto& [value, text] : options) length = std::max(length, static_cast<int>(value.size()));
    FormField f = heldText<S>(id, label, "", get, length);
    f.options = std::move(options);
    return f;
}

// A check box over a flag the state holds.
template <class S, class Get>
FormField heldCheck(int id, const char* label, const char* tip, Get get)
{
    FormField f{ui::heldField(id), q(label), q(tip)};
    f.checkBox = true;
    f.held = HeldValue{[get](UpdateForm& form) { return get(form.state<S>()) ? QStringLiteral("1") : QStringLiteral("0"); },
                       [get](UpdateForm& form, const QString& text) {
                           using V = std::decay_t<decltype(get(form.state<S>()))>;
                           get(form.state<S>()) = static_cast<V>(text.trimmed() == QStringLiteral("1"));
                       },
                       1};
    return f;
}

// A code the state holds as typed, looked up through `lookup` as it is left:
// a blank code is number 0, a code not on file opens the lookup (cancelled,
// the code is taken as none and the field keeps the focus). `take` runs the
// form's rule on the number; false refuses the field (the rule put the focus
// where it wants it).
template <class S>
struct CodeEntry {
    std::function<ui::LookupDefinition(S&)> lookup;
    std::function<ui::LookupContext(S&)> context = [](S&) { return ui::LookupContext{}; };
    std::function<std::string&(S&)> code;
    std::function<std::string(S&)> description;  // unset: none shown
    std::function<bool(UpdateForm&, DataContext&, S&, std::uint32_t number)> take;
    int length = 3;
    bool threeDigits = true;  // a numeric code is written with three digits
    bool blankLooksUp = false;  // a blank code opens the lookup too
    // Whether the lookup can offer anything now; false: it is not opened, and
    // `ready` told the user what is wanted first and put the focus there.
    std::function<bool(UpdateForm&, DataContext&, S&)> ready{};
};

namespace detail {

template <class S>
std::uint32_t numberOf(const ui::LookupDefinition& lookup, const void* found, std::string& code)
{
    code = typed(ui::fieldText(*lookup.table, found, lookup.codeField()));
    const SqlValue number = elementSqlValue(*lookup.table, found, lookup.number.index, 0);
    const auto* n = std::get_if<std::int64_t>(&number);
    return n ? static_cast<std::uint32_t>(*n) : 0;
}

}  // namespace detail

template <class S>
FormField heldCode(int id, const char* label, const char* tip, CodeEntry<S> entry)
{
    FormField f{ui::heldField(id), q(label), q(tip)};
    f.held = HeldValue{[code = entry.code](UpdateForm& form) { return q(code(form.state<S>())); },
                       [code = entry.code, length = entry.length](UpdateForm& form, const QString& text) {
                           code(form.state<S>()) = text.trimmed().left(length).toStdString();
                       },
                       entry.length};
    if (entry.description)
        f.describe = [describe = entry.description](UpdateForm& form, const QString&) -> std::optional<QString> {
            return q(describe(form.state<S>()));
        };
    const FieldId self = f.field;
    f.leave = [entry, self](UpdateForm& form) {
        // OK runs the form's checks of its own.
        if (form.completing() || form.request() == Request::View) return true;
        bool taken = true;
        // `ready` puts the focus where it asks for what is wanted first.
        bool askedFirst = false;
        withState<S>(form, [&](DataContext& ctx, S& s) {
            std::string& code = entry.code(s);
            code = std::string(trimmed(code));
            if (entry.threeDigits) code = ui::threeDigitCode(code);
            std::uint32_t number = 0;
            if (!code.empty() || entry.blankLooksUp) {
                if (entry.ready && !entry.ready(form, ctx, s)) {
                    taken = false;
                    askedFirst = true;
                    return;
                }
                const ui::LookupDefinition lookup = entry.lookup(s);
                const ui::LookupContext context = entry.context(s);
                vlk::RecordPtr found = code.empty() ? nullptr : ui::findCode(ctx, lookup, context, code);
                if (!found) found = ui::chooseRecord(ui::callFrom(ctx, &form, context), lookup, &form);
                if (!found) {
                    // Cancelled: the code is none, and the field keeps the focus.
                    code.clear();
                    entry.take(form, ctx, s, 0);
                    taken = false;
                    return;
                }
                number = detail::numberOf<S>(lookup, found.get(), code);
            }
            taken = entry.take(form, ctx, s, number);
        });
        if (!taken && !askedFirst && !form.completing()) {
            // A rule that moved the focus elsewhere keeps it there.
            if (QWidget* focused = QApplication::focusWidget(); !focused || focused == form.editor(self))
                form.focusField(self);
        }
        return taken;
    };
    f.lookupKey = [entry](UpdateForm& form) {
        if (form.request() == Request::View) return;
        withState<S>(form, [&](DataContext& ctx, S& s) {
            if (entry.ready && !entry.ready(form, ctx, s)) return;
            const ui::LookupDefinition lookup = entry.lookup(s);
            const ui::LookupContext context = entry.context(s);
            const vlk::RecordPtr chosen =
                ui::chooseRecord(ui::callFrom(ctx, &form, context), lookup, &form);
            if (!chosen) return;
            const std::uint32_t number = detail::numberOf<S>(lookup, chosen.get(), entry.code(s));
            entry.take(form, ctx, s, number);
        });
    };
    return f;
}

// Closes the form as its Cancel does, once the rule that asked has returned.
void cancelForm(UpdateForm& f);

// Where a rule's answer leaves the form: none passes; Cancel (for rules
// that have one) gives up the whole form; any other puts the focus on the
// field `focus` names for it, refusing.
template <class Field, class Focus>
bool settle(UpdateForm& f, Field result, Focus focus)
{
    if (result == Field::None) return true;
    if constexpr (requires { Field::Cancel; }) {
        if (result == Field::Cancel) {
            cancelForm(f);
            return false;
        }
    }
    f.focusField(focus(result));
    return false;
}

// A field's leave hook that runs `rule` (context, state, port -> the
// field's answer) on the state, as the field is left but not at OK.
template <class S, class Rule, class Focus>
std::function<bool(UpdateForm&)> onLeave(Rule rule, Focus focus)
{
    return [rule, focus](UpdateForm& f) {
        if (f.completing() || f.request() == Request::View) return true;
        using Field = decltype(rule(std::declval<DataContext&>(), std::declval<S&>(), std::declval<UserPort&>()));
        Field result = Field::None;
        withState<S>(f, [&](DataContext& ctx, S& s) { result = rule(ctx, s, ctx.errors().port()); });
        return settle(f, result, focus);
    };
}

// The ailment forms' health category ("AHAC" code) and activity (of that
// category), each with its rule on the number the entry found.
template <class S, class Take>
FormField categoryField(int id, Take take)
{
    return heldCode<S>(id, "Health Category .:", "",
                       CodeEntry<S>{[](S&) { return common::SelSystemCode(); },
                                    [](S&) { return common::systemCodesOf("AHAC", "000"); },
                                    [](S& s) -> std::string& { return s.category.code; },
                                    [](S& s) { return s.category.description; }, take});
}
template <class S, class Take>
FormField activityField(int id, Take take)
{
    CodeEntry<S> entry{[](S& s) { return common::SelHealthActivity(s.category.number); },
                       [](S& s) {
                           ui::LookupContext context;
                           context.category = s.category.code;
                           return context;
                       },
                       [](S& s) -> std::string& { return s.activityCode; },
                       [](S& s) { return s.activityDescription; }, take, 6, false};
    // Without a category there is no activity to offer: the category is asked for first.
    entry.ready = [take](UpdateForm& f, DataContext& ctx, S& s) {
        if (s.category.number != 0) return true;
        tellRequired(ctx.errors().port(), "Health Category");
        take(f, ctx, s, 0);
        return false;
    };
    return heldCode<S>(id, "Activity Code .:", "", std::move(entry));
}
// An examination's status entry: a user code of the status's category, in
// the examination `exam` reaches in the state.
template <class S, class Exam>
FormField examStatusField(int id, Status status, const char* label, const char* group, Exam exam)
{
    FormField f = heldCode<S>(
        id, label, "",
        CodeEntry<S>{[](S&) { return common::SelUserCode(); },
                     [status](S&) {
                         ui::LookupContext context;
                         context.category = std::string(statusCategory(status));
                         return context;
                     },
                     [status, exam](S& s) -> std::string& { return exam(s).status(status).code; },
                     [status, exam](S& s) { return exam(s).status(status).description; },
                     [status, exam](UpdateForm&, DataContext& ctx, S& s, std::uint32_t n) {
                         acceptStatus(ctx, exam(s), status, static_cast<std::uint16_t>(n));
                         return true;
                     }});
    f.group = q(group);
    return f;
}
// The right or left ovary's three statuses in their box, from `id` on.
template <class S, class Exam>
std::vector<FormField> ovaryStatuses(int id, bool right, Exam exam)
{
    const char* group = right ? "Right Ovary Substance Information" : "Left Ovary Substance Information";
    std::vector<FormField> fields{
            examStatusField<S>(id, right ? Status::RightCorpusLuteum : Status::LeftCorpusLuteum,
                               "Corpus Luteam Sts .:", group, exam),
            examStatusField<S>(id + 1, right ? Status::RightFollicle : Status::LeftFollicle, "Follicle Status .:",
                               group, exam),
            examStatusField<S>(id + 2, right ? Status::RightOvary : Status::LeftOvary, "Ovary Status .:", group,
                               exam)};
    // The left ovary's box stands beside the right one's.
    fields.front().groupBeside = !right;
    return fields;
}
// The post-partum re-check box: ticked, the flock and breed's intervals are
// offered while `offered` says so (before OK was pressed); cleared, no days.
template <class S, class Exam, class Offered>
FormField recheckField(int id, const char* tip, Exam exam, Offered offered)
{
    FormField f = heldCheck<S>(id, "Post Partum Re-Check .:", tip, [exam](S& s) -> bool& { return exam(s).recheck; });
    f.leave = [exam, offered](UpdateForm& form) {
        if (form.completing() || form.request() == Request::View) return true;
        withState<S>(form, [&](DataContext& ctx, S& s) {
            UterusExam& e = exam(s);
            std::uint8_t days = e.recheckDays;
            if (e.recheck && offered(s))
                days = static_cast<std::uint8_t>(common::SelPPERecheckDays(ctx, ctx.errors().port(),
                                                                           s.animal.HRDNUMB, s.animal.BRDCODE, &form));
            acceptRecheck(e, e.recheck, days);
        });
        return true;
    };
    return f;
}
template <class S, class Exam>
FormField recheckDaysField(int id, Exam exam)
{
    return shownValue<S>(
        id, "Days to Post Partum Recheck .:",
        [exam](S& s) { return exam(s).recheckDays == 0 ? QString() : QString::number(exam(s).recheckDays); }, "@n3");
}

// A hoof-care diagnosis code ("HCDC"): its code and description in the
// state, and the form's rule on the number found.
template <class S, class Diagnosis, class Take>
FormField diagnosisField(int id, const char* label, Diagnosis diagnosis, Take take, bool described)
{
    CodeEntry<S> entry{[](S&) { return common::SelSystemCode(); },
                       [](S&) { return common::systemCodesOf("HCDC", "000"); },
                       [diagnosis](S& s) -> std::string& { return diagnosis(s).code; },
                       {},
                       take};
    if (described) entry.description = [diagnosis](S& s) { return diagnosis(s).description; };
    return heldCode<S>(id, label, "", std::move(entry));
}
// A severity of a hoof-care diagnosis, chosen from its list.
template <class S, class Severity>
FormField severityField(int id, const char* label, Severity severity)
{
    FormField f = heldText<S>(id, label, "", severity, 1);
    f.dropList = true;
    for (const char* code : {"N", "1", "2", "3", "O"}) f.choices.emplace_back(q(code), q(code));
    f.sameRow = true;
    return f;
}
// The thirteen claw zones as boxes, five to a row (0 to 4, 5 to 9, 10 to
// 12), so that the hoof-care form's four feet fit side by side on a laptop's
// screen; each a flag the state holds (`zone(s, n)` reaches zone n's).
template <class S, class Zone>
std::vector<FormField> zoneFields(int id, Zone zone)
{
    std::vector<FormField> fields;
    for (int n = 0; n <= 12; ++n) {
        FormField f = heldCheck<S>(id + n, n == 0 ? "Claw Zones .:" : "", "Claw Zone",
                                   [zone, n](S& s) -> std::uint8_t& { return zone(s, n); });
        f.boxText = QString::number(n);
        f.sameRow = n % 5 != 0;
        fields.push_back(std::move(f));
    }
    return fields;
}

// The ailment's follow-up type.
std::vector<std::pair<QString, QString>> followUpTypes();

// "Last Modified by: Name .:", "on Date .:" and "at Time:" below the tabs.
std::vector<FormField> auditFields(FieldId user, FieldId date, FieldId time);
// The same from values the state holds.
template <class S, class User, class Day, class Clock>
std::vector<FormField> heldAudit(int id, User user, Day date, Clock time)
{
    std::vector<FormField> fields{
        shownValue<S>(id, "Last Modified by: Name .:", [user](S& s) { return q(user(s)); }, "@s12"),
        shownValue<S>(
            id + 1, "on Date .:",
            [date](S& s) { return date(s).isNull() ? QString() : q(formatPicture(date(s), "@d06")); }, "@d06"),
        shownValue<S>(
            id + 2, "at Time:",
            [time](S& s) { return time(s).isNull() ? QString() : q(formatPicture(time(s), "@t01")); }, "@t01")};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i].belowSheet = true;
        fields[i].sameRow = i > 0;
    }
    return fields;
}


}  // namespace vlk::health
