// The filter window of the animal batches: the flock, breed, lactation and
// group filters every batch's compile offers, with the veterinary batch's
// gender and attention-list filters where a batch offers them.
#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <climits>
#include <memory>

#include "batch/ui/batchfilterwindow.h"

#include "batch/frame/reprobatch.h"
#include "batch/repro/matingbatchfilter.h"
#include "batch/ui/batchwindow.h"

#include "batch/ui/recordbatchwindows.h"
#include "batch/records/vetbatchfilter.h"
#include "common/codes/codes.h"
#include "common/selection/worktables.h"
#include "common/ui/breedinggroupwindow.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "health/healthrecords.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/workerprogress.h"
#include "ui/filterwindow.h"
#include "ui/lookupdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedurewindow.h"
#include "ui/qtstring.h"

namespace vlk::batch {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {


// The filter lives in f_ and the controls only mirror it: a tick, a field left or a lookup writes
// to f_, then redisplay() draws the window from it again. Compile hands the same f_ to the batch.
// A handler that changes f_ without redrawing leaves the window showing something other than what
// will be compiled.
class BatchFilterWindow : public FilterWindow {
public:
    // The base class is built before the members, so definition() runs while spec_ and f_ do not
    // yet exist. It therefore reads the spec parameter, which is moved into spec_ only afterwards,
    // and merely stores the this pointer it is given.
    BatchFilterWindow(DataContext& ctx, BatchFilterSpec spec, QWidget* parent)
        : FilterWindow(definition(this, ctx, spec, parent), parent), ctx_(ctx), spec_(std::move(spec))
    {
        // The table is emptied before the window opens, so closing it without compiling leaves no
        // rows unless keepsRows is set. open() stands in the body because the callbacks read f_
        // and spec_, which are built by then.
        if (!spec_.keepsRows) common::EMPTYWORKTABLE02(ctx_, spec_.procedure);
        open();
    }

private:
    // Static because it runs before the object is complete: self may be captured by the callbacks
    // here but not followed. Whatever depends on the batch has to come from spec.
    static ui::FilterDefinition definition(BatchFilterWindow* self, DataContext& ctx, const BatchFilterSpec& spec,
                                           const QWidget* parent)
    {
        ui::FilterDefinition def;
        def.procedure = std::string(spec.procedure);
        def.settingsFile = ui::windowSettingsOf(parent);
        def.caption = ui::fromUtf8(spec.caption);
        def.port = &ctx.errors().port();
        def.tabs = {QStringLiteral("Filters")};
        def.progress = true;
        def.runButton = ui::FilterButton{QStringLiteral("C&ompile"),
                                         QStringLiteral("Gather the Animals that pass the Filters ticked")};
        def.cancelButton.tip = QStringLiteral("Close without gathering any Animals");

        ui::FilterBox options;
        options.caption = QStringLiteral(" Filter Options ");
        // Every tick box goes to the one handler ticked(), told apart by the id captured here.
        const auto tick = [self](int id, const char* text) {
            return ui::FilterLine{FilterCell::tick(id, QString::fromLatin1(text)).onClick(
                [self, id](FilterWindow&, bool on) { self->ticked(id, on); })};
        };
        options.lines = {tick(VetFlockTick, " Flock Number"), tick(VetBreedTick, " Breed Code"),
                         tick(VetLactationTick, " Lactation Number")};
        // The gender line is added between lactation and the groups, which is why the list is
        // built in two parts. A batch without the filter has no such control at all, so later code
        // must test for it before using it.
        if (spec.gender) options.lines.push_back(tick(VetGenderTick, " Gender"));
        for (const auto& line : {tick(VetBreedingTick, " Breeding Group(s)"), tick(VetProductionTick, " Production Group(s)"),
                                 tick(VetFeedingTick, " Feeding Group(s)"), tick(VetWisaTick, " Where-is-Animal(s)")})
            options.lines.push_back(line);
        if (spec.attention) options.lines.push_back(tick(VetAttentionTick, " Attention List Records"));
        options.keepAtTop = true;
        def.boxes.push_back(std::move(options));

        ui::FilterBox values;
        values.caption = QStringLiteral(" Filter Parameters ");
        values.column = 1;
        values.widens = true;
        values.stretchColumn = 2;
        values.keepAtTop = true;
        // Turns a member function into the callback the cells expect, dropping the window argument
        // since self is already that window.
        const auto leave = [self](void (BatchFilterWindow::*f)()) { return [self, f](FilterWindow&) { (self->*f)(); }; };
        // The cells are reached by position, and putting the label in front moves them all by one.
        // The number is flock[0] when its range is set, then flock[1], and the name with its room
        // for the all-flocks text is flock[2]. Moving the insert would put these settings on the
        // wrong cells.
        ui::FilterLine flock = ui::codeField(VetFlockNumber, VetFlockName, 5, leave(&BatchFilterWindow::flockLeft),
                                             leave(&BatchFilterWindow::flockLookup));
        // A flock number is typed whole, 1 to 65535.
        flock[0] = flock[0].through("@n_5B").holding(0, 65535);
        flock.insert(flock.begin(), FilterCell::label(QStringLiteral("Flock Number .:")));
        flock[2] = flock[2].roomFor(ui::fromUtf8(AllFlocksName));
        ui::FilterLine breed = ui::codeField(VetBreedCode, VetBreedName, 3, leave(&BatchFilterWindow::breedLeft),
                                             leave(&BatchFilterWindow::breedLookup));
        breed.insert(breed.begin(), FilterCell::label(QStringLiteral("Breed Code .:")));
        breed[1] = breed[1].inCapitals();
        ui::FilterLine lactation = ui::rangeField(QStringLiteral("Minimum .:"), VetMinLactation,
                                                  QStringLiteral("Maximum .:"), VetMaxLactation, 2);
        // The range has its captions at 0 and 2 and its entry fields at 1 and 3. Only the maximum
        // has an enter handler, since it takes its first value from the minimum.
        lactation[3] = lactation[3].onEnter(leave(&BatchFilterWindow::maxEntered)).onLeave(leave(&BatchFilterWindow::maxLeft));
        lactation[1] = lactation[1].onLeave(leave(&BatchFilterWindow::minLeft));
        ui::FilterLine gender = ui::codeField(VetGenderCode, VetGenderName, 3, leave(&BatchFilterWindow::genderLeft),
                                              leave(&BatchFilterWindow::genderLookup));
        gender.insert(gender.begin(), FilterCell::label(QStringLiteral("Gender Code .:")));
        // The choices stand in the order of medicalCategories(), because categoryChosen() and
        // display() use the position in that list as the choice number.
        std::vector<QString> categories;
        for (const MedicalCategory& c : medicalCategories()) categories.push_back(ui::fromUtf8(c.caption));
        values.lines = {std::move(flock), std::move(breed), std::move(lactation)};
        if (spec.gender) values.lines.push_back(std::move(gender));
        if (spec.attention) {
            values.lines.push_back(
                {FilterCell::options(VetCategory, QStringLiteral("Medical Related Category"), categories)
                     .spanning(3)
                     .onChoose([self](FilterWindow&, int choice) { self->categoryChosen(choice); })});
        }
        def.boxes.push_back(std::move(values));

        def.display = [self](FilterWindow&) { self->display(); };
        def.run = [self](FilterWindow&) { return self->compile(); };
        // The selection queues are global and outlast the window, so choices left in them would
        // reach the next one that reads them. The result code is ignored: they are cleared however
        // the window closes, which is after the batch's compile has had its use of them.
        def.closing = [](FilterWindow&, int) {
            GQU.BGRP.clear();
            GQU.SBGRP.clear();
            GQU.PGRP.clear();
            GQU.FGRP.clear();
            GQU.WISA.clear();
            GQU.AHACT.clear();
            GQU.DPITEM.clear();
        };
        return def;
    }

