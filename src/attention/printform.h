// What the attention-list print window holds while the user chooses, and
// its rules: the categories each report type offers, the full-detail
// sections and their lactation options, the filters and their entries, the
// batch selections and the checks of Print. Nothing is written here; Print
// hands the choices to the dispatch.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attention/fillrun.h"

namespace vlk::attention {

// The batch selection buttons, in the window's order.
enum class CategoryGroup : std::uint8_t { Reproduction, Lambing, Medical, Production, Group, General };

// A refusal: its text (lines joined by "\r") and the control to take the focus.
struct PrintRefusal {
    enum class Focus : std::uint8_t { Categories, Breed, MinLactation, MaxLactation, Gender, Flock, FirstCategory, Category };
    std::string text;
    Focus focus = Focus::Categories;
    int category = 0;   // the tick that takes the focus, with Focus::Category
};

// What a Medical family's category asks of the user: the health activities
// for its lists (none when the selection was left without one) and how they
// are listed (0 when that was cancelled); the endocrine question of the
// batch selection answers true for the lactating animals too.
struct FamilyQuestions {
    std::function<std::vector<std::uint32_t>(HealthFamily)> activities;
    std::function<std::uint8_t(HealthFamily)> reportType;
    std::function<bool()> lactating;
};

// The category (14..18) of a family.
constexpr int familyCategory(HealthFamily f) { return 14 + static_cast<int>(f); }

class PrintForm {
public:
    // Reads each category's code number and the system parameters' breed.
    explicit PrintForm(DataContext& ctx);

    PrintChoices choices;
    std::string breedName;
    std::string genderCode;
    std::string genderDescription;

    // The categories the report type offers; the others are unticked and
    // locked.
    void setReportType(char type);
    bool offered(int category) const;
    // The full-detail sections are open only to Full Detail; ticking 2, 3 or
    // 6 opens its lactation option at "C", unticking closes it blank.
    bool sectionsActive() const { return choices.reportType == 'F'; }
    void tickSection(int section, bool on);
    bool lactationOptionActive(int section) const;

    // "Do not Apply any Filter" locks and clears the other nine and every
    // entry; unticked it opens the nine, all unticked.
    void tickFilter(PrintFilter filter, bool on);
    bool filterActive(PrintFilter filter) const;
    bool breedActive() const { return choices.filters.isTicked(PrintFilter::Breed); }
    bool lactationActive() const { return choices.filters.isTicked(PrintFilter::Lactation); }
    bool genderActive() const { return choices.filters.isTicked(PrintFilter::Gender); }

    // The breed typed: a number reads as three figures, "000" is refused, a
    // breed must exist and, while flocks are chosen, be kept by one of them.
    // nullopt when taken; `lookup` offers the breed lookup for a missing one
    // (a blank result: cancelled).
    std::optional<PrintRefusal> acceptBreed(std::string_view typed,
                                            const std::function<std::string()>& lookup = {});
    // The gender typed (category "GENC"): a number reads as three figures;
    // the male and unknown codes lock the lactation, ewe and theave filters.
    std::optional<PrintRefusal> acceptGender(std::string_view typed,
                                             const std::function<std::string()>& lookup = {});
    std::optional<PrintRefusal> acceptMaxLactation(std::uint16_t value);
    // Entering the maximum while it is 0 presets it to the minimum.
    void enterMaxLactation();

    void select(CategoryGroup group);
    // A Medical family's category ticked by hand takes its activities and,
    // but for the follow-ups, its report type; without either it is left
    // unticked with the refusal. Unticked, its activities are dropped and
    // its report type kept.
    std::optional<PrintRefusal> tickFamily(HealthFamily family, bool on, const FamilyQuestions& ask);
    // "Select All Medical Related Options": the offered categories ticked,
    // then each ticked family's activities asked for (the endocrine list's
    // report type by its question); the refusals of the families left
    // without one, in the families' order.
    std::vector<PrintRefusal> selectMedical(const FamilyQuestions& ask);
    // Ticks every offered category the attention list holds entries of; a
    // Medical family ticked so takes all its activities and the combined list.
    void selectCompiled();
    void clearCategories() { choices.selected.fill(false); }

    // Print's checks, in order; nullopt when the dispatch may run.
    std::optional<PrintRefusal> checkPrint() const;

private:
    DataContext& ctx_;
    std::string defaultBreed_;
    bool lactationLocked_ = false;
};

}  // namespace vlk::attention
