// The work-table emptiers: a procedure empties its work table before it
// fills it. Each works on the caller's own copy of the table (the window's
// context), inside one transaction, with progress shown while it runs.
#pragma once

#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// Empties work table `number` (1 to 15). A failure goes to the error handler
// with the halt flag, as emptying is the first step of what the caller does.
void emptyWorkTable(DataContext& ctx, int number, std::string_view caller);

void EMPTYWORKTABLE01(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE02(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE03(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE04(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE05(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE06(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE07(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE08(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE09(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE10(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE11(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE12(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE13(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE14(DataContext& ctx, std::string_view caller);
void EMPTYWORKTABLE15(DataContext& ctx, std::string_view caller);

}  // namespace vlk::common
