// BrwMedicalStats and ViewVeterinaryStatistics: an animal's health records
// in five linked lists, its ailments (filtered on one health activity when
// the user asks) and, for the ailment highlighted, its treatments with their
// total cost, its udder, ovary and post-partum examinations. The browse is a
// member of the animal frame whose buttons run the health forms; the view is
// a browse of its own that only shows them, for the animal it was opened for.
#include "health/medicalbrowse.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>

#include "common/animalparent.h"
#include "common/ui/animalframe.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/globals.h"
#include "health/ui/healthfields.h"
#include "health/ui/healthwindows.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/procedureregistry.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

// Keeps the order of the area's joins, because the queues address them by number: ListField(4,
// ...) is the fifth join of the list.
std::vector<ui::ListJoin> joinsOf(const HealthList& list)
{
    std::vector<ui::ListJoin> joins;
    for (const HealthJoin& j : list.joins) joins.push_back(ui::ListJoin{j.table, j.key, j.link});
    return joins;
}

// Draws a filled circle of 10 by 10 within 12 by 12 pixels; the free pixel on each side leaves
// room for the smoothed outline.
QIcon dot(const QColor& colour)
{
    QPixmap pixmap(12, 12);
    // A new QPixmap holds undefined content, so without this the corners around the circle would
    // not be reliably clear.
    pixmap.fill(Qt::transparent);
    QPainter paint(&pixmap);
    paint.setRenderHint(QPainter::Antialiasing);
    paint.setPen(colour.darker());
    paint.setBrush(colour);
    paint.drawEllipse(1, 1, 10, 10);
    return QIcon(pixmap);
}

// An udder half as its icon: dead, healthy or mastitis.
std::vector<std::pair<QString, QIcon>> halfIcons()
{
    return {{QStringLiteral("D"), dot(Qt::darkGray)},
            {QStringLiteral("H"), dot(QColor(0, 170, 0))},
            {QStringLiteral("M"), dot(Qt::red)}};
}

// For a flag column: the value 1 has the tick as its icon, and no other value has an entry.
ui::ListIcon tick(FieldId field)
{
    return ui::ListIcon{field, {{1, ui::listMark(ui::ListMark::Tick)}}};
}

// The master list of both windows. The flag chooses the procedure name, the joins, the width of
// the lactation column and whether records may be changed; the rest is shared.
ui::BrowseMember ailmentList(bool view)
{
    ui::BrowseMember m;
    m.table = &ADMED01A::decl();
    m.procedure = std::string(view ? VeterinaryViewProcedure : MedicalBrowseProcedure);
    m.listTip = QStringLiteral("Browsing Animal Health Statistics");
    // Join 0 is the health activity and join 1 its category, as the queue below reads them. At
    // least two joins must come back, since the second is adjusted next.
    m.joins = joinsOf(medicalList(MedicalList::Ailments, view));
    // The category is the activity's.
    m.joins[1].through = 0;
    // The view shows the lactation number with six digits in a wider column, the browse with two
    // digits in a narrow one. Both forms have the same six columns, so one queue serves both.
    m.format = std::string("[45L(2)|M~Date~@d06B@]|M~Ailment~") +
               (view ? "[24R(2)|M~No~@n6@]|M~Lact~" : "[16R(2)|M~No~@n2@]|M~Lct~") +
               "[24L(2)|M~Cat~@s3@40L(2)|M~Code~@s6@]|M~Health Activity~"
               "[12C|M~T~@s1@45L(2)|M~Date~@d06B@]|M~Routine Follow-Up~";
    // Six entries for the six columns, the category from join 1 before the code from join 0. The
    // three numbers after them have no column: AILNUMB links the other lists, and AHNUMBER decides
    // which examination tab the view shows.
    m.queue = {ADMED::AILDATE,  ADMED::LACTNUMB, ui::ListField(1, GDSCDA::SYSCODE), ui::ListField(0, GUAHA::ACTCODE),
               ADMED::FUPTYPE,  ADMED::FUPDATE,  ADMED::AILNUMB,
               ADMED::ANIMNUMB, ADMED::AHNUMBER};
    m.orders = {ui::BrowseOrder{QString(), ADMED::ANIMLACTNUMBAILDATEDK, ui::LocatorKind::Step,
                                ADMED::LACTNUMB.index}};
    m.memos = {ui::remarksMemo(ADMED::Remarks, QStringLiteral("Any remarks with regard to health incident"))};
    m.form.member.table = &ADMED01A::decl();
    m.form.member.parent = common::animalParent(*m.form.member.table);
    m.insertTip = QStringLiteral("Add a new Animal Health Statistics record");
    m.editTip = QStringLiteral("Edit the Highlighted Animal Health Statistics record");
    m.deleteTip = QStringLiteral("Delete the Highlighted Animal Health Statistics record");
    m.levelTest = true;
    m.updates = !view;
    return m;
}

