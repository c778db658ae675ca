/*
 * Describes the lookup windows for flocks, flock operators, a flock's breeds and three kinds of
 * group, and opens two of them for callers. Each definition is built afresh as plain settings, and
 * no table is read until a window is opened with it. The queue follows the format column by
 * column, and fields after the last column are carried without being shown, so the two have to
 * change together. Flocks and operators have a second list linked to the first. Two values travel
 * through shared state: the flock number in GBL on the way in, and the chosen operator in its
 * table's record on the way out.
 */
#include "common/ui/flocklookups.h"

#include <QPushButton>
#include <QTableView>

#include "common/ui/lookupcall.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/globals.h"
#include "ui/browseview.h"
#include "ui/lookupwindow.h"
#include "ui/windowplacement.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::BrowseCondition;
using ui::BrowseOrder;
using ui::Compare;
using ui::LocatorKind;

// No code key, description or number is set here: the flock entry takes the whole chosen record
// through ui::choose and reads its number and name from that.
LookupDefinition SelFlock()
{
    LookupDefinition def;
    def.table = &HDATA01A_decl;
    def.procedure = "SelFlock";
    def.caption = QStringLiteral("Select Flock/Breed Record...");
    def.listTip = QStringLiteral("Browsing Flock/Breeder Records");
    def.widthDlu = 320;
    def.heightDlu = 145;
    def.listControl = 3;
    def.format = "30R(2)|M~Flk No~C(0)@n_6@160L(2)|M~Flock Name~@s40@";
    def.queue = {HDHBS::HRDNUMB, HDHBS::HERDNAME};
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), HDHBS::FLKNUMBK}};
    LookupDetail breeds;
    breeds.table = &HDATA01B_decl;
    breeds.listTip = QStringLiteral("Browsing Breed Records");
    breeds.format = "20C|M~Brd~@s3@100L(2)|M~Breed Name~C(0)@s50@4L(2)|M~RS~@s1@";
    // The flock's breed row holds the code but not the name, so the name comes from the breed
    // table, matched on that code. ListField(0, ...) in the queue refers to this first join.
    breeds.joins = {ListJoin{&GDATA01A_decl, GDBRD::BRDCODEK, HDHBT::BRDCODE}};
    // The first three fields fill the three columns of the format (Brd, Breed Name, RS); the other
    // three have no column.
    breeds.queue = {HDHBT::BRDCODE,  ListField(0, GDBRD::BREEDNAME), HDHBT::REGSTATUS,
                    HDHBT::BRDNUMB,  HDHBT::HRDNUMB,                   ListField(0, GDBRD::BRDCODE)};
    // The flock is held by the range, so the locator searches the breed code.
    breeds.orders = {BrowseOrder{QStringLiteral("Tab 2"), HDHBT::FLKNUMBBRDCODEK}};
    // The detail's field stands first and the master's second: the breeds listed are those whose
    // flock number equals the highlighted flock's.
    breeds.links = {{HDHBT::HRDNUMB, HDHBS::HRDNUMB}};
    breeds.listControl = 7;
    def.detail = std::move(breeds);
    def.dress = [](ui::LookupWindow& w, DataContext&) {
        w.selectButton()->setToolTip(QStringLiteral("Select the Highlighted Flock/Breeder record"));
        w.selectButton()->setStatusTip(w.selectButton()->toolTip());
        // The flocks and their breeds stand side by side, each as wide as its
        // columns at their full widths (a flock's name of its whole forty
        // characters); the last column then stretches as the window does.
        for (QTableView* list : {w.browse().table(), w.detail() ? w.detail()->table() : nullptr})
            if (list) ui::showColumnsWholeAtTheirWidths(*list);
    };
    return def;
}

// A typed identity that is found returns at once without a window. One that is not found opens the
// lookup just as chooseAtOnce does, and nullopt means that the lookup gave no choice.
std::optional<FlockOperator> typedOrChosenOperator(DataContext& ctx, std::string_view typed, bool chooseAtOnce,
                                                   QWidget* parent)
{
    if (!chooseAtOnce)
        if (auto found = flockOperatorByIdentity(ctx, typed)) return found;
    if (!runLookup(ctx, SelFlockOperator(), parent)) return std::nullopt;
    // The number is read from the table's record as the lookup left it, so nothing that moves or
    // clears that record may come between the two calls. The operator is then read again by that
    // number.
    return flockOperatorByNumber(ctx, ctx.access<GUSER06A>().rec().HOPRNUMB);
}

