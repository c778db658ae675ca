/*
 * Reads, for the mating lists, what they need of a female from the animal, heat, weighing,
 * condition score and parameter tables. walkFemales drives a list by calling back for each female
 * that passes; the list can then ask the other functions about her, each of which opens its own
 * table access and sets its own range. FlockBreedParameters keeps state across a compile: it
 * remembers the parameters read and gathers the animals without any, for warn to report at the
 * end.
 */
#include "analyses/matingrows.h"

#include <unordered_map>

#include "analyses/reportoptionwindow.h"
#include "common/animal/animalages.h"
#include "common/selection/filterblock.h"
#include "common/selection/selectionchecks.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

void walkFemales(DataContext& ctx, const common::FilterBlock& b, CompileRows& rows,
                 const std::function<void(const ADAMD::Record&)>& each)
{
    auto animals = ctx.access<ADATA01A>();
    animals->clear();
    // The gender must be set before setRange, which takes the key value from the record and limits
    // the walk to females.
    animals.rec().GENDER = femaleGender(ctx);
    animals->setRange(ADAMD::GENDERK, 1);
    // Each in-flock status's system code read once.
    std::unordered_map<std::uint16_t, bool> live;
    while (animals->next() == 0) {
        rows.read();
        const ADAMD::Record f = animals.rec();
        auto status = live.find(f.INHRDSTATUS);
        if (status == live.end())
            status = live.emplace(f.INHRDSTATUS, common::CheckLiveStatus(ctx, f.INHRDSTATUS) == 1).first;
        // Statuses that are not live are remembered too, so the map's false is an answer and not a
        // gap.
        if (!status->second) continue;
        if (!b.passesFlock(f.HRDNUMB) || !b.passesBreed(f.BRDCODE) || !b.passesLactationRange(f.LACTNUMB)) continue;
        if (b.passesGroups(ctx, f)) each(f);
    }
}

std::string animalIdentity(DataContext& ctx, std::uint32_t animal)
{
    if (animal == 0) return {};
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    return a->fetch(ADAMD::ANIMNUMBK) == 0 ? std::string(clip(trimmed(a.rec().IDENNUMB))) : std::string();
}

std::optional<ADOES::Record> latestHeatOfLactation(DataContext& ctx, std::uint32_t female, std::uint16_t lactation)
{
    auto r = ctx.access<ADREP02A>();
    r->clear();
    r.rec().ANIMNUMB = female;
    r.rec().LACTNUMB = lactation;
    // Fixes the first two key fields, animal and lactation, leaving the date and time to order the
    // records; one read is then enough.
    r->setRange(ADOES::ANIMLACTNUMBOESDATETIME2DK, 2);
    if (r->next() != 0) return std::nullopt;
    return r.rec();
}

std::uint16_t lactationMatings(DataContext& ctx, std::uint32_t female, std::uint16_t lactation)
{
    auto r = ctx.access<ADREP02A>();
    r->clear();
    r.rec().ANIMNUMB = female;
    r.rec().LACTNUMB = lactation;
    r->setRange(ADOES::ANIMLACTNUMBMATDATETIME2DK, 2);
    // Stops at 65535 instead of wrapping round to 0.
    std::uint16_t n = 0;
    while (r->next() == 0)
        if (!r.rec().MATDATE.isNull() && n < 0xFFFF) ++n;
    return n;
}

LatestMeasures latestMeasuresSince(DataContext& ctx, std::uint32_t animal, Date since)
{
    LatestMeasures m;
    auto w = ctx.access<ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    w->setRange(ADAWS::ANIMNUMBMEASDATEDK, 1);
    // Only the first record is tested: the newest comes first, so when it lies before `since` the
    // older ones do too. A weighing on the day itself counts.
    if (w->next() == 0 && !(w.rec().MEASDATE < since)) m.weight = w.rec().WEIGHT;
    auto c = ctx.access<ADGRW03A>();
    c->clear();
    c.rec().ANIMNUMB = animal;
    c->setRange(ADACS::ANIMNUMBEVALDATEDK, 1);
    if (c->next() == 0 && !(c.rec().EVALDATE < since)) m.score = c.rec().CONDSCORE;
    return m;
}

std::string dateOrAge(const ADAMD::Record& female, Date today, std::uint8_t decimals)
{
    // A female with lactations but no lambing date gives a blank, not her age.
    if (female.LACTNUMB > 0) return female.LASTCALFDATE.isNull() ? std::string() : formatPicture(female.LASTCALFDATE, "@d05");
    const std::string age(trimmed(common::CALCANIMALSAGE(0, female.BRTDATE, today, decimals)));
    return age.empty() ? age : age + "m";
}

const HDHBT::Record* FlockBreedParameters::of(const ADAMD::Record& animal)
{
    // The breed is clipped and put in capitals, so "ab " and "AB" share one entry.
    const std::pair<std::uint16_t, std::string> key{animal.HRDNUMB, upperAscii(clip(animal.BRDCODE))};
    auto it = read_.find(key);
    if (it == read_.end()) {
        auto p = ctx_.access<HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = animal.HRDNUMB;
        p.rec().BRDCODE = animal.BRDCODE;
        // Stays empty when the pair is not on file and is stored like that, so a missing pair is
        // not read again.
        std::optional<HDHBT::Record> found;
        if (p->fetch(HDHBT::FLKNUMBBRDCODEK) == 0) found = p.rec();
        it = read_.emplace(key, std::move(found)).first;
    }
    if (!it->second) {
        // Noted at each call, not once per pair: every animal of a missing pair is named, and one
        // asked for twice appears twice.
        missing_.emplace_back(clip(trimmed(animal.IDENNUMB)));
        return nullptr;
    }
    // Points into the map, whose entries do not move when others are added, so it stays valid for
    // as long as this object lives.
    return &*it->second;
}

void FlockBreedParameters::warn(CompileOutcome& outcome, std::string_view consequence) const
{
    if (missing_.empty()) return;
    std::string text = "Unable to Read Flock/Breed Parameters Record for: ";
    for (std::size_t i = 0; i < missing_.size(); ++i) {
        // At most 20 animals are named: with 23 missing, the text ends in " and 3 more".
        if (i == 20) {
            text += " and " + std::to_string(missing_.size() - i) + " more";
            break;
        }
        text += (i ? ", " : "") + missing_[i];
    }
    outcome.warnings.push_back(text + "\r" + std::string(consequence));
}

}  // namespace vlk::analyses
