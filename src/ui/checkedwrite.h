// OK of a form with a write of its own whose checks are its rules' own: the
// kit runs them (FormDefinition::checks) before the write with their
// questions and again inside the first write scope the write opens, against
// the records as stored. What they decided when they refused is shown at
// once before the scope, and from inside it once the scope has ended (where
// no window and no focus can be touched).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ui/formdefinition.h"
#include "ui/updateform.h"

namespace vlk::ui {

template <class Outcome>
struct CheckedWrite {
    // The form's state from its fields, at OK (unset: it is the fields').
    // Not inside the scope: the write may have worked on the state by then.
    std::function<void(UpdateForm&)> take{};
    // The checks on the form's state (and the fields from what they left):
    // what they decided.
    std::function<Outcome(UpdateForm&)> check;
    std::function<bool(const Outcome&)> passed;
    // A refusal shown: the form's state, the focus where it points; a form
    // it gives up closes.
    std::function<void(UpdateForm&, const Outcome&)> refused;
    // The write once the checks passed: 0 when written.
    std::function<int(UpdateForm&)> save;
    // What of the form's state the checks change that their run inside the
    // scope must not start from (the flag by which they spare themselves
    // once passed, what they derive into the record): copied as OK's checks
    // begin (keptAtOk), the run inside the scope works on that copy, and the
    // write's own state stands again after it. Unset: they run on the state
    // as it stands.
    std::function<std::function<void(UpdateForm&)>(UpdateForm&)> keep{};
};

// A `keep` of what `of` reaches in the form: the copy is swapped in for the
// checks' run inside the scope and out again after it.
template <class State, class Of>
std::function<std::function<void(UpdateForm&)>(UpdateForm&)> keptAtOk(Of of)
{
    return [of](UpdateForm& f) {
        auto kept = std::make_shared<State>(of(f));
        return std::function<void(UpdateForm&)>([of, kept](UpdateForm& g) {
            using std::swap;
            swap(of(g), *kept);
        });
    };
}

template <class Outcome>
void setCheckedWrite(FormDefinition& def, CheckedWrite<Outcome> w)
{
    // What the checks decided inside the scope, for the refusal shown after it.
    auto inScope = std::make_shared<std::optional<Outcome>>();
    auto atOk = std::make_shared<std::function<void(UpdateForm&)>>();
    def.checks = [take = w.take, check = w.check, passed = w.passed, refused = w.refused, keep = w.keep, inScope,
                  atOk](UpdateForm& f, ChecksPass pass) {
        if (take && pass == ChecksPass::BeforeScope) take(f);
        if (keep && pass == ChecksPass::BeforeScope) *atOk = keep(f);
        if (pass == ChecksPass::InScope && *atOk) {
            // On the state as OK found it; the write's own stands again after.
            (*atOk)(f);
            Outcome out = check(f);
            (*atOk)(f);
            if (passed(out)) return true;
            *inScope = std::move(out);
            return false;
        }
        if (pass == ChecksPass::Refused) {
            if (std::optional<Outcome> out = std::exchange(*inScope, std::nullopt))
                refused(f, *out);
            else
                f.refresh();
            return false;
        }
        Outcome out = check(f);
        if (passed(out)) return true;
        if (pass == ChecksPass::BeforeScope)
            refused(f, out);
        else
            *inScope = std::move(out);
        return false;
    };
    def.write = std::move(w.save);
}

}  // namespace vlk::ui
