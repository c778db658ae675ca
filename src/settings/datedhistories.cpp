/*
 * Keeps two dated histories of a flock-breed, designation marks and prefixes/suffixes, free of
 * overlapping periods. Both share one implementation: a HistoryShape supplies the keys, fields and
 * texts, and templates supply the table and its alias. On a save, recordCheck reads the stored
 * periods and asks periodRefusal. An insert then goes through closeAndInsert, which ends the open
 * period the day before the new one starts. The check already assumes that closing, so the two
 * must be changed together.
 */
#include "settings/datedhistories.h"

#include <limits>

#include "common/errorhandler.h"
#include "common/numberingfailure.h"
#include "dictionary/generated/HDATA01C.h"
#include "dictionary/generated/HDATA01D.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "settings/flockbreederbrowse.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// What the two histories' forms differ in.
struct HistoryTexts {
    // The views point at literals and constants, so they stay valid for the whole run.
    std::string_view procedure;
    std::string_view name;             // in the messages: "FDM", "Prefix/Suffix"
    std::string_view closeFailure;     // the open period could not be closed
};

// The statics are built once, so the returned reference can be kept.
const HistoryTexts& textsOf(History h)
{
    static const HistoryTexts marks{DesignationMarkProcedure, "FDM", "Unable to Update Previous FDM Record"};
    static const HistoryTexts prefixes{PrefixSuffixProcedure, "Prefix/Suffix", "Unable to Update Previous Prefix Record"};
    return h == History::DesignationMarks ? marks : prefixes;
}

// The rows of `flockBreed` read through the alias, by active date.
template <class Alias>
std::vector<StoredPeriod> rowsOf(DataContext& ctx, KeyId byDate, std::uint32_t flockBreed)
{
    // The key orders the rows by active date within the flock-breed, and periodRefusal depends on
    // that order to find the latest row at the back.
    std::vector<StoredPeriod> rows;
    auto alias = ctx.access<Alias>();
    alias->clear();
    alias.rec().BRDNUMB = flockBreed;
    alias->setRange(byDate, 1);
    while (alias->next() == 0) rows.push_back({alias.rec().INTNUMB, {alias.rec().ACTDATE, alias.rec().ENDDATE}});
    return rows;
}

// Inside the inserting scope: the row of the latest active date, still
// open, ends the day before the new one starts; then the new row.
template <class Table, class Alias>
int closeAndInsert(DataContext& ctx, History h, KeyId byDate, void* record)
{
    const auto& added = *static_cast<const typename Table::Record*>(record);
    auto last = ctx.access<Alias>();
    last->clear();
    last.rec().BRDNUMB = added.BRDNUMB;
    // A date above any stored one places the position after the flock-breed's last row, so a
    // single step back lands on its latest period.
    last.rec().ACTDATE = Date(std::numeric_limits<std::int32_t>::max());
    last->setPosition(byDate);
    // The step back can cross into another flock-breed when this one has no rows, hence the
    // comparison of BRDNUMB. A latest row that already has an end date is left alone.
    if (last->previous() == 0 && last.rec().BRDNUMB == added.BRDNUMB && last.rec().ENDDATE.isNull()) {
        // A new period starting 1 June ends the open one on 31 May, leaving neither a gap nor a
        // shared day.
        last.rec().ENDDATE = added.ACTDATE.addDays(-1);
        if (const int rc = last->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, textsOf(h).procedure, 2, 1, rc, Table::decl().label,
                                       ErrorManager::lastError().text, textsOf(h).closeFailure);
    }
    return ctx.manager(Table::decl()).insert();
}

// Turns the refused date into the field of this table where the form should point. The stored rows
// include the record itself when it is edited; periodRefusal leaves it out by number.
template <class Record>
std::optional<RecordRefusal> checkOf(DataContext& ctx, History h, FieldId start, FieldId end, void* record)
{
    const auto& r = *static_cast<const Record*>(record);
    auto refused = periodRefusal(h, r.INTNUMB, {r.ACTDATE, r.ENDDATE}, periodsOf(ctx, h, r.BRDNUMB));
    if (!refused) return std::nullopt;
    return RecordRefusal{refused->date == PeriodDate::Start ? start : end, refused->message};
}

// Where the two histories' tables differ.
struct HistoryShape {
    // Also decides the texts, so it has to agree with the Table and Alias given to historyMember.
    History history;
    KeyId numberKey;
    KeyId byDate;
    FieldId number, start, end;
    std::string_view numberRead;
    std::string_view insert, edit, remove;   // the browse's entries
};

// The lambdas capture s by value because the member outlives the call. The copied views still
// refer to their original text, which must therefore last as long as the member.
template <class Table, class Alias>
FormMember historyMember(const HistoryShape& s)
{
    FormMember m = common::numberedMember(Table::decl(), std::string(textsOf(s.history).procedure), Alias::decl(),
                                          s.numberKey, s.number, std::string(s.numberRead));
    m.rights = flockBreederRights(s.insert, s.edit, s.remove);
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    m.recordCheck = [s](DataContext& ctx, void* record) {
        return checkOf<typename Table::Record>(ctx, s.history, s.start, s.end, record);
    };
    m.insert = [s](DataContext& ctx, void* record) {
        return closeAndInsert<Table, Alias>(ctx, s.history, s.byDate, record);
    };
    return m;
}

}  // namespace

