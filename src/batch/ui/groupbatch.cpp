// BatchUpdateWhereIsAnimal, BatchUpdateProdGroups and BatchUpdateFeedGroups:
// the window's own rows compiled through the member's filter window, marked,
// posted to a new code or group on one date (the new value and date asked in
// the posting window Post opens) and the changes printed.
#include <QHBoxLayout>
#include <QPushButton>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/groupbatch.h"
#include "batch/groupbatchfilter.h"
#include "batch/matingbatchfilter.h"
#include "batch/reprobatch.h"
#include "batch/ui/batchlist.h"
#include "batch/ui/groupbatchwindows.h"
#include "common/codes/codes.h"
#include "common/flockbreed.h"
#include "common/selection/worktables.h"
#include "common/ui/selectionhooks.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "reports/batchlogs.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"
#include "ui/singlerecordform.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kWarning = "Warning";

QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

struct Caption {
    std::string_view window;
    std::string_view filter;
    std::string_view mark;  // the heading of the mark column
};
Caption captions(GroupKind kind)
{
    switch (kind) {
    case GroupKind::WhereIs:
        return {"Batch Update the Where-is-Animal Information", "Filter Where-is-Animal Records...", "Sel"};
    case GroupKind::Production:
        return {"Batch Update the Production Groups", "Filter Animals for Production Group Update...", "PG"};
    case GroupKind::Feeding:
        return {"Batch Update the Feeding Groups", "Filter Animals for Feeding Group Update...", "FG"};
    }
    return {};
}

// The member's columns: its own code and date after the marks, then what
// the animal carries besides.
std::vector<BatchColumn> columns(GroupKind kind)
{
    const std::string_view mark = captions(kind).mark;
    std::vector<BatchColumn> list = {{"Identity", "Number", WRK2::IDENNUMB, 14, "s14"}};
    if (kind == GroupKind::Production) list.push_back({"Flk", "No.", WRK2::FLKNUMB, 3, "n3"});
    list.push_back({"Change", mark, WRK2::SELECTED, 3, "n1"});
    list.push_back({"Change", "Pt", WRK2::POSTED, 3, "n1"});
    const std::vector<BatchColumn> wisa = {{"Where-is-Animal", "Cde", WRK2::WISACODE, 4, "s3"},
                                           {"Where-is-Animal", "Date", WRK2::WISADATE, 10, "d06B"}};
    const std::vector<BatchColumn> prod = {{"Production Group", "Code", WRK2::PRODGROUP, 8, "s8"},
                                           {"Production Group", "Date", WRK2::PRODDATE, 10, "d06B"}};
    const std::vector<BatchColumn> feed = {{"Feeding Group", "Code", WRK2::FEEDGROUP, 8, "s8"},
                                           {"Feeding Group", "Date", WRK2::FEEDDATE, 10, "d06B"}};
    const std::vector<BatchColumn> status = {
        {"Status", "P", WRK2::PREGSTATUS, 2, "n1"},   {"Status", "L", WRK2::LACTSTATUS, 2, "n1"},
        {"Status", "RQ", WRK2::RFQSTATUS, 2, "s1"},   {"Status", "LQ", WRK2::LFQSTATUS, 2, "s1"},
        {"", "Age", WRK2::AGE, 6, "s5"},              {"", "Lamb Date", WRK2::LAMBDATE, 10, "d06B"},
        {"Lact", "No", WRK2::LACTNUMB, 3, "n3"},      {"Days", "Lact", WRK2::DAYSLACTAT, 6, "n5B"},
        {"", "Mating Date", WRK2::MATDATE, 10, "d06B"}, {"", "DiL", WRK2::DAYSINLAMB, 4, "n3B"}};
    const std::vector<BatchColumn> weight = {{"Weight", "Date", WRK2::MMEASDATE, 10, "d06B"},
                                             {"Weight", "Mass", WRK2::WEIGHT, 6, "n5.1B"},
                                             {"Weight", "ADG", WRK2::ADG, 6, "n-6B"},
                                             {"Weight", "ADA", WRK2::ADA, 6, "n-6B"}};
    const std::vector<BatchColumn> scores = {
        {"Condition Score", "Date", WRK2::EVALDATE, 10, "d06B"}, {"Condition Score", "Scr", WRK2::CONDSCORE, 4, "n3.1B"},
        {"Famacha", "Date", WRK2::FAMEVDATE, 10, "d06B"},        {"Famacha", "Scr", WRK2::FAMACHA, 3, "n1B"},
        {"Tail Soiling (DAG)", "Date", WRK2::DAGEVDATE, 10, "d06B"}, {"Tail Soiling (DAG)", "Scr", WRK2::DAGSCORE, 3, "n1B"}};
    const std::vector<BatchColumn> height = {{"Height", "Date", WRK2::HMEASDATE, 10, "d06B"},
                                             {"Height", "Hght", WRK2::HEIGHT, 5, "n5B"}};
    const std::vector<BatchColumn> breeding = {{"Breeding Group", "Code", WRK2::BRD_GROUP, 14, "s14"},
                                               {"Breeding Group", "Date", WRK2::BGRPDATE, 10, "d06B"},
                                               {"Breeding Group", "S-BGrp Code", WRK2::SUBGRPCDE, 14, "s14"}};
    const auto add = [&list](const std::vector<BatchColumn>& part) { list.insert(list.end(), part.begin(), part.end()); };
    switch (kind) {
    case GroupKind::WhereIs:
        add(wisa), add(breeding), add(prod), add(feed), add(status), add(scores);
        break;
    case GroupKind::Production:
        add(prod), add(status), add(weight), add(scores), add(height), add(breeding), add(feed), add(wisa);
        break;
    case GroupKind::Feeding:
        add(feed), add(status), add(weight), add(scores), add(breeding), add(prod), add(height);
        break;
    }
    list.push_back({"", "Birth Date", WRK2::BRTDATE, 10, "d06B"});
    list.push_back({"", "", WRK2::INTNUMB, 0, "n_7"});
    list.push_back({"", "", WRK2::ANIMNUMB, 0, "n_7"});
    return list;
}

