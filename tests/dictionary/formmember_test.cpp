// The form kit's logic without windows, on a real data set with the system
// codes as the member: numbering, table checks, a change another user made
// meanwhile, the delete path and the rights.
#include "runtime/formmember.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/flockfixture.h"
#include "dictionary/generated/tables.h"
#include "runtime/accesscontrol.h"
#include "runtime/answeredbefore.h"
#include "runtime/database.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "support/newdataset.h"
#include "support/otherstation.h"
#include "support/ownerandclerk.h"
#include "support/refusedread.h"
#include "support/refusedwrite.h"
#include "support/savebetween.h"
#include "support/storesql.h"
#include "support/systemcodemember.h"
#include "support/transactionguard.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kConfirmDeleteCaption = "Confirm Delete...";
const std::string kNoRightText = "Access Restricted!\r\rYou have no right to do this.";
const std::string kShortDeleteQuestion = "Are you sure you want to delete the highlighted record?";
const std::string kWindowRefusedText = "AccessRestricted\r\rYou have no right to use this window.";

using namespace vlk::dict;

class FormMemberTest : public FlockUsersTest {
protected:
    // Puts a new code into the member's buffer of `c`.
    static void type(DataContext& c, const std::string& category, const std::string& code, const std::string& breed = "000")
    {
        auto t = c.access<GDATA02A>();
        t->clear();
        t.rec().CATEGORY = category;
        t.rec().BRDCODE = breed;
        t.rec().SYSCODE = code;
        t.rec().SCDESCRIP = "Typed " + code;
    }
    std::int64_t rowidOf(const std::string& category, const std::string& code)
    {
        return systemCodeRowid(ctx(), category, code);
    }
    void addDataSets(int count)
    {
        auto s = ctx().access<GDATA00A>();
        for (int i = 0; i < count; ++i) {
            s->clear();
            s.rec().DSNAME = "Set " + std::to_string(i);
            s.rec().DSDIRECTORY = "/x/" + std::to_string(i);
            ASSERT_EQ(s->insert(), 0);
        }
    }
    WindowRights open() { return WindowRights(access_.get(), member_.rights); }

    FormMember member_ = systemCodeMember();
};

TEST_F(FormMemberTest, NumbersStartAtOneAndFollowTheHighestNotTheGaps)
{
    ASSERT_EQ(ctx().access<GDATA02A>()->removeAll(), 0);
    const WindowRights rights = open();
    for (const char* code : {"A", "B", "C"}) {
        type(ctx(), "GENC", code);
        ASSERT_EQ(insertRecord(ctx(), member_, rights), 0) << code;
    }
    EXPECT_EQ(ctx().access<GDATA02A>().rec().SCNUMBER, 3);
    // The first is gone: the next is still the highest + 1.
    auto t = ctx().access<GDATA02A>();
    ASSERT_EQ(t->fetchRowid(rowidOf("GENC", "A")), 0);
    ASSERT_EQ(t->remove(), 0);
    type(ctx(), "GENC", "D");
    ASSERT_EQ(insertRecord(ctx(), member_, rights), 0);
    EXPECT_EQ(t.rec().SCNUMBER, 4);
}

// Two users insert at once, each on a connection of their own: every insert
// succeeds, and no number is given twice.
TEST_F(FormMemberTest, TwoConnectionsInsertingAtOnceGetDifferentNumbers)
{
    constexpr int kEach = 15;
    std::vector<std::thread> users;
    std::vector<int> failures(2, 0);
    for (int u = 0; u < 2; ++u) {
        users.emplace_back([&, u] {
            std::string error;
            auto conn = openDataSetAgain(db().paths(), &error);
            if (!conn) {
                failures[static_cast<std::size_t>(u)] = kEach;
                return;
            }
            ScriptedUserPort port;
            ErrorManager errors(port);
            DataContext c(*conn, errors);
            const WindowRights everyone(nullptr, {});
            for (int i = 0; i < kEach; ++i) {
                type(c, "GENC", std::string(1, static_cast<char>('a' + u)) + std::to_string(i));
                if (insertRecord(c, member_, everyone) != 0) ++failures[static_cast<std::size_t>(u)];
            }
        });
    }
    for (auto& t : users) t.join();
    EXPECT_EQ(failures, (std::vector<int>{0, 0}));

    std::set<std::uint16_t> numbers;
    auto t = ctx().access<GDATA02A>();
    t->setOrder(GDSCD::SCNUMBERK);
    while (t->next() == 0) EXPECT_TRUE(numbers.insert(t.rec().SCNUMBER).second) << t.rec().SCNUMBER;
    EXPECT_EQ(static_cast<int>(t->recordCount()), static_cast<int>(numbers.size()));
}

// The table's own checks refuse a record as typed, and the form keeps it.
TEST_F(FormMemberTest, TableChecksAndDuplicateKeysRefuseWithTheirMessages)
{
    const WindowRights rights = open();
    struct Case {
        std::string breed, code;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {"ZZZ", "NEW", "Field contents error"},        // the breed must exist (message 18)
        {"000", "001", "Duplicate Key Error"},    // category, breed and code are unique (message 15)
    };
    for (const Case& c : cases) {
        type(ctx(), "GENC", c.code, c.breed);
        const auto before = port_.messages().size();
        EXPECT_NE(insertRecord(ctx(), member_, rights), 0) << c.code;
        ASSERT_EQ(port_.messages().size(), before + 1) << c.code;
        EXPECT_EQ(port_.lastMessage().caption, c.caption);
        EXPECT_EQ(port_.lastMessage().openTransactions, 0);
        auto t = ctx().access<GDATA02A>();
        EXPECT_EQ(t.rec().SCNUMBER, 0) << "the number is taken only for a record that is stored";
        EXPECT_EQ(clip(t.rec().BRDCODE), c.breed);
    }
}

