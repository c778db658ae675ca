// BrwSemenStock: the sires with a stock header, filtered three ways, with the
// highlighted sire's flasks and canisters under them; the header form
// (UpdSemenStockHeader) and the detail form (UpdSemenStockDetail), whose
// every closing sets the header's stock from the details as stored.
#include "batch/groups/semenstock.h"

#include <QPushButton>
#include <functional>
#include <memory>

#include "batch/groups/semenpurchases.h"
#include "batch/ui/semenstockwindows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/WRKTAB04.h"
#include "reports/analyses/semenstockprints.h"
#include "reproduction/ui/formparts.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::batch {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::ListJoin;

namespace {

// The text counts as belonging to number. While the two stay paired, the field shows text as it
// stands, whether it was read from the animal or typed by the user.
struct SireText {
    std::uint32_t number = 0;
    QString text;
};

}  // namespace

// The record keeps only the sire's number, while the user sees and types an identity, so the field
// is a held one, not a column. Its callbacks share one SireText through the shared pointer, which
// lives as long as they do. They also keep the address of tableDecl, so the declaration passed in
// must outlive the form.
ui::FormField semenSireField(const TableDecl& tableDecl, FieldId field)
{
    const TableDecl* table = &tableDecl;
    auto sire = std::make_shared<SireText>();
    const auto numberOf = [table, field](ui::UpdateForm& form) {
        return reproduction::numberIn(*table, form.record(), field);
    };
    // Number and text change together here. If only the number were set, the next display would
    // find the pair out of step and replace the text with one looked up from the number.
    const auto take = [table, field, sire](ui::UpdateForm& form, std::uint32_t number, QString text) {
        reproduction::setNumber(*table, form.record(), field, number);
        *sire = {number, std::move(text)};
        form.refresh();
    };
    ui::FormField f{ui::heldField(0), QStringLiteral("Identity Number .:"), QStringLiteral("The sire's identity number")};
    f.held = ui::HeldValue{
        [sire, numberOf](ui::UpdateForm& form) {
            const std::uint32_t n = numberOf(form);
            // The identity is read again only when the record's number has moved. With 57 in the
            // record and the initial 0 here it is looked up once, then reused. Typing changes the
            // text but not the number, so a half-typed identity is not overwritten by a redraw.
            if (n != sire->number) *sire = {n, reproduction::identityOf(form.context(), n)};
            return sire->text;
        },
        [sire](ui::UpdateForm&, const QString& text) { sire->text = text.trimmed(); },
        14};
    f.describe = [numberOf](ui::UpdateForm& form, const QString&) -> std::optional<QString> {
        return reproduction::nameOf(form.context(), numberOf(form));
    };
    // Viewing must not alter the record, so the chooser does not open then. A choice that is made
    // brings its own stored identity, which lets the leave check below pass without a second
    // search.
    f.lookupKey = [take](ui::UpdateForm& form) {
        if (form.request() == Request::View) return;
        const auto chosen = reproduction::chooseAnimal(form.context(), 'M', &form);
        if (chosen) take(form, *chosen, reproduction::identityOf(form.context(), *chosen));
    };
    f.leave = [sire, numberOf, take](ui::UpdateForm& form) {
        if (form.completing()) return true;
        std::uint32_t number = numberOf(form);
        // A search is needed only when no sire is set or the text no longer matches the one that
        // is. If the record holds 57 and the text is still the identity of 57, tabbing through the
        // field searches for nothing.
        if (number == 0 || sire->text != reproduction::identityOf(form.context(), number)) {
            const auto found = reproduction::animalOfIdentity(form.context(), sire->text, 'M', &form);
            number = found.value_or(0);
            // When nothing is found the number becomes 0 but the typed text is put back, so the
            // user can correct it instead of typing it again. When found, the text becomes the
            // identity as stored.
            take(form, number, found ? reproduction::identityOf(form.context(), number) : sire->text);
            if (!found) {
                form.focusField(ui::heldField(0));
                return false;
            }
        }
        if (number == 0) return true;
        // A refused sire, unlike one not found, loses both number and text, so a later visit to
        // the field starts empty. The check runs on each leave with a sire set, even one that was
        // not changed.
        if (const auto refusal = semenSireRefusal(form.context(), number)) {
            form.context().errors().port().message(*refusal, "Warning", Icon::Exclamation, Button::Ok);
            take(form, 0, QString());
            form.focusField(ui::heldField(0));
            return false;
        }
        return true;
    };
    return f;
}

