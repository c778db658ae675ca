/*
 * Builds three list reports from dictionary tables: two of traits by breed, and one of tables with
 * their fields. A print function pairs a fixed layout with a ViewDefinition that names the table,
 * the sort key and a joined lookup, and a ViewProcessReport then reads the rows and prints them.
 * Columns are tied to data by the text names in the layout, such as GDLCT:TRAITDESC, so layout and
 * view have to name the same tables. Page breaks come from the layout's groups, which need the
 * view's order to keep a group's rows together.
 */
#include "reports/reference/definitionlists.h"

#include "reports/common/haltingreads.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA04A.h"
#include "dictionary/generated/GDATA04B.h"
#include "reportengine/listlayout.h"
#include "reportengine/viewreport.h"
#include "reports/common/wholecolumns.h"

namespace vlk::reports {

namespace {

// The breed line of both trait lists: "Breed .:", the code and its name.
std::vector<Control> breedLine(double y, const std::string& breedField)
{
    // The code comes from the trait row itself, through the field name passed in; the name comes
    // from the GDBRD record that runTraits joins. The y is the offset within the receiving band: 0
    // in the classification group header, 15 in the BLUP page header.
    return {text(2, y, "Breed .:", 18), field(21, y, breedField, "s3", 8), field(30, y, "GDBRD:BREEDNAME", "s50", 90)};
}

ReportLayout makeClassificationTraitsLayout()
{
    // The 6 equals the height of the page header band below, as 25 and 26 do in the other two
    // layouts. Keep the pair equal when a header grows.
    ReportLayout l = listLayout("PrintClassificationTraits", {Orientation::Portrait, 6});
    // The group breaks when the breed code differs from the row before, so it relies on the view
    // running in breed order. Rows of breeds A, B, A would make three groups, not two.
    l.groups = {{"GDLCT:BRDCODE", true}};
    Band header(BandKind::PageHeader, 6, {listTitle("Linear Classification Trait Definitions", 0, 185)});
    // Printed once per breed: a later page of the breed carries the title alone.
    Band breed(BandKind::GroupHeader, 14, breedLine(0, "GDLCT:BRDCODE"), 0);
    // The headings take two lines, at 5 and 9, to mirror the two lines of a trait, and the rule at
    // 13 closes the 14 high band.
    breed.controls.insert(breed.controls.end(), {
        text(1, 5, "Seq. No"), text(13, 5, "Trait Iden."), text(27, 5, "Description"), text(83, 5, "Prompt Text"),
        text(130, 5, "Low"), text(142, 5, "1st Lact"), text(160, 5, "Min"), text(168, 5, "Picture"),
        text(27, 9, "Help & Tool Tips"), text(83, 9, "Column Heading"), text(130, 9, "High"),
        text(143, 9, "2+ Lact"), text(160, 9, "Max"),
        line(0, 13, 185, 13),
    });
    Band trait(BandKind::Detail, 9);
    // A trait's two lines stand at 0 and 4, with the rule at 8 inside the 9 high band. Low prints
    // above High and Min above Max, in the order of the headings.
    trait.controls = {
        field(1, 0, "GDLCT:TRAITSEQNO", "n5", 10),
        field(13, 0, "GDLCT:TRAITNUMB", "n08", 13),
        field(27, 0, "GDLCT:TRAITDESC", "s68", 55),
        field(83, 0, "GDLCT:TRAITPROMPT", "s25", 42),
        field(126, 0, "GDLCT:TRAITLOW", "s8", 15),
        field(143, 0, "GDLCT:TRAITIDEAL1", "n6", 10),
        field(156, 0, "GDLCT:TRAITMIN", "n6", 10),
        field(168, 0, "GDLCT:TRAITPICT", "s8", 17),
        field(27, 4, "GDLCT:TRAITHELP", "s68", 55),
        field(83, 4, "GDLCT:TRAITHEAD", "s20", 42),
        field(126, 4, "GDLCT:TRIATHIGH", "s8", 15),
        field(143, 4, "GDLCT:TRAITIDEAL2", "n6", 10),
        field(156, 4, "GDLCT:TRAITMAX", "n6", 10),
        line(0, 8, 185, 8),
    };
    l.bands = {header, breed, trait, listPageFooter(Orientation::Portrait)};
    return l;
}

// There is no group header band here, unlike in the classification list: the breed line and the
// headings sit in the page header, so they repeat on a breed's later pages.
ReportLayout makeBlupTraitsLayout()
{
    ReportLayout l = listLayout("PrintRSABlupTraits", {Orientation::Landscape, 25, 265});
    // Every breed begins a page, whose header names it.
    l.groups = {{"GDRBT:BRDCODE", true}};
    Band header(BandKind::PageHeader, 25, {listTitle("RSA BLUP Trait Definitions", 2, 265)});
    // Placed at 15, between the title at 2 and the headings at 20. Without the page break per
    // breed, a page could hold traits of a breed that its header does not name.
    for (Control& c : breedLine(15, "GDRBT:BRDCODE")) header.controls.push_back(c);
    header.controls.insert(header.controls.end(), {
        text(1, 20, "Seq. No"), text(13, 20, "Trait Iden."), text(27, 20, "Gen"), text(33, 20, "Description"),
        text(87, 20, "Prompt Text"), text(137, 20, "Column Heading"), text(166, 20, "Help & Tool Tips"),
        text(220, 20, "Picture"), text(236, 20, "Pos"), text(243, 20, "Neg"),
        line(0, 24, 265, 24),
    });
    Band trait(BandKind::Detail, 4);
    trait.controls = {
        field(1, 0, "GDRBT:TRAITSEQNO", "n6", 10),
        field(13, 0, "GDRBT:TRAITNUMB", "n08", 13),
        field(28, 0, "GDRBT:TRAITGENDER", "s1", 4),
        field(33, 0, "GDRBT:TRAITDESC", "s68", 53),
        field(87, 0, "GDRBT:TRAITPROMPT", "s30", 48),
        field(136, 0, "GDRBT:TRAITHEAD", "s20", 28),
        field(166, 0, "GDRBT:TRAITHELP", "s68", 53),
        field(220, 0, "GDRBT:TRAITPICTURE", "s8", 15),
        field(237, 0, "GDRBT:TRAITPOS", "s1", 5),
        field(244, 0, "GDRBT:TRAITNEG", "s1", 5),
    };
    l.bands = {header, trait, listPageFooter(Orientation::Landscape, "Page:", "N3", 265)};
    return l;
}

// The header prints fields of the view's main record, GDTAB, while the detail band prints the
// joined GDFLD records. The headings at 18 and 21 match the detail's lines at 0 and 4.
ReportLayout makeTableDefinitionsLayout()
{
    ReportLayout l = listLayout("PrintTableDefinitions", {Orientation::Landscape, 26, 275, 7});
    // Every table begins a page, whose header names it.
    l.groups = {{"GDTAB:TABNUMB", true}};
    Band header(BandKind::PageHeader, 26);
    header.controls = {
        listTitle("Data Dictionary Report Generator Fields", 1, 275),
        text(2, 7, "Table Name"), text(41, 7, "Prefix"), text(79, 7, "Description"), text(252, 7, "Table Number"),
        line(0, 11, 275, 11),
        field(2, 12, "GDTAB:TABNAME", "s20", 38),
        field(41, 12, "GDTAB:TABPREFIX", "s20", 33),
        field(79, 12, "GDTAB:TABDESC", "s128", 168),
        field(249, 12, "GDTAB:TABNUMB", "n13", 26),
        line(0, 17, 275, 17),
        text(0, 18, "Field Name"), text(29, 18, "Field Description"), text(173, 18, "Heading Line 1"),
        text(207, 18, "Heading Line 2"), text(253, 18, "Field Number"),
        text(0, 21, "Field Type"), text(22, 21, "FT"), text(27, 21, "FS"), text(32, 21, "SA"),
        text(38, 21, "Picture"), text(55, 21, "Width"), text(67, 21, "Table Prefix & Field Name"),
        text(136, 21, "Related Table Prefix & Field Name"),
        text(207, 21, "Related Table Prefix & Field Name of Export Field"),
        line(0, 25, 275, 25),
    };
    Band fieldRow(BandKind::Detail, 9);
    fieldRow.controls = {
        // Its first 16 characters, however wide.
        field(0, 0, "GDFLD:FLDNAME", "s16", 29).printedWhole(),
        field(29, 0, "GDFLD:DESCRIPTION", "s80", 127),
        field(173, 0, "GDFLD:HEADLINE1", "s20", 33),
        field(207, 0, "GDFLD:HEADLINE2", "s20", 33),
        field(249, 0, "GDFLD:FLDNUMB", "n13", 26),
        field(0, 4, "GDFLD:FIELDTYPE", "s12", 20),
        field(22, 4, "GDFLD:FLDTYPE", "s1", 4),
        field(27, 4, "GDFLD:FLDSTATUS", "s1", 4),
        field(32, 4, "GDFLD:SUMAVGFLD", "s1", 4),
        field(38, 4, "GDFLD:PICTURE", "s8", 14),
        field(52, 4, "GDFLD:PRTWIDTH", "n6", 10),
        field(64, 4, "GDFLD:PREFIXFIELD", "s45", 70),
        field(136, 4, "GDFLD:RELFIELD", "s45", 70),
        field(207, 4, "GDFLD:EXPRELFLD", "s45", 68),
        line(0, 8, 275, 8),
    };
    l.bands = {header, fieldRow, listPageFooter(Orientation::Landscape, "Page .:", "n6")};
    return l;
}

// The traits of every breed in order of breed and sequence number, each
// with its breed's name.
Response runTraits(DataContext& ctx, ReportHost& host, const ReportLayout& layout, const TableDecl& table,
                   KeyId order, FieldId breedCode, Date today)
{
    ViewDefinition view;
    // The view keeps addresses of the table declarations, here and in the lookup, so the
    // declarations must outlive the run.
    view.table = &table;
    view.orders = {order};
    // Matches the trait's breed code to the breed table through its code key. This join is what
    // supplies GDBRD:BREEDNAME to breedLine.
    view.lookups = {{&dict::GDATA01A::decl(), dict::GDBRD::BRDCODEK, {{breedCode, dict::GDBRD::BRDCODE}}}};
    // The view is moved into the report, so it must not be used after this line.
    ViewProcessReport report(layout, std::move(view), haltingReads());
    report.setToday(today);
    return report.run(ctx, host);
}

}  // namespace

const ReportLayout& classificationTraitsLayout()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The same holds for the other two layouts.
    static const ReportLayout layout = withWholeColumns(makeClassificationTraitsLayout());
    return layout;
}

