/*
 * Supplies the lambing browse and view with their animal, caption, rows and rights. An animal
 * number is first turned into a record, with a warning through the user port when the read fails;
 * the browse goes on to require a female, while the view takes the record as it is. The insert
 * rule works on the record the browse obtained, and the rows are read separately by the animal's
 * number.
 */
#include "lambing/lambingbrowse.h"

#include <charconv>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "lambing/lambingcodes.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::lambing {

using namespace vlk::dict;

namespace {

// Hands back a copy of the buffer, so the record outlives the table access.
std::optional<ADAMD::Record> readAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (const int rc = a->fetch(ADAMDZ::ANIMNUMBK); rc != 0) {
        tellWarning(port, "Unable to read Animal record:\r" + std::string(clip(common::readErrorText(ctx, rc))));
        return std::nullopt;
    }
    return a.rec();
}

}  // namespace

// Says nothing on a failed read, unlike readAnimal: a row with an unknown parent simply shows a
// blank.
std::string identityOf(DataContext& ctx, std::uint32_t animal)
{
    if (animal == 0) return {};
    auto a = ctx.access<ZADATA01AA>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    return a->fetch(ADAMDA::ANIMNUMBK) == 0 ? std::string(clip(a.rec().IDENNUMB)) : std::string();
}

// Name and family are added independently, so an unnamed animal in a family reads prefix,
// identity, " - ", family.
std::string animalCaption(DataContext& ctx, std::string_view prefix, const ADAMD::Record& animal)
{
    std::string caption = std::string(prefix) + std::string(clip(animal.IDENNUMB));
    if (!clip(animal.NAME).empty()) caption += " - " + std::string(clip(animal.NAME));
    if (animal.FAMILY != 0) caption += " - " + common::GetEweFamilyName(ctx, animal.FAMILY);
    return caption;
}

std::optional<ADAMD::Record> lambingBrowseAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port)
{
    if (animal == 0) return std::nullopt;
    auto found = readAnimal(ctx, animal, port);
    if (!found) return std::nullopt;
    const common::SystemCodeRead gender = common::FindSystemCodeNumber(ctx, found->GENDER);
    // A gender code that cannot be looked up goes to the error handler, not to the user as a
    // warning about the animal.
    if (!gender.found())
        common::haltOnFailedRead(ctx, gender, LambingBrowseProcedure, 1, "Unable to read Animal's Gender Code");
    if (clip(gender.code) != "001") {
        tellWarning(port, "Only Female animals can Lamb");
        return std::nullopt;
    }
    return found;
}

bool lambingInsertAllowed(DataContext& ctx, const ADAMD::Record& ewe, UserPort& port)
{
    const common::SystemCodeRead status = common::FindSystemCodeNumber(ctx, ewe.INHRDSTATUS);
    if (!status.found())
        common::haltOnFailedRead(ctx, status, LambingBrowseProcedure, 3, "Unable to read Animal's In-Flock Status Code");
    const std::string_view code = trimmed(status.code);
    int value = 0;
    std::from_chars(code.data(), code.data() + code.size(), value);
    // The code is compared as a number: "001" gives 1 and passes, "002" gives 2 and is refused.
    if (value > 1) {
        tellWarning(port, "Only Animal's that is Alive can Lamb");
        return false;
    }
    return true;
}

std::optional<ADAMD::Record> lambingViewAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port)
{
    if (animal == 0) return std::nullopt;
    return readAnimal(ctx, animal, port);
}

// Rows come in the order of the key walked; nothing is sorted here.
std::vector<LambingRow> lambingRows(DataContext& ctx, std::uint32_t animal)
{
    std::vector<LambingRow> rows;
    auto l = ctx.access<ADCALF99>();
    l->clear();
    l.rec().ANIMNUMB = animal;
    // Just the first key field, the animal, is fixed, so the range covers all her lambings.
    l->setRange(ADREPZ::ANIMNUMBCALFDATEPROGIDENDK, 1);
    while (l->next() == 0) {
        const ADREP::Record& r = l.rec();
        // The order of these values must follow the members of LambingRow. Each row costs two
        // further animal reads and four code lookups.
        rows.push_back({r, identityOf(ctx, r.SIRENUMB), identityOf(ctx, r.GDAMNUMB), codeOf(ctx, r.GENDER),
                        codeOf(ctx, r.BRTSTATUS), codeOf(ctx, r.DYSTOKIA), codeOf(ctx, r.IMPREGNATION)});
    }
    return rows;
}

RightsList lambingBrowseRights()
{
    return RightsList{std::string(LambingBrowseProcedure),
                      paddedControlList({"Access", "InsertBtn", "EditBtn", "DeleteBtn"}), RefusedControl::Hide,
                      KitEntries{"InsertBtn", "EditBtn", "DeleteBtn", ""}};
}

}  // namespace vlk::lambing
