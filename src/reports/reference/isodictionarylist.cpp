/*
 * Prints a dictionary's table groups by hand-driven bands: a caption block, the item rows and a
 * closing rule for each group. PrintDataDictionaryTable reads the dictionary record, fills the
 * heading, counts the groups and then walks them again inside the run's callback, handing each to
 * printGroupItems, which gathers, sorts and prints the items. Values reach the page through report
 * variables that the layout's fields name, so they have to be set before the band that shows them
 * is printed.
 */
#include "reports/reference/isodictionarylist.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/errorhandler.h"
#include "reports/common/haltingreads.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07E.h"
#include "dictionary/generated/GDATA07F.h"
#include "reportengine/handdrivenreport.h"
#include "reportengine/listlayout.h"
#include "reports/common/wholecolumns.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::reports {

namespace {

constexpr const char* kDictionaryProcedure = "PrintDataDictionaryTable";
// The columns must end within this width, which the rules are drawn to: the last one starts at 242
// and is 28 wide, so it ends at exactly 270.
constexpr double kDictionaryWidth = 270;

// Where each column starts and how wide it is: number, description, length,
// resolution, minimum, maximum, unit code, formula, read-only, field type,
// user table, notes.
struct DictionaryColumn {
    // Serves twice, as the variable the layout declares and as the field the item band prints, so
    // it must match the name printGroupItems sets.
    const char* name;
    double x, width;
    // An empty picture marks the column whose field may grow.
    const char* picture;
};
constexpr DictionaryColumn kDictionaryColumns[] = {
    {"LOC:DDINUMB", 0, 16, "s8"},      {"LOC:DDIDESC", 17, 57, "s36"},    {"LOC:DDILEN", 75, 10, "n_5"},
    {"LOC:DDIRES", 86, 10, "n_5"},     {"LOC:DDIMIN", 97, 20, "n-_11"},   {"LOC:DDIMAX", 118, 20, "n-_11"},
    {"LOC:UNITCODE", 141, 22, "s12"},  {"LOC:UNITFORM", 164, 34, "s20"},  {"LOC:DDIRO", 199, 5, "n1"},
    {"LOC:TYPECODE", 205, 22, "s12"},  {"LOC:UTCODE", 228, 13, "s6"},     {"LOC:DDINOTES", 242, 28, ""},
};

// The column table drives both the variable list and the item fields, but the captions in the
// group band carry their own copies of the x positions and widths. A column that is moved has to
// be moved in both places.
ReportLayout makeDictionaryLayout()
{
    ReportLayout l = listLayout(kDictionaryProcedure, {Orientation::Landscape, 20, kDictionaryWidth});
    l.variables = {"LOC:DICTCODE", "LOC:DICTVER", "LOC:DICTDESC", "LOC:TABLEGROUP"};
    for (const DictionaryColumn& c : kDictionaryColumns) l.variables.push_back(c.name);
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        field(0, 1, "LOC:DICTCODE", "s10", 24),
        field(26, 1, "LOC:DICTVER", "s8", 20),
        listTitle("Data Dictionary - Data Item Definitions", 1, kDictionaryWidth),
        field(0, 8, "LOC:DICTDESC", "s68", 150),
        dateStamp(245, 1, "d06B", 25),
        line(0, 19, kDictionaryWidth, 19),
    };
    // The callback prints this band and the two detail bands below by these names, so a renamed
    // band needs its run.print call renamed too.
    Band group(BandKind::Detail, 17, {}, -1, "group");
    group.controls = {
        text(0, 1, "Table:", 13),
        field(14, 1, "LOC:TABLEGROUP", "s12", 40),
        text(0, 7, "DD", 16), text(0, 11, "Number", 16), text(17, 11, "DD Item Description", 57),
        text(75, 11, "Len", 10).aligned(HAlign::Right), text(86, 11, "Res", 10).aligned(HAlign::Right),
        text(97, 11, "Minimum", 20).aligned(HAlign::Right), text(118, 11, "Maximum", 20).aligned(HAlign::Right),
        text(141, 11, "Unit Code", 22), text(164, 11, "Formula", 34), text(199, 7, "R", 5), text(199, 11, "O", 5),
        text(205, 11, "Field Type", 22), text(228, 11, "Usr Tab", 13), text(242, 11, "DD Item Notes", 28),
        line(0, 16, kDictionaryWidth, 16),
    };
    Band item(BandKind::Detail, 4, {}, -1, "item");
    for (const DictionaryColumn& c : kDictionaryColumns) {
        Control f = field(c.x, 0, c.name, c.picture, c.width);
        // Only the notes have an empty picture, so they alone become a growing field.
        item.controls.push_back(c.picture[0] == '\0' ? f.growing() : f);
    }
    Band groupEnd(BandKind::Detail, 3, {line(0, 1, kDictionaryWidth, 1)}, -1, "groupEnd");
    Band footer(BandKind::PageFooter, 6, {line(0, 0, kDictionaryWidth, 0), pageNumber(235, 1, "pPage: <<<#p", 35)});
    l.bands = {header, group, item, groupEnd, footer};
    return l;
}

