// Import files of an outside party: comma-separated into a text, a whole
// number and a decimal, and text lines.
#include <cstddef>
#include <cstdint>

#include "fuzzdict/generated/TST06A.h"
#include "fuzzdict/generated/TST07A.h"
#include "runtime/errormanager.h"
#include "runtime/interchangefile.h"
#include "scratchfile.h"

namespace {

void readAll(const vlk::TableDecl& decl, const std::filesystem::path& path)
{
    vlk::InterchangeFile file;
    if (file.open(decl, path, vlk::InterchangeFile::Mode::Read) != 0) return;
    void* record = decl.newRecord();
    for (int i = 0; i < 100000; ++i) {
        const int result = file.read(record);
        if (result == vlk::ErrorCode::NoRecord || result == vlk::ErrorCode::DataError) break;
    }
    decl.deleteRecord(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = vlk::fuzz::writeScratch(data, size, "fuzz.imp");
    readAll(vlk::fuzzdict::TST06A_decl, path);
    readAll(vlk::fuzzdict::TST07A_decl, path);
    return 0;
}
