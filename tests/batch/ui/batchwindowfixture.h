// What the batch windows' tests share: the data set the group batches start
// from, the flock's ewes as the master record stores them, the window opened
// as the Batch menu opens it, and the buttons and labelled entries of a window
// found as the user sees them.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>

#include "batch/ui/groupbatchwindows.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "support/flockbreedrow.h"
#include "support/windowtestset.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk::test {

// A new data set with only the group batches registered, and flock 1's breed
// row; null when the row could not be added.
inline std::unique_ptr<WindowTestSet> groupBatchSet(const char* tag)
{
    auto set = std::make_unique<WindowTestSet>(tag);
    ui::ProcedureRegistry::instance().clear();
    batch::registerGroupBatchProcedures(ui::ProcedureRegistry::instance());
    return addFlockBreedRow(*set->ctx, 1, 1, "DOP") == 0 ? std::move(set) : nullptr;
}

// Live ewes numbered from `first`, of flock 1 and breed DOP, identities
// `prefix` and their number; `dress` sets what each ewe has besides. Inside
// the caller's scope; 0 when every ewe was written.
inline int addEwes(DataContext& ctx, int first, int count, const std::string& prefix,
                   const std::function<void(int, dict::ADAMD::Record&)>& dress)
{
    const std::uint16_t ewe = common::FindSystemCode(ctx, "GENC", "000", "001").number;
    const std::uint16_t alive = common::FindSystemCode(ctx, "CANC", "000", "000").number;
    auto a = ctx.access<dict::ADATA01A>();
    for (int n = first; n < first + count; ++n) {
        a->clear();
        auto& r = a.rec();
        r.ANIMNUMB = static_cast<std::uint32_t>(n);
        r.HRDNUMB = 1;
        r.IDENNUMB = prefix + std::to_string(n);
        r.BRDCODE = "DOP";
        r.STRUCTIDNO = "F";
        r.GENDER = ewe;
        r.INHRDSTATUS = alive;
        dress(n, r);
        if (const int rc = a->insert(); rc != 0) return rc;
    }
    return 0;
}

// The batch window `procedure` as the Batch menu opens it; null when no such
// window is registered.
inline std::unique_ptr<ui::MaintenanceBrowse> openBatchBrowse(ui::ProcedureHost& host, const char* procedure)
{
    const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromLatin1(procedure));
    if (!factory) return nullptr;
    return std::unique_ptr<ui::MaintenanceBrowse>(dynamic_cast<ui::MaintenanceBrowse*>((*factory)(host, {})));
}

inline QPushButton* buttonOf(QWidget& w, const QString& text)
{
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// The entry whose label reads `prompt`, or null.
inline QLineEdit* entryOf(QWidget& w, const QString& prompt)
{
    for (QLabel* label : w.findChildren<QLabel*>())
        if (label->text() == prompt) return qobject_cast<QLineEdit*>(label->buddy());
    return nullptr;
}

// Types into the entry and leaves it with Tab, as the user does.
inline void typeAndLeave(QLineEdit* entry, const QString& text)
{
    QVERIFY(entry);
    entry->setFocus();
    entry->selectAll();
    entry->insert(text);
    QTest::keyClick(entry, Qt::Key_Tab);
}

}  // namespace vlk::test
