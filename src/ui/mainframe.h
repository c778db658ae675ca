// The program's main window. Plain for now; it becomes the MDI frame with the
// system's menus and toolbar as the areas bring their windows.
#pragma once

#include <QMainWindow>

namespace vlk::ui {

class MainFrame : public QMainWindow {
public:
    explicit MainFrame(QWidget* parent = nullptr);
};

}  // namespace vlk::ui
