// UpdWeightStatistics: the mass member of the evaluation form with what
// weighing adds on its window: the weigh category's radio buttons (a ram's
// lambing, ewe wean and mating weights locked) and the button that reads the
// mass from the scale.
#include "growth/massrecord.h"

#include <QString>

#include "devices/ui/scalereader.h"
#include "dictionary/generated/ADGRW01A.h"
#include "growth/ui/evaluationform.h"
#include "runtime/decimal.h"
#include "ui/qtstring.h"

namespace vlk::growth {

using namespace vlk::dict;
using ui::FormField;
using ui::UpdateForm;

namespace {

QString valueOf(WeighCategory category)
{
    return QString::number(static_cast<int>(category));
}

}  // namespace

void addMassControls(std::vector<FormField>& fields)
{
    FormField category{ADAWS::WGHTYPE, QStringLiteral("Weigh Type .:"), QStringLiteral("Weigh Type/Category")};
    for (const WeighCategoryChoice& choice : weighCategoryChoices())
        category.options.emplace_back(valueOf(choice.category), ui::fromUtf8(choice.text));
    // After the date, before the mass.
    fields.insert(fields.begin() + 1, std::move(category));

    for (FormField& f : fields) {
        if (f.field.index != ADAWS::WEIGHT.index) continue;
        // The value read stands in the mass only when the reading completed.
        f.button = ui::FieldButton{QStringLiteral("Mass"), QStringLiteral("Read Animals Mass Electronically"),
                                   [](UpdateForm& form) {
                                       Decimal mass = massFormOf(form).weighing().WEIGHT;
                                       const bool read = devices::ReadScaleMassElectronicly(form.context(), mass, &form);
                                       withForm(form, [&](DataContext&, MassForm& m) {
                                           return takeScaleReading(m,
                                                                   read ? devices::ScaleMassReading::State::Finished
                                                                        : devices::ScaleMassReading::State::Closed,
                                                                   mass);
                                       });
                                       form.focusField(ADAWS::WEIGHT);
                                   }};
    }
}

ui::FieldLook massLook(UpdateForm& f, const FormField& field)
{
    ui::FieldLook look;
    if (field.field.index != ADAWS::WGHTYPE.index) return look;
    const MassForm& form = massFormOf(f);
    for (const WeighCategoryChoice& choice : weighCategoryChoices())
        if (!categoryChoosable(form, choice.category)) look.lockedOptions.push_back(valueOf(choice.category));
    return look;
}

}  // namespace vlk::growth
