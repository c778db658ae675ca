/*
 * Turns a category as typed into its code, finds that code or its stored number among the system
 * codes, and builds the control lists for the design browses. The zero padding is done only in
 * categoryCodeOf; findCategory merely clips what it is given, and operational wants the padded
 * form.
 */
#include "udr/designcategory.h"

#include "common/codes/codes.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "udr/tableflags.h"

namespace vlk::udr {


std::string categoryCodeOf(std::string_view typed)
{
    const std::string_view text = trimmed(typed);
    if (text.empty()) return {};
    // One character that is not a digit, as in "A1", sends the trimmed text back unpadded.
    for (const char c : text)
        if (c < '0' || c > '9') return std::string(text);
    // "7" becomes "007" and "12" becomes "012". The size test also keeps the unsigned 3 - size
    // from wrapping round on longer text.
    return text.size() >= 3 ? std::string(text) : std::string(3 - text.size(), '0') + std::string(text);
}

std::optional<CategoryCode> findCategory(DataContext& ctx, std::string_view code)
{
    const common::SystemCodeRead found = common::FindSystemCode(ctx, CategoryCodes, CategoryBreed, clip(code));
    if (!found.found()) return std::nullopt;
    return CategoryCode{found.number, std::string(clip(found.code)), std::string(clip(found.description))};
}

std::optional<CategoryCode> categoryNumbered(DataContext& ctx, std::uint16_t number)
{
    // Zero stands for no category and is answered without a read.
    if (number == 0) return std::nullopt;
    const common::SystemCodeRead found = common::FindSystemCodeNumber(ctx, number);
    if (!found.found()) return std::nullopt;
    return CategoryCode{number, std::string(clip(found.code)), std::string(clip(found.description))};
}

bool operational(std::string_view code)
{
    const int n = categoryNumber(code);
    // The length test refuses "1" and "0001" even when their number lies in the range.
    return code.size() == 3 && n >= 1 && n <= 29;
}

RightsList layoutRights()
{
    return RightsList{std::string(LayoutBrowseProcedure),
                      paddedControlList({"Access", "InsHdrBtn", "EdtHdrBtn", "DelHdrBtn"}), RefusedControl::Hide,
                      KitEntries{"InsHdrBtn", "EdtHdrBtn", "DelHdrBtn", ""}};
}

namespace {

std::string selectionControlList()
{
    return paddedControlList({"Access", "InsHdrBtn", "EdtHdrBtn", "DelHdrBtn", "InsDtlBtn", "EdtDtlBtn", "DelDtlBtn"});
}

}  // namespace

RightsList selectionRights()
{
    return RightsList{std::string(SelectionBrowseProcedure), selectionControlList(), RefusedControl::Hide,
                      KitEntries{"InsHdrBtn", "EdtHdrBtn", "DelHdrBtn", ""}};
}

RightsList conditionRights()
{
    // Shares its procedure and control list with selectionRights; only the kit entries differ.
    return RightsList{std::string(SelectionBrowseProcedure), selectionControlList(), RefusedControl::Hide,
                      KitEntries{"InsDtlBtn", "EdtDtlBtn", "DelDtlBtn", ""}};
}

}  // namespace vlk::udr
