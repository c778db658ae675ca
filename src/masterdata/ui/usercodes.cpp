// The user codes: a browse by category and code or by category and
// description, and the form whose category is a "UCDC" system code.
#include "masterdata/usercodes.h"

#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/globals.h"
#include "masterdata/ui/masterlistwindows.h"
#include "reports/reference/codelists.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

// The categories are the system codes "UCDC" of all breeds.
ui::LookupField categoryLookup()
{
    ui::LookupField lookup =
        ui::lookupThrough(common::SelSystemCode(), common::systemCodesOf(UserCodeCategories, AllBreeds));
    lookup.required = true;
    return lookup;
}

}  // namespace

ui::BrowseMember userCodeList(AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &GUSER01A::decl();
    def.procedure = "BrwUserCodes";
    def.caption = QStringLiteral("Browse User Code Records");
    def.listTip = def.caption;
    def.widthDlu = 380;
    def.heightDlu = 220;
    def.format = "[25L(2)|FM~Cat~C(0)@s3@]|FM~Code~[25L(2)|M~Code~C(0)@s3@272L(2)|M~Description~L(117)@s68@]"
                 "|M~User Defined Codes~L(128)";
    def.queue = {GUUCD::CATEGORY, GUUCD::USERCODE, GUUCD::UCDESCRIP, GUUCD::UCNUMBER};
    // Both tabs locate on the category.
    def.orders = {ui::BrowseOrder{QStringLiteral("User Code"), GUUCD::CATEGORYUSERCODEK},
                  ui::BrowseOrder{QStringLiteral("Code Description"), GUUCD::CATEGORYUCDESCRIPK}};
    def.insertTip = QStringLiteral("Insert a new User Code record");
    def.editTip = QStringLiteral("Edit the Highlighted User Code record");
    def.deleteTip = QStringLiteral("Delete the Highlighted User Code record");
    def.levelTest = true;
    def.printButton = true;
    def.printTip = QStringLiteral("Print the User Codes");
    def.report = [](DataContext& ctx, reports::ReportHost& host) { return reports::PrintUserCodes(ctx, host); };

    ui::FormDefinition& form = def.form;
    form.member = userCodeMember();
    form.insertCaption = QStringLiteral("Add a new User Code Record");
    form.changeCaption = QStringLiteral("Edit the User Code Record");
    form.batchInsert = true;
    form.fields = {
        ui::codeField(GUUCD::CATEGORY, QStringLiteral("Category .:"), QStringLiteral("The user code category"),
                      categoryLookup()),
        ui::historyField(GUUCD::USERCODE, QStringLiteral("User Code .:"), QStringLiteral("The user code")),
        ui::historyField(GUUCD::UCDESCRIP, QStringLiteral("User Code Description .:"),
                         QStringLiteral("User code description")),
    };

    // The delete runs the user codes' own check (the ratings walk the animals).
    def.runForm = [form, access](DataContext& ctx, Request request, std::int64_t rowid, std::int64_t* written,
                                 QWidget* parent) {
        if (request != Request::Delete) {
            return ui::runUpdateForm(ctx, form, rowid, access, ui::windowSettingsOf(parent), parent, written);
        }
        ctx.GLOBALREQUEST = Request::None;
        const Response response = deleteUserCode(ctx, *access, rowid);
        ctx.GLOBALRESPONSE = response;
        return response;
    };
    return def;
}

}  // namespace vlk::masterdata
