/*
 * Lets Alt and a letter press a button of the part of the window that holds the focus.
 * keepAccessKeysToPart marks the buttons with a part number and sets one event filter on the
 * part's widgets. The filter first claims the key at the ShortcutOverride stage, then clicks the
 * matching button when the KeyPress arrives.
 */
#include "ui/accesskeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

#include <atomic>

namespace vlk::ui {

namespace {

class PartKeys : public QObject {
public:
    PartKeys(const QList<QWidget*>& where, const QList<QAbstractButton*>& buttons)
        : QObject(buttons.front())
    {
        for (QAbstractButton* b : buttons) buttons_ << b;
        for (QWidget* w : where)
            if (w) w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const auto* at = qobject_cast<QWidget*>(watched);
        // A held-down key repeats its events; leaving the repeats out makes one press one click.
        if (!at || !at->hasFocus() || key->isAutoRepeat()) return false;
        // Alt must stand alone once the keypad flag is masked out, so Alt+Shift and a letter is
        // not taken.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::AltModifier) return false;
        QAbstractButton* pressed = answering(QKeySequence(key->keyCombination()));
        if (!pressed) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Taken as a key of the focus, so that no shortcut of the window runs.
            event->accept();
            return true;
        }
        pressed->setFocus(Qt::ShortcutFocusReason);
        pressed->click();
        return true;
    }

private:
    QAbstractButton* answering(const QKeySequence& key) const
    {
        for (const QPointer<QAbstractButton>& b : buttons_)
            if (b && b->isVisible() && b->isEnabled() && !b->text().isEmpty() &&
                QKeySequence::mnemonic(b->text()) == key)
                return b;
        return nullptr;
    }

    // Guarded pointers turn null when a button is destroyed, which answering() tests first.
    QList<QPointer<QAbstractButton>> buttons_;
};

}  // namespace

void keepAccessKeysToPart(const QList<QWidget*>& where, const QList<QAbstractButton*>& buttons)
{
    if (buttons.isEmpty()) return;
    static std::atomic<unsigned> parts{0};
    const unsigned part = ++parts;
    // `buttons` may hold no null, while a null in `where` is skipped by the constructor.
    for (QAbstractButton* b : buttons) b->setProperty(AccessKeyPartProperty, part);
    QList<QWidget*> all = where;
    for (QAbstractButton* b : buttons)
        if (!all.contains(b)) all << b;
    new PartKeys(all, buttons);
}

}  // namespace vlk::ui
