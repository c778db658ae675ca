// The breed codes, the GS1 species codes and the application species links:
// their browses and forms as members of the form kit.
#include "codes/ui/breedwindows.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <functional>
#include <memory>
#include <utility>

#include "codes/breedcodes.h"
#include "codes/ui/codesprocedures.h"
#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA01B.h"
#include "dictionary/generated/GDATA01C.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/globals.h"
#include "reports/reference/codelists.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "ui/procedureregistry.h"

namespace vlk::codes {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::FormField;
using ui::LocatorKind;

namespace {

// Goes through the context's user port with OK as the only answer, so a caller has no result to
// look at and carries on with its own clean-up.
void warn(DataContext& ctx, const std::string& text, const char* caption = "Warning")
{
    ctx.errors().port().message(text, caption, Icon::Exclamation, Button::Ok);
}

// The species system codes ("SPEC" of breed "000").
ui::LookupField specieLookup()
{
    // One definition serves both the breed form and the species link form, so a change to the
    // species offered here reaches both.
    return ui::lookupThrough(common::SelSystemCode(), common::systemCodesOf(SpecieCategory, AllBreeds));
}

// ---------------------------------------------------------------- breeds

ui::FormDefinition breedForm()
{
    ui::FormDefinition def;
    def.member = breedCodeMember();
    def.insertCaption = QStringLiteral("Add a new Breed Code record");
    def.changeCaption = QStringLiteral("Edit the Breed Code record");
    def.batchInsert = true;
    // The code is what BRDCODEK finds a breed by, so it is typed for a new record and locked on a
    // change. Both settings go on the local field before it is copied into def.fields; set
    // afterwards they would not reach the form.
    FormField code = ui::historyField(GDBRD::BRDCODE, QStringLiteral("SA Breed Code .:"), QStringLiteral("The breed code"));
    code.protectedOnChange = true;
    code.threeDigits = true;
    def.fields = {code,
                  ui::historyField(GDBRD::ICARBRDCODE, QStringLiteral("ICAR Breed Code .:"),
                                   QStringLiteral("The ICAR breed code")),
                  ui::historyField(GDBRD::BREEDNAME, QStringLiteral("Breed Name .:"), QStringLiteral("The breed name")),
                  ui::codeField(GDBRD::SPECIECODE, QStringLiteral("Specie Code .:"),
                                QStringLiteral("The application specie code (F4 to select)"), specieLookup())};
    // The first breed proposes the first species; a batch keeps the species of the breed last saved.
    def.prime = [](ui::FormAccess& form) {
        // The form hands its record over untyped. The cast holds only while def.member is the
        // breed member, whose record is a GDBRD one.
        static_cast<GDBRD::Record*>(form.record())->SPECIECODE = std::string(FirstSpecieEntry);
    };
    def.carried = {GDBRD::SPECIECODE};
    return def;
}

ui::BrowseMember breedBrowse()
{
    ui::BrowseMember def;
    def.table = &GDATA01A_decl;
    def.procedure = "BrwBreedCodes";
    def.caption = QStringLiteral("Browse Breed Codes");
    def.listTip = QStringLiteral("Browsing the Breed Code Records");
    def.widthDlu = 300;
    def.heightDlu = 220;
    def.format = "[25L(2)|M~SA~C(0)@s3@25L(2)|M~ICAR~C(0)@s3@]|M~Breed Code~165L(2)|M~Breed Name~C(0)@s50@"
                 "[12L(2)|M~Code~@s3@]|M~Specie~L";
    // The fields fill the columns of the format by position: SA code, ICAR code, name, species
    // code. A column added or moved in one has to be added or moved in the other.
    def.queue = {GDBRD::BRDCODE, GDBRD::ICARBRDCODE, GDBRD::BREEDNAME, GDBRD::SPECIECODE};
    def.orders = {BrowseOrder{QStringLiteral("Breed Code"), GDBRD::BRDCODEK},
                  BrowseOrder{QStringLiteral("Breed Name"), GDBRD::BREEDNAMEK},
                  BrowseOrder{QStringLiteral("Specie Code"), GDBRD::SPECIECODEK, LocatorKind::Incremental, -1,
                              {GDBRD::ICARBRDCODE.index}}};
    def.insertTip = QStringLiteral("Add a new Breed Code record");
    def.editTip = QStringLiteral("Edit the highlighted Breed Code record");
    def.deleteTip = QStringLiteral("Delete the highlighted Breed Code record");
    def.printButton = true;
    def.printTip = QStringLiteral("Print the Breed Codes");
    def.report = [](DataContext& ctx, reports::ReportHost& host) { return reports::PrintBreedCodes(ctx, host); };
    // This copy of the form definition is for the browse; the constructor of UpdBreedCodes calls
    // breedForm() again for its own. Anything changed on def.form here would not show in that
    // window, so changes belong in breedForm().
    def.form = breedForm();
    // Breeds pass their own two callbacks because UpdBreedCodes takes no access control, unlike
    // the two other forms here. A deletion opens no UpdBreedCodes window: deleteBreedCode gets the
    // row id alone and its result goes back to the browse.
    ui::runOwnForm(
        def, nullptr,
        [](DataContext& ctx, Request request, std::int64_t rowid, const std::filesystem::path& settings,
           QWidget* parent) { return std::make_unique<UpdBreedCodes>(ctx, request, rowid, settings, parent); },
        [](DataContext& ctx, std::int64_t rowid, const std::filesystem::path&, QWidget*) {
            return deleteBreedCode(ctx, rowid);
        });
    return def;
}

// ---------------------------------------------------------------- GS1 species

ui::FormDefinition gs1Form()
{
    ui::FormDefinition def;
    def.member = gs1SpecieCodeMember();
    def.insertCaption = QStringLiteral("Add a new GS1 Specie Code Record");
    def.changeCaption = QStringLiteral("Edit the GS1 Specie Code Record");
    def.batchInsert = true;
    def.historyKey = ui::HistoryKey::LetterH;
    // As with the breeds, the code is locked on a change, so a stored record keeps the key it is
    // found by.
    FormField code = ui::historyField(GDSPC::GS1SPECDE, QStringLiteral("Specie .:"), QStringLiteral("The GS1 specie code, 0 to 9"));
    code.protectedOnChange = true;
    def.fields = {code, ui::historyField(GDSPC::SPECDEDESC, QStringLiteral("Description .:"),
                                         QStringLiteral("The GS1 specie code's description"))};
    return def;
}

// The GS1 code is one character, a digit.
class UpdGS1SpecieCodes : public ui::UpdateForm {
public:
    UpdGS1SpecieCodes(DataContext& ctx, Request request, std::int64_t rowid, AccessControl* access,
                      const std::filesystem::path& settingsFile, QWidget* parent)
        : UpdateForm(ctx, gs1Form(), request, rowid, access, settingsFile, parent)
    {
        // The editors are there once the base constructor has built the fields of gs1Form(), so a
        // field used here has to stay in that definition.
        QLineEdit* code = editor(GDSPC::GS1SPECDE);
        code->setMaxLength(1);
        // With the length limit this leaves room for one digit: 7 can be typed, x cannot. The
        // entry can still be emptied, since a validator holds back only input that could not
        // become valid, and text set by the program is not held back by it. The editor is the
        // validator's parent and deletes it.
        code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]")), code));
        // The same 45 characters as the description column of the browse (@s45@).
        editor(GDSPC::SPECDEDESC)->setMaxLength(45);
    }
};

ui::BrowseMember gs1Browse(AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &GDATA01B_decl;
    def.procedure = "BrwGS1SpecieCodes";
    def.caption = QStringLiteral("Browse GS1 Specie Code Records");
    def.listTip = QStringLiteral("Browsing the GS1 Specie Code Records");
    def.widthDlu = 230;
    def.heightDlu = 200;
    def.format = "[16C|M~Cde~@s1@180L(2)|M~Description~@s45@]|~Specie~";
    // Two fields for the two columns of the format, in the same order.
    def.queue = {GDSPC::GS1SPECDE, GDSPC::SPECDEDESC};
    def.orders = {BrowseOrder{QStringLiteral("Code"), GDSPC::GS1SPECDEK},
                  BrowseOrder{QStringLiteral("Description"), GDSPC::SPECDEDESCK}};
    def.insertTip = QStringLiteral("Add a new GS1 Specie Code record");
    def.editTip = QStringLiteral("Edit the highlighted GS1 Specie Code record");
    def.deleteTip = QStringLiteral("Delete the highlighted GS1 Specie Code record");
    def.form = gs1Form();
    // The access control handed to the browse is passed on here for its form, whose constructor
    // expects one.
    ui::runOwnForm<UpdGS1SpecieCodes>(def, access);
    return def;
}

// ---------------------------------------------------------------- application species links

ui::FormDefinition appSpecieForm()
{
    ui::FormDefinition def;
    // This assigns the member whole, so the recordCheck set on it further down has to come after
    // this line or it would be overwritten.
    def.member = appSpecieCodeMember();
    def.insertCaption = QStringLiteral("Add a new Application Specie Code");
    def.changeCaption = QStringLiteral("Edit the Application Specie Code");
    def.batchInsert = true;
    def.historyKey = ui::HistoryKey::LetterH;
    // The application species is entered by its code and kept as its number.
    FormField application = ui::codeField(GDSPL::SPECDENUM, QStringLiteral("Application Specie Code .:"),
                                          QStringLiteral("The application specie code (F4 to select)"), specieLookup());
    application.protectedOnChange = true;
    // The record holds the species number while the user types and sees its code. The lookup is
    // already there to be changed because codeField was given one; without it this access would be
    // undefined.
    application.lookup->storesNumber = true;
    // What was typed is put through threeDigitCode before it is used as a code, so a short entry
    // and its full form are treated by one rule.
    application.lookup->code = [](ui::UpdateForm&, const std::string& typed) -> std::optional<std::string> {
        return ui::threeDigitCode(typed);
    };
    def.fields = {application, ui::codeField(GDSPL::GS1SPECDE, QStringLiteral("GS1 RFID Specie Code .:"),
                                              QStringLiteral("The GS1 RFID specie code (F4 to select)"),
                                              ui::lookupThrough(common::SelGS1SpecieCode()))};
    // The next link starts blank but for the GS1 code just saved.
    def.carried = {GDSPL::GS1SPECDE};
    // Application code "000" and GS1 code 0 only go together.
    def.member.recordCheck = [](DataContext& ctx, void* record) -> std::optional<RecordRefusal> {
        const auto& link = *static_cast<const GDSPL::Record*>(record);
        // The record carries only the number, so the species is read back to get the code the rule
        // is written for. A number that finds no species goes on as an empty code, and
        // specieLinkRefusal decides on that too.
        const auto application = findSpecieNumber(ctx, link.SPECDENUM);
        const auto refusal = specieLinkRefusal(application ? application->code : std::string(), link.GS1SPECDE);
        if (!refusal) return std::nullopt;
        // The refusal points at the GS1 entry because it is the one of the two that stays open on
        // a change; the application species is locked then.
        return RecordRefusal{GDSPL::GS1SPECDE, *refusal, "Warning..."};
    };
    return def;
}

ui::BrowseMember appSpecieBrowse(AccessControl* access)
{
    ui::BrowseMember def;
    def.table = &GDATA01C_decl;
    def.procedure = "BrwAppSpecieCodes";
    def.caption = QStringLiteral("Browse Application Specie Codes...");
    def.listTip = QStringLiteral("Browsing the Application Specie Codes");
    def.widthDlu = 480;
    def.heightDlu = 200;
    def.format = "[20C|M~Code~@s3@200L(2)|M~Description~C(0)@s68@]|~Application Specie~"
                 "[20C|M~Code~@n1@200L(2)|M~Description~C(0)@s68@]|~GS1 Specie~";
    // The position in this list is the number ListField uses below: 0 is the system code found by
    // its number, 1 the GS1 species found by its code. Swapping the two joins would make those
    // fields read from the wrong table.
    def.joins = {ui::ListJoin{&GDSCDE13_decl, GDSCDM::SCNUMBERK, GDSPL::SPECDENUM},
                 ui::ListJoin{&GDATA01B_decl, GDSPC::GS1SPECDEK, GDSPL::GS1SPECDE}};
    // The first four fields fill the four columns of the format. SPECDENUM comes last and has no
    // column, so a new column must go in before it.
    def.queue = {ui::ListField(0, GDSCDM::SYSCODE), ui::ListField(0, GDSCDM::SCDESCRIP), GDSPL::GS1SPECDE,
                 ui::ListField(1, GDSPC::SPECDEDESC), GDSPL::SPECDENUM};
    // The key runs by the stored number, while column 0 shows the species code. The 0 in
    // thenByColumn counts from the front of the queue, so it has to follow if SYSCODE is moved.
    BrowseOrder byApplication{QStringLiteral("Application Code"), GDSPL::SPECDENUMK, LocatorKind::None};
    byApplication.thenByColumn = 0;
    def.orders = {byApplication, BrowseOrder{QStringLiteral("GS1 Code"), GDSPL::GS1SPECDEK, LocatorKind::Step}};
    def.insertTip = QStringLiteral("Add a new Application Specie Code link");
    def.editTip = QStringLiteral("Edit the highlighted Application Specie Code link");
    def.deleteTip = QStringLiteral("Delete the highlighted Application Specie Code link");
    def.form = appSpecieForm();
    // Insert, change and delete rest on the form class alone here, with no deletion callback as
    // the breeds have.
    ui::runOwnForm<UpdAppSpecieCodes>(def, access);
    return def;
}

}  // namespace

