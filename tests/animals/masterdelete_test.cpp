// The delete of an animal's master record: the supervisor-only check, the
// questions, the references that refuse it, and the cascade over every table
// of the animal's records with its breeding-group nominations, in one write
// scope with the master record.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "animals/animalrecordsfixture.h"
#include "animals/masterdelete.h"
#include "common/animal/grouphistory.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/ADFAS01B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01B.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/GDERRLOG.h"
#include "runtime/accesscontrol.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

constexpr const char* kReferenceCheckQuestion =
    "The Program is about to perform Referential Integrity\rchecks to make certain that it is possible to "
    "delete\rthe Master Animal record... If it is possible, then\rthe program will ask you again to confirm the "
    "deletion\rbefore the Master Animal record will actually be deleted";
constexpr const char* kSemenStockQuestion =
    "There is Semen Stock record(s) for this Animal...\r\rAre you sure you want to delete the Sire "
    "record\rincluding the Semen Stock records?";
constexpr const char* kFinalDeleteQuestion = "Are you sure you want to delete the highlighted record?";
constexpr const char* kSupervisorOnlyText =
    "Only Users with Supervisor Status are\rallowed to Delete Master Animal records";

using animals::CascadeAction;
using animals::CascadeStep;

constexpr std::uint32_t kEwe = 5;
constexpr std::uint32_t kOther = 6;
constexpr std::uint32_t kRam = 7;

class MasterDeleteTest : public AnimalRecordsTest {
protected:
    void SetUp() override
    {
        AnimalRecordsTest::SetUp();
        addStored(kEwe, "EWE-5", "001");
        addStored(kOther, "EWE-6", "001");
        addStored(kRam, "RAM-7", "002");
        // Made before any test counts the transactions.
        users();
    }

    // A row for the animal in every table of the cascade and in each of the
    // tables that hang on it; what the delete must leave is counted per table.
    void fillFor(std::uint32_t animal)
    {
        for (const CascadeStep& step : animals::masterCascade()) fill(step, animal, animal);
    }
    void fill(const CascadeStep& step, std::int64_t value, std::uint32_t animal)
    {
        const FieldId lead{step.table->keys[static_cast<std::size_t>(step.key.index)].components[0].field};
        const std::int64_t number = addRow(*step.table, lead, value, step.number);
        if (step.action == CascadeAction::Clear) {
            cleared_[animal].push_back({step.table, lead});
        } else {
            ++owned_[animal][step.table];
        }
        for (const CascadeStep& c : step.children) fill(c, number, animal);
    }
    std::map<const TableDecl*, std::int64_t> counts()
    {
        std::map<const TableDecl*, std::int64_t> all;
        for (const auto& [animal, tables] : owned_)
            for (const auto& [table, n] : tables) all[table] = rowsIn(*table);
        return all;
    }
    void yes(int times)
    {
        for (int i = 0; i < times; ++i) port_.answer(Button::Yes);
    }

    struct Cleared {
        const TableDecl* table;
        FieldId field;
    };
    std::map<std::uint32_t, std::map<const TableDecl*, std::int64_t>> owned_;
    std::map<std::uint32_t, std::vector<Cleared>> cleared_;
};

