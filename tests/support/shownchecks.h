// What the walks of every window ask of each window they reach, on each of
// its pages: that it fits its room (nothing scrolls, no button stands over a
// list), that it shows flock 1234 whole and without a separator, that its
// lists cut no value they show, and that its labels and display fields show
// their text whole, no two controls standing over or running into each
// other. Each names what it found, empty when all is well.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/picture.h"
#include "ui/browseview.h"
#include "ui/windowlooks.h"
#include "ui/windowplacement.h"

namespace vlk::test {

// Where `w` shows: its rectangle in `top`, as far as the widgets around it let it be seen.
inline QRect seenRect(const QWidget& w, const QWidget& top)
{
    QRect shown(w.mapTo(&top, QPoint(0, 0)), w.size());
    for (const QWidget* up = w.parentWidget(); up && up != &top; up = up->parentWidget())
        shown &= QRect(up->mapTo(&top, QPoint(0, 0)), up->size());
    return shown;
}

inline bool standsIn(const QWidget& w, const QWidget& window)
{
    return w.window() == window.window() && w.isVisible() && w.width() > 0 && w.height() > 0;
}

// Inside a list, a tab bar or a scroll bar: the kit's parts, not the form's controls.
inline bool partOfAControl(const QWidget& w)
{
    for (const QWidget* up = w.parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QTabBar*>(up) ||
            qobject_cast<const QScrollBar*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QAbstractSpinBox*>(up))
            return true;
    return false;
}

// The plain text a label shows on one line; empty for a wrapped, rich or picture label.
inline QString lineOf(const QLabel& label)
{
    if (label.wordWrap() || !label.pixmap().isNull()) return {};
    QString text = label.text();
    if (label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    if (text.contains(QLatin1Char('\n'))) return {};
    // A mnemonic's ampersand is not shown; a doubled one shows once.
    if (label.buddy()) text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text.trimmed().isEmpty() ? QString() : text;
}

// Where a label's text stands in `window`: as far as its alignment puts it.
inline QRect textRectOf(const QLabel& label, const QWidget& window, int textWidth)
{
    QRect inside = label.contentsRect().marginsRemoved(QMargins(label.margin(), 0, label.margin(), 0));
    int left = inside.left();
    if (label.alignment() & Qt::AlignRight) left = inside.right() + 1 - textWidth;
    else if (label.alignment() & Qt::AlignHCenter) left = inside.left() + (inside.width() - textWidth) / 2;
    return {label.mapTo(&window, QPoint(left, inside.top())), QSize(textWidth, inside.height())};
}

// The width a read-only entry leaves its text.
inline int textRoomOf(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit.isReadOnly()) option.state |= QStyle::State_ReadOnly;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    // The entry's own margin on each side, and a pixel for the cursor.
    return contents.marginsRemoved(edit.textMargins()).width() - 2 * 2 - 1;
}

// The labels and display fields of the window whose text is cut, and the
// controls that stand over or run into another, each named by what it shows.
inline QStringList notShownWhole(QWidget& window)
{
    QStringList found;
    struct Placed {
        const QWidget* w;
        QRect at;
        QString name;
        bool text = false;
    };
    std::vector<Placed> placed;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!standsIn(*w, window) || partOfAControl(*w)) continue;
        const QRect seen = seenRect(*w, window);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = lineOf(*label);
            if (text.isEmpty()) continue;
            const int wanted = label->fontMetrics().horizontalAdvance(text);
            const QRect shown = textRectOf(*label, window, wanted);
            if ((seen & shown).width() < wanted)
                found << QStringLiteral("label \"%1\" cut to %2 of %3 px").arg(text).arg((seen & shown).width()).arg(wanted);
            placed.push_back({w, shown & seen, QStringLiteral("label \"%1\"").arg(text), true});
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            const QString text = edit->displayText();
            const int wanted = edit->fontMetrics().horizontalAdvance(text);
            if (edit->isReadOnly() && !text.isEmpty() && (textRoomOf(*edit) < wanted || seen.width() < edit->width()))
                found << QStringLiteral("field \"%1\" cut to %2 of %3 px").arg(text).arg(textRoomOf(*edit)).arg(wanted);
            placed.push_back({w, seen, QStringLiteral("field \"%1\"").arg(text)});
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                   qobject_cast<QAbstractSpinBox*>(w)) {
            const auto* button = qobject_cast<QAbstractButton*>(w);
            placed.push_back({w, seen, button ? QStringLiteral("button \"%1\"").arg(button->text()) : QStringLiteral("a drop list")});
        }
    }
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w)) continue;
            // Two texts side by side stand a space apart at least.
            const int apart = a.text && b.text ? a.w->fontMetrics().horizontalAdvance(QLatin1Char(' ')) : 0;
            if (a.at.adjusted(-apart, 0, apart, 0).intersects(b.at))
                found << a.name + QStringLiteral(" runs into ") + b.name;
        }
    return found;
}

