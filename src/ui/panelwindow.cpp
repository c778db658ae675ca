/*
 * Builds a read-only window from a definition, and a small modal dialog that asks for one option.
 * The constructor walks the definition's boxes and buttons in order, making the widgets and
 * keeping pointers to them in two vectors that run parallel to the definition. Callers then fill
 * the window through those pointers by index, since nothing here puts content into the lines,
 * lists or texts. The option dialog is separate: it lives for a single call and hands back a
 * number.
 */
#include "ui/panelwindow.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/icons.h"
#include "ui/heldrowlist.h"

namespace vlk::ui {

// The base class is initialised before def_, so def.procedure is read while def is still whole;
// only afterwards is def moved into the member. The body therefore uses def_ throughout, as def is
// spent by then.
PanelWindow::PanelWindow(PanelWindowDefinition def, std::filesystem::path settingsFile, QWidget* parent)
    : ProcedureDialog(def.procedure, std::move(settingsFile), parent), def_(std::move(def))
{
    setWindowTitle(def_.caption);
    sheet_ = new QTabWidget(this);
    // Short of room the grid draws closer first; only what still does not
    // fit scrolls within the tab, so the buttons stay in reach (the kit's
    // placement sees to both).
    auto* page = new QWidget(sheet_);
    auto* grid = new QGridLayout(page);
    sheet_->addTab(page, def_.tab);

    for (const PanelBox& b : def_.boxes) {
        Box parts;
        // A box's caption stands before its line of text, where it has one:
        // a caption above the box would take a row of its own.
        auto* box = new QGroupBox(b.line ? QString() : b.title, page);
        // Tests the definition's title rather than the group box's own, so a box whose caption
        // stands before its line keeps its full frame.
        if (b.title.isEmpty()) box->setFlat(true);
        auto* inside = new QVBoxLayout(box);
        inside->setContentsMargins(4, 4, 4, 4);
        if (b.line) {
            parts.line = new QLineEdit(box);
            parts.line->setReadOnly(true);
            parts.line->setFocusPolicy(Qt::NoFocus);
            if (b.title.isEmpty()) {
                inside->addWidget(parts.line);
            } else {
                auto* first = new QHBoxLayout;
                auto* caption = new QLabel(b.title, box);
                caption->setBuddy(parts.line);
                first->addWidget(caption);
                first->addWidget(parts.line, 1);
                inside->addLayout(first);
            }
        }
        // Parts a box doesn't ask for stay null in its entry, which is how the accessors report
        // them.
        if (!b.rows.empty()) {
            parts.rows = new HeldRowList(b.rows, box);
            parts.rows->showRows(b.rowsShown);
            inside->addWidget(parts.rows);
        }
        if (b.text) {
            parts.text = new QPlainTextEdit(box);
            parts.text->setReadOnly(true);
            // A line longer than the box goes on below rather than behind a
            // scroll bar across (an animal's name, her lactation status).
            parts.text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            parts.text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The height follows the font: six lines at a spacing of 15 pixels give 6 * 15 + 8 =
            // 98. It is a minimum, so the text may still grow with the window.
            parts.text->setMinimumHeight(parts.text->fontMetrics().lineSpacing() * b.textLines + 8);
            parts.text->setMinimumWidth(parts.text->fontMetrics().averageCharWidth() * b.textWidth);
            inside->addWidget(parts.text);
        }
        // Each box column takes three grid columns: prompt, box, note. A box in column 1 has its
        // prompt in grid column 3, itself in 4 and its note in 5, so neighbours never share a
        // cell.
        const int column = b.column * 3;
        if (!b.prompt.isEmpty()) {
            auto* prompt = new QLabel(b.prompt, page);
            prompt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (parts.text) prompt->setBuddy(parts.text);
            grid->addWidget(prompt, b.row, column, b.rowSpan, 1);
        }
        grid->addWidget(box, b.row, column + 1, b.rowSpan, 1);
        if (!b.note.isEmpty()) grid->addWidget(new QLabel(b.note, page), b.row, column + 2, b.rowSpan, 1);
        // Pushed for every box, even one without parts, so that an index here means the same box
        // as in def_.boxes.
        boxes_.push_back(parts);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const PanelButton& b : def_.buttons) {
        auto* button = new QPushButton(b.icon, b.text, this);
        button->setToolTip(b.tip);
        // A push button in a dialog is auto-default unless told otherwise, and Enter could then
        // press it.
        button->setAutoDefault(false);
        // Taken before the push below, so it is this button's own position. The handler looks its
        // action up in def_ at each click; a button defined without one does nothing.
        const std::size_t index = buttons_.size();
        procedure().on(button, &QPushButton::clicked, [this, index] {
            if (def_.buttons[index].press) def_.buttons[index].press(*this);
        });
        buttons->addWidget(button);
        buttons_.push_back(button);
    }
    close_ = new QPushButton(appIcon(AppIcon::Close), QStringLiteral("  Cl&ose"), this);
    close_->setToolTip(def_.closeTip);
    close_->setAutoDefault(false);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    // The stretch gives spare height to the sheet, leaving the button row at its natural height.
    layout->addWidget(sheet_, 1);
    layout->addLayout(buttons);
    // Open showing every box where the room allows.
    resize(sizeHint());
    // Comes last, once all widgets, layouts and the first size are in place; chooseOption keeps
    // the same order.
    finishOpening();
}

PanelWindow::~PanelWindow() = default;

QLineEdit* PanelWindow::line(std::size_t index) const
{
    // An index past the end gives null too, as in the other accessors below.
    return index < boxes_.size() ? boxes_[index].line : nullptr;
}

HeldRowList* PanelWindow::rows(std::size_t index) const
{
    return index < boxes_.size() ? boxes_[index].rows : nullptr;
}

QPlainTextEdit* PanelWindow::text(std::size_t index) const
{
    return index < boxes_.size() ? boxes_[index].text : nullptr;
}

QPushButton* PanelWindow::button(std::size_t index) const
{
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

// The dialog is a local and owns all its widgets, so the answer is read from the group before
// returning. If no option is checked when Go is pressed, the result is -1, the same as for Cancel.
int chooseOption(const OptionChoice& choice, const std::filesystem::path& settingsFile, QWidget* parent)
{
    ProcedureDialog dialog(choice.procedure, settingsFile, parent);
    dialog.setWindowTitle(choice.caption);
    auto* box = new QGroupBox(choice.group, &dialog);
    QBoxLayout* row = choice.stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
    auto* group = new QButtonGroup(&dialog);
    for (std::size_t i = 0; i < choice.options.size(); ++i) {
        auto* radio = new QRadioButton(choice.options[i], box);
        radio->setChecked(static_cast<int>(i) == choice.chosen);
        // The id is the option's position, which makes checkedId the answer itself; ids Qt assigns
        // on its own are negative.
        group->addButton(radio, static_cast<int>(i));
        row->addWidget(radio);
    }
    auto* go = choice.plainGo ? new QPushButton(choice.go, &dialog)
                              : new QPushButton(appIcon(AppIcon::Print), choice.go, &dialog);
    go->setToolTip(choice.goTip);
    go->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    QObject::connect(go, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(go);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    if (!choice.message.isEmpty()) {
        auto* message = new QPlainTextEdit(choice.message, &dialog);
        message->setReadOnly(true);
        message->setFocusPolicy(Qt::NoFocus);
        // Tall enough for the message's own line breaks plus one spare line: two breaks make three
        // lines and get room for four.
        message->setFixedHeight(message->fontMetrics().lineSpacing() * (int(choice.message.count(QLatin1Char('\n'))) + 2) +
                                2 * message->frameWidth() + 8);
        layout->addWidget(message);
    }
    layout->addWidget(box);
    layout->addLayout(buttons);
    dialog.finishOpening();
    if (dialog.runModal() != QDialog::Accepted) return -1;
    return group->checkedId();
}

}  // namespace vlk::ui
