#include "ui/denserlayout.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "ui/windowplacement.h"

namespace vlk::ui {

namespace denser {

bool fits(const QSize& size, const QSize& space)
{
    return size.width() <= space.width() && size.height() <= space.height();
}

void relayOut(QWidget& contents, QWidget& window)
{
    contents.setMinimumSize(0, 0);
    // The layouts around a widget keep what it measured until it says it changed.
    for (QWidget* w : contents.findChildren<QWidget*>())
        if (w->layout() || qobject_cast<QTabWidget*>(w)) w->updateGeometry();
    for (QLayout* layout : contents.findChildren<QLayout*>()) layout->invalidate();
    for (QWidget* w : {&contents, &window}) {
        if (!w->layout()) continue;
        w->layout()->invalidate();
        w->layout()->activate();
    }
}

QSize neededSize(QWidget& window, QWidget& contents)
{
    const QSize around = &contents == &window ? QSize(0, 0) : (window.size() - contents.size()).expandedTo(QSize(0, 0));
    return window.minimumSizeHint()
        .expandedTo(contents.minimumSize() + around)
        .expandedTo(contents.minimumSizeHint() + around);
}

namespace {

// A grid of prompts and fields, each pair in two columns side by side: its
// pairs in the order they are laid, row by row; empty for any other grid.
std::vector<std::pair<QWidget*, QWidget*>> pairsOf(const QGridLayout& grid)
{
    struct Placed {
        int row, column;
        QWidget* widget;
    };
    std::vector<Placed> placed;
    for (int i = 0; i < grid.count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid.getItemPosition(i, &row, &column, &rows, &columns);
        QWidget* w = grid.itemAt(i)->widget();
        // Only a field spans, over the pairs beside it (layPairs).
        if (!w || rows != 1 || (columns != 1 && (column % 2 != 1 || columns % 2 != 1))) return {};
        placed.push_back({row, column, w});
    }
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return std::pair(a.row, a.column) < std::pair(b.row, b.column); });
    std::vector<std::pair<QWidget*, QWidget*>> pairs;
    for (std::size_t i = 0; i + 1 < placed.size(); i += 2) {
        const Placed& prompt = placed[i];
        const Placed& field = placed[i + 1];
        if (prompt.column % 2 != 0 || field.row != prompt.row || field.column != prompt.column + 1) return {};
        pairs.emplace_back(prompt.widget, field.widget);
    }
    if (placed.size() % 2 != 0) return {};
    return pairs;
}

// The pairs a row of the grid holds as it is laid now.
int pairColumns(const QGridLayout& grid)
{
    int columns = 0;
    for (int i = 0; i < grid.count(); ++i) {
        int row = 0, column = 0, rows = 0, spanned = 0;
        grid.getItemPosition(i, &row, &column, &rows, &spanned);
        columns = std::max(columns, (column + spanned + 1) / 2);
    }
    return columns;
}

// The width a widget asks for at the least.
int leastWidth(const QWidget& w) { return std::max(w.minimumWidth(), w.minimumSizeHint().width()); }

int median(std::vector<int> values)
{
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The pairs' room each, in pairs of a row: one, but for a field more than
// twice as wide as most (a parent's identity with his name), which takes the
// room of as many pairs beside it as it needs, so that one long value does not
// make every column of the grid as wide as itself.
std::vector<int> pairSlots(const QGridLayout& grid, const std::vector<std::pair<QWidget*, QWidget*>>& pairs,
                           int columns)
{
    std::vector<int> rooms(pairs.size(), 1);
    if (columns < 2 || pairs.size() < 3) return rooms;
    std::vector<int> prompts, fields;
    for (const auto& [prompt, field] : pairs) {
        prompts.push_back(leastWidth(*prompt));
        fields.push_back(leastWidth(*field));
    }
    const int field = median(fields);
    const int spacing = std::max(0, grid.horizontalSpacing());
    const int slot = median(prompts) + field + 2 * spacing;
    if (field <= 0 || slot <= 0) return rooms;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const int wide = leastWidth(*pairs[i].second);
        if (wide <= 2 * field) continue;
        rooms[i] = std::min(columns, 1 + (wide - field + slot - 1) / slot);
    }
    return rooms;
}

// The pairs laid again, `columns` to a row, the fields taking the width; a
// field far wider than most spans the pairs' room beside it, starting a row
// of its own when the row it would end has no room for it. False when each
// already stood where it goes.
bool layPairs(QGridLayout& grid, const std::vector<std::pair<QWidget*, QWidget*>>& pairs, int columns)
{
    struct Place {
        int row, column, span;
    };
    const std::vector<int> rooms = pairSlots(grid, pairs, columns);
    std::vector<Place> places;
    bool moved = false;
    for (std::size_t i = 0, at = 0; i < pairs.size(); ++i) {
        const auto taken = static_cast<std::size_t>(rooms[i]);
        const auto across = static_cast<std::size_t>(columns);
        if (at % across + taken > across) at += across - at % across;
        places.push_back({static_cast<int>(at / across), static_cast<int>(at % across) * 2, 2 * rooms[i] - 1});
        at += taken;
        int row = 0, column = 0, rows = 0, span = 0;
        const int index = grid.indexOf(pairs[i].second);
        if (index >= 0) grid.getItemPosition(index, &row, &column, &rows, &span);
        if (index < 0 || row != places.back().row || column != places.back().column + 1 || span != places.back().span)
            moved = true;
    }
    if (!moved) return false;
    for (const auto& [prompt, field] : pairs) {
        grid.removeWidget(prompt);
        grid.removeWidget(field);
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        grid.addWidget(pairs[i].first, places[i].row, places[i].column);
        grid.addWidget(pairs[i].second, places[i].row, places[i].column + 1, 1, places[i].span);
    }
    for (int c = 0; c < std::max(grid.columnCount(), 2 * columns); ++c)
        grid.setColumnStretch(c, c % 2 == 1 && c < 2 * columns ? 1 : 0);
    return true;
}

// The scroll area a part that gives way stands in once it scrolled: as wide
// as the part and never taller than it, as laid now.
void fitGivingWay(QWidget& part)
{
    QWidget* view = part.parentWidget();
    auto* scroll = view ? qobject_cast<QScrollArea*>(view->parentWidget()) : nullptr;
    if (!scroll || scroll->objectName() != QStringLiteral("givingWay")) return;
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    scroll->setMinimumWidth(part.minimumSizeHint().width() + bar);
    scroll->setMaximumHeight(part.sizeHint().height());
}

// Each part that gives way lays its pairs in more columns, one more at a
// time while the window is still short of room and its width allows; one
// whose prompts or values have grown since, too wide now for the room,
// takes fewer again, down to one.
bool widenGivingWay(QWidget& contents, QWidget& window, const QSize& space)
{
    bool changed = false;
    for (QWidget* part : contents.findChildren<QWidget*>()) {
        auto* grid = part->property(GivesWayProperty).toBool() ? qobject_cast<QGridLayout*>(part->layout()) : nullptr;
        if (!grid) continue;
        const auto pairs = pairsOf(*grid);
        int columns = pairColumns(*grid);
        // Fields that have grown or shrunk since span the pairs beside them or
        // give that room back.
        if (!pairs.empty() && layPairs(*grid, pairs, columns)) {
            fitGivingWay(*part);
            relayOut(contents, window);
            changed = true;
        }
        for (int wide = neededSize(window, contents).width(); columns > 1 && wide > space.width();) {
            layPairs(*grid, pairs, columns - 1);
            fitGivingWay(*part);
            relayOut(contents, window);
            const int narrower = neededSize(window, contents).width();
            if (narrower >= wide) {
                // Something else is what is too wide.
                layPairs(*grid, pairs, columns);
                fitGivingWay(*part);
                relayOut(contents, window);
                break;
            }
            wide = narrower;
            --columns;
            changed = true;
        }
        while (columns < static_cast<int>(pairs.size()) && !fits(neededSize(window, contents), space)) {
            layPairs(*grid, pairs, columns + 1);
            fitGivingWay(*part);
            relayOut(contents, window);
            if (neededSize(window, contents).width() > space.width()) {
                layPairs(*grid, pairs, columns);
                fitGivingWay(*part);
                relayOut(contents, window);
                break;
            }
            ++columns;
            changed = true;
        }
    }
    return changed;
}

constexpr const char* TightProperty = "vlkTight";
constexpr int TightSpacing = 2;
constexpr int TightMargin = 4;

// The rows of every layout of the window two pixels apart, and no more than
// a few pixels above and below each layout.
bool tighten(QWidget& contents)
{
    // A row laid inside a form or grid spaces its controls as that layout
    // does, which, its rows drawn closer, no longer says one spacing: the row
    // keeps what it had, so that a field, its description and the prompt
    // after it stay apart.
    for (QBoxLayout* row : contents.findChildren<QBoxLayout*>())
        if (!row->property(TightProperty).toBool() &&
            (row->direction() == QBoxLayout::LeftToRight || row->direction() == QBoxLayout::RightToLeft) &&
            row->spacing() >= 0)
            row->setSpacing(row->spacing());
    bool changed = false;
    for (QLayout* layout : contents.findChildren<QLayout*>()) {
        if (layout->property(TightProperty).toBool()) continue;
        layout->setProperty(TightProperty, true);
        if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            if (form->verticalSpacing() > TightSpacing) form->setVerticalSpacing(TightSpacing);
        } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            if (grid->verticalSpacing() > TightSpacing) grid->setVerticalSpacing(TightSpacing);
        } else if (auto* box = qobject_cast<QBoxLayout*>(layout);
                   box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
            if (box->spacing() > TightSpacing) box->setSpacing(TightSpacing);
        }
        QMargins margins = layout->contentsMargins();
        margins.setTop(std::min(margins.top(), TightMargin));
        margins.setBottom(std::min(margins.bottom(), TightMargin));
        layout->setContentsMargins(margins);
        changed = true;
    }
    return changed;
}