// Every table of the animal named in the list of its records is in the cascade,
// and nothing else.
TEST_F(MasterDeleteTest, TheCascadeCoversEveryTableOfTheAnimal)
{
    std::set<std::string> visited;
    std::vector<const CascadeStep*> open;
    for (const CascadeStep& s : animals::masterCascade()) open.push_back(&s);
    while (!open.empty()) {
        const CascadeStep* s = open.back();
        open.pop_back();
        visited.insert(std::string(s->table->label));
        for (const CascadeStep& c : s->children) open.push_back(&c);
    }
    const std::set<std::string> expected{
        "ADATA01B", "ADATA01D", "ADATA01E", "ADATA01F", "ADATT01A", "ADCSS01A", "ADCSS01B", "ADCSS02A", "ADCSS03A",
        "ADFAS01B", "ADGEN01A", "ADGEN01B", "ADGEN01C", "ADGEN02A", "ADGEN02B", "ADGEN03A", "ADGEN03B", "ADGEN04A",
        "ADGEN04B", "ADGRW01A", "ADGRW01B", "ADGRW02A", "ADGRW03A", "ADGRW04A", "ADGRW05A", "ADGRW06A", "ADGRW08A",
        "ADGRW09A", "ADGRW10A", "ADGRW11A", "ADHIS01A", "ADHIS01B", "ADHIS01C", "ADHIS01D", "ADMED01A", "ADMED01B",
        "ADMED01C", "ADMED01D", "ADMED01E", "ADMED01F", "ADMED11A", "ADMED11B", "ADREP01A", "ADREP01B", "ADREP01C",
        "ADREP02A", "ADREP03A", "GUSER14B", "HDATA03D"};
    EXPECT_EQ(visited, expected);

    // Every child table the dictionary links to the master record by its
    // number is emptied by a step of its own, but the flushings, which refuse
    // the delete of their donor.
    for (const RelationDecl& r : dict::ADATA01A_decl.relations) {
        if (r.child == &dict::ADREP04A_decl) continue;
        bool covered = false;
        for (const CascadeStep& s : animals::masterCascade())
            covered = covered || (s.table == r.child && s.key.index == r.childKey);
        EXPECT_TRUE(covered) << r.child->label;
    }
}

// A ewe with a row in every table of her records, another ewe with the same,
// a ram's recommendation and a dam's lambing naming the ewe: one transaction
// removes hers, clears the references and deletes her master record; the
// other ewe keeps everything.
TEST_F(MasterDeleteTest, AnAnimalWithRecordsEverywhereIsDeletedInOneTransaction)
{
    fillFor(kEwe);
    fillFor(kOther);
    const auto before = counts();
    const std::int64_t recommendations = rowsIn(dict::ADREP03A_decl);
    const std::int64_t lambings = rowsIn(dict::ADREP01A_decl);
    // The reference question, the semen stock and the feed allowance
    // questions, the last question.
    yes(4);
    const std::uint64_t transactions = db().transactionSerial();
    EXPECT_EQ(animals::deleteMasterAnimal(ctx(), users(), kEwe), Response::Completed);
    EXPECT_EQ(db().transactionSerial(), transactions + 1);
    EXPECT_EQ(port_.unusedAnswers(), 0u);

    EXPECT_EQ(rowsWith(dict::ADATA01A_decl, dict::ADAMD::ANIMNUMB, kEwe), 0);
    EXPECT_EQ(rowsWith(dict::ADATA01A_decl, dict::ADAMD::ANIMNUMB, kOther), 1);
    for (const auto& [table, n] : counts()) EXPECT_EQ(n, before.at(table) - owned_[kEwe][table]) << table->label;
    // The references of other records are cleared, the records stay.
    for (const Cleared& c : cleared_[kEwe]) EXPECT_EQ(rowsWith(*c.table, c.field, kEwe), 0) << c.table->label;
    for (const Cleared& c : cleared_[kOther]) EXPECT_EQ(rowsWith(*c.table, c.field, kOther), 1) << c.table->label;
    EXPECT_EQ(rowsIn(dict::ADREP03A_decl), recommendations - owned_[kEwe][&dict::ADREP03A_decl]);
    EXPECT_EQ(rowsIn(dict::ADREP01A_decl), lambings - owned_[kEwe][&dict::ADREP01A_decl]);
    expectNothingShownInTransaction();
}

