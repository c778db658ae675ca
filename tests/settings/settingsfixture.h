// Flocks and their flock/breed rows in a real data set (a new installation
// with seeded codes and breeds), written to the tables directly as an
// earlier session would have left them, for the settings area's rules.
#pragma once

#include <cstdint>
#include <string>

#include "common/flockfixture.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01E.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"

namespace vlk::test {

class SettingsTest : public FlockTest {
protected:
    void addFlock(std::uint16_t flock, const std::string& name)
    {
        auto f = ctx().access<dict::HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = flock;
        f.rec().HERDNAME = name;
        ASSERT_EQ(f->insert(), 0) << flock;
    }
    void addFlockBreed(std::uint32_t number, std::uint16_t flock, const std::string& breed)
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = number;
        b.rec().HRDNUMB = flock;
        b.rec().BRDCODE = breed;
        b.rec().REGSTATUS = "G";
        ASSERT_EQ(b->insert(), 0) << number;
    }
    void addCounter(std::uint16_t flock, std::uint16_t year, std::uint32_t last)
    {
        auto c = ctx().access<dict::HDATA01E>();
        c->clear();
        c.rec() = {flock, year, last};
        ASSERT_EQ(c->insert(), 0) << year;
    }
    // An animal of `flock` and `breed`; gender and in-flock status are codes
    // ("001" female, "002" male; "001" in the flock).
    void addSheep(std::uint32_t number, std::uint16_t flock, const std::string& breed, const std::string& iden,
                  const std::string& gender = "001", const std::string& status = "001", bool pregnant = false,
                  Date expected = Date())
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        auto& r = a.rec();
        r.ANIMNUMB = number;
        r.HRDNUMB = flock;
        r.IDENNUMB = iden;
        r.STRUCTIDNO = "F";
        r.BRDCODE = breed;
        r.GENDER = codeNumber("GENC", gender);
        r.INHRDSTATUS = codeNumber("CANC", status);
        r.PREGSTATUS = pregnant ? 1 : 0;
        r.EXPCALFDATE = expected;
        ASSERT_EQ(a->insert(), 0) << iden;
    }
    template <class Tag>
    std::int64_t rowsOf()
    {
        return ctx().access<Tag>()->recordCount();
    }

    // No access control: every right is granted.
    WindowRights allowed(const FormMember& member) { return WindowRights(nullptr, member.rights); }
};

}  // namespace vlk::test
