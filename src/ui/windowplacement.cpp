#include "ui/windowplacement.h"

#include "runtime/windowsettings.h"
#include "ui/denserlayout.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QBoxLayout>
#include <QHash>
#include <QLayout>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vlk::ui {

using denser::fits;
using denser::GivesWayProperty;
using denser::neededSize;
using denser::relayOut;

namespace {

// The frame the window system last drew around a window of its own standing
// neither maximised nor minimised: on a desktop a window is framed some
// moments after it is shown, and until then it will have the same.
QMargins& lastDrawnFrame()
{
    static QMargins frame;
    return frame;
}

bool standsNormal(const QWidget& window)
{
    return !(window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

// The title bar and borders drawn around a window of its own that stands;
// null before the window system framed it.
QMargins drawnFrame(const QWidget& window)
{
    if (!window.isWindow() || !window.isVisible()) return {};
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (!frame.isNull() && standsNormal(window)) lastDrawnFrame() = frame;
    return frame;
}

// The frame a window of its own has, or will have once it is framed.
QMargins frameAround(const QWidget& window)
{
    if (!window.isWindow()) return {};
    const QMargins drawn = drawnFrame(window);
    return drawn.isNull() ? lastDrawnFrame() : drawn;
}

// A window of its own the window system placed, whose frame it has not drawn
// yet: moved now, its inside goes where it is moved to and its frame later
// stands out around it.
bool placedUnframed(const QWidget& window)
{
    return window.isWindow() && window.testAttribute(Qt::WA_WState_Created) && drawnFrame(window).isNull();
}

// What a window of its own adds around its inside: its title bar and borders,
// as the window system drew them; before, guessed where `guess` says (to
// decide whether contents fit), else as it drew them around the last window
// it framed, or none (a saved place is the user's, and kept to the pixel).
QSize decorationOf(const QWidget& window, bool guess)
{
    if (!window.isWindow()) return {0, 0};
    const QMargins frame = guess ? drawnFrame(window) : frameAround(window);
    if (!frame.isNull()) return {frame.left() + frame.right(), frame.top() + frame.bottom()};
    if (!guess) return {0, 0};
    const int border = 2 * std::max(1, window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window));
    return {2 * border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + 2 * border};
}

QScrollArea* scrolling(QWidget* contents)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrolledContents"));
    // Tab passes it by to the controls inside, which it brings into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(contents);
    return scroll;
}

// Each page of the window's tabs in a scroll area of its own, once; it scrolls
// down, and sideways only where `space` is narrower than the page.
bool scrollTabPages(QWidget& contents, const QSize& space)
{
    const int bar = contents.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &contents);
    bool wrapped = false;
    for (QTabWidget* tabs : contents.findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            if (qobject_cast<QScrollArea*>(page)) continue;
            const QString text = tabs->tabText(i);
            const QIcon icon = tabs->tabIcon(i);
            const QString tip = tabs->tabToolTip(i);
            const bool enabled = tabs->isTabEnabled(i);
            const bool visible = tabs->isTabVisible(i);
            const bool current = tabs->currentIndex() == i;
            const bool pageEnabled = page->isEnabled();
            const QSignalBlocker quiet(tabs);
            tabs->removeTab(i);
            auto* scroll = scrolling(page);
            scroll->setMinimumWidth(std::min(page->minimumSizeHint().width() + bar + 2, space.width() * 9 / 10));
            tabs->insertTab(i, scroll, icon, text);
            tabs->setTabToolTip(i, tip);
            tabs->setTabEnabled(i, enabled);
            tabs->setTabVisible(i, visible);
            // Setting the tab enables its page: a page made read-only stays so.
            scroll->setEnabled(enabled && pageEnabled);
            if (current) tabs->setCurrentIndex(i);
            wrapped = true;
        }
    }
    return wrapped;
}

