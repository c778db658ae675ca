#include "reports/reference/codelists.h"

#include <array>
#include <utility>

#include "common/errorhandler.h"
#include "reports/common/haltingreads.h"
#include "common/codes/codes.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07F.h"
#include "dictionary/generated/GDATA08C.h"
#include "dictionary/generated/GUSER01A.h"
#include "reportengine/listlayout.h"
#include "reportengine/viewreport.h"
#include "reports/common/wholecolumns.h"
#include "runtime/fixedstring.h"

namespace vlk::reports {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 26> kUserCategoryTitles{{
    {"ATT", "User Attention Codes"},
    {"BLK", "Animal Black Mark/Comment Codes"},
    {"CIR", "Mortality Reasons - Circulatory System"},
    {"CLS", "Corpus Luteam Status Codes"},
    {"CR1", "Classification Rating Codes - 1st Character"},
    {"CR2", "Classification Rating Codes - 2nd Character"},
    {"CR3", "Classification Rating Codes - 3rd Character"},
    {"CR4", "Classification Rating Codes - 4th Character"},
    {"CR5", "Classification Rating Codes - 5th Character"},
    {"CR6", "Classification Rating Codes - 6th Character"},
    {"DIG", "Mortality Reasons - Digestive System"},
    {"EAE", "Mortality Reasons - Eye and Ear"},
    {"END", "Mortality Reasons - Endocrine System"},
    {"FOL", "Follicle Status Codes"},
    {"GEN", "Mortality Reasons - Generalized Conditions"},
    {"IMM", "Mortality Reasons - Immune System"},
    {"ITG", "Mortality Reasons - Integumentary System"},
    {"MET", "Mortality Reasons - Metabolic Disorders"},
    {"MUS", "Mortality Reasons - Musculoskeletal System"},
    {"NER", "Mortality Reasons - Nervous System"},
    {"OVA", "Ovary Status Codes"},
    {"REP", "Mortality Reasons - Reproductive System"},
    {"RES", "Mortality Reasons - Respiratory System"},
    {"URN", "Mortality Reasons - Urinary System"},
    {"UTS", "Uterus Status Codes"},
    {"WIA", "Where-is-Animal Codes"},
}};

const std::string kCatDescription = "LOC:CATDESCRIPTION";

ReportLayout makeSystemCodesLayout()
{
    ReportLayout l = listLayout("PrintSystemCodes", {});
    l.variables = {kCatDescription};
    l.groups = {{"GDSCD:CATEGORY", true}, {"GDSCD:BRDCODE", false}};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        listTitle("System Code Definition", 1, 185),
        field(3, 9, "GDSCD:CATEGORY", "s4", 10),
        text(14, 9, "-", 3),
        field(17, 9, kCatDescription, "s68", 109),
        text(14, 15, "Int No"), text(27, 15, "Breed"), text(40, 15, "Code"), text(53, 15, "Description"),
        text(174, 15, "Specie"),
        line(0, 19, 185, 19),
    };
    Band row(BandKind::Detail, 4);
    row.controls = {
        field(11, 0, "GDSCD:SCNUMBER", "n6", 10),
        field(28, 0, "GDSCD:BRDCODE", "s3", 10),
        field(41, 0, "GDSCD:SYSCODE", "s3", 10),
        field(53, 0, "GDSCD:SCDESCRIP", "s68", 113),
        field(174, 0, "GDBRD:SPECIECODE", "s3", 11),
    };
    Band breedEnd(BandKind::GroupFooter, 2, {line(0, 1, 185, 1)}, 1);
    l.bands = {header, row, breedEnd, listPageFooter(Orientation::Portrait)};
    return l;
}

ReportLayout makeBreedCodesLayout()
{
    ReportLayout l = listLayout("PrintBreedCodes", {Orientation::Portrait, 15});
    Band header(BandKind::PageHeader, 15);
    header.controls = {
        listTitle("Breed Code Definitions", 1, 185),
        text(5, 10, "SA Code"), text(26, 10, "ICAR"), text(39, 10, "Specie"), text(58, 10, "Breed Name"),
        line(0, 14, 185, 14),
    };
    Band row(BandKind::Detail, 4);
    row.controls = {
        field(9, 0, "GDBRD:BRDCODE", "s3", 12),
        field(26, 0, "GDBRD:ICARBRDCODE", "s3", 12),
        field(41, 0, "GDBRD:SPECIECODE", "s3", 12),
        field(58, 0, "GDBRD:BREEDNAME", "s50", 92),
    };
    l.bands = {header, row, listPageFooter(Orientation::Portrait)};
    return l;
}

ReportLayout makeUserCodesLayout()
{
    ReportLayout l = listLayout("PrintUserCodes", {});
    l.variables = {kCatDescription};
    l.groups = {{"GUUCD:CATEGORY", true}};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        listTitle("User Codes", 1, 185),
        field(17, 9, "GUUCD:CATEGORY", "s3", 10),
        field(28, 9, kCatDescription, "s68", 109),
        text(17, 15, "Code"), text(28, 15, "Description"),
        line(0, 19, 185, 19),
    };
    Band row(BandKind::Detail, 4);
    row.controls = {
        field(17, 0, "GUUCD:USERCODE", "s3", 6),
        field(28, 0, "GUUCD:UCDESCRIP", "s68", 113),
    };
    l.bands = {header, row, listPageFooter(Orientation::Portrait)};
    return l;
}

