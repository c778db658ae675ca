/*
 * Holds the state of the print window and keeps its choices consistent as the user ticks, types
 * and selects. The methods edit the public choices in place, and accepting methods return a
 * refusal with a text and the field to focus, or nothing when the input stands. Report type
 * governs which categories and sections can be ticked, while the None filter and a gender-driven
 * lock govern which filters respond. Lookups and follow-up questions arrive as callbacks, so no
 * window is needed here. checkPrint is the final test of the collected choices before printing.
 */
#include "attention/printform.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "attention/fillhealthactivity.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/formmember.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace dict;

namespace {

// Category numbers, counted from 1, that report types 'F', 'S' and 'V' offer. The ranges in
// select() must stay within these lists, or a batch selection would tick a category its report
// type doesn't offer.
constexpr int kFullDetail[] = {1, 2, 3, 4, 20, 21, 22, 23, 27, 28, 30};
constexpr int kShortened[] = {1, 2, 3};
constexpr int kCombinedVet[] = {1, 2, 3, 4, 5, 6, 7, 10, 20, 21};

template <std::size_t N>
bool among(const int (&list)[N], int n)
{
    return std::find(std::begin(list), std::end(list), n) != std::end(list);
}

// A code typed as a number reads as its three figures.
std::string threeFigures(std::string_view typed)
{
    // "7" becomes "007" and "1234" keeps its last three figures, "234". Text with a non-digit,
    // such as "12A", is returned trimmed but otherwise unchanged, and empty input stays empty.
    const std::string text(clip(trimmed(typed)));
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return text;
    std::string padded = std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
    return padded.substr(padded.size() - 3);
}

// Each family's warnings: its category ticked by hand without an activity,
// and ticked by the batch selection without one.
struct FamilyWarnings {
    const char* byHand;
    const char* batch;
};
// Indexed by the numeric value of HealthFamily, so the order of the rows must follow that enum.
// tickFamily shows the first text of a row and selectMedical the second.
constexpr std::array<FamilyWarnings, kHealthFamilies> kFamilyWarnings{{
    {"Please Select at least one Fertility Health Activity\r"
     "record to Print any related Attention List Information.",
     "At least one Fertility Health Activity record has to be\r"
     "Selected to Print any related Attention List Information."},
    {"Please Select at least one Inoculation Health Activity\r"
     "record to Print any related Attention List Information.",
     "At least one Inoculation Health Activity record has to be\r"
     "Selected to Print any related Attention List Information."},
    {"Please Select at least one Management Health Activity\r"
     "record to Print any related Attention List Information.",
     "At least one Management Health Activity record has to be\r"
     "Selected to Print any related Attention List Information."},
    {"Please Select at least one Endocrine System Health Activity\r"
     "record to print any related Attention List Information.",
     "At at least one Endocrine System Health Activity record has\r"
     "to be Selected to print any related Attention List Information."},
    {"Please Select at least one Animal Health Activity\r"
     "record to Print any related Attention List Information.",
     "At least one Animal Health Activity record has to be\r"
     "Selected to Print any related Attention List Information."},
}};

// Shared by acceptMaxLactation and checkPrint, which differ in the field they send the user back
// to.
const std::string kLactationRange = "The Maximum Lactation Number cannot be\rSmaller then the Minimum Lactation Number.";

}  // namespace

// The default breed comes from the first system parameter record. If that can't be read it stays
// empty, and ticking the breed filter then fills in nothing.
PrintForm::PrintForm(DataContext& ctx) : choices(openingPrintChoices(ctx)), ctx_(ctx)
{
    auto p = ctx.access<GDATA03A>();
    p->setPhysicalOrder();
    if (p->next() == 0) defaultBreed_ = std::string(clip(p.rec().BRDCODE));
}

// Types not named here, such as 'H' and 'C', offer all categories from 1 to kPrintCategories.
bool PrintForm::offered(int n) const
{
    switch (choices.reportType) {
    case 'F': return among(kFullDetail, n);
    case 'S': return among(kShortened, n);
    case 'V': return among(kCombinedVet, n);
    default: return n >= 1 && n <= static_cast<int>(kPrintCategories);
    }
}

void PrintForm::setReportType(char type)
{
    choices.reportType = type;
    // Ticks the new type doesn't offer are dropped, so a hidden category can't be printed. Going
    // from 'F' to 'S' with 2 and 20 ticked leaves just 2.
    for (int n = 1; n <= static_cast<int>(kPrintCategories); ++n)
        if (!offered(n)) choices.selected[static_cast<std::size_t>(n - 1)] = false;
    if (!sectionsActive()) {
        choices.fullDetail.fill(0);
        choices.reproOptions = ' ';
        choices.prodOptions = ' ';
    }
}

