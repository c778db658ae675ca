/*
 * Prints the embryo stock register in two shapes and the flushing statistics, from work tables
 * already filled before the call. The layouts are built once by the make functions and kept in
 * function statics, while the print functions define a view, set the two text variables and run
 * the report. Both registers go through one shared routine and differ only in the layout handed to
 * it. The layouts and the runs meet in the names LOC:HEAD01 (sort line) and LOC:FOOT01 (filter
 * line), which have to be set before run() is called.
 */
#include "reports/plans/embryoprints.h"
#include "reports/common/wholecolumns.h"

#include <string_view>
#include <utility>

#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB10.h"
#include "reportengine/viewreport.h"
#include "reports/common/haltingreads.h"

namespace vlk::reports {

namespace {

// The printed width shared by the three landscape layouts: titles are centred across it, rules run
// from 0 to it, and the registers' filter line takes what is left after x 47, 270 - 47 = 223.
constexpr double kEmbryoWidth = 270;

// The browse's tabs in their order, each with its sort line.
const std::pair<KeyId, const char*> kStockOrders[] = {
    {dict::WRKA::EMBNUMBK, "Report Sorted on Embryo Number"},
    {dict::WRKA::FLUSHDATEDK, "Report Sorted on Flushing Date"},
    {dict::WRKA::SDAMIDENK, "Report Sorted on Surrogate Dam Identity"},
    {dict::WRKA::BDAMIDENK, "Report Sorted on Biological Dam Identity"},
    {dict::WRKA::SIREIDENK, "Report Sorted on Biological Sire Identity"},
    {dict::WRKA::EMBCATEGORYK, "Report Sorted on Embryo Category"},
    {dict::WRKA::EMBQUALITYK, "Report Sorted on Embryo Quality"},
    {dict::WRKA::FLASKCANISTERCANEK, "Report Sorted on Flask/Canister/Cane"},
    {dict::WRKA::TRPDATEDK, "Report Sorted on Transfer Date"},
};

// Matched to the browse's flags by position, so entry i names flags[i]; reordering either side
// would print the wrong filter names. The leading "; " lets the words be appended one after
// another without separator logic.
constexpr std::string_view kStockFilters[] = {
    "; Embryo Locality",       "; Surrogate Dam",         "; Biological Dam",  "; Biological Sire",
    "; Embryo Category Rating", "; Embryo Quality Type",  "; Embryo Quality Grade", "; Embryo Status",
    "; Flask/Canister",        "; Flushing Date",         "; Transfer Date",
};

// Matched by position to the flushing filter's four flags, as kStockFilters is to the stock
// browse's eleven.
constexpr std::string_view kFlushingFilters[] = {"; Biological Dam", "; Biological Sire", "; Embryo Category Rating",
                                                 "; Flushing Date"};

// Indexed by order - 1. These are headings only, with no keys beside them, because the flushing
// view has a single key whatever the order.
constexpr const char* kFlushingOrders[] = {"Report Sorted on Flushing Date", "Report Sorted on Embryo Category",
                                           "Report Sorted on Biological Dam Identity",
                                           "Report Sorted on Biological Sire Identity"};

// Appends the word of each flag that equals 1 and stops at the shorter of the two lists, so a
// short flag list is not read past its end. With the flushing words, flags 0, 1, 0, 1 give
// "(Filtered Report; Biological Sire; Flushing Date)".
std::string filteredReportLine(std::span<const std::uint8_t> flags, std::span<const std::string_view> words)
{
    std::string line = "(Filtered Report";
    for (std::size_t i = 0; i < flags.size() && i < words.size(); ++i)
        if (flags[i] == 1) line += words[i];
    return line + ")";
}

// The text box starts at 0 and spans the full printed width, so centring in it centres the title
// over the rules.
Control embryoTitle(double y, const char* shown)
{
    return text(0, y, shown, kEmbryoWidth).withFont(titleFont()).centred();
}

// The body starts where the header ends, so headerHeight must also be the height of the page
// header band the caller builds. The callers' pairs, 20 with 155 and 15 with 160, both add up to
// 175, which keeps the bottom of the body at the same place. The two variables declared here are
// the ones the print functions set.
ReportLayout landscape(const char* name, double headerHeight, double bodyHeight)
{
    ReportLayout l = ReportLayout::a4(name, Orientation::Landscape);
    l.header.height = headerHeight;
    l.body.y = l.header.y + headerHeight;
    l.body.height = bodyHeight;
    l.variables = {"LOC:HEAD01", "LOC:FOOT01"};
    return l;
}

// The first line of a register's embryo, its x positions as `at` gives them
// (the two registers differ by a millimetre here and there).
std::vector<Control> embryoLine(const double (&at)[18])
{
    // The texts print whole, in a size that fits their columns where their
    // widest characters need more room than the register gives them: the
    // plug and straw colours in all their twenty characters too.
    return {
        field(at[0], 0, "WRKA:EMBNUMB", "n7", 12),
        field(at[1], 0, "WRKA:CANE", "s8", 14).narrowedToFit(),
        field(at[2], 0, "WRKA:BDAMIDEN", "s14", 25).narrowedToFit(),
        field(at[3], 0, "WRKA:SIREIDEN1", "s14", 24).narrowedToFit(),
        field(at[4], 0, "WRKA:EMBCATEGORY", "s2", 5).narrowedToFit(),
        field(at[5], 0, "WRKA:EMBQUALITY", "s5", 10).narrowedToFit(),
        field(at[6], 0, "WRKA:FLUSHDATE", "d06B", 16),
        field(at[7], 0, "WRKA:EMBRYOAGE", "n3", 6),
        field(at[8], 0, "WRKA:FLASK", "s10", 17).narrowedToFit(),
        field(at[9], 0, "WRKA:CANISTER", "s3", 7).narrowedToFit(),
        field(at[10], 0, "ADFLD:PLUGCOLOUR", "s20", 20).narrowedToFit(),
        field(at[11], 0, "ADFLD:STRAWCOLOUR", "s20", 20).narrowedToFit(),
        field(at[12], 0, "WRKA:FFOPRIDEN", "s6", 11).narrowedToFit(),
        field(at[13], 0, "WRKA:FFPERIOD", "t01B", 9),
        field(at[14], 0, "GDSCDC:SYSCODE", "s3", 6).narrowedToFit(),
        field(at[15], 0, "GDSCDD:SYSCODE", "s3", 6).narrowedToFit(),
        field(at[16], 0, "ADFLD:PRICE", "n-10.2B", at[17]),
    };
}

// The count of embryos and the filter line, which wraps rather than run off the page.
std::vector<Control> registerTotals(double y)
{
    // The count from the caption on, room for six figures before the filter line.
    return {text(1, y, "Embryo Records Printed .:"), countTotal(35, y, "n6", 11).aligned(HAlign::Left),
            field(47, y, "LOC:FOOT01", "s225", kEmbryoWidth - 47).growing()};
}

// Builds the register with two printed lines per embryo: the shared embryo line at 0, the
// transfer's line at 3 and a rule at 7. The captions follow the same pairing, the upper row at 12
// for the embryo and the lower row at 15 for the transfer.
ReportLayout makeTransferedLayout()
{
    ReportLayout l = landscape("PrintEmbryoStockTransfered", 20, 155);
    Band header(BandKind::PageHeader, 20);
    header.controls = {embryoTitle(0, "Embryo Stock Register"), field(2, 7, "LOC:HEAD01", "s128", 200)};
    const std::pair<double, const char*> upper[] = {
        {1, "Emb No."},     {15, "Cane"},         {30, "Biological Dam"}, {56, "Biological Sire"}, {81, "Cat"},
        {88, "Qual"},       {99, "Flush Date"},   {116, "Age"},           {123, "Flask"},          {142, "Can"},
        {149, "Plug Colour"}, {171, "Straw Colour"}, {193, "F-HOpr"},     {206, "F to F"},         {217, "ES"},
        {224, "PM"},        {240, "Price"},
    };
    for (auto [x, s] : upper) header.controls.push_back(text(x, 12, s));
    const std::pair<double, const char*> lower[] = {
        {30, "Surrogate Dam"}, {56, "I-HOpr"}, {77, "Trf Date"}, {93, "Trf Time"}, {110, "SP"},
        {118, "Corpus Luteum Status"}, {153, "Trf Sts"}, {165, "Preg Status"}, {187, "Remarks"},
    };
    for (auto [x, s] : lower) header.controls.push_back(text(x, 15, s));
    header.controls.push_back(line(0, 19, kEmbryoWidth, 19));

    // In the order of embryoLine's fields: seventeen x positions, then the width of the price.
    // Here the price runs from 232 to 250, as no other field follows it on that line.
    constexpr double at[18] = {1, 15, 30, 56, 81, 88, 98, 116, 123, 142, 149, 171, 193, 205, 216, 223, 232, 18};
    Band detail(BandKind::Detail, 8, embryoLine(at));
    // The transfer's line, its texts as whole as the embryo's.
    for (Control c : {field(30, 3, "WRKA:SDAMIDEN", "s14", 25).narrowedToFit(),
                      field(56, 3, "GUHOPA:HOPRIDEN", "s6", 12).narrowedToFit(),
                      field(74, 3, "ADFLD:TRPDATE", "d06B", 18), field(94, 3, "ADFLD:TRPTIME", "t01B", 10),
                      field(108, 3, "ADFLD:SYNCPERIOD", "n3B", 6),
                      field(118, 3, "ADFLD:CLSTATUS", "s20", 35).narrowedToFit(),
                      field(155, 3, "ADFLD:TRPSTATUS", "s3", 8).narrowedToFit(),
                      field(165, 3, "WRKA:PREGSTAT", "s12", 21).narrowedToFit(),
                      field(187, 3, "WRKA:Remark", "", 60).sized(60, 4), line(0, 7, kEmbryoWidth, 7)})
        detail.controls.push_back(c);
    // The totals start at 0 without a rule of their own, since the last embryo's detail band
    // already ends with one.
    Band totals(BandKind::ClosingFooter, 5, registerTotals(0));
    l.bands = {header, detail, totals, workTablePageFooter(Orientation::Landscape)};
    return l;
}

// Builds the register with a single line per embryo. Without the transfer's line, the header needs
// one caption row less and the detail band is 4 high instead of 8, with no rule between embryos.
ReportLayout makeFlaskLayout()
{
    ReportLayout l = landscape("PrintEmbryoStockFlask", 15, 160);
    Band header(BandKind::PageHeader, 15);
    header.controls = {embryoTitle(1, "Embryo Stock Register"), field(2, 5, "LOC:HEAD01", "s128", 200)};
    const std::pair<double, const char*> captions[] = {
        {1, "Emb No."},     {15, "Cane"},          {30, "Biological Dam"}, {56, "Biological Sire"}, {82, "Cat"},
        {88, "Qual"},       {100, "Flush Date"},   {116, "Age"},           {124, "Flask"},          {142, "Can"},
        {150, "Plug Colour"}, {171, "Straw Colour"}, {193, "F-HOpr"},      {206, "F to F"},         {216, "ES"},
        {223, "PM"},        {233, "Price"},        {244, "Rem"},
    };
    for (auto [x, s] : captions) header.controls.push_back(text(x, 10, s));
    header.controls.push_back(line(0, 14, kEmbryoWidth, 14));

    // The price is 15 wide here rather than 18, so it ends at 229 + 15 = 244 and leaves room for
    // the remark flag at 245.
    constexpr double at[18] = {1, 15, 30, 56, 82, 88, 99, 116, 124, 142, 150, 171, 192, 205, 215, 222, 229, 15};
    Band detail(BandKind::Detail, 4, embryoLine(at));
    detail.controls.push_back(field(245, 0, "WRKA:REMFLAG", "s1", 4));
    // The detail lines carry no rule in this layout, so the totals are set 1 lower and a rule is
    // put above them at 0; the band is 6 high instead of 5 to hold both.
    Band totals(BandKind::ClosingFooter, 6, registerTotals(1));
    totals.controls.insert(totals.controls.begin(), line(0, 0, kEmbryoWidth, 0));
    l.bands = {header, detail, totals, workTablePageFooter(Orientation::Landscape)};
    return l;
}

// The count columns of a flushing, each with where its figure and its sum
// stand: the sums alternate between two lines, each under or between the
// columns it adds up.
struct CountColumn {
    // The column's name without its WRK2: prefix, which the layout adds when it binds the figure
    // and the sum.
    const char* field;
    double x;
    // Three less than x in every row: a sum is 9 wide and a figure 6, so both end at the same
    // right edge. For NODEGEMB that is 124 + 6 = 130 and 121 + 9 = 130.
    double sumX;
    // Either 1 or 5. The columns stand 6 or 7 apart, so neighbouring sums of width 9 would overlap
    // on one line; a new column has to keep the alternation.
    double sumY;
};

// One row gives both the detail figure and its closing sum. The captions are not derived from it:
// they are placed by hand in makeFlushingLayout, so a moved or added column needs its caption
// changed there too.
constexpr CountColumn kCounts[] = {
    {"NODEGEMB", 124, 121, 1},  {"NOUFOVUMS", 131, 128, 5}, {"NOUSEEMB", 138, 135, 1},  {"NOEMBRYOS", 145, 142, 5},
    {"NODIRIMP", 152, 149, 1},  {"NOFROZEN", 159, 156, 5},  {"NOGRADE1", 166, 163, 1},  {"NOGRADE1M", 173, 170, 5},
    {"NOGRADE2", 180, 177, 1},  {"NOGRADE2M", 187, 184, 5}, {"NOGRADE3", 194, 191, 1},  {"NOCLLEFT", 200, 197, 5},
    {"NOCLRIGHT", 207, 204, 1}, {"NOFOLLEFT", 214, 211, 5}, {"NOFOLRIGHT", 221, 218, 1}, {"NOIMPEMB", 228, 225, 5},
    {"NOPOSCON", 235, 232, 1},  {"NOMALES", 242, 239, 5},   {"NOFEMALES", 249, 246, 1},
};

// Builds one line per flushing, with identities and flush data on the left and the count columns
// from x 124 on. The closing part has two bands, one for the sums and filter line and one for the
// final rule.
ReportLayout makeFlushingLayout()
{
    ReportLayout l = landscape("PrintEmbryoFlushing", 20, 155);
    Band header(BandKind::PageHeader, 20);
    header.controls = {embryoTitle(0, "Embryo Flushing Statistics"), field(2, 6, "LOC:HEAD01", "s128", 200)};
    const std::pair<double, const char*> upper[] = {
        {37, "Maternal"}, {55, "Maternal"}, {91, "Lact"},  {101, "Flush"},   {112, "Embryo"}, {132, "Embryo's"},
        {152, "Frsh"},    {161, "Tot"},     {181, "Grade"}, {205, "CL"},     {217, "Follicle"}, {259, "Tot"},
    };
    for (auto [x, s] : upper) header.controls.push_back(text(x, 12, s));
    const std::pair<double, const char*> lower[] = {
        {1, "Dam"},    {19, "Sire"},  {37, "Dam"},   {55, "Sire"},  {73, "Ewe Family"}, {91, "No."},   {102, "Date"},
        {111, "Age"},  {118, "Cat"},  {125, "Deg"},  {131, "UFO"},  {139, "Use"},       {147, "Tot"},  {153, "Trf"},
        {160, "Frz"},  {170, "1"},    {176, "1-"},   {184, "2"},    {190, "2-"},        {198, "3"},    {202, "Lft"},
        {208, "Rht"},  {216, "Lft"},  {222, "Rht"},  {229, "Imp"},  {236, "Pos"},       {246, "M"},    {253, "F"},
        {259, "Stk"},  {264, "Rem"},
    };
    for (auto [x, s] : lower) header.controls.push_back(text(x, 15, s));
    header.controls.push_back(line(0, 19, kEmbryoWidth, 19));

    Band detail(BandKind::Detail, 4);
    // The four identities in all their fourteen characters, narrowed to their columns.
    detail.controls = {
        field(1, 0, "WRK2:BDAMIDENNUMB", "s14", 17).narrowedToFit(),
        field(19, 0, "WRK2:SIREIDENNUMB", "s14", 17).narrowedToFit(),
        field(37, 0, "WRK2:MATDAMIDENNUMB", "s14", 17).narrowedToFit(),
        field(55, 0, "WRK2:MATSIREIDENNUMB", "s14", 17).narrowedToFit(),
        field(73, 0, "WRK2:NAME", "s10", 17),           field(91, 0, "WRK2:LACTNUMB", "n3", 6),
        field(98, 0, "WRK2:FLUSHDATE", "d05B", 12),     field(111, 0, "WRK2:EMBRYOAGE", "n3", 6),
        field(118, 0, "WRK2:EMBCATEGORY", "s2", 5),
    };
    // Holds a rule at 0 and two lines of figures at 1 and 5. The filter line is 119 wide from x 1
    // and so ends at 120, just before the first sum at 121; when it wraps it grows downwards and
    // does not run into the sums.
    Band totals(BandKind::ClosingFooter, 9);
    totals.controls = {line(0, 0, kEmbryoWidth, 0), text(1, 1, "Flushing Records Printed .:"),
                       countTotal(35, 1, "n7", 11), field(1, 5, "LOC:FOOT01", "s225", 119).growing()};
    // Filling both bands from the same row keeps each sum bound to the very field printed above
    // it.
    for (const CountColumn& c : kCounts) {
        const std::string name = std::string("WRK2:") + c.field;
        detail.controls.push_back(field(c.x, 0, name, "n3B", 6));
        totals.controls.push_back(sumTotal(c.sumX, c.sumY, name, "n5B", 9));
    }
    // Kept out of kCounts because its sum is wider and stands at its own height. The right edges
    // still agree: 257 + 6 and 253 + 10 are both 263.
    detail.controls.push_back(field(257, 0, "WRK2:EMBSTOCK", "n3B", 6));
    detail.controls.push_back(field(265, 0, "WRK2:BNOTFLAG", "s1", 4));
    totals.controls.push_back(sumTotal(253, 4, "WRK2:EMBSTOCK", "n6B", 10));
    // The closing rule stands under the filter line however many lines it takes.
    Band rule(BandKind::ClosingFooter, 1, {line(0, 0, kEmbryoWidth, 0)});
    l.bands = {header, detail, totals, rule, workTablePageFooter(Orientation::Landscape)};
    return l;
}

// Shared by both registers, so a change to the view, the sort or the lookups affects the two
// prints alike. Only the layout tells them apart, and its fields have to come from the work table
// or from the records looked up here.
Response printEmbryoRegister(DataContext& ctx, ReportHost& host, const ReportLayout& layout, std::uint8_t order,
                             std::uint8_t criteria, std::span<const std::uint8_t> flags, Date today)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB10::decl();
    // The keys are registered in the order of kStockOrders, which is what allows the browse's
    // order number to serve as an index below.
    for (const auto& [key, heading] : kStockOrders) view.orders.push_back(key);
    // The first lookup finds the embryo's ADFLD record by its number. The other three take their
    // keys from fields of that record (status, preservation code and THOPRNUMB), so they depend on
    // it and belong after it.
    view.lookups = {
        {&dict::ADREP04B::decl(), dict::ADFLD::EMBNUMBK, {{dict::WRKA::EMBNUMB, dict::ADFLD::EMBNUMB}}},
        {&dict::GDSCDE03::decl(), dict::GDSCDC::SCNUMBERK, {{dict::ADFLD::EMBSTATUS, dict::GDSCDC::SCNUMBER, 1}}},
        {&dict::GDSCDE04::decl(), dict::GDSCDD::SCNUMBERK, {{dict::ADFLD::EMBPRESMETH, dict::GDSCDD::SCNUMBER, 1}}},
        {&dict::GUHOPR01::decl(), dict::GUHOPA::HOPRNUMBK, {{dict::ADFLD::THOPRNUMB, dict::GUHOPA::HOPRNUMB, 1}}},
    };
    ViewProcessReport report(layout, std::move(view), haltingReads());
    report.setToday(today);
    // Order counts from 1 and the view's keys from 0: order 3 chooses key 2 and the surrogate dam
    // heading. An order of 0 or 12 falls back to key 0 with a blank heading, and the test also
    // keeps order - 1 from wrapping round at 0.
    const bool known = order >= 1 && order <= std::size(kStockOrders);
    report.chooseOrder(known ? order - 1u : 0u);
    report.variables().set("LOC:HEAD01", std::string(known ? kStockOrders[order - 1].second : ""));
    report.variables().set("LOC:FOOT01", embryoStockFilterLine(criteria, flags));
    return report.run(ctx, host);
}

}  // namespace

