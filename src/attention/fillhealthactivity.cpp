/*
 * Fills and prints the lists that go by health activity, either one list per activity or one
 * combined list with a row per animal. Both start from listedActivities, which narrows the chosen
 * activities to those found on the category's entries. The lists per activity go through
 * fillActivity and fillEntries, entry by entry; the combined list walks the animals itself and
 * gathers each one's entries with GetSelectedActivities. fillLayout adds the age, lactation and
 * endocrine columns for both. The printing functions return the number of rows, and a list without
 * rows is not printed.
 */
#include "attention/fillhealthactivity.h"

#include <algorithm>

#include "attention/printrowdetails.h"
#include "common/codes/codes.h"
#include "common/datetimeutils.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/GUSER02A.h"
#include "reports/attention/attentionlists.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace dict;

namespace {

// Fertility and Management differ only in how a young animal's age is given; Endocrine alone adds
// the projected dates, the days to weaning and the latest measures.
enum class Layout : std::uint8_t { Fertility, Management, Endocrine };

std::uint16_t dayCount(Date from, Date to)
{
    return common::dayDifference(from, to);
}

// `r` is the day the running counts refer to: the entry's due date in the lists per activity,
// today in the combined list. Fields whose condition fails are left as the row had them.
void fillLayout(DataContext& ctx, Layout layout, Date r, const ADAMD::Record& a, WRK1::Record& row)
{
    // Only in the first lactation is the last lambing also the first one, so later lactations get
    // no age here.
    if (a.LACTNUMB == 1) row.AGEATLAMB = ageInMonths(a.BRTDATE, a.LASTCALFDATE);
    if (a.LACTNUMB == 0) {
        // The management list gives a young animal's age in days.
        const std::uint16_t days = dayCount(a.BRTDATE, r);
        // 9999 is the highest age shown in days; a young animal of 10000 days, or one on another
        // layout, is given in months.
        row.AGEATLAMB = layout == Layout::Management && days <= 9999 ? days : ageInMonths(a.BRTDATE, r);
    }
    if (a.LACTNUMB > 0) {
        row.DAYSLACTAT = dayCount(a.LASTCALFDATE, r);
        lastLambingDystocia(ctx, a, row);
    }
    if (layout != Layout::Endocrine) return;
    row.PRJWEANDATE = a.PROJDRYDATE;
    row.EXPLAMBDATE = a.EXPCALFDATE;
    // The difference keeps its sign: 12 for a date twelve days ahead, -5 for one five days past.
    // It is clamped before the cast so that a far-off date cannot wrap round in 16 bits.
    if (!a.PROJDRYDATE.isNull())
        row.DAYSTOWEAN = static_cast<std::int16_t>(
            std::clamp<std::int64_t>(a.PROJDRYDATE.count() - r.count(), -32768, 32767));
    latestMeasures(ctx, a.ANIMNUMB, row);
}

std::uint32_t fillActivity(FillRun& run, const ListedActivity& activity, std::uint16_t code,
                           LactationClass lactations, Layout layout, FillSteps steps)
{
    const auto skip = [&activity](const ADATT::Record& e) { return e.AHNUMBER != activity.number; };
    const auto fill = [layout](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        BuildAttentionRow(r.ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        fillLayout(r.ctx, layout, e.STRDUEDATE, a, row);
        return true;
    };
    return fillEntries(run, code, lactations, steps, skip, fill);
}

}  // namespace

std::vector<std::uint32_t> FillActivityQueue(DataContext& ctx, HealthFamily family)
{
    // Indexed by the family's value, so the order must follow HealthFamily. FollowUp has no code
    // here and takes the `everyKind` branch, which does not read the array.
    static constexpr std::string_view kFamilyCodes[] = {"FER", "INO", "MNG", "EDC"};
    const bool everyKind = family == HealthFamily::FollowUp;
    const std::uint16_t category =
        everyKind ? 0
                  : common::GetIntSystemCodeData(ctx, "AHAC", "000", kFamilyCodes[static_cast<std::size_t>(family)]);
    std::vector<std::uint32_t> queue;
    auto a = ctx.access<GUSER02A>();
    a->clear();
    a.rec().AHACODE = category;
    if (everyKind) a->setOrder(GUAHA::AHACODEACTCODEK);
    else a->setRange(GUAHA::AHACODEACTCODEK, 1);
    while (a->next() == 0) {
        const std::string units = clipped(a.rec().REPUNITS);
        // The length test matters: "W" passes, while blank units or a longer text such as "DW" are
        // left out even if the first letter is a known one.
        if (units.size() == 1 && std::string_view("SDWMY").find(units[0]) != std::string_view::npos)
            queue.push_back(a.rec().AHNUMBER);
    }
    return queue;
}

std::vector<ListedActivity> listedActivities(DataContext& ctx, std::uint16_t code,
                                             const std::vector<std::uint32_t>& chosen)
{
    std::vector<ListedActivity> listed;
    auto entries = ctx.access<ADATT01AZ>();
    entries->clear();
    entries.rec().SATTCODE = code;
    entries->setRange(ADATTZ::SATTCODEK, 1);
    auto activity = ctx.access<GUSER02A>();
    while (entries->next() == 0) {
        const std::uint32_t number = entries.rec().AHNUMBER;
        if (number == 0 || std::find(chosen.begin(), chosen.end(), number) == chosen.end()) continue;
        if (std::any_of(listed.begin(), listed.end(), [&](const ListedActivity& l) { return l.number == number; }))
            continue;
        activity->clear();
        activity.rec().AHNUMBER = number;
        if (activity->fetch(GUAHA::AHNUMBERK) != 0) continue;
        listed.push_back({number, activity.rec().AHACODE, clipped(activity.rec().ACTCODE),
                          clipped(activity.rec().ACTDESC)});
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const ListedActivity& x, const ListedActivity& y) { return x.code < y.code; });
    return listed;
}

