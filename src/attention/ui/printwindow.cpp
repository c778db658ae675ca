/*
 * Collects the choices for printing the attention list and starts the print. The choices live in a
 * PrintForm: handlers change the form, and display() redraws the widgets from it, including which
 * ones are active. Where the form turns something down it returns a PrintRefusal, and refuse()
 * shows its text and moves the focus. Questions the form must put to the user reach it as
 * callbacks from familyQuestions(). print() makes a last check and runs the dispatch, and the
 * small report type windows at the end return a number, 0 for cancelled.
 */
#include "attention/ui/printwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>

#include <algorithm>
#include <array>
#include <string>

#include "attention/attentioncodes.h"
#include "attention/printdispatch.h"
#include "attention/printform.h"
#include "attention/ui/optionboxes.h"
#include "common/ui/chosenrecords.h"
#include "common/ui/codelookups.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "ui/lookupdefinition.h"
#include "ui/qtreporthost.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

// A letter stands at the position of its choice on the window, so choice 3 of the report types is
// 'V', Combined Vet. The same strings serve both ways: handlers index them and display() searches
// them, so letters and captions must be kept in the same order.
constexpr std::string_view kTypes = "HSCVF";
constexpr std::string_view kSorts = "DGI";
constexpr std::string_view kLactations = "CA";

// Gives the choice number for a stored letter: 'C' is 2 in kTypes and 0 in kLactations. A letter
// not in the string gives -1, which names none of the choices.
int indexOf(std::string_view values, char value)
{
    const auto at = values.find(value);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
}

QString joined(std::initializer_list<const char*> texts)
{
    return lines(texts).join(QLatin1Char('\n'));
}

// The captions follow kLactations: current first for 'C', all second for 'A'.
ui::FilterCell lactationOptions(int id, QString caption)
{
    return ui::FilterCell::options(id, std::move(caption),
                                   {QStringLiteral(" Only Current Lactation"), QStringLiteral(" All Lactations")});
}

const char* const kNoFlock = "Please Select at Least One Flock if\ryou want to Filter on Flock Number";
const char* const kNoLinesPerPage =
    "The number of Lines per Column in the Systems Parameter Table is Zero...\r\r"
    "Please edit the System Parameter record and supply a value applicable to the\r"
    "printer being used in case of Multi Column reports such as the Stockman List.";
const char* const kLactatingQuestion = "To Print all the Lactating Animals... Answer \"Yes\"\r"
                                       "To Print only the Qualifying Animals... Answer \"No\"";

}  // namespace

// The base class is built first, so definition() works from the parameters and merely stores this
// in its handlers. form_ is made in the initializer list and exists by the time the body opens the
// window.
PrintWindow::PrintWindow(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent)
    : ui::FilterWindow(definition(this, ctx, settings), parent),
      ctx_(ctx),
      settings_(settings),
      form_(std::make_unique<PrintForm>(ctx))
{
    open();
}

PrintWindow::~PrintWindow() = default;

ui::FilterBox PrintWindow::typeBox(PrintWindow* self)
{
    using ui::FilterCell;
    ui::FilterBox type;
    type.caption = QStringLiteral(" Report Type Options ");
    type.keepAtTop = true;
    type.lines.push_back(
        {FilterCell::options(kReportType, {},
                             {QStringLiteral(" Stockman"), QStringLiteral(" Shortened"), QStringLiteral(" Condensed"),
                              QStringLiteral(" Combined Vet"), QStringLiteral(" Full Detail")})
             .choiceTipped({joined({"Print Stockman list of all the animals",
                                    "Print a Stockman List of all the animals for all the Categories selected.",
                                    "If an Animal appears under more than one category, it would be listed only "
                                    "once."}),
                            {},
                            joined({"Print a Seperate List for each Category Selected",
                                    "Print a Seperate List for each Category Selected, at least two lines per "
                                    "animal."}),
                            {},
                            joined({"Print the full Ewe Card for each Category and each Animal selected",
                                    "Only the animals selected on the Attention List Browse will be printed."})})
             .onChoose([self](ui::FilterWindow& w, int c) {
                 // c is the choice's position from 0 to 4 and picks the letter the form works
                 // with. redisplay() then lets display() ask the form again which sections are
                 // active.
                 self->form_->setReportType(kTypes[static_cast<std::size_t>(c)]);
                 w.redisplay();
             })});
    return type;
}

