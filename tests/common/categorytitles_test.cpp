/*
 * Tests the titles of the system code categories: a code has to match in case, length and leading
 * blanks, and whatever does not match gives one fixed text rather than an error.
 */
#include "common/categorytitles.h"

#include <gtest/gtest.h>

namespace vlk::test {
namespace {

using common::GETSYSTEMCODECATDESCRIPTION;

TEST(CategoryTitles, ExactCodesGiveTheirTitlesAndAnythingElseIsUnrecognisable)
{
    const std::pair<const char*, const char*> cases[] = {
        {"GENC", "Gender Codes"},
        {"AHAC    ", "Animal Health Activity Category Codes"},   // trailing blanks do not count
        {"SECC", "Section Codes"},
        {"UTSC", "Uterus Status Codes (Reproduction)"},
        {"genc", "Unrecognisable Catagory"},   // case counts
        {" GENC", "Unrecognisable Catagory"},
        {"GEN", "Unrecognisable Catagory"},
        {"", "Unrecognisable Catagory"},
        {"ZZZZ", "Unrecognisable Catagory"},
    };
    // The category is added to the failure text, since the last five rows share one title.
    for (const auto& [category, title] : cases) EXPECT_EQ(GETSYSTEMCODECATDESCRIPTION(category), title) << category;
}

}  // namespace
}  // namespace vlk::test
