// An OK of a modal form or row editor that saved nothing and said why
// leaves the window open for another try. A read that failed in it (the
// server out of reach, the file locked) was told with that message, and the
// action that opened the window goes on while it is open (UserAction): the
// read is answered as the OK ends, so that the next OK reads afresh rather
// than be refused for a failure already told. A failure that stood before
// the OK, or one nothing told, is left to the action.
#pragma once

#include <cstdint>
#include <exception>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"

namespace vlk::ui {

class ToldWithTheOk {
public:
    // `response` is the window's, read as the OK ends: a completed one
    // closes the window, and what failed in it is the action's.
    ToldWithTheOk(DataContext& ctx, const Response& response)
        : ctx_(ctx), response_(response), failedBefore_(ctx.db().unansweredRead() != nullptr),
          toldBefore_(ctx.errors().port().told())
    {
    }
    ~ToldWithTheOk()
    {
        if (std::uncaught_exceptions() != 0 || failedBefore_ || response_ == Response::Completed) return;
        if (ctx_.errors().port().told() != toldBefore_ && ctx_.db().unansweredRead()) ctx_.db().answerFailedRead();
    }
    ToldWithTheOk(const ToldWithTheOk&) = delete;
    ToldWithTheOk& operator=(const ToldWithTheOk&) = delete;

private:
    DataContext& ctx_;
    const Response& response_;
    const bool failedBefore_;
    const std::uint64_t toldBefore_;
};

}  // namespace vlk::ui
