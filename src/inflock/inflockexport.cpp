/*
 * Checks that the chosen layout belongs to the animal lists, turns it into report columns and
 * hands those to the report engine to print or export. printList and exportList take the same path
 * of category check, columns and engine, and stop at the first stage that yields nothing. They
 * differ in the report member chosen, the step number passed on for a failed read, and how a stop
 * is returned: Response::Cancelled or nullopt.
 */
#include "inflock/inflockexport.h"

#include <optional>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/folderutils.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/SDATA02A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "udr/listreport.h"

namespace vlk::inflock {

using namespace vlk::dict;

bool layoutServesList(DataContext& ctx, UserPort& port, const ListSetup& list, const ReportLayout& layout,
                      bool exporting, std::uint16_t step)
{
    const common::SystemCodeRead animalLists = common::FindSystemCode(ctx, "UDRC", "000", "001");
    if (!animalLists.found())
        common::haltOnFailedRead(ctx, animalLists, list.procedure, step,
                                 "Unable to Read User Define Report System Code Record");
    // The numbers are compared, since the layout holds its category as a number; the code and
    // description serve only for the notice below.
    if (layout.category == animalLists.number) return true;
    port.notify("Only Category \"" + std::string(clip(animalLists.code)) + " - " +
                    std::string(trimmed(animalLists.description)) + "\"\r" +
                    std::string(exporting ? list.exportCategoryText : list.printCategoryText),
                "Warning", Icon::Information);
    return false;
}

std::filesystem::path exportFolder(DataContext& ctx, const std::filesystem::path& dataFolder)
{
    auto paths = ctx.access<SDATA02A>();
    paths->setPhysicalOrder();
    // The first record in physical order supplies the folder. With no record to read, the data
    // folder is used, the same as for a blank path.
    if (paths->next() != 0) return dataFolder;
    const std::string_view folder = trimmed(paths.rec().GENDIREXP);
    return folder.empty() ? dataFolder : std::filesystem::path(std::string(folder));
}

std::filesystem::path exportFile(const std::filesystem::path& folder, std::string_view identity)
{
    return common::exportFileNamed(folder, identity);
}

namespace {

const udr::ListReport& printMember(ListKind kind)
{
    // Any kind but Female takes the all-animal report, so a Male list passed in would print
    // through it too.
    return kind == ListKind::Female ? udr::InFlockFemalesPrint : udr::InFlockAnimalsPrint;
}

const udr::ListReport& exportMember(ListKind kind)
{
    return kind == ListKind::Female ? udr::InFlockFemalesExport : udr::InFlockAnimalsExport;
}

}  // namespace

Response printList(DataContext& ctx, reports::ReportHost& host, UserPort& port, ListKind kind,
                   const ReportLayout& layout)
{
    const ListSetup& list = listSetup(kind);
    if (!layoutServesList(ctx, port, list, layout, false, 1)) return Response::Cancelled;
    std::vector<udr::ReportColumn> columns = udr::layoutColumns(ctx, layout.number);
    // A layout without columns stops the print with no message from here, unlike a wrong category,
    // which has been told by then.
    if (columns.empty()) return Response::Cancelled;
    return udr::printAnimalList(ctx, host, printMember(kind), layout.number, std::move(columns));
}

std::optional<std::int64_t> exportList(DataContext& ctx, reports::ReportHost& host, UserPort& port, ListKind kind,
                                       const ReportLayout& layout, const std::filesystem::path& dataFolder)
{
    const ListSetup& list = listSetup(kind);
    if (!layoutServesList(ctx, port, list, layout, true, 3)) return std::nullopt;
    std::vector<udr::ReportColumn> columns = udr::layoutColumns(ctx, layout.number);
    if (columns.empty()) return std::nullopt;
    const auto exported = udr::exportListToFolder(ctx, host, exportMember(kind), std::move(columns), layout.identity,
                                                  dataFolder, list.procedure, common::InFlockExportIcons);
    // nullopt means the export stopped; a finished export of no rows would come back as 0.
    if (!exported) return std::nullopt;
    return static_cast<std::int64_t>(*exported);
}

}  // namespace vlk::inflock
