// The print window's rules without its window: what each report type offers,
// the sections, the filters and their entries, the batch selections and
// Print's checks.
#include "attention/printform.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "printfixture.h"

namespace vlk::test {
namespace {

using attention::CategoryGroup;
using attention::FamilyQuestions;
using attention::HealthFamily;
using attention::PrintFilter;
using attention::PrintForm;
using attention::PrintRefusal;

// Categories are numbered from 1 while `selected` is indexed from 0, so category 14 is read from
// selected[13]. The numbers come back in ascending order, which lets the tests compare them with
// plain lists.
std::vector<int> ticked(const PrintForm& form)
{
    std::vector<int> on;
    for (int n = 1; n <= 30; ++n)
        if (form.choices.selected[static_cast<std::size_t>(n - 1)]) on.push_back(n);
    return on;
}

class PrintFormTest : public PrintTest {};

// The form must be usable as it opens, yet not printable: checkPrint gives back a refusal with its
// text and the place the focus goes, and an empty result means the print may go on.
TEST_F(PrintFormTest, OpensCondensedByGroupWithoutFilterAndNothingTicked)
{
    PrintForm form(ctx());
    EXPECT_EQ(form.choices.reportType, 'C');
    EXPECT_EQ(form.choices.sort, 'G');
    EXPECT_TRUE(form.choices.filters.isTicked(PrintFilter::None));
    EXPECT_FALSE(form.filterActive(PrintFilter::Flock));
    EXPECT_EQ(form.choices.codes[0], codeNumber("ATTC", "1PD"));
    // Category 30 stands for the user entries. These carry no system code, so its place holds 0,
    // the SATTCODE such an entry is stored with.
    EXPECT_EQ(form.choices.codes[29], 0);
    const auto refused = form.checkPrint();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, "      You must select at least one of the Report\r"
                             "Categories for which the attention list must be printed");
    EXPECT_EQ(refused->focus, PrintRefusal::Focus::Categories);
}

// A batch selection ticks only what the report type offers, so the same button gives eleven
// categories under C and four under F. The lists are not simply the group cut down to what is
// offered: V offers category 5, as the compiled selection further down shows, yet its Reproduction
// button ticks nothing.
TEST_F(PrintFormTest, EachReportTypeOffersItsCategoriesAndBatchSelections)
{
    struct Case {
        char type;
        std::vector<int> reproduction;   // what "Select all Reproduction Related Options" ticks
        std::vector<int> general;
        // How many of the 30 categories the type offers, both batch selections and all other
        // categories counted.
        int offered;
    };
    const Case cases[] = {
        {'C', {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {27, 28, 29, 30}, 30},
        {'H', {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {27, 28, 29, 30}, 30},
        {'F', {1, 2, 3, 4}, {27, 28, 30}, 11},
        {'S', {1, 2, 3}, {}, 3},
        {'V', {}, {}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A new form for each type, as ticks left from the type before would blur what this one
        // selects.
        PrintForm form(ctx());
        form.setReportType(c.type);
        int offered = 0;
        for (int n = 1; n <= 30; ++n) offered += form.offered(n) ? 1 : 0;
        EXPECT_EQ(offered, c.offered);
        form.select(CategoryGroup::Reproduction);
        EXPECT_EQ(ticked(form), c.reproduction);
        // A selection adds to the ticks already there, so the first group is cleared before the
        // second is compared.
        form.clearCategories();
        form.select(CategoryGroup::General);
        EXPECT_EQ(ticked(form), c.general);
    }
}

// Changing the report type drops the ticks the new type does not offer, and they are not
// remembered: going back to C offers category 12 again but brings no tick back.
TEST_F(PrintFormTest, ShortenedUnticksWhatItDoesNotOfferAndCondensedLeavesThemUnticked)
{
    PrintForm form(ctx());
    form.select(CategoryGroup::Reproduction);
    form.select(CategoryGroup::Lambing);
    form.setReportType('S');
    EXPECT_EQ(ticked(form), (std::vector<int>{1, 2, 3}));
    form.setReportType('C');
    EXPECT_EQ(ticked(form), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(form.offered(12));
}

// Sections are numbered from 1 and held from index 0, so section 2 is fullDetail[1]. They can be
// ticked only under Full Detail. Ticking sections 2 and 6 presets their lactation options to C,
// unticking one blanks its option again, and leaving Full Detail clears all six sections and the
// options with them.
TEST_F(PrintFormTest, FullDetailSectionsOpenTheirLactationOptions)
{
    PrintForm form(ctx());
    form.tickSection(2, true);   // closed outside Full Detail
    EXPECT_EQ(form.choices.fullDetail[1], 0);
    form.setReportType('F');
    form.tickSection(2, true);
    form.tickSection(6, true);
    form.tickSection(1, true);
    EXPECT_EQ(form.choices.reproOptions, 'C');
    EXPECT_EQ(form.choices.ppPdOptions, 'C');
    EXPECT_TRUE(form.lactationOptionActive(2));
    EXPECT_FALSE(form.lactationOptionActive(1));
    // Only the option belonging to section 6 goes blank here.
    form.tickSection(6, false);
    EXPECT_EQ(form.choices.ppPdOptions, ' ');
    form.setReportType('C');
    EXPECT_EQ(form.choices.fullDetail, (std::array<std::uint8_t, 6>{}));
    EXPECT_EQ(form.choices.reproOptions, ' ');
}

// One form is carried through the whole test, so each step starts from the filters the steps
// before it left. The accept calls return a refusal, or nothing when the value is taken.
TEST_F(PrintFormTest, FiltersAndTheirEntries)
{
    {
        auto b = ctx().access<dict::GDATA01A>();
        b->clear();
        // Put on file under its full three digits so that a typed 5 can find it. No flock is given
        // this breed, which the refusal with flock 1 chosen relies on.
        b.rec().BRDCODE = "005";
        b.rec().BREEDNAME = "Five";
        ASSERT_EQ(b->insert(), 0);
    }
    PrintForm form(ctx());
    form.tickFilter(PrintFilter::Breed, true);   // locked while no filter applies
    EXPECT_FALSE(form.choices.filters.isTicked(PrintFilter::Breed));
    form.tickFilter(PrintFilter::None, false);
    EXPECT_TRUE(form.filterActive(PrintFilter::Breed));
    form.tickFilter(PrintFilter::Breed, true);
    // The typed 5 is filled up to 005 before it is looked up, and the filter then holds the full
    // code and the form its name.
    EXPECT_FALSE(form.acceptBreed("5"));
    EXPECT_EQ(form.choices.filters.breed, "005");
    EXPECT_EQ(form.breedName, "Five");
    // All zeros is no breed: it is refused and the 005 accepted before is cleared rather than
    // kept.
    EXPECT_TRUE(form.acceptBreed("000"));
    EXPECT_EQ(form.choices.filters.breed, "");
    // Missing: the lookup's choice, or nothing when it is cancelled.
    EXPECT_FALSE(form.acceptBreed("XYZ", [] { return std::string("DOP"); }));
    EXPECT_EQ(form.choices.filters.breed, "DOP");
    EXPECT_TRUE(form.acceptBreed("XYZ", [] { return std::string(); }));
    // With flocks chosen the breed must be kept by one of them.
    form.tickFilter(PrintFilter::Flock, true);
    form.choices.filters.flocks = {1};
    const auto notKept = form.acceptBreed("005");
    ASSERT_TRUE(notKept);
    EXPECT_EQ(notKept->text, "Breed Code: 005 is not represented in any one of the Selected Flock(s)");
    // DOP passes because flock 1 keeps it, so the refusal of 005 came from the chosen flock and
    // not from the code.
    EXPECT_FALSE(form.acceptBreed("DOP"));

    form.tickFilter(PrintFilter::Lactation, true);
    form.choices.filters.minLactation = 3;
    // Entering the maximum with the minimum at 3 brings it up to 3, so the range starts out valid.
    form.enterMaxLactation();
    EXPECT_EQ(form.choices.filters.maxLactation, 3);
    // A maximum of 2 lies below the minimum of 3. It is refused here, and the print refuses the
    // range too once a category is ticked.
    ASSERT_TRUE(form.acceptMaxLactation(2));
    ASSERT_TRUE(form.checkPrint());   // nothing ticked comes first
    form.select(CategoryGroup::Lambing);
    EXPECT_EQ(form.checkPrint()->focus, PrintRefusal::Focus::MinLactation);

    // A male gender locks and clears the lactation filters; a female opens them.
    form.tickFilter(PrintFilter::Gender, true);
    // The typed 2 becomes 002. The form keeps that text in genderCode while the filter holds the
    // system code's number, the two being different values.
    EXPECT_FALSE(form.acceptGender("2"));
    EXPECT_EQ(form.genderCode, "002");
    EXPECT_EQ(form.choices.filters.gender, codeNumber("GENC", "002"));
    EXPECT_FALSE(form.choices.filters.isTicked(PrintFilter::Lactation));
    EXPECT_FALSE(form.filterActive(PrintFilter::OnlyEwes));
    // The bad lactation range no longer stops the print, because its filter was unticked by the
    // male gender.
    EXPECT_FALSE(form.checkPrint());
    EXPECT_FALSE(form.acceptGender("001"));
    EXPECT_TRUE(form.filterActive(PrintFilter::OnlyEwes));

    // Ticking None is a reset, not just a lock: the values entered under the other filters go with
    // their ticks, so none of them can narrow a later print unseen.
    form.tickFilter(PrintFilter::None, true);
    EXPECT_EQ(form.choices.filters.breed, "");
    EXPECT_TRUE(form.choices.filters.flocks.empty());
    EXPECT_EQ(form.choices.filters.gender, 0);
    EXPECT_FALSE(form.choices.filters.isTicked(PrintFilter::Flock));
}

// Refusing a code at its entry does not untick its filter, so the print has to check again that a
// ticked filter has a value. Otherwise a filter the user sees ticked would have nothing to filter
// by.
TEST_F(PrintFormTest, APrintRefusesATickedBreedOrGenderLeftWithoutItsCode)
{
    PrintForm form(ctx());
    form.select(CategoryGroup::Lambing);
    form.tickFilter(PrintFilter::None, false);
    form.tickFilter(PrintFilter::Gender, true);
    // A code not on file and its lookup cancelled: the typed code stays, no gender behind it.
    EXPECT_TRUE(form.acceptGender("7", [] { return std::string(); }));
    auto refused = form.checkPrint();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->focus, PrintRefusal::Focus::Gender);
    EXPECT_EQ(refused->text, "A value is required for: Gender");
    EXPECT_FALSE(form.acceptGender("1"));
    EXPECT_FALSE(form.checkPrint());

    // The gender is valid by now, so a refusal from here on can only come from the breed.
    form.tickFilter(PrintFilter::Breed, true);
    EXPECT_TRUE(form.acceptBreed("XYZ", [] { return std::string(); }));
    refused = form.checkPrint();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->focus, PrintRefusal::Focus::Breed);
    EXPECT_EQ(refused->text, "A value is required for: Breed Code");
    EXPECT_FALSE(form.acceptBreed("DOP"));
    EXPECT_FALSE(form.checkPrint());
}

// The selection reads the attention entries on file. HOD is category 5, DTL is 12 and an entry
// without a system code is 30.
TEST_F(PrintFormTest, CompiledCategoriesAreThoseWithEntriesThatTheTypeOffers)
{
    addEwe(10);
    addEntry(10, "HOD");
    addEntry(10, "DTL");
    addEntry(10, "");   // a user entry
    PrintForm form(ctx());
    // Categories 1 to 11 are ticked first to show that selectCompiled replaces the ticks: of these
    // only 5 has an entry and stays.
    form.select(CategoryGroup::Reproduction);
    form.selectCompiled();
    EXPECT_EQ(ticked(form), (std::vector<int>{5, 12, 30}));
    form.setReportType('V');
    form.selectCompiled();
    // Entries for 12 and 30 are still on file, but V does not offer those categories.
    EXPECT_EQ(ticked(form), (std::vector<int>{5}));
}

// Ticking a medical family asks for its activities first and then for its report type. An empty
// first answer or a cancelled second one leaves the category unticked and gives a warning that
// names it.
TEST_F(PrintFormTest, AMedicalCategoryTickedByHandTakesItsActivitiesAndReportTypeOrStaysUnticked)
{
    // What the user answers: the activities chosen and the report type (0 cancelled).
    struct Case {
        HealthFamily family;
        std::vector<std::uint32_t> chosen;
        std::uint8_t type;
        bool ticked;
        // Null where the tick is accepted.
        const char* warning;
    };
    const Case cases[] = {
        {HealthFamily::Fertility, {4, 2}, 1, true, nullptr},
        {HealthFamily::Fertility, {}, 1, false,
         "Please Select at least one Fertility Health Activity\r"
         "record to Print any related Attention List Information."},
        {HealthFamily::Management, {3}, 0, false, "The Report Type Selection Function was Cancelled"},
        {HealthFamily::Endocrine, {5}, 3, true, nullptr},
        // The follow-ups have no report type to ask.
        {HealthFamily::FollowUp, {6, 7}, 0, true, nullptr},
        {HealthFamily::FollowUp, {}, 0, false,
         "Please Select at least one Animal Health Activity\r"
         "record to Print any related Attention List Information."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.family));
        PrintForm form(ctx());
        // Counts the report-type questions, since one asked too often would not show in the
        // choices.
        int typeAsked = 0;
        FamilyQuestions ask;
        ask.activities = [&](HealthFamily f) {
            EXPECT_EQ(f, c.family);
            return c.chosen;
        };
        ask.reportType = [&](HealthFamily) {
            ++typeAsked;
            return c.type;
        };
        // The category number counts from 1, hence the n - 1 below.
        const int n = attention::familyCategory(c.family);
        const auto refusal = form.tickFamily(c.family, true, ask);
        EXPECT_EQ(form.choices.selected[static_cast<std::size_t>(n - 1)], c.ticked);
        // Asked once, and only for a family other than the follow-ups with at least one activity
        // chosen. Fertility with {4, 2} gives 1; Fertility with an empty choice gives 0.
        EXPECT_EQ(typeAsked, c.family != HealthFamily::FollowUp && !c.chosen.empty() ? 1 : 0);
        if (c.warning) {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->text, c.warning);
            EXPECT_EQ(refusal->focus, PrintRefusal::Focus::Category);
            EXPECT_EQ(refusal->category, n);
        } else {
            EXPECT_FALSE(refusal);
            // The activities are kept in the order they were chosen, {4, 2} and not {2, 4}.
            EXPECT_EQ(form.choices.chosen(c.family), c.chosen);
            EXPECT_EQ(form.choices.reportTypeOf(c.family), c.type);
        }
    }

    // Unticked, the activities go and the report type stays.
    PrintForm form(ctx());
    FamilyQuestions ask;
    ask.activities = [](HealthFamily) { return std::vector<std::uint32_t>{4}; };
    ask.reportType = [](HealthFamily) { return std::uint8_t{1}; };
    ASSERT_FALSE(form.tickFamily(HealthFamily::Inoculation, true, ask));
    EXPECT_FALSE(form.tickFamily(HealthFamily::Inoculation, false, ask));
    // Index 14 is category 15, INO.
    EXPECT_FALSE(form.choices.selected[14]);
    EXPECT_TRUE(form.choices.chosen(HealthFamily::Inoculation).empty());
    EXPECT_EQ(form.choices.reportTypeOf(HealthFamily::Inoculation), 1);
}

// The batch selection asks each family for its activities but opens no report-type dialog. The
// endocrine type follows from the lactating question instead, 3 for yes and 2 for no.
TEST_F(PrintFormTest, SelectingAllMedicalAsksEachFamilyAndTheEndocrineQuestion)
{
    for (const bool lactating : {true, false}) {
        PrintForm form(ctx());
        std::vector<HealthFamily> asked;
        FamilyQuestions ask;
        ask.activities = [&](HealthFamily f) {
            asked.push_back(f);
            // Nothing chosen for the management activities.
            return f == HealthFamily::Management ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{9};
        };
        ask.reportType = [](HealthFamily) -> std::uint8_t {
            ADD_FAILURE() << "no report-type dialog in the batch selection";
            return 1;
        };
        ask.lactating = [lactating] { return lactating; };
        // A family without activities adds its refusal and the rest go on: Endocrine and FollowUp
        // are still asked after Management is refused.
        const auto refusals = form.selectMedical(ask);
        EXPECT_EQ(asked, (std::vector<HealthFamily>{HealthFamily::Fertility, HealthFamily::Inoculation,
                                                    HealthFamily::Management, HealthFamily::Endocrine,
                                                    HealthFamily::FollowUp}));
        // 16 is missing, as no management activity was chosen. 20 and 21 belong to no family and
        // are ticked without a question.
        EXPECT_EQ(ticked(form), (std::vector<int>{14, 15, 17, 18, 19, 20, 21}));
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0].text, "At least one Management Health Activity record has to be\r"
                                    "Selected to Print any related Attention List Information.");
        EXPECT_EQ(refusals[0].category, 16);
        // Without a report type chosen the fertility list prints combined.
        EXPECT_EQ(form.choices.reportTypeOf(HealthFamily::Fertility), 0);
        EXPECT_EQ(form.choices.reportTypeOf(HealthFamily::Endocrine), lactating ? 3 : 2);
    }

    // Under Full Detail no family is offered: nothing is asked and their choices go.
    PrintForm form(ctx());
    // Index 0 is Fertility. The choice is set directly so that there is something for the change
    // to Full Detail to remove.
    form.choices.activities[0] = {3};
    form.setReportType('F');
    FamilyQuestions ask;
    ask.activities = [](HealthFamily) -> std::vector<std::uint32_t> {
        ADD_FAILURE() << "asked for a family the report type does not offer";
        return {};
    };
    EXPECT_TRUE(form.selectMedical(ask).empty());
    EXPECT_EQ(ticked(form), (std::vector<int>{20, 21}));
    EXPECT_TRUE(form.choices.chosen(HealthFamily::Fertility).empty());
}

