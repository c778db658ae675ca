#include "attention/categoryform.h"

#include <algorithm>
#include <charconv>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"

namespace vlk::attention {

using namespace vlk::dict;

const std::array<OptionGroup, 6> kOptionGroups{{{"Reproduction", 1, 11},
                                                {"Lambing", 12, 13},
                                                {"Medical", 14, 21},
                                                {"Production", 22, 24},
                                                {"Group", 25, 26},
                                                {"General", 27, 29}}};

CategoryForm::CategoryForm(DataContext& ctx, bool allTicked) : ctx_(ctx)
{
    ticked_.fill(allTicked);
    enterFlock(presetFlock(ctx));
}

std::optional<std::string> unchosenFlockRefusal(std::uint16_t flock, bool onFile, std::string_view shown)
{
    // Blank is read as 0, every flock.
    const std::string_view typed = trimmed(shown);
    unsigned long number = 0;
    bool read = typed.empty();
    if (!read) {
        const char* end = typed.data() + typed.size();
        const auto [stop, error] = std::from_chars(typed.data(), end, number);
        read = error == std::errc() && stop == end;
    }
    return unchosenEntryRefusal(true, onFile && read && number == flock, fieldName(kFlockPrompt), shown);
}

bool CategoryForm::enterFlock(std::uint16_t flock)
{
    flockOnFile_ = true;
    if (flock == 0) {
        flock_ = 0;
        flockName_ = std::string(kAllFlocksText);
        return true;
    }
    auto f = ctx_.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = flock;
    if (f->fetch(HDHBS::FLKNUMBK) != 0) {
        // The flock as the window shows it, unknown: an action then reaches
        // no animal, never those of the flock that stood there before.
        flock_ = flock;
        flockOnFile_ = false;
        flockName_.clear();
        return false;
    }
    flock_ = flock;
    flockName_ = std::string(clip(f.rec().HERDNAME));
    return true;
}

void CategoryForm::setGroup(std::size_t group, bool on)
{
    const OptionGroup& g = kOptionGroups.at(group);
    for (int option = g.first; option <= g.last; ++option) setTicked(option, on);
}

bool CategoryForm::anyTicked() const
{
    return std::find(ticked_.begin(), ticked_.end(), true) != ticked_.end();
}

bool inFlock(DataContext& ctx, std::uint32_t animal, std::uint16_t flock)
{
    if (flock == 0) return true;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    return a->fetch(ADAMDZ::ANIMNUMBK) == 0 && a.rec().HRDNUMB == flock;
}

}  // namespace vlk::attention

#include "dictionary/generated/ADATT01A.h"

namespace vlk::attention {

std::vector<std::int64_t> chosenEntries(DataContext& ctx, const CategoryForm& form, WorkerProgress* progress)
{
    const CodeNumbers codes = resolveAttentionCodes(ctx);
    std::vector<std::int64_t> rowids;
    auto entries = ctx.access<ADATT01AZ>();
    for (int option = 1; option <= static_cast<int>(kCodeCount); ++option) {
        if (!form.ticked(option)) continue;
        const std::uint16_t code = codes[static_cast<std::size_t>(option - 1)];
        entries->clear();
        entries.rec().SATTCODE = code;
        entries->setRange(ADATTZ::SATTCODEK, 1);
        while (entries->next() == 0 && entries.rec().SATTCODE == code) {
            if (progress) progress->step();
            if (inFlock(ctx, entries.rec().ANIMNUMB, form.flock())) rowids.push_back(entries->currentRowid());
        }
    }
    return rowids;
}

}  // namespace vlk::attention