    UserPort& port() { return ctx_.errors().port(); }
    void warn(std::string_view text) { port().message(text, "Warning", Icon::Exclamation, Button::Ok); }

    // Draws every control from f_ and the three names, and changes none of them. Fields of an
    // unticked filter are made inactive.
    void display()
    {
        const std::pair<int, bool> ticks[] = {
            {VetFlockTick, f_.flock},           {VetBreedTick, f_.breed},           {VetLactationTick, f_.lactation},
            {VetGenderTick, f_.gender},         {VetBreedingTick, f_.breedingGroups}, {VetProductionTick, f_.productionGroups},
            {VetFeedingTick, f_.feedingGroups}, {VetWisaTick, f_.whereIsAnimal},    {VetAttentionTick, f_.attention}};
        // The list names all nine ticks, though gender and attention may not have been built.
        // control(id) skips those that are not there.
        for (const auto& [id, on] : ticks)
            if (control(id)) setTicked(id, on);
        // Flock 0 under a tick is a real choice and shows as 0 with the all-flocks name, while an
        // unticked flock shows blank.
        setText(VetFlockNumber, f_.flock ? QString::number(f_.flockNumber) : QString());
        setText(VetFlockName, f_.flock ? flockName_ : QString());
        setActive(VetFlockNumber, f_.flock, f_.flock && f_.flockNumber != 0);
        setText(VetBreedCode, shownText(f_.breedCode));
        setText(VetBreedName, breedName_);
        setActive(VetBreedCode, f_.breed, f_.breed);
        setText(VetMinLactation, f_.lactation ? QString::number(f_.minLactation) : QString());
        setText(VetMaxLactation, f_.lactation ? QString::number(f_.maxLactation) : QString());
        setActive(VetMinLactation, f_.lactation);
        setActive(VetMaxLactation, f_.lactation);
        // The gender fields exist only when the batch offers the filter, so they are not touched
        // otherwise. The early return below does the same for the category.
        if (spec_.gender) {
            setText(VetGenderCode, shownText(f_.genderCode));
            setText(VetGenderName, genderName_);
            setActive(VetGenderCode, f_.gender, f_.gender);
        }
        if (!spec_.attention) return;
        setActive(VetCategory, f_.attention, f_.attention);
        // f_ keeps a category by its option letter and the control by its position, so the letter
        // is searched for. With no match, as for category 0, chosen stays -1.
        int chosen = -1;
        for (std::size_t i = 0; i < medicalCategories().size(); ++i)
            if (medicalCategories()[i].option == f_.category) chosen = static_cast<int>(i);
        setChoice(VetCategory, f_.attention ? chosen : -1);
    }

