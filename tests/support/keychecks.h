// What the walks of every window ask of it for a user at the keyboard, on
// the page in front: that no two of its controls answer one access key
// (but the controls of parts that keep their keys, a list's buttons or an
// option box's choices, one to a part), that Enter in a dialog presses
// no button that deletes or clears, and that Tab goes through its controls
// as they stand. Each names what it found, empty when all is well.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "ui/accesskeys.h"

namespace vlk::test {

// A control's text as the user reads it, its access key's ampersand gone.
inline QString readText(QString text)
{
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    return text.replace(mnemonic, QStringLiteral("\\1")).simplified();
}

// Whether `w` shows in `window` now (on the page in front), not in a window it opened.
inline bool showsIn(const QWidget& w, const QWidget& window)
{
    return w.isVisible() && (&w == &window || window.isAncestorOf(&w)) && w.window() == window.window();
}

// The controls of the page in front of `window` that answer one access key
// alike: each key named with the texts that carry it. Qt gives a button's
// text, a group box's title, a label's text for its buddy and each tab's text
// their key; a greyed control still shows its letter. Buttons of parts that
// keep their keys (ui/accesskeys.h) share a key when each stands in a part
// of its own and nothing outside them carries it.
inline QStringList mnemonicsAlike(QWidget& window)
{
    struct Carriers {
        QStringList texts;
        QList<QVariant> parts;  // null for a control of no part
    };
    QMap<QString, Carriers> byKey;
    const auto note = [&byKey](const QString& text, const QVariant& part = {}) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty()) return;
        Carriers& c = byKey[key.toString(QKeySequence::PortableText)];
        c.texts << readText(text);
        c.parts << part;
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!showsIn(*w, window)) continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            note(button->text(), button->property(ui::AccessKeyPartProperty));
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->buddy()) note(label->text());
        } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            note(box->title());
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i)) note(tabs->tabText(i));
        }
    }
    QStringList alike;
    for (auto k = byKey.cbegin(); k != byKey.cend(); ++k) {
        if (k->texts.size() < 2) continue;
        bool kept = true;
        for (qsizetype i = 0; i < k->parts.size() && kept; ++i)
            kept = k->parts[i].isValid() && k->parts.indexOf(k->parts[i]) == i;
        if (!kept) alike << k.key() + QStringLiteral(" for ") + k->texts.join(QStringLiteral(", "));
    }
    return alike;
}

