/*
 * Checks a flock number and a breed code typed above a browse, shows the name beside each and
 * falls back on a lookup when the tables do not hold what was typed. Leaving an entry and calling
 * flockAndBreedHold run the same two checks, which return false to refuse. The breed check reads
 * the flock entry, so the flock has to be settled first. Nothing typed is stored between calls:
 * each step reads the entries afresh from the window, though the breed check also leaves the flock
 * in GBL.FLKNUMB.
 */
#include "common/ui/flockbreedentries.h"

#include <QLineEdit>

#include "common/codes/codes.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/tablemanager.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "ui/lookupdefinition.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// The length goes along because a string_view need not end in a null character.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// The flock's name, nullopt when the flocks hold none such.
std::optional<std::string> flockName(DataContext& ctx, std::uint16_t flock)
{
    auto f = ctx.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = flock;
    if (f->fetch(HDHBS::FLKNUMBK) != 0) return std::nullopt;
    return std::string(clip(f.rec().HERDNAME));
}

// Both fields of the key are filled after the clear, so a breed that only another flock keeps is
// not a hit.
bool flockKeeps(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    auto fb = ctx.access<HDATA01B>();
    fb->clear();
    fb.rec().HRDNUMB = flock;
    fb.rec().BRDCODE = std::string(breed);
    return fb->fetch(HDHBT::FLKNUMBBRDCODEK) == 0;
}

// An empty entry passes. Text that is no usable number, such as 0 or 70000, goes the way of a
// flock that is not found: the lookup opens. Cancelling it empties the name, keeps the typed text
// and returns false.
bool leaveFlock(ui::MaintenanceBrowse& w)
{
    if (w.headerText(kFlockEntry).trimmed().isEmpty()) {
        w.setHeaderDescription(kFlockEntry, {});
        return true;
    }
    if (const auto flock = enteredFlock(w))
        if (const auto name = flockName(w.context(), *flock)) {
            w.setHeaderDescription(kFlockEntry, q(*name));
            return true;
        }
    if (const auto chosen = ui::choose<HDATA01A>(ui::callFrom(w.context(), &w), SelFlock(), &w)) {
        w.setHeaderText(kFlockEntry, QString::number(chosen->HRDNUMB));
        w.setHeaderDescription(kFlockEntry, q(clip(chosen->HERDNAME)));
        return true;
    }
    w.setHeaderDescription(kFlockEntry, {});
    return false;
}

// True does not prove that the breed holds: it is also returned for an empty breed, and when no
// usable flock is entered, after moving the focus there.
bool leaveBreed(ui::MaintenanceBrowse& w, const BreedRule& rule, const BreedAccepted& accepted)
{
    const auto flock = enteredFlock(w);
    if (!flock) {
        w.headerEntry(kFlockEntry)->setFocus();
        return true;
    }
    // Cleared ahead of the returns below, so the former breed's name does not stay beside an empty
    // entry or after a cancelled lookup.
    w.setHeaderDescription(kBreedEntry, {});
    GBL.FLKNUMB = *flock;
    std::string breed = enteredBreed(w);
    if (breed.empty()) return true;
    if (!flockKeeps(w.context(), *flock, breed)) {
        const auto chosen = chooseFlockBreed(w.context(), *flock, &w);
        if (!chosen) return false;
        breed = std::string(clip(chosen->BRDCODE));
        w.setHeaderText(kBreedEntry, q(breed));
    }
    w.setHeaderDescription(kBreedEntry, q(GETEXTBREEDNAME(w.context(), breed)));
    // An empty rule refuses nothing. A refused breed stays in its entry with its name, and
    // accepted is not run for it.
    const auto refused = rule ? rule(w.context(), *flock, breed) : std::nullopt;
    if (!refused) {
        if (accepted) accepted(w, breed);
        return true;
    }
    w.context().errors().port().message(*refused, "Warning", Icon::Exclamation, Button::Ok);
    return false;
}

}  // namespace