// The family's value indexes kSteps, so it must be one of the four with a pair there; the
// follow-ups go through FillAttentionsFUA. Each activity's list is printed before the next one's
// rows are filled, and an activity without rows prints nothing.
std::uint32_t FillAttentionsByActivity(FillRun& run, HealthFamily family, std::uint16_t code,
                                       LactationClass lactations)
{
    // Each family's scope and add steps in the error log, and its list's kind.
    static constexpr FillSteps kSteps[] = {{93, 94}, {111, 112}, {129, 130}, {147, 148}};
    const auto f = static_cast<std::size_t>(family);
    const Layout layout = family == HealthFamily::Management ? Layout::Management
                          : family == HealthFamily::Endocrine ? Layout::Endocrine
                                                              : Layout::Fertility;
    std::uint32_t printed = 0;
    for (const ListedActivity& activity : listedActivities(run.ctx, code, run.choices.chosen(family))) {
        const std::uint32_t rows = fillActivity(run, activity, code, lactations, layout, kSteps[f]);
        if (rows == 0) continue;
        printed += rows;
        if (family == HealthFamily::Endocrine)
            reports::PrintAttentionsEDC(run.ctx, run.host, 1, run.window.start, run.window.end,
                                        activity.description, run.today);
        else
            reports::PrintAttentionsFER(run.ctx, run.host, static_cast<std::uint8_t>(f + 1), run.window.start,
                                        run.window.end, activity.description, run.today);
    }
    return printed;
}

// `first` and `last` are widened in place, so the caller sets their starting values once and
// passes them for every animal. An entry due 10 May with activity "A1", then one due 3 May with
// "B2", give "Selected for: A1; B2", an earliest due date of 3 May and the second entry.
SelectedActivities GetSelectedActivities(DataContext& ctx, std::uint32_t animal,
                                         const std::vector<ListedActivity>& listed, Date& first, Date& last)
{
    SelectedActivities selected;
    auto entries = ctx.access<ADATT01AZ>();
    entries->clear();
    entries.rec().ANIMNUMB = animal;
    entries->setRange(ADATTZ::ANIMNUMBK, 1);
    while (entries->next() == 0) {
        const ADATT::Record& e = entries.rec();
        const auto at = std::find_if(listed.begin(), listed.end(),
                                     [&](const ListedActivity& l) { return e.AHNUMBER != 0 && l.number == e.AHNUMBER; });
        if (at == listed.end()) continue;
        if (!selected.found) {
            selected.found = true;
            selected.text = "Selected for: " + at->code;
            first = std::min(first, e.STRDATE);
            last = std::max(last, e.ENDDATE);
            selected.earliestDue = e.STRDUEDATE;
            selected.entry = e;
        } else {
            selected.text += "; " + at->code;
            // On equal due dates the entry read first stays. The record is copied because `e`
            // refers to the cursor's record, which the next read replaces.
            if (e.STRDUEDATE < selected.earliestDue) {
                selected.earliestDue = e.STRDUEDATE;
                selected.entry = e;
            }
        }
    }
    // The opening words take 14 of the 80 characters, which leaves 66 for codes. The cut comes
    // after the loop, so entries whose code is lost still count for the earliest due date.
    selected.text = selected.text.substr(0, 80);
    return selected;
}