ui::FilterBox PrintWindow::sortBox(PrintWindow* self)
{
    using ui::FilterCell;
    ui::FilterBox sort;
    sort.caption = QStringLiteral(" Report Sort Options ");
    sort.row = 1;
    sort.keepAtTop = true;
    sort.lines.push_back({FilterCell::options(kSort, {},
                                              {QStringLiteral(" Attention Date + Identity"),
                                               QStringLiteral(" Group + Identity"), QStringLiteral(" Animal Identity")})
                              .onChoose([self](ui::FilterWindow&, int c) {
                                  self->form_->choices.sort = kSorts[static_cast<std::size_t>(c)];
                              })});
    return sort;
}

ui::FilterBox PrintWindow::detailBox(PrintWindow* self)
{
    using ui::FilterCell;
    ui::FilterBox detail;
    detail.caption = QStringLiteral(" Full Detail Options ");
    detail.column = 1;
    detail.keepAtTop = true;
    static constexpr std::array<const char*, 6> kSections{
        " Lambing Statistics", " Reproduction", " Un-Official Production", " Official Production - All Lactations",
        " Mastitis Statistics - Current Lactation", " PP or PD Examination Statistics"};
    // Sections count from 1, the captions from 0. Section s has the id kSection + s, and the form
    // is told s itself.
    for (int s = 1; s <= 6; ++s)
        detail.lines.push_back({FilterCell::tick(kSection + s, QString::fromUtf8(kSections[s - 1]))
                                    .onClick([self, s](ui::FilterWindow& w, bool on) {
                                        self->form_->tickSection(s, on);
                                        w.redisplay();
                                    })});
    // Builds the handler for the three lactation choices. The pointer to member says which field
    // of the choices to set, so the same code serves all three.
    const auto lactationChosen = [self](char PrintChoices::*option) {
        return [self, option](ui::FilterWindow&, int c) {
            self->form_->choices.*option = kLactations[static_cast<std::size_t>(c)];
        };
    };
    detail.lines.push_back({lactationOptions(kReproOptions, QStringLiteral(" Reproduction Options "))
                                .onChoose(lactationChosen(&PrintChoices::reproOptions))});
    detail.lines.push_back({lactationOptions(kProdOptions, QStringLiteral(" Un-Off. Production Options "))
                                .onChoose(lactationChosen(&PrintChoices::prodOptions))});
    detail.lines.push_back({lactationOptions(kPpPdOptions, QStringLiteral("PP or PD Examination Options"))
                                .onChoose(lactationChosen(&PrintChoices::ppPdOptions))});
    return detail;
}

