// What the record batches' window tests share: the window opened from its
// procedure as the Batch menu opens it, shown at 1366 by 740 and active, so
// that its entries' checks run as the focus leaves them; and the state every
// test leaves behind it cleared.
#pragma once

#include <QApplication>
#include <QtTest>

#include <memory>
#include <string>

#include "dictionary/globals.h"
#include "support/qtransactionguard.h"
#include "ui/filterwindow.h"
#include "ui/procedureregistry.h"

namespace vlk::test {

inline std::unique_ptr<ui::FilterWindow> openBatch(ui::ProcedureHost& host, const char* procedure)
{
    const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromLatin1(procedure));
    if (!factory) return nullptr;
    return std::unique_ptr<ui::FilterWindow>(dynamic_cast<ui::FilterWindow*>((*factory)(host, {})));
}

// False when the window could not become active.
inline bool activate(QWidget& w)
{
    w.resize(1366, 740);
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

inline void closeBatchWindows()
{
    ui::setModalDriver({});
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
    dict::GBL.CURRENTLOGIN = std::string(12, ' ');
}

}  // namespace vlk::test