// The last delete, of the master record itself, fails: the cascade goes with
// it, the nominations and the group counts stay, and the failure is logged.
TEST_F(MasterDeleteTest, AFailedLastDeleteLeavesTheAnimalAndAllItsRecords)
{
    fillFor(kEwe);
    addBreedingGroup(7, 70);
    nominateEwe(70, kEwe, 1, 2);
    const auto before = counts();
    refuse("DELETE", "ADATA01A");
    yes(4);
    EXPECT_THROW(animals::deleteMasterAnimal(ctx(), users(), kEwe), ProcedureHalted);
    EXPECT_EQ(rowsWith(dict::ADATA01A_decl, dict::ADAMD::ANIMNUMB, kEwe), 1);
    EXPECT_EQ(counts(), before);
    for (const Cleared& c : cleared_[kEwe]) EXPECT_EQ(rowsWith(*c.table, c.field, kEwe), 1) << c.table->label;
    EXPECT_EQ(rowsWith(dict::HDATA04D_decl, dict::HDBGE::ANIMNUMB, kEwe), 1);
    EXPECT_EQ(subGroup(70).NOEWES, 1);
    EXPECT_EQ(breedingGroup(7).NOEWES, 1);
    EXPECT_EQ(rowsIn(dict::GDERRLOG_decl), 1);
    expectNothingShownInTransaction();
}

// A nominated ewe and ram leave their sub-groups: the nominations go, each
// group counts one ewe or sire fewer and the pregnancies are counted anew.
TEST_F(MasterDeleteTest, ANominatedAnimalsGroupsAreRecounted)
{
    addBreedingGroup(7, 70);
    addBreedingGroup(8, 80);
    nominateEwe(70, kEwe, 1, 2);
    nominateEwe(70, kOther, 1, 1);
    nominateEwe(80, kEwe, 0, 0);
    nominateSire(70, kRam);
    common::UpdBreedingGroupRecords(ctx(), 7);
    ASSERT_EQ(breedingGroup(7).NOPREG, 2);

    yes(2);
    EXPECT_EQ(animals::deleteMasterAnimal(ctx(), users(), kEwe), Response::Completed);
    EXPECT_EQ(rowsWith(dict::HDATA04D_decl, dict::HDBGE::ANIMNUMB, kEwe), 0);
    EXPECT_EQ(subGroup(70).NOEWES, 1);
    EXPECT_EQ(subGroup(80).NOEWES, 0);
    EXPECT_EQ(breedingGroup(7).NOEWES, 1);
    EXPECT_EQ(breedingGroup(8).NOEWES, 0);
    EXPECT_EQ(subGroup(70).NOPREG, 1);
    EXPECT_EQ(subGroup(70).NOPREX, 1);
    EXPECT_EQ(breedingGroup(7).NOPREG, 1);
    EXPECT_EQ(breedingGroup(7).NOPREX, 1);

    yes(2);
    EXPECT_EQ(animals::deleteMasterAnimal(ctx(), users(), kRam), Response::Completed);
    EXPECT_EQ(rowsIn(dict::HDATA04C_decl), 0);
    EXPECT_EQ(subGroup(70).NOSIRES, 0);
    EXPECT_EQ(breedingGroup(7).NOSIRES, 0);
    expectNothingShownInTransaction();
}