ui::FilterBox PrintWindow::filterBox(PrintWindow* self)
{
    using ui::FilterCell;
    ui::FilterBox filters;
    filters.caption = QStringLiteral(" Filter Options ");
    filters.column = 2;
    filters.widens = true;
    filters.keepAtTop = true;
    filters.stretchColumn = 3;
    // f does double duty: it is the value of a PrintFilter and the offset of the tick's id from
    // kFilter. Filter 5, Gender, is therefore kFilter + 5 here, in display() and in
    // filterClicked().
    const auto filterTick = [self](int f, const char* text, QString tip) {
        return FilterCell::tick(kFilter + f, QString::fromUtf8(text))
            .tipped(std::move(tip))
            .at(0, 4)
            .onClick([self, f](ui::FilterWindow&, bool on) { self->filterClicked(f, on); });
    };
    const QString groupTip = QStringLiteral(
        "\nIf a production group is not supplied, then attention list animals without a production\n"
        "group would be selected for printing.");
    filters.lines.push_back({filterTick(1, " Do not Apply any Filter",
                                        QStringLiteral("Do not apply any filter to the attention list report"))});
    filters.lines.push_back(
        {filterTick(2, " Flock Number",
                    QStringLiteral("Print only the attention list records of animals in the Flock supplied"))});
    filters.lines.push_back({filterTick(3, " Breed Code", {})});
    filters.lines.push_back(
        {FilterCell::label(QStringLiteral("Breed Code .:")).at(1),
         FilterCell::entry(kBreed, 3)
             .inCapitals()
             .onLeave([self](ui::FilterWindow& w) {
                 // The form decides whether the typed code will do and can call the lambda to have
                 // the user choose one; an empty string tells it that nothing was chosen. The
                 // redisplay comes before refuse(), so the focus refuse() sets is the last thing
                 // to change.
                 const auto refusal = self->form_->acceptBreed(w.text(kBreed).trimmed().toStdString(), [self] {
                     const auto r = ui::choose<GDATA01A>(ui::callFrom(self->ctx_, self), common::SelBreedCode(), self);
                     return r ? std::string(clip(r->BRDCODE)) : std::string();
                 });
                 w.redisplay();
                 if (refusal) self->refuse(*refusal);
             })
             .onLookup([self](ui::FilterWindow& w) {
                 // The breed comes straight from the lookup, so acceptBreed() is given no chooser,
                 // and a cancelled lookup leaves the form as it was.
                 if (const auto r =
                         ui::choose<GDATA01A>(ui::callFrom(self->ctx_, self), common::SelBreedCode(), self)) {
                     self->form_->acceptBreed(clip(r->BRDCODE));
                     w.redisplay();
                 }
             }),
         FilterCell::display(kBreedName).roomFor(QString(24, QLatin1Char('M')))});
    filters.lines.push_back({filterTick(
        4, " Lactation Number",
        QStringLiteral("Print only the attention list records for animals within the lactation number range supplied"))});
    filters.lines.push_back(
        {FilterCell::label(QStringLiteral("Lactation Number - Minimum .:")).at(1),
         FilterCell::entry(kMinLactation, 2).through("@n2").onLeave([self](ui::FilterWindow& w) {
             self->form_->choices.filters.minLactation =
                 static_cast<std::uint16_t>(w.number(kMinLactation).value_or(0));
         })});
    filters.lines.push_back(
        {FilterCell::label(QStringLiteral("Maximum .:")).at(1),
         FilterCell::entry(kMaxLactation, 2)
             .through("@n2")
             .onEnter([self](ui::FilterWindow& w) {
                 // Tells the form that the maximum is being entered and redraws, so that whatever
                 // the form sets at this point is visible before typing starts.
                 self->form_->enterMaxLactation();
                 w.redisplay();
             })
             .onLeave([self](ui::FilterWindow& w) {
                 const auto refusal = self->form_->acceptMaxLactation(
                     static_cast<std::uint16_t>(w.number(kMaxLactation).value_or(0)));
                 if (refusal) self->refuse(*refusal);
             })});
    filters.lines.push_back(
        {filterTick(5, " Gender",
                    QStringLiteral("Print only the attention list records of animals of the gender supplied"))});
    // Shared by leaving the entry and by its lookup. The globals are set to the same category and
    // breed code as the filter passed to the lookup, and an empty string means that nothing was
    // chosen.
    const auto chooseGender = [self]() -> std::string {
        GBL.CATEGORY = "GENC";
        GBL.BRDCODE = "000";
        const auto r = common::chooseRecordFor(self->ctx_, self, common::RecordLookup::SystemCode,
                                               common::systemCodesOf("GENC", "000"));
        return r ? r->code : std::string();
    };
    filters.lines.push_back(
        {FilterCell::label(QStringLiteral("Gender .:")).at(1),
         FilterCell::entry(kGender, 3)
             .onLeave([self, chooseGender](ui::FilterWindow& w) {
                 const auto refusal =
                     self->form_->acceptGender(w.text(kGender).trimmed().toStdString(), chooseGender);
                 w.redisplay();
                 if (refusal) self->refuse(*refusal);
             })
             .onLookup([self, chooseGender](ui::FilterWindow& w) {
                 const std::string chosen = chooseGender();
                 if (chosen.empty()) return;
                 self->form_->acceptGender(chosen);
                 w.redisplay();
             }),
         FilterCell::display(kGenderDescription).roomFor(QString(24, QLatin1Char('M')))});
    filters.lines.push_back({filterTick(
        6, " Production Group",
        QStringLiteral("Print only the attention list records of animals of the selected production group(s)") +
            groupTip)});
    filters.lines.push_back({filterTick(
        7, " Feeding Group",
        QStringLiteral("Print only the attention list records of animals of the selected feeding group(s)") +
            groupTip)});
    filters.lines.push_back({filterTick(
        8, " Where-is-Animal",
        QStringLiteral("Print only the attention list records of animals of the selected WiA group(s)") + groupTip)});
    filters.lines.push_back({filterTick(
        9, " Only Ewes",
        QStringLiteral("Print only the attention list records of female animals that has Lambs"))});
    filters.lines.push_back({filterTick(
        10, " Only Theaves",
        QStringLiteral("Print only the attention list records of female animals that are Theaves"))});
    return filters;
}

