// The OK checks of the parents, the breed composition, the identity parts,
// the unique numbers and the guards of a change (checks 23 to 31).
#include <functional>
#include <vector>

#include "animals/identitynumbers.h"
#include "animals/masterrecordchecks.h"
#include "animals/masterrecordroutines.h"
#include "common/animal/animalchecks.h"
#include "common/animal/breedcomposition.h"
#include "common/animal/identitystructure.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

// A parent as the checks need it.
struct Parent {
    Date born;
    std::string breed;
};

// The parent's record through its own alias; a failed read ends the
// procedure. A parent another station deleted since it was chosen is told
// as deleted and refuses OK at its field, the form kept as typed. A parent
// must be of the sex its place asks for: told as the field refuses it when
// it is left, since it may have changed since.
template <class Alias>
std::optional<Parent> readParent(CheckRun& run, std::uint32_t number, KeyId key, std::uint16_t step,
                                 std::string_view failure, std::string_view sex, std::string_view wrongSex,
                                 Control focus, CheckResult& refused)
{
    // The caller picks the alias, so sire, biological dam and surrogate dam are read into separate
    // buffers.
    auto a = run.ctx.access<Alias>();
    a->clear();
    a.rec().ANIMNUMB = number;
    if (const int rc = a->fetch(key); rc == ErrorCode::NoRecord) {
        a->clear();
        run.ctx.errors().recordDeleted(ADATA01A_decl.label);
        // Set directly instead of through refuseCheck, because recordDeleted has already told the
        // user. An empty return means that `refused` holds the field to go to, and callers pass it
        // on.
        refused = focus;
        return std::nullopt;
    } else if (rc != 0) {
        a->clear();
        common::haltOnFailedRead(a.manager(), MasterRecordsProcedure, step, rc, failure);
    }
    const Parent parent{a.rec().BRTDATE, std::string(clip(a.rec().BRDCODE))};
    // Compares one exact code, not the pair that changeGuards groups as a sex: a sire must be
    // "002", so a parent with "004" is refused here. The stored gender is a number and is turned
    // into its code first.
    if (common::GetExtSystemCodeData(run.ctx, a.rec().GENDER) != sex) {
        refused = refuseCheck(run, wrongSex, focus);
        return std::nullopt;
    }
    return parent;
}

// Where the cursor goes when an identity is refused: the first part for structure "S", otherwise
// the whole identity field.
Control identityFocus(const MasterRecord& form)
{
    return clip(form.rec.STRUCTIDNO) == "S" ? Control::IdentityPart1 : Control::Identity;
}

// 23
CheckResult sire(CheckRun& run)
{
    // As in the checks that follow, nullopt passes and a control refuses OK and names the field to
    // return to.
    const MasterLocals& loc = run.form.LOC;
    // No sire named is acceptable. Leaving here also keeps a sire of 0 from matching an ANIMNUMB
    // that is still 0 in the comparison below.
    if (loc.SIRENUMB == 0) return std::nullopt;
    if (loc.SIRENUMB == loc.ANIMNUMB) return refuseCheck(run, "An Animal cannot be it's own Sire", Control::SireIden);
    CheckResult refused;
    const auto parent = readParent<ZADATA01AA>(run, loc.SIRENUMB, ADAMDA::ANIMNUMBK, 4, "Unable to read Sire record",
                                               "002", SireNotMaleText, Control::SireIden, refused);
    if (!parent) return refused;
    // Strictly earlier, so an animal born on the same day as its sire passes. The refusal goes to
    // the birth date, although the sire may be the value that is wrong.
    if (run.form.rec.BRTDATE < parent->born)
        return refuseCheck(run, "An Animal cannot be born before it's Sire", Control::BirthDate);
    return std::nullopt;
}

