/*
 * Puts two linked lists on a tab of a reproduction form: the ailments of one ewe on one day, and
 * the treatments or ovary examinations of the ailment highlighted. addHealthTab adds both lists to
 * the form's definition and wraps its dress and closed hooks, so that hooks set earlier still run,
 * and run first. While the form is open, a change of the current ailment gives the second list a
 * new range, and a return to the window reads the rights again. Inserted ailments are noted in a
 * HealthLists shared with the closed hook, which can take them back when the form ends
 * uncompleted.
 */
#include "reproduction/ui/healthtabs.h"

#include <QEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "common/ui/healthforms.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "reproduction/addedhealthrecords.h"
#include "runtime/tablemanager.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"

namespace vlk::reproduction {

using namespace vlk::dict;

namespace {

// Maps the field value 1 to a tick mark; no other value is given an icon.
ui::ListIcon tick(FieldId field)
{
    return ui::ListIcon{field, {{1, ui::listMark(ui::ListMark::Tick)}}};
}

// Takes the rights by value, so the tab's own control list stays whole while each list gets a copy
// naming just its own three buttons.
RightsList listRights(RightsList rights, const char* insert, const char* edit, const char* remove)
{
    rights.entries = KitEntries{insert, edit, remove, ""};
    return rights;
}

// A value that does not hold an integer counts as 0, which the rest of the tab reads as "no
// ailment".
std::uint32_t numberOf(const SqlValue& value)
{
    const auto* n = std::get_if<std::int64_t>(&value);
    return n ? static_cast<std::uint32_t>(*n) : 0;
}

// The ailment highlighted in the form's list `index`; 0 for none.
std::uint32_t highlightedAilment(ui::UpdateForm& f, std::size_t index)
{
    ui::ListPane& list = f.list(index);
    const int row = list.browse().currentRow();
    // A negative row means that nothing is current. The number is read from the list's model, so
    // AILNUMB has to stay among the fields ailmentList queues although it has no column.
    return row < 0 ? 0 : numberOf(list.model().value(row, ADMED::AILNUMB));
}

// Runs a health form by its procedure name; Cancelled when nobody
// registered it.
Response runHealthForm(std::string_view procedure, DataContext& ctx, const common::HealthFormCall& call,
                       std::int64_t* written)
{
    // For an unregistered procedure `written` is left as it was, so an insertion that never ran
    // leaves the caller's row id at 0.
    const common::HealthForm* form = common::healthForm(procedure);
    return form ? (*form)(ctx, call, written) : Response::Cancelled;
}

// A list of the tab over `table`: its tip, and its buttons with their tips
// and the entries of the form's control list from `entry` on.
ui::BrowseMember tabList(const HealthTab& tab, const TableDecl& table, const char* tip, std::size_t entry,
                         const char* record)
{
    // `entry` is where the list's three names start in the tab's six: 0 for the ailments, 3 for
    // the second list, which takes entries[3] to entries[5] and list control 2. Anything above 3
    // would read past the array.
    ui::BrowseMember m;
    m.table = &table;
    m.procedure = tab.rights.window;
    m.listControl = entry == 0 ? 1 : 2;
    m.listTip = QString::fromUtf8(tip);
    m.form.member.table = &table;
    m.form.member.rights = listRights(tab.rights, tab.entries[entry], tab.entries[entry + 1], tab.entries[entry + 2]);
    const QString what = QString::fromUtf8(record);
    m.insertTip = QStringLiteral("Add a new %1 record").arg(what);
    m.editTip = QStringLiteral("Edit the Highlighted %1 record").arg(what);
    m.deleteTip = QStringLiteral("Delete the Highlighted %1 record").arg(what);
    m.levelTest = true;
    return m;
}

// The ewe's ailments with their activity and its category. The second join starts from AHACODE of
// the first join's record, so the two must keep this order; the 0 and 1 in the queue's ListFields
// are positions in `joins`.
ui::BrowseMember ailmentList(const HealthTab& tab)
{
    ui::BrowseMember m =
        tabList(tab, ADMED01A::decl(), "Browsing Animal Health Activity Records", 0, "Animal Health Activity");
    m.joins = {ui::ListJoin{&GUSER02A::decl(), GUAHA::AHNUMBERK, ADMED::AHNUMBER},
               ui::ListJoin{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, GUAHA::AHACODE, 0}};
    m.format = std::string("[45L(2)|M~Date~@d06B@]|M~Ailment~[16R(2)|M~No~@n3@]|M~") + tab.lactationHeading +
               "~[24L(2)|M~Cat~@s3@40L(2)|M~Code~@s6@]|M~Health Activity~"
               "[12C|M~T~@s1@45L(2)|M~Date~@d06B@]|M~Routine Follow-Up~";
    // The first six fields fill the format's six columns in order. The last three have no column
    // and carry the numbers behind the row, among them the AILNUMB that highlightedAilment reads.
    m.queue = {ADMED::AILDATE,  ADMED::LACTNUMB, ui::ListField(1, GDSCDA::SYSCODE), ui::ListField(0, GUAHA::ACTCODE),
               ADMED::FUPTYPE,  ADMED::FUPDATE,  ADMED::AILNUMB,
               ADMED::ANIMNUMB, ADMED::AHNUMBER};
    m.orders = {ui::BrowseOrder{QString(), ADMED::ANIMLACTNUMBAILDATEDK, ui::LocatorKind::Step, ADMED::LACTNUMB.index}};
    return m;
}

// An ailment's treatments with their location, operator and item. The queue's ListFields name the
// joins by position, here 2, 0 and 1, so moving a join means renumbering them.
ui::BrowseMember treatmentList(const HealthTab& tab)
{
    ui::BrowseMember m = tabList(tab, ADMED01B::decl(), "Browsing Treatment Statistics", 3, "Treatment");
    m.joins = {ui::ListJoin{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, ADMTS::TREATLOC},
               ui::ListJoin{&GUSER06A::decl(), GUHOP::HOPRNUMBK, ADMTS::HOPRNUMB},
               ui::ListJoin{&GUSER02B::decl(), GUDID::DPENNUMBK, ADMTS::DPENNUMB}};
    m.format = std::string("[45L(2)|M~Date~@d06B@28L(2)|M~Time~@t01B@]|M~Treatment~[32L(2)|M~Item~@s6@]|M~Disp~"
                           "[22L(2)|M~Qtr~@s3@]|M~Udd~[32L(2)|M~Opr~@s6@]|M~Flock~36R(2)|M~Dosage~@n8.1@"
                           "[42R(2)|M~Cost~@n-10.2@]|M~Treatment~[24R(2)|M~Meat~@n6@]|M~WD~"
                           "[45L(2)|M~Date~@d06B@28L(2)|M~Time~@t01B@]|M~") +
               tab.followUpHeading + "~";
    // Ten fields for the format's ten columns, from the treatment's date to the follow-up's time,
    // then TRTNUMB and AILNUMB without a column. A field put in or taken out before TRTNUMB needs
    // the same change in the format.
    m.queue = {ADMTS::TREATDATE, ADMTS::TREATTIME,         ui::ListField(2, GUDID::DPENCODE),
               ui::ListField(0, GDSCDA::SYSCODE), ui::ListField(1, GUHOP::HOPRIDEN), ADMTS::DOSAGE,
               ADMTS::TRTCOST,   ADMTS::MEATWDRAW,         ADMTS::FUPDATE,
               ADMTS::FUPTIME,   ADMTS::TRTNUMB,           ADMTS::AILNUMB};
    m.orders = {
        ui::BrowseOrder{QString(), ADMTS::AILNUMBTREATDATETIMEDK, ui::LocatorKind::Step, ADMTS::TREATDATE.index}};
    return m;
}

// An ailment's ovary examinations: the re-check and heat-spot ticks, the
// ovary's status and the uterus's condition as their user codes describe them.
ui::BrowseMember ovaryList(const HealthTab& tab)
{
    ui::BrowseMember m = tabList(tab, ADMED01D::decl(), "Browsing Ovary Statistics", 3, "Ovary Statistics");
    m.joins = {ui::ListJoin{&GUSCDE01::decl(), GUUCDA::UCNUMBERK, ADOVA::ROVARYSTS},
               ui::ListJoin{&GUSCDE02::decl(), GUUCDB::UCNUMBERK, ADOVA::UTERUSSTS}};
    m.format = "[45L(2)|M~Date~@d06B@16C|M~Typ~@s1@]|M~Examination~14C|M~R~@n3@14C|M~H~@n3@"
               "[100L(2)|M~Status~@s68@]|M~Ovary~[120L(2)|M~Condition/Status/Size~@s68@]|M~Uterus~";
    m.queue = {ADOVA::EXAMDATE, ADOVA::EXAMTYPE, ADOVA::RECHECK, ADOVA::HEATSPOT, ui::ListField(0, GUUCDA::UCDESCRIP),
               ui::ListField(1, GUUCDB::UCDESCRIP), ADOVA::OVANUMB, ADOVA::AILNUMB};
    m.icons = {tick(ADOVA::RECHECK), tick(ADOVA::HEATSPOT)};
    m.orders = {ui::BrowseOrder{QString(), ADOVA::AILNUMBEXAMDATEDK, ui::LocatorKind::Step, ADOVA::EXAMDATE.index}};
    return m;
}

// What the form keeps of its health lists while it is open.
struct HealthLists {
    std::size_t ailments = 0;  // the index of the ailments among the form's lists
    // Numbers (AILNUMB) of the ailments inserted through the list since the form opened; they are
    // what the closed hook hands over for removal.
    std::vector<std::uint32_t> added;
};

// The condition that ties the second list to its ailment. The link field depends on the table the
// tab shows, and with no ailment highlighted the number compared is 0.
std::vector<ui::BrowseCondition> detailRange(ui::UpdateForm& f, const HealthTab& tab, std::size_t ailments)
{
    const FieldId link = tab.detail == AilmentDetail::Ovary ? ADOVA::AILNUMB : ADMTS::AILNUMB;
    return {ui::BrowseCondition(link, Compare::Equal, SqlValue(std::int64_t{highlightedAilment(f, ailments)}))};
}

// The second list follows the ailment highlighted; without one it takes
// no insert either.
void followAilment(ui::UpdateForm& f, const HealthTab& tab, std::size_t ailments)
{
    // The second list stands directly after the ailments in the form's lists, as addHealthTab
    // pushes the pair together. The new conditions are set before toFirst, so that the row made
    // current belongs to the new ailment and not to the previous one.
    ui::ListPane& detail = f.list(ailments + 1);
    detail.model().setConditions(detailRange(f, tab, ailments));
    detail.browse().setCurrentRow(detail.model().toFirst());
    detail.setParentPresent(highlightedAilment(f, ailments) != 0);
}

// The lists' rights are read again each time the user comes back to the
// window (the rights skip the first time, as it first shows): a right given
// meanwhile brings its button back, one taken away hides it.
class RightsWatch : public QObject {
public:
    // The form becomes the QObject parent and so deletes the watch with itself; that is why the
    // reference to it can be kept.
    RightsWatch(ui::UpdateForm& form, std::vector<std::size_t> lists)
        : QObject(&form), form_(form), lists_(std::move(lists))
    {
        form.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends ActivationChange when a window loses activation as well as when it gains it, so
        // isActiveWindow lets through just the return. Every path gives false, which leaves the
        // event to the form.
        if (watched != &form_ || event->type() != QEvent::ActivationChange || !form_.isActiveWindow()) return false;
        for (std::size_t index : lists_) {
            ui::ListPane& list = form_.list(index);
            list.refreshRights();
            const KitEntries& entries = list.member().form.member.rights.entries;
            // A form opened for viewing gets no button back, whatever the rights say. The loop
            // itself only shows buttons and hides none.
            if (form_.request() != Request::View)
                for (const auto& [button, entry] : {std::pair{list.insertButton(), entries.insert},
                                                    std::pair{list.editButton(), entries.edit},
                                                    std::pair{list.deleteButton(), entries.remove}})
                    if (list.rights().allowed(entry)) button->setVisible(true);
            list.updateButtons();
        }
        return false;
    }

private:
    ui::UpdateForm& form_;
    std::vector<std::size_t> lists_;
};

// Tabs come in the order of their first field; a tab of lists alone is
// moved to where it belongs.
void placeTab(ui::UpdateForm& f, const QString& tab, const QString& before)
{
    if (before.isEmpty()) return;
    QTabWidget* tabs = f.tabs();
    int from = -1;
    int to = -1;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == tab) from = i;
        if (tabs->tabText(i) == before) to = i;
    }
    // Tabs are matched by their full text, including any "&". With General, Remarks, Treatments,
    // placing Treatments before Remarks gives from 2 and to 1, and the move makes it General,
    // Treatments, Remarks. A tab already ahead of the other is left alone.
    if (from < 0 || to < 0 || from < to) return;
    tabs->tabBar()->moveTab(from, to);
}

