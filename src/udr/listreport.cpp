/*
 * Ties each list of animals to the work table it is walked from and to the wording of its print or
 * export, then runs the build over it. Both routes build through the same report member with an
 * empty selection. The print also reads the layout's header, for the sort direction and titles,
 * and hands the built rows to the printer; the export sends them to a file. The folder export
 * settles the target file before it builds. An empty column list, Cancelled or nullopt is how a
 * step tells its caller that it stopped.
 */
#include "udr/listreport.h"

#include "common/errorhandler.h"
#include "common/folderutils.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB03.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/generated/WRKTAB14.h"
#include "runtime/datacontext.h"
#include "runtime/scratchfile.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/textencoding.h"
#include "runtime/userport.h"
#include "udr/exportreport.h"
#include "udr/printreport.h"
#include "udr/selection.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// Each entry gives the work table, the key that sets the order of the walk, the field holding the
// animal's number, and the field a warning names the animal by. ReportBuild::runList reads the
// lists through these alone, so it needs no case for a particular list.
const AnimalList kNominated{&WRKTAB02_decl, WRK2::IDENNUMBK, WRK2::ANIMNUMB, WRK2::IDENNUMB};
const AnimalList kInFlockFemales{&WRKTAB03_decl, WRK3::IDENNUMBK, WRK3::ANIMNUMB, WRK3::IDENNUMB};
const AnimalList kInFlockAnimals{&WRKTAB14_decl, WRKE::IDENNUMBK, WRKE::ANIMNUMB, WRKE::IDENNUMB};
// INTNUMB is both the walk's key and the animal's number here, so these rows come in INTNUMB
// order, not by identity key.
const AnimalList kFamilyOrProgeny{&WRKTAB09_decl, WRK9::INTNUMBK, WRK9::INTNUMB, WRK9::IDENNUMB};

void showListWarning(DataContext& ctx, const std::string& text)
{
    ctx.errors().port().message(text, "Warning", Icon::Exclamation, Button::Ok);
}

}  // namespace

// The header's extern declarations give these const objects external linkage. A new one needs its
// declaration there too, since a namespace-scope const is otherwise local to its source file.
const ListReport NominatedAnimalsPrint{"BldPrtNominatedAnimals", "Build and Print Nominated Animal Report",
                                       "Nominated Animal Report", kNominated};
const ListReport NominatedAnimalsExport{"ExpPrtNominatedAnimals", "Export Nominated Animal Information", {},
                                        kNominated};
const ListReport InFlockFemalesPrint{"BldPrtInFlockFemaleAnimals", "Build and Print Active Female Animal Report",
                                     "Active Female Animal Report", kInFlockFemales};
const ListReport InFlockFemalesExport{"BldExpInFlockFemaleAnimals", "Export Active Female Animal Information", {},
                                      kInFlockFemales};
const ListReport InFlockAnimalsPrint{"BldPrtInFlockAnimals", "Build and Print Active Female Animal Report",
                                     "Active Female Animal Report", kInFlockAnimals};
const ListReport InFlockAnimalsExport{"BldExpInFlockAnimals", "Export Active Female Animal Information", {},
                                      kInFlockAnimals};
// printAnimalList takes heading1 in place of this text and does not join the two, so a caller that
// names the family passes the whole line.
const ListReport EweFamilyPrint{"BldPrtEweFamilyInformation", "Build and Print Ewe Family Report",
                                "Related Information for the Ewe Family: ", kFamilyOrProgeny};
const ListReport EweFamilyExport{"BldExpEweFamilyInformation", "Export Ewe Family Information", {},
                                 kFamilyOrProgeny};
// There is no heading to fall back on, so the caller supplies the whole line; 255 replaces the
// default width of 80.
const ListReport ProgenyPrint{"BldPrtProgenyInformation", "Build and Print Progeny Report", {}, kFamilyOrProgeny,
                              255};
const ListReport ProgenyExport{"BldExpProgenyInformation", "Export Progeny Information", {}, kFamilyOrProgeny};

