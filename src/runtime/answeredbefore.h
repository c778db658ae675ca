// The questions of a save's checks, kept so that the checks can run again
// inside the save's write scope.
//
// A save's checks that read other records run twice: before its write scope,
// where they ask their questions, and again inside it, against the records
// as stored, where nothing may wait for the user. While an AnsweredBefore
// stands it is the errors' port of the context: every message goes on to the
// port it took the place of, and each question is kept with the answer the
// user gave. Once `replay()` is called (the scope is open), a question asked
// before gets that answer again without being shown; one not asked before
// (what it is about changed since) is answered No, never shown, and kept as
// `askedAnew()`, so that the save is refused and OK asks it. Notices pass on
// as before (held back while the scope is open), but one the replay gives
// again as it was told before the scope (a warning of checks that passed)
// is not told twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/standinport.h"

namespace vlk {

class ErrorManager;

// Told once the scope has ended on a question the checks came to inside it
// and had not asked before; the question follows it.
inline constexpr std::string_view AskedAnewText =
    "Another user has changed what this question is about since you pressed OK. Nothing has been saved: press OK "
    "to be asked again.";
inline constexpr std::string_view AskedAnewCaption = "Record Changed";

class AnsweredBefore : public StandInPort {
public:
    // Stands in for `errors`' port until destroyed.
    explicit AnsweredBefore(ErrorManager& errors);
    ~AnsweredBefore() override;
    AnsweredBefore(const AnsweredBefore&) = delete;
    AnsweredBefore& operator=(const AnsweredBefore&) = delete;

    // From now on questions are answered as they were before, in their order.
    void replay();
    // Questions are shown again (inside a transaction: counted, the fault
    // they are); what the replay found is kept.
    void endReplay() { replaying_ = false; }
    bool replaying() const { return replaying_; }
    // The first question the replay came to that was not asked before.
    const std::optional<std::string>& askedAnew() const { return askedAnew_; }
    // Notices passed on since replay() (a refusal told in its own words),
    // those told before the scope already left out.
    std::uint64_t toldInReplay() const { return toldInReplay_; }
    // Tells askedAnew() (AskedAnewText and the question) on the port this
    // one stands in for; nothing when there is none.
    void tellAskedAnew();

protected:
    unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                         unsigned defaultButton) override;
    std::optional<unsigned> keptAnswer(std::string_view text, std::string_view caption, unsigned buttons) override;

private:
    struct Asked {
        std::string text;
        std::string caption;
        unsigned buttons;
        unsigned answer;
        bool replayed = false;
    };
    // The replay's answer to a question.
    unsigned answerAgain(std::string_view text, std::string_view caption, unsigned buttons);

    ErrorManager& errors_;
    std::vector<Asked> asked_;
    // The notices passed on before the first replay (their answer unused).
    std::vector<Asked> toldBefore_;
    bool replaying_ = false;
    bool replayed_ = false;
    std::optional<std::string> askedAnew_;
    std::uint64_t toldInReplay_ = 0;
};

}  // namespace vlk
