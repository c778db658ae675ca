/*
 * Prints the attention lists, one for each AttentionMember, from the rows of WRKTAB01 in the order
 * of one sort key. A list is described rather than coded: shapeOf() picks its column table and
 * whatever departs from the defaults, and build() turns that description into page header, row,
 * separator, closing and footer bands. All the layouts are made together on first use and then
 * found by the member's number. PrintAttentionList() sets the two heading variables, adds running
 * averages for the one list that has them, and lets the view engine read and print. The public
 * functions at the end only bring their differing arguments into one AttentionCall.
 */
#include "reports/attention/attentionlists.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <variant>

#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/reportvalues.h"
#include "reportengine/viewreport.h"
#include "reports/common/haltingreads.h"
#include "runtime/picture.h"

namespace vlk::reports {

namespace {

// A column of a member's row: its heading (an upper and a lower line; a
// heading over several columns stands with the first of them), the field
// and its picture, and where it stands. A column without a field only heads
// the space or the remarks below. Days lactating and days in lamb print
// four figures without a separator ("n_4B"), so that a ewe never dried off
// or a service never diagnosed shows its thousand days rather than "###";
// days to drying off and to lambing likewise with their sign ("n-_5B").
struct Col {
    // Null where the heading lacks that line; nothing is drawn for it then.
    const char* upper;
    const char* lower;
    // Null for a column that is only a heading. A column with a field must also have a picture,
    // since headingAndRow() reads its first character to tell texts from figures.
    const char* field;
    const char* picture;
    // Columns have to be listed from left to right, because the room of each is reckoned up to the
    // x of the next.
    double x;
    double headingX = 0;   // 0: over the value; else moved clear of its neighbour's heading
    bool narrows = false;  // a code narrowed to its column where its characters need more room
};

// Standard prints the count alone, Averages puts a line of averages above it, and BandsPrinted
// opens with a rule and has a fixed place that pays no heed to closingX.
enum class Closing : std::uint8_t { Standard, Averages, BandsPrinted };
// Ruled and Short place their page number for a landscape page; only landscape lists choose them.
enum class Footer : std::uint8_t { Standard, Ruled, Short };

// The defaults describe a plain portrait list, so shapeOf() has to state only what differs. `cols`
// merely points at a column table; the tables are constants that last as long as the program, so a
// Shape may be copied and returned freely.
struct Shape {
    Orientation orientation = Orientation::Portrait;
    std::span<const Col> cols;
    const char* titlePicture = "s80";
    // Top of the growing remarks within the row. It goes together with rowHeight: at 4 the remarks
    // begin just under a row of one line.
    double remarksY = 4;
    bool remarks = true;
    bool separator = true;
    double separatorWidth = 0;   // 0: the body's width
    double rowHeight = 4;
    Closing closing = Closing::Standard;
    double closingX = 0;         // 0: 136 portrait, 224 landscape
    Footer footer = Footer::Standard;
    // Lifts the captions from 12 and 15 mm to 8 and 11, which frees 15 mm for a third line given
    // in headerExtras.
    bool threeHeadingRows = false;
    // Controls that belong to no column; they are added after the columns' own captions and
    // fields.
    std::vector<Control> headerExtras;
    std::vector<Control> rowExtras;
};

FontSpec headingFont()
{
    FontSpec f;
    f.pointSize = 10;
    return f;
}

// A picture's characters in millimetres of the page font's figures, and a
// little over.
double roomOf(std::string_view picture)
{
    // "s14" comes to 14 * 1.6 + 1 = 23.4 mm. A picture that cannot be parsed or has no width gives
    // 1000, which the caller cuts down to the band's right edge.
    const std::optional<Picture> p = Picture::parse("@" + std::string(picture));
    return p && p->width() > 0 ? p->width() * 1.6 + 1 : 1000;
}

// True for string pictures, which start with "s". A text keeps 0.5 mm clear of the next column,
// figures, dates and times a whole millimetre.
bool isText(std::string_view picture)
{
    return !picture.empty() && (picture[0] == 's' || picture[0] == 'S');
}

// The page heading with each column's captions, and the row with each
// column's field.
void headingAndRow(AttentionMember member, const Shape& s, double width, Band& header, Band& row)
{
    header.controls.push_back(field(0, 0, "LOC:HEAD00", s.titlePicture, width)
                                  .withFont(titleFont())
                                  .centred());
    // UAR goes without this line, because its raised captions begin at 8 mm, where the line would
    // stand.
    if (member != AttentionMember::UAR)
        header.controls.push_back(field(2, 7, "LOC:HEAD01", "s80", 148).withFont(headingFont()));
    const double upperY = s.threeHeadingRows ? 8 : 12;
    const double lowerY = s.threeHeadingRows ? 11 : 15;
    for (std::size_t i = 0; i < s.cols.size(); ++i) {
        const Col& c = s.cols[i];
        // The last column takes the room its picture needs, so that a number
        // stands under its heading rather than at the band's right edge.
        const double next = i + 1 < s.cols.size() ? s.cols[i + 1].x
                                                  : std::min(width, c.x + roomOf(c.picture ? c.picture : ""));
        // Moves the heading alone; the value stays at x. In kDTS the date begins at 24 mm and its
        // heading at 25.
        const double hx = c.headingX > 0 ? c.headingX : c.x;
        if (c.upper) header.controls.push_back(text(hx, upperY, c.upper));
        if (c.lower) header.controls.push_back(text(hx, lowerY, c.lower));
        // A column without a field puts nothing in the row but still limits its left neighbour. In
        // kPD1Shortened the space for results at 38 leaves the AI count at 32 just 6 - 1 = 5 mm.
        if (!c.field) continue;
        // In kDTL the identity at 32 with its neighbour at 57 gets 24.5 mm, and the days to
        // lambing at 23 get 32 - 23 - 1 = 8.
        const double room = next - c.x - (isText(c.picture) ? 0.5 : 1);
        Control shown = field(c.x, 0, c.field, c.picture, room);
        row.controls.push_back(c.narrows ? shown.narrowedToFit() : shown);
    }
    for (const Control& c : s.headerExtras) header.controls.push_back(c);
    header.controls.push_back(line(0, 19, width, 19));
    for (const Control& c : s.rowExtras) row.controls.push_back(c);
    // Has an empty picture and grows with its text, so the length of the remarks decides how far
    // the row reaches down.
    if (s.remarks) row.controls.push_back(field(1, s.remarksY, "WRK1:Remarks", "", width - 2).growing());
}

// The count of records printed, with the averages where the list has them.
Band closingBand(const Shape& s, ReportLayout& l)
{
    const double width = l.body.width;
    const bool landscape = s.orientation == Orientation::Landscape;
    Band closing{BandKind::ClosingFooter, 5, {}};
    // A list's own closingX wins over the default for its orientation.
    const double labelX = s.closingX > 0 ? s.closingX : landscape ? 224 : 136;
    switch (s.closing) {
    case Closing::Standard:
        // The count follows 24 mm after its label, at 160 in portrait, and is never wider than
        // what is left up to the body's right edge.
        closing.controls = {text(labelX, 0, "Records Printed .:", 24),
                            countTotal(labelX + 24, 0, "n13", std::min(25.0, width - labelX - 24)),
                            line(0, 4, width, 4)};
        break;
    case Closing::Averages:
        closing.height = 10;
        // Declared just for this kind of closing. PrintAttentionList() fills the two variables for
        // PD1Condensed, the member whose shape asks for it, so the two places have to agree.
        l.variables.push_back("LOC:AVGSERVICES");
        l.variables.push_back("LOC:AVGINTLAMBPER");
        // The averages stand under their columns: the first ends at 33 + 10 = 43 mm, as the AI
        // column does, the second at 68, a millimetre short of the ILP column's edge. Moving those
        // columns in kPD1Condensed means moving these too.
        closing.controls = {text(1, 0, "Averages .:", 20), field(33, 0, "LOC:AVGSERVICES", "n4.1B", 10),
                            field(56, 0, "LOC:AVGINTLAMBPER", "n6.1B", 12), text(1, 5, "Records Printed .:", 23),
                            countTotal(24, 5, "n13", 22), line(0, 9, width, 9)};
        break;
    case Closing::BandsPrinted:
        closing.height = 6;
        // Begins with a rule because the list that uses it has no separator band under its rows.
        closing.controls = {line(0, 0, width, 0), text(136, 1, "Records Printed .:", 24),
                            countTotal(160, 1, "n13", 25), line(0, 5, width, 5)};
        break;
    }
    return closing;
}

Band pageFooter(const Shape& s, double width)
{
    // Starts from the standard footer; the other two kinds replace its controls but keep the rest
    // of the band.
    Band footer = workTablePageFooter(s.orientation);
    if (s.footer == Footer::Ruled)
        footer.controls = {line(0, 0, width, 0), dateStamp(1, 1), text(248, 1, "Page:", 10),
                           pageNumber(259, 1, "N3", 8)};
    if (s.footer == Footer::Short)
        footer.controls = {dateStamp(1, 1), text(251, 1, "Page:", 8), pageNumber(263, 1, "N3", 7)};
    return footer;
}

// Puts the bands together in printing order. The shape is complete at this point, so nothing below
// asks for the member except its name and its heading.
ReportLayout build(AttentionMember member, Shape s)
{
    ReportLayout l = ReportLayout::a4(std::string(procedureName(member)), s.orientation);
    const double width = l.body.width;
    // Body and footer are moved together, so that the shorter body ends before the footer begins.
    if (s.footer == Footer::Short) {
        l.body.height = 155;
        l.footer.y = 185;
    }
    // Both headings are declared for every list, even UAR, which prints only the first, because
    // PrintAttentionList() sets both without asking which list it is.
    l.variables = {"LOC:HEAD00", "LOC:HEAD01"};
    Band header{BandKind::PageHeader, 20, {}};
    Band row{BandKind::Detail, s.rowHeight, {}};
    headingAndRow(member, s, width, header, row);
    l.bands = {header, row};
    // The rule is a band of its own instead of a line in the row, since the row's remarks may grow
    // and a fixed line would then run through them.
    if (s.separator) {
        const double w = s.separatorWidth > 0 ? s.separatorWidth : width;
        l.bands.push_back(Band{BandKind::Detail, 2, {line(0, 1, w, 1)}});
    }
    // Is handed the whole layout because the averages add their variables to it.
    l.bands.push_back(closingBand(s, l));
    l.bands.push_back(pageFooter(s, width));
    return l;
}

// The "Current" heading over the latest weighing and scoring, between its
// two short lines.
std::vector<Control> currentHeading(double x, double firstFrom, double firstTo, double secondFrom, double secondTo)
{
    // The word stands at 12 mm and the lines at 14, just above the lower captions at 15. The
    // caller has to leave a gap between the lines wide enough for the word.
    return {text(x, 12, "Current"), line(firstFrom, 14, firstTo, 14), line(secondFrom, 14, secondTo, 14)};
}

// "Days to" heads both the drying off and the lambing column, so it stands only with the first.
// The last column has no heading of its own: the description follows its code under "Previous
// Dystokia".
constexpr Col kDTL[] = {
    {"Exp", "Lamb Date", "WRK1:EXPLAMBDATE", "d05B", 1},
    {"Days to", "Dry", "WRK1:DAYSTOWEAN", "n-_5B", 14, 16},
    {nullptr, "Lamb", "WRK1:DAYSTOLAMB", "n-_5", 23},
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 32},
    {"Prod", "Group", "WRK1:PRODGROUP", "s8", 57},
    {"Srv", "Cde", "WRK1:SYSCODE02", "s3", 72},
    {"No", "Srv", "WRK1:NOSERVICES", "n2B", 78},
    {"Pot", "Prog", "WRK1:MULTPROG", "n1b", 87},
    {"Embryo", "Biological Dam", "WRK1:BDAMIDEN", "s14", 94},
    {"Service", "Bull Identity", "WRK1:BULLIDEN", "s14", 121},
    {nullptr, "Previous Dystokia", "WRK1:SYSCODE01", "s3", 148},
    {nullptr, nullptr, "WRK1:SCDESC01", "s68", 157},
};
// The work table's general fields change their meaning with the list. STRDUEDATE is the "Stm Up"
// date here, the start of the observation period in k21D and the due date of an activity in kFER.
constexpr Col kDTS[] = {
    {"Stm Up", "Date", "WRK1:STRDUEDATE", "d05B", 1},
    {"Days to", "Lamb", "WRK1:DAYSTOLAMB", "n-4", 15},
    {"Ex Lamb", "Date", "WRK1:EXPLAMBDATE", "d05B", 24, 25},
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 38},
    {"Prod", "Group", "WRK1:PRODGROUP", "s8", 63},
    {"Feed", "Group", "WRK1:FEEDGROUP", "s8", 79},
    {nullptr, "WiA", "WRK1:SYSCODE03", "s3", 94},
    {"Serv", "Cde", "WRK1:SYSCODE02", "s3", 102},
    {"Pot", "Prg", "WRK1:MULTPROG", "n1b", 109},
    {"Embryo", "Biological Dam", "WRK1:BDAMIDEN", "s14", 115},
    {"Service", "Sire Identity", "WRK1:BULLIDEN", "s14", 141},
    {nullptr, "ILP", "WRK1:INTLAMBPER", "n5B", 166},
    {nullptr, "Dys", "WRK1:SYSCODE01", "s3", 176},
};
// The last column takes the room of its own picture, "s5": 5 * 1.6 + 1 = 9 mm, of which the text
// gets 8.5.
constexpr Col kDTW[] = {
    {"Proj Wean", "Date", "WRK1:PRJWEANDATE", "d05B", 2},
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 15},
    {nullptr, "Breed Grp", "WRK1:BRD_GROUP", "s14", 39},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 64},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 80},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 88},
    {nullptr, "DiL", "WRK1:DAYSINLAMB", "n_4B", 97},
    {"Days to", "Wean", "WRK1:DAYSTOWEAN", "n-_5B", 107},
    {nullptr, "Lamb", "WRK1:DAYSTOLAMB", "n-_5B", 118},
    {"Prv", "Dys", "WRK1:SYSCODE01", "s3", 131},
    {"Frt", "Sts", "WRK1:FERTSTATUS", "s1", 141},
    // The heading over both quarters is placed by shapeOf(), clear of the page's edge.
    {nullptr, "RQ", "WRK1:RWFIELD01", "s5", 153},
    {nullptr, "LQ", "WRK1:RWFIELD03", "s5", 167},
};
// "PD Results Notes" has no field; it heads a space left free on each row and keeps the recheck
// mark at 235 to 5.5 mm. The AI and ILP columns are the two averaged in the closing band.
constexpr Col kPD1Condensed[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {"Est", "DiL", "WRK1:DAYSINLAMB", "n_4B", 28},
    {nullptr, "AI's", "WRK1:NOSERVICES", "n2", 37},
    {"Expected", "Lamb Date", "WRK1:EXPLAMBDATE", "d05B", 44},
    {nullptr, "ILP", "WRK1:INTLAMBPER", "n_4B", 60},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 70},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 81},
    {"Theave", "Age", "WRK1:AGEATLAMB", "n3B", 98},
    {"L", "S", "WRK1:LACTSTATUS", "s1", 106, 108},
    {"Last", "Lamb Date", "WRK1:LAMBDATE", "d05B", 113},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 129},
    {"Mating", "Date", "WRK1:MATDATE", "d05B", 136},
    {nullptr, "Time", "WRK1:MATTIME", "t01B", 152},
    {"Heat", "Spotter", "WRK1:HEATSPOTTER", "s6", 164},
    {"AI/Serv", "Oper", "WRK1:INSEMINATOR", "s6", 177},
    {nullptr, "Serv. Sire", "WRK1:BULLIDEN", "s14", 191},
    {"Imp", "Code", "WRK1:SYSCODE02", "s3", 218},
    {"Dyst", "Code", "WRK1:SYSCODE01", "s3", 226},
    {"R", "C", "WRK1:RECHECK", "s1", 235},
    {"PD Results", "Notes", nullptr, nullptr, 241},
};
// Between 38 and 102 mm the row stays free for the results; shapeOf() draws a line there from 38
// to 98.
constexpr Col kPD1Shortened[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {"Est", "DiL", "WRK1:DAYSINLAMB", "n_4", 24},
    {"No.", "AI's", "WRK1:NOSERVICES", "n2", 32},
    {nullptr, "PD Results/Notes", nullptr, nullptr, 38},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 102},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 117},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 125},
    {"Mating", "Date", "WRK1:MATDATE", "d05B", 135},
    {nullptr, "Serv. Sire", "WRK1:BULLIDEN", "s14", 149},
    {"Imp", "Code", "WRK1:SYSCODE02", "s3", 174},
    {"R", "C", "WRK1:RECHECK", "s1", 182},
};
// MATDATE1 and MATDATE2 are the dates of the weighing and of the condition score here, not of
// matings. "Recommended Sire(s)" heads both choices and so stands with the first.
constexpr Col kHOD[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 28},
    {"Theave", "Age", "WRK1:AGEATLAMB", "n3B", 45},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 54},
    {"Last", "Lamb Date", "WRK1:LAMBDATE", "d05B", 65},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 81},
    {nullptr, "Mass", "WRK1:WEIGHT", "n4.1B", 89},
    {nullptr, "ADG", "WRK1:ADG", "n-7b", 99},
    {nullptr, "Date", "WRK1:MATDATE1", "d05B", 113},
    {nullptr, "CS", "WRK1:CONDSCORE", "n3.1B", 129},
    {nullptr, "Date", "WRK1:MATDATE2", "d05B", 138},
    {nullptr, "AI's", "WRK1:NOSERVICES", "n2B", 153},
    {"Days", "FrLS", "WRK1:DAYSOPEN", "n5B", 162},
    {nullptr, "Dyst", "WRK1:SYSCODE01", "s3", 174},
    {nullptr, "Own Sire", "WRK1:SIREIDEN", "s14", 183},
    {"Recommended Sire(s)", "1st Choice", "WRK1:SIREIDEN1", "s14", 210},
    {nullptr, "2nd Choice", "WRK1:SIREIDEN2", "s14", 237},
};
// The same fields as in kHOD, but with the production group moved from second place to just before
// the own sire. The columns it used to push along therefore stand 16 or 17 mm further left, and
// their "Current" heading moves with them in shapeOfPdOrCurrentList().
constexpr Col kD4B[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {"Heif", "Age", "WRK1:AGEATLAMB", "n3B", 28},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 37},
    {"Last", "Lamb Date", "WRK1:LAMBDATE", "d05B", 48},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 64},
    {nullptr, "Mass", "WRK1:WEIGHT", "n4.1B", 72},
    {nullptr, "ADG", "WRK1:ADG", "n-7b", 82},
    {nullptr, "Date", "WRK1:MATDATE1", "d05B", 96},
    {nullptr, "CS", "WRK1:CONDSCORE", "n3.1B", 112},
    {nullptr, "Date", "WRK1:MATDATE2", "d05B", 121},
    {nullptr, "AI's", "WRK1:NOSERVICES", "n2B", 137},
    {"Days", "FrLS", "WRK1:DAYSOPEN", "n5B", 146},
    {nullptr, "Dyst", "WRK1:SYSCODE01", "s3", 157},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 166},
    {nullptr, "Own Sire", "WRK1:SIREIDEN", "s14", 183},
    {"Recommended Sire(s)", "1st Choice", "WRK1:SIREIDEN1", "s14", 210},
    {nullptr, "2nd Choice", "WRK1:SIREIDEN2", "s14", 237},
};
// "Days from Last" covers two columns: DAYSINLAMB is printed as the days since the last service
// and DAYSOPEN as those since the last heat, whatever the field names suggest.
constexpr Col kNIL[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 28},
    {"Theave", "Age", "WRK1:AGEATLAMB", "n3B", 45},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 54},
    {"Last", "Lamb Date", "WRK1:LAMBDATE", "d05B", 65},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 81},
    {nullptr, "Mass", "WRK1:WEIGHT", "n4.1B", 89},
    {nullptr, "ADG", "WRK1:ADG", "n-7b", 99},
    {nullptr, "Date", "WRK1:MATDATE1", "d05B", 113},
    {nullptr, "CS", "WRK1:CONDSCORE", "n3.1B", 129},
    {nullptr, "Date", "WRK1:MATDATE2", "d05B", 138},
    {nullptr, "AI's", "WRK1:NOSERVICES", "n2B", 153},
    {nullptr, "Dyst", "WRK1:SYSCODE01", "s3", 161},
    {nullptr, "Own Sire", "WRK1:SIREIDEN", "s14", 170},
    {"Last Service or Heat", "Date", "WRK1:MATDATE", "d05B", 197},
    {nullptr, "Service Sire", "WRK1:BULLIDEN", "s14", 213},
    {"Days from Last", "Serv", "WRK1:DAYSINLAMB", "n5B", 240},
    {nullptr, "Heat", "WRK1:DAYSOPEN", "n5B", 252},
};
// "Observation Period" stands once over its start and end dates. The heading of LN is moved 1 mm
// to the right, while its figures stay at 63.
constexpr Col k21D[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 26},
    {nullptr, "Age", "WRK1:AGEATLAMB", "n3B", 42},
    {nullptr, "Lamb Date", "WRK1:LAMBDATE", "d05B", 49},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 63, 64},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 70},
    {"Prev", "Dyst", "WRK1:SYSCODE01", "s3", 79},
    {"No.", "AI's", "WRK1:NOSERVICES", "n3", 86},
    {"Last", "Heat", "WRK1:OESDATE", "d05B", 93},
    {"Observation Period", "Start", "WRK1:STRDUEDATE", "d05B", 107},
    {nullptr, "End", "WRK1:ENDDUEDATE", "d05B", 121},
    {nullptr, "Serv. Sire", "WRK1:BULLIDEN", "s14", 135},
    {nullptr, "Recom. Sire", "WRK1:SIREIDEN1", "s14", 160},
};
// "Notes" has no field of its own; the remarks print under the row over the full width. The age is
// given five figures here, where the similar lists give it three.
constexpr Col kFER[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 26},
    {nullptr, "Birth Date", "WRK1:BRTDATE", "d05B", 42},
    {nullptr, "Age", "WRK1:AGEATLAMB", "n5B", 56, 57},
    {nullptr, "Lamb Date", "WRK1:LAMBDATE", "d05B", 66},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 81},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 87},
    {nullptr, "Dyst", "WRK1:SYSCODE01", "s3", 96},
    {"Fert", "Sts", "WRK1:FERTSTATUS", "s1", 104},
    {"Activity", "Due Date", "WRK1:STRDUEDATE", "d05B", 109, 110},
    {nullptr, "Time", "WRK1:STRDUETIME", "t01B", 123},
    {nullptr, "Notes", nullptr, nullptr, 136},
};
// The activity's due date stands last before the notes, and the projected dry date and the days to
// it are read from the weaning fields PRJWEANDATE and DAYSTOWEAN.
constexpr Col kEDC[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 26},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 43},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n5B", 48},
    {"Project", "Dry Date", "WRK1:PRJWEANDATE", "d05B", 58},
    {"Days", "to Dry", "WRK1:DAYSTOWEAN", "n-6B", 71},
    {"Last", "Mass", "WRK1:WEIGHT", "n5.1B", 83},
    {nullptr, "CS", "WRK1:CONDSCORE", "n3.1B", 94},
    {"Activity", "Due Date", "WRK1:STRDUEDATE", "d05B", 105},
    {nullptr, "Notes", nullptr, nullptr, 118, 119},
};
// The same fields as kEDC at slightly different places. The second line of the row is no column;
// shapeOf() adds it.
constexpr Col kEDCCmb[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 28},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 44},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n5B", 50},
    {"Project", "Dry Date", "WRK1:PRJWEANDATE", "d05B", 59},
    {"Days", "to Dry", "WRK1:DAYSTOWEAN", "n-6B", 73},
    {"Last", "Mass", "WRK1:WEIGHT", "n5.1B", 83},
    {nullptr, "CS", "WRK1:CONDSCORE", "n3.1B", 93},
    {"Activity", "Due Date", "WRK1:STRDUEDATE", "d05B", 99},
    {nullptr, "Notes", nullptr, nullptr, 115},
};
// The dispensary item would need 68 * 1.6 + 1 = 109.8 mm from 129 on, more than a portrait page
// has, so its room ends at the body's right edge.
constexpr Col kFUM[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 26},
    {nullptr, "Birth Date", "WRK1:BRTDATE", "d05B", 41},
    {nullptr, "Age", "WRK1:AGEATLAMB", "n3B", 55, 55.5},
    {nullptr, "Lamb Date", "WRK1:LAMBDATE", "d05B", 62},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 76, 77},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 84},
    {nullptr, "Dyst", "WRK1:SYSCODE01", "s3", 93},
    {"Fert", "Sts", "WRK1:FERTSTATUS", "s1", 100},
    {"Treatment", "Due Date", "WRK1:STRDUEDATE", "d05B", 105, 106},
    {nullptr, "Time", "WRK1:STRDUETIME", "t01B", 119},
    {nullptr, "Dispensary Item", "WRK1:SCDESC03", "s68", 129},
};
// The age heading is moved by 1.5 mm and that of LN by 1, which keeps them clear of the longer
// date headings to their left.
constexpr Col kMED[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 26},
    {nullptr, "Birth Date", "WRK1:BRTDATE", "d05B", 40},
    {"Heif", "Age", "WRK1:AGEATLAMB", "n3B", 53, 54.5},
    {"Last", "Lamb Date", "WRK1:LAMBDATE", "d05B", 61},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 75, 76},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 83},
    {nullptr, "Dyst", "WRK1:SYSCODE01", "s3", 93},
    {"Fert", "Sts", "WRK1:FERTSTATUS", "s1", 102},
    {nullptr, "Notes", nullptr, nullptr, 110},
};
// PRJWEANDATE carries the mastitis date in this list, though elsewhere it is the projected weaning
// or dry date.
constexpr Col kMAS[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 26},
    {"Last", "Lamb Date", "WRK1:LAMBDATE", "d05B", 41},
    {"Mastitis", "Date", "WRK1:PRJWEANDATE", "d05B", 55, 56},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 69},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 74},
    {"Fert", "Sts", "WRK1:FERTSTATUS", "s1", 83},
    {nullptr, "Right Udd", "WRK1:RWFIELD01", "s8", 92},
    {nullptr, "Left Udd", "WRK1:RWFIELD03", "s8", 117},
};
// Dates without times, in the "d06B" picture; kMKW below shows its period with times and uses
// "d05B".
constexpr Col kMTW[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 2},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 27},
    {"Withdrawal Period", "Start Date", "WRK1:STRDUEDATE", "d06B", 42},
    {nullptr, "End Date", "WRK1:ENDDUEDATE", "d06B", 61},
    {"Fert", "Sts", "WRK1:FERTSTATUS", "s1", 78},
    {nullptr, "Notes", nullptr, nullptr, 87},
};
constexpr Col kMKW[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 27},
    {"Withdrawal Period", "Start Date", "WRK1:STRDUEDATE", "d05B", 43},
    {nullptr, "Time", "WRK1:STRDUETIME", "t01B", 58},
    {nullptr, "End Date", "WRK1:ENDDUEDATE", "d05B", 70},
    {nullptr, "Time", "WRK1:ENDDUETIME", "t01B", 86},
    {"Fert", "Sts", "WRK1:FERTSTATUS", "s1", 96},
    {nullptr, "Notes", nullptr, nullptr, 103},
};
// A pregnancy column pair, status and days in lamb, stands before the fertility status; the
// heading of DL is moved 1.5 mm to the right of its figures.
constexpr Col kPGV[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "Brd", "WRK1:ICARBRDCODE", "s3", 28},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 37},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2", 51},
    {nullptr, "Lamb Date", "WRK1:LAMBDATE", "d05B", 58},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 71, 72.5},
    {"Preg", "Sts", "WRK1:PREGSTATUS", "s1", 84},
    {nullptr, "DiL", "WRK1:DAYSINLAMB", "n_4B", 89},
    {"Fert", "Sts", "WRK1:FERTSTATUS", "s1", 98},
    {nullptr, "Serv. Sire", "WRK1:BULLIDEN", "s14", 104},
    {"Imp", "Code", "WRK1:SYSCODE02", "s3", 129},
    {nullptr, "AI's", "WRK1:NOSERVICES", "n2", 137},
};
// The same fields as kPGV, but PRODGROUP is headed "F Grp" here, so for this list the field has to
// hold the group that heading promises.
constexpr Col kFGV[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "Brd", "WRK1:ICARBRDCODE", "s3", 27},
    {nullptr, "F Grp", "WRK1:PRODGROUP", "s8", 36},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 52},
    {nullptr, "Lamb Date", "WRK1:LAMBDATE", "d05B", 59},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 74},
    {"Preg", "Sts", "WRK1:PREGSTATUS", "s1", 83},
    {nullptr, "DiL", "WRK1:DAYSINLAMB", "n_4B", 89},
    {"Fert", "Sts", "WRK1:FERTSTATUS", "s1", 97},
    {nullptr, "Serv. Sire", "WRK1:BULLIDEN", "s14", 103},
    {"Imp", "Code", "WRK1:SYSCODE02", "s3", 129},
    {nullptr, "AI's", "WRK1:NOSERVICES", "n2", 138},
};
// Reads the projected dry date from PRJWEANDATE, and ends with the mass and the condition score,
// each to one place.
constexpr Col kCOM[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 26},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2", 40},
    {nullptr, "Lamb Date", "WRK1:LAMBDATE", "d05B", 46},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 62},
    {"Proj", "Dry Date", "WRK1:PRJWEANDATE", "d05B", 71},
    {"Preg", "Sts", "WRK1:PREGSTATUS", "s1", 87},
    {nullptr, "DiL", "WRK1:DAYSINLAMB", "n_4B", 92},
    {"Fert", "Sts", "WRK1:FERTSTATUS", "s1", 101},
    {nullptr, "Mass", "WRK1:WEIGHT", "n5.1", 106},
    {nullptr, "C.S.", "WRK1:CONDSCORE", "n3.1", 119},
};
constexpr Col kSEM[] = {
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 1},
    {nullptr, "Straw Identity", "WRK1:STRAWIDEN", "s20", 26},
    {nullptr, "Straw Colour", "WRK1:STRAWCOLOUR", "s20", 60},
    {"Current", "Stock", "WRK1:SEMSTOCK", "n-10.2", 96},
    {"Total", "Usage", "WRK1:SEMUSED", "n-13.2", 114},
};
// The production group is the one column narrowed to fit: "s8" asks for 13.8 mm, but between 78
// and the birth date at 91 a text has 12.5. The 0 before `true` keeps its heading over the value.
constexpr Col kUAR[] = {
    {"Start Period", "Date", "WRK1:STRDUEDATE", "d05B", 1},
    {nullptr, "Time", "WRK1:STRDUETIME", "t01B", 16},
    {"End Period", "Date", "WRK1:ENDDUEDATE", "d05B", 27},
    {nullptr, "Time", "WRK1:ENDDUETIME", "t01B", 42},
    {nullptr, "Identity No.", "WRK1:IDENNUMB", "s14", 52},
    {nullptr, "P Grp", "WRK1:PRODGROUP", "s8", 78, 0, true},
    {nullptr, "Birth Date", "WRK1:BRTDATE", "d05B", 91},
    {nullptr, "Age", "WRK1:AGEATLAMB", "n3B", 106},
    {nullptr, "Lamb Date", "WRK1:LAMBDATE", "d05B", 114},
    {nullptr, "LN", "WRK1:LACTNUMB", "n2B", 129},
    {nullptr, "DL", "WRK1:DAYSLACTAT", "n_4B", 136},
    {nullptr, "Dyst", "WRK1:SYSCODE01", "s3", 146},
    {"Fert", "Sts", "WRK1:FERTSTATUS", "s1", 153},
};

