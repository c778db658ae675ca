/*
 * Shows how far a running report has got and lets the user stop it. The constructor builds one of
 * two layouts, and the pointers belonging to the other stay null, which the later methods test
 * before use. The report calls in from its own loop, and the window repaints and sees clicks only
 * when a call here runs the event queue. Cancelling just sets a flag, which the report learns from
 * the next progress call.
 */
#include "ui/reportprogress.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/icons.h"

namespace vlk::ui {

namespace {

// How long a report may run without the window seeing its events (a
// thousand rows a percent would otherwise stall Cancel).
constexpr qint64 EventsEveryMs = 50;

}  // namespace

ReportProgressDialog::ReportProgressDialog(reports::ProgressKind kind, std::string procedure,
                                           std::filesystem::path settingsFile, QWidget* parent)
    : ProcedureDialog(std::move(procedure), std::move(settingsFile), parent)
{
    bar_ = new QProgressBar;
    bar_->setRange(0, 100);
    bar_->setValue(0);
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    connect(cancel_, &QPushButton::clicked, this, &ReportProgressDialog::reject);
    // Widgets created without a parent get this dialog as parent once its layout takes them in, so
    // they are deleted with it.
    auto* layout = new QVBoxLayout(this);

    if (kind == reports::ProgressKind::Progress) {
        setWindowTitle(QStringLiteral("Progress..."));
        bar_->setTextVisible(false);
        userText_ = new QLabel;
        userText_->setAlignment(Qt::AlignCenter);
        percent_ = new QLabel(QStringLiteral("0% Complete"));
        percent_->setAlignment(Qt::AlignCenter);
        layout->addWidget(userText_);
        layout->addWidget(bar_);
        layout->addWidget(percent_);
        layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    } else {
        setWindowTitle(QStringLiteral("Report Progress..."));
        sheet_ = new QTabWidget;
        auto* tab = new QWidget;
        (new QVBoxLayout(tab))->addWidget(bar_);
        sheet_->addTab(tab, QStringLiteral("Progress"));
        cancel_->setIcon(standardIcon(QStyle::SP_DialogCancelButton));
        // The report pressed Print itself when it opened the window.
        print_ = new QPushButton(appIcon(AppIcon::Print), QStringLiteral("Print"));
        print_->setToolTip(QStringLiteral("Print the PD Report"));
        print_->setEnabled(false);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cancel_);
        buttons->addWidget(print_);
        layout->addWidget(sheet_);
        layout->addLayout(buttons);
    }
    // Also the floor that widenToFit() grows from.
    setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    finishOpening();
}

void ReportProgressDialog::start()
{
    // Modality has to be set before show() to take effect.
    setWindowModality(Qt::ApplicationModal);
    show();
    sinceEvents_.start();
    QCoreApplication::processEvents();
}

bool ReportProgressDialog::setProgress(int percent)
{
    percent = std::clamp(percent, 0, 100);
    const bool changed = percent != bar_->value();
    if (changed) {
        bar_->setValue(percent);
        if (percent_) percent_->setText(QStringLiteral("%1% Complete").arg(percent));
    }
    // With the bar already at 12, another call with 12 runs the events only if 50 ms have passed
    // since the last run; a timer never started counts as due.
    if (changed || !sinceEvents_.isValid() || sinceEvents_.elapsed() >= EventsEveryMs) {
        QCoreApplication::processEvents();
        sinceEvents_.start();
    }
    // Read after the events have run, so a Cancel click handled just above is reported by this
    // same call.
    return !cancelled_;
}

void ReportProgressDialog::setCaption(const reports::ProgressCaption& caption)
{
    if (!caption.title.empty()) setWindowTitle(QString::fromStdString(caption.title));
    if (print_ && !caption.printTip.empty()) print_->setToolTip(QString::fromStdString(caption.printTip));
    if (userText_ && !caption.message.empty()) userText_->setText(QString::fromStdString(caption.message));
    widenToFit();
}

void ReportProgressDialog::setMessage(const QString& text)
{
    if (!userText_) return;
    userText_->setText(text);
    widenToFit();
}

void ReportProgressDialog::widenToFit()
{
    // The title bar's own font is bolder, and holds the window's icon and buttons.
    QFont bold = font();
    bold.setBold(true);
    // For example, a bold title 200 pixels wide with 7-pixel average characters wants 200 + 56 +
    // 96 = 352, above the initial minimum of 280.
    const int title = QFontMetrics(bold).horizontalAdvance(windowTitle()) + 8 * fontMetrics().averageCharWidth() + 96;
    const int contents = layout() ? layout()->minimumSize().width() : 0;
    const int wanted = std::max(title, contents);
    // The minimum only grows: a shorter text later does not shrink the window.
    if (wanted <= minimumWidth()) return;
    setMinimumWidth(wanted);
    if (width() < wanted) resize(wanted, height());
}

void ReportProgressDialog::reject()
{
    // Nothing here clears the flag, so every later setProgress() returns false.
    cancelled_ = true;
    ProcedureDialog::reject();
}

}  // namespace vlk::ui