TEST_F(FormMemberTest, AChangeAnotherUserSavedMeanwhileIsRefusedAndShown)
{
    OtherStation station(db().paths());
    ASSERT_TRUE(station) << station.error();
    DataContext& other = station.ctx();

    const std::int64_t rowid = rowidOf("GENC", "001");
    auto mine = ctx().access<GDATA02A>();
    ASSERT_EQ(mine->fetchRowid(rowid), 0);
    GDSCD::Record asRead = mine.rec();

    auto theirs = other.access<GDATA02A>();
    ASSERT_EQ(theirs->fetchRowid(rowid), 0);
    theirs.rec().SCDESCRIP = "Theirs";
    ASSERT_EQ(theirs->update(), 0);

    mine.rec().SCDESCRIP = "Mine";
    EXPECT_EQ(changeRecord(ctx(), member_, open(), &asRead), ErrorCode::ChangedByOther);
    EXPECT_EQ(port_.lastMessage().caption, "Record Changed");
    EXPECT_EQ(clip(asRead.SCDESCRIP), "Theirs");

    // Over what is stored now, the change goes through.
    mine.rec() = asRead;
    mine.rec().SCDESCRIP = "Mine";
    EXPECT_EQ(changeRecord(ctx(), member_, open(), &asRead), 0);
    ASSERT_EQ(theirs->fetchRowid(rowid), 0);
    EXPECT_EQ(clip(theirs.rec().SCDESCRIP), "Mine");
}

