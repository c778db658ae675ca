/*
 * Prints six animal lists, three kinds of group for each sex, through one shared path. Each public
 * function passes its position in kGroupListMembers to printGroupList, which takes the layout,
 * subtitle and work table from that entry. Female lists read WRKTAB02 and male lists WRKTAB01, and
 * the layout's field prefix has to agree with that choice. The rows are walked in STRSORTK order,
 * and each change of GRPBREAK prints a count, ends the page and starts a new group heading.
 */
#include "reports/summaries/groupanimallists.h"
#include "reports/common/wholecolumns.h"

#include <array>
#include <span>
#include <string>

#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/bandfields.h"
#include "reports/common/haltingreads.h"
#include "reports/registers/registerparts.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

// A column: its upper and lower heading (either may be empty), its field
// without the table's prefix, and its picture; the heading and field stand
// at the same x.
struct GroupListColumn {
    // Entries must stand in rising order of x, because a column's width is worked out from the x
    // of the next one.
    double x;
    const char* top;
    const char* bottom;
    const char* field;
    // The first letter also sets the alignment: a picture starting with 'n' is set to the left.
    const char* picture;
};

constexpr GroupListColumn kBreedingEwe[] = {
    {1, "", "Iden. No.", "IDENNUMB", "s14"},     {32, "", "Prod Grp", "PRODGROUP", "s8"},
    {52, "Flk", "No", "FLKNUMB", "n_5"},          {63, "", "Brd", "BRDCODE", "s3"},
    {77, "Lact", "No", "LACTNUMB", "n2"},        {88, "No", "Sibl", "NUMBSIBL", "n3"},
    {101, "Pregnancy", "Status", "PRGSTSCDE", "s8"}, {122, "Multi", "Prog", "MULTPROG", "n3"},
    {134, "Warning", "Flag", "WRNFLGCDE", "s5"}, {151, "Error", "Flag", "ERRFLGCDE", "s5"},
};
constexpr GroupListColumn kBreedingRam[] = {
    {1, "", "Iden. No.", "IDENNUMB", "s14"},   {34, "", "Prod Grp", "PRODGROUP", "s8"},
    {57, "Flk", "No", "FLKNUMB", "n_5"},        {70, "", "Brd", "BRDCODE", "s3"},
    {87, "No", "Sibl", "NUMBSIBL", "n3"},      {102, "Warning", "Flag", "WRNFLGCDE", "s5"},
    {121, "Error", "Flag", "ERRFLGCDE", "s5"},
};
// The group's own columns are named "GROUP" and "GROUPDATE" and its heading
// "KIND", filled in for production or feeding.
constexpr GroupListColumn kGroupEwe[] = {
    {1, "", "Iden. No.", "IDENNUMB", "s14"},  {27, "Flk", "No", "FLKNUMB", "n_5"},
    {35, "", "Brd", "BRDCODE", "s3"},         {43, "KIND", "Group", "GROUP", "s8"},
    {60, "KIND", "Date", "GROUPDATE", "d05b"}, {74, "Status", "P", "PREGSTS", "s1"},
    {80, "", "L", "LACTSTS", "s1"},           {85, "", "RQ", "RFQSTATUS", "s1"},
    {91, "", "LQ", "LFQSTATUS", "s1"},        {96, "", "Age", "AGE", "s5"},
    {108, "Lambing", "Date", "LAMBDATE", "d05b"}, {123, "Lact", "No", "LACTNUMB", "n2"},
    // Days in four figures without a separator: a ewe never dried off or a
    // service never diagnosed reaches a thousand days.
    {129, "Days", "Lact", "DAYSLACTAT", "n_4b"}, {137, "Mating", "Date", "MATDATE", "d05b"},
    {151, "", "DiL", "DAYSINLAMB", "n_4b"},    {159, "Weight", "Date", "MMEASDATE", "d05b"},
    {174, "", "Mass", "WEIGHT", "n5.1b"},     {184, "", "ADG", "ADG", "n-7"},
    {197, "", "ADA", "ADA", "n-7"},           {210, "Condition", "Date", "BCSEVDATE", "d05b"},
    {224, "", "Scr", "CONDSCORE", "n5.1b"},   {235, "Famacha", "Date", "FAMEVDATE", "d05b"},
    {249, "", "Scr", "FAMACHA", "n1b"},       {255, "DAG", "Date", "DAGEVDATE", "d05b"},
    {269, "", "Scr", "DAGSCORE", "n1b"},
};
// Without the pregnancy, lactation and mating columns there is room for the wider d06b dates: the
// weight date gets 106 - 88 - 1 = 17 mm here, against 14 mm in the ewe list.
constexpr GroupListColumn kGroupRam[] = {
    {1, "", "Iden. No.", "IDENNUMB", "s14"},   {26, "Flk", "No", "FLKNUMB", "n_5"},
    {34, "", "Brd", "BRDCODE", "s3"},          {42, "KIND", "Group", "GROUP", "s8"},
    {58, "KIND", "Date", "GROUPDATE", "d06b"},  {77, "", "Age", "AGE", "s5"},
    {88, "Weight", "Date", "MMEASDATE", "d06b"}, {106, "", "Mass", "WEIGHT", "n5.1b"},
    {117, "", "ADG", "ADG", "n-7"},            {129, "", "ADA", "ADA", "n-7"},
    // The score a millimetre right of its place, clear of the four-figure year before it.
    {146, "Condition", "Date", "BCSEVDATE", "d06b"}, {161, "", "Scr", "CONDSCORE", "n5.1b"},
    {170, "Famacha", "Date", "FAMEVDATE", "d06b"}, {188, "", "Scr", "FAMACHA", "n1b"},
    {194, "DAG", "Date", "DAGEVDATE", "d06b"}, {212, "", "Scr", "DAGSCORE", "n1b"},
};

