#include "ui/icons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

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

}  // namespace

QIcon standardIcon(QStyle::StandardPixmap pixmap)
{
    IconCache& c = cache();
    auto at = c.standard.find(static_cast<int>(pixmap));
    if (at == c.standard.end()) at = c.standard.insert(static_cast<int>(pixmap), QApplication::style()->standardIcon(pixmap));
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
    if (at == c.themed.end()) at = c.themed.insert(key, QIcon::fromTheme(freedesktopName, standardIcon(fallback)));
    return *at;
}

QIcon appIcon(AppIcon icon)
{
    switch (icon) {
    case AppIcon::Application: return themeIcon("velkora", QStyle::SP_ComputerIcon);
    case AppIcon::Print: return themeIcon("document-print", QStyle::SP_FileIcon);
    case AppIcon::Exit: return themeIcon("application-exit", QStyle::SP_TitleBarCloseButton);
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
