// What the walks of every window ask of it for a user at the keyboard, on
// the page in front: that no two of its controls answer one access key
// (but the controls of parts that keep their keys, a list's buttons or an
// option box's choices, one to a part), and that Enter in a dialog presses
// no button that deletes or clears. Each names what it found, empty when
// all is well.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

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

}  // namespace vlk::test