// Every way the delete is refused writes nothing: a user below the
// supervisor's level or nobody logged in (told, asked nothing), a No to any
// question, and the references of another animal's records to a ewe or a ram.
TEST_F(MasterDeleteTest, ARefusedDeleteWritesNothing)
{
    using Arrange = std::function<void(MasterDeleteTest&, std::uint32_t)>;
    struct Case {
        const char* name;
        bool female;
        const char* login;   // null: nobody logged in
        std::vector<unsigned> answers;
        std::string lastText;
        Arrange arrange;
    };
    const auto no = Button::No;
    const auto y = Button::Yes;
    const std::string referenced("The animal record is refereced by a Progeny,\rLambing, Mating and/or Ovum Donar "
                                 "record(s)...\r\rIt cannot be deleted while these references exists !");
    const std::vector<Case> cases{
        {"below level 3", true, "CLERK", {}, kSupervisorOnlyText, {}},
        {"nobody logged in", true, nullptr, {}, kSupervisorOnlyText, {}},
        {"no to the first question", true, "BOSS", {no}, kReferenceCheckQuestion, {}},
        {"no to the last question", true, "BOSS", {y, no}, kFinalDeleteQuestion, {}},
        {"a lamb of hers", true, "BOSS", {y}, referenced,
         [](MasterDeleteTest& t, std::uint32_t a) { t.addRow(dict::ADATA01B_decl, dict::ADPED::GDAMNUMB, a); }},
        {"a lamb she carried", true, "BOSS", {y}, referenced,
         [](MasterDeleteTest& t, std::uint32_t a) { t.addRow(dict::ADATA01B_decl, dict::ADPED::SDAMNUMB, a); }},
        {"an embryo of hers in another ewe", true, "BOSS", {y}, referenced,
         [](MasterDeleteTest& t, std::uint32_t a) { t.addRow(dict::ADREP02A_decl, dict::ADOES::GDAMNUMB, a); }},
        {"an ovum donor", true, "BOSS", {y}, referenced,
         [](MasterDeleteTest& t, std::uint32_t a) { t.addRow(dict::ADREP04A_decl, dict::ADFLH::BDAMNUMB, a); }},
        {"a sire of a lamb", false, "BOSS", {y}, referenced,
         [](MasterDeleteTest& t, std::uint32_t a) { t.addRow(dict::ADATA01B_decl, dict::ADPED::SIRENUMB, a); }},
        {"a sire of a flushing", false, "BOSS", {y}, referenced,
         [](MasterDeleteTest& t, std::uint32_t a) { t.addRow(dict::ADREP04A_decl, dict::ADFLH::SIRENUMB3, a); }},
        {"no to the semen stock", false, "BOSS", {y, no}, kSemenStockQuestion,
         [](MasterDeleteTest& t, std::uint32_t a) {
             t.addRow(dict::ADCSS01A_decl, dict::ADSSH::ANIMNUMB, a);
             t.addRow(dict::ADFAS01B_decl, dict::ADFAD::ANIMNUMB, a);
         }},
        {"no to the feed allowance", true, "BOSS", {y, no},
         "There is Feed Allowace Record(s) for this Animal...\r\rAre you sure you want to delete the Animal "
         "record\rincluding the Feed Allowance records?",
         [](MasterDeleteTest& t, std::uint32_t a) { t.addRow(dict::ADFAS01B_decl, dict::ADFAD::ANIMNUMB, a); }},
    };
    std::uint32_t animal = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++animal;
        addStored(animal, "A-" + std::to_string(animal), c.female ? "001" : "002");
        port_.clear();
        if (c.arrange) c.arrange(*this, animal);
        for (unsigned a : c.answers) port_.answer(a);
        if (c.login == nullptr)
            users().logOut();
        else
            ASSERT_EQ(users().logIn(c.login, std::string_view(c.login) == "BOSS" ? OwnerPassword : ClerkPassword),
                      AccessResult::Ok);
        EXPECT_EQ(animals::deleteMasterAnimal(ctx(), users(), animal), Response::Cancelled);
        EXPECT_EQ(port_.unusedAnswers(), 0u);
        EXPECT_EQ(port_.lastMessage().text, c.lastText);
        EXPECT_EQ(rowsWith(dict::ADATA01A_decl, dict::ADAMD::ANIMNUMB, animal), 1);
        if (c.answers.empty()) {
            EXPECT_EQ(port_.messages().size(), 1u);
        }
    }
}

// Her own lambings (she is the genetic dam of each) refuse nothing; they go
// with her, their lambs' notification rows first.
TEST_F(MasterDeleteTest, AEwesOwnLambingsGoWithHer)
{
    addLamb(900, kEwe, Date::fromYmd(2023, 8, 1), 1, "L-1");
    auto l = ctx().access<dict::ADREP01A>();
    l->clear();
    l.rec().BNOTNUMB = 900;
    ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
    l.rec().GDAMNUMB = kEwe;
    ASSERT_EQ(l->update(), 0);
    addRow(dict::ADREP01B_decl, dict::ADMPL::BNOTNUMB, 900);
    yes(2);
    EXPECT_EQ(animals::deleteMasterAnimal(ctx(), users(), kEwe), Response::Completed);
    EXPECT_EQ(rowsIn(dict::ADREP01A_decl), 0);
    EXPECT_EQ(rowsIn(dict::ADREP01B_decl), 0);
}

