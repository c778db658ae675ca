// The animal information import's pedigree pass: every animal it created or
// matched linked to the sire and biological dam its line names, where those
// parents' lines were imported too. The surrogate dam is left alone.
#include <memory>
#include <string>
#include <optional>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB12.h"
#include "exchange/animalinformation.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::exchange {

using namespace dict;

namespace {

constexpr std::string_view kPedigreeProcedure = kAnimalInformation;
constexpr std::string_view kPedigreeTables = "ADATA01A,ADATA01B";

bool named(const std::string& number)
{
    return !number.empty() && number != "0000000000";
}

std::unique_ptr<WriteScope> begin(DataContext& ctx, std::uint16_t step)
{
    auto scope = std::make_unique<WriteScope>(ctx);
    common::haltUnlessStarted(*scope, ctx, kPedigreeProcedure, step, kPedigreeTables);
    return scope;
}

}  // namespace

void linkImportedPedigrees(DataContext& ctx, AnimalImportOutcome& outcome, WorkerProgress* progress)
{
    // The staged row an animal became, and the first staged row of a registry
    // number, each found by its key when it is wanted (the first as staged of
    // several), so the pass takes little memory however long the file.
    auto staged = ctx.access<WRKTAB12>();
    const auto stagedAs = [&](std::uint32_t animal) -> std::optional<WRKC::Record> {
        staged->clear();
        staged.rec().ANIMNUMB = animal;
        staged->setRange(WRKC::ANIMNUMBK, 1);
        while (staged->next() == 0)
            if (staged.rec().ANIMNUMB == animal) return staged.rec();
        return std::nullopt;
    };
    const auto firstOfNumber = [&](const std::string& number) -> std::optional<std::uint32_t> {
        staged->clear();
        staged.rec().ANIMIDEN = number;
        staged->setRange(WRKC::ANIMIDENK, 1);
        while (staged->next() == 0)
            if (leftClipped(staged.rec().ANIMIDEN) == number) return staged.rec().ANIMNUMB;
        return std::nullopt;
    };
    // The animals walked along their key as the pass goes, never gathered:
    // the pass writes only the animal tables, so the walk reads on.
    auto l = ctx.access<WRKTAB01>();
    l->clear();
    l->setOrder(WRK1::INTNUMBK);
    auto scope = begin(ctx, 23);
    std::uint32_t counter = 0;
    if (progress) progress->cycleAt(256);
    while (l->next() == 0) {
        const std::uint32_t animal = l.rec().INTNUMB;
        if (++counter % 256 == 0) {
            common::commitOrHalt(*scope, ctx, kPedigreeProcedure, 24, kPedigreeTables);
            scope = begin(ctx, 24);
        }
        if (progress) progress->moveTo(static_cast<int>(counter % 256));
        std::string label;
        std::uint16_t regStatus = 0;
        {
            auto a = ctx.access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = animal;
            common::fetchOrHalt(a.manager(), ADAMD::ANIMNUMBK, kPedigreeProcedure, 25, "Unable to Read Master Animal record");
            label = leftClipped(std::string_view(a.rec().REGNUMB).substr(0, 10));
            regStatus = a.rec().REGSTATUS;
        }
        const std::optional<WRKC::Record> row = animal != 0 ? stagedAs(animal) : std::nullopt;
        if (!row)
            common::GLOBALERRORHANDLER(ctx, kPedigreeProcedure, 26, 1, ErrorCode::NoRecord, "WRKTAB12",
                                       common::readErrorText(ctx, ErrorCode::NoRecord),
                                       "Unable to Read Registered Animal record");
        const WRKC::Record& r = *row;
        const std::string sire = leftClipped(r.SIREREGNUMB);
        const std::string dam = leftClipped(r.BDAMREGNUMB);
        if (!named(sire) && !named(dam)) continue;
        auto p = ctx.access<ADATA01B>();
        p->clear();
        p.rec().ANIMNUMB = animal;
        common::fetchOrHalt(p.manager(), ADPED::ANIMNUMBK, kPedigreeProcedure, 27, "Unable to Read Master Pedigree record");
        const std::string generation = leftClipped(r.GENERASIE);
        const auto link = [&](const std::string& number, const char* who, std::uint32_t ADPED::Record::*field,
                              std::uint16_t readStep, std::uint16_t writeStep) {
            if (!named(number)) return;
            const std::optional<std::uint32_t> parent = firstOfNumber(number);
            if (!parent) {
                if ((generation == "1" || generation == "2")
                    && common::FindSystemCodeNumber(ctx, regStatus).code != "004")
                    outcome.errors.push_back({label, std::string("The ") + who + " Record (" + generation
                                                         + ") for this Animal is not available: " + number});
                return;
            }
            const std::uint32_t parentAnimal = *parent;
            if (parentAnimal == 0) return;
            {
                auto z = ctx.access<ZADATA01AZ>();
                z->clear();
                z.rec().ANIMNUMB = parentAnimal;
                common::fetchOrHalt(z.manager(), ADAMDZ::ANIMNUMBK, kPedigreeProcedure, readStep,
                                    std::string("Unable to Read Master ") + who + " record");
            }
            p.rec().*field = parentAnimal;
            if (const int rc = p->tryUpdate(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, kPedigreeProcedure, writeStep, 1, rc, "ADATA01B",
                                           ErrorManager::lastError().text, "Unable to Update Pedigree Record");
        };
        link(sire, "Sire", &ADPED::Record::SIRENUMB, 28, 29);
        link(dam, "Dam", &ADPED::Record::GDAMNUMB, 30, 31);
    }
    common::commitOrHalt(*scope, ctx, kPedigreeProcedure, 24, kPedigreeTables);
}

}  // namespace vlk::exchange
