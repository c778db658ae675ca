/*
 * Describes the semen supplier form to the form kit with its numbering, rights and two delete
 * questions. The list of tables that may name a supplier is shared by the member and by the Chk
 * function, so a table added to it takes effect in both.
 */
#include "masterdata/semensuppliers.h"

#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GUSER03A.h"
#include "masterdata/sellersbuyers.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

std::vector<ReferenceSearch> semenSupplierSearches()
{
    return {
        {&ADCSS02A::decl(), ADSSA::AGTNUMBK, GUSAG::AGTNUMB, "The Semen Supplier is Referenced in the Semen Supplier/Agents table"},
        {&ADCSS03A::decl(), ADSPU::AGTNUMBK, GUSAG::AGTNUMB, "The Semen Supplier is Referenced in the Semen Purchases table"},
    };
}

}  // namespace

FormMember semenSupplierMember()
{
    FormMember m = common::numberedMember(GUSER03A::decl(), "UpdSemenSupplierAgent", GUSAGT99::decl(), GUSAGZ::AGTNUMBK, GUSAG::AGTNUMB,
                                          "Unable to read GUSAGT99 Table");
    m.references = semenSupplierSearches();
    m.dataSetTable = &GDATA00A::decl();
    m.severalDataSetsQuestion = severalDataSetsQuestion("Semen Supplier");
    m.secondDeleteQuestion = std::string(SemenSupplierSecondDeleteQuestion);
    m.rights = standardRights("BrwSemenSupplierAgent");
    return m;
}

ReferenceResult ChkSemenSupplierRefInt(DataContext& ctx, std::uint32_t number)
{
    // A record with just the number set will do, as both searches take AGTNUMB and nothing else
    // from it.
    GUSAG::Record record;
    record.AGTNUMB = number;
    return checkReferences(ctx, GUSER03A::decl(), semenSupplierSearches(), &record);
}

}  // namespace vlk::masterdata
