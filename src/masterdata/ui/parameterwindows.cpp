// The forms of the installation's and the data set's single records.
#include "masterdata/ui/parameterwindows.h"

#include <QLineEdit>

#include "common/ui/flocklookups.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/SDATA02A.h"
#include "common/codes/codes.h"
#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "masterdata/communication.h"
#include "masterdata/folderpaths.h"
#include "masterdata/parameters.h"
#include "masterdata/ui/masterdataprocedures.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/procedurehalted.h"
#include "runtime/userport.h"
#include "ui/procedureregistry.h"
#include "ui/singlerecordform.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

// The length is passed along because a string_view need not end in a null character; building the
// QString from the pointer alone could read past the text.
QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// The form hands out its record untyped, so this cast holds just for a form on the system
// parameter record. It returns a reference: what the flock and breed hooks assign goes straight
// into the form's own buffer.
GDSPT::Record& systemRecord(ui::UpdateForm& form)
{
    return *static_cast<GDSPT::Record*>(form.record());
}

// The flock lookup: a chosen flock fills the number and its name; a
// cancelled one clears the name and leaves the focus on the flock.
bool chooseFlock(ui::UpdateForm& form)
{
    GDSPT::Record& r = systemRecord(form);
    const auto chosen = ui::choose<HDATA01A>(ui::callFrom(form.context(), &form), common::SelFlock(), &form);
    // On cancel the number in the record stays as it was; the name beside it is cleared and the
    // false result lets leaveFlock refuse the field.
    if (!chosen) {
        form.setDescription(GDSPT::HRDNUMB, {});
        form.focusField(GDSPT::HRDNUMB);
        return false;
    }
    // Record and editor are set together so that they agree: leaveBreed and the breed's F4 read
    // the flock from the record, while the user sees the editor.
    r.HRDNUMB = chosen->HRDNUMB;
    form.editor(GDSPT::HRDNUMB)->setText(QString::number(r.HRDNUMB));
    form.setDescription(GDSPT::HRDNUMB, QString::fromStdString(std::string(clip(chosen->HERDNAME))));
    return true;
}

// The flock must be one HDATA01A holds: a missing one opens the flock lookup.
bool leaveFlock(ui::UpdateForm& form)
{
    const GDSPT::Record& r = systemRecord(form);
    // The tests run left to right and stop at the first that holds. Flock 0 means none and passes;
    // a number with a name passes without a window; one without a name opens the lookup, whose
    // outcome then decides whether the field may be left.
    return r.HRDNUMB == 0 || flockName(form.context(), r.HRDNUMB) || chooseFlock(form);
}

// The breeds of the primary flock: a chosen one fills the code and its name.
bool chooseBreed(ui::UpdateForm& form)
{
    GDSPT::Record& r = systemRecord(form);
    ui::LookupContext flock;
    // The breed lookup is given the flock held in the record, so that number must not be 0 here.
    // Both callers see to it: leaveBreed and the breed's F4 send the focus to the flock instead
    // when it is 0.
    flock.flock = r.HRDNUMB;
    const auto chosen = ui::choose<HDATA01B>(ui::callFrom(form.context(), &form, flock), common::SelFlockBreed(), &form);
    // As with the flock, a cancelled lookup leaves the typed code in the record and clears just
    // its name; false then makes leaveBreed refuse.
    if (!chosen) {
        form.setDescription(GDSPT::BRDCODE, {});
        form.focusField(GDSPT::BRDCODE);
        return false;
    }
    r.BRDCODE = chosen->BRDCODE;
    // One clipped copy of the fixed-width code serves both the editor and the name lookup, so the
    // two show the same breed.
    const std::string breed(clip(r.BRDCODE));
    form.editor(GDSPT::BRDCODE)->setText(QString::fromStdString(breed));
    form.setDescription(GDSPT::BRDCODE, QString::fromStdString(common::GETEXTBREEDNAME(form.context(), breed)));
    return true;
}

