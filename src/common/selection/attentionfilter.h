// SelAttentionListFilters without its window: one of 31 attention options
// chosen at a time, and for the last one the animal named by its identity
// number. The caller's options and animal change only when Filter succeeds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

inline constexpr std::size_t kAttentionOptions = 31;
// What Filter says when option 31 is ticked without an animal.
inline constexpr std::string_view kNoAnimalForOption31 =
    "The ticked option \"Animal Identity\" has no animal:\r\r"
    "Enter the Identity Number of one, or untick the option.";

class AttentionFilterEditor {
public:
    // Opening: the caller's options (as many as it passes, at most 31) and
    // animal. The first ticked option locks the others; option 31 shows its
    // animal.
    AttentionFilterEditor(DataContext& ctx, std::span<const std::uint8_t> options, std::uint32_t animal);

    bool ticked(int n) const { return options_.at(index(n)) == 1; }
    // A locked check box cannot be ticked (another option is chosen).
    bool locked(int n) const { return locked_.at(index(n)); }
    bool identityLocked() const { return identityLocked_; }
    const std::string& identity() const { return identity_; }
    const std::string& name() const { return name_; }
    std::uint32_t animal() const { return animal_; }

    void tick(int n);
    void untick(int n);

    // The identity entry accepted: true when found or blank; false when
    // SelAnimals must open (GBL.FILTYPE is "G").
    bool acceptIdentity(std::string_view typed);
    // SelAnimals completed with this animal, or was cancelled.
    void chooseAnimal(std::uint32_t animal);
    void lookupCancelled();

    // Filter: false (focus to the identity entry) when option 31 has no
    // animal; else the options, and the animal for option 31, are written back.
    bool accept(std::span<std::uint8_t> options, std::uint32_t& animal) const;
    void erase();

private:
    static std::size_t index(int n);
    void lockOthers(int n, bool lock);
    void showAnimal();

    DataContext& ctx_;
    std::array<std::uint8_t, kAttentionOptions> options_{};
    std::array<bool, kAttentionOptions> locked_{};
    bool identityLocked_ = true;
    std::string identity_;
    std::string name_;
    std::uint32_t animal_ = 0;
};

}  // namespace vlk::common
