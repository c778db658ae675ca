// BrwPotentialProblemAnimals: the day's potential problems of the list that
// opened it, six lists in two rows of three, each by due date and then
// identity, under its caption with its count; the next veterinary visit,
// coloured as it draws near; Print asks which lists to print and how, prints
// them and closes the window. ReqPrintOptions: which lists to print and how.
#include "inflock/ui/potentialproblemanimals.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "dictionary/generated/WRKTAB09.h"
#include "inflock/ui/inflockwindows.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/windowlooks.h"
#include "ui/icons.h"
#include "ui/listdefinition.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"

namespace vlk::inflock {

using namespace vlk::dict;

namespace {

// One problem list: the rows of its group, by due date and then identity.
ui::ListDefinition problemList(const ProblemList& list)
{
    ui::ListDefinition def;
    def.table = &WRKTAB09_decl;
    def.procedure = "BrwPotentialProblemAnimals";
    def.listTip = ui::fromUtf8(list.tip);
    // Two columns are laid out here, while the queue below carries a third field, INTNUMB, which
    // travels with each row without being shown.
    def.format = "56L(2)|M~Identity No.~C(0)@s14@40L(2)|M~Due Date~L(2)@d06B@";
    def.queue = {WRK9::IDENNUMB, WRK9::DUEDATE, WRK9::INTNUMB};
    // The group code leads the sort key, so the rows of one group lie together; due date and then
    // identity order them within it. With no locator the field index is -1.
    def.orders = {ui::BrowseOrder{QString(), WRK9::GROUPCODEK, ui::LocatorKind::None, -1,
                                  {WRK9::DUEDATE.index, WRK9::IDENNUMB.index}}};
    // The lists are for looking at only.
    def.headerSort = false;
    return def;
}

}  // namespace

// Works on a context of its own over the caller's database and error manager. Every control
// belongs to the window through its Qt parent, and the lists are filled in the constructor, so
// nothing is left to load once the window is shown.
PotentialProblemWindow::PotentialProblemWindow(DataContext& list, const std::filesystem::path& settings,
                                               QWidget* parent)
    : ProcedureDialog("BrwPotentialProblemAnimals", settings, parent)
{
    DataContext& ctx = procedure().adoptContext(std::make_unique<DataContext>(list.db(), list.errors()));
    // Sharing must come before anything here reads WRKTAB09: the problem rows lie in the work
    // table of the list's context, and this context reaches them only through it.
    ctx.shareWorkTablesWith(list);
    setWindowTitle(ui::fromUtf8(kProblemCaption));
    problems_ = std::make_unique<PotentialProblemAnimals>(ctx);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid, 1);
    for (std::size_t i = 0; i < problems_->lists().size(); ++i) {
        const ProblemList& p = problems_->lists()[i];
        const ui::ListDefinition def = problemList(p);
        auto* model = new ui::BrowseModel(ctx.manager(WRKTAB09_decl), ui::listSpec(def), this);
        // All the models read the same table, and only this condition keeps their rows apart. The
        // one-character group is first turned into the field's stored form, so that it compares
        // equal to what the rows hold.
        model->setConditions({ui::BrowseCondition(WRK9::GROUPCODE, Compare::Equal,
                                                  ui::storedText(WRKTAB09_decl, WRK9::GROUPCODE,
                                                                 std::string(1, p.group)))});
        auto* view = new ui::BrowseView(*model, this);
        ui::configureView(*view, def, settings);
        view->setObjectName(QStringLiteral("problemList%1").arg(i + 1));
        auto* cell = new QVBoxLayout;
        captions_[i] = new QLabel(QString::fromStdString(p.shownCaption()), this);
        cell->addWidget(captions_[i]);
        cell->addWidget(view, 1);
        // Row is i / 3 and column i % 3: the third list (i = 2) ends the top row and the fourth (i
        // = 3) starts the second one at column 0.
        grid->addLayout(cell, static_cast<int>(i / 3), static_cast<int>(i % 3));
        lists_[i] = view;
    }

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(ui::fromUtf8(kVisitPrompt), this));
    visit_ = new QLineEdit(this);
    ui::showOnly(*visit_);
    visit_->setObjectName(QStringLiteral("nextVisit"));
    // Parsed once and kept for later windows. The result is dereferenced without a test, so the
    // literal must remain a valid picture.
    static const std::optional<Picture> visitPicture = Picture::parse("@d06b");
    visit_->setText(QString::fromStdString(visitPicture->format(problems_->nextVetVisit())));
    // The sample text has one digit more than a full date, and 12 pixels are added for the frame,
    // so the date is not cut off.
    visit_->setMaximumWidth(visit_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    QPalette colours = visit_->palette();
    // Background and text colour are set as a pair to stay readable whatever the user's theme; the
    // normal shade leaves the palette as it was.
    switch (problems_->visitShade()) {
    case VisitShade::Today:
        colours.setColor(QPalette::Base, QColor(0, 255, 0));
        colours.setColor(QPalette::Text, Qt::black);
        break;
    case VisitShade::ThisWeek:
        colours.setColor(QPalette::Base, QColor(255, 0, 0));
        colours.setColor(QPalette::Text, Qt::white);
        break;
    case VisitShade::Normal: break;
    }
    visit_->setPalette(colours);
    bottom->addWidget(visit_);
    bottom->addStretch(1);
    print_ = ui::browseButton(ui::appIcon(ui::AppIcon::Print), QStringLiteral("&Print"), ui::fromUtf8(kProblemPrintTip),
                              this);
    // The path is captured by value, because the click comes long after the constructor's
    // reference parameter has gone.
    procedure().on(print_, &QPushButton::clicked, [this, settings] { print(settings); });
    close_ = ui::browseButton(ui::appIcon(ui::AppIcon::Close), QStringLiteral("  Cl&ose"),
                              QStringLiteral("Close the Browse Window"), this);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(print_);
    bottom->addWidget(close_);
    layout->addLayout(bottom);

    // Three lists stand side by side: the window is wide enough for each to
    // show its columns whole.
    const QMargins margins = layout->contentsMargins();
    // The margins are taken off here and added back once in the total, not three times. With an
    // opening width of 240, margins of 9 each side and a spacing of 6, one list takes 222 and the
    // window 3 * 222 + 2 * 6 + 18 = 696. The first list can stand for the others since they share
    // one format.
    const int oneList = lists_[0]->openingSize(*this, 0, 0).width() - margins.left() - margins.right();
    // A grid without a uniform spacing of its own reports a negative number; the style is asked
    // then. The style may answer with a negative number too, hence the floor of 0 in the sum
    // below.
    const int spacing = grid->horizontalSpacing() >= 0
                            ? grid->horizontalSpacing()
                            : style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
    const int whole = 3 * oneList + 2 * std::max(spacing, 0) + margins.left() + margins.right();
    // A place kept from a narrower window opens as wide too.
    setMinimumWidth(whole);
    QSize opening = lists_[0]->openingSize(*this, 420, 260);
    opening.setWidth(std::max(opening.width(), whole));
    resize(opening);
    finishOpening();
    // Each list starts on its own first row, independently of the others.
    for (ui::BrowseView* view : lists_) view->setCurrentRow(view->model().toFirst());
    close_->setFocus();
}