// The count decides whether a line appears and the flags only supply its words, so with criteria 0
// the flags are not looked at. With criteria 2 and flags[1] and flags[9] set, it reads "(Filtered
// Report; Surrogate Dam; Flushing Date)".
std::string embryoStockFilterLine(std::uint8_t criteria, std::span<const std::uint8_t> flags)
{
    return criteria == 0 ? std::string() : filteredReportLine(flags, kStockFilters);
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid and later prints share the same layout.
const ReportLayout& embryoStockTransferedLayout()
{
    static const ReportLayout layout = withWholeColumns(makeTransferedLayout());
    return layout;
}

const ReportLayout& embryoStockFlaskLayout()
{
    static const ReportLayout layout = withWholeColumns(makeFlaskLayout());
    return layout;
}

const ReportLayout& embryoFlushingLayout()
{
    static const ReportLayout layout = withWholeColumns(makeFlushingLayout());
    return layout;
}

Response PrintEmbryoStockTransfered(DataContext& ctx, ReportHost& host, std::uint8_t order, std::uint8_t criteria,
                                    std::span<const std::uint8_t> flags, Date today)
{
    return printEmbryoRegister(ctx, host, embryoStockTransferedLayout(), order, criteria, flags, today);
}

// Same rows, sort and filter line as the transfer register, printed through the one-line layout.
Response PrintEmbryoStockFlask(DataContext& ctx, ReportHost& host, std::uint8_t order, std::uint8_t criteria,
                               std::span<const std::uint8_t> flags, Date today)
{
    return printEmbryoRegister(ctx, host, embryoStockFlaskLayout(), order, criteria, flags, today);
}

// Reads WRKTAB02 through its one key, STRSORTK, so the rows come in the order of the sort text
// already stored in them. Passing a different order changes the heading and nothing else.
Response PrintEmbryoFlushing(DataContext& ctx, ReportHost& host, std::uint8_t order,
                             std::span<const std::uint8_t> flags, Date today)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB02::decl();
    view.orders = {dict::WRK2::STRSORTK};
    ViewProcessReport report(embryoFlushingLayout(), std::move(view), haltingReads());
    report.setToday(today);
    const bool known = order >= 1 && order <= std::size(kFlushingOrders);
    report.variables().set("LOC:HEAD01", std::string(known ? kFlushingOrders[order - 1] : ""));
    // No count of criteria is passed in, so the flags themselves decide whether a filter line is
    // printed; an empty list or one of zeros leaves it blank.
    bool any = false;
    for (std::uint8_t f : flags) any = any || f != 0;
    report.variables().set("LOC:FOOT01", any ? filteredReportLine(flags, kFlushingFilters) : std::string());
    return report.run(ctx, host);
}

}  // namespace vlk::reports
