#include "batch/ui/matingbatchparts.h"

#include <QColor>
#include <QIcon>
#include <QTabWidget>
#include <QStyle>
#include <QTableView>

#include <optional>
#include <utility>
#include <vector>

#include "batch/repro/matingbatchfilter.h"
#include "batch/frame/reprobatch.h"
#include "batch/ui/batchcolumns.h"
#include "batch/ui/batchfilterwindow.h"
#include "batch/ui/batchlist.h"
#include "batch/ui/batchwindows.h"
#include "common/animal/animalstepping.h"
#include "common/codes/codes.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/multianimalwindows.h"
#include "common/ui/selanimals.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "reports/registers/batchlogs.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/lookupdefinition.h"
#include "ui/qtreporthost.h"
#include "ui/listpane.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"
#include "ui/singlerecordform.h"
#include "ui/updateform.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kSelectReminder =
    "\n\nThe records of the Animals selected would be update with\nthe new Mating Data when the Post Button is "
    "pressed !!!";

// The list's columns in order; the first two and the last two are carried unseen.
std::vector<ui::HeadedColumn> matingListColumns(const BatchListKind& kind)
{
    return {
        {"", "", WRK2::INTNUMB, 0, "n_7"},
        {"", "", WRK2::ANIMNUMB, 0, "n_7"},
        {"Identity", "Number", WRK2::IDENNUMB, 14, "s14"},
        {"Flk", "No.", WRK2::FLKNUMB, 5, "n_5"},
        {"Change", "Sel", WRK2::SELECTED, 3, "n1"},
        {"Change", "Pt", WRK2::POSTED, 3, "n1"},
        {"Groups", "Breeding", WRK2::BRD_GROUP, 14, "s14"},
        {"Groups", "S-BGrp Code", WRK2::SUBGRPCDE, 14, "s14"},
        {"Groups", "Production", WRK2::PRODGROUP, 8, "s8"},
        {"Groups", "Feeding", WRK2::FEEDGROUP, 8, "s8"},
        {"Groups", "WisA", WRK2::WISACODE, 4, "s3"},
        {"Status", "P", WRK2::PREGSTATUS, 2, "n1"},
        {"Status", "L", WRK2::LACTSTATUS, 2, "n1"},
        {"Sire Identity", "Number", WRK2::SIREIDENNUMB, 14, "s14"},
        {"", "Age", WRK2::AGE, 7, "s5"},
        {"", "Lamb Date", WRK2::LAMBDATE, 10, "d06B"},
        {"Lact", "No", WRK2::LACTNUMB, 3, "n3"},
        {"Days", "Lact", WRK2::DAYSLACTAT, 6, "n6"},
        {"", "Mating Date", WRK2::MATDATE, 10, "d06B"},
        {"", "DiL", WRK2::DAYSINLAMB, 6, kind.daysInLambPicture},
        {"No", "Serv", WRK2::MATINGS, 3, "n3"},
        {"Q-Sts", "R", WRK2::RFQSTATUS, 2, "s1"},
        {"Q-Sts", "L", WRK2::LFQSTATUS, 2, "s1"},
        {"Condition Score", "Date", WRK2::EVALDATE, 10, "d06B"},
        {"Condition Score", "Scr", WRK2::CONDSCORE, 4, "n3.1B"},
        {"Famacha", "Date", WRK2::FAMEVDATE, 10, "d06B"},
        {"Famacha", "Scr", WRK2::FAMACHA, 3, "n1B"},
        {kind.dagHeading, "Date", WRK2::DAGEVDATE, 10, "d06B"},
        {kind.dagHeading, "Scr", WRK2::DAGSCORE, 3, "n1B"},
        {"", "Breed", WRK2::BRDCODE, 5, "s3"},
        {"", "Birth Date", WRK2::BRTDATE, 10, "d06B"},
        {"", "", WRK2::BGNUMB, 0, "n_7"},
        {"", "", WRK2::SUBGRPNUM, 0, "n_7"},
    };
}