// One builder for both windows, but not with the same columns: the conductivity appears in the
// browse alone, so format and queue both depend on the flag.
ui::BrowseMember udderList(bool view)
{
    ui::BrowseMember m;
    m.table = &ADMED01C::decl();
    m.procedure = std::string(view ? VeterinaryViewProcedure : MedicalBrowseProcedure);
    m.listControl = 3;
    m.listTip = QStringLiteral("Browsing Mastitis Statistics");
    m.format = view ? "[45L(2)|M~Date~@d06B@]|M~Mastitis~[32R(2)|M~SCC {K}~@n6@]|M~Udder~"
                      "[14C|M~R~@s1@14C|M~L~@s1@]|M~US~"
                    : "[45L(2)|M~Date~@d06B@]|M~Mastitis~[30R(2)|M~SCC~@n6@30R(2)|M~Cond~@n6@]|M~Overall Udder~"
                      "[14C|M~R~@s1@14C|M~L~@s1@]|M~Udd~";
    // The queue is put together in three steps to follow the format: the conductivity has to land
    // between the cell count and the quarter statuses, where the browse has its column. Added at
    // the end it would shift the statuses.
    m.queue = {ADMAS::MASTDATE, ADMAS::UDDSCC};
    if (!view) m.queue.push_back(ADMAS::UDDCOND);
    m.queue.insert(m.queue.end(), {ADMAS::RFQSTATUS, ADMAS::LFQSTATUS, ADMAS::AILNUMB});
    m.orders = {ui::BrowseOrder{QString(), ADMAS::AILNUMBMASTDATEDK, ui::LocatorKind::Step, ADMAS::MASTDATE.index}};
    // The first, value-keyed table stays empty, because the statuses are letters and are matched
    // by the text-keyed icons.
    m.icons = {ui::ListIcon{ADMAS::RFQSTATUS, {}, 0, halfIcons()}, ui::ListIcon{ADMAS::LFQSTATUS, {}, 0, halfIcons()}};
    m.memos = {ui::remarksMemo(ADMAS::Remarks, QStringLiteral("Any remarks with regard to the Mastitis Statistic"))};
    m.form.member.table = &ADMED01C::decl();
    m.insertTip = QStringLiteral("Add a new Mastitis record");
    m.editTip = QStringLiteral("Edit the Highlighted Mastitis record");
    m.deleteTip = QStringLiteral("Delete the Highlighted Mastitis record");
    m.levelTest = true;
    m.updates = !view;
    return m;
}

