// The windows the lambing forms' rules open: the kit's selection windows,
// each chosen record handed back as the rules want it, and ReqLambDateOption.
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/ui/chosenrecords.h"
#include "lambing/ui/lambingwindows.h"
#include "ui/procedurewindow.h"
#include "ui/qtstring.h"

namespace vlk::lambing {

namespace {

// A modal question with three choices and a read-only message. The widgets belong to the dialog
// through Qt's parent links, so the pointers kept here are good only while it lives.
class LambDateOptionDialog : public ui::ProcedureDialog {
public:
    LambDateOptionDialog(std::string_view message, QWidget* parent)
        : ui::ProcedureDialog("ReqLambDateOption", ui::windowSettingsOf(parent), parent)
    {
        setWindowTitle(ui::fromUtf8(LambDateOptionTitle));
        auto* layout = new QVBoxLayout(this);
        auto* box = new QGroupBox(QStringLiteral(" Select a Lamb Date Option "), this);
        auto* column = new QVBoxLayout(box);
        options_ = new QButtonGroup(this);
        const char* texts[] = {" Accept the Entered Lamb Date and Mating Information.", " Enter another Lamb Date.",
                               " Accept the Entered Lamb Date but Select another Mating record."};
        // Ids start at 1 because answer() hands the id on as text: the second button gives 2 and
        // so "2". With no button checked, Qt reports -1, which answer() raises to 1, the first
        // choice.
        for (int i = 0; i < 3; ++i) {
            auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), box);
            column->addWidget(radio);
            options_->addButton(radio, i + 1);
        }
        // One choice is set from the start, and an exclusive button group does not let the user
        // clear it, so closing the window at once still gives the first option.
        options_->button(1)->setChecked(true);
        layout->addWidget(box);
        message_ = new QPlainTextEdit(this);
        message_->setReadOnly(true);
        // The message's carriage return and line feed pairs become single line feeds, the line
        // ending Qt's text widgets use.
        message_->setPlainText(
            ui::fromUtf8(lambDateOptionText(message)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        layout->addWidget(message_);
        next_ = new QPushButton(QStringLiteral("  Ne&xt"), this);
        next_->setDefault(true);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(next_);
        layout->addLayout(row);
        connect(next_, &QPushButton::clicked, this, &QDialog::accept);
        finishOpening();
    }

    // The choice stands however the window closes.
    LambDateOption answer() const { return lambDateOptionOf(std::to_string(std::max(options_->checkedId(), 1))); }
    // Takes 1 to 3; for another value the group has no button and the result is null. The cast
    // holds because only radio buttons are added to the group.
    QRadioButton* option(int value) const { return static_cast<QRadioButton*>(options_->button(value)); }
    QPlainTextEdit* message() const { return message_; }
    QPushButton* nextButton() const { return next_; }

private:
    QButtonGroup* options_ = nullptr;
    QPlainTextEdit* message_ = nullptr;
    QPushButton* next_ = nullptr;
};

}  // namespace

// Blocks until the dialog closes. How it was closed is not looked at, and the answer is read while
// the dialog and its buttons still exist.
LambDateOption ReqLambDateOption(std::string_view text, QWidget* parent)
{
    LambDateOptionDialog dialog(text, parent);
    dialog.runModal();
    return dialog.answer();
}

// Turns the rules' lookup and filter into the kit's terms, runs the selection and hands back the
// number, code and description of the record.
std::optional<Chosen> LambingLookupWindows::choose(Lookup which, const LookupFilter& filter)
{
    ui::LookupContext context;
    context.category = filter.category;
    context.breed = filter.breed;
    context.flock = filter.flock;
    context.animal = filter.animal;
    context.lactation = filter.lactation;
    using common::RecordLookup;
    // The switch has no default branch, so a lookup added to the enum without a case here would
    // open the system code selection.
    RecordLookup lookup = RecordLookup::SystemCode;
    switch (which) {
        case Lookup::SelMating: lookup = RecordLookup::Mating; break;
        case Lookup::SelFlock: lookup = RecordLookup::Flock; break;
        case Lookup::SelFlockBreed: lookup = RecordLookup::FlockBreed; break;
        case Lookup::SelSystemCode: lookup = RecordLookup::SystemCode; break;
        case Lookup::SelUserCode: lookup = RecordLookup::UserCode; break;
        case Lookup::SelProductionGroup: lookup = RecordLookup::ProductionGroup; break;
        case Lookup::SelFeedingGroup: lookup = RecordLookup::FeedingGroup; break;
        case Lookup::SelFlockOperator: lookup = RecordLookup::FlockOperator; break;
        case Lookup::SelAnimals: lookup = RecordLookup::Animals; break;
    }
    // A filter without a gender holds 0 and is passed as 'G'; any other value goes through
    // unchanged.
    const auto chosen =
        common::chooseRecordFor(ctx_, parent_, lookup, context, filter.gender == 0 ? 'G' : filter.gender);
    // An empty result means that no record was chosen, which the caller can tell apart from a
    // chosen record with blank or zero fields.
    if (!chosen) return std::nullopt;
    return Chosen{chosen->number, chosen->code, chosen->description};
}

LambDateOption LambingLookupWindows::lambDateOption(std::string_view text)
{
    return ReqLambDateOption(text, parent_);
}

}  // namespace vlk::lambing
