/*
 * Builds the dialogs for maintaining operators, passwords, sessions and per-window rights, working
 * on an AccessControl passed in by reference. In the forms that store something, OK runs accept(),
 * which reads the fields, makes one AccessControl call and turns the AccessResult into text:
 * success closes through the base accept(), a refusal leaves the dialog open with a message. The
 * operator browse and the rights editor hold a vector beside their table, with the table's row
 * number as the vector's index, so both have to be refilled together and in the same order. Their
 * constructors load the data after the widgets exist, because loading also fills the message and
 * sets the buttons.
 */
#include "main/ui/accessdialogs.h"
#include "ui/dialogparts.h"
#include "ui/listtable.h"
#include "ui/procedurewindow.h"
#include "ui/windowplacement.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>
#include <string_view>

namespace vlk::main {

using ui::messageField;
using ui::okCancel;
using ui::passwordField;
using ui::SecretBytes;
using ui::showMessage;

namespace {

// The characters of an operator's name the form shows without scrolling.
constexpr int kNameChars = 40;

QDialogButtonBox* closeOnly(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // "&Close" would take the access key of "&Change"; Escape closes anyway.
    buttons->button(QDialogButtonBox::Close)->setText(QObject::tr("Close"));
    // The Close button has the reject role, so a click arrives as rejected; without this
    // connection the button would do nothing.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The table starts with no rows. A caller sets the row count before placing items, since
// QTableWidget ignores an item set outside its current rows and columns.
QTableWidget* listTable(const QStringList& headers, QWidget* parent)
{
    auto* table = new ui::RowKeeping<QTableWidget>(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The item can be selected but not edited or ticked. It has no owner until setItem() hands it to a
// table.
QTableWidgetItem* textItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// Shows the time in the computer's local zone, day first: 90061 seconds reads 02/01/1970 01:01:01
// where local time is UTC.
QString timeText(std::int64_t secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}


// Shared by both forms that ask for a new password twice. They compare the two entries themselves,
// as AccessControl is given just one of them.
QString mismatchText()
{
    return QObject::tr("The passwords do not match. Enter them again.");
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a new
// AccessResult without a text. Such a value would end in the storage failure text at the bottom.
// `access` is used for TooSoon and for storage failures; the other texts do not depend on it.
QString accessResultText(AccessResult result, const AccessControl* access)
{
    switch (result) {
    case AccessResult::Ok:
        return QObject::tr("Done.");
    case AccessResult::Refused:
        return QObject::tr("Login refused: unknown login or wrong password.");
    case AccessResult::NotLoggedIn:
        return QObject::tr("Nobody is logged in. Log in first.");
    case AccessResult::NotPermitted:
        return QObject::tr("Access Restricted! Only the super user or a level-3 user may do this.");
    case AccessResult::UnknownUser:
        return QObject::tr("There is no user with this login.");
    case AccessResult::DuplicateLogin:
        return QObject::tr("A user with this login already exists.");
    case AccessResult::InvalidLogin:
        return QObject::tr("Enter a login of 1 to %1 characters, not starting with a space.")
            .arg(AccessControl::kLoginLength);
    case AccessResult::InvalidLevel:
        return QObject::tr("The level must be from %1 to %2.")
            .arg(AccessControl::kLowestLevel)
            .arg(AccessControl::kSupervisorLevel);
    case AccessResult::InvalidPassword:
        return QObject::tr("A password needs at least %1 characters.").arg(AccessControl::kPasswordLength);
    case AccessResult::WrongPassword:
        return QObject::tr("The old password is wrong.");
    case AccessResult::InvalidRights:
        return QObject::tr("Rights may only hold 0 and 1.");
    case AccessResult::LastAdministrator:
        return QObject::tr("This would leave nobody who can maintain the users: keep at least one "
                           "level-3 user.");
    case AccessResult::UsersExist:
        return QObject::tr("Users have already been created. Close this window and log in.");
    case AccessResult::TooSoon:
        return ui::logInWaitText(access);
    case AccessResult::OwnLogin:
        return QObject::tr("You are logged in as this operator. Log on again as another level-3 user to delete it.");
    // Leaves the switch for the shared return below, which words the failure from what `access`
    // knows.
    case AccessResult::StorageError:
        break;
    }
    return ui::storageFailureText(access);
}

// ---------------------------------------------------------------------------

OperatorFormDialog::OperatorFormDialog(AccessControl& access, Mode mode, const UserInfo& user, QWidget* parent)
    : ui::ProcedureDialog("OperatorFormDialog", {}, parent),
      access_(access),
      mode_(mode),
      login_(new QLineEdit(this)),
      name_(new QLineEdit(this)),
      level_(new QSpinBox(this)),
      password_(passwordField(this)),
      repeat_(passwordField(this)),
      message_(messageField(this)),
      buttons_(okCancel(this))
{
    // Indexed by the numeric value of Mode, so the order must match the enum: Mode::Change is 1
    // and picks "Change Operator". A new mode needs a title here at the same place.
    static const char* const titles[] = {"Insert Operator", "Change Operator", "Set Password"};
    setWindowTitle(tr(titles[static_cast<int>(mode)]));

    // Set before the text, so the limit holds for the filled-in login as well as for typing and
    // pasting.
    login_->setMaxLength(static_cast<int>(AccessControl::kLoginLength));
    login_->setText(fromStd(user.login));
    // Outside Insert the login is the key that accept() sends to say which operator is meant, so
    // it is shown but cannot be edited.
    login_->setReadOnly(mode != Mode::Insert);
    name_->setText(fromStd(user.name));
    // A full name is read whole, as the browse shows it.
    name_->setMinimumWidth(ui::entryWidth(*name_, kNameChars, false));
    // The range comes before the value because QSpinBox forces a value into its current range. The
    // empty UserInfo given for Insert therefore still ends up with a level that can be stored.
    level_->setRange(AccessControl::kLowestLevel, AccessControl::kSupervisorLevel);
    level_->setValue(user.level);

    auto* form = new QFormLayout;
    form->addRow(tr("&Login:"), login_);
    form->addRow(tr("&Name:"), name_);
    // The box only takes a level in its range: its prompt says which.
    form->addRow(tr("Le&vel (%1 to %2):").arg(AccessControl::kLowestLevel).arg(AccessControl::kSupervisorLevel), level_);
    level_->setToolTip(tr("The operator's level, from %1 to %2 (%2: the supervisor)")
                           .arg(AccessControl::kLowestLevel)
                           .arg(AccessControl::kSupervisorLevel));
    form->addRow(tr("&Password:"), password_);
    form->addRow(tr("&Repeat password:"), repeat_);
    // Hides a field together with its label. Insert shows all five rows, Change shows login, name
    // and level, and Password shows login and the two password fields. Hidden fields still exist,
    // so accept() can read them in every mode.
    form->setRowVisible(name_, mode != Mode::Password);
    form->setRowVisible(level_, mode != Mode::Password);
    form->setRowVisible(password_, mode != Mode::Change);
    form->setRowVisible(repeat_, mode != Mode::Change);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons_);
    (mode == Mode::Insert ? login_ : mode == Mode::Change ? name_ : password_)->setFocus();
}

// The browse uses this after acceptance to find the row again. accept() sends the login untrimmed
// instead, so that a leading space reaches AccessControl and is judged there.
QString OperatorFormDialog::login() const
{
    return login_->text().trimmed();
}

// A null `focus` leaves the focus where it is, for refusals that no single field can correct.
void OperatorFormDialog::refuse(const QString& text, QWidget* focus)
{
    showMessage(message_, text);
    if (focus) focus->setFocus();
}

// Change sends no password, and Password sends neither name nor level. The dialog closes on Ok
// alone; any other answer goes through refuse() with the field to correct.
void OperatorFormDialog::accept()
{
    const std::string login = login_->text().toStdString();
    const std::string name = name_->text().trimmed().toStdString();
    const int level = level_->value();
    AccessResult result = AccessResult::StorageError;
    if (mode_ == Mode::Change) {
        result = access_.changeUser(login, name, level);
    } else {
        // Both copies are taken before the fields are cleared; the other way round they would be
        // empty and would match each other. After a refusal the password has to be typed twice
        // again.
        SecretBytes password(*password_);
        SecretBytes repeat(*repeat_);
        password_->clear();
        repeat_->clear();
        // A mismatch returns before AccessControl is called, so nothing has been stored at this
        // point.
        if (!(password == repeat)) {
            refuse(mismatchText(), password_);
            return;
        }
        // The call stays inside this block because the copies that view() reads from end with it.
        result = mode_ == Mode::Insert ? access_.createUser(login, name, level, password.view())
                                       : access_.setPassword(login, password.view());
    }
    if (result == AccessResult::Ok) {
        message_->setVisible(false);
        ui::ProcedureDialog::accept();
        return;
    }
    // Picks the field whose value caused the refusal. Lowering the last level-3 operator to 2, for
    // example, is answered with LastAdministrator and leads back to the level.
    QWidget* focus = nullptr;
    switch (result) {
    case AccessResult::InvalidLogin:
    case AccessResult::DuplicateLogin:
        // In the other modes the login is read-only, so focusing it would not help the user.
        if (mode_ == Mode::Insert) focus = login_;
        break;
    case AccessResult::InvalidLevel:
    case AccessResult::LastAdministrator:
        focus = level_;
        break;
    case AccessResult::InvalidPassword:
        focus = password_;
        break;
    default:
        break;
    }
    refuse(accessResultText(result, &access_), focus);
}

// QDialog ends OK, Cancel, Escape and the window's close button here, so this one place empties
// the password fields however the form is left.
void OperatorFormDialog::done(int result)
{
    password_->clear();
    repeat_->clear();
    ui::ProcedureDialog::done(result);
}

// ---------------------------------------------------------------------------

OperatorBrowseDialog::OperatorBrowseDialog(AccessControl& access, QWidget* parent)
    : ui::ProcedureDialog("OperatorBrowseDialog", {}, parent),
      access_(access),
      table_(listTable({tr("Login"), tr("Name"), tr("Level")}, this)),
      message_(messageField(this)),
      insert_(new QPushButton(tr("&Insert"), this)),
      change_(new QPushButton(tr("&Change"), this)),
      delete_(new QPushButton(tr("&Delete"), this)),
      password_(new QPushButton(tr("Set &Password"), this)),
      buttons_(closeOnly(this))
{
    setWindowTitle(tr("Browse Operators"));
    // Its columns take their contents' widths: a stretched last one would
    // keep a width of its own beyond them.
    table_->horizontalHeader()->setStretchLastSection(false);
    auto* actions = new QHBoxLayout;
    for (QPushButton* button : {insert_, change_, delete_, password_}) {
        // Push buttons in a QDialog are auto-default, so Enter pressed in the list could otherwise
        // start Insert or another action.
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    actions->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(actions);
    layout->addWidget(message_);
    layout->addWidget(buttons_);

    connect(insert_, &QPushButton::clicked, this, [this] { insertOperator(); });
    connect(change_, &QPushButton::clicked, this, [this] { changeOperator(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteOperator(); });
    connect(password_, &QPushButton::clicked, this, [this] { setOperatorPassword(); });
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    // Comes last: it fills the table, selects a row and sets the buttons, so all of these and
    // their connections must exist.
    refresh();
}

void OperatorBrowseDialog::showResult(AccessResult result)
{
    if (result == AccessResult::Ok)
        message_->setVisible(false);
    else
        showMessage(message_, accessResultText(result, &access_));
}

// Reads the whole list anew instead of patching rows, so table and users_ agree again after any
// change. An empty or unknown login selects the first row, as happens after a delete.
void OperatorBrowseDialog::refresh(const QString& login)
{
    // Emptied before the read, so a failure leaves no old rows that look current.
    table_->setRowCount(0);
    const AccessResult result = access_.listUsers(users_);
    if (result != AccessResult::Ok) {
        // Drops whatever the failed read left, so that users_ is as empty as the table and
        // selectedLogin() finds nothing.
        users_.clear();
        showResult(result);
        updateButtons();
        return;
    }
    table_->setRowCount(static_cast<int>(users_.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const UserInfo& user = users_[static_cast<std::size_t>(row)];
        table_->setItem(row, 0, textItem(fromStd(user.login)));
        table_->setItem(row, 1, textItem(fromStd(user.name)));
        auto* level = textItem(QString::number(user.level));
        level->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(row, 2, level);
    }
    if (!selectLogin(login) && table_->rowCount() > 0) table_->selectRow(0);
    // A long name shows on its line, and the list as wide as its columns.
    table_->resizeColumnsToContents();
    ui::showColumnsWhole(*table_);
    // Called directly as well, since an empty list makes no selection and so gives no selection
    // signal that would disable the buttons.
    updateButtons();
}

// Ignores case, so a login typed as "anna" finds the row of "Anna". The index found in users_ is
// used as the table row, which holds once refresh() has filled both.
bool OperatorBrowseDialog::selectLogin(const QString& login)
{
    if (login.isEmpty()) return false;
    for (std::size_t i = 0; i < users_.size(); ++i) {
        if (fromStd(users_[i].login).compare(login, Qt::CaseInsensitive) == 0) {
            table_->selectRow(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

// Takes the login from users_ by row number, not from the cell's text. A row past the end of
// users_ counts as no selection.
QString OperatorBrowseDialog::selectedLogin() const
{
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return {};
    const auto row = static_cast<std::size_t>(rows.first().row());
    return row < users_.size() ? fromStd(users_[row].login) : QString();
}

// Change, Delete and Set Password need an operator to act on; Insert does not and stays enabled.
void OperatorBrowseDialog::updateButtons()
{
    const bool selected = !selectedLogin().isEmpty();
    change_->setEnabled(selected);
    delete_->setEnabled(selected);
    password_->setEnabled(selected);
}

// Runs the operator form for Insert, Change and Set Password. The form makes the AccessControl
// call itself before it closes, so what is left here is to show the new state.
void OperatorBrowseDialog::runForm(OperatorFormDialog::Mode mode)
{
    // Stays empty for Insert, which gives the form blank fields.
    UserInfo user;
    if (mode != OperatorFormDialog::Mode::Insert) {
        const QString login = selectedLogin();
        if (login.isEmpty()) return;
        // An exact comparison is enough, because the login was itself taken from users_.
        for (const UserInfo& u : users_)
            if (fromStd(u.login) == login) user = u;
    }
    OperatorFormDialog form(access_, mode, user, this);
    if (ui::runModal(form) != QDialog::Accepted) return;
    // Hidden before the refresh, not after it: refresh() may show a read failure, which would
    // otherwise be hidden at once.
    message_->setVisible(false);
    // Selects the operator just added or changed, so the user does not lose the place in the list.
    refresh(form.login());
}

void OperatorBrowseDialog::insertOperator()
{
    runForm(OperatorFormDialog::Mode::Insert);
}

void OperatorBrowseDialog::changeOperator()
{
    runForm(OperatorFormDialog::Mode::Change);
}

void OperatorBrowseDialog::setOperatorPassword()
{
    runForm(OperatorFormDialog::Mode::Password);
}

void OperatorBrowseDialog::deleteOperator()
{
    // Taken before the question is asked, so the login named in the question is the one that is
    // deleted.
    const QString login = selectedLogin();
    if (login.isEmpty()) return;
    // Refused without asking first what would be refused anyway.
    if (login.compare(fromStd(access_.currentLogin()), Qt::CaseInsensitive) == 0) {
        showResult(AccessResult::OwnLogin);
        return;
    }
    QMessageBox question(QMessageBox::Question, tr("Delete Operator"), tr("Delete the operator %1?").arg(login),
                         QMessageBox::Yes | QMessageBox::No, this);
    // Shows a login such as "<b>x" as it is written, where the message box could otherwise take it
    // for formatted text.
    question.setTextFormat(Qt::PlainText);
    // Enter pressed without reading must not delete anybody. Any answer other than Yes, closing
    // the box included, counts as No.
    question.setDefaultButton(QMessageBox::No);
    if (ui::runModal(question) != QMessageBox::Yes) return;
    const AccessResult result = access_.deleteUser(login.toStdString());
    // Comes before refresh(), so that the Ok does not hide a failure met while reading the list
    // again. After a refusal the list and its selection stay as they are.
    showResult(result);
    if (result == AccessResult::Ok) refresh();
}

// ---------------------------------------------------------------------------

ChangePasswordDialog::ChangePasswordDialog(AccessControl& access, QWidget* parent)
    : ui::ProcedureDialog("ChangePasswordDialog", {}, parent),
      access_(access),
      old_(passwordField(this)),
      new_(passwordField(this)),
      repeat_(passwordField(this)),
      message_(messageField(this)),
      buttons_(okCancel(this))
{
    setWindowTitle(tr("Change Password"));
    auto* user = new QLabel(fromStd(access_.currentLogin()), this);
    // Keeps a login that contains markup characters from being formatted.
    user->setTextFormat(Qt::PlainText);
    auto* form = new QFormLayout;
    form->addRow(tr("User:"), user);
    form->addRow(tr("&Old password:"), old_);
    form->addRow(tr("&New password:"), new_);
    form->addRow(tr("&Repeat new password:"), repeat_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons_);
    old_->setFocus();
}

// The old password is not checked here: it goes to AccessControl with the new one, and a wrong one
// comes back as a refusal.
void ChangePasswordDialog::accept()
{
    AccessResult result;
    {
        // All three copies are taken before the fields are cleared. The inner block ends their
        // lives right after the call, before any message is shown or the dialog closes.
        SecretBytes oldPassword(*old_);
        SecretBytes newPassword(*new_);
        SecretBytes repeat(*repeat_);
        old_->clear();
        new_->clear();
        repeat_->clear();
        if (!(newPassword == repeat)) {
            showMessage(message_, mismatchText());
            // The old password was cleared too, so the user starts again from the first field.
            old_->setFocus();
            return;
        }
        result = access_.changePassword(oldPassword.view(), newPassword.view());
    }
    if (result == AccessResult::Ok) {
        message_->setVisible(false);
        ui::ProcedureDialog::accept();
        return;
    }
    showMessage(message_, accessResultText(result, &access_));
    old_->setFocus();
}

// Also covers Cancel and Escape, where accept() has not run and the fields still hold what was
// typed.
void ChangePasswordDialog::done(int result)
{
    old_->clear();
    new_->clear();
    repeat_->clear();
    ui::ProcedureDialog::done(result);
}

// ---------------------------------------------------------------------------

LogOnAgainDialog::LogOnAgainDialog(AccessControl& access, QWidget* parent) : LoginDialog(access, parent)
{
    // Runs after the LoginDialog constructor, so this title replaces one set there; everything
    // else is inherited.
    setWindowTitle(tr("Logon Again"));
}

// ---------------------------------------------------------------------------

LoggedOnUsersDialog::LoggedOnUsersDialog(AccessControl& access, QWidget* parent)
    : ui::ProcedureDialog("LoggedOnUsersDialog", {}, parent),
      table_(listTable({tr("Login"), tr("Machine"), tr("Started"), tr("Last Heartbeat")}, this)),
      message_(messageField(this))
{
    setWindowTitle(tr("Logged On Users"));
    // Sessions that cannot be read are said, not shown as nobody logged on.
    const std::optional<std::vector<SessionInfo>> sessions = access.loggedOnUsers();
    // A failed read gives 0 rows, so the loop below does not run and `sessions` is not
    // dereferenced without a value. The list is read once, when the window opens, and is not
    // updated while it is shown.
    table_->setRowCount(sessions ? static_cast<int>(sessions->size()) : 0);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const SessionInfo& s = (*sessions)[static_cast<std::size_t>(row)];
        table_->setItem(row, 0, textItem(fromStd(s.login)));
        table_->setItem(row, 1, textItem(fromStd(s.machine)));
        table_->setItem(row, 2, textItem(timeText(s.started)));
        table_->setItem(row, 3, textItem(timeText(s.lastHeartbeat)));
    }
    table_->resizeColumnsToContents();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(message_);
    // Tells a failed read from an empty list: when the read works but finds no sessions, no
    // message appears.
    if (!sessions) showMessage(message_, fromStd(access.storageFailureText()));
    layout->addWidget(closeOnly(this));
    ui::showColumnsWhole(*table_);
}

// ---------------------------------------------------------------------------

RightsEditorDialog::RightsEditorDialog(AccessControl& access, const QString& window, const QString& controlList,
                                       QWidget* parent)
    : ui::ProcedureDialog("RightsEditorDialog", {}, parent),
      access_(access),
      window_(window.toStdString()),
      entries_(AccessControl::entryCount(controlList.toStdString())),
      table_(new ui::RowKeeping<QTableWidget>(this)),
      message_(messageField(this)),
      buttons_(okCancel(this))
{
    setWindowTitle(tr("Access Rights - %1").arg(window));
    QStringList headers{tr("Login"), tr("Name")};
    // split() keeps empty parts, so the index still counts positions without a control.
    // "Save||Delete" gives positions_ {0, 2} and the headers Login, Name, Save, Delete: column 3
    // then stands for position 2.
    const QStringList controls = controlList.split(QLatin1Char('|'));
    for (int i = 0; i < controls.size(); ++i) {
        if (controls[i].trimmed().isEmpty()) continue;
        positions_.push_back(static_cast<std::size_t>(i));
        headers << controls[i].trimmed();
    }
    table_->setColumnCount(static_cast<int>(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
    // Clicks are meant for the ticks alone. Switching off the edit triggers keeps the text fixed
    // but does not stop a checkable item from being ticked.
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(message_);
    layout->addWidget(buttons_);
    // Needs the columns set above, or the items would have no place. It runs before the columns
    // are sized, so that they are measured with their contents.
    load();
    table_->resizeColumnsToContents();
    // Opens showing its caption and every control's column (within the screen).
    ui::showColumnsWhole(*table_);
    ui::widenForCaption(*this);
}

// Collects all stored rights first and fills the table afterwards, so a failure halfway shows a
// message and no partial list.
void RightsEditorDialog::load()
{
    rows_.clear();
    table_->setRowCount(0);
    std::vector<UserInfo> users;
    AccessResult result = access_.listUsers(users);
    for (const UserInfo& user : users) {
        // Stops at the first failure, whether it came from listUsers() or from the user before,
        // and keeps that result for the message.
        if (result != AccessResult::Ok) break;
        Row row{user.login, {}, access_.holdsEveryRight(user)};
        result = access_.storedRights(window_, user.login, row.stored);
        rows_.push_back(std::move(row));
    }
    // Nothing to store when the rights could not be read.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(result == AccessResult::Ok);
    if (result != AccessResult::Ok) {
        // Removes the rows collected before the failure, so that rows_ matches the empty table.
        rows_.clear();
        showMessage(message_, accessResultText(result, &access_));
        return;
    }
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < table_->rowCount(); ++r) {
        // `users` and rows_ have the same length and order here, as the loop above added one row
        // for every user.
        const UserInfo& user = users[static_cast<std::size_t>(r)];
        const Row& row = rows_[static_cast<std::size_t>(r)];
        table_->setItem(r, 0, textItem(fromStd(user.login)));
        table_->setItem(r, 1, textItem(fromStd(user.name)));
        for (std::size_t k = 0; k < positions_.size(); ++k) {
            const std::size_t position = positions_[k];
            auto* tick = new QTableWidgetItem;
            // A supervisor's tick shows what holds: cleared, it would deny nothing.
            if (row.everyRight) {
                // Without flags the tick is greyed and cannot be changed. accept() skips these
                // rows as well.
                tick->setFlags(Qt::NoItemFlags);
                tick->setCheckState(Qt::Checked);
                tick->setToolTip(tr("The super user and level-3 users hold every right."));
                table_->setItem(r, static_cast<int>(k) + 2, tick);
                continue;
            }
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            // A position beyond the stored text is allowed, and so is any character but '0'. With
            // "10" stored, position 0 is ticked, position 1 is clear and position 2 is ticked;
            // with nothing stored every tick is set.
            const bool allowed = position >= row.stored.size() || row.stored[position] != '0';
            tick->setCheckState(allowed ? Qt::Checked : Qt::Unchecked);
            table_->setItem(r, static_cast<int>(k) + 2, tick);
        }
    }
}

// Adds 1 to the kept 0-based position instead of subtracting from the argument, so 0 matches
// nothing and cannot wrap round. For "Save||Delete", 1 gives column 2, 3 gives column 3, and 2
// gives -1.
int RightsEditorDialog::columnOf(std::size_t position) const
{
    for (std::size_t k = 0; k < positions_.size(); ++k)
        if (positions_[k] + 1 == position) return static_cast<int>(k) + 2;
    return -1;
}

// Ignores case, as selectLogin() of the operator browse does.
int RightsEditorDialog::rowOf(const QString& login) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (fromStd(rows_[i].login).compare(login, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

// Builds the text to store for one row from the stored text and the ticks. `row` must be a valid
// index, and load() must have put an item in every tick column, since neither is checked here.
std::string RightsEditorDialog::rightsOf(int row) const
{
    // Positions without a control, and any beyond this list, keep what is stored.
    std::string rights = rows_[static_cast<std::size_t>(row)].stored;
    // Fills up with '1', the same default that load() shows: "0" with three entries becomes "011".
    // A longer text is not cut.
    if (rights.size() < entries_) rights.resize(entries_, '1');
    for (std::size_t k = 0; k < positions_.size(); ++k) {
        const QTableWidgetItem* tick = table_->item(row, static_cast<int>(k) + 2);
        // Writes by control-list position, not by column, so entries_ has to reach past every
        // named position.
        rights[positions_[k]] = tick->checkState() == Qt::Checked ? '1' : '0';
    }
    return rights;
}

// Gathers the changed rows and hands them to AccessControl in one call. With no change it still
// makes the call, with an empty list, and follows its answer.
void RightsEditorDialog::accept()
{
    std::vector<AccessControl::RightsChange> changes;
    std::vector<std::size_t> changedRows;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].everyRight) continue;
        std::string before = rows_[i].stored;
        // Filled up just as rightsOf() does it. Otherwise an untouched user with nothing stored
        // would compare "" with "111" and be written.
        if (before.size() < entries_) before.resize(entries_, '1');
        std::string rights = rightsOf(static_cast<int>(i));
        // An untouched row is not written, so a user without stored rights keeps the default.
        if (rights == before) continue;
        changes.push_back({rows_[i].login, std::move(rights)});
        // Runs parallel to `changes`: entry k of both belongs to the same user, and the update
        // after the call relies on it.
        changedRows.push_back(i);
    }
    std::string failed;
    const AccessResult result = access_.setRights(window_, changes, &failed);
    if (result != AccessResult::Ok) {
        // Passing both texts to one arg() call fills them in together, so a "%2" inside the first
        // is not taken for a placeholder. The ticks stay as set, and OK can be pressed again.
        showMessage(message_, tr("The rights were not stored (%1). %2").arg(fromStd(failed), accessResultText(result, &access_)));
        return;
    }
    // Brings rows_ in line with what has just been stored, so a later comparison starts from the
    // new rights.
    for (std::size_t k = 0; k < changedRows.size(); ++k) rows_[changedRows[k]].stored = changes[k].rights;
    message_->setVisible(false);
    ui::ProcedureDialog::accept();
}

bool RightsEditorDialog::openRightsEditor(AccessControl& access, const QString& window, const QString& controlList,
                                          QWidget* parent)
{
    if (!access.isAdministrator()) {
        // Tells a user without the needed level from nobody being logged in, since the second can
        // be put right by logging in.
        const AccessResult why = access.loggedIn() ? AccessResult::NotPermitted : AccessResult::NotLoggedIn;
        QMessageBox box(QMessageBox::Warning, tr("Access Restricted!"), accessResultText(why), QMessageBox::Ok, parent);
        ui::runModal(box);
        return false;
    }
    return runRightsEditor(access, window, controlList, parent);
}

// Makes no administrator check of its own; openRightsEditor() does that before it calls this.
bool RightsEditorDialog::runRightsEditor(AccessControl& access, const QString& window, const QString& controlList,
                                         QWidget* parent)
{
    // The constructor reads the users and rights. The dialog lives until the modal run ends, and
    // true means that accept() got Ok from AccessControl.
    RightsEditorDialog dialog(access, window, controlList, parent);
    return ui::runModal(dialog) == QDialog::Accepted;
}

}  // namespace vlk::main
