#include "main/ui/program.h"

#include "ui/mainframe.h"
#include "ui/qtuserport.h"

#include <QApplication>

namespace vlk::main {

int runProgram(QApplication& app)
{
    ui::MainFrame frame;
    // The port the Qt-free code will talk to the user through; handed to the
    // start-up logic once it lands.
    ui::QtUserPort port(&frame);
    frame.show();
    return app.exec();
}

}  // namespace vlk::main
