/*
 * Runs two modal dialogs: one picks a recheck interval from up to four parameters, the other
 * collects an operator for each ticked growth category. The recheck dialog is built inside a
 * single function, whose local arrays link each radio button to its number of days. The growth
 * dialog describes its controls in a definition whose callbacks lead back into its own methods,
 * and these keep the operator numbers in step with the identity and name shown. The caller's
 * numbers are written back only after the dialog is accepted.
 */
#include "common/ui/lookupcall.h"
#include "common/ui/selectiondialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "common/errorhandler.h"
#include "common/selection/growthoperators.h"
#include "common/selection/selectionreads.h"
#include "common/ui/flocklookups.h"
#include "common/ui/selectionhooks.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/inifile.h"
#include "runtime/userport.h"
#include "ui/filterwindow.h"
#include "ui/procedurewindow.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// Has the signature of a SelectionLookup, so callLookup can take it like a wired-in lookup
// although it is not an entry in the shared table.
bool flockOperators(DataContext& ctx, QWidget* parent)
{
    return runLookup(ctx, SelFlockOperator(), parent);
}

// A dialog found by its procedure's name, placed and highlighted by the base.
class PlacedDialog : public ui::ProcedureDialog {
public:
    PlacedDialog(const char* procedure, QWidget* parent)
        : ui::ProcedureDialog(procedure, ui::windowSettingsOf(parent), parent)
    {
        setObjectName(QString::fromLatin1(procedure));
    }
};

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setStatusTip(tip);
    return b;
}

// ---- post-partum recheck days ----

