// UpdHistoricalStats: one history transaction of an animal on the kit's
// update form. Its rules are the area's (animals/historytransaction.h): the
// form keeps a HistoryForm, hands it each field the user leaves, shows the
// reasons it keeps on the "Culling" tab, and lets it check and save at OK,
// where the transaction, its reasons and what it changes in the animal are
// written together.
#include "animals/historytransaction.h"

#include <QPushButton>
#include <QTabWidget>

#include <memory>

#include "animals/masterrecordcodes.h"
#include "animals/ui/historyforms.h"
#include "animals/ui/masterrecordlookups.h"
#include "common/animal/animalstepping.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/globals.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/checkedwrite.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::animals {

using namespace vlk::dict;
using ui::FormField;
using ui::UpdateForm;

namespace {

// Three fields with no column of the ADHIS record behind them: their text goes through HeldValue
// to HistoryState. The numbers must stay distinct, because looks and focusField tell fields apart
// by id.
constexpr FieldId kActive = ui::heldField(0);
constexpr FieldId kCancellationCode = ui::heldField(1);
constexpr FieldId kLactationLength = ui::heldField(2);

// One instance is shared by the callbacks of the form definition through the shared_ptr they
// capture, so a change made by one callback is seen by the next. UpdHistoricalStats fills it
// before the window is built.
struct HistoryState {
    HistoryForm form;
    // The code as the user typed it, kept apart from form.CANCODE until the leave rule has judged
    // it. Loading or reopening a transaction sets both to the same text.
    QString typedCode;
    WindowRights rights;   // the form's own: its reason buttons and the rejected notification's
    std::filesystem::path settings;
};
using SharedHistoryState = std::shared_ptr<HistoryState>;

ADHIS::Record& historyBuffer(UpdateForm& f)
{
    // The record comes untyped from the kit. The cast holds because the form is defined on
    // historyMember, and each callback that goes through here relies on that.
    return *static_cast<ADHIS::Record*>(f.record());
}

// Runs `rule` on the form's HistoryForm with what the fields hold now, and
// shows what it left.
template <class Rule>
void withHistory(UpdateForm& f, HistoryState& s, Rule&& rule)
{
    // The fields edit the window's buffer while the rules work on form.rec, so the two are brought
    // together around each rule. Copying in first keeps what was just typed; copying back
    // afterwards shows what the rule changed. A rule called without this wrapper would judge old
    // values.
    f.apply([&](DataContext& ctx, void* record) {
        auto& buffer = *static_cast<ADHIS::Record*>(record);
        s.form.rec = buffer;
        rule(ctx, s.form);
        buffer = s.form.rec;
    });
}

void focus(UpdateForm& f, HistoryControl control)
{
    switch (control) {
    case HistoryControl::CancellationCode: f.focusField(kCancellationCode); break;
    case HistoryControl::TransactionDate: f.focusField(ADHIS::TRNDATE); break;
    case HistoryControl::ReasonInsert:
        // The button may not be there, and then the focus stays where it is. Otherwise the tab
        // page that contains the button is brought to the front before the button takes the focus,
        // since it may lie on a page that is not showing.
        if (QPushButton* insert = f.heldListButton(0, Request::Insert)) {
            for (int i = 0; i < f.tabs()->count(); ++i)
                if (f.tabs()->widget(i)->isAncestorOf(insert)) f.tabs()->setCurrentIndex(i);
            insert->setFocus();
        }
        break;
    case HistoryControl::None: break;
    }
}

FieldOutcome lookUpCancellationCode(UpdateForm& f, HistoryState& s)
{
    MasterLookupWindows lookups(f.context(), &f);
    // The window runs before withHistory copies the buffer, so the rule starts from the fields as
    // they are once the user has chosen. Closing the window without a choice reaches the rule as
    // nullopt, and the rule decides what that means.
    const auto chosen = lookups.choose(Lookup::SelSystemCode, LookupFilter{"CANC", "000"});
    FieldOutcome out;
    withHistory(f, s, [&](DataContext& ctx, HistoryForm& form) {
        out = chooseCancellationCode(ctx, form,
                                     chosen ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(chosen->number))
                                            : std::nullopt,
                                     ctx.errors().port());
    });
    return out;
}

