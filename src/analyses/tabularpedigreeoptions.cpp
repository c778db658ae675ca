/*
 * Keeps the option rules of the tabular pedigree list, fills its work table and picks the report
 * that prints it. The compile walks the animals in identity order, drops those that fail the
 * filters, and writes one row each with breeding state and ancestors. The options passed to the
 * compile and to the print have to agree, because the generations and sort settings decide which
 * ancestor columns, sort key and group break a row carries.
 */
#include "analyses/tabularpedigreeoptions.h"

#include "common/animal/ewestatus.h"
#include "common/codes/codes.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/registers/tabularpedigree.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using namespace vlk::dict;

// The position of each flag is its meaning to the lists, so the order of the array must not
// change: the sire flag is fifth and days lactating sixth, between the filter block's own ticks
// and its four group ticks.
std::array<std::uint8_t, 10> TabularPedigreeOptions::flags() const
{
    const common::FilterBlock& b = block;
    const bool on[] = {b.flock, b.breed, b.lactation, b.gender, sire, daysLactating, b.groups.breedingGroups,
                       b.groups.productionGroups, b.groups.feedingGroups, b.groups.whereIsAnimal};
    std::array<std::uint8_t, 10> flags{};
    for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = on[i] ? 1 : 0;
    return flags;
}

// Acts only when the gender row is ticked and a code has been chosen. The numbers are zeroed along
// with the ticks, so no old limit is left behind the switched-off rows.
void followGender(TabularPedigreeOptions& o)
{
    if (!o.block.gender || o.block.genderCode.number == 0 || !common::neverLactates(o.block.genderCode.code)) return;
    o.block.lactation = false;
    o.block.minLactation = o.block.maxLactation = 0;
    o.daysLactating = false;
    o.days = 0;
}

// The counterpart of followGender: here the newer tick wins and the gender gives way. The day
// count restarts at 0 whether the row is ticked or unticked.
void tickDaysLactating(TabularPedigreeOptions& o, bool on)
{
    o.daysLactating = on;
    o.days = 0;
    if (on && o.block.gender && o.block.genderCode.number != 0 && common::neverLactates(o.block.genderCode.code)) {
        o.block.gender = false;
        o.block.genderCode = {};
    }
}

// Going back to three generations leaves the sort at 'A'; an earlier choice of 'S' or 'D' is not
// restored.
void chooseGenerations(TabularPedigreeOptions& o, bool eleven)
{
    o.elevenGenerations = eleven;
    if (eleven) o.sort = 'A';
}

bool CheckAnimalSire(DataContext& ctx, std::uint32_t animal, std::uint32_t sire)
{
    auto pedigree = ctx.access<ADATA01B>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = animal;
    if (pedigree->fetch(ADPED::ANIMNUMBK) != 0) return true;
    return pedigree.rec().SIRENUMB == sire;
}

std::optional<std::string> sireRefusal(DataContext& ctx, std::uint16_t gender)
{
    const common::SystemCodeRead read = common::FindSystemCodeNumber(ctx, gender);
    // Code "002" is the one gender accepted as male, compared after clipping the padding of the
    // stored code.
    if (read.found() && clip(read.code) == "002") return std::nullopt;
    return std::string(NotAMaleText);
}

std::optional<std::string> unchosenSireRefusal(bool ticked, std::uint32_t sireNumber, std::string_view entryName,
                                               std::string_view shown)
{
    return unchosenEntryRefusal(ticked, sireNumber != 0, entryName, shown);
}