// The examination's columns: its date, type and re-check, the statuses in
// the order each examination records them, the examiner in the browse, then
// the keys the forms read; its order by date.
void examColumns(ui::BrowseMember& m, bool ovary, bool view)
{
    // The view uses one neutral heading for either kind of examination, the browse tells them
    // apart.
    const std::string heading = view ? "Examination" : ovary ? "PD Examination" : "PP Examination";
    const std::string uterus = view ? "Status/Condition/Size" : "Condition/Status/Size";
    const std::string right = "[20L(2)|M~CL~@s3@22L(2)|M~FOL~@s3@22L(2)|M~OVA~@s3@]|M~Right Ovary~";
    const std::string left = "[20L(2)|M~CL~@s3@22L(2)|M~FOL~@s3@22L(2)|M~OVA~@s3@]|M~Left Ovary~";
    const std::string uterusColumn = "[120L(2)|M~" + uterus + "~@s68@]|M~Uterus~";
    m.format = "[45L(2)|M~Date~@d06B@16C|M~Typ~@s1@]|M~" + heading + "~[14C|M~C~@n3@]|M~R~";
    // Both tables record the same three facts under their own columns, so they are chosen once
    // here and the code below need not ask again.
    const FieldId date = ovary ? ADOVA::EXAMDATE : ADPPE::EXAMDATE;
    const FieldId type = ovary ? ADOVA::EXAMTYPE : ADPPE::EXAMTYPE;
    const FieldId recheck = ovary ? ADOVA::RECHECK : ADPPE::RECHECK;
    m.queue = {date, type, recheck};
    // All seven status joins read the same table, so the join number alone tells them apart. The
    // right side is 0 (corpus luteum), 2 (follicle) and 5 (ovary), the left side 1, 3 and 6; a
    // changed join order in the area would silently swap columns.
    const std::vector<ui::ListField> rightCodes{ui::ListField(0, GUUCD::USERCODE), ui::ListField(2, GUUCD::USERCODE),
                                                ui::ListField(5, GUUCD::USERCODE)};
    const std::vector<ui::ListField> leftCodes{ui::ListField(1, GUUCD::USERCODE), ui::ListField(3, GUUCD::USERCODE),
                                               ui::ListField(6, GUUCD::USERCODE)};
    const auto add = [&](const std::vector<ui::ListField>& fields) {
        m.queue.insert(m.queue.end(), fields.begin(), fields.end());
    };
    // The two kinds order their columns differently: the ovary examination has heat, right, left,
    // uterus, the post-partum one uterus, right, left. In each branch the format and the queue
    // must be changed together.
    if (ovary) {
        m.format += "[14C|M~A~@n3@]|M~H~" + right + left + uterusColumn;
        m.queue.push_back(ADOVA::HEATSPOT);
        add(rightCodes);
        add(leftCodes);
        // The uterus, join 4, shows the description in a wide column, where the ovaries' statuses
        // show their short codes.
        m.queue.push_back(ui::ListField(4, GUUCD::UCDESCRIP));
        m.icons = {tick(ADOVA::RECHECK), tick(ADOVA::HEATSPOT)};
    } else {
        m.format += uterusColumn + right + left;
        m.queue.push_back(ui::ListField(4, GUUCD::UCDESCRIP));
        add(rightCodes);
        add(leftCodes);
        m.icons = {tick(ADPPE::RECHECK)};
    }
    // The examiner is the eighth join, number 7, and is read in the browse alone, so the area's
    // list for the browse has to carry one join more than the seven statuses.
    if (!view) {
        m.format += "[32L(2)|M~Opr Id~@s6@]|M~Flock~";
        m.queue.push_back(ui::ListField(7, GUHOP::HOPRIDEN));
    }
    // The examination's and the ailment's numbers close the queue without a column. The examiner
    // has to be in before them, or its column would show a number.
    m.queue.push_back(ovary ? ADOVA::OVANUMB : ADPPE::PPENUMB);
    m.queue.push_back(ovary ? ADOVA::AILNUMB : ADPPE::AILNUMB);
    // Asked for again here for its order; examList takes the joins from the same call with the
    // same arguments, which keeps order and joins of one kind together.
    const HealthList list = medicalList(ovary ? MedicalList::Ovary : MedicalList::PostPartum, view);
    m.orders = {ui::BrowseOrder{QString(), list.order, ui::LocatorKind::Step, date.index}};
}

