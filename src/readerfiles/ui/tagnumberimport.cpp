// Comms > Hand-Held Equipment > Tru-Test Stick Reader Interface > Import RFID
// Tag Numbers Supplied by Stick Reader: the file type and update option, then
// Import runs the window's rules and the window closes.
#include <QDialog>

#include "dictionary/globals.h"
#include "readerfiles/tagnumberimport.h"
#include "readerfiles/ui/readerfileswindows.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "ui/filterwindow.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"
#include "ui/procedurewindow.h"

namespace vlk::readerfiles {

namespace {

// The cells are declared under these ids in optionsBox(), and display() reaches them by the same
// ids.
enum Control { FileType = 1, Update, FileName };

class TagNumberImportWindow : public ui::FilterWindow {
public:
    // definition() receives this while the base class is still being built, before choices_, file_
    // and the other members exist. It is static and its lambdas just keep the pointer for later,
    // so code added there must not read a member while it builds the definition.
    TagNumberImportWindow(ui::ProcedureHost& host, std::unique_ptr<DataContext> own)
        : ui::FilterWindow(definition(this, host.windowSettingsFile()), host.hostWidget()), port_(host.port())
    {
        // The procedure takes over the context and ctx_ merely points at it. It has to be set
        // before handHeldFolders() uses it, and open() comes last so that the callbacks find ctx_
        // and folders_ filled.
        ctx_ = &procedure().adoptContext(std::move(own));
        folders_ = handHeldFolders(*ctx_, std::filesystem::path(dict::GAR.FOLDERS[1]), kTagNumberWindow);
        open();
    }

private:
    static ui::FilterDefinition definition(TagNumberImportWindow* self, std::filesystem::path settings);
    static ui::FilterBox optionsBox(TagNumberImportWindow* self);
    void display();
    bool import();

