#include "ui/icons.h"

#include "support/qtransactionguard.h"

#include <QtTest>

using vlk::ui::AppIcon;

class IconsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    // Where the desktop has no such icon (no theme at all under the offscreen
    // platform) the style's icon stands in: no button is ever left empty.
    void everyIconHasAPicture()
    {
        QVERIFY(!vlk::ui::themeIcon("velkora-no-such-icon", QStyle::SP_TrashIcon).pixmap(16).isNull());
        for (int i = int(AppIcon::Application); i <= int(AppIcon::AnimalRecords); ++i)
            QVERIFY2(!vlk::ui::appIcon(AppIcon(i)).pixmap(16).isNull(), QByteArray::number(i).constData());
    }
};

VLK_QTEST_MAIN(IconsTest)
#include "icons_test.moc"
