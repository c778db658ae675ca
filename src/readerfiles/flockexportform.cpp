/*
 * Fills and changes the state behind the export window, then turns it into the filter the export
 * runs with. openFlockExportForm() builds the form from the system parameters, the tick and accept
 * functions change it as the user works, and flockExportFilter() reads it at the end. An accept
 * function that answers Lookup expects the caller to let the user choose a record, or to call
 * leaveExportEntryUnchosen() when a breed, gender or equipment choice is abandoned. The group
 * choices are not in the form: they are read from the shared GQU queues.
 */
#include "readerfiles/flockexportform.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDATA06A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProc = kFlockFileWindow;

std::string text(std::string_view s) { return std::string(trimmed(s)); }

// The key field is set in a cleared buffer before the fetch. Any result but 0 gives nullopt, so
// callers use this both to check that a flock exists and to get its name.
std::optional<std::string> flockName(DataContext& ctx, std::uint16_t flock)
{
    auto f = ctx.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = flock;
    if (f->fetch(HDHBS::FLKNUMBK) != 0) return std::nullopt;
    return text(f.rec().HERDNAME);
}

std::optional<std::string> breedName(DataContext& ctx, std::string_view code)
{
    auto b = ctx.access<GDATA01A>();
    b->clear();
    b.rec().BRDCODE = std::string(code);
    if (b->fetch(GDBRD::BRDCODEK) != 0) return std::nullopt;
    return text(b.rec().BREEDNAME);
}

// Counts no further than one past `most`, so a large table is not read through. With most 1 the
// loop stops at 2, and a result of 1 therefore means exactly one record.
template <class Table>
std::size_t countOf(DataContext& ctx, std::size_t most)
{
    auto t = ctx.access<Table>();
    t->clear();
    t->setPhysicalOrder();
    std::size_t n = 0;
    while (n <= most && t->next() == 0) ++n;
    return n;
}

// Pads a short numeric code with zeros, as the codes are compared in that form: "7" becomes "007".
// An empty code, one with a character that is no digit, and one of three or more characters come
// back only trimmed.
std::string threeDigits(std::string_view code)
{
    const std::string c = text(code);
    if (c.empty() || c.size() >= 3 || c.find_first_not_of("0123456789") != std::string::npos) return c;
    return std::string(3 - c.size(), '0') + c;
}

}  // namespace

FlockExportForm openFlockExportForm(DataContext& ctx)
{
    FlockExportForm form;
    auto system = ctx.access<GDATA03A>();
    system->clear();
    system->setPhysicalOrder();
    // Without a parameters record the flock counts as 0 and the breed as blank, the same as a
    // record that names neither.
    const bool params = system->next() == 0;
    const std::uint16_t systemFlock = params ? system.rec().HRDNUMB : 0;
    const std::string systemBreed = params ? text(system.rec().BRDCODE) : std::string();
    // A system flock that is not on file leaves no default. The single flock on file is proposed
    // only when the parameters name none, not in place of a number that was not found.
    if (systemFlock != 0 && flockName(ctx, systemFlock)) form.defaultFlock = systemFlock;
    if (systemFlock == 0 && countOf<HDATA01A>(ctx, 1) == 1) {
        auto f = ctx.access<HDATA01A>();
        f->clear();
        f->setPhysicalOrder();
        if (f->next() == 0) form.defaultFlock = f.rec().HRDNUMB;
    }
    if (!systemBreed.empty() && breedName(ctx, systemBreed)) form.systemBreed = systemBreed;
    std::string breed = form.systemBreed;
    // With no system breed, a lone HDATA01B record can supply the breed, but only if it belongs to
    // the default flock. This breed goes into the entry and not into systemBreed, so ticking the
    // breed box again later does not bring it back.
    if (form.defaultFlock != 0 && breed.empty() && countOf<HDATA01B>(ctx, 1) == 1) {
        auto b = ctx.access<HDATA01B>();
        b->clear();
        b->setPhysicalOrder();
        if (b->next() == 0 && b.rec().HRDNUMB == form.defaultFlock) breed = text(b.rec().BRDCODE);
    }
    if (form.defaultFlock != 0) {
        form.filters[ByFlock] = true;
        form.flock = form.defaultFlock;
        form.flockName = flockName(ctx, form.flock).value_or(std::string());
    } else {
        form.flockName = kAllFlocks;
    }
    if (!breed.empty()) {
        form.filters[ByBreed] = true;
        form.breed = breed;
        form.breedName = breedName(ctx, breed).value_or(std::string());
    } else {
        form.breed = "000";
        form.breedName = kAllBreeds;
    }
    return form;
}

