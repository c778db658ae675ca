// SearchReplaceRecommendedSire: one recommended sire replaced by another, or
// removed, in the ticked choices of every row of the sire recommendation
// batch; the window stays open for the next sire.
#include <QLineEdit>

#include "batch/records/sirerecreplace.h"
#include "batch/ui/recordbatchwindows.h"
#include "common/ui/selanimals.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "ui/filterwindow.h"
#include "ui/procedurewindow.h"
#include "ui/qtstring.h"

namespace vlk::batch {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// Lets the user name a search sire and a replacement sire, tick which of the four choices are to
// change, and run the change again and again without leaving the window. The state is held in r_:
// the tick boxes write straight to it, both sire fields go through sireLeft or lookup and then
// take, and display copies it back to the controls. replace checks r_, asks before a removal,
// hands it to replaceRecommendedSire and then empties both sires. The definition is built before
// r_ exists, so it may only store the pointer to the window for later calls.
class ReplaceWindow : public FilterWindow {
public:
    ReplaceWindow(DataContext& ctx, QWidget* parent) : FilterWindow(definition(this, ctx, parent), parent), ctx_(ctx)
    {
        // Opened in the constructor body, when ctx_ and r_ are already built, because the display
        // hook reads r_.
        open();
    }

private:
    static ui::FilterDefinition definition(ReplaceWindow* self, DataContext& ctx, const QWidget* parent)
    {
        ui::FilterDefinition def;
        def.procedure = std::string(ReplaceSireProcedure);
        def.settingsFile = ui::windowSettingsOf(parent);
        def.caption = ui::fromUtf8(ReplaceSireCaption);
        def.port = &ctx.errors().port();
        def.progress = true;
        ui::FilterBox choices;
        choices.caption = QStringLiteral(" Sire Choices to be Replaced ");
        static const char* ordinals[] = {"1st", "2nd", "3rd", "4th"};
        // Index n ties three things together: n = 2 is the control ReplaceChoice1 + 2, the label
        // "3rd" and r_.choices[2]. The four control numbers must therefore stay consecutive, and
        // display relies on the same sum.
        for (int n = 0; n < 4; ++n)
            choices.lines.push_back(
                {FilterCell::checkBox(ReplaceChoice1 + n, QStringLiteral(" Replace %1 Choice Occurrences").arg(QLatin1String(ordinals[n])))
                     .tipped(QStringLiteral("Replace all the %1 Choice occurrences of the Search Sire").arg(QLatin1String(ordinals[n])))
                     .onClick([self, n](FilterWindow&, bool on) { self->r_.choices[static_cast<std::size_t>(n)] = on; })});
        def.boxes.push_back(std::move(choices));
        ui::FilterBox sires;
        sires.row = 1;
        sires.stretchColumn = 2;
        sires.lines.push_back({FilterCell::label(QStringLiteral("Search Sire Identity .:")),
                               FilterCell::entry(ReplaceSearch, 14).inCapitals()
                                   .onLeave([self](FilterWindow&) { self->sireLeft(true); })
                                   .onLookup([self](FilterWindow&) { self->lookup(true); }),
                               FilterCell::display(ReplaceSearchName).roomFor(QString(40, QLatin1Char('W')))});
        sires.lines.push_back({FilterCell::label(QStringLiteral("Replace Sire Identity .:")),
                               FilterCell::entry(ReplaceBy, 14).inCapitals()
                                   .onLeave([self](FilterWindow&) { self->sireLeft(false); })
                                   .onLookup([self](FilterWindow&) { self->lookup(false); }),
                               FilterCell::display(ReplaceByName)});
        def.boxes.push_back(std::move(sires));
        def.runButton = ui::FilterButton{QStringLiteral("Replace"),
                                         QStringLiteral("Search and Replace the Recommended Sire Information")};
        def.cancelButton = ui::FilterButton{QStringLiteral("   Cl&ose"), QStringLiteral("Close the Search and Replace window")};
        def.display = [self](FilterWindow&) { self->display(); };
        def.run = [self](FilterWindow&) { return self->replace(); };
        return def;
    }