// The sort tabs, each with its locator on its key's leading field; the
// identity's is the entry the user types into.
std::vector<ui::BrowseOrder> listOrders()
{
    return batchOrders({{"Flock No.", WRK2::FLKIDENNUMBK},
                        {"Breeding", WRK2::BRD_GROUPIDENNUMBK},
                        {"Production", WRK2::PRODGROUPIDENNUMBK},
                        {"Feeding", WRK2::FEEDGROUPIDENNUMBK},
                        {"WisA", WRK2::WISACODEIDENNUMBK},
                        {"Sire", WRK2::SIREANIMALIDENK},
                        {"Age", WRK2::BRTDATEK},
                        {"Lamb Date", WRK2::LAMBDATEK},
                        {"Lactation", WRK2::LACTIDENNUMBK},
                        {"Days Lact", WRK2::DLIDENNUMBDK},
                        {"DiL", WRK2::DILIDENNUMBDK},
                        {"No Serv", WRK2::MATINGSIDENNUMBDK},
                        {"Cond Score", WRK2::CONDSCOREIDENNUMBK}});
}

// ---- the candidate ewes compiled through the mating filter

common::CriteriaUse filterMatingsUse()
{
    using namespace common;
    return CriteriaUse{std::string(FilterProcedure),
                       QStringLiteral("Filter Mating Records..."),
                       {FilterFlock, FilterBreed, FilterLactation, FilterBreedingGroups, FilterProductionGroups,
                        FilterFeedingGroups, FilterWhereIsAnimal},
                       [](DataContext& ctx, UserPort&, const MultiAnimalCriteria& c,
                          const std::function<void(int)>& progress) {
                           compileMatings(ctx, matingFilterOf(c), progress);
                           return true;
                       },
                       Icon::Information};
}

// Compile: the filter fills the window's own rows; cancelled, the rows stay.
// Either way the list is read again from its top.
void compileBatch(ui::MaintenanceBrowse& w)
{
    runFilterMatings(w.context(), w.context().errors().port(), &w);
    w.browse().refresh();
    w.browse().setCurrentRow(w.model().rowCount() > 0 ? 0 : -1);
    w.refreshSummaries();
    w.browse().table()->setFocus();
}

// Insert: a ewe typed in by her identity, and her flock where two flocks
// hold that identity; a ewe the batch takes becomes a selected row.
void typedAnimals(ui::BrowseMember& def, const BatchListKind& kind)
{
    typedAnimalRows(def, TypedAnimalRules{QStringLiteral("Add Nominated Animals to Batch Update Mating List"),
                                          QStringLiteral("No."),
                                          [](DataContext& ctx, const std::string& identity) {
                                              const TypedIdentity found = acceptTypedIdentity(ctx, identity);
                                              return std::pair{found.refusal, found.flock};
                                          },
                                          [kind](DataContext& ctx, std::uint16_t flock, const std::string& identity) {
                                              return addTypedAnimal(ctx, flock, identity, kind.typedAsCompiled,
                                                                    kind.procedure);
                                          },
                                          [](DataContext& ctx, std::uint16_t flock, const std::string& identity) {
                                              return typedEweRefusal(ctx, flock, identity);
                                          }});
}

}  // namespace

ui::BrowseMember batchList(const BatchListKind& kind)
{
    ui::BrowseMember def;
    def.table = &WRKTAB02::decl();
    def.procedure = std::string(kind.procedure);
    def.caption = ui::fromUtf8(kind.caption);
    def.listTip = QStringLiteral("The Animals of the Mating Batch");
    def.widthDlu = 560;
    def.heightDlu = 300;
    def.format = ui::groupedListFormat(matingListColumns(kind));
    def.queue = ui::listQueueOf(matingListColumns(kind));
    def.orders = listOrders();
    def.icons = batchRowIcons();
    def.form.member.table = &WRKTAB02::decl();
    def.form.member.procedure = std::string(kind.procedure);
    def.form.member.rights = *kind.rights;
    typedAnimals(def, kind);
    def.listTab = QStringLiteral("Animal List");
    def.dress = [](ui::MaintenanceBrowse& w) {
        w.addButton(0, QStringLiteral("Compile"), QStringLiteral("Compile the Mating Browse List"),
                    [&w](const ui::Highlighted&) { compileBatch(w); });
    };
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.marks = batchRowMarks(kind.procedure, BatchMarkSteps, QString::fromUtf8(kSelectReminder.data(), static_cast<int>(kSelectReminder.size())));
    def.memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                               QStringLiteral("Why the Animal was not posted")}};
    def.summaries = batchCounters(kind.procedure);
    return def;
}