std::int16_t recheckDays(DataContext& ctx, UserPort& port, std::uint16_t flock, std::string_view breed,
                         QWidget* parent)
{
    // Both early exits give 0 without opening a dialog: no options could be read, or all four
    // values are 0 and there would be nothing to choose but the next visit.
    const auto options = recheckDayOptions(ctx, port, flock, breed);
    if (!options) return 0;
    const std::array<std::uint16_t, 4> days = *options;
    if (days == std::array<std::uint16_t, 4>{}) return 0;

    PlacedDialog dialog("SelPPERecheckDays", parent);
    dialog.setWindowTitle(QStringLiteral("Select the Post Partum Recheck Option..."));
    auto* sheet = new QTabWidget(&dialog);
    auto* page = new QWidget(sheet);
    sheet->addTab(page, QStringLiteral("Tab 1"));
    auto* group = new QGroupBox(QStringLiteral(" Post Partum Recheck Options"), page);
    auto* groupLayout = new QVBoxLayout(group);
    // Index 0 is the next visit and 1 to 4 stand for the parameters at days[0] to days[3], hence
    // the k - 1 in fill.
    std::array<QRadioButton*, 5> choices{};
    for (std::size_t k = 0; k < choices.size(); ++k) {
        choices[k] = new QRadioButton(group);
        choices[k]->setObjectName(QStringLiteral("recheck%1").arg(k));
        groupLayout->addWidget(choices[k]);
        // Only the next visit choice starts visible; fill shows the others when their parameter is
        // not 0.
        if (k > 0) choices[k]->hide();
    }
    choices[0]->setText(QStringLiteral(" Recheck (Next Visit)"));
    choices[0]->setChecked(true);
    (new QVBoxLayout(page))->addWidget(group);

    auto* execute = button(&dialog, "executeButton", QStringLiteral("Execute"));
    // The button stays hidden but its click is connected to fill, so the choices can also be
    // filled by triggering it.
    execute->hide();
    auto* ok = button(&dialog, "okButton", QStringLiteral("&Ok"));
    auto* cancel = button(&dialog, "cancelButton", QStringLiteral("Cancel"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(execute);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(sheet);
    layout->addLayout(buttons);

    // For days {30, 0, 45, 0}, fill shows choices 1 and 3 as 30 and 45 days and sets remembered[1]
    // = 30 and remembered[3] = 45; choices 2 and 4 stay hidden. The lambda captures locals by
    // reference, which holds because the dialog that may call it lives in this same function.
    std::array<std::int16_t, 5> remembered{};
    auto fill = [&] {
        for (std::size_t k = 1; k <= 4; ++k) {
            if (days[k - 1] == 0) continue;
            remembered[k] = static_cast<std::int16_t>(days[k - 1]);
            choices[k]->setText(QStringLiteral(" Recheck in (%1) Days").arg(days[k - 1]));
            choices[k]->show();
        }
    };
    QObject::connect(execute, &QPushButton::clicked, &dialog, fill);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // Has to come before the resize, since the size hint depends on which radio buttons are shown
    // and on their texts.
    fill();
    dialog.resize(dialog.sizeHint());
    dialog.finishOpening();
    choices[0]->setFocus();

    if (dialog.runModal() != QDialog::Accepted) return 0;
    // The search starts at 1 because choice 0 needs no lookup: when it is the checked one, the
    // loop finds nothing and the final return gives 0.
    for (std::size_t k = 1; k < choices.size(); ++k)
        if (choices[k]->isChecked() && !choices[k]->isHidden()) return remembered[k];
    return 0;
}

// ---- growth flock operators ----

constexpr const char* kTickTexts[] = {" Mass Data", " Height Data", " BCS Data"};
// Indexed by the same k as kTickTexts, kGrowthCategories, operator_ and the control ids; the order
// is mass, height, BCS, and changing it in one place would attach an operator to the wrong
// category.
constexpr const char* kTickTips[] = {"Mass Data to be Processed", "Height Data to be Processed",
                                     "Body Condition Score Data to be Processed"};

class GrowthOperatorsDialog : public ui::FilterWindow {
public:
    // definition(this) runs before the members below are initialised, so it may only store the
    // pointer in callbacks and must not read any member.
    GrowthOperatorsDialog(DataContext& ctx, UserPort& port, const std::array<std::uint16_t, 3>& start,
                          QWidget* parent)
        : ui::FilterWindow(definition(this), parent), ctx_(ctx), port_(port)
    {
        // Read before the categories are set up; offerDefault needs it later to suggest an
        // operator, and suggests none when it is empty.
        primary_ = primaryFlockBreed(ctx_);
        for (std::size_t k = 0; k < 3; ++k) {
            setShaded(nameId(k), true);
            // Each category starts off and cleared, so one passed in as 0 ends up unticked with
            // its identity inactive.
            tickCategory(k, false, false);
            if (start[k] == 0) continue;
            {
                // Without the blocker, setting the tick would run the toggle callback as if the
                // user had clicked, and the focus would jump to the identity. The same work is
                // done below with byUser false.
                const QSignalBlocker block(tick(tickId(k)));
                setTicked(tickId(k), true);
            }
            tickCategory(k, true, false);
            // If the number passed matches no operator, the category stays ticked with operator 0,
            // and okPressed then asks for one.
            if (const auto op = flockOperatorByNumber(ctx_, start[k])) take(k, *op);
        }
        open();
    }

    std::uint8_t result() const { return result_; }
    const std::array<std::uint16_t, 3>& operators() const { return operator_; }

private:
    // The three id ranges must not overlap: for k 0 to 2 the ticks are 1 to 3, the identities 11
    // to 13 and the names 21 to 23. The message uses 30.
    static int tickId(std::size_t k) { return static_cast<int>(k) + 1; }
    static int identityId(std::size_t k) { return static_cast<int>(k) + 11; }
    static int nameId(std::size_t k) { return static_cast<int>(k) + 21; }

    static ui::FilterDefinition definition(GrowthOperatorsDialog* self)
    {
        using ui::FilterCell;
        ui::FilterDefinition def;
        def.procedure = "SelGrowthFlockOperators";
        def.caption = QStringLiteral("Select Growth Flock Operators...");
        def.objectName = QStringLiteral("SelGrowthFlockOperators");
        def.tabs = {QStringLiteral("Tab 1")};
        ui::FilterBox box;
        box.lines.push_back({FilterCell::message(30, QStringLiteral(
            "\r\nThe Growth (Mass, Height and/or BCS) Flock Operator Information\r\n"
            "is NOT available in the last File Imported from the PDA Equipment.\r\n\r\n"
            "Please Select at least One of the Growth Categories and Supply\r\n"
            "the Flock Operator information for the selected Growth Categories.")).named(QStringLiteral("message")).spanning(3)});
        box.lines.push_back({FilterCell::label(QStringLiteral("Flock Operator Identity && Name").replace("&&", "&")).at(1, 2)});
        for (std::size_t k = 0; k < 3; ++k) {
            box.lines.push_back({
                FilterCell::tick(tickId(k), QString::fromLatin1(kTickTexts[k]))
                    .named(QStringLiteral("tick%1").arg(k + 1))
                    .tipped(QString::fromLatin1(kTickTips[k]))
                    .onToggle([self, k](ui::FilterWindow&, bool on) { self->tickCategory(k, on, true); }),
                FilterCell::entry(identityId(k), 6)
                    .named(QStringLiteral("identity%1").arg(k + 1))
                    .tipped(QStringLiteral("Flock operator identification code"))
                    .inCapitals()
                    .onEnter([self, k](ui::FilterWindow&) { self->offerDefault(k); })
                    .onLeave([self, k](ui::FilterWindow&) { self->acceptIdentity(k); })
                    .onLookup([self, k](ui::FilterWindow&) {
                        // The lookup leaves its choice in the GUSER06A record, so the operator is
                        // fetched again by the number found there. A cancelled lookup changes
                        // nothing.
                        if (callLookup(flockOperators, self->ctx_, self))
                            if (const auto op =
                                    flockOperatorByNumber(self->ctx_, self->ctx_.access<GUSER06A>().rec().HOPRNUMB))
                                self->take(k, *op);
                    }),
                [&] {
                    FilterCell name = FilterCell::display(nameId(k)).named(QStringLiteral("name%1").arg(k + 1));
                    name.maxLength = 30;
                    return name;
                }(),
            });
        }
        def.boxes.push_back(std::move(box));
        def.runButton = ui::FilterButton{QStringLiteral("&Ok"), QStringLiteral("Accept the Supplied Information and Continue"),
                                         QStringLiteral("okButton")};
        def.cancelButton = ui::FilterButton{QStringLiteral("Cancel"), QStringLiteral("Cancel the Data Capturing Process"),
                                            QStringLiteral("cancelButton")};
        def.runButton.autoDefault = def.cancelButton.autoDefault = true;
        def.cancelTakesFocus = true;
        def.enterChecks = true;
        def.firstFocus = tickId(0);
        // okPressed decides whether the run succeeds; its false return goes with a focus move to
        // the identity that still needs an operator.
        def.run = [self](ui::FilterWindow&) { return self->okPressed(); };
        return def;
    }

    // The check run when an identity is left: look it up (or choose it) and
    // refuse an operator without the category's responsibility.
    void acceptIdentity(std::size_t k)
    {
        const GrowthCategory category = kGrowthCategories[k];
        const std::string typed = text(identityId(k)).trimmed().toStdString();
        if (!typed.empty()) {
            // The typed identity is tried first, and the list opens only when it matches no
            // operator. A choice from the list then replaces the typed text through take.
            auto op = flockOperatorByIdentity(ctx_, typed);
            if (!op) {
                if (callLookup(flockOperators, ctx_, this)) {
                    op = flockOperatorByNumber(ctx_, ctx_.access<GUSER06A>().rec().HOPRNUMB);
                }
                if (!op) {
                    // The typed identity stays, with no operator.
                    operator_[k] = 0;
                    setText(nameId(k), {});
                    focus(identityId(k));
                    return;
                }
            }
            take(k, *op);
        }
        // With no operator there is no responsibility to check, so an empty identity can be left
        // without a message.
        if (operator_[k] == 0) return;
        // This covers operators however they arrived: typed, chosen from the list, suggested by
        // offerDefault or passed in by the caller. A refusal clears the identity as well, unlike
        // an unknown identity, whose text is kept for correction.
        if (!hasGrowthResponsibility(ctx_, operator_[k], category)) {
            port_.message(growthResponsibilityRefusal(category), "Warning", Icon::Exclamation, Button::Ok);
            operator_[k] = 0;
            setText(identityId(k), {});
            setText(nameId(k), {});
            focus(identityId(k));
        }
    }

    // Unticking drops the operator together with its texts, so an unticked category hands back 0
    // and starts empty when ticked again. byUser is true only from the toggle callback, where
    // moving the focus to the identity is wanted.
    void tickCategory(std::size_t k, bool on, bool byUser)
    {
        setActive(identityId(k), on);
        if (on) {
            if (byUser) entry(identityId(k))->setFocus();
            return;
        }
        operator_[k] = 0;
        setText(identityId(k), {});
        setText(nameId(k), {});
    }

    // Sets number, identity and name together so that what is shown matches what is returned. It
    // does not test the responsibility; acceptIdentity does that when the identity is left.
    void take(std::size_t k, const FlockOperator& op)
    {
        operator_[k] = op.number;
        setText(identityId(k), QString::fromStdString(op.identity));
        setText(nameId(k), QString::fromStdString(op.name));
    }

    void offerDefault(std::size_t k)
    {
        entry(identityId(k))->selectAll();
        // An operator already held is not overwritten by the default, so re-entering the field
        // keeps the user's choice.
        if (operator_[k] != 0 || !primary_) return;
        if (const auto op = defaultGrowthOperator(ctx_, *primary_, kGrowthCategories[k])) take(k, *op);
    }

    // Stops at the first ticked category without an operator. With mass held and height ticked but
    // empty, the focus goes to identity 12 and result_ stays 0. When mass and BCS are ticked with
    // operators and height is not, the count is 2.
    bool okPressed()
    {
        std::array<bool, 3> on{};
        for (std::size_t k = 0; k < 3; ++k) {
            on[k] = ticked(tickId(k));
            if (on[k] && operator_[k] == 0) {
                focus(identityId(k));
                return false;
            }
        }
        result_ = countGrowthOperators(on, operator_);
        return true;
    }

    DataContext& ctx_;
    UserPort& port_;
    std::optional<PrimaryFlockBreed> primary_;
    std::array<std::uint16_t, 3> operator_{};
    std::uint8_t result_ = 0;
};

}  // namespace

std::int16_t SelPPERecheckDays(DataContext& ctx, UserPort& port, std::uint16_t flock, std::string_view breed,
                               QWidget* parent)
{
    return recheckDays(ctx, port, flock, breed, parent);
}

std::uint8_t SelGrowthFlockOperators(DataContext& ctx, UserPort& port, std::uint16_t& mass, std::uint16_t& height,
                                     std::uint16_t& bcs, QWidget* parent)
{
    GrowthOperatorsDialog dialog(ctx, port, {mass, height, bcs}, parent);
    const int rc = dialog.runModal();
    // The halt was the caller's procedure's: it ends there too.
    dialog.procedure().passHaltOn();
    // All three references are left alone on this path; they are assigned together below, so the
    // caller does not see a partly changed set.
    if (rc != QDialog::Accepted) return 0;
    mass = dialog.operators()[0];
    height = dialog.operators()[1];
    bcs = dialog.operators()[2];
    return dialog.result();
}

}  // namespace vlk::common
