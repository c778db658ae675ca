/*
 * Finds an animal by the visual number of its tag and stores a new identity and tag number on the
 * animal found. The search makes up to two passes over the animal master; each empties work table
 * 9, fills it with candidates in a committed write scope, and then lets chosen() settle on one
 * row. ReTagSession runs that search on a typed number and keeps the result twice, in shown_ and
 * in the shared master record buffer. duplicateOf and handBack rely on that state, so an animal
 * has to be found before they are of use.
 */
#include "devices/uhftagsearch.h"

#include <cstdio>
#include <utility>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "devices/hftaglookups.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::devices {

using namespace vlk::common;

using namespace vlk::dict;

namespace {

constexpr std::string_view kSearch = "SearchAnimalUHFTagSeqNo";

// Runs inside the write scope of the pass that calls it; step goes to the error handler and tells
// which pass the insert belonged to.
void addCandidate(DataContext& ctx, const ADAMD::Record& animal, std::uint16_t step)
{
    auto row = ctx.access<WRK09TAB>();
    row->clear();
    auto& r = row.rec();
    char flock[8];
    std::snprintf(flock, sizeof flock, "%02u", static_cast<unsigned>(animal.HRDNUMB));
    // The internal number is what chosen() returns later; the other columns describe the animal.
    r.INTNUMB = animal.ANIMNUMB;
    // The sort key is the flock, padded to at least two digits, followed by the identity: flock 7
    // with identity 000123 gives 07000123.
    r.STRSORT = flock + std::string(clip(animal.IDENNUMB));
    r.FLKNUMB = animal.HRDNUMB;
    r.IDENNUMB = animal.IDENNUMB;
    r.BRDCODE = animal.BRDCODE;
    r.BRTDATE = animal.BRTDATE;
    r.LAMBDATE = animal.LASTCALFDATE;
    r.LACTNUMB = animal.LACTNUMB;
    r.BDAMIDEN = hftag::parentIdentity(ctx, animal.ANIMNUMB, hftag::Parent::Dam);
    r.SIREIDEN = hftag::parentIdentity(ctx, animal.ANIMNUMB, hftag::Parent::Sire);
    r.PGRP_CODE = GetExtProductionGroup(ctx, animal.PRODNUMB);
    r.FGRP_CODE = GetExtFeedingGroup(ctx, animal.FEEDNUMB);
    r.WISA_CODE = GetExtUserCodeData(ctx, animal.WISA);
    const int rc = row->tryInsert();
    GLOBALERRORHANDLER(ctx, kSearch, step, 1, rc, "WRKTAB09", ErrorManager::lastError().text,
                       "Unable to Add Work Table Record");
}

// The animal of the candidates: the only one, or the one the user selects.
std::uint32_t chosen(DataContext& ctx, std::uint16_t& count, const SelanAnimal& select)
{
    // Reads the work table after the pass has committed. A result of 0 means no candidate, a row
    // that could not be read, or a selection the user did not complete.
    auto rows = ctx.access<WRKTAB09>();
    const std::int64_t n = rows->recordCount();
    count = n > 0 ? static_cast<std::uint16_t>(n) : 0;
    if (count == 0) return 0;
    if (count == 1) {
        rows->setOrder(WRK9::STRSORTK);
        return rows->next() == 0 ? rows.rec().INTNUMB : 0;
    }
    // The response is reset before the call, so a missing callback, or one that reports nothing,
    // counts as no choice. The request goes back to None whatever the answer was.
    ctx.GLOBALREQUEST = Request::Select;
    ctx.GLOBALRESPONSE = Response::None;
    if (select) select(ctx);
    ctx.GLOBALREQUEST = Request::None;
    return ctx.GLOBALRESPONSE == Response::Completed ? rows.rec().INTNUMB : 0;
}

bool endsWith(std::string_view text, std::string_view tail)
{
    // The size test has to come first: with a text of 4 characters and a tail of 6 the unsigned
    // subtraction would wrap and substr would throw.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::string searchText(std::string_view visual)
{
    return "Search for an Animal with Visual Tag Number: " + std::string(clip(visual));
}

std::uint32_t SearchAnimalUHFTagSeqNo(DataContext& ctx, std::string_view visual, std::uint16_t& count,
                                      const SelanAnimal& select)
{
    count = 0;
    const std::string number(clip(visual));
    // A blank number would match every tag.
    if (number.empty()) return 0;
    const std::string text = searchText(number);

    // Pass 1: the in-flock animals whose identity is the visual number.
    EMPTYWORKTABLE09(ctx, kSearch);
    std::uint32_t animal = 0;
    {
        // This scope ends with the block, so the progress display is gone before chosen() can open
        // a selection.
        ProgressScope progress(ctx.errors().port(), kSearchCaption, 16);
        WriteScope pass(ctx, Writes::WorkOnly);
        haltUnlessStarted(pass, ctx, kSearch, 1, "WRK09TAB");
        auto animals = ctx.access<ZADATA01AZ>();
        animals->clear();
        // The range takes its key value from the record buffer, so the number is set after the
        // clear and before setRange.
        animals.rec().IDENNUMB = number;
        animals->setRange(ADAMDZ::IDENNUMBK, 1);
        for (std::int64_t n = 1; animals->next() == 0; ++n) {
            // The number of records is not known beforehand, so the position wraps: record 15
            // shows 15, record 16 shows 0, record 17 shows 1.
            progress.step(n % 16, text);
            // An animal without an in-flock status is not in the flock.
            const std::uint16_t status = animals.rec().INHRDSTATUS;
            if (status == 0) continue;
            // The record holds an internal status number, which is translated to its external code
            // before the comparison.
            const std::string code = GetExtSystemCodeData(ctx, status);
            if (code == "000" || code == "001") addCandidate(ctx, animals.rec(), 2);
        }
        commitOrHalt(pass, ctx, kSearch, 2, "WRK09TAB", "Unable to Add Work Table Record");
    }
    animal = chosen(ctx, count, select);

    // Pass 2: the animals of status 000 whose tag number ends in it.
    if (animal == 0) {
        // Pass 2 also runs when pass 1 had several candidates and the user took none, so those
        // rows must go before new ones are added.
        EMPTYWORKTABLE09(ctx, kSearch);
        // The reverse translation, code to internal number, is done once here because the range
        // below needs the stored value.
        const std::uint16_t inFlock = GetIntSystemCodeData(ctx, "CANC", "000", "000");
        count = 0;
        ProgressScope progress(ctx.errors().port(), kSearchCaption, 128);
        WriteScope pass(ctx, Writes::WorkOnly);
        haltUnlessStarted(pass, ctx, kSearch, 3, "WRK09TAB");
        auto animals = ctx.access<ZADATA01AZ>();
        animals->clear();
        animals.rec().INHRDSTATUS = inFlock;
        animals->setRange(ADAMDZ::ALIVESTATUSK, 1);
        for (std::int64_t n = 1; animals->next() == 0; ++n) {
            progress.step(n % 128, text);
            // The tag number is compared from its end: 000123 matches a tag whose last six
            // characters are 000123, whatever stands before them.
            if (endsWith(clip(animals.rec().ELTNUMB), number)) addCandidate(ctx, animals.rec(), 4);
        }
        commitOrHalt(pass, ctx, kSearch, 4, "WRK09TAB", "Unable to Add Work Table Record");
        // Here the progress scope is still alive when chosen() runs, so it is finished by hand
        // first.
        progress.finish();
        animal = chosen(ctx, count, select);
    }

    // The animal number is already a copy of its own, so the candidates can be dropped on every
    // path that searched.
    EMPTYWORKTABLE09(ctx, kSearch);
    return animal;
}

ReTagSession::ReTagSession(DataContext& ctx, SerialPort& serial, std::string& tag, SelanAnimal select,
                           AnimalSearch search)
    : UhfTagProgrammingSession(ctx, serial, "SearchAnimalUHFTagSeqNoReTag"),
      tag_(tag),
      select_(std::move(select)),
      search_(std::move(search))
{
}

// Leaves the session idle with result 0; false means that the communication parameters could not
// be read.
bool ReTagSession::open()
{
    if (!readCommunicationParameters()) return false;
    result_ = 0;
    stopTimer();
    return true;
}

void ReTagSession::acceptSequenceNumber(std::string_view typed)
{
    seqNo_ = assignString(typed, 6);
    if (seqNo_.empty()) return;
    if (!hftag::numericText(seqNo_)) {
        warn("The Supplied Sequence Number is Not Numeric");
        return;
    }
    // Pads to the six digits the search compares: 123 becomes 000123, and a full six digits gain
    // nothing. The subtraction relies on the limit of 6 given to assignString above.
    seqNo_.insert(0, 6 - seqNo_.size(), '0');

    std::uint16_t count = 0;
    const std::uint32_t found = search_(ctx_, seqNo_, count, select_);
    if (found == 0) {
        // The count is that of the last pass, so 2 or more with no animal means that the user
        // declined the selection.
        warn(count < 2 ? "There is not an Animal for the Supplied Sequence Number"
                       : "One of the Animal's with the Supplied Sequence Number was not Selected");
        forgetAnimal();
        return;
    }
    auto a = ctx_.access<ZADATA01AA>();
    // The full master record is read by its key; handBack later expects this buffer to hold the
    // same animal.
    a->clear();
    a.rec().ANIMNUMB = found;
    fetchOrHalt(a.manager(), ADAMDA::ANIMNUMBK, procedure_, 3, "Unable to Read Master Animal Record");
    shown_ = hftag::particularsOf(ctx_, a.rec());
    brtDate_ = shown_.birth;
}

void ReTagSession::forgetAnimal()
{
    // Buffer and particulars are cleared together; with animal 0 in shown_, handBack refuses to
    // write.
    ctx_.access<ZADATA01AA>()->clear();
    shown_ = {};
    brtDate_ = Date();
}

std::string ReTagSession::duplicateOf(const std::string& tagNumber, const std::string& identity)
{
    // An empty answer means no duplicate. The tag number is checked first, so its message wins
    // when both values are taken.
    std::string found;
    if (animalWithTag(tagNumber, &found)) return tagHeldBy("an Animal", found, tagNumber);
    if (animalWithIdentity(shown_.flock, identity, shown_.animal))
        return identityHeldBy("an Animal", identity, shown_.flock);
    return {};
}

bool ReTagSession::handBack(const std::string& sequence, const std::string& tagNumber)
{
    auto a = ctx_.access<ZADATA01AA>();
    // The buffer is shared, so it must still hold the animal shown: its ANIMNUMB is the key for
    // the read below.
    if (shown_.animal == 0 || a.rec().ANIMNUMB != shown_.animal) return false;
    // The stored record gets the two new values; what else was read when the
    // animal was shown may have changed since, so it is read again in the
    // scope that writes it.
    WriteScope scope(ctx_);
    haltUnlessStarted(scope, ctx_, procedure_, 2, "ADATA01A");
    fetchOrHalt(a.manager(), ADAMDA::ANIMNUMBK, procedure_, 2, "Unable to Update Master Animal Record");
    // Assigned after the fetch, which would otherwise overwrite both values with the stored ones.
    a.rec().IDENNUMB = assignString(sequence, 14);
    a.rec().ELTNUMB = assignString(tagNumber, 24);
    const int rc = a->tryUpdate();
    GLOBALERRORHANDLER(ctx_, procedure_, 2, 1, rc, "ADATA01A", ErrorManager::lastError().text,
                       "Unable to Update Master Animal Record");
    commitOrHalt(scope, ctx_, procedure_, 2, "ADATA01A", "Unable to Update Master Animal Record");
    // The caller's tag changes only once the record has been committed.
    tag_ = tagNumber;
    return true;
}

}  // namespace vlk::devices