// ---------------------------------------------------------------- forms

UpdBreedCodes::UpdBreedCodes(DataContext& ctx, Request request, std::int64_t rowid,
                             const std::filesystem::path& settingsFile, QWidget* parent)
    : UpdateForm(ctx, breedForm(), request, rowid, nullptr, settingsFile, parent),
      ctx_(ctx),
      specie_(editor(GDBRD::SPECIECODE))
{
    // A stored species code that is no species code shows as none.
    if (request == Request::Change && description(GDBRD::SPECIECODE)->text().isEmpty()) specie_->clear();
    // Typing in the entry or entering it has it checked when it is left.
    connect(specie_, &QLineEdit::textEdited, this, [this] { touched_ = true; });
}

// Brings the entry to its code form and says whether the caller may go on. Text that
// specieEntryCode cannot read is warned about and wiped with its description, and the focus goes
// back to the entry. Otherwise the code replaces the text, except that an empty entry nobody has
// touched is left as it is. The text set here does not raise touched_, since setText sends no
// textEdited.
bool UpdBreedCodes::checkSpecie()
{
    const std::string text = specie_->text().toStdString();
    const auto code = specieEntryCode(text);
    if (!code) {
        warn(ctx_, notNumericSpecieWarning(text));
        specie_->clear();
        description(GDBRD::SPECIECODE)->clear();
        specie_->setFocus();
        // Cleared after setFocus, because gaining the focus raises the mark again when the check
        // runs from accept(), where checking_ is not set. The wiped entry then counts as untouched
        // until it is typed in or entered again.
        touched_ = false;
        return false;
    }
    // Left empty, the entry stands for every species.
    if (touched_ || !clip(text).empty()) specie_->setText(QString::fromStdString(*code));
    touched_ = false;
    return true;
}

