// A registered Merino flock for the exchange's window tests: flock 1 "Seven
// Hills" with its flock/breed record (member 12345) as the system
// parameters' flock and breed, a registered dam and sire, lambings of theirs,
// and what the tests read back from the windows.
#pragma once

#include <QCoreApplication>

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <string>
#include <variant>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/qtdataset.h"
#include "exchange/twinlambing.h"
#include "support/qtprocedurehost.h"
#include "ui/browsemodel.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk::test {

// Sets up one flock's records when it is constructed, then lets a test add lambings, move them
// between states, open a window on them and find its buttons, counters and rows. The records hang
// together by number: flock 1, its breed pair, animals 10 and 11, and lambings keyed by the number
// the test gives. Reads and writes go through the context of the data set held here, and windows
// run on the host built over it, so a test closes its windows before this object goes.
class RegistryFlock {
public:
    explicit RegistryFlock(const char* tag)
        : set(std::make_unique<QtDataSet>(tag)), host(std::make_unique<QtProcedureHost>(*set))
    {
        // The inserts below share one write scope, committed as the last step. The first nonzero
        // return code ends the run in check, so no test starts on half a flock.
        WriteScope scope(ctx());
        auto flock = ctx().access<dict::HDATA01A>();
        flock->clear();
        flock.rec().HRDNUMB = 1;
        flock.rec().HERDNAME = "Seven Hills";
        check(flock->insert());
        auto pair = ctx().access<dict::HDATA01B>();
        pair->clear();
        pair.rec().BRDNUMB = 3;
        pair.rec().HRDNUMB = 1;
        pair.rec().BRDCODE = "MER";
        pair.rec().MEMNUMB = "12345";
        pair.rec().SOCEXTCNT = 11;
        check(pair->insert());
        auto system = ctx().access<dict::GDATA03A>();
        // The parameters are taken as the first row in physical order and updated, so the data set
        // must already hold one; next() returning anything but 0 stops the run.
        system->setPhysicalOrder();
        check(system->next());
        system.rec().HRDNUMB = 1;
        system.rec().BRDCODE = "MER";
        check(system->update());
        addAnimal(10, "DAM-1", "001", "1230");
        addAnimal(11, "SIRE-1", "002", "987654");
        check(scope.commit());
    }
    ~RegistryFlock()
    {
        // The host holds on to the data set it was built from, so it has to go first.
        host.reset();
        set.reset();
    }

    DataContext& ctx() { return *set->ctx; }
    std::uint16_t code(const char* category, const char* code)
    {
        return common::FindSystemCode(ctx(), category, "000", code).number;
    }
    // A twin ewe lamb of dam 10 by sire 11, 4.5 kg, not for registration.
    void addLambing(std::uint32_t number, const char* identity, const char* service, const char* medium,
                    const char* state = "U")
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        primeTwinLambing(l.rec(), number, identity, service, [this](const std::string& category, const std::string& c) {
            return code(category.c_str(), c.c_str());
        });
        // These fields are set over whatever the priming left in the record, so they must stay
        // below it.
        l.rec().PROGBORN = 2;
        l.rec().BNOTFLAG = state;
        l.rec().BNOTTYPE = medium;
        check(l->insert());
    }
    void setLambState(std::uint32_t number, const char* state)
    {
        WriteScope scope(ctx());
        auto l = ctx().access<dict::ADREP01A>();
        l.rec().BNOTNUMB = number;
        // The key goes in before the fetch and the new state after it, because the fetch fills the
        // record from the stored row.
        check(l->fetch(dict::ADREP::BNOTNUMBK));
        l.rec().BNOTFLAG = state;
        check(l->update());
        check(scope.commit());
    }
    std::string lambState(std::uint32_t number)
    {
        auto l = ctx().access<dict::ADREP01A>();
        l.rec().BNOTNUMB = number;
        // A lambing not on file reads as "?", so a comparison with a state letter fails instead of
        // the run stopping.
        return l->fetch(dict::ADREP::BNOTNUMBK) == 0 ? std::string(clip(l.rec().BNOTFLAG)) : std::string("?");
    }

    // The window a menu item opens, as the frame makes it, with what it
    // starts once it stands (an export's first compile) run.
    std::unique_ptr<ui::MaintenanceBrowse> open(const char* procedure)
    {
        // A procedure that is not registered gives null, so the exchange procedures must be
        // registered beforehand and the caller tests the pointer.
        const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromLatin1(procedure));
        if (!factory) return nullptr;
        std::unique_ptr<ui::MaintenanceBrowse> w(dynamic_cast<ui::MaintenanceBrowse*>((*factory)(*host, {})));
        QCoreApplication::processEvents();
        return w;
    }
    static QString counter(ui::MaintenanceBrowse& w, std::size_t n) { return w.summary(0, n)->text().trimmed(); }
    static QPushButton* button(ui::MaintenanceBrowse& w, const QString& text)
    {
        // The text must match exactly, including an ampersand that marks a shortcut; the first
        // match wins, and no match gives null.
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    static int rowOf(ui::MaintenanceBrowse& w, const char* identity)
    {
        for (int r = 0; r < w.model().rowCount(); ++r)
            if (clip(std::get<std::string>(w.model().value(r, dict::WRK2::IDENNUMB))) == identity) return r;
        return -1;
    }

    // Keep set declared before host: members are initialised in this order, and the host's
    // initialiser dereferences set.
    std::unique_ptr<QtDataSet> set;
    std::unique_ptr<QtProcedureHost> host;

private:
    static void check(int rc)
    {
        if (rc != 0) qFatal("the registry flock could not be written: %d", rc);
    }
    void addAnimal(std::uint32_t number, const char* identity, const char* gender, const char* registration)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        // Flock 1 and breed "MER" must agree with the breed pair and the system parameters written
        // in the constructor.
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = identity;
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = "MER";
        a.rec().GENDER = code("GENC", gender);
        a.rec().INHRDSTATUS = code("CANC", "001");
        a.rec().BRTDATE = Date::fromYmd(2019, 1, 1);
        a.rec().REGNUMB = registration;
        a.rec().REGSTATUS = code("REGC", "001");
        check(a->insert());
    }
};

}  // namespace vlk::test