// The ovary (or post-partum) examinations: their user-coded statuses joined
// as the area reads them (right corpus luteum, left, right follicle, left,
// uterus, right ovary, left), the examiner after them in the browse.
ui::BrowseMember examList(ExamKind kind, bool view)
{
    // From here on every choice is between two kinds, so a kind other than Ovary is treated as
    // post-partum.
    const bool ovary = kind == ExamKind::Ovary;
    ui::BrowseMember m;
    m.table = ovary ? &ADMED01D::decl() : &ADMED01F::decl();
    m.procedure = std::string(view ? VeterinaryViewProcedure : MedicalBrowseProcedure);
    // The treatments and the udder list come before, so these are lists 4 and 5 of the window.
    m.listControl = ovary ? 4 : 5;
    m.listTip = ovary ? QStringLiteral("Browsing Ovary Statistics") : QStringLiteral("Browsing Records");
    // The join numbers used by examColumns are positions in this very list, so both calls must be
    // given the same kind and flag.
    m.joins = joinsOf(medicalList(ovary ? MedicalList::Ovary : MedicalList::PostPartum, view));
    examColumns(m, ovary, view);
    m.memos = {ui::remarksMemo(ovary ? ADOVA::Remarks : ADPPE::Remarks,
                               QStringLiteral("Any remarks with regard to the Ovary Statistic"))};
    m.form.member.table = m.table;
    if (ovary) {
        m.insertTip = QStringLiteral("Add a new Ovary Statistics record");
        m.editTip = QStringLiteral("Edit the Highlighted Ovary Statistics record");
        m.deleteTip = QStringLiteral("Delete the Highlighted Ovary Statistics record");
    } else {
        m.insertTip = QStringLiteral("Add a new Post Partum Examination Statistics Record");
        m.editTip = QStringLiteral("Edit the Highlighted Post Partum Examination Statistics Record");
        m.deleteTip = QStringLiteral("Delete the Highlighted Post Partum Examination Statistics Record");
    }
    m.levelTest = true;
    m.updates = !view;
    return m;
}

// The browse's rights of one list's buttons.
RightsList medicalRights(const char* insert, const char* edit, const char* remove)
{
    // The window's rights stay the same for all its lists; the three names tell which buttons they
    // apply to.
    return listRights(medicalBrowseRights(), insert, edit, remove);
}

// The label is worked out anew from whatever ailment is handed to it. Without a highlighted
// ailment the text is empty, and no total is read.
ui::SummaryLabel costTotal(const char* label)
{
    return ui::SummaryLabel{q(label), [](DataContext& ctx, const void* ailment) {
                                if (!ailment) return QString();
                                // The pointer is untyped and the cast unchecked, so this summary
                                // may be used only on a list that follows an ailment record.
                                const Decimal total =
                                    treatmentCostTotal(ctx, static_cast<const ADMED::Record*>(ailment)->AILNUMB);
                                return q(trimmed(formatPicture(total, "@n10.2B")));
                            }};
}

// The ailment the forms of lists 2 to 5 work for: the one highlighted,
// which the frame holds in its buffer as a form runs.
std::uint32_t shownAilment(DataContext& ctx)
{
    return ctx.access<ADMED01A>().rec().AILNUMB;
}

// The health-activity filter: the activity the user ticks (one at most), 0
// for none or a cancelled choice.
std::uint32_t chooseFilter(DataContext& ctx, QWidget* parent)
{
    // Starts as true so that the choice is offered at least once; chooseActivityFilter then
    // decides whether it has to be offered again.
    ActivityFilterChoice choice{true, 0};
    while (choice.again) {
        // The tick list is a global queue, so rows left from an earlier choice would otherwise
        // count as ticked now.
        GQU.AHACT.clear();
        const Response response = common::SelMultipleHealthActivity(ctx, "FUP", "|N|S|D|W|M|Y|", parent);
        std::vector<std::uint32_t> ticked;
        // Ticks are copied when the window was completed and ignored otherwise. A cancelled choice
        // thus reaches chooseActivityFilter as an empty list, the same as no tick at all.
        if (response == Response::Completed)
            for (const AhActRow& row : GQU.AHACT) ticked.push_back(row.AHNUMBER);
        // Empties the global queue before the choice is judged, which works on the copy; nothing
        // is left behind for the next user of the queue.
        GQU.AHACT.clear();
        choice = chooseActivityFilter(ticked, ctx.errors().port());
    }
    return choice.activity;
}

