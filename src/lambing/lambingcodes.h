// What the lambing form and the multiple-lamb form share: the selection
// windows they open (a port the windows implement with the kit's lookups and
// tests with scripted choices), the lamb-date option dialog's answer, the
// code, group and operator look-ups of their fields, the lamb status
// families the checks compare with the gestation, and the refusals of the
// group and measurement dates.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::lambing {

inline constexpr std::string_view LambingProcedure = "UpdLambingStats";
inline constexpr std::string_view MultiLambProcedure = "UpdMultiLambings";

// The selection windows, by the lambing form's numbers.
enum class Lookup : std::uint8_t {
    SelMating = 1,
    SelFlock = 2,
    SelSystemCode = 3,
    SelAnimals = 5,
    SelFlockBreed = 11,
    SelProductionGroup = 17,
    SelFeedingGroup = 18,
    SelUserCode = 19,
    SelFlockOperator = 23,
};

// A lookup's filter: the codes' category and breed ("000" all breeds), the
// flock of the breeds, the ewe and lactation of the matings, the sex of the
// animals ('M', 'F').
struct LookupFilter {
    std::string category;
    std::string breed;
    std::uint16_t flock = 0;
    std::uint32_t animal = 0;
    std::uint16_t lactation = 0;
    char gender = 0;
};

LookupFilter categoryFilter(std::string_view category, std::string_view breed = {});

// The record chosen: its internal number (a mating's, a flock's, a code's, a
// group's, an animal's, an operator's), its code (a breed, an identity, an
// operator's identity) and its description.
struct Chosen {
    std::uint32_t number = 0;
    std::string code;
    std::string description;
};

// The lamb-date option dialog's answers.
enum class LambDateOption : std::uint8_t { Accept = 2, OtherLambDate = 4, OtherMating = 16 };
inline constexpr std::string_view LambDateOptionTitle = "Select a Lamb Date Option...";
// The dialog's radio value ("1", "2", "3", "1" when it opens) as its answer,
// however the dialog was closed.
LambDateOption lambDateOptionOf(std::string_view radio);
// The caller's text as the dialog shows it: at most 255 characters.
std::string lambDateOptionText(std::string_view text);

class LambingWindows {
public:
    LambingWindows() = default;
    LambingWindows(const LambingWindows&) = delete;
    LambingWindows& operator=(const LambingWindows&) = delete;
    virtual ~LambingWindows() = default;

    // The selection window; nullopt when the user cancelled (a view opens none).
    virtual std::optional<Chosen> choose(Lookup which, const LookupFilter& filter) = 0;
    // ReqLambDateOption with the form's explanation.
    virtual LambDateOption lambDateOption(std::string_view text) = 0;
};

// A coded field as the forms show it.
struct CodeText {
    std::string code;
    std::string description;
    friend bool operator==(const CodeText&, const CodeText&) = default;
};

bool codeIn(std::string_view code, std::initializer_list<std::string_view> codes);
// A numeric code as three digits with leading zeros ("7" -> "007"); any other
// text clipped as typed.
std::string threeDigits(std::string_view code);
// The code and description of a system-code number; blank for 0 or a number
// not on file.
CodeText codeTextOf(DataContext& ctx, std::uint16_t number);
std::string codeOf(DataContext& ctx, std::uint16_t number);
// The number of category + breed + code, its description on request; 0 when
// there is none.
std::uint16_t codeNumberOf(DataContext& ctx, std::string_view category, std::string_view breed,
                           std::string_view code, std::string* description = nullptr);
// Presets by code: the number and text when the code is on file; otherwise
// nothing changes.
void presetCode(DataContext& ctx, std::string_view category, std::string_view breed, std::string_view code,
                std::uint16_t& number, CodeText& text);
// Presets by number: the text of a number on file, the number kept.
void presetNumber(DataContext& ctx, std::uint16_t number, CodeText& text);

// A code field accepted: a blank code "000" where `blankIsZero`, a numeric one
// three digits unless `asTyped`; a code given, or a required field, is
// looked up by category and breed, and a code not on file opens the system
// codes. False when that window was cancelled: the number 0 and the
// description blank.
struct CodeField {
    std::string_view category;
    std::string_view breed = "000";
    bool required = false;
    bool blankIsZero = false;
    bool asTyped = false;
};
bool acceptCode(DataContext& ctx, LambingWindows& windows, const CodeField& field, CodeText& text,
                std::uint16_t& number);

// The lamb's and the dam's groups and where-is-animal codes.
enum class GroupKind : std::uint8_t { Production, Feeding, WhereIs };
// A group or code by its number (blank for 0 or one not on file).
CodeText groupTextOf(DataContext& ctx, GroupKind kind, std::uint32_t number, bool* found = nullptr);
// The selection window of a kind of group, and what it is told.
Lookup groupLookup(GroupKind kind);
LookupFilter groupFilter(GroupKind kind);
// A group code field accepted: blank clears it (number 0); a where-is-animal
// code typed as a number becomes three digits; a code not on file opens its
// selection window. False when that window was cancelled (number 0, the
// description blank).
bool acceptGroupCode(DataContext& ctx, LambingWindows& windows, GroupKind kind, CodeText& text,
                     std::uint32_t& number);

