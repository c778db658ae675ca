/*
 * Builds the widgets and layouts that the device windows share and hands most of them back as
 * plain pointers, owned through Qt's parent tree. The polling timer comes back wired to its
 * callback but stopped, so the caller decides when the exchange begins. The clock is an ordinary
 * label that changes when a caller shows the time in it or blanks it.
 */
#include "devices/ui/readerwindowparts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "runtime/date.h"
#include "runtime/picture.h"
#include "ui/procedurewindow.h"

namespace vlk::devices {

namespace {

// The devices are polled ten times a second.
constexpr int kTickMilliseconds = 100;
// The clock's picture: hh:mm:ss, blank for no time.
constexpr const char* kClockPicture = "@t4b";

}  // namespace

QTimer* tickTimer(ui::ProcedureWindow& window, std::function<void()> tick)
{
    auto* timer = new QTimer(&window.window());
    timer->setInterval(kTickMilliseconds);
    // The timer is a child of the dialog, so ticks end with the window at the latest even if
    // nobody stops it.
    window.on(timer, &QTimer::timeout, std::move(tick));
    return timer;
}

QVBoxLayout* oneTabWindow(QDialog& window, const QString& tab, std::initializer_list<QPushButton*> buttons)
{
    auto* sheet = new QTabWidget(&window);
    auto* page = new QWidget(sheet);
    sheet->addTab(page, tab);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(sheet, 1);
    // The row gets its parent widget here, and its buttons with it: a button made without a parent
    // belongs to the window from this point on.
    layout->addLayout(row);
    return new QVBoxLayout(page);
}

QPushButton* tippedButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setToolTip(tip);
    button->setStatusTip(tip);
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* shownEntry(int characters, QWidget* parent)
{
    auto* entry = new QLineEdit(parent);
    entry->setReadOnly(true);
    entry->setFocusPolicy(Qt::NoFocus);
    entry->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Room for the characters and the frame's margins.
    const QFontMetrics metrics(entry->font());
    // The font must be set before this measurement. For 6 characters the width is that of eight
    // zeros.
    entry->setFixedWidth(metrics.horizontalAdvance(QString(characters + 2, QLatin1Char('0'))));
    return entry;
}

QLabel* clockLabel(const QColor& background, QWidget* parent)
{
    auto* clock = new QLabel(parent);
    clock->setObjectName(QStringLiteral("clock"));
    clock->setToolTip(QStringLiteral("The time of day while the port is polled"));
    clock->setFrameShape(QFrame::StyledPanel);
    clock->setFrameShadow(QFrame::Sunken);
    clock->setAlignment(Qt::AlignCenter);
    clock->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(clock->font());
    clock->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 2 * metrics.averageCharWidth());
    // A default QColor is invalid and leaves the style's own look. Otherwise the text is forced to
    // black along with the background, so that a dark theme cannot put light text on it, and the
    // fill is switched on because a label does not paint its background by itself.
    if (background.isValid()) {
        QPalette palette = clock->palette();
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::WindowText, Qt::black);
        clock->setPalette(palette);
        clock->setAutoFillBackground(true);
    }
    return clock;
}

void showTimeOfDay(QLabel& clock)
{
    clock.setText(QString::fromStdString(formatPicture(Time::now(), kClockPicture)));
}

void blankClock(QLabel& clock)
{
    clock.clear();
}

void addPrompted(QBoxLayout& row, const QString& prompt, QWidget* field)
{
    auto* label = new QLabel(prompt);
    // A mnemonic in the prompt moves the focus to the field through this link.
    label->setBuddy(field);
    row.addWidget(label);
    row.addWidget(field);
}

}  // namespace vlk::devices
