// What the embryo form and the transfer form share on the kit's update form:
// the flushing they stand under shown above the embryo, the embryo's codes
// typed as codes and kept as their numbers, the transfer's fields (date,
// time, surrogate dam, operator, corpus luteum and transfer statuses, sync
// period) handed to the area's surrogate rules, and where a refusal of those
// rules sends the focus.
#pragma once

#include <QString>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "embryo/filterentries.h"
#include "embryo/flushingcounts.h"
#include "embryo/surrogatedam.h"
#include "embryo/ui/embryowindows.h"
#include "reproduction/ui/formparts.h"
#include "runtime/userport.h"
#include "ui/checkedwrite.h"
#include "ui/updateform.h"

namespace vlk::embryo {

constexpr const char* GeneralTab = "General";
constexpr const char* RemarksTab = "Remarks";

// Where the forms the browses run open: the user, the window-settings file
// and the window they stand over, and the rights set-up of the frame.
FormPlace placeOf(ui::ProcedureHost& host, QWidget* parent);

// The animal lookup of a filter's entry for `sex`: the animal chosen is
// handed to `choose`, a cancel to `cancelled`. False when the entry is to
// keep the focus (the lookup cancelled, or the animal chosen refused).
bool lookUpAnimal(DataContext& ctx, char sex, QWidget* parent, const std::function<EntryOutcome(std::uint32_t)>& choose,
                  const std::function<void()>& cancelled);

// Runs one of the area's field rules on the form's struct with what the
// fields hold now (not while OK completes), the focus where it refuses.
template <class Form, class Focus>
bool ruledBy(ui::UpdateForm& f, Focus (*rule)(DataContext&, Form&, UserPort&), void (*focus)(ui::UpdateForm&, Focus))
{
    if (f.completing()) return true;
    Focus refused{};
    reproduction::withForm<Form>(f, [&](DataContext& ctx, Form& form) { refused = rule(ctx, form, ctx.errors().port()); });
    focus(f, refused);
    return refused == Focus{};
}

// OK of a form on the area's struct: its checks (the questions asked before
// anything is written), which the kit runs before the save and again inside
// its scope against the records as stored, the focus where a refusal puts
// it, then `save`; a refused save leaves the form as typed, but one another
// user's change refused as the record stands stored now. `passedOnce`: where
// the checks keep that they passed once, their run inside the scope starting
// from what it held at OK (ui::keptAtOk).
template <class Form, class Checks, class Focus, class Save>
void checkedWrite(ui::FormDefinition& def, Checks checks, Focus focus, Save save,
                  std::function<bool&(ui::UpdateForm&)> passedOnce = {})
{
    using Refused = decltype(checks(std::declval<DataContext&>(), std::declval<Form&>(), std::declval<UserPort&>()));
    ui::CheckedWrite<Refused> w;
    w.take = [](ui::UpdateForm& f) { reproduction::stateOf<Form>(f).form.rec = reproduction::bufferOf<Form>(f); };
    w.check = [checks](ui::UpdateForm& f) {
        DataContext& ctx = f.context();
        Form& form = reproduction::stateOf<Form>(f).form;
        const Refused refused = checks(ctx, form, ctx.errors().port());
        reproduction::bufferOf<Form>(f) = form.rec;
        return refused;
    };
    w.passed = [](const Refused& refused) { return refused == Refused{}; };
    w.refused = [focus](ui::UpdateForm& f, const Refused& refused) {
        f.refresh();
        focus(f, refused);
    };
    w.save = [save](ui::UpdateForm& f) {
        DataContext& ctx = f.context();
        Form& form = reproduction::stateOf<Form>(f).form;
        const int rc = save(ctx, form, ctx.errors().port());
        reproduction::bufferOf<Form>(f) = form.rec;
        if (rc != 0) f.refresh();
        return rc;
    };
    if (passedOnce) w.keep = ui::keptAtOk<bool>(std::move(passedOnce));
    ui::setCheckedWrite(def, std::move(w));
}

// The held values of the embryo forms.
enum EmbryoHeld { SurrogateHeld = 0, FirstShownHeld = 10 };

// A flock operator's identity and name; blank for 0 or one not on file.
QString operatorIdentity(DataContext& ctx, std::uint16_t number);
QString operatorName(DataContext& ctx, std::uint16_t number);

// The flushing shown only at the top of a form: its date, the donor and the
// three sires, each with the name beside the identity.
void addFlushingPanel(std::vector<ui::FormField>& fields, int& id,
                      std::function<const dict::ADFLH::Record&(ui::UpdateForm&)> header);

// A code of `category` whose number the embryo holds, its description
// beside it, F4 its lookup; `padded` takes a blank as "000" and digits as
// three figures (the quality grade is taken as typed).
ui::FormField embryoCodeField(FieldId field, const char* label, const char* tip, std::string_view category,
                              bool padded);
// The embryo's breed as an ICAR breed code, the breed's name beside it.
ui::FormField embryoBreedField();
// The storage place, the price and the transfer's free texts as typed.
std::vector<ui::FormField> storageFields();

// The transfer's fields: `dam` runs once the surrogate is found (the
// form's rules), `entered` as the transfer date gains the focus.
struct TransferHooks {
    std::function<bool(ui::UpdateForm&)> date;
    std::function<bool(ui::UpdateForm&)> time;
    std::function<bool(ui::UpdateForm&)> dam;
    std::function<bool(ui::UpdateForm&)> flockOperator;
    std::function<void(ui::UpdateForm&)> entered{};
    const char* operatorLabel = "Flock Operator Iden .:";
};
template <class Form>
void addTransferFields(std::vector<ui::FormField>& fields, const TransferHooks& hooks);
std::vector<ui::FormField> transferFieldsAround(ui::FormField dam, const TransferHooks& hooks);

// The counts of the flushing's embryos shown below the tabs, and who saved
// the embryo last.
void addEmbryoCounts(std::vector<ui::FormField>& fields, int& id, const char* transferredLabel,
                     std::function<FlushingCounts(ui::UpdateForm&)> counts);

// The field a refusal of the area's rules names.
FieldId embryoFieldOf(EmbryoFocus focus);
void focusEmbryo(ui::UpdateForm& f, EmbryoFocus focus);

// A field the form only shows stands on aqua, as every field the user cannot type in.
void shownOnAqua(const ui::FormField& field, ui::FieldLook& look);

// Whether `field` is one of the transfer's own fields (their looks go together).
bool transferField(const ui::FormField& field);

template <class Form>
void addTransferFields(std::vector<ui::FormField>& fields, const TransferHooks& hooks)
{
    ui::FormField dam = reproduction::animalField<Form>(
        SurrogateHeld, dict::ADREP04B::decl(), dict::ADFLD::SDAMNUMB, "Surrogate Dam Identity .:",
        "The recipient dam the embryo is transferred to", 'F', GeneralTab, hooks.dam);
    for (ui::FormField& f : transferFieldsAround(std::move(dam), hooks)) fields.push_back(std::move(f));
}

}  // namespace vlk::embryo
