/*
 * Keeps each question shown through this port together with the user's answer and, once replay()
 * is called, hands those answers back without showing anything. A message with more than one
 * button bit counts as a question, and during a replay answerAgain() settles it. A question with
 * no kept answer left is declined, and the text of the first such one waits in askedAnew_ until
 * tellAskedAnew() shows it on the original port.
 */
#include "runtime/answeredbefore.h"

#include <bit>

#include "runtime/errormanager.h"

namespace vlk {

AnsweredBefore::AnsweredBefore(ErrorManager& errors) : StandInPort(errors.port()), errors_(errors)
{
    // The base class was given the former port in the initialiser list, before this line replaces
    // it.
    errors_.setPort(*this);
}

AnsweredBefore::~AnsweredBefore()
{
    errors_.setPort(original());
}

void AnsweredBefore::replay()
{
    replaying_ = true;
    replayed_ = true;
    askedAnew_.reset();
    toldInReplay_ = 0;
    for (Asked& a : asked_) a.replayed = false;
    for (Asked& t : toldBefore_) t.replayed = false;
}

void AnsweredBefore::tellAskedAnew()
{
    if (!askedAnew_) return;
    original().message(std::string(AskedAnewText) + "\r\r" + *askedAnew_, AskedAnewCaption, Icon::Exclamation,
                      Button::Ok);
}

unsigned AnsweredBefore::answerAgain(std::string_view text, std::string_view caption, unsigned buttons)
{
    for (Asked& a : asked_) {
        // Each entry answers once per replay, so the same question asked twice gets its first
        // answer, then its second.
        if (a.replayed || a.buttons != buttons || a.text != text || a.caption != caption) continue;
        a.replayed = true;
        return a.answer;
    }
    if (!askedAnew_) askedAnew_ = std::string(text);
    // The answer that goes no further: the checks refuse, and so does the save.
    if (buttons & Button::No) return Button::No;
    if (buttons & Button::Cancel) return Button::Cancel;
    // Keeps the lowest set bit alone: buttons 0b0110 give 0b0010.
    return buttons & (~buttons + 1);
}

unsigned AnsweredBefore::showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                                     unsigned defaultButton)
{
    const bool question = std::popcount(buttons) > 1;
    if (question && replaying_) return answerAgain(text, caption, buttons);
    // Held back or counted already, by this port's message().
    const unsigned answer = showOn(original(), text, caption, icon, buttons, defaultButton);
    if (question)
        asked_.push_back({std::string(text), std::string(caption), buttons, answer});
    else if (!replayed_)
        toldBefore_.push_back({std::string(text), std::string(caption), buttons, 0});
    return answer;
}

std::optional<unsigned> AnsweredBefore::keptAnswer(std::string_view text, std::string_view caption, unsigned buttons)
{
    if (!replaying_) return std::nullopt;
    if (std::popcount(buttons) > 1) return answerAgain(text, caption, buttons);
    // A notice the checks gave as they passed before is not told twice.
    for (Asked& t : toldBefore_) {
        if (t.replayed || t.text != text || t.caption != caption) continue;
        t.replayed = true;
        // A notice may name no button at all; it then counts as answered with Ok.
        return buttons ? buttons : Button::Ok;
    }
    ++toldInReplay_;
    return std::nullopt;
}

}  // namespace vlk
