/*
 * Fills a panel of breed shares for an animal and each of its known ancestors. The ancestors come
 * as an array of animal numbers by position, and the panel at the same index receives the number,
 * then the identity, then the share lines. Positions count from 0 in the loop but from 1 for the
 * captions.
 */
#include "animals/breedcompositionview.h"

#include <algorithm>

#include "common/animal/animalstepping.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/GDATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

// In the order of the pedigree positions: the animal, its parents, the four grandparents, then the
// eight great-grandparents in pairs of sire and dam. A caption moved here would head another
// ancestor's panel.
constexpr std::array<std::string_view, common::kPedigreePositions> kCaptions{
    "Animal",           "Biological Sire",  "Biological Dam",   "Pat:- Grand Sire", "Pat:- Grand Dam",
    "Mat:-  Grand Sire", "Mat:-  Grand Dam", "Great-Grand Sire", "Great-Grand Dam",  "Great-Grand Sire",
    "Great-Grand Dam",  "Great-Grand Sire", "Great-Grand Dam",  "Great-Grand Sire", "Great-Grand Dam",
};

// The position serves only to number the error, so a failure can be traced to its panel.
std::vector<CompositionLine> linesOf(DataContext& ctx, std::uint32_t animal, std::size_t position)
{
    std::vector<CompositionLine> lines;
    auto share = ctx.access<ADBCMP99>();
    share->clear();
    share.rec().ANIMNUMB = animal;
    // The range is held to the key's first part, the animal, and so takes in all its breeds.
    share->setRange(ADBCPZ::ANIMNUMBBRDCODEK, 1);
    auto breed = ctx.access<ZGDATA01A>();
    while (share->next() == 0) {
        breed->clear();
        breed.rec().BRDCODE = share.rec().BRDCODE;
        // Each position has its own error number: 16 for the animal itself, 19 for the sire, up to
        // 58 for the last panel at position 14.
        if (const int rc = breed->fetch(GDBRDZ::BRDCODEK); rc != 0)
            common::GLOBALERRORHANDLER(ctx, BreedCompositionProcedure,
                                       static_cast<std::uint16_t>(16 + 3 * position), 1, rc, "GDATA01A",
                                       common::readErrorText(ctx, rc),
                                       "Unable to Read Breed Code record (" +
                                           std::string(clip(share.rec().BRDCODE)) + ")");
        lines.push_back({std::string(clip(breed.rec().BREEDNAME)), share.rec().PERCENTAGE,
                         std::string(clip(share.rec().BRDCODE))});
    }
    // Sorted by the clipped code as plain text; lines with equal codes keep the order in which
    // they were read.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const CompositionLine& a, const CompositionLine& b) { return a.breedCode < b.breedCode; });
    return lines;
}

}  // namespace

// Position 0 and anything above 15 give an empty caption. The lower bound is tested first, so 0
// never reaches the subtraction.
std::string_view compositionCaption(std::size_t position)
{
    return position >= 1 && position <= kCaptions.size() ? kCaptions[position - 1] : std::string_view();
}

std::optional<BreedCompositionView> ViewBreedComposition(DataContext& ctx, std::uint32_t animal, UserPort& port)
{
    const auto a = common::readShownAnimal(ctx, animal, port, Icon::Information);
    if (!a) return std::nullopt;
    BreedCompositionView view;
    view.caption = common::animalCaption("View Breed Composition for: ", *a);

    const common::Ancestors ancestors = common::ancestorsOf(ctx, animal);
    auto ancestor = ctx.access<ZADATA01AA>();
    for (std::size_t p = 0; p < ancestors.size(); ++p) {
        CompositionPanel& panel = view.panels[p];
        panel.animal = ancestors[p];
        // An unknown ancestor leaves its panel with animal 0, no identity and no lines.
        if (ancestors[p] == 0) continue;
        ancestor->clear();
        ancestor.rec().ANIMNUMB = ancestors[p];
        // An ancestor that cannot be read keeps its number in the panel but gets no identity, and
        // its shares are not looked up.
        if (ancestor->fetch(ADAMDA::ANIMNUMBK) != 0) continue;
        panel.identity = std::string(clip(ancestor.rec().IDENNUMB));
        panel.lines = linesOf(ctx, ancestors[p], p);
    }
    return view;
}

}  // namespace vlk::animals
