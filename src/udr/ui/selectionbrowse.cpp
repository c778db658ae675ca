// BrwGenUserDefSelections: the selections with their categories and, under
// them, the conditions of the highlighted one: each condition's field, its
// operator, its value under its type and whether another follows it. The
// selections run the header form, the conditions the condition form; below
// the supervisor's level only the buttons reach them.
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER08B.h"
#include "runtime/formmember.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "udr/designcategory.h"
#include "udr/selectionforms.h"
#include "udr/ui/udrwindows.h"
#include "ui/browsemodel.h"
#include "ui/procedurewindow.h"
#include "ui/qtstring.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// The operators and the boolean operator as the list shows them.
std::optional<QVariant> conditionCell(const ui::ListDefinition& def, const ui::BrowseModel& model, int row, int column,
                                      int role)
{
    // A nullopt stands for whatever is not dressed here: other roles, other columns and, below, a
    // numeric value that is missing.
    if (role != Qt::DisplayRole) return std::nullopt;
    // The order is that of the stored operator codes 1 to 7. It has to match the options of the
    // condition form, which stores the position of the choice plus one.
    static const QString signs[] = {QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                    QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral("=>"),
                                    QStringLiteral("$")};
    if (column == def.columnOf(GURSD::CONDOPER)) {
        const SqlValue v = model.value(row, GURSD::CONDOPER);
        // A value that is not a number counts as 0, which shows as an empty cell.
        const std::int64_t op = std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : 0;
        // Code 4 reads signs[3], which is "<>". The range test keeps any other stored number from
        // reaching outside the array.
        return op >= 1 && op <= 7 ? QVariant(signs[op - 1]) : QVariant(QString());
    }
    if (column == def.columnOf(GURSD::NUMVALUE)) {
        // The value as its field's own picture shows it: a flock number whole.
        static const Picture wide = *Picture::parse(ConditionNumberPicture);
        // The field number has no column of its own; it is in the queue so that this cell can find
        // out which field's picture to use.
        const SqlValue field = model.value(row, GURSD::FLDNUMB);
        const SqlValue value = model.value(row, GURSD::NUMVALUE);
        if (!std::holds_alternative<std::int64_t>(value)) return std::nullopt;
        const auto number = static_cast<std::uint32_t>(
            std::holds_alternative<std::int64_t>(field) ? std::get<std::int64_t>(field) : 0);
        // The list holds the value as a whole number of ten-thousandths: 125000 stands for 12.5.
        // The four decimals must agree with the DecimalSpec the condition form stores with.
        return QVariant(ui::fromUtf8(conditionNumberText(model.table().context(), number,
                                                         decimalOfStoredUnits(std::get<std::int64_t>(value), 4),
                                                         wide)));
    }
    if (column == def.columnOf(GURSD::BOOLOPER)) {
        const SqlValue v = model.value(row, GURSD::BOOLOPER);
        // Only 1, the "And" of the form, shows a sign. The 3 it stores for "Stop" stays blank, as
        // does a missing value.
        return QVariant(std::holds_alternative<std::int64_t>(v) && std::get<std::int64_t>(v) == 1 ? QStringLiteral("&")
                                                                                                   : QString());
    }
    return std::nullopt;
}