// A member's own change is no way past the compare: the kit finds the row
// as stored changed inside the very scope the change would write in (the
// other station's save landing just before it), refuses it with message 42
// and never runs the change; over the row as stored the change runs.
TEST_F(FormMemberTest, AMembersOwnChangeRunsOnlyOverTheRowAsRead)
{
    OtherStation station(db().paths());
    ASSERT_TRUE(station) << station.error();
    DataContext& other = station.ctx();
    int changes = 0;
    // As a member writes that trusts the kit to have compared.
    member_.change = [&changes](DataContext& c, void*, void*) {
        ++changes;
        return c.manager(GDATA02A::decl()).update();
    };
    const std::int64_t rowid = rowidOf("GENC", "001");
    auto mine = ctx().access<GDATA02A>();
    ASSERT_EQ(mine->fetchRowid(rowid), 0);
    GDSCD::Record asRead = mine.rec();
    mine.rec().SCDESCRIP = "Mine";
    auto theirs = other.access<GDATA02A>();
    {
        SaveBetween between(ctx(), [&] {
            ASSERT_EQ(theirs->fetchRowid(rowid), 0);
            theirs.rec().SCDESCRIP = "Theirs";
            ASSERT_EQ(theirs->update(), 0);
        });
        EXPECT_EQ(changeRecord(ctx(), member_, open(), &asRead), ErrorCode::ChangedByOther);
        EXPECT_TRUE(between.ran());
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(port_.lastMessage().caption, "Record Changed");
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
    EXPECT_EQ(clip(asRead.SCDESCRIP), "Theirs");
    ASSERT_EQ(theirs->fetchRowid(rowid), 0);
    EXPECT_EQ(clip(theirs.rec().SCDESCRIP), "Theirs");

    mine.rec() = asRead;
    mine.rec().SCDESCRIP = "Mine";
    EXPECT_EQ(changeRecord(ctx(), member_, open(), &asRead), 0);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(theirs->fetchRowid(rowid), 0);
    EXPECT_EQ(clip(theirs.rec().SCDESCRIP), "Mine");
    EXPECT_EQ(clip(asRead.SCDESCRIP), "Mine");
}

// The record check reads the records as stored inside the write scope: a
// code the other station saved between this station's OK and its scope is
// met there, for an insert and a change alike. What the save asks is asked
// once, before the scope.
TEST_F(FormMemberTest, TheRecordCheckMeetsWhatAnotherStationSavedJustBeforeTheScope)
{
    OtherStation station(db().paths());
    ASSERT_TRUE(station) << station.error();
    DataContext& other = station.ctx();
    const std::string taken = "A description may be one code's only";
    member_.recordCheck = [&taken](DataContext& c, void* record) -> std::optional<RecordRefusal> {
        const auto& r = *static_cast<const GDSCD::Record*>(record);
        auto codes = c.access<GDSCDE99>();
        codes->clear();
        codes->setOrder(KeyId{0});
        while (codes->next() == 0)
            if (codes.rec().SCNUMBER != r.SCNUMBER && clip(codes.rec().SCDESCRIP) == clip(r.SCDESCRIP))
                return RecordRefusal{GDSCD::SCDESCRIP, taken};
        return std::nullopt;
    };
    int asked = 0;
    member_.ask = [&asked](DataContext& c, void*, const void*) {
        ++asked;
        return c.errors().port().message("Save it?", "Question", Icon::Question, Button::Yes | Button::No) ==
               Button::Yes;
    };
    // The other station saves code X described as this station's record is.
    const auto theirsTakes = [&](const std::string& code, const std::string& description) {
        type(other, "GENC", code);
        other.access<GDATA02A>().rec().SCDESCRIP = description;
        const FormMember plain = systemCodeMember();
        ASSERT_EQ(insertRecord(other, plain, WindowRights(nullptr, plain.rights)), 0);
    };
    for (const bool inserting : {true, false}) {
        SCOPED_TRACE(inserting ? "insert" : "change");
        asked = 0;
        port_.clear();
        port_.answer(Button::Yes);
        RecordPtr asRead = makeRecord(GDATA02A::decl());
        auto t = ctx().access<GDATA02A>();
        if (inserting) {
            type(ctx(), "GENC", "Y");
        } else {
            ASSERT_EQ(t->fetchRowid(rowidOf("GENC", "001")), 0);
            GDATA02A::decl().copyRecord(asRead.get(), t->record());
        }
        const std::string description = inserting ? "Typed Y" : "Changed 001";
        t.rec().SCDESCRIP = description;
        int rc = 0;
        {
            SaveBetween between(ctx(), [&] { theirsTakes(inserting ? "XI" : "XC", description); });
            rc = inserting ? insertRecord(ctx(), member_, open()) : changeRecord(ctx(), member_, open(), asRead.get());
            EXPECT_TRUE(between.ran());
        }
        EXPECT_EQ(rc, ErrorCode::Cancelled);
        // Asked of the user once; run again inside the scope with that answer.
        EXPECT_EQ(asked, 2);
        ASSERT_EQ(port_.messages().size(), 2u);
        EXPECT_EQ(port_.messages()[0].text, "Save it?");
        EXPECT_EQ(port_.messages()[0].openTransactions, 0);
        EXPECT_EQ(port_.lastMessage().text, taken);
        if (inserting) {
            EXPECT_EQ(rowidOf("GENC", "Y"), 0);
        }
        ASSERT_EQ(t->fetchRowid(rowidOf("GENC", "001")), 0);
        EXPECT_NE(clip(t.rec().SCDESCRIP), "Changed 001");
    }
}

// The first search that finds a row speaks; nothing is asked or deleted.
TEST_F(FormMemberTest, AReferencedRecordIsRefusedWithTheSearchsMessage)
{
    const std::uint16_t female = codeNumber("GENC", "001");
    addAnimal(7, "ZA7");
    auto progeny = ctx().access<ADREP01A>();
    progeny->clear();
    progeny.rec().ANIMNUMB = 7;
    progeny.rec().STRUCTIDNO = "F";
    progeny.rec().GENDER = female;   // the master animal is male
    ASSERT_EQ(progeny->insert(), 0) << port_.lastMessage().text;
    const auto before = port_.messages().size();

    const std::int64_t rowid = rowidOf("GENC", "001");
    EXPECT_EQ(deleteRecord(ctx(), member_, open(), rowid), Response::Cancelled);
    ASSERT_EQ(port_.messages().size(), before + 1);
    EXPECT_EQ(port_.lastMessage().text,
              "The Gender Code is Referenced in the Progeny Record table...\r"
              "The record cannot be deleted while this reference exist.");
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    EXPECT_NE(rowidOf("GENC", "001"), 0);
    // A code nobody uses is free.
    auto t = ctx().access<GDATA02A>();
    ASSERT_EQ(t->fetchRowid(rowidOf("GENC", "003")), 0);
    EXPECT_EQ(checkReferences(ctx(), *member_.table, member_.searchesFor(t->record()), t->record()), ReferenceResult::Free);
}

// A member's own delete runs in the kit's delete scope, after the
// question, with the record as stored: what it writes besides the delete
// commits with it, and a delete of its own that fails takes those writes
// back with it.
TEST_F(FormMemberTest, AMembersOwnDeleteWritesInTheDeletesScope)
{
    const std::int64_t other = rowidOf("GENC", "002");
    const auto describeOther = [&](DataContext& c, const std::string& text) {
        auto t = c.access<GDSCDE99>();
        ASSERT_EQ(t->fetchRowid(other), 0);
        t.rec().SCDESCRIP = text;
        ASSERT_EQ(t->tryUpdate(), 0);
    };
    const auto otherDescription = [&] {
        auto t = ctx().access<GDSCDE99>();
        EXPECT_EQ(t->fetchRowid(other), 0);
        return std::string(clip(t.rec().SCDESCRIP));
    };
    const std::string before = otherDescription();
    const std::int64_t rowid = rowidOf("GENC", "003");
    ASSERT_NE(rowid, 0);
    FormMember own = member_;
    int result = ErrorCode::Restricted;
    std::string seen;
    own.remove = [&](DataContext& c, const void* record) {
        EXPECT_GT(c.db().transactionDepth(), 0);
        seen = std::string(clip(static_cast<const GDSCD::Record*>(record)->SYSCODE));
        describeOther(c, "Written by the delete");
        return result != 0 ? result : c.relation(GDATA02A::decl()).remove();
    };
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), own, open(), rowid), Response::Cancelled);
    EXPECT_EQ(seen, "003");
    EXPECT_EQ(otherDescription(), before);
    EXPECT_EQ(rowidOf("GENC", "003"), rowid);

    result = 0;
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), own, open(), rowid), Response::Completed);
    EXPECT_EQ(otherDescription(), "Written by the delete");
    EXPECT_EQ(rowidOf("GENC", "003"), 0);
}

// A search that cannot read its table (along its key, or by a field no key
// leads with) cannot tell the code free: the delete is refused with the
// read's failure, nothing is asked, and the code stays.
TEST_F(FormMemberTest, AReferenceSearchThatCannotReadRefusesTheDelete)
{
    FormMember byValue = member_;
    byValue.references = {{&ADREP01A::decl(), ADREP::ANIMNUMBCALFDATEK, GDSCD::SCNUMBER,
                           "The Gender Code is Referenced in the Progeny Record table", {}, ADREP::GENDER}};
    const std::pair<const char*, const FormMember*> cases[] = {{"along the key", &member_}, {"by value", &byValue}};
    const std::int64_t rowid = rowidOf("GENC", "003");
    ASSERT_NE(rowid, 0);
    for (const auto& [name, member] : cases) {
        SCOPED_TRACE(name);
        RefusedRead refused(ctx(), ADREP01A::decl());
        ASSERT_TRUE(refused.made());
        const auto before = port_.messages().size();
        // Were it taken for free, the delete would be asked and done.
        port_.answer(Button::Yes);
        EXPECT_EQ(deleteRecord(ctx(), *member, open(), rowid), Response::Cancelled);
        ASSERT_EQ(port_.messages().size(), before + 1);
        EXPECT_EQ(port_.lastMessage().caption, "Data Access Error");
        EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
        EXPECT_TRUE(port_.lastMessage().text.starts_with("Error: (a read failed: ")) << port_.lastMessage().text;
        EXPECT_TRUE(port_.lastMessage().text.ends_with(") accessing ADREP01A.")) << port_.lastMessage().text;
        EXPECT_GT(port_.lastMessage().text.size(), std::string("Error: () accessing ADREP01A.").size());
        refused.lift();
        EXPECT_EQ(rowidOf("GENC", "003"), rowid);
        port_.clear();
    }
    // Readable again, the same code is free and goes.
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), byValue, open(), rowid), Response::Completed);
    EXPECT_EQ(rowidOf("GENC", "003"), 0);
}