    UserPort& port() { return ctx_.errors().port(); }

    // Text typed but not yet accepted into r_ is overwritten here, so handlers settle r_ before
    // they call redisplay.
    void display()
    {
        for (int n = 0; n < 4; ++n) setTicked(ReplaceChoice1 + n, r_.choices[static_cast<std::size_t>(n)]);
        setText(ReplaceSearch, ui::fromUtf8(r_.search.identity));
        setText(ReplaceSearchName, ui::fromUtf8(r_.search.name));
        setText(ReplaceBy, ui::fromUtf8(r_.replacement.identity));
        setText(ReplaceByName, ui::fromUtf8(r_.replacement.name));
    }

    // Settles one side of the pair, search or replacement. A refusal empties that side and returns
    // the focus to its field; without one the sire found is stored.
    void take(bool search, const SireFound& found)
    {
        ChosenSire& into = search ? r_.search : r_.replacement;
        if (found.refusal) {
            into = {};
            redisplay();
            // A refusal that is present but has no text still clears the side, only without a
            // message; lookup uses this when nothing was chosen.
            if (!found.refusal->empty()) port().message(*found.refusal, "Warning", Icon::Exclamation, Button::Ok);
            focus(search ? ReplaceSearch : ReplaceBy);
            return;
        }
        into = found.sire;
        redisplay();
    }
    void sireLeft(bool search)
    {
        // Typed text is trimmed and put in capitals before the search, so " ab12 " is looked for
        // as "AB12".
        const std::string typed = text(search ? ReplaceSearch : ReplaceBy).trimmed().toUpper().toStdString();
        if (typed.empty()) {
            // An empty search keeps the sire chosen; an empty replacement is none.
            if (!search) r_.replacement = {};
            redisplay();
            return;
        }
        // No result at all opens the lookup, while a result that carries a refusal goes to take,
        // which tells it.
        if (const std::optional<SireFound> found = findSire(ctx_, typed)) {
            take(search, *found);
            return;
        }
        lookup(search);
    }
    void lookup(bool search)
    {
        // The file type and the request are shared state and not arguments of SelAnimals, so both
        // are set before it opens.
        GBL.FILTYPE = "M";
        ctx_.GLOBALREQUEST = Request::Select;
        if (common::SelAnimals(ctx_, port(), this)) {
            // The chosen animal is taken from the current record of ZADATA01AZ, so no other read
            // of that table may come between the selection and this line.
            take(search, sireOf(ctx_, ctx_.access<ZADATA01AZ>().rec().ANIMNUMB));
            return;
        }
        take(search, SireFound{std::string(), {}});
    }

    bool replace()
    {
        if (const auto refusal = replacementRefusal(r_)) {
            port().message(*refusal, "Warning", Icon::Exclamation, Button::Ok);
            focus(ReplaceChoice1);
            return false;
        }
        // A replacement number of 0 means the search sire is removed and nothing put in its place,
        // so this is confirmed first, with No as the default.
        if (r_.replacement.number == 0 &&
            port().message(clearAllQuestion(r_), "Warning/Question", Icon::Question, Button::Yes | Button::No,
                           Button::No) != Button::Yes) {
            focus(ReplaceBy);
            return false;
        }
        replaceRecommendedSire(ctx_, r_, [this](int n) { setProgress(n); });
        // Only the two sires are emptied; the ticked choices stay as they are for the next pair.
        r_.search = {};
        r_.replacement = {};
        redisplay();
        return false;
    }

    // Held by reference, so the context must outlive the window; the modal run below keeps to
    // that.
    DataContext& ctx_;
    SireReplacement r_;
};

}  // namespace

void SearchReplaceRecommendedSire(DataContext& ctx, QWidget* parent)
{
    ReplaceWindow window(ctx, parent);
    window.runModal();
}

}  // namespace vlk::batch