void UpdBreedCodes::accept()
{
    // The species goes first so that acceptAll works on the settled code instead of the raw text,
    // and a refusal there skips acceptAll and keeps the window open. Requests other than insert
    // and change go straight to the base class.
    if ((request() == Request::Insert || request() == Request::Change) && (!checkSpecie() || !acceptAll())) return;
    UpdateForm::accept();
}

// Checks the species when the entry is left, before the base class sees the same event, so the
// kit's own handling finds the settled text. The event is passed on whatever the check says.
bool UpdBreedCodes::eventFilter(QObject* watched, QEvent* event)
{
    // The warning takes the focus and gives it back, which sends further focus events to this
    // entry while the check is still running. checking_ keeps those from marking it or starting a
    // second check.
    if (watched == specie_ && !checking_) {
        if (event->type() == QEvent::FocusIn) {
            // Entering is enough to raise the mark: an empty entry that is only tabbed through
            // becomes "000", while one that is not visited stays blank.
            touched_ = true;
        } else if (touched_ && !specie_->isReadOnly() && leftForAnotherControl(*event)) {
            checking_ = true;
            // Starts as false so that a check which does not run to its end counts as refused. The
            // flag is then set by hand because setText and clear reset the editor's modified
            // state, which would otherwise hide an accepted code from the lookup.
            bool numeric = false;
            procedure().guard([&] { numeric = checkSpecie(); });
            checking_ = false;
            // The kit's lookup runs on what was accepted here.
            specie_->setModified(numeric);
        }
    }
    return UpdateForm::eventFilter(watched, event);
}

