#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "attention/attentionfixture.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "runtime/procedurehalted.h"
#include "runtime/tablescan.h"
#include "runtime/writescope.h"
#include "support/refusedwrite.h"
#include "support/secondstation.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"

namespace vlk::test {
namespace {

using namespace vlk::attention;

class CompileTest : public AttentionTest {
protected:
    // Barren ewes 10 (flock 1) and 11 (flock 2).
    void addBarren()
    {
        addEwe(10);
        addEwe(11, Date::fromYmd(2023, 9, 1), 2);
        for (std::uint32_t ewe : {10u, 11u}) animal(ewe, [](auto& r) { r.FERTSTATUS = 0; });
    }
    // Active ram 20 of flock 1 whose stock is below the re-order level.
    void addLowStockRam()
    {
        addSheep(20, 1, "DOP", "RAM-20", "002");
        animal(20, [](auto& r) { r.ACTSTATUS = 1; });
        params(1, [](auto& p) { p.SSLREORDER = 10; });
        auto s = ctx().access<dict::ADCSS01A>();
        s->clear();
        s.rec().ANIMNUMB = 20;
        s.rec().SEMSTOCK = Decimal::fromUnits(300, 2);
        ASSERT_EQ(s->insert(), 0);
    }
};

TEST_F(CompileTest, TheFlockScopeDecidesWhichOldEntriesGo)
{
    addBarren();
    addOldEntry(10, "BAR");
    addOldEntry(11, "BAR");
    addOldEntry(99, "BAR");   // an animal that is gone
    addOldEntry(10, "MED");

    choices_.flock = 1;
    compile({"BAR"});
    const auto bar = entries("BAR");
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(animalsOf("BAR"), (std::vector<std::uint32_t>{10, 11}));
    for (const auto& e : bar) {
        // The new entry of flock 1 carries this run's window; flock 2's is the old one.
        EXPECT_EQ(e.STRDATE, e.ANIMNUMB == 10 ? choices_.start : Date::fromYmd(2024, 1, 1));
    }
    EXPECT_EQ(animalsOf("MED"), std::vector<std::uint32_t>{10}) << "a code not ticked keeps its entries";

    choices_.flock = 0;
    choices_.multipleFlocks = true;
    choices_.flocks = {2};
    addOldEntry(99, "BAR");
    compile({"BAR"});
    EXPECT_EQ(animalsOf("BAR"), (std::vector<std::uint32_t>{10, 11}));
    for (const auto& e : entries("BAR")) EXPECT_EQ(e.STRDATE, choices_.start);

    choices_.multipleFlocks = false;
    addOldEntry(98, "BAR");
    compile({"BAR"});
    EXPECT_EQ(animalsOf("BAR"), (std::vector<std::uint32_t>{10, 11})) << "every flock: every entry of the code goes";
}

TEST_F(CompileTest, LowSemenStockEntriesGoWhateverTheFlockScopeAsTheRuleListsEverySire)
{
    // Ram 20 of flock 1 is listed whatever the scope; the old entry of ram
    // 21 of flock 2, no longer in use, goes with the code's others.
    addLowStockRam();
    addSheep(21, 2, "DOP", "RAM-21", "002");
    addOldEntry(21, "SEM");
    addBarren();
    addOldEntry(11, "BAR");
    for (const std::uint16_t flock : {std::uint16_t{1}, std::uint16_t{1}, std::uint16_t{2}}) {
        choices_.flock = flock;
        compile({"SEM", "BAR"});
        EXPECT_EQ(animalsOf("SEM"), std::vector<std::uint32_t>{20}) << "flock " << flock;
        EXPECT_EQ(entries("SEM").front().STRDATE, choices_.start);
    }
    // The barren rule keeps to its scope: each flock's entry is its own.
    EXPECT_EQ(animalsOf("BAR"), (std::vector<std::uint32_t>{10, 11}));
}

TEST_F(CompileTest, AFailureInTheLastRuleLeavesTheListAsItWas)
{
    addBarren();
    addLowStockRam();
    addOldEntry(11, "BAR");
    addOldEntry(21, "SEM");
    const auto sem = codeNumber("ATTC", "SEM");
    RefusedWrite refused(db(), "INSERT", "ADATT01A", "NEW.SATTCODE = " + std::to_string(sem));
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(compile({"BAR", "SEM"}), ProcedureHalted);
    EXPECT_EQ(animalsOf("BAR"), std::vector<std::uint32_t>{11});
    EXPECT_EQ(animalsOf("SEM"), std::vector<std::uint32_t>{21});
    for (const auto& e : entries("BAR")) EXPECT_EQ(e.STRDATE, Date::fromYmd(2024, 1, 1));

    refused.lift();
    compile({"BAR", "SEM"});
    EXPECT_EQ(animalsOf("BAR"), (std::vector<std::uint32_t>{10, 11}));
    EXPECT_EQ(animalsOf("SEM"), std::vector<std::uint32_t>{20});
    const auto entry = entries("SEM").front();
    EXPECT_EQ(entry.Remarks, "\"/ Semen Stock = 3.00 \\\"");
    EXPECT_EQ(entry.FULLPRNT, 0);
    EXPECT_EQ(entry.UATTCODE, 0);
    EXPECT_EQ(entry.ENDDATE, choices_.end);
}

TEST_F(CompileTest, WarningsAreShownOnceTheEntriesAreStored)
{
    addEwe(10, Date::fromYmd(2023, 9, 1), 3);   // flock 3 has no parameters
    addEwe(11);
    std::vector<std::pair<std::string, int>> shown;
    CompileHooks hooks;
    hooks.warn = [&](std::string_view text) {
        shown.emplace_back(text, openTransactions());
        EXPECT_EQ(animalsOf("HOD"), std::vector<std::uint32_t>{11});
    };
    compile({"HOD"}, hooks);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first.rfind("Unable to read Flock/Breed Parameter record for: EWE-10\r", 0), 0u);
    EXPECT_EQ(shown[0].second, 0);

