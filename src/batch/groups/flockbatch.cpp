/*
 * Moves the marked animals of the work table to another flock in one posting pass. For each row
 * the check reads the animal, refuses it with a reason or works out its new family and remarks,
 * and leaves the result in buffers it shares with the write; the write then stores the animal and
 * records the old and new flock in the row. The change log is built afterwards from the rows that
 * posted, taking the old flock from the row and the new one from the stored animal, so it has to
 * run after the pass and before the work table is compiled again.
 */
#include "batch/groups/flockbatch.h"

#include <memory>

#include "batch/groups/groupbatch.h"
#include "batch/frame/reprobatch.h"
#include "batch/frame/batchframework.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/HDATA01B.h"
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

constexpr std::string_view kProcedure = FlockBatchProcedure;
// Measured in characters, not bytes.
constexpr std::size_t kRemarksRoom = 1024;

std::string dateText(Date d)
{
    static const std::optional<Picture> picture = Picture::parse("@d06");
    return std::string(clip(picture->format(static_cast<std::int64_t>(d.count()))));
}

std::size_t characters(std::string_view utf8)
{
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so an accented letter
    // stored in two bytes counts as one character.
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::string clippedRight(std::string_view text)
{
    // Only blanks and line ends are taken off; a tab at the end stays and counts as text.
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
    return std::string(text.substr(0, end));
}

// False for an animal another station deleted since the rows were compiled.
bool readAnimal(DataContext& ctx, std::uint32_t animal, ADAMD::Record& into)
{
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    const bool found = readRowAnimal(a.manager(), ADAMD::ANIMNUMBK, kProcedure, 11);
    into = a.rec();
    return found;
}

bool identityInFlock(DataContext& ctx, std::uint16_t flock, std::string_view identity)
{
    auto other = ctx.access<ZADATA01AA>();
    other->clear();
    other.rec().HRDNUMB = flock;
    other.rec().IDENNUMB = std::string(identity);
    return other->fetch(ADAMDA::FLKIDENNUMBK) == 0;
}

bool breedInFlock(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    auto params = ctx.access<HDHBRB99>();
    params->clear();
    params.rec().HRDNUMB = flock;
    params.rec().BRDCODE = std::string(breed);
    return params->fetch(HDHBBZ::FLKNUMBBRDCODEK) == 0;
}

// The family of the same name in the new flock: nullopt when the new flock
// has none of that name; 0 when the animal has no family, or its family
// record is gone.
std::optional<std::uint32_t> familyInFlock(DataContext& ctx, std::uint32_t family, std::uint16_t flock,
                                           std::string* name)
{
    // No family needs no lookup: the animal arrives in the new flock without one as well.
    if (family == 0) return 0u;
    auto f = ctx.access<ADCFAM99>();
    f->clear();
    f.rec().CFAMNUMB = family;
    if (f->fetch(ADFAMZ::CFAMNUMBK) != 0) return 0u;
    *name = std::string(clip(f.rec().FAMILY));
    // The buffer still holds the old flock's family, so it is cleared before the second lookup by
    // flock and name. The name was handed out before this, so that a refusal can quote it.
    f->clear();
    f.rec().HRDNUMB = flock;
    f.rec().FAMILY = *name;
    if (f->fetch(ADFAMZ::FLKNUMBFAMILYK) != 0) return std::nullopt;
    return f.rec().CFAMNUMB;
}

}  // namespace

std::optional<std::string> moveDateRefusal(Date date, Date today)
{
    // Today passes, and so does a blank date.
    if (!date.isNull() && date > today) return std::string("The Animal Movement Date cannot be a Date in the Future");
    return std::nullopt;
}

std::optional<std::string> remarksWithMove(std::string_view remarks, std::uint16_t from, std::uint16_t to, Date date)
{
    // Trimmed first, so trailing blanks use up no room and remarks of nothing but blanks get the
    // wording for empty ones.
    const std::string before = clippedRight(remarks);
    // With remarks "Lame", a move from 3 to 12 gives "Lame", a line break, then "Moved from Flock:
    // 3 to 12 on" and the date; with empty remarks the text starts "Animal was moved from Flock: 3
    // to 12 on".
    std::string move = before.empty() ? "Animal was moved from Flock: " : "\r\nMoved from Flock: ";
    move += std::to_string(from) + " to " + std::to_string(to) + " on " + dateText(date);
    // The room is what the whole line takes, so a longer flock number or a
    // blank date is never cut off at the end.
    if (characters(before) + characters(move) > kRemarksRoom) return std::nullopt;
    return before + move;
}

bool checkFlockPosting(DataContext& ctx)
{
    UserPort& port = ctx.errors().port();
    // Counted before the question is put, so the user is never asked to confirm an empty
    // selection.
    if (countSelected(ctx, FlockBatchProcedure) == 0) {
        port.message("You did not select any Animals", "Warning", Icon::Exclamation, Button::Ok);
        return false;
    }
    return port.askYesNo("Are you satisfied that you selected the animals\rwhose Flock Number must be changed to the new "
                         "Flock\r",
                         "Warning", false);
}

PassOutcome postFlockNumbers(DataContext& ctx, AccessControl& access, const FlockPosting& posting)
{
    // The pass runs inside this call, which is why the lambda may hold the posting by reference.
    return postIfAllowed(ctx, access, kProcedure, [&] { return postFlockPass(ctx, posting); });
}