// The pregnancy-diagnosis lists and the landscape lists with a current
// heading; false for every other member.
bool shapeOfPdOrCurrentList(AttentionMember member, Shape& s)
{
    using M = AttentionMember;
    // Writes to the shape only for its own members. For any other member it returns false with the
    // shape untouched, and shapeOf() carries on from the defaults.
    switch (member) {
    case M::PD1Condensed:
        s.orientation = Orientation::Landscape;
        s.cols = kPD1Condensed;
        s.titlePicture = "s128";
        s.remarksY = 5;
        // PrintAttentionList() feeds the averages by testing for this member, so giving another
        // list this closing needs a change there as well.
        s.closing = Closing::Averages;
        s.footer = Footer::Ruled;
        break;
    case M::PD1Shortened:
        s.cols = kPD1Shortened;
        // One millimetre more than usual, so that the writing line at 4 mm lies inside the row.
        // With remarks and separator off, that line is all that parts one animal from the next.
        s.rowHeight = 5;
        s.remarks = false;
        s.separator = false;
        s.closing = Closing::BandsPrinted;
        s.rowExtras = {line(38, 4, 98, 4)};
        break;
    case M::HOD:
        s.orientation = Orientation::Landscape;
        s.cols = kHOD;
        // The lines run from 89 to 115 and from 132 to 158 mm, over the columns from Mass to AI's,
        // with the word at 119 between them.
        s.headerExtras = currentHeading(119, 89, 115, 132, 158);
        break;
    case M::D4B:
        s.orientation = Orientation::Landscape;
        s.cols = kD4B;
        s.footer = Footer::Short;
        s.closingX = 225;
        // The same heading 17 mm or more further left than in HOD, following the columns of kD4B.
        s.headerExtras = currentHeading(97, 72, 94, 110, 132);
        break;
    case M::NIL:
        s.orientation = Orientation::Landscape;
        s.cols = kNIL;
        s.headerExtras = currentHeading(114, 89, 113, 125, 149);
        break;
    default: return false;
    }
    return true;
}

