/*
 * Translates a category code into its title by a linear search through a constant table, with a
 * fixed text as the answer when nothing matches.
 */
#include "common/categorytitles.h"

#include <array>
#include <utility>

#include "runtime/fixedstring.h"

namespace vlk::common {

namespace {

// The order of the entries does not matter to the search. The count is part of the type: an extra
// entry does not compile until it is raised, while a count set too high leaves empty pairs at the
// end, and a blank category would then match one and get an empty title.
constexpr std::array<std::pair<std::string_view, std::string_view>, 37> kTitles{{
    {"AHAC", "Animal Health Activity Category Codes"},
    {"ATTC", "System Attention Codes"},
    {"BRNC", "Lamb Notification Codes"},
    {"BRSC", "Lamb Status Codes"},
    {"CANC", "Cancellation Codes"},
    {"COLC", "Colour Codes"},
    {"CTYC", "ISO Country Codes"},
    {"CULC", "Culling Reason Codes"},
    {"DYSC", "Dystokia Codes"},
    {"EMSC", "Embryo Status Codes"},
    {"EPMC", "Embryo Preserving Method Codes"},
    {"EQGC", "Embryo Quality Grade Codes"},
    {"EQTC", "Embryo Quality Type Codes"},
    {"EYEC", "Eye Pigmentation Codes"},
    {"GENC", "Gender Codes"},
    {"SECC", "Section Codes"},
    {"HCDC", "Hoof Care Diagnosis Codes"},
    {"HORC", "Horn/Poll Codes"},
    {"IDMC", "Identification Method Codes"},
    {"IMPC", "Impregnation Codes"},
    {"LANC", "Language Codes"},
    {"MOCC", "Mortality Category Codes"},
    {"MORC", "Mortality Reason Codes"},
    {"OESC", "Heat Observation Codes"},
    {"REGC", "Registration Status Codes"},
    {"REQC", "Required Registration Status Codes"},
    {"RSPC", "Responsibility Codes"},
    {"SEMC", "Semen Availability Codes"},
    {"SIRC", "Sire Recommendation Codes"},
    {"SPEC", "Specie Codes"},
    {"TEMC", "Temperament Codes"},
    {"TRFC", "Transfer Codes"},
    {"TRGC", "Treatment Group Codes"},
    {"UCDC", "User Code Definition Category Codes"},
    {"UDRC", "User Defined Report Category Codes"},
    {"UQTC", "Udder Half Codes"},
    {"UTSC", "Uterus Status Codes (Reproduction)"},
}};

}  // namespace

std::string GETSYSTEMCODECATDESCRIPTION(std::string_view category)
{
    const std::string_view wanted = clip(category);
    for (const auto& [code, title] : kTitles)
        if (code == wanted) return std::string(title);
    // A miss is answered with a text, not an error, so a caption still has something to show.
    return "Unrecognisable Catagory";
}

}  // namespace vlk::common