// The breed must be one the primary flock keeps; without a flock it waits
// for one.
bool leaveBreed(ui::UpdateForm& form)
{
    const GDSPT::Record& r = systemRecord(form);
    const std::string breed(clip(r.BRDCODE));
    // An empty breed is accepted before the flock is looked at, so a record with neither flock nor
    // breed passes. Testing the flock first would trap the user on an empty breed field.
    if (breed.empty()) return true;
    // The focus goes to the flock rather than back to the breed, because the breed cannot be
    // judged until a flock is there.
    if (r.HRDNUMB == 0) {
        form.focusField(GDSPT::HRDNUMB);
        return false;
    }
    // The global flock number is set before the check and the lookup that may follow it, and it
    // still holds this flock after the function returns.
    GBL.FLKNUMB = r.HRDNUMB;
    // The lookup opens just when the flock does not keep the typed breed; a breed it keeps passes
    // with no window, and otherwise the choice made or cancelled is the answer.
    return flockKeepsBreed(form.context(), r.HRDNUMB, breed) || chooseBreed(form);
}

// The table's own check of the field, its message shown; a refusal keeps the focus there.
std::function<bool(ui::UpdateForm&)> tableCheck(const TableDecl& table, FieldId field)
{
    // The returned hook keeps the table declaration by reference and runs long after this call, so
    // the declaration must outlive the form. The callers pass what decl() returns. The field id is
    // copied.
    return [&table, field](ui::UpdateForm& form) {
        if (fieldPasses(form.context(), table, field)) return true;
        form.focusField(field);
        return false;
    };
}

// The base of the typed and shown fields: checked, display and the folder field start from it. Tab
// and group stay unset here and are filled in by the function that collects the fields.
ui::FormField text(FieldId field, const char* label, const char* picture)
{
    ui::FormField f{field, QString::fromUtf8(label), {}};
    f.picture = picture;
    return f;
}

// A folder field: a folder longer than the field is refused, never stored cut.
ui::FormField folderField(ui::FormField f)
{
    f.refusedWhenLonger = true;
    return f;
}

// The table passed must be the one that owns the field, since its check is run against that
// declaration. The check takes the field's leave hook, so a field needing its own hook, like the
// flock, is built with text instead.
ui::FormField checked(const TableDecl& table, FieldId field, const char* label, const char* picture)
{
    ui::FormField f = text(field, label, picture);
    f.leave = tableCheck(table, field);
    return f;
}

ui::FormField display(FieldId field, const char* label, const char* picture)
{
    ui::FormField f = text(field, label, picture);
    f.displayOnly = true;
    return f;
}

ui::FormField checkBox(FieldId field, const char* label)
{
    ui::FormField f{field, QString::fromUtf8(label), {}};
    f.checkBox = true;
    return f;
}

// Each choice is the stored value followed by its caption. The buttons are laid out across by
// default; a caller wanting them otherwise resets optionsAcross afterwards, as the reader type
// does.
ui::FormField options(FieldId field, const char* label, std::vector<std::pair<QString, QString>> choices)
{
    ui::FormField f{field, QString::fromUtf8(label), {}};
    f.options = std::move(choices);
    f.optionsAcross = true;
    return f;
}

// The first text of a pair is what the record stores, the second what the user sees: choosing Even
// stores 2. The list is built once and shared by the three serial lines, so changing a code here
// changes all of them.
const std::vector<std::pair<QString, QString>>& parities()
{
    static const std::vector<std::pair<QString, QString>> list{
        {"0", "None"}, {"1", "Odd"}, {"2", "Even"}, {"3", "Mark"}, {"4", "Space"}};
    return list;
}