std::vector<ui::BrowseOrder> orders(GroupKind kind)
{
    const auto tab = [](const char* name, KeyId key) {
        return ui::BrowseOrder{QString::fromLatin1(name), key, ui::LocatorKind::Incremental};
    };
    std::vector<ui::BrowseOrder> list = {ui::BrowseOrder{QStringLiteral("Identity No"), WRK2::STRSORTK,
                                                         ui::LocatorKind::Entry, WRK2::STRSORT.index, {},
                                                         QStringLiteral("Find By Identity Number .:")}};
    if (kind == GroupKind::WhereIs) {
        list.push_back(tab("WisA Code", WRK2::WISACODEIDENNUMBK));
        list.push_back(tab("WisA Date", WRK2::WISADATEIDENNUMBK));
    }
    if (kind == GroupKind::Feeding) {
        list.push_back(tab("Feed Group", WRK2::FEEDGROUPIDENNUMBK));
        list.push_back(tab("Feed Date", WRK2::FEEDDATEIDENNUMBK));
    } else {
        list.push_back(tab("Prod Group", WRK2::PRODGROUPIDENNUMBK));
        list.push_back(tab("Prod Date", WRK2::PRODDATEIDENNUMBK));
    }
    for (auto& t : {tab("Breed Group", WRK2::BRD_GROUPIDENNUMBK), tab("Age", WRK2::BRTDATEK),
                    tab("Lamb Date", WRK2::LAMBDATEK), tab("Lactation", WRK2::LACTIDENNUMBK),
                    tab("Days Lact", WRK2::DLIDENNUMBDK), tab("DiL", WRK2::DILIDENNUMBDK),
                    tab("Cond Score", WRK2::CONDSCOREIDENNUMBK)})
        list.push_back(t);
    if (kind != GroupKind::WhereIs) list.push_back(tab("Mass", WRK2::MASSIDENNUMBK));
    return list;
}

// ---- The filter window -------------------------------------------------

enum FilterId {
    kFlockTick = 1, kBreedTick, kLactationTick, kGenderTick, kBreedingTick, kProductionTick, kFeedingTick,
    kWhereIsTick, kAttentionTick,
    kFlock = 20, kFlockName, kBreed, kBreedName, kMinimum, kMaximum, kGender, kGenderName, kAttentionKind,
};

struct FilterState {
    GroupFilter f;
    std::string flockName, breedName, genderCode, genderName;
    int attentionChoice = -1;  // production: 0 steam-up, 1 PG variances
    bool attention = false;
};

