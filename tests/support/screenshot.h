// Window tests save what the user sees where VLK_SCREENSHOTS points, and
// nothing when it is not set.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <cstdlib>

namespace vlk::test {

// Whether pictures are to be taken: a slot that only takes them skips
// itself otherwise, so that it shows as skipped rather than passed.
inline bool screenshotsWanted()
{
    const char* folder = std::getenv("VLK_SCREENSHOTS");
    return folder && *folder;
}

// Shows `window` and saves its picture as `name` in the screenshot folder;
// false only when a picture was due and could not be saved.
inline bool screenshot(QWidget& window, const char* name)
{
    if (!screenshotsWanted()) return true;
    window.show();
    QCoreApplication::processEvents();
    return window.grab().save(QString::fromUtf8(std::getenv("VLK_SCREENSHOTS")) + QLatin1Char('/') +
                              QLatin1String(name));
}

}  // namespace vlk::test
