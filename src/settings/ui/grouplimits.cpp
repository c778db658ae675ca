#include "settings/ui/grouplimits.h"

#include "runtime/decimal.h"
#include "runtime/picture.h"
#include "settings/grouplimits.h"

namespace vlk::settings {

namespace {

// The picture a field of the form shows its value through, none when it has none.
std::optional<Picture> pictureOf(const ui::FormDefinition& def, FieldId field)
{
    for (const ui::FormField& f : def.fields)
        if (f.field.index == field.index && !f.picture.empty()) return Picture::parse(f.picture);
    return std::nullopt;
}

// The limit as the form shows it, read through its picture: an age of a
// thousand or more is shown with its separator ("1,200.0"), which a plain
// number does not read.
Decimal typed(ui::UpdateForm& form, FieldId field, const std::optional<Picture>& picture)
{
    const std::string text = form.text(field).trimmed().toStdString();
    if (picture)
        if (const auto number = picture->deformatNumber(text)) return *number;
    return Decimal::parse(text).value_or(Decimal::fromInt(0));
}

}  // namespace

std::vector<ui::FormField> limitRow(FieldId minimum, FieldId maximum, const char* label, const char* picture)
{
    ui::FormField low = ui::historyField(minimum, QString::fromUtf8(label), QStringLiteral("Minimum"));
    ui::FormField high = ui::historyField(maximum, QString(), QStringLiteral("Maximum"));
    low.picture = high.picture = picture;
    high.sameRow = true;
    return {low, high};
}

ui::FormField ageUnitField(FieldId unit)
{
    ui::FormField f = ui::historyField(unit, QStringLiteral(" Age Unit "), QString());
    f.options = {{QStringLiteral("N"), QStringLiteral(" Not Applicable")},
                 {QStringLiteral("D"), QStringLiteral(" Days")},
                 {QStringLiteral("W"), QStringLiteral(" Weeks")},
                 {QStringLiteral("M"), QStringLiteral(" Months")}};
    f.optionsAcross = true;
    return f;
}

std::vector<ui::FormField> conditionScoreRow(FieldId minimum, FieldId maximum, const char* label)
{
    std::vector<ui::FormField> row = limitRow(minimum, maximum, label, "@n3.1");
    for (ui::FormField& f : row) f.tableCheck = true;
    return row;
}

void lockAgeUnit(ui::FormDefinition& def, FieldId unit, FieldId minAge, FieldId maxAge)
{
    def.looks = [unit, minAge, maxAge, low = pictureOf(def, minAge),
                 high = pictureOf(def, maxAge)](ui::UpdateForm& form, const ui::FormField& field) {
        ui::FieldLook look;
        if (field.field.index == unit.index)
            look.locked = ageUnitLocked(typed(form, minAge, low), typed(form, maxAge, high));
        return look;
    };
}

void addFields(ui::FormDefinition& def, std::vector<ui::FormField> fields, const QString& tab)
{
    for (ui::FormField& f : fields) {
        if (!tab.isEmpty()) f.tab = tab;
        def.fields.push_back(std::move(f));
    }
}

ui::BrowseMember groupBrowse(const TableDecl& table, const char* procedure, KeyId byCode, KeyId byDescription)
{
    ui::BrowseMember def;
    def.table = &table;
    def.procedure = procedure;
    def.levelTest = true;
    def.orders = {ui::BrowseOrder{QStringLiteral("Group Code"), byCode},
                  ui::BrowseOrder{QStringLiteral("Group Description"), byDescription}};
    return def;
}

}  // namespace vlk::settings
