/*
 * Builds the definitions of two lists, one of heats with their matings and diagnoses and one of
 * sire recommendations, each in a wide browse form or a narrower view form chosen by a flag. A
 * definition is filled in a fixed order: joins, then the format string with its queue of fields,
 * then the cell painter, which asks the filled queue for its column numbers. Format and queue run
 * in parallel, one field for each column, so a column added to one must be added to the other at
 * the same place. Fields queued after the last column are not shown but give the painters and
 * forms their values. The number in a joined ListField is the position of its join in the
 * definition.
 */
#include "reproduction/ui/reproductionlists.h"

#include <QApplication>
#include <QStyle>

#include <array>
#include <map>
#include <memory>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "runtime/tablemanager.h"

namespace vlk::reproduction {

using namespace vlk::dict;
using ui::BrowseCondition;
using ui::BrowseModel;
using ui::ListField;
using ui::ListJoin;

namespace {

// Anything not held as a 64-bit integer comes back as 0, so an empty field and a stored zero look
// alike. The painters build on this: a date of 0 means no diagnosis and a sire of 0 means no sire.
std::int64_t numberAt(const BrowseModel& m, int row, FieldId field)
{
    const SqlValue v = m.value(row, field);
    const auto* n = std::get_if<std::int64_t>(&v);
    return n ? *n : 0;
}

// An icon in place of the cell's text; nullopt for a role the icon has nothing to do with.
std::optional<QVariant> iconCell(int role, const QIcon* icon)
{
    // The empty string is an answer in itself: it keeps the stored number, such as a 1 for
    // pregnant, from being written beside the icon.
    if (role == Qt::DisplayRole) return QVariant(QString());
    if (role != Qt::DecorationRole) return std::nullopt;
    return icon ? QVariant(*icon) : QVariant();
}

const QIcon& okIcon()
{
    // Built at the first call and then shared by all cells. A static at file level would be made
    // before the application exists, which is too early for a QIcon.
    static const QIcon icon = ui::listMark(ui::ListMark::Tick);
    return icon;
}
const QIcon& crossIcon()
{
    // The style is asked once, on first use, when the application is running; a later change of
    // style leaves this icon as it is.
    static const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton);
    return icon;
}
const QIcon& recheckIcon()
{
    static const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_BrowserReload);
    return icon;
}

}  // namespace

