// Access keys kept to a part of a window: two lists with their own Insert
// and Delete in one dialog, and an entry outside both. Alt and a letter
// pressed in a list, or on one of its buttons, presses that list's button
// alone; pressed outside both, it presses neither (Qt only moves the focus).
#include "ui/accesskeys.h"

#include "support/qtransactionguard.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The dialog owns the widgets, so these pointers are only borrowed. The counters hold how often
// each button's clicked signal came, which tells one press from two.
struct KeyedPart {
    QTableWidget* list = nullptr;
    QPushButton* insert = nullptr;
    QPushButton* remove = nullptr;
    int inserted = 0, removed = 0;
};

}  // namespace

class AccessKeysTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row, not once for the whole table.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void aKeyPressesTheButtonOfThePartTheFocusIsIn_data()
    {
        QTest::addColumn<int>("focusPart");  // -1: the entry outside
        QTest::addColumn<bool>("onButton");
        QTest::addColumn<int>("key");
        QTest::newRow("first list, Insert") << 0 << false << int(Qt::Key_I);
        QTest::newRow("second list, Delete") << 1 << false << int(Qt::Key_D);
        // Focus starts on a button other than the one the key names: Alt+D from the second Insert
        // must reach the second Delete.
        QTest::newRow("second list's Insert button, Delete") << 1 << true << int(Qt::Key_D);
        QTest::newRow("outside, Insert") << -1 << false << int(Qt::Key_I);
    }
    void aKeyPressesTheButtonOfThePartTheFocusIsIn()
    {
        QFETCH(int, focusPart);
        QFETCH(bool, onButton);
        QFETCH(int, key);
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        auto* entry = new QLineEdit(&window);
        layout->addWidget(entry);
        // A fixed array, as the click handlers below keep a reference to their element, which must
        // not move.
        KeyedPart parts[2];
        for (KeyedPart& p : parts) {
            p.list = new QTableWidget(2, 2, &window);
            p.insert = new QPushButton(QStringLiteral("&Insert"), &window);
            p.remove = new QPushButton(QStringLiteral("&Delete"), &window);
            p.insert->setAutoDefault(false);
            p.remove->setAutoDefault(false);
            for (QWidget* w : {static_cast<QWidget*>(p.list), static_cast<QWidget*>(p.insert),
                               static_cast<QWidget*>(p.remove)})
                layout->addWidget(w);
            connect(p.insert, &QPushButton::clicked, &window, [&p] { ++p.inserted; });
            connect(p.remove, &QPushButton::clicked, &window, [&p] { ++p.removed; });
            vlk::ui::keepAccessKeysToPart({p.list}, {p.insert, p.remove});
        }
        // Equal marks would leave nothing to tell the two parts' buttons apart.
        QVERIFY(parts[0].insert->property(vlk::ui::AccessKeyPartProperty) !=
                parts[1].insert->property(vlk::ui::AccessKeyPartProperty));
        window.show();
        // A widget has the keyboard focus only in the active window, so the focus wait below
        // depends on this.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The sign is tested first, so -1 never indexes the array.
        QWidget* focus = focusPart < 0 ? entry
                         : onButton    ? static_cast<QWidget*>(parts[focusPart].insert)
                                       : parts[focusPart].list;
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());
        QTest::keyClick(focus, Qt::Key(key), Qt::AltModifier);
        QCoreApplication::processEvents();
        // All four counters are checked. For part 1 and Key_D, parts[1].removed must be 1 and the
        // other three 0; for -1 no part matches, so all stay 0.
        for (int i = 0; i < 2; ++i) {
            const bool here = i == focusPart;
            QCOMPARE(parts[i].inserted, here && key == Qt::Key_I ? 1 : 0);
            QCOMPARE(parts[i].removed, here && key == Qt::Key_D ? 1 : 0);
        }
        // The pressed button also takes the focus. From outside, where it lands is left unchecked.
        if (focusPart >= 0)
            QCOMPARE(QApplication::focusWidget(), key == Qt::Key_I ? parts[focusPart].insert : parts[focusPart].remove);
    }
};

VLK_QTEST_MAIN(AccessKeysTest)
#include "accesskeys_test.moc"