ui::FilterBox PrintWindow::batchBox(PrintWindow* self)
{
    using ui::FilterCell;
    ui::FilterBox batch;
    batch.caption = QStringLiteral("Batch Selection Options");
    batch.tab = 1;
    batch.column = 3;
    batch.keepAtTop = true;
    // The order has to match the group numbers groupButtonText() takes, since g picks both the
    // caption and the group selected. Being static, the array can be used in the click handler
    // without a capture.
    static constexpr std::array<CategoryGroup, 6> kGroups{CategoryGroup::Reproduction, CategoryGroup::Lambing,
                                                          CategoryGroup::Medical,      CategoryGroup::Production,
                                                          CategoryGroup::Group,        CategoryGroup::General};
    for (std::size_t g = 0; g < kGroups.size(); ++g)
        batch.lines.push_back({FilterCell::button(kGroup + static_cast<int>(g), groupButtonText("Select", g))
                                   .onClick([self, g](ui::FilterWindow& w, bool) {
                                       // The medical group needs the family questions and can come
                                       // back with several refusals, so it has a path of its own;
                                       // medicalSelected() redraws by itself.
                                       if (kGroups[g] == CategoryGroup::Medical) return self->medicalSelected();
                                       self->form_->select(kGroups[g]);
                                       w.redisplay();
                                   })});
    batch.lines.push_back(
        {FilterCell::button(kCompiled, QStringLiteral("Select all the Compiled Categories"))
             .onClick([self](ui::FilterWindow& w, bool) {
                 self->form_->selectCompiled();
                 w.redisplay();
             })});
    batch.lines.push_back({FilterCell::button(kClear, QStringLiteral("Clear all the Options"))
                               .checkingNothing(QStringLiteral("unticks every category"))
                               .onClick([self](ui::FilterWindow& w, bool) {
                                   self->form_->clearCategories();
                                   w.redisplay();
                               })});
    return batch;
}

