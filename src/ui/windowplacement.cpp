#include "ui/windowplacement.h"

#include "runtime/windowsettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vlk::ui {

void restoreWindowPlacement(QWidget& window, const std::filesystem::path& settingsFile, std::string_view section)
{
    // An MDI child takes no minimum from its contents: dragged or saved
    // small, it would hide its buttons.
    if (const QSize needed = window.minimumSizeHint(); needed.isValid())
        window.setMinimumSize(window.minimumSize().expandedTo(needed));
    if (settingsFile.empty()) return;
    const auto placement = readWindowPlacement(settingsFile, section);
    if (!placement) return;
    QRect rect(placement->x, placement->y, placement->width, placement->height);
    if (window.isWindow()) {
        // A screen unplugged since: back onto the primary one, cut to its size.
        bool visible = false;
        for (const QScreen* screen : QGuiApplication::screens())
            visible = visible || screen->availableGeometry().intersects(rect);
        if (!visible) {
            if (const QScreen* primary = QGuiApplication::primaryScreen()) {
                const QRect area = primary->availableGeometry();
                rect.setSize(rect.size().boundedTo(area.size()));
                rect.moveTopLeft(area.topLeft());
            }
        }
    } else if (const QWidget* parent = window.parentWidget(); parent && parent->width() > 0 && parent->height() > 0) {
        // A child placed outside a frame that has since become smaller.
        if (!parent->rect().intersects(rect)) rect.moveTopLeft(QPoint(0, 0));
    }
    window.resize(rect.size());
    window.move(rect.topLeft());
    if (placement->maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    else if (placement->minimized)
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
}

bool saveWindowPlacement(const QWidget& window, const std::filesystem::path& settingsFile, std::string_view section)
{
    WindowPlacement placement;
    // A window is placed by its frame's corner (move()) but sized by its
    // inside (resize()); saving the inside's corner moved a window by its
    // frame at every reopening. Both ends use the frame's corner (the same
    // point for a child, which has no frame of its own) and the inside's size.
    const QPoint frame = window.pos() - window.geometry().topLeft();
    QRect rect(window.pos(), window.size());
    // The normal geometry, so that a maximised window comes back to its old size when restored.
    if ((window.isMaximized() || window.isMinimized()) && window.normalGeometry().isValid())
        rect = QRect(window.normalGeometry().topLeft() + frame, window.normalGeometry().size());
    placement.x = rect.x();
    placement.y = rect.y();
    placement.width = rect.width();
    placement.height = rect.height();
    placement.maximized = window.isMaximized();
    placement.minimized = window.isMinimized();
    return writeWindowPlacement(settingsFile, section, placement);
}

}  // namespace vlk::ui
