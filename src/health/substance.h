// The ovary substance form (UpdSubstanceStatistics) without its window: one
// substance found on an ovary at a uterus and ovary examination, entered one
// after another while the form stays open on an insert.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADMED01E.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk {
class UserPort;
}

namespace vlk::health {

inline constexpr std::string_view SubstanceProcedure = "UpdSubstanceStatistics";

struct SubstanceForm {
    Request request = Request::Insert;
    std::uint32_t exam = 0;
    dict::ADFOL::Record rec;
    dict::ADFOL::Record asRead;
    bool expressedEnabled = false;  // the "Cyst Expressed" box
    bool inserting() const { return request == Request::Insert; }
    bool viewing() const { return request == Request::View; }
};

// The form on a new substance of examination `exam` (right ovary, follicle,
// small, no cysts), or on the stored substance `number`; nothing for an
// examination 0 or a substance not on file.
std::optional<SubstanceForm> openSubstance(DataContext& ctx, Request request, std::uint32_t exam,
                                           std::uint32_t number);
std::string substanceCaption(const SubstanceForm& form);

// Leaving the number of cysts: without cysts the type is "N" and nothing
// was expressed, and the box is disabled.
void acceptCystCount(SubstanceForm& form);

inline constexpr std::string_view CystsNotReconcilable = "The No of Cysts and Cyst Type is not reconcilable";
// OK's check: cysts and their type agree (else told; the number of cysts
// gets the focus).
bool substanceOkCheck(const SubstanceForm& form, UserPort& port);
// OK's write in one scope: a new substance numbered and stored, the form then
// ready for the next; a change written while the stored row is as read. 0
// when written; otherwise the failure's code.
int saveSubstance(DataContext& ctx, SubstanceForm& form);

// The delete request from a list whose rights are `list` (deleteStored):
// the standard question.
Response deleteSubstance(DataContext& ctx, AccessControl& access, const RightsList& list, std::uint32_t number);

}  // namespace vlk::health