// The box of `layout` or below it that holds `part` itself.
QBoxLayout* boxHolding(QLayout& layout, QWidget& part)
{
    if (layout.indexOf(&part) >= 0) return qobject_cast<QBoxLayout*>(&layout);
    for (int i = 0; i < layout.count(); ++i)
        if (QLayout* inner = layout.itemAt(i)->layout())
            if (QBoxLayout* box = boxHolding(*inner, part)) return box;
    return nullptr;
}

// Each part marked to give way in a scroll area of its own, once: as wide
// as the part, never taller than it, and stretched as a list is, so that the
// part and the lists beside it share what the rest of the window leaves.
bool scrollGivingWay(QWidget& contents)
{
    bool wrapped = false;
    for (QWidget* part : contents.findChildren<QWidget*>()) {
        if (!part->property(GivesWayProperty).toBool() || !part->parentWidget() || !part->parentWidget()->layout())
            continue;
        QBoxLayout* box = boxHolding(*part->parentWidget()->layout(), *part);
        if (!box) continue;
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("givingWay"));
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const QSize shown = part->sizeHint();
        const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
        delete box->replaceWidget(part, scroll);
        scroll->setWidget(part);
        scroll->setMinimumWidth(part->minimumSizeHint().width() + bar);
        scroll->setMaximumHeight(shown.height());
        box->setStretchFactor(scroll, 1);
        wrapped = true;
    }
    return wrapped;
}

// A row of buttons and nothing else (stretches aside).
bool isButtonRow(QLayoutItem* item)
{
    QLayout* row = item ? item->layout() : nullptr;
    if (!row || row->count() == 0) return false;
    bool any = false;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* part = row->itemAt(i);
        if (part->spacerItem()) continue;
        if (!qobject_cast<QAbstractButton*>(part->widget())) return false;
        any = true;
    }
    return any;
}

// All of the window's contents in one scroll area; the row of buttons that
// closes the window stays below it, in reach.
bool scrollWhole(QWidget& contents)
{
    QLayout* layout = contents.layout();
    if (!layout || contents.findChild<QScrollArea*>(QStringLiteral("scrolledWindow"), Qt::FindDirectChildrenOnly))
        return false;
    QLayout* buttons = nullptr;
    if (auto* column = qobject_cast<QBoxLayout*>(layout);
        column && column->direction() == QBoxLayout::TopToBottom && column->count() > 1 &&
        isButtonRow(column->itemAt(column->count() - 1))) {
        buttons = column->takeAt(column->count() - 1)->layout();
        buttons->setParent(nullptr);
    }
    auto* inner = new QWidget;
    // The layout moves to the inner widget, taking its widgets along.
    inner->setLayout(layout);
    auto* scroll = scrolling(inner);
    scroll->setObjectName(QStringLiteral("scrolledWindow"));
    scroll->setParent(&contents);
    auto* outer = new QVBoxLayout(&contents);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    if (buttons) {
        const QMargins margins = layout->contentsMargins();
        buttons->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
        outer->addLayout(buttons);
    }
    return true;
}

QWidget& contentsOf(QWidget& window)
{
    if (auto* child = qobject_cast<QMdiSubWindow*>(&window); child && child->widget()) return *child->widget();
    return window;
}

// Whether `layout` or a layout below it holds `w`.
bool holds(const QLayout& layout, const QWidget& w)
{
    if (layout.indexOf(&w) >= 0) return true;
    for (int i = 0; i < layout.count(); ++i)
        if (const QLayout* inner = layout.itemAt(i)->layout(); inner && holds(*inner, w)) return true;
    return false;
}

// A control laid into a window that stands, shown by its layout only at the
// next event: until then the layouts leave it out.
bool waitsToShow(const QWidget& w)
{
    const QWidget* parent = w.parentWidget();
    return w.isHidden() && !w.testAttribute(Qt::WA_WState_ExplicitShowHide) && !w.isWindow() && parent &&
           parent->isVisible() && parent->layout() && holds(*parent->layout(), w);
}

