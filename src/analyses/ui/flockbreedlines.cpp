/*
 * Builds the flock and breed lines of a filter window and keeps the shared entries in step with
 * what the user types or looks up. Leaving a cell checks its value and, if it cannot stand, opens
 * a lookup or refuses it. A breed is judged against the stored flock, so the flock has to be
 * stored first. Changing the flock does not check the breed again; flockBreedStand does that just
 * before a run.
 */
#include "analyses/ui/flockbreedlines.h"

#include <algorithm>
#include <optional>
#include <string>

#include "analyses/ui/optionwindow.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "ui/lookupdefinition.h"

namespace vlk::analyses {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

QString qLines(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// What the cells share: the window's entries and how they show.
struct Lines {
    // Held by reference, so the context must outlive the cells' callbacks; the entries are shared
    // and need no such care.
    DataContext& ctx;
    std::shared_ptr<FertilityEntries> entries;
    FlockBreedIds ids;
    std::string picture;
    void show(FilterWindow& w) const { showFlockBreed(w, *entries, ids, picture); }
};
using Shared = std::shared_ptr<const Lines>;

void chooseFlockLines(FilterWindow& w, const Lines& l)
{
    if (const auto chosen = ui::choose<HDATA01A>(ui::callFrom(l.ctx, &w), common::SelFlock(), &w)) {
        l.entries->choice.flock = chosen->HRDNUMB;
        l.entries->flockName = std::string(clip(chosen->HERDNAME));
    } else {
        // When the lookup is cancelled the stored number stays and only its name is cleared, so
        // the flock is visibly unsettled.
        l.entries->flockName.clear();
        w.focus(l.ids.flock);
    }
    l.show(w);
}

void leaveFlockLines(FilterWindow& w, const Lines& l)
{
    // Read through the picture, which may group the thousands as it shows them.
    const auto flock = static_cast<std::uint16_t>(w.number(l.ids.flock).value_or(0));
    // Stored before the name is looked up, so it remains if the lookup is then cancelled. An entry
    // with no number counts as 0, every flock. The cell is limited to 65535, the most this type
    // holds; 65536 would wrap to 0.
    l.entries->choice.flock = flock;
    if (const auto name = fertilityFlockName(l.ctx, flock)) {
        l.entries->flockName = *name;
        l.show(w);
        return;
    }
    chooseFlockLines(w, l);
}

void takeBreedLines(FilterWindow& w, const Lines& l, const BreedLeft& b)
{
    // A refused breed is emptied with its name, so flockBreedStand later finds no name and only
    // moves the focus.
    if (b.next == BreedLeft::Next::Refuse) {
        optionWindow(w).warn(b.warning);
        l.entries->choice.breed.clear();
        l.entries->breedName.clear();
        w.focus(l.ids.breed);
    } else {
        takeBreedLeft(*l.entries, b);
    }
    l.show(w);
}

void chooseBreedLines(FilterWindow& w, const Lines& l, bool flockBreeds)
{
    const std::uint16_t flock = l.entries->choice.flock;
    // Flock 0 asks for all the breeds, another number for that flock's. The code chosen is still
    // judged against the real flock below.
    const std::optional<std::string> code = chooseBreedCode(w, l.ctx, flockBreeds ? flock : 0);
    if (!code) {
        // The entry keeps what it holds: the breed left as typed, or what
        // was typed before F4, which leaving checks again.
        l.entries->breedName.clear();
        // Only the name cell is written. Calling show here would put the stored breed over the
        // typed one: with 000 stored and ZZ typed before F4, ZZ would be lost.
        w.setText(l.ids.breedName, QString());
        w.focus(l.ids.breed);
        return;
    }
    takeBreedLines(w, l, fertilityBreedChosen(l.ctx, flock, *code));
}

void leaveBreedLines(FilterWindow& w, const Lines& l)
{
    const BreedLeft b = fertilityBreedLeft(l.ctx, l.entries->choice.flock, w.text(l.ids.breed).toStdString());
    if (b.next == BreedLeft::Next::LookupBreeds || b.next == BreedLeft::Next::LookupFlockBreeds) {
        // Taken and shown before the lookup opens, so a cancelled lookup leaves the breed as it
        // was left.
        takeBreedLeft(*l.entries, b);
        l.show(w);
        chooseBreedLines(w, l, b.next == BreedLeft::Next::LookupFlockBreeds);
    } else
        takeBreedLines(w, l, b);
}

}  // namespace

bool flockBreedStand(FilterWindow& w, DataContext& ctx, const std::shared_ptr<FertilityEntries>& entries,
                     FlockBreedIds ids, const std::string& flockPicture)
{
    const auto unsettled = unsettledFlockBreed(ctx, entries->choice);
    if (!unsettled) return true;
    // A breed with a name was accepted earlier, for instance under flock 12 before the flock
    // became 40, so it goes through the full leaving check. Without a name the user has already
    // been asked, and the focus is enough.
    if (*unsettled == FlockBreedField::Breed && !entries->breedName.empty())
        leaveBreedLines(w, Lines{ctx, entries, ids, flockPicture});
    else
        w.focus(*unsettled == FlockBreedField::Flock ? ids.flock : ids.breed);
    // Checked afresh because the lookup may just have settled the breed, and then the run can go
    // on.
    return !unsettledFlockBreed(ctx, entries->choice);
}

void showFlockBreed(FilterWindow& w, const FertilityEntries& e, FlockBreedIds ids, const std::string& flockPicture)
{
    // Trimmed because a picture can pad a short number with spaces.
    w.setText(ids.flock, qLines(formatPicture(std::int64_t{e.choice.flock}, flockPicture)).trimmed());
    w.setText(ids.flockName, qLines(e.flockName));
    w.setText(ids.breed, qLines(e.choice.breed));
    w.setText(ids.breedName, qLines(e.breedName));
}

std::vector<ui::FilterLine> flockBreedLines(DataContext& ctx, std::shared_ptr<FertilityEntries> entries,
                                            FlockBreedIds ids, std::string flockPicture)
{
    // One object serves both lines' callbacks. The picture is copied, not moved, because the flock
    // cell below still needs it.
    const Shared l = std::make_shared<const Lines>(Lines{ctx, std::move(entries), ids, flockPicture});
    return {
        {FilterCell::label(QStringLiteral("Flock Number .:")),
         FilterCell::entry(ids.flock, 6)
             .through(std::move(flockPicture))
             .holding(0, 65535)
             .tipped(QStringLiteral("Flock Number '0' will Include all Animals regardless of Flock Number"))
             .onLeave([l](FilterWindow& w) { leaveFlockLines(w, *l); })
             .onLookup([l](FilterWindow& w) { chooseFlockLines(w, *l); }),
         FilterCell::display(ids.flockName).roomFor(qLines(AllFlocksText))},
        {FilterCell::label(QStringLiteral("Breed Code .:")),
         FilterCell::entry(ids.breed, 3)
             .inCapitals()
             .tipped(QStringLiteral("Breed Code '000' will Include all Animals regardless of Breed Code"))
             .onLeave([l](FilterWindow& w) { leaveBreedLines(w, *l); })
             .onLookup([l](FilterWindow& w) { chooseBreedLines(w, *l, l->entries->choice.flock != 0); }),
         FilterCell::display(ids.breedName).roomFor(qLines(AllBreedsText))},
    };
}

}  // namespace vlk::analyses
