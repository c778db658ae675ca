#include "ui/icons.h"

#include <QApplication>

namespace vlk::ui {

QIcon themeIcon(const char* freedesktopName, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(freedesktopName), QApplication::style()->standardIcon(fallback));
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
