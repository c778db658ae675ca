/*
 * Walks the pedigree rows that name an animal as sire or genetic dam, turns each into a display
 * row of work table 9, and prints or exports that table through a chosen report layout. The
 * helpers that word a lamb's gender and flock state also count it in the totals, so the fill calls
 * each of them once per listed row. fillProgenyList has to run first on the same data context:
 * printing and exporting take their rows from what it left there, and test its returned totals to
 * see whether the list is empty.
 */
#include "lambing/progenybrowse.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/folderutils.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "lambing/lambingbrowse.h"
#include "lambing/lambingcodes.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"
#include "udr/listreport.h"

namespace vlk::lambing {

using namespace vlk::dict;

namespace {

// Counts the lamb before its gender is looked at, so one without a gender is still in the progeny
// total, and females plus males can be less than progeny. Spayed counts as female and ox as male.
std::string genderText(DataContext& ctx, std::uint16_t number, ProgenyTotals& list)
{
    ++list.progeny;
    if (number == 0) return "Unknown";
    const common::SystemCodeRead code = common::FindSystemCodeNumber(ctx, number);
    // Only number 0 is an ordinary "Unknown"; a number that has no code record is handled as a
    // failed read.
    if (!code.found())
        common::haltOnFailedRead(ctx, code, ProgenyBrowseProcedure, 14, "Unable to read Animal's Gender Code");
    const std::string c(clip(code.code));
    if (c == "001" || c == "003") ++list.females;
    if (c == "002" || c == "004") ++list.males;
    if (c == "001") return "Female";
    if (c == "002") return "Male";
    if (c == "003") return "Spayed";
    if (c == "004") return "Ox";
    return "Unknown";
}

// Unlike the gender there is no shortcut for number 0, which is looked up like the rest. Only the
// three codes worded "Alive" add to that total.
std::string inFlockText(DataContext& ctx, std::uint16_t number, ProgenyTotals& list)
{
    const common::SystemCodeRead code = common::FindSystemCodeNumber(ctx, number);
    if (!code.found())
        common::haltOnFailedRead(ctx, code, ProgenyBrowseProcedure, 15, "Unable to read Animal's Active Status Code");
    const std::string c(clip(code.code));
    if (codeIn(c, {"000", "001", "020"})) {
        ++list.alive;
        return "Alive";
    }
    if (c == "002") return "Test Stn";
    if (c == "011") return "Died";
    if (c == "012" || c == "015") return "Sold";
    if (c == "013") return "Culled";
    if (c == "014") return "Stolen";
    return "Not Appl";
}

// Falls back on the name extension when the calving table has no row for the animal: "ET" anywhere
// in it, in either case, gives "Embryo", otherwise the text stays empty. A row that is there but
// has no service code gives "Unknown" instead.
std::string serviceMethod(DataContext& ctx, std::uint32_t animal, std::string_view nameExtension)
{
    if (animal == 0) return {};
    auto l = ctx.access<ADCALF99>();
    l->clear();
    l.rec().PROGNUMB = animal;
    if (l->fetch(ADREPZ::PROGNUMBK) != 0)
        return upperAscii(nameExtension).find("ET") != std::string::npos ? "Embryo" : "";
    const CodeText code = codeTextOf(ctx, l.rec().IMPREGNATION);
    if (code.code.empty()) return "Unknown";
    if (codeIn(code.code, {"001", "002"})) return "Natural";
    if (codeIn(code.code, {"003", "006"})) return "AI";
    if (code.code == "004") return "Embryo";
    if (code.code == "005") return "Multiple";
    if (code.code == "008") return "Lapa";
    return "Unknown";
}

// The chosen layout's columns, or none (told) when it is of another category
// or has none.
std::vector<udr::ReportColumn> columnsOf(DataContext& ctx, UserPort& port, const ReportChoice& layout, bool exporting)
{
    const common::SystemCodeRead category = common::FindSystemCode(ctx, "UDRC", "000", "001");
    if (!category.found())
        common::haltOnFailedRead(ctx, category, ProgenyBrowseProcedure, 1,
                                 "Unable to Read User Define Report System Code Record");
    // The layout holds its category as a code number, so the fixed code is resolved to its number
    // before the two are compared. The message names the category that is wanted, not the layout's
    // own.
    if (layout.category != category.number) {
        tellWarning(port, "Only Category \"" + std::string(clip(category.code)) + " - " +
                              std::string(clip(category.description)) +
                              "\"\rUser Defined Reports can be used to " + (exporting ? "export" : "print") +
                              " the Progeny Records");
        return {};
    }
    return udr::layoutColumns(ctx, layout.number);
}

}  // namespace

// The same two codes that genderText counts as females.
bool listsAsDam(DataContext& ctx, const ADAMD::Record& animal)
{
    return codeIn(codeOf(ctx, animal.GENDER), {"001", "003"});
}

std::string progenySortKey(Date birth, std::string_view identity)
{
    // Ten figures hold every day a date may count, so that the key's text
    // orders the days as numbers.
    char day[16];
    // A later birth gives a smaller figure and so stands first: day 80000 becomes 3999920000 and
    // day 80001 becomes 3999919999. The zero padding keeps the figures equally wide, and lambs of
    // one day then stand by identity.
    std::snprintf(day, sizeof day, "%010lld", 4'000'000'000LL - static_cast<long long>(birth.count()));
    return std::string(day) + std::string(trimmed(identity));
}

namespace {

// The rows of a block written in a work-only scope of their own, so that the
// window reading the list meanwhile waits for one block at most.
void writeBlock(DataContext& ctx, std::vector<WRK9::Record>& block)
{
    // Without this the closing call of a fill would open a scope for nothing when the list is
    // empty or its length is a multiple of the block size.
    if (block.empty()) return;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, ProgenyBrowseProcedure, 1, WRKTAB09_decl.label);
    auto w = ctx.access<WRKTAB09>();
    for (const WRK9::Record& row : block) {
        w.rec() = row;
        if (const int rc = w->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, ProgenyBrowseProcedure, 1, 1, rc, WRKTAB09_decl.label,
                                       common::readErrorText(ctx, rc), "Unable to Add Work Table record");
    }
    common::commitOrHalt(scope, ctx, ProgenyBrowseProcedure, 1, WRKTAB09_decl.label);
    // Emptying the block makes references into it invalid, so the caller must not use its row
    // after this call. The vector keeps its capacity for the next block.
    block.clear();
}

// Used both for the reserve and for the flush, so the block never grows past its first allocation.
constexpr std::size_t kBlockRows = 256;

}  // namespace

// Holds at most one block of rows in memory, whatever the number of progeny.
ProgenyTotals fillProgenyList(DataContext& ctx, std::uint32_t animal, bool asDam, WorkerProgress* progress)
{
    common::EMPTYWORKTABLE09(ctx, ProgenyBrowseProcedure);
    ProgenyTotals totals;
    auto p = ctx.access<ZADATA01BZ>();
    p->clear();
    // The parent's number has to stand in the record before the range is set on the matching key.
    if (asDam) p.rec().GDAMNUMB = animal;
    else p.rec().SIRENUMB = animal;
    p->setRange(asDam ? ADPEDZ::GDAMNUMBK : ADPEDZ::SIRENUMBK, 1);
    auto a = ctx.access<ZADATA01AZ>();
    std::vector<WRK9::Record> block;
    block.reserve(kBlockRows);
    try {
        while (p->next() == 0) {
            // Steps before the rows are filtered, so skipped pedigree rows count as progress too
            // and a cancel is noticed during a long run of them.
            if (progress) progress->step();
            const ADPED::Record pedigree = p.rec();
            if (pedigree.ANIMNUMB == 0) continue;
            a->clear();
            a.rec().ANIMNUMB = pedigree.ANIMNUMB;
            // A pedigree row whose animal has no master record is passed over before the texts are
            // made, which keeps the totals equal to the rows listed.
            if (a->fetch(ADAMDZ::ANIMNUMBK) != 0) continue;
            const ADAMD::Record lamb = a.rec();
            WRK9::Record& row = block.emplace_back();
            row.BRTDATE = lamb.BRTDATE;
            row.IDENNUMB = clip(lamb.IDENNUMB);
            row.STRSORT = progenySortKey(lamb.BRTDATE, clip(lamb.IDENNUMB));
            // The list is walked by one parent, so the column shows the other one: the sire for a
            // dam's list, the genetic dam for a sire's.
            row.BDAMIDEN = identityOf(ctx, asDam ? pedigree.SIRENUMB : pedigree.GDAMNUMB);
            row.BRDCODE = clip(lamb.BRDCODE);
            row.SCDESCRIP = genderText(ctx, lamb.GENDER, totals);
            row.CANDESC = inFlockText(ctx, lamb.INHRDSTATUS, totals);
            row.GROUPDESC = serviceMethod(ctx, pedigree.ANIMNUMB, clip(lamb.NAMEEXT));
            row.PROGNAME = clip(lamb.NAME);
            row.INTNUMB = lamb.ANIMNUMB;
            if (block.size() == kBlockRows) writeBlock(ctx, block);
        }
        // Writes the remainder, for instance the last 44 of 300 rows.
        writeBlock(ctx, block);
    } catch (...) {
        // Stopped or halted part way: none of the list stands.
        common::EMPTYWORKTABLE09(ctx, ProgenyBrowseProcedure);
        // Blocks already committed in their own scopes are not undone by the exception, hence the
        // emptying before it goes on to the caller.
        throw;
    }
    return totals;
}

std::string progenyCaption(DataContext& ctx, const ADAMD::Record& animal)
{
    return animalCaption(ctx, "Browse Progeny Information for: ", animal);
}

std::string progenyHeading(DataContext& ctx, const ADAMD::Record& animal)
{
    return animalCaption(ctx, "Progeny Information for: ", animal);
}

Response printProgeny(DataContext& ctx, reports::ReportHost& host, UserPort& port, const ProgenyTotals& list,
                      const std::optional<ReportChoice>& layout, std::string_view heading)
{
    // An empty list or no chosen layout ends here without a message; the texts for an empty list
    // are left to the caller.
    if (list.progeny == 0 || !layout) return Response::Cancelled;
    auto columns = columnsOf(ctx, port, *layout, false);
    if (columns.empty()) return Response::Cancelled;
    return udr::printAnimalList(ctx, host, udr::ProgenyPrint, layout->number, std::move(columns), std::string(heading));
}

std::filesystem::path progenyExportFile(const std::filesystem::path& folder, std::string_view identity)
{
    return common::exportFileNamed(folder, identity);
}

std::uint64_t exportProgeny(DataContext& ctx, reports::ReportHost& host, UserPort& port, const ProgenyTotals& list,
                            const std::optional<ReportChoice>& layout, const std::filesystem::path& dataFolder)
{
    if (list.progeny == 0 || !layout) return 0;
    auto columns = columnsOf(ctx, port, *layout, true);
    if (columns.empty()) return 0;
    // A result without a value is reported as 0 records, the same as for an empty list or an
    // unusable layout.
    const auto written = udr::exportListToFolder(ctx, host, udr::ProgenyExport, std::move(columns), layout->identity,
                                                 dataFolder, ProgenyBrowseProcedure);
    return written.value_or(0);
}

}  // namespace vlk::lambing
