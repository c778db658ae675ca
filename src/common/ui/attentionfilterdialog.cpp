/*
 * Builds and runs a dialog of 31 tick boxes, the last one joined by an animal's identity number
 * and name. Clicks and the identity entry are passed to the editor, and display() copies the
 * editor's state back into the widgets, so the widgets follow the editor rather than each other.
 * Pressing the run button goes through filter(), where the editor is handed the caller's storage
 * that answerInto() noted beforehand. SelAttentionListFilters puts these steps in order and turns
 * the dialog's result into 1 or 0.
 */
#include "common/ui/attentionfilterdialog.h"

#include <QCheckBox>
#include <QLineEdit>

#include "common/ui/selanimals.h"
#include "common/ui/selectionhooks.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/inifile.h"
#include "runtime/userport.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = "SelAttentionListFilters";
constexpr int kNameShown = 30;

// first and last are option numbers counted from 1, both included, so {14, 21} gives eight lines.
// The ranges in kBoxes must go on covering 1 to 31 without gap or overlap, because display() sets
// a tick for each of those numbers.
struct Box {
    const char* title;
    int first;
    int last;
};
constexpr Box kBoxes[] = {
    {"Reproduction Related", 1, 11}, {"Lambing Related", 12, 13}, {"Medical Related", 14, 21},
    {"Production Related", 22, 24},  {"Group Related", 25, 26},   {"General Related", 27, 29},
    {"User Attention Code Related", 30, 30}, {"Animal Identity Number", 31, 31},
};
// Indexed by option number less one: option 12, the first of the lambing box, is entry 11, " Due
// to Lamb". Moving an entry changes the text of an option but not its number.
constexpr const char* kOptions[kAttentionOptions] = {
    " 1st PD Examination", " 2nd PD Examination or Post PD Heat", " 3rd PD Examination",
    " Fertility Recheck Examination", " Heat's Overdue", " Breedings's Overdue", " Not in Lamb Warnings",
    " Due to Show Heat (21 Day Cycle)", " Due to Show Heat (42 Day Cycle)", " Irregular Cycles or Missed Heats",
    " Due for Breeding", " Due to Lamb", " Due to Steam Up", " Fertility Related", " Incoculation Related",
    " Management Related", " Endocrine System Related", " Follow-Up Medical Activity",
    " Follow-Up Medical Treatment", " Medical Examination", " Post Partum Examination", " Do to Wean",
    " Animals with Mastitis", " Meat Withdrawal", " Production Group Variance", " Feeding Group Variance",
    " Barren Animals", " Comment/Black Mark Animals", " Low Semen Stock", " User Attention Records",
    " Animal Identity",
};

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Static because it runs while the base class is still being constructed. The lambdas just store
// self; editor_ does not exist yet, so nothing here may use it directly.
ui::FilterDefinition AttentionFilterDialog::definition(AttentionFilterDialog* self)
{
    using ui::FilterCell;
    ui::FilterDefinition def;
    def.procedure = std::string(kProcedure);
    def.caption = QStringLiteral("Select Attention List Filters");
    def.tabs = {QStringLiteral("Tab 1")};
    int at = 0;
    for (const Box& b : kBoxes) {
        ui::FilterBox box;
        box.caption = QString::fromLatin1(b.title);
        // Two columns of boxes: reproduction and lambing on the left.
        box.column = at < 2 ? 0 : 1;
        // The right column starts again at row 0: the third box (at = 2) lands in column 1, row 0,
        // and the eighth (at = 7) in column 1, row 5.
        box.row = at < 2 ? at : at - 2;
        ++at;
        for (int n = b.first; n <= b.last; ++n) {
            ui::FilterLine line{FilterCell::tick(n, QString::fromLatin1(kOptions[n - 1]))
                                    .onClick([self, n](ui::FilterWindow& w, bool on) {
                                        if (on)
                                            self->editor_->tick(n);
                                        else
                                            self->editor_->untick(n);
                                        // A change to one option can alter the ticks and locks of
                                        // others in the editor, so the whole window is drawn
                                        // again, not just the clicked box.
                                        w.redisplay();
                                        // Comes after the redisplay, since display() decides
                                        // whether the entry is active and a disabled Qt widget
                                        // does not take the focus.
                                        if (on && n == 31) w.entry(kIdentity)->setFocus();
                                    })};
            if (n == 31) {
                line.push_back(FilterCell::label(QStringLiteral("Identity Number .:")));
                // The identity and name cells use ids 100 and 101, clear of the option numbers 1
                // to 31 that serve as ids for the ticks.
                line.push_back(FilterCell::entry(kIdentity, 14).onLeave([self](ui::FilterWindow&) {
                    self->identityLeft();
                }));
                // Room for a name as long as the animal lookup lists it.
                line.push_back(FilterCell::display(kName)
                                   .tipped(QStringLiteral("Animal's name"))
                                   .roomFor(QString(kNameShown, QLatin1Char('n'))));
                // The line now holds tick, label, entry and name; counted from 0, the name is cell
                // 3.
                box.stretchColumn = 3;
            }
            box.lines.push_back(std::move(line));
        }
        def.boxes.push_back(std::move(box));
    }
    def.eraseButton = ui::eraseFilterSettings(QStringLiteral("Clear all the Filter Selections"));
    def.runButton.tip = QStringLiteral("Accept and Apply the Selected Filters");
    def.cancelButton.tip = QStringLiteral("Cancel the Filter Selection Process and return to the Browse window");
    def.erase = [self](ui::FilterWindow&) { self->editor_->erase(); };
    def.display = [self](ui::FilterWindow&) { self->display(); };
    def.run = [self](ui::FilterWindow&) { return self->filter(); };
    return def;
}

