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

QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

GDSPT::Record& systemRecord(ParameterForm& form)
{
    return *static_cast<GDSPT::Record*>(form.record());
}

// The flock lookup: a chosen flock fills the number and its name; a
// cancelled one clears the name and leaves the focus on the flock.
bool chooseFlock(ParameterForm& form)
{
    GDSPT::Record& r = systemRecord(form);
    DataContext& ctx = form.context();
    ctx.GLOBALREQUEST = Request::Select;
    if (!common::SelFlock(ctx, &form)) {
        form.setDescription(GDSPT::HRDNUMB, {});
        form.focusField(GDSPT::HRDNUMB);
        return false;
    }
    const auto& chosen = ctx.access<HDATA01A>().rec();
    r.HRDNUMB = chosen.HRDNUMB;
    form.editor(GDSPT::HRDNUMB)->setText(QString::number(r.HRDNUMB));
    form.setDescription(GDSPT::HRDNUMB, QString::fromStdString(std::string(clip(chosen.HERDNAME))));
    return true;
}

// The flock must be one HDATA01A holds: a missing one opens the flock lookup.
bool leaveFlock(ParameterForm& form)
{
    GDSPT::Record& r = systemRecord(form);
    if (r.HRDNUMB == 0) {
        form.setDescription(GDSPT::HRDNUMB, {});
        return true;
    }
    const auto name = flockName(form.context(), r.HRDNUMB);
    if (!name) return chooseFlock(form);
    form.setDescription(GDSPT::HRDNUMB, QString::fromStdString(*name));
    return true;
}

// The breeds of the primary flock: a chosen one fills the code and its name.
bool chooseBreed(ParameterForm& form)
{
    GDSPT::Record& r = systemRecord(form);
    DataContext& ctx = form.context();
    GBL.FLKNUMB = r.HRDNUMB;
    ctx.access<HDATA01B>().rec().HRDNUMB = r.HRDNUMB;
    ctx.GLOBALREQUEST = Request::Select;
    if (!common::SelFlockBreed(ctx, &form)) {
        form.setDescription(GDSPT::BRDCODE, {});
        form.focusField(GDSPT::BRDCODE);
        return false;
    }
    r.BRDCODE = ctx.access<HDATA01B>().rec().BRDCODE;
    const std::string breed(clip(r.BRDCODE));
    form.editor(GDSPT::BRDCODE)->setText(QString::fromStdString(breed));
    form.setDescription(GDSPT::BRDCODE, QString::fromStdString(common::GETEXTBREEDNAME(ctx, breed)));
    return true;
}

// The breed must be one the primary flock keeps; without a flock it waits
// for one.
bool leaveBreed(ParameterForm& form)
{
    GDSPT::Record& r = systemRecord(form);
    DataContext& ctx = form.context();
    const std::string breed(clip(r.BRDCODE));
    if (breed.empty()) {
        form.setDescription(GDSPT::BRDCODE, {});
        return true;
    }
    if (r.HRDNUMB == 0) {
        form.setDescription(GDSPT::BRDCODE, QString::fromStdString(common::GETEXTBREEDNAME(ctx, breed)));
        form.focusField(GDSPT::HRDNUMB);
        return false;
    }
    GBL.FLKNUMB = r.HRDNUMB;
    if (!flockKeepsBreed(ctx, r.HRDNUMB, breed)) return chooseBreed(form);
    form.setDescription(GDSPT::BRDCODE, QString::fromStdString(common::GETEXTBREEDNAME(ctx, breed)));
    return true;
}

ParameterField text(FieldId field, const char* label, const char* picture, bool validate = false)
{
    ParameterField f{field, QString::fromUtf8(label)};
    f.picture = picture;
    f.validate = validate;
    return f;
}

ParameterField display(FieldId field, const char* label, const char* picture)
{
    ParameterField f = text(field, label, picture);
    f.control = ParameterControl::Display;
    return f;
}

ParameterField check(FieldId field, const char* label)
{
    ParameterField f{field, QString::fromUtf8(label)};
    f.control = ParameterControl::Check;
    return f;
}

ParameterField options(FieldId field, const char* label, std::vector<std::pair<QString, QString>> choices)
{
    ParameterField f{field, QString::fromUtf8(label)};
    f.control = ParameterControl::Options;
    f.choices = std::move(choices);
    return f;
}

const std::vector<std::pair<QString, QString>>& parities()
{
    static const std::vector<std::pair<QString, QString>> list{
        {"0", "None"}, {"1", "Odd"}, {"2", "Even"}, {"3", "Mark"}, {"4", "Space"}};
    return list;
}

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