// Sections run from 1 to 6 and sit at index section - 1. Sections 2, 3 and 6 also have a lactation
// option, which becomes 'C' on ticking and blank on unticking, replacing an earlier choice.
void PrintForm::tickSection(int section, bool on)
{
    if (!sectionsActive() || section < 1 || section > 6) return;
    choices.fullDetail[static_cast<std::size_t>(section - 1)] = on ? 1 : 0;
    const char option = on ? 'C' : ' ';
    if (section == 2) choices.reproOptions = option;
    if (section == 3) choices.prodOptions = option;
    if (section == 6) choices.ppPdOptions = option;
}

bool PrintForm::lactationOptionActive(int section) const
{
    // This test also protects the index below: only 2, 3 and 6 get through, so a section of 0
    // can't wrap round.
    if (section != 2 && section != 3 && section != 6) return false;
    return choices.fullDetail[static_cast<std::size_t>(section - 1)] != 0;
}

// None can always be changed. While it is ticked the other filters are inactive, and the three
// that depend on lactation are also inactive while the chosen gender locks them.
bool PrintForm::filterActive(PrintFilter f) const
{
    if (f == PrintFilter::None) return true;
    if (choices.filters.isTicked(PrintFilter::None)) return false;
    const bool lactationFilter = f == PrintFilter::Lactation || f == PrintFilter::OnlyEwes || f == PrintFilter::OnlyTheaves;
    return !(lactationFilter && lactationLocked_);
}

void PrintForm::tickFilter(PrintFilter f, bool on)
{
    PrintFilters& filters = choices.filters;
    // An inactive filter ignores both ticking and unticking, so None has to be unticked before
    // another filter can be set.
    if (f != PrintFilter::None && !filterActive(f)) return;
    filters.tick(f, on);
    if (f == PrintFilter::None) {
        if (!on) return;
        // A default PrintFilters has just None ticked and its values empty, so assigning it drops
        // the other ticks and their values together. The display texts and the lock live outside
        // that struct and are reset by hand. Unticking None merely releases the other filters.
        PrintFilters cleared;
        filters = cleared;
        breedName.clear();
        genderCode.clear();
        genderDescription.clear();
        lactationLocked_ = false;
        return;
    }
    // The default breed is filled in only when no breed is set and its name can be found, so the
    // code and the name shown always arrive together.
    if (on && f == PrintFilter::Breed && filters.breed.empty() && !defaultBreed_.empty()) {
        const auto name = common::GETEXTBREEDNAME(ctx_, defaultBreed_);
        if (!name.empty()) {
            filters.breed = defaultBreed_;
            breedName = name;
        }
    }
    // The rest handles unticking: each filter gives up its values, so that ticking it again starts
    // empty instead of reviving an old choice.
    if (on) return;
    switch (f) {
    case PrintFilter::Flock: filters.flocks.clear(); break;
    case PrintFilter::Breed:
        filters.breed.clear();
        breedName.clear();
        break;
    case PrintFilter::Lactation: filters.minLactation = filters.maxLactation = 0; break;
    case PrintFilter::Gender:
        filters.gender = 0;
        genderCode.clear();
        genderDescription.clear();
        // Without a gender there is nothing left to rule out lactations, so the three lactation
        // filters become available again.
        lactationLocked_ = false;
        break;
    case PrintFilter::ProductionGroup: filters.productionGroups.clear(); break;
    case PrintFilter::FeedingGroup: filters.feedingGroups.clear(); break;
    case PrintFilter::WhereIsAnimal: filters.whereIsAnimal.clear(); break;
    default: break;
    }
}

// A typed code that names no breed, or an empty one, goes to the lookup. The result must then
// occur in a selected flock if the flock filter is ticked. The filter takes the new breed only
// after all tests pass; a refusal empties the breed and its name.
std::optional<PrintRefusal> PrintForm::acceptBreed(std::string_view typed, const std::function<std::string()>& lookup)
{
    PrintFilters& filters = choices.filters;
    std::string code = threeFigures(typed);
    const auto refuse = [&]() {
        filters.breed.clear();
        breedName.clear();
        return PrintRefusal{"", PrintRefusal::Focus::Breed};
    };
    // Typing "0", "00" or "000" ends here as "000" and is refused without opening the lookup.
    if (code == "000") return refuse();
    std::string name = code.empty() ? std::string() : common::GETEXTBREEDNAME(ctx_, code);
    if (name.empty()) {
        code = lookup ? lookup() : std::string();
        if (code.empty()) return refuse();
        name = common::GETEXTBREEDNAME(ctx_, code);
    }
    if (filters.isTicked(PrintFilter::Flock)) {
        auto p = ctx_.access<HDATA01B>();
        // One flock holding the breed is enough. With the flock filter ticked but no flock chosen,
        // any_of is false and the breed is refused.
        const bool kept = std::any_of(filters.flocks.begin(), filters.flocks.end(), [&](std::uint16_t flock) {
            p->clear();
            p.rec().HRDNUMB = flock;
            p.rec().BRDCODE = code;
            return p->fetch(HDHBT::FLKNUMBBRDCODEK) == 0;
        });
        if (!kept) {
            // refuse() clears the stored breed, but the message still has the code, which is a
            // local copy.
            PrintRefusal r = refuse();
            r.text = "Breed Code: " + code + " is not represented in any one of the Selected Flock(s)";
            return r;
        }
    }
    filters.breed = code;
    breedName = name;
    return std::nullopt;
}