// The frame's child a window stands in, or null for a window of its own.
QMdiSubWindow* childFrameOf(const QWidget& window)
{
    auto* child = qobject_cast<QMdiSubWindow*>(window.parentWidget());
    return child && child->widget() == &window ? child : nullptr;
}

// The width an entry takes to show `text` pixels of text, with its frame.
int entryWidthFor(const QLineEdit& edit, int text)
{
    const QFontMetrics& metrics = edit.fontMetrics();
    const QMargins margins = edit.textMargins();
    // The entry keeps two pixels each side of its text, and one for the cursor.
    const int inside = text + 2 * 2 + 1 + margins.left() + margins.right();
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit.isReadOnly()) option.state |= QStyle::State_ReadOnly;
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inside, metrics.height()), &edit).width();
}

// The widest an entry may stand in its window, once the window narrowed it to
// fit its room: its text then scrolls inside it, and widenToShow widens it no
// further.
constexpr const char* WidestEntryProperty = "vlkWidestEntry";

// The width an entry had before widenToShow first widened it to its value:
// the window narrows it no further than that.
constexpr const char* UnwidenedProperty = "vlkUnwidenedEntry";

// The narrowest the window makes an entry widened to its value when it is too
// wide for its room: as wide as it was before, and room for some twenty
// average letters.
int narrowestEntry(const QLineEdit& edit)
{
    return std::max(edit.property(UnwidenedProperty).toInt(),
                    entryWidthFor(edit, 20 * edit.fontMetrics().averageCharWidth()));
}

// The window's own entries (not those of a window it holds) that widenToShow
// widened past the narrowest the window makes them. An entry sized for its
// field's values (a panel's, a filter's) keeps its width.
QList<QLineEdit*> narrowableEntries(QWidget& contents)
{
    QList<QLineEdit*> entries;
    for (QLineEdit* edit : contents.findChildren<QLineEdit*>()) {
        if (edit->window() != contents.window() || !edit->property(UnwidenedProperty).isValid()) continue;
        if (edit->minimumWidth() > narrowestEntry(*edit)) entries << edit;
    }
    return entries;
}

// Narrows the window's widest entries, each no narrower than narrowestEntry,
// as little as lets its contents stand in `width`: an entry widened to show a
// long value whole (a description of its full length in wide letters) would
// otherwise take the window past its room, its buttons beyond reach. What an
// entry can no longer show scrolls inside it. False when no entry was narrowed.
bool narrowEntriesToFit(QWidget& window, QWidget& contents, int width)
{
    const QList<QLineEdit*> entries = narrowableEntries(contents);
    if (entries.isEmpty()) return false;
    QHash<QLineEdit*, int> wide;
    int widest = 0;
    for (QLineEdit* edit : entries) {
        wide.insert(edit, edit->minimumWidth());
        widest = std::max(widest, edit->minimumWidth());
    }
    const auto narrowTo = [&](int most) {
        for (QLineEdit* edit : entries) edit->setMinimumWidth(std::min(wide[edit], std::max(most, narrowestEntry(*edit))));
        relayOut(contents, window);
        return neededSize(window, contents).width() <= width;
    };
    // The widest ceiling that fits, found by halves; none fits: as narrow as they go.
    int fitting = 0, tooWide = widest;
    if (!narrowTo(fitting)) {
        tooWide = 0;
    } else {
        while (tooWide - fitting > 4) {
            const int middle = (fitting + tooWide) / 2;
            (narrowTo(middle) ? fitting : tooWide) = middle;
        }
    }
    narrowTo(fitting);
    for (QLineEdit* edit : entries)
        if (edit->minimumWidth() < wide[edit]) edit->setProperty(WidestEntryProperty, edit->minimumWidth());
    return true;
}