void clearGroupQueues()
{
    GQU.BGRP.clear();
    GQU.SBGRP.clear();
    GQU.PGRP.clear();
    GQU.FGRP.clear();
    GQU.WISA.clear();
}

void showFilter(ui::FilterWindow& w, const FilterState& s, GroupKind kind)
{
    const GroupFilter& f = s.f;
    w.setTicked(kFlockTick, f.flock);
    w.setText(kFlock, f.flock ? QString::number(f.flockNumber) : QString());
    w.setText(kFlockName, q(s.flockName));
    w.setTicked(kBreedTick, f.breed);
    w.setText(kBreed, q(f.breedCode));
    w.setText(kBreedName, q(s.breedName));
    w.setTicked(kLactationTick, f.lactation);
    w.setText(kMinimum, f.lactation ? QString::number(f.minLactation) : QString());
    w.setText(kMaximum, f.lactation ? QString::number(f.maxLactation) : QString());
    w.setTicked(kGenderTick, f.gender);
    w.setText(kGender, q(s.genderCode));
    w.setText(kGenderName, q(s.genderName));
    w.setTicked(kBreedingTick, f.groups.breedingGroups);
    w.setTicked(kProductionTick, f.groups.productionGroups);
    w.setTicked(kFeedingTick, f.groups.feedingGroups);
    w.setTicked(kWhereIsTick, f.groups.whereIsAnimal);
    w.setActive(kFlock, f.flock, f.flock);
    w.setActive(kBreed, f.breed, f.breed);
    w.setActive(kMinimum, f.lactation);
    w.setActive(kMaximum, f.lactation);
    w.setActive(kGender, f.gender, f.gender);
    if (kind != GroupKind::WhereIs) w.setTicked(kAttentionTick, s.attention);
    if (kind == GroupKind::Production) {
        w.setChoice(kAttentionKind, s.attention ? s.attentionChoice : -1);
        w.setActive(kAttentionKind, s.attention, s.attention);
    }
}

// A lookup of the selection windows; its record is in the table's buffer.
bool lookUp(const common::SelectionLookup& lookup, DataContext& ctx, QWidget* parent)
{
    ctx.GLOBALREQUEST = Request::Select;
    return common::callLookup(lookup, ctx, parent);
}

void flockLeft(ui::FilterWindow& w, DataContext& ctx, FilterState& s)
{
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
    GBL.FLKNUMB = s.f.flockNumber;
    auto fb = ctx.access<HDATA01B>();
    fb->clear();
    fb.rec().HRDNUMB = s.f.flockNumber;
    fb.rec().BRDCODE = s.f.breedCode;
    if (fb->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) {
        if (!lookUp(common::selectionLookups().SelFlockBreed, ctx, &w)) {
            s.f.breedCode.clear();
            w.redisplay();
            w.focus(kBreed);
            return;
        }
        s.f.breedCode = std::string(clip(ctx.access<HDATA01B>().rec().BRDCODE));
    }
    s.breedName = std::string(clip(common::GETEXTBREEDNAME(ctx, s.f.breedCode)));
    w.redisplay();
}

bool notFemaleCode(std::string_view code)
{
    return code == "000" || code == "002" || code == "004";
}

