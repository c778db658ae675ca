// What the error handler logged: the common services' tests check that a
// procedure ended at the right step with the right message.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "dictionary/generated/GDERRLOG.h"
#include "runtime/datacontext.h"

namespace vlk::test {

struct LoggedError {
    std::string module;
    int position = 0;
    std::string table;
    std::string message;
    bool operator==(const LoggedError&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const LoggedError& e)
{
    return os << e.module << " step " << e.position << " [" << e.table << "] " << e.message;
}

inline std::vector<LoggedError> loggedErrors(DataContext& ctx)
{
    auto log = ctx.access<dict::GDERRLOG>();
    log->setOrder(dict::GDERR::LOGDATETIMEK);
    std::vector<LoggedError> rows;
    while (log->next() == 0)
        rows.push_back({log.rec().MODULE, log.rec().POSITION, log.rec().TABLE, log.rec().MESSAGE});
    return rows;
}

}  // namespace vlk::test