ui::FilterDefinition PrintWindow::definition(PrintWindow* self, DataContext& ctx,
                                             const std::filesystem::path& settings)
{
    using ui::FilterCell;
    ui::FilterDefinition def;
    def.procedure = std::string(kPrintProcedure);
    def.settingsFile = settings;
    def.caption = QStringLiteral("Select Attention List Categories whose entries should be Printed");
    def.port = &ctx.errors().port();
    def.tabs = {QStringLiteral("Report Type, Sort && &Filter Options"), QStringLiteral("&Report Categories")};

    def.boxes.push_back(typeBox(self));

    def.boxes.push_back(sortBox(self));

    def.boxes.push_back(detailBox(self));

    def.boxes.push_back(filterBox(self));

    // The categories: the compile's 29 options in their boxes, the user codes last among the general ones.
    const std::size_t first = def.boxes.size();
    // A category between the first and last health family goes through familyClicked(), because
    // ticking it may ask for activities and a report type. The others just set their flag, and
    // category n sits at index n - 1.
    addOptionBoxes(def, 0, OptionLabels::Print, [self](int n, bool on) {
        if (n >= familyCategory(HealthFamily::Fertility) && n <= familyCategory(HealthFamily::FollowUp))
            self->familyClicked(n, on);
        else
            self->form_->choices.selected[static_cast<std::size_t>(n - 1)] = on;
    });
    // The boxes added since first was taken move to the second tab, as tabs count from 0. The
    // batch box is added later and sets its own tab.
    for (std::size_t b = first; b < def.boxes.size(); ++b) def.boxes[b].tab = 1;
    // back() is the General box at this point, the last one addOptionBoxes() made. The tick has to
    // be added before the batch box is pushed, or it would end up among the buttons. Its id 30
    // goes with index 29.
    def.boxes.back().lines.push_back(
        {FilterCell::tick(30, QStringLiteral("UAR - User Attention Codes")).onClick([self](ui::FilterWindow&, bool on) {
            self->form_->choices.selected[29] = on;
        })});
    // The cells are found by id, so ids 2, 10 and 22 must belong to option ticks alone in the
    // boxes built so far.
    for (auto& box : def.boxes)
        for (auto& line : box.lines)
            for (auto& cell : line)
                if (cell.id == 22) cell.tip = QStringLiteral("Average Production for previous 14 Days is low");
                // The print names two categories more briefly than the compile does.
                else if (cell.id == 2) cell.text = QStringLiteral("2PD - 2nd PD or Post PD Heat Exam");
                else if (cell.id == 10) cell.text = QStringLiteral("IRC - Irregular Cycle or Missed Heats");

    def.boxes.push_back(batchBox(self));

    def.runButton = ui::FilterButton{QStringLiteral("&Print"),
                                     QStringLiteral("Print the Attention List for the Selected Categories"),
                                     {},
                                     QStringLiteral("document-print"),
                                     QStyle::SP_DialogOkButton};
    def.cancelButton.tip = QStringLiteral("Cancel the Print Selection Process");
    def.display = [self](ui::FilterWindow&) { self->display(); };
    def.run = [self](ui::FilterWindow&) { return self->print(); };
    def.closing = [](ui::FilterWindow&, int) {
        // The selection queues are the window's while it is open.
        GQU.FLKNO.clear();
        GQU.AHACT.clear();
        GQU.PGRP.clear();
        GQU.FGRP.clear();
        GQU.WISA.clear();
    };
    return def;
}

// Redraws in one direction, from form to widgets: nothing typed is read back here, so a handler
// has to store an entry in the form before it calls redisplay().
void PrintWindow::display()
{
    if (!form_) return;   // the window shows nothing before its form stands
    const PrintChoices& c = form_->choices;
    setChoice(kReportType, indexOf(kTypes, c.reportType));
    setChoice(kSort, indexOf(kSorts, c.sort));
    for (int s = 1; s <= 6; ++s) {
        setTicked(kSection + s, c.fullDetail[static_cast<std::size_t>(s - 1)] != 0);
        setActive(kSection + s, form_->sectionsActive());
    }
    const std::array<std::pair<int, char>, 3> lactation{
        {{kReproOptions, c.reproOptions}, {kProdOptions, c.prodOptions}, {kPpPdOptions, c.ppPdOptions}}};
    for (std::size_t i = 0; i < lactation.size(); ++i) {
        setChoice(lactation[i].first, indexOf(kLactations, lactation[i].second));
        // Maps the loop index to the section that owns the option: 0 to section 2, Reproduction; 1
        // to 3, Un-Official Production; 2 to 6, PP or PD Examination Statistics.
        setActive(lactation[i].first, form_->lactationOptionActive(i == 0 ? 2 : i == 1 ? 3 : 6));
    }
    for (int f = 1; f <= 10; ++f) {
        const auto filter = static_cast<PrintFilter>(f);
        setTicked(kFilter + f, c.filters.isTicked(filter));
        // Filter 1, no filter at all, stays active whatever the form says, so there is a way back
        // from the other filters.
        setActive(kFilter + f, f == 1 || form_->filterActive(filter));
    }
    setActive(kBreed, form_->breedActive(), true);
    setText(kBreed, QString::fromStdString(c.filters.breed));
    setText(kBreedName, QString::fromStdString(form_->breedName));
    setShaded(kBreedName, !form_->breedActive());
    setActive(kMinLactation, form_->lactationActive() && form_->filterActive(PrintFilter::Lactation));
    setActive(kMaxLactation, form_->lactationActive());
    setNumber(kMinLactation, c.filters.minLactation);
    setNumber(kMaxLactation, c.filters.maxLactation);
    setActive(kGender, form_->genderActive(), true);
    setText(kGender, QString::fromStdString(form_->genderCode));
    setText(kGenderDescription, QString::fromStdString(form_->genderDescription));
    setShaded(kGenderDescription, !form_->genderActive());
    for (int n = 1; n <= static_cast<int>(kPrintCategories); ++n) {
        setTicked(n, c.selected[static_cast<std::size_t>(n - 1)]);
        setActive(n, form_->offered(n));
    }
}