// What notShownWhole finds on each page of the window's tabs in turn, the
// page that was in front brought back.
inline QStringList notShownWholeOnAnyPage(QWidget& window)
{
    QStringList found = notShownWhole(window);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!standsIn(*tabs, window)) continue;
        const int front = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == front || !tabs->isTabVisible(i) || !tabs->isTabEnabled(i)) continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QString& f : notShownWhole(window)) found << tabs->tabText(i) + QStringLiteral(": ") + f;
        }
        tabs->setCurrentIndex(front);
    }
    found.removeDuplicates();
    return found;
}

// Whether `w` shows in `window` itself, not in a dialog of its own that it opened.
inline bool partOf(const QWidget& w, const QWidget& window)
{
    return w.window() == window.window();
}

// What keeps a window from showing whole: any of its scroll areas that
// scrolls (the kit's, a tab's page, the part that gives way), or a button or
// box of buttons standing over a list. Empty when it fits.
inline QString notFitting(QWidget& window)
{
    QStringList why;
    for (const QScrollArea* area : window.findChildren<QScrollArea*>()) {
        if (!partOf(*area, window) || !area->isVisibleTo(&window)) continue;
        if (area->verticalScrollBar()->maximum() > 0 || area->horizontalScrollBar()->maximum() > 0)
            why << QStringLiteral("%1 scrolls by %2 x %3 px")
                       .arg(area->objectName().isEmpty() ? QStringLiteral("a scroll area") : area->objectName())
                       .arg(area->horizontalScrollBar()->maximum())
                       .arg(area->verticalScrollBar()->maximum());
    }
    for (const QAbstractItemView* list : window.findChildren<QAbstractItemView*>()) {
        if (!partOf(*list, window) || !list->isVisible()) continue;
        const QRect at = seenRect(*list, window);
        for (const QWidget* over : window.findChildren<QWidget*>()) {
            if (!partOf(*over, window) || !over->isVisible() || list->isAncestorOf(over) || over->isAncestorOf(list))
                continue;
            if (!qobject_cast<const QAbstractButton*>(over) && !qobject_cast<const QGroupBox*>(over)) continue;
            if (at.intersects(seenRect(*over, window)))
                why << (over->objectName().isEmpty() ? QString::fromUtf8(over->metaObject()->className())
                                                     : over->objectName()) +
                           QStringLiteral(" over a list");
        }
    }
    why.removeDuplicates();
    return why.join(QStringLiteral(", "));
}

// The flock numbers a window's fields show through a picture that does not
// show 65535 whole (a separator, or too few figures): each named by its prompt.
inline QStringList flockFieldsCut(const QWidget& window)
{
    static const QRegularExpression flock(QStringLiteral(R"(flock\s*(no|num))"), QRegularExpression::CaseInsensitiveOption);
    QStringList cut;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const QWidget* field = label->buddy();
        if (!field || !label->text().contains(flock)) continue;
        const std::optional<Picture> picture = Picture::parse(ui::pictureOf(*field));
        if (picture && picture->format(std::int64_t{65535}).find("65535") == std::string::npos)
            cut << label->text().trimmed() + QStringLiteral(" (") + QString::fromStdString(ui::pictureOf(*field)) +
                       QLatin1Char(')');
    }
    return cut;
}