PassOutcome postFlockPass(DataContext& ctx, const FlockPosting& posting, const std::function<void()>& step)
{
    const std::uint16_t to = posting.flock;
    // The check and the write are separate callbacks, so what the check found reaches the write of
    // the same row through these two shared values. Each check overwrites them; the write
    // therefore relies on its own row's check having run last.
    auto animal = std::make_shared<ADAMD::Record>();
    auto family = std::make_shared<std::uint32_t>(0);
    PostingPass pass;
    pass.procedure = std::string(kProcedure);
    pass.tables = "WRKTAB02,ADATA01A";
    pass.walk = PassWalk::Marked;
    pass.skip = MemberSkip::Nothing;
    pass.firstStep = 10;
    pass.step = step;
    // The row fields the two callbacks use: the check looks up by the animal number, the write
    // sets both flock numbers.
    pass.reads = {WRK2::ANIMNUMB, WRK2::OFLKNUMB, WRK2::FLKNUMB};
    // The tests stop at the first reason, so a refused row carries one text. An empty list lets
    // the row post.
    pass.check = [posting, to, animal, family](DataContext& c, WRK2::Record& r) -> std::vector<std::string> {
        if (!readAnimal(c, r.ANIMNUMB, *animal)) return {std::string(RecordDeletedText)};
        const ADAMD::Record& a = *animal;
        const std::string n = std::to_string(to);
        // Has to come before the identity test: an animal already in the target flock would
        // otherwise be found there itself and be refused as its own duplicate.
        if (a.HRDNUMB == to)
            return {"The Animals is in the new Flock (" + n + ")... no Flock Number change was Posted"};
        if (identityInFlock(c, to, clip(a.IDENNUMB)))
            return {"There is already an Animal with Identity Number " + std::string(clip(a.IDENNUMB)) +
                    " in Flock No.: " + n + "... no Flock Number change was Posted"};
        if (!breedInFlock(c, to, clip(a.BRDCODE)))
            return {"The Breed (" + std::string(clip(a.BRDCODE)) +
                    ") is not in the Flock/Breed Paramaters Table for Flock No.: " + n};
        std::string name;
        const auto f = familyInFlock(c, a.FAMILY, to, &name);
        // Only a named family missing from the new flock refuses the row. The value 0 is accepted
        // and written, so an animal whose family record is gone loses the dead number in the move.
        if (!f) return {"The Ewe Family (" + name + ") is not in the Ewe Family Table for Flock No.: " + n};
        *family = *f;
        if (posting.savePreviousFlock) {
            // Built from the flock the animal is leaving, and kept in the shared copy only;
            // nothing is stored until the write. Without the option the copy holds the remarks as
            // read, and the write puts the same text back.
            const auto remarks = remarksWithMove(animal->Remarks, a.HRDNUMB, to, posting.moveDate);
            if (!remarks) return {"There is not enough space in the Remarks field to save the Movement Statistics"};
            animal->Remarks = *remarks;
        }
        return {};
    };
    // The write changes the animal in the buffer the check read it into (the
    // checks read other animals through an alias); read again only if the
    // buffer has moved.
    pass.write = [to, animal, family](DataContext& c, WRK2::Record& r) {
        // The old flock is kept in the row because the animal itself no longer shows it after the
        // update; the change log reads it from here.
        r.OFLKNUMB = animal->HRDNUMB;
        auto a = c.access<ADATA01A>();
        // The update goes to the record the buffer stands on, so the buffer must hold this very
        // animal, still in its old flock, before fields are changed.
        if (a->currentRowid() == 0 || a.rec().ANIMNUMB != animal->ANIMNUMB || a.rec().HRDNUMB != animal->HRDNUMB) {
            a->clear();
            a.rec().ANIMNUMB = animal->ANIMNUMB;
            common::fetchOrHalt(a.manager(), ADAMD::ANIMNUMBK, kProcedure, 11, "Unable to Read Animal record");
        }
        a.rec().HRDNUMB = to;
        a.rec().FAMILY = *family;
        a.rec().Remarks = animal->Remarks;
        if (const int rc = a->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(c, kProcedure, 16, 1, rc, ADATA01A_decl.label, common::readErrorText(c, rc),
                                       "Unable to Update Animal record");
        r.FLKNUMB = to;
    };
    return runPostingPass(ctx, pass);
}

std::uint32_t buildFlockChangeLog(DataContext& ctx)
{
    // The helper walks the posted rows and fills the fields common to every log; the lambda adds
    // what is particular to flocks.
    return fillChangeLog(ctx, kProcedure, WRK2::INTNUMBK,
                         [](DataContext& c, const WRK2::Record& r, const ADAMD::Record& a, WRK1::Record& l) {
                             // Five figures, so that every flock number sorts and breaks in its place.
                             static const std::optional<Picture> fiveFigures = Picture::parse("@n05");
                             const std::string before(
                                 clip(fiveFigures->format(static_cast<std::int64_t>(r.OFLKNUMB))));
                             // The log's group fields are reused here: PRODGROUP and SCDESC01 hold
                             // the old flock and its name, FEEDGROUP and SCDESC02 the new one.
                             l.PRODGROUP = std::to_string(r.OFLKNUMB);
                             l.SCDESC01 = common::GetExtFlockName(c, r.OFLKNUMB);
                             l.FEEDGROUP = std::to_string(a.HRDNUMB);
                             l.SCDESC02 = common::GetExtFlockName(c, a.HRDNUMB);
                             // Old flock 7 and identity A12 give "00007 - A12". As plain text 7
                             // would sort after 12; padded, 00007 comes before 00012. The break
                             // field holds the flock part alone, so it changes exactly when the
                             // old flock does.
                             l.STRSORT = before + " - " + std::string(clip(r.IDENNUMB));
                             l.GRPBREAK = before;
                         });
}

}  // namespace vlk::batch