// Ticks the filter in the form and then, for the filters that work on a list, opens the matching
// picking window. The lists follow the same steps: empty the global queue, let the window fill it,
// replace the form's list with what it holds. Unticking opens no window.
void PrintWindow::filterClicked(int f, bool on)
{
    const auto filter = static_cast<PrintFilter>(f);
    form_->tickFilter(filter, on);
    PrintFilters& filters = form_->choices.filters;
    if (on && filter == PrintFilter::Flock) {
        GQU.FLKNO.clear();
        common::SelMultipleFlockNumbers(ctx_, this);
        filters.flocks.clear();
        for (const auto& row : GQU.FLKNO) filters.flocks.push_back(row.FLKNUMB);
        std::sort(filters.flocks.begin(), filters.flocks.end());
        // Flocks need at least one pick, so an empty list is told and the focus returns to the
        // tick. redisplay() comes first, so the ticks already match the form when the message
        // appears.
        if (filters.flocks.empty()) {
            redisplay();
            ctx_.errors().port().notify(kNoFlock, "Warning", Icon::Exclamation);
            focus(kFilter + f);
            return;
        }
    } else if (on && filter == PrintFilter::ProductionGroup) {
        // An empty pick is let through here, unlike for flocks: as the tick's tip says, it stands
        // for the animals without a production group.
        GQU.PGRP.clear();
        common::SelMultipleProductionGroups(ctx_, std::nullopt, {}, {}, this);
        filters.productionGroups.clear();
        for (const auto& row : GQU.PGRP) filters.productionGroups.push_back(row.GROUPNUMB);
    } else if (on && filter == PrintFilter::FeedingGroup) {
        GQU.FGRP.clear();
        common::SelMultipleFeedingGroups(ctx_, {}, {}, this);
        filters.feedingGroups.clear();
        for (const auto& row : GQU.FGRP) filters.feedingGroups.push_back(row.GROUPNUMB);
    } else if (on && filter == PrintFilter::WhereIsAnimal) {
        GQU.WISA.clear();
        common::SelMultipleWhereIsAnimal(ctx_, this);
        filters.whereIsAnimal.clear();
        for (const auto& row : GQU.WISA) filters.whereIsAnimal.push_back(row.UCNUMBER);
    }
    // The redraw comes first because display() makes the breed and gender entries active, and an
    // inactive entry cannot take the focus.
    redisplay();
    if (on && filter == PrintFilter::Breed) focus(kBreed);
    if (on && filter == PrintFilter::Gender) focus(kGender);
}

std::filesystem::path PrintWindow::settingsFile() const
{
    return settings_.empty() ? ui::windowSettingsOf(this) : settings_;
}