// Moves `window` as far as it must to stand inside `room`, its top left
// corner in it where it is larger; its size stays.
void moveInside(QWidget& window, const QRect& room)
{
    // A window of its own is moved by its frame's corner; a child has no
    // frame. One not framed yet stands by its inside's corner, its frame to
    // come around it.
    const QMargins coming = placedUnframed(window) ? frameAround(window) : QMargins();
    const QPoint inset(coming.left(), coming.top());
    const QRect outside(window.pos() - inset, window.size() + decorationOf(window, false));
    QPoint at = outside.topLeft();
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - outside.width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - outside.height())));
    if (at != outside.topLeft()) window.move(at + inset);
}

// Brings a window of its own whole inside its screen's room, title bar
// and borders included, once the window system has framed it: on a desktop
// that comes some moments after the window is shown, and a place the window
// took before (saved, or grown for its lists) reckoned without its frame.
// It watches the window's first showing only: where the user moves it after
// is the user's.
class FrameKeeper : public QObject {
public:
    explicit FrameKeeper(QWidget& window) : QObject(&window), window_(window)
    {
        setObjectName(QString::fromLatin1(Name));
        window.installEventFilter(this);
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &FrameKeeper::look);
        if (window.isVisible() && standsNormal(window)) timer_.start();
    }

    static constexpr const char* Name = "vlkFrameKeeper";

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show && !timer_.isActive()) {
            // One that opens maximised or minimised the window system keeps in reach itself.
            if (!standsNormal(window_)) {
                done();
                return false;
            }
            looks_ = 0;
            timer_.start();
        }
        return false;
    }

private:
    void look()
    {
        // A window that never gets a frame (no window manager) is taken as it stands.
        if (window_.isVisible() && drawnFrame(window_).isNull() && ++looks_ < 150) return;
        if (window_.isVisible() && standsNormal(window_)) keepInside(window_, roomOf(window_));
        done();
    }

    void done()
    {
        timer_.stop();
        window_.removeEventFilter(this);
        deleteLater();
    }

    QWidget& window_;
    QTimer timer_;
    int looks_ = 0;
};

}  // namespace

bool waitingForItsFrame(const QWidget& window)
{
    return window.findChild<QObject*>(QString::fromLatin1(FrameKeeper::Name), Qt::FindDirectChildrenOnly) != nullptr;
}