bool tickFlockExportFilter(DataContext& ctx, FlockExportForm& form, FlockExportFilter filter, bool on)
{
    // A breed can be ticked only while the flock box is ticked. The box is cleared here as well,
    // so that the form agrees with the refusal.
    if (filter == ByBreed && on && !form.filters[ByFlock]) {
        form.filters[ByBreed] = false;
        return false;
    }
    form.filters[filter] = on;
    if (filter == ByFlock) {
        // The default is proposed only when no flock is entered; a number already in the form is
        // kept.
        if (on && form.flock == 0 && form.defaultFlock != 0) {
            form.flock = form.defaultFlock;
            form.flockName = flockName(ctx, form.flock).value_or(std::string());
        }
        if (!on) {
            form.flock = 0;
            form.flockName.clear();
        }
    } else if (filter == ByBreed) {
        // "000" stands for all breeds, so it counts as no choice here and gives way to the system
        // breed.
        if (on && (form.breed.empty() || form.breed == "000") && !form.systemBreed.empty()) {
            form.breed = form.systemBreed;
            form.breedName = breedName(ctx, form.breed).value_or(std::string());
        }
        if (!on) {
            form.breed.clear();
            form.breedName.clear();
        }
    } else if (filter == ByGender && !on) {
        form.genderCode.clear();
        form.genderName.clear();
        form.gender = 0;
    }
    return true;
}

EntryOutcome acceptExportFlock(DataContext& ctx, FlockExportForm& form, std::uint16_t flock)
{
    if (flock == 0) {
        form.flock = 0;
        form.flockName = "Include Animals regardless of Flock Number";
        return {};
    }
    // A number of no flock would export nothing under another flock's name.
    const auto name = flockName(ctx, flock);
    if (!name) return {EntryOutcome::Lookup, {}};
    form.flock = flock;
    form.flockName = *name;
    return {};
}

EntryOutcome acceptExportBreed(DataContext& ctx, FlockExportForm& form, std::string_view code)
{
    // The code is stored before it is checked, so after a Lookup answer the form still holds what
    // was typed until a choice or leaveExportEntryUnchosen() replaces it.
    form.breed = threeDigits(code);
    if (form.breed.empty() || form.breed == "000") return {};
    // With a flock entered, the breed must be on file for that very flock. Without one, it must
    // exist as a breed and occur in at least one flock.
    if (form.flock != 0) {
        auto b = ctx.access<HDHBRB99>();
        b->clear();
        b.rec().HRDNUMB = form.flock;
        b.rec().BRDCODE = form.breed;
        if (b->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0) return {EntryOutcome::Lookup, {}};
    } else {
        if (!breedName(ctx, form.breed)) return {EntryOutcome::Lookup, {}};
        auto b = ctx.access<HDHBRB99>();
        b->clear();
        b.rec().BRDCODE = form.breed;
        // The range is limited by the breed code alone, so a first next() that finds nothing means
        // no flock has this breed. The warning is built before the code is cleared, as it quotes
        // it.
        b->setRange(HDHBBZ::BRDCODEK, 1);
        if (b->next() != 0) {
            const std::string warning = "Breed Code: " + form.breed + " is not represented in any Flock";
            form.breed.clear();
            form.breedName.clear();
            return {EntryOutcome::Refused, warning};
        }
    }
    const auto name = breedName(ctx, form.breed);
    // Reached without a name when the flock's breed record exists but the breed's own record
    // cannot be read.
    if (!name)
        common::GLOBALERRORHANDLER(ctx, kProc, 4, 1, ErrorCode::NoRecord, "GDATA01A", "",
                                   "Unable to read Breed Code (" + form.breed + ") record");
    form.breedName = name.value_or(std::string());
    return {};
}