// Two orders give the user the list by identity or by name. HOPRNUMB is third in the queue of a
// list with two columns, so it is carried but not shown.
LookupDefinition SelFlockOperator()
{
    LookupDefinition def;
    def.table = &GUSER06A_decl;
    def.procedure = "SelFlockOperator";
    def.caption = QStringLiteral("Select a Flock Operator Record...");
    def.listTip = QStringLiteral("Browsing Flock Operator Records");
    def.widthDlu = 324;
    def.heightDlu = 160;
    def.format = "35L(2)|M~Opr Iden~C(0)@s6@120L(2)|M~Flock Oprerator Name~@s30@";
    def.queue = {GUHOP::HOPRIDEN, GUHOP::HOPRNAME, GUHOP::HOPRNUMB};
    def.orders = {BrowseOrder{QStringLiteral("&Opr Iden"), GUHOP::HOPRIDENK},
                  BrowseOrder{QStringLiteral("Operator &Name"), GUHOP::HOPRNAMEK}};
    LookupDetail duties;
    duties.table = &GUSER06B_decl;
    duties.listTip = QStringLiteral("Browsing Responsibility Records");
    duties.format = "30C|M~Res Cde~@s3@272L(2)|M~Responsibility~@s68@";
    // RESPCODE is matched with the number key of the joined table, so it holds a number; the code
    // and the text the user sees both come from the join.
    duties.joins = {ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, GUHOR::RESPCODE}};
    duties.queue = {ListField(0, GDSCDA::SYSCODE), ListField(0, GDSCDA::SCDESCRIP), GUHOR::HOPRNUMB,
                    GUHOR::RESPCODE, ListField(0, GDSCDA::SCNUMBER)};
    // By responsibility code within the operator; typing steps through the codes.
    duties.orders = {BrowseOrder{QStringLiteral("Tab 2"), GUHOR::HOPRNUMBK, LocatorKind::Step}};
    // The key orders by operator number alone, which is the same for all the rows listed, so the
    // second sort by SYSCODE gives them their visible order. This has to follow the filling of
    // orders, as orders[0] does not exist before.
    duties.orders[0].thenByColumn = duties.columnOf(GDSCDA::SYSCODE, 0);
    duties.links = {{GUHOR::HOPRNUMB, GUHOP::HOPRNUMB}};
    duties.listControl = 7;
    duties.focusMaster = true;
    def.detail = std::move(duties);
    // These four name the key for a code, the field with its description, the number field and the
    // key for that number. They must all belong to the master table, not to the detail.
    def.codeKey = GUHOP::HOPRIDENK;
    def.description = GUHOP::HOPRNAME;
    def.number = GUHOP::HOPRNUMB;
    def.numberKey = GUHOP::HOPRNUMBK;
    return def;
}

// Unlike the breeds beneath SelFlock, this list stands alone and has no master row to hold the
// flock, so a condition does it.
LookupDefinition SelFlockBreed()
{
    LookupDefinition def;
    def.table = &HDATA01B_decl;
    def.procedure = "SelFlockBreed";
    def.caption = QStringLiteral("Select Breed in the Flock");
    def.listTip = QStringLiteral("Browsing Flock/Breed Records");
    def.widthDlu = 161;
    def.heightDlu = 145;
    def.format = "[20L(2)|M~SA~C(0)@s3@20L(2)|M~ICAR~C(0)@s3@]|M~Breed Code~200L(2)|M~Breed Name~@s50@";
    def.joins = {ListJoin{&GDATA01A_decl, GDBRD::BRDCODEK, HDHBT::BRDCODE}};
    def.queue = {HDHBT::BRDCODE, ListField(0, GDBRD::ICARBRDCODE), ListField(0, GDBRD::BREEDNAME),
                 HDHBT::BRDNUMB, HDHBT::HRDNUMB,   ListField(0, GDBRD::BRDCODE)};
    // The step locator searches the breed code: the flock is held by the filter.
    def.orders = {BrowseOrder{QStringLiteral("Tab 1"), HDHBT::FLKNUMBBRDCODEK, LocatorKind::Step}};
    // The flock is taken from the context handed in when the conditions are asked for, not when
    // the definition is built. With flock 12 there, just the rows whose HRDNUMB is 12 are listed.
    def.conditions = [](const ui::LookupContext& c, TableManager&) {
        return std::vector<BrowseCondition>{BrowseCondition(HDHBT::HRDNUMB, Compare::Equal, c.flock)};
    };
    return def;
}