QRect roomOf(const QWidget& window)
{
    // A window in a frame's child has the child's room, not the child's inside.
    if (const QMdiSubWindow* child = childFrameOf(window)) return roomOf(*child);
    if (!window.isWindow()) {
        const QWidget* parent = window.parentWidget();
        if (!parent || !parent->isVisible() || parent->width() <= 0 || parent->height() <= 0) return {};
        return parent->rect();
    }
    const QWidget* over = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QScreen* screen = over && over->isVisible() ? over->screen() : window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize frameOf(const QWidget& window)
{
    return decorationOf(window, false);
}

void fitWindow(QWidget& window, const QRect& room)
{
    if (!room.isValid()) return;
    // A window in a frame's child is fitted as that child, whose title bar
    // and borders take their share of the room.
    if (QMdiSubWindow* child = childFrameOf(window)) return fitWindow(*child, room);
    const QSize space = room.size() - decorationOf(window, true);
    QWidget& contents = contentsOf(window);
    // Controls added since the window was last laid out (a panel's fields,
    // filled in for the animal shown) count: a window not shown yet has not
    // taken them into its layouts, which measure anew; one that stands shows
    // them only at the next event, so they are shown now.
    for (QWidget* w : contents.findChildren<QWidget*>()) {
        if (waitsToShow(*w)) w->show();
        w->updateGeometry();
    }
    for (QWidget* w : {&contents, &window})
        if (w->layout()) w->layout()->invalidate();
    denser::measureGivingWay(contents);
    // A minimum the window was given as it first stood (its panel empty) no
    // longer holds once it has grown.
    QSize needed = neededSize(window, contents);
    if (!fits(needed, space)) {
        // The size the window was given, which its layouts may change as they try.
        const QSize given = window.testAttribute(Qt::WA_Resized) ? window.size() : QSize();
        if (denser::takeDenserLayout(contents, window, space)) {
            needed = neededSize(window, contents);
            // The size it was given, else its own, and as large as its
            // denser controls need.
            window.resize((given.isValid() ? given : window.sizeHint()).expandedTo(needed).boundedTo(space));
        }
    }
    // Still too wide, laid out as densely as it goes: the entries widened to
    // show long values narrow, their values scrolling inside them, before
    // the window scrolls.
    if (needed.width() > space.width() && narrowEntriesToFit(window, contents, space.width()))
        needed = neededSize(window, contents);
    if (!fits(needed, space)) {
        // The size the window was given (a list's declared width), else its own.
        const QSize wanted =
            window.testAttribute(Qt::WA_Resized) ? window.size().expandedTo(window.sizeHint()) : window.sizeHint();
        bool wrapped = scrollGivingWay(contents);
        if (wrapped) relayOut(contents, window);
        if (!wrapped || !fits(window.minimumSizeHint(), space))
            wrapped = scrollTabPages(contents, space) || scrollWhole(contents) || wrapped;
        if (wrapped) {
            relayOut(contents, window);
            if (!fits(window.minimumSizeHint(), space)) scrollWhole(contents);
            // Room beside the contents for the scroll bar that now stands there.
            const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
            window.resize((wanted + QSize(bar + 2, 0)).boundedTo(space));
        }
    }
    if (!fits(window.size(), space)) window.resize(window.size().boundedTo(space));
    // A window that stands grows to what its controls need now, within its room,
    // rather than squeeze them (a panel's prompts and values grown).
    else if (window.isVisible() && !fits(needed, window.size()) && fits(needed, space))
        window.resize(window.size().expandedTo(needed));
    // A frame's child that grew wider stands inside its room still.
    if (!window.isWindow()) keepInside(window, room);
}

void growToWhatItNeeds(QWidget& window)
{
    if (!window.isVisible()) return;
    if (window.layout()) window.layout()->activate();
    const QRect room = roomOf(window);
    QMdiSubWindow* child = childFrameOf(window);
    QWidget& sized = child ? static_cast<QWidget&>(*child) : window;
    // An entry widened to a long value it now shows narrows again, its value
    // scrolling inside it, rather than take the window past its room (where
    // its layout may have taken it already).
    if (room.isValid()) {
        const int width = room.width() - decorationOf(sized, true).width();
        if (neededSize(sized, window).width() > width && narrowEntriesToFit(sized, window, width) &&
            sized.width() > width)
            sized.resize(std::max(width, sized.minimumWidth()), sized.height());
    }
    QSize needed = window.minimumSizeHint();
    if (needed.isValid() && !fits(needed, window.size())) {
        if (room.isValid()) needed = needed.boundedTo(room.size() - decorationOf(window, true));
        const QSize more = needed.expandedTo(window.size()) - window.size();
        if (more.width() > 0 || more.height() > 0) sized.resize(sized.size() + more);
    }
    // A window that grew, by its layout or here, stands inside its room
    // still, its buttons in reach: one of its own that grew past the
    // screen's edge moves back onto it, keeping the size it was given.
    if (!room.isValid()) return;
    const QRect outside(sized.pos(), sized.size() + decorationOf(sized, false));
    if (room.contains(outside)) return;
    if (sized.isWindow())
        moveInside(sized, room);
    else
        keepInside(sized, room);
}

int entryWidth(const QLineEdit& edit, int chars, bool figures)
{
    const QFontMetrics& metrics = edit.fontMetrics();
    int widest = metrics.averageCharWidth();
    if (figures)
        for (char figure = '0'; figure <= '9'; ++figure)
            widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(figure)));
    return entryWidthFor(edit, std::max(chars * widest, metrics.horizontalAdvance(edit.displayText())));
}

