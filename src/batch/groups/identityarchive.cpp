/*
 * Renames ewes that have left the flock by adding a dash and their birth year to their identity,
 * for one first letter and one year per run. ArchiveIdentityNumbers walks the animals in a single
 * write scope; archivedIdentity works out the new identity from text alone, and inUse turns down
 * one already taken. Each rename is then carried into the lambing records by renameLambing and
 * renameSiblingRows. The commit comes after the last animal, so the animal, lambing and sibling
 * rows change together.
 */
#include "batch/groups/identityarchive.h"

#include <cctype>
#include <map>
#include <vector>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01B.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kTables = "ADATA01A,ADREP01A";

// Looks through a second access to the animal table, so the record the main walk stands on is not
// disturbed. The key is the identity alone, so an animal of any flock holding it counts.
bool inUse(DataContext& ctx, const std::string& identity)
{
    auto other = ctx.access<ZADATA01AZ>();
    other->clear();
    other.rec().IDENNUMB = identity;
    return other->fetch(ADAMDZ::IDENNUMBK) == 0;
}

// Does nothing on 0. It also guards the fetch that precedes a sibling's update, not just the
// writes.
void haltOnWrite(DataContext& ctx, int rc, const TableDecl& table, std::uint16_t step, std::string_view message)
{
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, IdentityArchiveProcedure, step, 1, rc, table.label,
                                   common::readErrorText(ctx, rc), message);
}

// A lamb born one of several also stands, under her identity, in the
// multiple-lamb rows of her dam's lambing of that day, where a new lamb's
// identity is looked for too: those rows take the new identity with her.
void renameSiblingRows(DataContext& ctx, const ADREP::Record& own, const std::string& was,
                       const std::string& identity)
{
    // The row numbers are gathered first and updated afterwards: PROGIDEN is part of the key being
    // walked, so renaming during the walk would move rows out of the range under it.
    std::vector<std::uint32_t> rows;
    auto lambings = ctx.access<ADCALF99>();
    lambings->clear();
    lambings.rec().ANIMNUMB = own.ANIMNUMB;
    lambings.rec().CALFDATE = own.CALFDATE;
    lambings->setRange(ADREPZ::ANIMNUMBCALFDATEK, 2);
    while (lambings->next() == 0) {
        auto siblings = ctx.access<ADREP01B>();
        siblings->clear();
        siblings.rec().BNOTNUMB = lambings.rec().BNOTNUMB;
        siblings.rec().PROGIDEN = was;
        siblings->setRange(ADMPL::BNOTNUMBPROGIDENK, 2);
        // The same identity can occur in another flock, so the flock has to match as well.
        while (siblings->next() == 0)
            if (siblings.rec().PROGHRDNUMB == own.PROGHRDNUMB) rows.push_back(siblings.rec().MULTINUMB);
    }
    for (const std::uint32_t row : rows) {
        auto sibling = ctx.access<ADREP01B>();
        sibling->clear();
        sibling.rec().MULTINUMB = row;
        haltOnWrite(ctx, sibling->fetch(ADMPL::MULTINUMBK), ADREP01B_decl, 4, "Unable to Update Progeny Record");
        sibling.rec().PROGIDEN = identity;
        haltOnWrite(ctx, sibling->tryUpdate(), ADREP01B_decl, 4, "Unable to Update Progeny Record");
    }
}

// An animal with no lambing row as progeny leaves both tables untouched. The old identity is
// passed on separately because the row handed to renameSiblingRows already holds the new one.
void renameLambing(DataContext& ctx, std::uint32_t animal, const std::string& was, const std::string& identity)
{
    auto lambings = ctx.access<ADREP01A>();
    lambings->clear();
    lambings.rec().PROGNUMB = animal;
    if (lambings->fetch(ADREP::PROGNUMBK) != 0) return;
    lambings.rec().PROGIDEN = identity;
    haltOnWrite(ctx, lambings->tryUpdate(), ADREP01A_decl, 4, "Unable to Update Progeny Record");
    renameSiblingRows(ctx, lambings.rec(), was, identity);
}

}  // namespace