// Turns a rule's outcome into the answer a leave callback gives: true lets the user go on, false
// holds them back after the focus has moved to the control the rule named. With
// HistoryControl::None the focus is not moved.
bool settleHistory(UpdateForm& f, const FieldOutcome& out)
{
    if (out.result == FieldResult::Accepted) return true;
    focus(f, out.focus);
    return false;
}

FormField onHeader(FormField f)
{
    f.tab = QStringLiteral("Header");
    return f;
}

FormField belowSheet(FormField f)
{
    f.belowSheet = true;
    return f;
}

std::vector<FormField> historyFields(const SharedHistoryState& state)
{
    FormField active = onHeader({kActive, QStringLiteral("Current Active Status .:"), QString()});
    active.displayOnly = true;
    // The value is read from the state each time the field is drawn, so a code rule that changes
    // the status shows up without further work. The setter is empty because the field is display
    // only.
    active.held = ui::HeldValue{[state](UpdateForm&) { return ui::fromUtf8(state->form.ACTIVESTATUS); },
                                [](UpdateForm&, const QString&) {}, 3};
    active.describe = [state](UpdateForm&, const QString&) -> std::optional<QString> {
        return ui::fromUtf8(state->form.ACTIVEDESC);
    };

    FormField code = onHeader({kCancellationCode, QStringLiteral("Cancellation Code .:"), QString()});
    // Reading and writing use different places: the field shows the accepted CANCODE, while typing
    // goes to typedCode, trimmed. A code therefore changes nothing in the transaction until leave
    // hands it to acceptCancellationCode.
    code.held = ui::HeldValue{[state](UpdateForm&) { return ui::fromUtf8(state->form.CANCODE); },
                              [state](UpdateForm&, const QString& text) { state->typedCode = text.trimmed(); }, 3};
    code.describe = [state](UpdateForm&, const QString&) -> std::optional<QString> {
        return ui::fromUtf8(state->form.CANDESC);
    };
    code.leave = [state](UpdateForm& f) {
        // A locked code passes at once. At OK a typed code equal to CANCODE passes too, so its
        // rule does not run twice; on an ordinary leave the rule runs even for an unchanged code.
        HistoryState& s = *state;
        // OK takes the field once more; a code already taken stands.
        if (s.form.codeLocked || (f.completing() && s.typedCode == ui::fromUtf8(s.form.CANCODE))) return true;
        FieldOutcome out;
        withHistory(f, s, [&](DataContext& ctx, HistoryForm& form) {
            out = acceptCancellationCode(ctx, form, s.typedCode.toStdString(), ctx.errors().port());
        });
        // The rule can answer that a lookup is needed. The outcome of the lookup then replaces the
        // rule's own, so settleHistory judges the choice and not the request for it.
        if (out.result == FieldResult::OpenLookup) out = lookUpCancellationCode(f, s);
        return settleHistory(f, out);
    };
    code.lookupKey = [state](UpdateForm& f) {
        // The result is dropped because no field is being left here; the call still matters for
        // moving the focus after a refused choice. A locked code opens no lookup.
        if (!state->form.codeLocked) settleHistory(f, lookUpCancellationCode(f, *state));
    };

    FormField date = onHeader(ui::historyField(ADHIS::TRNDATE, QStringLiteral("Transaction Date .:"), QString()));
    date.picture = "@d06B";
    date.leave = [state](UpdateForm& f) {
        HistoryState& s = *state;
        // The date shares the code's lock: once codeLocked is set neither field is judged on
        // leaving, and looks locks both.
        if (s.form.codeLocked) return true;
        FieldOutcome out;
        withHistory(f, s, [&](DataContext& ctx, HistoryForm& form) {
            // Today is taken when the field is left and not when the form opens, so a form kept
            // open past midnight is judged by the new day.
            out = acceptTransactionDate(ctx, form, Date::today(), ctx.errors().port());
        });
        return settleHistory(f, out);
    };

    // Shown only for a lactating ewe that leaves the flock; nothing keeps it.
    FormField length = onHeader({kLactationLength, QStringLiteral("Lactation Length .:"), QString()});
    length.held = ui::HeldValue{[state](UpdateForm&) { return QString::number(state->form.LACTLENGTH); },
                                [state](UpdateForm&, const QString& text) {
                                    // Text that is not a whole number becomes 0, as toInt returns
                                    // 0 on failure: "120" gives 120, an empty field gives 0.
                                    state->form.LACTLENGTH = text.trimmed().toInt();
                                },
                                6, true};

    FormField type =
        belowSheet(ui::historyField(ADHIS::CNOTTYPE, QStringLiteral("Cancellation Notification Type "), QString()));
    // The first text of each pair is the value, the second the label; the ampersand marks the
    // label's shortcut letter.
    type.options = {{QStringLiteral("P"), QStringLiteral(" &Printed Document")},
                    {QStringLiteral("E"), QStringLiteral(" &Electronic Medium")},
                    {QStringLiteral("N"), QStringLiteral(" &None")}};
    type.optionsAcross = true;
    type.leave = [state](UpdateForm& f) {
        // The rule returns no outcome, so leaving this field is never refused. It still runs
        // through withHistory, which puts any change it makes to the record back into the window.
        withHistory(f, *state, [](DataContext&, HistoryForm& form) { acceptNotificationType(form); });
        return true;
    };

    FormField status =
        belowSheet(ui::historyField(ADHIS::CNOTFLAG, QStringLiteral("Cancellation Notification Status"), QString()));
    // The order counts: looks pairs each option with form.stateRadios by position, so U answers to
    // entry 0 and R to entry 3. Moving an option without its radio state would lock the wrong
    // choice.
    status.options = {{QStringLiteral("U"), QStringLiteral("Unresolved")},
                      {QStringLiteral("T"), QStringLiteral("Printed/Transmitted")},
                      {QStringLiteral("A"), QStringLiteral("Accepted")},
                      {QStringLiteral("R"), QStringLiteral("Rejected")}};
    status.optionsAcross = true;
    status.button = ui::FieldButton{QStringLiteral("Mark Rejected Notification as Accepted"), QString(),
                                    [state](UpdateForm& f) {
                                        // The flag carries the rule's answer out of withHistory,
                                        // so that accept is called after the changed record is
                                        // back in the window's buffer. Called inside the rule, OK
                                        // would take the buffer without the change.
                                        bool accepted = false;
                                        withHistory(f, *state, [&](DataContext& ctx, HistoryForm& form) {
                                            accepted = markRejectedAccepted(form, std::string(clip(GBL.CURRENTLOGIN)),
                                                                            ctx.errors().port());
                                        });
                                        // OK is pressed on the user's behalf.
                                        if (accepted) f.accept();
                                    }};
    FormField sent = belowSheet(ui::historyField(ADHIS::CNOTDATE, QString(), QString()));
    sent.picture = "@d06B";
    sent.displayOnly = true;
    sent.sameRow = true;

    FormField user = belowSheet(ui::historyField(ADHIS::USERNAME, QStringLiteral("Last Modified by: Name .:"), QString()));
    user.displayOnly = true;
    FormField day = belowSheet(ui::historyField(ADHIS::USERDATE, QStringLiteral("on Date .:"), QString()));
    day.picture = "@d06B";
    day.displayOnly = true;
    day.sameRow = true;
    FormField time = belowSheet(ui::historyField(ADHIS::USERTIME, QStringLiteral("at Time:"), QString()));
    time.picture = "@t01B";
    time.displayOnly = true;
    time.sameRow = true;
    return {active, code, date, length, type, status, sent, user, day, time};
}

