// A window's position and size kept in the window-settings file under its
// procedure's name, so that it opens where the user left it; and never so
// small that its controls are cut off, nor larger than the room it has or
// outside it.
#pragma once

#include <QRect>

#include <filesystem>
#include <string_view>

class QGridLayout;
class QLineEdit;
class QMdiArea;
class QTableView;
class QTabWidget;
class QString;
class QWidget;

namespace vlk::ui {

// The room a window may take: a frame's child (and the window it holds) the
// frame's visible area (in its parent's coordinates), a window of its own the
// available area of its screen less its title bar. Null while a child's frame
// is not shown.
QRect roomOf(const QWidget& window);

// What the window system draws around a window of its own, its title bar
// and borders: as it drew them once the window is framed, before then as it
// drew them around the last window it framed, else none; none for a window
// in a frame's child.
QSize frameOf(const QWidget& window);

// Whether `window`, shown, still waits for the window system's frame to be
// brought whole inside its screen (it may yet move or shrink).
bool waitingForItsFrame(const QWidget& window);

// Makes `window` fit `room`. A window short of room first takes a denser
// layout, step by step until it fits: the part that gives way lays its
// prompts and fields in more columns, as many as the room's width allows and
// no more than the window needs; the rows of its layouts stand two pixels
// apart; its lists give up the rows they keep while there is room, down to
// their floor; and a tall form lays its rows in two or three columns side by
// side, as far as the room's width allows. Still too wide, it narrows the
// entries widenToShow widened to their values, as little as it must, none
// narrower than it was before nor than some twenty letters: what they no
// longer show scrolls inside them (widenToShow widens them no further).
// What still needs more room scrolls: the part that gives way first, then the pages of its tabs (the
// buttons below them stay in reach), else all of it. The window is then no
// larger than the room and stands inside it. A window in a frame's child is
// fitted as the child (as a window that grew once it stood, such as a panel
// filled for its first animal, is fitted again).
void fitWindow(QWidget& window, const QRect& room);

// A window that stands and whose controls now need more than its size (a
// description shown beside a code once it is chosen) grows to what they
// need, within its room, rather than squeeze its prompts and texts; a window
// in a frame's child grows as the child. Entries widened to their values
// past its room (a long value loaded) narrow as fitWindow narrows them, and a window that grew
// past its room's edge moves back inside it. It never shrinks otherwise.
void growToWhatItNeeds(QWidget& window);

// Marks `part` of a window as what gives way first when the window is short
// of room: a grid of prompts and fields (addPair) takes more columns, and
// short of room still it scrolls, in no more room than it shows, sharing
// the room left with the lists beside it, whose buttons stay in reach.
void givesWay(QWidget& part);

// Lays `prompt` and its field after the pairs `grid` holds, `columns` pairs
// to a row, or as many as the grid has taken since to fit its window.
void addPair(QGridLayout& grid, QWidget& prompt, QWidget& field, int columns);

// The name of the page of `tabs` at `index` as its window made it: a page
// that went on on the next tab to fit its room names that one too, so that
// the window's rules and rights for the page hold for both.
QString tabNameOf(const QTabWidget& tabs, int index);

// Makes `window` open as high as its room (a frame's child as high as the
// frame's free height) as its placement is restored, unless a place saved
// for it comes back.
void opensAsHighAsItsRoom(QWidget& window);

// Gives `list` `height` (the rows it was made for) while its window has the
// room: a window short of room takes it back, down to the list's own floor,
// before anything of it scrolls.
void keepRowsWhileThereIsRoom(QWidget& list, int height);

// The width `edit` takes to show `chars` characters whole (a picture's or a
// declared length), each as wide as the widest figure where `figures` (a
// number's or a date's), else as the font's average; never less than the
// text it shows now.
int entryWidth(const QLineEdit& edit, int chars, bool figures);

// The width `edit` takes to show `chars` of its font's widest letters or
// figures whole (a code or a name of wide capitals at its whole length).
int lettersWidth(const QLineEdit& edit, int chars);

// Widens `edit` to lettersWidth(`chars`), never narrowing it, as widenToShow
// widens it to a value: a window short of room narrows it again as little
// as it must, no narrower than it was before, what it no longer shows
// scrolling inside it.
void widenForLetters(QLineEdit& edit, int chars);

// Widens `edit` to show the text it holds now whole (a folder's long path,
// capitals wider than the average letter), up to some 120 average letters,
// and no wider than its window last narrowed it to fit its room; never
// narrows it.
void widenToShow(QLineEdit& edit);

// The width a window's title bar takes to show its caption whole, with its
// icon and buttons beside it.
int captionWidth(const QWidget& window);
// Opens `window` no narrower than its caption needs, nor than its sheet's
// tabs need to stand in view within its room (its own width when that is
// wider); a window already given a size keeps it.
void widenForCaption(QWidget& window);

// The width `table` takes to show its shown columns whole as they stand
// (the last one as wide as its contents and heading want when it stretches),
// with its frame, its row headings and a vertical scroll bar.
int columnsWidth(const QTableView& table);
// Makes `table` no narrower than columnsWidth(), so that the window it is
// laid out in opens showing every column; never wider than that window's
// room less its borders and its layout's margins, beyond which it scrolls.
// Call it once the columns are sized and the window is laid out.
void showColumnsWhole(QTableView& table);
// As showColumnsWhole(), counting a stretching last column at the width it
// was given (its declared full width) rather than at its contents': the list
// opens showing that column whole, and it stretches from there.
void showColumnsWholeAtTheirWidths(QTableView& table);

// Moves `window` back inside `room` (the top-left corner first), shrinking
// it to the room when it is larger.
void keepInside(QWidget& window, const QRect& room);

// The frame's children side by side, each inside the frame's visible area.
void tileWindows(QMdiArea& area);
// The frame's children stacked from its corner, each inside the visible area.
void cascadeWindows(QMdiArea& area);
// The frame's minimised children in rows along its bottom, a row that is full
// going on above it, so that every one stays in sight.
void arrangeIcons(QMdiArea& area);

// Fits the window to its room, gives it the smallest size its controls need
// as its minimum, then moves and sizes it as saved (no smaller), keeping it
// on a screen that is there now and inside its room; places nothing more
// when nothing usable was saved or the settings file is empty, and then
// answers false. A window of its own, saved or not, once the window system
// has framed it as it first opens, stands whole inside its screen's room,
// its title bar and borders included (a place reckoned before its frame was
// drawn may put them off the screen).
bool restoreWindowPlacement(QWidget& window, const std::filesystem::path& settingsFile, std::string_view section);
// The place and size a frame's child last had while neither minimised nor
// maximised (a QRect), kept by the frame as the child moves: Qt keeps none
// for a child, and a child left minimised would otherwise be saved as its
// icon.
inline constexpr const char* NormalPlaceProperty = "vlkNormalPlace";
// False when the settings file could not be written (nobody is told). A
// window shown in a frame's child is saved as that child; one minimised or
// maximised, at its normal place and size.
bool saveWindowPlacement(const QWidget& window, const std::filesystem::path& settingsFile, std::string_view section);

}  // namespace vlk::ui