// Pads with zeros and does not guess a century: "98" becomes "0098" and blank becomes "0000". Four
// characters or more are returned as they are, which also keeps 4 - size from wrapping below zero.
std::string archiveYear(std::string_view typed)
{
    const std::string_view y = trimmed(typed);
    return y.size() >= 4 ? std::string(y) : std::string(4 - y.size(), '0') + std::string(y);
}

// With letter 'a' and year "2015", "A123" born in 2015 becomes "A123-2015"; born in 2014 it gives
// nullopt. The year must already be in archiveYear's form, since it is compared as text with the
// padded birth year.
std::optional<std::string> archivedIdentity(std::string_view identity, char letter, std::string_view year,
                                            int birthYear)
{
    const std::string_view id = trimmed(identity);
    // Identity numbers are keyed without regard to case, and so is the letter.
    const auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    if (id.empty() || upper(id.front()) != upper(letter)) return std::nullopt;
    // An identity already carrying this year is left alone, so a repeated run adds no second
    // suffix.
    if (id.find("-" + std::string(year)) != std::string_view::npos) return std::nullopt;
    if (id.size() > ArchivableIdentityLength) return std::nullopt;
    if (archiveYear(std::to_string(birthYear)) != year) return std::nullopt;
    return std::string(id) + "-" + std::string(year);
}

// Returns nullopt when the user cancels, and 0 when the walk ended with nothing to rename.
std::optional<std::int64_t> ArchiveIdentityNumbers(DataContext& ctx, char letter, std::string_view year)
{
    UserPort& port = ctx.errors().port();
    const std::uint16_t female = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
    auto animals = ctx.access<ADATA01A>();
    ProgressScope progress(port, IdentityArchiveCaption, animals->recordCount());
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, IdentityArchiveProcedure, 1, kTables);
    // Remembers the verdict for each status number, so its code is looked up once per status and
    // not once per animal.
    std::map<std::uint16_t, bool> outOfFlock;
    std::int64_t done = 0, changed = 0;
    animals->clear();
    animals.rec().GENDER = female;
    animals->setRange(ADAMD::GENDERK, 1);
    while (animals->next() == 0) {
        // Asked before anything is written for this animal; leaving here skips the commit.
        if (!progress.step(++done)) return std::nullopt;
        ADAMD::Record& a = animals.rec();
        auto out = outOfFlock.find(a.INHRDSTATUS);
        if (out == outOfFlock.end()) {
            // Only a known status other than alive in the flock or moved to
            // commercial status counts as gone: a live ewe keeps her number.
            const std::string code = a.INHRDSTATUS == 0 ? "" : common::GetExtSystemCodeData(ctx, a.INHRDSTATUS);
            out = outOfFlock.emplace(a.INHRDSTATUS, !code.empty() && code != "000" && code != "001").first;
        }
        // The null test must come before the birth year is taken below.
        if (!out->second || a.BRTDATE.isNull()) continue;
        const auto identity = archivedIdentity(a.IDENNUMB, letter, year, a.BRTDATE.year());
        // An animal whose new identity is already taken keeps her old one and is not counted.
        if (!identity || inUse(ctx, *identity)) continue;
        // Copied before the field is overwritten, because the sibling rows are still filed under
        // the old identity.
        const std::string was(clip(a.IDENNUMB));
        a.IDENNUMB = *identity;
        haltOnWrite(ctx, animals->tryUpdate(), ADATA01A_decl, 3, "Unable to Update Animal Record");
        renameLambing(ctx, a.ANIMNUMB, was, *identity);
        ++changed;
    }
    common::commitOrHalt(scope, ctx, IdentityArchiveProcedure, 1, kTables);
    return changed;
}

std::string archiveChangedText(std::int64_t changed)
{
    return std::to_string(changed) + std::string(IdentityArchiveChangedText);
}

}  // namespace vlk::batch
