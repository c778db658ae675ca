// Window tests save what the user sees where VLK_SCREENSHOTS points, and
// nothing when it is not set.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <cstdlib>

namespace vlk::test {

// Shows `window` and saves its picture as `name` in the screenshot folder;
// false only when a picture was due and could not be saved.
inline bool screenshot(QWidget& window, const char* name)
{
    const char* folder = std::getenv("VLK_SCREENSHOTS");
    if (!folder || !*folder) return true;
    window.show();
    QCoreApplication::processEvents();
    return window.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace vlk::test