    // Through the user port: a warning with its caption, outside any transaction.
    compile({"HOD"});
    ASSERT_FALSE(port_.messages().empty());
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    expectNothingShownInTransaction();
}

// The rules that walk the females are walked together, yet each rule's
// entries and warnings come as its own walk made them: rule after rule, and
// within a rule female after female.
TEST_F(CompileTest, RulesWalkingTheFemalesTogetherAddAndWarnRuleByRule)
{
    for (const std::uint32_t ewe : {10u, 11u, 14u}) addEwe(ewe);
    for (const std::uint32_t ewe : {12u, 13u}) addEwe(ewe, Date::fromYmd(2023, 9, 1), 3);   // no parameters
    for (const std::uint32_t ewe : {10u, 14u}) animal(ewe, [](auto& r) { r.FERTSTATUS = 0; });
    std::vector<std::string> warned;
    CompileHooks hooks;
    hooks.warn = [&](std::string_view text) { warned.emplace_back(text.substr(0, text.find('\r'))); };
    compile({"HOD", "NIL", "BAR"}, hooks);

    const std::vector<std::string> each{"Unable to read Flock/Breed Parameter record for: EWE-12",
                                        "Unable to read Flock/Breed Parameter record for: EWE-13"};
    std::vector<std::string> expected = each;
    expected.insert(expected.end(), each.begin(), each.end());   // HOD's, then NIL's
    EXPECT_EQ(warned, expected);
    // In the order they were added.
    std::vector<std::pair<std::uint16_t, std::uint32_t>> added;
    const FieldId fields[] = {dict::ADATT::SATTCODE, dict::ADATT::ANIMNUMB};
    ASSERT_EQ(scanTable(ctx(), dict::ADATT01A::decl(), fields, [&](const ScanRow& r) {
                  added.emplace_back(static_cast<std::uint16_t>(r.integer(0)), static_cast<std::uint32_t>(r.integer(1)));
              }),
              0);
    const std::uint16_t hod = codeNumber("ATTC", "HOD"), nil = codeNumber("ATTC", "NIL"), bar = codeNumber("ATTC", "BAR");
    EXPECT_EQ(added, (std::vector<std::pair<std::uint16_t, std::uint32_t>>{{hod, 11}, {nil, 11}, {bar, 10}, {bar, 14}}));
}

TEST_F(CompileTest, TheIrregularCycleQuestionsComeBeforeTheWriteAndNoStopsThatRuleAlone)
{
    addEwe(10);
    addOldEntry(10, "IRC");
    choices_.end = choices_.start.addDays(20);
    port_.answer(Button::No);
    const auto result = compile({"HOD", "IRC"});
    EXPECT_EQ(result.declined, std::vector<int>{10});
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text.rfind("The Length (20) of the Attention Window is less than", 0), 0u);
    EXPECT_EQ(port_.messages()[0].caption, "Warning - Irregular Cycles or Missed Heats");
    EXPECT_EQ(port_.messages()[0].defaultButton, Button::No);
    expectNothingShownInTransaction();
    EXPECT_TRUE(entries("IRC").empty()) << "its old entries went, no new ones came";
    EXPECT_EQ(animalsOf("HOD"), std::vector<std::uint32_t>{10});

