#include "common/ui/selectiondialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "common/errorhandler.h"
#include "common/selection/growthoperators.h"
#include "common/selection/selectionreads.h"
#include "common/ui/flocklookups.h"
#include "common/ui/lookupcall.h"
#include "common/ui/selectionhooks.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/inifile.h"
#include "runtime/userport.h"
#include "ui/procedurewindow.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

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
    std::array<QRadioButton*, 5> choices{};
    for (std::size_t k = 0; k < choices.size(); ++k) {
        choices[k] = new QRadioButton(group);
        choices[k]->setObjectName(QStringLiteral("recheck%1").arg(k));
        groupLayout->addWidget(choices[k]);
        if (k > 0) choices[k]->hide();
    }
    choices[0]->setText(QStringLiteral(" Recheck (Next Visit)"));
    choices[0]->setChecked(true);
    (new QVBoxLayout(page))->addWidget(group);

    auto* execute = button(&dialog, "executeButton", QStringLiteral("Execute"));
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
    fill();
    dialog.resize(dialog.sizeHint());
    dialog.finishOpening();
    choices[0]->setFocus();

    if (dialog.runModal() != QDialog::Accepted) return 0;
    for (std::size_t k = 1; k < choices.size(); ++k)
        if (choices[k]->isChecked() && !choices[k]->isHidden()) return remembered[k];
    return 0;
}

// ---- growth flock operators ----

constexpr const char* kTickTexts[] = {" Mass Data", " Height Data", " BCS Data"};
constexpr const char* kTickTips[] = {"Mass Data to be Processed", "Height Data to be Processed",
                                     "Body Condition Score Data to be Processed"};