ReportLayout makeUserTableCodesLayout()
{
    ReportLayout l = listLayout("PrintUserTableCodes", {});
    l.groups = {{"GDUSR:DDUTNUMB", true}};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        listTitle("User Table Code Definition", 1, 185),
        field(3, 7, "GDUSR:UTCODE", "n06", 12).aligned(HAlign::Left),
        text(16, 7, "-", 2),
        field(18, 7, "GDUSR:UTDESC", "s68", 109),
        // Which columns are the system's codes and which the outside party's.
        text(43, 12, "TORVAN", 14), line(1, 14, 41, 14), line(57, 14, 97, 14),
        text(133, 12, "S.A.E. AfiKim", 19), line(110, 14, 130, 14), line(152, 14, 172, 14),
        text(2, 15, "Category"), text(16, 15, "Breed"), text(27, 15, "Code"), text(36, 15, "Description"),
        text(111, 15, "Code"), text(122, 15, "Description"),
        line(0, 19, 185, 19),
    };
    Band row(BandKind::Detail, 4);
    row.controls = {
        field(4, 0, "GDUSL:PRXCATEG", "s4", 11),
        field(17, 0, "GDUSL:PRXBRDCODE", "s3", 9),
        field(27, 0, "GDUSL:PRXCODE", "s3", 9),
        field(36, 0, "GDSCDK:SCDESCRIP", "s68", 73),
        field(110, 0, "GDUSL:USERCODE", "n06B", 11).aligned(HAlign::Left),
        field(122, 0, "GDUSL:UCDESC", "s68", 63),
    };
    Band tableEnd(BandKind::GroupFooter, 2, {line(0, 1, 185, 1)}, 0);
    l.bands = {header, row, tableEnd, listPageFooter(Orientation::Portrait, "Page .:")};
    return l;
}

}  // namespace

std::string userCodeCategoryTitle(std::string_view category)
{
    const std::string_view wanted = clip(category);
    for (const auto& [code, title] : kUserCategoryTitles)
        if (code == wanted) return std::string(title);
    return "Unrecognisable Catagory";
}

const ReportLayout& systemCodesLayout()
{
    static const ReportLayout layout = withWholeColumns(makeSystemCodesLayout());
    return layout;
}

const ReportLayout& breedCodesLayout()
{
    static const ReportLayout layout = withWholeColumns(makeBreedCodesLayout());
    return layout;
}

const ReportLayout& userCodesLayout()
{
    static const ReportLayout layout = withWholeColumns(makeUserCodesLayout());
    return layout;
}

const ReportLayout& userTableCodesLayout()
{
    static const ReportLayout layout = withWholeColumns(makeUserTableCodesLayout());
    return layout;
}

Response PrintSystemCodes(DataContext& ctx, ReportHost& host, Date today)
{
    using namespace dict;
    ViewDefinition view;
    view.table = &GDATA02A::decl();
    view.orders = {GDSCD::CATEGORYBREEDSYSCODEK};
    view.lookups = {{&GDATA01A::decl(), GDBRD::BRDCODEK, {{GDSCD::BRDCODE, GDBRD::BRDCODE}}}};
    ViewProcessReport report(systemCodesLayout(), std::move(view), haltingReads());
    report.setToday(today);
    report.onRow([](const TableView& row, ReportVariables& vars) {
        vars.set(kCatDescription, common::GETSYSTEMCODECATDESCRIPTION(plainText(row.field(GDSCD::CATEGORY))));
    });
    return report.run(ctx, host);
}

Response PrintBreedCodes(DataContext& ctx, ReportHost& host, Date today)
{
    using namespace dict;
    ViewDefinition view;
    view.table = &GDATA01A::decl();
    view.orders = {GDBRD::SPECIECODEK};
    view.thenBy = {GDBRD::BRDCODE};
    ViewProcessReport report(breedCodesLayout(), std::move(view), haltingReads());
    report.setToday(today);
    return report.run(ctx, host);
}

Response PrintUserCodes(DataContext& ctx, ReportHost& host, Date today)
{
    using namespace dict;
    ViewDefinition view;
    view.table = &GUSER01A::decl();
    view.orders = {GUUCD::CATEGORYUSERCODEK};
    ViewProcessReport report(userCodesLayout(), std::move(view), haltingReads());
    report.setToday(today);
    report.onRow([](const TableView& row, ReportVariables& vars) {
        vars.set(kCatDescription, userCodeCategoryTitle(plainText(row.field(GUUCD::CATEGORY))));
    });
    return report.run(ctx, host);
}

Response PrintUserTableCodes(DataContext& ctx, ReportHost& host, std::uint32_t dictionary, Date today)
{
    using namespace dict;
    ViewDefinition view;
    view.table = &GDATA07F::decl();
    view.orders = {GDUSR::DICTNUMBUTCODEK};
    view.range = {{GDUSR::DICTNUMB, std::int64_t{dictionary}}};
    Lookup links{&GDATA08C::decl(), GDUSL::DDUTNUMBCATEGBREEDCODEK, {{GDUSR::DDUTNUMB, GDUSL::DDUTNUMB}}};
    links.everyRecord = true;
    view.lookups = {
        {&GDATA07A::decl(), GDDIC::DICTNUMBK, {{GDUSR::DICTNUMB, GDDIC::DICTNUMB}}},
        links,
        {&GDSCDE11::decl(), GDSCDK::SCNUMBERK, {{GDUSL::PRXSCNUMB, GDSCDK::SCNUMBER, 2}}},
    };
    // Only the tables of a dictionary that is there.
    view.filter = [dictionary](const TableView& row) {
        return row.field(GDDIC::DICTNUMB, 1) == FieldValue{std::int64_t{dictionary}};
    };
    ViewProcessReport report(userTableCodesLayout(), std::move(view), haltingReads());
    report.setToday(today);
    return report.run(ctx, host);
}

}  // namespace vlk::reports
