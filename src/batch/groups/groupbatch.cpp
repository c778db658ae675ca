/*
 * Posts a new where-is code, production group or feeding group to the marked animals, one engine
 * serving the three kinds. A table holds each kind's texts and procedure name, and small switches
 * pick the fields that belong to it. The caller finds the code, has the posting checked, which may
 * blank its date, and then posts; the pass reads each animal into one buffer that the same row's
 * write changes and stores. The posted row then shows the new value while its compiled number
 * still gives the old one, and the change log is built from that pair.
 */
#include "batch/groups/groupbatch.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "batch/frame/reprobatch.h"
#include "common/animal/grouphistory.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// The entries must stand in the order of the GroupKind values, because groupMember uses the kind
// as the index. The tables listed are the ones a posting of that kind writes: production and
// feeding add a history table, where-is has none.
const GroupMember kMembers[] = {
    {GroupKind::WhereIs, "BatchUpdateWhereIsAnimal", "Where-is-Animal", "WRKTAB02,ADATA01A",
     "Are you satisfied that you selected the animals whose\rWhere-is-Animal Code must be changed to the new Code\r",
     "You did not supply a new Where-is-Animal Code...\r\rIs it your intention that the Selected Animals\rshould not "
     "have a Where-is-Animal code?",
     "Where-is-Animal Changes was Posted...\r\rTo print the changes answer \"Yes\"...\r   Otherwise it would be lost!",
     "Where-is-Animal Changes"},
    {GroupKind::Production, "BatchUpdateProdGroups", "Production Group", "WRKTAB02,ADATA01A,ADATA01E",
     "Are you satisfied that you selected the animals whose\rProduction Group Code must be changed to the new Group\r",
     "You did not supply a new Production Group...\r\rIs it your intention that the Selected Animals\rshould not have "
     "a production group?\r\rOnly Animals that are not Lactating will be Updated !!!",
     "Production Group Changes was Posted...\r\rTo print the changes answer \"Yes\"...\r   Otherwise it would be lost!",
     "Production Group Changes"},
    {GroupKind::Feeding, "BatchUpdateFeedGroups", "Feeding Group", "WRKTAB02,ADATA01A,ADATA01F",
     "Are you satisfied that you selected the animals whose\rFeeding Group Code must be changed to the new Group\r",
     "You did not supply a new Feeding Group...\r\rIs it your intention that the Selected Animals\rshould not have a "
     "Feeding group?\r\r",
     "Feeding Group Changes was Posted...\r\rTo print the changes answer \"Yes\"...\r  Otherwise it would be lost!",
     "Feeding Group Changes"},
};

constexpr std::string_view kWarning = "Warning";

std::string dateText(Date d)
{
    static const std::optional<Picture> picture = Picture::parse("@d06");
    return std::string(clip(picture->format(static_cast<std::int64_t>(d.count()))));
}

// The member's fields of a work row: what the animal has now, as compiled,
// and what a posting writes.
struct RowFields {
    // These point into the row handed to rowFields, so they are good only as long as that record
    // is.
    std::string* code;
    std::string* description;
    Date* date;
};

RowFields rowFields(GroupKind kind, WRK2::Record& r)
{
    switch (kind) {
    case GroupKind::WhereIs: return {&r.WISACODE, &r.WISADESC, &r.WISADATE};
    case GroupKind::Production: return {&r.PRODGROUP, &r.PGDESC, &r.PRODDATE};
    case GroupKind::Feeding: return {&r.FEEDGROUP, &r.FGDESC, &r.FEEDDATE};
    }
    // Reached only by a value outside the enumeration, since each kind returns above.
    return {&r.WISACODE, &r.WISADESC, &r.WISADATE};
}

std::uint32_t compiledNumber(GroupKind kind, const WRK2::Record& r)
{
    // The posting rewrites the code, text and date of its own kind but leaves this number alone,
    // which is how the log can still tell what the animal had before.
    switch (kind) {
    case GroupKind::WhereIs: return r.WISANUMB;
    case GroupKind::Production: return r.PGNUMB;
    case GroupKind::Feeding: return r.FGNUMB;
    }
    return 0;
}