// Value and caption are the same text, so the lambda makes each pair from one string. It runs
// once, at the first call, and later calls return the same list.
const std::vector<std::pair<QString, QString>>& bauds()
{
    static const std::vector<std::pair<QString, QString>> list = [] {
        std::vector<std::pair<QString, QString>> l;
        for (const char* b : {"300", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"})
            l.emplace_back(b, b);
        return l;
    }();
    return list;
}

// Writes the record back as read, a failure ending the procedure under its step and message.
std::function<int(DataContext&, void*, void*)> writer(const TableDecl& table, std::string_view procedure,
                                                      std::uint16_t step, std::string_view failure)
{
    // The procedure name and failure text are captured as views, which copy a pointer and a length
    // but no characters; the texts behind them must live as long as the form. The middle argument
    // is not used: the write is given the record as it was read, which is what lets it be compared
    // with the stored one.
    return [&table, procedure, step, failure](DataContext& ctx, void*, void* asRead) {
        return writeSingleRecord(ctx, table, asRead, procedure, step, failure);
    };
}

// A parameter record's form on its member, which writes the record back and
// names the rights of its control list.
ui::FormDefinition parameterForm(FormMember member, const char* caption)
{
    // Fills in what the three parameter forms share. The caller still has to add the tab rights,
    // the fields and whatever hooks and Defaults button its record needs.
    ui::FormDefinition def;
    def.member = std::move(member);
    def.changeCaption = QString::fromUtf8(caption);
    def.singleRecord = true;
    return def;
}

// A Defaults button writing under its own step.
ui::DefaultsButton defaultsButton(const TableDecl& table, std::string_view procedure, std::string_view question,
                                  const char* tip, std::uint16_t step, std::string_view updateFailure)
{
    // The question is copied into the button, while procedure and updateFailure go on to the
    // writer as views. The fill step is not set here: each caller adds it, because the default
    // values depend on the record.
    ui::DefaultsButton defaults{std::string(question), QString::fromUtf8(tip), std::string(DefaultsEntry)};
    defaults.write = writer(table, procedure, step, updateFailure);
    return defaults;
}

ui::UpdateForm* openParameterForm(ui::ProcedureHost& host, ui::FormDefinition def, const ui::SingleRecordOpen& open,
                                  QWidget* parent)
{
    // The right to open is tested before the form is built, so a refusal returns null with no
    // window made and no record opened. The test must also come before the definition is moved
    // away below, since it reads the rights from it.
    if (!openAllowed(host.context(), WindowRights(host.accessControl(), def.member.rights))) return nullptr;
    // The cast is not checked at run time: it relies on openSingleRecordForm building an
    // UpdateForm. A null result stays null.
    return static_cast<ui::UpdateForm*>(
        ui::openSingleRecordForm(host, std::move(def), open, {}, parent));
}

// The primary flock and breed, each with its name beside it and F4's choice;
// the breed's F4 asks for the flock first.
ui::FormField primaryFlockField()
{
    ui::FormField flock = text(GDSPT::HRDNUMB, "Primary Flock Number .:", "n_6B");
    // The name is found from the text handed in, not from the record, so it can follow the editor.
    // Text that is no number reads as 0, and a number without a name gives no description.
    flock.describe = [](ui::UpdateForm& form, const QString& number) -> std::optional<QString> {
        const auto name = flockName(form.context(), static_cast<std::uint16_t>(number.trimmed().toUInt()));
        if (!name) return std::nullopt;
        return QString::fromStdString(*name);
    };
    flock.leave = leaveFlock;
    // The result is dropped because F4 has nothing to refuse; chooseFlock has already updated the
    // form or put the focus back.
    flock.lookupKey = [](ui::UpdateForm& form) { chooseFlock(form); };
    return flock;
}

ui::FormField primaryBreedField()
{
    ui::FormField breed = text(GDSPT::BRDCODE, "Primary Breed Code .:", "s3");
    // A blank code returns before the name lookup, so an empty field has no description.
    breed.describe = [](ui::UpdateForm& form, const QString& code) -> std::optional<QString> {
        const std::string breedCode = code.trimmed().toStdString();
        if (breedCode.empty()) return std::nullopt;
        return QString::fromStdString(common::GETEXTBREEDNAME(form.context(), breedCode));
    };
    breed.leave = leaveBreed;
    // With flock 0 there is no list of breeds to offer, so F4 moves to the flock field; with a
    // flock set it opens that flock's breeds.
    breed.lookupKey = [](ui::UpdateForm& form) {
        if (systemRecord(form).HRDNUMB == 0)
            form.focusField(GDSPT::HRDNUMB);
        else
            chooseBreed(form);
    };
    return breed;
}

// The order of the list is the order of the fields on the form. The flock stands before the breed
// because the breed is checked against it.
std::vector<ui::FormField> systemParameterFields()
{
    const TableDecl& table = GDATA03A::decl();
    std::vector<ui::FormField> fields = {
        text(GDSPT::LINESPPP, "Multi-Column Group Reports - Lines per Page - Portrait .:", "n3"),
        text(GDSPT::LINESPPL, "Multi-Column Group Reports - Lines per Page - Landscape .:", "n3"),
        text(GDSPT::PROBDATE, "Potential Problem Warning Date .:", "d06B"),
        checked(table, GDSPT::HRDCMPFLAG, "Warning flag for Flock Composition Compilation (Day of Month) .:", "n3"),
        display(GDSPT::FMCDATE, "Last Feeding Material Consumed Calculation Date .:", "d06B"),
        checked(table, GDSPT::FMCINTVAL, "Feeding Material Consumed Calculation Interval .:", "n3"),
        checkBox(GDSPT::CLRNSRFLAG, "Clear Normal Ram Recommendations at Lambing .:"),
        checkBox(GDSPT::CLRESRFLAG, "Clear Embryo Flushing Ram Recommendations at Lambing .:"),
        primaryFlockField(),
        primaryBreedField(),
        options(GDSPT::ELTTAGTYPE, "Electronic Tag Type .:",
                {{"H", " Ultra High Frequency Tags"}, {"L", " Low Frequency Tags"}, {"N", " Not Applicable"}}),
        display(GDSPT::RFIDTAGDATE, "RFID Tag Number Standard Date .:", "d06b"),
        display(GDSPT::RFIDHEAD, "RFID Tag Number Header .:", "s22"),
        display(GDSPT::BUPDATE, "Last Backup Date .:", "d06B"),
        display(GDSPT::BUPFEXT, "Backup File Name Extention .:", "n2"),
        checked(table, GDSPT::BUPINTVAL, "Backup Interval .:", "n3"),
        folderField(text(GDSPT::BUPFOLDER, "Database Backup Folder .:", "s115")),
    };
    // The tab text must stay the same as the one in tabRights of systemParametersForm, which ties
    // the tab to its right.
    for (ui::FormField& f : fields) f.tab = QStringLiteral("Parameters");
    return fields;
}

std::vector<ui::FormField> seasonFields()
{
    // Each month becomes one set of four buttons captioned with its name. The stored letter is not
    // always the season's first: S is Spring and M is Summer, so choosing Summer for January
    // stores M.
    const std::pair<FieldId, const char*> months[] = {
        {GDSPT::JANUARY, " January "},     {GDSPT::FEBRUARY, " February "}, {GDSPT::MARCH, " March "},
        {GDSPT::APRIL, " April "},         {GDSPT::MAY, " May "},           {GDSPT::JUNE, " June "},
        {GDSPT::JULY, " July "},           {GDSPT::AUGUST, " August "},     {GDSPT::SEPTEMBER, " September "},
        {GDSPT::OCTOBER, " October "},     {GDSPT::NOVEMBER, " November "}, {GDSPT::DECEMBER, " December "}};
    std::vector<ui::FormField> fields;
    for (const auto& [field, month] : months) {
        ui::FormField f =
            options(field, month, {{"S", "Spring"}, {"M", "Summer"}, {"A", "Autumn"}, {"W", "Winter"}});
        f.tab = QStringLiteral("Seasons");
        fields.push_back(std::move(f));
    }
    return fields;
}

// One serial line's settings in its group: port, baud rate, parity, data and stop bits.
std::vector<ui::FormField> serialLine(const QString& group, FieldId port, FieldId baud, const char* baudLabel,
                                      FieldId parity, FieldId data, FieldId stop)
{
    // Called once per device with that device's field ids. Data and stop bits run the table's
    // check when left, while the port has none here: ports that clash are refused for the whole
    // record in communicationParametersForm.
    const TableDecl& table = GDATA03B::decl();
    ui::FormField b{baud, QString::fromUtf8(baudLabel), {}};
    b.choices = bauds();
    b.dropList = true;
    std::vector<ui::FormField> fields{text(port, "Port Number .:", "n2"), b, options(parity, " Parity Setting ", parities()),
                                      checked(table, data, "Data Bits .:", "n2"), checked(table, stop, "Stop Bits .:", "n2")};
    // Just the group is set here; the tab is set for all three lines together at the end of
    // communicationFields.
    for (ui::FormField& f : fields) f.group = group;
    return fields;
}

// The high-frequency tag reader, the low-frequency reader and the scale, each in its group.
std::vector<ui::FormField> communicationFields()
{
    const TableDecl& table = GDATA03B::decl();
    const QString hf = QStringLiteral("High Frequency Tag Reader Settings");
    const QString lf = QStringLiteral("Low Frequency Tag Reader Settings");
    const QString scale = QStringLiteral("Scale Communication Settings");
    // The added list is taken by value, so its fields can be moved out; the callers pass the fresh
    // result of serialLine.
    const auto add = [](std::vector<ui::FormField>& to, std::vector<ui::FormField> more) {
        for (ui::FormField& f : more) to.push_back(std::move(f));
    };
    std::vector<ui::FormField> fields = serialLine(hf, GDCPA::HTAGPORT, GDCPA::HTAGBAUD, "Baud Rate .:",
                                                   GDCPA::HTAGPARITY, GDCPA::HTAGDATA, GDCPA::HTAGSTOP);
    ui::FormField reader = options(GDCPA::LRDRTYPE, "Reader Type",
                                   {{"A", " Allflex RS320 Stick Reader"},
                                    {"I", " Agrident APR600 Reader"},
                                    {"T", " Tru-Test XRS2 Stick Reader"},
                                    {"R", " RPD-403 Handheld Reader"}});
    // Overrides the layout that options sets, so the four reader captions are not placed side by
    // side.
    reader.optionsAcross = false;
    reader.group = lf;
    // Pushed before the reader's serial line so that the type comes ahead of its port settings
    // within the same group.
    fields.push_back(reader);
    add(fields, serialLine(lf, GDCPA::LTAGPORT, GDCPA::LTAGBAUD, "Baud Rate .:", GDCPA::LTAGPARITY, GDCPA::LTAGDATA,
                           GDCPA::LTAGSTOP));
    ui::FormField partitioner = text(GDCPA::LTAGPART, "Tag Number Partitioner .:", "s1");
    partitioner.group = lf;
    fields.push_back(partitioner);
    ui::FormField indicator = options(GDCPA::SCLTYPE, "Scale Indicator", {{"A", " Adam"}, {"L", " Loadtech"}});
    indicator.group = scale;
    indicator.groupBeside = true;   // beside the low-frequency reader, so the form fits its room
    fields.push_back(indicator);
    add(fields, serialLine(scale, GDCPA::SCLPORT, GDCPA::SCLBAUD, "Scale Baud Rate .:", GDCPA::SCLPARITY,
                           GDCPA::SCLDATA, GDCPA::SCLSTOP));
    ui::FormField minimum = text(GDCPA::MINMASS, "Minimum Mass .:", "n4.1");
    ui::FormField reads = checked(table, GDCPA::SCLREADS, "Maximum Number of Mass Reads .:", "n3");
    minimum.group = reads.group = scale;
    fields.push_back(minimum);
    fields.push_back(reads);
    // Done last, when all groups are in the list, so that a field added above gets its tab without
    // further care.
    for (ui::FormField& f : fields) f.tab = QStringLiteral("Parameters");
    return fields;
}

}  // namespace

ui::FormDefinition systemParametersForm(const std::filesystem::path& programFolder)
{
    const TableDecl& table = GDATA03A::decl();
    ui::FormDefinition def = parameterForm(systemParametersMember(), "Update System Parameter Record");
    // Pairs each tab with the entry of the control list that guards it. The first text must match
    // the tab named in the fields exactly; the second is the entry's own name and may differ, as
    // Seasons and Season Tab do.
    def.tabRights = {{QStringLiteral("Parameters"), "Parameters Tab"}, {QStringLiteral("Seasons"), "Season Tab"}};
    def.defaults = defaultsButton(table, SystemParametersProcedure, SystemDefaultsQuestion,
                                  "Restore the Default System Parameter Values", 6, SystemParametersUpdateFailure);
    // The folder is captured by value because the definition outlives this call, while the
    // parameter is a reference. The step changes just the record in the form's buffer; the write,
    // under step 6, is the one defaultsButton set.
    def.defaults->fill = [programFolder](ui::UpdateForm& form) {
        systemParameterDefaults(*static_cast<GDSPT::Record*>(form.record()), programFolder);
    };
    // A breed without a flock is refused at the flock, which the form says is wanted.
    def.member.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        // This catches what the field checks let through. Breed entered under flock 12 passes
        // leaveBreed; if the flock is then set to 0, leaveFlock accepts it, and without this check
        // a breed with no flock would be written.
        if (!breedWithoutFlock(*static_cast<const GDSPT::Record*>(record))) return std::nullopt;
        return RecordRefusal{GDSPT::HRDNUMB};
    };
    def.fields = systemParameterFields();
    // The seasons follow the parameters so that the tabs come in that order. The temporary list
    // lives until the loop ends, so its fields can be moved from.
    for (ui::FormField& f : seasonFields()) def.fields.push_back(std::move(f));
    return def;
}

