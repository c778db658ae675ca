/*
 * Deletes one lambing and takes back what it recorded about the dam and the parents' progeny
 * counts. The check runs first and hands back the row the user agreed to delete; inside the write
 * scope that row is read again and compared with the copy before anything is touched. The cleanup
 * and the taking back of counts work from a copy of the row, and the row itself goes after them.
 * The commit is the last step of the scope, so a return before it leaves the commit unreached.
 */
#include "lambing/lambingdelete.h"

#include <algorithm>
#include <vector>
#include <functional>
#include <optional>

#include "common/animal/reprocounters.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01C.h"
#include "lambing/lambingbrowse.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::lambing {

using namespace vlk::dict;

namespace {

constexpr std::string_view kTables = "7-Tables";

std::optional<ADREP::Record> lambingOf(DataContext& ctx, std::uint32_t number, int& rc)
{
    auto l = ctx.access<ADCALF99>();
    l->clear();
    l.rec().BNOTNUMB = number;
    rc = l->fetch(ADREPZ::BNOTNUMBK);
    if (rc != 0) return std::nullopt;
    return l.rec();
}

// Deletes the rows a walk finds, each through its own read by rowid.
template <class Tag>
void deleteWhere(DataContext& ctx, KeyId key, int fixed, const std::function<void(typename Tag::Record&)>& set,
                 const std::function<bool(const typename Tag::Record&)>& doomed, std::uint16_t step,
                 std::string_view message)
{
    auto t = ctx.access<Tag>();
    t->clear();
    set(t.rec());
    // `set` must fill the leading key parts before the range is set: `fixed` says how many of them
    // the walk holds, so 2 on an animal and date key stays on one animal and one day.
    t->setRange(key, fixed);
    // The rowids are gathered before the first delete, so the walk does not move over a key from
    // which rows are being taken.
    std::vector<std::int64_t> rowids;
    while (t->next() == 0)
        if (doomed(t.rec())) rowids.push_back(t->currentRowid());
    for (const std::int64_t rowid : rowids) {
        int rc = t->fetchRowid(rowid);
        if (rc == 0) rc = t->remove();
        if (rc != 0)
            common::GLOBALERRORHANDLER(ctx, DeleteCheckProcedure, step, 1, rc, Tag::decl().label,
                                       common::readErrorText(ctx, rc), message);
    }
}

// The lambings of a multiple birth each carry what the birth recorded for the
// dam: what another of her lambings still on file records stays hers.
std::vector<ADREP::Record> otherLambingsOfTheDam(DataContext& ctx, const ADREP::Record& l)
{
    std::vector<ADREP::Record> others;
    auto o = ctx.access<ADCALF99>();
    o->clear();
    o.rec().ANIMNUMB = l.ANIMNUMB;
    o->setRange(ADREPZ::ANIMNUMBCALFDATEK, 1);
    int rc = 0;
    while ((rc = o->next()) == 0)
        if (o.rec().BNOTNUMB != l.BNOTNUMB) others.push_back(o.rec());
    // The walk ends with NoRecord when the dam has no further lambing. Another code means the list
    // may be short, and a short list would let cleanUp delete rows that a lambing still on file
    // stands for.
    if (rc != ErrorCode::NoRecord)
        common::GLOBALERRORHANDLER(ctx, DeleteCheckProcedure, 1, 1, rc, ADREP01A_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to read Lambing record");
    return others;
}

// A dam entry goes under two conditions: this lambing recorded it, and no other lambing of hers
// carries the same one. With twins on lambings 501 and 502, both holding group 12 of the same
// date, deleting 501 keeps the log row because 502 matches; deleting 502 later finds no match and
// removes it.
void cleanUp(DataContext& ctx, const ADREP::Record& l)
{
    const auto all = [](const auto&) { return true; };
    deleteWhere<ADREP01C>(
        ctx, ADLNL::BNOTNUMBK, 1, [&](ADLNL::Record& r) { r.BNOTNUMB = l.BNOTNUMB; }, all, 2,
        "Unable to Delete Lamb Notification Log");
    const std::vector<ADREP::Record> others = otherLambingsOfTheDam(ctx, l);
    const auto elsewhere = [&](const std::function<bool(const ADREP::Record&)>& same) {
        return std::any_of(others.begin(), others.end(), same);
    };
    // The range holds the animal and the day but leaves the time open. The group number is tested
    // on each row, so a change into a different group on that day stays.
    if (l.DAMPGNUMB != 0 &&
        !elsewhere([&](const ADREP::Record& o) { return o.DAMPGNUMB == l.DAMPGNUMB && o.DAMPGDATE == l.DAMPGDATE; }))
        deleteWhere<ADATA01E>(
            ctx, ADPGH::ANIMNUMBPGDATETIMEDK, 2,
            [&](ADPGH::Record& r) {
                r.ANIMNUMB = l.ANIMNUMB;
                r.PGDATE = l.DAMPGDATE;
            },
            [&](const ADPGH::Record& r) { return r.PRODNUMB == l.DAMPGNUMB; }, 3, "Unable to Delete Production Group Log");
    if (l.DAMFGNUMB != 0 &&
        !elsewhere([&](const ADREP::Record& o) { return o.DAMFGNUMB == l.DAMFGNUMB && o.DAMFGDATE == l.DAMFGDATE; }))
        deleteWhere<ADATA01F>(
            ctx, ADFGH::ANIMNUMBFGDATETIMEDK, 2,
            [&](ADFGH::Record& r) {
                r.ANIMNUMB = l.ANIMNUMB;
                r.FGDATE = l.DAMFGDATE;
            },
            [&](const ADFGH::Record& r) { return r.FEEDNUMB == l.DAMFGNUMB; }, 4, "Unable to Delete Feeding Group Log");
    // Measurements are matched by date alone: `all` dooms the dam's mass rows of that day whatever
    // their value. The comparison with the other lambings therefore looks at the date too, and a
    // twin's lambing with a different mass on the same day still keeps them.
    if (!l.DAMMASS.isZero() &&
        !elsewhere([&](const ADREP::Record& o) { return !o.DAMMASS.isZero() && o.DAMWMEASDATE == l.DAMWMEASDATE; }))
        deleteWhere<ADGRW01A>(
            ctx, ADAWS::ANIMNUMBMEASDATEK, 2,
            [&](ADAWS::Record& r) {
                r.ANIMNUMB = l.ANIMNUMB;
                r.MEASDATE = l.DAMWMEASDATE;
            },
            all, 5, "Unable to Delete Mass records");
    if (l.DAMHEIGHT != 0 &&
        !elsewhere([&](const ADREP::Record& o) { return o.DAMHEIGHT != 0 && o.DAMHMEASDATE == l.DAMHMEASDATE; }))
        deleteWhere<ADGRW02A>(
            ctx, ADAHS::ANIMNUMBMEASDATEK, 2,
            [&](ADAHS::Record& r) {
                r.ANIMNUMB = l.ANIMNUMB;
                r.MEASDATE = l.DAMHMEASDATE;
            },
            all, 6, "Unable to Delete Height record");
    if (!l.DAMCONDS.isZero() &&
        !elsewhere([&](const ADREP::Record& o) { return !o.DAMCONDS.isZero() && o.DAMCSEVALDATE == l.DAMCSEVALDATE; }))
        deleteWhere<ADGRW03A>(
            ctx, ADACS::ANIMNUMBEVALDATEK, 2,
            [&](ADACS::Record& r) {
                r.ANIMNUMB = l.ANIMNUMB;
                r.EVALDATE = l.DAMCSEVALDATE;
            },
            all, 7, "Unable to Delete Condition Score record");
}

// The progeny counts the lambing raised: each lambing of a birth stands for
// one of its lambs, so its delete takes one back from the dam and the sire,
// and on an embryo transfer from the sire's and the biological dam's embryo
// progeny. A parent no longer on file has no count to keep.
void takeBackProgeny(DataContext& ctx, const ADREP::Record& l)
{
    if (l.PROGBORN == 0) return;
    bool transfer = false;
    if (l.IMPREGNATION != 0) {
        // NoRecord leaves `transfer` false and the delete goes on; another read failure halts,
        // because the embryo counts below depend on the answer.
        const common::SystemCodeRead code = common::FindSystemCodeNumber(ctx, l.IMPREGNATION);
        if (!code.found() && code.rc != ErrorCode::NoRecord)
            common::haltOnFailedRead(ctx, code, DeleteCheckProcedure, 8, "Unable to Read Impregnation Code");
        transfer = code.found() && clip(code.code) == "004";
    }
    // Reads the parent anew on each call, so if one animal fills two roles the second call starts
    // from the count the first one stored. Number 0 means no parent.
    const auto takeOne = [&](std::uint32_t parent, bool progeny, bool embryoProgeny) {
        if (parent == 0 || (!progeny && !embryoProgeny)) return;
        auto a = ctx.access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = parent;
        const int found = a->fetch(ADAMD::ANIMNUMBK);
        if (found == ErrorCode::NoRecord) return;
        if (found != 0) common::haltOnFailedRead(a.manager(), DeleteCheckProcedure, 8, found, "Unable to read Animal record");
        if (progeny && a.rec().NUMBPROG > 0) --a.rec().NUMBPROG;
        if (embryoProgeny && a.rec().NUMBEMBPROG > 0) --a.rec().NUMBEMBPROG;
        if (const int rc = a->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, DeleteCheckProcedure, 8, 1, rc, ADATA01A_decl.label,
                                       common::readErrorText(ctx, rc), "Unable to Update Animal record");
    };
    // On a transfer with dam 10, sire 20 and biological dam 30, animal 10 loses one progeny, 20
    // loses one progeny and one embryo progeny, and 30 loses one embryo progeny. On other services
    // just 10 and 20 lose one progeny each.
    takeOne(l.ANIMNUMB, true, false);
    takeOne(l.SIRENUMB, true, transfer);
    if (transfer && l.GDAMNUMB != l.ANIMNUMB) takeOne(l.GDAMNUMB, false, true);
}

}  // namespace

std::uint8_t ChkLambingRefInt(DataContext& ctx, std::uint32_t lambing, UserPort& port, ADREP::Record* asked)
{
    ctx.GLOBALREQUEST = Request::None;
    // Set before the first test so that each refusal leaves Cancelled behind; deleteLambing
    // replaces it after its commit.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    int rc = 0;
    const auto l = lambingOf(ctx, lambing, rc);
    // A lambing no longer on file is not deleted: nothing says what it recorded.
    if (!l) {
        port.message("Unable to read Lambing record:\r" + std::string(clip(common::readErrorText(ctx, rc))), "Warning",
                     Icon::Exclamation, Button::Ok);
        return 3;
    }
    if (l->PROGNUMB != 0) {
        port.message("A Master Animal record was created for this Lambing...\r\rIt cannot be deleted while this "
                     "reference exists !",
                     "Referential Integrity Delete Error...", Icon::Exclamation, Button::Ok);
        return 3;
    }
    if (port.message("Are you sure you want to delete the highlighted record?", "Confirm Delete...", Icon::Question,
                     Button::Yes | Button::No, Button::No) != Button::Yes)
        return 3;
    // Hands out the row as it stood when the user agreed, which is what deleteLambing compares the
    // stored row with.
    if (asked) *asked = *l;
    return 0;
}

bool deleteLambing(DataContext& ctx, AccessControl& access, std::uint32_t lambing, UserPort& port)
{
    const RightsList rights = lambingBrowseRights();
    if (!requireEntry(access, port, rights, rights.entries.remove)) return false;
    ADREP::Record asked;
    if (ChkLambingRefInt(ctx, lambing, port, &asked) == 3) return false;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, DeleteCheckProcedure, 1, kTables);
        auto stored = ctx.access<ADREP01A>();
        const auto storedNow = [&] {
            stored->clear();
            stored.rec().BNOTNUMB = lambing;
            return stored->fetch(ADREP::BNOTNUMBK);
        };
        // The delete answers for the lambing the question was about: one
        // another station deleted or changed since stays as it is stored,
        // told once the scope has ended.
        int rc = storedNow();
        if (rc == ErrorCode::NoRecord) {
            ctx.errors().recordDeleted(ADREP01A_decl.label);
            return false;
        }
        if (rc != 0)
            common::GLOBALERRORHANDLER(ctx, DeleteCheckProcedure, 1, 1, rc, ADREP01A_decl.label,
                                       common::readErrorText(ctx, rc), "Unable to read Lambing record");
        if (stored->unchangedSinceRead(&asked, true) != 0) return false;
        // Copied by value: `stored` is cleared and read again below, and the embryo number is
        // still needed once the row is gone.
        const ADREP::Record l = stored.rec();
        cleanUp(ctx, l);
        takeBackProgeny(ctx, l);
        // Read again right before the relation delete, since the steps above ran in between. A
        // failure here returns before the commit.
        rc = storedNow();
        if (rc == 0) rc = ctx.relate<ADREP01A>().remove();
        if (rc != 0) return false;
        // Runs after the removal, so the recount works with this lambing already gone, and before
        // the commit, so both are stored together.
        if (l.EMBNUMB != 0) common::CNTEMBRYOGENDERS(ctx, l.EMBNUMB);
        common::commitOrHalt(scope, ctx, DeleteCheckProcedure, 1, kTables);
    }
    ctx.GLOBALRESPONSE = Response::Completed;
    return true;
}

}  // namespace vlk::lambing
