// The window "Read the Mass from a Scale Electronically...": the reading of
// ScaleMassReading (devices/scalereader.h) as it goes, ticked ten times a
// second. It shows the last accepted reading, the ring of 45 slots with a
// "*" at the slot written last, the pass and slot counters and the clock,
// and closes once the ring is full and the final mass is taken. A number no
// mass can hold is passed over, and the window says so under the masses.
#pragma once

#include <array>

#include "devices/scalereader.h"
#include "ui/procedurewindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vlk {
class DataContext;
class Decimal;
}  // namespace vlk

namespace vlk::devices {

class ScaleMassWindow : public ui::ProcedureDialog {
public:
    // Shows `reading`, which is polling; the timer runs from the start.
    explicit ScaleMassWindow(ScaleMassReading& reading, QWidget* parent = nullptr);

    QPushButton* readButton() const { return read_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLineEdit* currentMassEntry() const { return current_; }
    QLineEdit* finalMassEntry() const { return final_; }
    // Slot s of the ring (1 to 45) and its marker.
    QLabel* slotLabel(int s) const { return slots_.at(static_cast<std::size_t>(s - 1)); }
    QLabel* markerLabel(int s) const { return markers_.at(static_cast<std::size_t>(s - 1)); }
    QLabel* passCounter() const { return pass_; }
    QLabel* slotCounter() const { return slot_; }
    QLabel* clock() const { return clock_; }
    // What the window says of a reading it passed over; hidden while none was.
    QLabel* refusedNote() const { return refused_; }
    QTimer* timer() const { return timer_; }

    // One timer event, as the timer runs it.
    void tick();

    void done(int result) override;

private:
    void readPressed();
    void showReading();
    void showPolling(bool polling);
    void finish();

    ScaleMassReading& reading_;
    QPushButton* read_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLineEdit* current_ = nullptr;
    QLineEdit* final_ = nullptr;
    std::array<QLabel*, kScaleSlots> slots_{};
    std::array<QLabel*, kScaleSlots> markers_{};
    QLabel* pass_ = nullptr;
    QLabel* slot_ = nullptr;
    QLabel* clock_ = nullptr;
    QLabel* refused_ = nullptr;
    QTimer* timer_ = nullptr;
};

// The procedure: reads a mass into `mass` (kg, one decimal). True when a
// reading completed, with its final mass; false with `mass` 0 when the user
// cancelled or the port could not be opened, and false with `mass` as it
// was when the communication parameters could not be read.
bool ReadScaleMassElectronicly(DataContext& ctx, Decimal& mass, QWidget* parent = nullptr);

}  // namespace vlk::devices
