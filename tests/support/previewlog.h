// A headless report host that keeps the procedure of every report it
// previewed, in order, for the tests of what a print runs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "reportengine/headlesshost.h"

namespace vlk::test {

class PreviewLog : public reports::HeadlessReportHost {
public:
    void preview(reports::PageDocument document, const std::string& procedure) override
    {
        HeadlessReportHost::preview(std::move(document), procedure);
        shown.push_back(procedure);
    }
    std::vector<std::string> shown;
};

}  // namespace vlk::test
