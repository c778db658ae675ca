/*
 * Defines the shared objects and resets them by assigning freshly built ones, so start-up values
 * come only from the member initialisers and GarData's constructor.
 */
#include "dictionary/globals.h"

namespace vlk::dict {

namespace {

constexpr std::size_t kFileNameLength = 128;

template <std::size_t N>
void blank(std::array<std::string, N>& names) {
    names.fill(std::string(kFileNameLength, ' '));
}

}  // namespace

GarData::GarData() {
    blank(GDTPSTABLE);
    blank(GUTPSTABLE);
    blank(WRKTABLE);
    blank(IMPTABLE);
    blank(EXPTABLE);
    blank(FOLDERS);
}

GblData GBL;
GquData GQU;
GarData GAR;

// Queues are emptied too, so references and iterators into their rows do not survive this call.
void resetGlobals() {
    GBL = GblData{};
    GQU = GquData{};
    GAR = GarData{};
}

std::filesystem::path runFolder(std::size_t index)
{
    const std::string& set = GAR.FOLDERS.at(index);
    std::error_code ignored;
    return set.empty() ? std::filesystem::current_path(ignored) : std::filesystem::path(set);
}

}  // namespace vlk::dict