// An operator's identity field accepted: looked up (the operators' window
// when not on file); false when cancelled (number 0, name blank).
bool acceptOperator(DataContext& ctx, LambingWindows& windows, CodeText& text, std::uint16_t& number, bool required);
// The operator's identity and name by number (blank when not on file).
CodeText operatorTextOf(DataContext& ctx, std::uint16_t number, bool* found = nullptr);
// Whether the operator holds responsibility `code` (RSPC "012" mass, "013"
// height, "014" condition score); the code itself missing ends the procedure.
bool holdsResponsibility(DataContext& ctx, std::uint16_t flockOperator, std::string_view code,
                         std::string_view procedure, std::uint16_t step, std::string_view missingText);

// The refusal of a group date (other than 0, which passes): it must be the
// lamb date itself.
std::optional<std::string> groupDateRefusal(GroupKind kind, Date date, Date lambDate);
// The refusal of a measuring date (0 passes): not in the future, not before
// the lamb date, at most 5 days after it; a condition score says "Evaluation".
std::optional<std::string> measureDateRefusal(bool evaluation, Date date, Date lambDate);

// The lamb status families of the checks (category BRSC).
bool prematureStatus(std::string_view code);
bool normalStatus(std::string_view code);
bool overmatureStatus(std::string_view code);
bool abortionStatus(std::string_view code);
// The statuses gender "000" may go with: abortions and abnormal foetuses.
bool statusOfNoGender(std::string_view code);
// "001" to "006": a live lamb, for which a master record can be made.
bool liveStatus(std::string_view code);
// The group (A to E) a main lamb's status puts its siblings in; 0 outside them.
char statusGroup(std::string_view code);

// The required-registration codes for which a master record is made.
bool makesMasterRecord(std::string_view reqCode);
// The registration status (REGC) a new lamb's master record takes from its
// required registration status: a lamb to be registered is notified and
// pending, any other a commercial animal.
std::string_view lambRegistrationCode(std::string_view reqCode);

// The refusals both forms make in the same words.
inline constexpr std::string_view LambGenderText =
    "A Lamb cannot be born as an Ox or Spayed Female...\rUse codes \"000\", \"001\" or \"002\" for the Gender Code "
    "please";
inline constexpr std::string_view HornPollAtLambingText =
    "The Horn/Poll codes 004, 005 & 006 are not applicable during Lamb.\rPlease use one of the other codes to "
    "indicate the Lamb's Horn/Poll Status.";
inline constexpr std::string_view NoGenderStatusText =
    "The Gender can only be \"000\" if it is an\rAbortion or an Abnormal fetus being born";
inline constexpr std::string_view LiveStatusText =
    "The Lamb Status- and Required Registration\rCodes are not compatable. Use one of the live\rLamb Status codes "
    "when a Master Animal record\rmust be created for the progeny being recorded";
inline constexpr std::string_view EyeAbortionText = "Eye Pigmentation Code '999' can only be used in case of Abortions";
inline constexpr std::string_view YearComponentText =
    "The Year Component of the Identity Number\r  is not the same as the Lamb Year...";
inline constexpr std::string_view LactatingRegistrationText =
    "This is a Lactating Animal that must have Aborted\rYou must use the Required Registration Code:\r\"003 - "
    "Recorded Lamb (Progeny Discarded)\"";
inline constexpr std::string_view LactatingStatusText =
    "This is a Lactating Animal that must have Aborted\rYou must use either the Lamb Status Code:\r\"011 - Abortion "
    "(Before 7 Months)\" or\r\"012 - Abortion (After 7 Months)\"";
inline constexpr std::string_view SameTagText = "The Electronic Number of the Dam and the Progeny Cannot be the Same";
std::string noFlockBreedText(std::uint16_t flock, std::string_view breed);
std::string paramsUnreadText(std::uint16_t flock, std::string_view breed, std::string_view error);
// A tattoo's sequence part: a number above 0.
std::optional<std::string> tattooSequenceRefusal(std::string_view part);
// The year an identity's year part must hold: two or four digits.
std::string identityYear(Date lambDate, std::uint8_t length);

// What the messages show of a date: dd/mm/yyyy.
std::string messageDate(Date date);
void tellWarning(UserPort& port, std::string_view text);
// A Yes/No question under "Warning", No the default; true for Yes.
bool askWarning(UserPort& port, std::string_view text);

// The highest of a working number's tables + 1: lambings and the multiple
// lambs' rows that stand for a lambing not yet completed, read inside the
// caller's scope when it writes one.
std::uint32_t nextLambingNumber(DataContext& ctx, std::string_view procedure, std::uint16_t step);
// The highest animal number + 1, read inside the scope that adds the animal.
std::uint32_t nextAnimalNumber(DataContext& ctx, std::string_view procedure, std::uint16_t step);

// Inside the caller's scope: a move into a production (else feeding) group,
// in the group history.
void addGroupChange(DataContext& ctx, std::string_view procedure, bool production, std::uint32_t animal,
                    std::uint16_t lactation, std::uint32_t group, Date date, Time time, std::uint16_t step);

}  // namespace vlk::lambing
