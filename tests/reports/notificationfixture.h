// A registered flock of the Merino breed with its breeder and breed
// membership, and the work rows of the breed society's paper notifications.
#pragma once

#include <string>

#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportfixture.h"

namespace vlk::test {

class NotificationTest : public ReportTest {
protected:
    // Flock 1, "Karoo Stud", of J.P. Botha, in the language code given ("" for none).
    void addFlock(const std::string& language)
    {
        auto h = ctx().access<dict::HDATA01A>();
        h->clear();
        h.rec().HRDNUMB = 1;
        h.rec().HERDNAME = "Karoo Stud";
        h.rec().BRDTITLE = "Mr";
        h.rec().BRDINITIALS = "J.P.";
        h.rec().BRDSURNAME = "Botha";
        h.rec().HrdPosAddr = "PO Box 12\r\nGraaff-Reinet";
        h.rec().BRDLANGUAGE = language.empty() ? 0 : codeNumber("LANC", language);
        ASSERT_EQ(h->insert(), 0);
        auto m = ctx().access<dict::HDATA01B>();
        m->clear();
        m.rec().BRDNUMB = 3;
        m.rec().HRDNUMB = 1;
        m.rec().BRDCODE = "MER";
        ASSERT_EQ(m->insert(), 0);
    }

    // A notification row of `kind` ("LNT", "CNT", "TNT"), selected.
    dict::WRK2::Record& addNotification(const std::string& kind, const std::string& iden, std::uint32_t number = 0)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().PRODGROUP = kind;
        w.rec().IDENNUMB = iden;
        w.rec().INTNUMB = number;
        w.rec().SELECTED = 1;
        pending_ = w.rec();
        return pending_;
    }
    void store()
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w.rec() = pending_;
        ASSERT_EQ(w->insert(), 0);
    }

    // The row of `iden` as the table holds it now.
    dict::WRK2::Record stored(const std::string& iden)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().IDENNUMB = iden;
        EXPECT_EQ(w->fetch(dict::WRK2::IDENNUMBK), 0) << iden;
        return w.rec();
    }

    dict::WRK2::Record pending_;
};

}  // namespace vlk::test