void genderLeft(ui::FilterWindow& w, DataContext& ctx, FilterState& s)
{
    const std::string code = codeAsLookedUp(w.text(kGender).toStdString());
    s.genderCode.clear();
    s.genderName.clear();
    s.f.genderNumber = 0;
    if (!code.empty()) {
        common::SystemCodeRead read = common::FindSystemCode(ctx, "GENC", "000", code);
        if (!read.found()) {
            GBL.CATEGORY = "GENC";
            GBL.BRDCODE = "000";
            if (!lookUp(common::selectionLookups().SelSystemCode, ctx, &w)) {
                w.redisplay();
                w.focus(kGender);
                return;
            }
            read = common::FindSystemCodeNumber(ctx, ctx.access<GDATA02A>().rec().SCNUMBER);
        }
        s.f.genderNumber = read.number;
        s.genderCode = read.code;
        s.genderName = read.description;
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
    return {ui::FilterCell::tick(id, QString::fromLatin1(text))
                .onClick([&ctx, &s, lookup, option](ui::FilterWindow& w, bool on) {
                    s.f.groups.*option = on;
                    if (on) {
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

// The filter window: true when it compiled the rows anew.
bool runGroupFilter(DataContext& ctx, GroupKind kind, const std::filesystem::path& settings, QWidget* parent)
{
    using ui::FilterCell;
    auto state = std::make_shared<FilterState>();
    FilterState& s = *state;
    clearGroupQueues();
    ui::FilterDefinition def;
    def.procedure = std::string(groupFilterProcedure(kind));
    def.settingsFile = settings;
    def.port = &ctx.errors().port();
    def.caption = q(captions(kind).filter);
    def.tabs = {QStringLiteral(" Filter Options ")};
    ui::FilterBox box;
    box.caption = QStringLiteral(" Filter Parameters ");
    box.stretchColumn = 4;
    box.lines.push_back(
        {FilterCell::tick(kFlockTick, QStringLiteral(" Flock Number")).onClick([&ctx, &s](ui::FilterWindow& w, bool on) {
             s.f.flock = on;
             if (on && s.f.flockNumber == 0) s.f.flockNumber = common::presetFlock(ctx);
             if (!on) s.f.flockNumber = 0;
             s.flockName = s.f.flockNumber != 0 ? filterFlockName(ctx, s.f.flockNumber).value_or("") : "";
             w.redisplay();
             if (on) w.focus(kFlock);
         }),
         FilterCell::entry(kFlock, 3).through("@n3b").onLeave([&ctx, &s](ui::FilterWindow& w) { flockLeft(w, ctx, s); })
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
                 s.f.minLactation = s.f.maxLactation = 0;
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
                 if (s.f.maxLactation == 0 && s.f.minLactation != 0) w.setNumber(kMaximum, s.f.minLactation);
             })
             .onLeave([&ctx, &s](ui::FilterWindow& w) {
                 s.f.maxLactation = static_cast<std::uint16_t>(w.number(kMaximum).value_or(0));
                 if (s.f.maxLactation < s.f.minLactation) {
                     ctx.errors().port().message(LactationRangeText, kWarning, Icon::Exclamation, Button::Ok);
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
                     s.attentionChoice = -1;
                     w.redisplay();
                 }),
             FilterCell::options(kAttentionKind, QStringLiteral(" Attention List Categories "),
                                 {QStringLiteral(" Steam-Up"), QStringLiteral(" PG Variances")})
                 .onChoose([&s](ui::FilterWindow&, int choice) { s.attentionChoice = choice; })
                 .spanning(3)});
    } else if (kind == GroupKind::Feeding) {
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
    def.run = [&ctx, &s, kind](ui::FilterWindow& w) {
        if (s.f.flock && s.f.flockNumber == 0) {
            s.flockName = "Include Animals regardless of Flock Number";
            w.redisplay();
        }
        if (lactationRangeRefused(s.f)) {
            ctx.errors().port().message(LactationRangeText, kWarning, Icon::Exclamation, Button::Ok);
            w.focus(kMinimum);
            return false;
        }
        GroupFilter f = s.f;
        f.attentionCode.clear();
        if (s.attention && kind == GroupKind::Production) {
            if (s.attentionChoice < 0) {
                ctx.errors().port().message("Please Select one of the Attention List Categories", kWarning,
                                            Icon::Exclamation, Button::Ok);
                w.focus(kAttentionKind);
                return false;
            }
            f.attentionCode = s.attentionChoice == 0 ? "DTS" : "PGV";
        } else if (s.attention) {
            f.attentionCode = "FGV";
        }
        compileGroupBatch(ctx, kind, f, [&w](int n) { w.setProgress(n); });
        return true;
    };
    def.closing = [](ui::FilterWindow&, int) { clearGroupQueues(); };
    ui::FilterWindow window(def, parent);
    window.open();
    const bool compiled = window.runModal() == QDialog::Accepted;
    window.procedure().passHaltOn();
    return compiled;
}

// ---- The posting window ------------------------------------------------

enum PostId { kLast = 1, kCode, kDescription, kDate, kWhereIsOption, kWhereIsCode, kWhereIsName };

struct PostState {
    GroupPosting posting;
    Date latest;
};

common::SelectionLookup memberLookup(GroupKind kind)
{
    switch (kind) {
    case GroupKind::WhereIs: return common::selectionLookups().SelUserCode;
    case GroupKind::Production: return common::selectionLookups().SelProductionGroup;
    case GroupKind::Feeding: return common::selectionLookups().SelFeedingGroup;
    }
    return {};
}

// The code chosen in the member's lookup, as the code typed would find it.
std::optional<GroupChoice> chooseCode(DataContext& ctx, GroupKind kind, QWidget* parent)
{
    if (kind == GroupKind::WhereIs) GBL.CATEGORY = "WIA";
    if (!lookUp(memberLookup(kind), ctx, parent)) return std::nullopt;
    switch (kind) {
    case GroupKind::WhereIs: return findGroupCode(ctx, kind, std::string(clip(ctx.access<GUSER01A>().rec().USERCODE)));
    case GroupKind::Production:
        return findGroupCode(ctx, kind, std::string(clip(ctx.access<HDATA06A>().rec().GROUPCODE)));
    case GroupKind::Feeding:
        return findGroupCode(ctx, kind, std::string(clip(ctx.access<HDATA07A>().rec().GROUPCODE)));
    }
    return std::nullopt;
}

void showPosting(ui::FilterWindow& w, const PostState& s, GroupKind kind)
{
    w.setDate(kLast, s.latest);
    w.setText(kCode, q(s.posting.value.code));
    w.setText(kDescription, q(s.posting.value.description));
    w.setDate(kDate, s.posting.date);
    if (kind != GroupKind::Production) return;
    w.setTicked(kWhereIsOption, s.posting.updateWhereIs);
    w.setText(kWhereIsCode, q(s.posting.whereIs.code));
    w.setText(kWhereIsName, q(s.posting.whereIs.description));
    w.setActive(kWhereIsCode, s.posting.updateWhereIs);
}

// A code typed (or chosen where it was not found) into `into`; false
// (cancelled) keeps the focus on the field.
bool codeLeft(ui::FilterWindow& w, DataContext& ctx, GroupKind kind, int field, GroupChoice& into)
{
    const std::string typed = w.text(field).trimmed().toStdString();
    into = {};
    if (typed.empty()) return true;
    std::optional<GroupChoice> found = findGroupCode(ctx, kind, typed);
    if (!found) found = chooseCode(ctx, kind, &w);
    if (!found) {
        w.redisplay();
        w.focus(field);
        return false;
    }
    into = *found;
    return true;
}

// A production group's own where-is-animal code comes with it.
void takeDefaultWhereIs(DataContext& ctx, GroupPosting& p)
{
    const auto code = findWhereIsNumber(ctx, p.value.defaultWhereIs);
    p.updateWhereIs = code.has_value();
    p.whereIs = code.value_or(GroupChoice{});
}

// Post: the posting window, the checks and questions, the posting. True
// when rows were posted.
bool runPosting(ui::MaintenanceBrowse& browse, GroupKind kind)
{
    using ui::FilterCell;
    DataContext& ctx = browse.context();
    const GroupMember& member = groupMember(kind);
    const std::string subject(member.subject);
    PostState s;
    s.latest = latestMarkedDate(ctx, kind);
    bool posted = false;
    const bool group = kind != GroupKind::WhereIs;
    ui::FilterDefinition def;
    def.procedure = std::string(member.procedure) + "Post";
    def.settingsFile = browse.procedure().settingsFile();
    def.port = &ctx.errors().port();
    def.caption = QStringLiteral("Post the new ") + q(subject);
    ui::FilterBox box;
    box.stretchColumn = 2;
    box.lines.push_back({FilterCell::label(group ? QStringLiteral("Last Group Date .:")
                                                 : QStringLiteral("Last WisA Date .:")),
                         FilterCell::display(kLast).through("@d06b")});
    box.lines.push_back(
        {FilterCell::label(group ? QStringLiteral("New Group .:") : QStringLiteral("New WisA Code .:")),
         FilterCell::entry(kCode, group ? 8 : 3)
             .inCapitals()
             .tipped(q(subject) + QStringLiteral(" identification code"))
             .onLeave([&ctx, &s, kind](ui::FilterWindow& w) {
                 if (!codeLeft(w, ctx, kind, kCode, s.posting.value)) return;
                 if (kind == GroupKind::Production) takeDefaultWhereIs(ctx, s.posting);
                 w.redisplay();
             })
             .onLookup([&ctx, &s, kind](ui::FilterWindow& w) {
                 if (auto chosen = chooseCode(ctx, kind, &w)) {
                     s.posting.value = *chosen;
                     if (kind == GroupKind::Production) takeDefaultWhereIs(ctx, s.posting);
                     w.redisplay();
                 }
             }),
         FilterCell::display(kDescription).roomFor(QString(40, QLatin1Char('W')))});
    box.lines.push_back(
        {FilterCell::label(group ? QStringLiteral("New Group Date .:") : QStringLiteral("New WisA Date .:")),
         FilterCell::entry(kDate, 10)
             .through("@d06b")
             .tipped(QStringLiteral("New ") + q(subject) + QStringLiteral(" Date"))
             .onLeave([&ctx, &s, &member](ui::FilterWindow& w) {
                 s.posting.date = w.date(kDate).value_or(Date());
                 if (const auto refusal = newDateRefusal(member, s.posting.date, s.latest, Date::today())) {
                     ctx.errors().port().message(*refusal, kWarning, Icon::Exclamation, Button::Ok);
                     w.focus(kDate);
                 }
             })});
    if (kind == GroupKind::Production) {
        box.lines.push_back(
            {FilterCell::checkBox(kWhereIsOption, QStringLiteral(" Update Where-is-Animal"))
                 .onClick([&s](ui::FilterWindow& w, bool on) {
                     s.posting.updateWhereIs = on;
                     if (!on) s.posting.whereIs = {};
                     w.redisplay();
                     if (on) w.focus(kWhereIsCode);
                 })
                 .spanning(3)});
        box.lines.push_back(
            {FilterCell::label(QStringLiteral("Where-is-Animal .:")),
             FilterCell::entry(kWhereIsCode, 3).inCapitals().onLeave([&ctx, &s](ui::FilterWindow& w) {
                 if (codeLeft(w, ctx, GroupKind::WhereIs, kWhereIsCode, s.posting.whereIs)) w.redisplay();
             }),
             FilterCell::display(kWhereIsName)});
    }
    def.boxes = {box};
    def.firstFocus = kCode;
    def.runButton = ui::FilterButton{QStringLiteral("&Post"), QStringLiteral("Post the new ") + q(subject), {}, {},
                                     QStyle::SP_DialogApplyButton};
    def.cancelButton.tip = QStringLiteral("Return to the Batch window without posting");
    def.display = [&s, kind](ui::FilterWindow& w) { showPosting(w, s, kind); };
    def.run = [&ctx, &s, &member, &posted](ui::FilterWindow& w) {
        s.posting.date = w.date(kDate).value_or(Date());
        GroupPosting posting = s.posting;
        const PostReady ready = checkGroupPosting(ctx, member, posting, Date::today());
        if (!ready.go) {
            switch (ready.focus) {
            case PostFocus::DateField: w.focus(kDate); return false;
            case PostFocus::GroupCode: w.focus(kCode); return false;
            case PostFocus::WhereIsOption: w.focus(kWhereIsOption); return false;
            case PostFocus::List:
            case PostFocus::None: return true;  // back to the list
            }
        }
        posted = postGroupChanges(ctx, member, posting).posted > 0;
        return true;
    };
    ui::FilterWindow window(def, &browse);
    window.open();
    window.runModal();
    window.procedure().passHaltOn();
    return posted;
}

// ---- The batch window --------------------------------------------------

struct BatchState {
    bool changesPosted = false;
};

void printChanges(ui::MaintenanceBrowse& browse, GroupKind kind, BatchState& state)
{
    DataContext& ctx = browse.context();
    const GroupMember& member = groupMember(kind);
    if (buildGroupChangeLog(ctx, member) != 0) {
        ui::QtReportHost host(ctx.errors().port(), browse.procedure().settingsFile(), &browse);
        const std::string title(member.logTitle);
        if (kind == GroupKind::WhereIs)
            reports::PrintBatchWisAChanges(ctx, host, title);
        else
            reports::PrintBatchGroupChanges(ctx, host, title);
    }
    state.changesPosted = false;
}

// After a posting: print the changes, or lose them.
void offerPrint(ui::MaintenanceBrowse& browse, GroupKind kind, BatchState& state)
{
    if (!state.changesPosted) return;
    if (browse.context().errors().port().askYesNo(groupMember(kind).printQuestion, kWarning, true))
        printChanges(browse, kind, state);
    state.changesPosted = false;
}

void reread(ui::MaintenanceBrowse& browse)
{
    browse.browse().refresh();
    browse.refreshSummaries();
}

ui::BrowseMember groupBatchMember(GroupKind kind, const std::shared_ptr<BatchState>& state)
{
    const GroupMember& member = groupMember(kind);
    const std::string procedure(member.procedure);
    const std::vector<BatchColumn> list = columns(kind);
    ui::BrowseMember def;
    def.table = &WRKTAB02::decl();
    def.procedure = procedure;
    def.caption = q(captions(kind).window);
    def.listTip = QStringLiteral("The Animals of the Batch");
    def.widthDlu = 560;
    def.heightDlu = 300;
    def.format = batchListFormat(list);
    def.queue = batchListQueue(list);
    def.orders = orders(kind);
    def.icons = batchRowIcons();
    def.form.member.table = &WRKTAB02::decl();
    def.form.member.procedure = procedure;
    def.form.member.rights = RightsList{procedure, paddedControlList({"Access", "PostBtn"}), RefusedControl::Hide,
                                        KitEntries{"", "", "", ""}};
    def.updates = true;
    def.inserts = def.edits = def.deletes = false;
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.marks = batchRowMarks(procedure);
    def.memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                               QStringLiteral("Why the Animal was not posted")}};
    if (kind != GroupKind::WhereIs)
        def.memos.push_back(ui::MemoField{WRK2::Remarks, QStringLiteral("Remarks"),
                                          QStringLiteral("The remarks of the animal's attention entry")});
    def.summaries = batchCounters();
    def.summaries.push_back(
        ui::SummaryLabel{kind == GroupKind::WhereIs ? QStringLiteral("Last WisA Date .:")
                                                    : QStringLiteral("Last Group Date .:"),
                         [kind](DataContext& ctx, const void*) {
                             static const std::optional<Picture> picture = Picture::parse("@d06b");
                             const Date latest = latestMarkedDate(ctx, kind);
                             return q(clip(picture->format(static_cast<std::int64_t>(latest.count()))));
                         }});
    def.dress = [kind, state](ui::MaintenanceBrowse& browse) {
        const std::string subject(groupMember(kind).subject);
        // Compile, Post and Print stand before Close.
        const int at = browse.buttonRow()->indexOf(browse.closeButton());
        browse.addButton(at, QStringLiteral("&Compile"), QStringLiteral("Compile the ") + q(subject) +
                                                            QStringLiteral(" List"),
                         [&browse, kind, state](const ui::Highlighted&) {
                             offerPrint(browse, kind, *state);
                             if (runGroupFilter(browse.context(), kind, browse.procedure().settingsFile(), &browse)) {
                                 reread(browse);
                                 browse.browse().setCurrentRow(0);
                             }
                         });
        QPushButton* post = browse.addButton(
            at + 1, QStringLiteral("&Post"), QStringLiteral("Post the new ") + q(subject),
            [&browse, kind, state](const ui::Highlighted&) {
                if (runPosting(browse, kind)) state->changesPosted = true;
                reread(browse);
            });
        browse.protectControl(post, "PostBtn");
        browse.addButton(at + 2, QStringLiteral("P&rint"), QStringLiteral("Print the Posted ") + q(subject) +
                                                          QStringLiteral(" Changes"),
                         [&browse, kind, state](const ui::Highlighted&) { printChanges(browse, kind, *state); });
    };
    def.closing = [kind, state](ui::MaintenanceBrowse& browse) {
        offerPrint(browse, kind, *state);
        common::EMPTYWORKTABLE01(browse.context(), groupMember(kind).procedure);
        common::EMPTYWORKTABLE02(browse.context(), groupMember(kind).procedure);
    };
    return def;
}

}  // namespace

ui::MaintenanceBrowse* openGroupBatch(ui::ProcedureHost& host, GroupKind kind)
{
    ui::BrowseMember def = groupBatchMember(kind, std::make_shared<BatchState>());
    ui::offerRightsSetUp(def.form, host);
    return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
}

void registerGroupBatchWindows(ui::ProcedureRegistry& registry)
{
    for (const GroupKind kind : {GroupKind::WhereIs, GroupKind::Production, GroupKind::Feeding})
        registry.addWindow(q(groupMember(kind).procedure),
                           [kind](ui::ProcedureHost& host, const QString&) -> QWidget* {
                               return openGroupBatch(host, kind);
                           });
}

}  // namespace vlk::batch