    struct Case {
        int length;
        Date end;
        std::size_t questions;
    };
    const Case cases[] = {
        {21, choices_.start.addDays(21), 0},
        {20, choices_.start.addDays(20), 1},
        {21, choices_.today.addDays(1), 1},   // an end in the future
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        choices_.end = c.end;
        compile({"IRC"}, answering(true, &asked));
        EXPECT_EQ(asked.size(), c.questions) << c.length;
    }
}

TEST_F(CompileTest, AnotherUsersWriteIsWaitedForRatherThanEndingTheCompile)
{
    addBarren();
    const DatabasePaths paths{dir_.path() / "data" / "data.db", dir_.path() / "program.db", dir_.path() / "work.db",
                              false};
    Meeting meeting;
    ASSERT_TRUE(meeting.made());
    // Read here: the station is a process of its own, which may not use this
    // one's connection.
    const auto med = codeNumber("ATTC", "MED");
    // The other station holds the attention list longer than a lock wait.
    SecondStation<> station(paths, [&](DataContext& other, UserPort&) {
        WriteScope scope(other);
        if (!scope.started()) return 3;
        auto e = other.access<dict::ADATT01A>();
        e->clear();
        e.rec().ANIMNUMB = 11;
        e.rec().SATTCODE = med;
        if (e->insert() != 0) return 4;
        if (!meeting.meetThere()) return 5;
        ::sleep(6);
        return scope.commit() == 0 ? 0 : 6;
    });
    ASSERT_TRUE(station.started());
    ASSERT_TRUE(meeting.meetHere());
    EXPECT_NO_THROW(compile({"BAR"}));
    EXPECT_EQ(station.wait(), 0);
    EXPECT_EQ(animalsOf("BAR"), (std::vector<std::uint32_t>{10, 11}));
    EXPECT_EQ(animalsOf("MED"), std::vector<std::uint32_t>{11});
}

// A compile's progress as the window's bar would take it, stopped where a
// test says: as the pass of one option starts (0, the females' walk), or at
// one of that pass's steps.
struct StopAt : CompileProgress {
    std::optional<int> option;   // none: never stopped
    int atStep = 0;   // 0: as the pass starts
    int length = -1;
    int value = 0;
    std::vector<int> passes;
    int pass_ = -1;
    int steps_ = 0;
    bool movedBack = false;

    void begin(int total) override { length = total; }
    void pass(int o, int at) override
    {
        if (at < value) movedBack = true;
        value = at;
        passes.push_back(o);
        pass_ = o;
        steps_ = 0;
        if (o == option && atStep == 0) throw WorkCancelled{};
    }
    void step() override
    {
        ++value;
        if (pass_ == option && ++steps_ == atStep) throw WorkCancelled{};
    }
};

