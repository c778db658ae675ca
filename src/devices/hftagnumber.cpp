#include "devices/hftagnumber.h"

#include <cstdint>
#include <cstdio>

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA03A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"

namespace vlk::devices {

using namespace vlk::common;

namespace {

constexpr std::int64_t kMostDays = 99999;
constexpr int kFirstCounter = 11;
constexpr int kLastCounter = 26;

// The counter of a serial: its first two characters as a number, blanks (or
// anything that is not a number) counting as 0.
int counterOf(std::string_view serial)
{
    const std::string head = padded(serial, 2);
    const std::string_view text = trimmed(std::string_view(head).substr(0, 2));
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string Generate_HF_RFID_TagNo(DataContext& ctx, Date date, std::string_view previous)
{
    auto parameters = ctx.access<dict::GDATA03A>();
    parameters->setPhysicalOrder();
    if (const int rc = parameters->next(); rc != 0)
        haltOnFailedRead(parameters.manager(), "Generate_HF_RFID_TagNo", 1, rc,
                         "Unable to Read System Parameter record");

    // Counted signed: a date before the Standard Tag Date is refused, not
    // wrapped into a huge number.
    const std::int64_t days = static_cast<std::int64_t>(date.count()) - parameters.rec().RFIDTAGDATE.count();
    if (days < 0 || days > kMostDays) {
        ctx.errors().port().message("The Number of Days (" + std::to_string(days)
                                        + ") since the Standard Tag Date > 99,999 - Adjust the Standard Tag Date",
                                    "Standard Tag Date Exceed Limit", Icon::Exclamation);
        return {};
    }

    int counter = (counterOf(previous) & 0xFF) + 1;
    if (counter > kLastCounter) counter = kFirstCounter;
    char head[8];
    std::snprintf(head, sizeof head, "%02d%05d", counter, static_cast<int>(days));
    return head + padded(previous, 12).substr(7, 5);
}

}  // namespace vlk::devices
