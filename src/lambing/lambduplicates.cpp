/*
 * Looks for another record that already carries a new lamb's identity, mark with year and
 * sequence, tattoo or electronic tag, and words what was found. The public searches differ in the
 * keys they use and the fields they fill; they pack these into a Search and hand it to one shared
 * routine. That routine walks the animals, the lambings and the multiple-lamb rows in turn and
 * stops at the first hit. Nothing is written, so an answer holds just for the moment of the
 * search.
 */
#include "lambing/lambduplicates.h"

#include <functional>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::lambing {

using namespace vlk::dict;

namespace {

// The first record whose `fixed` leading key fields equal those `set` puts
// in the buffer, other than one `skip` names.
template <class Alias>
std::optional<typename Alias::Record> firstOf(DataContext& ctx, KeyId key, int fixed,
                                              const std::function<void(typename Alias::Record&)>& set,
                                              const std::function<bool(const typename Alias::Record&)>& skip)
{
    // The record is returned as a copy, so the caller can use it after this access object has
    // gone.
    auto t = ctx.access<Alias>();
    // Clearing comes first so that values left in the buffer do not mix with the key fields `set`
    // fills in.
    t->clear();
    set(t.rec());
    // The range is taken from the values now in the buffer, so `set` has to run before this line.
    t->setRange(key, fixed);
    // A skipped record does not end the search: a second record under the same key is still found
    // behind the lamb's own.
    while (t->next() == 0)
        if (!skip(t.rec())) return t.rec();
    return std::nullopt;
}

// One search spelled out for the three tables: the key to walk in each, and a setter that fills
// that key's leading fields.
struct Search {
    KeyId animals;
    KeyId lambings;
    KeyId rows;
    // Shared by the three keys, so they must all begin with the same number of searched fields,
    // and each setter must fill exactly those.
    int fixed;
    std::function<void(ADAMD::Record&)> animal;
    std::function<void(ADREP::Record&)> lambing;
    std::function<void(ADMPL::Record&)> row;
};

// Returns the first holder in table order, so a value held by both an animal and a lambing is
// reported as the animal's.
std::optional<Duplicate> held(DataContext& ctx, const Search& s, const Except& except)
{
    // A zero in `except` means there is no own record to pass over; without that test a zero would
    // be compared as a real number.
    if (const auto a = firstOf<ZADATA01AZ>(ctx, s.animals, s.fixed, s.animal, [&](const ADAMD::Record& r) {
            return except.animal != 0 && r.ANIMNUMB == except.animal;
        }))
        return Duplicate{Holder::Animal, std::string(clip(a->IDENNUMB))};
    if (const auto l = firstOf<ADCALF99>(ctx, s.lambings, s.fixed, s.lambing, [&](const ADREP::Record& r) {
            return except.lambing != 0 && r.BNOTNUMB == except.lambing;
        }))
        return Duplicate{Holder::Lambing, std::string(clip(l->PROGIDEN))};
    // Callers that set `rows` to false get an answer from animals and lambings alone.
    if (!except.rows) return std::nullopt;
    if (const auto m = firstOf<ADCALM99>(ctx, s.rows, s.fixed, s.row, [&](const ADMPL::Record& r) {
            return except.row != 0 && r.MULTINUMB == except.row;
        }))
        return Duplicate{Holder::MultiLamb, std::string(clip(m->PROGIDEN))};
    return std::nullopt;
}

// For a lambing and "Tattoo Number" this gives "There is already a Lamb with this Tattoo Number",
// then the holder's identity on a second line.
std::string heldText(const Duplicate& d, std::string_view what)
{
    const std::string_view who = d.holder == Holder::Animal  ? "an animal"
                                 : d.holder == Holder::Lambing ? "a Lamb"
                                                               : "a Multi-Lamb";
    return "There is already " + std::string(who) + " with this " + std::string(what) + "\rIdentity No.: " +
           d.identity;
}

}  // namespace

