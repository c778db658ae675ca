// BatchUpdateNotificationTransactions: the transmitted notifications of one
// flock and breed in the window's own rows, the registry's answer typed on
// each row (with an accepted lamb's registration number and section) or
// given a whole kind at once, and posted in one pass.
#include <QHBoxLayout>
#include <QPushButton>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/frame/batchframework.h"
#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "exchange/notificationexport.h"
#include "exchange/resultcapture.h"
#include "exchange/ui/exchangewindows.h"
#include "common/ui/flockbreedentries.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/icons.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/singlerecordform.h"

namespace vlk::exchange {

using namespace vlk::dict;

namespace {

// The breed the rows were compiled for, and whether answers wait unposted.
struct CaptureWindow {
    // Set by compile and read by post and the section check, in place of the breed in the header,
    // which the user may have changed since the rows were compiled. Empty until the first compile.
    std::string breed;
    // Raised when a row is written or a kind is marked, lowered by compile and by a finished post.
    bool unposted = false;
};
using State = std::shared_ptr<CaptureWindow>;

UserPort& portOf(DataContext& ctx)
{
    return ctx.errors().port();
}

// The row count is read after the refresh, so the highlight goes to the first of the new rows, or
// to -1 when the list is empty.
void refreshList(ui::MaintenanceBrowse& w)
{
    w.browse().refresh();
    w.browse().setCurrentRow(w.model().rowCount() > 0 ? 0 : -1);
}

// Declared ahead because the offer below posts, and compile, which makes that offer, stands before
// the definition.
void post(ui::MaintenanceBrowse& w, const State& state);

// Answers typed or marked and not yet posted would go with the rows: the
// user is offered to post them first, as when the window closes.
void offerUnposted(ui::MaintenanceBrowse& w, const State& state)
{
    // Answering No leaves the flag and the rows as they are and lets the caller go on; there is no
    // way here to call off the compile or the closing.
    if (state->unposted
        && portOf(w.context()).message("There might be Results that was not Posted...\r\r    To post the results "
                                       "answer \"Yes\"...\r       Otherwise it would be lost!",
                                       "Question", Icon::Question, Button::Yes | Button::No, Button::Yes)
               == Button::Yes)
        post(w, state);
}

void compile(ui::MaintenanceBrowse& w, const State& state)
{
    // When the flock or breed doesn't hold, the present rows, the kept breed and the unposted flag
    // stay untouched.
    if (!common::flockAndBreedHold(w, {})) return;
    // Must come before the breed is replaced, since post uses the kept one. With answers waiting
    // for breed 01 and 02 now in the header, a Yes still posts them under 01.
    offerUnposted(w, state);
    state->breed = common::enteredBreed(w);
    state->unposted = false;
    {
        // The inner block ends the wait cursor before the message below can come up.
        const ui::WaitCursor wait;
        // The flock is dereferenced without a test of its own; the check at the top of the
        // function has to come first.
        compileNotificationResults(w.context(), *common::enteredFlock(w), state->breed);
    }
    refreshList(w);
    // An empty result sends the user back to the flock entry to choose again; otherwise the focus
    // goes to the rows, ready for answers.
    if (w.model().rowCount() == 0) {
        portOf(w.context()).message(kNoTransmittedNotifications, "Warning", Icon::Exclamation, Button::Ok);
        w.headerEntry(common::kFlockEntry)->setFocus();
        return;
    }
    w.browse().table()->setFocus();
}

void post(ui::MaintenanceBrowse& w, const State& state)
{
    // Asked here as well as on the button, because post is also reached from the offer made on
    // compiling and on closing, where no button stands in the way.
    if (!w.mainList().rights().require(w.context().errors().port(), "PostBtn")) return;
    // An empty breed means nothing has been compiled yet. The access control is a pointer and is
    // dereferenced below, so without one nothing is posted.
    if (state->breed.empty() || !w.accessControl()) return;
    {
        const ui::WaitCursor wait;
        postNotificationResults(w.context(), *w.accessControl(), state->breed);
    }
    // Lowered once the pass is over, even if single rows were refused; those are told apart by the
    // red mark in the Pst column and the Rejections memo.
    state->unposted = false;
    w.browse().refresh();
}

// Kept in one static list because the window's format and its queue are both made from it and have
// to agree column for column.
const std::vector<ui::HeadedColumn>& columns()
{
    static const std::vector<ui::HeadedColumn> list = {
        {"Transaction", "Code", WRK2::PRODGROUP, 4, "s3"},
        {"Transaction", "Typ", WRK2::BNOTTYPE, 3, "s1"},
        {"Transaction", "Sts", WRK2::BNOTFLAG, 3, "s1"},
        {"Animal", "Identity", WRK2::IDENNUMB, 14, "s14"},
        {"Surrogate", "Dam Identity", WRK2::SDAMIDENNUMB, 14, "s14"},
        {"Biological", "Dam Identity", WRK2::BDAMIDENNUMB, 14, "s14"},
        {"Sire", "Identity", WRK2::SIREIDENNUMB, 14, "s14"},
        {"", "Lamb Date", WRK2::BRTDATE, 10, "d06B"},
        {"Req", "Reg", WRK2::SYSCODE01, 3, "s3"},
        {"", "ARU", WRK2::ACCEPTED, 3, "s1"},
        {"Registration", "Number", WRK2::REGNUMB, 15, "s15"},
        {"", "Sec", WRK2::SYSCODE02, 3, "s3"},
        {"", "Pst", WRK2::POSTED, 3, "n1"},
        {"Animals", "Name", WRK2::NAME, 30, "s65"},
        {"Flk", "Numb", WRK2::FLKNUMB, 5, "n_5"},
        {"SA", "Brd", WRK2::BRDCODE, 3, "s3"},
    };
    return list;
}

// The first order has no locator; the other two let the user find a row by typing an identity
// number, each on the field its key sorts by.
std::vector<ui::BrowseOrder> listOrders()
{
    ui::BrowseOrder identity{QStringLiteral("Animal Identity"), WRK2::IDENNUMBK, ui::LocatorKind::Entry,
                             WRK2::IDENNUMB.index, {}, QStringLiteral("Find by Identity Number .:")};
    ui::BrowseOrder dam{QStringLiteral("Biological Dam"), WRK2::BDAMIDENNUMBK, ui::LocatorKind::Entry,
                        WRK2::BDAMIDENNUMB.index, {}, QStringLiteral("Find by Biological Dam Identity Number .:")};
    return {ui::BrowseOrder{QStringLiteral("Transaction Code"), WRK2::STRSORTK, ui::LocatorKind::None}, identity, dam};
}

// A copy of the form's record with the answer as it now stands on the screen, so the cell checks
// can judge an answer not yet written. Only ACCEPTED is taken over; a number or section being
// typed reaches its check as separate text.
WRK2::Record typedRow(ui::FormAccess& form)
{
    WRK2::Record row = *static_cast<const WRK2::Record*>(form.record());
    row.ACCEPTED = form.text(WRK2::ACCEPTED).trimmed().toUpper().toStdString();
    return row;
}

ui::FormField answerCell()
{
    ui::FormField answer{WRK2::ACCEPTED, QStringLiteral("ARU"), QStringLiteral("A (Accepted), R (Rejected) or U")};
    // The checks of all three cells speak the same way: nullopt lets the entry through, any string
    // holds it back, even an empty one, which carries no message.
    answer.check = [](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        if (const auto refused = answerRefusal(text.trimmed().toUpper().toStdString())) return refused;
        // Put back in capitals before typedRow reads the cell; typing " a " leaves "A".
        form.setText(WRK2::ACCEPTED, text.trimmed().toUpper());
        // An answer that takes no registration clears the number and section, so that values typed
        // under an earlier answer aren't left on the row.
        if (!takesRegistration(typedRow(form))) {
            form.setText(WRK2::REGNUMB, {});
            form.setText(WRK2::SYSCODE02, {});
        }
        return std::nullopt;
    };
    return answer;
}

ui::FormField registrationCell()
{
    ui::FormField number{WRK2::REGNUMB, QStringLiteral("Number"), QStringLiteral("The Registration Number")};
    number.check = [](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        const WRK2::Record row = typedRow(form);
        // A number typed where none belongs is wiped and let through, not refused, so the user can
        // move on.
        if (!takesRegistration(row)) {
            form.setText(WRK2::REGNUMB, {});
            return std::nullopt;
        }
        // A blank number is held back only when SYSCODE01 is "001"; under any other code the cell
        // may stay empty.
        if (text.trimmed().isEmpty())
            return clip(row.SYSCODE01) == "001" ? std::optional<std::string>(std::string()) : std::nullopt;
        const RegistrationCheck check = checkRegistrationNumber(form.context(), row, text.toStdString());
        // The question comes before the refusal, and a check may bring both: No holds the cell
        // back without further text, while Yes goes on to the refusal test.
        if (!check.question.empty()
            && portOf(form.context()).message(check.question, "Warning", Icon::Exclamation, Button::Yes | Button::No,
                                              Button::No)
                   != Button::Yes)
            return std::string();
        if (!check.refusal.empty()) return check.refusal;
        return std::nullopt;
    };
    return number;
}

ui::FormField sectionCell(const State& state)
{
    ui::FormField section{WRK2::SYSCODE02, QStringLiteral("Sec"), QStringLiteral("The Herd-book Section")};
    // The state is captured so that the breed is read at the time of the check; the window is
    // defined before any breed is compiled.
    section.check = [state](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        const WRK2::Record row = typedRow(form);
        if (!takesRegistration(row)) {
            form.setText(WRK2::SYSCODE02, {});
            return std::nullopt;
        }
        // Unlike the number, a blank section is held back on every row that takes a registration.
        if (text.trimmed().isEmpty()) return std::string();
        SectionCheck check = checkSection(form.context(), row, state->breed, text.toStdString());
        // An unknown code opens the list of the breed's section codes. The one chosen goes through
        // the same check again, so picking from the list doesn't get round a refusal; leaving it
        // without a choice holds the cell back.
        if (!check.known) {
            const auto chosen = ui::choose<GDATA02A>(ui::LookupCall{form.context(), common::systemCodesOf("SECC", state->breed), {}},
                                                     common::SelSystemCode());
            if (!chosen) return std::string();
            check = checkSection(form.context(), row, state->breed, clip(chosen->SYSCODE));
        }
        if (!check.refusal.empty()) {
            form.setText(WRK2::SYSCODE02, {});
            return check.refusal;
        }
        // The checked code replaces the typed text, which matters when the section was picked from
        // the list.
        form.setText(WRK2::SYSCODE02, QString::fromStdString(check.code));
        return std::nullopt;
    };
    return section;
}

// The rows are answered in the list itself; nothing is added or removed.
void answeredInPlace(ui::BrowseMember& def, const State& state)
{
    def.updates = true;
    def.inserts = false;
    def.deletes = false;
    def.edits = true;
    def.editInPlace = true;
    def.editTip = QStringLiteral("Edit the Notification Transactions");
    def.form.fields = {answerCell(), registrationCell(), sectionCell(state)};
    // Runs after a row is written, so an edit that is abandoned doesn't raise the flag.
    def.form.afterWrite = [state](ui::UpdateForm&) {
        state->unposted = true;
        return true;
    };
}

void dress(ui::MaintenanceBrowse& w, const State& state)
{
    // Worked out afresh for each button, as every insertion moves Close one place on. The buttons
    // thus stand in the order they are added: Compile, the four marks, Post, then Close.
    const auto beforeClose = [&w] { return w.buttonRow()->indexOf(w.closeButton()); };
    w.addButton(beforeClose(), QStringLiteral("Compile"), QStringLiteral("Compile the Notification Transactions"),
                [&w, state](const ui::Highlighted&) { compile(w, state); });
    struct Mark {
        const char* text;
        const char* tip;
        ResultMark mark;
    };
    for (const Mark& m : {Mark{"Commercial Lambs", "Mark all the 'Commercial' Transactions as Accepted", ResultMark::CommercialLambs},
                          Mark{"Lambs", "Mark all the 'Not-for-Registration' Lambs as Accepted", ResultMark::Lambs},
                          Mark{"Cancellations", "Mark all the 'Cancellation' Transactions as Accepted", ResultMark::Cancellations},
                          Mark{"Transfers", "Mark all the 'Transfer' Transactions as Accepted", ResultMark::Transfers}})
        w.addButton(beforeClose(), QString::fromLatin1(m.text), QString::fromLatin1(m.tip),
                    [&w, state, mark = m.mark](const ui::Highlighted&) {
                        // Raised only when rows were in fact marked. A count of zero leaves the
                        // flag alone, since typed answers may still be waiting.
                        if (markResults(w.context(), mark) > 0) state->unposted = true;
                        w.browse().refresh();
                    });
    QPushButton* postButton = w.addButton(beforeClose(), QStringLiteral("Post"),
                                          QStringLiteral("Post the Notification Transaction Results"),
                                          [&w, state](const ui::Highlighted&) { post(w, state); });
    w.protectControl(postButton, "PostBtn");
    // The header is filled before compile runs, because compile reads the flock and breed from the
    // entries. It also comes after the buttons, so the window is complete if a message appears.
    const ExportOpening opening = exportOpening(w.context(), false);
    common::showFlockAndBreed(w, opening.flock, opening.flockName, opening.breed, opening.breedName);
    if (opening.compileAtOnce) compile(w, state);
}

// Each closure set here takes its own copy of the state pointer, which keeps the state alive as
// long as the definition does.
ui::BrowseMember captureMember(const State& state)
{
    const std::string procedure(kResultCapture);
    ui::BrowseMember def;
    def.table = &WRKTAB02::decl();
    def.procedure = procedure;
    def.caption = QStringLiteral("Batch Update Notification Transactions");
    def.listTip = QStringLiteral("The Transmitted Notification Transactions of the Flock and Breed");
    def.widthDlu = 560;
    def.heightDlu = 300;
    def.format = ui::groupedListFormat(columns());
    def.queue = ui::listQueueOf(columns());
    def.orders = listOrders();
    def.icons = {ui::ListIcon{WRK2::POSTED, {{batch::kPosted, ui::listMark(ui::ListMark::Tick)},
                                             {batch::kRefused, ui::listMark(ui::ListMark::Red)}}}};
    def.header = common::flockBreedEntries(5, "@n_6", {});
    def.form.member.table = &WRKTAB02::decl();
    def.form.member.procedure = procedure;
    // PostBtn is listed with the rights here, and the same name is used in post and in
    // protectControl; the three have to match. Editing goes by the EditBtn entry.
    def.form.member.rights = RightsList{procedure, paddedControlList({"Access", "EditBtn", "PostBtn"}),
                                        RefusedControl::Disable, KitEntries{"", "EditBtn", "", ""}};
    answeredInPlace(def, state);
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                               QStringLiteral("Why the Result was not Posted")}};
    def.dress = [state](ui::MaintenanceBrowse& w) { dress(w, state); };
    def.closing = [state](ui::MaintenanceBrowse& w) { offerUnposted(w, state); };
    return def;
}

}  // namespace

// The state is made anew at each opening, so two windows don't share a breed or an unposted flag.
// The rights set-up is added before the definition is moved away.
ui::MaintenanceBrowse* openResultCapture(ui::ProcedureHost& host)
{
    auto state = std::make_shared<CaptureWindow>();
    ui::BrowseMember def = captureMember(state);
    ui::offerRightsSetUp(def.form, host);
    return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
}

}  // namespace vlk::exchange