constexpr const char* KeepsRowsProperty = "vlkKeepsRows";

// The lists that keep their rows while there is room give them up.
bool giveUpRows(QWidget& contents)
{
    bool changed = false;
    for (QWidget* list : contents.findChildren<QWidget*>()) {
        if (!list->property(KeepsRowsProperty).toBool()) continue;
        list->setProperty(KeepsRowsProperty, false);
        list->setMinimumHeight(0);
        changed = true;
    }
    return changed;
}

constexpr const char* FormColumnProperty = "vlkFormColumn";
constexpr const char* FormStartsProperty = "vlkFormStarts";

// Moves the rows of `from` from `first` on to the end of `to`, each with its
// prompt, its field or the row it spans.
void moveRows(QFormLayout& from, int first, QFormLayout& to)
{
    const auto place = [&to](int row, QFormLayout::ItemRole role, QLayoutItem* item) {
        if (!item) return;
        if (QWidget* w = item->widget()) {
            to.setWidget(row, role, w);
            delete item;
        } else if (QLayout* inner = item->layout()) {
            inner->setParent(nullptr);
            to.setLayout(row, role, inner);
        } else {
            to.setItem(row, role, item);
        }
    };
    while (from.rowCount() > first) {
        const bool spans = from.itemAt(first, QFormLayout::SpanningRole) != nullptr;
        const QFormLayout::TakeRowResult taken = from.takeRow(first);
        const int row = to.rowCount();
        if (spans) {
            place(row, QFormLayout::SpanningRole, taken.fieldItem ? taken.fieldItem : taken.labelItem);
        } else {
            place(row, QFormLayout::LabelRole, taken.labelItem);
            place(row, QFormLayout::FieldRole, taken.fieldItem);
        }
    }
}

