/*
 * Runs one scale reading in a modal window. The reading is already polling when the window is
 * built; a timer then calls tick(), which advances the reading and redraws the fields from its
 * reader, so the window holds no masses of its own. When a tick reports the end, finish() draws
 * the final state and accepts the dialog. Closing with another result cancels the reading in
 * done(). The window refers to the caller's reading, which therefore has to outlive it.
 */
#include "devices/ui/scalereader.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "devices/ui/readerwindowparts.h"
#include "ui/focushighlight.h"
#include "runtime/picture.h"

namespace vlk::devices {

namespace {

// The ring is shown in rows of this many slots.
constexpr int kSlotsPerRow = 9;

// A mass field holds up to 9999.9 kg, which every mass here shows whole.
constexpr const char* kMassPicture = "@n_6.1";
// Seven characters wide, like the sample "-0000.0" that sizes the slot labels.
constexpr const char* kSlotPicture = "@n-_7.1b";

QString shown(const Decimal& value, const char* picture)
{
    return QString::fromStdString(formatPicture(value, picture));
}

QString counter(int value)
{
    return QString::fromStdString(formatPicture(std::int64_t{value}, "@n3b"));
}

QLabel* sunkenLabel(QWidget* parent, const QString& sample)
{
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Measured after the font is set. The minimum width keeps the grid from shifting when a label
    // changes between blank and a number.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(sample) + 2 * label->fontMetrics().averageCharWidth());
    return label;
}

}  // namespace

ScaleMassWindow::ScaleMassWindow(ScaleMassReading& reading, QWidget* parent)
    : ui::ProcedureDialog(std::string(ScaleMassReading::kProcedure), ui::windowSettingsOf(parent),
                          parent),
      reading_(reading)
{
    // The length is passed along with the pointer, so the caption needs no terminating zero.
    setWindowTitle(QString::fromLatin1(ScaleMassReading::kCaption.data(),
                                       static_cast<qsizetype>(ScaleMassReading::kCaption.size())));
    // Made before the sheet because oneTabWindow places it in the row underneath.
    cancel_ = tippedButton(QStringLiteral("Cancel"), QStringLiteral("Close the window without taking a mass"), this);
    QVBoxLayout* page = oneTabWindow(*this, QStringLiteral("Tab1"), {cancel_});

    read_ = tippedButton(QStringLiteral("Read Mass Electronically"),
                         QStringLiteral("Start the reading of the mass over with an empty ring"), this);
    clock_ = clockLabel({}, this);
    pass_ = sunkenLabel(this, QStringLiteral("000"));
    pass_->setToolTip(QStringLiteral("Pass counter: 1 while the ring fills, 2 once it is full"));
    slot_ = sunkenLabel(this, QStringLiteral("000"));
    slot_->setToolTip(QStringLiteral("Slot counter: the slot of the ring written last"));
    auto* top = new QHBoxLayout;
    top->addWidget(read_);
    top->addStretch();
    top->addWidget(clock_);
    top->addWidget(pass_);
    top->addWidget(slot_);
    page->addLayout(top);

    current_ = shownEntry(6, this);
    current_->setToolTip(QStringLiteral("The last reading that reached the minimum mass"));
    current_->setAlignment(Qt::AlignRight);
    final_ = shownEntry(6, this);
    final_->setAlignment(Qt::AlignRight);
    final_->setToolTip(QStringLiteral("The settled readings' average"));
    auto* masses = new QHBoxLayout;
    addPrompted(*masses, QStringLiteral("Current Mass .:"), current_);
    masses->addSpacing(current_->fontMetrics().averageCharWidth() * 4);
    addPrompted(*masses, QStringLiteral("Final Mass .:"), final_);
    masses->addStretch();
    page->addLayout(masses);
    refused_ = new QLabel(this);
    refused_->setWordWrap(true);
    // Hidden until showReading() finds a refused reading to report.
    refused_->hide();
    page->addWidget(refused_);

    auto* ring = new QGroupBox(QStringLiteral("Mass being Read"), this);
    auto* grid = new QGridLayout(ring);
    grid->setHorizontalSpacing(2);
    for (int s = 0; s < kScaleSlots; ++s) {
        QLabel* value = sunkenLabel(ring, QStringLiteral("-0000.0"));
        value->setToolTip(QStringLiteral("Slot %1").arg(s + 1));
        auto* marker = new QLabel(ring);
        marker->setFont(value->font());
        // Room for two asterisks, reserved up front so that the columns keep still as the mark
        // moves from slot to slot.
        marker->setMinimumWidth(marker->fontMetrics().horizontalAdvance(QLatin1Char('*')) * 2);
        // Each slot takes two grid columns, its value and its marker. For s = 13, the row is 13 /
        // 9 = 1 and the column is 13 % 9 * 2 = 8, so slot 14 has its value in column 8 and its
        // marker in column 9 of the second row.
        const int row = s / kSlotsPerRow;
        const int column = s % kSlotsPerRow * 2;
        grid->addWidget(value, row, column);
        grid->addWidget(marker, row, column + 1);
        slots_[static_cast<std::size_t>(s)] = value;
        markers_[static_cast<std::size_t>(s)] = marker;
    }
    page->addWidget(ring);
    page->addStretch();

    timer_ = tickTimer(procedure(), [this] { tick(); });
    procedure().on(read_, &QPushButton::clicked, [this] { readPressed(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The reading started as the window opened.
    showPolling(true);
    // Draws the starting state at once; otherwise the fields would stay empty until the first
    // tick, a tenth of a second later.
    showReading();
    timer_->start();
    finishOpening();
    procedure().highlightFocus().SetTouchKeyboard(false, false);
}

void ScaleMassWindow::readPressed()
{
    // Stopped first so that no tick reaches the reading while it is being started over. The timer
    // runs again only once the reading is back in the Polling state.
    timer_->stop();
    reading_.readMassElectronically();
    if (reading_.state() != ScaleMassReading::State::Polling) {
        // The port could not be opened: that has been said.
        reject();
        return;
    }
    // The old time is wiped and comes back with the first tick of the new reading.
    blankClock(*clock_);
    showPolling(true);
    showReading();
    timer_->start();
}

void ScaleMassWindow::tick()
{
    showTimeOfDay(*clock_);
    // A true result means the reading is over. finish() has then drawn the last state and closed
    // the dialog, so there is nothing left to redraw here.
    if (reading_.tick()) {
        finish();
        return;
    }
    showReading();
}

void ScaleMassWindow::showReading()
{
    const ScaleReader* reader = reading_.reader();
    // Without a reader there are no values to draw, and the fields keep what they last showed.
    if (!reader) return;
    current_->setText(shown(reader->currentMass(), kMassPicture));
    final_->setText(shown(reader->finalMass(), kMassPicture));
    const Decimal empty = emptyScaleSlot();
    for (int s = 0; s < kScaleSlots; ++s) {
        const Decimal& value = reader->ring()[static_cast<std::size_t>(s)];
        // An empty slot's mark is no mass: it shows blank.
        slots_[static_cast<std::size_t>(s)]->setText(value == empty ? QString() : shown(value, kSlotPicture));
        // The loop counts from 0 and the slot counter from 1: a counter of 14 puts the asterisk at
        // s = 13. A counter of 0 matches no slot and leaves every marker blank.
        markers_[static_cast<std::size_t>(s)]->setText(s + 1 == reader->slotCounter() ? QStringLiteral("*")
                                                                                       : QString());
    }
    pass_->setText(counter(reader->passCounter()));
    slot_->setText(counter(reader->slotCounter()));
    const std::string& refused = reader->refusedReading();
    // Follows the reader on each redraw, so the note disappears again once the reader holds no
    // refused reading.
    refused_->setVisible(!refused.empty());
    if (!refused.empty())
        refused_->setText(QStringLiteral("The scale sent a mass of %1 kg, more than a mass can hold: that reading "
                                         "was passed over.")
                              .arg(QString::fromStdString(refused)));
}

void ScaleMassWindow::showPolling(bool polling)
{
    // The final mass is left out on purpose of this list: it stays visible when polling ends and
    // the others are hidden. The casts give the braced list a single element type, which the loop
    // needs.
    for (QWidget* w : {static_cast<QWidget*>(clock_), static_cast<QWidget*>(current_), static_cast<QWidget*>(pass_),
                       static_cast<QWidget*>(slot_)})
        w->setVisible(polling);
}

void ScaleMassWindow::finish()
{
    // The timer stops before anything else so that no further tick can arrive for a finished
    // reading. The redraw then puts the final mass in its entry before the dialog closes.
    timer_->stop();
    showReading();
    showPolling(false);
    accept();
}

void ScaleMassWindow::done(int result)
{
    // Reached with Accepted from finish(), and with Rejected from Cancel or when the port could
    // not be reopened. The reading is cancelled only in the second case, so a finished one keeps
    // its mass.
    timer_->stop();
    if (result != QDialog::Accepted) reading_.cancel();
    ui::ProcedureDialog::done(result);
}

bool ReadScaleMassElectronicly(DataContext& ctx, Decimal& mass, QWidget* parent)
{
    ScaleMassReading reading(ctx, mass);
    // Unreadable parameters or a port that would not open have been reported.
    if (reading.state() != ScaleMassReading::State::Polling) return false;
    // Declared after the reading, so the window is destroyed first and its reference stays valid
    // throughout.
    ScaleMassWindow window(reading, parent);
    window.runModal();
    window.procedure().passHaltOn();
    // The answer comes from the reading's own state, not from the dialog's result code.
    return reading.state() == ScaleMassReading::State::Finished;
}

}  // namespace vlk::devices