std::filesystem::path folderOf(int index)
{
    const std::string& set = GAR.FOLDERS[static_cast<std::size_t>(index)];
    std::error_code ec;
    return set.empty() ? std::filesystem::current_path(ec) : std::filesystem::path(set);
}

template <class Open>
ParameterForm* openForm(DataContext& ctx, AccessControl* access, ParameterFormDefinition def, Open open,
                        QWidget* parent)
{
    if (!openAllowed(ctx, WindowRights(access, def.rights))) return nullptr;
    // The form keeps its own buffers for as long as it is open.
    auto own = std::make_unique<DataContext>(ctx.db(), ctx.errors());
    std::int64_t rowid = 0;
    if (!ui::ProcedureWindow::beforeOpening([&] { rowid = open(*own); })) return nullptr;
    auto* form = new ParameterForm(*own, std::move(def), rowid, access, ui::settingsPathOf(currentSettingsFile()),
                                   parent);
    form->procedure().adoptContext(std::move(own));
    return form;
}

}  // namespace

ParameterFormDefinition systemParametersForm(const std::filesystem::path& programFolder)
{
    ParameterFormDefinition def;
    def.table = &GDATA03A::decl();
    def.procedure = std::string(SystemParametersProcedure);
    def.caption = QStringLiteral("Update System Parameter Record");
    def.rights.window = def.procedure;
    def.rights.controlList = paddedControlList({"Access", "Parameters Tab", "Season Tab", "Default Button", "Ok Button"});
    def.tabRights = {{QStringLiteral("Parameters"), "Parameters Tab"}, {QStringLiteral("Seasons"), "Season Tab"}};
    def.okEntry = "Ok Button";
    def.defaultsEntry = "Default Button";
    def.writeStep = 5;
    def.updateFailure = std::string(SystemParametersUpdateFailure);
    def.defaultsQuestion = std::string(SystemDefaultsQuestion);
    def.defaultsTip = QStringLiteral("Restore the Default System Parameter Values");
    def.defaultsStep = 6;
    def.defaults = [programFolder](void* record) {
        systemParameterDefaults(*static_cast<GDSPT::Record*>(record), programFolder);
    };
    // A breed without a flock is refused by going to the flock, without a word.
    def.beforeWrite = [](ParameterForm& form) {
        if (!breedWithoutFlock(systemRecord(form))) return true;
        form.focusField(GDSPT::HRDNUMB);
        return false;
    };

    ParameterField flock = text(GDSPT::HRDNUMB, "Primary Flock Number .:", "n3B");
    flock.described = true;
    flock.leave = leaveFlock;
    flock.lookupKey = [](ParameterForm& form) { chooseFlock(form); };
    ParameterField breed = text(GDSPT::BRDCODE, "Primary Breed Code .:", "s3");
    breed.described = true;
    breed.leave = leaveBreed;
    breed.lookupKey = [](ParameterForm& form) {
        if (systemRecord(form).HRDNUMB == 0)
            form.focusField(GDSPT::HRDNUMB);
        else
            chooseBreed(form);
    };
    def.fields = {
        text(GDSPT::LINESPPP, "Multi-Column Group Reports - Lines per Page - Portrait .:", "n3"),
        text(GDSPT::LINESPPL, "Multi-Column Group Reports - Lines per Page - Landscape .:", "n3"),
        text(GDSPT::PROBDATE, "Potential Problem Warning Date .:", "d06B"),
        text(GDSPT::HRDCMPFLAG, "Warning flag for Flock Composition Compilation (Day of Month) .:", "n3", true),
        display(GDSPT::FMCDATE, "Last Feeding Material Consumed Calculation Date .:", "d06B"),
        text(GDSPT::FMCINTVAL, "Feeding Material Consumed Calculation Interval .:", "n3", true),
        check(GDSPT::CLRNSRFLAG, "Clear Normal Ram Recommendations at Lambing .:"),
        check(GDSPT::CLRESRFLAG, "Clear Embryo Flushing Ram Recommendations at Lambing .:"),
        flock,
        breed,
        options(GDSPT::ELTTAGTYPE, "Electronic Tag Type .:",
                {{"H", " Ultra High Frequency Tags"}, {"L", " Low Frequency Tags"}, {"N", " Not Applicable"}}),
        display(GDSPT::RFIDTAGDATE, "RFID Tag Number Standard Date .:", "d06b"),
        display(GDSPT::RFIDHEAD, "RFID Tag Number Header .:", "s22"),
        display(GDSPT::BUPDATE, "Last Backup Date .:", "d06B"),
        display(GDSPT::BUPFEXT, "Backup File Name Extention .:", "n2"),
        text(GDSPT::BUPINTVAL, "Backup Interval .:", "n3", true),
        text(GDSPT::BUPFOLDER, "Database Backup Folder .:", "s115"),
    };
    for (ParameterField& f : def.fields) f.tab = QStringLiteral("Parameters");
    const std::pair<FieldId, const char*> months[] = {
        {GDSPT::JANUARY, " January "},     {GDSPT::FEBRUARY, " February "}, {GDSPT::MARCH, " March "},
        {GDSPT::APRIL, " April "},         {GDSPT::MAY, " May "},           {GDSPT::JUNE, " June "},
        {GDSPT::JULY, " July "},           {GDSPT::AUGUST, " August "},     {GDSPT::SEPTEMBER, " September "},
        {GDSPT::OCTOBER, " October "},     {GDSPT::NOVEMBER, " November "}, {GDSPT::DECEMBER, " December "}};
    for (const auto& [field, month] : months) {
        ParameterField f =
            options(field, month, {{"S", "Spring"}, {"M", "Summer"}, {"A", "Autumn"}, {"W", "Winter"}});
        f.tab = QStringLiteral("Seasons");
        def.fields.push_back(std::move(f));
    }
    return def;
}