// Shows on the button itself that a filter is on: its text, an underline and red lettering. Called
// again with 0 it takes all three back.
void showFilter(QPushButton& button, std::uint32_t activity)
{
    button.setText(q(filterButtonText(activity)));
    QFont font = button.font();
    font.setUnderline(activity != 0);
    button.setFont(font);
    // Starts from the style's standard palette and not from the button's own, which would still
    // hold the red of an earlier filter after it is cleared.
    QPalette palette = button.style()->standardPalette();
    if (activity != 0) palette.setColor(QPalette::ButtonText, Qt::red);
    button.setPalette(palette);
}

// The filter number is shared with the button that sets it. The conditions read it afresh whenever
// they are asked for, so a new number takes effect on the next reload without rebuilding the list.
common::AnimalFrameList medicalAilments(AccessControl* access, const std::shared_ptr<std::uint32_t>& activity)
{
    common::AnimalFrameList ailments;
    ailments.member = ailmentList(false);
    // Must come before runForm below, whose capture takes a copy of these rights.
    ailments.member.form.member.rights = medicalRights("InsertAHSBtn", "EditAHSBtn", "DeleteAHSBtn");
    // With 0 there is no condition on the activity, so ailments of every activity are listed; with
    // 7 it is those whose AHNUMBER is 7. The animal is not a condition here but is linked through
    // its column below.
    ailments.member.conditions = [activity](const ui::LookupContext&, TableManager&) {
        std::vector<ui::BrowseCondition> conditions;
        if (*activity != 0)
            conditions.emplace_back(ADMED::AHNUMBER, Compare::Equal, SqlValue(std::int64_t{*activity}));
        return conditions;
    };
    ailments.member.runForm = [access, rights = ailments.member.form.member.rights](
                                  DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                                  QWidget* parent) {
        // A new ailment goes through the advanced form, which gets no rights list, row or start
        // date from here; an existing one is changed or deleted through the standard form with its
        // row and this list's rights.
        if (request == Request::Insert)
            return UpdAnimalHealthStatisticsAdvanced(ctx, access, shownAnimal(parent), Date(), std::nullopt, parent,
                                                     written);
        return UpdAnimalHealthStatisticsStandard(ctx, access, rights, shownAnimal(parent), rowid, parent, written);
    };
    ailments.animal = ADMED::ANIMNUMB;
    return ailments;
}

