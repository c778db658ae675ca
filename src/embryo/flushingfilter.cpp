/*
 * Keeps the four optional filters of the flushing report in step with the user's entries, and
 * fills WRKTAB02 with one row for each flushing that passes them. The editor holds the entries as
 * shown beside the filter as run, and copies an entry's number into the filter after each accept
 * or choice. runRefusal belongs before a run, because compileFlushingReport uses the value of a
 * ticked filter as it stands. The compile walks the headers once and adds to each row the
 * identities, names and stock count that the header does not hold.
 */
#include "embryo/flushingfilter.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::embryo {

using namespace vlk::dict;

namespace {

// Number 0 means no animal and is not looked up; an animal not on file gives the same empty text,
// so the report shows a blank for both.
std::string identityOf(DataContext& ctx, std::uint32_t animal)
{
    if (animal == 0) return {};
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    return a->fetch(ADAMDZ::ANIMNUMBK) == 0 ? std::string(clip(a.rec().IDENNUMB)) : std::string();
}

std::string familyName(DataContext& ctx, std::uint32_t family)
{
    if (family == 0) return {};
    auto f = ctx.access<ADCFAM99>();
    f->clear();
    f.rec().CFAMNUMB = family;
    // Trimmed before the cut, so that blanks do not use up any of the ten characters.
    return f->fetch(ADFAMZ::CFAMNUMBK) == 0 ? std::string(trimmed(f.rec().FAMILY)).substr(0, 10) : std::string();
}

// Cuts or fills the text to exactly `width` characters, so "AB" at width 4 becomes "AB" and two
// blanks. In a joined sort key the next part then starts at the same place in each row; without
// this, the date after a short identity would be compared with the letters of a longer one.
std::string padded(std::string_view text, std::size_t width)
{
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// Builds the text by which the rows are ordered, its first part weighing most. Order 3 with dam
// "D7" gives "D7" and twelve blanks, then the date, then the category, so one dam's flushings
// stand together. An order outside 1 to 4 gives an empty key, which is the same for each row.
std::string sortText(std::uint8_t order, const ADFLH::Record& h, const std::string& dam, const std::string& sire)
{
    const std::string date = formatPicture(h.FLUSHDATE, "@d12");
    const std::string category = padded(clip(h.EMBCATEGORY), 2);
    switch (order) {
        case 1: return date + padded(dam, 14);
        case 2: return category + padded(dam, 14);
        case 3: return padded(dam, 14) + date + category;
        case 4: return padded(sire, 14) + date + padded(dam, 14);
        default: return {};
    }
}

// In stock means no surrogate and status "001", the two conditions under which transferRefusal
// lets an embryo be transferred. The embryos are counted as stored now, not taken from the header.
int embryosInStock(DataContext& ctx, std::uint32_t flushing)
{
    int stock = 0;
    auto e = ctx.access<ADREP04BZ>();
    e->clear();
    e.rec().FLUSHNUMB = flushing;
    e->setRange(ADFLDZ::FLUSHEMBNUMBK, 1);
    while (e->next() == 0)
        if (e.rec().SDAMNUMB == 0 && reproduction::codeOf(ctx, e.rec().EMBSTATUS) == "001") ++stock;
    return stock;
}

}  // namespace

void FlushingFilterEditor::tick(int n, bool on)
{
    // Filters are numbered from 1 and flags from 0, so filter 3 is flags[2]; at() throws for a
    // number outside the flags.
    filter_.flags.at(static_cast<std::size_t>(n - 1)) = on ? 1 : 0;
    // Ticking leaves the value alone. Unticking drops both the entry shown and the value to run
    // on, so a filter ticked again starts empty.
    if (on) return;
    switch (n) {
        case 1: dam_ = {}, filter_.dam = 0; return;
        case 2: sire_ = {}, filter_.sire = 0; return;
        case 3: filter_.category.clear(); return;
        case 4: filter_.from = filter_.to = Date(); return;
    }
}

// Brings the filter's number in line with the entry. A cancelled lookup empties the entry first,
// so the number becomes 0 and runRefusal asks for it again if the filter is ticked.
void FlushingFilterEditor::keep(AnimalEntry& entry, std::uint32_t& number, bool cancelled)
{
    if (cancelled) animalLookupCancelled(entry);
    number = entry.number;
}

EntryOutcome FlushingFilterEditor::acceptDam(DataContext& ctx, std::string_view typed, UserPort& port)
{
    // The tick makes the identity required: a blank then asks for the lookup, while without the
    // tick it is accepted.
    const EntryOutcome out = acceptAnimal(ctx, dam_, typed, ticked(1), BiologicalDamRule, port);
    // Done whatever the outcome: a refused animal has emptied the entry, and the filter must lose
    // its number as well.
    keep(dam_, filter_.dam, false);
    return out;
}

EntryOutcome FlushingFilterEditor::acceptSire(DataContext& ctx, std::string_view typed, UserPort& port)
{
    const EntryOutcome out = acceptAnimal(ctx, sire_, typed, ticked(2), BiologicalSireRule, port);
    keep(sire_, filter_.sire, false);
    return out;
}

EntryOutcome FlushingFilterEditor::chooseDam(DataContext& ctx, std::uint32_t animal, UserPort& port)
{
    const EntryOutcome out = chooseAnimal(ctx, dam_, animal, BiologicalDamRule, port);
    keep(dam_, filter_.dam, false);
    return out;
}

EntryOutcome FlushingFilterEditor::chooseSire(DataContext& ctx, std::uint32_t animal, UserPort& port)
{
    const EntryOutcome out = chooseAnimal(ctx, sire_, animal, BiologicalSireRule, port);
    keep(sire_, filter_.sire, false);
    return out;
}

FlushingFilterField FlushingFilterEditor::acceptFrom(Date from, UserPort& port, Date today)
{
    // Stored before the check and kept when refused; the result only says which field gets the
    // focus, and the date stays there to be corrected.
    filter_.from = from;
    return checkRangeStart(from, FlushingRange, port, today) == RangeEnd::None ? FlushingFilterField::None
                                                                                : FlushingFilterField::From;
}

FlushingFilterField FlushingFilterEditor::acceptTo(Date to, UserPort& port, Date today)
{
    // The end is judged against the start already held in the filter, so the start has to be
    // entered first; with a blank one the focus goes back to it.
    filter_.to = to;
    switch (checkRangeEnd(filter_.from, to, FlushingRange, port, today)) {
        case RangeEnd::None: return FlushingFilterField::None;
        case RangeEnd::From: return FlushingFilterField::From;
        case RangeEnd::To: return FlushingFilterField::To;
    }
    // The three cases above each return; this line gives the function a result for a value outside
    // the enumeration.
    return FlushingFilterField::None;
}

FlushingFilterField FlushingFilterEditor::runRefusal(UserPort& port) const
{
    // Each row pairs a filter that is ticked but has no value with the text and the field to tell.
    // The order of the rows is the order of asking: with dam and category both missing, the dam is
    // told first. Of the dates only the start is required, since a blank end leaves the range
    // open.
    const std::pair<bool, std::pair<const char*, FlushingFilterField>> wanted[] = {
        {ticked(1) && filter_.dam == 0, {"Biological Dam Identity", FlushingFilterField::Dam}},
        {ticked(2) && filter_.sire == 0, {"Biological Sire Identity", FlushingFilterField::Sire}},
        {ticked(3) && clip(filter_.category).empty(), {"Embryo Category Rating", FlushingFilterField::Category}},
        {ticked(4) && filter_.from.isNull(), {"Flush Dates (Start & End)", FlushingFilterField::From}},
    };
    for (const auto& [missing, what] : wanted)
        if (missing) {
            reproduction::tellWarning(port, requiredText(what.first));
            return what.second;
        }
    return FlushingFilterField::None;
}

std::int64_t compileFlushingReport(DataContext& ctx, std::uint8_t order, const FlushingReportFilter& f)
{
    UserPort& port = ctx.errors().port();
    // Must come before the walk, which only adds rows: those of an earlier run would otherwise
    // stand among the new ones.
    common::EMPTYWORKTABLE02(ctx, FlushingFilterProcedure);
    auto headers = ctx.access<ADREP04AZ>();
    auto rows = ctx.access<WRKTAB02>();
    auto pedigree = ctx.access<ZADATA01BZ>();
    auto operators = ctx.access<GUHOPR99>();
    port.progressStart("Compiling the Embryo Flushing Report...", headers->recordCount());
    port.progressWithoutCancel();
    WriteScope action(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(action, ctx, FlushingFilterProcedure, 3, "WRKTAB02");
    std::int64_t done = 0, written = 0;
    headers->clear();
    headers->setOrder(ADFLHZ::FLUSHNUMBK);
    while (headers->next() == 0) {
        // Stepped before the filters are applied, because the total is the number of all headers;
        // flushings left out move the progress too.
        port.progressStep(++done);
        const ADFLH::Record h = headers.rec();
        // One ticked filter that fails leaves the flushing out. Both ends of the date range belong
        // to it: from day 10 to day 20, days 10 and 20 stay while 9 and 21 go, and with a blank
        // end day 21 stays too. Only SIRENUMB1 is compared with the sire.
        if ((f.flags[0] && h.BDAMNUMB != f.dam) || (f.flags[1] && h.SIRENUMB1 != f.sire) ||
            (f.flags[2] && clip(h.EMBCATEGORY) != clip(f.category)) ||
            (f.flags[3] && (h.FLUSHDATE < f.from || (!f.to.isNull() && h.FLUSHDATE > f.to))))
            continue;
        const auto dam = reproduction::readAnimal(ctx, h.BDAMNUMB);
        WRK2::Record& w = rows.rec();
        // The buffer is used again for each flushing, so it is blanked first. Without this, a dam
        // without a pedigree or a flushing without an operator would show the values of the row
        // before.
        w = WRK2::Record{};
        w.INTNUMB = h.FLUSHNUMB;
        const std::string damIden = dam ? std::string(clip(dam->IDENNUMB)) : std::string();
        const std::string sireIden = identityOf(ctx, h.SIRENUMB1);
        w.STRSORT = sortText(order, h, damIden, sireIden);
        w.BDAMIDENNUMB = damIden;
        w.SIREIDENNUMB = sireIden;
        w.NAME = dam ? familyName(ctx, dam->FAMILY) : std::string();
        pedigree->clear();
        pedigree.rec().ANIMNUMB = h.BDAMNUMB;
        // The pedigree read is the dam's own; without one, both fields stay blank from the reset
        // above.
        if (pedigree->fetch(ADPEDZ::ANIMNUMBK) == 0) {
            w.MATSIREIDENNUMB = identityOf(ctx, pedigree.rec().SIRENUMB);
            w.MATDAMIDENNUMB = identityOf(ctx, pedigree.rec().GDAMNUMB);
        }
        w.FLUSHDATE = h.FLUSHDATE;
        w.EMBRYOAGE = h.EMBRYOAGE;
        w.EMBCATEGORY = h.EMBCATEGORY;
        w.FFPERIOD = h.FFPERIOD;
        w.LACTNUMB = h.LACTNUMB;
        w.NOCLLEFT = h.NOCLLEFT;
        w.NOCLRIGHT = h.NOCLRIGHT;
        w.NOFOLLEFT = h.NOFOLLEFT;
        w.NOFOLRIGHT = h.NOFOLRIGHT;
        w.NOUSEEMB = h.NOUSEEMB;
        w.NODEGEMB = h.NODEGEMB;
        w.NOUFOVUMS = h.NOUFOVUMS;
        w.NOEMBRYOS = h.NOEMBRYOS;
        w.NODIRIMP = h.NODIRIMP;
        w.NOFROZEN = h.NOFROZEN;
        w.NOGRADE1 = h.NOGRADE1;
        w.NOGRADE1M = h.NOGRADE1M;
        w.NOGRADE2 = h.NOGRADE2;
        w.NOGRADE2M = h.NOGRADE2M;
        w.NOGRADE3 = h.NOGRADE3;
        w.NOIMPEMB = h.NOIMPEMB;
        w.NOPOSCON = h.NOPOSCON;
        w.NOMALES = h.NOMALES;
        w.NOFEMALES = h.NOFEMALES;
        operators->clear();
        operators.rec().HOPRNUMB = h.FHOPRNUMB;
        // Number 0 is not looked up, and an operator not on file leaves the field blank without
        // stopping the report.
        if (h.FHOPRNUMB != 0 && operators->fetch(GUHOPZ::HOPRNUMBK) == 0) w.HOPRIDENWSH = operators.rec().HOPRIDEN;
        // Held to 255 before the cast: 260 embryos in stock are shown as 255, where a plain cast
        // would give 4.
        w.EMBSTOCK = static_cast<std::uint8_t>(std::min(embryosInStock(ctx, h.FLUSHNUMB), 255));
        w.BNOTFLAG = trimmed(h.Remarks).empty() ? "" : "R";
        if (const int rc = rows->insert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, FlushingFilterProcedure, 5, 1, rc, WRKTAB02_decl.label,
                                       ErrorManager::lastError().text, "Unable to Add Work Table record");
        ++written;
    }
    common::commitOrHalt(action, ctx, FlushingFilterProcedure, 3, "WRKTAB02");
    port.progressFinish();
    // Counts the rows added, not the headers walked: 40 headers of which the filters keep 12
    // return 12.
    return written;
}

}  // namespace vlk::embryo
