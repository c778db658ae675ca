#include "codes/breedcodes.h"

#include <algorithm>
#include <vector>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/ADGRW01B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA01B.h"
#include "dictionary/generated/GDATA01C.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDATA04A.h"
#include "dictionary/generated/GDATA04B.h"
#include "dictionary/generated/GDATA04C.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA11A.h"
#include "dictionary/generated/SDATA03A.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::codes {

using namespace vlk::dict;

namespace {

ReferenceSearch search(const TableDecl& table, KeyId key, std::string message, FieldId value = GDBRD::BRDCODE)
{
    return ReferenceSearch{&table, key, value, std::move(message)};
}

// The searches before the system parameters and those after them: the
// parameters' one record is read as it stands, not through a key.
const std::vector<ReferenceSearch>& breedSearches(bool afterParameters)
{
    static const std::vector<ReferenceSearch> before = {
            search(GDATA02A_decl, GDSCD::BRDCODEK, "The Breed Code is Referenced in the System Code table"),
            search(ADATA01A_decl, ADAMD::BRDCODEK, "The Breed Code is Referenced in the Master Animal table"),
            search(ADATA01D_decl, ADBCP::BRDCODEK, "The Breed Code is Referenced in the Breed Compositon table"),
            search(ADGRW01B_decl, ADAMS::BRDCODEK,
                   "The Breed Code is Referenced in the Growth Statistics Work table"),
            search(ADREP01A_decl, ADREP::BRDCODEK, "The Breed Code is Referenced in the Lambing table"),
            search(ADREP01A_decl, ADREP::SIREBRDCODEK, "The Breed Code (Sire) is Referenced in the Lambing table"),
            search(ADREP01A_decl, ADREP::DAMBRDCODEK, "The Breed Code (Dam) is Referenced in the Lambing table"),
            // An embryo names its breed by the breed's ICAR code.
            search(ADREP04B_decl, ADFLD::EMBBRDCODEK, "The Breed Code is Referenced in the Embryo table",
                   GDBRD::ICARBRDCODE),
    };
    static const std::vector<ReferenceSearch> after = {
            search(GDATA04A_decl, GDLCT::BRDCODETRAITNUMBK,
                   "The Breed Code is Referenced in the Linear Classification Trait table"),
            search(GDATA04B_decl, GDRBT::BRDCODETRAITNUMBK, "The Breed Code is Referenced in the RSA Blup Trait table"),
            search(GDATA04C_decl, GDMBT::BRDCODETRAITNUMBK,
                   "The Breed Code is Referenced in the MACE Blup Trait table"),
            search(HDATA01B_decl, HDHBT::BRDCODEK, "The Breed Code is Referenced in the Flock/Breed Paramater table"),
            search(HDATA02A_decl, HDFER::BRDCODEK,
                   "The Breed Code is Referenced in the Flock/Fertility Analysis table"),
            search(HDATA03A_decl, HDSNP::BRDCODEK,
                   "The Breed Code is Referenced in the Flock/Breed Composition table"),
            search(HDATA11A_decl, HDHBA::BRDCODEK, "The Breed Code is Referenced in the Flock/Breed Analysis table"),
            search(SDATA03A_decl, SDEXP::BRDCODEK, "The Breed Code is Referenced in the 3rd Party Equipment table"),
    };
    return afterParameters ? after : before;
}

bool parametersName(DataContext& ctx, std::string_view breed)
{
    auto parameters = ctx.access<GDATA03A>();
    parameters->clear();
    parameters->setPhysicalOrder();
    return parameters->next() == 0 && clip(parameters.rec().BRDCODE) == clip(breed);
}

bool digitsOnly(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

SpecieCode specieOf(const common::SystemCodeRead& read)
{
    return {read.number, std::string(clip(read.code)), std::string(clip(read.description))};
}

}  // namespace

FormMember breedCodeMember()
{
    FormMember m;
    m.table = &GDATA01A_decl;
    m.procedure = "UpdBreedCodes";
    m.dataSetTable = &GDATA00A_decl;
    m.severalDataSetsQuestion =
        "Did you make sure that the Breed Code is NOT\rReferenced in one of the other Data Sets...?\r\r"
        "Are you sure you want to delete the highlighted record?";
    m.referencedBy = [](DataContext& ctx, const void* record) {
        const auto& r = *static_cast<const GDBRD::Record*>(record);
        return ChkBreedCodeRefInt(ctx, clip(r.ICARBRDCODE), clip(r.BRDCODE)) == ReferenceResult::Referenced;
    };
    return m;
}

namespace {

// The species tables' browses guard their three buttons, each refused one
// both hidden and disabled. Rights are stored by position, so what was set
// for the buttons before they had these names still holds.
FormMember speciesMember(const TableDecl& table, std::string form, std::string browse)
{
    FormMember m;
    m.table = &table;
    m.procedure = std::move(form);
    KitEntries buttons{std::string(SpeciesInsertEntry), std::string(SpeciesEditEntry),
                       std::string(SpeciesDeleteEntry), std::string()};
    m.rights = {std::move(browse),
                paddedControlList({AccessEntry, SpeciesInsertEntry, SpeciesEditEntry, SpeciesDeleteEntry}),
                RefusedControl::HideAndDisable, std::move(buttons)};
    return m;
}

}  // namespace

FormMember gs1SpecieCodeMember()
{
    return speciesMember(GDATA01B_decl, "UpdGS1SpecieCodes", "BrwGS1SpecieCodes");
}

FormMember appSpecieCodeMember()
{
    return speciesMember(GDATA01C_decl, "UpdAppSpecieCodes", "BrwAppSpecieCodes");
}

ReferenceResult ChkBreedCodeRefInt(DataContext& ctx, std::string_view icar, std::string_view breed)
{
    GDBRD::Record record;
    record.BRDCODE = std::string(breed);
    record.ICARBRDCODE = std::string(icar);
    if (checkReferences(ctx, GDATA01A_decl, breedSearches(false), &record) == ReferenceResult::Referenced)
        return ReferenceResult::Referenced;
    if (parametersName(ctx, breed)) {
        ctx.errors().port().message("The Breed Code is Referenced in the System Parameter table" +
                                        std::string(ReferenceTail),
                                    "Warning", Icon::Exclamation, Button::Ok);
        return ReferenceResult::Referenced;
    }
    return checkReferences(ctx, GDATA01A_decl, breedSearches(true), &record);
}

Response deleteBreedCode(DataContext& ctx, std::int64_t rowid)
{
    return deleteRecord(ctx, breedCodeMember(), WindowRights(nullptr, {}), rowid);
}

std::optional<std::string> specieEntryCode(std::string_view text)
{
    const std::string_view code = clip(text);
    if (!digitsOnly(code)) return std::nullopt;
    if (code.size() >= 3) return std::string(code);
    return std::string(3 - code.size(), '0') + std::string(code);
}

std::string notNumericSpecieWarning(std::string_view text)
{
    return "The Specie Code: " + std::string(clip(text)) + " is not numeric";
}

std::optional<SpecieCode> findSpecieCode(DataContext& ctx, std::string_view code)
{
    const common::SystemCodeRead read = common::FindSystemCode(ctx, SpecieCategory, AllBreeds, code);
    if (!read.found()) return std::nullopt;
    return specieOf(read);
}

std::optional<SpecieCode> findSpecieNumber(DataContext& ctx, std::uint16_t number)
{
    const common::SystemCodeRead read = common::FindSystemCodeNumber(ctx, number);
    if (!read.found() || clip(read.category) != SpecieCategory || clip(read.breed) != AllBreeds) return std::nullopt;
    return specieOf(read);
}

std::optional<std::string> findGs1SpecieCode(DataContext& ctx, int code)
{
    auto species = ctx.access<ZGDATA01B>();
    species->clear();
    species.rec().GS1SPECDE = static_cast<std::uint8_t>(code);
    if (code < 0 || code > 255 || species->fetch(GDSPCZ::GS1SPECDEK) != 0) return std::nullopt;
    return std::string(clip(species.rec().SPECDEDESC));
}

std::optional<std::string> specieLinkRefusal(std::string_view appCode, int gs1)
{
    const bool allSpecies = clip(appCode) == AllSpecies;
    if (gs1 == 0 && !allSpecies)
        return "The GS1 Specie Code \"0\" can only be used in conjuction with the Application \"000 - All the "
               "Species\" Code";
    if (allSpecies && gs1 != 0)
        return "When the Application Specie Code \"000\" is used the GS1 Specie Code must be \"0 - All the "
               "Species\"";
    return std::nullopt;
}

}  // namespace vlk::codes
