// What a user must see of a window: every label and display field's text
// whole, and no control standing over another or running into the one
// beside it, on each page of its tabs. The walks of the program's windows
// and the tests of one window alike ask it.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

#include <cstddef>
#include <vector>

namespace vlk::test::shown {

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

}  // namespace vlk::test::shown
