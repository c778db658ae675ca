/*
 * Keeps the state behind a choice of one attention option, with an animal to name for the last
 * one. Ticking an option locks the others until it is unticked, and ticking the last also opens
 * the identity entry. The animal itself is kept as a number; identity and name are its display
 * text, read by showAnimal from the number or by acceptIdentity from the typed text. The
 * constructor works on a copy, and accept writes it back.
 */
#include "common/selection/attentionfilter.h"

#include <algorithm>
#include <stdexcept>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

std::size_t AttentionFilterEditor::index(int n)
{
    // Options count from 1 and the arrays from 0: option 31 is slot 30, while 0 and 32 throw.
    if (n < 1 || n > static_cast<int>(kAttentionOptions)) throw std::out_of_range("attention option");
    return static_cast<std::size_t>(n - 1);
}

AttentionFilterEditor::AttentionFilterEditor(DataContext& ctx, std::span<const std::uint8_t> options,
                                             std::uint32_t animal)
    : ctx_(ctx)
{
    // A caller that passes fewer than 31 options leaves the remaining ones at 0, unticked.
    std::copy_n(options.begin(), std::min(options.size(), kAttentionOptions), options_.begin());
    const auto first = std::find(options_.begin(), options_.end(), 1);
    if (first == options_.end()) return;
    const int n = static_cast<int>(first - options_.begin()) + 1;
    lockOthers(n, true);
    if (n == static_cast<int>(kAttentionOptions)) {
        identityLocked_ = false;
        animal_ = animal;
        showAnimal();
    }
}

void AttentionFilterEditor::lockOthers(int n, bool lock)
{
    for (int m = 1; m <= static_cast<int>(kAttentionOptions); ++m)
        if (m != n) locked_[index(m)] = lock;
}

// Identity and name stay untouched when the number is 0 or has no record, so chooseAnimal blanks
// both before calling this.
void AttentionFilterEditor::showAnimal()
{
    auto a = ctx_.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal_;
    if (animal_ == 0 || a->fetch(ADAMDZ::ANIMNUMBK) != 0) return;
    identity_ = clip(a.rec().IDENNUMB);
    name_ = clip(a.rec().NAME);
}

void AttentionFilterEditor::tick(int n)
{
    options_[index(n)] = 1;
    lockOthers(n, true);
    if (n == static_cast<int>(kAttentionOptions)) identityLocked_ = false;
}

void AttentionFilterEditor::untick(int n)
{
    options_[index(n)] = 0;
    lockOthers(n, false);
    if (n != static_cast<int>(kAttentionOptions)) return;
    identityLocked_ = true;
    identity_.clear();
    name_.clear();
    animal_ = 0;
}

bool AttentionFilterEditor::acceptIdentity(std::string_view typed)
{
    GBL.FILTYPE = "G";
    // At most 14 characters are looked up. On a miss the text stays as typed, and chooseAnimal or
    // lookupCancelled then settles the animal.
    identity_ = std::string(trimmed(typed.substr(0, 14)));
    if (identity_.empty()) return true;
    auto a = ctx_.access<ZADATA01AZ>();
    a->clear();
    a.rec().IDENNUMB = identity_;
    if (a->fetch(ADAMDZ::IDENNUMBK) != 0) return false;
    animal_ = a.rec().ANIMNUMB;
    name_ = clip(a.rec().NAME);
    return true;
}

void AttentionFilterEditor::chooseAnimal(std::uint32_t animal)
{
    animal_ = animal;
    identity_.clear();
    name_.clear();
    showAnimal();
}

void AttentionFilterEditor::lookupCancelled()
{
    animal_ = 0;
    name_.clear();
}

bool AttentionFilterEditor::accept(std::span<std::uint8_t> options, std::uint32_t& animal) const
{
    // The refusal comes before either output is written, and animal is left alone unless option 31
    // is ticked.
    const bool single = ticked(static_cast<int>(kAttentionOptions));
    if (single && animal_ == 0) return false;
    if (single) animal = animal_;
    std::copy_n(options_.begin(), std::min(options.size(), kAttentionOptions), options.begin());
    return true;
}

void AttentionFilterEditor::erase()
{
    animal_ = 0;
    identity_.clear();
    name_.clear();
    options_.fill(0);
    locked_.fill(false);
}

}  // namespace vlk::common
