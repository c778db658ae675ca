// The settings area's windows on a new data set (seeded codes and breeds):
// the procedures registered as the frame registers them, and flocks and
// flock/breed rows as an earlier session would have left them.
#pragma once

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
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        settings::primeFlockBreed(b.rec(), flock);
        b.rec().BRDNUMB = number;
        b.rec().BRDCODE = breed;
        b.rec().REGSTATUS = "G";
        const auto found = settings::findBreed(ctx(), breed);
        const std::string species = found ? found->species : std::string();
        settings::ApplyBreedDefaults(ctx(), b.rec(), species);
        settings::ApplyStatusDefaults(ctx(), b.rec(), species);
        WriteScope scope(ctx());
        QCOMPARE(b->insert(), 0);
        settings::SeedGrowthStandards(ctx(), number, species);
        QCOMPARE(scope.commit(), 0);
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

    // Brings forward the tab a control of a form is on.
    static void showTabOf(QWidget* control)
    {
        for (QWidget* w = control; w && w->parentWidget(); w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
                if (tabs->indexOf(w) >= 0) tabs->setCurrentWidget(w);
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        showTabOf(edit);
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
    }
    // Leaves `edit` for `next` as Tab would, running what leaving it runs.
    static void leave(QLineEdit* edit, QWidget* next)
    {
        QTRY_VERIFY(edit->window()->isActiveWindow());
        showTabOf(edit);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        showTabOf(next);
        next->setFocus();
        QCoreApplication::processEvents();
    }
};

}  // namespace vlk::test
