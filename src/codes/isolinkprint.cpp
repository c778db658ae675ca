/*
 * Turns one dictionary number into a printed list: it reads the dictionary record for the heading,
 * has recordDefinitions() collect the subsets with their lines, and passes both to the report. Its
 * answer is the report's own, or Cancelled when it stops before printing.
 */
#include "codes/isolinkprint.h"

#include "codes/isolinks.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA07A.h"
#include "reports/reference/isolinkprint.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::codes {

Response PrintPRXtoISODDLinks(DataContext& ctx, reports::ReportHost& host, std::uint32_t dictionary, Date today)
{
    // Set before the first check, so both early returns hand back Cancelled and not the answer an
    // earlier dialog or report left in the context.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    if (dictionary == 0) return ctx.GLOBALRESPONSE;
    auto dictionaries = ctx.access<dict::GDDICT99>();
    dictionaries->clear();
    dictionaries.rec().DICTNUMB = dictionary;
    if (const int rc = dictionaries->fetch(dict::GDDICZ::DICTNUMBK); rc != 0) {
        ctx.errors().port().message(std::string(DictionaryUnreadable) + common::readErrorText(ctx, rc), "Warning",
                                    Icon::Exclamation, Button::Ok);
        return ctx.GLOBALRESPONSE;
    }
    const dict::GDDIC::Record head = dictionaries.rec();
    const reports::LinkedDictionary heading{std::string(clip(head.DICTCODE)), std::string(clip(head.DICTVER)),
                                            std::string(clip(head.DICTDESC))};
    return reports::PrintLinkRecordDefinitions(ctx, host, heading, recordDefinitions(ctx, dictionary), today);
}

}  // namespace vlk::codes