Response printAnimalList(DataContext& ctx, reports::ReportHost& host, const ListReport& member, std::uint32_t layout,
                         std::vector<ReportColumn> columns, std::string heading1, Date today)
{
    // Set before the first check, so the early returns leave the shared response as Cancelled too.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    if (layout == 0) return Response::Cancelled;
    auto header = ctx.access<GUSER07A>();
    header->clear();
    header.rec().REPNUMB = layout;
    if (const int rc = header->fetch(GUSRH::REPNUMBK); rc != 0) {
        showListWarning(ctx, "Unable to Read Report Layout Header record:\r" + std::string(clip(common::readErrorText(ctx, rc))));
        return Response::Cancelled;
    }
    const GUSRH::Record read = header.rec();
    Selection selection(ctx, {}, today);
    ReportBuild build(ctx, *buildMember(1), std::move(columns), selection, today);
    // The spool has to be set before the build starts, because runList creates it only when a
    // folder is known. The same "D" test goes to the printer below, and the two must agree on the
    // direction.
    build.spoolTo(scratchFolder(ctx.db()), clip(read.REPSORTSEQ) == "D");
    BuiltRows built = buildWithProgress(host, build, member.procedure, BuildAndPrintTitle, member.message, &member.list);
    // The fallback comes before the cut, so the member's own heading is held to the width as well:
    // at 80, a line of 90 characters loses its last 10.
    if (heading1.empty()) heading1 = member.heading;
    PrintedRows printed{member.procedure, std::string(utf8Prefix(heading1, member.headingWidth)),
                        std::string(clip(read.REPDESC)), std::string(clip(read.REPIDEN)),
                        clip(read.REPSORTSEQ) == "D", &build.columns()};
    printed.headingWidth = member.headingWidth;
    return printBuiltRows(ctx, host, printed, built, today);
}

std::optional<std::uint64_t> exportAnimalList(DataContext& ctx, reports::ReportHost& host, const ListReport& member,
                                              std::vector<ReportColumn> columns, const std::filesystem::path& file,
                                              Date today)
{
    // The layout's header is not read and no spool is set, so the layout's sort direction plays no
    // part here.
    Selection selection(ctx, {}, today);
    ReportBuild build(ctx, *buildMember(1), std::move(columns), selection, today);
    const ExportMember exporter{1, member.procedure, "Export User Defined Report", member.message, "Exported"};
    return exportBuild(ctx, host, build, exporter, &member.list, file);
}

std::vector<ReportColumn> layoutColumns(DataContext& ctx, std::uint32_t layout)
{
    auto header = ctx.access<GUSER07A>();
    header->clear();
    header.rec().REPNUMB = layout;
    if (const int rc = header->fetch(GUSRH::REPNUMBK); rc != 0) {
        showListWarning(ctx, "Unable to Read Report Layout Header record:\r" + std::string(clip(common::readErrorText(ctx, rc))));
        return {};
    }
    return LoadUserDefReportColumns(ctx, header.rec());
}

std::optional<std::uint64_t> exportListToFolder(DataContext& ctx, reports::ReportHost& host, const ListReport& member,
                                                std::vector<ReportColumn> columns, std::string_view identity,
                                                const std::filesystem::path& dataFolder, std::string_view procedure,
                                                const common::ExportIcons& icons)
{
    UserPort& port = ctx.errors().port();
    const std::filesystem::path folder = common::GeneralExportFolder(ctx, dataFolder, procedure);
    const auto file = common::settleExportFile(port, folder, identity, icons);
    if (!file) return std::nullopt;
    const auto written = exportAnimalList(ctx, host, member, std::move(columns), *file);
    // This tests the optional and not the number: an export of 0 lines goes on to the message, and
    // only nullopt stops here.
    if (!written) return std::nullopt;
    port.message(std::to_string(*written) + " Records was Exported to the File:\r" + file->string(), "Information",
                 icons.exported, Button::Ok);
    return written;
}

}  // namespace vlk::udr