// Deleting the object held by problems_ needs its complete type, which is known here.
PotentialProblemWindow::~PotentialProblemWindow() = default;

// Asks for the options in a modal dialog over this window, then prints through the window's own
// context. The choices start at zero and the type empty, and both are used only after an answer of
// 1.
void PotentialProblemWindow::print(const std::filesystem::path& settings)
{
    std::array<std::uint8_t, 6> choices{};
    std::string type;
    if (ReqPrintOptions(problems_->counts(), choices, type, settings, this) == 1) {
        DataContext& ctx = *procedure().context();
        ui::QtReportHost host(ctx.errors().port(), settings, this);
        printProblems(ctx, host, *problems_, choices, type);
    }
    // The window ends after Print, whether anything printed or not.
    accept();
}

void BrwPotentialProblemAnimals(DataContext& list, const std::filesystem::path& settings, QWidget* parent)
{
    // The request is taken before it is cleared, as it decides the response at the end: Select is
    // answered with Cancelled, because this window hands no chosen row back, and other requests
    // with Completed.
    const Request request = list.GLOBALREQUEST;
    list.GLOBALREQUEST = Request::None;
    list.GLOBALRESPONSE = Response::None;
    PotentialProblemWindow window(list, settings, parent);
    window.runModal();
    window.procedure().passHaltOn();
    list.GLOBALRESPONSE = request == Request::Select ? Response::Cancelled : Response::Completed;
}