// Bundles the questions the form may have to ask while it ticks a family, so the window stays the
// one that talks to the user. The lambdas hold this, so the bundle must not be used after the
// window is gone; both callers pass it as a temporary to a single call.
FamilyQuestions PrintWindow::familyQuestions()
{
    FamilyQuestions ask;
    ask.activities = [this](HealthFamily family) {
        // Indexed by the HealthFamily value, so the codes must stay in the order of the
        // enumeration, with kHealthFamilies giving the length.
        static constexpr std::array<std::string_view, kHealthFamilies> kFamilyCodes{"FER", "INO", "MNG", "EDC", "FUP"};
        GQU.AHACT.clear();
        common::SelMultipleHealthActivity(ctx_, kFamilyCodes[static_cast<std::size_t>(family)], "|S|D|W|M|Y|", this);
        std::vector<std::uint32_t> chosen;
        for (const auto& row : GQU.AHACT) chosen.push_back(row.AHNUMBER);
        return chosen;
    };
    ask.reportType = [this](HealthFamily family) -> std::uint8_t {
        // Follow-up has no report types to choose from and yields 0, the same number the choosers
        // return when they are cancelled.
        switch (family) {
        case HealthFamily::Fertility: return SelFERReportTypes(settingsFile(), this);
        case HealthFamily::Inoculation: return SelINOReportTypes(settingsFile(), this);
        case HealthFamily::Management: return SelMNGReportTypes(settingsFile(), this);
        case HealthFamily::Endocrine: return SelEDCReportTypes(settingsFile(), this);
        case HealthFamily::FollowUp: break;
        }
        return 0;
    };
    // As the text puts it, Yes asks for all the lactating animals and No for the qualifying ones.
    // Yes is preset, and any other answer gives false.
    ask.lactating = [this] {
        return ctx_.errors().port().message(kLactatingQuestion, "Endocrine System Related Question", Icon::Question,
                                            Button::Yes | Button::No, Button::Yes) == Button::Yes;
    };
    return ask;
}

void PrintWindow::familyClicked(int category, bool on)
{
    if (!on) GQU.AHACT.clear();
    // The subtraction turns a category into its family: the first family category gives 0, the
    // next 1. It relies on the family categories being consecutive and in the order of
    // HealthFamily.
    const auto refusal = form_->tickFamily(static_cast<HealthFamily>(category - familyCategory(HealthFamily::Fertility)),
                                           on, familyQuestions());
    redisplay();
    if (refusal) refuse(*refusal);
}

// Can bring back several refusals, told one after another. A call of refuse() may move the focus,
// so the last one decides where it ends up.
void PrintWindow::medicalSelected()
{
    const auto refusals = form_->selectMedical(familyQuestions());
    redisplay();
    for (const auto& refusal : refusals) refuse(refusal);
}

// Tells the text, if there is one, and then leads the user to the place to correct. An empty text
// moves the focus without a message.
void PrintWindow::refuse(const PrintRefusal& refusal)
{
    if (!refusal.text.empty()) ctx_.errors().port().notify(refusal.text, "Warning", Icon::Exclamation);
    switch (refusal.focus) {
    case PrintRefusal::Focus::Categories: tabs()->setCurrentIndex(1); break;
    case PrintRefusal::Focus::Breed: focus(kBreed); break;
    case PrintRefusal::Focus::MinLactation: focus(kMinLactation); break;
    case PrintRefusal::Focus::MaxLactation: focus(kMaxLactation); break;
    case PrintRefusal::Focus::Gender: focus(kGender); break;
    // Flocks are picked through the filter's tick and have no entry, so the focus goes to the tick
    // of filter 2.
    case PrintRefusal::Focus::Flock: focus(kFilter + 2); break;
    case PrintRefusal::Focus::FirstCategory: focus(1); break;
    case PrintRefusal::Focus::Category: focus(refusal.category); break;
    }
}