    // Sets the number and its name together so that they cannot disagree. Flock 0 stands for all
    // flocks and is not looked up. Nothing is drawn here; the callers redisplay.
    void showFlock(std::uint16_t flock)
    {
        f_.flockNumber = flock;
        flockName_ = flock == 0 ? ui::fromUtf8(AllFlocksName) : shownText(common::GetExtFlockName(ctx_, flock));
    }

    // Ticking a filter proposes a value or opens its selection list, and unticking takes the
    // values back out of f_. The groups keep no values in f_, just their flag.
    void ticked(int id, bool on)
    {
        switch (id) {
        case VetFlockTick:
            f_.flock = on;
            // A proposal is made only while no flock is set, so a number already there survives.
            // Unticking puts it back to 0, and the next tick proposes afresh.
            if (on && f_.flockNumber == 0) showFlock(proposedFlock(ctx_));
            if (!on) {
                f_.flockNumber = 0;
                flockName_.clear();
            }
            break;
        case VetBreedTick:
            f_.breed = on;
            // When tickBreed refuses, the window is redrawn from f_ and the focus goes to the
            // flock tick. The early return skips the breed proposal and the move to the breed
            // code.
            if (on && !tickBreed(f_)) {
                redisplay();
                focus(VetFlockTick);
                return;
            }
            // Only a blank code gets the proposal, and its name is fetched with it because
            // display() shows the stored name without looking it up.
            if (on && clip(f_.breedCode).empty()) {
                f_.breedCode = proposedBreed(ctx_);
                breedName_ = shownText(common::GETEXTBREEDNAME(ctx_, f_.breedCode));
            }
            if (!on) {
                f_.breedCode.clear();
                breedName_.clear();
            }
            break;
        case VetLactationTick:
            if (on) {
                // tickLactation is given the whole filter and may leave the gender off. The
                // gender's name is kept outside f_, so it has to be cleared here to match.
                tickLactation(f_);
                if (!f_.gender) genderName_.clear();
            } else {
                f_.lactation = false;
                f_.minLactation = f_.maxLactation = 0;
            }
            break;
        case VetGenderTick:
            f_.gender = on;
            if (!on) {
                f_.genderNumber = 0;
                f_.genderCode.clear();
                genderName_.clear();
            }
            break;
        case VetBreedingTick:
            // The flag is set before the selection list opens and no result is read back, so the
            // tick stands whatever was chosen there. The other three group filters work the same
            // way.
            f_.breedingGroups = on;
            if (on) common::SelMultipleBreedingGroups(ctx_, {}, this);
            break;
        case VetProductionTick:
            f_.productionGroups = on;
            if (on) common::SelMultipleProductionGroups(ctx_, std::nullopt, {}, {}, this);
            break;
        case VetFeedingTick:
            f_.feedingGroups = on;
            if (on) common::SelMultipleFeedingGroups(ctx_, {}, {}, this);
            break;
        case VetWisaTick:
            f_.whereIsAnimal = on;
            if (on) common::SelMultipleWhereIsAnimal(ctx_, this);
            break;
        case VetAttentionTick:
            f_.attention = on;
            // With category 0 no option matches, so ticking again starts without a choice.
            if (!on) f_.category = 0;
            break;
        default: break;
        }
        redisplay();
        // The focus moves last because redisplay() first has to make the field active. Ticking the
        // flock leads to its number, for example, while the group and attention ticks give 0 and
        // leave the focus alone.
        const int next = id == VetFlockTick ? VetFlockNumber : id == VetBreedTick ? VetBreedCode : id == VetLactationTick ? VetMinLactation
                                                       : id == VetGenderTick ? VetGenderCode : 0;
        if (on && next != 0) focus(next);
    }

