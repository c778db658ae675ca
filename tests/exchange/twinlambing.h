// The lambing both the exchange's logic and window tests start from: a twin
// ewe lamb of dam 10 by sire 11 of flock 1, born 20 February 2024, 4.5 kg,
// not for registration, still to be sent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dictionary/generated/ADREP01A.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk::test {

// `code` gives the number of a system code of breed "000" by category and code.
inline void primeTwinLambing(dict::ADREP::Record& r, std::uint32_t number, const std::string& iden,
                             const std::string& service,
                             const std::function<std::uint16_t(const std::string&, const std::string&)>& code)
{
    r.BNOTNUMB = number;
    r.ANIMNUMB = 10;
    r.GDAMNUMB = 10;
    r.SIRENUMB = 11;
    r.PROGIDEN = iden;
    r.PROGHRDNUMB = 1;
    r.CALFDATE = Date::fromYmd(2024, 2, 20);
    r.BRDCODE = "MER";
    r.DAMBRDCODE = "MER";
    r.GENDER = code("GENC", "001");
    r.IMPREGNATION = code("IMPC", service);
    r.REQREGSTS = code("REQC", "003");
    r.BRTSTATUS = code("BRSC", "011");
    r.BRTMASS = Decimal::fromDouble(4.5, 1);
    r.BRTWMEASDATE = Date::fromYmd(2024, 2, 20);
    r.BNOTFLAG = "U";
    r.BNOTTYPE = "E";
}

}  // namespace vlk::test
