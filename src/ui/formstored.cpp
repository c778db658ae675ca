// The update form after another user's change refused its save: the record
// as stored now is shown, the message names what the user had typed, and the
// next OK is compared with what the form then shows, so that the other
// user's save is never overwritten unseen.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>

#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/formparts.h"
#include "ui/updateform.h"
#include "ui/windowplacement.h"

namespace vlk::ui {

namespace {

// A prompt as a message names it: without its accelerator and the dots and
// colon after it.
QString promptName(QString label)
{
    label.remove(QLatin1Char('&'));
    label = label.trimmed();
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QLatin1Char('.'))) {
        label.chop(1);
        label = label.trimmed();
    }
    return label;
}

// Memos are named with their first characters only when they are long.
constexpr qsizetype kMemoShown = 200;

// While a form is opened again: its messages go nowhere, its questions take
// their default answers.
class QuietWhileOpening {
public:
    explicit QuietWhileOpening(ErrorManager& errors) : errors_(errors), shown_(errors.port()) { errors_.setPort(quiet_); }
    ~QuietWhileOpening() { errors_.setPort(shown_); }
    QuietWhileOpening(const QuietWhileOpening&) = delete;
    QuietWhileOpening& operator=(const QuietWhileOpening&) = delete;

private:
    ErrorManager& errors_;
    UserPort& shown_;
    QuietUserPort quiet_;
};

}  // namespace

ChangedNote::ChangedNote(ErrorManager& errors, const std::string& note) : errors_(errors)
{
    errors_.setChangedNote(note);
}

ChangedNote::~ChangedNote()
{
    errors_.setChangedNote({});
}

QString UpdateForm::shownValue(const Control& c) const
{
    if (c.check) return c.check->isChecked() ? QStringLiteral("ticked") : QStringLiteral("not ticked");
    if (c.options) {
        const QAbstractButton* chosen = c.options->checkedButton();
        return chosen ? promptName(chosen->text()) : QString();
    }
    if (c.combo && !c.combo->isEditable()) return c.combo->currentText().trimmed();
    return c.edit->text().trimmed();
}

void UpdateForm::followTyping()
{
    for (const Control& c : controls_) {
        QLineEdit* edit = c.edit;
        const auto touch = [this, edit] {
            if (Control* held = controlOf(edit)) held->touched = true;
        };
        connect(c.edit, &QLineEdit::textEdited, this, touch);
        if (c.combo) connect(c.combo, &QComboBox::activated, this, touch);
        if (c.check) connect(c.check, &QCheckBox::clicked, this, touch);
        if (c.options) connect(c.options, &QButtonGroup::buttonClicked, this, touch);
        // A field's own button (a scale's reading) fills it for the user.
        if (c.button) connect(c.button, &QPushButton::clicked, this, touch);
    }
}

void UpdateForm::keepShown()
{
    shownFields_.clear();
    for (Control& c : controls_) {
        shownFields_.push_back(shownValue(c));
        c.touched = false;
    }
    shownMemos_.clear();
    for (const MemoControl& m : memos_) shownMemos_.push_back(m.edit->toPlainText());
    shownHeldRows_.clear();
    for (const HeldListControl& l : heldLists_) shownHeldRows_.push_back(heldRowsOf(l));
}

QStringList UpdateForm::heldRowsOf(const HeldListControl& control)
{
    QStringList rows;
    for (int i = 0; i < control.list->rowCount(); ++i) {
        QStringList cells;
        for (const QString& cell : control.list->row(i).cells)
            if (!cell.trimmed().isEmpty()) cells << cell.trimmed();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

std::string UpdateForm::typedNote() const
{
    QStringList lines;
    QString prompt;
    bool promptOfAChoice = false;
    for (std::size_t i = 0; i < controls_.size() && i < shownFields_.size(); ++i) {
        const Control& c = controls_[i];
        // A field without a prompt of its own goes with the one before it,
        // unless that one is a choice among options: a value beside a
        // choice (a mass under its weigh type) is named by its own tip.
        if (!c.def->label.isEmpty()) {
            const QString now = promptNow(c);
            prompt = promptName(now.isEmpty() ? c.def->label : now);
            promptOfAChoice = !c.def->options.empty();
        }
        // A field the form filled in is not named, nor one the user typed
        // back to what was shown; one the form locked after the user typed
        // it still is.
        if (displayOnly(*c.def) || !c.touched) continue;
        const QString value = shownValue(c);
        if (value == shownFields_[i]) continue;
        const bool ownTip = c.def->label.isEmpty() && promptOfAChoice && !c.def->tip.isEmpty();
        const QString name = prompt.isEmpty() || ownTip ? promptName(c.def->tip) : prompt;
        lines << QStringLiteral("%1: %2").arg(name, value.isEmpty() ? QStringLiteral("(blank)") : value);
    }
    for (std::size_t i = 0; i < memos_.size() && i < shownMemos_.size(); ++i) {
        const MemoControl& m = memos_[i];
        if (m.edit->isReadOnly()) continue;
        QString text = m.edit->toPlainText();
        if (text == shownMemos_[i]) continue;
        if (text.size() > kMemoShown) text = text.left(kMemoShown) + QStringLiteral("...");
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QString name = promptName(!m.def->label.isEmpty() ? m.def->label
                                        : !m.def->tab.isEmpty() ? m.def->tab
                                                                : def_.memoTab);
        lines << QStringLiteral("%1: %2").arg(name, text.isEmpty() ? QStringLiteral("(blank)") : text);
    }
    // A row the user added to a held list, or changed, as it stands now.
    for (std::size_t i = 0; i < heldLists_.size() && i < shownHeldRows_.size(); ++i) {
        const HeldListControl& l = heldLists_[i];
        QStringList before = shownHeldRows_[i];
        const int at = tabs_->indexOf(l.page);
        const QString name = promptName(at >= 0 ? tabs_->tabText(at) : l.def->tab);
        for (const QString& row : heldRowsOf(l)) {
            if (before.removeOne(row)) continue;
            lines << QStringLiteral("%1: %2").arg(name, row.isEmpty() ? QStringLiteral("(blank)") : row);
        }
    }
    if (lines.isEmpty()) return {};
    return (QStringLiteral("What you had typed:\r") + lines.join(QLatin1Char('\r'))).toStdString();
}

void UpdateForm::showStored(bool readAgain)
{
    const TableDecl& decl = *def_.member.table;
    if (readAgain && rowid_ != 0 && table_.fetchRowid(rowid_) == 0 && asRead_)
        decl.copyRecord(asRead_.get(), table_.record());
    // Opened again on the stored record: what its opening told was told once.
    // The kit's own change read it as its opening does; a form with a write
    // of its own left it so, unless it has its reopen.
    const auto& opening = def_.reopen ? def_.reopen : def_.write ? nullptr : def_.read;
    if (opening) {
        const QuietWhileOpening quiet(ctx_.errors());
        opening(*this);
    }
    load();
    // The caption says what OK now does with the record shown (a diagnosis
    // stored meanwhile is changed, no longer added).
    if (def_.caption) {
        setWindowTitle(def_.caption(*this));
        widenForCaption(*this);
    }
    keepShown();
}

}  // namespace vlk::ui
