/*
 * Builds the two windows and turns their radio buttons into one call of launch on the BackupLaunch
 * that each window owns. The static open methods are the way in: they ask mayOpen first and
 * construct a window only on a yes, so callers must expect nullptr. Both constructors use the
 * helpers in the unnamed namespace, which give them the same tab, button row and Escape key. No
 * copy of the choice is kept: the buttons hold it until start reads them, launches and closes the
 * window.
 */
#include "main/ui/backuplaunchwindows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "session/programrun.h"
#include "ui/procedurewindow.h"
#include "ui/windowlooks.h"

namespace vlk::main {

using namespace vlk::session;

namespace {

// The line breaks are part of the text. The label does not wrap words, so the longest line sets
// its width.
const char* const BackupExplanation =
    "\nThe Sheep Flock Data can be saved to a Single Backup File or to Multiple\n"
    "Backup Volumes. The purpose of the Multiple Volumes is to have backup\n"
    "files small enough to E-Mail them for Support or Remote Storage.\n"
    "\n"
    "The Size of the Multiple Backup Volumes can be restricted\n"
    "to either One (1) Megabyte or Two (2) Megabyte Files.\n";

const char* const RestoreExplanation =
    "\nData can be Restored from either a Single\n"
    "File or a Multiple Volume Backup set.\n"
    "\n"
    "The 1st Volume of a Multiple Volume Backup set must be Selected\n"
    "when the Restore is from a Multiple Volume Backup set and\n"
    "all the Volumes must be available.";

// An option group of two radio buttons, the first chosen.
QGroupBox* optionBox(const QString& caption, QRadioButton*& first, const QString& firstText, QRadioButton*& second,
                     const QString& secondText)
{
    // The caller's member pointers are filled through the reference parameters, so this has to run
    // before anything connects to the buttons or reads them.
    auto* box = new QGroupBox(caption);
    auto* layout = new QHBoxLayout(box);
    first = new QRadioButton(firstText);
    second = new QRadioButton(secondText);
    // Radio buttons under one parent exclude each other, so each box is a group of its own:
    // picking 2 Megabyte leaves the backup method as it was.
    first->setChecked(true);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch();
    return box;
}

// Plain text keeps QLabel from guessing the format; as rich text the line breaks of the
// explanations would be lost.
QLabel* plainLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The one tab "Tab 1" holding the page, and the two buttons below it.
QVBoxLayout* frameWindow(QWidget& window, QPushButton* start, QPushButton* cancel)
{
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("Tab 1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(tabs);
    // The buttons were made without a parent; joining the window's layout makes them its children,
    // deleted with it.
    layout->addLayout(buttons);
    start->setDefault(true);
    // Escape leaves as Cancel does, wherever the focus stands in the window.
    auto* escape = new QShortcut(QKeySequence::Cancel, &window, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // Goes through the button, so it also reaches the clicked handler that the constructors
    // connect only after this function has returned.
    QObject::connect(escape, &QShortcut::activated, cancel, &QPushButton::click);
    return new QVBoxLayout(page);
}

}  // namespace

// The check comes before construction, so a refusal leaves no window to delete. On a yes the
// launch moves into the window, where start uses it.
CreateVLKSBackup* CreateVLKSBackup::open(BackupLaunch launch, QWidget* parent)
{
    if (!launch.mayOpen(BackupAction::Backup)) return nullptr;
    return new CreateVLKSBackup(std::move(launch), parent);
}

// Goes through the other open, so the mayOpen check applies here too; the constructor is private.
CreateVLKSBackup* CreateVLKSBackup::open(ProgramRun& run, UserPort& port, QWidget* parent)
{
    return open(BackupLaunch(run, port), parent);
}

CreateVLKSBackup::CreateVLKSBackup(BackupLaunch launch, QWidget* parent)
    : QWidget(parent), procedure_(new ui::ProcedureWindow(*this, std::string(CreateVLKSBackupName))), launch_(std::move(launch))
{
    // The same constant names the ProcedureWindow above; the two must stay equal.
    setObjectName(QString::fromLatin1(CreateVLKSBackupName));
    setWindowTitle(QStringLiteral("Create a Backup of the Sheep Flock Data Tables..."));
    backup_ = new QPushButton(QStringLiteral("&Backup"));
    backup_->setToolTip(QStringLiteral("Create a Backup of the Sheep Flock Data"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setToolTip(QStringLiteral("Cancel the Backup Function"));
    // Both buttons must exist by now, as frameWindow places them and ties Escape to Cancel.
    QVBoxLayout* page = frameWindow(*this, backup_, cancel_);

    page->addWidget(optionBox(QStringLiteral("Backup Method "), singleFile_, QStringLiteral(" Single File"),
                              multipleVolumes_, QStringLiteral(" Multiple Volumes")));
    // Unlike the method box this one is kept in a member, because methodChosen enables and colours
    // it as a whole, its two buttons included.
    volumeSize_ = optionBox(QStringLiteral(" Maximum Volume Size "), oneMegabyte_, QStringLiteral(" 1 Megabyte"),
                            twoMegabyte_, QStringLiteral(" 2 Megabyte"));
    page->addWidget(volumeSize_);
    explanation_ = plainLabel(QString::fromLatin1(BackupExplanation));
    explanation_->setFrameShape(QFrame::StyledPanel);
    page->addWidget(explanation_);
    page->addWidget(plainLabel(QStringLiteral("Please indicate the desired Backup Method and Volume Size.")));

    // The signal comes when the button is chosen and when it loses the choice, so the first button
    // needs no connection.
    connect(multipleVolumes_, &QRadioButton::toggled, this, [this] { methodChosen(); });
    procedure_->on(backup_, &QPushButton::clicked, [this] { start(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { close(); });
    // Nothing has been toggled yet, so without this call the size box would start enabled beside
    // the chosen Single File.
    methodChosen();
}

// The size matters only for volumes; it stays chosen (and is passed on) when
// the method goes back to a single file.
void CreateVLKSBackup::methodChosen()
{
    const bool volumes = multipleVolumes_->isChecked();
    volumeSize_->setEnabled(volumes);
    // A child widget shows its Window colour only when it fills its own background, so fill and
    // colour are switched together.
    volumeSize_->setAutoFillBackground(!volumes);
    // A palette with no role set gives the inherited colours back.
    QPalette palette;
    if (!volumes) palette.setColor(QPalette::Window, ui::shownOnlyColour());
    volumeSize_->setPalette(palette);
}

// The size is read even while its box is disabled: 2 Megabyte picked, then Single File, passes
// SingleFile with TwoMegabyte.
void CreateVLKSBackup::start()
{
    launch_.launch(BackupAction::Backup,
                   multipleVolumes_->isChecked() ? BackupMethod::MultipleVolumes : BackupMethod::SingleFile,
                   twoMegabyte_->isChecked() ? VolumeSize::TwoMegabyte : VolumeSize::OneMegabyte);
    close();
}

// Asks about Restore, not Backup, so one user may get the one window and be refused the other.
RestoreVLKSTables* RestoreVLKSTables::open(BackupLaunch launch, QWidget* parent)
{
    if (!launch.mayOpen(BackupAction::Restore)) return nullptr;
    return new RestoreVLKSTables(std::move(launch), parent);
}

RestoreVLKSTables* RestoreVLKSTables::open(ProgramRun& run, UserPort& port, QWidget* parent)
{
    return open(BackupLaunch(run, port), parent);
}

// There is no size box here, so nothing has to follow the method and no toggled connection is
// made.
RestoreVLKSTables::RestoreVLKSTables(BackupLaunch launch, QWidget* parent)
    : QWidget(parent), procedure_(new ui::ProcedureWindow(*this, std::string(RestoreVLKSTablesName))), launch_(std::move(launch))
{
    setObjectName(QString::fromLatin1(RestoreVLKSTablesName));
    setWindowTitle(QStringLiteral("Restore Sheep Flock Data Tables from a Backup File..."));
    restore_ = new QPushButton(QStringLiteral("Restore"));
    restore_->setToolTip(QStringLiteral("Restore Sheep Flock Data from a Previously Created Backup File(s)"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setToolTip(QStringLiteral("Cancel the Restore Request"));
    QVBoxLayout* page = frameWindow(*this, restore_, cancel_);

    page->addWidget(optionBox(QStringLiteral(" Backup Method Used "), singleFile_, QStringLiteral(" Single File"),
                              multipleVolumes_, QStringLiteral(" Multiple Volumes")));
    explanation_ = plainLabel(QString::fromLatin1(RestoreExplanation));
    explanation_->setFrameShape(QFrame::StyledPanel);
    page->addWidget(explanation_);
    page->addWidget(plainLabel(QStringLiteral("Please Select the the Backup Method used to create the Backup File(s)")));

    procedure_->on(restore_, &QPushButton::clicked, [this] { start(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { close(); });
}

// The method tells how the existing backup was made. No size goes with it, as this window does not
// ask for one.
void RestoreVLKSTables::start()
{
    launch_.launch(BackupAction::Restore,
                   multipleVolumes_->isChecked() ? BackupMethod::MultipleVolumes : BackupMethod::SingleFile);
    close();
}

}  // namespace vlk::main