ui::HeldList reasonList(const SharedHistoryState& state)
{
    ui::HeldList list;
    list.tab = QStringLiteral("Culling");
    list.format = "[20L(2)|FM~Code~C(1)@s3@100L(2)|FM~Description~C(0)@s68@]|FM~Mortality or Culling Reason~"
                  "[20L(2)|FM~Code~C(0)@s3@272L(2)|FM~Description~L(40)@s68@]|FM~User Mortality Reason~L(31)";
    // Builds one row for each reason in form.reasons, in the same order, because a row's number is
    // used as the index into that list by run and remarks. A reason whose code is not found keeps
    // empty cells; skipping it would shift the rows after it onto the wrong reasons.
    list.rows = [state](UpdateForm& f) {
        std::vector<ui::ListRow> rows;
        for (const ADCUL::Record& r : state->form.reasons) {
            ui::ListRow row{{QString(), QString(), QString(), QString()}};
            if (const auto code = codeByNumber(f.context(), CodeTable::System, r.CULLREASON)) {
                row.cells[0] = ui::fromUtf8(code->code);
                row.cells[1] = ui::fromUtf8(code->description);
            }
            if (const auto reason = codeByNumber(f.context(), CodeTable::User, r.MORTREASON)) {
                row.cells[2] = ui::fromUtf8(reason->code);
                row.cells[3] = ui::fromUtf8(reason->description);
            }
            rows.push_back(std::move(row));
        }
        return rows;
    };
    list.run = [state](UpdateForm& f, Request request, int row) {
        // A negative row becomes 0 before the cast, since -1 as size_t would be a huge index. For
        // an insert the index has no meaning.
        UpdCancellationReason(f.context(), state->form, request, row < 0 ? 0 : static_cast<std::size_t>(row),
                              state->settings, &f);
    };
    list.insertEntry = std::string(ReasonInsertEntry);
    list.editEntry = std::string(ReasonEditEntry);
    list.deleteEntry = std::string(ReasonDeleteEntry);
    list.levelTest = true;
    list.remarks = [state](UpdateForm&, int row) {
        // The row must be a valid index into the reasons: at() throws std::out_of_range for any
        // other, a negative one included.
        return ui::fromUtf8(std::string(clip(state->form.reasons.at(static_cast<std::size_t>(row)).Remarks)));
    };
    list.remarksLabel = QStringLiteral("Remarks .:");
    // The list is declared on the "Culling" tab, but the title follows the kind of reasons the
    // transaction now takes, so it can change while the form is open.
    list.title = [state](UpdateForm&) -> std::optional<QString> {
        switch (state->form.tab) {
        case ReasonsTab::Mortality: return QStringLiteral("Mortality");
        case ReasonsTab::Culling: return QStringLiteral("Culling");
        case ReasonsTab::Hidden: break;
        }
        return std::nullopt;
    };
    return list;
}

