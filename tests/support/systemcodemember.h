// The system codes as a member of the form kit, for the kit's tests: numbered
// through GDSCDE99, guarded by the gender searches of the animal and progeny
// tables, with the several-data-sets question.
#pragma once

#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GDATA02A.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"

namespace vlk::test {

inline const std::string SeveralDataSetsQuestion =
    "Did you make sure that the System Code is NOT\rReferenced in one of the other Data Sets...?"
    "\r\rAre you sure you want to delete the highlighted record?";

inline FormMember systemCodeMember()
{
    using namespace vlk::dict;
    FormMember m;
    m.table = &GDATA02A::decl();
    m.procedure = "UpdSystemCodes";
    m.numberAlias = &GDSCDE99::decl();
    m.numberKey = GDSCDZ::SCNUMBERK;
    m.numberField = GDSCD::SCNUMBER;
    m.numberReadMessage = "Unable to read System Code Table";
    m.references = {
        {&ADATA01A::decl(), ADAMD::GENDERK, GDSCD::SCNUMBER, "The Gender Code is Referenced in the Master Animal table"},
        {&ADREP01A::decl(), ADREP::GENDERK, GDSCD::SCNUMBER,
         "The Gender Code is Referenced in the Progeny Record table"},
    };
    m.dataSetTable = &GDATA00A::decl();
    m.severalDataSetsQuestion = SeveralDataSetsQuestion;
    return m;
}

// The rowid of a stored code, 0 when there is none.
inline std::int64_t systemCodeRowid(DataContext& ctx, const std::string& category, const std::string& code,
                                    const std::string& breed = "000")
{
    auto t = ctx.access<dict::GDATA02A>();
    t->clear();
    t.rec().CATEGORY = category;
    t.rec().BRDCODE = breed;
    t.rec().SYSCODE = code;
    return t->fetch(dict::GDSCD::CATEGORYBREEDSYSCODEK) == 0 ? t->currentRowid() : 0;
}

}  // namespace vlk::test
