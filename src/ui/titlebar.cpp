/*
 * Fills in a title bar style option from the child's current flags, state and size, then asks the
 * child's own style where the close button falls in it.
 */
#include "ui/titlebar.h"

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace vlk::ui {

QRect closeBoxOf(const QMdiSubWindow& child)
{
    // The title bar as the child lays it out: inside its frame's border.
    QStyleOptionTitleBar bar;
    bar.initFrom(&child);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = child.windowFlags();
    bar.titleBarState = child.windowState();
    bar.text = child.windowTitle();
    QStyle* style = child.style();
    const int border = child.windowFlags().testFlag(Qt::FramelessWindowHint)
                           ? 0
                           : style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &child);
    const int height = style->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &child);
    // The height loses the top border, and the bottom one too when minimized: border 4, height 30,
    // width 200 give 192 by 26 at (4, 4), or 192 by 22 minimized.
    bar.rect = QRect(border, border, child.width() - 2 * border, height - (child.isMinimized() ? 2 * border : border));
    return style->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, &child);
}

}  // namespace vlk::ui
