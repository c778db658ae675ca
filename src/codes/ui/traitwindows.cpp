// The trait lists kept per breed: a browse with its form for each of the RSA
// BLUP, MACE BLUP and linear classification traits.
#include "codes/ui/traitwindows.h"

#include "codes/traits.h"
#include "codes/ui/codesprocedures.h"
#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA04A.h"
#include "dictionary/generated/GDATA04B.h"
#include "dictionary/generated/GDATA04C.h"
#include "reports/reference/definitionlists.h"
#include "runtime/tablemanager.h"
#include "ui/procedureregistry.h"

namespace vlk::codes {

using namespace vlk::dict;

namespace {

// The breed "000" is refused at OK only (the member's record check).
ui::FormField breedField(FieldId field)
{
    // The lookup's keepWhenEmpty is not set here, unlike in the system code form, so a breed
    // rubbed out is handled by the lookup's default.
    return ui::codeField(field, QStringLiteral("Breed Code .:"), QStringLiteral("Breed code"),
                         ui::lookupThrough(common::SelBreedCode()));
}

// Shorthand that turns plain literals into a history field. Label and tip have the same type, so
// swapping them compiles without a word; the label comes first.
ui::FormField field(FieldId id, const char* label, const char* tip)
{
    return ui::historyField(id, QString::fromUtf8(label), QString::fromUtf8(tip));
}

// An RSA or linear trait number is digits; anything else is refused, the
// form saying the value is not valid.
ui::FormField traitNumberField(FieldId id)
{
    ui::FormField f = field(id, "Trait Number .:", "Trait unique identity number");
    // The result is the error: nullopt accepts the text, while an empty string still counts as a
    // refusal, one that brings no wording of its own. Returning nullopt in the last line would let
    // any text through.
    f.check = [](ui::FormAccess&, const QString& text) -> std::optional<std::string> {
        if (storedTraitNumber(text.toStdString())) return std::nullopt;
        return std::string();
    };
    return f;
}

// The member's form, with the trait's own delete path (its reference check
// reads the animals of the values).
void setForm(ui::BrowseMember& def, TraitKind kind, AccessControl* access)
{
    // The member and batchInsert are set before the lambda below, because that lambda takes its
    // own copy of def.form. Callers therefore fill in captions and fields first and call setForm
    // last; a field added to def.form afterwards would be missing from the form that runForm
    // opens.
    def.form.member = traitMember(kind);
    def.form.batchInsert = true;
    // The lambda outlives this call, so kind and the form are held by value. Of access it keeps
    // just the pointer, and the object behind it has to live as long as the browse can run the
    // form.
    def.runForm = [kind, access, form = def.form](DataContext& ctx, Request request, std::int64_t rowid,
                                                  std::int64_t* written, QWidget* parent) {
        // Any request other than Delete opens the update form, which gets `written` to report the
        // row through. The delete path below opens no form and leaves `written` untouched.
        if (request != Request::Delete) {
            return ui::runUpdateForm(ctx, form, rowid, access, ui::windowSettingsOf(parent), parent, written);
        }
        // Cleared before deleteTrait gets the context, so code running inside the delete finds no
        // request pending there.
        ctx.GLOBALREQUEST = Request::None;
        // The pointer is dereferenced here, so a delete needs a list that was built with the
        // user's rights, not with the default argument.
        const Response response = deleteTrait(ctx, *access, kind, rowid);
        // The response goes both into the context and back to the caller, so the two ways of
        // reading the outcome agree.
        ctx.GLOBALRESPONSE = response;
        return response;
    };
}

}  // namespace

// Fills a definition from top to bottom: table, list, texts, report, then the form, and setForm at
// the end. The result is returned by value and holds what the browse needs, apart from the table
// declaration and the access object, which it points to.
ui::BrowseMember rsaBlupTraitList(AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &GDATA04B::decl();
    def.procedure = "BrwRSABlupTraits";
    def.caption = QStringLiteral("Browse RSA BLUP Trait Records");
    def.listTip = def.caption;
    def.widthDlu = 420;
    def.heightDlu = 220;
    // Eleven columns for the eleven queue fields below, matched by position. The brackets put
    // neighbouring columns under a shared heading, such as Pos and Neg under Sign, and do not
    // count as columns. Moving a column means moving its queue field too.
    def.format = "[20C|M~Code~@s3@]|M~Brd~[50L(2)|M~Trait No.~C(0)@n08@22R(2)|M~Seq #~C(0)@n6@15C|M~Gen~@s1@"
                 "120L(2)|M~Description~C(0)@s68@100L(2)|M~Prompt Text~C(0)@s30@30L(2)|M~Column~C(0)@s20@"
                 "120L(2)|M~Help~C(0)@s68@38L(2)|M~Picture~C(0)@s8@]|M~Trait Information~"
                 "[18C|M~Pos~@s1@20L(7)|M~Neg~L(0)@s1@]|M~Sign~L(9)";
    def.queue = {GDRBT::BRDCODE,   GDRBT::TRAITNUMB, GDRBT::TRAITSEQNO,   GDRBT::TRAITGENDER,
                 GDRBT::TRAITDESC, GDRBT::TRAITPROMPT, GDRBT::TRAITHEAD, GDRBT::TRAITHELP,
                 GDRBT::TRAITPICTURE, GDRBT::TRAITPOS, GDRBT::TRAITNEG};
    // The list offers these two sort orders, each tied to a key of this same table; a key of
    // another trait table would not fit the declaration set above.
    def.orders = {ui::BrowseOrder{QStringLiteral("Trait Number"), GDRBT::BRDCODETRAITNUMBK},
                  ui::BrowseOrder{QStringLiteral("Sequence Number"), GDRBT::BRDCODETRAITSEQNOK}};
    def.insertTip = QStringLiteral("Add a new RSA BLUP Trait record");
    def.editTip = QStringLiteral("Edit the Highlighted RSA BLUP Trait record");
    def.deleteTip = QStringLiteral("Delete the Highlighted RSA BLUP Trait record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.printButton = true;
    def.printTip = QStringLiteral("Print the RSA BLUP Trait Definition Information");
    def.report = [](DataContext& ctx, reports::ReportHost& host) { return reports::PrintRSABlupTraits(ctx, host); };

    // A reference, not a copy: captions and fields set through it land in def.form, where setForm
    // picks them up.
    ui::FormDefinition& form = def.form;
    form.insertCaption = QStringLiteral("Add a new RSA BLUP Trait record");
    form.changeCaption = QStringLiteral("Edit the RSA BLUP Trait record");
    ui::FormField gender = field(GDRBT::TRAITGENDER, " Trait Gender .:", "Trait gender code");
    // Each pair is the code followed by the text shown for it. The choices are set before gender
    // is copied into the field list below; set later, they would not reach the form.
    gender.choices = {{QStringLiteral("B"), QStringLiteral("Bi-sexual")},
                      {QStringLiteral("F"), QStringLiteral("Female")},
                      {QStringLiteral("M"), QStringLiteral("Male")}};
    // No gender chosen: OK goes back to it without a message (the member's record check).
    form.fields = {
        breedField(GDRBT::BRDCODE),
        traitNumberField(GDRBT::TRAITNUMB),
        field(GDRBT::TRAITSEQNO, "Trait Sequence Number .:", "Display/Print sequence number"),
        gender,
        field(GDRBT::TRAITDESC, "Trait Description .:", "Description of the trait"),
        field(GDRBT::TRAITPROMPT, "Trait Prompt Text .:", "Prompt text for the trait"),
        field(GDRBT::TRAITHEAD, "Trait Column Heading .:", "Column heading for the trait"),
        field(GDRBT::TRAITHELP, "Trait Help Message .:", "Trait Help Message and Tool Tip"),
        field(GDRBT::TRAITPICTURE, "Trait Display Picture .:", "Trait display picture"),
        field(GDRBT::TRAITPOS, "Trait Positive Sign .:", "Trait positive sign"),
        field(GDRBT::TRAITNEG, "Trait Negative Sign .:", "Trait negative sign"),
    };
    // Last step, since it copies the finished form into runForm. The kind has to agree with the
    // table above, as it picks both the member that the form saves through and the record type
    // that a delete works on.
    setForm(def, TraitKind::Rsa, access);
    return def;
}

ui::BrowseMember maceBlupTraitList(AccessControl* access)
{
    // Built like the RSA list, with two differences: no print button or report is set, and the
    // trait has neither a gender nor a help text among its fields.
    ui::BrowseMember def;
    def.table = &GDATA04C::decl();
    def.procedure = "BrwMaceBlupTraits";
    def.caption = QStringLiteral("Browse MACE BLUP Trait Records");
    def.listTip = def.caption;
    def.widthDlu = 420;
    def.heightDlu = 220;
    // Nine columns for the nine queue fields below, matched by position and without grouped
    // headings. The form further down lists the same nine fields in the same order.
    def.format = "30C|M~Brd Cde~@s3@30R(2)|M~Trait No.~C(0)@n6@30R(2)|M~Seq No~C(0)@n6@"
                 "120L(2)|M~Trait Description~C(0)@s68@100L(2)|M~Trait Prompt Text~C(0)@s25@"
                 "80L(2)|M~Trait Heading Text~C(0)@s20@20C|M~Pos~@s1@20C|M~Neg~@s1@80L(2)|M~Trait Picture~@s20@";
    def.queue = {GDMBT::BRDCODE,   GDMBT::TRAITNUMB, GDMBT::TRAITSEQNO, GDMBT::TRAITDESC, GDMBT::TRAITPROMPT,
                 GDMBT::TRAITHEAD, GDMBT::TRAITPOS,  GDMBT::TRAITNEG,   GDMBT::TRAITPICTURE};
    // The sequence key's name has no final K here, while the RSA and linear tables spell theirs
    // with one; copying a line between the lists needs this changed.
    def.orders = {ui::BrowseOrder{QStringLiteral("&Trait Number"), GDMBT::BRDCODETRAITNUMBK},
                  ui::BrowseOrder{QStringLiteral("&Sequence Number"), GDMBT::BRDCODETRAITSEQNO}};
    def.insertTip = QStringLiteral("Add a new MACE BLUP Trait record");
    def.editTip = QStringLiteral("Edit the Highlighted MACE BLUP Trait record");
    def.deleteTip = QStringLiteral("Delete the Highlighted MACE BLUP Trait record");
    def.closeTip = QStringLiteral("Close the Browse Window");

    ui::FormDefinition& form = def.form;
    form.insertCaption = QStringLiteral("Add a new MACE BLUP Trait record");
    form.changeCaption = QStringLiteral("Edit the MACE BLUP Trait record");
    // The trait number is a plain field here, not a traitNumberField, so this form adds no digits
    // check of its own to it.
    form.fields = {
        breedField(GDMBT::BRDCODE),
        field(GDMBT::TRAITNUMB, "Trait Number .:", "Trait unique identity number"),
        field(GDMBT::TRAITSEQNO, "Trait Sequence Number .:", "Display/Print sequence number"),
        field(GDMBT::TRAITDESC, "Trait Description .:", "Description of the trait"),
        field(GDMBT::TRAITPROMPT, "Trait Prompt Text .:", "Prompt text for the trait"),
        field(GDMBT::TRAITHEAD, "Trait Heading Text .:", "Column heading for the trait"),
        field(GDMBT::TRAITPOS, "Trait Positive Sign .:", "Trait positive sign"),
        field(GDMBT::TRAITNEG, "Trait Negative Sign .:", "Trait negative sign"),
        field(GDMBT::TRAITPICTURE, "Trait Display Picture .:", "Trait display picture"),
    };
    // Runs after the fields are filled, because the form is copied at this point. The Mace kind
    // belongs with the GDATA04C table set above.
    setForm(def, TraitKind::Mace, access);
    return def;
}

ui::BrowseMember linearClassTraitList(AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &GDATA04A::decl();
    def.procedure = "BrwLinearClassTraits";
    def.caption = QStringLiteral("Browse Linear Classification Trait Records");
    def.listTip = def.caption;
    def.widthDlu = 440;
    def.heightDlu = 220;
    // Fourteen columns for the fourteen queue fields below, matched by position across the
    // bracketed groups. For example, the two columns under Ideal Scores, 1st and 2+, are the tenth
    // and eleventh and show TRAITIDEAL1 and TRAITIDEAL2.
    def.format = "[21C|M~Code~@s3@]|M~Breed~[50R(2)|M~Trait No.~C(0)@n08@25R(2)|M~Seq #~C(0)@n6@"
                 "85L(2)|M~Description~C(0)@s68@]|M~Linear Treat Definition~[85L(2)|M~Text~C(0)@s25@]|M~Prompt~"
                 "[55L(2)|M~Heading~C(0)@s20@]|M~Column~[100L(2)|M~Tool Tip~C(0)@s68@]|M~Help Message &~"
                 "[38L(2)|M~Low Score~C(0)@s8@38L(2)|M~High Score~C(0)@s8@]|M~Connotation~"
                 "[24R(2)|M~1st~C(0)@n6@24R(2)|M~2+~C(0)@n6@]|M~Ideal Scores~"
                 "[30R(2)|M~Min~C(0)@n6@30R(2)|M~Max~C(0)@n6@]|M~Trait Values~36L(2)|M~Picture~L(4)@s8@";
    def.queue = {GDLCT::BRDCODE,     GDLCT::TRAITNUMB,   GDLCT::TRAITSEQNO, GDLCT::TRAITDESC, GDLCT::TRAITPROMPT,
                 GDLCT::TRAITHEAD,   GDLCT::TRAITHELP,   GDLCT::TRAITLOW,   GDLCT::TRIATHIGH, GDLCT::TRAITIDEAL1,
                 GDLCT::TRAITIDEAL2, GDLCT::TRAITMIN,    GDLCT::TRAITMAX,   GDLCT::TRAITPICT};
    def.orders = {ui::BrowseOrder{QStringLiteral("Trait Number"), GDLCT::BRDCODETRAITNUMBK},
                  ui::BrowseOrder{QStringLiteral("Sequence Number"), GDLCT::BRDCODETRAITSEQNOK}};
    def.insertTip = QStringLiteral("Add a new Linear Classification Trait record");
    def.editTip = QStringLiteral("Edit the Highlighted Linear Classification Trait record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Linear Classification Trait record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.printButton = true;
    def.printTip = QStringLiteral("Print the Linear Classification Definition Information");
    // Stored for later: the report runs when the browse calls this, with the context and host
    // passed in then.
    def.report = [](DataContext& ctx, reports::ReportHost& host) {
        return reports::PrintClassificationTraits(ctx, host);
    };

    ui::FormDefinition& form = def.form;
    form.insertCaption = QStringLiteral("Add a new Linear Classification Trait ");
    form.changeCaption = QStringLiteral("Edit the Linear Classification Trait");
    // The form shows the same fourteen fields as the list, in the same order. Trait numbers are
    // checked for digits here, as in the RSA form.
    form.fields = {
        breedField(GDLCT::BRDCODE),
        traitNumberField(GDLCT::TRAITNUMB),
        field(GDLCT::TRAITSEQNO, "Trait Sequence Number .:", "Display/Print sequence number"),
        field(GDLCT::TRAITDESC, "Trait Description .:", "Description of the trait"),
        field(GDLCT::TRAITPROMPT, "Trait Prompt Text .:", "Prompt text for the trait"),
        field(GDLCT::TRAITHEAD, "Trait Column Heading .:", "Column heading for the trait"),
        field(GDLCT::TRAITHELP, "Trait Help Message .:", "Trait Help Message and Tool Tip"),
        field(GDLCT::TRAITLOW, "Low Trait Score Connotation .:", "Low trait score connotation"),
        field(GDLCT::TRIATHIGH, "High Trait Score Connotation .:", "High trait score connotation"),
        field(GDLCT::TRAITIDEAL1, "Ideal Score for 1st Lactation Ewes .:", "Ideal score for 1st lactation Ewes"),
        field(GDLCT::TRAITIDEAL2, "Ideal Score for Mature Ewes .:", "Ideal score for mature Ewes"),
        field(GDLCT::TRAITMIN, "Trait Minimum Value .:", "Trait minimum value"),
        field(GDLCT::TRAITMAX, "Trait Maximum Value .:", "Trait maximum value"),
        field(GDLCT::TRAITPICT, "Trait Screen Picture .:", "Trait Screen Picture"),
    };
    // The Linear kind belongs with the GDATA04A table. A field added after this call would show in
    // def.form but not in the form that runs.
    setForm(def, TraitKind::Linear, access);
    return def;
}

void registerTraitProcedures(ui::ProcedureRegistry& registry)
{
    // The lambda builds the definition when it is called, so the access object handed over at that
    // moment is the one the form and the delete use. The folder argument is not needed by the
    // trait lists. The registered name repeats def.procedure, so renaming a list touches both
    // places.
    ui::registerBrowse(registry, QStringLiteral("BrwRSABlupTraits"),
                       [](AccessControl* access, const std::filesystem::path&) { return rsaBlupTraitList(access); });
    ui::registerBrowse(registry, QStringLiteral("BrwMaceBlupTraits"),
                       [](AccessControl* access, const std::filesystem::path&) { return maceBlupTraitList(access); });
    ui::registerBrowse(registry, QStringLiteral("BrwLinearClassTraits"), [](AccessControl* access,
                                                                             const std::filesystem::path&) {
        return linearClassTraitList(access);
    });
}

}  // namespace vlk::codes
