/*
 * Wraps the shared animal reader, caption builder, error text and message box for the growth
 * windows. Each wrapper fixes the icon and buttons, so callers choose only the wording.
 */
#include "growth/shownanimal.h"

#include "common/animal/animalstepping.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::growth {

using namespace vlk::dict;

std::optional<ADAMD::Record> readGrowthAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port)
{
    return common::readShownAnimal(ctx, animal, port, Icon::Information);
}

std::string familyCaption(DataContext& ctx, std::string_view prefix, const ADAMD::Record& animal)
{
    std::string caption = common::animalCaption(prefix, animal);
    // A FAMILY of 0 means no ewe family, so neither the lookup nor the dash is wanted.
    if (animal.FAMILY != 0) caption += " - " + common::GetEweFamilyName(ctx, animal.FAMILY);
    return caption;
}

void tellWarning(UserPort& port, std::string_view text, std::string_view caption)
{
    port.message(text, caption, Icon::Information, Button::Ok);
}

bool askQuestion(UserPort& port, std::string_view text, std::string_view caption)
{
    // Only Yes gives true; No is the default button, so an unconsidered Enter declines.
    return port.message(text, caption, Icon::Exclamation, Button::Yes | Button::No, Button::No) == Button::Yes;
}

std::string errorText(DataContext& ctx, int code)
{
    return std::string(clip(common::readErrorText(ctx, code)));
}

}  // namespace vlk::growth
