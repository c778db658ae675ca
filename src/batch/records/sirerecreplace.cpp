#include "batch/records/sirerecreplace.h"

#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "batch/frame/batchframework.h"
#include "batch/records/sirerec.h"
#include "common/animal/animalchecks.h"
#include "common/animal/inbreeding.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/readscope.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

SireFound asSire(DataContext& ctx, const ADAMD::Record& a)
{
    const common::SystemCodeRead gender = common::FindSystemCodeNumber(ctx, a.GENDER);
    if (!gender.found())
        common::haltOnFailedRead(ctx, gender, ReplaceSireProcedure, 1, "Unable to read Gender System Code record");
    if (gender.code != "002") return {std::string(NotMaleSireText), {}};
    return {std::nullopt,
            {a.ANIMNUMB, std::string(clip(a.IDENNUMB)), std::string(clip(a.NAME)), std::string(clip(a.BRDCODE))}};
}

// Work rows written in blocks of 256, each block committed on its own, so a
// long list never holds the work file for its whole length. A block's reads
// of the data set (the species and inbreeding checks) share one read lock.
class BlockScope {
public:
    explicit BlockScope(DataContext& ctx) : ctx_(ctx) { begin(); }
    void step(const std::function<void(int)>& progress)
    {
        count_ = (count_ + 1) % 256;
        if (progress) progress(count_);
        if (count_ != 0) return;
        commit();
        begin();
    }
    void commit()
    {
        reads_.reset();
        common::commitOrHalt(*scope_, ctx_, ReplaceSireProcedure, 3, "WRK02TAB");
    }

private:
    void begin()
    {
        scope_ = std::make_unique<WriteScope>(ctx_, Writes::WorkOnly);
        common::haltUnlessStarted(*scope_, ctx_, ReplaceSireProcedure, 2, "WRK02TAB");
        reads_.emplace(ctx_.db());
    }
    DataContext& ctx_;
    std::unique_ptr<WriteScope> scope_;
    std::optional<ReadScope> reads_;
    int count_ = 0;
};

void updateRow(DataContext& ctx, TableManager& rows)
{
    if (const int rc = rows.tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, ReplaceSireProcedure, 4, 1, rc, "WRK02TAB", common::readErrorText(ctx, rc),
                                   "Unable to Update Work Table record");
}

// The row's ticked slots of the search sire: replaced, the replacement kept
// once; true when one matched.
bool replaceInRow(WRK2::Record& row, const SireReplacement& r)
{
    bool matched = false;
    for (int slot = 1; slot <= 4; ++slot) {
        if (!r.choices[static_cast<std::size_t>(slot - 1)] || slotSire(row, slot) != r.search.number) continue;
        matched = true;
        if (r.replacement.number == 0) {
            setSlot(row, slot, 0, {});
            continue;
        }
        setSlot(row, slot, r.replacement.number, r.replacement.identity);
        for (int other = 1; other <= 4; ++other)
            if (other != slot && slotSire(row, other) == r.replacement.number) {
                setSlot(row, other, 0, {});
                break;
            }
    }
    return matched;
}

}  // namespace

std::optional<SireFound> findSire(DataContext& ctx, std::string_view identity)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().IDENNUMB = assignString(clip(identity), 14);
    a->setRange(ADAMDZ::IDENNUMBK, 1);
    if (a->next() != 0) return std::nullopt;
    return asSire(ctx, a.rec());
}

SireFound sireOf(DataContext& ctx, std::uint32_t animal)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (animal == 0 || a->fetch(ADAMDZ::ANIMNUMBK) != 0) return {std::string(), {}};
    return asSire(ctx, a.rec());
}

std::optional<std::string> replacementRefusal(const SireReplacement& r)
{
    for (const bool ticked : r.choices)
        if (ticked) return std::nullopt;
    return std::string(NoChoiceTickedText);
}

std::string clearAllQuestion(const SireReplacement& r)
{
    return "You did not Supply a Replacement Sire...!\r\rIs it your Intention to Clear all the Occurrences of: " +
           std::string(clip(r.search.identity));
}

std::uint32_t replaceRecommendedSire(DataContext& ctx, const SireReplacement& r, const std::function<void(int)>& progress)
{
    std::uint32_t changed = 0;
    // Each pass walks the rows once with a walk of its own, each row changed
    // in the walk's buffer as it is reached: the first along the rows'
    // number, which no change touches, the second along the marks, which
    // closing the gaps leaves as they are. Each reads the slots and what its
    // changes read and write.
    TableManager walk(ctx, WRK02TAB::decl());
    auto& row = *static_cast<WRK2::Record*>(walk.record());
    // The one replacement sire crosses with a breed of ewe or not whatever
    // the ewe: each breed's answer is worked out once in a run.
    struct Crossing {
        bool crosses;
        std::string species;
    };
    std::map<std::string, Crossing, std::less<>> crossings;
    const auto crossingOf = [&](std::string_view breed) -> const Crossing& {
        if (const auto it = crossings.find(breed); it != crossings.end()) return it->second;
        Crossing c{true, {}};
        if (!r.replacement.breed.empty())
            c.crosses = common::CheckSpecieCode(ctx, r.replacement.breed, breed, c.species) == 1;
        return crossings.emplace(std::string(breed), std::move(c)).first->second;
    };
    std::vector<ReadField> reads(std::begin(SlotFields), std::end(SlotFields));
    reads.insert(reads.end(), {WRK2::ANIMNUMB, WRK2::IDENNUMB, WRK2::BRDCODE, WRK2::SELECTED, WRK2::POSTED,
                               WRK2::WARNERR, WRK2::Rejections});
    walk.walkReads(reads);
    {
        BlockScope block(ctx);
        walk.clear();
        walk.walkForUpdate(WRK2Z::INTNUMBK, 0);
        while (walk.next() == 0) {
            block.step(progress);
            if (!replaceInRow(row, r)) continue;
            const Crossing& crossing = crossingOf(clip(row.BRDCODE));
            if (crossing.crosses) {
                const std::int32_t bits = r.replacement.number == 0
                                              ? 0
                                              : common::CheckInbreedingLevel(ctx, row.ANIMNUMB, r.replacement.number);
                if (bits != 0) {
                    row.WARNERR = 1;
                    row.Rejections = "Potential In-Breeding Problem with: " + r.replacement.identity + " - " +
                                     common::BUILDINBREEDINGMESSAGE(static_cast<std::uint32_t>(bits), clip(row.IDENNUMB));
                }
                row.SELECTED = 1;
            } else {
                row.WARNERR = 2;
                row.Rejections = "Specie Violation between " + std::string(clip(row.IDENNUMB)) + " and " +
                                 r.replacement.identity + " - " + std::string(clip(crossing.species));
            }
            row.POSTED = kPending;
            updateRow(ctx, walk);
            ++changed;
        }
        block.commit();
    }
    walk.walkReads(SlotFields);
    {
        BlockScope block(ctx);
        walk.clear();
        row.SELECTED = 1;
        walk.walkForUpdate(WRK2Z::SELECTEDK, 1);
        while (walk.next() == 0) {
            block.step(progress);
            if (closeGaps(row)) updateRow(ctx, walk);
        }
        block.commit();
    }
    if (progress) progress(0);
    return changed;
}

}  // namespace vlk::batch