namespace {

// The heat, mating and diagnosis columns; the browse adds the batch capture's
// three diagnoses and the counts, then what the icons and the forms read of a row.
void reproductionColumns(ui::BrowseMember& def, bool browse)
{
    // The joins in the list's order.
    enum { OesCode, Impregnation, Sire, Dam, PdOperator };
    // Square brackets gather columns under the heading that follows the closing one. The last
    // group, opened at PD Date, is left open on purpose: both branches below add their columns and
    // then close it, so neither may be skipped.
    std::string format =
        "[18C|FM~No~C(0)@n3@]|FM~Lact~"
        "[45R(2)|M~Date~C(0)@d06B@25R(2)|M~Time~C(0)@t01B@18R(2)|M~HI~C(0)@n6B@24L(2)|M~DL~@s6@20C|M~Oes~@s3@]"
        "|M~Oestrus/Heats~"
        "[45R(2)|M~Date~C(0)@d06B@25R(2)|M~Time~C(0)@t01B@20C|M~Imp~@s3@24R(2)|M~Straw~C(0)@n4.2B@"
        "60L(2)|M~Sire Iden No~@s14@60L(2)|M~Biological Dam~@s14@]|M~Matings~"
        "[45R(2)|M~PD Date~C(0)@d06B@14C|MI~PD~@n1@";
    // These 14 fields match the 14 columns of the format so far, in order. The enum's values are
    // positions in the joins set by reproductionList, so OesCode is join 0 and PdOperator join 4;
    // reordering either one alone would show the wrong table's text.
    std::vector<ListField> queue = {ADOES::LACTNUMB,
                                    ADOES::OESDATE,
                                    ADOES::OESTIME,
                                    ADOES::OESINTER,
                                    ADOES::OESDIM,
                                    ListField(OesCode, GDSCDA::SYSCODE),
                                    ADOES::MATDATE,
                                    ADOES::MATTIME,
                                    ListField(Impregnation, GDSCDB::SYSCODE),
                                    ADOES::NOSTRAWS,
                                    ListField(Sire, ADAMDA::IDENNUMB),
                                    ListField(Dam, ADAMDB::IDENNUMB),
                                    ADOES::PDDATE,
                                    ListField::drawnFor(ADOES::PDRESULT)};
    if (browse) {
        format += "14C|M~MP~@n1B@14C|MI~RC~@n1@20R(2)|M~DiL~C(0)@n3B@20R(2)|M~AI's~C(0)@n3B@28L(2)|M~Opr Iden~@s6@"
                  "45R(2)|M~1st PD Date~C(0)@d06B@12C|MI~R~@n1@45R(2)|M~2nd PD Date~C(0)@d06B@12C|MI~R~@n1@"
                  "45R(2)|M~3rd PD Date~C(0)@d06B@12C|MI~R~@n1@]|M~Pregnancy Determinations~";
        // Eleven fields for the eleven columns just added, making 25 in the browse. In the branch
        // below three are added to each, making 17.
        queue.insert(queue.end(), {ADOES::MULTPROG, ListField::drawnFor(ADOES::RECHECK), ADOES::DAYSCIC,
                                   ADOES::NOSERVICES, ListField(PdOperator, GUHOPC::HOPRIDEN), ADOES::PDDATE1,
                                   ListField::drawnFor(ADOES::PDRESULT1), ADOES::PDDATE2,
                                   ListField::drawnFor(ADOES::PDRESULT2), ADOES::PDDATE3,
                                   ListField::drawnFor(ADOES::PDRESULT3)});
    } else {
        format += "14C|MI~RC~@n1@20R(2)|M~AI's~C(0)@n6@28L(2)|M~Opr Iden~@s6@]|M~Pregnancy Determinations~";
        queue.insert(queue.end(), {ListField::drawnFor(ADOES::RECHECK), ADOES::NOSERVICES,
                                   ListField(PdOperator, GUHOPC::HOPRIDEN)});
    }
    // What the icons and the forms read of a row.
    queue.insert(queue.end(), {ADOES::OESNUMB, ADOES::ANIMNUMB, ADOES::PDRESULT, ADOES::RECHECK});
    // The results are queued a second time, now as plain values, because their first entries stand
    // for the drawn icon columns. The three dates need no second entry, being ordinary columns
    // already. The view has none of these columns and so leaves the values out.
    if (browse) queue.insert(queue.end(), {ADOES::PDRESULT1, ADOES::PDRESULT2, ADOES::PDRESULT3});
    def.format = std::move(format);
    def.queue = std::move(queue);
}

// Heat, mating and diagnosis are parts of one ADOES record, so each row has three remarks, one for
// each part, the same in both forms of the list.
std::vector<ui::MemoField> reproductionMemos()
{
    return {ui::MemoField{ADOES::OesRemarks, QStringLiteral("Oestrus .:"),
                          QStringLiteral("Any remarks with regard to the oestrus")},
            ui::MemoField{ADOES::MatRemarks, QStringLiteral("Mating .:"),
                          QStringLiteral("Any remarks with regard to the mating")},
            ui::MemoField{ADOES::PDRemarks, QStringLiteral("PD .:"),
                          QStringLiteral("Any remarks with regard to the pregnancy determination")}};
}

// The diagnosis: pregnant, or open with no re-check due; the re-check; each
// of the batch capture's results when it found the ewe pregnant.
void reproductionIcons(ui::BrowseMember& def, bool browse)
{
    // The queue must be filled before this, as the column numbers are looked up in it. They differ
    // between the two forms for later columns, so they are not written as constants.
    const int pd = def.columnOf(ADOES::PDRESULT);
    const int recheck = def.columnOf(ADOES::RECHECK);
    // Maps a result's column to the date and result it is drawn from. It stays empty for the view,
    // so the search in the painter then finds nothing.
    std::map<int, std::pair<FieldId, FieldId>> results;
    if (browse)
        for (const auto& [date, result] : {std::pair{ADOES::PDDATE1, ADOES::PDRESULT1},
                                           std::pair{ADOES::PDDATE2, ADOES::PDRESULT2},
                                           std::pair{ADOES::PDDATE3, ADOES::PDRESULT3}})
            results[def.columnOf(result)] = {date, result};
    // All that is captured is copied, so the painter stays valid when the definition is returned
    // and the locals here are gone.
    def.cells = [pd, recheck, results](const BrowseModel& m, int row, int column, int role) -> std::optional<QVariant> {
        if (column == pd) {
            const bool diagnosed = numberAt(m, row, ADOES::PDDATE) != 0;
            const std::int64_t result = numberAt(m, row, ADOES::PDRESULT);
            // With a PD date, result 1 gives the tick, and result 0 with re-check 0 the cross.
            // Result 0 with re-check 1 leaves this cell blank and the re-check column shows its
            // own icon. The date is tested first because a row never diagnosed also reads as
            // result 0 and re-check 0, and would otherwise get a cross.
            const QIcon* icon = !diagnosed                                            ? nullptr
                                : result == 1                                         ? &okIcon()
                                : result == 0 && numberAt(m, row, ADOES::RECHECK) == 0 ? &crossIcon()
                                                                                      : nullptr;
            return iconCell(role, icon);
        }
        if (column == recheck) return iconCell(role, numberAt(m, row, ADOES::RECHECK) == 1 ? &recheckIcon() : nullptr);
        if (const auto at = results.find(column); at != results.end()) {
            // Both the date and a result of 1 are needed for the tick. A dated result of 0 stays
            // blank, with no cross as in the main diagnosis column.
            const bool pregnant =
                numberAt(m, row, at->second.first) != 0 && numberAt(m, row, at->second.second) == 1;
            return iconCell(role, pregnant ? &okIcon() : nullptr);
        }
        return std::nullopt;
    };
}

}  // namespace