// The state lives in options_, made from the counts; the boxes and radio buttons only write their
// changes into it, so the caller reads the answer from there and not from the controls.
PrintOptionsDialog::PrintOptionsDialog(const std::array<std::int64_t, 6>& counts,
                                       const std::filesystem::path& settings, QWidget* parent)
    : ProcedureDialog("ReqPrintOptions", settings, parent), options_(counts)
{
    setWindowTitle(QStringLiteral("Request Print Options"));
    auto* layout = new QVBoxLayout(this);
    for (int n = 1; n <= 6; ++n) {
        // Options are numbered from 1 and the arrays from 0: option 1 has its caption and its box
        // at index 0.
        auto* box = new QCheckBox(ui::fromUtf8(kOptionCaptions[static_cast<std::size_t>(n - 1)]), this);
        box->setObjectName(QStringLiteral("option%1").arg(n));
        box->setEnabled(options_.enabled(n));
        connect(box, &QCheckBox::toggled, this, [this, n](bool on) { options_.tick(n, on); });
        layout->addWidget(box);
        boxes_[static_cast<std::size_t>(n - 1)] = box;
    }
    auto* type = new QGroupBox(QStringLiteral(" Report Type "), this);
    auto* typeLayout = new QVBoxLayout(type);
    identities_ = new QRadioButton(QStringLiteral(" Only Animal Identities"), type);
    identities_->setObjectName(QStringLiteral("typeO"));
    detail_ = new QRadioButton(QStringLiteral(" Attention List Detail"), type);
    detail_->setObjectName(QStringLiteral("typeA"));
    typeLayout->addWidget(identities_);
    typeLayout->addWidget(detail_);
    (options_.reportType() == "O" ? identities_ : detail_)->setChecked(true);
    // One connection serves both buttons. They exclude each other within the group box, so
    // choosing the detail switches this one off and stores "A". Connected after the initial check,
    // it does not write the starting type back.
    connect(identities_, &QRadioButton::toggled, this,
            [this](bool on) { options_.setReportType(on ? "O" : "A"); });
    layout->addWidget(type);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setToolTip(QStringLiteral("Accept the Selected Option "));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    // Without this, Cancel would become the default button on getting the focus; now Enter still
    // means Ok there.
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    finishOpening();
}

// The dialog object outlives its modal run, so its options can still be read afterwards. Escape
// ends it as a rejection, just like Cancel, and the output parameters are then not passed on,
// which leaves them as the caller had them.
std::uint8_t ReqPrintOptions(const std::array<std::int64_t, 6>& counts, std::array<std::uint8_t, 6>& choices,
                             std::string& type, const std::filesystem::path& settings, QWidget* parent)
{
    PrintOptionsDialog dialog(counts, settings, parent);
    if (dialog.runModal() != QDialog::Accepted) return PrintOptions::cancel();
    return dialog.options().ok(choices, type);
}

}  // namespace vlk::inflock
