/*
 * Describes the seller and buyer forms to the form kit, each with its numbering, rights, delete
 * question and a check that refuses a blank code. The list of history searches is built in one
 * function for each kind and used twice, by the member and by the Chk function, so a delete in the
 * form and a direct check go by the same tables and messages.
 */
#include "masterdata/sellersbuyers.h"

#include <algorithm>

#include "common/errorhandler.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER05A.h"
#include "runtime/fixedstring.h"

namespace vlk::masterdata {

using namespace vlk::dict;

std::string severalDataSetsQuestion(std::string_view thing)
{
    return "Did you make sure that the " + std::string(thing) +
           " is NOT\rReferenced in one of the other Data Sets...?\r\rAre you sure you want to delete the "
           "highlighted record?";
}

namespace {

std::vector<ReferenceSearch> sellerSearches()
{
    // Each entry gives the table to search, its key, the field of the seller whose value is sought
    // there, and the message for a hit.
    return {{&ADHIS01D::decl(), ADSEL::SELNUMBK, GUSEL::SELNUMB, "The Seller is Referenced in the Bought History table"}};
}

std::vector<ReferenceSearch> buyerSearches()
{
    return {{&ADHIS01C::decl(), ADBUY::BUYNUMBK, GUBUY::BUYNUMB, "The Buyer is Referenced in the Sold History table"}};
}

}  // namespace

FormMember sellerMember()
{
    FormMember m = common::numberedMember(GUSER05A::decl(), "UpdSellerInformation", GUASEL99::decl(), GUSELZ::SELNUMBK, GUSEL::SELNUMB,
                                          "Unable to read GUASEL99 Table");
    m.references = sellerSearches();
    m.dataSetTable = &GDATA00A::decl();
    m.severalDataSetsQuestion = severalDataSetsQuestion("Seller");
    m.secondDeleteQuestion = std::string(SellerSecondDeleteQuestion);
    m.rights = standardRights("BrwSellerInformation");
    m.recordCheck = blankCodeRefused(GUSER05A::decl(), GUSEL::SELLERCODE, "The Seller Code cannot be blank");
    return m;
}

FormMember buyerMember()
{
    FormMember m = common::numberedMember(GUSER04A::decl(), "UpdBuyerInformation", GUABUY99::decl(), GUBUYZ::BUYNUMBK, GUBUY::BUYNUMB,
                                          "Unable to read GUABUY99 Table");
    m.references = buyerSearches();
    m.dataSetTable = &GDATA00A::decl();
    m.severalDataSetsQuestion = severalDataSetsQuestion("Buyer");
    m.rights = standardRights("BrwBuyerInformation");
    m.recordCheck = blankCodeRefused(GUSER04A::decl(), GUBUY::BUYERCODE, "The Buyer Code cannot be blank");
    return m;
}

ReferenceResult ChkSellerRefInt(DataContext& ctx, std::uint32_t number)
{
    // The number is enough to fill in, because it is the one field of the record that the searches
    // name.
    GUSEL::Record record;
    record.SELNUMB = number;
    return checkReferences(ctx, GUSER05A::decl(), sellerSearches(), &record);
}

ReferenceResult ChkBuyerRefInt(DataContext& ctx, std::uint32_t number)
{
    GUBUY::Record record;
    record.BUYNUMB = number;
    return checkReferences(ctx, GUSER04A::decl(), buyerSearches(), &record);
}

std::optional<std::string> buyerMemberRefusal(std::string_view typed)
{
    std::string_view text = typed;
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Blanks inside or in front are not stripped: "123  " passes, " 123" and "12a" are refused. An
    // empty text passes too, since all_of holds over nothing.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return std::string(BuyerMemberNotNumeric);
}

}  // namespace vlk::masterdata
