/*
 * Supplies the flock and breed entries of a browse window's header and checks what is typed in
 * them. The header texts are the working state: checks read them, and a lookup's choice is written
 * back into them. The leave hooks check one entry at a time, while flockAndBreedHold runs the same
 * checks on both when an action needs the pair, flock first because a breed is checked within its
 * flock. The flock number is also put into GBL.FLKNUMB before a breed lookup opens.
 */
#include "exchange/ui/flockbreedentries.h"

#include <QLineEdit>

#include "common/ui/flocklookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "exchange/notificationexport.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "ui/lookupdefinition.h"

namespace vlk::exchange {

using namespace vlk::dict;

namespace {

QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// A blank entry passes and loses its name, and a known number gets its name. Anything else,
// unreadable or unknown, opens the lookup, whose choice replaces the typed text. Leaving that
// lookup without a choice is the one way to fail.
bool leaveFlock(ui::MaintenanceBrowse& w)
{
    if (w.headerText(kFlockEntry).trimmed().isEmpty()) {
        w.setHeaderDescription(kFlockEntry, {});
        return true;
    }
    if (const auto flock = enteredFlock(w))
        if (const auto name = readFlockName(w.context(), *flock)) {
            w.setHeaderDescription(kFlockEntry, q(*name));
            return true;
        }
    if (const auto chosen = ui::choose<HDATA01A>(ui::callFrom(w.context(), &w), common::SelFlock(), &w)) {
        w.setHeaderText(kFlockEntry, QString::number(chosen->HRDNUMB));
        w.setHeaderDescription(kFlockEntry, q(clip(chosen->HERDNAME)));
        return true;
    }
    w.setHeaderDescription(kFlockEntry, {});
    return false;
}

bool leaveBreed(ui::MaintenanceBrowse& w, const BreedRule& rule)
{
    const auto flock = enteredFlock(w);
    // A breed cannot be checked without a flock, so the focus moves there and the breed entry is
    // let go.
    if (!flock) {
        w.headerEntry(kFlockEntry)->setFocus();
        return true;
    }
    w.setHeaderDescription(kBreedEntry, {});
    GBL.FLKNUMB = *flock;
    std::string breed = enteredBreed(w);
    if (breed.empty()) return true;
    BreedEntry entry = readBreedEntry(w.context(), false, *flock, breed);
    if (!entry.pairExists) {
        const auto chosen = ui::choose<HDATA01B>(ui::callFrom(w.context(), &w), common::SelFlockBreed(), &w);
        if (!chosen) return false;
        breed = std::string(clip(chosen->BRDCODE));
        w.setHeaderText(kBreedEntry, q(breed));
        // The choice gave only a code, so the entry is read again to get the name that belongs to
        // it.
        entry = readBreedEntry(w.context(), false, *flock, breed);
    }
    w.setHeaderDescription(kBreedEntry, q(entry.name));
    // The rule judges the breed that now stands, which may be the lookup's choice and not the
    // typed one. An empty rule accepts every breed.
    const auto refused = rule ? rule(w.context(), *flock, breed) : std::nullopt;
    if (!refused) return true;
    w.context().errors().port().message(*refused, "Warning", Icon::Exclamation, Button::Ok);
    return false;
}

}  // namespace

std::optional<std::uint16_t> enteredFlock(const ui::MaintenanceBrowse& w)
{
    bool read = false;
    const unsigned n = w.headerText(kFlockEntry).trimmed().toUInt(&read);
    // Without the upper bound the cast would wrap: 70000 would become flock 4464.
    if (!read || n == 0 || n > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(n);
}

std::string enteredBreed(const ui::MaintenanceBrowse& w)
{
    return w.headerText(kBreedEntry).trimmed().toUpper().toStdString();
}

// Stricter than the leave hooks, which both let a blank entry pass; here a blank fails before its
// hook runs. The hooks may open lookups and change the entries, so callers should read flock and
// breed after this returns true.
bool flockAndBreedHold(ui::MaintenanceBrowse& w, const BreedRule& rule)
{
    if (!w.checkHeaderEntry()) return false;
    if (!enteredFlock(w) || !leaveFlock(w)) {
        w.headerEntry(kFlockEntry)->setFocus();
        return false;
    }
    if (enteredBreed(w).empty() || !leaveBreed(w, rule)) {
        w.headerEntry(kBreedEntry)->setFocus();
        return false;
    }
    return true;
}

void showFlockAndBreed(ui::MaintenanceBrowse& w, std::uint16_t flock, std::string_view flockName, std::string_view breed,
                       std::string_view breedName)
{
    // Flock 0 stands for none: the number is left as it is, while the name and the breed are still
    // written.
    if (flock != 0) w.setHeaderText(kFlockEntry, QString::number(flock));
    w.setHeaderDescription(kFlockEntry, q(flockName));
    w.setHeaderText(kBreedEntry, q(breed));
    w.setHeaderDescription(kBreedEntry, q(breedName));
}

std::vector<ui::HeaderEntry> flockBreedEntries(int flockChars, const std::string& flockPicture, BreedRule rule)
{
    ui::HeaderEntry flock{kFlockEntry, QStringLiteral("Flock Number .:"), QStringLiteral("The Flock number"), flockChars,
                          flockPicture};
    flock.describe = true;
    flock.describeChars = 40;
    flock.describeTip = QStringLiteral("The Flock name");
    flock.leave = leaveFlock;
    flock.lookup = [](ui::MaintenanceBrowse& w) {
        if (const auto chosen = ui::choose<HDATA01A>(ui::callFrom(w.context(), &w), common::SelFlock(), &w)) {
            w.setHeaderText(kFlockEntry, QString::number(chosen->HRDNUMB));
            w.setHeaderDescription(kFlockEntry, q(clip(chosen->HERDNAME)));
        }
    };
    ui::HeaderEntry breed{kBreedEntry, QStringLiteral("Breed Code .:"), QStringLiteral("Breed Code"), 3};
    breed.capitals = true;
    breed.describe = true;
    breed.describeTip = QStringLiteral("Breed name/description");
    // The hook keeps its own copy of the rule, so the entries can outlive this call.
    breed.leave = [rule](ui::MaintenanceBrowse& w) { return leaveBreed(w, rule); };
    breed.lookup = [](ui::MaintenanceBrowse& w) {
        const auto flock = enteredFlock(w);
        if (!flock) return w.headerEntry(kFlockEntry)->setFocus();
        GBL.FLKNUMB = *flock;
        if (const auto chosen = ui::choose<HDATA01B>(ui::callFrom(w.context(), &w), common::SelFlockBreed(), &w))
            w.setHeaderText(kBreedEntry, q(clip(chosen->BRDCODE)));
    };
    return {flock, breed};
}

}  // namespace vlk::exchange
