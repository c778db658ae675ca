#include "settings/ui/grouplimits.h"

#include "runtime/decimal.h"
#include "settings/grouplimits.h"

namespace vlk::settings {

namespace {

Decimal typed(ui::UpdateForm& form, FieldId field)
{
    return Decimal::parse(form.text(field).trimmed().toStdString()).value_or(Decimal::fromInt(0));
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
    def.looks = [unit, minAge, maxAge](ui::UpdateForm& form, const ui::FormField& field) {
        ui::FieldLook look;
        if (field.field.index == unit.index) look.locked = ageUnitLocked(typed(form, minAge), typed(form, maxAge));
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
