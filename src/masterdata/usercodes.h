// The user codes as a member of the form kit: the code as stored for its
// category, the category lookup's read, and the reference check that keeps a
// code the current data set's animal records still use from being deleted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::masterdata {

// The system-code category the user-code categories are codes of, for all breeds.
inline constexpr std::string_view UserCodeCategories = "UCDC";
inline constexpr std::string_view AllBreeds = "000";

// The code as stored: one character (the first non-blank) in the
// classification ratings ("CR..."), three digits for a numeric code in the
// other categories, else as typed.
std::string storedUserCode(std::string_view category, std::string_view typed);

// The description of the user-code category `category`, or nullopt when it
// is no "UCDC" system code of breed "000".
std::optional<std::string> userCodeCategory(DataContext& ctx, std::string_view category);

// The searches by the code's number for a code of `category`, in the order
// they run; none for the classification ratings (walked apart) and for a
// category outside the known ones.
std::vector<ReferenceSearch> userCodeReferences(std::string_view category);

// Referenced (its warning shown under "Warning") when a record of the current
// data set uses the code; a category outside the known ones has nothing to search.
ReferenceResult ChkUserCodeRefInt(DataContext& ctx, std::uint16_t number, std::string_view code,
                                  std::string_view category);

// Numbered through GUSCDE99 inside the write, the code (never blank) stored in its
// category's form, asking about the other data sets when there are several.
FormMember userCodeMember();

// The delete path: the logged-in user's right of the browse's delete, the
// reference check on the stored record `rowid`, then the kit's question and
// delete.
Response deleteUserCode(DataContext& ctx, AccessControl& access, std::int64_t rowid);

}  // namespace vlk::masterdata