// An animal of that gender the other station stores between the question
// and the delete's scope is found there, as stored: the delete is refused
// with the search's warning, told once the scope has ended, and the code stays.
TEST_F(FormMemberTest, TheDeleteSearchesAgainInsideItsScope)
{
    OtherStation station(db().paths());
    ASSERT_TRUE(station) << station.error();
    const std::int64_t rowid = rowidOf("GENC", "003");
    ASSERT_NE(rowid, 0);
    port_.answer(Button::Yes);
    {
        SaveBetween between(ctx(), [&] {
            auto a = station.ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 8;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "ZA8";
            a.rec().STRUCTIDNO = "F";
            a.rec().BRDCODE = "DOR";
            a.rec().GENDER = codeNumber("GENC", "003");
            a.rec().INHRDSTATUS = codeNumber("CANC", "001");
            ASSERT_EQ(a->insert(), 0);
        });
        EXPECT_EQ(deleteRecord(ctx(), member_, open(), rowid), Response::Cancelled);
        EXPECT_TRUE(between.ran());
    }
    ASSERT_EQ(port_.messages().size(), 2u);
    EXPECT_EQ(port_.messages()[0].caption, kConfirmDeleteCaption);
    EXPECT_EQ(port_.lastMessage().text,
              "The Gender Code is Referenced in the Master Animal table...\r"
              "The record cannot be deleted while this reference exist.");
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
    EXPECT_EQ(rowidOf("GENC", "003"), rowid);
}

// What the save asks runs again inside its scope, each question answered as
// the user answered it: a question asked as before goes on unshown, and one
// the records as stored now put otherwise (the other station's save landing
// just before the scope) refuses the write, told after the scope with the
// question; OK again asks it.
// The port that stands in for the user's while a save's checks run: a
// question raised through it inside a transaction, no replay running, is
// counted once as the fault it is; a notice the checks gave before the scope
// is not told again when they give it once more inside it, a new one is.
TEST_F(FormMemberTest, TheChecksPortCountsAQuestionOnceAndTellsANoticeOnce)
{
    AnsweredBefore asked(ctx().errors());
    UserPort& port = ctx().errors().port();
    port.message("Dead on edit", "Warning", Icon::Exclamation, Button::Ok);
    const std::uint64_t shown = shownInsideTransaction();
    transactionOpened();
    port_.answer(Button::Yes);
    EXPECT_EQ(port.message("Save?", "Question", Icon::Question, Button::Yes | Button::No), Button::Yes);
    EXPECT_EQ(shownInsideTransaction() - shown, 1u);
    asked.replay();
    port.message("Dead on edit", "Warning", Icon::Exclamation, Button::Ok);
    port.message("Refused", "Warning", Icon::Exclamation, Button::Ok);
    EXPECT_EQ(asked.toldInReplay(), 1u);
    transactionsClosed();
    forgiveMessagesInTransaction();
    ASSERT_EQ(port_.messages().size(), 3u);
    EXPECT_EQ(port_.messages()[0].text, "Dead on edit");
    EXPECT_EQ(port_.messages()[1].text, "Save?");
    EXPECT_EQ(port_.messages()[2].text, "Refused");
    EXPECT_EQ(port_.told(), 3u);
}