// Breeding has its own columns on a portrait page. Production and Feeding share one landscape set
// and differ in the heading word and the group fields.
enum class Kind { Breeding, Production, Feeding };

struct GroupListMember {
    // Becomes the name of the layout.
    const char* procedure;
    Kind kind;
    // Decides the work table, the field prefix and the column set together.
    bool female;
    const char* subtitle;
};

// The order is fixed by the public functions at the end, which pass 0 to 5, and by layoutOf, which
// keeps its layouts in the same order. Moving an entry would make a function print another list.
constexpr std::array<GroupListMember, 6> kGroupListMembers = {{
    {"PrintBreedingGroup_Ewe_List", Kind::Breeding, true, "Nominated Ewe Breeding Group Animals"},
    {"PrintBreedingGroup_Ram_List", Kind::Breeding, false, "Nominated Ram Breeding Group Animals"},
    {"PrintProductionGroup_Ewe_List", Kind::Production, true, "Female Production Group Animals"},
    {"PrintProductionGroup_Ram_List", Kind::Production, false, "Male Production Group Animals"},
    {"PrintFeedingGroup_Ewe_List", Kind::Feeding, true, "Female Feeding Group Animals"},
    {"PrintFeedingGroup_Ram_List", Kind::Feeding, false, "Male Feeding Group Animals"},
}};

const char* titleOf(Kind kind)
{
    switch (kind) {
    case Kind::Breeding: return "Breeding Group Animal List";
    case Kind::Production: return "Production Group Animal List";
    case Kind::Feeding: return "Feeding Group Animal List";
    }
    // Reached only by a value outside the enumeration, as the switch covers its three kinds.
    return "";
}

std::span<const GroupListColumn> columnsOf(const GroupListMember& m)
{
    // The explicit span gives both arms one type. The arrays differ in length (10 and 7 columns),
    // so without it they would decay to pointers and lose their sizes.
    if (m.kind == Kind::Breeding) return m.female ? std::span<const GroupListColumn>(kBreedingEwe) : kBreedingRam;
    return m.female ? std::span<const GroupListColumn>(kGroupEwe) : kGroupRam;
}

