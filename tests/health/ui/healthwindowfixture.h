// The health windows' tests on a new data set: a flock of Dorpers with a
// ewe in the flock (Bella), a ewe that has left it, a vet who treats, examines
// and trims hooves, a mastitis and an ovary activity, two dispensary items in
// stock with their prices, and the health procedures registered with the
// frame they are started from.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QPushButton>

#include <memory>
#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/globals.h"
#include "health/ui/healthwindows.h"
#include "runtime/tablemanager.h"
#include "support/flockbreedrow.h"
#include "support/formfocus.h"
#include "support/formtyping.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"

namespace vlk::test {

// Builds a complete small data set in its constructor and then opens health windows on it, while
// the free functions below find a window's widgets by the texts a user sees. A test creates one
// object, calls start() for a window, works it through the finders and reads the outcome back with
// stock() or ctx(). Windows take their animal and flock from the global dict::GBL, which start()
// fills. A failed set-up step or search ends the whole test program through qFatal instead of
// failing a single test.
class HealthWindows {
public:
    static constexpr std::uint32_t kEwe = 1;
    static constexpr std::uint32_t kGone = 2;
    static constexpr std::uint16_t kVet = 5;
    static constexpr std::uint32_t kPenicillin = 1;
    static constexpr std::uint32_t kOxytet = 2;

    explicit HealthWindows(const char* tag) : set(tag), host(set)
    {
        // The registry is a shared instance, and start() can find only what has been registered
        // there, so this comes before a window is asked for.
        health::registerHealthProcedures(ui::ProcedureRegistry::instance());
        auto f = ctx().access<dict::HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = 1;
        f.rec().HERDNAME = "Bergvlei";
        if (f->insert() != 0) qFatal("flock");
        // The flock and its DOP breed row go in before the animals, which carry flock number 1 and
        // breed DOP.
        if (addFlockBreedRow(ctx(), 1, 1, "DOP") != 0) qFatal("flock breed");
        addAnimal(kEwe, "DP-0001", "Bella", "000");
        addAnimal(kGone, "DP-0002", "Daisy", "002");
        // Each code in the list becomes one responsibility row for the operator.
        addOperator(kVet, "VET", {"007", "019", "020"});
        addActivity(1, "MAS", "MAST");
        addActivity(2, "OVA", "OVEX");
        addItem(kPenicillin, "PEN", 10, 2);
        addItem(kOxytet, "OXY", 20, 5);
        // Prices have four decimals: 12500 units are 1.2500 and 14500 are 1.4500. The purchases
        // lie 30 days before the day of the run, so they are older than anything dated today.
        addPurchase(kPenicillin, Date::today().addDays(-30), Decimal::fromUnits(12500, 4));
        addPurchase(kOxytet, Date::today().addDays(-30), Decimal::fromUnits(14500, 4));
    }

    DataContext& ctx() { return *set.ctx; }

    // Turns a category and its code into the SCNUMBER that other rows store. The three key fields
    // must be set before the fetch, and a code absent from the data set stops the run.
    std::uint16_t code(const char* category, const char* value)
    {
        auto c = ctx().access<dict::GDATA02A>();
        c->clear();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = value;
        if (c->fetch(dict::GDSCD::CATEGORYBREEDSYSCODEK) != 0) qFatal("no code %s %s", category, value);
        return c.rec().SCNUMBER;
    }
    void addAnimal(std::uint32_t number, const char* identity, const char* name, const char* status)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = identity;
        a.rec().NAME = name;
        a.rec().BRDCODE = "DOP";
        a.rec().STRUCTIDNO = "F";
        a.rec().GENDER = code("GENC", "001");
        a.rec().INHRDSTATUS = code("CANC", status);
        a.rec().BRTDATE = Date::fromYmd(2020, 9, 1);
        a.rec().LACTNUMB = 2;
        // Counted back from today, so the last lambing stays 60 days old whenever the tests run;
        // the birth date is fixed.
        a.rec().LASTCALFDATE = Date::today().addDays(-60);
        a.rec().RFQSTATUS = "A";
        a.rec().LFQSTATUS = "A";
        if (a->insert() != 0) qFatal("animal %s", identity);
    }
    // Stores the operator first and then the responsibilities under the same number. An empty list
    // leaves an operator who holds none.
    void addOperator(std::uint16_t number, const char* identity, std::initializer_list<const char*> responsibilities)
    {
        auto o = ctx().access<dict::GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = number;
        o.rec().HOPRIDEN = identity;
        o.rec().HOPRNAME = std::string("Doctor ") + identity;
        if (o->insert() != 0) qFatal("operator");
        auto r = ctx().access<dict::GUSER06B>();
        for (const char* held : responsibilities) {
            // Cleared on each pass so that nothing from the previous responsibility stays in the
            // record.
            r->clear();
            r.rec().HOPRNUMB = number;
            r.rec().RESPCODE = code("RSPC", held);
            if (r->insert() != 0) qFatal("responsibility");
        }
    }
    // The trailing underscore keeps the parameter from hiding the member function code(), which
    // the body calls.
    void addActivity(std::uint32_t number, const char* category, const char* code_)
    {
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = number;
        a.rec().AHACODE = code("AHAC", category);
        a.rec().ACTCODE = code_;
        a.rec().ACTDESC = std::string("Activity ") + code_;
        a.rec().TREATGROUP = code("TRGC", "000");
        a.rec().REPUNITS = "N";
        if (a->insert() != 0) qFatal("activity");
    }
    void addItem(std::uint32_t number, const char* itemCode, int stock, int dosage)
    {
        auto i = ctx().access<dict::GUSER02B>();
        i->clear();
        i.rec().DPENNUMB = number;
        i.rec().DPENCODE = itemCode;
        i.rec().DPENDESC = std::string("Item ") + itemCode;
        // Whole numbers are brought to one decimal place, so 10 is stored as 10.0.
        i.rec().DPENUNITS = Decimal::fromInt(stock).rounded(1);
        i.rec().DOSAGE = Decimal::fromInt(dosage).rounded(1);
        // Repeat and withdrawal values are the same for each item added here; items differ in
        // number, code, stock and dosage.
        i.rec().REPUNITS = "D";
        i.rec().NOREPEATS = 3;
        i.rec().REPINTER = 2;
        i.rec().MEATWDRAW = 7;
        if (i->insert() != 0) qFatal("item");
    }
    void addPurchase(std::uint32_t item, Date date, Decimal unitPrice)
    {
        auto p = ctx().access<dict::GUSER02C>();
        p->clear();
        p.rec().DPENNUMB = item;
        p.rec().PURDATE = date;
        p.rec().UNITPRICE = unitPrice;
        if (p->insert() != 0) qFatal("purchase");
    }
    // Reads the row anew on each call, so the result is what the table holds now and not what was
    // set up.
    Decimal stock(std::uint32_t item)
    {
        auto i = ctx().access<dict::GUSER02B>();
        i->clear();
        i.rec().DPENNUMB = item;
        if (i->fetch(dict::GUDID::DPENNUMBK) != 0) qFatal("no item");
        return i.rec().DPENUNITS;
    }

