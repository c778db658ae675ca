/*
 * Provides the common part of the HF tag windows: the exchange row, the timer that drives the
 * session, and the box with an animal's particulars. Ticks and user actions both pass through
 * act(), which runs them one at a time, shows the session's state, and then closes the window or
 * adjusts the timer to what the session wants. A derived window has to attach its session before
 * any of this takes effect.
 */
#include "devices/ui/hftagwindow.h"

#include "devices/ui/readerwindowparts.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "devices/hftaglookups.h"
#include "devices/hftagreader.h"
#include "runtime/date.h"
#include "runtime/picture.h"

namespace vlk::devices {

namespace {

// Fields up to this width get a fixed size, wider ones may grow; the 30-character descriptions are
// the ones that do.
constexpr int kLongestNumber = 14;

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QLineEdit* shownField(QWidget* parent, const QString& name, int width)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    const QFontMetrics metrics(field->font());
    // Two characters are added for the frame and margins: a width of 13 is measured as 15 zeros.
    const int wide = metrics.horizontalAdvance(QString(width + 2, QLatin1Char('0')));
    // Codes and numbers keep their size; descriptions take what room there is.
    if (width <= kLongestNumber)
        field->setFixedWidth(wide);
    else
        field->setMinimumWidth(wide);
    return field;
}

QString shownDate(Date date) { return date.isNull() ? QString() : qs(formatPicture(std::int64_t{date.count()}, "@d06B")); }

HfTagWindow::HfTagWindow(std::string name, QWidget* parent)
    : ui::ProcedureDialog(std::move(name), ui::windowSettingsOf(parent), parent),
      timer_(tickTimer(procedure(), [this] {
          // The timer exists before a derived constructor attaches its session, hence the test.
          if (session_) act([this] { session_->tick(); });
      }))
{
    attempts_ = shownField(this, QStringLiteral("attempts"), 3);
    cycles_ = shownField(this, QStringLiteral("cycles"), 3);
    time_ = shownField(this, QStringLiteral("time"), 8);
    time_->setStyleSheet(QStringLiteral("QLineEdit { background-color: aqua; }"));
}

HfTagWindow::~HfTagWindow() = default;

void HfTagWindow::addExchangeRow(QGridLayout& grid, int row, QWidget* beside)
{
    auto* line = new QHBoxLayout;
    line->addWidget(attempts_);
    line->addWidget(cycles_);
    line->addStretch(1);
    if (beside) line->addWidget(beside);
    line->addWidget(time_);
    grid.addLayout(line, row, 0, 1, -1);
}

void HfTagWindow::act(const std::function<void()>& action)
{
    // An action that shows a message lets the timer fire meanwhile; busy_ turns such a nested call
    // away.
    if (busy_ || !session_) return;
    busy_ = true;
    // guard() returns false when the action halted the procedure. busy_ is released before that is
    // looked at, so it never stays set after a halt.
    const bool carriedOn = procedure().guard(action);
    busy_ = false;
    if (!carriedOn) return;   // halted: the window is closing
    showExchange();
    refresh();
    // Checked after the fields are updated, so the last state of the exchange is shown before the
    // window goes. When the window is not yet visible nothing is accepted here; runExchange asks
    // exchangeClosed() instead and skips the modal run.
    if (session_->closed()) {
        timer_->stop();
        // One that closes before it was shown keeps the place it had.
        if (isVisible()) accept();
        return;
    }
    if (session_->timerRunning()) {
        // Starting a running QTimer would restart its interval, so each action would put off the
        // next tick.
        if (!timer_->isActive()) timer_->start();
    } else {
        timer_->stop();
    }
}

void HfTagWindow::showExchange()
{
    attempts_->setText(QString::number(session_->attempts()));
    cycles_->setText(QString::number(session_->cycles()));
    attempts_->setVisible(session_->countersShown());
    cycles_->setVisible(session_->countersShown());
    const Time clock = session_->clock();
    // A null clock shows as an empty field, not as a time of zero.
    time_->setText(clock.isNull() ? QString() : qs(formatPicture(std::int64_t{clock.count()}, "@t4")));
    time_->setVisible(session_->clockShown());
}

bool HfTagWindow::exchangeClosed() const { return session_ && session_->closed(); }

void HfTagWindow::done(int result)
{
    // QDialog's accept and reject both end in done, so the timer stops here however the window is
    // closed, and no tick reaches a finished exchange.
    timer_->stop();
    ui::ProcedureDialog::done(result);
}

// The fields are children of the group box and the box is a child of parent, so Qt deletes them;
// this object only keeps pointers and must not be used after parent is gone.
AnimalBox::AnimalBox(QWidget* parent, const QString& caption) : box_(new QGroupBox(caption, parent))
{
    identity_ = shownField(box_, QStringLiteral("identity"), 14);
    flock_ = shownField(box_, QStringLiteral("flock"), FlockNumberDigits);
    tag_ = shownField(box_, QStringLiteral("currentTag"), 13);
    birth_ = shownField(box_, QStringLiteral("birthDate"), 10);
    pgCode_ = shownField(box_, QStringLiteral("productionGroup"), 5);
    pgDesc_ = shownField(box_, QStringLiteral("productionGroupDescription"), 30);
    fgCode_ = shownField(box_, QStringLiteral("feedingGroup"), 5);
    fgDesc_ = shownField(box_, QStringLiteral("feedingGroupDescription"), 30);
    wiaCode_ = shownField(box_, QStringLiteral("whereIs"), 5);
    wiaDesc_ = shownField(box_, QStringLiteral("whereIsDescription"), 30);

    auto* grid = new QGridLayout(box_);
    // A code with a description takes columns 1 and 2; a lone field spans both, aligned left so
    // that it keeps its own width.
    const auto row = [&](int r, const char* prompt, QLineEdit* code, QLineEdit* text = nullptr) {
        grid->addWidget(new QLabel(QString::fromLatin1(prompt), box_), r, 0);
        if (text) {
            grid->addWidget(code, r, 1);
            grid->addWidget(text, r, 2);
        } else {
            grid->addWidget(code, r, 1, 1, 2, Qt::AlignLeft);
        }
    };
    row(0, "Identity Number .:", identity_);
    row(1, "Flock Number .:", flock_);
    row(2, "HF Tag Number .:", tag_);
    row(3, "Birth Date .:", birth_);
    row(4, "Production Group .:", pgCode_, pgDesc_);
    row(5, "Feeding Group .:", fgCode_, fgDesc_);
    row(6, "Where-is-Animal .:", wiaCode_, wiaDesc_);
    grid->setColumnStretch(2, 1);
}

void AnimalBox::show(const hftag::AnimalParticulars& animal)
{
    // The flock is a number, so without an animal it would read 0; it is left blank instead. The
    // text fields are shown as they come.
    const bool any = animal.animal != 0;
    identity_->setText(qs(animal.identity));
    flock_->setText(any ? QString::number(animal.flock) : QString());
    tag_->setText(qs(animal.tag));
    birth_->setText(shownDate(animal.birth));
    pgCode_->setText(qs(animal.productionGroup.code));
    pgDesc_->setText(qs(animal.productionGroup.description));
    fgCode_->setText(qs(animal.feedingGroup.code));
    fgDesc_->setText(qs(animal.feedingGroup.description));
    wiaCode_->setText(qs(animal.whereIs.code));
    wiaDesc_->setText(qs(animal.whereIs.description));
}

}  // namespace vlk::devices
