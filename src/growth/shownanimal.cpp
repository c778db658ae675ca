#include "growth/shownanimal.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::growth {

using namespace vlk::dict;

std::optional<ADAMD::Record> readShownAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port)
{
    if (animal == 0) return std::nullopt;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (const int rc = a->fetch(ADAMDZ::ANIMNUMBK); rc != 0) {
        tellWarning(port, "Unable to read Animal record:\r" + errorText(ctx, rc));
        return std::nullopt;
    }
    return a.rec();
}

std::string animalCaption(DataContext& ctx, std::string_view prefix, const ADAMD::Record& animal, bool family)
{
    std::string caption(prefix);
    caption += clip(animal.IDENNUMB);
    if (!clip(animal.NAME).empty()) caption += " - " + std::string(clip(animal.NAME));
    if (family && animal.FAMILY != 0) caption += " - " + common::GetEweFamilyName(ctx, animal.FAMILY);
    return caption;
}

void tellWarning(UserPort& port, std::string_view text, std::string_view caption)
{
    port.message(text, caption, Icon::Information, Button::Ok);
}

bool askQuestion(UserPort& port, std::string_view text, std::string_view caption)
{
    return port.message(text, caption, Icon::Exclamation, Button::Yes | Button::No, Button::No) == Button::Yes;
}

std::string errorText(DataContext& ctx, int code)
{
    return std::string(clip(common::readErrorText(ctx, code)));
}

}  // namespace vlk::growth