// The ailments of the tab's day; one added through the list is noted, so that
// it goes again when the form does not complete.
ui::FormList ailmentTab(const std::shared_ptr<const HealthTab>& tab, const std::shared_ptr<HealthLists>& lists,
                        AccessControl* access)
{
    ui::BrowseMember ailments = ailmentList(*tab);
    // The rights are copied into the closure here because the member itself is moved into the
    // FormList further down.
    ailments.runForm = [tab, lists, access, rights = ailments.form.member.rights](
                           DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                           QWidget* parent) {
        auto* form = dynamic_cast<ui::UpdateForm*>(parent);
        if (!form) return Response::Cancelled;
        ui::UpdateForm& f = *form;
        common::HealthFormCall call{access, parent, request, tab->ewe(f)};
        call.rowid = rowid;
        call.rights = rights;
        // Changing, viewing and deleting go straight to the ailment form with the row. Only an
        // insertion needs the day and the category, and only an insertion is noted for the
        // take-back.
        if (request != Request::Insert) return runHealthForm(common::AilmentForm, ctx, call, written);
        call.date = tab->day(f);
        call.category = tab->category;
        // A local row id is used because the caller may pass no `written`, while the note below
        // needs the new row in either case.
        std::int64_t added = 0;
        const Response response = runHealthForm(common::NewAilmentForm, ctx, call, &added);
        if (written) *written = added;
        if (response == Response::Completed && added != 0) {
            // The form reports a row id but the take-back works with ailment numbers, so the new
            // row is fetched for its AILNUMB; if the fetch fails, nothing is noted.
            auto ailment = ctx.access<ADMAHS99>();
            if (ailment->fetchRowid(added) == 0) lists->added.push_back(ailment.rec().AILNUMB);
        }
        return response;
    };
    ui::FormList list{tab->tab, QString(), std::make_shared<const ui::BrowseMember>(std::move(ailments))};
    // Day and ewe are asked of the form at each call and not fixed when the tab is built, so a
    // date changed in the form gives another range.
    list.range = [tab](ui::UpdateForm& f) {
        const Date day = tab->day(f);
        return std::vector<ui::BrowseCondition>{
            ui::BrowseCondition(ADMED::ANIMNUMB, Compare::Equal, SqlValue(std::int64_t{tab->ewe(f)})),
            ui::BrowseCondition(ADMED::AILDATE, Compare::Equal, SqlValue(std::int64_t{day.count()}))};
    };
    return list;
}