namespace {

bool passesPedigree(DataContext& ctx, const TabularPedigreeOptions& o, const ADAMD::Record& a, std::uint16_t female,
                    Date today)
{
    const std::uint16_t females[] = {female};
    // The limit is inclusive: with 30 days, an animal that lambed 30 days ago passes and one at 31
    // fails. This test needs only the record in hand, so it comes before those that take the data
    // context.
    if (o.daysLactating && (a.LACTSTATUS == 0 || today - a.LASTCALFDATE > o.days)) return false;
    if (!common::passesFilterBlock(ctx, o.block, a, females)) return false;
    return !o.sire || CheckAnimalSire(ctx, a.ANIMNUMB, o.sireNumber);
}

// Fills up to ten pairs of sire and dam, each one generation further back through the dam.
void femaleLine(DataContext& ctx, const ADAMD::Record& a, WRK2::Record& w)
{
    ParentIdentities parents = ReadParentIdentities(ctx, a.ANIMNUMB);
    w.SIREIDEN1 = parents.sireIdentity;
    w.BDAMIDEN1 = parents.damIdentity;
    std::string* sires[] = {&w.SIREIDEN2, &w.SIREIDEN3, &w.SIREIDEN4, &w.SIREIDEN5, &w.SIREIDEN6,
                            &w.SIREIDEN7, &w.SIREIDEN8, &w.SIREIDEN9, &w.SIREIDEN10};
    std::string* dams[] = {&w.BDAMIDEN2, &w.BDAMIDEN3, &w.BDAMIDEN4, &w.BDAMIDEN5, &w.BDAMIDEN6,
                           &w.BDAMIDEN7, &w.BDAMIDEN8, &w.BDAMIDEN9, &w.BDAMIDEN10};
    // Each pass replaces parents with those of the last dam, so k = 0 reads the dam's own parents
    // into SIREIDEN2 and BDAMIDEN2. The walk ends at the first unknown dam, and the later columns
    // stay as the cleared row left them.
    for (std::size_t k = 0; k < 9 && parents.dam != 0; ++k) {
        parents = ReadParentIdentities(ctx, parents.dam);
        *sires[k] = parents.sireIdentity;
        *dams[k] = parents.damIdentity;
    }
}

void threeGenerations(DataContext& ctx, const TabularPedigreeOptions& o, const ADAMD::Record& a, WRK2::Record& w)
{
    const ParentIdentities parents = ReadParentIdentities(ctx, a.ANIMNUMB);
    w.SIREIDENNUMB = parents.sireIdentity;
    w.BDAMIDENNUMB = parents.damIdentity;
    if (parents.dam != 0) {
        const ParentIdentities granddam = ReadParentIdentities(ctx, parents.dam);
        w.MATSIREIDENNUMB = granddam.sireIdentity;
        // The dam of the granddam gives only her sire here; her own dam is not kept.
        if (granddam.dam != 0) w.MDSIREIDENNUMB = ReadParentIdentities(ctx, granddam.dam).sireIdentity;
    }
    const std::string animal(clip(a.IDENNUMB));
    // Sorts 'S' and 'D' replace the sort key the caller has set and add a group break. Sort 'A'
    // changes neither, so the rows stay ordered on the animal's identity.
    if (o.sort == 'S') {
        w.STRSORT = parents.sireIdentity + "+" + parents.damIdentity + "+" + animal;
        w.GRPBREAK = parents.sireIdentity;
    } else if (o.sort == 'D') {
        w.STRSORT = parents.damIdentity + "+" + parents.sireIdentity + "+" + animal;
        w.GRPBREAK = parents.damIdentity;
    }
}

}  // namespace

std::uint32_t compileTabularPedigree(DataContext& ctx, const TabularPedigreeOptions& o, Date today,
                                     WorkerProgress& progress)
{
    common::EMPTYWORKTABLE02(ctx, kTabularPedigree);
    const std::uint16_t female = femaleGender(ctx);
    GroupCodes groups(ctx);
    CompileRows rows(ctx, kTabularPedigree, 12, "WRKTAB02", progress);
    auto animals = ctx.access<ADATA01A>();
    auto row = ctx.access<WRKTAB02>();
    animals->clear();
    animals->setOrder(ADAMD::IDENNUMBK);
    while (animals->next() == 0) {
        rows.read();
        // A copy of the record, so the many reads made for this row work from values that do not
        // depend on the cursor.
        const ADAMD::Record a = animals.rec();
        if (!passesPedigree(ctx, o, a, female, today)) continue;
        row->clear();
        WRK2::Record& w = row.rec();
        // Takes the progress value at this point, not the animal's own number.
        w.INTNUMB = static_cast<std::uint32_t>(progress.value());
        // The default key; threeGenerations may overwrite it, so it has to be set before that
        // call.
        w.STRSORT = a.IDENNUMB;
        w.IDENNUMB = a.IDENNUMB;
        w.FLKNUMB = a.HRDNUMB;
        w.EXPLAMBDATE = a.EXPCALFDATE;
        w.LACTNUMB = a.LACTNUMB;
        std::uint16_t daysInLamb = 0;
        w.RFQSTATUS =
            common::GetPregnancyStatus(ctx, a.ANIMNUMB, today, &daysInLamb, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       &w.SRVSIREIDENNUMB)
                .substr(0, 1);
        w.DAYSINLAMB = daysInLamb;
        // An animal that is not lactating shows 0 days, however long ago she last lambed.
        w.DAYSLACTAT = a.LACTSTATUS != 0 ? daysBetween(a.LASTCALFDATE, today) : 0;
        // The group's date and number are filled only when its name is found, so the three columns
        // are either all set or all blank.
        if (a.BRDGNUMB != 0 && !groups.breedingGroup(a.BRDGNUMB).empty()) {
            w.BRD_GROUP = groups.breedingGroup(a.BRDGNUMB);
            w.BGRPDATE = a.BGDATE;
            w.BGNUMB = a.BRDGNUMB;
        }
        w.PRODGROUP = groups.productionGroup(a.PRODNUMB);
        if (o.elevenGenerations)
            femaleLine(ctx, a, w);
        else
            threeGenerations(ctx, o, a, w);
        rows.add(row.manager(), 13);
    }
    rows.commit();
    return rows.added();
}

void printTabularPedigree(DataContext& ctx, reports::ReportHost& host, const TabularPedigreeOptions& o)
{
    const std::array<std::uint8_t, 10> flags = o.flags();
    // Flock number 0 is passed when the flock row is not ticked, whatever number the block still
    // holds.
    const std::uint16_t flock = o.block.flock ? o.block.flockNumber : 0;
    if (o.elevenGenerations)
        reports::PrintTabular11GPedigreeList(ctx, host, flock, flags);
    else if (o.sort == 'A')
        reports::PrintTabularPedigreeList(ctx, host, flock, flags);
    else
        reports::PrintTabularSirePedigreeList(ctx, host, flock, o.sort, flags);
}

}  // namespace vlk::analyses