// The flock stays in GBL.FLKNUMB after the window closes, whether or not a breed was chosen. A
// lookup left without a choice gives nullopt, which leaveBreed turns into a refusal.
std::optional<HDHBT::Record> chooseFlockBreed(DataContext& ctx, std::uint16_t flock, QWidget* parent)
{
    GBL.FLKNUMB = flock;
    // The lookup lists the flock its context names: the call takes the
    // globals as they now stand rather than an empty context.
    return ui::choose<HDATA01B>(lookupCall(ctx, parent), SelFlockBreed(), parent);
}

// There is no condition on the flock, so the groups are not narrowed to one. Both visible columns
// have an order of their own, and GROUPNUMB is carried for the number setting below.
LookupDefinition SelFeedingGroup()
{
    LookupDefinition def;
    def.table = &HDATA07A_decl;
    def.procedure = "SelFeedingGroup";
    def.caption = QStringLiteral("Select a Feeding Group record");
    def.listTip = QStringLiteral("Browsing Feeding Group Records");
    def.widthDlu = 260;
    def.heightDlu = 230;
    def.format = "40L(2)|M~Grp Code~C(0)@s8@272L(2)|M~Feeding Group Description~@s68@";
    def.queue = {HDFGT::GROUPCODE, HDFGT::GROUPDESC, HDFGT::GROUPNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Group Code"), HDFGT::GROUPCODEK},
                  BrowseOrder{QStringLiteral("Feeding Group Description"), HDFGT::GROUPDESCK}};
    def.codeKey = HDFGT::GROUPCODEK;
    def.description = HDFGT::GROUPDESC;
    def.number = HDFGT::GROUPNUMB;
    def.numberKey = HDFGT::GROUPNUMBK;
    return def;
}

// Laid out as SelFeedingGroup is, but on HDATA06A, whose fields bear the same names under another
// prefix: a line copied between the two must change HDFGT to HDPGT throughout.
LookupDefinition SelProductionGroup()
{
    LookupDefinition def;
    def.table = &HDATA06A_decl;
    def.procedure = "SelProductionGroup";
    def.caption = QStringLiteral("Select a Production Group record");
    def.listTip = QStringLiteral("Browsing Production Group Records");
    def.widthDlu = 260;
    def.heightDlu = 230;
    def.format = "40L(2)|M~Grp Code~C(0)@s8@272L(2)|M~Production Group Description~@s68@";
    def.queue = {HDPGT::GROUPCODE, HDPGT::GROUPDESC, HDPGT::GROUPNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Group Code"), HDPGT::GROUPCODEK},
                  BrowseOrder{QStringLiteral("Production Group Description"), HDPGT::GROUPDESCK}};
    def.codeKey = HDPGT::GROUPCODEK;
    def.description = HDPGT::GROUPDESC;
    def.number = HDPGT::GROUPNUMB;
    def.numberKey = HDPGT::GROUPNUMBK;
    return def;
}

// Size and list tip are not set, so the LookupDefinition's own defaults stand. By contrast with
// the other two group lists there is one order, by code.
LookupDefinition SelBreedingGroup()
{
    LookupDefinition def;
    def.table = &HDATA04A_decl;
    def.procedure = "SelBreedingGroup";
    def.caption = QStringLiteral("Select a Breeding Group record");
    // The brackets put four columns under two shared headings: code and description, then start
    // and end. The queue's first four fields follow that order, and GROUPNUMB comes after them
    // without a column.
    def.format = "[65L(2)|M~Code~C(0)@s14@120L(2)|M~Description~C(0)@s68@]|~Breeding Group~"
                 "[45L(2)|M~Start~C(0)@d06b@45L(2)|M~End~L(15)@d06b@]|~Breeding Period~L(19)";
    def.queue = {HDBGT::GROUPCODE, HDBGT::GROUPDESC, HDBGT::STRDATE, HDBGT::ENDDATE, HDBGT::GROUPNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Group Code"), HDBGT::GROUPCODEK}};
    def.codeKey = HDBGT::GROUPCODEK;
    def.description = HDBGT::GROUPDESC;
    def.number = HDBGT::GROUPNUMB;
    def.numberKey = HDBGT::GROUPNUMBK;
    return def;
}

}  // namespace vlk::common
