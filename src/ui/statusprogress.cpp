#include "ui/statusprogress.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vlk::ui {

namespace {

// How long the work may run without the window seeing its events.
constexpr qint64 EventsEveryMs = 50;
// The bar counts in int; a larger bound is shown in parts of a million.
constexpr std::uint32_t ScaledMaximum = 1'000'000;

}  // namespace

StatusProgressWindow::StatusProgressWindow(const QString& caption, std::string procedure,
                                           std::filesystem::path settingsFile, QWidget* parent)
    : ProcedureDialog(std::move(procedure), std::move(settingsFile), parent)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    heading_ = new QLabel;
    heading_->setAlignment(Qt::AlignCenter);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    text_ = new QLabel;
    text_->setAlignment(Qt::AlignCenter);
    // Room for the longest text a part shows, so the window never jumps.
    text_->setMinimumWidth(QFontMetrics(text_->font()).averageCharWidth() * 70);
    bar_ = new QProgressBar;
    bar_->setRange(0, 1);   // empty, not busy, until a part sets its bound
    bar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    finishOpening();
    sinceEvents_.start();
}

void StatusProgressWindow::setHeading(const QString& text)
{
    heading_->setText(text);
    letEventsThrough(true);
}

void StatusProgressWindow::setText(const QString& text)
{
    text_->setText(text);
    letEventsThrough(true);
}

void StatusProgressWindow::setBound(std::uint32_t upper)
{
    bound_ = upper;
    // A part with nothing to count shows an empty bar, never a busy one.
    bar_->setRange(0, static_cast<int>(std::clamp(upper, 1u, ScaledMaximum)));
    bar_->setValue(0);
    letEventsThrough(true);
}

void StatusProgressWindow::setValue(std::uint32_t value)
{
    value = std::min(value, bound_);
    const std::uint64_t shown =
        bound_ > ScaledMaximum ? std::uint64_t(value) * ScaledMaximum / bound_ : std::uint64_t(value);
    if (static_cast<int>(shown) != bar_->value()) bar_->setValue(static_cast<int>(shown));
    letEventsThrough();
}

void StatusProgressWindow::letEventsThrough(bool now)
{
    if (!now && sinceEvents_.elapsed() < EventsEveryMs) return;
    sinceEvents_.restart();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace vlk::ui