// Builds one list's page from its column table. Bands are completed before they are put into the
// layout, and the fields of the row and group bands are declared as variables along the way.
ReportLayout makeGroupListLayout(const GroupListMember& m)
{
    const bool landscape = m.kind != Kind::Breeding;
    const double width = landscape ? 280 : 185;
    // The prefix and the declaration must name the table that printGroupList walks for the same
    // member, or the fields would not match the records.
    const std::string prefix = m.female ? "WRK2:" : "WRK1:";
    const TableDecl& decl = m.female ? dict::WRKTAB02::decl() : dict::WRKTAB01::decl();
    ReportLayout l = ReportLayout::a4(m.procedure, landscape ? Orientation::Landscape : Orientation::Portrait);
    l.header.width = l.body.width = l.footer.width = width;
    l.variables = {"LOC:HEAD01", "LOC:TOT_ANIM"};

    Band header(BandKind::PageHeader, 20);
    header.controls = {text(0, 1, titleOf(m.kind), width).withFont(titleFont()).centred(),
                       field(1, 6, "LOC:HEAD01", "s100", width - 1)};
    Band row(BandKind::Detail, 4, {}, -1, "row");
    const std::span<const GroupListColumn> columns = columnsOf(m);
    // For a breeding list these three hold the feeding names, which has no effect: its columns
    // contain no "KIND", "GROUP" or "GROUPDATE".
    const char* kindWord = m.kind == Kind::Production ? "Production" : "Feeding";
    const char* groupField = m.kind == Kind::Production ? "PRODGROUP" : "FEEDGROUP";
    const char* dateField = m.kind == Kind::Production ? "PRODDATE" : "FEEDDATE";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const GroupListColumn& c = columns[i];
        // The last column runs to the page width. In the ewe group list the first field gets 27 -
        // 1 - 1 = 25 mm and the last 280 - 269 - 1 = 10 mm; the millimetre taken off keeps
        // neighbours apart.
        const double next = i + 1 < columns.size() ? columns[i + 1].x : width;
        const std::string top = std::string(c.top) == "KIND" ? kindWord : c.top;
        // A spanning heading stands once, over the first of its columns.
        if (!top.empty() && (std::string(c.top) != "KIND" || std::string(c.field) == "GROUP"))
            header.controls.push_back(text(c.x, 12, top));
        header.controls.push_back(text(c.x, 15, c.bottom));
        // Swaps the placeholders for real fields: in the female production list "GROUP" becomes
        // WRK2:PRODGROUP and "GROUPDATE" becomes WRK2:PRODDATE.
        const std::string name = std::string(c.field) == "GROUP"       ? groupField
                                 : std::string(c.field) == "GROUPDATE" ? dateField
                                                                       : c.field;
        // Numbers too stand at their heading's x, as the columns are given.
        Control f = field(c.x, 0, prefix + name, c.picture, next - c.x - 1);
        row.controls.push_back(c.picture[0] == 'n' ? f.aligned(HAlign::Left) : f);
    }
    header.controls.push_back(line(0, 19, width, 19));
    for (const std::string& name : bandFieldNames(row, decl)) l.variables.push_back(name);

    Band group(BandKind::Detail, 6, {}, -1, "group");
    // A breeding group is identified by two codes, the group and its sub-group; the other kinds
    // show one description across 140 mm.
    if (m.kind == Kind::Breeding) {
        group.controls = {text(1, 0, "Breeding Group .:"), field(25, 0, prefix + "BRD_GROUP", "s14", 30),
                          text(58, 0, "Sub-Breeding Group .:"), field(88, 0, prefix + "SUBGRPCDE", "s14", 30)};
    } else {
        group.controls = {text(1, 0, m.kind == Kind::Production ? "Production Group .:" : "Feeding Group .:"),
                          field(28, 0, prefix + (m.kind == Kind::Production ? "PGDESC" : "FGDESC"), "s68", 140)};
    }
    group.controls.push_back(line(0, 5, width, 5));
    // The group band has fields of its own that the row lacks, such as BRD_GROUP or PGDESC, so
    // they are declared separately.
    for (const std::string& name : bandFieldNames(group, decl)) l.variables.push_back(name);
    Band count(BandKind::Detail, 6, {}, -1, "count");
    count.controls = {line(0, 0, width, 0), text(1, 1, "Number of Animals .:"),
                      field(28, 1, "LOC:TOT_ANIM", "n6", 14).aligned(HAlign::Left), line(0, 5, width, 5)};
    l.bands = {header, group, row, count, registerPageFooter(width, width - 19)};
    return l;
}

// The index is not checked; it must be a position in kGroupListMembers.
const ReportLayout& layoutOf(std::size_t member)
{
    // The first call builds all six layouts, and later calls return the same objects, so
    // references and pointers to them stay valid.
    static const std::array<ReportLayout, 6> layouts = [] {
        // The size here must grow together with kGroupListMembers, whose length drives the loop.
        std::array<ReportLayout, 6> all;
        for (std::size_t i = 0; i < kGroupListMembers.size(); ++i)
            all[i] = withWholeColumns(makeGroupListLayout(kGroupListMembers[i]));
        return all;
    }();
    return layouts[member];
}

