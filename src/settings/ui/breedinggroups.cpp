// The breeding groups (BrwBreedingGroups): the groups, the highlighted
// group's sub-groups, and beside each other the highlighted sub-group's
// nominated sires and ewes, each nomination's warning and error under its
// list. The sub-groups post and un-post their matings; the sires and ewes
// are nominated one at a time or from a multiple selection; the group's
// nominations are checked for inbreeding and its lambing statistics
// updated. Every button governed by the window's fourteen-entry list is
// hidden and disabled while its right is refused.
#include "settings/breedinggroups.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include <variant>

#include "common/ui/multianimalwindows.h"
#include "common/ui/selanimals.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "settings/breedinggroupforms.h"
#include "settings/groupinbreeding.h"
#include "settings/lambingstatistics.h"
#include "settings/ui/followinglist.h"
#include "settings/ui/settingsprocedures.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/qtuserport.h"

namespace vlk::settings {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::ListJoin;

namespace {

// The lists that follow the groups, in the order the browse holds them.
enum ListIndex : std::size_t { SubGroups = 0, Sires = 1, Ewes = 2 };
constexpr const char* kSidesTab = "Nominated Animals";

// The number `field` holds on the highlighted row of `pane`, 0 with none.
std::uint32_t highlightedNumber(ui::ListPane& pane, FieldId field)
{
    const int row = pane.browse().currentRow();
    if (row < 0 || row >= pane.model().rowCount()) return 0;
    const SqlValue value = pane.model().value(row, field);
    return std::holds_alternative<std::int64_t>(value) ? static_cast<std::uint32_t>(std::get<std::int64_t>(value)) : 0;
}

std::uint32_t highlightedGroup(ui::MaintenanceBrowse& browse)
{
    return highlightedNumber(browse.mainList(), HDBGT::GROUPNUMB);
}

std::uint32_t highlightedSubGroup(ui::MaintenanceBrowse& browse)
{
    return highlightedNumber(browse.following(SubGroups), HDSBG::SUBGRPNUM);
}

// Every list read again where it stood, then the focus where the button wants it.
void refreshLists(ui::MaintenanceBrowse& browse, BreedingList focus)
{
    browse.browse().refresh();
    for (std::size_t i = 0; i < browse.followingCount(); ++i) browse.following(i).browse().refresh();
    ui::ListPane& to = focus == BreedingList::Groups      ? browse.mainList()
                       : focus == BreedingList::SubGroups ? browse.following(SubGroups)
                       : focus == BreedingList::Sires     ? browse.following(Sires)
                                                          : browse.following(Ewes);
    to.browse().table()->setFocus();
}

// What a posting asks: the representing sire, and the sire the animal selection chooses.
PostingChoices postingChoices(ui::MaintenanceBrowse& browse, DataContext& work)
{
    PostingChoices choices;
    choices.askRepresentingSire = [&browse](std::string_view question) {
        const int pressed = ui::askNamedButtons(
            &browse, question, "Warning/Question...", Icon::Question,
            {QStringLiteral("&Generate Sire"), QStringLiteral("&Select Sire"), QStringLiteral("Abort")}, 0, 2);
        return pressed == 0 ? SireChoice::Generate : pressed == 1 ? SireChoice::Select : SireChoice::Abort;
    };
    choices.selectSire = [&browse, &work]() -> std::optional<std::uint32_t> {
        GBL.FILTYPE = "M";
        work.GLOBALREQUEST = Request::Select;
        const bool chosen = common::SelAnimals(work, work.errors().port(), &browse);
        work.GLOBALREQUEST = Request::None;
        if (!chosen) return std::nullopt;
        return work.access<ZADATA01AZ>().rec().ANIMNUMB;
    };
    return choices;
}

Poster poster()
{
    return Poster{std::string(clip(GBL.CURRENTLOGIN)), Date::today(), Time::now()};
}

// A button of the window's own, governed by `entry` of its control list;
// its work runs on a context of its own, so the lists' buffers stay as they are.
// A button of the window's own whose work needs a highlighted row of `rowsOf`
// (a group, a sub-group): greyed while that list is empty.
QPushButton* ownButton(ui::MaintenanceBrowse& browse, ui::ListPane& rowsOf, QHBoxLayout& row, const char* text,
                       const char* tip, const char* entry, std::function<BreedingList(DataContext&)> work)
{
    QPushButton* b = ui::browseButton(QIcon(), QString::fromUtf8(text), QString::fromUtf8(tip), &browse);
    row.addWidget(b);
    browse.protectControl(b, entry);
    browse.needsRows(b, &rowsOf);
    browse.procedure().on(b, &QPushButton::clicked, [&browse, b, work = std::move(work)] {
        if (!b->isEnabled() || b->isHidden()) return;
        DataContext own(browse.context().db(), browse.context().errors());
        const BreedingList focus = work(own);
        refreshLists(browse, focus);
    });
    return b;
}

ui::FollowingList following(const TableDecl& table, int control, FieldId link, FieldId key)
{
    ui::FollowingList f = followingList(table, BreedingGroupsProcedure, control, link, key);
    f.member.levelTest = true;
    return f;
}

ui::FollowingList subGroupList(AccessControl* access)
{
    ui::FollowingList f = following(HDATA04B::decl(), 2, HDSBG::GROUPNUMB, HDBGT::GROUPNUMB);
    ui::BrowseMember& m = f.member;
    m.listTip = QStringLiteral("Browsing Sub-Breeding Groups");
    // The groups, sires and ewes sort by a header click; the sub-groups keep their codes' order.
    m.headerSort = false;
    // A group's few sub-groups take less of the height than the groups over them.
    f.stretch = 2;
    m.format = "[60L(2)|M~Code~C(0)@s14@120L(2)|M~Description~C(0)S(160)@s68@]|M~Sub-Breeding Group(s)~"
               "[26R(2)|M~Sires~C(0)@n5@26R(2)|M~Ewes~C(0)@n5@]|M~Nominated~"
               "[26R(2)|M~Preg~C(0)@n5B@26R(2)|M~Expec~C(0)@n5B@]|M~PD Results~"
               "[30R(2)|M~Lambed~C(0)@n5@26R(2)|M~Prog~C(0)@n5@32R(2)|M~Lam-%~C(0)@n7.2@]|M~Lambing Statistics~"
               "[20C|M~Post~@n1@]|M~Mat~";
    m.queue = {HDSBG::SUBGRPCDE, HDSBG::SUBGRPDESC, HDSBG::NOSIRES, HDSBG::NOEWES,   HDSBG::NOPREG,   HDSBG::NOPREX,
               HDSBG::NOLAMB,    HDSBG::NOPROG,     HDSBG::LAMPER,  HDSBG::MATPOST, HDSBG::SUBGRPNUM, HDSBG::GROUPNUMB};
    m.orders = {BrowseOrder{QString(), HDSBG::SUBGRPCDEK}};
    m.icons = {ui::ListIcon{HDSBG::MATPOST, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    m.form.member = subBreedingGroupMember();
    m.runForm = [access](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                         QWidget* parent) {
        const std::uint32_t group = ctx.access<HDATA04A>().rec().GROUPNUMB;
        ctx.GLOBALREQUEST = request;
        return UpdSubBreedingGroups(ctx, group, rowid, access, ui::windowSettingsOf(parent), parent, written);
    };
    return f;
}

const QIcon& cancelIcon()
{
    static const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton);
    return icon;
}

QIcon warningMark()
{
    return ui::letterMark(QChar('W'), QColor(240, 200, 0));
}

// A sire's identity, breed, flock and siblings, then its nomination's flags.
void nominatedSireColumns(ui::BrowseMember& m)
{
    m.joins = {ListJoin{&ZADATA01AB::decl(), ADAMDB::ANIMNUMBK, HDBGS::ANIMNUMB}};
    m.format = "[60L(2)|M~Identity~C(0)@s14@22L(2)|M~Brd~@s3@]|M~Sire~[20R(2)|M~No~C(0)@n_6@]|M~Flk~"
               "[22R(2)|M~Sibl~C(0)@n3B@]|M~Brt~[14C|M~W~@n1@14C|M~E~@n1@]|M~Flags~";
    m.queue = {ListField(0, ADAMDB::IDENNUMB), ListField(0, ADAMDB::BRDCODE), ListField(0, ADAMDB::HRDNUMB),
               ListField(0, ADAMDB::NUMBSIBL),  HDBGS::WARNFLAG,               HDBGS::ERRORFLAG,
               HDBGS::ANIMNUMB,                 HDBGS::SUBGRPNUM};
    m.icons = {ui::ListIcon{HDBGS::WARNFLAG, {{1, warningMark()}}}, ui::ListIcon{HDBGS::ERRORFLAG, {{1, cancelIcon()}}}};
    m.memos = {{HDBGS::WarnMsg, QString(), QStringLiteral("Warning Messages with regard to the nomination")},
               {HDBGS::ErrorMsg, QString(), QStringLiteral("Error Messages with regard to the nomination")}};
    m.orders = {BrowseOrder{QString(), HDBGS::SUBGRPNUMK}};
}

// A ewe's as a sire's, with her lactation, and her pregnancy and progeny after the flags.
void nominatedEweColumns(ui::BrowseMember& m)
{
    m.joins = {ListJoin{&ZADATA01AA::decl(), ADAMDA::ANIMNUMBK, HDBGE::ANIMNUMB}};
    m.format = "[60L(2)|M~Identity~C(0)@s14@22L(2)|M~Brd~@s3@]|M~Ewe~[20R(2)|M~No~C(0)@n_6@]|M~Flk~"
               "[20R(2)|M~No~C(0)@n3@]|M~Lact~[22R(2)|M~Sibl~C(0)@n3B@]|M~Brt~[14C|M~W~@n1@14C|M~E~@n1@]|M~Flags~"
               "[16C|M~Sts~@n1@]|M~Preg~[20R(2)|M~Prog~C(0)@n3B@]|M~Mul~";
    m.queue = {ListField(0, ADAMDA::IDENNUMB), ListField(0, ADAMDA::BRDCODE),  ListField(0, ADAMDA::HRDNUMB),
               ListField(0, ADAMDA::LACTNUMB), ListField(0, ADAMDA::NUMBSIBL), HDBGE::WARNFLAG,
               HDBGE::ERRORFLAG,               HDBGE::PREGSTATUS,              HDBGE::MULTPROG,
               HDBGE::ANIMNUMB,                HDBGE::SUBGRPNUM};
    m.icons = {ui::ListIcon{HDBGE::WARNFLAG, {{1, warningMark()}}},
               ui::ListIcon{HDBGE::ERRORFLAG, {{1, cancelIcon()}}},
               ui::ListIcon{HDBGE::PREGSTATUS,
                            {{1, ui::letterMark(QChar('P'), QColor(0, 170, 0))},
                             {2, ui::letterMark(QChar('R'), QColor(200, 0, 0))},
                             {3, ui::letterMark(QChar('O'), QColor(0, 80, 220))}}}};
    m.memos = {{HDBGE::WarnMsg, QString(), QStringLiteral("Warning Messages with regard to the nomination")},
               {HDBGE::ErrorMsg, QString(), QStringLiteral("Error Messages with regard to the nomination")}};
    m.orders = {BrowseOrder{QString(), HDBGE::SUBGRPNUMK}};
}

ui::FollowingList nomineeList(Nominee side, AccessControl* access)
{
    const bool sires = side == Nominee::Sire;
    ui::FollowingList f = sires ? following(HDATA04C::decl(), 3, HDBGS::SUBGRPNUM, HDSBG::SUBGRPNUM)
                                : following(HDATA04D::decl(), 4, HDBGE::SUBGRPNUM, HDSBG::SUBGRPNUM);
    f.follows = SubGroups;
    f.tab = QString::fromUtf8(kSidesTab);
    // The nominations and their messages take the largest share of the height.
    f.stretch = 4;
    f.heading = sires ? QStringLiteral("Nominated Breeding Sires") : QStringLiteral("Nominated Breeding Ewes");
    ui::BrowseMember& m = f.member;
    m.listTip = f.heading;
    if (sires)
        nominatedSireColumns(m);
    else
        nominatedEweColumns(m);
    // In the order of the animals' identity numbers.
    m.orders[0].thenByColumn = 0;
    m.edits = false;
    m.insertTip = sires ? QStringLiteral("Nominate a Sire for the Sub-Breeding Group")
                        : QStringLiteral("Nominate a Ewe for the Sub-Breeding Group");
    m.deleteTip = sires ? QStringLiteral("Delete the Highlighted Nominated Sire")
                        : QStringLiteral("Delete the Highlighted Nominated Ewe");
    m.form.member.table = m.table;
    m.form.member.rights = breedingGroupRights();
    m.form.member.rights.entries = sires ? KitEntries{"Single Insert Sire Button", "", "Delete Sire Button", ""}
                                         : KitEntries{"Single Insert Ewe Button", "", "Delete Ewe Button", ""};
    m.runForm = [side, access](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                               QWidget* parent) {
        const std::uint32_t sub = ctx.access<HDATA04B>().rec().SUBGRPNUM;
        // The forms read and write many records: their buffers are their own, not the lists'.
        DataContext own(ctx.db(), ctx.errors());
        own.GLOBALREQUEST = request;
        const auto form = side == Nominee::Sire ? UpdNominatedSire : UpdNominatedEwe;
        return form(own, sub, rowid, access, ui::windowSettingsOf(parent), parent, written);
    };
    return f;
}

void dress(ui::MaintenanceBrowse& browse, AccessControl* access)
{
    QHBoxLayout& subs = *browse.followingButtonRow(SubGroups);
    ui::ListPane& subGroups = browse.following(SubGroups);
    ownButton(browse, subGroups, subs, "Post Mating Records", "Create Mating Records for Nominated Breeding Ewes",
              "Post Button",
              [&browse, access](DataContext& work) {
                  const std::uint32_t sub = highlightedSubGroup(browse);
                  if (sub == 0) return BreedingList::SubGroups;
                  return postMatingRecords(work, *access, sub, postingChoices(browse, work), poster());
              });
    ownButton(browse, subGroups, subs, "Un-Post Mating Records", "Remove the Posted Mating Records", "Un-Post Button",
              [&browse, access](DataContext& work) {
                  const std::uint32_t sub = highlightedSubGroup(browse);
                  if (sub == 0) return BreedingList::Groups;
                  return unPostMatingRecords(work, *access, sub);
              });
    for (const Nominee side : {Nominee::Sire, Nominee::Ewe}) {
        const bool sires = side == Nominee::Sire;
        ui::ListPane& list = browse.following(sires ? Sires : Ewes);
        QHBoxLayout& row = *browse.followingButtonRow(sires ? Sires : Ewes);
        QPushButton* batch = ownButton(
            browse, subGroups, row, "Batch",
            sires ? "Nominate the Selected Male Animals for the Sub-Breeding Group"
                  : "Nominate the Selected Female Animals for the Sub-Breeding Group",
            sires ? "Batch Insert Sire Button" : "Batch Insert Ewe Button",
            [&browse, access, side, sires](DataContext& work) {
                const std::uint32_t sub = highlightedSubGroup(browse);
                if (sub != 0) {
                    common::SelMultipleAnimalRecords(work, work.errors().port(), sires ? "M" : "F", &browse);
                    // The answers on the window's thread, the writes on its worker under its bar.
                    batchNominate(work, *access, side, sub, GQU.SELANIM,
                                  [&browse](const WorkerWork& job) { return browse.runOnWorker(job); });
                }
                return sires ? BreedingList::Sires : BreedingList::Ewes;
            });
        // Batch stands before Insert, as a nomination's first way in.
        row.removeWidget(batch);
        row.insertWidget(row.indexOf(list.insertButton()), batch);
    }
    QHBoxLayout& groups = *browse.buttonRow();
    ui::ListPane& breedingGroups = browse.mainList();
    ownButton(browse, breedingGroups, groups, "Update Inbreeding",
              "Update the Inbreeding Statistics for the Nominated Animals",
              "Update Inbreeding Button", [&browse, access](DataContext& work) {
                  if (const std::uint32_t group = highlightedGroup(browse)) runUpdateInbreeding(work, *access, group);
                  return BreedingList::Sires;
              });
    ownButton(browse, breedingGroups, groups, "Update Lambing Statistics",
              "Update the Lambing Statistics of the Breeding Group",
              "Update Lambing Statistics Button", [&browse, access](DataContext& work) {
                  if (const std::uint32_t group = highlightedGroup(browse))
                      UpdateGroupLambingStatistics(work, *access, group);
                  return BreedingList::Groups;
              });
}

}  // namespace

ui::BrowseMember BrwBreedingGroups(AccessControl* access, const std::filesystem::path&)
{
    ui::BrowseMember def;
    def.table = &HDATA04A::decl();
    def.procedure = std::string(BreedingGroupsProcedure);
    def.caption = QStringLiteral("Browse Breeding Group Statistics...");
    def.listTip = QStringLiteral("Browsing Breeding Groups");
    def.widthDlu = 620;
    def.heightDlu = 420;
    // The groups, above their sub-groups and nominations, show rows enough to choose among.
    def.listShare = 3;
    def.format = "[60L(2)|M~Code~C(0)@s14@120L(2)|M~Group Desc~C(0)S(160)@s68@]|M~Breeding Group~"
                 "[45R(2)|M~Start~C(0)@d06B@45R(2)|M~End~C(0)@d06B@]|M~Breeding Period~"
                 "[26R(2)|M~Sires~C(0)@n5@26R(2)|M~Ewes~C(0)@n5@]|M~Nominated~"
                 "[26R(2)|M~Preg~C(0)@n5B@26R(2)|M~Expec~C(0)@n5B@]|M~PD Results~"
                 "[30R(2)|M~Lambed~C(0)@n5B@26R(2)|M~Prog~C(0)@n5B@32R(2)|M~Lam-%~C(0)@n7.2B@]|M~Lambing Statistics~";
    def.queue = {HDBGT::GROUPCODE, HDBGT::GROUPDESC, HDBGT::STRDATE, HDBGT::ENDDATE, HDBGT::NOSIRES, HDBGT::NOEWES,
                 HDBGT::NOPREG,    HDBGT::NOPREX,    HDBGT::NOLAMB,  HDBGT::NOPROG,  HDBGT::LAMPER,  HDBGT::GROUPNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Breeding Groups"), HDBGT::GROUPCODEK, ui::LocatorKind::Entry,
                              HDBGT::GROUPCODE.index, {}, QStringLiteral("Find by Breeding Group Code .:")}};
    def.levelTest = true;
    def.insertTip = QStringLiteral("Add a new Breeding Group");
    def.editTip = QStringLiteral("Edit the Highlighted Breeding Group");
    def.deleteTip = QStringLiteral("Delete the Highlighted Breeding Group");
    def.form = breedingGroupForm();
    def.following = {subGroupList(access), nomineeList(Nominee::Sire, access), nomineeList(Nominee::Ewe, access)};
    def.following[SubGroups].member.insertTip = QStringLiteral("Add a new Sub-Breeding Group");
    def.following[SubGroups].member.editTip = QStringLiteral("Edit the Highlighted Sub-Breeding Group");
    def.following[SubGroups].member.deleteTip = QStringLiteral("Delete the Highlighted Sub-Breeding Group");
    def.dress = [access](ui::MaintenanceBrowse& browse) { dress(browse, access); };
    return def;
}

}  // namespace vlk::settings
