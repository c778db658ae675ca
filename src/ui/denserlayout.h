// A window short of room laid out denser, step by step, before anything of
// it scrolls: the steps the kit's placement (ui/windowplacement.h,
// fitWindow) takes and what it shares with them. For the placement only.
#pragma once

#include <QSize>

class QWidget;

namespace vlk::ui::denser {

// A part of a window that gives way first (givesWay).
inline constexpr const char* GivesWayProperty = "vlkGivesWay";

bool fits(const QSize& size, const QSize& space);

// The layouts take the scrolling or denser contents now, not at the next
// event; a minimum taken from the contents before they changed no longer
// holds.
void relayOut(QWidget& contents, QWidget& window);

// What a window needs to show its controls as they are laid out now: what a
// frame's child needs is what its window needs with the child's title bar and
// borders around it.
QSize neededSize(QWidget& window, QWidget& contents);

// The scroll area each part that gives way stands in, once it scrolled,
// made as wide as the part now needs (its prompts and values may have grown).
void measureGivingWay(QWidget& contents);

// Lays `window` out denser, each step in turn until it fits `space`: the part
// that gives way in more columns, the rows two pixels apart, the lists'
// rows kept while there was room given up, a tall form's rows in columns or
// on the next tab. False when nothing changed.
bool takeDenserLayout(QWidget& contents, QWidget& window, const QSize& space);

}  // namespace vlk::ui::denser
