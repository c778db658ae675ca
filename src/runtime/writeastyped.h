// OK's write of a form whose rules keep their own state (the record, what
// the form holds beside it, the row as read): the write works on a copy of
// that state, which the form takes back only once everything is stored. A
// write refused inside its scope (a row another user saved meanwhile, a key
// or number taken meanwhile, a write that failed) so leaves every value as
// the user typed it, for the user to mend or to press OK again.
#pragma once

#include <utility>

#include "runtime/errormanager.h"

namespace vlk {

// `write(copy)` returns 0 when stored. On message 42 the form keeps the
// stored values its copy was handed back (`keepStored(form, copy)`), so that
// the next OK is compared with them.
template <class Form, class Write, class KeepStored>
int writeAsTyped(Form& form, Write&& write, KeepStored&& keepStored)
{
    Form copy = form;
    const int rc = std::forward<Write>(write)(copy);
    if (rc == 0)
        form = std::move(copy);
    else if (rc == ErrorCode::ChangedByOther)
        std::forward<KeepStored>(keepStored)(form, copy);
    return rc;
}

// A form whose row as read is its `asRead`.
template <class Form, class Write>
int writeAsTyped(Form& form, Write&& write)
{
    return writeAsTyped(form, std::forward<Write>(write), [](Form& kept, const Form& copy) { kept.asRead = copy.asRead; });
}

}  // namespace vlk
