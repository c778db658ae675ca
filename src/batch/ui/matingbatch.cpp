// BatchUpdateMatings: the candidate ewes of one mating batch, the rows of the
// window's own work table, with their marks, counters and the reason a row
// was last refused under the list.
#include <QColor>
#include <QIcon>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/matingbatch.h"
#include "batch/reprobatch.h"
#include "batch/ui/batchcolumns.h"
#include "batch/ui/batchwindows.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"
#include "ui/singlerecordform.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCaption = "Batch Update Mating Transactions";
constexpr std::string_view kSelectReminder =
    "\n\nThe records of the Animals selected would be update with\nthe new Mating Data when the Post Button is "
    "pressed !!!";

// The list's columns in order; the first two and the last two are carried unseen.
const std::vector<BatchColumn>& columns()
{
    static const std::vector<BatchColumn> list = {
        {"", "", WRK2::INTNUMB, 0, "n_7"},
        {"", "", WRK2::ANIMNUMB, 0, "n_7"},
        {"Identity", "Number", WRK2::IDENNUMB, 14, "s14"},
        {"Flk", "No.", WRK2::FLKNUMB, 3, "n2"},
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
        {"", "DiL", WRK2::DAYSINLAMB, 6, "n6"},
        {"No", "Serv", WRK2::MATINGS, 3, "n3"},
        {"Q-Sts", "R", WRK2::RFQSTATUS, 2, "s1"},
        {"Q-Sts", "L", WRK2::LFQSTATUS, 2, "s1"},
        {"Condition Score", "Date", WRK2::EVALDATE, 10, "d06B"},
        {"Condition Score", "Scr", WRK2::CONDSCORE, 4, "n3.1B"},
        {"Famacha", "Date", WRK2::FAMEVDATE, 10, "d06B"},
        {"Famacha", "Scr", WRK2::FAMACHA, 3, "n1B"},
        {"DAG (Tail Soilimg)", "Date", WRK2::DAGEVDATE, 10, "d06B"},
        {"DAG (Tail Soilimg)", "Scr", WRK2::DAGSCORE, 3, "n1B"},
        {"", "Breed", WRK2::BRDCODE, 5, "s3"},
        {"", "Birth Date", WRK2::BRTDATE, 10, "d06B"},
        {"", "", WRK2::BGNUMB, 0, "n_7"},
        {"", "", WRK2::SUBGRPNUM, 0, "n_7"},
    };
    return list;
}

// The sort tabs, each with its locator on its key's leading field; the
// identity's is the entry the user types into.
std::vector<ui::BrowseOrder> listOrders()
{
    const auto tab = [](const char* name, KeyId key) {
        return ui::BrowseOrder{QString::fromLatin1(name), key, ui::LocatorKind::Incremental};
    };
    ui::BrowseOrder identity{QStringLiteral("Identity No"), WRK2::STRSORTK, ui::LocatorKind::Entry,
                             WRK2::STRSORT.index, {}, QStringLiteral("Find By Identity Number .:")};
    return {identity,
            tab("Flock No.", WRK2::FLKIDENNUMBK),
            tab("Breeding", WRK2::BRD_GROUPIDENNUMBK),
            tab("Production", WRK2::PRODGROUPIDENNUMBK),
            tab("Feeding", WRK2::FEEDGROUPIDENNUMBK),
            tab("WisA", WRK2::WISACODEIDENNUMBK),
            tab("Sire", WRK2::SIREANIMALIDENK),
            tab("Age", WRK2::BRTDATEK),
            tab("Lamb Date", WRK2::LAMBDATEK),
            tab("Lactation", WRK2::LACTIDENNUMBK),
            tab("Days Lact", WRK2::DLIDENNUMBDK),
            tab("DiL", WRK2::DILIDENNUMBDK),
            tab("No Serv", WRK2::MATINGSIDENNUMBDK),
            tab("Cond Score", WRK2::CONDSCOREIDENNUMBK)};
}

QString counter(std::uint64_t n)
{
    static const std::optional<Picture> picture = Picture::parse("@n6");
    return QString::fromStdString(std::string(picture->format(static_cast<std::int64_t>(n)))).trimmed();
}