int lettersWidth(const QLineEdit& edit, int chars)
{
    const QFontMetrics& metrics = edit.fontMetrics();
    int widest = 0;
    for (const char* range : {"AZ", "az", "09"})
        for (char c = range[0]; c <= range[1]; ++c) widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(c)));
    return entryWidthFor(edit, chars * widest);
}

void widenForLetters(QLineEdit& edit, int chars)
{
    const int wanted = lettersWidth(edit, chars);
    if (wanted <= edit.minimumWidth()) return;
    if (!edit.property(UnwidenedProperty).isValid()) edit.setProperty(UnwidenedProperty, edit.minimumWidth());
    edit.setMinimumWidth(wanted);
    // An entry of a fixed width (one of a row whose columns line up) keeps it, at its new width.
    if (edit.maximumWidth() < wanted) edit.setMaximumWidth(wanted);
}

void widenToShow(QLineEdit& edit)
{
    int most = entryWidth(edit, 120, false);
    // An entry its window narrowed to fit its room is widened no further: its value scrolls.
    if (const QVariant narrowed = edit.property(WidestEntryProperty); narrowed.isValid())
        most = std::min(most, std::max(narrowed.toInt(), edit.minimumWidth()));
    const int wanted = std::min(entryWidth(edit, 0, false), most);
    if (wanted <= edit.minimumWidth()) return;
    if (!edit.property(UnwidenedProperty).isValid()) edit.setProperty(UnwidenedProperty, edit.minimumWidth());
    edit.setMinimumWidth(wanted);
}

int captionWidth(const QWidget& window)
{
    // Title bars draw their caption in bold; the icon and the three buttons
    // take about a bar's height each, and the frame a bar's height more.
    QFont font = window.font();
    font.setBold(true);
    const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + 5 * std::max(bar, 18);
}

void widenForCaption(QWidget& window)
{
    if (window.testAttribute(Qt::WA_Resized)) return;
    if (window.layout()) window.layout()->activate();
    const QSize hint = window.sizeHint();
    int wanted = captionWidth(window);
    // A tab widget asks for little room for its tabs, and hides those past
    // its width behind scroll arrows: the window widens, within its room, so
    // that every tab of its top sheet stands in view.
    for (const QTabWidget* sheet : window.findChildren<QTabWidget*>()) {
        if (!sheet->usesScrollButtons() || sheet->window() != &window) continue;
        const QWidget* holder = sheet->parentWidget();
        if (holder && holder->parentWidget() && qobject_cast<const QTabWidget*>(holder->parentWidget()->parentWidget()))
            continue;   // a sheet on a page of another sheet
        const int tabs = sheet->tabBar()->sizeHint().width();
        const int beside = hint.width() - sheet->sizeHint().width();
        const QRect room = roomOf(window);
        const int most = room.isValid() ? room.width() - decorationOf(window, true).width() : tabs + beside;
        wanted = std::max(wanted, std::min(beside + tabs + 2 * sheet->style()->pixelMetric(QStyle::PM_DefaultFrameWidth), most));
    }
    if (hint.isValid() && hint.width() < wanted) window.resize(wanted, hint.height());
}

int columnsWidth(const QTableView& table)
{
    int width = 2 * table.frameWidth() + table.verticalScrollBar()->sizeHint().width();
    if (!table.verticalHeader()->isHidden()) width += table.verticalHeader()->sizeHint().width();
    const QHeaderView& header = *table.horizontalHeader();
    int last = -1;
    for (int c = 0; c < header.count(); ++c)
        if (!table.isColumnHidden(c)) last = c;
    for (int c = 0; c <= last; ++c) {
        if (table.isColumnHidden(c)) continue;
        // A stretched last column is as wide as the room left, not its own.
        width += c == last && header.stretchLastSection()
                     ? std::max(static_cast<const QAbstractItemView&>(table).sizeHintForColumn(c),
                                header.sectionSizeHint(c))
                     : table.columnWidth(c);
    }
    return width;
}

