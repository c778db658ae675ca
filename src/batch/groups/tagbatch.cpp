/*
 * Checks new electronic tag numbers held in work-table rows, posts those of the marked rows to the
 * animal records and fills a second work table with lines for printing. A posting goes from
 * postTagNumbers to postTagPass, which hands runPostingPass two lambdas. They share one animal
 * buffer: the check reads the animal into it and the write changes it there, so a row's check has
 * to run before its write. Searches for other carriers go through an alias of the animal table and
 * leave that buffer alone. The change log and the tag number list both fill WRKTAB01, so building
 * one replaces the other.
 */
#include "batch/groups/tagbatch.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "batch/groups/groupbatch.h"
#include "batch/frame/reprobatch.h"
#include "batch/frame/batchrows.h"
#include "batch/frame/batchframework.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = TagBatchProcedure;

// The empty test is needed because all_of is true for an empty range. Signs, blanks and letters
// fail too.
bool figuresOnly(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The animal other than `except` that carries the tag, as its identity.
std::optional<std::string> tagCarrier(DataContext& ctx, std::string_view tag, std::uint32_t except)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ELTNUMB = std::string(tag);
    // The range holds the search to animals carrying this tag. The excepted animal may be among
    // them, so the loop passes over it and goes on instead of judging by the first hit.
    a->setRange(ADAMDZ::ELTNUMBK, 1);
    while (a->next() == 0)
        if (a.rec().ANIMNUMB != except) return std::string(clip(a.rec().IDENNUMB));
    return std::nullopt;
}

}  // namespace

// The form of the tag is tested first, then the stored animals, then the rows of the list; the
// first refusal found is the one returned.
std::optional<std::string> typedTagRefusal(DataContext& ctx, std::uint32_t animal, std::string_view typed)
{
    const std::string tag(clip(typed));
    if (tag.empty()) return std::nullopt;
    if (!figuresOnly(tag)) return std::string("The EID/RFID Tag Number is not Numeric");
    const auto refusal = [&tag](const std::string& identity) {
        return "There is Already an Animal (" + identity + ") with this Tag (" + tag + ") Number";
    };
    if (const auto other = tagCarrier(ctx, tag, animal)) return refusal(*other);
    // The rows are searched as well because a tag entered there but not yet posted is in no animal
    // record. With 123 waiting in animal 7's row, typing 123 for animal 9 is refused with animal
    // 7's identity, although the search above found nothing.
    auto rows = ctx.access<WRK02TAB>();
    rows->clear();
    rows.rec().ELTNUMB = tag;
    rows->setRange(WRK2Z::ELTNUMBK, 1);
    while (rows->next() == 0)
        if (rows.rec().ANIMNUMB != animal) return refusal(std::string(clip(rows.rec().IDENNUMB)));
    return std::nullopt;
}

bool checkTagPosting(DataContext& ctx, bool skipQuestion)
{
    UserPort& port = ctx.errors().port();
    // This comes before skipQuestion is looked at, so a caller that has already asked the user is
    // still stopped when no row is selected.
    if (countSelected(ctx, TagBatchProcedure) == 0) {
        port.message("There is not any Newly Programmed Tags to Post", "Warning", Icon::Exclamation, Button::Ok);
        return false;
    }
    return skipQuestion || port.askYesNo("Are you Satisfied that the newly Recorded RFID Tag Numbers\r\tCan be Posted to "
                                         "the Animal Records?\r",
                                         "Question/Warning...", false);
}

bool clearForTagImport(DataContext& ctx, bool& changesPosted, const std::function<void()>& printChanges)
{
    UserPort& port = ctx.errors().port();
    if (changesPosted) {
        if (port.message(TagPrintQuestion, "Warning", Icon::Exclamation, Button::Yes | Button::No, Button::Yes) ==
            Button::Yes) {
            // The callback runs before the tables are emptied, so it can still read the rows and
            // lines they hold.
            printChanges();
            common::EMPTYWORKTABLE01(ctx, TagBatchProcedure);
            common::EMPTYWORKTABLE02(ctx, TagBatchProcedure);
        }
        // The flag falls on either answer, so one posting brings the print question once. After a
        // No the rows are still there and meet the removal question below.
        changesPosted = false;
    }
    if (ctx.access<WRKTAB02>()->recordCount() == 0) return true;
    // Keeping the rows returns false with changesPosted already cleared, so a second attempt comes
    // straight to this question.
    if (port.message("There is Animal Records in the Browse List...\r\rCan these Records be Removed to Import new "
                     "Information?",
                     "Warning/Question...", Icon::Question, Button::Yes | Button::No, Button::Yes) != Button::Yes)
        return false;
    common::EMPTYWORKTABLE01(ctx, TagBatchProcedure);
    common::EMPTYWORKTABLE02(ctx, TagBatchProcedure);
    return true;
}