    UserPort& port_;
    DataContext* ctx_ = nullptr;
    HandHeldFolders folders_;
    TagImportChoices choices_;
    std::string file_;
};

ui::FilterBox TagNumberImportWindow::optionsBox(TagNumberImportWindow* self)
{
    using ui::FilterCell;
    ui::FilterBox box;
    box.lines.push_back({FilterCell::options(FileType, QStringLiteral("TT Data Link Export File Type"),
                                             {QStringLiteral(" Session Information"),
                                              QStringLiteral(" Lifetime Animal Information")})
                             .spanning(2)
                             .onChoose([self](ui::FilterWindow& w, int choice) {
                                 // The second option (choice 1) means 'L' and the first means 'S'.
                                 // The redisplay is needed because display() asks removeOffered()
                                 // whether the update option may be used with the choices as they
                                 // now stand.
                                 chooseFileType(self->choices_, choice == 1 ? 'L' : 'S');
                                 w.redisplay();
                             })});
    // The first option stores 'U' and the second 'D', the letters display() turns back into option
    // places.
    box.lines.push_back(
        {FilterCell::options(Update, QStringLiteral("RFID Tag Number Update Option"),
                             {QStringLiteral(" Update Supplied Tag Numbers"), QStringLiteral(" Remove ALL Existing Numbers")})
             .choiceTipped({QStringLiteral("RFID Tag Numbers of Only Identifiable Animals are Updated"),
                            QStringLiteral("The RFID Tag Numbers off ALL the Animals are Cleared before the "
                                           "Identifiable Animals are Updated with the Supplied Numbers")})
             .spanning(2)
             .onChoose([self](ui::FilterWindow&, int choice) { self->choices_.update = choice == 1 ? 'D' : 'U'; })});
    // The first label is fixed text; the second has an id because display() fills it with file_.
    // Its room is reserved for 48 wide letters, since the cell is empty when the box is laid out.
    box.lines.push_back({FilterCell::label(QStringLiteral("File .:")),
                         FilterCell::label({}, FileName).roomFor(QString(48, QLatin1Char('W')))});
    box.stretchColumn = 1;
    return box;
}

// Ties the window's callbacks to self: the display callback copies the members into the controls,
// and the run callback passes on what import() returns.
ui::FilterDefinition TagNumberImportWindow::definition(TagNumberImportWindow* self, std::filesystem::path settings)
{
    ui::FilterDefinition def;
    def.procedure = std::string(kTagNumberWindow);
    def.settingsFile = std::move(settings);
    def.caption = QStringLiteral("Import Electronic Tag Numbers from Tru-Test Export File(s)");
    def.boxes = {optionsBox(self)};
    def.runButton = {QStringLiteral("&Import"), QStringLiteral("Choose the Tru-Test Export File and Import its Tag Numbers"),
                     QStringLiteral("ImportButton"), QStringLiteral("document-open"), QStyle::SP_DialogOpenButton, true};
    def.cancelButton.tip = QStringLiteral("Close the window without importing");
    def.progress = true;   // the file's reading, which Cancel stops
    def.display = [self](ui::FilterWindow&) { self->display(); };
    def.run = [self](ui::FilterWindow&) { return self->import(); };
    return def;
}

// Writes the state to the controls and never reads it back from them; the onChoose handlers do the
// opposite. With fileType 'L' and update 'U', for example, the places set are 1 and 0. The update
// option still shows its stored choice when removeOffered() makes it inactive.
void TagNumberImportWindow::display()
{
    setChoice(FileType, choices_.fileType == 'L' ? 1 : 0);
    setChoice(Update, choices_.update == 'D' ? 1 : 0);
    setActive(Update, removeOffered(choices_));
    setText(FileName, QString::fromStdString(file_));
}

bool TagNumberImportWindow::import()
{
    // The error log callback below holds this local host by reference, so it may be called only
    // while import() is running.
    ui::QtReportHost host(port_, ui::windowSettingsOf(this), this);
    // The import rules stay outside the window and get two callbacks: one prints the error log of
    // a given file, the other runs the work they hand over through runOnWorker() on this window's
    // context.
    const TagImportRun run = runTagNumberImport(*ctx_, port_, choices_, folders_, [&](const std::filesystem::path& f) {
        printReaderErrorLog(*ctx_, host, "RFID Tag Number Import from Tru-Test XRS2 Export File - Error Log", f);
    }, [this](const ImportWork& work) { return runOnWorker(*ctx_, work); });
    // Cancelled, the window closes with every tag as it was.
    if (run.cancelled) return false;
    // A run that names no file leaves the earlier text in file_ and still returns true; only a
    // cancelled run returns false.
    if (run.file) file_ = run.file->string();
    return true;
}

}  // namespace

void registerTagNumberImport(ui::ProcedureRegistry& registry)
{
    // The name is a string view, so its length is passed along instead of relying on a closing
    // null character.
    registry.addWindow(QString::fromUtf8(kTagNumberWindow.data(), static_cast<qsizetype>(kTagNumberWindow.size())),
                       [](ui::ProcedureHost& host, const QString&) -> QWidget* {
                           // The window gets a context of its own, built on the database and error
                           // manager of the host's context, and ownership moves into the
                           // constructor.
                           auto own = std::make_unique<DataContext>(host.context().db(), host.context().errors());
                           auto* w = new TagNumberImportWindow(host, std::move(own));
                           // Qt deletes the window once it closes, so the pointer returned below
                           // must not be kept beyond that.
                           w->setAttribute(Qt::WA_DeleteOnClose);
                           w->show();
                           return w;
                       });
}

// Gathers the registrations of several windows, some defined in other files such as
// registerWeighingEquipment(), behind one call.
void registerReaderFileProcedures(ui::ProcedureRegistry& registry)
{
    registerTagNumberImport(registry);
    registerFlockFileExport(registry);
    registerWeighingEquipment(registry);
    registerImportedMasses(registry);
    registerStickReaderCapture(registry);
}

}  // namespace vlk::readerfiles
