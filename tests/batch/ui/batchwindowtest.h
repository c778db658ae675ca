// What the record batches' window tests share: the window opened from its
// procedure as the Batch menu opens it, shown at 1366 by 740 and active, so
// that its entries' checks run as the focus leaves them.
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

}  // namespace vlk::test