PassOutcome postTagNumbers(DataContext& ctx, AccessControl& access, std::string_view tagType)
{
    return postIfAllowed(ctx, access, kProcedure, [&] { return postTagPass(ctx, tagType); });
}

PassOutcome postTagPass(DataContext& ctx, std::string_view tagType, const std::function<void()>& step)
{
    // With any other tag type the rows' identity numbers are neither checked nor written, and the
    // animals keep theirs.
    const bool programmed = tagType == "H";
    // The animal a row's check reads, in a buffer of the pass's own that its
    // write changes: read in its number, tag and identity.
    struct Tagged {
        explicit Tagged(DataContext& ctx) : table(ctx, ADATA01A::decl())
        {
            // The two lambdas below use just these fields of the animal. Code that comes to need
            // another one has to list it here first.
            table.readsOnly({ADAMD::ANIMNUMB, ADAMD::ELTNUMB, ADAMD::IDENNUMB});
        }
        TableManager table;
        // A typed view of the table's own buffer, so a field set through it is what tryUpdate
        // stores. It is declared after table because members are initialised in order of
        // declaration and this one needs table to exist.
        ADAMD::Record& record = *static_cast<ADAMD::Record*>(table.record());
    };
    // Both lambdas hold the pointer by value, so the buffer lives as long as either of them does,
    // whatever happens to this function's locals.
    auto tagged = std::make_shared<Tagged>(ctx);
    PostingPass pass;
    pass.procedure = std::string(kProcedure);
    pass.tables = "WRK02TAB,ADATA01A";
    pass.walk = PassWalk::Marked;
    pass.skip = MemberSkip::Nothing;
    pass.firstStep = 3;
    pass.step = step;
    // The same holds for the rows: the check and the write read no field beyond these three.
    pass.reads = {WRK2::ANIMNUMB, WRK2::ELTNUMB, WRK2::IDENNUMB};
    // An empty list lets the row post. The first reason found ends the check, and an animal that
    // can no longer be read becomes a reason too.
    pass.check = [tagged, programmed](DataContext& c, WRK2::Record& r) {
        std::vector<std::string> reasons;
        tagged->table.clear();
        tagged->record.ANIMNUMB = r.ANIMNUMB;
        if (!readRowAnimal(tagged->table, ADAMD::ANIMNUMBK, kProcedure, 4)) {
            reasons.emplace_back(RecordDeletedText);
            return reasons;
        }
        const ADAMD::Record* animal = &tagged->record;
        const std::string tag(clip(r.ELTNUMB));
        // A blank tag, or the one the animal already has, needs no search. With 123 stored, a row
        // with 123 passes at once, while 456 is looked up among the other animals. A blank passes
        // as well and is written, which clears the animal's tag.
        if (!tag.empty() && tag != clip(animal->ELTNUMB))
            if (const auto other = tagCarrier(c, tag, animal->ANIMNUMB)) {
                reasons.push_back("There is already an Animal with this RFID Tag Number (" + *other + ")");
                return reasons;
            }
        const std::string identity(clip(r.IDENNUMB));
        // The identity is looked up only when it differs from the stored one, so a record found
        // under it must belong to another animal, and a single fetch is enough without excluding
        // this one.
        if (programmed && identity != clip(animal->IDENNUMB)) {
            auto other = c.access<ZADATA01AZ>();
            other->clear();
            other.rec().IDENNUMB = identity;
            if (other->fetch(ADAMDZ::IDENNUMBK) == 0)
                reasons.push_back("There is already an Animal with this Identity Number (" + identity + ")");
        }
        return reasons;
    };
    // The write changes the animal in the buffer the check read it into,
    // which nothing else moves (the checks read other animals through an
    // alias).
    pass.write = [tagged, programmed](DataContext& c, WRK2::Record& r) {
        tagged->record.ELTNUMB = std::string(clip(r.ELTNUMB));
        if (programmed) tagged->record.IDENNUMB = std::string(clip(r.IDENNUMB));
        // A failed update goes to the global error handler; it does not become a reason against
        // the row.
        if (const int rc = tagged->table.tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(c, kProcedure, 7, 1, rc, ADATA01A_decl.label, common::readErrorText(c, rc),
                                       "Unable to Update Animal record");
    };
    return runPostingPass(ctx, pass);
}

std::uint32_t buildTagChangeLog(DataContext& ctx)
{
    // Both tags come from the row and the animal record passed in is not used, so the old number
    // can still be printed after the posting has overwritten it on the animal.
    return fillChangeLog(ctx, kProcedure, WRK2::STRSORTK,
                         [](DataContext&, const WRK2::Record& r, const ADAMD::Record&, WRK1::Record& l) {
                             l.ELTNUMB = r.ELTNUMB;
                             l.ELTNUMB_ORIG = r.ELTNUMB_ORIG;
                             l.STRSORT = r.IDENNUMB;
                         });
}

namespace {

// Days in lamb: from the service of the newest positive diagnosis of the
// current lactation; 0 when the animal is not pregnant.
std::uint16_t daysInLamb(DataContext& ctx, const ADAMD::Record& a, Date today)
{
    if (a.PREGSTATUS == 0) return 0;
    auto r = ctx.access<ADOEST99>();
    r->clear();
    r.rec().ANIMNUMB = a.ANIMNUMB;
    r.rec().LACTNUMB = a.LACTNUMB;
    // The range holds the walk to this animal's current lactation. The first record with a
    // positive result and a mating date decides; a pregnant animal without such a record also gets
    // 0.
    r->setRange(ADOESZ::ANIMLACTNUMBPDDATE1DK, 2);
    while (r->next() == 0)
        if (r.rec().PDRESULT != 0 && !r.rec().MATDATE.isNull()) return daysSince(r.rec().OESDATE, today);
    return 0;
}

}  // namespace

std::uint32_t fillTagNumberList(DataContext& ctx, std::uint8_t sort)
{
    // Emptied before the write scope opens; the lines added below are then committed together at
    // the end.
    common::EMPTYWORKTABLE01(ctx, "PrtVID_EID_RFIDTagNumbers");
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, "PrtVID_EID_RFIDTagNumbers", 1, "WRKTAB01");
    const Date today = Date::today();
    auto rows = ctx.access<WRK02TAB>();
    auto lines = ctx.access<WRKTAB01>();
    auto a = ctx.access<ZADATA01AZ>();
    std::uint32_t written = 0;
    rows->clear();
    rows->setOrder(WRK2Z::INTNUMBK);
    while (rows->next() == 0) {
        a->clear();
        a.rec().ANIMNUMB = rows.rec().ANIMNUMB;
        // The list needs every row's animal: a failed read goes to fetchOrHalt, where the posting
        // would refuse just that row.
        common::fetchOrHalt(a.manager(), ADAMDZ::ANIMNUMBK, "PrtVID_EID_RFIDTagNumbers", 2,
                            "Unable to Read Master Animal Record");
        const ADAMD::Record& m = a.rec();
        auto& l = lines.rec();
        // l refers to the buffer being cleared, so this wipes what the previous animal left in it,
        // and the assignments below start from an empty line.
        lines->clear();
        l.INTNUMB = l.ANIMNUMB = m.ANIMNUMB;
        l.IDENNUMB = m.IDENNUMB;
        l.ELTNUMB = m.ELTNUMB;
        l.NAME = m.NAME;
        l.FLKNUMB = m.HRDNUMB;
        l.ICARBRDCODE = m.BRDCODE;
        l.BRTDATE = m.BRTDATE;
        l.LAMBDATE = m.LASTCALFDATE;
        l.EXPLAMBDATE = m.EXPCALFDATE;
        l.LACTNUMB = m.LACTNUMB;
        l.BRD_GROUP = m.BRDGNUMB != 0 ? common::GetExtBreedingGroup(ctx, m.BRDGNUMB) : std::string();
        l.DAYSLACTAT = m.LACTSTATUS != 0 ? daysSince(m.LASTCALFDATE, today) : 0;
        l.DAYSINLAMB = daysInLamb(ctx, m, today);
        const std::string identity(clip(m.IDENNUMB));
        // Tag 123 and identity A7 give "123-A7" for sort 2, so animals with the same tag, or with
        // none ("-A7"), still follow one another by identity. Any other sort value gives the
        // identity alone.
        l.STRSORT = sort == 2 ? std::string(clip(m.ELTNUMB)) + "-" + identity : identity;
        if (const int rc = lines->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, "PrtVID_EID_RFIDTagNumbers", 3, 1, rc, "WRKTAB01",
                                       common::readErrorText(ctx, rc), "Unable to Add Work Table record");
        ++written;
    }
    common::commitOrHalt(scope, ctx, "PrtVID_EID_RFIDTagNumbers", 1, "WRKTAB01");
    return written;
}

}  // namespace vlk::batch