void showColumnsWhole(QTableView& table)
{
    int wanted = columnsWidth(table);
    const QWidget& window = *table.window();
    if (const QRect room = roomOf(window); room.isValid()) {
        int around = decorationOf(window, true).width();
        if (const QLayout* layout = window.layout())
            around += layout->contentsMargins().left() + layout->contentsMargins().right();
        wanted = std::min(wanted, room.width() - around);
    }
    table.setMinimumWidth(std::max(wanted, table.minimumWidth()));
}

void showColumnsWholeAtTheirWidths(QTableView& table)
{
    QHeaderView& header = *table.horizontalHeader();
    const bool stretches = header.stretchLastSection();
    header.setStretchLastSection(false);
    showColumnsWhole(table);
    header.setStretchLastSection(stretches);
}

void givesWay(QWidget& part)
{
    part.setProperty(GivesWayProperty, true);
}

void keepInside(QWidget& window, const QRect& room)
{
    if (!room.isValid()) return;
    const QSize decoration = decorationOf(window, false);
    if (!fits(window.size(), room.size() - decoration)) window.resize(window.size().boundedTo(room.size() - decoration));
    moveInside(window, room);
}

void tileWindows(QMdiArea& area)
{
    QList<QMdiSubWindow*> children;
    for (QMdiSubWindow* child : area.subWindowList(QMdiArea::StackingOrder))
        if (child->isVisible() && !child->isMinimized()) children.push_front(child);   // the active one first
    if (children.isEmpty()) return;
    const QRect room = area.viewport()->rect();
    const int count = static_cast<int>(children.size());
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* child = children[i];
        if (child->isMaximized()) child->showNormal();
        // The last row shares its width among the children left for it.
        const int row = i / columns;
        const int inRow = row == rows - 1 ? count - row * columns : columns;
        const int column = i % columns;
        const QRect tile(room.left() + column * room.width() / inRow, room.top() + row * room.height() / rows,
                         room.width() / inRow, room.height() / rows);
        // A child whose controls need more than its tile keeps what it needs,
        // moved back into sight.
        child->setGeometry(QRect(tile.topLeft(), tile.size().expandedTo(child->minimumSize())));
        keepInside(*child, room);
    }
}

void cascadeWindows(QMdiArea& area)
{
    // The area stacks them at the sizes they would like, which for a list of
    // many columns is wider than the area and for a form less than it was
    // given: each keeps its own size as far as the room from its corner to
    // the area's allows, and one that needs more moves back in.
    QHash<QMdiSubWindow*, QSize> sizes;
    for (QMdiSubWindow* child : area.subWindowList(QMdiArea::CreationOrder)) sizes.insert(child, child->size());
    area.cascadeSubWindows();
    const QRect room = area.viewport()->rect();
    for (QMdiSubWindow* child : area.subWindowList(QMdiArea::CreationOrder)) {
        if (!child->isVisible() || child->isMinimized()) continue;
        const QSize left(room.right() + 1 - child->x(), room.bottom() + 1 - child->y());
        child->resize(sizes.value(child, child->size()).boundedTo(left).expandedTo(child->minimumSize()));
        keepInside(*child, room);
    }
}

void arrangeIcons(QMdiArea& area)
{
    const QRect room = area.viewport()->rect();
    int x = room.left();
    int bottom = room.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* child : area.subWindowList(QMdiArea::CreationOrder)) {
        if (!child->isMinimized() || child->isHidden()) continue;
        // A row that cannot take the next icon is full: the next goes on above it.
        if (x > room.left() && x + child->width() > room.right() + 1) {
            x = room.left();
            bottom -= rowHeight;
            rowHeight = 0;
        }
        child->move(x, bottom - child->height());
        x += child->width();
        rowHeight = std::max(rowHeight, child->height());
    }
}

