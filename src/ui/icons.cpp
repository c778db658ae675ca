#include "ui/icons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

#include <utility>

namespace vlk::ui {

namespace {

// Decoding a style's icon reads its image files: every window asks for the
// same few, so each is made once per style and shared (QIcon is a handle).
struct IconCache {
    QPointer<QStyle> style;
    QHash<int, QIcon> standard;
    QHash<QString, QIcon> themed;
};

IconCache* const icons = new IconCache;   // never destroyed: its icons go with the application

void dropIcons()
{
    icons->standard.clear();
    icons->themed.clear();
    icons->style = nullptr;
}

IconCache& cache()
{
    static const bool once = [] {
        qAddPostRoutine(dropIcons);
        return true;
    }();
    (void)once;
    QStyle* now = QApplication::style();
    if (icons->style != now) {
        dropIcons();
        icons->style = now;
    }
    return *icons;
}

// The style greys a disabled icon, which leaves an icon drawn mostly in black
// and white (the style's details view that stands in for Edit) looking as it
// does enabled. Every icon the windows take from here is shown faded as well
// when it is disabled, so a button that cannot be pressed always looks it.
class FadedWhenDisabled : public QIconEngine {
public:
    explicit FadedWhenDisabled(QIcon base) : base_(std::move(base)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap shown = base_.pixmap(size, mode, state);
        if (mode != QIcon::Disabled || shown.isNull()) return shown;
        QPixmap faded(shown.size());
        faded.setDevicePixelRatio(shown.devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        p.setOpacity(kDisabledOpacity);
        p.drawPixmap(0, 0, shown);
        return faded;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return base_.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return base_.availableSizes(mode, state);
    }

    QIconEngine* clone() const override { return new FadedWhenDisabled(base_); }
    QString key() const override { return QStringLiteral("vlk-faded-when-disabled"); }

private:
    static constexpr qreal kDisabledOpacity = 0.4;
    QIcon base_;
};

QIcon fadedWhenDisabled(const QIcon& icon)
{
    return icon.isNull() ? icon : QIcon(new FadedWhenDisabled(icon));
}

}  // namespace

QIcon standardIcon(QStyle::StandardPixmap pixmap)
{
    IconCache& c = cache();
    auto at = c.standard.find(static_cast<int>(pixmap));
    if (at == c.standard.end())
        at = c.standard.insert(static_cast<int>(pixmap), fadedWhenDisabled(QApplication::style()->standardIcon(pixmap)));
    return *at;
}

QIcon themeIcon(const char* freedesktopName, QStyle::StandardPixmap fallback)
{
    return themeIcon(QString::fromLatin1(freedesktopName), fallback);
}

QIcon themeIcon(const QString& freedesktopName, QStyle::StandardPixmap fallback)
{
    IconCache& c = cache();
    const QString key = freedesktopName + QLatin1Char('/') + QString::number(static_cast<int>(fallback));
    auto at = c.themed.find(key);
    if (at == c.themed.end()) {
        const QIcon themed = QIcon::fromTheme(freedesktopName);
        at = c.themed.insert(key, themed.isNull() ? standardIcon(fallback) : fadedWhenDisabled(themed));
    }
    return *at;
}

QIcon appIcon(AppIcon icon)
{
    switch (icon) {
    case AppIcon::Application: return themeIcon("velkora", QStyle::SP_ComputerIcon);
    case AppIcon::Print: return themeIcon("document-print", QStyle::SP_FileIcon);
    case AppIcon::Exit: return themeIcon("application-exit", QStyle::SP_DialogCloseButton);
    case AppIcon::Backup: return themeIcon("document-save", QStyle::SP_DialogSaveButton);
    case AppIcon::Restore: return themeIcon("document-revert", QStyle::SP_BrowserReload);
    case AppIcon::Insert: return themeIcon("list-add", QStyle::SP_FileDialogNewFolder);
    case AppIcon::Change: return themeIcon("document-properties", QStyle::SP_FileDialogDetailedView);
    case AppIcon::Delete: return themeIcon("edit-delete", QStyle::SP_TrashIcon);
    case AppIcon::Select: return themeIcon("dialog-ok", QStyle::SP_DialogOkButton);
    case AppIcon::Close: return themeIcon("window-close", QStyle::SP_DialogCloseButton);
    case AppIcon::Help: return themeIcon("help-contents", QStyle::SP_DialogHelpButton);
    case AppIcon::AnimalRecords: return themeIcon("x-office-address-book", QStyle::SP_FileDialogListView);
    }
    return {};
}

}  // namespace vlk::ui