// The ovaries or the treatments of the ailment highlighted in list `first`.
ui::FormList detailTab(const std::shared_ptr<const HealthTab>& tab, std::size_t first, AccessControl* access)
{
    const bool ovary = tab->detail == AilmentDetail::Ovary;
    ui::BrowseMember detail = ovary ? ovaryList(*tab) : treatmentList(*tab);
    detail.runForm = [tab, access, first, ovary, rights = detail.form.member.rights](
                         DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                         QWidget* parent) {
        auto* form = dynamic_cast<ui::UpdateForm*>(parent);
        if (!form) return Response::Cancelled;
        ui::UpdateForm& f = *form;
        // The ailment highlighted at the moment of the call goes along, so a new detail record
        // knows which ailment it belongs to; mayRun below keeps the form from running while that
        // number is 0.
        common::HealthFormCall call{access, parent, request, tab->ewe(f), highlightedAilment(f, first)};
        call.rowid = rowid;
        call.rights = rights;
        return runHealthForm(ovary ? common::OvaryForm : common::TreatmentForm, ctx, call, written);
    };
    ui::FormList list{tab->tab, QString(), std::make_shared<const ui::BrowseMember>(std::move(detail))};
    list.range = [tab, first](ui::UpdateForm& f) { return detailRange(f, *tab, first); };
    list.mayRun = [first](ui::UpdateForm& f, Request, std::int64_t) { return highlightedAilment(f, first) != 0; };
    return list;
}

}  // namespace