class CompileCancelTest : public CompileTest {
protected:
    // Ewes 10 (barren), 11 (under the vet) and 12, ram 20 low on semen, and
    // an earlier compile's entry of each code for another animal.
    void SetUp() override
    {
        CompileTest::SetUp();
        for (const std::uint32_t ewe : {10u, 11u, 12u}) addEwe(ewe);
        animal(10, [](auto& r) { r.FERTSTATUS = 0; });
        animal(11, [](auto& r) { r.VETSTATUS = 1; });
        addLowStockRam();
        addOldEntry(12, "HOD");
        addOldEntry(11, "BAR");
        addOldEntry(12, "MED");
        addOldEntry(21, "SEM");
    }
    std::map<std::string, std::vector<std::uint32_t>> list()
    {
        std::map<std::string, std::vector<std::uint32_t>> all;
        for (const char* code : kCodes) all[code] = animalsOf(code);
        return all;
    }
    // Flock 1 (its old entries read one by one as they are deleted): HOD and
    // BAR walk the females together, MED and SEM walk alone.
    PreparedCompile prepared()
    {
        CompileChoices c = choices_;
        c.flock = 1;
        for (const char* code : kCodes) c.tick(code);
        return prepareAttentionCompile(ctx(), c, {}, {{1, "DOP", Date::fromYmd(2024, 2, 20), {}}});
    }
    static constexpr const char* kCodes[] = {"HOD", "MED", "BAR", "SEM"};
};

// Cancelled wherever it stands, the run leaves no code emptied or part
// compiled: every code, and the VET visit date it was to write back, are as
// they were before it, and nothing is said.
TEST_F(CompileCancelTest, ACancelAnywhereLeavesTheListAsItWas)
{
    const auto before = list();
    const Date lastVisit = storedLastVisit(1);
    struct Case {
        const char* moment;
        int option;
        int step;
    };
    const Case cases[] = {
        {"in the deletion, HOD's old entry gone", kDeletionPass, 2},
        {"before the first rule, every old entry deleted", 0, 0},
        {"in the females' walk, HOD's and BAR's entries held", 0, 4},
        {"between HOD, added whole, and MED", 20, 0},
        {"in the middle of MED's walk", 20, 2},
        {"between BAR and SEM, the last rule", 29, 0},
    };
    for (const Case& c : cases) {
        StopAt stop;
        stop.option = c.option;
        stop.atStep = c.step;
        EXPECT_THROW(runAttentionCompile(ctx(), prepared(), &stop), WorkCancelled) << c.moment;
        EXPECT_EQ(list(), before) << c.moment;
        for (const auto& e : entries("HOD")) EXPECT_EQ(e.STRDATE, Date::fromYmd(2024, 1, 1)) << c.moment;
        EXPECT_EQ(storedLastVisit(1), lastVisit) << c.moment;
        EXPECT_EQ(openTransactions(), 0) << c.moment;
    }
    EXPECT_TRUE(port_.messages().empty());

    // Not cancelled, it leaves what it leaves without anyone watching, the
    // bar only moving on, pass by pass in option order, and never past its end.
    StopAt watch;
    const auto warnings = runAttentionCompile(ctx(), prepared(), &watch);
    EXPECT_TRUE(warnings.empty());
    const auto watched = list();
    EXPECT_EQ(watched.at("BAR"), std::vector<std::uint32_t>{10});
    EXPECT_EQ(watched.at("MED"), std::vector<std::uint32_t>{11});
    EXPECT_EQ(watched.at("SEM"), std::vector<std::uint32_t>{20});
    EXPECT_EQ(storedLastVisit(1), Date::fromYmd(2024, 2, 20));
    EXPECT_EQ(watch.passes, (std::vector<int>{kDeletionPass, 0, 5, 20, 27, 29}));
    EXPECT_FALSE(watch.movedBack);
    EXPECT_GT(watch.value, 0);
    EXPECT_LE(watch.value, watch.length);
    runAttentionCompile(ctx(), prepared());
    EXPECT_EQ(list(), watched);
}

class CompileFormTest : public AttentionTest {
protected:
    // Answers every question with `yes`, keeping what was asked.
    CompileForm::Ask answer(bool yes)
    {
        return [this, yes](std::string_view text, std::string_view, bool) {
            asked_.emplace_back(text);
            return yes;
        };
    }
    std::vector<std::string> asked_;
};

