/*
 * Supplies table lookups and remarks handling to the master record form. The breed code getters
 * differ only in the category they hand to breedCode. The tests for progeny and matings rest on
 * anyWith and lambingOnOrBefore, which walk the records under one key value and stop at the first
 * hit. AddBarrenReasonsToRemarks returns the new text and leaves storing it to the caller, whereas
 * LookupClassificationRating writes straight into the form's record. Nothing is kept between
 * calls.
 */
#include "animals/masterrecordroutines.h"

#include "animals/masterrecordcodes.h"
#include "animals/masterrecordlookups.h"
#include "common/codes/codes.h"
#include "common/textutils.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::animals {

using namespace vlk::dict;

// The plea to leave the added block alone matters to the code as well: AddBarrenReasonsToRemarks
// recognises an earlier block by its start text, and one whose start was altered would remain
// beside the new one.
const std::string_view BarrenReasonsQuestion =
    "If the Reason(s) for marking the animal barren can be attributed\rto culling reasons, answer, \"Yes\" to "
    "this question. The function\rwill then add the selected culling reasons to the remarks field of\rthe "
    "animal. If the reason for marking the animal barren has nothing\rto do with culling reason(s), answer, "
    "\"No\". You must then add your\rown reasons for marking the animal barren to the remarks field.\r\rIf the "
    "function has added culling reason(s) to the remarks field,\rplease DO NOT REMOVE the \"/ ... \\\" "
    "characters or anything in between\rfrom the remarks field if you want them to be printed on the "
    "Barren\rAttention List report or for the program to allocate them by default\rwhen the animal is actually "
    "culled.";

namespace {

constexpr std::string_view kCrLf = "\r\n";

// code comes before breed here, but FindSystemCode takes breed before code. Both are string views,
// so the compiler would not notice a swap. number is overwritten with 0 when nothing is found.
std::uint8_t breedCode(DataContext& ctx, std::string_view category, std::string_view code, std::string_view breed,
                       std::uint16_t& number)
{
    const auto read = common::FindSystemCode(ctx, category, breed, code);
    number = read.found() ? read.number : 0;
    return read.found() ? 1 : 0;
}

// Whether a record of `Alias` holds `value` in the first component of `key`
// (`field`); a failed read counts as none.
template <class Alias>
bool anyWith(DataContext& ctx, KeyId key, std::uint32_t Alias::Record::*field, std::uint32_t value)
{
    auto t = ctx.access<Alias>();
    t->clear();
    t.rec().*field = value;
    // The 1 limits the range to the key's first component, so a compound key such as
    // ANIMNUMBCALFDATEPROGIDENK matches whatever its later parts hold.
    t->setRange(key, 1);
    return t->next() == 0;
}

// Whether a lambing with `value` in its `field` (walked along `key`) is
// dated on or before `date`.
bool lambingOnOrBefore(DataContext& ctx, KeyId key, std::uint32_t ADREP::Record::*field, std::uint32_t value, Date date)
{
    auto t = ctx.access<ADCALF99>();
    t->clear();
    t.rec().*field = value;
    t->setRange(key, 1);
    // No date order is assumed along the key, so a lambing after the date does not end the walk.
    while (t->next() == 0)
        if (t.rec().CALFDATE <= date) return true;
    return false;
}

}  // namespace

std::string GetAnimalIdenNumb(DataContext& ctx, std::uint32_t animal)
{
    // Number 0 and an animal not on file both give an empty string; the caller cannot tell them
    // apart.
    if (animal == 0) return {};
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    return a->fetch(ADAMDZ::ANIMNUMBK) == 0 ? std::string(clip(a.rec().IDENNUMB)) : std::string();
}

// This getter and the three after it share one signature because the breed change calls them
// through a function pointer in a table; they can only be changed together.
std::uint8_t GetBreedEyePigmentCode(DataContext& ctx, std::string_view code, std::string_view breed,
                                    std::uint16_t& number)
{
    return breedCode(ctx, "EYEC", code, breed, number);
}

std::uint8_t GetBreedColourCode(DataContext& ctx, std::string_view code, std::string_view breed, std::uint16_t& number)
{
    return breedCode(ctx, "COLC", code, breed, number);
}

std::uint8_t GetBreedSectionCode(DataContext& ctx, std::string_view code, std::string_view breed, std::uint16_t& number)
{
    return breedCode(ctx, "SECC", code, breed, number);
}

std::uint8_t GetBreedIdMethodCode(DataContext& ctx, std::string_view code, std::string_view breed,
                                  std::uint16_t& number)
{
    return breedCode(ctx, "IDMC", code, breed, number);
}