ui::FormDefinition communicationParametersForm()
{
    const TableDecl& table = GDATA03B::decl();
    ui::FormDefinition def =
        parameterForm(communicationParametersMember(), "Update RS232 Communication Parameter Record...");
    def.tabRights = {{QStringLiteral("Parameters"), "Parameters Tab"}};
    def.defaults = defaultsButton(table, CommunicationParametersProcedure, CommunicationDefaultsQuestion,
                                  "Restore the Default Communication Parameter Values", 4,
                                  CommunicationParametersUpdateFailure);
    def.defaults->fill = [](ui::UpdateForm& form) {
        communicationDefaults(*static_cast<GDCPA::Record*>(form.record()));
    };
    def.member.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        // A clash involves more than one field, so it is tested on the whole record before the
        // write. The refusal carries the field to return to, the text to show and the window's
        // title.
        const auto clash = portClash(*static_cast<const GDCPA::Record*>(record));
        if (!clash) return std::nullopt;
        return RecordRefusal{clash->field, std::string(clash->message), "Warning..."};
    };
    def.afterWrite = [](ui::UpdateForm& form) {
        // The ports are applied from the record after it is written, so a refused or failed write
        // leaves them as they were. The result is always true, so this step does not hold the form
        // open.
        applySavedPorts(*static_cast<const GDCPA::Record*>(form.record()), form.context().errors().port());
        return true;
    };
    def.fields = communicationFields();
    return def;
}

