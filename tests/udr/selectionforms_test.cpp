/*
 * Follows a selection's condition through its form: opened and primed, given a field, saved, and
 * tidied up when the form closes. The form object carries what the user has entered between
 * openConditionForm, chooseConditionField and saveCondition, while closeConditionForm works on the
 * stored rows by selection number alone. What the user would be told is gathered in port_, which a
 * test clears before it counts messages. The last test changes the selection's header instead and
 * looks at which conditions survive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER08B.h"
#include "dictionary/generated/WRKTAB06.h"
#include "runtime/errormanager.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "udr/selectionforms.h"
#include "udr/udrfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::udr;

class SelectionForms : public UdrTest {
protected:
    // Reads the rows back from the table and not from a form, so the tests see what was really
    // stored. The selection number is set before setRange, which holds the walk to the rows of
    // that selection, in order of position.
    std::vector<std::pair<int, int>> conditions(std::uint32_t selection)   // (position, boolean)
    {
        std::vector<std::pair<int, int>> out;
        auto c = ctx().access<GUSER08B>();
        c->clear();
        c.rec().SELNUMB = selection;
        c->setRange(GURSD::SELSEQNUMBK, 1);
        while (c->next() == 0) out.emplace_back(c.rec().SEQNUMB, c.rec().BOOLOPER);
        return out;
    }
    // Gives the row the form's field list would hand over, found by the same field number as in
    // the catalogue. A failed fetch is noted with EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    WRK6::Record offered(std::string_view table, std::string_view name)
    {
        auto f = ctx().access<WRKTAB06>();
        f->clear();
        f.rec().FLDNUMB = field(table, name);
        EXPECT_EQ(f->fetch(WRK6::FLDNUMBERK), 0) << name;
        return f.rec();
    }
};

TEST_F(SelectionForms, ANumberConditionOfNoValueShowsBlankForTheUserToTypeInto)
{
    // A field whose own picture shows a zero as "0", and no field at all.
    const Picture wide = *Picture::parse(ConditionNumberPicture);
    // Zero gives an empty text with either picture. For 5 the digit must stand at the very start,
    // so no padding from the picture is left in front of it.
    for (const std::uint32_t number : {field("ADATA01A", "LACTNUMB"), std::uint32_t{0}}) {
        EXPECT_EQ(conditionNumberText(ctx(), number, Decimal::fromInt(0), wide), "") << number;
        EXPECT_EQ(conditionNumberText(ctx(), number, Decimal::fromInt(5), wide).find('5'), 0u) << number;
    }
}

// The proposal is the highest position plus one and does not fill gaps: after 1, 2 and 7 comes 8,
// not 3. Position 255 is the last there is, so after it 0 is proposed.
TEST_F(SelectionForms, TheNextConditionIsProposedAfterTheLastPosition)
{
    addSelection(1, "SEL");
    auto form = openConditionForm(ctx(), Request::Insert, 1);
    ASSERT_TRUE(form);
    // A first condition starts at position 1 with operator 1, equal, and with 3, the stop value,
    // as its boolean.
    EXPECT_EQ(form->row.SEQNUMB, 1);
    EXPECT_EQ(form->row.CONDOPER, 1);
    EXPECT_EQ(form->row.BOOLOPER, 3);
    EXPECT_EQ(form->code, "001");
    for (std::uint8_t at : {1, 2, 7}) addCriterion(1, at, field("ADATA01A", "NAME"), 1);
    // The rows were added behind the open form, so it is primed again to take account of them.
    primeCondition(ctx(), *form);
    EXPECT_EQ(form->row.SEQNUMB, 8);
    addCriterion(1, 255, field("ADATA01A", "NAME"), 1);
    primeCondition(ctx(), *form);
    EXPECT_EQ(form->row.SEQNUMB, 0);
    // Selection number 0 stands for no selection, and no form opens for it.
    EXPECT_FALSE(openConditionForm(ctx(), Request::Insert, 0));
}

// A condition to add to a selection, or one to change, that another station
// deleted since the lists showed it opens no form: the deletion is told, and
// nothing ends the window as a failed read.
TEST_F(SelectionForms, AConditionFormOfASelectionOrConditionDeletedMeanwhileDoesNotOpen)
{
    addSelection(1, "SEL");
    addCriterion(1, 1, field("ADATA01A", "NAME"), 1);
    auto c = ctx().access<GUSER08B>();
    c->clear();
    c.rec().SELNUMB = 1;
    c.rec().SEQNUMB = 1;
    ASSERT_EQ(c->fetch(GURSD::SELSEQNUMBK), 0);
    // Taken while the row still exists, as the lists would have held it.
    const std::int64_t rowid = c->currentRowid();
    // The same call succeeds before the deletion, which shows that the later refusal comes from
    // the missing row and not from the arguments.
    ASSERT_TRUE(openConditionForm(ctx(), Request::Change, 1, rowid));
    ASSERT_EQ(c->remove(), 0);
    // Emptied so that the one message counted below is the one the refusal gave.
    port_.clear();
    EXPECT_FALSE(openConditionForm(ctx(), Request::Change, 1, rowid));
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_NE(port_.lastMessage().text.find(std::string(RecordDeletedText)), std::string::npos);

    // Now the header goes too. A new condition has no row of its own to miss, so here it is the
    // selection that is found deleted.
    auto h = ctx().access<GUSER08A>();
    h->clear();
    h.rec().SELNUMB = 1;
    ASSERT_EQ(h->fetch(GURSH::SELNUMBK), 0);
    ASSERT_EQ(h->remove(), 0);
    port_.clear();
    EXPECT_FALSE(openConditionForm(ctx(), Request::Insert, 1));
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_NE(port_.lastMessage().text.find(std::string(RecordDeletedText)), std::string::npos);
}

// At most one value control opens for a type, and none for "U", which also admits no operator.
// Operator n stands at index n - 1, so the seventh entry, the substring test, is true for "S"
// alone.
TEST_F(SelectionForms, AFieldOpensTheValueAndOperatorsOfItsType)
{
    struct Case {
        std::string type;
        bool text, number, date, time, logical;
        std::array<bool, 7> operators;
    };
    const std::array<bool, 7> ordered{true, true, true, true, true, true, false};
    for (const Case& c : {Case{"S", true, false, false, false, false, {true, false, false, true, false, false, true}},
                          Case{"N", false, true, false, false, false, ordered},
                          Case{"D", false, false, true, false, false, ordered},
                          Case{"T", false, false, false, true, false, ordered},
                          Case{"L", false, false, false, false, true, {true, false, false, true, false, false, false}},
                          Case{"U", false, false, false, false, false, {}}}) {
        const OpenControls open = openControls(c.type);
        EXPECT_EQ(open.text, c.text) << c.type;
        EXPECT_EQ(open.number, c.number) << c.type;
        EXPECT_EQ(open.date, c.date) << c.type;
        EXPECT_EQ(open.time, c.time) << c.type;
        EXPECT_EQ(open.logical, c.logical) << c.type;
        EXPECT_EQ(open.operators, c.operators) << c.type;
    }

    addSelection(1, "SEL");
    auto form = openConditionForm(ctx(), Request::Insert, 1);
    // In a new condition, an operator and text already entered stay when the field is chosen. In a
    // change from a text field to a date field, the operator goes back to 1 and the text is
    // emptied, as neither was meant for a date.
    form->row.CONDOPER = 4;
    form->row.STRVALUE = "KEPT";
    chooseConditionField(*form, offered("ADATA01A", "NAME"));
    EXPECT_EQ(form->row.CONDOPER, 4);
    EXPECT_EQ(form->row.STRVALUE, "KEPT");
    EXPECT_EQ(form->fieldType, "S");
    form->request = Request::Change;
    chooseConditionField(*form, offered("ADATA01A", "BRTDATE"));
    EXPECT_EQ(form->row.CONDOPER, 1);
    EXPECT_EQ(form->row.STRVALUE, "");
    EXPECT_EQ(form->fieldType, "D");
}

// A refused save returns a value other than 0, shows the reason and stores nothing. The text for
// an unfit operator is the one a run of the selection would end with, so the user meets it while
// still at the form.
TEST_F(SelectionForms, AConditionTheEngineCannotEvaluateIsRefusedWithItsText)
{
    addSelection(1, "SEL");
    // A user made a field logical in the catalogue.
    auto f = ctx().access<GDATA00D>();
    f->clear();
    // The type is changed in the catalogue before the form opens, so that the field is taken as
    // logical when it is chosen further down.
    f.rec().FLDNUMB = field("ADATA01A", "PREGSTATUS");
    ASSERT_EQ(f->fetch(GDFLD::FLDNUMBERK), 0);
    f.rec().FLDTYPE = "L";
    ASSERT_EQ(f->update(), 0);

    auto form = openConditionForm(ctx(), Request::Insert, 1);
    EXPECT_NE(saveCondition(ctx(), *form, nullptr), 0);   // no field chosen
    EXPECT_EQ(port_.lastMessage().text, "A value is required for: Field Description");
    chooseConditionField(*form, offered("ADATA01A", "PREGSTATUS"));
    form->row.CONDOPER = 3;
    EXPECT_NE(saveCondition(ctx(), *form, nullptr), 0);
    EXPECT_EQ(port_.lastMessage().text, "Greater than not applicable to Logical Fields");
    // Two saves have been refused by now, and neither may have left a row.
    EXPECT_TRUE(conditions(1).empty());
    // The same form is put right and saved again: not equal is an operator a logical field admits.
    form->row.CONDOPER = 4;
    form->row.LOGVALUE = 1;
    ASSERT_EQ(saveCondition(ctx(), *form, nullptr), 0);
    EXPECT_EQ(conditions(1).size(), 1u);
}

// Closing rewrites the boolean of the stored rows, whatever they held: 3, 3, 1 become 1, 1, 3.
// Positions are left alone, gaps included, and a selection with no conditions is simply left
// empty.
TEST_F(SelectionForms, EndingTheFormLeavesStopOnTheLastConditionOnly)
{
    addSelection(1, "SEL");
    addCriterion(1, 1, field("ADATA01A", "NAME"), 1, {}, 3);
    addCriterion(1, 4, field("ADATA01A", "NAME"), 1, {}, 3);
    addCriterion(1, 9, field("ADATA01A", "NAME"), 1, {}, 1);
    closeConditionForm(ctx(), 1);
    EXPECT_EQ(conditions(1), (std::vector<std::pair<int, int>>{{1, 1}, {4, 1}, {9, 3}}));
    addSelection(2, "EMPTY");
    closeConditionForm(ctx(), 2);
    EXPECT_TRUE(conditions(2).empty());
}

TEST_F(SelectionForms, AStoredChangeOfTheHeaderDropsWhatItsCategoryDoesNotTest)
{
    // Under category 008 the selection holds an animal field, an ailment date and a field number
    // without a catalogue entry. Going over to 001 keeps only the first; the unknown field is
    // dropped like the one that does not fit.
    addSelection(1, "SEL", "008");
    addCriterion(1, 1, field("ADATA01A", "NAME"), 1);
    addCriterion(1, 2, field("ADMED01A", "AILDATE"), 2);
    addCriterion(1, 3, 999999, 1);   // a field the catalogue no longer holds
    auto header = ctx().access<GUSER08A>();
    header->clear();
    header.rec().SELNUMB = 1;
    ASSERT_EQ(header->fetch(GURSH::SELNUMBK), 0);
    // Copied before the category is altered, because changeRecord is given the row as it was read
    // as well as the changed one in the buffer.
    GURSH::Record asRead = header.rec();
    header.rec().SELCATEG = category("001");
    const FormMember member = selectionMember();
    EXPECT_EQ(changeRecord(ctx(), member, WindowRights(nullptr, member.rights), &asRead), 0);
    EXPECT_EQ(conditions(1), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_NE(port_.lastMessage().text.find("It is removed from the selection."), std::string::npos);

    // A category that cannot be used gives back a text, and one that can gives back nothing: 030
    // is refused and 018 accepted.
    EXPECT_EQ(checkSelectionCategory(ctx(), category("030")), std::string(SelectionNotOperational));
    EXPECT_FALSE(checkSelectionCategory(ctx(), category("018")));
}

}  // namespace
}  // namespace vlk::test
