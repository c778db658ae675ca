/*
 * Holds the windows that write a new tag: a common base with the buttons and tag fields, and one
 * window each for an existing and a new animal. A derived window creates its session, attaches it
 * to the base, lays out its rows and then finishes opening. Button presses go to the session
 * inside act(), and refresh() copies the session's state into the fields. The two functions at the
 * end build a window on the stack, run it and return its result. The caller's identity and tag
 * strings are passed by reference and must outlive the window.
 */
#include "devices/ui/uhftagprogramming.h"
#include "ui/icons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "devices/serialdevices.h"

namespace vlk::devices {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

UhfTagProgrammingWindow::UhfTagProgrammingWindow(std::string name, const QString& programName, QWidget* parent)
    : HfTagWindow(std::move(name), parent)
{
    // The base only creates the widgets. Their places in the grid are decided later, when the
    // derived constructor calls addProgrammingRows() and addButtons().
    program_ = new QPushButton(QStringLiteral("Read/Write a new HF Tag Number"), this);
    program_->setObjectName(programName);
    ok_ = new QPushButton(ui::standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    cancel_ = new QPushButton(ui::standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* b : {program_, ok_, cancel_}) b->setAutoDefault(false);
    setWayOut(cancel_);
    newTag_ = shownField(this, QStringLiteral("newTag"), 13);
    newSeq_ = shownField(this, QStringLiteral("newSequence"), 6);
    rawTag_ = shownField(this, QStringLiteral("rawTag"), 13);
}

void UhfTagProgrammingWindow::attachProgramming(UhfTagProgrammingSession& session)
{
    // The derived window owns the session and the base only points to it. The pointer is null
    // until this call, and refresh() and result() use it without a test, so attaching has to come
    // before either.
    programming_ = &session;
    attach(session);
    // The handlers look the session up through the member when pressed, and wrap each press in
    // act() like the other steps of the exchange.
    procedure().on(program_, &QPushButton::clicked, [this] { act([this] { programming_->pressProgramButton(); }); });
    procedure().on(ok_, &QPushButton::clicked, [this] { act([this] { programming_->pressOk(); }); });
    procedure().on(cancel_, &QPushButton::clicked, [this] { act([this] { programming_->pressCancel(); }); });
}

int UhfTagProgrammingWindow::addProgrammingRows(QGridLayout& grid, int row)
{
    // A grid of its own, so that these labels and fields do not set the column widths of the
    // window's grid. The column span of -1 stretches it to the right edge.
    auto* writing = new QGridLayout;
    writing->addWidget(program_, 0, 0, 1, 2, Qt::AlignLeft);
    writing->addWidget(new QLabel(QStringLiteral("New HF Tag .:"), this), 1, 0);
    writing->addWidget(newTag_, 1, 1);
    writing->addWidget(new QLabel(QStringLiteral("New Sequence Number .:"), this), 2, 0);
    writing->addWidget(newSeq_, 2, 1);
    writing->setColumnStretch(2, 1);
    grid.addLayout(writing, row++, 0, 1, -1);
    addExchangeRow(grid, row++, rawTag_);
    // Two rows are used: called with 1, the writing part goes to row 1 and the exchange to row 2,
    // and 3 is returned for the buttons.
    return row;
}

void UhfTagProgrammingWindow::addButtons(QGridLayout& grid, int row, QPushButton* first)
{
    auto* buttons = new QHBoxLayout;
    if (first) buttons->addWidget(first);
    // The stretch keeps the optional first button at the left and pushes OK and Cancel to the
    // right.
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid.addLayout(buttons, row, 0, 1, -1);
}

void UhfTagProgrammingWindow::refresh()
{
    newTag_->setText(qs(programming_->newUhfTag()));
    newSeq_->setText(qs(programming_->newSequence()));
    rawTag_->setText(qs(programming_->rawTag()));
    const bool verified = programming_->verified();
    // An empty style sheet restores the normal background, so the green goes away as soon as a tag
    // no longer counts as verified.
    newTag_->setStyleSheet(verified ? QStringLiteral("QLineEdit { background-color: lightgreen; }") : QString());
    // The tag is read back as written: OK is what is left to do.
    if (verified && !shownVerified_) ok_->setFocus();
    // Remembers what was shown last, so that the focus jumps to OK only on the change to verified.
    // With the states false, true, true it moves once; without the flag every refresh would pull
    // the focus back to OK. A return to false arms it again for the next tag.
    shownVerified_ = verified;
}

OldAnimalTagWindow::OldAnimalTagWindow(DataContext& ctx, std::uint32_t animal, std::string& identity,
                                       std::string& tag, QWidget* parent, SerialPort* serial)
    : UhfTagProgrammingWindow("ProgramUHFTagOldAnimals", QStringLiteral("programButton"), parent),
      session_(std::make_unique<OldAnimalTagSession>(
          ctx, serial ? *serial : serialPortOf(SerialDevice::HighFrequencyReader), animal, identity, tag)),
      animal_(this, QStringLiteral("Information of Animal to Receive a new HF Tag"))
{
    // The session does not exist yet while the base constructor runs, so it is attached here,
    // before any row is laid out or any button can be pressed.
    attachProgramming(*session_);
    setWindowTitle(QStringLiteral("Program a new HF Tag for an Existing Animal..."));
    prime_ = new QPushButton(QStringLiteral("Prime Animal"), this);
    prime_->setObjectName(QStringLiteral("primeButton"));
    prime_->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(animal_.box(), 0, 0, 1, 3);
    // The animal box is on row 0, the programming rows take 1 and 2, and the buttons end up on row
    // 3.
    const int row = addProgrammingRows(*grid, 1);
    addButtons(*grid, row, prime_);
    procedure().on(prime_, &QPushButton::clicked, [this] {
        act([this] { session_->pressPrimeAnimal(); });
        // Writing the tag follows the priming, so the focus is moved to the program button.
        programButton()->setFocus();
    });
    finishOpening();
}

OldAnimalTagWindow::~OldAnimalTagWindow() = default;

bool OldAnimalTagWindow::start()
{
    // Starts as false and is set only when open() returns, so an open() that ends early inside
    // act() counts as not opened.
    bool opened = false;
    act([&] { opened = session_->open(); });
    if (opened) programButton()->setFocus();
    return opened;
}

void OldAnimalTagWindow::refresh()
{
    // The base draws the tag fields and the verified state; the animal box is added on top of
    // that.
    UhfTagProgrammingWindow::refresh();
    animal_.show(session_->animal());
}

NewAnimalTagWindow::NewAnimalTagWindow(DataContext& ctx, std::uint8_t mode, Date birth, std::uint16_t flock,
                                       std::string& identity, std::string& tag, SiblingLamb sibling,
                                       QWidget* parent, SerialPort* serial)
    : UhfTagProgrammingWindow("ProgramUHFTagNewAnimals", QStringLiteral("programButton"), parent),
      session_(std::make_unique<NewAnimalTagSession>(ctx,
                                                     serial ? *serial : serialPortOf(SerialDevice::HighFrequencyReader),
                                                     mode, birth, flock, identity, tag, std::move(sibling)))
{
    attachProgramming(*session_);
    setWindowTitle(QStringLiteral("Program a new HF Tag for a New Animal..."));
    auto* box = new QGroupBox(QStringLiteral("Information of New Animal to Receive a HF Tag"), this);
    birth_ = shownField(box, QStringLiteral("birthDate"), 10);
    flock_ = shownField(box, QStringLiteral("flock"), FlockNumberDigits);
    auto* boxGrid = new QGridLayout(box);
    boxGrid->addWidget(new QLabel(QStringLiteral("Birth Date .:"), box), 0, 0);
    boxGrid->addWidget(birth_, 0, 1);
    boxGrid->addWidget(new QLabel(QStringLiteral("Flock Number .:"), box), 1, 0);
    boxGrid->addWidget(flock_, 1, 1);
    boxGrid->setColumnStretch(2, 1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(box, 0, 0, 1, 3);
    const int row = addProgrammingRows(*grid, 1);
    // No first button is passed, as this window has nothing to prime; the row holds just OK and
    // Cancel.
    addButtons(*grid, row);
    finishOpening();
}

NewAnimalTagWindow::~NewAnimalTagWindow() = default;

bool NewAnimalTagWindow::start()
{
    bool opened = false;
    act([&] { opened = session_->open(); });
    if (!opened) return false;
    // Taken from the opened session and not from the constructor's arguments, so the fields show
    // the values the session works with. They are filled once here, which is why this window needs
    // no refresh() of its own.
    birth_->setText(shownDate(session_->birthDate()));
    flock_->setText(QString::number(session_->flock()));
    programButton()->setFocus();
    return true;
}

std::uint8_t ProgramUHFTagOldAnimals(DataContext& ctx, std::uint32_t animal, std::string& identity, std::string& tag,
                                     QWidget* parent)
{
    OldAnimalTagWindow window(ctx, animal, identity, tag, parent);
    return runExchange(window);
}

std::uint8_t ProgramUHFTagNewAnimals(DataContext& ctx, std::uint8_t mode, Date birth, std::uint16_t flock,
                                     std::string& identity, std::string& tag, SiblingLamb sibling, QWidget* parent)
{
    // The sibling is taken by value and moved on through the window into its session, so the local
    // one must not be used after this line.
    NewAnimalTagWindow window(ctx, mode, birth, flock, identity, tag, std::move(sibling), parent);
    return runExchange(window);
}

}  // namespace vlk::devices
