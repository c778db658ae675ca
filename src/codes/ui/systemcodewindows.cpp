/*
 * Builds the definition of the system code list and its edit form, and registers the list under a
 * procedure name. The form definition is stored by value inside the browse definition, so the
 * registered lambda hands over both as one object. Category rules come from the system code
 * helpers, and the breed is looked up through the shared breed selection. The checks, descriptions
 * and report are lambdas that run later and capture nothing, so they depend on no local of the
 * function that built them.
 */
#include "codes/ui/systemcodewindows.h"

#include "codes/systemcodes.h"
#include "codes/ui/codesprocedures.h"
#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "reports/reference/codelists.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::codes {

using namespace vlk::dict;

ui::FormDefinition systemCodeForm()
{
    ui::FormDefinition def;
    def.member = systemCodeMember();
    def.insertCaption = QStringLiteral("Add a new System Code record");
    def.changeCaption = QStringLiteral("Edit the System Code record");
    def.batchInsert = true;

    ui::FormField category{GDSCD::CATEGORY, QStringLiteral("Category .:"), QStringLiteral("System code category")};
    for (const SystemCodeCategory& c : systemCodeCategories())
        category.choices.emplace_back(QString::fromStdString(c.code), QString::fromStdString(c.description));
    // An unknown category gives nullopt, which keeps it apart from a known code whose description
    // is an empty text.
    category.describe = [](ui::UpdateForm&, const QString& text) -> std::optional<QString> {
        const auto description = systemCodeCategory(text.toStdString());
        if (!description) return std::nullopt;
        return QString::fromStdString(*description);
    };
    category.check = [](ui::FormAccess&, const QString& text) { return checkSystemCodeCategory(text.toStdString()); };

    ui::FormField breed = ui::codeField(GDSCD::BRDCODE, QStringLiteral("Breed Code .:"), QStringLiteral("Breed code"),
                                        ui::lookupThrough(common::SelBreedCode()));
    // A breed rubbed out keeps the code's breed rather than writing none.
    breed.lookup->keepWhenEmpty = true;

    ui::FormField code = ui::historyField(GDSCD::SYSCODE, QStringLiteral("System Code .:"), QStringLiteral("The system code"));
    code.threeDigits = true;
    // The list takes copies of category, breed and code, so their choices, lookup and checks have
    // to be set before this statement; a later change to the locals would not reach the form.
    def.fields = {category, breed, code,
                  ui::historyField(GDSCD::SCDESCRIP, QStringLiteral("System Code Description .:"),
                                   QStringLiteral("System code description"))};
    return def;
}

ui::BrowseMember systemCodeBrowse()
{
    ui::BrowseMember def;
    def.table = &GDATA02A::decl();
    def.procedure = "BrwSystemCodes";
    def.caption = QStringLiteral("Browse System Code Records");
    def.listTip = def.caption;
    def.widthDlu = 420;
    def.heightDlu = 220;
    // Four columns for the first four queue fields, in the same order; SCNUMBER stands last in the
    // queue and has no column. A new column needs its field at the matching place in the queue.
    def.format = "33C|M~Category~@s4@30C|M~Brd Cde~@s3@30C|M~Sys Cde~@s3@272L(2)|M~System Code Description~@s68@";
    def.queue = {GDSCD::CATEGORY, GDSCD::BRDCODE, GDSCD::SYSCODE, GDSCD::SCDESCRIP, GDSCD::SCNUMBER};
    def.orders = {ui::BrowseOrder{QStringLiteral("&System Code"), GDSCD::CATEGORYBREEDSYSCODEK},
                  ui::BrowseOrder{QStringLiteral("&Code Description"), GDSCD::CATEGORYBREEDSCDESCRIPK}};
    def.insertTip = QStringLiteral("Insert a new System Code record");
    def.editTip = QStringLiteral("Edit the Highlighted System Code record");
    def.deleteTip = QStringLiteral("Delete the Highlighted System Code record");
    def.printButton = true;
    def.printTip = QStringLiteral("Print the System Codes");
    def.report = [](DataContext& ctx, reports::ReportHost& host) { return reports::PrintSystemCodes(ctx, host); };
    def.form = systemCodeForm();
    return def;
}

void registerSystemCodeProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, QStringLiteral("BrwSystemCodes"),
                       [](AccessControl*, const std::filesystem::path&) { return systemCodeBrowse(); });
}

}  // namespace vlk::codes
