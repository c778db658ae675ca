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
#include "reports/codelists.h"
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

void warn(DataContext& ctx, const std::string& text, const char* caption = "Warning")
{
    ctx.errors().port().message(text, caption, Icon::Exclamation, Button::Ok);
}

// The code protected on a change looks as the kit makes it; a control the
// member adds itself gets the same treatment.
void protectOnChange(QLineEdit& edit)
{
    edit.setReadOnly(true);
    edit.setFocusPolicy(Qt::NoFocus);
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Base, QColor(0x00, 0xFF, 0xFF));
    edit.setPalette(palette);
}

// The species system codes ("SPEC" of breed "000"), chosen through the system-code lookup.
std::optional<std::pair<std::string, QString>> chooseSpecie(DataContext& ctx, QWidget* parent)
{
    return common::chooseSystemCode(ctx, SpecieCategory, AllBreeds, parent);
}

ui::LookupField specieLookup()
{
    ui::LookupField f;
    f.find = [](DataContext& ctx, const std::string& code) -> std::optional<QString> {
        const auto found = findSpecieCode(ctx, code);
        if (!found) return std::nullopt;
        return QString::fromStdString(found->description);
    };
    f.choose = chooseSpecie;
    return f;
}

ui::LookupField gs1Lookup()
{
    ui::LookupField f;
    f.find = [](DataContext& ctx, const std::string& code) -> std::optional<QString> {
        bool ok = false;
        const int number = QString::fromStdString(code).toInt(&ok);
        const auto found = ok ? findGs1SpecieCode(ctx, number) : std::nullopt;
        if (!found) return std::nullopt;
        return QString::fromStdString(*found);
    };
    f.choose = [](DataContext& ctx, QWidget* parent) -> std::optional<std::pair<std::string, QString>> {
        ctx.GLOBALREQUEST = Request::Select;
        if (!common::SelGS1SpecieCode(ctx, parent)) return std::nullopt;
        const auto& r = ctx.access<ZGDATA01B>().rec();
        return std::make_pair(std::to_string(r.GS1SPECDE), QString::fromStdString(std::string(clip(r.SPECDEDESC))));
    };
    return f;
}

// ---------------------------------------------------------------- breeds

ui::FormDefinition breedForm(std::shared_ptr<std::string> nextSpecie)
{
    ui::FormDefinition def;
    def.member = breedCodeMember();
    def.insertCaption = QStringLiteral("Add a new Breed Code record");
    def.changeCaption = QStringLiteral("Edit the Breed Code record");
    def.batchInsert = true;
    FormField code{GDBRD::BRDCODE, QStringLiteral("SA Breed Code .:"), QStringLiteral("The breed code")};
    code.protectedOnChange = true;
    code.threeDigits = true;
    code.history = true;
    FormField icar{GDBRD::ICARBRDCODE, QStringLiteral("ICAR Breed Code .:"), QStringLiteral("The ICAR breed code")};
    icar.history = true;
    FormField name{GDBRD::BREEDNAME, QStringLiteral("Breed Name .:"), QStringLiteral("The breed name")};
    name.history = true;
    FormField specie{GDBRD::SPECIECODE, QStringLiteral("Specie Code .:"),
                     QStringLiteral("The application specie code (F4 to select)")};
    specie.lookup = specieLookup();
    def.fields = {code, icar, name, specie};
    // A batch of breeds keeps the species of the breed last saved.
    def.prime = [nextSpecie](DataContext&, void* record) {
        static_cast<GDBRD::Record*>(record)->SPECIECODE = *nextSpecie;
    };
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
    def.form = breedForm(std::make_shared<std::string>(FirstSpecieEntry));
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
    FormField code{GDSPC::GS1SPECDE, QStringLiteral("Specie .:"), QStringLiteral("The GS1 specie code, 0 to 9")};
    code.protectedOnChange = true;
    code.history = true;
    FormField description{GDSPC::SPECDEDESC, QStringLiteral("Description .:"),
                          QStringLiteral("The GS1 specie code's description")};
    description.history = true;
    def.fields = {code, description};
    return def;
}