// The row order in which each kind's change log is written.
KeyId logKey(GroupKind kind)
{
    switch (kind) {
    case GroupKind::WhereIs: return WRK2::WISACODEIDENNUMBK;
    case GroupKind::Production: return WRK2::PRODGROUPIDENNUMBK;
    case GroupKind::Feeding: return WRK2::FEEDGROUPIDENNUMBK;
    }
    return WRK2::STRSORTK;
}

std::optional<GroupChoice> userCode(DataContext& ctx, std::string_view code)
{
    auto u = ctx.access<GUSCDE99>();
    u->clear();
    // The category is part of the key, so the same code text under another category is not taken
    // for a where-is code.
    u.rec().CATEGORY = "WIA";
    u.rec().USERCODE = std::string(code);
    if (u->fetch(GUUCDZ::CATEGORYUSERCODEK) != 0) return std::nullopt;
    return GroupChoice{u.rec().UCNUMBER, std::string(clip(u.rec().USERCODE)), std::string(clip(u.rec().UCDESCRIP)), 0};
}

// The group code and description of a group by its number, blank when none.
GroupChoice groupByNumber(DataContext& ctx, GroupKind kind, std::uint32_t number)
{
    GroupChoice g;
    // Number 0 means no group and gives blank texts without a read.
    if (number == 0) return g;
    switch (kind) {
    case GroupKind::WhereIs:
        // Where-is numbers are 16 bits wide, unlike the group numbers, hence the cast.
        if (auto u = findWhereIsNumber(ctx, static_cast<std::uint16_t>(number))) g = *u;
        break;
    case GroupKind::Production:
        g.code = common::GetExtProductionGroup(ctx, number, &g.description);
        break;
    case GroupKind::Feeding:
        g.code = common::GetExtFeedingGroup(ctx, number, &g.description);
        break;
    }
    // Set after the switch so that a number whose code is no longer found keeps the number, with
    // blank texts.
    g.number = number;
    return g;
}

// The animal a row's check read, and where it is stored.
// The animal a row's check reads, in a buffer of the pass's own that its
// write changes: read in what the checks and the writes of every kind take
// of it.
struct CheckedAnimal {
    explicit CheckedAnimal(DataContext& ctx) : table(ctx, ADATA01A::decl())
    {
        // The list covers what the checks, the write and the history records take from the animal.
        // A field newly used by one of them has to be added here too.
        table.readsOnly({ADAMD::ANIMNUMB, ADAMD::LACTNUMB, ADAMD::LACTSTATUS, ADAMD::BRTDATE, ADAMD::WISA,
                         ADAMD::WISADATE, ADAMD::PRODNUMB, ADAMD::PGDATE, ADAMD::FEEDNUMB, ADAMD::FGDATE});
    }
    // Must stay declared before the record: members are initialised in declaration order, and the
    // record is bound to this table's buffer.
    TableManager table;
    // A reference, not a copy, so a value assigned through it is what the table's next update
    // stores.
    ADAMD::Record& record = *static_cast<ADAMD::Record*>(table.record());
};

// False for an animal another station deleted since the rows were compiled.
bool readAnimal(std::string_view procedure, std::uint32_t animal, CheckedAnimal& into)
{
    // Cleared first so that nothing of the previous row's animal is left beside the new key.
    into.table.clear();
    into.record.ANIMNUMB = animal;
    return readRowAnimal(into.table, ADAMD::ANIMNUMBK, procedure, 11);
}

