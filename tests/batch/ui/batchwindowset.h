// The mating batches' windows on a fixture flock of six ewes, every second
// one lambed 40 days ago: the windows opened by procedure name as the Batch
// menu opens them, their rows compiled as a confirmed filter leaves them,
// and their particulars typed as the user types them.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>
#include <string>

#include "batch/repro/matingbatchfilter.h"
#include "batch/ui/batchwindows.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/globals.h"
#include "runtime/writescope.h"
#include "support/modaldriver.h"
#include "support/flockbreedrow.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"

namespace vlk::test {

class BatchWindowSet {
public:
    static constexpr int kEwes = 6;

    explicit BatchWindowSet(const char* name)
        : set(std::make_unique<QtDataSet>(name)), host(std::make_unique<QtProcedureHost>(*set))
    {
        batch::registerBatchProcedures(ui::ProcedureRegistry::instance());
        addFlockBreedRow(ctx(), 1, 1, "DOP");
        const Date today = Date::today();
        for (int n = 1; n <= kEwes; ++n)
            addSheep(static_cast<std::uint32_t>(n), "EWE-" + std::to_string(10 + n), "001", [&](dict::ADAMD::Record& r) {
                r.BRTDATE = today.addDays(-500 - 30 * n);
                if (n % 2 != 0) return;
                r.LACTSTATUS = 1;
                r.LACTNUMB = 1;
                r.LASTCALFDATE = today.addDays(-40);
            });
    }
    ~BatchWindowSet()
    {
        host.reset();
        set.reset();
    }

    DataContext& ctx() { return *set->ctx; }

    // A live sheep of flock 1, a ewe ("001") or a ram ("002"); false when she could not be added.
    bool addSheep(std::uint32_t number, const std::string& identity, const char* gender,
                  const std::function<void(dict::ADAMD::Record&)>& more = {})
    {
        WriteScope scope(ctx());
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        auto& r = a.rec();
        r.ANIMNUMB = number;
        r.HRDNUMB = 1;
        r.IDENNUMB = identity;
        r.BRDCODE = "DOP";
        r.STRUCTIDNO = "F";
        r.GENDER = common::FindSystemCode(ctx(), "GENC", "000", gender).number;
        r.INHRDSTATUS = common::FindSystemCode(ctx(), "CANC", "000", "000").number;
        r.ACTSTATUS = 1;
        r.FERTSTATUS = 1;
        r.BRTDATE = Date::today().addDays(-2000);
        if (more) more(r);
        return a->insert() == 0 && scope.commit() == 0;
    }

    // The examination batches' masters, each false when it could not be added.
    std::uint16_t code(const char* category, const char* c)
    {
        return common::FindSystemCode(ctx(), category, "000", c).number;
    }
    bool addOperator(std::uint16_t number, const char* identity, const char* name,
                     std::initializer_list<const char*> responsibilities)
    {
        auto o = ctx().access<dict::GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = number;
        o.rec().HOPRIDEN = identity;
        o.rec().HOPRNAME = name;
        bool added = o->insert() == 0;
        for (const char* responsibility : responsibilities) {
            auto r = ctx().access<dict::GUSER06B>();
            r->clear();
            r.rec().HOPRNUMB = number;
            r.rec().RESPCODE = code("RSPC", responsibility);
            added = added && r->insert() == 0;
        }
        return added;
    }
    // An activity of a health category treating every animal once.
    bool addActivity(std::uint32_t number, const char* category, const char* c, const char* description)
    {
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = number;
        a.rec().AHACODE = code("AHAC", category);
        a.rec().ACTCODE = c;
        a.rec().ACTDESC = description;
        a.rec().TREATGROUP = code("TRGC", "000");
        a.rec().REPUNITS = "N";
        return a->insert() == 0;
    }
    bool addItem(std::uint32_t number, const char* c, const char* description)
    {
        auto i = ctx().access<dict::GUSER02B>();
        i->clear();
        i.rec().DPENNUMB = number;
        i.rec().DPENCODE = c;
        i.rec().DPENDESC = description;
        i.rec().DPENUNITS = Decimal::fromInt(100).rounded(1);
        i.rec().DOSAGE = Decimal::fromInt(2).rounded(1);
        i.rec().REPUNITS = "N";
        return i->insert() == 0;
    }
    // Three codes of each list an examination's findings are chosen among.
    bool addFindingCodes()
    {
        std::uint16_t number = 900;
        for (const char* category : {"UTS", "OVA", "FOL", "CLS"})
            for (const char* c : {"001", "002", "003"}) {
                auto u = ctx().access<dict::GUSER01A>();
                u->clear();
                u.rec().UCNUMBER = ++number;
                u.rec().CATEGORY = category;
                u.rec().USERCODE = c;
                u.rec().UCDESCRIP = std::string(category) + " finding " + c;
                if (u->insert() != 0) return false;
            }
        return true;
    }

    std::unique_ptr<ui::MaintenanceBrowse> open(const char* procedure)
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromLatin1(procedure));
        if (!factory) return nullptr;
        return std::unique_ptr<ui::MaintenanceBrowse>(dynamic_cast<ui::MaintenanceBrowse*>((*factory)(*host, {})));
    }
    // Opened, at 1366 by 740, shown and active; null when it could not be.
    std::unique_ptr<ui::MaintenanceBrowse> openShown(const char* procedure)
    {
        auto w = open(procedure);
        if (!w) return nullptr;
        w->resize(1366, 740);
        return show(*w) ? std::move(w) : nullptr;
    }
    // Shown and active, as the user meets it.
    static bool show(ui::MaintenanceBrowse& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        return QTest::qWaitForWindowActive(&w);
    }
    // The rows the mating filter leaves, as a confirmed compile does.
    static void compile(ui::MaintenanceBrowse& w)
    {
        batch::compileMatings(w.context(), {});
        w.browse().refresh();
        w.browse().setCurrentRow(0);
        w.refreshSummaries();
    }
    // After a test: no modal driven, every window closed, nobody logged in.
    static void closeAll()
    {
        ui::setModalDriver({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        dict::GBL.CURRENTLOGIN = std::string(12, ' ');
    }
    static QString counter(ui::MaintenanceBrowse& w, std::size_t n) { return w.summary(0, n)->text().trimmed(); }
    static QPushButton* button(ui::MaintenanceBrowse& w, const QString& text)
    {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // The page of particulars, brought to the front.
    static ui::FilterWindow* page(ui::MaintenanceBrowse& w)
    {
        w.sheet()->setCurrentIndex(1);
        return dynamic_cast<ui::FilterWindow*>(w.sheet()->widget(1));
    }
    // The page of particulars in front, found wherever it stands (on a
    // small screen in a scroll area).
    static ui::FilterWindow* pageAnywhere(ui::MaintenanceBrowse& w)
    {
        w.sheet()->setCurrentIndex(1);
        return w.findChild<ui::FilterWindow*>();
    }
    // A row button pressed with `row` highlighted.
    static void press(ui::MaintenanceBrowse& w, const char* text, int row)
    {
        w.browse().setCurrentRow(row);
        if (QPushButton* b = button(w, QString::fromLatin1(text))) b->click();
        else qFatal("no button %s", text);
    }
    // Types into the page's entry and leaves it for the next, as the user does.
    static void type(ui::FilterWindow& p, int entry, const QString& text, int next)
    {
        p.entry(entry)->setFocus();
        QCoreApplication::processEvents();
        p.entry(entry)->setText(text);
        p.entry(next)->setFocus();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QtDataSet> set;
    std::unique_ptr<QtProcedureHost> host;
};

}  // namespace vlk::test
