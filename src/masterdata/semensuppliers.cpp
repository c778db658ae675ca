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
    FormMember m;
    m.table = &GUSER03A::decl();
    m.procedure = "UpdSemenSupplierAgent";
    m.numberAlias = &GUSAGT99::decl();
    m.numberKey = GUSAGZ::AGTNUMBK;
    m.numberField = GUSAG::AGTNUMB;
    m.numberReadMessage = "Unable to read GUSAGT99 Table";
    m.numberFailure = common::numberingThroughErrorHandler();
    m.references = semenSupplierSearches();
    m.dataSetTable = &GDATA00A::decl();
    m.severalDataSetsQuestion = severalDataSetsQuestion("Semen Supplier");
    m.secondDeleteQuestion = std::string(SemenSupplierSecondDeleteQuestion);
    m.rights = {"BrwSemenSupplierAgent", paddedControlList({AccessEntry, InsertEntry, EditEntry, DeleteEntry})};
    return m;
}

ReferenceResult ChkSemenSupplierRefInt(DataContext& ctx, std::uint32_t number)
{
    GUSAG::Record record;
    record.AGTNUMB = number;
    return checkReferences(ctx, GUSER03A::decl(), semenSupplierSearches(), &record);
}

}  // namespace vlk::masterdata
