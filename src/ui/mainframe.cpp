#include "ui/mainframe.h"

#include <QStatusBar>
#include <QWidget>

namespace vlk::ui {

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Velkora"));
    setCentralWidget(new QWidget(this));
    statusBar();  // created on first use; the frame always has one
    resize(1024, 720);
}

}  // namespace vlk::ui