// What a window shows of flock 1234 with a separator in it ("1,234"), in its
// entries, labels, drop lists and the rows its lists show: each named by
// where it stands.
inline QStringList flockShownWithASeparator(const QWidget& window)
{
    static const QRegularExpression grouped(QStringLiteral(R"((^|[^\d,.])1,234($|[^\d,]))"));
    QStringList found;
    const auto look = [&](const QString& text, const QString& where) {
        if (text.contains(grouped)) found << where + QStringLiteral(" \"") + text.trimmed() + QLatin1Char('"');
    };
    for (const QLineEdit* e : window.findChildren<QLineEdit*>())
        if (partOf(*e, window)) look(e->text(), e->objectName().isEmpty() ? QStringLiteral("an entry") : e->objectName());
    for (const QLabel* l : window.findChildren<QLabel*>())
        if (partOf(*l, window)) look(l->text(), QStringLiteral("a label"));
    for (const QComboBox* c : window.findChildren<QComboBox*>())
        for (int i = 0; partOf(*c, window) && i < c->count(); ++i) look(c->itemText(i), QStringLiteral("a drop list"));
    for (const QAbstractItemView* list : window.findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = list->model();
        if (!model || !partOf(*list, window) || !list->isVisibleTo(&window)) continue;
        for (int r = 0; r < std::min(model->rowCount(), 50); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                look(model->index(r, c).data().toString(),
                     model->headerData(c, Qt::Horizontal).toString().simplified() + QStringLiteral(" column"));
    }
    return found;
}

// The values a window's lists cut: a cell of a shown column, in the rows the
// list shows, whose text is wider than its column leaves it (the cell's own
// margins either side) with no tip showing it whole, a cell that shows only
// the "#" fill of a number too wide for its picture, and a column cut at the
// list's edge where the list cannot scroll sideways to it. Each named by the
// column's heading.
inline QStringList valuesCut(const QWidget& window)
{
    QStringList cut;
    for (const QTableView* table : window.findChildren<QTableView*>()) {
        const QAbstractItemModel* model = table->model();
        if (!model || !partOf(*table, window) || !table->isVisibleTo(&window)) continue;
        const QHeaderView* header = table->horizontalHeader();
        const auto* view = qobject_cast<const ui::BrowseView*>(table->parentWidget());
        const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        const int top = std::max(0, table->rowAt(0));
        int bottom = table->rowAt(table->viewport()->height() - 1);
        if (bottom < 0) bottom = model->rowCount() - 1;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (table->isColumnHidden(c) || header->sectionSize(c) == 0) continue;
            const QString heading = model->headerData(c, Qt::Horizontal).toString().simplified();
            if (table->horizontalScrollBar()->maximum() == 0 &&
                header->sectionPosition(c) + header->sectionSize(c) > table->viewport()->width())
                cut << heading + QStringLiteral(" cut at the list's edge");
            for (int r = top; r <= bottom; ++r) {
                const QModelIndex cell = model->index(r, c);
                const QString text = cell.data().toString();
                if (text.isEmpty() || cell.data(Qt::DecorationRole).isValid()) continue;
                const QVariant font = cell.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table->font());
                if (metrics.horizontalAdvance(text) + margins > header->sectionSize(c) &&
                    !(view && view->cutValue(cell) == text.trimmed()))
                    cut << QStringLiteral("%1 \"%2\" in %3 px").arg(heading, text).arg(header->sectionSize(c));
                // A number too wide for its picture shows whole, never as its fill.
                if (text.count(QLatin1Char('#')) == text.size())
                    cut << QStringLiteral("%1 shows \"%2\"").arg(heading, text);
            }
        }
    }
    cut.removeDuplicates();
    return cut;
}

// The lists of a window that scroll sideways to their columns while a list
// standing beside them (at the same height, overlapping it in its rows) is
// wider than its own columns need: the room is there, given to the wrong
// list. Each named by the first heading of the list that scrolls.
inline QStringList listsShortBesideRoom(const QWidget& window)
{
    QStringList found;
    const auto tables = window.findChildren<QTableView*>();
    for (const QTableView* cut : tables) {
        if (!partOf(*cut, window) || !cut->isVisibleTo(&window) || cut->horizontalScrollBar()->maximum() == 0) continue;
        const QRect at = seenRect(*cut, window);
        for (const QTableView* other : tables) {
            if (other == cut || !partOf(*other, window) || !other->isVisibleTo(&window)) continue;
            const QRect beside = seenRect(*other, window);
            if (beside.bottom() < at.top() || beside.top() > at.bottom()) continue;
            const auto* view = qobject_cast<const ui::BrowseView*>(other->parentWidget());
            const int wanted = view ? view->columnsWanted() : ui::columnsWidth(*other);
            // A character's room or less is the shares' rounding.
            if (other->width() - wanted <= other->fontMetrics().averageCharWidth()) continue;
            const QAbstractItemModel* model = cut->model();
            found << QStringLiteral("the list of \"%1\" scrolls sideways (%2 px) beside a list with room to spare (%3 of %4 px)")
                         .arg(model && model->columnCount() ? model->headerData(0, Qt::Horizontal).toString().simplified()
                                                           : QString())
                         .arg(cut->horizontalScrollBar()->maximum())
                         .arg(other->width() - wanted)
                         .arg(other->width());
            break;
        }
    }
    found.removeDuplicates();
    return found;
}

// The lists of a window that scroll sideways to their columns while the
// window stands narrower than its room: it could have grown to show them,
// also where it was placed where the user left it.
inline QStringList listsShortOfRoomToGrow(const QWidget& window)
{
    QStringList found;
    for (const QTableView* cut : window.findChildren<QTableView*>()) {
        if (!partOf(*cut, window) || !cut->isVisibleTo(&window) || cut->horizontalScrollBar()->maximum() == 0) continue;
        const QWidget* standing = cut;
        while (!standing->isWindow() && !qobject_cast<const QMdiSubWindow*>(standing) && standing->parentWidget())
            standing = standing->parentWidget();
        const QRect room = ui::roomOf(*standing);
        if (!room.isValid()) continue;
        const int frame = standing->isWindow() ? standing->frameGeometry().width() - standing->width() : 0;
        const int spare = room.width() - frame - standing->width();
        // A character's room or less is rounding.
        if (spare <= cut->fontMetrics().averageCharWidth()) continue;
        const QAbstractItemModel* model = cut->model();
        found << QStringLiteral("the list of \"%1\" scrolls sideways (%2 px) in a window with %3 px of room to grow")
                     .arg(model && model->columnCount() ? model->headerData(0, Qt::Horizontal).toString().simplified()
                                                       : QString())
                     .arg(cut->horizontalScrollBar()->maximum())
                     .arg(spare);
    }
    found.removeDuplicates();
    return found;
}

}  // namespace vlk::test