// Returns a copy that owns its text, so the value no longer depends on the record buffer, which
// the next read may overwrite.
std::string clippedText(std::string_view stored)
{
    return std::string(clip(stored));
}

// The record an item's link names; nullopt for 0 or a record not there.
template <class Tag, class Number>
std::optional<typename Tag::Record> linked(DataContext& ctx, KeyId key, Number Tag::Record::*field, std::uint32_t value)
{
    // The key passed in must be one over the field that is set below, as that field is the only
    // one filled before the fetch.
    if (value == 0) return std::nullopt;
    auto t = ctx.access<Tag>();
    t->clear();
    t.rec().*field = static_cast<Number>(value);
    // Every non-zero status counts as not found, so a link that can't be read prints as blanks,
    // while a failed read of a group or an item is passed to haltOnFailedRead.
    if (t->fetch(key) != 0) return std::nullopt;
    // The record is copied into the optional, so it stays valid after the table access ends with
    // this function.
    return t.rec();
}

// A table group's items in their numbers' order, each with its unit, type
// and table.
void printGroupItems(HandDrivenRun& run, const dict::GDTGR::Record& group)
{
    using namespace dict;
    DataContext& rc = run.context();
    auto items = rc.access<GDATA07B>();
    items->clear();
    // The group's number has to be in the cleared record before setRange, which is given only the
    // key and a count and takes the value from there.
    items.rec().DDTGNUMB = group.DDTGNUMB;
    items->setRange(GDITM::DDTGNUMBK, 1);
    std::vector<GDITM::Record> rows;
    // Kept outside the loop so that the status that ended it can be examined: NoRecord is the
    // normal end of the range, anything else a failed read.
    int itemRead = 0;
    while ((itemRead = items->next()) == 0) rows.push_back(items.rec());
    if (itemRead != ErrorCode::NoRecord)
        common::haltOnFailedRead(items.manager(), kDictionaryProcedure, 2, itemRead, "Unable to read DD Item record");
    // The numbers are compared as clipped text, so "10" comes before "9" unless they are stored
    // with leading zeros. Items with equal numbers stay in the order they were read.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return clip(a.DDINUMB) < clip(b.DDINUMB); });
    // A group without items still gets its caption block here and its closing rule from the
    // caller, because only the loop below is skipped.
    run.variables().set("LOC:TABLEGROUP", clippedText(group.TABLEGROUP));
    run.print("group");
    for (const GDITM::Record& r : rows) {
        ReportVariables& v = run.variables();
        v.set("LOC:DDINUMB", clippedText(r.DDINUMB));
        v.set("LOC:DDIDESC", clippedText(r.DDIDESC));
        v.set("LOC:DDILEN", std::int64_t{r.DDILEN});
        v.set("LOC:DDIRES", std::int64_t{r.DDIRES});
        v.set("LOC:DDIMIN", std::int64_t{r.DDIMIN});
        v.set("LOC:DDIMAX", std::int64_t{r.DDIMAX});
        // Variables keep their values from one item to the next, so a missing unit must be written
        // as empty text. Otherwise an item whose DDUDNUMB is 0 would show the unit of the item
        // before it.
        const auto unit = linked<GDUNIT99>(rc, GDUNTZ::DDUDNUMBK, &GDUNT::Record::DDUDNUMB, r.DDUDNUMB);
        v.set("LOC:UNITCODE", unit ? clippedText(unit->UNITCODE) : std::string());
        v.set("LOC:UNITFORM", unit ? clippedText(unit->UNITFORM) : std::string());
        v.set("LOC:DDIRO", std::int64_t{r.DDIRO});
        const auto type = linked<GDTYPE99>(rc, GDTYPZ::DDFTNUMBK, &GDTYP::Record::DDFTNUMB, r.DDFTNUMB);
        v.set("LOC:TYPECODE", type ? clippedText(type->TYPECODE) : std::string());
        const auto table = linked<GDUSER99>(rc, GDUSRZ::DDUTNUMBK, &GDUSR::Record::DDUTNUMB, r.DDUTNUMB);
        v.set("LOC:UTCODE", table ? clippedText(table->UTCODE) : std::string());
        v.set("LOC:DDINOTES", r.DDINotes);
        run.print("item");
    }
}

}  // namespace