// The animal written over its stored record from the buffer the check read
// it into, which nothing else moves.
void writeAnimal(DataContext& ctx, std::string_view procedure, CheckedAnimal& animal)
{
    // No second read takes place: the update relies on the table still standing on the animal the
    // check fetched.
    if (const int rc = animal.table.tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 13, 1, rc, ADATA01A_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Update Animal record");
}

// One body for both history tables. Their fields have different names, so the choice is made at
// compile time; with a plain if, the branch for the other table would not compile. Any table other
// than ADATA01E is treated as the feeding history.
template <class Table>
void addHistory(DataContext& ctx, std::string_view procedure, const ADAMD::Record& a, std::uint32_t group, Date date,
                std::string_view message)
{
    auto h = ctx.access<Table>();
    h->clear();
    auto& r = h.rec();
    r.ANIMNUMB = a.ANIMNUMB;
    // The lactation is the animal's at the moment of posting, whatever the date given for the
    // change.
    r.LACTNUMB = a.LACTNUMB;
    if constexpr (std::is_same_v<Table, ADATA01E>) {
        r.PRODNUMB = group;
        r.PGDATE = date;
        // The date is the posting's but the time is the clock's, so a change dated back still
        // carries the time of day it was entered.
        r.PGTIME = Time::now();
    } else {
        r.FEEDNUMB = group;
        r.FGDATE = date;
        r.FGTIME = Time::now();
    }
    if (const int rc = h->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 15, 1, rc, Table::decl().label, common::readErrorText(ctx, rc),
                                   message);
}

std::string birthDateRefusal(Date born, Date date)
{
    return "The Birth Date (" + dateText(born) + ") of the Animal is After the new Group Date (" + dateText(date) + ")";
}

}  // namespace

const GroupMember& groupMember(GroupKind kind)
{
    // No range check: the kind must be one of the three in the table.
    return kMembers[static_cast<int>(kind)];
}

std::optional<GroupChoice> findGroupCode(DataContext& ctx, GroupKind kind, std::string_view typed)
{
    switch (kind) {
    // A where-is code is brought to its lookup form first, while the group codes below are only
    // clipped.
    case GroupKind::WhereIs: return userCode(ctx, codeAsLookedUp(typed));
    case GroupKind::Production: {
        auto g = ctx.access<HDGRTP99>();
        g->clear();
        g.rec().GROUPCODE = std::string(clip(typed));
        if (g->fetch(HDPGTZ::GROUPCODEK) != 0) return std::nullopt;
        // The last value passes on the where-is number stored with the production group; the other
        // kinds give 0 there.
        return GroupChoice{g.rec().GROUPNUMB, std::string(clip(g.rec().GROUPCODE)),
                           std::string(clip(g.rec().GROUPDESC)), g.rec().PGWISA};
    }
    case GroupKind::Feeding: {
        auto g = ctx.access<HDGRTF99>();
        g->clear();
        g.rec().GROUPCODE = std::string(clip(typed));
        if (g->fetch(HDFGTZ::GROUPCODEK) != 0) return std::nullopt;
        return GroupChoice{g.rec().GROUPNUMB, std::string(clip(g.rec().GROUPCODE)),
                           std::string(clip(g.rec().GROUPDESC)), 0};
    }
    }
    return std::nullopt;
}

std::optional<GroupChoice> findWhereIsNumber(DataContext& ctx, std::uint16_t number)
{
    // 0 stands for no code, so it is never looked up.
    if (number == 0) return std::nullopt;
    auto u = ctx.access<GUSCDE99>();
    u->clear();
    u.rec().UCNUMBER = number;
    if (u->fetch(GUUCDZ::UCNUMBERK) != 0) return std::nullopt;
    return GroupChoice{u.rec().UCNUMBER, std::string(clip(u.rec().USERCODE)), std::string(clip(u.rec().UCDESCRIP)), 0};
}

Date latestMarkedDate(DataContext& ctx, GroupKind kind)
{
    // Starts as the null date, which is also the answer when no marked row carries a date.
    Date latest;
    auto rows = ctx.access<WRK02TAB>();
    rows->clear();
    rows.rec().SELECTED = 1;
    rows->setRange(WRK2Z::SELECTEDK, 1);
    while (rows->next() == 0) latest = std::max(latest, *rowFields(kind, rows.rec()).date);
    // The dates come from the work rows as they were compiled, not from the animals; the pass
    // tests each animal again when it posts.
    return latest;
}

