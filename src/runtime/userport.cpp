#include "runtime/userport.h"

#include <array>
#include <utility>

namespace vlk {

std::string buttonNames(unsigned buttons)
{
    static constexpr std::array<std::pair<unsigned, const char*>, 8> kNames{{
        {Button::Ok, "Ok"},
        {Button::Yes, "Yes"},
        {Button::No, "No"},
        {Button::Abort, "Abort"},
        {Button::Retry, "Retry"},
        {Button::Ignore, "Ignore"},
        {Button::Cancel, "Cancel"},
        {Button::Help, "Help"},
    }};
    std::string names;
    unsigned known = 0;
    for (const auto& [bit, name] : kNames) {
        known |= bit;
        if (buttons & bit) {
            if (!names.empty())
                names += '|';
            names += name;
        }
    }
    if (const unsigned rest = buttons & ~known) {
        if (!names.empty())
            names += '|';
        names += std::to_string(rest);
    }
    return names.empty() ? "none" : names;
}

void UserPort::notify(std::string_view text, std::string_view caption, Icon icon)
{
    message(text, caption, icon, Button::Ok, Button::Ok);
}

bool UserPort::askYesNo(std::string_view text, std::string_view caption, bool defaultYes)
{
    return message(text, caption, Icon::Question, Button::Yes | Button::No,
                   defaultYes ? Button::Yes : Button::No)
           == Button::Yes;
}

ProgressScope::ProgressScope(UserPort& port, std::string_view caption, std::int64_t total)
    : port_(port)
{
    port_.progressStart(caption, total);
}

ProgressScope::~ProgressScope()
{
    // A destructor must not throw; a failing dialog while unwinding is not
    // worth ending the program for.
    try {
        finish();
    } catch (...) {
    }
}

bool ProgressScope::step(std::int64_t done, std::string_view text)
{
    if (!cancelled_ && !port_.progressStep(done, text))
        cancelled_ = true;
    return !cancelled_;
}

void ProgressScope::finish()
{
    if (finished_)
        return;
    finished_ = true;
    port_.progressFinish();
}

unsigned QuietUserPort::message(std::string_view, std::string_view, Icon, unsigned buttons, unsigned defaultButton)
{
    if (defaultButton & buttons) return defaultButton;
    for (unsigned b = 1; b <= Button::Help; b <<= 1)
        if (buttons & b) return b;
    return Button::Ok;
}

}  // namespace vlk