// Selecting the compiled categories asks nothing, so a family with entries takes its activities
// from those on file that have a repeat unit.
TEST_F(PrintFormTest, ACompiledMedicalFamilyTakesAllItsRepeatedActivitiesAndTheCombinedList)
{
    const auto activity = [&](std::uint32_t n, const char* category, const char* units) {
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = n;
        a.rec().AHACODE = codeNumber("AHAC", category);
        a.rec().ACTCODE = "A" + std::to_string(n);
        a.rec().REPUNITS = units;
        // A failed ASSERT in a lambda leaves only the lambda; the test itself runs on.
        ASSERT_EQ(a->insert(), 0);
    };
    activity(1, "FER", "D");
    activity(2, "FER", "");   // never repeated: never chosen
    activity(3, "INO", "M");
    addEwe(10);
    addEntry(10, "FER");
    addEntry(10, "FUA");
    PrintForm form(ctx());
    form.selectCompiled();
    EXPECT_EQ(ticked(form), (std::vector<int>{14, 18}));
    // Activity 2 has no repeat unit and 3 belongs to INO, which leaves 1.
    EXPECT_EQ(form.choices.chosen(HealthFamily::Fertility), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(form.choices.reportTypeOf(HealthFamily::Fertility), 2);
    auto followUps = form.choices.chosen(HealthFamily::FollowUp);
    // The order of the follow-ups is not part of the rule, so they are sorted before the
    // comparison.
    std::sort(followUps.begin(), followUps.end());
    // The follow-ups draw on every category: 1 is a fertility activity and 3 an inoculation.
    EXPECT_EQ(followUps, (std::vector<std::uint32_t>{1, 3}));
    // Activity 3 would fit this family, but INO has no entry on file, so it is neither ticked nor
    // given activities.
    EXPECT_TRUE(form.choices.chosen(HealthFamily::Inoculation).empty());
    EXPECT_EQ(form.choices.reportTypeOf(HealthFamily::Inoculation), 0);
}

}  // namespace
}  // namespace vlk::test
