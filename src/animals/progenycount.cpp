/*
 * Keeps parents' progeny counts in step with a change of pedigree: moveAmongProgeny compares old
 * and new parents slot by slot, and count reads, adjusts and writes back one parent's master
 * record.
 */
#include "animals/progenycount.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

void count(DataContext& ctx, std::uint32_t parent, int by, std::string_view procedure, std::uint16_t step)
{
    auto a = ctx.access<ZADATA01AD>();
    a->clear();
    a.rec().ANIMNUMB = parent;
    // A parent no longer on file has no count to keep.
    if (const int rc = a->fetch(ADAMDD::ANIMNUMBK); rc == ErrorCode::NoRecord) return;
    else if (rc != 0) common::haltOnFailedRead(a.manager(), procedure, step, rc, "Unable to Read Master Animal Record");
    // A reference into the record buffer, so the assignment below changes what tryUpdate writes.
    std::uint16_t& progeny = a.rec().NUMBPROG;
    // The count is unsigned, so 0 - 1 would wrap to 65535; a zero count is left alone.
    if (by < 0 && progeny == 0) return;
    progeny = static_cast<std::uint16_t>(progeny + by);
    if (const int rc = a->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, static_cast<std::uint16_t>(step + 1), 1, rc, ADATA01A_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Update Master Animal Record");
}

}  // namespace

void moveAmongProgeny(DataContext& ctx, const NamedParents& before, const NamedParents& after,
                      std::string_view procedure, std::uint16_t step)
{
    // With before {12, 40} and after {12, 55}, 12 is not touched, 40 loses one and 55 gains one.
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        if (before[i] != 0) count(ctx, before[i], -1, procedure, step);
        if (after[i] != 0) count(ctx, after[i], +1, procedure, step);
    }
}

}  // namespace vlk::animals