ui::ListMarks rowMarks()
{
    const QString reminder = QString::fromUtf8(kSelectReminder.data(), static_cast<int>(kSelectReminder.size()));
    ui::TickButtonTexts texts;
    texts.selectAll = QStringLiteral("Select All");
    texts.selectAllTip = QStringLiteral("Mark all the Animals in the Browse List as Selected") + reminder;
    texts.selectOne = QStringLiteral("Select One");
    texts.selectOneTip = QStringLiteral("Mark the Highlighted record as Selected") + reminder;
    texts.deselectAll = QStringLiteral(" Deselect All");
    texts.deselectAllTip = QStringLiteral("Un-Mark all Animals in the Browse List");
    texts.deselectOne = QStringLiteral("Deselect One");
    texts.deselectOneTip = QStringLiteral("Un-Mark the Selection of the Highligted record");
    texts.selectOneSecond = true;
    return ui::ListMarks{
        [](DataContext& ctx, bool marked) { markAllRows(ctx, marked, MatingProcedure); },
        [](DataContext& ctx, std::int64_t rowid, bool marked) { markBatchRow(ctx, rowid, marked, MatingProcedure); },
        [](DataContext& ctx, std::int64_t rowid) { markBatchRow(ctx, rowid, std::nullopt, MatingProcedure); },
        texts};
}

// Insert: a ewe typed in by her identity, and her flock where two flocks
// hold that identity; a ewe the batch takes becomes a selected row.
void typedAnimals(ui::BrowseMember& def)
{
    typedAnimalRows(def, TypedAnimalRules{
                             QStringLiteral("Add Nominated Animals to Batch Update Mating List"),
                             QStringLiteral("No."),
                             [](DataContext& ctx, const std::string& identity) {
                                 const TypedIdentity found = acceptTypedIdentity(ctx, identity);
                                 return std::pair{found.refusal, found.flock};
                             },
                             [](DataContext& ctx, std::uint16_t flock, const std::string& identity) {
                                 return addTypedAnimal(ctx, flock, identity);
                             }});
}

ui::BrowseMember matingMember()
{
    ui::BrowseMember def;
    def.table = &WRKTAB02::decl();
    def.procedure = std::string(MatingProcedure);
    def.caption = ui::fromUtf8(kCaption);
    def.listTip = QStringLiteral("The Animals of the Mating Batch");
    def.widthDlu = 560;
    def.heightDlu = 300;
    def.format = batchListFormat(columns());
    def.queue = batchListQueue(columns());
    def.orders = listOrders();
    def.icons = batchRowIcons(false);
    def.form.member.table = &WRKTAB02::decl();
    def.form.member.procedure = std::string(MatingProcedure);
    def.form.member.rights = RightsList{std::string(MatingProcedure), paddedControlList({"Access", "PostBtn"}),
                                        RefusedControl::Hide, KitEntries{"", "", "", ""}};
    typedAnimals(def);
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.marks = rowMarks();
    def.memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                               QStringLiteral("Why the Animal was not posted")}};
    def.summaries = {
        ui::SummaryLabel{QStringLiteral("No Records .:"),
                         [](DataContext& ctx, const void*) {
                             return counter(static_cast<std::uint64_t>(ctx.access<WRKTAB02>()->recordCount()));
                         }},
        ui::SummaryLabel{QStringLiteral("Selected .:"),
                         [](DataContext& ctx, const void*) { return counter(countSelected(ctx)); }},
        ui::SummaryLabel{QStringLiteral("Posted .:"),
                         [](DataContext& ctx, const void*) { return counter(countPosted(ctx)); }},
    };
    return def;
}

}  // namespace

ui::MaintenanceBrowse* openMatingBatch(ui::ProcedureHost& host)
{
    ui::BrowseMember def = matingMember();
    ui::offerRightsSetUp(def.form, host);
    return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
}

void registerBatchProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(ui::fromUtf8(MatingProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return openMatingBatch(host);
    });
}

}  // namespace vlk::batch