// The range is tested before the cast, which would wrap: 65537 would otherwise come back as flock
// 1.
std::optional<std::uint16_t> enteredFlock(const ui::MaintenanceBrowse& w)
{
    bool read = false;
    const unsigned n = w.headerText(kFlockEntry).trimmed().toUInt(&read);
    if (!read || n == 0 || n > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(n);
}

std::string enteredBreed(const ui::MaintenanceBrowse& w)
{
    return w.headerText(kBreedEntry).trimmed().toUpper().toStdString();
}

// Each entry is tested for being empty before its leave check, since both leave checks let an
// empty entry pass. The breed comes second because the flock check may have replaced the flock
// from the lookup. The empty BreedAccepted keeps the window's accepted step from running here.
bool flockAndBreedHold(ui::MaintenanceBrowse& w, const BreedRule& rule)
{
    if (!w.checkEntries()) return false;
    if (!enteredFlock(w) || !leaveFlock(w)) {
        w.headerEntry(kFlockEntry)->setFocus();
        return false;
    }
    if (enteredBreed(w).empty() || !leaveBreed(w, rule, {})) {
        w.headerEntry(kBreedEntry)->setFocus();
        return false;
    }
    return true;
}

// A flock of 0 leaves the number entry's text as it stands; the other three values are replaced
// even when empty. No check or rule runs.
void showFlockAndBreed(ui::MaintenanceBrowse& w, std::uint16_t flock, std::string_view flockName, std::string_view breed,
                       std::string_view breedName)
{
    if (flock != 0) w.setHeaderText(kFlockEntry, QString::number(flock));
    w.setHeaderDescription(kFlockEntry, q(flockName));
    w.setHeaderText(kBreedEntry, q(breed));
    w.setHeaderDescription(kBreedEntry, q(breedName));
}

std::vector<ui::HeaderEntry> flockBreedEntries(int flockChars, const std::string& flockPicture, BreedRule rule,
                                               BreedAccepted accepted)
{
    ui::HeaderEntry flock{kFlockEntry, QStringLiteral("Flock Number .:"), QStringLiteral("The Flock number"), flockChars,
                          flockPicture};
    flock.describe = true;
    flock.describeChars = 40;
    flock.describeTip = QStringLiteral("The Flock name");
    flock.leave = leaveFlock;
    flock.lookup = [](ui::MaintenanceBrowse& w) {
        if (const auto chosen = ui::choose<HDATA01A>(ui::callFrom(w.context(), &w), SelFlock(), &w)) {
            w.setHeaderText(kFlockEntry, QString::number(chosen->HRDNUMB));
            w.setHeaderDescription(kFlockEntry, q(clip(chosen->HERDNAME)));
        }
    };
    ui::HeaderEntry breed{kBreedEntry, QStringLiteral("Breed Code .:"), QStringLiteral("Breed Code"), 3};
    breed.capitals = true;
    breed.describe = true;
    breed.describeTip = QStringLiteral("Breed name/description");
    // The rule and accepted are captured by copy, because the entries outlive this call's
    // parameters.
    breed.leave = [rule, accepted](ui::MaintenanceBrowse& w) { return leaveBreed(w, rule, accepted); };
    // A cancelled lookup changes nothing. A chosen breed runs accepted without asking the rule,
    // which belongs to the leave check.
    breed.lookup = [accepted](ui::MaintenanceBrowse& w) {
        const auto flock = enteredFlock(w);
        if (!flock) return w.headerEntry(kFlockEntry)->setFocus();
        if (const auto chosen = chooseFlockBreed(w.context(), *flock, &w)) {
            const std::string code(clip(chosen->BRDCODE));
            w.setHeaderText(kBreedEntry, q(code));
            w.setHeaderDescription(kBreedEntry, q(GETEXTBREEDNAME(w.context(), code)));
            if (accepted) accepted(w, code);
        }
    };
    return {flock, breed};
}

}  // namespace vlk::common
