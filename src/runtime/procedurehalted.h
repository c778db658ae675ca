// How a procedure that met a fatal data error ends: the error handler throws
// ProcedureHalted once it has rolled back, logged and told the user. It lives
// here, below every layer, so that the window kit can stop it at the window
// that ran the procedure without seeing the error handler itself.
#pragma once

#include <stdexcept>
#include <string>

namespace vlk {

class ProcedureHalted : public std::runtime_error {
public:
    // endShown: the user has already been told that the program ends (the
    // error could not even be logged), so no further end text follows.
    // waitCancelled: the user ended the wait for another station's work, so
    // the procedure stops having written nothing and its window stays.
    ProcedureHalted(int code, const std::string& what, bool endShown = false, bool waitCancelled = false)
        : std::runtime_error(what), code_(code), endShown_(endShown), waitCancelled_(waitCancelled)
    {
    }
    int code() const { return code_; }
    bool endShown() const { return endShown_; }
    bool waitCancelled() const { return waitCancelled_; }

private:
    int code_;
    bool endShown_;
    bool waitCancelled_;
};

}  // namespace vlk
