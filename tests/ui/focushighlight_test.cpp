#include "ui/focushighlight.h"
#include "support/qtransactionguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

using vlk::ui::colorFromBgr;
using vlk::ui::FocusHighlightClass;
using vlk::ui::FocusHighlightSettings;

namespace {

const QColor LightGreen(128, 255, 128);
const QColor LightYellow(255, 255, 128);

// A shown, active window, so that setFocus really moves the focus.
void activate(QWidget& window)
{
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

void focus(QWidget* control)
{
    control->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), control);
}

QColor base(const QWidget* w)
{
    return w->palette().color(QPalette::Base);
}

// What "its own look" means: colours, which roles it sets itself, its font.
struct Look {
    QPalette palette;
    QPalette::ResolveMask paletteMask;
    bool ownPalette;
    QFont font;
    bool ownFont;
    bool autoFill;

    explicit Look(const QWidget* w)
        : palette(w->palette()), paletteMask(w->palette().resolveMask()),
          ownPalette(w->testAttribute(Qt::WA_SetPalette)), font(w->font()),
          ownFont(w->testAttribute(Qt::WA_SetFont)), autoFill(w->autoFillBackground())
    {}
    bool operator==(const Look& o) const
    {
        return palette == o.palette && paletteMask == o.paletteMask && ownPalette == o.ownPalette &&
               font == o.font && ownFont == o.ownFont && autoFill == o.autoFill;
    }
};

}  // namespace

class FocusHighlightTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    void colourValuesHoldBlueInTheHighByte_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("light green") << 0x80FF80u << QColor(128, 255, 128);
        QTest::newRow("light yellow") << 0x80FFFFu << QColor(255, 255, 128);
        QTest::newRow("blue") << 0xFF0000u << QColor(0, 0, 255);
        QTest::newRow("red") << 0xFFu << QColor(255, 0, 0);
        QTest::newRow("grey") << 0x808080u << QColor(128, 128, 128);
        QTest::newRow("top byte ignored") << 0x12000001u << QColor(1, 0, 0);
    }
    void colourValuesHoldBlueInTheHighByte()
    {
        QFETCH(uint, value);
        QFETCH(QColor, colour);
        QCOMPARE(colorFromBgr(value), colour);
    }

    void focusedEntryIsPaintedAndTheOneLeftGetsItsOwnLookBack()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* plain = new QLineEdit;  // inherits everything
        auto* required = new QLineEdit;
        vlk::ui::setRequired(*required);
        // A display-only look of its own, which the highlight must not lose.
        QPalette aqua = required->palette();
        aqua.setColor(QPalette::Base, Qt::cyan);
        required->setPalette(aqua);
        QFont italic = required->font();
        italic.setItalic(true);
        required->setFont(italic);
        auto* button = new QPushButton("OK");
        for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(required), static_cast<QWidget*>(button)})
            layout->addWidget(w);
        const Look plainLook(plain), requiredLook(required), buttonLook(button);

        auto* highlight = new FocusHighlightClass(window);
        FocusHighlightSettings settings = FocusHighlightSettings::standard();
        settings.BoldOn = true;
        highlight->Init(settings);
        activate(window);

        focus(plain);
        QCOMPARE(highlight->CurrentControl(), plain);
        QCOMPARE(base(plain), LightGreen);
        QVERIFY(plain->font().bold());
        QVERIFY(Look(required) == requiredLook);

        focus(required);
        QVERIFY(Look(plain) == plainLook);
        QCOMPARE(base(required), LightYellow);
        QVERIFY(required->font().bold());
        QVERIFY(required->font().italic());

        // Inherited stays inherited: a later change of the window reaches it.
        QPalette windowPalette = window.palette();
        windowPalette.setColor(QPalette::Base, Qt::magenta);
        window.setPalette(windowPalette);
        QCOMPARE(base(plain), QColor(Qt::magenta));
        window.setPalette(QPalette());
        const Look plainAgain(plain);

        // A button is not highlighted, and the entry is given back its own look.
        focus(button);
        QCOMPARE(highlight->CurrentControl(), nullptr);
        QVERIFY(Look(required) == requiredLook);
        QVERIFY(Look(button) == buttonLook);

        // The focus coming back and the object going away leave nothing painted.
        focus(plain);
        QCOMPARE(base(plain), LightGreen);
        delete highlight;
        QVERIFY(Look(plain) == plainAgain);
    }

    // The window changes a control's look while it is highlighted (its field
    // locked on aqua as the one before it was left): the focus moving on gives
    // it that look, not the one it had when the focus came.
    void aLookTheWindowGaveWhileHighlightedStaysWhenTheFocusMovesOn()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* entry = new QLineEdit;
        auto* next = new QLineEdit;
        layout->addWidget(entry);
        layout->addWidget(next);
        auto* highlight = new FocusHighlightClass(window);
        highlight->Init(FocusHighlightSettings::standard());
        activate(window);

        focus(entry);
        QCOMPARE(base(entry), LightGreen);
        QPalette aqua = entry->palette();
        aqua.setColor(QPalette::Base, Qt::cyan);
        entry->setPalette(aqua);
        QCOMPARE(base(entry), LightGreen);   // still the focused control's
        focus(next);
        QCOMPARE(base(entry), QColor(Qt::cyan));

        // The window's palette changed meanwhile reaches what is inherited,
        // and the highlight's own colour goes as before.
        focus(entry);
        QPalette windowPalette = window.palette();
        windowPalette.setColor(QPalette::Text, Qt::darkRed);
        window.setPalette(windowPalette);
        focus(next);
        QCOMPARE(base(entry), QColor(Qt::cyan));
        QCOMPARE(entry->palette().color(QPalette::Text), QColor(Qt::darkRed));
        delete highlight;
    }

    // A window's own watch of the focus, told of a move before the highlight,
    // sends the focus elsewhere as an entry is left (a default filled in
    // again): the highlight stands on where the focus went, never on the
    // control the first move was to, and two such moves in a row keep it so.
    void theHighlightFollowsTheFocusAHookMoves()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* flock = new QLineEdit;
        auto* breed = new QLineEdit;
        auto* gender = new QLineEdit;
        for (QLineEdit* e : {flock, breed, gender}) layout->addWidget(e);
        bool sendBack = true;
        // Gone before the window and the flag, whichever way the test ends.
        QObject hookOwner;
        QObject::connect(qApp, &QApplication::focusChanged, &hookOwner, [&](QWidget* old, QWidget* now) {
            if (sendBack && old == breed && now == gender) flock->setFocus(Qt::OtherFocusReason);
        });
        auto* highlight = new FocusHighlightClass(window);
        highlight->Init(FocusHighlightSettings::standard());
        activate(window);

        for (int round = 0; round < 2; ++round) {
            focus(breed);
            QCOMPARE(highlight->CurrentControl(), breed);
            breed->setFocus(Qt::OtherFocusReason);
            gender->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), flock);
            QCOMPARE(highlight->CurrentControl(), flock);
            QCOMPARE(base(flock), LightGreen);
            QVERIFY(base(gender) != LightGreen);
        }
        sendBack = false;
        focus(gender);
        QCOMPARE(highlight->CurrentControl(), gender);
        QVERIFY(base(flock) != LightGreen);
    }

    // The forms lay their fields out on the pages of a tab control, inside
    // boxes: a control that deep, among other widgets and layouts, is the
    // window's own and highlighted.
    void anEntryOnATabPageIsHighlighted()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* tabs = new QTabWidget;
        layout->addWidget(tabs);
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        auto* box = new QGroupBox(QStringLiteral("Box"));
        auto* boxLayout = new QVBoxLayout(box);
        auto* onPage = new QLineEdit;
        auto* inBox = new QLineEdit;
        pageLayout->addWidget(new QLabel(QStringLiteral("Code .:")));
        pageLayout->addWidget(onPage);
        pageLayout->addWidget(box);
        boxLayout->addWidget(inBox);
        tabs->addTab(page, QStringLiteral("General"));
        auto* highlight = new FocusHighlightClass(window);
        highlight->Init(FocusHighlightSettings::standard());
        activate(window);

        focus(onPage);
        QCOMPARE(highlight->CurrentControl(), onPage);
        QCOMPARE(base(onPage), LightGreen);
        focus(inBox);
        QCOMPARE(highlight->CurrentControl(), inBox);
        QCOMPARE(base(inBox), LightGreen);
        QVERIFY(base(onPage) != LightGreen);
    }

    void aChildWindowWithItsOwnHighlightIsLeftToIt()
    {
        // A frame that highlights its controls, holding a child window (as an
        // MDI child) with a highlight of its own, made after the frame's.
        QWidget frame;
        auto* layout = new QVBoxLayout(&frame);
        auto* frameEntry = new QLineEdit;
        auto* child = new QWidget;
        layout->addWidget(frameEntry);
        layout->addWidget(child);
        auto* childLayout = new QVBoxLayout(child);
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        childLayout->addWidget(first);
        childLayout->addWidget(second);
        const Look own(first);
        auto* frameHighlight = new FocusHighlightClass(frame);
        frameHighlight->Init(FocusHighlightSettings::standard());
        auto* childHighlight = new FocusHighlightClass(*child);
        childHighlight->Init(FocusHighlightSettings::standard());
        activate(frame);

        focus(frameEntry);
        QCOMPARE(frameHighlight->CurrentControl(), frameEntry);
        for (int round = 0; round < 2; ++round) {
            focus(first);
            QCOMPARE(frameHighlight->CurrentControl(), nullptr);
            QCOMPARE(childHighlight->CurrentControl(), first);
            QVERIFY(Look(frameEntry).palette.color(QPalette::Base) != LightGreen);
            focus(second);
            QCOMPARE(base(second), LightGreen);
            QVERIFY(Look(first) == own);   // only one control is painted at a time
        }
    }

    void withoutColourOnNothingChanges()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        vlk::ui::setRequired(*second);
        layout->addWidget(first);
        layout->addWidget(second);
        activate(window);
        const Look firstLook(first), secondLook(second);

        // Without Init (as the frames of the upgrade programs) and with the
        // colour off but bold on: neither colour nor font changes.
        FocusHighlightSettings colourOff = FocusHighlightSettings::standard();
        colourOff.ColorOn = false;
        colourOff.BoldOn = true;
        const FocusHighlightSettings* cases[] = {nullptr, &colourOff};
        for (const FocusHighlightSettings* settings : cases) {
            FocusHighlightClass highlight(window);
            if (settings) highlight.Init(*settings);
            focus(first);
            focus(second);
            QVERIFY(Look(first) == firstLook);
            QVERIFY(Look(second) == secondLook);
            QVERIFY(window.findChildren<QWidget*>(FocusHighlightClass::BoxName).isEmpty());
        }
    }

    void onlyInputControlsArePainted()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* toolbar = new QToolBar;
        auto* toolbarEntry = new QLineEdit;
        toolbar->addWidget(toolbarEntry);
        auto* combo = new QComboBox;
        combo->setEditable(true);
        combo->addItems({"Ewe", "Ram"});
        auto* dropList = new QComboBox;
        dropList->addItems({"Ewe", "Ram"});
        auto* list = new QListWidget;
        list->addItems({"Ewe", "Ram"});
        auto* rich = new QTextEdit;
        auto* plainText = new QTextEdit;
        plainText->setAcceptRichText(false);
        auto* check = new QCheckBox("Stud");
        auto* button = new QPushButton("Close");
        auto* hidden = new QLineEdit;
        for (QWidget* w : std::initializer_list<QWidget*>{toolbar, combo, dropList, list, rich, plainText, check, button, hidden})
            layout->addWidget(w);
        FocusHighlightClass highlight(window);
        highlight.Init(FocusHighlightSettings::standard());
        activate(window);
        hidden->hide();

        const QColor listBase = base(combo->view());
        focus(combo);
        QCOMPARE(base(combo), LightGreen);
        QCOMPARE(base(combo->lineEdit()), LightGreen);
        QCOMPARE(base(combo->view()), listBase);

        focus(check);
        QCOMPARE(check->palette().color(check->backgroundRole()), LightGreen);
        QVERIFY(check->autoFillBackground());
        QCOMPARE(base(combo), base(&window));
        QVERIFY(!combo->view()->testAttribute(Qt::WA_SetPalette));

        focus(plainText);
        QCOMPARE(base(plainText), LightGreen);
        QVERIFY(!check->autoFillBackground());
        QVERIFY(!check->testAttribute(Qt::WA_SetPalette));

        // Taken as the current control but kept in their own colours.
        for (QWidget* w : std::initializer_list<QWidget*>{dropList, list, rich}) {
            const Look before(w);
            focus(w);
            QCOMPARE(highlight.CurrentControl(), w);
            QVERIFY2(Look(w) == before, w->metaObject()->className());
        }
        focus(button);
        QCOMPARE(highlight.CurrentControl(), nullptr);
        focus(toolbarEntry);
        QCOMPARE(highlight.CurrentControl(), nullptr);
        QCOMPARE(base(toolbarEntry), base(&window));
        QVERIFY(!highlight.IsEligible(hidden));
    }

    void boxAndIndicatorFollowTheControlAndGoWithTheFocus()
    {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(60, 20, 20, 20);
        auto* plain = new QLineEdit;
        auto* required = new QLineEdit;
        vlk::ui::setRequired(*required);
        layout->addWidget(plain);
        layout->addWidget(required);
        FocusHighlightSettings settings = FocusHighlightSettings::standard();
        settings.BoxOn = true;
        settings.IndicatorOn = true;
        settings.Indicator = QString(QChar(0x00BB)) + "  ";
        FocusHighlightClass highlight(window);
        highlight.Init(settings);
        activate(window);

        auto marks = [&] {
            QWidget* box = window.findChild<QWidget*>(FocusHighlightClass::BoxName);
            auto* indicator = window.findChild<QLabel*>(FocusHighlightClass::IndicatorName);
            return std::pair{box, indicator};
        };
        auto checkPlaced = [&](QWidget* control, QColor fill) {
            auto [box, indicator] = marks();
            QVERIFY(box && indicator);
            QVERIFY(box->isVisible() && indicator->isVisible());
            // The margin reaches beyond the control on every side, the box lies behind it.
            const QRect around = box->geometry();
            QVERIFY(around.contains(control->geometry()));
            QVERIFY(around.left() < control->x() && around.top() < control->y());
            QVERIFY(around.right() > control->geometry().right() && around.bottom() > control->geometry().bottom());
            QVERIFY(window.children().indexOf(box) < window.children().indexOf(control));
            QCOMPARE(box->grab().toImage().pixelColor(around.width() / 2, 1), fill);
            QCOMPARE(indicator->text(), QString(QChar(0x00BB)));
            QCOMPARE(indicator->palette().color(QPalette::WindowText), QColor(128, 128, 128));
            QVERIFY(indicator->x() < control->x());
            QCOMPARE(indicator->y(), control->y());
        };

        focus(plain);
        checkPlaced(plain, QColor(0, 0, 255));
        window.resize(700, 400);
        QCoreApplication::processEvents();
        checkPlaced(plain, QColor(0, 0, 255));

        // Moving on erases both marks of the previous control.
        focus(required);
        QCOMPARE(window.findChildren<QWidget*>(FocusHighlightClass::BoxName).size(), 1);
        QCOMPARE(window.findChildren<QWidget*>(FocusHighlightClass::IndicatorName).size(), 1);
        checkPlaced(required, QColor(255, 0, 0));

        // Hidden, the control loses the focus and its marks; destroyed, it
        // leaves none behind.
        required->hide();
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), plain);
        QCOMPARE(window.findChildren<QWidget*>(FocusHighlightClass::BoxName).size(), 1);
        checkPlaced(plain, QColor(0, 0, 255));
        delete plain;
        QCoreApplication::processEvents();
        const auto [box, indicator] = marks();
        QVERIFY(!box && !indicator);
    }
};

VLK_QTEST_MAIN(FocusHighlightTest)
#include "focushighlight_test.moc"
