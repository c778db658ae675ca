// Window tests answer modal windows through the kit's one modal driver; this
// drives the windows of one class and leaves any other to the driver's
// default (rejected).
#pragma once

#include <QDialog>

#include <utility>

#include "ui/procedurewindow.h"

namespace vlk::test {

template <class Window, class F>
void driveModal(F drive)
{
    vlk::ui::setModalDriver([drive = std::move(drive)](QDialog& dialog) {
        if (auto* window = dynamic_cast<Window*>(&dialog)) drive(*window);
    });
}

}  // namespace vlk::test