// What a row of a form takes: its prompt's width, its field's, the width of
// what spans the row, and its height; nothing for a row whose controls are
// hidden. A note (a text spanning the row) leads into the row after it.
struct FormRow {
    int prompt = 0, field = 0, spans = 0, height = 0;
    bool note = false;
};

std::vector<FormRow> formRows(const QFormLayout& form)
{
    std::vector<FormRow> rows;
    for (int r = 0; r < form.rowCount(); ++r) {
        FormRow row;
        const auto measure = [&](QFormLayout::ItemRole role, int FormRow::*width, bool hint) {
            const QLayoutItem* item = form.itemAt(r, role);
            if (!item || item->isEmpty()) return;
            row.*width = hint ? item->sizeHint().width() : item->minimumSize().width();
            row.height = std::max(row.height, item->minimumSize().height());
            if (role == QFormLayout::SpanningRole) row.note = qobject_cast<const QLabel*>(item->widget()) != nullptr;
        };
        measure(QFormLayout::LabelRole, &FormRow::prompt, true);
        measure(QFormLayout::FieldRole, &FormRow::field, false);
        measure(QFormLayout::SpanningRole, &FormRow::spans, false);
        rows.push_back(row);
    }
    return rows;
}

// How a form of `rows` [from, to) would measure on its own.
QSize formSize(const std::vector<FormRow>& rows, std::size_t from, std::size_t to, const QFormLayout& form)
{
    int prompt = 0, field = 0, spans = 0, height = 0, shown = 0;
    for (std::size_t r = from; r < to; ++r) {
        prompt = std::max(prompt, rows[r].prompt);
        field = std::max(field, rows[r].field);
        spans = std::max(spans, rows[r].spans);
        if (rows[r].height > 0) {
            height += rows[r].height;
            ++shown;
        }
    }
    const QMargins m = form.contentsMargins();
    return {std::max(prompt + form.horizontalSpacing() + field, spans) + m.left() + m.right(),
            height + std::max(0, shown - 1) * form.verticalSpacing() + m.top() + m.bottom()};
}

