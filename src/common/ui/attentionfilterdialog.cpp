#include "common/ui/attentionfilterdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/ui/entrystate.h"
#include "common/ui/selanimals.h"
#include "common/ui/selectionhooks.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/inifile.h"
#include "ui/focushighlight.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = "SelAttentionListFilters";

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

AttentionFilterDialog::AttentionFilterDialog(DataContext& ctx, UserPort& port, std::span<const std::uint8_t> options,
                                             std::uint32_t animal, QWidget* parent)
    : ui::ProcedureDialog(std::string(kProcedure), ui::windowSettingsOf(parent), parent), ctx_(ctx), port_(port)
{
    editor_ = std::make_unique<AttentionFilterEditor>(ctx_, options, animal);
    setWindowTitle(QStringLiteral("Select Attention List Filters"));

    auto* sheet = new QTabWidget(this);
    auto* page = new QWidget(sheet);
    auto* grid = new QGridLayout(page);
    int at = 0;
    for (const Box& b : kBoxes) {
        auto* group = new QGroupBox(QString::fromLatin1(b.title), page);
        auto* inner = new QGridLayout(group);
        for (int n = b.first; n <= b.last; ++n) {
            auto* box = new QCheckBox(QString::fromLatin1(kOptions[n - 1]), group);
            boxes_[static_cast<std::size_t>(n - 1)] = box;
            inner->addWidget(box, n - b.first, 0);
            connect(box, &QCheckBox::clicked, this, [this, n](bool on) {
                if (on)
                    editor_->tick(n);
                else
                    editor_->untick(n);
                redisplay();
                if (on && n == 31) identity_->setFocus();
            });
        }
        if (b.first == 31) {
            inner->addWidget(new QLabel(QStringLiteral("Identity Number .:"), group), 0, 1);
            identity_ = new QLineEdit(group);
            identity_->setMaxLength(14);
            inner->addWidget(identity_, 0, 2);
            name_ = new QLineEdit(group);
            name_->setReadOnly(true);
            name_->setFocusPolicy(Qt::NoFocus);
            name_->setToolTip(QStringLiteral("Animal's name"));
            inner->addWidget(name_, 0, 3);
            inner->setColumnStretch(3, 1);
        }
        // Two columns of boxes: reproduction and lambing on the left.
        const int column = at < 2 ? 0 : 1;
        grid->addWidget(group, column == 0 ? at : at - 2, column);
        ++at;
    }
    sheet->addTab(page, QStringLiteral("Tab 1"));

    filter_ = new QPushButton(QIcon::fromTheme(QStringLiteral("view-filter"),
                                               style()->standardIcon(QStyle::SP_DialogApplyButton)),
                              QStringLiteral("&Filter"), this);
    filter_->setToolTip(QStringLiteral("Accept and Apply the Selected Filters"));
    erase_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton),
                             QStringLiteral("Erase Filter Settings"), this);
    erase_->setToolTip(QStringLiteral("Clear all the Filter Selections"));
    cancel_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    cancel_->setToolTip(QStringLiteral("Cancel the Filter Selection Process and return to the Browse window"));
    for (QPushButton* b : {filter_, erase_, cancel_}) b->setStatusTip(b->toolTip());
    connect(erase_, &QPushButton::clicked, this, &AttentionFilterDialog::erasePressed);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The procedure wires Filter to the caller's arrays.

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sheet, 1);
    layout->addLayout(filterButtonRow(erase_, filter_, cancel_));

    redisplay();
    procedure().restorePlacement();
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == identity_ && now != cancel_ && !busy_ && !closed_) procedure().guard([this] { acceptIdentity(); });
    });
    procedure().highlightFocus().SetTouchKeyboard(false, false);
}

AttentionFilterDialog::~AttentionFilterDialog()
{
    disconnect(focusWatch_);
}

void AttentionFilterDialog::redisplay()
{
    for (int n = 1; n <= static_cast<int>(kAttentionOptions); ++n) {
        QCheckBox* box = boxes_[static_cast<std::size_t>(n - 1)];
        box->setChecked(editor_->ticked(n));
        setEntryActive(*box, !editor_->locked(n));
    }
    identity_->setText(q(editor_->identity()));
    name_->setText(q(editor_->name()));
    setEntryActive(*identity_, !editor_->identityLocked());
}

void AttentionFilterDialog::acceptIdentity()
{
    if (busy_ || editor_->identityLocked()) return;
    busy_ = true;
    if (!editor_->acceptIdentity(identity_->text().toStdString())) {
        // Not found: the animal lookup, over every animal.
        ctx_.GLOBALREQUEST = Request::Select;
        if (SelAnimals(ctx_, port_, this)) {
            editor_->chooseAnimal(ctx_.access<ZADATA01AZ>().rec().ANIMNUMB);
        } else {
            editor_->lookupCancelled();
            redisplay();
            identity_->setFocus();
            busy_ = false;
            return;
        }
    }
    redisplay();
    busy_ = false;
}

bool AttentionFilterDialog::filterPressed(std::span<std::uint8_t> options, std::uint32_t& animal)
{
    if (closed_) return false;
    if (QApplication::focusWidget() == identity_) acceptIdentity();
    if (!editor_->accept(options, animal)) {
        identity_->setFocus();
        return false;
    }
    accept();
    return true;
}

void AttentionFilterDialog::erasePressed()
{
    editor_->erase();
    redisplay();
}

void AttentionFilterDialog::done(int result)
{
    if (!closed_) {
        closed_ = true;
        procedure().savePlacement();
    }
    ui::ProcedureDialog::done(result);
}

std::uint8_t SelAttentionListFilters(DataContext& ctx, UserPort& port, std::span<std::uint8_t> options,
                                     std::uint32_t& animal, QWidget* parent)
{
    AttentionFilterDialog dialog(ctx, port, options, animal, parent);
    QObject::connect(dialog.filterButton(), &QPushButton::clicked, &dialog,
                     [&dialog, options, &animal] {
                         dialog.procedure().guard([&] { dialog.filterPressed(options, animal); });
                     });
    return dialog.runModal() == QDialog::Accepted ? 1 : 0;
}

}  // namespace vlk::common
