// A text column that has room for its picture's characters prints all of
// them, in capitals too, inside the column.
#include <gtest/gtest.h>

#include "reports/common/layouts.h"
#include "reports/common/wholecolumns.h"

namespace vlk::reports {
namespace {

TEST(WholeColumns, AColumnWithRoomForItsCharactersNarrowsAndAShortenedOneStillCuts)
{
    ReportLayout l = ReportLayout::a4("PrintColumns");
    l.bands = {Band(BandKind::Detail, 4,
                    {field(1, 0, "WRK1:IDENNUMB", "s14", 23), field(25, 0, "WRK1:SCDESC01", "s68", 57),
                     field(83, 0, "WRK1:WEIGHT", "n5.1B", 10), field(95, 0, "WRK1:FEEDGROUP", "s8", 0),
                     field(110, 0, "WRK1:PRODGROUP", "s8", 14).printedWhole(),
                     field(130, 0, "WRK1:SYSCODE01", "s3", 4).printedWhole()})};
    const ReportLayout made = withWholeColumns(l);
    const std::vector<Control>& c = made.bands[0].controls;
    EXPECT_TRUE(c[0].narrows);    // fourteen figures fit its 23 mm
    // and it keeps a millimetre before the next column, room for its figures left
    EXPECT_DOUBLE_EQ(c[0].width, 22);
    EXPECT_GE(c[0].width, standardTextMeasure().width(std::string(14, '8'), made.font));
    EXPECT_FALSE(c[1].narrows);   // a description shown in its first 57 mm
    EXPECT_FALSE(c[2].narrows);   // a number takes the room its picture gives
    EXPECT_FALSE(c[3].narrows);   // to the band's edge
    EXPECT_TRUE(c[4].narrows);    // printed past its box over the next column no more
    EXPECT_FALSE(c[4].whole);
    EXPECT_FALSE(c[5].narrows);   // three figures need more than its 4 mm: whole as figures
    EXPECT_TRUE(c[5].whole);
    EXPECT_FALSE(cutsOrSpillsItsColumn(made, c[0], standardTextMeasure()));
    EXPECT_TRUE(cutsOrSpillsItsColumn(l, l.bands[0].controls[0], standardTextMeasure()));
}

// No fixed report cuts such a column: a report registered later is held to
// it at once.
TEST(WholeColumns, NoRegisteredLayoutCutsAColumnWithRoomForItsCharacters)
{
    for (const ReportLayout* l : registeredLayouts()) {
        for (const Band& b : l->bands)
            for (const Control& c : b.controls)
                EXPECT_FALSE(cutsOrSpillsItsColumn(*l, c, standardTextMeasure()))
                    << l->name << ": " << b.name << ": " << c.text;
    }
}

}  // namespace
}  // namespace vlk::reports
