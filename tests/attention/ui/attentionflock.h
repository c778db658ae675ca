// The attention windows' flock: flock 1 of Dorpers, first PD 30 days after
// mating, whose ewes are each mated 30 days ago and not yet examined.
#pragma once

#include <QtGlobal>

#include <cstdint>

#include "attention/ui/attentionwindows.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "support/flockbreedrow.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "ui/procedureregistry.h"

namespace vlk::test {

struct AttentionFlock {
    QtDataSet set;
    QtProcedureHost host{set};

    explicit AttentionFlock(const char* tag) : set(tag)
    {
        attention::registerAttentionProcedures(ui::ProcedureRegistry::instance());
        auto f = ctx().access<dict::HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = 1;
        f.rec().HERDNAME = "Bergvlei";
        if (f->insert() != 0) qFatal("flock");
        if (addFlockBreedRow(ctx(), 1, 1, "DOP") != 0) qFatal("flock breed");
        auto p = ctx().access<dict::HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = 1;
        p.rec().BRDCODE = "DOP";
        if (p->fetch(dict::HDHBT::FLKNUMBBRDCODEK) != 0) qFatal("flock breed row");
        p.rec().DAYSPD1 = 30;
        p.rec().AVGGESTATION = 147;
        if (p->update() != 0) qFatal("parameters");
    }
    DataContext& ctx() { return *set.ctx; }
    std::uint16_t code(const char* category, const char* value)
    {
        const auto found = common::FindSystemCode(ctx(), category, "000", value);
        if (!found.found()) qFatal("no code %s %s", category, value);
        return found.number;
    }
    void addMatedEwe(std::uint32_t number, const char* identity, const char* name = "")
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
        a.rec().INHRDSTATUS = code("CANC", "001");
        a.rec().BRTDATE = Date::fromYmd(2021, 5, 1);
        a.rec().LASTCALFDATE = Date::today().addDays(-200);
        a.rec().LACTNUMB = 1;
        a.rec().FERTSTATUS = 1;
        if (a->insert() != 0) qFatal("ewe");
        auto h = ctx().access<dict::ADREP02A>();
        h->clear();
        h.rec().OESNUMB = number;
        h.rec().ANIMNUMB = number;
        h.rec().LACTNUMB = 1;
        h.rec().OESDATE = h.rec().MATDATE = Date::today().addDays(-30);
        h.rec().OESTIME = h.rec().MATTIME = Time::fromHms(8, 0);
        h.rec().OESCODE = code("OESC", "001");
        h.rec().SIRENUMB = 900;
        h.rec().IMPREGNATION = code("IMPC", "001");
        if (h->insert() != 0) qFatal("heat");
    }
};

}  // namespace vlk::test