// The same identity in another flock is no duplicate, because the flock is the first of the two
// fixed key fields.
std::optional<Duplicate> identityHeld(DataContext& ctx, std::uint16_t flock, std::string_view identity,
                                      const Except& except)
{
    const std::string id(identity);
    return held(ctx,
                {ADAMDZ::FLKIDENNUMBK, ADREPZ::PROGFLKNUMBIDENK, ADMPLZ::PROGHRDNUMBIDENK, 2,
                 [&](ADAMD::Record& r) { r.HRDNUMB = flock, r.IDENNUMB = id; },
                 [&](ADREP::Record& r) { r.PROGHRDNUMB = flock, r.PROGIDEN = id; },
                 [&](ADMPL::Record& r) { r.PROGHRDNUMB = flock, r.PROGIDEN = id; }},
                except);
}

std::optional<Duplicate> tripleHeld(DataContext& ctx, std::string_view mark, std::string_view year,
                                    std::string_view sequence, const Except& except)
{
    // One filled part is enough to search, and the blank parts then have to match as blanks.
    if (clip(mark).empty() && clip(year).empty() && clip(sequence).empty()) return std::nullopt;
    const std::string m(clip(mark)), y(clip(year)), n(clip(sequence));
    return held(ctx,
                {ADAMDZ::FDMYEARSEQNUMBK, ADREPZ::FDMYEARSEQNUMBK, ADMPLZ::HDMYEARSEQNUMBK, 3,
                 [&](ADAMD::Record& r) { r.HDM = m, r.YEAR = y, r.SEQNUMB = n; },
                 [&](ADREP::Record& r) { r.PROGHDM = m, r.PROGYEAR = y, r.PROGSEQNUMB = n; },
                 [&](ADMPL::Record& r) { r.PROGHDM = m, r.PROGYEAR = y, r.PROGSEQNUMB = n; }},
                except);
}

std::optional<Duplicate> tattooHeld(DataContext& ctx, std::string_view tattoo, const Except& except)
{
    // Without this, a lamb with no tattoo would match the other records that have none.
    if (clip(tattoo).empty()) return std::nullopt;
    const std::string t(clip(tattoo));
    return held(ctx,
                {ADAMDZ::TATNUMBK, ADREPZ::TATNUMBK, ADMPLZ::TATNUMBK, 1, [&](ADAMD::Record& r) { r.TATNUMB = t; },
                 [&](ADREP::Record& r) { r.TATNUMB = t; }, [&](ADMPL::Record& r) { r.TATNUMB = t; }},
                except);
}

std::optional<Duplicate> tagHeld(DataContext& ctx, std::string_view tag, const Except& except)
{
    // A blank tag is no tag, so it cannot be a duplicate.
    if (clip(tag).empty()) return std::nullopt;
    const std::string t(clip(tag));
    return held(ctx,
                {ADAMDZ::ELTNUMBK, ADREPZ::PROGELTNUMBK, ADMPLZ::PROGELTNUMBK, 1,
                 [&](ADAMD::Record& r) { r.ELTNUMB = t; }, [&](ADREP::Record& r) { r.PROGELTNUMB = t; },
                 [&](ADMPL::Record& r) { r.PROGELTNUMB = t; }},
                except);
}

// `rowsSayRecord` changes the wording for a multiple-lamb row alone; the other two holders have
// one fixed text.
std::string identityHeldText(Holder holder, bool rowsSayRecord)
{
    switch (holder) {
        case Holder::Animal: return "There is already a Animal with this Identity Number";
        case Holder::Lambing: return "There is already a Lamb with this Identity Number";
        case Holder::MultiLamb: break;
    }
    return rowsSayRecord ? "There is already a Multi-Lamb Record with this Identity Number"
                         : "There is already a Multi-Lamb with this Identity Number";
}

std::string tripleHeldText(const Duplicate& d)
{
    return heldText(d, "FDM,Year & Seq Number");
}

std::string tattooHeldText(const Duplicate& d)
{
    return heldText(d, "Tattoo Number");
}

std::string tagHeldText(const Duplicate& d)
{
    return heldText(d, "Electronic Number");
}

}  // namespace vlk::lambing
