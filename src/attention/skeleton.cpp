#include "attention/skeleton.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA02A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace vlk::dict;

std::optional<std::string> systemCode(DataContext& ctx, std::uint16_t number, std::string* error)
{
    auto code = ctx.access<GDSCDE99>();
    code->clear();
    code.rec().SCNUMBER = number;
    const int rc = code->fetch(GDSCDZ::SCNUMBERK);
    if (rc != 0) {
        if (error) *error = std::string(trimmed(common::readErrorText(ctx, rc)));
        return std::nullopt;
    }
    return std::string(code.rec().SYSCODE);
}

std::uint16_t femaleCode(DataContext& ctx) { return common::GetIntSystemCodeData(ctx, "GENC", "000", "001"); }
std::uint16_t maleCode(DataContext& ctx) { return common::GetIntSystemCodeData(ctx, "GENC", "000", "002"); }

void walkAnimals(DataContext& ctx, KeyId key, std::int64_t value, const AnimalVisit& visit)
{
    auto a = ctx.access<ADATA01A>();
    a->clear();
    auto& r = a.rec();
    // The walks' keys each have one component, the field compared here.
    const auto is = [key](KeyId k) { return key.index == k.index; };
    const auto field = [&]() -> std::int64_t {
        if (is(ADAMD::GENDERK)) return r.GENDER;
        if (is(ADAMD::PREGSTATUSK)) return r.PREGSTATUS;
        if (is(ADAMD::LACTSTATUSK)) return r.LACTSTATUS;
        if (is(ADAMD::BLACKMARK1K)) return r.BLACKMARK1;
        if (is(ADAMD::BLACKMARK2K)) return r.BLACKMARK2;
        return r.BLACKMARK3;
    };
    if (is(ADAMD::GENDERK)) r.GENDER = static_cast<std::uint16_t>(value);
    else if (is(ADAMD::PREGSTATUSK)) r.PREGSTATUS = static_cast<std::uint8_t>(value);
    else if (is(ADAMD::LACTSTATUSK)) r.LACTSTATUS = static_cast<std::uint8_t>(value);
    else if (is(ADAMD::BLACKMARK1K)) r.BLACKMARK1 = static_cast<std::uint16_t>(value);
    else if (is(ADAMD::BLACKMARK2K)) r.BLACKMARK2 = static_cast<std::uint16_t>(value);
    else r.BLACKMARK3 = static_cast<std::uint16_t>(value);
    a->setRange(key, 1);
    while (a->next() == 0) {
        if (field() != value) break;
        const ADAMD::Record animal = r;
        visit(animal);
    }
}

void walkAnimalsOfGender(DataContext& ctx, std::uint16_t gender, const AnimalVisit& visit)
{
    walkAnimals(ctx, ADAMD::GENDERK, gender, visit);
}

void walkAllAnimals(DataContext& ctx, const AnimalVisit& visit)
{
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a->setOrder(ADAMD::ANIMNUMBK);
    while (a->next() == 0) {
        const ADAMD::Record animal = a.rec();
        visit(animal);
    }
}

std::optional<HDHBT::Record> flockBreedParameters(RuleRun& run, const ADAMD::Record& animal)
{
    auto p = run.ctx.access<HDATA01B>();
    p->clear();
    p.rec().HRDNUMB = animal.HRDNUMB;
    p.rec().BRDCODE = animal.BRDCODE;
    const int rc = p->fetch(HDHBT::FLKNUMBBRDCODEK);
    if (rc != 0) {
        run.warn("Unable to read Flock/Breed Parameter record for: " + std::string(clip(animal.IDENNUMB)) + "\r" +
                 std::string(trimmed(common::readErrorText(run.ctx, rc))));
        return std::nullopt;
    }
    return p.rec();
}

namespace {

std::optional<ADOES::Record> newestAlong(DataContext& ctx, KeyId key, std::uint32_t animal, std::uint16_t lactation)
{
    auto h = ctx.access<ADREP02A>();
    h->clear();
    h.rec().ANIMNUMB = animal;
    h.rec().LACTNUMB = lactation;
    h->setRange(key, 2);
    if (h->next() != 0 || h.rec().ANIMNUMB != animal || h.rec().LACTNUMB != lactation) return std::nullopt;
    return h.rec();
}

}  // namespace

std::optional<ADOES::Record> latestHeat(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation)
{
    return newestAlong(ctx, ADOES::ANIMLACTNUMBOESDATETIME2DK, animal, lactation);
}

std::optional<ADOES::Record> latestMating(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation)
{
    auto m = newestAlong(ctx, ADOES::ANIMLACTNUMBMATDATETIME2DK, animal, lactation);
    // Descending, a heat without a mating (date 0) sorts last, so the first
    // record is unmated only when none of the lactation is mated.
    return m;
}

void walkHeatsDown(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, Date from,
                   const std::function<bool(const ADOES::Record&)>& visit)
{
    auto h = ctx.access<ADOEST99>();
    h->clear();
    h.rec().ANIMNUMB = animal;
    h.rec().LACTNUMB = lactation;
    if (from.isNull()) {
        h->setRange(ADOESZ::ANIMLACTNUMBOESDATETIME2DK, 2);
    } else {
        h.rec().OESDATE = from;
        h.rec().OESTIME = Time(Time::kLast);
        h->setPosition(ADOESZ::ANIMLACTNUMBOESDATETIME2DK);
    }
    while (h->next() == 0) {
        const ADOES::Record r = h.rec();
        if (r.ANIMNUMB != animal || r.LACTNUMB != lactation) break;
        if (!visit(r)) break;
    }
}

}  // namespace vlk::attention
