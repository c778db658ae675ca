#include "devices/ui/uhftagsearch.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/worktablelookups.h"
#include "devices/serialdevices.h"

namespace vlk::devices {

ReTagWindow::ReTagWindow(DataContext& ctx, std::string& tag, QWidget* parent, SerialPort* serial)
    : UhfTagProgrammingWindow("SearchAnimalUHFTagSeqNoReTag", QStringLiteral("readButton"), parent),
      session_(std::make_unique<ReTagSession>(
          ctx, serial ? *serial : serialPortOf(SerialDevice::HighFrequencyReader), tag,
          [this](DataContext& c) { common::SelanAnimal(c, this); })),
      animal_(this, QStringLiteral("Information of \"Faulty\" HF Tag Animal"))
{
    attachProgramming(*session_);
    setWindowTitle(QStringLiteral("Search for an Animal using the Visual HF RFID Tag Number and Re-Tag the Animal..."));
    seqNo_ = new QLineEdit(this);
    seqNo_->setObjectName(QStringLiteral("sequenceNumber"));
    seqNo_->setMaxLength(6);
    seqNo_->setFixedWidth(seqNo_->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 8);
    seqNo_->installEventFilter(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Visual Sequence Number of Faulty HF Tag .:"), this), 0, 0);
    grid->addWidget(seqNo_, 0, 1, Qt::AlignLeft);
    grid->addWidget(animal_.box(), 1, 0, 1, 3);
    const int row = addProgrammingRows(*grid, 2);
    addButtons(*grid, row);
    procedure().on(seqNo_, &QLineEdit::returnPressed, [this] { acceptSequenceNumber(); });
    finishOpening();
}

ReTagWindow::~ReTagWindow() = default;

bool ReTagWindow::start()
{
    bool opened = false;
    act([&] { opened = session_->open(); });
    if (opened) seqNo_->setFocus();
    return opened;
}

bool ReTagWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the field searches, even when its text is unchanged; losing the
    // focus to a message or another window does not.
    if (watched == seqNo_ && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
            || reason == Qt::ShortcutFocusReason)
            procedure().guard([this] { acceptSequenceNumber(); });
    }
    return UhfTagProgrammingWindow::eventFilter(watched, event);
}

void ReTagWindow::acceptSequenceNumber()
{
    const std::string typed = seqNo_->text().toStdString();
    bool searched = false;
    act([&] {
        session_->acceptSequenceNumber(typed);
        searched = true;
    });
    if (!searched || exchangeClosed()) return;
    seqNo_->setText(QString::fromStdString(session_->sequenceNumber()));
    if (session_->animal().animal != 0)
        okButton()->setFocus();
    else if (!session_->sequenceNumber().empty())
        seqNo_->setFocus();
}

void ReTagWindow::refresh()
{
    UhfTagProgrammingWindow::refresh();
    animal_.show(session_->animal());
}

std::uint8_t SearchAnimalUHFTagSeqNoReTag(DataContext& ctx, std::string& tag, QWidget* parent)
{
    ReTagWindow window(ctx, tag, parent);
    if (!window.start()) return 0;
    window.runModal();
    return window.result();
}

}  // namespace vlk::devices