// Where each column after the first starts for a form of `rows` in
// `columns` columns: the split whose columns are together narrowest among
// those no taller than `height`, else the one whose tallest column is least.
std::vector<int> columnStarts(const std::vector<FormRow>& rows, int columns, int height, const QFormLayout& form)
{
    std::vector<int> best;
    std::pair<bool, int> bestCost{false, 0};   // (too tall, width or height)
    std::vector<int> starts(static_cast<std::size_t>(columns - 1), 0);
    const std::function<void(std::size_t, int)> choose = [&](std::size_t at, int from) {
        if (at == starts.size()) {
            int width = 0, tallest = 0;
            for (std::size_t c = 0; c <= starts.size(); ++c) {
                const std::size_t begin = c == 0 ? 0 : static_cast<std::size_t>(starts[c - 1]);
                const std::size_t end = c == starts.size() ? rows.size() : static_cast<std::size_t>(starts[c]);
                const QSize size = formSize(rows, begin, end, form);
                width += size.width();
                tallest = std::max(tallest, size.height());
            }
            const std::pair<bool, int> cost = tallest > height ? std::pair(true, tallest) : std::pair(false, width);
            if (best.empty() || cost < bestCost) {
                best = starts;
                bestCost = cost;
            }
            return;
        }
        const int left = static_cast<int>(starts.size() - at) - 1;
        for (int start = from; start + left < static_cast<int>(rows.size()); ++start) {
            if (rows[static_cast<std::size_t>(start - 1)].note) continue;
            starts[at] = start;
            choose(at + 1, start + 1);
        }
    };
    if (static_cast<int>(rows.size()) >= columns) choose(0, 1);
    return best;
}

// A form for `owner` that lays its rows as `form` does.
QFormLayout* formLike(const QFormLayout& form, QWidget& owner)
{
    auto* rows = new QFormLayout(&owner);
    rows->setContentsMargins(form.contentsMargins());
    rows->setLabelAlignment(form.labelAlignment());
    rows->setFormAlignment(form.formAlignment());
    rows->setFieldGrowthPolicy(form.fieldGrowthPolicy());
    rows->setRowWrapPolicy(form.rowWrapPolicy());
    rows->setHorizontalSpacing(form.horizontalSpacing());
    rows->setVerticalSpacing(form.verticalSpacing());
    return rows;
}

