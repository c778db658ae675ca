// A flock of ewes with about twenty records each (lambings, heats, matings
// and diagnoses, weighings, condition scores, ailments and their treatments)
// and a ram to every hundred of them (ten at least), in a data set of its own, with a plain SQLite
// connection that reads its rows as the engine's twin: the benchmarks of the
// lists and compiles that walk a whole flock stand on it.
#pragma once

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/codes/codes.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"
#include "plaindataset.h"
#include "benchdataset.h"
#include "plainconnection.h"
#include "benchfolder.h"
#include "benchsize.h"
#include "plaincolumns.h"

namespace vlk::bench {

using namespace vlk::dict;

// VLK_BENCH_EWES sets the number of ewes (20,000 unless given).
inline std::uint32_t ewesAsked()
{
    return sizeAsked("VLK_BENCH_EWES", 20000);
}

inline const std::uint32_t kEwes = ewesAsked();
inline const std::uint32_t kRams = kEwes / 100 < 10 ? 10 : kEwes / 100;

// A port that shows nothing and keeps nothing: the work steps its progress
// bars and raises its warnings per animal.
class SilentPort : public QuietUserPort {};

// The health activities the flock's ailments name: 1 of mastitis, 2 of
// the general category. They are user tables, kept with the program folder.
inline void addHealthActivities(DataContext& ctx)
{
    auto activity = ctx.access<GUSER02A>();
    for (std::uint32_t n = 1; n <= 2; ++n) {
        activity->clear();
        activity.rec().AHNUMBER = n;
        activity.rec().AHACODE = common::GetIntSystemCodeData(ctx, "AHAC", "000", n == 1 ? "MAS" : "GEN");
        activity.rec().ACTCODE = n == 1 ? "MAS1" : "GEN1";
        // As the health activity's form stores one of no repeats and no group.
        activity.rec().TREATGROUP = common::GetIntSystemCodeData(ctx, "TRGC", "000", "000");
        activity.rec().REPUNITS = "N";
        activity.rec().REPCATEG = "N";
        activity.rec().AGEUNIT = "N";
        activity->insert();
    }
}

struct EwesFlock : PlainDataSet<SilentPort> {
    const Date today = Date::fromYmd(2024, 6, 1);