    // Text that is blank or no number reads as 0 and so means all flocks. A number not on file is
    // not stored: it opens the lookup, and f_ keeps the flock it had until one is chosen.
    void flockLeft()
    {
        const std::uint16_t flock = static_cast<std::uint16_t>(text(VetFlockNumber).trimmed().toUInt());
        if (flock == 0 || flockOnFile(ctx_, flock)) {
            showFlock(flock);
            redisplay();
            return;
        }
        flockLookup();
    }
    void flockLookup()
    {
        if (const auto chosen = ui::choose<HDATA01A>(ui::callFrom(ctx_, this), common::SelFlock(), this)) {
            showFlock(chosen->HRDNUMB);
        } else {
            // Cancelled, the redraw puts back the number in f_. With 12 standing and an unknown
            // 999 typed, the field shows 12 again without a name; leaving it once more has
            // flockLeft() fetch the name.
            flockName_.clear();
            redisplay();
            focus(VetFlockNumber);
            return;
        }
        redisplay();
    }

    void breedLeft()
    {
        // The breed stays as typed, also while the flock is filled in first
        // and when its lookup is cancelled.
        const std::string code = text(VetBreedCode).trimmed().toUpper().toStdString();
        f_.breedCode = code;
        breedName_ = code.empty() ? QString() : shownText(common::GETEXTBREEDNAME(ctx_, code));
        // A breed is checked against one flock's breeds, so with flock 0 there is nothing to check
        // it against. The flock filter is switched on with a proposal and the focus goes there
        // first.
        if (f_.flockNumber == 0) {
            f_.flock = true;
            showFlock(proposedFlock(ctx_));
            redisplay();
            focus(VetFlockNumber);
            return;
        }
        if (flockBreedOnFile(ctx_, f_.flockNumber, code)) {
            redisplay();
            return;
        }
        breedLookup();
    }
    void breedLookup()
    {
        // breedLeft() returns early at flock 0 without calling this lookup, so the two cannot call
        // each other endlessly.
        if (f_.flockNumber == 0) {
            breedLeft();
            return;
        }
        if (const auto chosen = common::chooseFlockBreed(ctx_, f_.flockNumber, this)) {
            f_.breedCode = std::string(clip(chosen->BRDCODE));
            breedName_ = shownText(common::GETEXTBREEDNAME(ctx_, f_.breedCode));
            redisplay();
            return;
        }
        breedName_.clear();
        redisplay();
        focus(VetBreedCode);
    }