// 24
CheckResult biologicalDam(CheckRun& run)
{
    // Runs like the sire check, but with its own alias, step 5 and the code "001" for the sex.
    const MasterLocals& loc = run.form.LOC;
    if (loc.GDAMNUMB == 0) return std::nullopt;
    if (loc.GDAMNUMB == loc.ANIMNUMB)
        return refuseCheck(run, "An Animal cannot be it's own Biological Dam", Control::GdamIden);
    CheckResult refused;
    const auto parent =
        readParent<ZADATA01AB>(run, loc.GDAMNUMB, ADAMDB::ANIMNUMBK, 5, "Unable to read Biological Dam record", "001",
                               BiologicalDamNotFemaleText, Control::GdamIden, refused);
    if (!parent) return refused;
    if (run.form.rec.BRTDATE < parent->born)
        return refuseCheck(run, "An Animal cannot be born before it's Biological Dam", Control::BirthDate);
    return std::nullopt;
}

// Gives a blank for an animal that can't be read, without a message. The breed is copied out of
// the buffer, so two calls in a row, as for sire and dam, don't overwrite each other's result.
std::string breedOf(DataContext& ctx, std::uint32_t animal)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    return a->fetch(ADAMDZ::ANIMNUMBK) == 0 ? std::string(clip(a.rec().BRDCODE)) : std::string();
}

// 25
CheckResult species(CheckRun& run)
{
    // With both parents known, their breeds are compared with each other and the animal's own
    // breed plays no part. With one known, that parent is compared with the animal's breed. For
    // sire 0 and dam 40, `first` is the breed of 40, `second` the breed on the form, and a refusal
    // goes to the dam's field.
    const MasterLocals& loc = run.form.LOC;
    if (loc.SIRENUMB == 0 && loc.GDAMNUMB == 0) return std::nullopt;
    std::string first, second;
    Control focus = Control::SireIden;
    if (loc.SIRENUMB != 0 && loc.GDAMNUMB != 0) {
        first = breedOf(run.ctx, loc.SIRENUMB);
        second = breedOf(run.ctx, loc.GDAMNUMB);
    } else {
        first = breedOf(run.ctx, loc.SIRENUMB != 0 ? loc.SIRENUMB : loc.GDAMNUMB);
        second = std::string(clip(run.form.rec.BRDCODE));
        if (loc.SIRENUMB == 0) focus = Control::GdamIden;
    }
    std::string message;
    // A result of 0 is the refusal, and its text comes back in `message`.
    if (common::CheckSpecieCode(run.ctx, first, second, message) == 0) return refuseCheck(run, clip(message), focus);
    return std::nullopt;
}

// 26
CheckResult surrogateDam(CheckRun& run)
{
    const MasterLocals& loc = run.form.LOC;
    if (loc.SDAMNUMB == 0) return std::nullopt;
    // Comes first because the comparison with the biological dam further down makes sense only
    // once there is one.
    if (loc.GDAMNUMB == 0)
        return refuseCheck(run, "The Biological Dam is Compulsory when there is a Surrogate Dam", Control::SdamIden);
    if (loc.SDAMNUMB == loc.ANIMNUMB)
        return refuseCheck(run, "An Animal cannot be it's own Surrogate Dam", Control::SdamIden);
    // A question rather than a refusal: yes carries on with the remaining checks of this dam, no
    // returns to her field without a further message.
    if (loc.SDAMNUMB == loc.GDAMNUMB &&
        !askWarning(run.port, "The Biological and Surrogate Dam's is the\rsame animal...  Accept the Animal Record?"))
        return Control::SdamIden;
    CheckResult refused;
    const auto parent =
        readParent<ZADATA01AC>(run, loc.SDAMNUMB, ADAMDC::ANIMNUMBK, 6, "Unable to read Surrogate Dam record", "001",
                               SurrogateDamNotFemaleText, Control::SdamIden, refused);
    if (!parent) return refused;
    if (parent->born > run.form.rec.BRTDATE)
        return refuseCheck(run, "An Animal cannot be born before it's Surrogate Dam", Control::BirthDate);
    return std::nullopt;
}