// The records of the highlighted ailment stand together on one sheet, two
// lists to a row.
std::vector<common::AnimalFrameList> ailmentRecords(AccessControl* access)
{
    // The order of pushing is the order on the sheet: treatments and udder in the first row, ovary
    // and post-partum in the second.
    std::vector<common::AnimalFrameList> lists;
    // Ties a list to the ailments: it follows list 0 of the frame and shows the records whose link
    // column equals the AILNUMB of the highlighted ailment. The beside flag puts it next to the
    // list before it instead of on a new row.
    const auto following = [&](ui::BrowseMember member, FieldId link, bool beside) {
        common::AnimalFrameList l;
        l.member = std::move(member);
        l.follows = 0;
        l.link = link;
        l.key = ADMED::AILNUMB;
        // All four lists carry this same text, which is what puts them on one sheet. The doubled
        // ampersand shows as one, since Qt takes a single one as the mark of a shortcut key.
        l.tab = QStringLiteral("Treatments && Mastitis Statistics");
        l.beside = beside;
        lists.push_back(std::move(l));
    };
    // The target is asked for as the form runs and names the animal and ailment shown then. It has
    // no date, unlike the list on the mastitis form, which is bound to the examination's date.
    ui::BrowseMember treatments = treatmentList(
        TreatmentListKind::Browse, std::string(MedicalBrowseProcedure),
        medicalRights("InsertTRSBtn", "EditTRSBtn", "DeleteTRSBtn"), access,
        [](DataContext& ctx, QWidget* parent) {
            return TreatmentTarget{shownAnimal(parent), shownAilment(ctx), std::nullopt};
        });
    // The total stands with the treatments, and is worked out from the ailment they follow.
    treatments.summaries = {costTotal("Total Treatment Costs .:")};
    following(std::move(treatments), ADMTS::AILNUMB, false);

    ui::BrowseMember udder = udderList(false);
    // Set before the handler that copies it, as with the ailments. The ailment number is likewise
    // read when the form runs, so it belongs to the row highlighted at that time.
    udder.form.member.rights = medicalRights("InsertMASBtn", "EditMASBtn", "DeleteMASBtn");
    udder.runForm = [access, rights = udder.form.member.rights](DataContext& ctx, Request, std::int64_t rowid,
                                                                std::int64_t* written, QWidget* parent) {
        return UpdMastitisStatistics(ctx, access, rights, shownAnimal(parent), shownAilment(ctx), rowid, parent,
                                     written);
    };
    following(std::move(udder), ADMAS::AILNUMB, true);
    // Both kinds share one form and one builder. The kind is captured by value, because the
    // handler runs long after the loop variable is gone.
    for (const ExamKind kind : {ExamKind::Ovary, ExamKind::PostPartum}) {
        const bool ovary = kind == ExamKind::Ovary;
        ui::BrowseMember exams = examList(kind, false);
        exams.form.member.rights = ovary ? medicalRights("InsertOVABtn", "EditOVABtn", "DeleteOVABtn")
                                         : medicalRights("InsertPPEBtn", "EditPPEBtn", "DeletePPEBtn");
        exams.runForm = [access, kind, rights = exams.form.member.rights](DataContext& ctx, Request, std::int64_t rowid,
                                                                          std::int64_t* written, QWidget* parent) {
            return UpdUterusExam(ctx, access, rights, kind, shownAnimal(parent), shownAilment(ctx), rowid, parent,
                                 written);
        };
        // The ovary list passes false and opens the second row, the post-partum list passes true
        // and stands beside it.
        following(std::move(exams), ovary ? ADOVA::AILNUMB : ADPPE::AILNUMB, !ovary);
    }
    return lists;
}

// Only an animal in the flock falls ill.
bool mayAddAilment(common::AnimalFrame& frame, std::size_t list)
{
    // The check concerns new ailments, list 0. The other lists add to an ailment that already
    // exists and are let through.
    if (list != 0) return true;
    // Anything but Allowed stops the insert. One of the refusals also moves the focus to the
    // identity entry, so that another animal can be entered.
    const NewAilment check = newAilmentCheck(frame.context(), frame.shown().number, frame.context().errors().port());
    if (check == NewAilment::FocusIdentity) frame.identityEntry()->setFocus();
    return check == NewAilment::Allowed;
}