class GrowthOperatorsDialog : public PlacedDialog {
public:
    GrowthOperatorsDialog(DataContext& ctx, UserPort& port, const std::array<std::uint16_t, 3>& start,
                          QWidget* parent)
        : PlacedDialog("SelGrowthFlockOperators", parent), ctx_(ctx), port_(port)
    {
        setWindowTitle(QStringLiteral("Select Growth Flock Operators..."));
        primary_ = primaryFlockBreed(ctx_);

        auto* sheet = new QTabWidget(this);
        auto* page = new QWidget(sheet);
        sheet->addTab(page, QStringLiteral("Tab 1"));
        auto* grid = new QGridLayout(page);
        auto* message = new QPlainTextEdit(page);
        message->setObjectName(QStringLiteral("message"));
        message->setReadOnly(true);
        message->setPlainText(QStringLiteral(
            "\r\nThe Growth (Mass, Height and/or BCS) Flock Operator Information\r\n"
            "is NOT available in the last File Imported from the PDA Equipment.\r\n\r\n"
            "Please Select at least One of the Growth Categories and Supply\r\n"
            "the Flock Operator information for the selected Growth Categories."));
        grid->addWidget(message, 0, 0, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Flock Operator Identity && Name").replace("&&", "&"), page), 1, 1,
                        1, 2);
        for (std::size_t k = 0; k < 3; ++k) {
            const int row = static_cast<int>(k) + 2;
            tick_[k] = new QCheckBox(QString::fromLatin1(kTickTexts[k]), page);
            tick_[k]->setObjectName(QStringLiteral("tick%1").arg(k + 1));
            tick_[k]->setToolTip(QString::fromLatin1(kTickTips[k]));
            identity_[k] = new QLineEdit(page);
            identity_[k]->setObjectName(QStringLiteral("identity%1").arg(k + 1));
            identity_[k]->setMaxLength(6);
            identity_[k]->setToolTip(QStringLiteral("Flock operator identification code"));
            identity_[k]->installEventFilter(this);
            name_[k] = new QLineEdit(page);
            name_[k]->setObjectName(QStringLiteral("name%1").arg(k + 1));
            name_[k]->setMaxLength(30);
            name_[k]->setReadOnly(true);
            name_[k]->setFocusPolicy(Qt::NoFocus);
            paintInactive(*name_[k], true);
            grid->addWidget(tick_[k], row, 0);
            grid->addWidget(identity_[k], row, 1);
            grid->addWidget(name_[k], row, 2);
            // Capitals as typed.
            connect(identity_[k], &QLineEdit::textEdited, this, [this, k](const QString& text) {
                const int at = identity_[k]->cursorPosition();
                identity_[k]->setText(text.toUpper());
                identity_[k]->setCursorPosition(at);
            });
            connect(identity_[k], &QLineEdit::returnPressed, this, [this, k] { procedure().guard([&] { acceptIdentity(k); }); });
            connect(tick_[k], &QCheckBox::toggled, this, [this, k](bool on) { setTicked(k, on, true); });
        }

        auto* ok = button(this, "okButton", QStringLiteral("&Ok"),
                          QStringLiteral("Accept the Supplied Information and Continue"));
        auto* cancel =
            button(this, "cancelButton", QStringLiteral("Cancel"), QStringLiteral("Cancel the Data Capturing Process"));
        connect(ok, &QPushButton::clicked, this, [this] { procedure().guard([&] { okPressed(); }); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(sheet);
        layout->addLayout(buttons);

        for (std::size_t k = 0; k < 3; ++k) {
            setTicked(k, false, false);
            if (start[k] == 0) continue;
            {
                const QSignalBlocker block(tick_[k]);
                tick_[k]->setChecked(true);
            }
            setTicked(k, true, false);
            if (const auto op = flockOperatorByNumber(ctx_, start[k])) take(k, *op);
        }
        finishOpening();
        tick_[0]->setFocus();
    }

    // The check run when an identity is left: look it up (or choose it) and
    // refuse an operator without the category's responsibility.
    void acceptIdentity(std::size_t k)
    {
        const GrowthCategory category = kGrowthCategories[k];
        const std::string typed = identity_[k]->text().trimmed().toStdString();
        if (!typed.empty()) {
            auto op = flockOperatorByIdentity(ctx_, typed);
            if (!op) {
                if (callLookup(flockOperators, ctx_, this)) {
                    op = flockOperatorByNumber(ctx_, ctx_.access<GUSER06A>().rec().HOPRNUMB);
                }
                if (!op) {
                    // The typed identity stays, with no operator.
                    operator_[k] = 0;
                    name_[k]->clear();
                    identity_[k]->setFocus();
                    return;
                }
            }
            take(k, *op);
        }
        if (operator_[k] == 0) return;
        if (!hasGrowthResponsibility(ctx_, operator_[k], category)) {
            port_.message(growthResponsibilityRefusal(category), "Warning", Icon::Exclamation, Button::Ok);
            operator_[k] = 0;
            identity_[k]->clear();
            name_[k]->clear();
            identity_[k]->setFocus();
        }
    }

    std::uint8_t result() const { return result_; }
    const std::array<std::uint16_t, 3>& operators() const { return operator_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        for (std::size_t k = 0; k < 3; ++k) {
            if (watched != identity_[k] || identity_[k]->isReadOnly()) continue;
            if (event->type() == QEvent::FocusIn) procedure().guard([&] { offerDefault(k); });
            if (event->type() == QEvent::FocusOut && !closing_ && !procedure().closing())
                procedure().guard([&] { acceptIdentity(k); });
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
                procedure().guard([&] {
                    if (callLookup(flockOperators, ctx_, this))
                        if (const auto op = flockOperatorByNumber(ctx_, ctx_.access<GUSER06A>().rec().HOPRNUMB))
                            take(k, *op);
                });
                return true;
            }
        }
        return PlacedDialog::eventFilter(watched, event);
    }

private:
    static void paintInactive(QLineEdit& edit, bool inactive)
    {
        QPalette p = edit.palette();
        p.setColor(QPalette::Base, inactive ? QColor(0, 255, 255) : edit.style()->standardPalette().color(QPalette::Base));
        edit.setPalette(p);
    }

    void setTicked(std::size_t k, bool on, bool byUser)
    {
        identity_[k]->setReadOnly(!on);
        identity_[k]->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
        paintInactive(*identity_[k], !on);
        if (on) {
            if (byUser) identity_[k]->setFocus();
            return;
        }
        operator_[k] = 0;
        identity_[k]->clear();
        name_[k]->clear();
    }

    void take(std::size_t k, const FlockOperator& op)
    {
        operator_[k] = op.number;
        identity_[k]->setText(QString::fromStdString(op.identity));
        name_[k]->setText(QString::fromStdString(op.name));
    }

    void offerDefault(std::size_t k)
    {
        identity_[k]->selectAll();
        if (operator_[k] != 0 || !primary_) return;
        if (const auto op = defaultGrowthOperator(ctx_, *primary_, kGrowthCategories[k])) take(k, *op);
    }

    void okPressed()
    {
        // The field being edited is checked before the categories are counted.
        for (std::size_t k = 0; k < 3; ++k)
            if (identity_[k]->hasFocus() && !identity_[k]->isReadOnly()) acceptIdentity(k);
        std::array<bool, 3> ticked{};
        for (std::size_t k = 0; k < 3; ++k) {
            ticked[k] = tick_[k]->isChecked();
            if (ticked[k] && operator_[k] == 0) {
                identity_[k]->setFocus();
                return;
            }
        }
        result_ = countGrowthOperators(ticked, operator_);
        closing_ = true;
        accept();
    }

    DataContext& ctx_;
    UserPort& port_;
    std::optional<PrimaryFlockBreed> primary_;
    std::array<QCheckBox*, 3> tick_{};
    std::array<QLineEdit*, 3> identity_{};
    std::array<QLineEdit*, 3> name_{};
    std::array<std::uint16_t, 3> operator_{};
    std::uint8_t result_ = 0;
    bool closing_ = false;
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
    if (rc != QDialog::Accepted) return 0;
    mass = dialog.operators()[0];
    height = dialog.operators()[1];
    bcs = dialog.operators()[2];
    return dialog.result();
}

}  // namespace vlk::common