std::string AddBarrenReasonsToRemarks(DataContext& ctx, MasterRecordLookups& lookups, std::string_view remarks,
                                      bool fertile)
{
    UserPort& port = ctx.errors().port();
    const auto withoutBlock = [&] { return common::STRIPMEMOTEXT(1, remarks, BarrenReasonsStart); };
    if (fertile) return withoutBlock();
    // No also removes an earlier block, since the user then writes the reasons by hand.
    if (port.message(BarrenReasonsQuestion, "Question", Icon::Exclamation, Button::Yes | Button::No, Button::Yes) !=
        Button::Yes)
        return withoutBlock();

    std::string old(clip(remarks));
    // The old block goes before the lengths are added up, so a block about to be replaced does not
    // take up room.
    if (old.find(BarrenReasonsStart) != std::string::npos) old = std::string(clip(withoutBlock()));

    std::string block;
    const std::vector<std::uint16_t> ticked = lookups.tickSystemCodes("CULC", "000");
    if (!ticked.empty()) {
        block = std::string(BarrenReasonsStart);
        for (const std::uint16_t number : ticked) {
            const auto code = common::FindSystemCodeNumber(ctx, number);
            // A ticked number whose code cannot be read is left out and the others still go in.
            // Each reason gets a line of its own, in the form "[012] - description".
            if (!code.found()) continue;
            block +=
                std::string(kCrLf) + "[" + std::string(clip(code.code)) + "] - " + std::string(clip(code.description));
        }
        block += BarrenReasonsEnd;
    }
    if (old.size() + block.size() > RemarksSize) {
        tellWarning(port,
                    "There is not enough place in the Remarks field to add\rthe selected culling reasons why "
                    "the animal is Barren\rLength of Original Remarks = " +
                        std::to_string(old.size()) + "\rLength of Culling Remarks = " + std::to_string(block.size()) +
                        "\rLength of Remarks Field = " + std::to_string(RemarksSize));
        // The earlier block is already out of old, so the remarks come back without a block and
        // not with the previous reasons.
        return old;
    }
    if (old.empty()) return block;
    if (old.ends_with(kCrLf)) return old + block;
    return old + std::string(kCrLf) + block;
}

std::uint8_t LookupClassificationRating(DataContext& ctx, MasterRecord& form, MasterRecordLookups& lookups,
                                        std::uint8_t trait)
{
    // trait - 1 is used as an index below, so 0 would wrap round to a huge one and 7 would pass
    // the six positions.
    if (trait < 1 || trait > 6) return 0;
    auto& r = form.rec;
    r.CLSRATING = assignString(r.CLSRATING, 6);
    // Each trait has a category of its own: trait 3 is looked up in "CR3" and kept at index 2 of
    // both CLSRATING and CLSRATECDE.
    const std::string category = "CR" + std::to_string(trait);
    const std::size_t at = trait - 1u;
    if (const auto found = codeByText(ctx, CodeTable::User, category, "", r.CLSRATING.substr(at, 1))) {
        r.CLSRATECDE[at] = static_cast<std::uint16_t>(found->number);
        return 1;
    }
    const auto chosen = lookups.choose(Lookup::SelUserCode, LookupFilter{category, "", 0, 0});
    if (!chosen) {
        // The character stays as typed so that it can be corrected; the 0 returned makes the form
        // go back to the control.
        r.CLSRATECDE[at] = 0;
        return 0;
    }
    // A trait has room for one character. An empty code becomes a blank, so the ratings after it
    // keep their positions.
    r.CLSRATING[at] = chosen->code.empty() ? ' ' : chosen->code[0];
    r.CLSRATECDE[at] = static_cast<std::uint16_t>(chosen->number);
    return 1;
}

bool HasProgenyOnOrBefore(DataContext& ctx, std::uint32_t animal, Date date, bool female)
{
    if (!female) return lambingOnOrBefore(ctx, ADREPZ::SIRENUMBK, &ADREP::Record::SIRENUMB, animal, date);
    {
        // Her lambings in date order: the first tells.
        auto t = ctx.access<ADCALF99>();
        t->clear();
        t.rec().ANIMNUMB = animal;
        t->setRange(ADREPZ::ANIMNUMBCALFDATEPROGIDENK, 1);
        // If even her earliest lambing is after the date, the later ones are too, so one read is
        // enough.
        if (t->next() == 0 && t.rec().CALFDATE <= date) return true;
    }
    // As a biological dam she may have lambs that another ewe bore. Those are not under her own
    // ANIMNUMB and need this second walk.
    return lambingOnOrBefore(ctx, ADREPZ::GDAMNUMBK, &ADREP::Record::GDAMNUMB, animal, date);
}

// Expects a real animal number; 0 would match records that hold 0 as their sire.
bool IsUsedAsSire(DataContext& ctx, std::uint32_t animal)
{
    return anyWith<ZADATA01BA>(ctx, ADPSIRE::SIRENUMBK, &ADPED::Record::SIRENUMB, animal) ||
           anyWith<ADOEST99>(ctx, ADOESZ::SIRENUMBK, &ADOES::Record::SIRENUMB, animal);
}

bool HasLambsProgenyOrMatings(DataContext& ctx, std::uint32_t animal)
{
    // The chain ends at the first hit. It covers her own lambings, both dam roles in the
    // pedigrees, and both roles in ADOES, so a further link to a ewe would need its own test here.
    return anyWith<ADCALF99>(ctx, ADREPZ::ANIMNUMBCALFDATEPROGIDENK, &ADREP::Record::ANIMNUMB, animal) ||
           anyWith<ZADATA01BB>(ctx, ADPGDAM::GDAMNUMBK, &ADPED::Record::GDAMNUMB, animal) ||
           anyWith<ZADATA01BC>(ctx, ADPSDAM::SDAMNUMBK, &ADPED::Record::SDAMNUMB, animal) ||
           anyWith<ADOEST99>(ctx, ADOESZ::ANIMLACTNUMBOESDATETIMEK, &ADOES::Record::ANIMNUMB, animal) ||
           anyWith<ADOEST99>(ctx, ADOESZ::GDAMNUMBK, &ADOES::Record::GDAMNUMB, animal);
}

}  // namespace vlk::animals
