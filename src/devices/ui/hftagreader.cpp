/*
 * Builds the window that reads one HF tag and ties its buttons to an HfTagReadSession, which does
 * the exchange with the reader. Button presses and the start go through act() of the base window,
 * which then refreshes the fields and closes the window when the session has closed.
 */
#include "devices/ui/hftagreader.h"
#include "ui/icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "devices/hftagreader.h"
#include "devices/serialdevices.h"

namespace vlk::devices {

HfTagReadWindow::HfTagReadWindow(DataContext& ctx, std::string& tag, QWidget* parent, SerialPort* serial)
    : HfTagWindow("ReadHighFrequencyTagNumbers", parent),
      session_(std::make_unique<HfTagReadSession>(
          ctx, serial ? *serial : serialPortOf(SerialDevice::HighFrequencyReader), tag))
{
    // The base window ignores every action until a session is attached, so this comes before
    // anything can call act().
    attach(*session_);
    setWindowTitle(QStringLiteral("Read & Format the High Frequency Tag Numbers Electronicly..."));
    uhfTag_ = shownField(this, QStringLiteral("uhfTag"), 13);
    read_ = new QPushButton(QStringLiteral("Read UHF Tags"), this);
    read_->setObjectName(QStringLiteral("readButton"));
    cancel_ = new QPushButton(ui::standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    // Qt makes dialog buttons auto-default, so Enter could press one of them; both are switched
    // off.
    read_->setAutoDefault(false);
    cancel_->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    addExchangeRow(*grid, 0);
    grid->addWidget(new QLabel(QStringLiteral("HF Tag .:"), this), 1, 0);
    grid->addWidget(uhfTag_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(read_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 2, 0, 1, -1);
    grid->setColumnStretch(2, 1);

    procedure().on(read_, &QPushButton::clicked, [this] { act([this] { session_->pressReadButton(); }); });
    procedure().on(cancel_, &QPushButton::clicked, [this] { act([this] { session_->pressCancel(); }); });
    finishOpening();
    read_->setFocus();
}

HfTagReadWindow::~HfTagReadWindow() = default;

bool HfTagReadWindow::start()
{
    // Stays false when a halt cuts the action short, so the window does not open then either.
    bool opened = false;
    act([&] { opened = session_->open(); });
    return opened;
}

std::uint8_t HfTagReadWindow::result() const { return session_->result(); }

void HfTagReadWindow::refresh() { uhfTag_->setText(QString::fromStdString(session_->uhfTag())); }

std::uint8_t ReadHighFrequencyTagNumbers(DataContext& ctx, std::string& tag, QWidget* parent)
{
    HfTagReadWindow window(ctx, tag, parent);
    // The session writes to tag by reference, so the caller's string has to outlive the window.
    return runExchange(window);
}

}  // namespace vlk::devices
