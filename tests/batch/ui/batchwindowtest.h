// What the record batches' window tests share: the window opened from its
// procedure as the Batch menu opens it, shown at 1366 by 740 and active, so
// that its entries' checks run as the focus leaves them; and the data set they
// start from.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QtTest>

#include <memory>
#include <string>

#include "batch/ui/recordbatchwindows.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/globals.h"
#include "reportengine/viewreport.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/flockbreedrow.h"
#include "support/modaldriver.h"
#include "support/windowtestset.h"
#include "support/qtransactionguard.h"
#include "ui/filterwindow.h"
#include "ui/procedureregistry.h"
#include "ui/reportpreview.h"

namespace vlk::test {

// A new data set with the record batches registered, and flock 1, Bergvlei,
// with its breed row; null when the flock could not be added.
inline std::unique_ptr<WindowTestSet> recordBatchSet(const char* tag)
{
    auto set = std::make_unique<WindowTestSet>(tag);
    batch::registerRecordBatchProcedures(ui::ProcedureRegistry::instance());
    if (addFlockBreedRow(*set->ctx, 1, 1, "DOP") != 0) return nullptr;
    WriteScope scope(*set->ctx);
    auto flock = set->ctx->access<dict::HDATA01A>();
    flock->clear();
    flock.rec().HRDNUMB = 1;
    flock.rec().HERDNAME = "Bergvlei";
    flock->tryInsert();
    return scope.commit() == 0 ? std::move(set) : nullptr;
}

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

// A batch window's Print pressed with nothing posted: true when it told
// the notice of a report over no rows, that alone, and opened no preview.
inline bool printSaysNoRecords(QAbstractButton& print, WindowTestSet& set)
{
    bool previewed = false;
    ui::setModalDriver([&](QDialog& dialog) {
        previewed = previewed || dynamic_cast<ui::ReportPreview*>(&dialog) != nullptr;
        dialog.reject();
    });
    const std::size_t told = set.port.messages().size();
    print.click();
    ui::setModalDriver({});
    return !previewed && set.port.messages().size() == told + 1
           && set.port.lastMessage().text == reports::kNoRecordsText;
}

}  // namespace vlk::test
