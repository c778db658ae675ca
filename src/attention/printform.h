// What the attention-list print window holds while the user chooses, and
// its rules: the categories each report type offers, the full-detail
// sections and their lactation options, the filters and their entries, the
// batch selections and the checks of Print. Nothing is written here; Print
// hands the choices to the dispatch.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "attention/fillrun.h"

namespace vlk::attention {

// The batch selection buttons, in the window's order.
enum class CategoryGroup : std::uint8_t { Reproduction, Lambing, Medical, Production, Group, General };

// A refusal: its text (lines joined by "\r") and the control to take the focus.
struct PrintRefusal {
    enum class Focus : std::uint8_t { Categories, Breed, MinLactation, MaxLactation, Gender, Flock, FirstCategory };
    std::string text;
    Focus focus = Focus::Categories;
};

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
    // Ticks every offered category the attention list holds entries of.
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