    // The range is not checked here, since the maximum may still be about to change. A minimum
    // raised above it later is caught by compile().
    void minLeft() { f_.minLactation = static_cast<std::uint16_t>(text(VetMinLactation).trimmed().toUInt()); }
    void maxEntered()
    {
        // An empty or zero maximum takes over the minimum, so a minimum of 3 becomes the range 3
        // to 3 unless something else is typed. Only the control is filled; maxLeft() carries it
        // into f_.
        if (text(VetMaxLactation).trimmed().toUInt() == 0) setText(VetMaxLactation, text(VetMinLactation));
    }
    void maxLeft()
    {
        f_.maxLactation = static_cast<std::uint16_t>(text(VetMaxLactation).trimmed().toUInt());
        // With 4 to 2 the user is warned and sent back, but the 2 stays in f_. That is why
        // compile() has to test the range again.
        if (f_.maxLactation < f_.minLactation) {
            warn(LactationRangeText);
            focus(VetMaxLactation);
        }
    }

    // The one way a gender is set or emptied: code, number and name change together, then the
    // window is redrawn.
    void takeGenderCode(const std::string& code, std::uint16_t number, const std::string& description)
    {
        takeGender(f_, number, code);
        genderName_ = shownText(description);
        redisplay();
    }
    void genderLeft()
    {
        const std::string code = health::zeroFilled(text(VetGenderCode).toStdString());
        // An emptied code forgets the gender chosen before, with its name:
        // the row then asks for the animals without a gender, as it shows.
        if (code.empty()) {
            takeGenderCode({}, 0, {});
            return;
        }
        if (const auto found = health::findSystemCode(ctx_, "GENC", code)) {
            takeGenderCode(found->code, found->number, found->description);
            return;
        }
        // Left unchosen, the code stays as typed, which Compile refuses.
        keepUnchosenGender(f_, code);
        genderName_.clear();
        genderLookup();
    }
    // F4 cancelled keeps the gender that stood.
    void genderLookup()
    {
        if (const auto chosen = ui::choose<GDATA02A>(ui::callFrom(ctx_, this, common::systemCodesOf("GENC", "000")),
                                                     common::SelSystemCode(), this)) {
            takeGenderCode(std::string(clip(chosen->SYSCODE)), chosen->SCNUMBER, std::string(clip(chosen->SCDESCRIP)));
            return;
        }
        redisplay();
        focus(VetGenderCode);
    }

    // Choosing a category starts its selection over, even when the same one is chosen again.
    void categoryChosen(int choice)
    {
        if (choice < 0 || choice >= static_cast<int>(medicalCategories().size())) return;
        const MedicalCategory& c = medicalCategories()[static_cast<std::size_t>(choice)];
        f_.category = c.option;
        // Both queues are emptied for every category, not just the one being filled. Otherwise
        // dispensary items picked under 'T' would still be there after a change to a category that
        // never asks for them.
        GQU.AHACT.clear();
        GQU.DPITEM.clear();
        common::SelMultipleHealthActivity(ctx_, c.health, c.units, this);
        if (c.option == 'T') common::SelMultipleDispensaryItem(ctx_, FollowUpItemUnits, this);
    }

    // True closes the window as accepted. The checks that need no reading of animals come first,
    // each sending the focus to the field to be put right.
    bool compile()
    {
        // Every batch's compile refuses a lactation range the wrong way round.
        if (lactationRangeRefused(f_)) {
            warn(LactationRangeText);
            redisplay();
            focus(VetMinLactation);
            return false;
        }
        if (const auto unchosen = spec_.gender ? unchosenGenderRefusal(f_) : std::nullopt) {
            warn(*unchosen);
            redisplay();
            focus(VetGenderCode);
            return false;
        }
        // Set by the callback while spec_.compile runs, since what the batch returns does not tell
        // a cancel apart. It is held by reference, so the batch must not keep onWorker beyond that
        // call.
        bool cancelled = false;
        const auto onWorker = [this, &cancelled](const CompileWork& work) {
            cancelled = !compileOnWorker(*this, ctx_, work);
            return !cancelled;
        };
        const std::optional<int> focusAt = spec_.compile(f_, onWorker);
        // Cancelled, the window closes as the work has stopped.
        if (cancelled) return false;
        // No value means the table is filled. A 0 keeps the window open with the focus where it
        // was, and any other number is the control to go to. The redraw comes first, as the batch
        // gets f_ by reference and may have changed it.
        if (!focusAt) return true;
        redisplay();
        if (*focusAt != 0) focus(*focusAt);
        return false;
    }