// 27
CheckResult donors(CheckRun& run)
{
    // The gender must be the exact code here: "006" goes with "002" and "007" with "001", so "004"
    // or "003" doesn't qualify as a donor.
    const MasterLocals& loc = run.form.LOC;
    if (codeIn(loc.REGSTATUS.code, {"006"}) && !codeIn(loc.GENDER.code, {"002"}))
        return refuseCheck(run, "Only Male Animals can be Semen Donors", Control::Gender);
    if (codeIn(loc.REGSTATUS.code, {"007"}) && !codeIn(loc.GENDER.code, {"001"}))
        return refuseCheck(run, "Only Female Animals can be Ovum Donors", Control::Gender);
    return std::nullopt;
}

// 28
CheckResult progenyBreed(CheckRun& run)
{
    // Three outcomes follow from the parents' breeds. If they are equal, the progeny must have
    // that breed. If they differ, a cross-breed code is accepted as it is, and another code must
    // be the breed with the largest share and reach the flock's minimum for it. With one parent
    // unknown nothing is checked.
    const MasterLocals& loc = run.form.LOC;
    const auto& r = run.form.rec;
    if (loc.SIRENUMB == 0 || loc.GDAMNUMB == 0) return std::nullopt;
    const std::string sireBreed = breedOf(run.ctx, loc.SIRENUMB);
    const std::string damBreed = breedOf(run.ctx, loc.GDAMNUMB);
    const std::string_view breed = clip(r.BRDCODE);
    if (equalKeyText(sireBreed, damBreed)) {
        if (!equalKeyText(breed, sireBreed))
            return refuseCheck(run, "The Breed Code of the Progeny must be the same as that of the parents",
                               Control::Breed);
        return std::nullopt;
    }
    if (crossBreedCode(breed)) return std::nullopt;
    // Parents without composition rows give nothing to compare with: the
    // top-breed and pure-bred checks are left out then.
    const auto shares = byShare(parentsComposition(run.ctx, loc.SIRENUMB, loc.GDAMNUMB));
    if (shares.empty()) return std::nullopt;
    // byShare puts the largest share first, which the wording of the refusal below relies on. The
    // test for an empty list has to stand before this line.
    const BreedShare& top = shares.front();
    auto breeds = run.ctx.access<ZGDATA01A>();
    breeds->clear();
    breeds.rec().BRDCODE = top.breed;
    common::fetchOrHalt(breeds.manager(), GDBRDZ::BRDCODEK, MasterRecordsProcedure, 15,
                        "Unable to Read Breed record for: " + top.breed);
    const std::string name(clip(breeds.rec().BREEDNAME));
    if (!equalKeyText(breed, top.breed))
        return refuseCheck(run,
                           name + " is the Breed with the Highest Composition (" + percentText(top.percentage) + "%)",
                           Control::Breed);
    // The minimum belongs to the animal's flock and the top breed together, so the same
    // composition may pass in one flock and be refused in another.
    auto parameters = run.ctx.access<HDHBRB99>();
    parameters->clear();
    parameters.rec().HRDNUMB = r.HRDNUMB;
    parameters.rec().BRDCODE = top.breed;
    common::fetchOrHalt(parameters.manager(), HDHBBZ::FLKNUMBBRDCODEK, MasterRecordsProcedure, 16,
                        "Unable to Read Flock/Breed Parameter record of Progeny");
    const Decimal least = parameters.rec().PBPERCENTAGE;
    // Reaching the minimum is enough: a top share of 75 passes with a minimum of 75 and is refused
    // with 80.
    if (top.percentage < least)
        return refuseCheck(
            run,
            "The " + name + " Breed represents only " + percentText(top.percentage) +
                "% of the Animal's Breed\rComposition and the Minimum Pure Bred Composition requirement is " +
                percentText(least) + "%.",
            Control::Breed);
    return std::nullopt;
}

