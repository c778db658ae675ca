// FilterEmbryoStock without its window: which embryos the stock browse lists.
// The window opens on the embryos not transferred whatever the browse held
// before; each tick opens its values (unticked they are emptied), the animals
// are named by their identities and the codes typed or chosen. Filter builds
// the browse's list anew and hands back the locality and the ticks; Cancel
// hands back what the browse had.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "embryo/embryostock.h"
#include "embryo/filterentries.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::embryo {

inline constexpr std::string_view StockFilterProcedure = "FilterEmbryoStock";

// The ticks in the order of the stock list's filters (1 to 11).
enum StockFilterTick {
    LocalityTick = 1,
    SurrogateTick,
    DamTick,
    SireTick,
    CategoryTick,
    QualityTypeTick,
    QualityGradeTick,
    StatusTick,
    FlaskTick,
    FlushDatesTick,
    TransferDatesTick,
};

// What the browse hands the window and takes back: the locality ("N" not
// transferred, "T" transferred, "A" all) and the eleven ticks.
struct StockFilterChoice {
    char locality = ' ';
    std::array<std::uint8_t, 11> flags{};
    int count() const;
};

enum class StockFilterField { None, FlushFrom, FlushTo, TransferFrom, TransferTo };

class StockFilterEditor {
public:
    explicit StockFilterEditor(StockFilterChoice callers);

    bool ticked(int n) const { return filters_.flags.at(static_cast<std::size_t>(n - 1)) != 0; }
    char locality() const { return locality_; }
    const AnimalEntry& surrogate() const { return surrogate_; }
    const AnimalEntry& dam() const { return dam_; }
    const AnimalEntry& sire() const { return sire_; }
    const CodeEntry& qualityType() const { return type_; }
    const CodeEntry& qualityGrade() const { return grade_; }
    const CodeEntry& status() const { return status_; }
    const EmbryoStockFilters& filters() const { return filters_; }

    void tick(int n, bool on);
    void choose(char locality);
    // An animal entry (SurrogateTick, DamTick or SireTick) as it is left, as
    // chosen in the lookup, or the lookup cancelled.
    EntryOutcome acceptAnimal(DataContext& ctx, int tick, std::string_view typed, UserPort& port);
    EntryOutcome chooseAnimal(DataContext& ctx, int tick, std::uint32_t animal, UserPort& port);
    void animalLookupCancelled(int tick);
    // A code entry (QualityTypeTick, QualityGradeTick or StatusTick).
    EntryOutcome acceptCode(DataContext& ctx, int tick, std::string_view typed);
    void chooseCode(int tick, std::uint16_t number, std::string_view code, std::string_view description);
    void codeLookupCancelled(int tick);
    static std::string_view categoryOf(int tick);
    void setCategory(std::string_view typed);
    void setFlask(std::string_view typed);
    void setCanister(std::string_view typed);
    StockFilterField acceptDate(StockFilterField field, Date date, UserPort& port, Date today = Date::today());

    // Filter: the list built anew on `ctx`'s own WRKTAB10; the choice to hand
    // back (the locality tick on unless all the stock is chosen). The rows
    // built, -1 when the build was cancelled.
    std::int64_t build(DataContext& ctx, StockFilterChoice& choice);
    // Cancel: what the browse had.
    const StockFilterChoice& callers() const { return callers_; }

private:
    AnimalEntry& animalOf(int tick);
    CodeEntry& codeOf(int tick);
    void keepNumbers();

    StockFilterChoice callers_;
    char locality_ = 'N';
    EmbryoStockFilters filters_;
    AnimalEntry surrogate_, dam_, sire_;
    CodeEntry type_, grade_, status_;
};

}  // namespace vlk::embryo
