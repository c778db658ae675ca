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
    ProcedureHalted(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace vlk