// 29
CheckResult identityParts(CheckRun& run)
{
    // Set when a proposed sequence number had to be replaced. The user is told after the parts
    // have been copied without refusal, so a refusal isn't preceded by news of a new number.
    bool changed = false;
    auto refused = retakeProposedSequence(run.ctx, run.form, changed);
    // Copying waits until the sequence is settled, and doesn't happen when that was refused.
    // insertMasterRecordIn settles the sequence once more inside the write scope, since another
    // station may use the number between this check and the save.
    if (!refused) refused = copyIdentityParts(run.form);
    if (refused) return refuseCheck(run, refused->message, refused->focus);
    if (changed) tellWarning(run.port, common::sequenceRetakenText(clip(run.form.rec.IDENNUMB)));
    return std::nullopt;
}

// 30 and 31.4: one search of the numbers that must be unique. On a change
// the animal's own records do not count.
struct NumberSearch {
    // An engaged result means a duplicate even if its text is blank, as when the holder's identity
    // is empty. Test whether there is a value, not whether the string has characters.
    std::function<std::optional<std::string>(CheckRun&, std::optional<std::uint32_t> self)> duplicate;
    std::function<std::string(CheckRun&, const std::string& found)> message;
    Control focus;
};

// The identity of another animal holding the buffer's value(s) of `key`
// (its first `fixed` components), or nullopt.
std::optional<std::string> animalWith(CheckRun& run, KeyId key, int fixed, std::optional<std::uint32_t> self,
                                      const std::function<void(ADAMD::Record&)>& set)
{
    // `set` must fill the leading `fixed` components of `key` after the buffer has been cleared,
    // because the range is built from what the buffer holds.
    auto a = run.ctx.access<ZADATA01AZ>();
    a->clear();
    set(a.rec());
    a->setRange(key, fixed);
    // Continues past the animal's own row instead of stopping at it. With self 12 and matching
    // rows 12 and 31, the identity of 31 is returned; with 12 alone the result is nullopt. Without
    // a self the first row decides.
    while (a->next() == 0)
        if (!self || a.rec().ANIMNUMB != *self) return std::string(clip(a.rec().IDENNUMB));
    return std::nullopt;
}

// A lamb record holding the value(s), not the animal's own; the record
// found stays in the lamb buffer.
bool lambWith(CheckRun& run, KeyId key, int fixed, std::optional<std::uint32_t> self,
              const std::function<void(ADREP::Record&)>& set)
{
    // Callers read the match from this alias straight afterwards, so another use of ADCALF99
    // between the search and that read would give them the wrong lamb.
    auto l = run.ctx.access<ADCALF99>();
    l->clear();
    set(l.rec());
    l->setRange(key, fixed);
    // PROGNUMB is the lamb's number as an animal, so an animal's own lambing record is not
    // reported as a duplicate of itself.
    while (l->next() == 0)
        if (!self || l.rec().PROGNUMB != *self) return true;
    return false;
}

// Meaningful directly after lambWith returned true, while the lamb found is still in the buffer.
std::string lambIdentity(CheckRun& run)
{
    return std::string(clip(run.ctx.access<ADCALF99>().rec().PROGIDEN));
}

// A number of the record that must be unique among the animals, by its key.
NumberSearch animalNumber(std::string text, std::string ADAMD::Record::*field, KeyId key, Control focus)
{
    // `field` and `key` must belong together: `field` is the one value put into the buffer, and
    // `key` has to start with it. `key` must also be one of the ZADATA01AZ alias, through which
    // animalWith searches.
    return NumberSearch{[field, key](CheckRun& run, std::optional<std::uint32_t> self) -> std::optional<std::string> {
                            const std::string value(clip(run.form.rec.*field));
                            // A blank number isn't a duplicate of other blanks, so animals
                            // without, say, a brand number don't block one another.
                            if (value.empty()) return std::nullopt;
                            return animalWith(run, key, 1, self, [&](ADAMD::Record& r) { r.*field = value; });
                        },
                        [text](CheckRun&, const std::string& found) { return text + "\rIdentity No.: " + found; },
                        focus};
}

