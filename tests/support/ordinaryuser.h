// Root may write into any folder, so a test of a read-only folder would prove
// nothing when the tests run as root. For as long as it lives, this guard
// makes such a run an ordinary user (nobody); under any other user it does
// nothing. The folders the test uses must let others in (mkdtemp makes 0700).
#pragma once

#include <unistd.h>

namespace vlk::test {

class OrdinaryUser {
public:
    OrdinaryUser()
    {
        if (::geteuid() != 0) return;
        switched_ = ::setegid(Nobody) == 0 && ::seteuid(Nobody) == 0;
        failed_ = !switched_;
        if (failed_) static_cast<void>(::setegid(0));
    }
    ~OrdinaryUser()
    {
        if (!switched_) return;
        static_cast<void>(::seteuid(0));
        static_cast<void>(::setegid(0));
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when the tests run as root and could not become an ordinary user.
    bool ok() const { return !failed_; }

private:
    static constexpr uid_t Nobody = 65534;
    bool switched_ = false;
    bool failed_ = false;
};

}  // namespace vlk::test