bool PrintWindow::print()
{
    PrintFilters& filters = form_->choices.filters;
    if (form_->lactationActive()) {
        // The numbers are read again from the entries, so what was typed last counts even if no
        // leave handler has run. The maximum is stored directly here; checkPrint() follows and
        // judges the choices.
        filters.minLactation = static_cast<std::uint16_t>(number(kMinLactation).value_or(0));
        filters.maxLactation = static_cast<std::uint16_t>(number(kMaxLactation).value_or(0));
    }
    if (const auto refusal = form_->checkPrint()) {
        refuse(*refusal);
        return false;
    }
    ui::QtReportHost host(ctx_.errors().port(), settings_.empty() ? ui::windowSettingsOf(this) : settings_, this);
    // Override cursors form a stack in Qt, so this one has to be taken off exactly once on either
    // path: in the handler when the dispatch throws, and after the try block when it does not.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DispatchResult result;
    try {
        result = runPrintDispatch(ctx_, form_->choices, host);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    // Taken off before the message below, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    // The single outcome treated as a failure: the window stays open and printed_ is not set.
    if (result.outcome == DispatchOutcome::NoLinesPerPage) {
        ctx_.errors().port().notify(kNoLinesPerPage, "Warning", Icon::Exclamation);
        focus(1);
        return false;
    }
    printed_ = true;
    return true;
}

bool PrtAttentionList(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent)
{
    PrintWindow window(ctx, settings, parent);
    // The dialog's own result is not used: the caller is told whether a print took place.
    window.runModal();
    return window.printed();
}

bool openPrintWindow(DataContext& ctx, QWidget* parent)
{
    return PrtAttentionList(ctx, ui::windowSettingsOf(parent), parent);
}

// ---- the health-activity lists' report types

namespace {

// Builds a small window with one list of choices and returns the choice counted from 1, or 0 when
// the window was cancelled. lactating adds a third choice, so the result is 1 to 2 without it and
// 1 to 3 with it.
std::uint8_t chooseReportType(const char* procedure, const char* caption, const char* activity, bool lactating,
                              const std::filesystem::path& settings, QWidget* parent)
{
    constexpr int kOption = 1;
    std::vector<QString> options{
        QStringLiteral(" Only Attention List Animals (Seperate List per %1 Activity)").arg(QString::fromUtf8(activity)),
        QStringLiteral(" Only Attention List Animals (Combined List for all the %1 Activities)")
            .arg(QString::fromUtf8(activity))};
    if (lactating)
        options.push_back(
            QStringLiteral(" Attention List and Lactating Animals not on the Attention List (Combined List)"));
    // Declared before the window and written by its run handler through a reference, so it is
    // still there for as long as the window can call the handler.
    int chosen = 0;
    ui::FilterDefinition def;
    def.procedure = procedure;
    def.settingsFile = settings;
    def.caption = QString::fromUtf8(caption);
    ui::FilterBox box;
    box.caption = QStringLiteral(" Report Options ");
    box.lines.push_back({ui::FilterCell::options(kOption, {}, std::move(options))});
    def.boxes.push_back(std::move(box));
    def.runButton = ui::FilterButton{QStringLiteral("&Ok"), QStringLiteral("Accept the Entered Selection(s) and Close the Window"),
                                     {}, QStringLiteral("dialog-ok"), QStyle::SP_DialogOkButton};
    def.cancelButton.tip = QStringLiteral("Cancel the Process");
    def.cancelTakesFocus = true;
    def.firstFocus = kOption;
    def.display = [](ui::FilterWindow& w) {
        // Presets the first choice when none is made, so the run handler does not turn -1 into 0,
        // the number for a cancelled window. A choice already made is kept on later redraws.
        if (w.choice(kOption) < 0) w.setChoice(kOption, 0);
    };
    def.run = [&chosen](ui::FilterWindow& w) {
        chosen = w.choice(kOption) + 1;
        return true;
    };
    ui::FilterWindow window(std::move(def), parent);
    window.open();
    return static_cast<std::uint8_t>(window.runModal() == QDialog::Accepted ? chosen : 0);
}

}  // namespace

std::uint8_t SelFERReportTypes(const std::filesystem::path& settings, QWidget* parent)
{
    return chooseReportType("SelFERReportTypes", "Select Fertility Report Type...", "Fertility", false, settings, parent);
}

std::uint8_t SelINOReportTypes(const std::filesystem::path& settings, QWidget* parent)
{
    return chooseReportType("SelINOReportTypes", "Select Inoculation Report Type...", "Inoculation", false, settings,
                            parent);
}

std::uint8_t SelMNGReportTypes(const std::filesystem::path& settings, QWidget* parent)
{
    return chooseReportType("SelMNGReportTypes", "Select Management Report Type...", "Management", false, settings,
                            parent);
}

// The endocrine list is the one that offers the third choice, lactating animals not on the
// attention list, so this can return 3 where the other choosers stop at 2.
std::uint8_t SelEDCReportTypes(const std::filesystem::path& settings, QWidget* parent)
{
    return chooseReportType("SelEDCReportTypes", "Select Endocrine Report Type...", "Endocrine", true, settings,
                            parent);
}

}  // namespace vlk::attention