// The typed code is tried first and the lookup only if it isn't found. On success the filter
// stores the code's record number, which is what the animal's GENDER is compared with; the code
// and description are kept for display.
std::optional<PrintRefusal> PrintForm::acceptGender(std::string_view typed, const std::function<std::string()>& lookup)
{
    PrintFilters& filters = choices.filters;
    genderCode = threeFigures(typed);
    auto read = common::FindSystemCode(ctx_, "GENC", "000", genderCode);
    if (!read.found()) {
        const std::string chosen = lookup ? lookup() : std::string();
        if (!chosen.empty()) read = common::FindSystemCode(ctx_, "GENC", "000", chosen);
        if (!read.found()) {
            filters.gender = 0;
            genderDescription.clear();
            return PrintRefusal{"", PrintRefusal::Focus::Gender};
        }
        genderCode = chosen;
    }
    filters.gender = read.number;
    genderDescription = read.description;
    // Codes "000", "002" and "004" lock the lactation filters; another code that is found unlocks
    // them.
    lactationLocked_ = read.code == "000" || read.code == "002" || read.code == "004";
    if (lactationLocked_) {
        // The ticks are cleared directly on the filters because tickFilter would ignore these
        // three now that the lock is set.
        filters.tick(PrintFilter::Lactation, false);
        filters.tick(PrintFilter::OnlyEwes, false);
        filters.tick(PrintFilter::OnlyTheaves, false);
        filters.minLactation = 0;
    }
    return std::nullopt;
}

// The value is stored even when it is refused, so the field keeps what was typed; checkPrint
// repeats the comparison before printing.
std::optional<PrintRefusal> PrintForm::acceptMaxLactation(std::uint16_t value)
{
    choices.filters.maxLactation = value;
    if (value < choices.filters.minLactation) return PrintRefusal{kLactationRange, PrintRefusal::Focus::MaxLactation};
    return std::nullopt;
}

// Offers the minimum as maximum when none is entered: a minimum of 3 with a maximum of 0 becomes 3
// to 3. A maximum already entered is left alone.
void PrintForm::enterMaxLactation()
{
    if (choices.filters.maxLactation == 0 && choices.filters.minLactation != 0)
        choices.filters.maxLactation = choices.filters.minLactation;
}

// Only adds ticks; those already set in this or another group remain. A group the report type
// doesn't offer adds nothing, and for type 'V' that holds for all groups.
void PrintForm::select(CategoryGroup group)
{
    const char type = choices.reportType;
    const bool all = type == 'H' || type == 'C';
    std::vector<int> ticks;
    const auto range = [&](int first, int last) {
        for (int n = first; n <= last; ++n) ticks.push_back(n);
    };
    switch (group) {
    case CategoryGroup::Reproduction:
        if (all) range(1, 11);
        else if (type == 'F') range(1, 4);
        else if (type == 'S') range(1, 3);
        break;
    case CategoryGroup::Lambing:
        if (all) range(12, 13);
        break;
    case CategoryGroup::Medical:
        if (all) range(14, 21);
        else if (type == 'F') range(20, 21);
        break;
    case CategoryGroup::Production:
        if (all) range(22, 24);
        else if (type == 'F') range(22, 23);
        break;
    case CategoryGroup::Group:
        if (all) range(25, 26);
        break;
    case CategoryGroup::General:
        if (all) range(27, 30);
        else if (type == 'F') ticks = {27, 28, 30};
        break;
    }
    for (int n : ticks) choices.selected[static_cast<std::size_t>(n - 1)] = true;
}

