// The printed record definitions of a dictionary's subsets: each linked
// item with its length and its position in the record, and per subset the
// count of its items and the sum of their lengths, a subset to a page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

inline constexpr std::string_view LinkPrintProcedure = "PrintPRXtoISODDLinks";

// One line of a subset's printed record definition.
struct RecordLine {
    std::string itemNumber;
    std::string itemDescription;
    std::uint16_t length = 0;
    std::uint32_t position = 0;
    std::string prefixField;
    std::string fieldDescription;
};
struct RecordDefinition {
    std::string subset;
    std::string description;
    std::string event;
    std::vector<RecordLine> lines;
    std::uint32_t totalLength = 0;
};
// The dictionary the definitions are of, as its page headers name it.
struct LinkedDictionary {
    std::string code;
    std::string version;
    std::string description;
};

const ReportLayout& linkRecordLayout();

Response PrintLinkRecordDefinitions(DataContext& ctx, ReportHost& host, const LinkedDictionary& heading,
                                    const std::vector<RecordDefinition>& definitions, Date today = Date::today());

}  // namespace vlk::reports