// Whether a button's caption says it deletes, removes, erases or clears.
inline bool deletes(const QString& caption)
{
    static const QRegularExpression words(QStringLiteral("^(Delete|Remove|Erase|Clear)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return words.match(caption).hasMatch();
}

// The button Enter presses in a dialog where the focus stands on no button:
// one that deletes or clears is named; empty otherwise.
inline QStringList enterDeletes(QWidget& window)
{
    if (!qobject_cast<QDialog*>(&window)) return {};
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (showsIn(*b, window) && b->isDefault() && b->isEnabled() && deletes(readText(b->text())))
            return {QStringLiteral("Enter presses ") + readText(b->text())};
    return {};
}

// The controls Tab may give the focus to on the page in front of `window`,
// in the order of its focus chain: each as Qt takes it, through its focus
// proxy (a tab widget's is its tab bar), by Tab, enabled and shown, and not
// the inner part of a list, a drop list or a spin box.
struct TabStops {
    // Each control of the chain that takes the focus, with where it lands.
    QList<std::pair<QWidget*, QWidget*>> chain;
    // The controls Tab goes round, from the first of the chain on.
    QList<QWidget*> round;
};

inline TabStops tabStops(QWidget& window)
{
    const auto inner = [](const QWidget& w) {
        for (const QWidget* up = w.parentWidget(); up; up = up->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QComboBox*>(up) ||
                qobject_cast<const QAbstractSpinBox*>(up))
                return true;
        return false;
    };
    const auto proxyOf = [](QWidget* w) {
        while (w->focusProxy()) w = w->focusProxy();
        return w;
    };
    TabStops stops;
    int guard = 0;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window && ++guard < 100000; w = w->nextInFocusChain()) {
        QWidget* lands = proxyOf(w);
        if ((lands->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !(lands != w && lands->isAncestorOf(w)) &&
            w->isEnabled() && showsIn(*w, window) && !inner(*w))
            stops.chain << std::pair{w, lands};
    }
    // Tab from a control goes on from where it stands in the chain.
    const auto after = [&stops](QWidget* from) -> QWidget* {
        qsizetype at = -1;
        for (qsizetype i = 0; i < stops.chain.size() && at < 0; ++i)
            if (stops.chain[i].first == from) at = i;
        for (qsizetype k = 1; k <= stops.chain.size(); ++k) {
            const auto& [w, lands] = stops.chain[(std::max<qsizetype>(at, 0) + k) % stops.chain.size()];
            if (lands != from) return lands;
        }
        return nullptr;
    };
    if (stops.chain.isEmpty()) return stops;
    QList<QWidget*> went{stops.chain.front().second};
    for (QWidget* next = after(went.back()); next && !went.contains(next); next = after(went.back())) went << next;
    if (QWidget* next = after(went.back())) went = went.mid(went.indexOf(next));
    stops.round = went;
    return stops;
}

// Whether a part standing at `b` comes before one at `a` on the screen: in
// a row above it, or in the same row (standing beside each other for the
// most of the lower one's height) to its left.
inline bool standsBefore(const QRect& b, const QRect& a)
{
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    if (2 * overlap > std::min(a.height(), b.height())) return b.left() != a.left() ? b.left() < a.left() : b.top() < a.top();
    return b.top() < a.top();
}

// Where two controls of `window` stand against each other: the parts that
// hold each within the innermost widget holding both and, in its layout,
// within the innermost layout holding both (two columns of a form side by
// side are compared as columns, each box and page whole).
inline std::pair<QRect, QRect> partsHolding(QWidget& a, QWidget& b)
{
    QWidget* common = a.parentWidget();
    while (common && !common->isAncestorOf(&b)) common = common->parentWidget();
    const auto childHolding = [common](QWidget& w) {
        QWidget* c = &w;
        while (c->parentWidget() != common) c = c->parentWidget();
        return c;
    };
    QWidget* ca = childHolding(a);
    QWidget* cb = childHolding(b);
    const std::function<bool(QLayout*, const QWidget*, std::vector<QLayoutItem*>&)> path =
        [&path](QLayout* layout, const QWidget* w, std::vector<QLayoutItem*>& items) {
            for (int i = 0; i < layout->count(); ++i) {
                QLayoutItem* item = layout->itemAt(i);
                items.push_back(item);
                if (item->widget() == w) return true;
                if (QLayout* in = item->layout(); in && path(in, w, items)) return true;
                items.pop_back();
            }
            return false;
        };
    std::vector<QLayoutItem*> pa, pb;
    if (QLayout* layout = common->layout(); layout && path(layout, ca, pa) && path(layout, cb, pb)) {
        std::size_t k = 0;
        while (k < pa.size() && k < pb.size() && pa[k] == pb[k]) ++k;
        if (k < pa.size() && k < pb.size()) return {pa[k]->geometry(), pb[k]->geometry()};
    }
    return {ca->geometry(), cb->geometry()};
}

// How a control is named to the reader of a finding: its text, its label's, or its kind.
inline QString controlName(const QWidget& w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w); b && !readText(b->text()).isEmpty())
        return QLatin1Char('"') + readText(b->text()) + QLatin1Char('"');
    for (const QLabel* label : w.window()->findChildren<QLabel*>())
        if (label->buddy() == &w && !readText(label->text()).isEmpty())
            return QStringLiteral("the field of \"") + readText(label->text()) + QLatin1Char('"');
    if (qobject_cast<const QTabBar*>(&w)) return QStringLiteral("the tabs");
    if (!w.objectName().isEmpty()) return w.objectName();
    return QString::fromUtf8(w.metaObject()->className());
}

// Where Tab on the page in front of `window` goes back against the layout
// (rows top to bottom, left to right within a row; a box, a page, a column
// of a form each whole): each step that goes back named, when there is more
// than the one that wraps round from the last control to the first; and the
// controls Tab never comes to.
inline QStringList tabAgainstLayout(QWidget& window)
{
    const TabStops tab = tabStops(window);
    const QList<QWidget*>& stops = tab.round;
    QStringList found, missed;
    for (const auto& [w, lands] : tab.chain)
        if (!stops.contains(lands) && !missed.contains(controlName(*lands))) missed << controlName(*lands);
    if (!missed.isEmpty()) found << QStringLiteral("Tab never reaches ") + missed.join(QStringLiteral(", "));
    QStringList back;
    for (qsizetype i = 0; stops.size() > 2 && i < stops.size(); ++i) {
        QWidget& from = *stops[i];
        QWidget& to = *stops[(i + 1) % stops.size()];
        if (from.isAncestorOf(&to) || to.isAncestorOf(&from)) continue;
        const auto [at, next] = partsHolding(from, to);
        if (standsBefore(next, at)) back << controlName(from) + QStringLiteral(" to ") + controlName(to);
    }
    if (back.size() > 1) found << QStringLiteral("Tab goes back against the layout: ") + back.join(QStringLiteral("; "));
    return found;
}

}  // namespace vlk::test