// One filled part is enough to search, and then the three parts are compared together, blanks
// included.
bool anyIdentityPart(const ADAMD::Record& r)
{
    return !clip(r.HDM).empty() || !clip(r.YEAR).empty() || !clip(r.SEQNUMB).empty();
}

// The order here is the order in which duplicates are told, as uniqueNumbers stops at the first.
// The lambdas read the numbers from the CheckRun when they run; from `form` itself the list takes
// just the field for identity refusals.
std::vector<NumberSearch> numberSearches(const MasterRecord& form)
{
    const Control identity = identityFocus(form);
    std::vector<NumberSearch> searches;
    // Flock and identity are fixed together, so the same identity in another flock is no
    // duplicate.
    searches.push_back({[](CheckRun& run, std::optional<std::uint32_t> self) {
                            const auto& r = run.form.rec;
                            return animalWith(run, ADAMDZ::FLKIDENNUMBK, 2, self, [&](ADAMD::Record& a) {
                                a.HRDNUMB = r.HRDNUMB;
                                a.IDENNUMB = std::string(clip(r.IDENNUMB));
                            });
                        },
                        [](CheckRun& run, const std::string&) {
                            return "There is already an animal with Id No.: " +
                                   std::string(clip(run.form.rec.IDENNUMB));
                        },
                        identity});
    // The same flock and identity among the lambs. What is returned is not the lamb's identity but
    // that of the animal in the lamb record's ANIMNUMB, its dam, so the user knows where to look.
    searches.push_back({[](CheckRun& run, std::optional<std::uint32_t> self) -> std::optional<std::string> {
                            const auto& r = run.form.rec;
                            if (!lambWith(run, ADREPZ::PROGFLKNUMBIDENK, 2, self, [&](ADREP::Record& l) {
                                    l.PROGHRDNUMB = r.HRDNUMB;
                                    l.PROGIDEN = std::string(clip(r.IDENNUMB));
                                }))
                                return std::nullopt;
                            return GetAnimalIdenNumb(run.ctx, run.ctx.access<ADCALF99>().rec().ANIMNUMB);
                        },
                        [](CheckRun&, const std::string& mother) {
                            return "There is already a Lamb with this Identity Number (See Dam: " + mother + ")";
                        },
                        identity});
    // This and the other animalNumber searches fix the number alone, so a match in another flock
    // counts too.
    searches.push_back(animalNumber("There is already an animal with this DNA/Blood Number", &ADAMD::Record::BLDNUMB,
                                    ADAMDZ::BLDNUMBK, Control::BldNumb));
    searches.push_back(animalNumber("There is already an animal with this Registration Number", &ADAMD::Record::REGNUMB,
                                    ADAMDZ::REGNUMBK, Control::RegNumb));
    searches.push_back(animalNumber("There is already an animal with this Tattoo Number", &ADAMD::Record::TATNUMB,
                                    ADAMDZ::TATNUMBK, Control::TatNumb));
    searches.push_back({[](CheckRun& run, std::optional<std::uint32_t> self) -> std::optional<std::string> {
                            const std::string tattoo(clip(run.form.rec.TATNUMB));
                            // The blank test stands first so that no search is made for an empty
                            // tattoo, which would match lambs that have none.
                            if (tattoo.empty() || !lambWith(run, ADREPZ::TATNUMBK, 1, self,
                                                            [&](ADREP::Record& l) { l.TATNUMB = tattoo; }))
                                return std::nullopt;
                            return lambIdentity(run);
                        },
                        [](CheckRun&, const std::string& lamb) {
                            return "There is already a Lamb with this Tattoo Number\rIdentity No.: " + lamb;
                        },
                        Control::TatNumb});
    searches.push_back(animalNumber("There is already an animal with this Brand Number", &ADAMD::Record::BNDNUMB,
                                    ADAMDZ::BNDNUMBK, Control::BndNumb));
    searches.push_back(animalNumber("There is already an animal with this International Registration Number",
                                    &ADAMD::Record::INTNUMB, ADAMDZ::INTNUMBK, Control::IntNumb));
    searches.push_back(
        animalNumber("There is already an animal with this National Association of Animal Breeders Number",
                     &ADAMD::Record::NAABNUMB, ADAMDZ::NAABNUMBK, Control::NaabNumb));
    searches.push_back(animalNumber("There is already an animal with this Electronic Number", &ADAMD::Record::ELTNUMB,
                                    ADAMDZ::ELTNUMBK, Control::EltNumb));
    // HDM, year and sequence number as one key without the flock, so a match in another flock
    // counts here, unlike in the first search.
    searches.push_back({[](CheckRun& run, std::optional<std::uint32_t> self) -> std::optional<std::string> {
                            const auto& r = run.form.rec;
                            if (!anyIdentityPart(r)) return std::nullopt;
                            return animalWith(run, ADAMDZ::FDMYEARSEQNUMBK, 3, self, [&](ADAMD::Record& a) {
                                a.HDM = std::string(clip(r.HDM));
                                a.YEAR = std::string(clip(r.YEAR));
                                a.SEQNUMB = std::string(clip(r.SEQNUMB));
                            });
                        },
                        [](CheckRun&, const std::string& found) {
                            return "There is already an animal with this FDM,Year & Seq Number\rIdentity No.: " + found;
                        },
                        identity});
    // The same three parts among the lamb records, where they are held in PROGHDM, PROGYEAR and
    // PROGSEQNUMB.
    searches.push_back({[](CheckRun& run, std::optional<std::uint32_t> self) -> std::optional<std::string> {
                            const auto& r = run.form.rec;
                            if (!anyIdentityPart(r) ||
                                !lambWith(run, ADREPZ::FDMYEARSEQNUMBK, 3, self, [&](ADREP::Record& l) {
                                    l.PROGHDM = std::string(clip(r.HDM));
                                    l.PROGYEAR = std::string(clip(r.YEAR));
                                    l.PROGSEQNUMB = std::string(clip(r.SEQNUMB));
                                }))
                                return std::nullopt;
                            return lambIdentity(run);
                        },
                        [](CheckRun&, const std::string& lamb) {
                            return "There is already a Lamb with this FDM,Year & Seq Number\rIdentity No.: " + lamb;
                        },
                        identity});
    return searches;
}