// Wires the HistoryForm to the kit. prime and read copy form.rec to the window, take copies the
// window to form.rec, and reopen replaces the whole form. A new callback must copy in the right
// direction or it overwrites what the user typed.
ui::FormDefinition historyForm(const SharedHistoryState& state, const ui::RightsSetUp& setUpRights)
{
    ui::FormDefinition def;
    def.setUpRights = setUpRights;
    def.member = historyMember();
    def.formRights = historyFormRights();
    def.fields = historyFields(state);
    def.memos = {ui::remarksMemo(ADHIS::Remarks, QString(), true, QStringLiteral("Header"))};
    def.heldLists = {reasonList(state)};
    def.caption = [state](UpdateForm&) {
        return ui::fromUtf8(common::animalCaption(
            state->form.inserting() ? "Add a Historical Record for: " : "Edit Historical Record for: ",
            state->form.animal));
    };
    def.prime = [state](ui::FormAccess& f) { *static_cast<ADHIS::Record*>(f.record()) = state->form.rec; };
    def.read = [state](UpdateForm& f) { historyBuffer(f) = state->form.rec; };
    // Another user's save refused OK: the transaction as stored now, its reasons with it.
    def.reopen = [state](UpdateForm& f) {
        HistoryState& s = *state;
        // Opened as a Change whatever the first request was, by the animal and transaction number
        // the form holds.
        if (auto again = openHistory(f.context(), Request::Change, s.form.animal.ANIMNUMB, s.form.rec.HISNUMB,
                                     f.context().errors().port())) {
            // The whole form is replaced, so reasons edited but not saved go with it. typedCode
            // must follow, or the next leave would judge the old text against the new transaction.
            s.form = std::move(*again);
            s.typedCode = ui::fromUtf8(s.form.CANCODE);
        } else {
            // With no form to take over, the window's buffer becomes both the record and its
            // asRead copy, so the two start out equal.
            s.form.rec = s.form.asRead = historyBuffer(f);
        }
        historyBuffer(f) = s.form.rec;
    };
    def.looks = [state](UpdateForm& f, const FormField& field) {
        const HistoryForm& form = state->form;
        ui::FieldLook look;
        const int id = field.field.index;
        if (id == kCancellationCode.index || id == ADHIS::TRNDATE.index) look.locked = form.codeLocked;
        if (id == kLactationLength.index) look.hidden = !form.lactationLengthShown;
        if (id == ADHIS::CNOTFLAG.index) {
            // An option whose radio state is false is locked by its stored letter. This relies on
            // stateRadios having an entry for each option.
            for (std::size_t i = 0; i < field.options.size(); ++i)
                if (!form.stateRadios[i]) look.lockedOptions.push_back(field.options[i].first);
            // Three conditions must hold together: a stored transaction is being changed, the
            // form's rules offer the button, and the user has the right to it. During an insert it
            // is not offered, whatever the rights.
            look.button = f.request() == Request::Change && form.rejectedButton &&
                          f.formRights().allowed(RejectedAcceptedEntry);
        }
        return look;
    };
    // OK's checks, run by the kit before the save and again inside its scope.
    ui::CheckedWrite<FieldOutcome> w;
    // Must come before the check and the save, as both work on form.rec and not on the window's
    // buffer.
    w.take = [state](UpdateForm& f) { state->form.rec = historyBuffer(f); };
    w.check = [state](UpdateForm& f) {
        DataContext& ctx = f.context();
        return historyOkChecks(ctx, state->form, ctx.errors().port());
    };
    w.passed = [](const FieldOutcome& checked) { return checked.result == FieldResult::Accepted; };
    w.refused = [](UpdateForm& f, const FieldOutcome& checked) {
        // The window is redrawn first and the focus moved last, so the cursor ends on the control
        // the failed check named.
        f.refresh();
        focus(f, checked.focus);
    };
    // A refused write leaves the form as typed (another user's save: reopen shows it).
    w.save = [state](UpdateForm& f) {
        // The login is held at a fixed width, so its padding is clipped before it is handed on.
        return saveHistory(f.context(), state->form, std::string(clip(GBL.CURRENTLOGIN)));
    };
    // Gives the kit a reference to okPressed itself, not a copy, so that it can put the flag back
    // in the form.
    w.keep = ui::keptAtOk<bool>([state](UpdateForm&) -> bool& { return state->form.okPressed; });
    ui::setCheckedWrite(def, std::move(w));
    return def;
}

}  // namespace