ui::MaintenanceBrowse* openBatch(ui::ProcedureHost& host, const BatchListKind& kind,
                                 std::function<ParticularsPage*(ui::MaintenanceBrowse&, QWidget* parent)> page)
{
    return openBatchWindow(host, batchList(kind), ui::BrowsePage{QStringLiteral("Mating Information"), std::move(page)});
}

ui::MaintenanceBrowse* openBatchWindow(ui::ProcedureHost& host, ui::BrowseMember def, ui::BrowsePage page)
{
    def.pages = {std::move(page)};
    // The batch's counters stand with Close below the sheet, seen on both tabs.
    for (ui::SummaryLabel& counter : def.summaries) counter.belowSheet = true;
    def.dress = [list = std::move(def.dress)](ui::MaintenanceBrowse& w) {
        if (list) list(w);
        // The Post button stands on the page; the right hides it there.
        if (auto* shown = dynamic_cast<ui::FilterWindow*>(w.sheet()->widget(1)))
            w.mainList().protectControl(shown->runButton(), std::string(PostEntry));
    };
    ui::offerRightsSetUp(def.form, host);
    return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
}

bool runFilterMatings(DataContext& ctx, UserPort& port, QWidget* parent)
{
    common::MultiAnimalCriteriaDialog dialog(ctx, port, filterMatingsUse(), parent);
    return dialog.runModal() == QDialog::Accepted;
}

QString q(std::string_view text)
{
    return ui::fromUtf8(text);
}

ui::FilterLine promptedLine(const char* label, ui::FilterCell cell)
{
    return {ui::FilterCell::label(QString::fromLatin1(label)), std::move(cell)};
}

QString shownText(std::string_view picture, std::int64_t value)
{
    return QString::fromStdString(Picture::parse(picture)->format(value)).trimmed();
}

QString shownDecimal(std::string_view picture, const Decimal& value)
{
    return QString::fromStdString(Picture::parse(picture)->format(value)).trimmed();
}

// ---- a page of particulars

ParticularsPage::ParticularsPage(ui::FilterDefinition definition, ui::MaintenanceBrowse& window, AccessControl* access,
                                 QWidget* parent)
    : ui::FilterWindow(std::move(definition), parent), window_(window), access_(access), ctx_(window.context())
{
}

void ParticularsPage::tell(std::string_view text)
{
    reproduction::tellWarning(port(), text);
}

ui::FilterBox ParticularsPage::particularsFrame(const char* caption)
{
    return batchParticularsFrame(caption);
}

ui::FilterDefinition batchPageDefinition(UserPort& port, std::string_view procedure, ui::FilterBox box,
                                         const char* postTip, int firstFocus, std::function<void()> display,
                                         std::function<bool()> post)
{
    ui::FilterDefinition def;
    def.procedure = std::string(procedure);
    def.embedded = true;
    def.port = &port;
    def.boxes.push_back(std::move(box));
    def.runButton = ui::FilterButton{QStringLiteral("Post"), QString::fromLatin1(postTip), {},
                                     QStringLiteral("document-save"), QStyle::SP_DialogApplyButton};
    def.firstFocus = firstFocus;
    def.display = [display = std::move(display)](ui::FilterWindow&) { display(); };
    def.run = [post = std::move(post)](ui::FilterWindow&) { return post(); };
    return def;
}

PassRunner passOnWorker(ui::MaintenanceBrowse& window)
{
    return [&window](const StepWork& pass) {
        return runPassOnWorker(window, countSelected(window.context(), window.member().form.member.procedure), pass);
    };
}

ui::FilterBox batchParticularsFrame(const char* caption)
{
    ui::FilterBox box;
    box.caption = QString::fromLatin1(caption);
    box.stretchColumn = 3;
    box.keepAtTop = true;
    return box;
}

void ParticularsPage::showPage()
{
    window_.sheet()->setCurrentWidget(this);
}