const ReportLayout& blupTraitsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeBlupTraitsLayout());
    return layout;
}

const ReportLayout& tableDefinitionsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeTableDefinitionsLayout());
    return layout;
}

Response PrintClassificationTraits(DataContext& ctx, ReportHost& host, Date today)
{
    // Table, key and breed field must belong to the table whose fields the layout names, here
    // GDLCT; runTraits takes all of them as given.
    return runTraits(ctx, host, classificationTraitsLayout(), dict::GDATA04A::decl(),
                     dict::GDLCT::BRDCODETRAITSEQNOK, dict::GDLCT::BRDCODE, today);
}

Response PrintRSABlupTraits(DataContext& ctx, ReportHost& host, Date today)
{
    return runTraits(ctx, host, blupTraitsLayout(), dict::GDATA04B::decl(), dict::GDRBT::BRDCODETRAITSEQNOK,
                     dict::GDRBT::BRDCODE, today);
}

Response PrintTableDefinitions(DataContext& ctx, ReportHost& host, Date today)
{
    using namespace dict;
    ViewDefinition view;
    view.table = &GDATA00C::decl();
    // Tables run by name although the layout groups on their number. This works because a table is
    // one GDTAB record, so its joined field rows stay next to each other.
    view.orders = {GDTAB::TABNAMEK};
    // Every field of the table, in the order of the descriptions.
    Lookup fields{&GDATA00D::decl(), GDFLD::TABNUMBDESCRIPTIONK, {{GDTAB::TABNUMB, GDFLD::TABNUMB}}};
    // Turns the join from a single match into one row per matching field: a marked table with 30
    // fields gives 30 detail rows.
    fields.everyRecord = true;
    view.lookups = {fields};
    // The tables the user has marked for printing.
    view.filter = [](const TableView& row) { return row.field(GDTAB::TABSELECT) == FieldValue{std::int64_t{1}}; };
    ViewProcessReport report(tableDefinitionsLayout(), std::move(view), haltingReads());
    report.setToday(today);
    return report.run(ctx, host);
}

}  // namespace vlk::reports