ui::BrowseMember reproductionList(bool browse)
{
    ui::BrowseMember def;
    def.table = &ADREP02A::decl();
    def.procedure = browse ? "BrwReproductionStats" : "ViewReproductionStatistics";
    def.listTip = browse ? QStringLiteral("Browsing Oestrus, Mating and PD Records")
                         : QStringLiteral("Browsing Heat, Mating and Pregnancy Determination Records");
    // The order is fixed by the enum in reproductionColumns. Two codes and two animals are looked
    // up for one row, so each lookup has a declaration of its own and does not share one.
    def.joins = {ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, ADOES::OESCODE},
                 ListJoin{&GDSCDE02_decl, GDSCDB::SCNUMBERK, ADOES::IMPREGNATION},
                 ListJoin{&ZADATA01AA_decl, ADAMDA::ANIMNUMBK, ADOES::SIRENUMB},
                 ListJoin{&ZADATA01AB_decl, ADAMDB::ANIMNUMBK, ADOES::GDAMNUMB},
                 ListJoin{&GUHOPR03_decl, GUHOPC::HOPRNUMBK, ADOES::PDHOPRNUMB}};
    // Must come before reproductionIcons, which looks its columns up in the queue set here.
    reproductionColumns(def, browse);
    // The view's list stands on a tab of its own.
    const QString tab = browse ? QString() : QStringLiteral("Tab 1");
    def.orders = {ui::BrowseOrder{tab, ADOES::ANIMLACTNUMBOESDATETIME3DK, ui::LocatorKind::Step}};
    def.memos = reproductionMemos();
    reproductionIcons(def, browse);
    return def;
}