std::optional<std::string> newDateRefusal(const GroupMember& member, Date date, Date latest, Date today)
{
    const std::string subject(member.subject);
    // A blank date is let through here; whether one is compulsory depends on a code being given,
    // which checkGroupPosting decides.
    if (date.isNull()) return std::nullopt;
    if (date > today) return "The New " + subject + " Date cannot be a Date in the future";
    // The latest date itself is accepted: with 10 March as the latest, 10 March passes and 9 March
    // is refused.
    if (date < latest)
        return "The New " + subject + " Date cannot be a Date\rBefore the Latest " + subject + " Date of the\rAnimals " +
               "Selected for the " + subject + " Change";
    return std::nullopt;
}

// The refusals come first and the questions after, so the user confirms only a posting that can go
// ahead. Each way out names the control to return to. The posting is changed in one case: its date
// is blanked when the user agrees to post no value.
PostReady checkGroupPosting(DataContext& ctx, const GroupMember& member, GroupPosting& posting, Date today)
{
    UserPort& port = ctx.errors().port();
    const auto refuse = [&](std::string_view text, PostFocus focus) {
        port.message(text, kWarning, Icon::Exclamation, Button::Ok);
        return PostReady{false, focus};
    };
    if (countSelected(ctx, member.procedure) == 0) return refuse("You did not select any Animals", PostFocus::List);
    const bool given = posting.value.number != 0;
    // Only a new value needs a date; clearing the old one does not.
    if (given && posting.date.isNull())
        return refuse("The New " + std::string(member.subject) + " Date is Compulsory",
                      member.kind == GroupKind::Feeding ? PostFocus::List : PostFocus::DateField);
    // A date typed without a code is tested here as well, before it is blanked further down.
    if (const auto refusal = newDateRefusal(member, posting.date, latestMarkedDate(ctx, member.kind), today))
        return refuse(*refusal, PostFocus::DateField);
    if (!port.askYesNo(member.confirmation, kWarning, false)) return {false, PostFocus::List};
    if (!given) {
        if (!port.askYesNo(member.noValueQuestion, kWarning, false))
            return {false, member.kind == GroupKind::Production ? PostFocus::GroupCode : PostFocus::List};
        // Clearing a group clears its date too, and the caller's posting is changed so that it
        // shows what will be written.
        posting.date = Date();
    }
    if (member.kind == GroupKind::Production && posting.updateWhereIs && posting.whereIs.number == 0 &&
        !port.askYesNo("The \"Update Where-is-Animals\" Option is Selected\rbut no new Where-is-Animal Information was "
                       "Supplied!\r\rIs it your Intention to Clear the Where-is-Animal\rInformation of the Selected "
                       "Animals Being Weaned?",
                       "Warning/Question", false))
        return {false, PostFocus::WhereIsOption};
    return {true, PostFocus::None};
}

PassOutcome postGroupChanges(DataContext& ctx, AccessControl& access, const GroupMember& member,
                             const GroupPosting& posting)
{
    // The right asked for is that of the kind's own procedure, so each of the three batches can be
    // granted separately.
    return postIfAllowed(ctx, access, member.procedure, [&] { return postGroupPass(ctx, member, posting); });
}

