// What the semen windows' tests share: a data set with a host, the semen
// windows registered, and animals of a gender.
#pragma once

#include <QtTest>
#include <memory>

#include "batch/ui/semenstockwindows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER03A.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace vlk::test {

// Gives each semen window test its own data set, a host over it and a registry holding the semen
// stock procedures. A test adds the agent and animals it needs, then opens a window by its
// procedure name.
struct SemenWindowSet {
    // Declared before the host, which is built on *set: members are made in this order and
    // destroyed in reverse, so the host goes first.
    std::unique_ptr<QtDataSet> set;
    std::unique_ptr<QtProcedureHost> host;
    ui::ProcedureRegistry registry;

    explicit SemenWindowSet(const char* name)
        : set(std::make_unique<QtDataSet>(name)), host(std::make_unique<QtProcedureHost>(*set))
    {
        batch::registerSemenStockProcedures(registry);
    }
    std::unique_ptr<ui::MaintenanceBrowse> open(const QString& procedure)
    {
        const auto* factory = registry.window(procedure);
        if (!factory) return nullptr;
        // The caller owns the window; one of another type gives null, as an unknown procedure
        // does.
        return std::unique_ptr<ui::MaintenanceBrowse>(dynamic_cast<ui::MaintenanceBrowse*>((*factory)(*host, {})));
    }
    // The semen agent GENET, number 1.
    bool addAgent()
    {
        auto agent = set->ctx->access<dict::GUSER03A>();
        agent->clear();
        agent.rec().AGTNUMB = 1;
        agent.rec().SEMAGENT = "GENET";
        agent.rec().COMPNAME = "Genetics Co-op";
        return agent->insert() == 0;
    }
    // An active animal of flock 1; `gender` a GENC code.
    bool addAnimal(std::uint32_t number, const char* identity, const char* gender = "002")
    {
        auto c = set->ctx->access<dict::GDSCDE99>();
        c.rec().CATEGORY = "GENC";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = gender;
        // The animal keeps the gender code's SCNUMBER, so the code must be read first; an unknown
        // gender returns false with no animal added.
        if (c->fetch(dict::GDSCDZ::CATEGORYBREEDSYSCODEK) != 0) return false;
        auto a = set->ctx->access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = identity;
        a.rec().GENDER = c.rec().SCNUMBER;
        a.rec().ACTSTATUS = 1;
        return a->insert() == 0;
    }
};

}  // namespace vlk::test