void ParticularsPage::acceptCode(int entry, std::string_view category, Shown& shown, std::uint16_t& number, bool lookup)
{
    QString typed = text(entry).trimmed().toUpper();
    if (typed.isEmpty() && category == "UTSC") typed = QStringLiteral("000");
    shown = {typed, {}};
    number = 0;
    if (typed.isEmpty() && !lookup) return redisplay();
    const std::string code = ui::threeDigitCode(typed.toStdString());
    common::SystemCodeRead found = common::FindSystemCode(ctx_, category, "000", code);
    if (lookup || !found.found()) {
        const auto chosen = ui::choose<GDATA02A>(ui::callFrom(ctx_, this, common::systemCodesOf(category, "000")),
                                                 common::SelSystemCode(), this);
        if (!chosen) {
            shown.code = q(code);
            redisplay();
            focus(entry);
            return;
        }
        found = common::FindSystemCode(ctx_, category, "000", std::string(clip(chosen->SYSCODE)));
    }
    number = found.number;
    shown = {q(found.code), q(clip(found.description))};
    redisplay();
}

void ParticularsPage::acceptSire(int entry, bool stock)
{
    MatingParticulars& p = mating();
    const std::string identity = text(entry).trimmed().toUpper().toStdString();
    if (identity.empty()) {
        p.sire = 0;
        p.sireIdentity.clear();
        p.sireName.clear();
        p.sireBreed.clear();
        return redisplay();
    }
    std::uint32_t sire = 0;
    if (const auto found = common::animalByIdentity(ctx_, identity)) {
        sire = found->ANIMNUMB;
    } else {
        GBL.FILTYPE = "M";
        if (common::SelAnimals(ctx_, port(), this)) sire = ctx_.access<ZADATA01AZ>().rec().ANIMNUMB;
    }
    const SireOutcome outcome = batch::acceptSire(ctx_, p, sire, port(), stock);
    if (sire == 0) p.sireIdentity.clear();
    redisplay();
    if (outcome != SireOutcome::Accepted) focus(entry);
}

void ParticularsPage::lookUpSire(int entry, bool stock)
{
    GBL.FILTYPE = "M";
    if (!common::SelAnimals(ctx_, port(), this)) return;
    setText(entry, q(clip(ctx_.access<ZADATA01AZ>().rec().IDENNUMB)));
    acceptSire(entry, stock);
}

void ParticularsPage::acceptOperator(int entry, Shown& shown, std::uint16_t& number,
                                     const std::function<std::optional<std::string>(std::uint16_t)>& refusal)
{
    const QString typed = text(entry).trimmed().toUpper();
    shown = {typed, {}};
    number = 0;
    if (typed.isEmpty()) return redisplay();
    const RecordPtr found = ui::findCode(ctx_, common::SelFlockOperator(), {}, typed.toStdString());
    if (found) {
        const auto& op = *static_cast<const GUHOP::Record*>(found.get());
        number = op.HOPRNUMB;
        shown = {q(clip(op.HOPRIDEN)), q(clip(op.HOPRNAME))};
    } else if (const auto chosen = ui::choose<GUSER06A>(ui::callFrom(ctx_, this), common::SelFlockOperator(), this)) {
        number = chosen->HOPRNUMB;
        shown = {q(clip(chosen->HOPRIDEN)), q(clip(chosen->HOPRNAME))};
    } else {
        redisplay();
        focus(entry);
        return;
    }
    redisplay();
    if (const auto refused = refusal(number)) {
        tell(*refused);
        focus(entry);
    }
}

void ParticularsPage::lookUpOperator(int entry, Shown& shown, std::uint16_t& number)
{
    if (const auto chosen = ui::choose<GUSER06A>(ui::callFrom(ctx_, this), common::SelFlockOperator(), this)) {
        number = chosen->HOPRNUMB;
        shown = {q(clip(chosen->HOPRIDEN)), q(clip(chosen->HOPRNAME))};
        redisplay();
    }
    focus(entry);
}

bool ParticularsPage::refusesUnchosen(std::initializer_list<ChosenEntry> entries)
{
    for (const ChosenEntry& e : entries)
        if (const auto refused =
                unchosenEntryRefusal(true, e.number != 0, entryName(e.entry), e.shown.code.toStdString(), true)) {
            showPage();
            tell(*refused);
            focus(e.entry);
            return true;
        }
    return false;
}

void ParticularsPage::afterPosting(const BatchPost& post)
{
    redisplay();
    if (post.errorLog) {
        ui::QtReportHost host(port(), window_.procedure().settingsFile(), &window_);
        reports::PrintBatchMatingsErrorLog(ctx_, host);
    }
    window_.browse().refresh();
    window_.refreshSummaries();
    window_.sheet()->setCurrentIndex(0);
    window_.browse().table()->setFocus();
}

}  // namespace vlk::batch
