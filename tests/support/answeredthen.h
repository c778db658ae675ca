// A port whose question is answered as scripted, and then `then` run, once:
// another station's save landing after the answer, while the asking work
// goes on to its write.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "runtime/scripteduserport.h"

namespace vlk::test {

class AnsweredThen : public ScriptedUserPort {
public:
    std::function<void()> then;

protected:
    unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                         unsigned defaultButton) override
    {
        const unsigned answer = ScriptedUserPort::showMessage(text, caption, icon, buttons, defaultButton);
        if (then) std::exchange(then, nullptr)();
        return answer;
    }
};

}  // namespace vlk::test