TEST_F(FormMemberTest, TheSavesQuestionsAreAnsweredAgainInsideItsScope)
{
    OtherStation station(db().paths());
    ASSERT_TRUE(station) << station.error();
    const std::int64_t male = rowidOf("GENC", "002");
    const auto describeMale = [&](const std::string& description) {
        auto t = station.ctx().access<GDATA02A>();
        ASSERT_EQ(t->fetchRowid(male), 0);
        t.rec().SCDESCRIP = description;
        ASSERT_EQ(t->update(), 0);
    };
    describeMale("Ram");
    int runs = 0;
    // A question about another record, read as stored each time.
    member_.ask = [&](DataContext& c, void*, const void*) {
        ++runs;
        auto t = c.access<GDSCDE99>();
        t->clear();
        t.rec().CATEGORY = "GENC";
        t.rec().BRDCODE = "000";
        t.rec().SYSCODE = "002";
        EXPECT_EQ(t->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK), 0);
        return c.errors().port().message("Beside " + std::string(clip(t.rec().SCDESCRIP)) + "?", "Question",
                                         Icon::Question, Button::Yes | Button::No) == Button::Yes;
    };
    struct Case {
        const char* name;
        const char* theirs;   // what the other station describes the male code as meanwhile
        int rc;
    };
    const Case cases[] = {{"asked as before", "Ram", 0}, {"asked otherwise", "Tup", ErrorCode::Cancelled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port_.clear();
        runs = 0;
        port_.answer(Button::Yes);
        type(ctx(), "GENC", c.rc == 0 ? "Q1" : "Q2");
        int rc = -1;
        {
            SaveBetween between(ctx(), [&] { describeMale(c.theirs); });
            rc = insertRecord(ctx(), member_, open());
            EXPECT_TRUE(between.ran());
        }
        EXPECT_EQ(rc, c.rc);
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(rowidOf("GENC", c.rc == 0 ? "Q1" : "Q2") != 0, c.rc == 0);
        EXPECT_EQ(port_.messages()[0].text, "Beside Ram?");
        for (const auto& m : port_.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
        if (c.rc == 0) {
            EXPECT_EQ(port_.messages().size(), 1u);
            continue;
        }
        ASSERT_EQ(port_.messages().size(), 2u);
        EXPECT_EQ(port_.lastMessage().caption, "Record Changed");
        EXPECT_EQ(port_.lastMessage().text, std::string(AskedAnewText) + "\r\rBeside Tup?");
        // OK again: the question as it stands now, and the write.
        port_.answer(Button::Yes);
        EXPECT_EQ(insertRecord(ctx(), member_, open()), 0);
        EXPECT_EQ(port_.lastMessage().text, "Beside Tup?");
        EXPECT_NE(rowidOf("GENC", "Q2"), 0);
    }
}

TEST_F(FormMemberTest, TheDeleteQuestionFollowsTheNumberOfDataSetsAndNoKeepsTheRecord)
{
    struct Case {
        int dataSets;
        unsigned answer;
        std::string question;
        bool deleted;
    };
    const std::vector<Case> cases = {
        {1, Button::No, kShortDeleteQuestion, false},
        {0, Button::Yes, SeveralDataSetsQuestion, true},   // one more: two data sets
    };
    for (const Case& c : cases) {
        addDataSets(c.dataSets);
        const std::int64_t rowid = rowidOf("GENC", "002");
        ASSERT_NE(rowid, 0);
        port_.answer(c.answer);
        EXPECT_EQ(deleteRecord(ctx(), member_, open(), rowid), c.deleted ? Response::Completed : Response::Cancelled);
        const auto asked = port_.lastMessage();
        EXPECT_EQ(asked.text, c.question);
        EXPECT_EQ(asked.caption, "Confirm Delete...");
        EXPECT_EQ(asked.defaultButton, Button::No);
        EXPECT_EQ(asked.openTransactions, 0);
        EXPECT_EQ(rowidOf("GENC", "002") == 0, c.deleted);
        addDataSets(1);
    }
}

TEST_F(FormMemberTest, RightsAreCheckedByTheOperationsThemselves)
{
    member_.rights = {"BrwSystemCodes", paddedControlList({"Access", "InsertBtn", "EditBtn", "DeleteBtn", "OkButton"})};
    EXPECT_EQ(member_.rights.controlList.size(), 39u + 250u);   // 251 entries
    ASSERT_EQ(access_->setRights("BrwSystemCodes", "CLERK", "11101"), AccessResult::Ok);
    EXPECT_TRUE(open().maySetUp());
    ASSERT_EQ(access_->logIn("CLERK", ClerkPassword), AccessResult::Ok);

    const WindowRights rights = open();
    EXPECT_TRUE(rights.mayOpen());
    EXPECT_TRUE(rights.allowed(InsertEntry));
    EXPECT_FALSE(rights.allowed(DeleteEntry));
    EXPECT_FALSE(rights.maySetUp());
    EXPECT_EQ(deleteRecord(ctx(), member_, rights, rowidOf("GENC", "002")), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, kNoRightText);
    EXPECT_NE(rowidOf("GENC", "002"), 0);

    // Without the OK right nothing is written, whatever the other rights say.
    ASSERT_EQ(access_->logIn("BOSS", OwnerPassword), AccessResult::Ok);
    ASSERT_EQ(access_->setRights("BrwSystemCodes", "CLERK", "11110"), AccessResult::Ok);
    ASSERT_EQ(access_->logIn("CLERK", ClerkPassword), AccessResult::Ok);
    type(ctx(), "GENC", "NEW");
    EXPECT_EQ(insertRecord(ctx(), member_, open()), ErrorCode::Cancelled);
    EXPECT_EQ(rowidOf("GENC", "NEW"), 0);

    // Rights an administrator changes meanwhile apply at the window's next
    // refresh, but not at the first, which the opening read already covers.
    WindowRights held = open();
    ASSERT_EQ(access_->logIn("BOSS", OwnerPassword), AccessResult::Ok);
    ASSERT_EQ(access_->setRights("BrwSystemCodes", "CLERK", "10000"), AccessResult::Ok);
    ASSERT_EQ(access_->logIn("CLERK", ClerkPassword), AccessResult::Ok);
    held.refresh();
    EXPECT_TRUE(held.allowed(InsertEntry));
    held.refresh();
    EXPECT_FALSE(held.allowed(InsertEntry));
}

// A window names its entries its own way, and two lists of one window share
// its control list, each list's operations governed by their own entries.
TEST_F(FormMemberTest, EachListsOperationsAreGovernedByTheEntriesItNames)
{
    const std::string list =
        paddedControlList({"Access", "DidInsBtn", "DidEdtBtn", "DidDelBtn", "DipInsBtn", "DipEdtBtn", "DipDelBtn"});
    const KitEntries items{"DidInsBtn", "DidEdtBtn", "DidDelBtn", ""};
    const KitEntries purchases{"DipInsBtn", "DipEdtBtn", "DipDelBtn", ""};
    struct Case {
        const char* name;
        const char* code;
        const KitEntries& entries;
        const char* stored;
        bool inserts, changes, deletes;
    };
    const Case cases[] = {
        {"items, insert refused", "N1", items, "1011111", false, true, true},
        {"items, change refused", "N2", items, "1101111", true, false, true},
        {"purchases, insert refused", "N3", purchases, "1111011", false, true, true},
        {"purchases, delete refused", "N4", purchases, "1000110", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(access_->logIn("BOSS", OwnerPassword), AccessResult::Ok);
        ASSERT_EQ(access_->setRights("BrwDispensaryItems", "CLERK", c.stored), AccessResult::Ok);
        ASSERT_EQ(access_->logIn("CLERK", ClerkPassword), AccessResult::Ok);
        member_.rights = {"BrwDispensaryItems", list, RefusedControl::Hide, c.entries};
        const WindowRights rights = open();
        EXPECT_EQ(rights.allowed(c.entries.insert), c.inserts);

        type(ctx(), "GENC", c.code);
        EXPECT_EQ(insertRecord(ctx(), member_, rights) == 0, c.inserts);
        const std::int64_t rowid = rowidOf("GENC", "002");
        auto t = ctx().access<GDATA02A>();
        ASSERT_EQ(t->fetchRowid(rowid), 0);
        RecordPtr asRead = makeRecord(GDATA02A::decl());
        GDATA02A::decl().copyRecord(asRead.get(), t->record());
        t.rec().SCDESCRIP = c.name;
        EXPECT_EQ(changeRecord(ctx(), member_, rights, asRead.get()) == 0, c.changes);

        port_.answer(Button::No);   // a delete the rights let through stops at the question
        const auto before = port_.messages().size();
        EXPECT_EQ(deleteRecord(ctx(), member_, rights, rowid), Response::Cancelled);
        ASSERT_EQ(port_.messages().size(), before + 1);
        EXPECT_EQ(port_.lastMessage().caption == kConfirmDeleteCaption, c.deletes);
    }
}

// The member's check over the whole record runs at insert and change before
// anything is written: its refusal names the field, is told once the write
// scope has ended (or not at all), and what it sets is written with the
// record.
TEST_F(FormMemberTest, TheRecordCheckRefusesNamingTheFieldOrSetsWhatFollows)
{
    member_.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        auto& r = *static_cast<GDSCD::Record*>(record);
        const std::string text(clip(r.SCDESCRIP));
        if (text == "Typed Q") return RecordRefusal{GDSCD::SCDESCRIP, "The description may not be Q", "Warning..."};
        if (text == "Typed S") return RecordRefusal{GDSCD::SYSCODE};
        if (text == "Typed L") r.SCDESCRIP = "Lower";
        return std::nullopt;
    };
    struct Case {
        const char* code;
        std::string told;        // empty: nothing told
        bool written;
    };
    const Case cases[] = {{"Q", "The description may not be Q", false}, {"S", "", false}, {"L", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        type(ctx(), "GENC", c.code);
        const auto before = port_.messages().size();
        const int rc = insertRecord(ctx(), member_, open());
        EXPECT_EQ(rc == 0, c.written);
        if (!c.written) {
            EXPECT_EQ(rc, ErrorCode::Cancelled);
        }
        EXPECT_EQ(port_.messages().size(), before + (c.told.empty() ? 0 : 1));
        if (!c.told.empty()) {
            EXPECT_EQ(port_.lastMessage().text, c.told);
            EXPECT_EQ(port_.lastMessage().caption, "Warning...");
            EXPECT_EQ(port_.lastMessage().openTransactions, 0);
        }
        EXPECT_EQ(rowidOf("GENC", c.code) != 0, c.written);
    }
    auto t = ctx().access<GDATA02A>();
    ASSERT_EQ(t->fetchRowid(rowidOf("GENC", "L")), 0);
    EXPECT_EQ(clip(t.rec().SCDESCRIP), "Lower");

    // A change meets the same check.
    RecordPtr asRead = makeRecord(GDATA02A::decl());
    GDATA02A::decl().copyRecord(asRead.get(), t->record());
    t.rec().SCDESCRIP = "Typed Q";
    EXPECT_EQ(changeRecord(ctx(), member_, open(), asRead.get()), ErrorCode::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "The description may not be Q");
    const auto refusal = checkRecord(ctx(), member_);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->field.index, GDSCD::SCDESCRIP.index);
    ASSERT_EQ(t->fetchRowid(rowidOf("GENC", "L")), 0);
    EXPECT_EQ(clip(t.rec().SCDESCRIP), "Lower");
}

// A write the data set refuses hands the record back as the user typed it,
// without its number or what the member's own write put in; OK again
// stores it, the member's write included.
TEST_F(FormMemberTest, ARefusedWriteLeavesTheRecordAsTypedForOkAgain)
{
    const auto upper = [](void* record) {
        auto& r = *static_cast<GDSCD::Record*>(record);
        r.SCDESCRIP = "WRITTEN " + std::string(clip(r.SCDESCRIP));
    };
    member_.insert = [upper](DataContext& c, void* record) {
        upper(record);
        return c.manager(GDATA02A::decl()).insert();
    };
    member_.change = [upper](DataContext& c, void* record, void* asRead) {
        upper(record);
        return c.relation(GDATA02A::decl()).updateIfUnchanged(asRead);
    };
    type(ctx(), "GENC", "R");
    refuseMemberThenRetry(ctx(), port_, member_);
    auto t = ctx().access<GDATA02A>();
    ASSERT_EQ(t->fetchRowid(rowidOf("GENC", "R")), 0);
    EXPECT_EQ(clip(t.rec().SCDESCRIP), "WRITTEN Typed R");
    EXPECT_NE(t.rec().SCNUMBER, 0);

    RecordPtr asRead = makeRecord(GDATA02A::decl());
    GDATA02A::decl().copyRecord(asRead.get(), t->record());
    t.rec().SCDESCRIP = "Changed";
    refuseMemberThenRetry(ctx(), port_, member_, asRead.get());
    ASSERT_EQ(t->fetchRowid(rowidOf("GENC", "R")), 0);
    EXPECT_EQ(clip(t.rec().SCDESCRIP), "WRITTEN Changed");
}

// A member with a second question deletes only when both are answered Yes.
TEST_F(FormMemberTest, ASecondDeleteQuestionMustBeAnsweredYesToo)
{
    member_.secondDeleteQuestion = "Really?";
    const std::int64_t rowid = rowidOf("GENC", "002");
    port_.answer(Button::Yes);
    port_.answer(Button::No);
    EXPECT_EQ(deleteRecord(ctx(), member_, open(), rowid), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().text, "Really?");
    EXPECT_EQ(port_.lastMessage().caption, "Confirm Delete");
    EXPECT_NE(rowidOf("GENC", "002"), 0);
    port_.answer(Button::Yes);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), member_, open(), rowid), Response::Completed);
    EXPECT_EQ(rowidOf("GENC", "002"), 0);
}