void addHealthTab(ReproductionForm& form, HealthTab tabDef, AccessControl* access)
{
    // The definition is shared because the list callbacks and both hooks keep using it after this
    // function has returned.
    auto tab = std::make_shared<const HealthTab>(std::move(tabDef));
    auto lists = std::make_shared<HealthLists>();
    // Taken before the pushes, so it is the ailments' index and the second list is at one more. A
    // form without lists of its own gets 0 and 1; one with two gets 2 and 3.
    lists->ailments = form.def.lists.size();
    const std::size_t first = lists->ailments;
    form.def.lists.push_back(ailmentTab(tab, lists, access));
    form.def.lists.push_back(detailTab(tab, first, access));

    form.dress = [tab, first, dress = std::move(form.dress)](ui::UpdateForm& f) {
        if (dress) dress(f);
        placeTab(f, tab->tab, tab->before);
        f.procedure().on(&f.list(first).browse(), &ui::BrowseView::currentRowChanged,
                         [&f, tab, first](int) { followAilment(f, *tab, first); });
        // Called once by hand so that the second list starts in step with the ailments; the
        // connection above only answers later row changes.
        followAilment(f, *tab, first);
        new RightsWatch(f, {first, first + 1});
    };
    form.closed = [tab, lists, closed = std::move(form.closed)](ui::UpdateForm& f, Response response) {
        if (closed) closed(f, response);
        // Three things must hold before records are removed: the form did not complete, something
        // was added through this tab, and takesBack agrees for this form.
        if (response != Response::Completed && !lists->added.empty() && tab->takesBack(f))
            removeAddedHealthRecords(f.context(), lists->added, tab->procedure);
    };
}

}  // namespace vlk::reproduction