ui::FormDefinition folderPathsForm()
{
    ui::FormDefinition def = parameterForm(folderPathsMember(), "Update Folder Path Record");
    def.tabRights = {{QStringLiteral("General"), "GenTab"}};
    // The record is written before the folders are offered: a declined one is
    // saved all the same, and the form stays on its field.
    def.afterWrite = [](ui::UpdateForm& form) {
        // The result is empty when nothing stopped the offer; otherwise it names the field of the
        // declined folder, which gets the focus.
        const auto stopped =
            offerMissingFolders(*static_cast<const SDDIR::Record*>(form.record()), form.context().errors().port());
        if (!stopped) return true;
        form.focusField(*stopped);
        return false;
    };
    // The label goes into the field's caption and the tip into its hint, so the two can be worded
    // differently for one party.
    struct Party {
        const char* label;
        const char* tip;
    };
    const Party parties[] = {{"Society", "Breed Society"},
                             {"Consultant", "Consultant"},
                             {"General Information", "General Information"},
                             {"Hand-Help Equipment", "Hand-Held Equipment"}};
    const auto& fields = folderFields();
    // The folders come three to a party, in the order import, export, import archive, and
    // folderFields must keep that order. With four parties the list may hold at most 12; a
    // thirteenth would index past the table.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Party& party = parties[i / 3];
        const char* kind[] = {"Import Folder", "Export Folder", "Import Archive Folder"};
        // For i = 7, i / 3 = 2 picks General Information and i % 3 = 1 picks Export Folder, giving
        // the caption "General Information Export Folder .:". Both texts go into one arg call,
        // which replaces the two markers in a single pass.
        ui::FormField folder{
            fields[i], QStringLiteral("%1 %2 .:").arg(QString::fromUtf8(party.label), QString::fromUtf8(kind[i % 3])),
            QStringLiteral("%1 %2").arg(QString::fromUtf8(party.tip), QString::fromUtf8(kind[i % 3]))};
        // A folder cut short names another folder.
        folder.refusedWhenLonger = true;
        def.fields.push_back(folder);
    }
    return def;
}

