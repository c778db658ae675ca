// What the reader windows are made of besides their own controls: the timer
// that ticks a device's exchange (every reader window), and for the scale and
// stick-reader windows the one-tab sheet with the buttons below it, the
// entries that only show a value, and the clock that runs while a device is
// polled.
#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <initializer_list>

class QBoxLayout;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace vlk::ui {
class ProcedureWindow;
}

namespace vlk::devices {

// The window's timer, not yet started: `tick` ten times a second, behind the
// window's barrier.
QTimer* tickTimer(ui::ProcedureWindow& window, std::function<void()> tick);

// The window's sheet with its one tab `tab`, and `buttons` in a row below
// it; returns the tab page's layout.
QVBoxLayout* oneTabWindow(QDialog& window, const QString& tab, std::initializer_list<QPushButton*> buttons);

// A button with its tip (also the status text).
QPushButton* tippedButton(const QString& text, const QString& tip, QWidget* parent = nullptr);

// An entry the window fills and the user cannot change, `characters` wide.
QLineEdit* shownEntry(int characters, QWidget* parent = nullptr);

// The clock: the time of day, or blank before the first timer event; on
// `background` when one is given.
QLabel* clockLabel(const QColor& background = {}, QWidget* parent = nullptr);
void showTimeOfDay(QLabel& clock);
void blankClock(QLabel& clock);

// "Prompt .:" beside `field`, in `row`.
void addPrompted(QBoxLayout& row, const QString& prompt, QWidget* field);

}  // namespace vlk::devices
