// Icons of the windows: the desktop's icon theme where it has the icon, Qt's
// standard icons where it does not, so a window never shows an empty button.
#pragma once

#include <QIcon>
#include <QStyle>

namespace vlk::ui {

// The application style's standard icon, made once and shared.
QIcon standardIcon(QStyle::StandardPixmap pixmap);

// The theme's icon freedesktopName, else the style's standard icon fallback.
QIcon themeIcon(const char* freedesktopName, QStyle::StandardPixmap fallback);
QIcon themeIcon(const QString& freedesktopName, QStyle::StandardPixmap fallback);

enum class AppIcon {
    Application,
    Print,
    Exit,
    Backup,
    Restore,
    Insert,
    Change,
    Delete,
    Select,
    Close,
    Help,
    AnimalRecords,
};

QIcon appIcon(AppIcon icon);

}  // namespace vlk::ui