// A record the other station deleted, before Delete was pressed on the list
// that still showed it or between the question and the delete's scope, is
// told as deleted by another user (not passed over in silence), and nothing
// else goes.
TEST_F(FormMemberTest, ADeleteOfARecordAnotherStationDeletedSaysSo)
{
    OtherStation station(db().paths());
    ASSERT_TRUE(station) << station.error();
    auto removeThere = [&](std::int64_t rowid) {
        auto t = station.ctx().access<GDATA02A>();
        ASSERT_EQ(t->fetchRowid(rowid), 0);
        ASSERT_EQ(t->remove(), 0);
    };
    const auto count = [&] { return ctx().access<GDATA02A>()->recordCount(); };
    for (const bool inScope : {false, true}) {
        const std::int64_t rowid = rowidOf("GENC", inScope ? "003" : "002");
        ASSERT_NE(rowid, 0);
        port_.clear();
        if (!inScope) removeThere(rowid);
        const auto before = count() - (inScope ? 1 : 0);
        port_.answer(Button::Yes);
        {
            SaveBetween between(ctx(), [&] {
                if (inScope) removeThere(rowid);
            });
            EXPECT_EQ(deleteRecord(ctx(), member_, open(), rowid), Response::Cancelled) << inScope;
        }
        ASSERT_FALSE(port_.messages().empty()) << inScope;
        EXPECT_EQ(port_.lastMessage().caption, "Record Update Error") << inScope;
        EXPECT_NE(port_.lastMessage().text.find(std::string(RecordDeletedText)), std::string::npos)
            << port_.lastMessage().text;
        EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
        EXPECT_EQ(port_.lastMessage().openTransactions, 0);
        EXPECT_EQ(port_.messages().size(), inScope ? 2u : 1u) << "asked only while the record was there";
        EXPECT_EQ(count(), before) << inScope;
    }
}