// The form a page's rows stand in: the page's own layout, or once they stand
// in columns, the first column's.
QFormLayout* formOfPage(QWidget& page)
{
    if (auto* form = qobject_cast<QFormLayout*>(page.layout())) return form;
    for (QWidget* column : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (column->property(FormColumnProperty).toInt() == 1) return qobject_cast<QFormLayout*>(column->layout());
    return nullptr;
}

// Lays the rows of `page`'s form in columns side by side, each after the
// first starting at the row `starts` gives, in order down the first column
// and on down the next; no starts put them back in one.
void setFormColumns(QWidget& page, const std::vector<int>& starts)
{
    QFormLayout* form = formOfPage(page);
    if (!form) return;
    if (form->parentWidget() != &page) {
        // Back into one column first: the rows of the columns beside it in order.
        QList<QWidget*> columns;
        for (QWidget* column : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (column->property(FormColumnProperty).toInt() > 0) columns << column;
        std::sort(columns.begin(), columns.end(), [](QWidget* a, QWidget* b) {
            return a->property(FormColumnProperty).toInt() < b->property(FormColumnProperty).toInt();
        });
        for (QWidget* column : columns.mid(1))
            if (auto* rows = qobject_cast<QFormLayout*>(column->layout())) moveRows(*rows, 0, *form);
        delete page.layout();
        // The form moves back to the page, its widgets along.
        page.setLayout(form);
        qDeleteAll(columns);
    }
    page.setProperty(FormStartsProperty, QVariant());
    if (starts.empty()) return;
    auto* across = new QHBoxLayout;
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(2 * std::max(1, page.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing)));
    std::vector<QFormLayout*> forms{form};
    for (std::size_t i = 0; i <= starts.size(); ++i) {
        auto* column = new QWidget;
        column->setProperty(FormColumnProperty, static_cast<int>(i) + 1);
        if (i == 0) {
            // The page's form moves to the first column, its widgets along.
            column->setLayout(form);
            continue;
        }
        forms.push_back(formLike(*form, *column));
    }
    // The last column first, so that the rows left keep their numbers.
    for (std::size_t i = starts.size(); i-- > 0;) moveRows(*form, starts[i], *forms[i + 1]);
    page.setLayout(across);
    for (QFormLayout* rows : forms) across->addWidget(rows->parentWidget(), 1);
    QVariantList kept;
    for (const int start : starts) kept << start;
    page.setProperty(FormStartsProperty, kept);
}

std::vector<int> formStartsOf(const QWidget& page)
{
    std::vector<int> starts;
    for (const QVariant& start : page.property(FormStartsProperty).toList()) starts.push_back(start.toInt());
    return starts;
}

// The pages of the window whose rows a form lays (the window's own among
// them): a form of its widget's own, of more than a few rows.
std::vector<QWidget*> pagesOfRows(QWidget& contents)
{
    std::vector<QWidget*> pages;
    for (QFormLayout* form : contents.findChildren<QFormLayout*>()) {
        QWidget* owner = form->parentWidget();
        if (!owner) continue;
        const int column = owner->property(FormColumnProperty).toInt();
        if (column > 1) continue;
        if (column == 1) owner = owner->parentWidget();
        else if (owner->layout() != form) continue;
        if (owner && formOfPage(*owner) == form && form->rowCount() >= 8) pages.push_back(owner);
    }
    return pages;
}

// The tabs `page` is a page of; null for a page of none.
QTabWidget* tabsOf(const QWidget& page)
{
    const QWidget* stack = page.parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(&page) >= 0 ? tabs : nullptr;
}

constexpr const char* ContinuedProperty = "vlkContinued";
constexpr const char* ContinuesProperty = "vlkContinues";

// A control Tab may give the focus to inside `page`, as Qt chooses one: on
// the page as it shows, or as it would show when its tab comes forward.
bool reachedByTab(const QWidget& w, const QWidget& page)
{
    return (w.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w.focusProxy() && w.isEnabled() &&
           w.isVisibleTo(&page) && page.isAncestorOf(&w);
}

// The fields of `page` Tab reaches, in the order it reaches them.
QList<QWidget*> tabOrderOf(QWidget& page)
{
    QList<QWidget*> fields;
    for (QWidget* w = page.nextInFocusChain(); w && w != &page; w = w->nextInFocusChain())
        if (reachedByTab(*w, page)) fields << w;
    return fields;
}

// Tab from the last field of a page that goes on on the next tab goes on to
// the first field of that tab, bringing it forward, and Shift+Tab from there
// comes back: without it Tab would pass the fields of the tab behind.
class ContinuedTabOrder : public QObject {
public:
    ContinuedTabOrder(QTabWidget& tabs, QWidget& page, QWidget& next)
        : QObject(&next), tabs_(tabs), page_(page), next_(next)
    {
        for (QWidget* part : {&page, &next})
            for (QWidget* w : part->findChildren<QWidget*>())
                if (w->focusPolicy() & Qt::TabFocus) w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers others = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool onward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        const bool back = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && !onward);
        auto* w = qobject_cast<QWidget*>(watched);
        if (others || (!onward && !back) || !w || !w->hasFocus()) return false;
        // A box of text that takes Tab as a character keeps it.
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(w); text && !text->tabChangesFocus()) return false;
        QWidget& from = onward ? page_ : next_;
        QWidget& to = onward ? next_ : page_;
        const QList<QWidget*> leaving = tabOrderOf(from);
        if (leaving.isEmpty() || w != (onward ? leaving.back() : leaving.front())) return false;
        const QList<QWidget*> coming = tabOrderOf(to);
        if (coming.isEmpty()) return false;
        tabs_.setCurrentWidget(&to);
        (onward ? coming.front() : coming.back())->setFocus(onward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    QTabWidget& tabs_;
    QWidget& page_;
    QWidget& next_;
};

// The rows of `page`'s form from `start` on, on a page of their own on the
// tab after it, named as it is with " (2)"; the tab as enabled and shown
// as the page's own. A page goes on so once, and its next page no further.
QWidget* continueOnNextTab(QTabWidget& tabs, QWidget& page, QFormLayout& form, int start)
{
    const int at = tabs.indexOf(&page);
    page.setProperty(ContinuedProperty, true);
    auto* next = new QWidget;
    next->setProperty(ContinuedProperty, true);
    next->setProperty(ContinuesProperty, tabNameOf(tabs, at));
    moveRows(form, start, *formLike(form, *next));
    const QSignalBlocker quiet(&tabs);
    tabs.insertTab(at + 1, next, tabs.tabIcon(at), tabs.tabText(at) + QStringLiteral(" (2)"));
    tabs.setTabToolTip(at + 1, tabs.tabToolTip(at));
    tabs.setTabEnabled(at + 1, tabs.isTabEnabled(at));
    tabs.setTabVisible(at + 1, tabs.isTabVisible(at));
    next->setEnabled(page.isEnabled());
    new ContinuedTabOrder(tabs, page, *next);
    return next;
}

// The rows gone on to `next` back at the end of `form`, and the tab gone.
void takeBackFrom(QWidget& next, QFormLayout& form)
{
    if (auto* rows = qobject_cast<QFormLayout*>(next.layout())) moveRows(*rows, 0, form);
    delete &next;
}

// Where the rows of a page going on to the next tab start: as late as leaves
// the page no taller than `height`, never straight after a note.
int continuationStart(const std::vector<FormRow>& rows, int height, const QFormLayout& form)
{
    int start = 0;
    for (std::size_t end = 1; end < rows.size(); ++end)
        if (!rows[end - 1].note && formSize(rows, 0, end, form).height() <= height) start = static_cast<int>(end);
    return start;
}

// A tall form lays its rows in more columns, the tallest first, while the
// window is still short of height and the room's width allows; where it
// does not, a page of tabs goes on on the next tab. A page is laid so only
// where that makes the window shorter.
bool formsInColumns(QWidget& contents, QWidget& window, const QSize& space)
{
    constexpr int MostColumns = 3;
    bool changed = false;
    std::vector<QWidget*> done;
    for (QSize needed = neededSize(window, contents); needed.height() > space.height();) {
        QWidget* page = nullptr;
        int tallest = 0;
        for (QWidget* owner : pagesOfRows(contents)) {
            if (std::find(done.begin(), done.end(), owner) != done.end()) continue;
            if (const int height = owner->minimumSizeHint().height(); height > tallest) {
                tallest = height;
                page = owner;
            }
        }
        if (!page) break;
        const std::vector<int> before = formStartsOf(*page);
        const int columns = static_cast<int>(before.size()) + 2;
        setFormColumns(*page, {});
        relayOut(contents, window);
        QFormLayout& form = *formOfPage(*page);
        const std::vector<FormRow> rows = formRows(form);
        const int height = formSize(rows, 0, rows.size(), form).height() - (neededSize(window, contents).height() - space.height());
        const auto shorter = [&] {
            relayOut(contents, window);
            const QSize now = neededSize(window, contents);
            // Never wider than the room, or than the window stood where it was wider
            // already (entries widened to their letters, which narrow after).
            if (now.width() > std::max(space.width(), needed.width()) || now.height() >= needed.height())
                return false;
            needed = now;
            return changed = true;
        };
        if (columns <= MostColumns) {
            setFormColumns(*page, columnStarts(rows, columns, height, form));
            if (shorter()) continue;
            setFormColumns(*page, {});
        }
        QTabWidget* tabs = tabsOf(*page);
        const int start = tabs && before.empty() && !page->property(ContinuedProperty).toBool()
                              ? continuationStart(rows, height, form)
                              : 0;
        if (start > 0) {
            QWidget* next = continueOnNextTab(*tabs, *page, form, start);
            if (shorter()) continue;
            takeBackFrom(*next, form);
        }
        setFormColumns(*page, before);
        relayOut(contents, window);
        done.push_back(page);
    }
    return changed;
}

}  // namespace

void measureGivingWay(QWidget& contents)
{
    for (QWidget* part : contents.findChildren<QWidget*>())
        if (part->property(GivesWayProperty).toBool()) fitGivingWay(*part);
}

bool takeDenserLayout(QWidget& contents, QWidget& window, const QSize& space)
{
    bool changed = widenGivingWay(contents, window, space);
    const auto shortOfRoom = [&] { return !fits(neededSize(window, contents), space); };
    if (shortOfRoom() && tighten(contents)) {
        relayOut(contents, window);
        changed = true;
    }
    if (shortOfRoom() && giveUpRows(contents)) {
        relayOut(contents, window);
        changed = true;
    }
    if (shortOfRoom()) changed = formsInColumns(contents, window, space) || changed;
    return changed;
}

}  // namespace denser

void addPair(QGridLayout& grid, QWidget& prompt, QWidget& field, int columns)
{
    columns = std::max({1, columns, denser::pairColumns(grid)});
    // After the room the pairs take, a field spanning others' included.
    int at = 0;
    for (int i = 0; i < grid.count(); ++i) {
        int row = 0, column = 0, rows = 0, span = 0;
        grid.getItemPosition(i, &row, &column, &rows, &span);
        at = std::max(at, row * columns + (column + span + 1) / 2);
    }
    grid.addWidget(&prompt, at / columns, at % columns * 2);
    grid.addWidget(&field, at / columns, at % columns * 2 + 1);
    grid.setColumnStretch(at % columns * 2 + 1, 1);
}

QString tabNameOf(const QTabWidget& tabs, int index)
{
    const QWidget* page = tabs.widget(index);
    const QVariant continues = page ? page->property(denser::ContinuesProperty) : QVariant();
    return continues.isValid() ? continues.toString() : tabs.tabText(index);
}

void keepRowsWhileThereIsRoom(QWidget& list, int height)
{
    list.setMinimumHeight(height);
    list.setProperty(denser::KeepsRowsProperty, true);
}

}  // namespace vlk::ui
