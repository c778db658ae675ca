// The window "Read & Format the Low Frequency Tag Numbers Electronicly...":
// waits, its clock running on cyan, for one scan of the stick reader that
// LowFrequencyTagReading (devices/lftagreader.h) reads ten times a second;
// shows the number a moment and closes.
#pragma once

#include <cstdint>
#include <string>

#include "devices/lftagreader.h"
#include "ui/procedurewindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vlk {
class DataContext;
}

namespace vlk::devices {

class LowFrequencyTagWindow : public ui::ProcedureDialog {
public:
    // How long the number read stays shown: timer events of a tenth of a second.
    static constexpr int kShownTicks = 6;

    // Shows `reading`, which waits for a scan; the timer runs from the start.
    explicit LowFrequencyTagWindow(LowFrequencyTagReading& reading, QWidget* parent = nullptr);

    QLabel* waitingText() const { return waiting_; }
    QPushButton* readButton() const { return read_; }
    QPushButton* openPortButton() const { return openPort_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* clock() const { return clock_; }
    // What the window says of a record it passed over; empty while none was.
    QLabel* refusedNote() const { return refused_; }
    QLineEdit* tagEntry() const { return tag_; }
    QTimer* timer() const { return timer_; }

    // One timer event, as the timer runs it.
    void tick();

    void done(int result) override;

private:
    void openPortPressed();
    void readPressed();
    void waitForScan();
    void showRefused();

    LowFrequencyTagReading& reading_;
    QLabel* waiting_ = nullptr;
    QPushButton* read_ = nullptr;
    QPushButton* openPort_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* clock_ = nullptr;
    QLabel* refused_ = nullptr;
    QLineEdit* tag_ = nullptr;
    QTimer* timer_ = nullptr;
    int shownFor_ = -1;   // timer events since the number was read; -1 while none is
};

// The procedure: 1 when a tag was read, with `tag` holding its number (at
// most 24 characters); 0 otherwise, with `tag` blank, or as it was when the
// communication parameters could not be read. `text`, when given, is blanked
// as the window opens.
std::uint8_t ReadLowFrequencyTagNumbers(DataContext& ctx, std::string& tag, std::string* text = nullptr,
                                        QWidget* parent = nullptr);

}  // namespace vlk::devices
