// What every HF tag reader window stands on: its exchange with the reader
// (a session of devices/hftagreader.h) ticked by a timer ten times a second,
// the counters of identification attempts and poll cycles, and the clock
// shown in aqua while a reply is awaited. The windows that program a tag add
// the animal's particulars (AnimalBox).
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "ui/procedurewindow.h"

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QTimer;

namespace vlk {
class Date;
}

namespace vlk::devices {

class HfTagReaderSession;

namespace hftag {
struct AnimalParticulars;
}

// A read-only field of `width` characters, named for the tests.
QLineEdit* shownField(QWidget* parent, const QString& name, int width);
// The figures of the highest flock number, the room a flock's field shows.
inline constexpr int FlockNumberDigits = 5;
QString shownDate(Date date);

class HfTagWindow : public ui::ProcedureDialog {
public:
    HfTagWindow(std::string name, QWidget* parent);
    ~HfTagWindow() override;

    QLineEdit* attemptsField() const { return attempts_; }
    QLineEdit* cyclesField() const { return cycles_; }
    QLineEdit* timeField() const { return time_; }
    // The exchange has ended: the window closes, or closed before it was shown.
    bool exchangeClosed() const;

    void done(int result) override;

protected:
    // The window's exchange, before the window acts.
    void attach(HfTagReaderSession& session) { session_ = &session; }
    // Runs an action of the window behind the barrier, then shows the
    // exchange and closes the window once the exchange closed. A tick that
    // falls due while the action waits for the user (a message) is skipped,
    // so an exchange never runs inside itself.
    void act(const std::function<void()>& action);
    // What the window shows besides the exchange.
    virtual void refresh() {}
    // The counters, `beside` and the clock on one row of `grid`.
    void addExchangeRow(QGridLayout& grid, int row, QWidget* beside = nullptr);

private:
    void showExchange();

    HfTagReaderSession* session_ = nullptr;
    QTimer* timer_ = nullptr;
    QLineEdit* attempts_ = nullptr;
    QLineEdit* cycles_ = nullptr;
    QLineEdit* time_ = nullptr;
    bool busy_ = false;
};

// Runs a window of the exchange for its caller: shown unless its exchange
// closed as it started, and a halt met on the way (a record that could not be
// read) handed on to the caller's procedure once the window closed.
template <typename Window>
std::uint8_t runExchange(Window& window)
{
    const bool started = window.start();
    if (started && !window.exchangeClosed()) window.runModal();
    window.procedure().passHaltOn();
    return started ? window.result() : 0;
}

// The box that shows the animal receiving a tag.
class AnimalBox {
public:
    AnimalBox(QWidget* parent, const QString& caption);
    QGroupBox* box() const { return box_; }
    void show(const hftag::AnimalParticulars& animal);
    QLineEdit* identity() const { return identity_; }
    QLineEdit* flock() const { return flock_; }
    QLineEdit* tag() const { return tag_; }
    QLineEdit* birthDate() const { return birth_; }

private:
    QGroupBox* box_;
    QLineEdit* identity_;
    QLineEdit* flock_;
    QLineEdit* tag_;
    QLineEdit* birth_;
    QLineEdit* pgCode_;
    QLineEdit* pgDesc_;
    QLineEdit* fgCode_;
    QLineEdit* fgDesc_;
    QLineEdit* wiaCode_;
    QLineEdit* wiaDesc_;
};

}  // namespace vlk::devices