// A lamb deleted no longer counts among its sire's and dam's progeny.
TEST_F(MasterDeleteTest, ALambsParentsNoLongerCountIt)
{
    addStored(900, "LAMB-9", "001");
    addPedigree(900, kRam, kEwe);
    for (const std::uint32_t parent : {kRam, kEwe})
        changeAnimal(ctx(), parent, [](dict::ADAMD::Record& r) { r.NUMBPROG = 1; });
    yes(2);
    ASSERT_EQ(animals::deleteMasterAnimal(ctx(), users(), 900), Response::Completed);
    EXPECT_EQ(storedAnimal(ctx(), kRam).NUMBPROG, 0);
    EXPECT_EQ(storedAnimal(ctx(), kEwe).NUMBPROG, 0);
}

// A ram nominated as the next sire in other ewes' heats: the heats stay and
// no longer name him, so the next animal given his number is nobody's
// nominated sire; his recommendation goes with him unless a service sire
// took it over.
TEST_F(MasterDeleteTest, ARamNominatedInAnotherEwesHeatIsClearedFromIt)
{
    addStored(8, "RAM-8", "002");
    const auto heat = [this](std::uint32_t oes, std::uint32_t serviceSire) {
        auto h = ctx().access<dict::ADREP02A>();
        h->clear();
        h.rec().OESNUMB = oes;
        h.rec().ANIMNUMB = kEwe;
        h.rec().OESDATE = Date::fromYmd(2024, 3, static_cast<int>(oes));
        h.rec().NSSIRENUMB = kRam;
        h.rec().NRECOCODE = 77;
        h.rec().SIRENUMB = serviceSire;
        ASSERT_EQ(h->insert(), 0);
    };
    heat(1, 0);
    heat(2, 8);   // served by another ram
    yes(2);
    ASSERT_EQ(animals::deleteMasterAnimal(ctx(), users(), kRam), Response::Completed);
    EXPECT_EQ(rowsWith(dict::ADREP02A_decl, dict::ADOES::ANIMNUMB, kEwe), 2);
    EXPECT_EQ(rowsWith(dict::ADREP02A_decl, dict::ADOES::NSSIRENUMB, kRam), 0);
    const std::string sql = onStore(ctx(), "SELECT OESNUMB, NRECOCODE FROM ADREP02A ORDER BY OESNUMB");
    const auto rows = db().query(sql, {});
    ASSERT_TRUE(rows && rows->size() == 2);
    EXPECT_EQ(std::get<std::int64_t>((*rows)[0][1]), 0);
    EXPECT_EQ(std::get<std::int64_t>((*rows)[1][1]), 77);
}

// A ram with semen stock and purchases is asked about the stock alone; Yes
// takes both.
TEST_F(MasterDeleteTest, ARamsSemenStockQuestionCoversThePurchases)
{
    addRow(dict::ADCSS01A_decl, dict::ADSSH::ANIMNUMB, kRam);
    addRow(dict::ADCSS03A_decl, dict::ADSPU::ANIMNUMB, kRam);
    yes(3);
    EXPECT_EQ(animals::deleteMasterAnimal(ctx(), users(), kRam), Response::Completed);
    std::vector<std::string> questions;
    for (const auto& m : port_.messages()) questions.push_back(m.text);
    EXPECT_EQ(questions,
              (std::vector<std::string>{kReferenceCheckQuestion, kSemenStockQuestion, kFinalDeleteQuestion}));
    EXPECT_EQ(rowsIn(dict::ADCSS01A_decl), 0);
    EXPECT_EQ(rowsIn(dict::ADCSS03A_decl), 0);
}

}  // namespace
}  // namespace vlk::test
