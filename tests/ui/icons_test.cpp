#include "ui/icons.h"

#include "support/qtransactionguard.h"

#include <QPainter>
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
    // A button that cannot be pressed must look it: every icon, drawn on a
    // white button, has at most half its ink when its button is disabled,
    // whichever of the style's icons stood in for it (the details view that
    // stands in for Edit is black and white, which greying leaves as it was).
    void everyIconFadesWhenDisabled()
    {
        const auto ink = [](const QPixmap& pixmap) {
            QImage shown(pixmap.size(), QImage::Format_ARGB32);
            shown.fill(Qt::white);
            QPainter(&shown).drawPixmap(0, 0, pixmap);
            double sum = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) sum += 255 - qGray(shown.pixel(x, y));
            return sum;
        };
        const auto fades = [&](const QIcon& icon, const QString& which) {
            const double normal = ink(icon.pixmap(QSize(16, 16), QIcon::Normal));
            const double disabled = ink(icon.pixmap(QSize(16, 16), QIcon::Disabled));
            if (normal > 0 && disabled > normal / 2)
                QFAIL(qPrintable(QStringLiteral("%1: ink %2 enabled, %3 disabled").arg(which).arg(normal).arg(disabled)));
        };
        for (int i = int(AppIcon::Application); i <= int(AppIcon::AnimalRecords); ++i) {
            QVERIFY(!vlk::ui::appIcon(AppIcon(i)).isNull());
            fades(vlk::ui::appIcon(AppIcon(i)), QStringLiteral("application icon %1").arg(i));
        }
        // The style's own icons, which the kit's buttons and filters show.
        for (int p = QStyle::SP_TitleBarMenuButton; p < int(QStyle::NStandardPixmap); ++p)
            fades(vlk::ui::standardIcon(QStyle::StandardPixmap(p)), QStringLiteral("standard icon %1").arg(p));
        fades(vlk::ui::themeIcon("view-filter", QStyle::SP_FileDialogDetailedView), QStringLiteral("view-filter"));
    }
};

VLK_QTEST_MAIN(IconsTest)
#include "icons_test.moc"
