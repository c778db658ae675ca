// Reading codes: an internal number (or a category, breed and code) turned
// into the stored code, name or description with one keyed read, and the
// titles of the system-code categories.
//
// Each read goes through an alias of its table in the caller's context, so a
// record the caller holds in the main buffer stays as it was. Results and
// outputs are texts without trailing blanks, as record fields hold them; a
// blank result is empty. An optional output that is passed is cleared first
// and, from a found record, receives the field without leading or trailing
// blanks.
//
// Number 0 means "no code": every lookup by number gives blanks for it without
// reading, because 0 is what a record holds in a field that was never filled
// (a lamb whose gender was not recorded). A missing non-zero number is a
// broken link and ends the procedure through GLOBALERRORHANDLER (halt 1),
// except in GetExtFlockName and GETEXTBREEDNAME, which give blanks, and in
// FindSystemCode and FindSystemCodeNumber, which leave the decision to their
// caller.
//
// The rules of the calculations test coded fields against the three-character
// codes, never against the stored numbers, because the numbers differ from one
// installation to the next.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// The three-character system code; description and breed code on request.
std::string GetExtSystemCodeData(DataContext& ctx, std::uint16_t number, std::string* description = nullptr,
                                 std::string* breed = nullptr);
// The internal number of category + breed + code (each cut to its field).
std::uint16_t GetIntSystemCodeData(DataContext& ctx, std::string_view category, std::string_view breed,
                                   std::string_view code, std::string* description = nullptr);
std::string GetExtUserCodeData(DataContext& ctx, std::uint16_t number, std::string* description = nullptr,
                               std::string* category = nullptr);
// The user code and its description; blank for 0 and for a number not on file.
std::string userCodeOrBlank(DataContext& ctx, std::uint16_t number, std::string* description = nullptr);

std::string GetExtProductionGroup(DataContext& ctx, std::uint32_t number, std::string* description = nullptr);
std::string GetExtFeedingGroup(DataContext& ctx, std::uint32_t number, std::string* description = nullptr);
std::string GetExtDispensaryItem(DataContext& ctx, std::uint32_t number, std::string* description = nullptr);
std::string GetExtFeedingMaterial(DataContext& ctx, std::uint32_t number, std::string* description = nullptr);
std::string GetExtBreedingGroup(DataContext& ctx, std::uint32_t number, std::string* description = nullptr);
std::string GetExtSubBreedingGroup(DataContext& ctx, std::uint32_t number, std::string* description = nullptr);
std::string GetEweFamilyName(DataContext& ctx, std::uint32_t number);

// The system code of the default country of a flock's breed; blank when the
// flock and breed parameters name none.
std::string GetDefaultCountry(DataContext& ctx, std::uint16_t flock, std::string_view breed);

// Tolerant: blank when there is no such flock or breed.
std::string GetExtFlockName(DataContext& ctx, std::uint16_t flock, std::string* prefix = nullptr);
std::string GETEXTBREEDNAME(DataContext& ctx, std::string_view breed);

// A system-code read for procedures that decide themselves what a miss
// means: the registry conversions end with their own name and message, or
// treat an unknown code as an answer (a country the registry knows and the
// system does not).
struct SystemCodeRead {
    int rc = 0;                // the fetch's code; 0 when found
    std::uint16_t number = 0;  // GDSCD:SCNUMBER of the record found
    std::string code;          // its GDSCD:SYSCODE
    bool found() const { return rc == 0; }
    // The rest of the record found, for the lookups that show or test it.
    std::string category{};    // GDSCD:CATEGORY
    std::string breed{};       // GDSCD:BRDCODE
    std::string description{}; // GDSCD:SCDESCRIP
};

// Category + breed + code (each cut to its field).
SystemCodeRead FindSystemCode(DataContext& ctx, std::string_view category, std::string_view breed,
                              std::string_view code);
// By internal number.
SystemCodeRead FindSystemCodeNumber(DataContext& ctx, std::uint16_t number);

// Ends the calling procedure over a system-code read it cannot do without.
void haltOnFailedRead(DataContext& ctx, const SystemCodeRead& read, std::string_view procedure, std::uint16_t step,
                      std::string_view message);

// A code as it is looked up: a numeric one as three figures ("5" is "005"),
// other text in capitals.
std::string codeAsLookedUp(std::string_view typed);

enum class GenderClass { Female, Male, Neither };

// "001" and "003" count as female, "002" and "004" as male.
GenderClass genderClass(std::string_view code);

// The human title of a system-code category, for the captions of code
// lookups and the headings of code lists; no table holds them. The category
// is matched exactly, case included, trailing blanks not counting; any other
// gives "Unrecognisable Catagory".
std::string GETSYSTEMCODECATDESCRIPTION(std::string_view category);
// Every system-code category with its title.
std::span<const std::pair<std::string_view, std::string_view>> systemCodeCategoryTitles();

}  // namespace vlk::common