// The callbacks hold the member and the posting by reference, which is sound only because the pass
// runs to its end before this method returns. The animal's buffer is shared among them, and each
// callback holding the plain pointer into it also holds the owner.
PassOutcome postGroupPass(DataContext& ctx, const GroupMember& member, const GroupPosting& posting,
                          const std::function<void()>& step)
{
    const std::string procedure(member.procedure);
    const bool given = posting.value.number != 0;
    // The animal each row's check read, written by the same row's write.
    auto checked = std::make_shared<CheckedAnimal>(ctx);
    // A read-only view for the tests; only the write goes to the record itself to change it.
    const ADAMD::Record* const animal = &checked->record;
    PostingPass pass;
    pass.procedure = procedure;
    pass.tables = std::string(member.tables);
    pass.walk = PassWalk::Marked;
    pass.skip = MemberSkip::Nothing;
    pass.firstStep = 10;
    pass.step = step;
    // The animal, and the row's value, description and date of each kind.
    pass.reads = {WRK2::ANIMNUMB,  WRK2::WISANUMB, WRK2::WISACODE,  WRK2::WISADESC, WRK2::WISADATE, WRK2::PRODGROUP,
                  WRK2::PGDESC,    WRK2::PRODDATE, WRK2::FEEDGROUP, WRK2::FGDESC,   WRK2::FEEDDATE};
    // Clearing the production group leaves lactating animals as they are, as the question to the
    // user says. They are passed over rather than refused. With a new group given, this test is
    // not set and lactating animals are posted too.
    if (member.kind == GroupKind::Production && !given)
        pass.passOver = [checked, animal, procedure](DataContext&, const WRK2::Record& r) {
            // One deleted meanwhile is taken, for its check to refuse it.
            return readAnimal(procedure, r.ANIMNUMB, *checked) && animal->LACTSTATUS != 0;
        };
    pass.check = [&member, &posting, given, checked, animal, procedure](DataContext& c, WRK2::Record& r) {
        std::vector<std::string> reasons;
        // Read here even when the pass-over test has just read it, since that test exists only for
        // one case; this read is the one the write depends on.
        if (!readAnimal(procedure, r.ANIMNUMB, *checked)) {
            reasons.emplace_back(RecordDeletedText);
            return reasons;
        }
        // Clearing has no date, so the date tests below do not apply.
        if (!given) return reasons;
        // A change on the day of birth is allowed.
        if (posting.date < animal->BRTDATE) {
            reasons.push_back(birthDateRefusal(animal->BRTDATE, posting.date));
            return reasons;
        }
        // Where-is changes keep no history, so there is no last change to compare with.
        if (member.kind == GroupKind::WhereIs) return reasons;
        const bool production = member.kind == GroupKind::Production;
        const Date last = production ? common::GetLastPGChangeDate(c, animal->ANIMNUMB)
                                     : common::GetLastFGChangeDate(c, animal->ANIMNUMB);
        // An animal without history gives a null date and passes. A change on the same day as the
        // last one passes as well; only an earlier one is refused, which keeps the history in date
        // order.
        if (!last.isNull() && posting.date < last)
            reasons.push_back(std::string("The Last ") + (production ? "PG" : "FG") + " Change Date (" +
                              dateText(last) + ") of the Animal is After the new Group Date (" +
                              dateText(posting.date) + ")");
        return reasons;
    };
    pass.write = [&member, &posting, given, checked, procedure](DataContext& c, WRK2::Record& r) {
        ADAMD::Record& a = checked->record;
        // A cleared value is stored with a blank date.
        const Date date = given ? posting.date : Date();
        switch (member.kind) {
        case GroupKind::WhereIs:
            a.WISA = static_cast<std::uint16_t>(posting.value.number);
            a.WISADATE = date;
            break;
        case GroupKind::Production:
            a.PRODNUMB = posting.value.number;
            a.PGDATE = date;
            // An animal already at the new place keeps its old where-is date. Moving from 4 to 7
            // stores 7 with the posting date, 4 to 4 changes nothing, and 4 to 0 clears both the
            // code and its date.
            if (given && posting.updateWhereIs && a.WISA != posting.whereIs.number) {
                a.WISA = static_cast<std::uint16_t>(posting.whereIs.number);
                a.WISADATE = a.WISA != 0 ? date : Date();
                // The row follows the animal, so the work table does not go on showing the place
                // it has left.
                r.WISANUMB = a.WISA;
                r.WISACODE = posting.whereIs.code;
                r.WISADATE = a.WISADATE;
            }
            break;
        case GroupKind::Feeding:
            a.FEEDNUMB = posting.value.number;
            a.FGDATE = date;
            break;
        }
        // The animal is stored before its history record is added, and the history takes the
        // animal and lactation numbers from this same buffer.
        writeAnimal(c, procedure, *checked);
        // History is written only for a new group; clearing one leaves no record of its own.
        if (given && member.kind == GroupKind::Production)
            addHistory<ADATA01E>(c, procedure, a, posting.value.number, date,
                                 "Unable to Add Production Group Change History Record");
        if (given && member.kind == GroupKind::Feeding)
            addHistory<ADATA01F>(c, procedure, a, posting.value.number, date,
                                 "Unable to Add Feeding Group Change History Record");
        // From here the row shows the new value, which the change log prints as the "after" side.
        const RowFields f = rowFields(member.kind, r);
        *f.code = given ? posting.value.code : std::string();
        *f.description = given ? posting.value.description : std::string();
        *f.date = date;
    };
    return runPostingPass(ctx, pass);
}

