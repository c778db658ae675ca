// The growth area's windows on a new data set: the area's procedures
// registered as the frame registers them, a flock of Dorpers with its
// flock/breed row and growth standards, a ewe and her ram lamb, operators
// with their responsibilities, and the forms driven as a user types.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01F.h"
#include "dictionary/globals.h"
#include "growth/ui/growthwindows.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "support/flockbreedrow.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"

namespace vlk::test {

// Seeds one data set in its constructor and puts the process-wide state back in its destructor.
// The procedure registry, the modal driver and GBL are shared by the whole process, so build one
// of these at a time. Setup failures end the run through qFatal, since a test on half a flock
// would mislead.
struct GrowthWindows {
    static constexpr std::uint32_t kEwe = 1;
    static constexpr std::uint32_t kLamb = 2;
    // The lamb was born 130 days ago, and the ewe's first lactation lasts
    // 120 days: the lamb is weaned at 120 days.
    static Date born() { return Date::today().addDays(-130); }

    // The host is built from the set, so the set must be declared first; it is then also destroyed
    // last.
    QtDataSet set;
    QtProcedureHost host{set};

    // The host is tied to this object's own set, so a copy is ruled out.
    GrowthWindows(const GrowthWindows&) = delete;
    GrowthWindows& operator=(const GrowthWindows&) = delete;

    explicit GrowthWindows(const char* tag) : set(tag)
    {
        // Entries left by an earlier fixture are dropped before the growth procedures are
        // registered.
        ui::ProcedureRegistry::instance().clear();
        growth::registerGrowthProcedures(ui::ProcedureRegistry::instance());
        auto f = ctx().access<dict::HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = 1;
        f.rec().HERDNAME = "Bergvlei";
        // The flock goes in first; the || skips the flock/breed row if that insert fails. That row
        // is number 1, which params() and maleStandards() look up.
        if (f->insert() != 0 || addFlockBreedRow(ctx(), 1, 1, "DOP") != 0) qFatal("flock");
        params([](dict::HDHBT::Record& p) {
            p.LACTLEN_1ST = 120;
            p.MAXWEANVAR = 7;
        });
        // The ewe must exist before animal() changes her, because animal() is fatal on a missing
        // record. At 800 days old now, she was 670 days old when she lambed.
        addAnimal(kEwe, "E-01", "001", Date::today().addDays(-800));
        animal(kEwe, [](dict::ADAMD::Record& r) {
            r.LACTNUMB = 1;
            r.LASTCALFDATE = born();
        });
        addAnimal(kLamb, "L-02", "002", born());
        auto p = ctx().access<dict::ADATA01B>();
        p->clear();
        p.rec().ANIMNUMB = kLamb;
        p.rec().GDAMNUMB = kEwe;
        if (p->insert() != 0) qFatal("pedigree");
        maleStandards();
    }
    ~GrowthWindows()
    {
        // This body runs before the members are destroyed, so the set is still there while the
        // shared state is cleared. Level 0 and animal 0 keep one test's user and animal from
        // reaching the next.
        ui::setModalDriver({});
        ui::ProcedureRegistry::instance().clear();
        dict::GBL.CURRENTLEVEL = 0;
        dict::GBL.ANIMNUMB = 0;
    }

    DataContext& ctx() { return *set.ctx; }
    QString lastText() const { return QString::fromStdString(set.port.lastMessage().text); }

    // Turns a category and code text into the number that records store, looked up under breed
    // "000". Gives 0 when no such code is found.
    std::uint16_t code(const char* category, const char* value)
    {
        auto c = ctx().access<dict::GDATA02A>();
        c->clear();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = value;
        return c->fetch(dict::GDSCD::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }
    // Takes the gender as code text, such as "002" for the lamb, and stores its number. The animal
    // joins flock 1 with status "000"; other fields stay as clear() left them.
    void addAnimal(std::uint32_t number, const char* identity, const char* gender, Date birth)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = identity;
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = "DOP";
        a.rec().GENDER = code("GENC", gender);
        a.rec().INHRDSTATUS = code("CANC", "000");
        a.rec().BRTDATE = birth;
        if (a->insert() != 0) qFatal("animal %s", identity);
    }
    // The flock/breed row of the flock's Dorpers, changed.
    void params(const std::function<void(dict::HDHBT::Record&)>& change)
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 1;
        if (b->fetch(dict::HDHBT::BRDNUMBK) != 0) qFatal("flock/breed");
        change(b.rec());
        b->update();
    }
    // Fetches the whole record before the change, so fields the callback leaves alone keep their
    // stored values.
    void animal(std::uint32_t number, const std::function<void(dict::ADAMD::Record&)>& change)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        if (a->fetch(dict::ADAMD::ANIMNUMBK) != 0) qFatal("no animal %u", number);
        change(a.rec());
        a->update();
    }
    // The rams' growth standards of the flock/breed row, as its standards
    // form stores them on the seeded weeks.
    void maleStandards()
    {
        auto g = ctx().access<dict::HDATA01F>();
        g->clear();
        g.rec().BRDNUMB = 1;
        g.rec().GENDER = code("GENC", "002");
        // The range is taken from the flock/breed number and gender set just above, so these must
        // be filled in first.
        g->setRange(dict::HDGRC::BRDGENDERNUMBAGEK, 2);
        // All rows are read before any is changed, because the fetch and update below use the same
        // access object and record as the loop's next().
        std::vector<dict::HDGRC::Record> rows;
        while (g->next() == 0) rows.push_back(g.rec());
        for (dict::HDGRC::Record& row : rows) {
            // Both limits grow with the age in weeks: week 14 gives 21.5 to 35.6, so the lamb's
            // 31.0 at 100 days lies between them.
            row.MINMASS = Decimal::fromDouble(0.5 + row.AGE * 1.5, 1);
            row.MAXMASS = Decimal::fromDouble(2.0 + row.AGE * 2.4, 1);
            // Assigned twice on purpose: first to supply the key for the fetch, then again because
            // the fetch fills the record with the stored values, which would otherwise be written
            // back.
            g.rec() = row;
            g->fetch(dict::HDGRC::BRDGENDERNUMBAGEK);
            g.rec() = row;
            g->update();
        }
    }
    void addOperator(std::uint16_t number, const char* identity, const char* responsibility)
    {
        auto o = ctx().access<dict::GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = number;
        o.rec().HOPRIDEN = identity;
        o.rec().HOPRNAME = std::string("Operator ") + identity;
        if (o->insert() != 0) qFatal("operator");
        // An empty responsibility leaves the operator without a responsibility row. The pointer is
        // read here, so it must not be null.
        if (!*responsibility) return;
        auto r = ctx().access<dict::GUSER06B>();
        r->clear();
        r.rec().HOPRNUMB = number;
        r.rec().RESPCODE = code("RSPC", responsibility);
        if (r->insert() != 0) qFatal("responsibility");
    }

    // Gives a date as the text a user would type into a form's date field.
    static QString dateText(Date date) { return QString::fromStdString(formatPicture(date, "@d06B")); }
    // Types into a field and leaves it for OK, so that what leaving runs runs.
    static void type(ui::UpdateForm& form, QLineEdit* edit, const QString& text)
    {
        typeInto(edit, text);
        // Only the focus moves to OK; the button is not clicked, so a caller saves the form by
        // clicking it.
        leaveFor(edit, form.okButton());
    }
};

}  // namespace vlk::test