// Written once for both work tables, whose record types differ. The layout passed in must have
// been made for the same Table, since its band fields are filled from that table's declaration.
template <typename Table>
void printGroups(HandDrivenRun& run, ReportVariables& vars, const ReportLayout& layout, KeyId order)
{
    auto work = run.context().access<Table>();
    const Band& group = *layout.band("group");
    const Band& row = *layout.band("row");
    std::int64_t animals = 0;
    // Empty until the first group heading is printed, which keeps a count from appearing ahead of
    // it.
    std::string previous;
    run.walk(work.manager(), order, 1, [&] {
        // Checked before the row is touched, so a row refused here is neither printed nor counted.
        if (!run.step()) return false;
        const auto& r = work.rec();
        // Trimmed, so that padding alone does not start a new group, and held as a string of its
        // own to be compared with later rows.
        const std::string breakOn(clip(trimmed(r.GRPBREAK)));
        // A row of another group closes the group before it and starts a page.
        if (breakOn != previous) {
            // Breaks A, A, B print heading A, two rows, a count of 2 and a page end, then heading
            // B and one row; the count of 1 follows after the walk.
            if (!previous.empty()) {
                vars.set("LOC:TOT_ANIM", animals);
                run.print("count");
                run.endPage();
            }
            // The heading is filled from the first row of the new group, so it must be set before
            // that row's own line is printed.
            setBandFields(vars, group, Table::decl(), &r);
            run.print("group");
            previous = breakOn;
            // Cleared only after the old group's count has been printed above.
            animals = 0;
        }
        setBandFields(vars, row, Table::decl(), &r);
        run.print("row");
        ++animals;
        return true;
    });
    // Closes the last group, which no later row can do. This part is unconditional: if the walk
    // visits no rows, a count of 0 is printed without a group heading.
    vars.set("LOC:TOT_ANIM", animals);
    run.print("count");
    run.endPage();
}

// Common body of the six public functions; `member` selects the layout and the table alike.
Response printGroupList(DataContext& ctx, ReportHost& host, std::size_t member, Date today)
{
    const GroupListMember& m = kGroupListMembers[member];
    const ReportLayout& layout = layoutOf(member);
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEAD01", std::string(m.subtitle));
    // Counted on the table that the walk below reads, so the two choices on `female` must stay the
    // same.
    const std::int64_t rows =
        m.female ? ctx.access<dict::WRKTAB02>()->recordCount() : ctx.access<dict::WRKTAB01>()->recordCount();
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        // The sort key belongs to the table, so each branch names both together.
        if (m.female) printGroups<dict::WRKTAB02>(run, vars, layout, dict::WRK2::STRSORTK);
        else printGroups<dict::WRKTAB01>(run, vars, layout, dict::WRK1::STRSORTK);
    });
}

}  // namespace

// Returned in the order of kGroupListMembers. The pointers refer to the shared static layouts, so
// the caller must not delete them.
std::vector<const ReportLayout*> groupAnimalListLayouts()
{
    std::vector<const ReportLayout*> all;
    for (std::size_t i = 0; i < kGroupListMembers.size(); ++i) all.push_back(&layoutOf(i));
    return all;
}

// This function and the five after it differ only in the index they pass; 0 is the first entry of
// kGroupListMembers.
Response PrintBreedingGroup_Ewe_List(DataContext& ctx, ReportHost& host, Date today)
{
    return printGroupList(ctx, host, 0, today);
}
Response PrintBreedingGroup_Ram_List(DataContext& ctx, ReportHost& host, Date today)
{
    return printGroupList(ctx, host, 1, today);
}
Response PrintProductionGroup_Ewe_List(DataContext& ctx, ReportHost& host, Date today)
{
    return printGroupList(ctx, host, 2, today);
}
Response PrintProductionGroup_Ram_List(DataContext& ctx, ReportHost& host, Date today)
{
    return printGroupList(ctx, host, 3, today);
}
Response PrintFeedingGroup_Ewe_List(DataContext& ctx, ReportHost& host, Date today)
{
    return printGroupList(ctx, host, 4, today);
}
Response PrintFeedingGroup_Ram_List(DataContext& ctx, ReportHost& host, Date today)
{
    return printGroupList(ctx, host, 5, today);
}

}  // namespace vlk::reports