ui::UpdateForm* systemParametersWindow(ui::ProcedureHost& host, const std::filesystem::path& programFolder,
                                       QWidget* parent)
{
    // The lambda holds the program folder by reference, so it must have run before this function
    // returns. The Defaults step, which runs later, has its own copy.
    const auto open = [&](DataContext& own) -> std::optional<std::int64_t> {
        return openSystemParameters(own, programFolder);
    };
    // Null comes back when the right to open is refused, so callers must be ready for no window.
    return openParameterForm(host, systemParametersForm(programFolder), open, parent);
}

ui::UpdateForm* communicationParametersWindow(ui::ProcedureHost& host, QWidget* parent)
{
    const auto open = [](DataContext& own) -> std::optional<std::int64_t> { return openCommunicationParameters(own); };
    return openParameterForm(host, communicationParametersForm(), open, parent);
}

ui::UpdateForm* folderPathsWindow(ui::ProcedureHost& host, const std::filesystem::path& dataFolder, QWidget* parent)
{
    // Captures the data folder by reference, under the same rule as the system parameters' opening
    // step.
    const auto open = [&](DataContext& own) -> std::optional<std::int64_t> { return openFolderPaths(own, dataFolder); };
    return openParameterForm(host, folderPathsForm(), open, parent);
}

// Ties each procedure name to a function that builds its window. The string argument is ignored,
// since each form has a single record and nothing to select.
void registerParameterProcedures(ui::ProcedureRegistry& registry)
{
    // The folder is asked for each time the window is opened, not when it is registered, so a
    // later change of it is picked up.
    registry.addWindow(qText(SystemParametersProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return systemParametersWindow(host, dict::runFolder(0), host.hostWidget());
    });
    registry.addWindow(qText(CommunicationParametersProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return communicationParametersWindow(host, host.hostWidget());
    });
    // Takes run folder 1 as its data folder, where the system parameters take run folder 0 as the
    // program folder; swapping the numbers would open the record with the wrong base folder.
    registry.addWindow(qText(FolderPathsProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return folderPathsWindow(host, dict::runFolder(1), host.hostWidget());
    });
}

}  // namespace vlk::masterdata