Shape shapeOf(AttentionMember member)
{
    using M = AttentionMember;
    // The members with more changes are dealt with first in the helper; the switch below sees only
    // the rest.
    Shape s;
    if (shapeOfPdOrCurrentList(member, s)) return s;
    switch (member) {
    case M::D21: s.cols = k21D; break;
    case M::DTL: s.cols = kDTL; break;
    case M::DTS: s.cols = kDTS; break;
    case M::DTW:
        s.cols = kDTW;
        // One heading over both halves of the udder. It starts at 149 mm, left of the first of
        // them at 153, because it is much longer than the two columns are wide.
        s.headerExtras = {text(149, 12, "Mastitis Statistics (Incidents)")};
        break;
    case M::FER:
        s.cols = kFER;
        s.titlePicture = "s128";
        break;
    case M::EDC:
        s.cols = kEDC;
        s.titlePicture = "s128";
        break;
    case M::EDCCmb:
        s.cols = kEDCCmb;
        s.titlePicture = "s128";
        s.remarksY = 9;
        s.rowHeight = 9;   // two lines, the remarks under them
        // RWFIELD01 holds a text of up to 80 characters in this list, while DTW and MAS print a
        // short udder entry from it. It takes the line at 4 mm, and the remarks begin at 9.
        s.rowExtras = {field(1, 4, "WRK1:RWFIELD01", "s80", 183)};
        break;
    case M::FUM: s.cols = kFUM; break;
    case M::MED: s.cols = kMED; break;
    case M::MAS: s.cols = kMAS; break;
    case M::MTW: s.cols = kMTW; break;
    case M::MKW: s.cols = kMKW; break;
    case M::PGV: s.cols = kPGV; break;
    case M::FGV: s.cols = kFGV; break;
    case M::COM: s.cols = kCOM; break;
    case M::SEM: s.cols = kSEM; break;
    case M::UAR:
        s.cols = kUAR;
        // The first two caption lines belong to the columns, the third to the descriptions and
        // notes added below.
        s.threeHeadingRows = true;
        s.rowHeight = 9;   // two lines, the remarks under them
        s.remarksY = 9;
        // The two descriptions share the line under the row, each its 68
        // characters whole (a long one a little smaller); the notes below
        // take the whole width.
        s.headerExtras = {text(1, 15, "Attention Description"), text(96, 15, "Dispensary Item"),
                          text(164, 15, "Notes")};
        // From 1 to 94 and from 96 to 185 mm, so the two do not touch. Both reach from 4 to 9 mm,
        // where the row ends and the remarks begin.
        s.rowExtras = {field(1, 4, "WRK1:SCDESC02", "s68", 93).sized(93, 5).narrowedToFit(),
                       field(96, 4, "WRK1:SCDESC03", "s68", 89).sized(89, 5).narrowedToFit()};
        break;
    // A member without a case here or in the helper would get a list with no columns at all, so a
    // new member needs one.
    default: break;
    }
    return s;
}

