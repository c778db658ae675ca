// Access control on a test's database with two users: BOSS, the owner (the
// super user, level 3), logged in, and CLERK (level 2). Hashing is made cheap.
// Where another access control of the test made them already, they are the
// same users, and BOSS is logged in here too.
#pragma once

#include <memory>
#include <stdexcept>

#include "runtime/accesscontrol.h"

namespace vlk::test {

inline constexpr const char* OwnerPassword = "owner password";
inline constexpr const char* ClerkPassword = "clerk password";

inline std::unique_ptr<AccessControl> ownerAndClerk(Database& db)
{
    AccessOptions options;
    options.opsLimit = 1;
    options.memLimit = 8192;
    auto access = std::make_unique<AccessControl>(db, "BOSS", options);
    if (access->hasUsers()) {
        if (access->logIn("BOSS", OwnerPassword) != AccessResult::Ok)
            throw std::runtime_error("the test's owner could not log in");
        return access;
    }
    if (access->createFirstUser("BOSS", "Owner", OwnerPassword) != AccessResult::Ok ||
        access->logIn("BOSS", OwnerPassword) != AccessResult::Ok ||
        access->createUser("CLERK", "Clerk", 2, ClerkPassword) != AccessResult::Ok)
        throw std::runtime_error("the test's users could not be made");
    return access;
}

}  // namespace vlk::test
