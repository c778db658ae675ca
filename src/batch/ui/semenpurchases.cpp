// BrwSemenPurchases: every purchase of a sire's semen, its remarks under the
// list; the purchase form (UpdSemenPurchases), whose insert books the
// delivered straws and the order, and the late-delivery form
// (UpdSemenDeliveries), which books straws still outstanding.
#include "batch/groups/semenpurchases.h"

#include <QPushButton>
#include <memory>

#include "batch/ui/semenstockwindows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/GUSER03A.h"
#include "reproduction/ui/formparts.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/panelwindow.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::batch {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::ListJoin;

namespace {

constexpr FieldId kSire = ui::heldField(0);
constexpr FieldId kStrawIdentity = ui::heldField(1);
constexpr FieldId kStrawColour = ui::heldField(2);
constexpr FieldId kFlask = ui::heldField(3);
constexpr FieldId kCanister = ui::heldField(4);

// What one opening of a purchase or late-delivery form keeps beside its record.
struct PurchaseWindow {
    Request request = Request::Insert;
    bool late = false;
    std::shared_ptr<PurchaseBooking> booking = std::make_shared<PurchaseBooking>();
    PurchaseSireStock stock;
    std::uint32_t stockOf = 0;       // the sire `stock` was read for
    std::uint32_t proposedFor = 0;   // the sire whose flask and canister were proposed
    std::uint32_t warnedYoung = 0;   // the sire last told he is not at puberty
    ADSPU::Record asRead;            // a late delivery's purchase as opened
    std::int64_t row = 0;
    bool inserts() const { return request == Request::Insert && !late; }
};
using Window = std::shared_ptr<PurchaseWindow>;

ADSPU::Record& purchase(ui::UpdateForm& form)
{
    return *static_cast<ADSPU::Record*>(form.record());
}

void warn(ui::UpdateForm& form, std::string_view text)
{
    form.context().errors().port().message(text, "Warning", Icon::Exclamation, Button::Ok);
}

// A rule's refusal told, the focus back on its field: true when there was one.
bool refused(ui::UpdateForm& form, FieldId field, const std::optional<std::string>& refusal)
{
    if (!refusal) return false;
    warn(form, *refusal);
    form.focusField(field);
    return true;
}

// The sire's stock as the form stands, read again when the sire changed.
const PurchaseSireStock& stockOf(const Window& w, ui::UpdateForm& form)
{
    const std::uint32_t sire = purchase(form).ANIMNUMB;
    if (sire != w->stockOf) {
        w->stock = purchaseSireStock(form.context(), sire);
        w->stockOf = sire;
    }
    return w->stock;
}

ui::FormField held(FieldId id, const char* label, const char* tip, int length, std::string PurchaseBooking::*text,
                   const Window& w, std::string PurchaseSireStock::*shown = nullptr)
{
    ui::FormField f{id, QString::fromUtf8(label), QString::fromUtf8(tip)};
    f.held = ui::HeldValue{[w, text, shown](ui::UpdateForm& form) {
                               // A sire with a header shows its straws; only a new one's are typed.
                               if (shown && (!w->inserts() || stockOf(w, form).header))
                                   return ui::fromUtf8(stockOf(w, form).*shown);
                               return ui::fromUtf8((*w->booking).*text);
                           },
                           [w, text, shown](ui::UpdateForm&, const QString& typed) {
                               // The flask and canister in capitals, the straws as typed.
                               const std::string t = typed.trimmed().toStdString();
                               (*w->booking).*text = shown ? t : upperAscii(t);
                           },
                           length};
    // Left, the text is stored at once: later fields' rules read it.
    f.leave = [](ui::UpdateForm&) { return true; };
    return f;
}

ui::FormField pictured(FieldId id, const char* label, const char* tip, const char* picture)
{
    ui::FormField f = ui::historyField(id, QString::fromUtf8(label), QString::fromUtf8(tip));
    f.picture = picture;
    return f;
}

// The sire typed or chosen; a new purchase proposes his only flask and canister.
ui::FormField sireField(const Window& w)
{
    ui::FormField f = semenSireField(ADCSS03A::decl(), ADSPU::ANIMNUMB);
    const auto male = f.leave;
    f.leave = [w, male](ui::UpdateForm& form) {
        if (!male(form)) return false;
        const std::uint32_t sire = purchase(form).ANIMNUMB;
        if (form.completing() || sire == 0) return true;
        // Not at puberty is told once for the sire: left again, he stays in the purchase.
        if (w->warnedYoung != sire) {
            const auto refusal = purchaseSireRefusal(form.context(), sire, Date::today());
            if (refusal) w->warnedYoung = sire;
            if (refused(form, kSire, refusal)) return false;
        }
        if (w->inserts() && sire != w->proposedFor) {
            // What the user typed is stored first, then the sire's own shown.
            form.apply([&](DataContext&, void*) {
                const PurchaseSireStock& stock = stockOf(w, form);
                w->proposedFor = sire;
                w->booking->strawIdentity.clear();
                w->booking->strawColour.clear();
                w->booking->flask = stock.details == 1 ? stock.flask : std::string();
                w->booking->canister = stock.details == 1 ? stock.canister : std::string();
            });
        }
        // A sire without stock has his straws typed next: Tab chose its next
        // field while they were still locked.
        if (w->inserts() && !stockOf(w, form).header) form.focusField(kStrawIdentity);
        return true;
    };
    return f;
}

// The agent; on a new purchase, one whose supplier record says no semen is
// available is taken only when the user accepts it.
ui::FormField agentField(const Window& w)
{
    ui::FormField f = semenAgentField(ADSPU::AGTNUMB);
    f.lookup->required = true;
    f.leave = [w](ui::UpdateForm& form) {
        if (form.completing()) return true;
        const ADSPU::Record& p = purchase(form);
        if (p.ANIMNUMB == 0) {
            form.focusField(kSire);
            return false;
        }
        if (w->inserts() && noSemenAvailable(form.context(), p.ANIMNUMB, p.AGTNUMB) &&
            form.context().errors().port().message(NoSemenAvailableQuestion, "Warning", Icon::Question,
                                                   Button::Yes | Button::No, Button::No) != Button::Yes) {
            form.focusField(ADSPU::AGTNUMB);
            return false;
        }
        return true;
    };
    return f;
}

// The delivered quantity: no more than what was ordered (a late delivery: than
// what was outstanding), the outstanding quantity following it.
ui::FormField deliveredField(const Window& w)
{
    ui::FormField f = pictured(ADSPU::QNTDELIVERED, "Quantity Delivered .:", "Quantity of semen straws delivered", "@n6");
    f.leave = [w](ui::UpdateForm& form) {
        ADSPU::Record& p = purchase(form);
        if (w->late) {
            if (form.completing()) return true;
            if (p.QNTDELIVERED > w->asRead.QNTOUTSTANDING &&
                refused(form, ADSPU::QNTDELIVERED, std::string(OverOutstandingText)))
                return false;
        } else if (refused(form, ADSPU::QNTDELIVERED, deliveredRefusal(p.QNTORDERED, p.QNTDELIVERED))) {
            return false;
        }
        const std::uint16_t from = w->late ? w->asRead.QNTOUTSTANDING : p.QNTORDERED;
        form.apply([from](DataContext&, void* record) {
            auto& r = *static_cast<ADSPU::Record*>(record);
            r.QNTOUTSTANDING = static_cast<std::uint16_t>(from - r.QNTDELIVERED);
        });
        return true;
    };
    return f;
}

ui::FormField purchaseDateField(const Window& w)
{
    ui::FormField f = pictured(ADSPU::PURCDATE, "Purchase Date .:", "Date of the semen purchase", "@d06B");
    f.leave = [w](ui::UpdateForm& form) {
        ADSPU::Record& p = purchase(form);
        if (w->late) return true;
        if (refused(form, ADSPU::PURCDATE, purchaseDateRefusal(p.PURCDATE, Date::today()))) return false;
        // A new purchase's straws arrive on its day.
        if (!form.completing() && (w->inserts() || p.DELIVDATE.isNull()))
            form.apply([](DataContext&, void* record) {
                auto& r = *static_cast<ADSPU::Record*>(record);
                r.DELIVDATE = r.PURCDATE;
            });
        return true;
    };
    return f;
}

ui::FormField deliveryDateField(const Window& w)
{
    ui::FormField f = pictured(ADSPU::DELIVDATE, "Delivery Date .:", "Date of the latest delivery", "@d06B");
    f.leave = [w](ui::UpdateForm& form) {
        if (!w->late) return true;
        return !refused(form, ADSPU::DELIVDATE,
                        lateDeliveryDateRefusal(purchase(form).DELIVDATE, w->asRead.DELIVDATE, Date::today()));
    };
    return f;
}

// The flask and canister picked from the sire's list; false when none was.
bool pickFlaskCanister(const Window& w, ui::UpdateForm& form)
{
    const auto chosen = reproduction::chooseCanister(form.context(), purchase(form).ANIMNUMB,
                                                     ui::fromUtf8(w->booking->flask), &form);
    if (!chosen) return false;
    form.apply([&](DataContext&, void*) {
        w->booking->flask = chosen->second.first.toStdString();
        w->booking->canister = chosen->second.second.toStdString();
    });
    return true;
}

// A new purchase's flask and canister that the sire does not have there:
// typed again, made a new detail, or picked from his list.
FlaskCanisterOption askFlaskCanister(ui::UpdateForm& form)
{
    ui::OptionChoice choice;
    choice.procedure = std::string(FlaskCanisterOptionProcedure);
    choice.caption = QStringLiteral("Select a Flask/Canister Option...");
    choice.message = ui::fromUtf8(std::string(OtherFlasksText)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
    choice.group = QStringLiteral(" Select a Flask/Canister Option ");
    choice.options = {QStringLiteral(" Re-enter a new Flask/Canister Identity."),
                      QStringLiteral(" Create a new Flask/Canister Record."),
                      QStringLiteral(" Display the Flask/Canister Pick List.")};
    choice.go = QStringLiteral("  Ne&xt");
    choice.goTip = QStringLiteral("Close the Select a Flask/Canister Option Window");
    choice.stacked = true;
    choice.plainGo = true;
    switch (ui::chooseOption(choice, ui::windowSettingsOf(&form), &form)) {
    case 1: return FlaskCanisterOption::Create;
    case 2: return FlaskCanisterOption::PickList;
    default: return FlaskCanisterOption::ReEnter;
    }
}

// The canister left: the sire's detail there, a new one, or what the user decides.
ui::FormField canisterField(const Window& w)
{
    ui::FormField f = held(kCanister, "Canister Identity .:", "Canister identity code", 3, &PurchaseBooking::canister, w);
    f.leave = [w](ui::UpdateForm& form) {
        if (form.completing() || (form.request() == Request::Change && !w->late)) return true;
        const std::uint32_t sire = purchase(form).ANIMNUMB;
        PurchaseBooking& b = *w->booking;
        if (sire == 0) {
            form.focusField(kSire);
            return false;
        }
        if (clip(b.flask).empty()) {
            form.focusField(kFlask);
            return false;
        }
        if (clip(b.canister).empty()) return false;
        if (stockOf(w, form).details == 0 || flaskCanisterOnFile(form.context(), sire, b.flask, b.canister))
            return true;
        const auto reEnter = [&] {
            form.apply([&](DataContext&, void*) {
                b.flask.clear();
                b.canister.clear();
            });
        };
        if (w->late) {
            if (!form.context().errors().port().askYesNo(UseOtherFlaskQuestion, "Warning/Question", false)) return true;
            if (pickFlaskCanister(w, form)) return true;
            reEnter();
            form.focusField(kCanister);
            return false;
        }
        switch (askFlaskCanister(form)) {
        case FlaskCanisterOption::Create: return true;
        case FlaskCanisterOption::PickList:
            if (pickFlaskCanister(w, form)) return true;
            [[fallthrough]];
        case FlaskCanisterOption::ReEnter: break;
        }
        reEnter();
        form.focusField(kFlask);
        return false;
    };
    return f;
}

// The fields both forms show, in their order.
std::vector<ui::FormField> purchaseFields(const Window& w)
{
    ui::FormField outstanding{ADSPU::QNTOUTSTANDING, QStringLiteral("Quantity Outstanding .:"), QString()};
    outstanding.picture = "@n6";
    outstanding.displayOnly = true;
    // As wide as the supplier's prices: the field holds millions.
    ui::FormField price = pictured(ADSPU::SEMPRICE, "Semen Price .:", "Semen price {Per Unit/Straw}", "@n-12.2");
    std::vector<ui::FormField> fields = {
        sireField(w),
        held(kStrawIdentity, "Straw Identity .:", "Semen straw identity number", 20, &PurchaseBooking::strawIdentity, w,
             &PurchaseSireStock::strawIdentity),
        held(kStrawColour, "Straw Colour .:", "Semen straw colour code", 20, &PurchaseBooking::strawColour, w,
             &PurchaseSireStock::strawColour),
        agentField(w),
        pictured(ADSPU::QNTORDERED, "Quantity Ordered .:", "Quantity of semen straws ordered", "@n6"),
        deliveredField(w),
        outstanding,
        price,
        purchaseDateField(w),
        deliveryDateField(w),
        held(kFlask, "Flask Identity .:", "Flask identity number", 10, &PurchaseBooking::flask, w),
        canisterField(w)};
    semenAuditFields(fields, ADSPU::USERNAME, ADSPU::USERDATE, ADSPU::USERTIME);
    return fields;
}

bool oneOf(FieldId id, std::initializer_list<FieldId> ids)
{
    for (const FieldId i : ids)
        if (i.index == id.index) return true;
    return false;
}

ui::FormDefinition baseForm(const Window& w)
{
    ui::FormDefinition def;
    def.fields = purchaseFields(w);
    def.memos = {ui::MemoField{ADSPU::Remarks, QStringLiteral("Remarks .:"), QStringLiteral("Remarks of the purchase"),
                               QStringLiteral("General"), true}};
    return def;
}

// The purchase form of a request: an insert books, a change writes the purchase alone.
ui::FormDefinition purchaseForm(Request request)
{
    auto w = std::make_shared<PurchaseWindow>();
    w->request = request;
    ui::FormDefinition def = baseForm(w);
    def.member = semenPurchaseMember(request == Request::Insert ? w->booking : nullptr);
    def.insertCaption = QStringLiteral("Add a new Semen Purchase record");
    def.changeCaption = QStringLiteral("Edit the Semen Purchase record");
    def.batchInsert = true;
    def.carried = {ADSPU::AGTNUMB, ADSPU::PURCDATE};
    def.prime = [w](ui::FormAccess&) {
        *w->booking = PurchaseBooking{};
        w->stockOf = 0;
        w->proposedFor = 0;
        w->stock = {};
    };
    def.looks = [w](ui::UpdateForm& form, const ui::FormField& f) {
        ui::FieldLook look;
        const FieldId id = f.field;
        if (oneOf(id, {kStrawIdentity, kStrawColour}))
            look.locked = !w->inserts() || purchase(form).ANIMNUMB == 0 || stockOf(w, form).header;
        if (oneOf(id, {kFlask, kCanister})) {
            look.hidden = !w->inserts();
            look.required = w->inserts();
        }
        if (oneOf(id, {kSire, ADSPU::AGTNUMB, ADSPU::PURCDATE})) look.required = true;
        if (id.index == ADSPU::DELIVDATE.index) look.locked = true;
        return look;
    };
    return def;
}

// The late-delivery form of a purchase: only this delivery's quantity,
// date, flask, canister and remarks are typed.
ui::FormDefinition lateDeliveryForm(std::int64_t row, AccessControl* access)
{
    auto w = std::make_shared<PurchaseWindow>();
    w->request = Request::Change;
    w->late = true;
    w->row = row;
    ui::FormDefinition def = baseForm(w);
    def.member = semenPurchaseMember();
    def.member.procedure = std::string(LateDeliveryProcedure);
    def.changeCaption = QStringLiteral("Edit the Semen Purchase record");
    def.read = [w](ui::UpdateForm& form) {
        ADSPU::Record& p = purchase(form);
        w->asRead = p;
        p.QNTDELIVERED = 0;
        p.DELIVDATE = Date();
        const PurchaseSireStock& stock = stockOf(w, form);
        w->booking->flask = stock.details == 1 ? stock.flask : std::string();
        w->booking->canister = stock.details == 1 ? stock.canister : std::string();
    };
    // After another user's change refused OK: the purchase as stored now, its delivery typed anew.
    def.reopen = def.read;
    def.looks = [](ui::UpdateForm&, const ui::FormField& f) {
        ui::FieldLook look;
        const FieldId id = f.field;
        const bool typed = oneOf(id, {ADSPU::QNTDELIVERED, ADSPU::DELIVDATE, kFlask, kCanister});
        look.locked = !typed;
        look.required = typed && id.index != ADSPU::QNTDELIVERED.index;
        return look;
    };
    def.write = [w, access](ui::UpdateForm& form) {
        const ADSPU::Record& p = purchase(form);
        LateDelivery delivery{w->row,    w->asRead,         p.QNTDELIVERED,      p.DELIVDATE,
                              p.Remarks, w->booking->flask, w->booking->canister};
        if (!access) return int{ErrorCode::Cancelled};
        const int rc = bookLateDelivery(form.context(), *access, delivery);
        w->asRead = delivery.asRead;
        return rc;
    };
    return def;
}

// Late Deliveries: a purchase whose supplier record or stock header is gone is refused.
void lateDeliveriesButton(ui::MaintenanceBrowse& browse, AccessControl* access)
{
    browse.addButton(0, QStringLiteral("Late Deliveries"), QStringLiteral("Book a late delivery of the highlighted purchase"),
                     [&browse, access](const ui::Highlighted& at) {
                         if (at.rowid == 0) return;
                         DataContext& ctx = browse.context();
                         auto p = ctx.access<ADCSS03A>();
                         if (p->fetchRowid(at.rowid) != 0) return;
                         if (const auto refusal = lateDeliveryRefusal(ctx, p.rec())) {
                             ctx.errors().port().message(*refusal, "Warning", Icon::Exclamation, Button::Ok);
                             return;
                         }
                         ctx.GLOBALREQUEST = Request::Change;
                         ui::runUpdateForm(ctx, lateDeliveryForm(at.rowid, access), at.rowid, access,
                                           ui::windowSettingsOf(&browse), &browse);
                         browse.browse().refresh();
                     });
}

}  // namespace

ui::BrowseMember BrwSemenPurchases(AccessControl* access, const std::filesystem::path&)
{
    ui::BrowseMember def;
    def.table = &ADCSS03A::decl();
    def.procedure = std::string(SemenPurchasesBrowseProcedure);
    def.caption = QStringLiteral("Browse Semen Purchase Statistics");
    def.listTip = def.caption;
    def.widthDlu = 520;
    def.heightDlu = 260;
    def.format = "60L(2)|M~Iden No~C(0)@s14@"
                 "[14C|M~BS~C(0)@n1@]|M~A~"
                 "40L(2)|M~Supplier~C(0)@s6@"
                 "[45R(2)|M~Ordered~C(0)@n6@45R(2)|M~Delivered~C(0)@n6@50R(2)|M~Outstanding~C(0)@n6@]|M~Semen Quantities~"
                 "[55R(2)|M~Unit Price~C(0)@n-12.2@]|M~Semen~"
                 "[50R(2)|M~Purchase~C(0)@d06B@50R(2)|M~Deliver~C(0)@d06B@]|M~Dates~";
    def.joins = {ListJoin{&ADATA01A::decl(), ADAMD::ANIMNUMBK, ADSPU::ANIMNUMB},
                 ListJoin{&GUSER03A::decl(), GUSAG::AGTNUMBK, ADSPU::AGTNUMB}};
    def.queue = {ListField(0, ADAMD::IDENNUMB), ListField(0, ADAMD::ACTSTATUS), ListField(1, GUSAG::SEMAGENT),
                 ADSPU::QNTORDERED,             ADSPU::QNTDELIVERED,            ADSPU::QNTOUTSTANDING,
                 ADSPU::SEMPRICE,               ADSPU::PURCDATE,                ADSPU::DELIVDATE,
                 ADSPU::ANIMNUMB,               ADSPU::AGTNUMB};
    def.icons = {ui::ListIcon{ADAMD::ACTSTATUS, {{1, ui::listMark(ui::ListMark::Tick)}}, 0, {}, 0}};
    // The sires by identity, each one's purchases by date.
    BrowseOrder order{QString(), ADSPU::ANIMNUMBPURCDATEK, ui::LocatorKind::None};
    order.thenByColumn = 0;
    order.columnFirst = true;
    def.orders = {order};
    def.memos = {ui::MemoField{ADSPU::Remarks, QStringLiteral("Remarks .:"), QStringLiteral("Remarks of the purchase")}};
    def.insertTip = QStringLiteral("Add a new Semen Purchase record");
    def.editTip = QStringLiteral("Edit the Highlighted Semen Purchase record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Semen Purchase record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.levelTest = true;
    def.form = purchaseForm(Request::Insert);
    // Changing or deleting a purchase books nothing back: the user is told first.
    def.runForm = [access](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                           QWidget* parent) {
        if (request == Request::Change || request == Request::Delete)
            ctx.errors().port().message(request == Request::Change ? EditPurchaseWarning : DeletePurchaseWarning,
                                        "WARNING", Icon::Exclamation, Button::Ok);
        ctx.GLOBALREQUEST = request;
        return ui::runUpdateForm(ctx, purchaseForm(request), rowid, access, ui::windowSettingsOf(parent), parent,
                                 written);
    };
    def.dress = [access](ui::MaintenanceBrowse& browse) { lateDeliveriesButton(browse, access); };
    return def;
}

}  // namespace vlk::batch
