// What a hand-driven report's window shows before it prints, for the user to
// change: a few dates and a choice of one option. The report reads them once
// the user pressed Print and the report's check let it through.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::reports {

struct DateOption {
    std::string prompt;   // "Action Plan Start Date .:"
    Date value;
};

// One of several values, each with the text of its radio button.
struct ChoiceOption {
    std::string caption;
    std::vector<std::pair<std::string, std::string>> choices;   // value, text
    std::string value;
};

// Why Print was refused: the message, and the date the focus goes back to.
struct OptionRefusal {
    std::string text;
    std::string caption;
    std::size_t focusDate = 0;
    // The dates emptied as the focus goes back.
    std::vector<std::size_t> clears = {};
};

struct ReportOptions {
    std::vector<DateOption> dates;
    std::optional<ChoiceOption> choice;
    // Asked on Print: a refusal keeps the window open with what the user typed.
    std::function<std::optional<OptionRefusal>(const ReportOptions&)> check;
    // Long work asked on Print once `check` let it through (the rows the
    // report prints built), on a connection of its own to the data set of
    // `workOn`, sharing its work tables, while the window's bar moves with
    // the work's count: a Cancel there stops it, its writes rolled back, and
    // closes the window with nothing printed. A refusal as `check`'s.
    DataContext* workOn = nullptr;
    std::function<std::optional<OptionRefusal>(const ReportOptions&, DataContext& worker, WorkerProgress& progress)>
        work;
    // Asked as date `left` is left for another control of the window, with
    // the dates as typed: a refusal is told and the focus goes where it says.
    std::function<std::optional<OptionRefusal>(const ReportOptions&, std::size_t left)> leave;

    Date date(std::size_t i) const { return dates.at(i).value; }
    const std::string& chosen() const
    {
        static const std::string none;
        return choice ? choice->value : none;
    }
};

}  // namespace vlk::reports
