#include "udr/buildmembers.h"

#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

const WalkLevel kTransactions{.table = &ADHIS01A_decl,
                              .key = ADHIS::ANIMNUMBTRNDATEK,
                              .link = ADHIS::ANIMNUMB,
                              .prefix = "ADHIS",
                              .number = ADHIS::HISNUMB,
                              .unreadable = "Unable to Read Historical Header Record"};
// The health activities of every lactation, lowest lactation first.
const WalkLevel kActivities{.table = &ADMED01A_decl,
                            .key = ADMED::ANIMLACTNUMBAILDATEK,
                            .link = ADMED::ANIMNUMB,
                            .prefix = "ADMED",
                            .number = ADMED::AILNUMB,
                            .unreadable = "Unable to Read Animal Health Activity Record"};

std::vector<BuildMember> members()
{
    std::vector<BuildMember> m;
    m.push_back({.category = 1,
                 .procedure = "BldPrtUserDefRep001",
                 .caption = "Build and Print Master Animal Report",
                 .testsComputed = true,
                 .testsRelated = true,
                 .levels = {},
                 .fillsParents = true,
                 .fillsComputed = true,
                 .fillsRelated = true});
    m.push_back({.category = 6,
                 .procedure = "BldPrtUserDefRep006",
                 .caption = "Build and Print Historical (Buyer) Statistics Report",
                 .levels = {kTransactions,
                            {.table = &ADHIS01C_decl,
                             .key = ADBUY::HISNUMBPRMOWNERK,
                             .link = ADBUY::HISNUMB,
                             .prefix = "ADBUY",
                             .probed = true,
                             .unreadable = "Unable to Read Buyer Record"}}});
    m.push_back({.category = 7,
                 .procedure = "BldPrtUserDefRep007",
                 .caption = "Build and Print Historical (Seller) Statistics Report",
                 .levels = {kTransactions,
                            {.table = &ADHIS01D_decl,
                             .key = ADSEL::HISSELNUMBK,
                             .link = ADSEL::HISNUMB,
                             .prefix = "ADSEL",
                             .probed = true,
                             .unreadable = "Unable to Read Seller Record"}}});
    // The treatments' report fills the sire's and dams' columns its category
    // offers, as the master animal report does.
    m.push_back({.category = 8,
                 .procedure = "BldPrtUserDefRep008",
                 .caption = "Build and Print Animal Treatment Statistics Report",
                 .testsComputed = true,
                 .levels = {kActivities,
                            {.table = &ADMED01B_decl,
                             .key = ADMTS::AILNUMBTREATDATETIMEK,
                             .link = ADMTS::AILNUMB,
                             .prefix = "ADMTS",
                             .probed = true,
                             .unreadable = "Unable to Read Animal Treatment Record"}},
                 .fillsParents = true,
                 .fillsComputed = true});
    return m;
}

}  // namespace

const BuildMember* buildMember(std::uint8_t category)
{
    static const std::vector<BuildMember> kMembers = members();
    for (const BuildMember& m : kMembers)
        if (m.category == category) return &m;
    return nullptr;
}

}  // namespace vlk::udr