// `self` is the animal's own number on a change and nullopt for a new one. The list is built
// afresh for the form at hand, and the first duplicate ends the check.
CheckResult uniqueNumbers(CheckRun& run, std::optional<std::uint32_t> self)
{
    for (const NumberSearch& search : numberSearches(run.form))
        if (const auto found = search.duplicate(run, self))
            return refuseCheck(run, search.message(run, *found), search.focus);
    return std::nullopt;
}

// 30
CheckResult insertNumbers(CheckRun& run)
{
    if (!run.form.inserting()) return std::nullopt;
    // A new animal has no row of its own yet, so whatever is found belongs to another.
    return uniqueNumbers(run, std::nullopt);
}

// One row is enough, so the range is read a single time.
bool hasSemenStock(DataContext& ctx, std::uint32_t animal)
{
    auto s = ctx.access<ADSHDR99>();
    s->clear();
    s.rec().ANIMNUMB = animal;
    s->setRange(ADSSHZ::ANIMNUMBK, 1);
    return s->next() == 0;
}

bool hasSemenAgent(DataContext& ctx, std::uint32_t animal)
{
    auto s = ctx.access<ADCSS02AZ>();
    s->clear();
    s.rec().ANIMNUMB = animal;
    s->setRange(ADSSAZ::ANIMNUMBK, 1);
    return s->next() == 0;
}