ParameterFormDefinition communicationParametersForm()
{
    ParameterFormDefinition def;
    def.table = &GDATA03B::decl();
    def.procedure = std::string(CommunicationParametersProcedure);
    def.caption = QStringLiteral("Update RS232 Communication Parameter Record...");
    def.rights.window = def.procedure;
    def.rights.controlList = paddedControlList({"Access", "Parameters Tab", "Default Button", "Ok Button"});
    def.tabRights = {{QStringLiteral("Parameters"), "Parameters Tab"}};
    def.okEntry = "Ok Button";
    def.defaultsEntry = "Default Button";
    def.writeStep = 5;
    def.updateFailure = std::string(CommunicationParametersUpdateFailure);
    def.defaultsQuestion = std::string(CommunicationDefaultsQuestion);
    def.defaultsTip = QStringLiteral("Restore the Default Communication Parameter Values");
    def.defaultsStep = 4;
    def.defaults = [](void* record) { communicationDefaults(*static_cast<GDCPA::Record*>(record)); };
    def.beforeWrite = [](ParameterForm& form) {
        const auto clash = portClash(*static_cast<const GDCPA::Record*>(form.record()));
        if (!clash) return true;
        form.context().errors().port().message(clash->message, "Warning...", Icon::Exclamation, Button::Ok);
        form.focusField(clash->field);
        return false;
    };
    def.afterWrite = [](ParameterForm& form) {
        applySavedPorts(*static_cast<const GDCPA::Record*>(form.record()), form.context().errors().port());
        return true;
    };

    const QString hf = QStringLiteral("High Frequency Tag Reader Settings");
    const QString lf = QStringLiteral("Low Frequency Tag Reader Settings");
    const QString scale = QStringLiteral("Scale Communication Settings");
    const auto line = [](const QString& group, FieldId port, FieldId baud, const char* baudLabel, FieldId parity,
                         FieldId data, FieldId stop) {
        ParameterField b{baud, QString::fromUtf8(baudLabel), ParameterControl::DropList};
        b.choices = bauds();
        std::vector<ParameterField> fields{text(port, "Port Number .:", "n2"), b,
                                           options(parity, " Parity Setting ", parities()),
                                           text(data, "Data Bits .:", "n2", true),
                                           text(stop, "Stop Bits .:", "n2", true)};
        for (ParameterField& f : fields) f.group = group;
        return fields;
    };
    std::vector<ParameterField> fields = line(hf, GDCPA::HTAGPORT, GDCPA::HTAGBAUD, "Baud Rate .:",
                                              GDCPA::HTAGPARITY, GDCPA::HTAGDATA, GDCPA::HTAGSTOP);
    ParameterField reader = options(GDCPA::LRDRTYPE, "Reader Type",
                                    {{"A", " Allflex RS320 Stick Reader"},
                                     {"I", " Agrident APR600 Reader"},
                                     {"T", " Tru-Test XRS2 Stick Reader"},
                                     {"R", " RPD-403 Handheld Reader"}});
    reader.group = lf;
    fields.push_back(reader);
    for (ParameterField& f : line(lf, GDCPA::LTAGPORT, GDCPA::LTAGBAUD, "Baud Rate .:", GDCPA::LTAGPARITY,
                                  GDCPA::LTAGDATA, GDCPA::LTAGSTOP))
        fields.push_back(std::move(f));
    ParameterField partitioner = text(GDCPA::LTAGPART, "Tag Number Partitioner .:", "s1");
    partitioner.group = lf;
    fields.push_back(partitioner);
    ParameterField indicator = options(GDCPA::SCLTYPE, "Scale Indicator", {{"A", " Adam"}, {"L", " Loadtech"}});
    indicator.group = scale;
    fields.push_back(indicator);
    for (ParameterField& f : line(scale, GDCPA::SCLPORT, GDCPA::SCLBAUD, "Scale Baud Rate .:", GDCPA::SCLPARITY,
                                  GDCPA::SCLDATA, GDCPA::SCLSTOP))
        fields.push_back(std::move(f));
    ParameterField minimum = text(GDCPA::MINMASS, "Minimum Mass .:", "n4.1");
    ParameterField reads = text(GDCPA::SCLREADS, "Maximum Number of Mass Reads .:", "n3", true);
    minimum.group = reads.group = scale;
    fields.push_back(minimum);
    fields.push_back(reads);
    for (ParameterField& f : fields) f.tab = QStringLiteral("Parameters");
    def.fields = std::move(fields);
    return def;
}