// The fields are appended, so call this after the form's own fields have been assigned. An
// assignment made afterwards would drop them.
void semenAuditFields(std::vector<ui::FormField>& fields, FieldId name, FieldId date, FieldId time)
{
    const auto shown = [&fields](FieldId id, const char* label, const char* picture) {
        ui::FormField f{id, QString::fromUtf8(label), QString()};
        f.displayOnly = true;
        f.picture = picture;
        fields.push_back(f);
    };
    shown(name, "Last Modified by: Name .:", "");
    shown(date, "on Date .:", "@d06B");
    shown(time, "at Time .:", "@t04B");
}

namespace {

ui::FormField pictured(FieldId id, const char* label, const char* tip, const char* picture)
{
    ui::FormField f = ui::historyField(id, QString::fromUtf8(label), QString::fromUtf8(tip));
    f.picture = picture;
    return f;
}

ui::FormDefinition headerForm()
{
    ui::FormDefinition def;
    def.member = semenStockHeaderMember();
    def.insertCaption = QStringLiteral("Add a new Semen Stock record");
    def.changeCaption = QStringLiteral("Edit the Semen Stock record");
    def.formRights = semenStockHeaderRights();
    // Matings use straws in hundredths, so the total is typed and kept to the hundredth.
    ui::FormField used = pictured(ADSSH::SEMUSED, "Semen Used .:", "Total number of semen straws used of the sire",
                                  "@n12.2");
    // This is the one field of the form with a rights entry of its own.
    used.rightsEntry = std::string(SemenUsedEntry);
    def.fields = {semenSireField(ADCSS01A::decl(), ADSSH::ANIMNUMB),
                  pictured(ADSSH::STRAWIDEN, "Straw Identity .:", "Semen straw identity number", "@s20"),
                  pictured(ADSSH::STRAWCOLOUR, "Straw Colour .:", "Semen straw colour code", "@s20"),
                  used};
    semenAuditFields(def.fields, ADSSH::USERNAME, ADSSH::USERDATE, ADSSH::USERTIME);
    return def;
}

// The detail's sire as his header names him, shown above the detail's own fields.
ui::FormField sireShown(const char* label, const char* picture, bool sameRow,
                        QString (*text)(DataContext&, const ADSSD::Record&))
{
    ui::FormField f{ADSSD::ANIMNUMB, QString::fromUtf8(label), QString()};
    f.picture = picture;
    f.sameRow = sameRow;
    // The field is bound to the sire's number, but what it displays is worked out from the record
    // at each showing. The cast takes the record to be an ADSSD one, so this helper fits only
    // forms over that table. As text is a plain function pointer, the lambdas given to it cannot
    // capture anything.
    f.shows = [text](ui::UpdateForm& form) {
        return text(form.context(), *static_cast<const ADSSD::Record*>(form.record()));
    };
    return f;
}

// The read goes through ADSHDR99, not the ADCSS01A access that headerRow moves. The header is
// returned as a copy, and a sire without one gives a cleared record, so his straw identity and
// colour show blank.
ADSSH::Record storedHeader(DataContext& ctx, std::uint32_t sire)
{
    auto h = ctx.access<ADSHDR99>();
    h->clear();
    h.rec().ANIMNUMB = sire;
    if (h->fetch(ADSSHZ::ANIMNUMBK) != 0) h->clear();
    return h.rec();
}

// A new detail is the sire's whose row the list highlights.
ui::FormDefinition detailForm(std::uint32_t sire)
{
    ui::FormDefinition def;
    // The texts shown above the detail's own fields are all derived from ANIMNUMB, so a new record
    // needs the sire before the form is displayed.
    def.prime = [sire](ui::FormAccess& form) { static_cast<ADSSD::Record*>(form.record())->ANIMNUMB = sire; };
    def.member = semenStockDetailMember();
    def.insertCaption = QStringLiteral("Add a new Detail Semen Stock record");
    def.changeCaption = QStringLiteral("Edit the Detail Semen Stock record");
    def.fields = {sireShown("Identity Number .:", "@s14", false,
                            [](DataContext& ctx, const ADSSD::Record& d) { return reproduction::identityOf(ctx, d.ANIMNUMB); }),
                  sireShown("", "@s30", true,
                            [](DataContext& ctx, const ADSSD::Record& d) { return reproduction::nameOf(ctx, d.ANIMNUMB); }),
                  sireShown("Straw Identity .:", "@s20", false,
                            [](DataContext& ctx, const ADSSD::Record& d) {
                                return ui::fromUtf8(clip(storedHeader(ctx, d.ANIMNUMB).STRAWIDEN));
                            }),
                  sireShown("Straw Colour .:", "@s20", false,
                            [](DataContext& ctx, const ADSSD::Record& d) {
                                return ui::fromUtf8(clip(storedHeader(ctx, d.ANIMNUMB).STRAWCOLOUR));
                            }),
                  pictured(ADSSD::FLASK, "Flask Identity .:", "Flask identity number", "@s10"),
                  pictured(ADSSD::CANISTER, "Canister Identity .:", "Canister identity code", "@s3"),
                  pictured(ADSSD::SEMSTOCK, "Semen Stock .:", "Number of semen straws in canister", "@n-10.2")};
    semenAuditFields(def.fields, ADSSD::USERNAME, ADSSD::USERDATE, ADSSD::USERTIME);
    return def;
}

// The header of the list's highlighted sire, 0 when he has none.
std::int64_t headerRow(DataContext& ctx, std::uint32_t sire)
{
    // On success ADCSS01A is left standing on the sire's header; callers that were using its
    // record must expect it to have moved.
    auto h = ctx.access<ADCSS01A>();
    h->clear();
    h.rec().ANIMNUMB = sire;
    return h->fetch(ADSSH::ANIMNUMBK) == 0 ? h->currentRowid() : 0;
}

// Finds the work row of a sire, or 0 when the list as last built does not hold him.
std::int64_t listRow(DataContext& ctx, std::uint32_t sire)
{
    auto w = ctx.access<WRKTAB04>();
    w->clear();
    w.rec().ANIMNUMB = sire;
    return w->fetch(WRK4::ANIMNUMBK) == 0 ? w->currentRowid() : 0;
}

ui::FollowingList detailList(AccessControl* access)
{
    ui::FollowingList f;
    // The details shown are those whose ANIMNUMB equals the ANIMNUMB of the highlighted work row.
    f.link = ADSSD::ANIMNUMB;
    f.key = WRK4::ANIMNUMB;
    ui::BrowseMember& m = f.member;
    m.table = &ADCSS01B::decl();
    m.procedure = std::string(SemenStockBrowseProcedure);
    m.listTip = QStringLiteral("The flasks and canisters of the highlighted sire");
    m.format = "60L(2)|M~Flask~C(0)@s10@30L(2)|M~Can~C(0)@s3@60R(2)|M~Stock~C(0)@n-10.2@";
    // The first three entries fill the three columns of the format, in the same order. The last
    // two have no column and are only carried with the row.
    m.queue = {ADSSD::FLASK, ADSSD::CANISTER, ADSSD::SEMSTOCK, ADSSD::ANIMNUMB, ADSSD::STKNUMB};
    m.orders = {BrowseOrder{QString(), ADSSD::ANIMNUMBFLASKCANISTERK, ui::LocatorKind::Step}};
    m.insertTip = QStringLiteral("Insert a new Semen Stock - Detail record");
    m.editTip = QStringLiteral("Edit the Semen Stock - Detail record");
    m.deleteTip = QStringLiteral("Delete the Semen Stock - Detail record");
    m.levelTest = true;
    // No sire is known when the list is defined, hence the 0. The form that is really opened is
    // built in runForm with the highlighted sire.
    m.form = detailForm(0);
    // Whatever the form did, even Cancel, the header's stock is set again.
    m.runForm = [access](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                         QWidget* parent) {
        // The sire is taken before the form opens and kept, so the stock is restored for him even
        // if the work record moves in the meantime. With no sire the request ends quietly as
        // cancelled.
        const std::uint32_t sire = ctx.access<WRKTAB04>().rec().ANIMNUMB;
        if (sire == 0) return Response::Cancelled;
        // A detail may not be kept without a header, so this is looked up at each request and not
        // taken from the list, whose row may be older than the header's deletion.
        if (headerRow(ctx, sire) == 0) {
            ctx.errors().port().message(std::string(CanisterHeaderGoneText), "Warning", Icon::Exclamation, Button::Ok);
            return Response::Cancelled;
        }
        // runUpdateForm has no parameter for the request, so it has to be set before the call.
        ctx.GLOBALREQUEST = request;
        const Response r = ui::runUpdateForm(ctx, detailForm(sire), rowid, access, ui::windowSettingsOf(parent), parent,
                                             written);
        restoreHeaderStock(ctx, sire);
        return r;
    };
    return f;
}

// The list shows work rows; the form keeps the header of the row's sire.
auto headerRunner(AccessControl* access)
{
    // The rowid handed in belongs to the work table and would point at the wrong record in the
    // header table, so it is left unnamed and the header is found through the sire's number.
    return [access](DataContext& ctx, Request request, std::int64_t, std::int64_t* written, QWidget* parent) {
        const std::uint32_t sire = request == Request::Insert ? 0 : ctx.access<WRKTAB04>().rec().ANIMNUMB;
        const std::int64_t row = sire == 0 ? 0 : headerRow(ctx, sire);
        // A listed sire whose header cannot be found has nothing to edit or delete.
        if (request != Request::Insert && row == 0) return Response::Cancelled;
        ctx.GLOBALREQUEST = request;
        std::int64_t stored = 0;
        const Response r = ui::runUpdateForm(ctx, headerForm(), row, access, ui::windowSettingsOf(parent), parent,
                                             &stored);
        if (r != Response::Completed) return r;
        if (request == Request::Delete) {
            // The deleted header can no longer be read, so the work row is removed by the sire
            // number taken before the form ran.
            unlistSemenStockSire(ctx, sire);
            return r;
        }
        auto h = ctx.access<ADCSS01A>();
        // The browse expects a rowid of its own table, while stored is one of the header table.
        // The header is read back to learn its sire, who on an insert was chosen in the form. If
        // header 12 belongs to sire 57 and his work row is 3, written receives 3.
        if (stored != 0 && h->fetchRowid(stored) == 0 && written) *written = listRow(ctx, h.rec().ANIMNUMB);
        return r;
    };
}

// The Filter button moves the list through its three filters, the window's
// caption and the button telling which stands.
std::function<void(ui::MaintenanceBrowse&)> filterButton(std::shared_ptr<SemenStockFilter> mode)
{
    return [mode](ui::MaintenanceBrowse& browse) {
        // The order matters: the rows must be rebuilt before the list is refreshed, and the detail
        // list can follow only once a new row is highlighted.
        const auto build = [&browse, mode] {
            buildSemenStockList(browse.context(), *mode);
            browse.setWindowTitle(ui::fromUtf8(semenStockCaption(*mode)));
            browse.browse().refresh();
            // The work rows were built anew: the first may keep its rowid for another sire.
            browse.followAnew();
        };
        QPushButton* filter = browse.addButton(-1, QStringLiteral("Filtered"), QStringLiteral("Filter the list"),
                                               [mode, build](const ui::Highlighted&) {
                                                   *mode = nextSemenStockFilter(*mode);
                                                   build();
                                               });
        // Each filter but All counts as filtered and turns the button red and underlined.
        const auto show = [filter, mode] {
            const bool filtered = *mode != SemenStockFilter::All;
            filter->setText(filtered ? QStringLiteral("Filtered") : QStringLiteral("Set Filter"));
            QFont font = filter->font();
            font.setUnderline(filtered);
            filter->setFont(font);
            filter->setStyleSheet(filtered ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
        };
        // Qt calls slots in the order they were connected, so this connection is made after
        // addButton has received the action that moves the mode on. Otherwise the button would
        // show the filter just left. With the button as context, the connection ends with it.
        QObject::connect(filter, &QPushButton::clicked, filter, show);
        // The first build fills the work table for the starting filter, so the browse does not
        // open on rows left from earlier.
        build();
        show();
    };
}

}  // namespace

// The unnamed path is not used; it keeps the signature in line with the other browses that are
// registered below.
ui::BrowseMember BrwSemenStock(AccessControl* access, const std::filesystem::path&)
{
    // The filter button and the report share this one value. Each opening of the browse makes a
    // new one, so it starts again from the sires with stock.
    auto mode = std::make_shared<SemenStockFilter>(SemenStockFilter::StockOnly);
    ui::BrowseMember def;
    def.table = &WRKTAB04::decl();
    def.procedure = std::string(SemenStockBrowseProcedure);
    def.caption = QStringLiteral("Browse Semen Stock Statistics");
    def.listTip = def.caption;
    def.widthDlu = 700;
    def.heightDlu = 330;
    def.format = "60L(2)|M~Iden No~C(0)@s14@"
                 "[14C|M~BS~C(0)@n1@]|M~A~"
                 "[70L(2)|M~Code~C(0)@s20@70L(2)|M~Colour~C(0)@s20@]|M~Straw Identity~"
                 "50R(2)|M~Stock~C(0)@n-10.2@"
                 "[60R(2)|M~Total (AI + EF)~C(0)@n-12.2@60R(2)|M~Total (Only EF)~C(0)@n-10.2@]|M~Semen Straws Used~"
                 "[40R(2)|M~Trans~C(0)@n5@]|M~Embryo~"
                 "[30R(2)|M~AI~C(0)@n5@30R(2)|M~ET~C(0)@n5@]|M~Positive Concep~";
    // ListField refers to these joins by position, 0 for the animal and 1 for the header, so
    // changing their order means changing the queue too.
    def.joins = {ListJoin{&ADATA01A::decl(), ADAMD::ANIMNUMBK, WRK4::ANIMNUMB},
                 ListJoin{&ADCSS01A::decl(), ADSSH::ANIMNUMBK, WRK4::ANIMNUMB}};
    // The first ten entries must keep the order of the ten columns in the format. The two work
    // fields at the end are not displayed.
    def.queue = {ListField(0, ADAMD::IDENNUMB),  WRK4::SELECT, ListField(1, ADSSH::STRAWIDEN),
                 ListField(1, ADSSH::STRAWCOLOUR), ListField(1, ADSSH::SEMSTOCK), ListField(1, ADSSH::SEMUSED),
                 ListField(1, ADSSH::SEMUSEDEF),  ListField(1, ADSSH::EMBRYOTRP), ListField(1, ADSSH::POSCONAI),
                 ListField(1, ADSSH::POSCONET),   WRK4::ANIMNUMB,                 WRK4::IDENNUMB};
    // A SELECT of 1 shows as a tick; no other value has an icon here.
    def.icons = {ui::ListIcon{WRK4::SELECT, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    // Sorting and searching use the identity held in the work row, although the column displays
    // the one joined from the animal.
    def.orders = {BrowseOrder{QStringLiteral("Identity Number"), WRK4::IDENNUMBK, ui::LocatorKind::Entry,
                              WRK4::IDENNUMB.index, {}, QStringLiteral("Find by Identity Number .:")}};
    def.insertTip = QStringLiteral("Insert a new Semen Stock - Header record");
    def.editTip = QStringLiteral("Edit the Semen Stock - Header record");
    def.deleteTip = QStringLiteral("Delete the Semen Stock - Header record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.levelTest = true;
    def.form = headerForm();
    // Only the browse's copy of the form gets these rights. headerRunner builds the form afresh,
    // so the one that opens keeps those of semenStockHeaderMember.
    def.form.member.rights = semenStockBrowseRights();
    def.runForm = headerRunner(access);
    def.printButton = true;
    def.printTip = QStringLiteral("Print Semen Stock Statistics");
    // The mode is read when printing starts, so the report gets the filter standing at that
    // moment. It is passed as a bare number, which ties the report to the enumerators' values.
    def.report = [mode](DataContext& ctx, reports::ReportHost& host) {
        return reports::PrintSemenStockStatistics(ctx, host, static_cast<std::uint8_t>(*mode));
    };
    def.following = {detailList(access)};
    def.dress = filterButton(mode);
    return def;
}

// The name registered for the stock browse is the same constant that it and its detail list carry
// as their procedure.
void registerSemenStockProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, ui::fromUtf8(SemenStockBrowseProcedure), BrwSemenStock);
    ui::registerBrowse(registry, QStringLiteral("BrwSemenSuppliers"), BrwSemenSuppliers);
    ui::registerBrowse(registry, ui::fromUtf8(SemenPurchasesBrowseProcedure), BrwSemenPurchases);
}

}  // namespace vlk::batch