// 31
CheckResult changeGuards(CheckRun& run)
{
    // Guards what other records depend on, by comparing the form with the LOC:ORIG values. The
    // refusals for gender, breed, birth date and numbers come before the question about the active
    // status, so the user isn't asked to confirm a change this check then refuses.
    MasterRecord& f = run.form;
    if (!f.changing()) return std::nullopt;
    const MasterLocals& loc = f.LOC;
    const std::uint32_t animal = f.rec.ANIMNUMB;
    const std::string_view gender = clip(loc.GENDER.code);
    const auto refuseGender = [&](std::string_view text) { return refuseCheck(run, text, Control::Gender); };
    const auto refuseBreed = [&](std::string_view text) { return refuseCheck(run, text, Control::Breed); };
    if (gender != clip(loc.ORIGGENDER)) {
        // A change within a sex, "001" to "003" for example, enters neither branch. From "001" to
        // "002" asks for lambs, progeny and matings; from "002" to "001" asks for use as a sire,
        // then semen stock, then a semen agent.
        const bool wasFemale = codeIn(loc.ORIGGENDER, {"001", "003"});
        if (wasFemale && !codeIn(gender, {"001", "003"})) {
            if (HasLambsProgenyOrMatings(run.ctx, animal))
                return refuseGender("This Animal has Lambs, Progeny and/or Matings \rHer Gender cannot be changed !");
        } else if (!wasFemale && !codeIn(gender, {"002", "004"})) {
            if (IsUsedAsSire(run.ctx, animal))
                return refuseGender("This Animal has Progeny and/or Matings \rHis Gender cannot be changed !");
            if (hasSemenStock(run.ctx, animal))
                return refuseGender("This Animal has Semen Stock...\rHis Gender cannot be changed !");
            if (hasSemenAgent(run.ctx, animal))
                return refuseGender("This Animal has a Semen Agent...\rHis Gender cannot be changed !");
        }
    }
    if (!equalKeyText(clip(f.rec.BRDCODE), loc.ORIGBRDCODE)) {
        // Semen stock and agents block a change of gender but not of breed. The sex is taken from
        // LOC:FEMALE here, not from the original code as above.
        if (loc.FEMALE && HasLambsProgenyOrMatings(run.ctx, animal))
            return refuseBreed("This Animal has Lambs, Progeny and/or Matings \rHer Breed Code cannot be changed !");
        if (!loc.FEMALE && IsUsedAsSire(run.ctx, animal))
            return refuseBreed("This Animal has Progeny and/or Matings \rHis Breed Code cannot be changed !");
    }
    // Tested against the new date: offspring born on that very day already refuse it, while a date
    // before the first offspring passes.
    if (f.rec.BRTDATE != loc.ORIGBRTDATE && HasProgenyOnOrBefore(run.ctx, animal, f.rec.BRTDATE, loc.FEMALE))
        return refuseCheck(run, "The new Birth Date is not reconcilable\rwith the Birth Data of the Progeny...",
                           Control::BirthDate);
    // Passing the animal's number keeps its own master and lambing records from counting as
    // duplicates; without it an unchanged identity would be refused.
    if (auto failed = uniqueNumbers(run, animal)) return failed;
    if (f.rec.INHRDSTATUS != loc.ORIGACTIVESTATUS &&
        !askWarning(run.port,
                    "The Active Status of the Animal was Changed !\r\rThe 'Historical Information' menu option "
                    "should\rALWAYS in normal circumstances be used to cancel or\rreinstate an animal. This method "
                    "should only be used\rto correct corrupted data if it is not otherwise possible\r\rAccept and "
                    "Update the animal with the new Active Status"))
        return Control::ActiveStatus;
    return std::nullopt;
}

// Check 29 stands before 30 and 31 because it may replace the sequence number, and the searches
// for duplicates must see the identity that results.
const OkCheck kParentAndNumberChecks[] = {
    {23, sire},         {24, biologicalDam}, {25, species},       {26, surrogateDam}, {27, donors},
    {28, progenyBreed}, {29, identityParts}, {30, insertNumbers}, {31, changeGuards},
};

}  // namespace

// The span views a static array, so it stays valid after the call and the caller has nothing to
// release.
std::span<const OkCheck> parentAndNumberChecks()
{
    return kParentAndNumberChecks;
}

}  // namespace vlk::animals
