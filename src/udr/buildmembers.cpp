#include "udr/buildmembers.h"

#include <array>

#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

const WalkLevel kTransactions{&ADHIS01A_decl, ADHIS::ANIMNUMBTRNDATEK, ADHIS::ANIMNUMB, "ADHIS", ADHIS::HISNUMB};

const std::array<BuildMember, 4> kMembers{{
    {1, "BldPrtUserDefRep001", "Build and Print Master Animal Report", true, true, std::nullopt, std::nullopt, true,
     true, true},
    {6, "BldPrtUserDefRep006", "Build and Print Historical (Buyer) Statistics Report", false, false, kTransactions,
     WalkLevel{&ADHIS01C_decl, ADBUY::HISNUMBPRMOWNERK, ADBUY::HISNUMB, "ADBUY", ADBUY::BUYNUMB}, false, false, false},
    {7, "BldPrtUserDefRep007", "Build and Print Historical (Seller) Statistics Report", false, false, kTransactions,
     WalkLevel{&ADHIS01D_decl, ADSEL::HISSELNUMBK, ADSEL::HISNUMB, "ADSEL", ADSEL::SELNUMB}, false, false, false},
    // The treatments' report fills the sire's and dams' columns its category
    // offers, as the master animal report does.
    {8, "BldPrtUserDefRep008", "Build and Print Animal Treatment Statistics Report", true, false,
     WalkLevel{&ADMED01A_decl, ADMED::ANIMLACTNUMBAILDATEK, ADMED::ANIMNUMB, "ADMED", ADMED::AILNUMB},
     WalkLevel{&ADMED01B_decl, ADMTS::AILNUMBTREATDATETIMEK, ADMTS::AILNUMB, "ADMTS", ADMTS::TRTNUMB}, true, true,
     false},
}};

}  // namespace

const BuildMember* buildMember(std::uint8_t category)
{
    for (const BuildMember& m : kMembers)
        if (m.category == category) return &m;
    return nullptr;
}

}  // namespace vlk::udr