TEST_F(CompileFormTest, TheSystemParametersFlockIsPresetWithItsVetVisits)
{
    CompileForm none(ctx(), choices_.today);
    EXPECT_EQ(none.choices.flock, 0);
    EXPECT_TRUE(none.vetVisits.empty()) << "two flocks and none named: the list waits for a flock";
    EXPECT_EQ(none.choices.start, choices_.today);

    auto system = ctx().access<dict::GDATA03A>();
    system->clear();
    system->setPhysicalOrder();
    ASSERT_EQ(system->next(), 0);
    system.rec().HRDNUMB = 2;
    ASSERT_EQ(system->update(), 0);
    CompileForm form(ctx(), choices_.today);
    EXPECT_EQ(form.choices.flock, 2);
    EXPECT_EQ(form.flockName, "Rivierplaas");
    ASSERT_EQ(form.vetVisits.size(), 1u);
    EXPECT_EQ(form.vetVisits[0].flock, 2);

    EXPECT_TRUE(form.enterFlock(0));
    EXPECT_EQ(form.flockName, "Include Animals regardless of Flock Number");
    EXPECT_EQ(form.vetVisits.size(), 2u);
    // A flock that does not exist, its lookup left unchosen, stands in the
    // field: compiled, it reaches no animal, never every flock's as the 0
    // before it did.
    addEwe(10);
    animal(10, [](auto& r) { r.FERTSTATUS = 0; });
    EXPECT_FALSE(form.enterFlock(7));
    EXPECT_TRUE(form.vetVisits.empty());
    EXPECT_EQ(form.choices.flock, 7);
    form.tick(27, answer(true));
    form.choices.end = form.choices.start;
    EXPECT_TRUE(form.compile(answer(true)));
    EXPECT_TRUE(entries("BAR").empty());

    // The window's Compile refuses it first, the focus back on the flock.
    const auto refusal = [&form](std::string_view shown) {
        const auto refused = form.flockRefusal(shown);
        return refused ? refused->message + " (" + refused->focus + ")" : std::string();
    };
    const std::string refused = "The value typed is not valid for: Flock Number (flock)";
    EXPECT_EQ(refusal("7"), refused);
    EXPECT_TRUE(form.enterFlock(0));
    EXPECT_EQ(refusal("0"), "");
    EXPECT_EQ(refusal("abc"), refused) << "unreadable: every flock stands behind it";
    ASSERT_TRUE(form.enterFlock(1));
    EXPECT_EQ(refusal("1"), "");
    EXPECT_EQ(form.chooseFlocks({}), "Please Select at Least One of the Flocks\ror Select a Specific Flock for Filtering");
    EXPECT_FALSE(form.choices.multipleFlocks);
    EXPECT_EQ(form.choices.flock, 0);
    // Several flocks chosen leave the field blank: no flock is wanted there.
    EXPECT_FALSE(form.enterFlock(7));
    EXPECT_EQ(form.chooseFlocks({2, 1}), std::nullopt);
    EXPECT_EQ(form.choices.flocks, (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(refusal(""), "");
    EXPECT_EQ(form.vetVisits.size(), 2u);
}

TEST_F(CompileFormTest, TheOptionsAskTheirQuestionsAsTheyAreTicked)
{
    CompileForm form(ctx(), choices_.today);
    form.tick(1, answer(true));
    form.tick(2, answer(true));
    EXPECT_EQ(asked_, std::vector<std::string>{"Must the Barren/Cull Animals be Ignored/Skipped"});
    EXPECT_EQ(form.choices.skipBarren, kYes);
    form.untick(1);
    form.untick(2);
    form.tick(3, answer(false));
    EXPECT_EQ(asked_.size(), 2u);
    EXPECT_EQ(form.choices.skipBarren, kNo);

    form.tick(7, answer(true));
    EXPECT_EQ(form.choices.nilIgnoreMated, kYes);
    form.untick(7);
    EXPECT_EQ(form.choices.nilIgnoreMated, 0);

    EXPECT_EQ(form.tick(14, answer(true)),
              "Please Select at least one Fertility Health Activity\rrecord to Compile related Attention List Information.");
    EXPECT_FALSE(form.choices.isTicked(14));
    EXPECT_EQ(form.tick(19, answer(true)), std::nullopt) << "no dispensary item is accepted";
    EXPECT_TRUE(form.choices.isTicked(19));

    form.tick(4, answer(false));
    EXPECT_EQ(form.vetDatesOk, kNo);
    EXPECT_TRUE(form.editEnabled);
    EXPECT_EQ(asked_.back().rfind("\tIs the Last VET Visit Dates Displayed correct for the\r", 0), 0u);
    form.tick(21, answer(true));
    EXPECT_TRUE(form.editEnabled) << "still needed for the fertility recheck";
    form.untick(21);
    form.untick(4);
    EXPECT_FALSE(form.editEnabled);
}

TEST_F(CompileFormTest, TheGroupButtonsTickTheirOptionsAndAskOnlyTheVetVisitQuestion)
{
    CompileForm form(ctx(), choices_.today);
    form.selectGroup(0, answer(false), {});
    for (int option = 1; option <= 11; ++option) EXPECT_TRUE(form.choices.isTicked(option)) << option;
    EXPECT_FALSE(form.choices.isTicked(12));
    ASSERT_EQ(asked_.size(), 1u);   // neither the barren/cull nor the not-in-lamb question
    EXPECT_EQ(asked_[0].substr(0, 8), "    Is t");
    EXPECT_EQ(form.choices.skipBarren, 0);
    EXPECT_EQ(form.choices.nilIgnoreMated, 0);
    EXPECT_TRUE(form.editEnabled);

    // An empty choice leaves the box ticked; with the edit button enabled the
    // post-partum question is not asked.
    std::vector<int> opened;
    form.selectGroup(2, answer(true), [&](int option) {
        opened.push_back(option);
        return option == 15 ? std::vector<std::uint32_t>{7} : std::vector<std::uint32_t>{};
    });
    EXPECT_EQ(opened, (std::vector<int>{14, 15, 16, 17, 18, 19}));
    EXPECT_TRUE(form.choices.isTicked(14));
    EXPECT_TRUE(form.choices.fertility.empty());
    EXPECT_EQ(form.choices.inoculation, (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(asked_.size(), 1u);

    form.selectGroup(5, answer(true), [](int) { return std::vector<std::uint32_t>{3}; });
    EXPECT_EQ(form.choices.blackMarks, (std::vector<std::uint16_t>{3}));

    form.clearOptions();
    for (int option = 1; option <= 29; ++option) EXPECT_FALSE(form.choices.isTicked(option)) << option;
    EXPECT_FALSE(form.editEnabled);
    EXPECT_EQ(form.vetDatesOk, kYes);
    EXPECT_EQ(form.choices.inoculation, (std::vector<std::uint32_t>{7}));   // the choices stay
}

TEST_F(CompileFormTest, CompileChecksTheWindowTheOptionsAndTheVetVisitDates)
{
    CompileForm form(ctx(), choices_.today);
    form.choices.start = choices_.start;
    form.choices.end = choices_.start.addDays(-1);
    CompileForm::Refusal refused;
    EXPECT_FALSE(form.compile(answer(true), &refused));
    EXPECT_EQ(refused.message, "The End Date must be after the Start Date");
    EXPECT_EQ(refused.focus, "end");
    form.choices.end = choices_.start;
    EXPECT_FALSE(form.compile(answer(true), &refused));
    EXPECT_EQ(refused.focus, "option1");

    EXPECT_EQ(form.lastVisitRefusal(choices_.today.addDays(1)), "The Last VET Visit Date cannot be a Date in the Future");
    EXPECT_EQ(form.lastVisitRefusal(choices_.start.addDays(1)),
              "The Last VET Visit Date must be a Date\rbefore the Attention Window Start Date");
    EXPECT_EQ(form.lastVisitRefusal(Date()), std::nullopt);
    EXPECT_EQ(form.lastVisitRefusal(choices_.start), std::nullopt);

    ASSERT_TRUE(form.enterFlock(1));
    form.tick(4, answer(false));
    form.vetVisits[0].lastVisit = choices_.start.addDays(-3);
    EXPECT_FALSE(form.compile(answer(false), &refused)) << "the dates were not updated";
    EXPECT_EQ(refused.focus, "edit");
    EXPECT_TRUE(storedLastVisit(1).isNull());
    EXPECT_EQ(asked_.back(), "Did you Update the Last VET Visit Date(s)?");

    EXPECT_TRUE(form.compile(answer(true)));
    EXPECT_EQ(storedLastVisit(1), choices_.start.addDays(-3));
    EXPECT_TRUE(storedLastVisit(2).isNull());
}

}  // namespace
}  // namespace vlk::test