// Holds as long as UAR is the last of the members and their values run from 0 without a gap; a
// member added after it would fall outside the array.
constexpr std::size_t kMemberCount = static_cast<std::size_t>(AttentionMember::UAR) + 1;

// A field that does not hold an integer counts as 0 in the averages.
std::int64_t integerOf(const FieldValue& v)
{
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    return 0;
}

}  // namespace

const ReportLayout& attentionListLayout(AttentionMember member)
{
    // The first request for any list builds the layouts of all of them, and they stay until the
    // program ends, so the returned reference may be held by a report.
    static const std::array<ReportLayout, kMemberCount> layouts = [] {
        std::array<ReportLayout, kMemberCount> all;
        // The position in the array is the member's own value, which is what the lookup at the end
        // relies on.
        for (std::size_t i = 0; i < kMemberCount; ++i) {
            const auto m = static_cast<AttentionMember>(i);
            all[i] = withWholeColumns(build(m, shapeOf(m)));
        }
        return all;
    }();
    return layouts[static_cast<std::size_t>(member)];
}

Response PrintAttentionList(DataContext& ctx, ReportHost& host, AttentionMember member, const AttentionCall& call,
                            Date today)
{
    // No filter and no lookups: the list prints what the work table holds, sorted by STRSORTK, so
    // the rows must have been put there beforehand.
    ViewDefinition view;
    view.table = &dict::WRKTAB01::decl();
    view.orders = {dict::WRK1::STRSORTK};
    ViewProcessReport report(attentionListLayout(member), std::move(view), haltingReads());
    report.setToday(today);
    const AttentionHeading heading = attentionHeading(member, call);
    // The headings are set before run(), because the page header that shows them prints ahead of
    // the first row.
    report.variables().set("LOC:HEAD00", heading.title);
    report.variables().set("LOC:HEAD01", heading.line);
    if (member == AttentionMember::PD1Condensed) {
        // The closing footer's averages are over the rows printed so far,
        // so after the last row over them all.
        struct Sums {
            std::int64_t rows = 0, services = 0, period = 0;
        };
        // Shared ownership keeps the sums alive for as long as the callback exists, and a copy of
        // the callback goes on adding to the same sums.
        auto sums = std::make_shared<Sums>();
        // Without any rows the callback never runs, so the averages need a value from the start.
        report.variables().set("LOC:AVGSERVICES", 0.0);
        report.variables().set("LOC:AVGINTLAMBPER", 0.0);
        report.onRow([sums](const TableView& row, ReportVariables& v) {
            // Counted before the divisions, so the divisor is at least 1.
            ++sums->rows;
            sums->services += integerOf(row.field(dict::WRK1::NOSERVICES));
            sums->period += integerOf(row.field(dict::WRK1::INTLAMBPER));
            // After rows with 2 and 3 services this stands at 2.5. Each row counts, also one whose
            // value is 0: lambing periods of 380 and 0 average 190.
            v.set("LOC:AVGSERVICES", static_cast<double>(sums->services) / static_cast<double>(sums->rows));
            v.set("LOC:AVGINTLAMBPER", static_cast<double>(sums->period) / static_cast<double>(sums->rows));
        });
    }
    return report.run(ctx, host);
}