const ReportLayout& dataDictionaryTableLayout()
{
    // Built on the first call and kept for the life of the program, so the returned reference and
    // pointers taken from it stay valid.
    static const ReportLayout layout = withWholeColumns(makeDictionaryLayout());
    return layout;
}

Response PrintDataDictionaryTable(DataContext& ctx, ReportHost& host, std::uint32_t dictionary, Date today)
{
    using namespace dict;
    // Set before the first check, so that both early returns leave the shared response equal to
    // the one they return.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    if (dictionary == 0) return Response::Cancelled;
    auto header = ctx.access<GDDICT99>();
    header->clear();
    header.rec().DICTNUMB = dictionary;
    // A failure here is told in a message and ends in Cancelled, before any report has been
    // created.
    if (const int rc = header->fetch(GDDICZ::DICTNUMBK); rc != 0) {
        ctx.errors().port().message("Unable to read Dictionary record:\r" + common::readErrorText(ctx, rc), "Warning",
                                    Icon::Exclamation, Button::Ok);
        return Response::Cancelled;
    }
    HandDrivenReport report(dataDictionaryTableLayout(), haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:DICTCODE", clippedText(header.rec().DICTCODE));
    vars.set("LOC:DICTVER", clippedText(header.rec().DICTVER));
    vars.set("LOC:DICTDESC", clippedText(header.rec().DICTDESC));

    // The run is told how many groups to expect, and the callback calls step once per group, so
    // both passes must use the same range. Any non-zero status ends this count; the printing pass
    // is the one that tells the end of the range from a failure.
    std::int64_t groups = 0;
    {
        auto g = ctx.access<GDTGRP99>();
        g->clear();
        g.rec().DICTNUMB = dictionary;
        g->setRange(GDTGRZ::DICTNUMBTABGROUPK, 1);
        while (g->next() == 0) ++groups;
    }
    return report.run(ctx, host, groups, [&](HandDrivenRun& run) {
        DataContext& rc = run.context();
        auto g = rc.access<GDATA07C>();
        g->clear();
        g.rec().DICTNUMB = dictionary;
        g->setRange(GDTGR::DICTNUMBTABGROUPK, 1);
        int read = 0;
        while ((read = g->next()) == 0) {
            // Asked before anything of the group is printed. When it returns false the whole
            // callback ends, passing over the read check below, since the loop was not ended by a
            // read.
            if (!run.step()) return;
            printGroupItems(run, g.rec());
            run.print("groupEnd");
        }
        if (read != ErrorCode::NoRecord)
            common::haltOnFailedRead(g.manager(), kDictionaryProcedure, 1, read, "Unable to read Table Group record");
    });
}

}  // namespace vlk::reports
