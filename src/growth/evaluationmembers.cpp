/*
 * Keeps one constant table with a row per evaluation and hands out its rows, so that a single form
 * can work on ten different tables. Three rows are spelled out in full; the others come from
 * scoreMember, which supplies the field layout those tables share. An enumerator serves directly
 * as the index of its row, so the order of the rows is a rule, and it is checked at compile time.
 * Nothing here changes at run time: callers get a reference or a span into static storage and may
 * keep it. The one choice made per call is which parameter field holds a row's default operator.
 */
#include "growth/evaluationmembers.h"

#include <iterator>

#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW04A.h"
#include "dictionary/generated/ADGRW05A.h"
#include "dictionary/generated/ADGRW06A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/ADGRW09A.h"
#include "dictionary/generated/ADGRW10A.h"
#include "dictionary/generated/ADGRW11A.h"

namespace vlk::growth {

using namespace vlk::dict;

namespace {

// Shared by every evaluation but mass, whose row speaks of a flock operator and brings its own two
// texts.
constexpr std::string_view kHerdOperator = "Herd operator identification code";
constexpr std::string_view kHerdOperatorName = "Herd operator name";
// Prompt of every evaluation but height and mass, which ask for a measuring date.
constexpr std::string_view kEvaluationDate = "Evaluation Date .:";
// Used where the row has no wording of its own for the date; height, mass, rumen fill and the two
// faecal scores each say what was done on that day.
constexpr std::string_view kAnimalEvaluated = "Date on which the animal was evaluated";
// The ending of this text matters to code as well: undatedEvaluationText looks for " cannot be a
// date in the future" and puts " must be entered" in its place. A member whose text ends
// differently would show its future-date message when the date is missing.
constexpr std::string_view kEvaluationFuture = "The Evaluation Date cannot be a date in the future";
constexpr std::string_view kEvaluationBeforeBirth = "The Evaluation Date cannot be before the Animal's Birth date";
// Rumen fill and the two faecal scores all ask for responsibility 016, so they share this refusal
// and the message for a missing code below.
constexpr std::string_view kRuminantRefusal = "This Operator does not have the Ruminant Evaluation Responsibility";
constexpr std::string_view kRuminantMissing = "Unable the read Ruminant Evaluation System Code record";

// Every table of the family lays its first fields out alike: the animal, the
// date, the value; the mass table puts its weigh type and gains before the
// operator.
constexpr EvaluationMember scoreMember(Evaluation which, std::string_view procedure, const TableDecl& table,
                                       const TableDecl& alias, std::string_view responsibility,
                                       DefaultOperator defaultOperator, EvaluationTexts texts)
{
    // The values are matched to the fields of EvaluationMember by position, so a change in the
    // order of that struct must be repeated here and in the three rows written out below. Several
    // neighbours have the same type, such as the two keys and the seven fields, and swapping them
    // would still compile. Key 0 must be animal and date, key 1 animal and date descending; fields
    // 3 to 6 are the operator, then the user name, date and time of the last change. The picture
    // "@n1" suits one-digit scores, which is why the condition score, shown with "@n3.1", does not
    // come through here.
    return {which,          procedure,       &table,      &alias,      KeyId{0},      KeyId{1},
            FieldId{0},     FieldId{1},      FieldId{2},  FieldId{3},  FieldId{4},    FieldId{5},
            FieldId{6},     "@n1",           responsibility, defaultOperator, texts};
}

// Rows stand in the order of the Evaluation enumerators. The texts in the inner braces are also
// matched by position: fifteen strings in the order of EvaluationTexts. A comma lost between two
// literals joins them into one text, moves each later text up one place and leaves the last one
// empty, without an error from the compiler. Long texts split over two lines, like the duplicate
// message of the faecal scores, rely on that joining on purpose. The empty third text of the mass
// row is deliberate too, since its value has no prompt. A \r inside a message breaks the line.
constexpr EvaluationMember kMembers[] = {
    {Evaluation::ConditionScore, "UpdConditionStatistics", &ADGRW03A_decl, &ADCDSC99_decl, ADACS::ANIMNUMBEVALDATEK,
     ADACS::ANIMNUMBEVALDATEDK, ADACS::ANIMNUMB, ADACS::EVALDATE, ADACS::CONDSCORE, ADACS::HOPRNUMB, ADACS::USERNAME,
     ADACS::USERDATE, ADACS::USERTIME, "@n3.1", "014", DefaultOperator::Condition,
     {kEvaluationDate, kAnimalEvaluated, "Condition Score .:", "Animal's Condition Score", "Animal's Condition Score",
      "Any remarks with regard to the condition of the animal", kHerdOperator, kHerdOperatorName,
      "Add a Condition Score Record for: ", "Edit Condition Score Record for: ",
      "There is already a Condition Score record for this\rAnimal on or after the date of this Evaluation...",
      kEvaluationFuture, kEvaluationBeforeBirth, "This Operator does not have the Condition Score Responsibility",
      "Unable the read Condition Score System Code record"}},
    {Evaluation::Height, "UpdHeightStatistics", &ADGRW02A_decl, &ADHGHT99_decl, ADAHS::ANIMNUMBMEASDATEK,
     ADAHS::ANIMNUMBMEASDATEDK, ADAHS::ANIMNUMB, ADAHS::MEASDATE, ADAHS::HEIGHT, ADAHS::HOPRNUMB, ADAHS::USERNAME,
     ADAHS::USERDATE, ADAHS::USERTIME, "@n6", "013", DefaultOperator::Height,
     {"Measuring Date .:", "Date on which the animal was measured", "Height .:", "Height of the animal {cm}",
      "Height of the animal {cm}", "Any remarks with regard to the height of the animal", kHerdOperator,
      kHerdOperatorName, "Add a Height Record for: ", "Edit Height Record for: ",
      "There is already a Height record for this Animal\ron or after the date of this Measurement...",
      "The Measuring Date cannot be a date in the future", "The Measuring Date cannot be before the Animal's Birth date",
      "This Operator does not have the Height Measurement Responsibility",
      "Unable the read Height Measurement System Code record"}},
    {Evaluation::Mass, "UpdWeightStatistics", &ADGRW01A_decl, &ADWGHT99_decl, ADAWS::ANIMNUMBMEASDATEK,
     ADAWS::ANIMNUMBMEASDATEDK, ADAWS::ANIMNUMB, ADAWS::MEASDATE, ADAWS::WEIGHT, ADAWS::HOPRNUMB, ADAWS::USERNAME,
     ADAWS::USERDATE, ADAWS::USERTIME, "@n_6.1", "012", DefaultOperator::Growth,
     {"Measuring Date .:", "Date on which the animal was weight", "", "Mass of the animal {Kg}",
      "Mass of the animal {Kg}", "Any remarks with regard to the mass of the animal",
      "Flock operator identification code", "Flock operator name", "Add a Mass Record for: ",
      "Edit Mass Record for: ",
      "There is already a Mass record for this Animal\ron or after the date of this Measurement...",
      "The Weigh Date cannot be a date in the future", "The Weigh Date cannot be before the Animal's Birth date",
      "This Operator does not have the Mass Measurement Responsibility",
      "Unable the read Mass Measurement System Code record"}},
    scoreMember(Evaluation::RumenFill, "UpdRumenFillStats", ADGRW04A_decl, ADRFST99_decl, "016",
                DefaultOperator::Growth,
                {kEvaluationDate, "Date on which the rumen fill was evaluated", "Rumen Fill .:", "Rumen Fill Score",
                 "Rumen Fill Score (1 - 5)", "Any remarks with regard to the rumen fill of the animal", kHerdOperator,
                 kHerdOperatorName, "Add a Rumen Fill Record for: ", "Edit Rumen Fill Record for: ",
                 "There is already a Rumen Fill record for this\rAnimal on or after the date of this Evaluation...",
                 kEvaluationFuture, kEvaluationBeforeBirth, kRuminantRefusal, kRuminantMissing}),
    scoreMember(Evaluation::FaecalConsistency, "UpdFaecalConsistencyStats", ADGRW05A_decl, ADFCST99_decl, "016",
                DefaultOperator::Growth,
                {kEvaluationDate, "Date on which the Faecal Consistency was evaluated", "Faecal Consistency .:",
                 "Faecal Consistency Score", "Faecal Consistency Score (1 - 5)",
                 "Any remarks with regard to the Faecal Consistency of the animal", kHerdOperator, kHerdOperatorName,
                 "Add a Faecal Consistency Record for: ", "Edit Faecal Consistency Record for: ",
                 "There is already a Faecal Consistency record for this\rAnimal on or after the date of this "
                 "Evaluation...",
                 kEvaluationFuture, kEvaluationBeforeBirth, kRuminantRefusal, kRuminantMissing}),
    scoreMember(Evaluation::FaecalDigestibility, "UpdFaecalDigestibilityStats", ADGRW06A_decl, ADFDST99_decl, "016",
                DefaultOperator::Growth,
                {kEvaluationDate, "Date on which the Faecal Digestibility was evaluated", "Faecal Digestibility .:",
                 "Faecal Digestibility Score", "Faecal Digestibility Score (1 - 5)",
                 "Any remarks with regard to the Faecal Digestibility of the animal", kHerdOperator,
                 kHerdOperatorName, "Add a Faecal Digestibility Record for: ",
                 "Edit Faecal Digestibility Record for: ",
                 "There is already a Faecal Digestibility record for this\rAnimal on or after the date of this "
                 "Evaluation...",
                 kEvaluationFuture, kEvaluationBeforeBirth, kRuminantRefusal, kRuminantMissing}),
    scoreMember(Evaluation::EyeAnaemia, "UpdEyeAnaemiaStats", ADGRW08A_decl, ADGRW08AZ_decl, "022",
                DefaultOperator::Condition,
                {kEvaluationDate, kAnimalEvaluated, "Famacha Score .:", "Animal's Famacha Score",
                 "Animal's Famacha Score", "Any remarks with regard to the Famacha of the animal", kHerdOperator,
                 kHerdOperatorName, "Add a Famacha Score Record for: ", "Edit Famacha Score Record for: ",
                 "There is already a Famacha Score record for this\rAnimal on or after the date of this Evaluation...",
                 kEvaluationFuture, kEvaluationBeforeBirth,
                 "This Operator does not have the Famacha Score Responsibility",
                 "Unable the read Famacha Score System Code record"}),
    scoreMember(Evaluation::TailSoiling, "UpdTailSoilingStats", ADGRW09A_decl, ADGRW09AZ_decl, "024",
                DefaultOperator::Condition,
                {kEvaluationDate, kAnimalEvaluated, "Tail Soiling (DAG) .:", "Animal's Tail Soiling (DAG) Score",
                 "Animal's Tail Soiling (DAG)", "Any remarks with regard to the Tail Soiling (DAG) of the animal",
                 kHerdOperator, kHerdOperatorName, "Add a Tail Soiling (DAG) Score Record for: ",
                 "Edit Tail Soiling (DAG) Score Record for: ",
                 "There is already a Tail Soiling (DAG) Score record for this\rAnimal on or after the date of this "
                 "Evaluation...",
                 kEvaluationFuture, kEvaluationBeforeBirth,
                 "This Operator does not have the Tail Soiling (DAG) Score Responsibility",
                 "Unable the read Tail Soiling (DAG) Score System Code record"}),
    scoreMember(Evaluation::NoseDischarge, "UpdNoseDischargeStats", ADGRW10A_decl, ADGRW10AZ_decl, "021",
                DefaultOperator::Condition,
                {kEvaluationDate, kAnimalEvaluated, "Nose Discharge .:", "Animal's Nose Discharge Score",
                 "Animal's Nose Discharge", "Any remarks with regard to the Nose Discharge of the animal",
                 kHerdOperator, kHerdOperatorName, "Add a Nose Discharge Score Record for: ",
                 "Edit Nose Discharge Score Record for: ",
                 "There is already a Nose Discharge Score record for this\rAnimal on or after the date of this "
                 "Evaluation...",
                 kEvaluationFuture, kEvaluationBeforeBirth,
                 "This Operator does not have the Nose Discharge Score Responsibility",
                 "Unable the read Nose Discharge Score System Code record"}),
    scoreMember(Evaluation::JawSwelling, "UpdJawSwellingStats", ADGRW11A_decl, ADGRW11AZ_decl, "023",
                DefaultOperator::Condition,
                {kEvaluationDate, kAnimalEvaluated, "Jaw Swelling .:", "Animal's Jaw Swelling Score",
                 "Animal's Jaw Swelling", "Any remarks with regard to the Jaw Swelling of the animal", kHerdOperator,
                 kHerdOperatorName, "Add a Jaw Swelling Score Record for: ", "Edit Jaw Swelling Score Record for: ",
                 "There is already a Jaw Swelling Score record for this\rAnimal on or after the date of this "
                 "Evaluation...",
                 kEvaluationFuture, kEvaluationBeforeBirth,
                 "This Operator does not have the Jaw Swelling Score Responsibility",
                 "Unable the read Jaw Swelling Score System Code record"}),
};

// A member is found by its place in the table.
constexpr bool membersInOrder()
{
    // Each row must name the enumerator equal to its index. With the height and mass rows
    // exchanged, index 1 would hold Mass, whose number is 2, and the build would stop here.
    for (std::size_t i = 0; i < std::size(kMembers); ++i)
        if (static_cast<std::size_t>(kMembers[i].which) != i) return false;
    // The loop alone cannot notice a row missing from the end: nine rows in order would pass it,
    // and looking up JawSwelling, number 9, would read past the table. A new evaluation therefore
    // needs its enumerator, its row at the same place and a higher count here, all together.
    return std::size(kMembers) == 10;
}
// Evaluated by the compiler, so a table out of order never gets as far as a running program.
static_assert(membersInOrder());

}  // namespace

// The reference stays valid for the life of the program. EvaluationRecord and EvaluationForm
// depend on this, as they keep the address of the row and not a copy.
const EvaluationMember& evaluationMember(Evaluation which)
{
    // There is no range check at run time; the argument must be one of the declared enumerators.
    // Height, for example, is 1 and gives the second row.
    return kMembers[static_cast<std::size_t>(which)];
}

// Gives the rows in enumerator order, for callers that go through all the evaluations instead of
// asking for one.
std::span<const EvaluationMember> evaluationMembers()
{
    return kMembers;
}

// The result may be 0, meaning that the parameters name no operator. openEvaluation tests for this
// before it puts the number into a new record.
std::uint16_t defaultOperatorOf(const EvaluationMember& member, const HDHBT::Record& params)
{
    switch (member.defaultOperator) {
    // Serves the condition score, eye anaemia, tail soiling, nose discharge and jaw swelling.
    case DefaultOperator::Condition: return params.CONHOPRNUMB;
    case DefaultOperator::Height: return params.HGTHOPRNUMB;
    // Leaves the switch for the return at the end, which gives the function a result on every
    // path. Mass, rumen fill and the two faecal scores take this way.
    case DefaultOperator::Growth: break;
    }
    return params.GRWHOPRNUMB;
}

}  // namespace vlk::growth
