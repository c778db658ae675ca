/*
 * Shows a LowFrequencyTagReading while it waits for a scan, and returns its result to the caller.
 * A timer polls the reading; once a number arrives, the same timer counts the moment it stays on
 * display and then accepts the window. The reading belongs to the caller and must already be
 * waiting when the window is built, since waitForScan() does nothing in any other state.
 */
#include "devices/ui/lftagreader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "devices/ui/readerwindowparts.h"
#include "ui/focushighlight.h"

namespace vlk::devices {

namespace {

// The tag number's field, "s24".
constexpr int kTagCharacters = 24;

// The length is passed along because a string_view need not end in a null character.
QString latin(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

LowFrequencyTagWindow::LowFrequencyTagWindow(LowFrequencyTagReading& reading, QWidget* parent)
    : ui::ProcedureDialog(std::string(LowFrequencyTagReading::kProcedure),
                          ui::windowSettingsOf(parent), parent),
      reading_(reading)
{
    setWindowTitle(latin(LowFrequencyTagReading::kCaption));
    openPort_ = tippedButton(QStringLiteral("Open Low Frequency Tag Reader Port"),
                             QStringLiteral("Open the port of the tag reader unless it is open, and wait for a scan"),
                             this);
    cancel_ = tippedButton(QStringLiteral("Cancel"), QStringLiteral("Close the window without a tag number"), this);
    QVBoxLayout* page = oneTabWindow(*this, QStringLiteral("Tab1"), {openPort_, cancel_});

    waiting_ = new QLabel(latin(LowFrequencyTagReading::kWaitingText), this);
    waiting_->setWordWrap(true);
    waiting_->setTextFormat(Qt::PlainText);
    page->addWidget(waiting_);

    read_ = tippedButton(QStringLiteral("Read Tag Number"), QStringLiteral("Wait for a new scan of the tag"), this);
    // Blue and green at full strength, no red.
    clock_ = clockLabel(QColor(0, 255, 255), this);
    auto* readRow = new QHBoxLayout;
    readRow->addWidget(read_);
    readRow->addStretch();
    readRow->addWidget(clock_);
    page->addLayout(readRow);

    tag_ = shownEntry(kTagCharacters, this);
    tag_->setMaxLength(kTagCharacters);
    tag_->setToolTip(QStringLiteral("The tag number read"));
    auto* tagRow = new QHBoxLayout;
    addPrompted(*tagRow, QStringLiteral("Tag Number .:"), tag_);
    tagRow->addStretch();
    page->addLayout(tagRow);
    // Room for the note from the start: the window does not change its size
    // while it waits.
    refused_ = new QLabel(this);
    refused_->setWordWrap(true);
    // The note quotes what the reader sent, so plain text keeps Qt from taking any of it for
    // markup.
    refused_->setTextFormat(Qt::PlainText);
    refused_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    refused_->setMinimumHeight(refused_->fontMetrics().lineSpacing() * 4);
    page->addWidget(refused_);
    page->addStretch();

    timer_ = tickTimer(procedure(), [this] { tick(); });
    procedure().on(openPort_, &QPushButton::clicked, [this] { openPortPressed(); });
    procedure().on(read_, &QPushButton::clicked, [this] { readPressed(); });
    // Cancel needs no handler of its own: reject leads to done(), which stops the timer and
    // cancels the reading.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The port was opened, and the wait begun, as the window opened.
    waitForScan();
    finishOpening();
    procedure().highlightFocus().SetTouchKeyboard(false, false);
}

void LowFrequencyTagWindow::openPortPressed()
{
    // Clock and timer stop first, so no tick polls the reading while the port is being opened;
    // waitForScan() starts both again.
    clock_->hide();
    timer_->stop();
    reading_.openPort();
    if (reading_.state() == LowFrequencyTagReading::State::Closed) {
        // Why the port did not open has been said.
        reject();
        return;
    }
    waitForScan();
}

void LowFrequencyTagWindow::readPressed()
{
    // Pressed while a number is still on display, this calls off the closing, provided the reading
    // is waiting again: waitForScan() then resets the count.
    reading_.readTagNumber();
    waitForScan();
}

void LowFrequencyTagWindow::waitForScan()
{
    // Without a waiting reading the display and the timer stay as they are.
    if (reading_.state() != LowFrequencyTagReading::State::Waiting) return;
    tag_->clear();
    refused_->clear();
    blankClock(*clock_);
    clock_->show();
    // -1 puts tick() back to polling; from 0 upward it would count towards closing.
    shownFor_ = -1;
    timer_->start();
}

void LowFrequencyTagWindow::tick()
{
    // The tick that reads the number sets the count to 0; the next ones make it 1 to 6, and the
    // sixth closes the window, about 0.6 seconds after the read. The reader is not polled during
    // that time.
    if (shownFor_ >= 0) {
        // The number read stays a moment before the window closes.
        if (++shownFor_ >= kShownTicks) accept();
        return;
    }
    showTimeOfDay(*clock_);
    // False means no tag number yet; the reader may still have sent a record that was refused, so
    // the note is brought up to date.
    if (!reading_.tick()) {
        showRefused();
        return;
    }
    tag_->setText(QString::fromStdString(reading_.shownTag()));
    clock_->hide();
    shownFor_ = 0;
}

void LowFrequencyTagWindow::showRefused()
{
    const std::string refused = reading_.refusedRecord();
    // With nothing refused an earlier note stays until the next wait clears it.
    if (refused.empty()) return;
    refused_->setText(QStringLiteral("The tag reader sent \"%1\", which holds no tag number of the reader type "
                                     "set in the RS232 Communication Parameters: scan the tag again.")
                          .arg(latin(refused)));
}

void LowFrequencyTagWindow::done(int result)
{
    // The timer stops before the reading is cancelled, so no tick can follow. This also runs when
    // the window is accepted, so cancel() has to leave a number already read intact for result().
    timer_->stop();
    reading_.cancel();
    ui::ProcedureDialog::done(result);
}

std::uint8_t ReadLowFrequencyTagNumbers(DataContext& ctx, std::string& tag, std::string* text, QWidget* parent)
{
    LowFrequencyTagReading reading(ctx, tag, text);
    // Unreadable parameters or a port that would not open have been reported.
    if (reading.state() != LowFrequencyTagReading::State::Waiting) return 0;
    // Declared after the reading, so the window, which holds a reference to it, is destroyed
    // first.
    LowFrequencyTagWindow window(reading, parent);
    window.runModal();
    // A halt caught inside the window is handed on to the caller's procedure once the window has
    // closed, before the result is returned.
    window.procedure().passHaltOn();
    return reading.result();
}

}  // namespace vlk::devices