// Describes the list under the selections. Insert and change go through the condition window,
// delete goes straight to the record.
ui::FollowingList conditions(AccessControl* access)
{
    ui::FollowingList following;
    // The condition's SELNUMB is matched with the SELNUMB of the highlighted selection, so the
    // list holds the conditions of that one alone.
    following.link = GURSD::SELNUMB;
    following.key = GURSH::SELNUMB;
    ui::BrowseMember& def = following.member;
    def.table = &GUSER08B_decl;
    def.procedure = std::string(SelectionBrowseProcedure);
    def.listControl = 2;
    def.listTip = QStringLiteral("Browsing Selection Criteria Detail Records");
    def.format = "[16R(2)|M~No~C(0)@n3@]|M~Sq~C(0)170L(2)|M~Field Description~C(0)S(320)@s80@"
                 "[20C(2)|M~O~C(0)@s2@]|M~C~C(0)[120L(2)|M~Value~C(0)S(260)@s65@]|M~String/Character~C(0)"
                 "[68R(2)|M~Value~C(0)@n-17.4B@]|M~Numeric~C(0)[45L(2)|M~Value~C(0)@d06B@]|M~Date~C(0)"
                 "[25L(2)|M~Value~C(0)@t01B@]|M~Time~C(0)[12C(2)|MI~V~C(0)@n3@]|M~L~C(0)"
                 "[12C(2)|M~O~C(0)@s1@]|M~B~C(0)";
    // The condition itself refers to its field by number; the description in the second column is
    // read from the field's record through this join.
    def.joins = {ui::ListJoin{&GDATA00D_decl, GDFLD::FLDNUMBERK, GURSD::FLDNUMB}};
    // The first nine fields fill the nine columns in the order of the format. SELNUMB and FLDNUMB
    // come last without a column, the first for the link to the selection, the second for the join
    // and for the picture of the numeric value.
    def.queue = {GURSD::SEQNUMB,  ui::ListField(0, GDFLD::DESCRIPTION), GURSD::CONDOPER, GURSD::STRVALUE,
                 GURSD::NUMVALUE, GURSD::DATVALUE, GURSD::TIMVALUE, GURSD::LOGVALUE, GURSD::BOOLOPER,
                 GURSD::SELNUMB,  GURSD::FLDNUMB};
    def.orders = {ui::BrowseOrder{QStringLiteral("Conditions"), GURSD::SELSEQNUMBK, ui::LocatorKind::Step}};
    // A stored 1 shows as a tick; other values have no mark set for them.
    def.icons = {{GURSD::LOGVALUE, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    // The closure keeps its own copy of the list definition. A reference would point at a local
    // that is gone once this function has returned. The copy is taken here, after the format and
    // queue are set, because columnOf() has to know them; a column added further down would not
    // reach it.
    def.cells = [list = static_cast<ui::ListDefinition>(def)](const ui::BrowseModel& model, int row, int column,
                                                              int role) {
        return conditionCell(list, model, row, column, role);
    };
    // Only the member is given and no fields, as runForm below opens a window of its own in place
    // of the kit's form.
    def.form.member = conditionMember();
    def.insertTip = QStringLiteral("Add a new Selection Criteria Detail Record");
    def.editTip = QStringLiteral("Edit the Highlighted Selection Criteria Detail Record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Selection Criteria Detail Record");
    def.keys = false;
    def.levelTest = true;
    def.runForm = [access](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                           QWidget* parent) {
        // The selection comes from the header record held in the context and not from a
        // condition's row. So an insert into a selection that has no condition yet still knows
        // where it belongs.
        const std::uint32_t selection = ctx.access<GUSER08A>().rec().SELNUMB;
        if (request != Request::Delete)
            return runConditionForm(ctx, access, request, selection, rowid, ui::windowSettingsOf(parent), parent,
                                    written);
        // A delete opens no window. It checks the same member and rights and works on the row's
        // id; nothing is put into written.
        const Response deleted = deleteRecord(ctx, conditionMember(), WindowRights(access, conditionRights()), rowid);
        // The window makes this same call when it closes. A delete bypasses the window, so it is
        // made here, whatever the answer of the delete was.
        closeConditionForm(ctx, selection);
        return deleted;
    };
    return following;
}

}  // namespace

ui::BrowseMember selectionBrowse(AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &GUSER08A_decl;
    def.procedure = std::string(SelectionBrowseProcedure);
    def.caption = QStringLiteral("Browse Selection Criteria Records");
    def.widthDlu = 600;
    def.heightDlu = 320;
    def.format = "60L(2)|M~Selection Identity~C(0)@s12@20C(2)|M~Cat~C(0)@s3@260L(2)|M~Selection Desccription~C(0)@s65@";
    // The selection stores the number of its category; the code shown in the "Cat" column comes
    // from the category's record.
    def.joins = {ui::ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, GURSH::SELCATEG}};
    // Three fields for three columns, then SELNUMB and SELCATEG without one: the number the
    // conditions are linked by and the number the category is joined by.
    def.queue = {GURSH::SELIDEN, ui::ListField(0, GDSCDA::SYSCODE), GURSH::SELDESC, GURSH::SELNUMB, GURSH::SELCATEG};
    def.orders = {ui::BrowseOrder{QStringLiteral("Selection Identity"), GURSH::SELIDENK, ui::LocatorKind::Incremental},
                  ui::BrowseOrder{QStringLiteral("Selection Description"), GURSH::SELDESCK,
                                  ui::LocatorKind::Incremental}};
    def.form = selectionForm();
    def.insertTip = QStringLiteral("Add a new Selection Criteria Header");
    def.editTip = QStringLiteral("Edit the Highlighted Selection Criteria Header");
    def.deleteTip = QStringLiteral("Delete the Highlighted Selection Criteria Header and its Detail Records");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.levelTest = true;
    // Hangs the conditions under the selections, so both lists are served by the one window.
    def.following = {conditions(access)};
    return def;
}

// Lets the user pick a selection in the full browse and returns a copy of its record; nullopt
// stands for refused rights, no choice or a record that cannot be read.
std::optional<GURSH::Record> chooseSelection(DataContext& ctx, AccessControl* access,
                                             const std::filesystem::path& settingsFile, QWidget* parent)
{
    ui::BrowseMember def = selectionBrowse(access);
    // The rights are read from the definition, so this has to come before the next statement moves
    // it away.
    if (!openAllowed(ctx, WindowRights(access, def.form.member.rights))) return std::nullopt;
    PickingBrowse browse(ctx, std::move(def), access, settingsFile, parent,
                         QStringLiteral("Select the Highlighted Selection Criteria"));
    browse.runModal();
    browse.procedure().passHaltOn();
    if (browse.chosen() == 0) return std::nullopt;
    // The browse keeps only the rowid of the choice, so the record is read again here, through the
    // browse's own context.
    auto selection = browse.context().access<GUSER08A>();
    if (selection->fetchRowid(browse.chosen()) != 0) return std::nullopt;
    // Returned by value, so the record outlasts the browse, which is destroyed on the way out.
    return selection.rec();
}

}  // namespace vlk::udr
