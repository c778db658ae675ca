// The stick reader's tests on the reproduction forms' flock: the ewe and the
// ram carry tags and the ewe was mated on 1 March 2026 (cycle row 1); a file
// written to the test's folder is read into the context's work rows.
#pragma once

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "readerfiles/readerimportsteps.h"
#include "readerfiles/stickreaderdata.h"
#include "reproduction/reproductionfixture.h"
#include "runtime/workerprogress.h"

namespace vlk::test {

using readerfiles::importStickReaderData;
using readerfiles::StickReaderImport;

// An import's work run here, on `ctx`, as a window's worker runs it: with
// the user's Cancel already given when `cancelled` (false back, as the
// worker answers), the work's lines of text kept in `lines`.
inline readerfiles::ImportRunner runningHere(DataContext& ctx, bool cancelled, std::vector<std::string>& lines)
{
    return [&ctx, cancelled, &lines](const readerfiles::ImportWork& work) {
        WorkerProgress progress;
        progress.keepTexts();
        if (cancelled) progress.cancel();
        try {
            work(ctx, progress);
        } catch (const WorkCancelled&) {
            return false;
        }
        lines = progress.textsKept();
        return true;
    };
}

class StickReaderTest : public ReproductionTest {
protected:
    void SetUp() override
    {
        ReproductionTest::SetUp();
        animal(kEwe, [](dict::ADAMD::Record& r) { r.ELTNUMB = "982000111"; });
        animal(kRam, [](dict::ADAMD::Record& r) { r.ELTNUMB = "982000222"; });
        addRow(1, Date::fromYmd(2026, 2, 28)).MATDATE = Date::fromYmd(2026, 3, 1);
        rows_[1].SIRENUMB = kRam;
        store(1);
    }

    StickReaderImport import(const std::string& text)
    {
        const auto file = dir_.path() / "reader.csv";
        std::ofstream(file, std::ios::binary) << text;
        return importStickReaderData(ctx(), file, Date::fromYmd(2026, 4, 30));
    }
    // A weighing of `tenths` of a kilogram, as the mass form stores it.
    void addWeighing(std::uint32_t animal, Date date, std::int64_t tenths, std::int16_t ada = 0,
                     std::uint8_t type = 0)
    {
        auto w = ctx().access<dict::ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = date;
        w.rec().WEIGHT = Decimal::fromUnits(tenths, 1);
        w.rec().ADA = ada;
        w.rec().WGHTYPE = type;
        ASSERT_EQ(w->insert(), 0);
    }
    std::vector<dict::WRK2::Record> workRows()
    {
        std::vector<dict::WRK2::Record> out;
        auto w = ctx().access<dict::WRKTAB02>();
        w->setOrder(dict::WRK2::INTNUMBK);
        while (w->next() == 0) out.push_back(w.rec());
        return out;
    }
    std::vector<std::pair<std::string, std::string>> errorRows()
    {
        std::vector<std::pair<std::string, std::string>> out;
        auto w = ctx().access<dict::WRKTAB01>();
        w->setOrder(dict::WRK1::INTNUMBK);
        while (w->next() == 0) out.emplace_back(w.rec().IDENNUMB, w.rec().ERRORMSG);
        return out;
    }
};

}  // namespace vlk::test
