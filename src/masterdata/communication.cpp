/*
 * Keeps the single record of device ports and line settings usable: it is created when missing,
 * reset on request, checked for two devices on one port, and passed to the running devices after
 * saving. The check reads only the record, while the hand-over also depends on the running tag
 * type in GBL.
 */
#include "masterdata/communication.h"

#include "devices/serialdevices.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/globals.h"
#include "dictionary/seed.h"
#include "masterdata/parameters.h"
#include "runtime/serialport.h"

namespace vlk::masterdata {

using namespace vlk::dict;

std::int64_t openCommunicationParameters(DataContext& ctx)
{
    const SingleRecordSteps steps{CommunicationParametersProcedure, 1, "Unable to Add Communication Parameter record",
                                  2, "Unable to Read Communication Parameter record"};
    return openSingleRecord(ctx, GDATA03B::decl(), steps, [](void* record) { primeCommunicationParameters(record); });
}

void communicationDefaults(GDCPA::Record& r)
{
    // The whole record is replaced by a freshly primed one, so a further field that must survive
    // Defaults has to be copied here as MINMASS is.
    GDCPA::Record d;
    primeCommunicationParameters(&d);
    d.MINMASS = r.MINMASS;
    r = d;
}

std::optional<PortClash> portClash(const GDCPA::Record& r)
{
    // Ports 3 and 3 clash, 0 and 0 do not. With all three devices on port 2, only the first pair
    // below is reported.
    const auto clash = [](std::uint16_t a, std::uint16_t b) { return a != 0 && a == b; };
    if (clash(r.HTAGPORT, r.LTAGPORT))
        return PortClash{"The High Frequency and Low Frequency Tag Reader Port Numbers Cannot be the Same!",
                         GDCPA::HTAGPORT};
    if (clash(r.HTAGPORT, r.SCLPORT))
        return PortClash{"The High Frequency Tag Reader and Scale Port Numbers Cannot be the Same!", GDCPA::HTAGPORT};
    if (clash(r.LTAGPORT, r.SCLPORT))
        return PortClash{"The Low Frequency Tag Reader and Scale Port Numbers Cannot be the Same!", GDCPA::LTAGPORT};
    return std::nullopt;
}

void applySavedPorts(const GDCPA::Record& r, UserPort& report)
{
    // The readers the tag type leaves unused stay without a port, as the start-up left them.
    const std::string& tagType = GBL.TAGTYPE;
    // Only the two readers are filtered by tag type; the scale's port goes through as saved.
    devices::applyConfiguredPorts({readerPortInUse(tagType, TagReader::HighFrequency, r.HTAGPORT),
                                   readerPortInUse(tagType, TagReader::LowFrequency, r.LTAGPORT), r.SCLPORT},
                                  report);
}

FormMember communicationParametersMember()
{
    return parameterMember(GDATA03B::decl(), CommunicationParametersProcedure,
                           {"Access", "Parameters Tab", DefaultsEntry, "Ok Button"}, "Ok Button", 5,
                           CommunicationParametersUpdateFailure);
}

}  // namespace vlk::masterdata