// Puts the frame together: the ailments with the filter, the four lists that follow them, the
// check before an insert and the button that sets the filter.
common::AnimalFrameDefinition medicalBrowse(ui::ProcedureHost& host)
{
    AccessControl* access = host.accessControl();
    common::AnimalFrameDefinition def =
        healthFrame(MedicalBrowseProcedure, QStringLiteral("Update Veterinary Statistics for: xxxx-ccyy-nnnn"),
                    medicalBrowseRights(), VeterinaryViewProcedure, 440);
    // Room for the ailment's four lists, two to a row.
    def.widthDlu = 680;

    // One number for each window built, shared by the ailment list's conditions and the filter
    // button. It starts at 0, so the browse opens unfiltered.
    auto activity = std::make_shared<std::uint32_t>(0);
    // The ailments have to be list 0: the four other lists follow that index, mayAddAilment tests
    // for it, and the filter button puts the focus there.
    def.lists.push_back(medicalAilments(access, activity));
    for (common::AnimalFrameList& l : ailmentRecords(access)) def.lists.push_back(std::move(l));
    def.mayInsert = mayAddAilment;
    def.dress = [activity](common::AnimalFrame& frame) {
        // The click handler has to be written before addButton returns the button it works on. It
        // therefore holds this box, which is filled right after the call and read only on a click.
        auto button = std::make_shared<QPushButton*>(nullptr);
        *button = frame.addButton(QStringLiteral("Set Filter"), QStringLiteral("Filter the Animal Health Activity records"),
                                  [&frame, activity, button] {
                                      *activity = chooseFilter(frame.context(), &frame);
                                      // By now the shared number has its new value, which is 0
                                      // after a cancelled choice, so cancelling also removes an
                                      // earlier filter. The reload comes after it, as the
                                      // conditions read that number.
                                      showFilter(**button, *activity);
                                      frame.reloadLists();
                                      frame.list(0).browse().table()->setFocus();
                                  });
    };
    return def;
}

// The records of the highlighted ailment, each on a tab of its own.
std::vector<ui::FollowingList> veterinaryRecords()
{
    // The order here gives the tabs their indexes, treatment 0, mastitis 1, ovary 2 and
    // post-partum 3, by which dressVeterinaryView shows and hides them. A list inserted between
    // them would shift those numbers.
    std::vector<ui::FollowingList> lists;
    const auto follow = [&](ui::BrowseMember member, FieldId link, const char* tab, const char* heading = "") {
        ui::FollowingList f;
        f.member = std::move(member);
        // Set for every list that passes through here, so none can change records whatever its
        // builder decided.
        f.member.updates = false;
        f.link = link;
        f.key = ADMED::AILNUMB;
        f.tab = q(tab);
        f.heading = q(heading);
        lists.push_back(std::move(f));
    };
    // The view runs no treatment form, so the rights are empty, access is null and the target is a
    // blank one.
    ui::BrowseMember treatments = treatmentList(TreatmentListKind::View, std::string(VeterinaryViewProcedure), RightsList{}, nullptr,
                                                [](DataContext&, QWidget*) { return TreatmentTarget{}; });
    treatments.listControl = 2;
    treatments.summaries = {costTotal("Total Treatment Cost .:")};
    follow(std::move(treatments), ADMTS::AILNUMB, "Treatment", "Treatment Statistics");
    follow(udderList(true), ADMAS::AILNUMB, "Mastitis");
    follow(examList(ExamKind::Ovary, true), ADOVA::AILNUMB, "Ovary");
    follow(examList(ExamKind::PostPartum, true), ADPPE::AILNUMB, "Post Partum");
    return lists;
}