std::uint32_t FillAttentionsCombined(FillRun& run, HealthFamily family, std::uint16_t code,
                                     LactationClass lactations, bool lactating)
{
    // Each family's scope and add steps in the error log.
    static constexpr FillSteps kSteps[] = {{103, 104}, {121, 122}, {139, 140}, {157, 158}};
    DataContext& ctx = run.ctx;
    const auto f = static_cast<std::size_t>(family);
    const FillSteps steps = lactating ? FillSteps{167, 168} : kSteps[f];
    // `first` starts at a far-off date and `last` at an empty one, so that the first entry found
    // can set both ends.
    Date first = Date::fromYmd(9999, 12, 31);
    Date last;
    const std::vector<ListedActivity> listed = listedActivities(ctx, code, run.choices.chosen(family));
    std::string heading;
    if (listed.size() == 1) {
        heading = listed.front().description;
    } else {
        for (const auto& l : listed) heading += (heading.empty() ? "" : "; ") + l.code;
        heading = heading.substr(0, 128);
    }

    // Rows are added here without fillEntries, so the work table is emptied and the counter
    // restarted before the first row.
    common::EMPTYWORKTABLE01(ctx, kPrintProcedure);
    run.counter = RowCounter{run.choices.sort};
    const std::uint32_t added = addRowsInBlocks(run, steps, [&](const RowSink& add) {
        auto animals = ctx.access<ADATA01A>();
        animals->clear();
        if (lactating) {
            animals.rec().LACTSTATUS = 1;
            animals->setRange(ADAMD::LACTSTATUSK, 1);
        } else {
            animals.rec().INHRDSTATUS = common::GetIntSystemCodeData(ctx, "CANC", "000", "000");
            animals->setRange(ADAMD::ALIVESTATUSK, 1);
        }
        while (animals->next() == 0) {
            const ADAMD::Record a = animals.rec();
            // Animals left out here never reach GetSelectedActivities, so their entries do not
            // widen the report period.
            if (!PassesPrintFilter(run.choices.filters, a, lactations) || common::CheckLiveStatus(ctx, a.INHRDSTATUS) == 0)
                continue;
            const SelectedActivities selected = GetSelectedActivities(ctx, a.ANIMNUMB, listed, first, last);
            if (!selected.found && !lactating) continue;
            // A lactating animal without an entry has no window, due period or remarks.
            WRK1::Record row;
            BuildAttentionRow(ctx, run.counter, selected.entry, a, selected.earliestDue, false, row);
            // Counts refer to today, not to a due date, since one row can stand for several
            // entries or for none. The endocrine layout serves every family in this list.
            fillLayout(ctx, Layout::Endocrine, run.today, a, row);
            row.RWFIELD01 = selected.text;
            add(row, selected.found ? steps.add : 169);
        }
    });
    if (added == 0) return 0;
    const std::uint8_t kind = lactating ? 4 : static_cast<std::uint8_t>(f + 1);
    reports::PrintAttentionsEDCCmb(ctx, run.host, kind, first, last, heading, run.today);
    return added;
}

std::uint32_t FillAttentionsFUA(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    std::uint32_t printed = 0;
    for (const ListedActivity& activity :
         listedActivities(run.ctx, code, run.choices.chosen(HealthFamily::FollowUp))) {
        std::string description;
        // The layout and the report are chosen for each activity by its category's code, because
        // the follow-ups can be of any kind.
        const bool endocrine = clipped(GetSystemCodeText(run.ctx, activity.category, description)) == "EDC";
        const std::uint32_t rows =
            fillActivity(run, activity, code, lactations, endocrine ? Layout::Endocrine : Layout::Fertility,
                         {178, 179});
        if (rows == 0) continue;
        printed += rows;
        if (endocrine)
            reports::PrintAttentionsEDC(run.ctx, run.host, 2, run.window.start, run.window.end,
                                        activity.description, run.today);
        else
            reports::PrintAttentionsFER(run.ctx, run.host, 4, run.window.start, run.window.end,
                                        activity.description, run.today);
    }
    return printed;
}

}  // namespace vlk::attention