Response UpdHistoricalStats(DataContext& ctx, AccessControl* access, Request request, std::uint32_t animal,
                            std::int64_t rowid, const std::filesystem::path& settings, QWidget* parent,
                            const ui::RightsSetUp& setUpRights)
{
    // Stays 0 for an insert. For a change or delete the rowid is turned into the transaction's own
    // number, which openHistory and deleteHistory work with; a row that can no longer be fetched
    // ends the call as cancelled.
    std::uint32_t number = 0;
    if (request != Request::Insert) {
        auto stored = ctx.access<ADHIS01A>();
        if (stored->fetchRowid(rowid) != 0) return Response::Cancelled;
        number = stored.rec().HISNUMB;
    }
    // Leaves before any window or state is made. This path dereferences `access`, so a delete
    // needs a non-null one.
    if (request == Request::Delete) return deleteHistory(ctx, *access, number);
    auto state = std::make_shared<HistoryState>(HistoryState{{}, {}, WindowRights(access, historyFormRights()), settings});
    // The right to open the form is tested before the transaction is loaded, so a refused user
    // gets no further than this.
    if (!openAllowed(ctx, state->rights)) return Response::Cancelled;
    auto form = openHistory(ctx, request, animal, number, ctx.errors().port());
    if (!form) return Response::Cancelled;
    // The state must be complete before the window is built, because prime copies form.rec into
    // the window and the fields read their held values from here.
    state->form = std::move(*form);
    state->typedCode = ui::fromUtf8(state->form.CANCODE);
    UpdateForm window(ctx, historyForm(state, setUpRights), request, rowid, access, settings, parent);
    window.runModal();
    window.procedure().passHaltOn();
    return window.response();
}

}  // namespace vlk::animals
