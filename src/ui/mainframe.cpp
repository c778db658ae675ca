#include "ui/mainframe.h"

#include "ui/windowplacement.h"

#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

namespace vlk::ui {

namespace {

constexpr const char* ProcedureProperty = "vlkProcedure";

// Saves a child's place when it closes, before Qt deletes it.
class PlacementKeeper : public QObject {
public:
    PlacementKeeper(QMdiSubWindow* child, const MainFrame* frame) : QObject(child), frame_(frame) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && !frame_->windowSettingsFile().empty()) {
            auto* child = static_cast<QMdiSubWindow*>(watched);
            saveWindowPlacement(*child, frame_->windowSettingsFile(),
                                child->property(ProcedureProperty).toString().toStdString());
        }
        return false;
    }

private:
    const MainFrame* frame_;
};

}  // namespace

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent), mdi_(new QMdiArea(this)), loginZone_(new QLabel(this)), dateZone_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Velkora"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // Zone 1 is the status bar's own message area (menu and control tips).
    statusBar()->addPermanentWidget(loginZone_);
    statusBar()->addPermanentWidget(dateZone_);
    resize(1024, 720);
}

QMdiSubWindow* MainFrame::openChild(QWidget* window, const QString& procedure)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* child = mdi_->addSubWindow(window);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setProperty(ProcedureProperty, procedure);
    child->installEventFilter(new PlacementKeeper(child, this));
    // A window that closes itself takes its frame along.
    // Queued: when the child itself is closing, the call dies with it.
    connect(window, &QObject::destroyed, child, &QMdiSubWindow::close, Qt::QueuedConnection);
    restoreWindowPlacement(*child, settingsFile_, procedure.toStdString());
    child->show();
    return child;
}

QList<QMdiSubWindow*> MainFrame::children(const QString& procedure) const
{
    QList<QMdiSubWindow*> found;
    for (QMdiSubWindow* child : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (child->property(ProcedureProperty).toString() == procedure) found << child;
    return found;
}

void MainFrame::setLoginZone(const QString& login)
{
    loginZone_->setText(login);
}

void MainFrame::setDateZone(const QString& date)
{
    dateZone_->setText(date);
}

}  // namespace vlk::ui
