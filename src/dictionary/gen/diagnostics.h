// Errors in the "file:line: message" form that compilers use, so that an
// editor or the build log points straight at the declaration.
#pragma once

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace vlk::dictgen {

class Diagnostics {
public:
    void error(const std::string& path, int line, const std::string& message)
    {
        errors_.push_back({path, line, message});
    }
    bool empty() const { return errors_.empty(); }

    // File by file, in line order, however the checks found them.
    std::vector<std::string> messages() const
    {
        auto sorted = errors_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Error& a, const Error& b) {
            return std::tie(a.path, a.line) < std::tie(b.path, b.line);
        });
        std::vector<std::string> result;
        for (const auto& e : sorted) result.push_back(e.path + ":" + std::to_string(e.line) + ": " + e.message);
        return result;
    }

private:
    struct Error {
        std::string path;
        int line;
        std::string message;
    };
    std::vector<Error> errors_;
};

}  // namespace vlk::dictgen
