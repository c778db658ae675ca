// Counters over a ewe's reproduction events and over the embryos of a
// flushing.
#pragma once

#include <cstdint>

#include "runtime/date.h"

namespace vlk {
class DataContext;
class TableManager;
}

namespace vlk::common {

class EventCodes;

// The ewe's services in `lactation` dated on or before `date`; matings of
// impregnation code "007" are not services. A new service is number count + 1.
// `codes`, when given, are the codes a pass has read so far, read on through.
std::int16_t GETNUMBERSERVICES(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation, Date date,
                               EventCodes* codes = nullptr);
// The same walked through `events`, a buffer of the reproduction table of
// the caller's own (one a pass reads narrow, in the dates and codes alone).
std::int16_t GETNUMBERSERVICES(TableManager& events, std::uint32_t ewe, std::uint16_t lactation, Date date,
                               EventCodes* codes = nullptr);

// Recounts the transferred embryos of the flushing of event `service` that
// became confirmed pregnancies, into the flushing header. A missing event is
// a warning; an event without an embryo changes nothing.
void CNTPOSITIVECONCEPTIONS(DataContext& ctx, std::uint32_t service);

// Recounts the male and female lambs born of the transferred embryos of the
// flushing of `embryo`, into the flushing header. The header is read and
// written through the table's main record buffer, so the caller's current
// header record is the updated one afterwards.
void CNTEMBRYOGENDERS(DataContext& ctx, std::uint32_t embryo);

}  // namespace vlk::common
