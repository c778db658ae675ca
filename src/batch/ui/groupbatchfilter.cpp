// The filter window of the group, flock-number and tag batches.
#include "batch/ui/groupbatchfilter.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

#include "batch/groups/groupbatchfilter.h"
#include "batch/repro/matingbatchfilter.h"
#include "batch/ui/batchfilterwindow.h"
#include "common/codes/codes.h"
#include "common/flockbreed.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/filterwindow.h"

namespace vlk::batch {

using namespace vlk::dict;

// Sets the request to Select before the call, so callers need not do it themselves. They take true
// as a pick made and read the record at once; on false they leave the field unresolved.
bool lookUp(const common::SelectionLookup& lookup, DataContext& ctx, QWidget* parent)
{
    ctx.GLOBALREQUEST = Request::Select;
    return common::callLookup(lookup, ctx, parent);
}

namespace {

constexpr std::string_view kFilterWarning = "Warning";

QString filterText(std::string_view s)
{
    // The length is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

std::string_view filterCaption(GroupKind kind)
{
    switch (kind) {
    case GroupKind::WhereIs: return "Filter Where-is-Animal Records...";
    case GroupKind::Production: return "Filter Animals for Production Group Update...";
    case GroupKind::Feeding: return "Filter Animals for Feeding Group Update...";
    }
    // Reached only for a value outside the enumerators. With no default case above, a compiler
    // that checks enum switches can point out a kind added later without a caption.
    return {};
}

// Ids tie the cells built in runGroupFilter to the calls in showFilter and the handlers, so each
// must stay unique within the window. Ticks run from 1 to 9 and fields from 20 (kFlock) to 28
// (kAttentionKind), which leaves 10 to 19 free for further ticks.
enum FilterId {
    kFlockTick = 1, kBreedTick, kLactationTick, kGenderTick, kBreedingTick, kProductionTick, kFeedingTick,
    kWhereIsTick, kAttentionTick,
    kFlock = 20, kFlockName, kBreed, kBreedName, kMinimum, kMaximum, kGender, kGenderName, kAttentionKind,
};

// What the window knows between events. `f` holds the criteria handed to the compile; the names
// are there for display only, while genderCode also decides whether a lactation range may stand
// beside the gender.
struct FilterState {
    GroupFilter f;
    std::string flockName, breedName, genderCode, genderName;
    int attentionChoice = -1;  // production: 0 steam-up, 1 PG variances
    bool attention = false;
};

// The multiple picks live in these global queues and not in FilterState, so they would carry over
// from one window to the next. Hence they are emptied both before the window is built and when it
// closes.
void clearGroupQueues()
{
    GQU.BGRP.clear();
    GQU.SBGRP.clear();
    GQU.PGRP.clear();
    GQU.FGRP.clear();
    GQU.WISA.clear();
}

// The one place that turns the state into screen contents. Handlers change FilterState first and
// then ask for a redisplay; a value set only on the window would be overwritten here by what the
// state holds.
void showFilter(ui::FilterWindow& w, const FilterState& s, GroupKind kind)
{
    const GroupFilter& f = s.f;
    w.setTicked(kFlockTick, f.flock);
    // Blank when unticked, but a ticked flock of 0 shows as "0", since 0 is an accepted entry. The
    // lactation limits below follow the same rule.
    w.setText(kFlock, f.flock ? QString::number(f.flockNumber) : QString());
    w.setText(kFlockName, filterText(s.flockName));
    w.setTicked(kBreedTick, f.breed);
    w.setText(kBreed, filterText(f.breedCode));
    w.setText(kBreedName, filterText(s.breedName));
    w.setTicked(kLactationTick, f.lactation);
    w.setText(kMinimum, f.lactation ? QString::number(f.minLactation) : QString());
    w.setText(kMaximum, f.lactation ? QString::number(f.maxLactation) : QString());
    w.setTicked(kGenderTick, f.gender);
    w.setText(kGender, filterText(s.genderCode));
    w.setText(kGenderName, filterText(s.genderName));
    w.setTicked(kBreedingTick, f.groups.breedingGroups);
    w.setTicked(kProductionTick, f.groups.productionGroups);
    w.setTicked(kFeedingTick, f.groups.feedingGroups);
    w.setTicked(kWhereIsTick, f.groups.whereIsAnimal);
    w.setActive(kFlock, f.flock, f.flock);
    w.setActive(kBreed, f.breed, f.breed);
    w.setActive(kMinimum, f.lactation);
    w.setActive(kMaximum, f.lactation);
    w.setActive(kGender, f.gender, f.gender);
    // The attention cells are built only for some kinds: the tick for production and feeding, the
    // categories for production alone. The conditions here must match those in runGroupFilter.
    if (kind != GroupKind::WhereIs) w.setTicked(kAttentionTick, s.attention);
    if (kind == GroupKind::Production) {
        // -1 stands for no category chosen.
        w.setChoice(kAttentionKind, s.attention ? s.attentionChoice : -1);
        w.setActive(kAttentionKind, s.attention, s.attention);
    }
}

// Resolves the typed number to a flock. Zero is accepted with no name, a known number gets its
// name, and an unknown one opens the selection window. If 12 is unknown and flock 7 is picked
// there, both number and name become those of 7; with no pick, the cursor goes back to the entry.
void flockLeft(ui::FilterWindow& w, DataContext& ctx, FilterState& s)
{
    // A blank entry counts as 0. The cell is declared with the range 0 to 65535, which is just
    // what the 16-bit field can hold.
    s.f.flockNumber = static_cast<std::uint16_t>(w.number(kFlock).value_or(0));
    s.flockName.clear();
    if (s.f.flockNumber != 0) {
        if (auto name = filterFlockName(ctx, s.f.flockNumber)) {
            s.flockName = *name;
        } else if (lookUp(common::selectionLookups().SelFlock, ctx, &w)) {
            s.f.flockNumber = ctx.access<HDATA01A>().rec().HRDNUMB;
            s.flockName = std::string(clip(ctx.access<HDATA01A>().rec().HERDNAME));
        } else {
            w.redisplay();
            w.focus(kFlock);
            return;
        }
    }
    w.redisplay();
}

void breedLeft(ui::FilterWindow& w, DataContext& ctx, FilterState& s)
{
    s.f.breedCode = w.text(kBreed).trimmed().toUpper().toStdString();
    s.breedName.clear();
    if (s.f.breedCode.empty()) return w.redisplay();
    // The selection window gets no flock as an argument, so the number goes into the globals
    // before it can be opened.
    GBL.FLKNUMB = s.f.flockNumber;
    auto fb = ctx.access<HDATA01B>();
    // The buffer is emptied before the two key parts are filled in, so nothing from an earlier
    // record is left in it. The fetch then needs flock and breed together: a breed is looked for
    // within its flock.
    fb->clear();
    fb.rec().HRDNUMB = s.f.flockNumber;
    fb.rec().BRDCODE = s.f.breedCode;
    // Zero means the record was read; any other result leads to the selection window.
    if (fb->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) {
        if (!lookUp(common::selectionLookups().SelFlockBreed, ctx, &w)) {
            // With no pick the typed code is dropped, so the entry comes back empty, whereas
            // flockLeft keeps the refused number.
            s.f.breedCode.clear();
            w.redisplay();
            w.focus(kBreed);
            return;
        }
        s.f.breedCode = std::string(clip(ctx.access<HDATA01B>().rec().BRDCODE));
    }
    // Read last, so the name fits the code finally held, whether typed or picked.
    s.breedName = std::string(clip(common::GETEXTBREEDNAME(ctx, s.f.breedCode)));
    w.redisplay();
}

// The codes that exclude a lactation range. The check works both ways: genderLeft drops the range
// when such a code is entered, and the lactation tick drops the gender. Codes are compared as
// three-character text, so "2" would not match "002".
bool notFemaleCode(std::string_view code)
{
    return code == "000" || code == "002" || code == "004";
}

void genderLeft(ui::FilterWindow& w, DataContext& ctx, FilterState& s)
{
    const std::string code = codeAsLookedUp(w.text(kGender).toStdString());
    s.genderCode.clear();
    s.genderName.clear();
    // Code, names and number are reset before the search, so a blank entry or a lookup without a
    // pick leaves no gender behind.
    s.f.genderNumber = 0;
    if (!code.empty()) {
        common::SystemCodeRead read = common::FindSystemCode(ctx, "GENC", "000", code);
        if (!read.found()) {
            // The same category and breed code as in the search above, passed through the globals
            // because the lookup takes neither as an argument.
            GBL.CATEGORY = "GENC";
            GBL.BRDCODE = "000";
            if (!lookUp(common::selectionLookups().SelSystemCode, ctx, &w)) {
                w.redisplay();
                w.focus(kGender);
                return;
            }
            // The picked record is read again by its number, so typed and picked codes both arrive
            // in `read` and share the assignments below.
            read = common::FindSystemCodeNumber(ctx, ctx.access<GDATA02A>().rec().SCNUMBER);
        }
        s.f.genderNumber = read.number;
        s.genderCode = read.code;
        s.genderName = read.description;
        // The later choice wins. With lactations 2 to 5 ticked, entering gender 002 unticks the
        // range and sets both limits to 0.
        if (notFemaleCode(read.code) && s.f.lactation) {
            s.f.lactation = false;
            s.f.minLactation = s.f.maxLactation = 0;
        }
    }
    w.redisplay();
}

// A group tick opens its tick list; unticked, its choice is forgotten.
ui::FilterLine groupLine(int id, const char* text, common::SelectionLookup common::SelectionLookups::*lookup,
                         bool GroupOptions::*option, DataContext& ctx, FilterState& s)
{
    // The handler runs long after this function has returned, so the two member pointers are
    // captured by value. ctx and s are captured by reference and must outlive the window.
    return {ui::FilterCell::tick(id, QString::fromLatin1(text))
                .onClick([&ctx, &s, lookup, option](ui::FilterWindow& w, bool on) {
                    s.f.groups.*option = on;
                    if (on) {
                        // The option stays on whatever the lookup returns. This calls callLookup
                        // directly, so the global request is left as it stands.
                        common::callLookup(common::selectionLookups().*lookup, ctx, &w);
                    } else if (option == &GroupOptions::breedingGroups) {
                        GQU.BGRP.clear();
                        GQU.SBGRP.clear();
                    } else if (option == &GroupOptions::productionGroups) {
                        GQU.PGRP.clear();
                    } else if (option == &GroupOptions::feedingGroups) {
                        GQU.FGRP.clear();
                    } else {
                        GQU.WISA.clear();
                    }
                    w.redisplay();
                })
                .spanning(4)};
}

}  // namespace

// The filter window: true when it compiled the rows anew.
bool runGroupFilter(DataContext& ctx, FilterSpec spec, const std::filesystem::path& settings, QWidget* parent)
{
    const GroupKind kind = spec.kind;
    using ui::FilterCell;
    // The handlers below keep references into this state. It is declared before the window and so
    // destroyed after it, which keeps those references valid throughout.
    auto state = std::make_shared<FilterState>();
    FilterState& s = *state;
    clearGroupQueues();
    ui::FilterDefinition def;
    // `tags` changes the procedure, the caption and the compile called; the lines offered still
    // depend on `kind`.
    def.procedure = std::string(spec.tags ? TagFilterProcedure : groupFilterProcedure(kind));
    def.settingsFile = settings;
    def.port = &ctx.errors().port();
    def.caption = spec.tags ? QStringLiteral("Filter Flock Number Records...") : filterText(filterCaption(kind));
    def.tabs = {QStringLiteral(" Filter Options ")};
    ui::FilterBox box;
    box.caption = QStringLiteral(" Filter Parameters ");
    box.stretchColumn = 4;
    box.lines.push_back(
        {FilterCell::tick(kFlockTick, QStringLiteral(" Flock Number")).onClick([&ctx, &s](ui::FilterWindow& w, bool on) {
             s.f.flock = on;
             // Ticking offers the preset flock unless a number is already held; unticking sets it
             // to 0, so the next tick starts from the preset again.
             if (on && s.f.flockNumber == 0) s.f.flockNumber = common::presetFlock(ctx);
             if (!on) s.f.flockNumber = 0;
             s.flockName = s.f.flockNumber != 0 ? filterFlockName(ctx, s.f.flockNumber).value_or("") : "";
             w.redisplay();
             if (on) w.focus(kFlock);
         }),
         FilterCell::entry(kFlock, 5).through("@n_5b").holding(0, 65535).onLeave([&ctx, &s](ui::FilterWindow& w) { flockLeft(w, ctx, s); })
             .onLookup([&ctx, &s](ui::FilterWindow& w) {
                 if (lookUp(common::selectionLookups().SelFlock, ctx, &w)) {
                     s.f.flockNumber = ctx.access<HDATA01A>().rec().HRDNUMB;
                     s.flockName = std::string(clip(ctx.access<HDATA01A>().rec().HERDNAME));
                     w.redisplay();
                 }
             }),
         FilterCell::display(kFlockName).spanning(3).roomFor(QString(40, QLatin1Char('W')))});
    box.lines.push_back(
        {FilterCell::tick(kBreedTick, QStringLiteral(" Breed Code")).onClick([&ctx, &s](ui::FilterWindow& w, bool on) {
             // A breed needs a flock to be looked up in. Without one the state is left alone, the
             // tick is taken back on the window directly, and the focus moves to the flock tick.
             if (on && !s.f.flock) {
                 w.setTicked(kBreedTick, false);
                 w.focus(kFlockTick);
                 return;
             }
             s.f.breed = on;
             if (on && s.f.breedCode.empty()) s.f.breedCode = defaultFilterBreed(ctx);
             if (!on) s.f.breedCode.clear();
             s.breedName = s.f.breedCode.empty() ? "" : common::GETEXTBREEDNAME(ctx, s.f.breedCode);
             w.redisplay();
             if (on) w.focus(kBreed);
         }),
         FilterCell::entry(kBreed, 3).inCapitals().onLeave([&ctx, &s](ui::FilterWindow& w) { breedLeft(w, ctx, s); }),
         FilterCell::display(kBreedName).spanning(3)});
    box.lines.push_back(
        {FilterCell::tick(kLactationTick, QStringLiteral(" Lactation Number"))
             .onClick([&s](ui::FilterWindow& w, bool on) {
                 s.f.lactation = on;
                 // Both ticking and unticking start the range over at 0 to 0.
                 s.f.minLactation = s.f.maxLactation = 0;
                 // The counterpart of the check in genderLeft: here the lactation tick is the
                 // later choice, so the gender gives way.
                 if (on && s.f.gender && notFemaleCode(s.genderCode)) {
                     s.f.gender = false;
                     s.f.genderNumber = 0;
                     s.genderCode.clear();
                     s.genderName.clear();
                 }
                 w.redisplay();
                 if (on) w.focus(kMinimum);
             }),
         FilterCell::label(QStringLiteral("Minimum .:")),
         FilterCell::entry(kMinimum, 2).through("@n2").onLeave([&s](ui::FilterWindow& w) {
             s.f.minLactation = static_cast<std::uint16_t>(w.number(kMinimum).value_or(0));
         }),
         FilterCell::label(QStringLiteral("Maximum .:")),
         FilterCell::entry(kMaximum, 2)
             .through("@n2")
             .onEnter([&s](ui::FilterWindow& w) {
                 // Offers the minimum as the maximum, so a single lactation needs typing once:
                 // with minimum 3, entering the empty maximum gives 3 to 3. Only the field is set
                 // here; the state takes the value when the field is left.
                 if (s.f.maxLactation == 0 && s.f.minLactation != 0) w.setNumber(kMaximum, s.f.minLactation);
             })
             .onLeave([&ctx, &s](ui::FilterWindow& w) {
                 s.f.maxLactation = static_cast<std::uint16_t>(w.number(kMaximum).value_or(0));
                 // A minimum of 4 with a maximum of 2 brings the warning. The values stay in the
                 // state, and Compile tests the range again for itself.
                 if (s.f.maxLactation < s.f.minLactation) {
                     ctx.errors().port().message(LactationRangeText, kFilterWarning, Icon::Exclamation, Button::Ok);
                     w.focus(kMaximum);
                 }
             })});
    box.lines.push_back(
        {FilterCell::tick(kGenderTick, QStringLiteral(" Gender")).onClick([&s](ui::FilterWindow& w, bool on) {
             s.f.gender = on;
             if (!on) {
                 s.f.genderNumber = 0;
                 s.genderCode.clear();
                 s.genderName.clear();
             }
             w.redisplay();
             if (on) w.focus(kGender);
         }),
         FilterCell::entry(kGender, 3).through("@n03b").onLeave([&ctx, &s](ui::FilterWindow& w) { genderLeft(w, ctx, s); }),
         FilterCell::display(kGenderName).spanning(3)});
    using L = common::SelectionLookups;
    box.lines.push_back(groupLine(kBreedingTick, " Breeding Group(s)", &L::SelMultipleBreedingGroups,
                                  &GroupOptions::breedingGroups, ctx, s));
    box.lines.push_back(groupLine(kProductionTick, " Production Group(s)", &L::SelMultipleProductionGroups,
                                  &GroupOptions::productionGroups, ctx, s));
    box.lines.push_back(groupLine(kFeedingTick, " Feeding Group(s)", &L::SelMultipleFeedingGroups,
                                  &GroupOptions::feedingGroups, ctx, s));
    box.lines.push_back(groupLine(kWhereIsTick, " Where-is-Animal(s)", &L::SelMultipleWhereIsAnimal,
                                  &GroupOptions::whereIsAnimal, ctx, s));
    if (kind == GroupKind::Production) {
        box.lines.push_back(
            {FilterCell::tick(kAttentionTick, QStringLiteral(" Attention List Records"))
                 .onClick([&s](ui::FilterWindow& w, bool on) {
                     s.attention = on;
                     // Any change of the tick forgets the category, so ticking again calls for a
                     // fresh choice.
                     s.attentionChoice = -1;
                     w.redisplay();
                 }),
             FilterCell::options(kAttentionKind, QStringLiteral(" Attention List Categories "),
                                 {QStringLiteral(" Steam-Up"), QStringLiteral(" PG Variances")})
                 .onChoose([&s](ui::FilterWindow&, int choice) { s.attentionChoice = choice; })
                 .spanning(3)});
    } else if (kind == GroupKind::Feeding) {
        // Uses the same id as the production tick, which works because a window has only one kind.
        // There is a single category here, so no options follow.
        box.lines.push_back({FilterCell::tick(kAttentionTick, QStringLiteral(" Attention Lists Variances"))
                                 .onClick([&s](ui::FilterWindow& w, bool on) {
                                     s.attention = on;
                                     w.redisplay();
                                 })
                                 .spanning(4)});
    }
    def.boxes = {box};
    def.progress = true;
    def.runButton = ui::FilterButton{QStringLiteral("&Compile"), QStringLiteral("Compile the list of Animals"), {},
                                     {}, QStyle::SP_DialogApplyButton};
    def.cancelButton.tip = QStringLiteral("Cancel and return to the Batch window");
    def.display = [&s, kind](ui::FilterWindow& w) { showFilter(w, s, kind); };
    // Checks come first and the compile last. Each refusal shows its message, puts the focus on
    // the cell concerned and returns false before any work has begun.
    def.run = [&ctx, &s, kind, spec](ui::FilterWindow& w) {
        // A ticked flock of 0 is not refused; the name field tells the user what it means before
        // the compile starts.
        if (s.f.flock && s.f.flockNumber == 0) {
            s.flockName = "Include Animals regardless of Flock Number";
            w.redisplay();
        }
        if (lactationRangeRefused(s.f)) {
            ctx.errors().port().message(LactationRangeText, kFilterWarning, Icon::Exclamation, Button::Ok);
            w.focus(kMinimum);
            return false;
        }
        // The attention code is set on a copy, so the window's own criteria stay as entered. The
        // worker gets this local by reference, so compileOnWorker must not return before the work
        // has ended.
        GroupFilter f = s.f;
        f.attentionCode.clear();
        if (s.attention && kind == GroupKind::Production) {
            // Only production asks for a category; the tick alone does not say which of the two
            // codes applies.
            if (s.attentionChoice < 0) {
                ctx.errors().port().message("Please Select one of the Attention List Categories", kFilterWarning,
                                            Icon::Exclamation, Button::Ok);
                w.focus(kAttentionKind);
                return false;
            }
            f.attentionCode = s.attentionChoice == 0 ? "DTS" : "PGV";
        } else if (s.attention) {
            f.attentionCode = "FGV";
        }
        // Cancelled, the window closes as the work has stopped.
        return compileOnWorker(w, ctx, [&f, kind, tags = spec.tags](DataContext& worker,
                                                                    const std::function<void(int)>& progress) {
            // The compile is given the worker's context and not the window's `ctx`. The tag batch
            // takes no kind.
            if (tags)
                compileTagBatch(worker, f, progress);
            else
                compileGroupBatch(worker, kind, f, progress);
        });
    };
    // Emptied on closing and not after a refused Compile, so the picks last as long as the window
    // and no longer.
    def.closing = [](ui::FilterWindow&, int) { clearGroupQueues(); };
    ui::FilterWindow window(def, parent);
    window.open();
    // Runs the window until it is closed; any result other than Accepted is reported to the caller
    // as not compiled.
    const bool compiled = window.runModal() == QDialog::Accepted;
    window.procedure().passHaltOn();
    return compiled;
}


}  // namespace vlk::batch
