// The settings area's windows on a new data set (seeded codes and breeds):
// the procedures registered as the frame registers them, and flocks and
// flock/breed rows as an earlier session would have left them.
#pragma once

#include "support/flockbreedrow.h"
#include "support/formfocus.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>
#include <string>

#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "settings/flockbreedgeneral.h"
#include "settings/newflockbreed.h"
#include "settings/ui/settingsprocedures.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/procedureregistry.h"

namespace vlk::test {

struct SettingsWindows {
    QtDataSet set;
    QtProcedureHost host{set};
    ui::ProcedureRegistry registry;

    explicit SettingsWindows(const char* tag) : set(tag) { settings::registerSettingsProcedures(registry); }

    DataContext& ctx() { return *set.ctx; }
    QString lastText() const { return QString::fromStdString(set.port.lastMessage().text); }

    std::unique_ptr<ui::MaintenanceBrowse> browse()
    {
        const auto* factory = registry.window(QStringLiteral("BrwFlockBreederInformation"));
        return std::unique_ptr<ui::MaintenanceBrowse>(dynamic_cast<ui::MaintenanceBrowse*>((*factory)(host, {})));
    }

    void addFlock(std::uint16_t number, const char* name)
    {
        auto f = ctx().access<dict::HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = number;
        f.rec().HERDNAME = name;
        QCOMPARE(f->insert(), 0);
    }
    // Row `number` of `flock` and `breed` as the form stores it: the breed's
    // and the grade status's defaults, and its growth standards.
    void addFlockBreed(std::uint32_t number, std::uint16_t flock, const char* breed)
    {
        QCOMPARE(addFlockBreedRow(ctx(), number, flock, breed), 0);
    }
    std::int64_t flockBreedRowid(std::uint32_t number)
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = number;
        return b->fetch(dict::HDHBT::BRDNUMBK) == 0 ? b->currentRowid() : 0;
    }
    dict::HDHBT::Record flockBreed(std::uint32_t number)
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = number;
        b->fetch(dict::HDHBT::BRDNUMBK);
        return b.rec();
    }
    std::uint16_t code(const char* category, const char* value, const char* breed = "000")
    {
        auto c = ctx().access<dict::GDSCDE99>();
        c->clear();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = breed;
        c.rec().SYSCODE = value;
        return c->fetch(dict::GDSCDZ::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }

    static void showTabOf(QWidget* control) { test::showTabOf(control); }
    static void type(QLineEdit* edit, const QString& text) { typeInto(edit, text); }
    // Leaves `edit` for `next` as Tab would, running what leaving it runs.
    static void leave(QLineEdit* edit, QWidget* next) { leaveFor(edit, next); }
};

}  // namespace vlk::test