namespace {

constexpr const char* RoomHighProperty = "vlkRoomHigh";

}  // namespace

void opensAsHighAsItsRoom(QWidget& window)
{
    window.setProperty(RoomHighProperty, true);
}

bool restoreWindowPlacement(QWidget& window, const std::filesystem::path& settingsFile, std::string_view section)
{
    const QRect room = roomOf(window);
    fitWindow(window, room);
    // A window as high as its room; one in a frame's child makes the child so.
    const QWidget* own = &window;
    QWidget* sized = &window;
    if (const auto* asChild = qobject_cast<const QMdiSubWindow*>(&window); asChild && asChild->widget())
        own = asChild->widget();
    else if (QMdiSubWindow* child = childFrameOf(window))
        sized = child;
    if (room.isValid() && own->property(RoomHighProperty).toBool())
        sized->resize(sized->width(), room.height() - decorationOf(*sized, true).height());
    // An MDI child takes no minimum from its contents: dragged or saved
    // small, it would hide its buttons. Never more than its room, though.
    if (QSize needed = window.minimumSizeHint(); needed.isValid()) {
        if (room.isValid()) needed = needed.boundedTo(room.size() - decorationOf(window, true));
        window.setMinimumSize(window.minimumSize().expandedTo(needed));
    }
    if (window.isWindow() && !waitingForItsFrame(window)) new FrameKeeper(window);
    if (settingsFile.empty()) return false;
    const auto placement = readWindowPlacement(settingsFile, section);
    if (!placement) return false;
    QRect rect(placement->x, placement->y, placement->width, placement->height);
    QRect screenRoom;
    if (window.isWindow()) {
        // A screen unplugged since: back onto the primary one, cut to its size.
        const QScreen* on = nullptr;
        for (const QScreen* screen : QGuiApplication::screens())
            if (!on && screen->availableGeometry().intersects(rect)) on = screen;
        if (!on) {
            if (const QScreen* primary = QGuiApplication::primaryScreen()) {
                const QRect area = primary->availableGeometry();
                rect.setSize(rect.size().boundedTo(area.size()));
                rect.moveTopLeft(area.topLeft());
                on = primary;
            }
        }
        if (on) screenRoom = on->availableGeometry();
    } else if (const QWidget* parent = window.parentWidget(); parent && parent->width() > 0 && parent->height() > 0) {
        // A child placed outside a frame that has since become smaller.
        if (!parent->rect().intersects(rect)) rect.moveTopLeft(QPoint(0, 0));
    }
    window.resize(rect.size());
    window.move(rect.topLeft());
    // Saved on a larger screen or in a larger frame: inside this one.
    keepInside(window, window.isWindow() ? screenRoom : room);
    if (!window.isWindow()) window.setProperty(NormalPlaceProperty, QRect(window.pos(), window.size()));
    if (placement->maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    else if (placement->minimized)
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
    return true;
}

bool saveWindowPlacement(const QWidget& shown, const std::filesystem::path& settingsFile, std::string_view section)
{
    // A window inside a frame's child is placed as that child: its own
    // corner and size within the child's borders would bring the child back
    // moved by its borders and smaller by them.
    const auto* child = qobject_cast<const QMdiSubWindow*>(shown.parentWidget());
    const QWidget& window = child && child->widget() == &shown ? *child : shown;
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
    else if (window.isMaximized() || window.isMinimized())
        if (const QRect normal = window.property(NormalPlaceProperty).toRect(); normal.isValid()) rect = normal;
    placement.x = rect.x();
    placement.y = rect.y();
    placement.width = rect.width();
    placement.height = rect.height();
    placement.maximized = window.isMaximized();
    placement.minimized = window.isMinimized();
    return writeWindowPlacement(settingsFile, section, placement);
}

}  // namespace vlk::ui
