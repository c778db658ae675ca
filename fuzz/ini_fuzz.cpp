// Settings files as any program or person may have left them.
#include <cstddef>
#include <cstdint>

#include "runtime/inifile.h"
#include "scratchfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vlk::IniFile ini(vlk::fuzz::writeScratch(data, size, "fuzz.ini"));
    for (const auto& section : ini.sections())
        for (const auto& key : ini.keys(section)) (void)ini.read(section, key);
    (void)ini.serialize();
    return 0;
}
