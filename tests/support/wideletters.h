// A value typed at its entry's whole length in the widest letter (a code of
// six W's), as a user types it: the entry takes it and shows it whole.
#pragma once

#include <QCoreApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace vlk::test {

// Types `length` W's into `entry`, which has the focus: what it took short of
// them, or how far they stand beyond its margins (their first letter out of
// sight); empty when it holds them whole.
inline QString wideLettersNotShown(QLineEdit& entry, int length)
{
    const QString typed(length, QLatin1Char('W'));
    QTest::keyClicks(&entry, typed);
    QCoreApplication::processEvents();
    if (entry.text() != typed) return QStringLiteral("took \"%1\"").arg(entry.text());
    const int room = entry.contentsRect().width() - entry.textMargins().left() - entry.textMargins().right() - 4;
    const int shown = entry.fontMetrics().horizontalAdvance(typed);
    return shown < room ? QString() : QStringLiteral("%1 wide in %2").arg(shown).arg(room);
}

}  // namespace vlk::test