// The GS1 code is one character, a digit.
class UpdGS1SpecieCodes : public ui::UpdateForm {
public:
    UpdGS1SpecieCodes(DataContext& ctx, Request request, std::int64_t rowid, AccessControl* access,
                      const std::filesystem::path& settingsFile, QWidget* parent)
        : UpdateForm(ctx, gs1Form(), request, rowid, access, settingsFile, parent)
    {
        QLineEdit* code = editor(GDSPC::GS1SPECDE);
        code->setMaxLength(1);
        code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]")), code));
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
    def.queue = {GDSPC::GS1SPECDE, GDSPC::SPECDEDESC};
    def.orders = {BrowseOrder{QStringLiteral("Code"), GDSPC::GS1SPECDEK},
                  BrowseOrder{QStringLiteral("Description"), GDSPC::SPECDEDESCK}};
    def.insertTip = QStringLiteral("Add a new GS1 Specie Code record");
    def.editTip = QStringLiteral("Edit the highlighted GS1 Specie Code record");
    def.deleteTip = QStringLiteral("Delete the highlighted GS1 Specie Code record");
    def.form = gs1Form();
    ui::runOwnForm<UpdGS1SpecieCodes>(def, access);
    return def;
}

// ---------------------------------------------------------------- application species links

ui::FormDefinition appSpecieForm()
{
    ui::FormDefinition def;
    def.member = appSpecieCodeMember();
    def.insertCaption = QStringLiteral("Add a new Application Specie Code");
    def.changeCaption = QStringLiteral("Edit the Application Specie Code");
    def.batchInsert = true;
    def.historyKey = ui::HistoryKey::LetterH;
    FormField gs1{GDSPL::GS1SPECDE, QStringLiteral("GS1 RFID Specie Code .:"),
                  QStringLiteral("The GS1 RFID specie code (F4 to select)")};
    gs1.lookup = gs1Lookup();
    def.fields = {gs1};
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
    def.joins = {ui::ListJoin{&GDSCDE13_decl, GDSCDM::SCNUMBERK, GDSPL::SPECDENUM},
                 ui::ListJoin{&GDATA01B_decl, GDSPC::GS1SPECDEK, GDSPL::GS1SPECDE}};
    def.queue = {ui::ListField(0, GDSCDM::SYSCODE), ui::ListField(0, GDSCDM::SCDESCRIP), GDSPL::GS1SPECDE,
                 ui::ListField(1, GDSPC::SPECDEDESC), GDSPL::SPECDENUM};
    BrowseOrder byApplication{QStringLiteral("Application Code"), GDSPL::SPECDENUMK, LocatorKind::None};
    byApplication.thenByColumn = 0;
    def.orders = {byApplication, BrowseOrder{QStringLiteral("GS1 Code"), GDSPL::GS1SPECDEK, LocatorKind::Step}};
    def.insertTip = QStringLiteral("Add a new Application Specie Code link");
    def.editTip = QStringLiteral("Edit the highlighted Application Specie Code link");
    def.deleteTip = QStringLiteral("Delete the highlighted Application Specie Code link");
    def.form = appSpecieForm();
    ui::runOwnForm<UpdAppSpecieCodes>(def, access);
    return def;
}

}  // namespace

// ---------------------------------------------------------------- forms

UpdBreedCodes::UpdBreedCodes(DataContext& ctx, Request request, std::int64_t rowid,
                             const std::filesystem::path& settingsFile, QWidget* parent,
                             std::shared_ptr<std::string> nextSpecie)
    : UpdateForm(ctx, breedForm(nextSpecie), request, rowid, nullptr, settingsFile, parent),
      ctx_(ctx),
      nextSpecie_(std::move(nextSpecie)),
      specie_(editor(GDBRD::SPECIECODE))
{
    // A stored species code that is no species code shows as none.
    if (request == Request::Change && description(GDBRD::SPECIECODE)->text().isEmpty()) specie_->clear();
    // Typing in the entry or entering it has it checked when it is left.
    connect(specie_, &QLineEdit::textEdited, this, [this] { touched_ = true; });
}

UpdBreedCodes::UpdBreedCodes(DataContext& ctx, Request request, std::int64_t rowid,
                             const std::filesystem::path& settingsFile, QWidget* parent)
    : UpdBreedCodes(ctx, request, rowid, settingsFile, parent, std::make_shared<std::string>(FirstSpecieEntry))
{
}