// A record another station changed between the delete's question and its
// scope is not deleted: "Record Changed", told once the scope has ended,
// and the record stays as that station stored it; asked again, it goes.
TEST_F(FormMemberTest, ADeleteOfARecordAnotherStationChangedSinceItsQuestionLeavesIt)
{
    OtherStation station(db().paths());
    ASSERT_TRUE(station) << station.error();
    const std::int64_t rowid = rowidOf("GENC", "002");
    ASSERT_NE(rowid, 0);
    port_.answer(Button::Yes);
    {
        SaveBetween between(ctx(), [&] {
            auto t = station.ctx().access<GDATA02A>();
            ASSERT_EQ(t->fetchRowid(rowid), 0);
            t.rec().SCDESCRIP = "Theirs";
            ASSERT_EQ(t->update(), 0);
        });
        EXPECT_EQ(deleteRecord(ctx(), member_, open(), rowid), Response::Cancelled);
        EXPECT_TRUE(between.ran());
    }
    ASSERT_EQ(port_.messages().size(), 2u);
    EXPECT_EQ(port_.lastMessage().caption, "Record Changed");
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
    {
        auto t = ctx().access<GDATA02A>();
        ASSERT_EQ(t->fetchRowid(rowid), 0);
        EXPECT_EQ(clip(t.rec().SCDESCRIP), "Theirs");
    }
    port_.clear();
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), member_, open(), rowid), Response::Completed);
    EXPECT_EQ(rowidOf("GENC", "002"), 0);
}

// A new record of an animal is written only while the animal is stored: one
// another station deleted before OK, or inside the insert's scope just before
// it is looked for, takes nothing, told as deleted; one still there, or a
// record that names no animal, is written.
TEST_F(FormMemberTest, ANewRecordOfAnAnimalAnotherStationDeletedWritesNothing)
{
    FormMember weighing;
    weighing.table = &ADGRW01A::decl();
    weighing.procedure = "UpdWeightStatistics";
    weighing.parent = ParentRecord{&ADATA01A::decl(), ADAMD::ANIMNUMBK, ADAWS::ANIMNUMB};
    const WindowRights everyone(nullptr, {});
    OtherStation station(db().paths());
    ASSERT_TRUE(station) << station.error();
    const auto addAnimal = [&](std::uint32_t number) {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = "E" + std::to_string(number);
        a.rec().STRUCTIDNO = "F";
        ASSERT_EQ(a->insert(), 0);
    };
    const auto removeThere = [&](std::uint32_t number) {
        auto a = station.ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        ASSERT_EQ(a->remove(), 0);
    };
    const auto type = [&](std::uint32_t animal) {
        auto w = ctx().access<ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = Date::fromYmd(2026, 5, 1);
        w.rec().WEIGHT = Decimal::parse("41.5").value();
    };
    const auto weighings = [&](std::uint32_t animal) {
        auto w = ctx().access<ADGRW01A>();
        const auto rows = w->rowidsWhere(ADAWS::ANIMNUMBMEASDATEK.index, {SqlValue(std::int64_t{animal})});
        return rows ? static_cast<int>(rows->size()) : -1;
    };
    struct Case {
        const char* name;
        std::uint32_t animal;
        bool deletedBefore;
        bool deletedInScope;
    };
    const Case cases[] = {{"deleted before OK", 901, true, false},
                          {"deleted as the scope begins", 902, false, true},
                          {"still stored", 903, false, false},
                          {"no animal named", 0, false, false}};
    for (const Case& c : cases) {
        if (c.animal != 0) addAnimal(c.animal);
        if (c.deletedBefore) removeThere(c.animal);
        port_.clear();
        type(c.animal);
        int rc = 0;
        {
            SaveBetween between(ctx(), [&] {
                if (c.deletedInScope) removeThere(c.animal);
            });
            rc = insertRecord(ctx(), weighing, everyone);
        }
        const bool gone = c.deletedBefore || c.deletedInScope;
        EXPECT_EQ(weighings(c.animal), gone ? 0 : 1) << c.name;
        if (!gone) {
            EXPECT_EQ(rc, 0) << c.name;
            EXPECT_TRUE(port_.messages().empty()) << c.name;
            continue;
        }
        EXPECT_EQ(rc, ErrorCode::RecordNotAvailable) << c.name;
        ASSERT_EQ(port_.messages().size(), 1u) << c.name;
        EXPECT_EQ(port_.lastMessage().caption, "Record Update Error") << c.name;
        EXPECT_NE(port_.lastMessage().text.find(std::string(RecordDeletedText)), std::string::npos)
            << port_.lastMessage().text;
        EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation) << c.name;
        EXPECT_EQ(port_.lastMessage().openTransactions, 0) << c.name;
        // The form keeps what was typed, for the user to see what was not written.
        EXPECT_EQ(ctx().access<ADGRW01A>().rec().ANIMNUMB, c.animal) << c.name;
    }
}