UpdAppSpecieCodes::UpdAppSpecieCodes(DataContext& ctx, Request request, std::int64_t rowid, AccessControl* access,
                                     const std::filesystem::path& settingsFile, QWidget* parent)
    : UpdateForm(ctx, appSpecieForm(), request, rowid, access, settingsFile, parent)
{
    // The editor belongs to the number field but takes the code, hence three characters, as in the
    // @s3 column of the browse.
    applicationEdit()->setMaxLength(3);
}

// ---------------------------------------------------------------- the members' browses

ui::BrowseMember BrwBreedCodes()
{
    // Gives other code the definition kept local to this file; each call builds a new one, so a
    // caller may change its copy.
    return breedBrowse();
}

ui::BrowseMember BrwGS1SpecieCodes(AccessControl* access)
{
    return gs1Browse(access);
}

ui::BrowseMember BrwAppSpecieCodes(AccessControl* access)
{
    return appSpecieBrowse(access);
}

// Registers builders, not finished browses: a definition is made when its builder is called, with
// the access control given then. The breed builder ignores that argument, as its form takes none.
// Each name equals the procedure name inside the definition, so a rename has to be made in both
// places.
void registerBreedProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, QStringLiteral("BrwBreedCodes"),
                       [](AccessControl*, const std::filesystem::path&) { return breedBrowse(); });
    ui::registerBrowse(registry, QStringLiteral("BrwGS1SpecieCodes"),
                       [](AccessControl* access, const std::filesystem::path&) { return gs1Browse(access); });
    ui::registerBrowse(registry, QStringLiteral("BrwAppSpecieCodes"),
                       [](AccessControl* access, const std::filesystem::path&) { return appSpecieBrowse(access); });
}

}  // namespace vlk::codes