bool UpdBreedCodes::checkSpecie()
{
    const std::string text = specie_->text().toStdString();
    const auto code = specieEntryCode(text);
    if (!code) {
        warn(ctx_, notNumericSpecieWarning(text));
        specie_->clear();
        description(GDBRD::SPECIECODE)->clear();
        specie_->setFocus();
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
    if (request() == Request::Insert || request() == Request::Change) {
        if (!checkSpecie() || !acceptAll()) return;
        *nextSpecie_ = specie_->text().toStdString();
    }
    UpdateForm::accept();
}

bool UpdBreedCodes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == specie_ && !checking_) {
        if (event->type() == QEvent::FocusIn) {
            touched_ = true;
        } else if (event->type() == QEvent::FocusOut && touched_ && !specie_->isReadOnly()) {
            checking_ = true;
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
    : UpdateForm(ctx, appSpecieForm(), request, rowid, access, settingsFile, parent),
      ctx_(ctx)
{
    QLineEdit* gs1 = editor(GDSPL::GS1SPECDE);
    auto* form = qobject_cast<QFormLayout*>(gs1->parentWidget()->layout());
    application_ = new QLineEdit(gs1->parentWidget());
    application_->setMaxLength(3);
    application_->setToolTip(QStringLiteral("The application specie code (F4 to select)"));
    applicationDescription_ = new QLabel(gs1->parentWidget());
    auto* row = new QHBoxLayout;
    row->addWidget(application_);
    row->addWidget(applicationDescription_, 1);
    if (form) form->insertRow(0, QStringLiteral("Application Specie Code .:"), row);
    setTabOrder(application_, gs1);
    application_->installEventFilter(this);

    auto& link = ctx_.access<GDATA01C>().rec();
    if (request == Request::Insert) {
        gs1->setText(QStringLiteral("0"));
        description(GDSPL::GS1SPECDE)->setText(QStringLiteral("All the Species"));
    } else {
        if (link.SPECDENUM != 0) {
            if (const auto found = findSpecieNumber(ctx_, link.SPECDENUM)) {
                application_->setText(QString::fromStdString(found->code));
                applicationDescription_->setText(QString::fromStdString(found->description));
            }
        }
        gs1->setText(QString::number(link.GS1SPECDE));
    }
    if (request == Request::Change || request == Request::View) protectOnChange(*application_);
    else application_->setFocus();
}

bool UpdAppSpecieCodes::acceptApplication()
{
    if (application_->isReadOnly()) return true;
    auto& link = ctx_.access<GDATA01C>().rec();
    std::string code = std::string(clip(application_->text().toStdString()));
    if (code.empty()) {
        link.SPECDENUM = 0;
        applicationDescription_->clear();
        return true;
    }
    code = ui::threeDigitCode(code);
    application_->setText(QString::fromStdString(code));
    if (const auto found = findSpecieCode(ctx_, code)) {
        link.SPECDENUM = found->number;
        applicationDescription_->setText(QString::fromStdString(found->description));
        return true;
    }
    return pickApplication();
}

bool UpdAppSpecieCodes::pickApplication()
{
    auto& link = ctx_.access<GDATA01C>().rec();
    const auto chosen = chooseSpecie(ctx_, this);
    if (!chosen) {
        link.SPECDENUM = 0;
        application_->clear();
        applicationDescription_->clear();
        application_->setFocus();
        return false;
    }
    link.SPECDENUM = ctx_.access<GDATA02A>().rec().SCNUMBER;
    application_->setText(QString::fromStdString(chosen->first));
    applicationDescription_->setText(chosen->second);
    return true;
}

void UpdAppSpecieCodes::accept()
{
    if (request() == Request::Insert || request() == Request::Change) {
        if (!acceptApplication() || !acceptAll()) return;
        QLineEdit* gs1 = editor(GDSPL::GS1SPECDE);
        const int code = gs1->text().toInt();
        if (const auto refusal = specieLinkRefusal(application_->text().toStdString(), code)) {
            warn(ctx_, *refusal, "Warning...");
            gs1->setFocus();
            return;
        }
        const int before = added();
        const QString gs1Description = description(GDSPL::GS1SPECDE)->text();
        UpdateForm::accept();
        if (request() == Request::Insert && added() > before) {
            // The next link starts blank but for the GS1 code just saved.
            application_->clear();
            applicationDescription_->clear();
            gs1->setText(QString::number(code));
            description(GDSPL::GS1SPECDE)->setText(gs1Description);
            application_->setFocus();
        }
        return;
    }
    UpdateForm::accept();
}

bool UpdAppSpecieCodes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == application_ && !application_->isReadOnly()) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
            procedure().guard([&] { pickApplication(); });
            return true;
        }
        if (event->type() == QEvent::FocusOut && !checking_) {
            checking_ = true;
            procedure().guard([&] { acceptApplication(); });
            checking_ = false;
        }
    }
    return UpdateForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the members' browses

ui::BrowseMember BrwBreedCodes()
{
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