    explicit EwesFlock(std::string_view tag) : PlainDataSet(tag)
    {
        fill();
        openTwin();
    }
    void fill()
    {
        std::mt19937 rng(38);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        const std::uint16_t female = code("GENC", "001"), male = code("GENC", "002"), alive = code("CANC", "000");
        const std::uint16_t observed = code("OESC", "001"), teaser = code("OESC", "002");
        const std::uint16_t ai = code("IMPC", "003"), udder = code("UQTC", "999");

        WriteScope scope(*ctx);
        auto flock = ctx->access<HDATA01A>();
        flock->clear();
        flock.rec().HRDNUMB = 1;
        flock.rec().HERDNAME = "Bergvlei";
        flock->insert();
        auto params = ctx->access<HDATA01B>();
        params->clear();
        params.rec().BRDNUMB = 1;
        params.rec().HRDNUMB = 1;
        params.rec().BRDCODE = "DOP";
        params.rec().REGSTATUS = "G";
        // A new flock breed's primed choices.
        params.rec().BNOTTYPE = "N";
        params.rec().UTERUSEXAM = "R";
        params.rec().PPEXAMTYPE = "S";
        params.rec().STRUCTIDEN = "F";
        params.rec().STRUCTNAME = "F";
        params.rec().GRDBULLNFR = "N";
        params.rec().IDNOSEPER = "2";
        params.rec().NAMESEPER = "1";
        params.rec().DNOTBREDDAM = 60;
        params.rec().DNOTBREDHEIF = 400;
        params.rec().DDNOTINCALF = 120;
        params.rec().DHNOTINCALF = 500;
        params.rec().PUBERTYFEM = 8;
        params.rec().MINBREDWGHT = Decimal::fromUnits(400, 1);
        params->insert();
        addHealthActivities(*ctx);

        auto animal = ctx->access<ADATA01A>();
        auto pedigree = ctx->access<ADATA01B>();
        auto lambing = ctx->access<ADREP01A>();
        auto cycle = ctx->access<ADREP02A>();
        auto weighing = ctx->access<ADGRW01A>();
        auto score = ctx->access<ADGRW03A>();
        auto ailment = ctx->access<ADMED01A>();
        auto treatment = ctx->access<ADMED01B>();
        std::uint32_t notice = 0, oestrus = 0, ail = 0, trt = 0;
        for (std::uint32_t n = 1; n <= kEwes + kRams; ++n) {
            const bool ewe = n <= kEwes;
            const Date born = today.addDays(-(400 + pick(1800)));
            const std::uint16_t lactations = ewe ? static_cast<std::uint16_t>(pick(5)) : 0;
            animal->clear();
            auto& a = animal.rec();
            a.ANIMNUMB = n;
            a.HRDNUMB = 1;
            a.IDENNUMB = (ewe ? "E" : "R") + std::to_string(100000 + n);
            a.STRUCTIDNO = "F";
            a.BRDCODE = "DOP";
            // An udder is active once its ewe has lambed.
            a.RFQSTATUS = a.LFQSTATUS = lactations > 0 ? "A" : "N";
            a.GENDER = ewe ? female : male;
            a.INHRDSTATUS = alive;
            a.BRTDATE = born;
            a.FERTSTATUS = pick(20) == 0 ? 0 : 1;
            a.LACTNUMB = lactations;
            if (lactations > 0) {
                a.LASTCALFDATE = today.addDays(-(20 + pick(300)));
                a.LACTSTATUS = today - a.LASTCALFDATE < 120 ? 1 : 0;
                a.PROJDRYDATE = a.LASTCALFDATE.addDays(120);
            }
            // Only a ewe is pregnant; the draw is made for every animal so
            // that the flock stays the one the figures were measured on.
            if (pick(3) == 0 && ewe) {
                a.PREGSTATUS = 1;
                a.EXPCALFDATE = today.addDays(pick(150) - 10);
            }
            animal->insert();
            pedigree->clear();
            pedigree.rec().ANIMNUMB = n;
            pedigree.rec().SIRENUMB = kEwes + 1 + static_cast<std::uint32_t>(pick(static_cast<int>(kRams)));
            pedigree.rec().GDAMNUMB = n > 1 ? static_cast<std::uint32_t>(1 + pick(static_cast<int>(n - 1))) : 0;
            pedigree->insert();
            if (!ewe) continue;

            for (std::uint16_t l = 1; l <= lactations && l <= 3; ++l) {
                lambing->clear();
                lambing.rec().BNOTNUMB = ++notice;
                lambing.rec().ANIMNUMB = n;
                lambing.rec().CALFDATE = today.addDays(-(20 + 365 * (lactations - l) + pick(200)));
                lambing.rec().LACTNUMB = l;
                lambing.rec().STRUCTIDNO = "F";
                lambing.rec().BNOTTYPE = "N";
                lambing.rec().BNOTFLAG = "U";
                lambing->insert();
            }
            // Heats of the last two lactations, most of them served, the
            // older served ones diagnosed.
            for (int h = 0; h < 6; ++h) {
                cycle->clear();
                auto& c = cycle.rec();
                c.OESNUMB = ++oestrus;
                c.ANIMNUMB = n;
                c.LACTNUMB = static_cast<std::uint16_t>(lactations > 0 && h < 3 ? lactations - 1 : lactations);
                c.OESDATE = today.addDays(-(10 + 17 * (6 - h) + pick(5)));
                c.OESTIME = Time::fromHms(6 + pick(12), 0);
                c.OESCODE = pick(4) == 0 ? teaser : observed;
                if (pick(3) != 0) {
                    c.MATDATE = c.OESDATE;
                    c.MATTIME = Time::fromHms(18, 0);
                    c.IMPREGNATION = ai;
                    c.NOSERVICES = 1;
                    if (h < 4) {
                        c.PDDATE = c.OESDATE.addDays(35);
                        c.PDRESULT = pick(2) == 0 ? 1 : 0;
                        c.RECHECK = pick(5) == 0 ? 1 : 0;
                    }
                }
                cycle->insert();
            }
            for (int w = 0; w < 5; ++w) {
                weighing->clear();
                weighing.rec().ANIMNUMB = n;
                weighing.rec().MEASDATE = today.addDays(-(30 * w + 1 + pick(20)));
                weighing.rec().WEIGHT = Decimal::fromUnits(350 + pick(400), 1);
                weighing->insert();
            }
            for (int s = 0; s < 2; ++s) {
                score->clear();
                score.rec().ANIMNUMB = n;
                score.rec().EVALDATE = today.addDays(-(60 * s + 1 + pick(30)));
                score.rec().CONDSCORE = Decimal::fromUnits(20 + pick(20), 1);
                score->insert();
            }
            for (int i = 0; i < 2; ++i) {
                ailment->clear();
                ailment.rec().AILNUMB = ++ail;
                ailment.rec().ANIMNUMB = n;
                ailment.rec().LACTNUMB = lactations;
                ailment.rec().AILDATE = today.addDays(-(5 + 40 * i + pick(30)));
                ailment.rec().AHNUMBER = pick(10) == 0 ? 1 : 2;
                ailment.rec().FUPTYPE = "N";
                ailment->insert();
                treatment->clear();
                treatment.rec().TRTNUMB = ++trt;
                treatment.rec().AILNUMB = ail;
                treatment.rec().TREATDATE = ailment.rec().AILDATE;
                treatment.rec().TREATLOC = udder;
                treatment->insert();
            }
        }
        scope.commit();
    }

    // Every row of `table` along `order`, each column read by its type.
    void readAll(const TableDecl& decl, const std::string& order) { readAllRows(plain, *db, decl, order); }
};

}  // namespace vlk::bench
