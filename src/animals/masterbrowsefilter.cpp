/*
 * Carries the master browse's filter between the login's stored row, the state in force and the
 * list's conditions.
 */
#include "animals/masterbrowsefilter.h"

namespace vlk::animals {

MasterBrowseFilter loadMasterBrowseFilter(DataContext& ctx, std::string_view login)
{
    MasterBrowseFilter state;
    if (auto saved = common::loadSavedFilter(ctx, login, MasterFilterType)) state.filter = *saved;
    return state;
}

void confirmMasterBrowseFilter(DataContext& ctx, MasterBrowseFilter& state, std::string_view login,
                               const common::AnimalFilter& edited)
{
    // Saved before it comes into force, so a save that halts leaves the old filter in state.
    common::saveFilter(ctx, login, MasterFilterType, edited, MasterBrowseProcedure);
    state.filter = edited;
}

std::vector<CursorCondition> masterFilterConditions(const MasterBrowseFilter& state)
{
    std::vector<CursorCondition> conditions;
    // Values travel as bound conditions, one for each term.
    for (const common::FilterTerm& t : common::filterTerms(state.filter))
        conditions.emplace_back(t.field, Compare::Equal, t.value);
    return conditions;
}

}  // namespace vlk::animals