ui::BrowseMember recommendationList(bool browse)
{
    ui::BrowseMember def;
    def.table = &ADREP03A::decl();
    def.procedure = browse ? "BrwSireRecommendations" : "ViewSireRecommendations";
    def.listTip = QStringLiteral("Browsing Mating Recommendation Information");
    // Joins 0 to 3 are the sires of the four choices and 4 to 7 their codes, an order the loop
    // below counts on.
    def.joins = {ListJoin{&ZADATA01AA_decl, ADAMDA::ANIMNUMBK, ADRES::SIRENUMB1},
                 ListJoin{&ZADATA01AB_decl, ADAMDB::ANIMNUMBK, ADRES::SIRENUMB2},
                 ListJoin{&ZADATA01AC_decl, ADAMDC::ANIMNUMBK, ADRES::SIRENUMB3},
                 ListJoin{&ZADATA01AD_decl, ADAMDD::ANIMNUMBK, ADRES::SIRENUMB4},
                 ListJoin{&GDSCDE01_decl, GDSCDA::SCNUMBERK, ADRES::RECOCODE1},
                 ListJoin{&GDSCDE02_decl, GDSCDB::SCNUMBERK, ADRES::RECOCODE2},
                 ListJoin{&GDSCDE03_decl, GDSCDC::SCNUMBERK, ADRES::RECOCODE3},
                 ListJoin{&GDSCDE04_decl, GDSCDD::SCNUMBERK, ADRES::RECOCODE4}};
    std::string format = "[50R(2)|FM~Date~C(0)@d06B@]|FM~Recommen~[12C|FM~T~@s1@]|FM~R~";
    def.queue = {ADRES::RECODATE, ADRES::RECOTYPE};
    // The ranking's column and its field are added together, before the choices, which moves every
    // later column one place on in the browse.
    if (browse) {
        format += "20R(2)|FM~Rnk~C(0)@n3@";
        def.queue.push_back(ADRES::HPRRANKING);
    }
    const char* choices[] = {"1st", "2nd", "3rd", "4th"};
    const FieldId identities[] = {ADAMDA::IDENNUMB, ADAMDB::IDENNUMB, ADAMDC::IDENNUMB, ADAMDD::IDENNUMB};
    const FieldId sires[] = {ADRES::SIRENUMB1, ADRES::SIRENUMB2, ADRES::SIRENUMB3, ADRES::SIRENUMB4};
    const FieldId codes[] = {GDSCDA::SYSCODE, GDSCDB::SYSCODE, GDSCDC::SYSCODE, GDSCDD::SYSCODE};
    // Each turn adds three columns and three fields for one choice. For the third, c is 2: its
    // identity comes from join 2, its mark is drawn for SIRENUMB3, and its code comes from join 6.
    for (int c = 0; c < 4; ++c) {
        format += "[60L(2)|M~Identity No~@s14@17C|MI~ABS~@n3@18C|M~Rec~@s3@]|M~" + std::string(choices[c]) +
                  " Choice Sire~";
        def.queue.insert(def.queue.end(), {ListField(c, identities[c]), ListField::drawnFor(sires[c]),
                                           ListField(4 + c, codes[c])});
    }
    def.format = std::move(format);
    // The sire numbers are queued again as values, since the painter reads them to look up each
    // sire.
    def.queue.insert(def.queue.end(),
                     {ADRES::ANIMNUMB, ADRES::SIRENUMB1, ADRES::SIRENUMB2, ADRES::SIRENUMB3, ADRES::SIRENUMB4});
    def.orders = {ui::BrowseOrder{browse ? QString() : QStringLiteral("Tab 1"), ADRES::ANIMNUMBRECODATEDK,
                                  ui::LocatorKind::Step}};
    def.memos = {ui::MemoField{ADRES::Remarks, QStringLiteral("Remarks .:"),
                               QStringLiteral("Any remarks with regard to the recommendation")}};

    // A choice's sire marked when he is an active breeding sire; read on the
    // side, so no buffer of the window changes as the list is drawn.
    std::array<int, 4> columns{};
    // Looked up once the queue is filled, because the place depends on the form: the second
    // choice's mark is the eighth column in the browse but the seventh in the view.
    for (int c = 0; c < 4; ++c) columns[static_cast<std::size_t>(c)] = def.columnOf(sires[c]);
    // The sires are copied into a std::array so that the painter owns them; the plain array is a
    // local and ends with this function.
    def.cells = [columns, sires = std::array<FieldId, 4>{sires[0], sires[1], sires[2], sires[3]}](
                    const BrowseModel& m, int row, int column, int role) -> std::optional<QVariant> {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (column != columns[c]) continue;
            // Roles other than the icon's are answered before any table is read, so asking for the
            // text costs no lookup and gives an empty string in place of the sire's number.
            if (role != Qt::DecorationRole) return iconCell(role, nullptr);
            const std::int64_t sire = numberAt(m, row, sires[c]);
            if (sire == 0) return QVariant();
            // Looked up again whenever the icon is asked for; no result is kept between calls.
            TableManager& animals = m.table().context().manager(ADATA01A::decl());
            const auto rows = animals.rowidsWhere(ADAMD::ANIMNUMBK.index, {SqlValue(sire)});
            ADAMD::Record record;
            // The order of the tests matters: the row list must exist and hold a row before its
            // front is taken, and the read must return 0 before the record is looked at. A sire
            // not found or not read is left unmarked, just as one whose status is not 1.
            const bool active = rows && !rows->empty() && animals.readStored(rows->front(), &record) == 0 &&
                                record.ACTSTATUS == 1;
            return iconCell(role, active ? &okIcon() : nullptr);
        }
        return std::nullopt;
    };
    return def;
}

}  // namespace vlk::reproduction
