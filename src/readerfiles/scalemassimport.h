// The mass files of the two scales read into the data set's imported mass
// rows (ADGRW01B), one per animal, stamped with the weigh date the user gave,
// beside the animal's state and its two previous weighings; the rows it
// refuses go to the caller's error log (WRKTAB01). The weighings themselves
// are written only when the rows are posted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::readerfiles {

enum class Scale { Rudd, Lmi };

std::string_view scaleProcedure(Scale scale);   // ImportRuddScaleMassData, ImportLMIScaleMassData
std::string_view scaleNotAFile(Scale scale);    // the warning for a file of another kind

struct ScaleImport {
    bool headerFound = false;   // false: nothing changed
    std::uint32_t rows = 0;     // data rows read, accepted or refused
    std::uint32_t refused = 0;
    std::string fileError;
};

// Every earlier imported row is deleted once the file's header was accepted
// (an empty file counts as one) and the file was read through to its end
// (one that cannot be is refused with fileError, nothing changed). Blocks of
// 256 rows are committed, each a savepoint of the run's one scope:
// `progress` is told the position before each row, and a WorkCancelled it
// throws leaves the last import's rows and the error log as they were.
ScaleImport importScaleMasses(DataContext& ctx, Scale scale, const std::filesystem::path& file, Date weighDate,
                              Date today, const std::function<void(int)>& progress = {});

// The variance flag of a new mass against the previous one: 0, 1 when it fell
// or 2 when it rose by more than the flock and breed's largest change in per
// cent; `variance` is new less previous (0 unless both are above 0).
std::uint8_t CalcMassVariance(DataContext& ctx, std::uint16_t flock, std::string_view breed, const Decimal& newMass,
                              const Decimal& previousMass, Decimal& variance);

}  // namespace vlk::readerfiles