// The examination tabs the highlighted ailment's category calls for, the
// filter and Refresh.
void dressVeterinaryView(ui::MaintenanceBrowse& browse, const std::shared_ptr<std::uint32_t>& activity)
{
    // Chooses the tabs from the highlighted ailment. At most one of the three examination tabs is
    // visible at a time, and the treatment tab, index 0, is left alone.
    const auto showTabs = [&browse] {
        QTabWidget* tabs = browse.listTabs();
        const ui::Highlighted at = browse.highlighted();
        // None is the starting point, so an empty list or an ailment without an activity hides all
        // three examination tabs, and detailTabOf is not asked.
        DetailTab shown = DetailTab::None;
        if (at.record)
            if (const std::uint32_t number = static_cast<const ADMED::Record*>(at.record)->AHNUMBER; number != 0)
                shown = detailTabOf(browse.context(), number, VeterinaryViewProcedure, 5, 6);
        tabs->setTabVisible(1, shown == DetailTab::Mastitis);
        tabs->setTabVisible(2, shown == DetailTab::Ovary);
        tabs->setTabVisible(3, shown == DetailTab::PostPartum);
    };
    // Moving to another row may bring an ailment of another category, so the tabs are chosen again
    // on each change.
    browse.procedure().on(&browse.browse(), &ui::BrowseView::currentRowChanged, [showTabs](int) { showTabs(); });
    // Called once directly, since the row highlighted at the start may have been set before the
    // handler was connected.
    showTabs();
    // Shared by both buttons, so that setting a filter and refreshing bring the list back in the
    // same way, with the focus in the table.
    const auto reload = [&browse, activity] {
        // The conditions are built again on each reload, because the model would otherwise keep
        // those made with the earlier filter number.
        std::vector<ui::BrowseCondition> conditions =
            browse.member().conditions(ui::LookupContext{}, browse.context().manager(ADMED01A::decl()));
        browse.model().setConditions(std::move(conditions));
        browse.showRecord(0);
        browse.browse().table()->setFocus();
    };
    // As in the browse, a box for the button, since its own click handler needs it before it
    // exists.
    auto filter = std::make_shared<QPushButton*>(nullptr);
    *filter = browse.addButton(0, QStringLiteral("Set Filter"), QStringLiteral("Apply a Animal Health Activity Filter"),
                               [&browse, activity, filter, reload](const ui::Highlighted&) {
                                   *activity = chooseFilter(browse.context(), &browse);
                                   // Comes after the choice has been stored, and before the reload
                                   // that applies it.
                                   showFilter(**filter, *activity);
                                   reload();
                               });
    // Leaves the filter number untouched, so a refresh keeps the filter in force.
    browse.addButton(1, QStringLiteral("Refresh"), QString(), [reload](const ui::Highlighted&) { reload(); });
}

// The view of one animal's health records, for the animal it was opened for.
ui::BrowseMember veterinaryView(const VeterinaryView& shown)
{
    // Kept alive by the two handlers that capture it, the conditions and the dressing; a filter
    // set through the button is thus seen by the conditions.
    auto activity = std::make_shared<std::uint32_t>(0);
    ui::BrowseMember def = ailmentList(true);
    def.caption = q(shown.caption);
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.widthDlu = 520;
    def.heightDlu = 380;
    // The animal's condition is always there and the activity's is added when set: animal 12 with
    // filter 7 gives two conditions, with filter 0 one. The animal is copied, because shown does
    // not last as long as the window.
    def.conditions = [animal = shown.animal, activity](const ui::LookupContext&, TableManager&) {
        std::vector<ui::BrowseCondition> conditions{
            ui::BrowseCondition(ADMED::ANIMNUMB, Compare::Equal, SqlValue(std::int64_t{animal}))};
        if (*activity != 0)
            conditions.emplace_back(ADMED::AHNUMBER, Compare::Equal, SqlValue(std::int64_t{*activity}));
        return conditions;
    };
    // Replaces nothing from ailmentList, which sets no following lists; the four records' lists
    // hang on the ailments by their AILNUMB.
    def.following = veterinaryRecords();
    def.dress = [activity](ui::MaintenanceBrowse& browse) { dressVeterinaryView(browse, activity); };
    return def;
}

}  // namespace

// The names registered here are the ones the lists carry as their procedure, so the browse and its
// view are known by the same constants throughout.
void registerMedicalProcedures(ui::ProcedureRegistry& registry)
{
    common::registerAnimalFrame(registry, q(MedicalBrowseProcedure), medicalBrowse);
    registry.addWindow(q(VeterinaryViewProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        DataContext& ctx = host.context();
        // The animal comes from the global number at the moment of opening, which the caller must
        // have set. Without a result no window is opened and the null pointer says so.
        const auto shown = openVeterinaryView(ctx, GBL.ANIMNUMB, ctx.errors().port());
        if (!shown) return nullptr;
        // The definition is made anew for each window, so two open views do not share a filter.
        return ui::openMaintenanceBrowse(ctx, veterinaryView(*shown), host.accessControl(),
                                         host.windowSettingsFile(), Request::View);
    });
}

}  // namespace vlk::health