ui::FormDefinition folderPathsForm()
{
    ui::FormDefinition def;
    def.member.table = &SDATA02A::decl();
    def.member.procedure = std::string(FolderPathsProcedure);
    def.changeCaption = QStringLiteral("Update Folder Path Record");
    def.singleRecord = true;
    def.member.rights.window = def.member.procedure;
    def.member.rights.controlList = paddedControlList({"Access", "GenTab", "OkBtn"});
    def.member.rights.entries.ok = "OkBtn";
    def.tabRights = {{QStringLiteral("General"), "GenTab"}};
    def.member.change = [](DataContext& ctx, void*, void* asRead) {
        return writeSingleRecord(ctx, SDATA02A::decl(), asRead, FolderPathsProcedure, 3,
                                 "Unable to Update Folder Path record");
    };
    // The record is written before the folders are offered: a declined one is
    // saved all the same, and the form stays on its field.
    def.afterWrite = [](ui::UpdateForm& form) {
        const auto stopped =
            offerMissingFolders(*static_cast<const SDDIR::Record*>(form.record()), form.context().errors().port());
        if (!stopped) return true;
        form.focusField(*stopped);
        return false;
    };
    struct Party {
        const char* label;
        const char* tip;
    };
    const Party parties[] = {{"Society", "Breed Society"},
                             {"Consultant", "Consultant"},
                             {"General Information", "General Information"},
                             {"Hand-Help Equipment", "Hand-Held Equipment"}};
    const auto& fields = folderFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Party& party = parties[i / 3];
        const char* kind[] = {"Import Folder", "Export Folder", "Import Archive Folder"};
        def.fields.push_back(
            {fields[i], QStringLiteral("%1 %2 .:").arg(QString::fromUtf8(party.label), QString::fromUtf8(kind[i % 3])),
             QStringLiteral("%1 %2").arg(QString::fromUtf8(party.tip), QString::fromUtf8(kind[i % 3]))});
    }
    return def;
}

ParameterForm* systemParametersWindow(DataContext& ctx, AccessControl* access,
                                      const std::filesystem::path& programFolder, QWidget* parent)
{
    return openForm(ctx, access, systemParametersForm(programFolder),
                    [&](DataContext& own) { return openSystemParameters(own, programFolder); }, parent);
}

ParameterForm* communicationParametersWindow(DataContext& ctx, AccessControl* access, QWidget* parent)
{
    return openForm(ctx, access, communicationParametersForm(),
                    [](DataContext& own) { return openCommunicationParameters(own); }, parent);
}

ui::UpdateForm* folderPathsWindow(ui::ProcedureHost& host, const std::filesystem::path& dataFolder, QWidget* parent)
{
    ui::FormDefinition def = folderPathsForm();
    if (!openAllowed(host.context(), WindowRights(host.accessControl(), def.member.rights))) return nullptr;
    const auto open = [&](DataContext& own) -> std::optional<std::int64_t> { return openFolderPaths(own, dataFolder); };
    return static_cast<ui::UpdateForm*>(
        ui::openSingleRecordForm(host, std::move(def), open, ui::settingsPathOf(currentSettingsFile()), parent));
}

void registerParameterProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(qText(SystemParametersProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return systemParametersWindow(host.context(), host.accessControl(), folderOf(0), host.hostWidget());
    });
    registry.addWindow(qText(CommunicationParametersProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return communicationParametersWindow(host.context(), host.accessControl(), host.hostWidget());
    });
    registry.addWindow(qText(FolderPathsProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        return folderPathsWindow(host, folderOf(1), host.hostWidget());
    });
}

}  // namespace vlk::masterdata
