// The groups' and feeding material's windows on a new data set: the
// settings windows' procedures, a flock of Dorpers with its parameters, its
// ewes and rams, and a breeding group with a sub-group, as an earlier
// session would have left them, opened from the registry by the names the
// Flock menu gives them.
#pragma once

#include "settingswindows.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QWidget>

#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "ui/maintenancebrowse.h"

namespace vlk::test {

struct GroupWindows : SettingsWindows {
    explicit GroupWindows(const char* tag) : SettingsWindows(tag) {}

    // The browse the Flock menu's item `procedure` opens, null when refused.
    std::unique_ptr<ui::MaintenanceBrowse> open(const char* procedure)
    {
        const auto* factory = registry.window(QString::fromUtf8(procedure));
        if (!factory) return nullptr;
        return std::unique_ptr<ui::MaintenanceBrowse>(dynamic_cast<ui::MaintenanceBrowse*>((*factory)(host, {})));
    }

    // Flock 1 of Dorpers whose rams reach puberty at 6 months.
    void addFlockOfDorpers()
    {
        addFlock(1, "Bergvlei");
        addFlockBreed(1, 1, "DOP");
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 1;
        QCOMPARE(b->fetch(dict::HDHBT::BRDNUMBK), 0);
        b.rec().PUBERTYMALE = 6;
        QCOMPARE(b->update(), 0);
    }
    // An in-flock animal of flock 1 ("001" female, "002" male) with its pedigree.
    void addSheep(std::uint32_t number, const std::string& identity, const char* gender, Date born,
                  std::uint32_t sire = 0, std::uint32_t dam = 0)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = identity;
        a.rec().NAME = "Sheep " + identity;
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = "DOP";
        a.rec().GENDER = code("GENC", gender);
        a.rec().INHRDSTATUS = code("CANC", "001");
        a.rec().BRTDATE = born;
        a.rec().FERTSTATUS = 1;
        a.rec().ACTSTATUS = 1;
        a.rec().LACTNUMB = gender[2] == '1' ? 1 : 0;
        QCOMPARE(a->insert(), 0);
        auto p = ctx().access<dict::ADATA01B>();
        p->clear();
        p.rec().ANIMNUMB = number;
        p.rec().SIRENUMB = sire;
        p.rec().GDAMNUMB = dam;
        QCOMPARE(p->insert(), 0);
    }
    void addBreedingGroup(std::uint32_t number, const char* code, Date start, Date end)
    {
        auto g = ctx().access<dict::HDATA04A>();
        g->clear();
        g.rec().GROUPNUMB = number;
        g.rec().GROUPCODE = code;
        g.rec().GROUPDESC = std::string("Group ") + code;
        g.rec().STRDATE = start;
        g.rec().ENDDATE = end;
        QCOMPARE(g->insert(), 0);
    }
    void addSubGroup(std::uint32_t number, std::uint32_t group, const char* code)
    {
        auto s = ctx().access<dict::HDATA04B>();
        s->clear();
        s.rec().SUBGRPNUM = number;
        s.rec().GROUPNUMB = group;
        s.rec().SUBGRPCDE = code;
        s.rec().SUBGRPDESC = std::string("Rams of ") + code;
        QCOMPARE(s->insert(), 0);
    }

    // The button of `window` showing `text`, null when none does.
    static QPushButton* button(QWidget& window, const QString& text)
    {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
};

}  // namespace vlk::test