EntryOutcome acceptExportGender(DataContext& ctx, FlockExportForm& form, std::string_view code)
{
    form.genderCode = threeDigits(code);
    // An empty code is accepted only while the gender box is clear. With the box ticked it goes on
    // to the code search like any other value.
    if (form.genderCode.empty() && !form.filters[ByGender]) {
        form.gender = 0;
        form.genderName.clear();
        return {};
    }
    const common::SystemCodeRead found = common::FindSystemCode(ctx, "GENC", "000", form.genderCode);
    if (!found.found()) return {EntryOutcome::Lookup, {}};
    form.gender = found.number;
    form.genderName = text(found.description);
    return {};
}

EntryOutcome acceptExportEquipment(DataContext& ctx, FlockExportForm& form, std::string_view name)
{
    form.equipmentName = text(name);
    if (form.equipmentName.empty()) return {};
    auto e = ctx.access<GDATA06A>();
    e->clear();
    e.rec().SENDGROUP = "HAND_HELD_EQ";
    e.rec().SENDNAME = form.equipmentName;
    // Clearing the equipment sets its number back to 0, which runFlockFileExport() refuses, so an
    // earlier choice cannot be exported to under a name that was not found.
    if (e->fetch(GDSEN::SENDGROUPNAMEK) != 0) {
        form.equipment = {};
        form.equipmentVersion.clear();
        return {EntryOutcome::Lookup, {}};
    }
    // The record is read again by its number, so a typed name and a choice from the lookup fill
    // the form in the same way.
    chooseExportEquipment(ctx, form, e.rec().SENDNUMB);
    return {};
}

void chooseExportEquipment(DataContext& ctx, FlockExportForm& form, std::uint32_t sendNumber)
{
    auto e = ctx.access<GDATA06A>();
    e->clear();
    e.rec().SENDNUMB = sendNumber;
    // A number that is not found leaves the form as it was.
    if (e->fetch(GDSEN::SENDNUMBK) != 0) return;
    form.equipmentName = text(e.rec().SENDNAME);
    form.equipmentVersion = text(e.rec().SENDVER);
    form.equipment = {e.rec().SENDNUMB, text(e.rec().SENDGROUP), e.rec().DICTNUMB};
}

void leaveExportEntryUnchosen(FlockExportForm& form, ExportEntry entry)
{
    switch (entry) {
    case ExportEntry::Breed:
        form.breed.clear();
        form.breedName.clear();
        return;
    case ExportEntry::Gender:
        form.genderCode.clear();
        form.genderName.clear();
        form.gender = 0;
        return;
    // Equipment leaves the switch and is cleared below; the other entries return from their own
    // case.
    case ExportEntry::Equipment: break;
    }
    form.equipmentName.clear();
    form.equipmentVersion.clear();
    form.equipment = {};
}

ReaderFlockFilter flockExportFilter(const FlockExportForm& form)
{
    ReaderFlockFilter f;
    // A filter field is set only for a ticked box; the others keep the defaults of
    // ReaderFlockFilter. Values left in the form under a clear box therefore do not reach the
    // export.
    if (form.filters[ByFlock]) f.flock = form.flock;
    if (form.filters[ByBreed]) f.breed = form.breed;
    if (form.filters[ByGender]) f.gender = form.gender;
    // The set drops duplicate group numbers. A ticked box with nothing chosen still assigns a set,
    // an empty one.
    const auto numbers = [](const auto& queue) {
        std::set<std::uint32_t> out;
        for (const auto& row : queue) out.insert(row.GROUPNUMB);
        return out;
    };
    if (form.filters[ByBreedingGroups]) f.breedingGroups = numbers(GQU.BGRP);
    if (form.filters[ByProductionGroups]) f.productionGroups = numbers(GQU.PGRP);
    if (form.filters[ByFeedingGroups]) f.feedingGroups = numbers(GQU.FGRP);
    if (form.filters[ByWhereIsAnimal]) {
        std::set<std::uint16_t> codes;
        for (const auto& row : GQU.WISA) codes.insert(row.UCNUMBER);
        f.whereIsAnimal = codes;
    }
    // The character is cast without a check, so form.group must hold a value that ReaderGroup
    // defines.
    f.group = static_cast<ReaderGroup>(form.group);
    return f;
}

}  // namespace vlk::readerfiles
