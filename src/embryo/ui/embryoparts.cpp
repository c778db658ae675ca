/*
 * Builds the field lists for the embryo and transfer forms and turns the answers of the area's
 * rules into moves of the focus. The builders append to or return vectors of fields whose getters
 * and hooks are closures: they run later, against the form's state at that moment, so they hold
 * copies of the functions they were given. Shown values are numbered through an `id` passed by
 * reference, which a form must carry from the flushing panel on to the counts. A rule's refusal
 * comes back as an EmbryoFocus, which focusEmbryo maps to a field or, when the flushing is full,
 * to closing the form.
 */
#include "embryo/ui/embryoparts.h"

#include <QColor>
#include <QTimer>

#include "common/ui/codelookups.h"
#include "dictionary/generated/GUSER06A.h"
#include "embryo/embryodetail.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"
#include "ui/windowlooks.h"

namespace vlk::embryo {

using namespace vlk::dict;
using reproduction::q;
using ui::FormField;
using ui::UpdateForm;

namespace {

// Returns a copy of the record, so nothing depends on the table access once it ends. Number 0 is
// answered without a read, and a fetch that fails for whatever reason counts as no operator.
std::optional<GUHOP::Record> flockOperator(DataContext& ctx, std::uint16_t number)
{
    if (number == 0) return std::nullopt;
    auto o = ctx.access<GUHOPR99>();
    o->clear();
    o.rec().HOPRNUMB = number;
    if (o->fetch(GUHOPZ::HOPRNUMBK) != 0) return std::nullopt;
    return o.rec();
}

FormField typed(FieldId field, const char* label, const char* tip, const char* picture, bool sameRow = false)
{
    FormField f = reproduction::recordField(field, label, tip, picture, GeneralTab);
    f.history = true;
    f.sameRow = sameRow;
    return f;
}

}  // namespace

// The rights set-up keeps a reference to `host`, so the host must outlive the place and each form
// opened with it.
FormPlace placeOf(ui::ProcedureHost& host, QWidget* parent)
{
    FormPlace place;
    place.access = host.accessControl();
    place.settings = ui::windowSettingsOf(parent);
    place.parent = parent;
    place.setUpRights = [&host](QWidget& window, const RightsList& rights) { host.setUpRights(window, rights); };
    return place;
}

// Exactly one of the two callbacks runs. Both must be set, as calling an empty std::function
// throws.
bool lookUpAnimal(DataContext& ctx, char sex, QWidget* parent, const std::function<EntryOutcome(std::uint32_t)>& choose,
                  const std::function<void()>& cancelled)
{
    if (const auto chosen = reproduction::chooseAnimal(ctx, sex, parent)) return choose(*chosen) != EntryOutcome::Refused;
    cancelled();
    return false;
}

// Identity and name each fetch the operator anew, so showing both costs two reads.
QString operatorIdentity(DataContext& ctx, std::uint16_t number)
{
    const auto o = flockOperator(ctx, number);
    return o ? q(clip(o->HOPRIDEN)) : QString();
}

QString operatorName(DataContext& ctx, std::uint16_t number)
{
    const auto o = flockOperator(ctx, number);
    return o ? q(clip(o->HOPRNAME)) : QString();
}

// Moves `id` on by nine. Starting at 10, the date takes 10, the biological dam 11 and 12, the
// sires 13 to 18, and the caller goes on with 19.
void addFlushingPanel(std::vector<FormField>& fields, int& id,
                      std::function<const ADFLH::Record&(UpdateForm&)> header)
{
    using reproduction::identityOf;
    using reproduction::nameOf;
    using reproduction::shownValue;
    const auto add = [&](FormField f) {
        f.group = QStringLiteral("Embryo Flushing");
        fields.push_back(std::move(f));
    };
    add(shownValue(
        id++, "Flushing Date .:",
        [header](UpdateForm& f) { return reproduction::pictured("@d06B", header(f).FLUSHDATE); }, GeneralTab, false,
        "@s10"));
    // Takes a function that picks the number out of the header, not the number itself, because the
    // header is known only when the value is shown. The name has an empty label, as it belongs to
    // the identity before it.
    const auto animal = [&](const char* label, std::function<std::uint32_t(const ADFLH::Record&)> number) {
        add(shownValue(
            id++, label, [header, number](UpdateForm& f) { return identityOf(f.context(), number(header(f))); },
            GeneralTab, false, "@s14"));
        add(shownValue(
            id++, "", [header, number](UpdateForm& f) { return nameOf(f.context(), number(header(f))); }, GeneralTab,
            true, "@s30"));
    };
    animal("Biological Dam .:", [](const ADFLH::Record& h) { return h.BDAMNUMB; });
    animal("Sire 1 Identity .:", [](const ADFLH::Record& h) { return h.SIRENUMB1; });
    animal("Sire 2 Identity .:", [](const ADFLH::Record& h) { return h.SIRENUMB2; });
    animal("Sire 3 Identity .:", [](const ADFLH::Record& h) { return h.SIRENUMB3; });
}

FormField embryoCodeField(FieldId field, const char* label, const char* tip, std::string_view category, bool padded)
{
    FormField f = reproduction::systemCodeField(field, label, tip, category, GeneralTab);
    // Switched off because embryoCodeAsTyped, set as the lookup's `code` below, decides about the
    // padding; the quality grade must come through without it.
    f.threeDigits = false;
    f.history = true;
    f.lookup->code = [padded](UpdateForm&, const std::string& text) -> std::optional<std::string> {
        return embryoCodeAsTyped(text, padded);
    };
    return f;
}

// Built by the kit's codeField and not by systemCodeField, so the tab and the history have to be
// set by hand.
FormField embryoBreedField()
{
    FormField f = ui::codeField(ADFLD::EMBBRDCODE, QStringLiteral("Embryo Breed Code .:"),
                                QStringLiteral("The breed of the embryo as its ICAR breed code"),
                                ui::lookupThrough(common::SelICARBreedCode()));
    f.tab = q(GeneralTab);
    f.history = true;
    f.tableCheck = true;
    return f;
}

// The price is not among these; each form adds its own after the transfer's fields.
std::vector<FormField> storageFields()
{
    return {typed(ADFLD::FLASK, "Flask Identity .:", "Flask identity number", "@s10"),
            typed(ADFLD::CANISTER, "Canister Identity .:", "Canister identity code", "@s3", true),
            typed(ADFLD::CANE, "Cane Identity .:", "Cane identity code", "@s8", true),
            typed(ADFLD::PLUGCOLOUR, "Plug Colour/Identity .:", "Plug colour or identity", "@s20"),
            typed(ADFLD::STRAWCOLOUR, "Straw Colour .:", "Straw colour", "@s20", true)};
}

// The part of addTransferFields that does not depend on the form's type. The template builds the
// surrogate dam, and this places it between the time and the operator.
std::vector<FormField> transferFieldsAround(FormField dam, const TransferHooks& hooks)
{
    // While OK completes no hook runs, as OK makes its own checks. A hook left empty accepts what
    // was typed; it must be tested before the call, since calling it would throw.
    const auto unlessCompleting = [](std::function<bool(UpdateForm&)> hook) {
        return [hook](UpdateForm& f) { return f.completing() || !hook || hook(f); };
    };
    FormField date = typed(ADFLD::TRPDATE, "Transfer Date .:", "The date of the transfer", "@d06B");
    // Passed on unwrapped and possibly empty: the transfer form sets no `entered`.
    date.enter = hooks.entered;
    date.leave = unlessCompleting(hooks.date);
    FormField time = typed(ADFLD::TRPTIME, "Time .:", "The time of the transfer", "@t01B", true);
    time.leave = unlessCompleting(hooks.time);
    FormField op = reproduction::operatorField(ADFLD::THOPRNUMB, hooks.operatorLabel,
                                               "The flock operator who transferred the embryo", GeneralTab);
    op.history = true;
    op.leave = unlessCompleting(hooks.flockOperator);
    return {std::move(date),
            std::move(time),
            std::move(dam),
            std::move(op),
            typed(ADFLD::CLSTATUS, "Corpus Luteum Status .:", "Corpus luteum status", "@s20"),
            typed(ADFLD::TRPSTATUS, "Transfer Status .:", "Transfer status", "@s3", true),
            typed(ADFLD::SYNCPERIOD, "Sync period (days) .:",
                  "Days from the surrogate dam's latest heat to the transfer", "@n3B")};
}

void addEmbryoCounts(std::vector<FormField>& fields, int& id, const char* transferredLabel,
                     std::function<FlushingCounts(UpdateForm&)> counts)
{
    reproduction::addStamps(fields, ADFLD::USERNAME, ADFLD::USERDATE, ADFLD::USERTIME, nullptr);
    FormField recorded = reproduction::shownValue(
        id++, "Recorded Embryo Records .:", [counts](UpdateForm& f) { return QString::number(counts(f).recorded); },
        "", false, "@s3");
    // Besides its place on the form, this flag keeps embryoLook from locking the value with a
    // locked embryo.
    recorded.belowSheet = true;
    FormField transferred = reproduction::shownValue(
        id++, transferredLabel, [counts](UpdateForm& f) { return QString::number(counts(f).transferred); }, "", true,
        "@s3");
    transferred.belowSheet = true;
    fields.push_back(std::move(recorded));
    fields.push_back(std::move(transferred));
}

// Index -1 stands for no field, given for None and Full alike, so focusEmbryo has to deal with
// both before it asks.
FieldId embryoFieldOf(EmbryoFocus focus)
{
    switch (focus) {
        case EmbryoFocus::None: return FieldId{-1};
        case EmbryoFocus::QualityType: return ADFLD::EMBQUALITY;
        case EmbryoFocus::Grade: return ADFLD::EMBQGRADE;
        case EmbryoFocus::Status: return ADFLD::EMBSTATUS;
        case EmbryoFocus::Method: return ADFLD::EMBPRESMETH;
        case EmbryoFocus::Breed: return ADFLD::EMBBRDCODE;
        case EmbryoFocus::TransferDate: return ADFLD::TRPDATE;
        case EmbryoFocus::TransferTime: return ADFLD::TRPTIME;
        // The surrogate is typed into a held field, not into SDAMNUMB itself, so the focus must go
        // there.
        case EmbryoFocus::SurrogateDam: return ui::heldField(SurrogateHeld);
        case EmbryoFocus::Operator: return ADFLD::THOPRNUMB;
        case EmbryoFocus::ClStatus: return ADFLD::CLSTATUS;
        case EmbryoFocus::TransferStatus: return ADFLD::TRPSTATUS;
        case EmbryoFocus::SyncPeriod: return ADFLD::SYNCPERIOD;
        case EmbryoFocus::Price: return ADFLD::PRICE;
        case EmbryoFocus::Full: return FieldId{-1};
    }
    return FieldId{-1};
}

// ruledBy calls this after a rule that passed too, so None must leave the focus alone. The zero
// timer puts the reject off until control is back in the event loop, so the form does not close
// inside the handler that is still running; with the form as its context, the call is dropped if
// the form is gone by then.
void focusEmbryo(UpdateForm& f, EmbryoFocus focus)
{
    // No embryo more can be added to the flushing: the form leaves.
    if (focus == EmbryoFocus::Full)
        QTimer::singleShot(0, &f, [&f] { f.reject(); });
    else if (focus != EmbryoFocus::None)
        f.focusField(embryoFieldOf(focus));
}

// Touches the background only, so what the caller decided about locked and required stands.
void shownOnAqua(const FormField& field, ui::FieldLook& look)
{
    if (field.displayOnly || field.shows) look.background = ui::shownOnlyColour();
}

// The transfer date is left out on purpose of the looks: embryoLook treats it separately, since it
// can be open while these fields are locked.
bool transferField(const FormField& field)
{
    const int i = field.field.index;
    for (FieldId id : {ADFLD::TRPTIME, ADFLD::THOPRNUMB, ADFLD::CLSTATUS, ADFLD::TRPSTATUS, ADFLD::SYNCPERIOD,
                       ui::heldField(SurrogateHeld)})
        if (i == id.index) return true;
    return false;
}

}  // namespace vlk::embryo
