/*
 * Walks the animals of the female gender code and turns those that pass the batch filter into
 * WRKTAB02 rows, with the sires, ranking and date of their latest recommendation of one kind.
 * compileSireRecommendations drives the work: it checks the lactation range, then empties and
 * refills the table inside one write scope. sireRecRow builds a row in memory with the help of
 * latestRecommendation, and neither of the two writes anything.
 */
#include "batch/records/sirerecfilter.h"

#include "batch/frame/batchrows.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

char sireRecommendationType(char answer)
{
    return answer == 'N' ? 'N' : 'F';
}


std::optional<ADRES::Record> latestRecommendation(DataContext& ctx, std::uint32_t ewe, char type)
{
    auto r = ctx.access<ADRSIRE99>();
    r->clear();
    r.rec().ANIMNUMB = ewe;
    r.rec().RECOTYPE = std::string(1, type);
    // Two leading key parts, animal and type, are held fixed. Only the first record of that range
    // is read, so "latest" rests on the key's order by date.
    r->setRange(ADRESZ::ANIMNUMBRECOTYPEDATEDK, 2);
    if (r->next() != 0) return std::nullopt;
    return r.rec();
}

WRK2::Record sireRecRow(DataContext& ctx, const ADAMD::Record& ewe, char type)
{
    WRK2::Record w;
    w.INTNUMB = w.ANIMNUMB = ewe.ANIMNUMB;
    w.STRSORT = ewe.IDENNUMB;
    w.IDENNUMB = ewe.IDENNUMB;
    w.FLKNUMB = ewe.HRDNUMB;
    w.BRDCODE = ewe.BRDCODE;
    w.LACTNUMB = ewe.LACTNUMB;
    w.CATEGORY = ewe.CATEGORY;
    w.CLSRATING = ewe.CLSRATING;
    {
        auto ped = ctx.access<ZADATA01BA>();
        ped->clear();
        ped.rec().ANIMNUMB = ewe.ANIMNUMB;
        // Without a pedigree record the sire's identity stays as the new row has it.
        if (ped->fetch(ADPSIRE::ANIMNUMBK) == 0) w.SIREIDENNUMB = identityOf(ctx, ped.rec().SIRENUMB);
    }
    // A ewe without a recommendation still gets her row, with the sire slots, ranking and date
    // left unset.
    if (const auto latest = latestRecommendation(ctx, ewe.ANIMNUMB, type)) {
        const std::uint32_t sires[] = {latest->SIRENUMB1, latest->SIRENUMB2, latest->SIRENUMB3, latest->SIRENUMB4};
        w.SIRENUMB1 = sires[0];
        w.SIRENUMB2 = sires[1];
        w.SIRENUMB3 = sires[2];
        w.SIRENUMB4 = sires[3];
        w.SIREIDEN1 = identityOf(ctx, sires[0]);
        w.SIREIDEN2 = identityOf(ctx, sires[1]);
        w.SIREIDEN3 = identityOf(ctx, sires[2]);
        w.SIREIDEN4 = identityOf(ctx, sires[3]);
        w.HPRRANKING = latest->HPRRANKING;
        w.RECODATE = latest->RECODATE;
    }
    return w;
}

std::optional<std::uint32_t> compileSireRecommendations(DataContext& ctx, const SireRecFilter& f, char type,
                                                        const std::function<void(int)>& progress)
{
    // Tested before the scope opens, so a refusal leaves the existing work rows alone.
    if (lactationRangeRefused(f)) return std::nullopt;
    std::uint32_t written = 0;
    {
        // The old rows go with the new ones, so that a compile that does not
        // end leaves the batch's rows as they were.
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, SireRecFilterProcedure, 4, "WRKTAB02");
        common::EMPTYWORKTABLE02(ctx, SireRecFilterProcedure);
        const common::SystemCodeRead female = common::FindSystemCode(ctx, "GENC", "000", "001");
        if (!female.found())
            common::haltOnFailedRead(ctx, female, SireRecFilterProcedure, 5, "Unable to read System Gender Code '001' record");
        auto animals = ctx.access<ADATA01A>();
        auto row = ctx.access<WRKTAB02>();
        animals->clear();
        animals.rec().GENDER = female.number;
        animals->setRange(ADAMD::GENDERK, 1);
        int count = 0;
        while (animals->next() == 0) {
            // Counts animals walked, not rows written, and wraps: the 255th reports 255, the 256th
            // reports 0.
            count = (count + 1) % 256;
            if (progress) progress(count);
            const ADAMD::Record a = animals.rec();
            if (!passesBatchFilter(ctx, f, a)) continue;
            row->clear();
            row.rec() = sireRecRow(ctx, a, type);
            if (const int rc = row->insert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, SireRecFilterProcedure, 6, 1, rc, "WRKTAB02",
                                           common::readErrorText(ctx, rc), "Unable to Add Work Table record");
            ++written;
        }
        common::commitOrHalt(scope, ctx, SireRecFilterProcedure, 4, "WRKTAB02");
    }
    if (progress) progress(0);
    return written;
}

}  // namespace vlk::batch
