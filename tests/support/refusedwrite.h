// The refuse-then-retry path of a form's OK, without its window: the checks
// pass, the write is refused inside its write scope (another user's change
// meanwhile, a key or number taken meanwhile, a failure injected), the form
// must then hold exactly what it held when the write began, and once the
// cause is cleared OK again stores what was typed.
#pragma once

#include <gtest/gtest.h>

#include <functional>

namespace vlk::test {

template <class Form>
struct RefusedWrite {
    std::function<bool(Form&)> ok;        // OK's checks; true when they pass
    std::function<void()> meanwhile;      // what another user does once they passed
    std::function<int(Form&)> save;       // OK's write; 0 when stored
    int refusal;                          // the code the first write is refused with
    // Expects the form (`now`) to hold what it held as the write began.
    std::function<void(const Form& typed, const Form& now)> asTyped;
    std::function<void()> clearCause;
};

template <class Form>
void expectRefusedThenStored(Form& form, const RefusedWrite<Form>& w)
{
    ASSERT_TRUE(w.ok(form));
    if (w.meanwhile) w.meanwhile();
    const Form typed = form;
    ASSERT_EQ(w.save(form), w.refusal);
    w.asTyped(typed, form);
    if (w.clearCause) w.clearCause();
    ASSERT_TRUE(w.ok(form));
    ASSERT_EQ(w.save(form), 0);
}

}  // namespace vlk::test