    DataContext& ctx_;
    // The procedure and caption in it are views, so the caller's text has to outlive the window.
    BatchFilterSpec spec_;
    VetFilter f_;
    // The names belong to the codes in f_ but are stored apart from it, so code that changes or
    // clears a code must do the same to its name.
    QString flockName_;
    QString breedName_;
    QString genderName_;
};

}  // namespace

namespace {

// The work as a window's worker runs it, its bar spanning `rows` when known
// and naming it by `text` when given.
ui::WorkerJob compileJob(const CompileWork& work, std::uint32_t rows, std::string_view text = {})
{
    // The job holds work by reference and text as a view. Both must last until runOnWorker
    // returns, so the job must not be stored for later.
    return [&work, rows, text](DataContext& worker, WorkerProgress& progress) {
        // The bar counts in int, so a larger row count is cut to INT_MAX instead of turning
        // negative. With 0 rows the bar keeps its own cycle.
        if (rows > 0) progress.cycleAt(static_cast<int>(std::min<std::uint32_t>(rows, INT_MAX)));
        if (!text.empty()) progress.setText(text);
        // A step for every animal read, where Cancel is looked at.
        work(worker, [&progress](int n) { n == 0 ? progress.reset() : progress.step(); });
    };
}

}  // namespace

bool compileOnWorker(ui::FilterWindow& window, DataContext& ctx, const CompileWork& work, std::uint32_t rows)
{
    return window.runOnWorker(ctx, compileJob(work, rows));
}

bool compileOnWorker(ui::MaintenanceBrowse& browse, const CompileWork& work, std::uint32_t rows)
{
    return browse.runOnWorker(compileJob(work, rows));
}

namespace {

// Shared by both kinds of window, which differ only in the run they pass. The pass is wrapped as a
// CompileWork, so a posting gets the same bar and the same cancelling as a compile.
PassOnWorker passOnWorker(DataContext& ctx, AccessControl* access, std::string_view procedure, const PassWork& pass,
                          const std::function<bool(const CompileWork&, std::uint32_t)>& run)
{
    PassOnWorker done;
    // Without an access control there is nobody to ask for the right, so the posting counts as not
    // allowed and the pass is not started.
    if (!access) {
        done.outcome.notAllowed = true;
        return done;
    }
    // The right asked here, on the window's thread; the pass alone on the worker.
    done.outcome = postIfAllowed(ctx, *access, procedure, [&] {
        // Filled on the worker and read only after run has returned. It is assigned when the pass
        // finishes, so a pass broken off leaves it at its defaults. If the right is refused this
        // lambda is not called and whole stays false.
        PassOutcome posted;
        done.whole = run(
            [&](DataContext& worker, const std::function<void(int)>& progress) {
                posted = pass(worker, [&progress] { progress(1); });
            },
            countSelected(ctx, procedure));
        return posted;
    });
    return done;
}

}  // namespace

PassOnWorker postOnWorker(ui::FilterWindow& window, DataContext& ctx, AccessControl* access,
                          std::string_view procedure, const PassWork& pass)
{
    return passOnWorker(ctx, access, procedure, pass, [&](const CompileWork& work, std::uint32_t rows) {
        return compileOnWorker(window, ctx, work, rows);
    });
}

PassOnWorker postOnWorker(ui::MaintenanceBrowse& browse, AccessControl* access, std::string_view procedure,
                          const PassWork& pass)
{
    return passOnWorker(browse.context(), access, procedure, pass, [&](const CompileWork& work, std::uint32_t rows) {
        return compileOnWorker(browse, work, rows);
    });
}

bool runPassOnWorker(ui::MaintenanceBrowse& browse, std::uint32_t rows, const StepWork& pass, std::string_view text)
{
    // The pass calls its step without a number, while the bar takes 0 as a reset, so each step is
    // passed on as 1. compileJob refers to this local, which lasts through the call below.
    const CompileWork work = [&pass](DataContext& worker, const std::function<void(int)>& progress) {
        pass(worker, [&progress] { progress(1); });
    };
    return browse.runOnWorker(compileJob(work, rows, text));
}

bool runBatchFilter(DataContext& ctx, BatchFilterSpec spec, QWidget* parent)
{
    // The window lives for one modal run, so each call starts with a fresh filter.
    BatchFilterWindow window(ctx, std::move(spec), parent);
    return window.runModal() == QDialog::Accepted;
}

}  // namespace vlk::batch