std::uint32_t fillChangeLog(DataContext& ctx, std::string_view procedure, KeyId key, const ChangeLine& fill)
{
    // Emptied first, so the lines of an earlier log never mix with this one's.
    common::EMPTYWORKTABLE01(ctx, procedure);
    // All lines go in under one scope, committed after the last row.
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, 1, "WRKTAB01");
    auto rows = ctx.access<WRKTAB02>();
    auto log = ctx.access<WRKTAB01>();
    auto a = ctx.access<ZADATA01AZ>();
    std::uint32_t lines = 0;
    rows->clear();
    rows->setOrder(key);
    while (rows->next() == 0) {
        // A copy, so the row stays as read whatever the filling reads in the meantime.
        const WRK2::Record r = rows.rec();
        // Rows that were refused, passed over or never marked leave no line.
        if (r.POSTED != kPosted) continue;
        // Read again after the posting, so the filling gets the animal as it is now stored. It
        // goes through an alias, apart from the buffer of the main table.
        a->clear();
        a.rec().ANIMNUMB = r.ANIMNUMB;
        common::fetchOrHalt(a.manager(), ADAMDZ::ANIMNUMBK, procedure, 2, "Unable to read Master Animal record");
        // Without this, a field that one filling leaves unset would carry over from the previous
        // line.
        log->clear();
        log.rec().INTNUMB = r.ANIMNUMB;
        log.rec().IDENNUMB = r.IDENNUMB;
        log.rec().NAME = a.rec().NAME;
        // Called after the common fields are set, so a filling may replace them but need not set
        // them.
        fill(ctx, r, a.rec(), log.rec());
        if (const int rc = log->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 3, 1, rc, "WRKTAB01", common::readErrorText(ctx, rc),
                                       "Unable to Add Work Table record");
        // Counted after the insert, so the result is the number of lines added.
        ++lines;
    }
    common::commitOrHalt(scope, ctx, procedure, 1, "WRKTAB01");
    return lines;
}

std::uint32_t buildGroupChangeLog(DataContext& ctx, const GroupMember& member)
{
    const GroupKind kind = member.kind;
    return fillChangeLog(ctx, member.procedure, logKey(kind),
                         [kind](DataContext& c, const WRK2::Record& row, const ADAMD::Record& a, WRK1::Record& l) {
                             // Copied because rowFields hands out pointers for writing and the row
                             // passed in is constant.
                             WRK2::Record r = row;
                             // Old and new come from different places: the old code is looked up
                             // by the number compiled into the row, the new one is the text the
                             // posting wrote there.
                             const GroupChoice before = groupByNumber(c, kind, compiledNumber(kind, r));
                             const RowFields now = rowFields(kind, r);
                             // All kinds use the same columns, PRODGROUP for the old code and
                             // FEEDGROUP for the new, so a where-is log fills them as well.
                             l.PRODGROUP = before.code;
                             l.SCDESC01 = before.description;
                             l.FEEDGROUP = *now.code;
                             l.SCDESC02 = *now.description;
                             l.FLKNUMB = a.HRDNUMB;
                             // The date now stored with the animal for this kind, blank when the
                             // value was cleared.
                             l.LAMBDATE = kind == GroupKind::WhereIs      ? a.WISADATE
                                          : kind == GroupKind::Production ? a.PGDATE
                                                                          : a.FGDATE;
                             // Old code "DRY" and identity 123 give "DRY - 123", which groups the
                             // lines by old code and orders them by identity within it. An animal
                             // that had no code sorts under the blank one.
                             l.STRSORT = before.code + " - " + std::string(clip(r.IDENNUMB));
                             l.GRPBREAK = before.code;
                         });
}

}  // namespace vlk::batch
