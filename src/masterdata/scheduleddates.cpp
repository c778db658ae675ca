/*
 * Describes the visit date form to the form kit and supplies the rule that refuses a new visit
 * planned before today.
 */
#include "masterdata/scheduleddates.h"

#include "dictionary/generated/GUSER11A.h"
#include "runtime/errormanager.h"

namespace vlk::masterdata {

using namespace vlk::dict;

FormMember scheduledDateMember()
{
    FormMember m;
    m.table = &GUSER11A_decl;
    m.procedure = "UpdVetVisitDates";
    m.rights = {"BrwScheduledDates", paddedControlList({AccessEntry, "InsertVETBtn", "EditVETBtn", "DeleteVETBtn"}),
                RefusedControl::Hide};
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    return m;
}

std::optional<std::string> scheduledDateRefusal(Request request, Date date, Date today)
{
    // With today at 10 March, inserting 9 March is refused and 10 March passes; changing an old
    // visit is not held to this.
    if (request != Request::Insert || date.isNull() || !(date < today)) return std::nullopt;
    return std::string(PastVisitDateWarning);
}

}  // namespace vlk::masterdata
