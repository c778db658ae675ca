// The ten evaluations of an animal (condition score, height, mass, rumen
// fill, the two faecal scores, eye anaemia, tail soiling, nose discharge and
// jaw swelling) are one form on ten tables. Each is a row of this table: its
// procedure, table and alias, the fields the form edits, the responsibility
// its operator must hold, which default operator an add proposes, and the
// texts of its window and messages.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "dictionary/generated/HDATA01B.h"
#include "runtime/tabledecl.h"

namespace vlk::growth {

enum class Evaluation : std::uint8_t {
    ConditionScore,
    Height,
    Mass,
    RumenFill,
    FaecalConsistency,
    FaecalDigestibility,
    EyeAnaemia,
    TailSoiling,
    NoseDischarge,
    JawSwelling,
};

// The flock/breed parameter that names the default operator of an add.
enum class DefaultOperator : std::uint8_t { Condition, Growth, Height };

struct EvaluationTexts {
    std::string_view datePrompt;
    std::string_view dateHelp;
    std::string_view valuePrompt;       // empty: the value stands beside the scale button
    std::string_view valueHelp;         // the status bar's
    std::string_view valueTip;          // the tooltip's
    std::string_view remarksHelp;
    std::string_view operatorHelp;
    std::string_view operatorNameHelp;
    std::string_view addCaption;        // followed by the identity and name
    std::string_view editCaption;
    std::string_view duplicate;
    std::string_view dateInFuture;
    std::string_view dateBeforeBirth;
    std::string_view noResponsibility;
    std::string_view missingCode;       // the responsibility's system code is missing
};

struct EvaluationMember {
    Evaluation which;
    std::string_view procedure;         // as the error log and the window settings name it
    const TableDecl* table;
    const TableDecl* alias;             // reads beside the form's record
    // Keys of the table and its alias alike: animal + date, and animal +
    // date descending.
    KeyId byDate;
    KeyId byDateDown;
    FieldId animal;
    FieldId date;
    FieldId value;
    FieldId flockOperator;
    FieldId userName;
    FieldId userDate;
    FieldId userTime;
    std::string_view valuePicture;      // how the value is shown and typed
    std::string_view responsibility;    // its RSPC code
    DefaultOperator defaultOperator;
    EvaluationTexts texts;
};

// How the form shows its dates and the time of the last change.
inline constexpr std::string_view EvaluationDatePicture = "@d06B";
inline constexpr std::string_view EvaluationTimePicture = "@t01B";

const EvaluationMember& evaluationMember(Evaluation which);
std::span<const EvaluationMember> evaluationMembers();

// The member's default operator in the flock/breed parameters; 0 for none.
std::uint16_t defaultOperatorOf(const EvaluationMember& member, const dict::HDHBT::Record& params);

}  // namespace vlk::growth