// Each call starts over: the family's earlier activities are dropped before the questions are
// asked. The category stays ticked only if at least one activity is chosen and, except for
// FollowUp, a nonzero report type is given. A missing callback counts as no answer.
std::optional<PrintRefusal> PrintForm::tickFamily(HealthFamily family, bool on, const FamilyQuestions& ask)
{
    const auto f = static_cast<std::size_t>(family);
    const int n = familyCategory(family);
    auto& selected = choices.selected[static_cast<std::size_t>(n - 1)];
    auto& chosen = choices.activities[f];
    selected = on;
    chosen.clear();
    if (!on) return std::nullopt;
    if (ask.activities) chosen = ask.activities(family);
    if (chosen.empty()) {
        selected = false;
        return PrintRefusal{kFamilyWarnings[f].byHand, PrintRefusal::Focus::Category, n};
    }
    // FollowUp has no report type to ask for, so a choice of activities is enough.
    if (family == HealthFamily::FollowUp) return std::nullopt;
    // Zero stands for a cancelled question and leads to the refusal below.
    const std::uint8_t type = ask.reportType ? ask.reportType(family) : 0;
    choices.activityReportTypes[f] = type;
    if (type != 0) return std::nullopt;
    selected = false;
    return PrintRefusal{"The Report Type Selection Function was Cancelled", PrintRefusal::Focus::Category, n};
}

// Ticks the medical categories first, then asks for the activities of each family whose category
// is ticked. Refusals are collected instead of returned at once, so a family left without
// activities is unticked while the remaining ones are still asked.
std::vector<PrintRefusal> PrintForm::selectMedical(const FamilyQuestions& ask)
{
    select(CategoryGroup::Medical);
    std::vector<PrintRefusal> refusals;
    for (std::size_t f = 0; f < kHealthFamilies; ++f) {
        const auto family = static_cast<HealthFamily>(f);
        const int n = familyCategory(family);
        auto& selected = choices.selected[static_cast<std::size_t>(n - 1)];
        auto& chosen = choices.activities[f];
        // Cleared before the tick is looked at, so a family that isn't selected keeps no
        // activities from earlier.
        chosen.clear();
        if (!selected) continue;
        if (ask.activities) chosen = ask.activities(family);
        if (chosen.empty()) {
            selected = false;
            refusals.push_back(PrintRefusal{kFamilyWarnings[f].batch, PrintRefusal::Focus::Category, n});
            continue;
        }
        // The other families keep their report type: none chosen yet prints the combined list.
        if (family == HealthFamily::Endocrine)
            choices.activityReportTypes[f] = ask.lactating && ask.lactating() ? 3 : 2;
    }
    return refusals;
}

// Replaces the current selection with the offered categories that have at least one attention
// entry. No question is asked: each family found this way gets its activities from
// FillActivityQueue and, except for FollowUp, report type 2, which the dispatcher prints as a
// combined list.
void PrintForm::selectCompiled()
{
    clearCategories();
    auto e = ctx_.access<ADATT01AZ>();
    for (int n = 1; n <= static_cast<int>(kPrintCategories); ++n) {
        if (!offered(n)) continue;
        e->clear();
        e.rec().SATTCODE = choices.codes[static_cast<std::size_t>(n - 1)];
        e->setRange(ADATT::SATTCODEK, 1);
        // One successful read within the code's range proves there is an entry; the entries aren't
        // counted, and neither animals nor filters are checked.
        choices.selected[static_cast<std::size_t>(n - 1)] = e->next() == 0;
    }
    for (std::size_t f = 0; f < kHealthFamilies; ++f) {
        const auto family = static_cast<HealthFamily>(f);
        choices.activities[f].clear();
        if (!choices.selected[static_cast<std::size_t>(familyCategory(family) - 1)]) continue;
        choices.activities[f] = FillActivityQueue(ctx_, family);
        if (family != HealthFamily::FollowUp) choices.activityReportTypes[f] = 2;
    }
}

// Reports the first problem found and changes nothing. The order is categories, lactation range,
// breed, gender, so a user with several gaps meets them one at a time.
std::optional<PrintRefusal> PrintForm::checkPrint() const
{
    if (std::none_of(choices.selected.begin(), choices.selected.end(), [](bool on) { return on; }))
        return PrintRefusal{"      You must select at least one of the Report\r"
                            "Categories for which the attention list must be printed",
                            PrintRefusal::Focus::Categories};
    const PrintFilters& f = choices.filters;
    // Equal bounds are accepted and mean a single lactation. The range matters only while its
    // filter is ticked.
    if (f.isTicked(PrintFilter::Lactation) && f.maxLactation < f.minLactation)
        return PrintRefusal{kLactationRange, PrintRefusal::Focus::MinLactation};
    // A ticked filter whose code was left unchosen (its lookup cancelled)
    // would pass no animal: every list would come out empty, unsaid.
    if (f.isTicked(PrintFilter::Breed) && f.breed.empty())
        return PrintRefusal{requiredText("Breed Code"), PrintRefusal::Focus::Breed};
    // Gender 0 means none is chosen; it is the initial value and the one acceptGender leaves after
    // a refusal.
    if (f.isTicked(PrintFilter::Gender) && f.gender == 0)
        return PrintRefusal{requiredText("Gender"), PrintRefusal::Focus::Gender};
    return std::nullopt;
}

}  // namespace vlk::attention