// The animal a new record belongs to that cannot be read is told with why,
// and the record is not written.
TEST_F(FormMemberTest, ANewRecordWhoseAnimalCannotBeReadIsToldAndNotWritten)
{
    FormMember weighing;
    weighing.table = &ADGRW01A::decl();
    weighing.procedure = "UpdWeightStatistics";
    weighing.parent = ParentRecord{&ADATA01A::decl(), ADAMD::ANIMNUMBK, ADAWS::ANIMNUMB};
    const WindowRights everyone(nullptr, {});
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 904;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = "E904";
        a.rec().STRUCTIDNO = "F";
        ASSERT_EQ(a->insert(), 0);
    }
    auto w = ctx().access<ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = 904;
    w.rec().MEASDATE = Date::fromYmd(2026, 5, 1);
    w.rec().WEIGHT = Decimal::parse("41.5").value();
    port_.clear();
    {
        RefusedRead refused(ctx(), ADATA01A::decl());
        ASSERT_TRUE(refused.made());
        EXPECT_EQ(insertRecord(ctx(), weighing, everyone), ErrorCode::DataError);
        refused.lift();
    }
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().caption, "Data Access Error");
    EXPECT_TRUE(port_.lastMessage().text.starts_with("Error: (a read failed: ")) << port_.lastMessage().text;
    EXPECT_TRUE(port_.lastMessage().text.ends_with(") accessing ADATA01A.")) << port_.lastMessage().text;
    const auto rows = w->rowidsWhere(ADAWS::ANIMNUMBMEASDATEK.index, {SqlValue(std::int64_t{904})});
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
}

// A refused window is told once and answers Cancelled; an allowed one says nothing.
TEST_F(FormMemberTest, ARefusedWindowIsToldAndAnswersCancelled)
{
    member_.rights = {"BrwSystemCodes", paddedControlList({"Access", "InsertBtn"})};
    ASSERT_EQ(access_->setRights("BrwSystemCodes", "CLERK", "01"), AccessResult::Ok);
    EXPECT_TRUE(openAllowed(ctx(), open()));
    ASSERT_EQ(access_->logIn("CLERK", ClerkPassword), AccessResult::Ok);
    const auto before = port_.messages().size();
    ctx().GLOBALRESPONSE = Response::None;
    EXPECT_FALSE(openAllowed(ctx(), open()));
    ASSERT_EQ(port_.messages().size(), before + 1);
    EXPECT_EQ(port_.lastMessage().text, kWindowRefusedText);
    EXPECT_EQ(ctx().GLOBALRESPONSE, Response::Cancelled);
}

// A failed read of the highest number goes to the member's handler, else to
// the area's, and nothing is written.
TEST_F(FormMemberTest, AFailedNumberReadGoesToTheAreasHandler)
{
    ASSERT_EQ(db().exec(onStore(ctx(), "DROP TABLE GDATA02A")), 0);
    std::vector<std::string> told;
    setNumberingFailure([&](DataContext&, const FormMember& m, int) { told.push_back("area " + m.numberReadMessage); });
    type(ctx(), "GENC", "X");
    EXPECT_NE(insertRecord(ctx(), member_, open()), 0);
    setNumberingFailure({});
    EXPECT_EQ(told, (std::vector<std::string>{"area Unable to read System Code Table"}));
}

TEST_F(FormMemberTest, AMembersOwnNumberingHandlerComesBeforeTheAreas)
{
    ASSERT_EQ(db().exec(onStore(ctx(), "DROP TABLE GDATA02A")), 0);
    std::vector<std::string> told;
    setNumberingFailure([&](DataContext&, const FormMember&, int) { told.push_back("area"); });
    member_.numberFailure = [&](DataContext&, const FormMember&, int code) {
        told.push_back("member " + std::to_string(code != 0));
    };
    type(ctx(), "GENC", "X");
    EXPECT_NE(insertRecord(ctx(), member_, open()), 0);
    setNumberingFailure({});
    EXPECT_EQ(told, (std::vector<std::string>{"member 1"}));
}

TEST(ListKeys, OnlyTheSupervisorLevelPassesTheLevelTest)
{
    for (int level : {0, 1, 2, 3}) {
        EXPECT_EQ(listKeysAllowed(true, level), level == 3) << level;
        EXPECT_TRUE(listKeysAllowed(false, level)) << level;
    }
}

}  // namespace
}  // namespace vlk::test