FormMember designationMarkMember()
{
    return historyMember<HDATA01D, HDHBRD99>({History::DesignationMarks, HDHBDZ::INTNUMBK, HDHBDZ::BRDNUMBACTDATEK,
                                              HDHDM::INTNUMB, HDHDM::ACTDATE, HDHDM::ENDDATE,
                                              "Unable to read HDHBRD99 Table", FdmInsertEntry, FdmEditEntry,
                                              FdmDeleteEntry});
}

FormMember prefixSuffixMember()
{
    return historyMember<HDATA01C, HDHBRC99>({History::PrefixesSuffixes, HDHBCZ::INTNUMBK, HDHBCZ::BRDNUMBACTDATEK,
                                              HDHPS::INTNUMB, HDHPS::ACTDATE, HDHPS::ENDDATE,
                                              "Unable to read HDHBRC99 Table", PreInsertEntry, PreEditEntry,
                                              PreDeleteEntry});
}

bool mayInsertPeriod(std::uint32_t flockBreed)
{
    // A period hangs on its flock-breed's number, and 0 stands for none.
    return flockBreed != 0;
}

void primeDesignationMark(HDHDM::Record& row, std::uint32_t flockBreed)
{
    // Sets the owner alone; the other fields stay as the caller left them.
    row.BRDNUMB = flockBreed;
}

void primePrefixSuffix(HDHPS::Record& row, std::uint32_t flockBreed)
{
    row.BRDNUMB = flockBreed;
    row.PSINDICATOR.assign(1, 'P');
}

// Tells how `edited` runs into `other`, both ends inclusive and a null end meaning still open.
// With `other` from day 10 to 20: 15 to 25 gives Start, 5 to 15 gives End, 5 to 25 gives Whole, 21
// to 30 gives None. The order matters, since a period lying inside the other meets both the Start
// and the End test and is reported as Start.
Overlap overlapOf(Period edited, Period other)
{
    const Date a = edited.start, e = edited.end, s = other.start, t = other.end;
    if (!s.isNull() && !t.isNull()) {
        // An open period that starts on or before the other's end must run into it, even when it
        // starts before the other does: from day 5 onwards against 10 to 20 gives Start.
        if (e.isNull() && a <= t) return Overlap::Start;
        if (a >= s && a <= t) return Overlap::Start;
        if (!e.isNull() && e >= s && e <= t) return Overlap::End;
        if (a < s && e > s) return Overlap::Whole;
    } else if (!e.isNull() && a <= s && e >= s) {
        return Overlap::End;
    }
    // Two open periods, or one that starts inside an open one: intervals
    // whose open ends run for ever meet.
    const bool startsBeforeOtherEnds = t.isNull() || a <= t;
    // Against a period open from day 10, an edited 12 to 15 passes both tests and gives Start,
    // while 5 to 10 was caught above as End and 5 to 9 gives None.
    const bool endsAfterOtherStarts = e.isNull() || s <= e;
    return startsBeforeOtherEnds && endsAfterOtherStarts ? Overlap::Start : Overlap::None;
}

std::vector<StoredPeriod> periodsOf(DataContext& ctx, History h, std::uint32_t flockBreed)
{
    if (h == History::DesignationMarks) return rowsOf<HDHBRD99>(ctx, HDHBDZ::BRDNUMBACTDATEK, flockBreed);
    return rowsOf<HDHBRC99>(ctx, HDHBCZ::BRDNUMBACTDATEK, flockBreed);
}

// Returns the first objection, or nullopt when the period may stand. A `self` of 0 means a new
// row, which must also come after the latest one; an edited row is only compared with the others.
// `rows` must be sorted by active date.
std::optional<PeriodRefusal> periodRefusal(History h, std::uint32_t self, Period edited,
                                           const std::vector<StoredPeriod>& rows)
{
    const std::string name(textsOf(h).name);
    // An end equal to the start is accepted, giving a period of one day.
    if (!edited.end.isNull() && edited.end < edited.start)
        return PeriodRefusal{PeriodDate::End, "The " + name + " End Date must be after the Start Date ?"};
    std::vector<StoredPeriod> others;
    for (const StoredPeriod& row : rows)
        if (self == 0 || row.number != self) others.push_back(row);
    if (self == 0 && !others.empty()) {
        // The last by active date; a new row starts after it, and closes it when it is open.
        StoredPeriod& last = others.back();
        if (!last.period.end.isNull() && edited.start <= last.period.end)
            return PeriodRefusal{PeriodDate::Start, "The " + name + " Start Date must be after the End date of the last record"};
        if (last.period.end.isNull() && edited.start <= last.period.start)
            return PeriodRefusal{PeriodDate::Start,
                                 "The " + name + " Start Date must be after the Start date of the last record"};
        // Applies to the local copy what closeAndInsert will do on file, or each new row would
        // collide with the open one it is about to close. The test above has ensured that the
        // start is later, so the shortened period still has at least one day.
        if (last.period.end.isNull()) last.period.end = edited.start.addDays(-1);
    }
    // Runs for new rows too, although they start after the latest one, so older rows are compared
    // as well.
    for (const StoredPeriod& other : others) {
        switch (overlapOf(edited, other.period)) {
        case Overlap::None: continue;
        case Overlap::Start: return PeriodRefusal{PeriodDate::Start, std::string(StartOverlapText)};
        case Overlap::End: return PeriodRefusal{PeriodDate::Start, std::string(EndOverlapText)};
        case Overlap::Whole: return PeriodRefusal{PeriodDate::Start, std::string(PeriodOverlapText)};
        }
    }
    return std::nullopt;
}

}  // namespace vlk::settings
