/*
 * Maps procedure names to forms: a later registration under a name replaces the earlier one, and
 * an unknown name or an empty function gives null.
 */
#include "common/ui/healthforms.h"

#include <map>

namespace vlk::common {

namespace {

std::map<std::string, HealthForm, std::less<>>& forms()
{
    // Built on first use, so a registration during static initialisation finds it ready.
    static std::map<std::string, HealthForm, std::less<>> registered;
    return registered;
}

}  // namespace

void registerHealthForm(std::string_view procedure, HealthForm form)
{
    forms()[std::string(procedure)] = std::move(form);
}

const HealthForm* healthForm(std::string_view procedure)
{
    const auto found = forms().find(procedure);
    return found != forms().end() && found->second ? &found->second : nullptr;
}

}  // namespace vlk::common