    // The window the frame opens for `procedure` with the animal handed over.
    QWidget* start(const char* procedure, std::uint32_t animal)
    {
        // The globals are set before the factory runs, so the window finds its animal while it is
        // being built. They keep these values until something sets them again.
        dict::GBL.ANIMNUMB = animal;
        dict::GBL.FLKNUMB = 1;
        const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromUtf8(procedure));
        if (!factory) qFatal("%s is not registered", procedure);
        return (*factory)(host, QString());
    }

    // The order matters: members are built as declared and host is constructed from set, so set
    // must come first. On destruction host goes before the set it was given.
    QtDataSet set;
    QtProcedureHost host;
};

// The button of the window whose text is `text`.
inline QPushButton* button(QWidget& window, const char* text)
{
    // Searches nested children too and takes the first match. The text must match in full,
    // including an ampersand that marks a shortcut key.
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(text)) return b;
    qFatal("no button %s", text);
    // Not reached, as qFatal ends the program; it only gives the function a value to return.
    return nullptr;
}

// The page of a form's tab.
inline QWidget* pageOf(ui::UpdateForm& form, const char* tab)
{
    for (int i = 0; i < form.tabs()->count(); ++i)
        if (form.tabs()->tabText(i) == QString::fromUtf8(tab)) return form.tabs()->widget(i);
    qFatal("no tab %s", tab);
    return nullptr;
}

// The entry whose prompt is `label` on a form's tab (prompts repeat across tabs).
inline QLineEdit* entryOn(ui::UpdateForm& form, const char* tab, const char* label)
{
    for (QLabel* l : pageOf(form, tab)->findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8(label))
            if (auto* edit = qobject_cast<QLineEdit*>(l->buddy())) return edit;
    // Reached when no label has this text or none that has it is the buddy label of a line edit;
    // such labels are passed over and the search goes on.
    qFatal("no field %s on %s", label, tab);
    return nullptr;
}

// Types into the entry and then leaves it towards the OK button, so the form can react to the
// field being left before the test looks at it.
inline void typeOn(ui::UpdateForm& form, const char* tab, const char* label, const char* text)
{
    QLineEdit* edit = entryOn(form, tab, label);
    typeInto(edit, QString::fromUtf8(text));
    leaveFor(edit, form.okButton());
}

// The option `text` of the option group whose prompt is `label` on a tab.
inline QRadioButton* optionOn(ui::UpdateForm& form, const char* tab, const char* label, const char* text)
{
    for (QLabel* l : pageOf(form, tab)->findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8(label) && l->buddy()) {
            QWidget* group = l->buddy();
            // The prompt's buddy may be one of the radio buttons instead of their container.
            // Stepping up to the parent then brings its sibling options into the search.
            if (qobject_cast<QRadioButton*>(group)) group = group->parentWidget();
            for (QRadioButton* r : group->findChildren<QRadioButton*>())
                if (r->text() == QString::fromUtf8(text)) return r;
        }
    qFatal("no option %s of %s", text, label);
    return nullptr;
}

// Lets a test state an expected date that is counted from today, which no fixed text could match.
inline QString dayText(Date date)
{
    return QString::fromStdString(formatPicture(date, "@d06"));
}

}  // namespace vlk::test