namespace {
// Packs the arguments for PrintAttentionList(). `number` comes before `kind` and both are of the
// same type, so a swap would compile and only show in the heading.
Response print(DataContext& ctx, ReportHost& host, AttentionMember member, std::uint8_t number, std::uint8_t kind,
               Date first, Date second, Date today, std::string activity = {})
{
    return PrintAttentionList(ctx, host, member, AttentionCall{number, kind, first, second, std::move(activity)},
                              today);
}
}  // namespace

using M = AttentionMember;

// `pd` travels as the call's number. Note that these functions do not agree on the order of their
// parameters: the kind comes after the dates in some and before them in others.
Response PrintAttentions1PDCondensed(DataContext& ctx, ReportHost& host, std::uint8_t pd, Date first, Date second,
                                     std::uint8_t kind, Date today)
{
    return print(ctx, host, M::PD1Condensed, pd, kind, first, second, today);
}
Response PrintAttentions1PDShortened(DataContext& ctx, ReportHost& host, std::uint8_t pd, Date first, Date second,
                                     std::uint8_t kind, Date today)
{
    return print(ctx, host, M::PD1Shortened, pd, kind, first, second, today);
}
// The category becomes the call's number, so attentionHeading() can tell the lists of this member
// apart.
Response PrintAttentionsHOD(DataContext& ctx, ReportHost& host, std::uint8_t category, Date first, Date second,
                            std::uint8_t kind, Date today)
{
    return print(ctx, host, M::HOD, category, kind, first, second, today);
}
// The first number is accepted but not used; the heading is always made with 0.
Response PrintAttentionsNIL(DataContext& ctx, ReportHost& host, std::uint8_t, Date first, Date second,
                            std::uint8_t kind, Date today)
{
    return print(ctx, host, M::NIL, 0, kind, first, second, today);
}
// Here the cycle is what goes into the call as its number.
Response PrintAttentions21D(DataContext& ctx, ReportHost& host, std::uint8_t cycle, Date first, Date second,
                            std::uint8_t kind, Date today)
{
    return print(ctx, host, M::D21, cycle, kind, first, second, today);
}
// Like NIL, takes a number for the sake of its callers' arguments and passes 0.
Response PrintAttentionsD4B(DataContext& ctx, ReportHost& host, std::uint8_t, Date first, Date second,
                            std::uint8_t kind, Date today)
{
    return print(ctx, host, M::D4B, 0, kind, first, second, today);
}
Response PrintAttentionsDTL(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t kind,
                            Date today)
{
    return print(ctx, host, M::DTL, 0, kind, first, second, today);
}
Response PrintAttentionsDTS(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t kind,
                            Date today)
{
    return print(ctx, host, M::DTS, 0, kind, first, second, today);
}
// The kind comes first here, unlike in DTL and DTS, which take it after the dates.
Response PrintAttentionsDTW(DataContext& ctx, ReportHost& host, std::uint8_t kind, Date first, Date second,
                            Date today)
{
    return print(ctx, host, M::DTW, 0, kind, first, second, today);
}
// The activity is copied once on the way and then moved into the call, so the caller's string is
// left as it was. EDC and EDCCmb handle theirs in the same way.
Response PrintAttentionsFER(DataContext& ctx, ReportHost& host, std::uint8_t kind, Date first, Date second,
                            const std::string& activity, Date today)
{
    return print(ctx, host, M::FER, 0, kind, first, second, today, activity);
}
Response PrintAttentionsEDC(DataContext& ctx, ReportHost& host, std::uint8_t kind, Date first, Date second,
                            const std::string& activity, Date today)
{
    return print(ctx, host, M::EDC, 0, kind, first, second, today, activity);
}
Response PrintAttentionsEDCCmb(DataContext& ctx, ReportHost& host, std::uint8_t kind, Date first, Date second,
                               const std::string& activity, Date today)
{
    return print(ctx, host, M::EDCCmb, 0, kind, first, second, today, activity);
}
// Has no kind to choose, so the heading is made with kind 0.
Response PrintAttentionsFUM(DataContext& ctx, ReportHost& host, Date first, Date second, Date today)
{
    return print(ctx, host, M::FUM, 0, 0, first, second, today);
}
// The unnamed argument has no effect: both number and kind go on as 0.
Response PrintAttentionsMED(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t, Date today)
{
    return print(ctx, host, M::MED, 0, 0, first, second, today);
}
// The leading number is dropped, but the kind after the dates is passed on.
Response PrintAttentionsMAS(DataContext& ctx, ReportHost& host, std::uint8_t, Date first, Date second,
                            std::uint8_t kind, Date today)
{
    return print(ctx, host, M::MAS, 0, kind, first, second, today);
}
Response PrintAttentionsMTW(DataContext& ctx, ReportHost& host, Date first, Date second, Date today)
{
    return print(ctx, host, M::MTW, 0, 0, first, second, today);
}
Response PrintAttentionsMKW(DataContext& ctx, ReportHost& host, Date first, Date second, Date today)
{
    return print(ctx, host, M::MKW, 0, 0, first, second, today);
}
// The kind is passed on here, while the otherwise similar FGV takes none and uses 0.
Response PrintAttentionsPGV(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t kind,
                            Date today)
{
    return print(ctx, host, M::PGV, 0, kind, first, second, today);
}
Response PrintAttentionsFGV(DataContext& ctx, ReportHost& host, Date first, Date second, Date today)
{
    return print(ctx, host, M::FGV, 0, 0, first, second, today);
}
// Takes one more number than it uses, as SEM does below; whatever is given, the heading is made
// from the dates alone.
Response PrintAttentionsCOM(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t, Date today)
{
    return print(ctx, host, M::COM, 0, 0, first, second, today);
}
Response PrintAttentionsSEM(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t, Date today)
{
    return print(ctx, host, M::SEM, 0, 0, first, second, today);
}
// Takes no period: each row carries its own start and end. The empty dates go only into the call
// for the heading, whose second line this list does not print.
Response PrintAttentionsUAR(DataContext& ctx, ReportHost& host, Date today)
{
    return print(ctx, host, M::UAR, 0, 0, Date(), Date(), today);
}

}  // namespace vlk::reports
