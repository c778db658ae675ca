// The print's tests: the compile's data set with entries as a compile or the
// user left them, and the rows a filler wrote to the work table read back.
#pragma once

#include <string>
#include <vector>

#include "attentionfixture.h"
#include "dictionary/generated/WRKTAB01.h"

namespace vlk::test {

class PrintTest : public AttentionTest {
protected:
    // An entry of `code` ("" a user attention entry) in the March window,
    // due 10 to 12 March; `change` sets what a test needs beyond that.
    void addEntry(std::uint32_t animal, const std::string& code, std::uint32_t heat = 0,
                  const std::function<void(dict::ADATT::Record&)>& change = {})
    {
        auto e = ctx().access<dict::ADATT01A>();
        e->clear();
        e.rec().ANIMNUMB = animal;
        e.rec().SATTCODE = code.empty() ? 0 : codeNumber("ATTC", code);
        e.rec().OESNUMB = heat;
        e.rec().STRDATE = Date::fromYmd(2024, 3, 1);
        e.rec().ENDDATE = Date::fromYmd(2024, 3, 31);
        e.rec().STRDUEDATE = Date::fromYmd(2024, 3, 10);
        e.rec().ENDDUEDATE = Date::fromYmd(2024, 3, 12);
        if (change) change(e.rec());
        ASSERT_EQ(e->insert(), 0);
    }
    // The work table's rows in animal order.
    std::vector<dict::WRK1::Record> workRows()
    {
        std::vector<dict::WRK1::Record> found;
        auto w = ctx().access<dict::WRKTAB01>();
        w->setOrder(dict::WRK1::ANIMNUMBK);
        while (w->next() == 0) found.push_back(w.rec());
        return found;
    }
};

}  // namespace vlk::test
