// The lookup of one category's system codes for every breed, for the kit's
// window tests: a code found as typed, its description and its number.
#pragma once

#include <vector>

#include "dictionary/generated/GDATA02A.h"
#include "runtime/tablemanager.h"
#include "ui/lookupdefinition.h"

namespace vlk::test {

inline ui::LookupDefinition systemCodeLookup(const char* category)
{
    using namespace vlk::dict;
    ui::LookupDefinition def;
    def.table = &GDATA02A::decl();
    def.procedure = "SelSystemCode";
    def.format = "25C|M~Code~@s3@272L(2)|M~Description~@s68@";
    def.queue = {GDSCD::SYSCODE, GDSCD::SCDESCRIP, GDSCD::SCNUMBER, GDSCD::CATEGORY, GDSCD::BRDCODE};
    def.orders = {ui::BrowseOrder{QString(), GDSCD::CATEGORYBREEDSYSCODEK}};
    def.conditions = [category](const ui::LookupContext&, TableManager&) {
        return std::vector<ui::BrowseCondition>{
            ui::BrowseCondition(GDSCD::CATEGORY, Compare::Equal,
                                ui::storedText(GDATA02A::decl(), GDSCD::CATEGORY, category)),
            ui::BrowseCondition(GDSCD::BRDCODE, Compare::Equal, ui::storedText(GDATA02A::decl(), GDSCD::BRDCODE, "000"))};
    };
    def.codeKey = GDSCD::CATEGORYBREEDSYSCODEK;
    def.description = GDSCD::SCDESCRIP;
    def.number = GDSCD::SCNUMBER;
    def.numberKey = GDSCD::SCNUMBERK;
    return def;
}

}  // namespace vlk::test