AttentionFilterDialog::AttentionFilterDialog(DataContext& ctx, UserPort& port, std::span<const std::uint8_t> options,
                                             std::uint32_t animal, QWidget* parent)
    : ui::FilterWindow(definition(this), parent), ctx_(ctx), port_(port)
{
    // Must precede open(): the callbacks given to the base class reach through editor_.
    editor_ = std::make_unique<AttentionFilterEditor>(ctx_, options, animal);
    open();
}

AttentionFilterDialog::~AttentionFilterDialog() = default;

void AttentionFilterDialog::display()
{
    for (int n = 1; n <= static_cast<int>(kAttentionOptions); ++n) {
        setTicked(n, editor_->ticked(n));
        setActive(n, !editor_->locked(n));
    }
    setText(kIdentity, q(editor_->identity()));
    setText(kName, q(editor_->name()));
    setActive(kIdentity, !editor_->identityLocked());
}

void AttentionFilterDialog::acceptIdentity()
{
    quietly([this] { identityLeft(); });
}

// Settles the typed identity: the editor tries it first, and the animal lookup opens just when the
// editor refuses it. A locked identity is left alone, so leaving the entry then opens no lookup.
void AttentionFilterDialog::identityLeft()
{
    if (editor_->identityLocked()) return;
    if (!editor_->acceptIdentity(text(kIdentity).toStdString())) {
        // Not found: the animal lookup, over every animal.
        ctx_.GLOBALREQUEST = Request::Select;
        if (SelAnimals(ctx_, port_, this)) {
            // The lookup hands back no value of its own; the chosen animal is read from the
            // current record of the shared animal table.
            editor_->chooseAnimal(ctx_.access<ZADATA01AZ>().rec().ANIMNUMB);
        } else {
            // After a cancelled lookup the editor settles its state before the redraw, and the
            // focus returns to the entry so that another number can be typed.
            editor_->lookupCancelled();
            redisplay();
            focus(kIdentity);
            return;
        }
    }
    redisplay();
}

void AttentionFilterDialog::answerInto(std::span<std::uint8_t> options, std::uint32_t& animal)
{
    // Keeps a view and a pointer, not copies, so the caller's array and animal number must outlive
    // the last press of Filter.
    options_ = options;
    animal_ = &animal;
}

bool AttentionFilterDialog::filterPressed(std::span<std::uint8_t> options, std::uint32_t& animal)
{
    answerInto(options, animal);
    return runPressed();
}

bool AttentionFilterDialog::filter()
{
    // Stands in as the target when no answerInto() call has supplied an animal, so that accept()
    // has something to refer to.
    std::uint32_t none = 0;
    if (!editor_->accept(options_, animal_ ? *animal_ : none)) {
        port_.notify(kNoAnimalForOption31, "Warning", Icon::Exclamation);
        focus(kIdentity);
        return false;
    }
    return true;
}

std::uint8_t SelAttentionListFilters(DataContext& ctx, UserPort& port, std::span<std::uint8_t> options,
                                     std::uint32_t& animal, QWidget* parent)
{
    AttentionFilterDialog dialog(ctx, port, options, animal, parent);
    // The same array serves twice: the constructor takes it as the starting selection, and here it
    // becomes the place for the answer.
    dialog.answerInto(options, animal);
    return dialog.runModal() == QDialog::Accepted ? 1 : 0;
}

}  // namespace vlk::common
