// The result intakes' file-type windows: whether the file the registry
// supplied is a zip to unpack first or the CSV file itself, and the intake
// run on the user port from there.
#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/globals.h"
#include "exchange/resultintake.h"
#include "exchange/ui/exchangewindows.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "session/startupsettings.h"
#include "ui/filterwindow.h"

namespace vlk::exchange {

namespace {

// The numbers tie a cell to the calls that read, set or focus it; they need only differ within
// this window.
constexpr int kOptions = 1;
constexpr int kMessage = 2;

struct FileTypeWindow {
    const char* procedure;
    const char* caption;
    const char* box;
    const char* csvChoice;
    const char* message;
    // The choice offered when the window has none yet: true for unzipping first, false for the CSV
    // file.
    bool unzipAtOpening;
};

// The texts are static, so the reference returned stays good for the whole run. Animal information
// leaves the switch to reach the last return, which also gives every path a result.
const FileTypeWindow& fileTypeWindow(IntakeKind kind)
{
    static const FileTypeWindow cancellations{
        "ReqVozeCNTResultsImportFileType", "Select Cancellation Notification Results File Type...",
        " Select Supplied File Format ", " Use the Supplied or Unzipped CSV File",
        "\r\nCancellation Notification Result Data can be Supplied\r\nin a Zip File or as a Comma Separator Value (CSV) "
        "File\r\n\r\nWhen the Information is supplied in a Zip File, it has to be\r\nUnzipped for the program to import "
        "the Cancellation Notification Results.\r\n\r\nPlease Select an Appropriate Option.",
        false};
    static const FileTypeWindow lambs{
        "ReqVozeLRTResultsImportFileType", "Select Lamb Notification Results File Type...",
        " Select Supplied File Format ", " Use the Supplied or Unzipped CSV File",
        "\r\nLamb Notification Result Data can be Supplied\r\nin a Zip File or as a Comma Separator Value (CSV) "
        "File\r\n\r\nWhen the Information is supplied in a Zip File, it has to be\r\nUnzipped for the program to import "
        "the Lamb Notification Results.\r\n\r\nPlease Select an Appropriate Option.",
        false};
    static const FileTypeWindow animals{
        "ReqAnimalImportFileType", "Select Animal Information File Type...", " Select Supplied File Format",
        " Use the Supplied or Unzipped CSV Files",
        "\r\nAnimal Information can be Supplied in a\r\nSingle Zip File or as Multiple CSV Files.\r\n\r\nWhen the "
        "Information is supplied in a Zip File, it has to be\r\nUnzipped for the program to import the animal "
        "information.\r\n\r\nPlease Select an Appropriate Option.",
        true};
    switch (kind) {
    case IntakeKind::Cancellations: return cancellations;
    case IntakeKind::Lambs: return lambs;
    case IntakeKind::AnimalInformation: break;
    }
    return animals;
}

// The window's text breaks its lines as a text box does.
QString shown(const char* text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

// The result has three states: true to unzip first, false to use the CSV file, and nullopt when
// the window was left without going on. Callers must test for a value before reading it.
std::optional<bool> chooseResultFileType(IntakeKind kind, const std::filesystem::path& settings, QWidget* parent)
{
    const FileTypeWindow& f = fileTypeWindow(kind);
    bool unzip = f.unzipAtOpening;
    ui::FilterDefinition def;
    def.procedure = f.procedure;
    def.settingsFile = settings;
    def.caption = QString::fromUtf8(f.caption);
    ui::FilterBox box;
    box.caption = QString::fromUtf8(f.box);
    // The order of the two texts fixes their numbers: 0 is unzipping and 1 the CSV file. The
    // display and run closures below rely on it.
    box.lines.push_back({ui::FilterCell::options(
        kOptions, {}, {QStringLiteral(" Unzip the Supplied File First"), QString::fromUtf8(f.csvChoice)})});
    box.lines.push_back({ui::FilterCell::message(kMessage, shown(f.message))});
    def.boxes.push_back(std::move(box));
    def.runButton = ui::FilterButton{QStringLiteral("  Ne&xt"), QStringLiteral("Go on with the chosen File Format"),
                                     {}, QStringLiteral("go-next"), QStyle::SP_ArrowForward};
    def.runButton.autoDefault = true;
    def.cancelButton.tip = QStringLiteral("Do not Import");
    def.firstFocus = kOptions;
    // A choice already there is kept and only a missing one, below 0, is filled in. Cancellations
    // open on 1, the CSV file, and animal information on 0. The opening value is captured by copy.
    def.display = [unzip](ui::FilterWindow& w) {
        if (w.choice(kOptions) < 0) w.setChoice(kOptions, unzip ? 0 : 1);
    };
    // Captured by reference to carry the answer out of the window. That holds because the window
    // is a local and runs modally, so the variable outlives each call. Choice 1 gives false,
    // choice 0 gives true.
    def.run = [&unzip](ui::FilterWindow& w) {
        unzip = w.choice(kOptions) == 0;
        return true;
    };
    ui::FilterWindow window(std::move(def), parent);
    window.open();
    // Tested before the answer is returned, since on a cancel the variable still holds the opening
    // value, not something the user chose.
    if (window.runModal() != QDialog::Accepted) return std::nullopt;
    return unzip;
}

std::uint32_t runIntake(DataContext& ctx, IntakeKind kind, const std::filesystem::path& settings, QWidget* parent,
                        std::function<std::uint32_t(const std::filesystem::path& csv)> import)
{
    const auto unzip = chooseResultFileType(kind, settings, parent);
    // This asks whether the window was cancelled, not which type was chosen: a chosen CSV file is
    // a value of false and goes on. A cancel returns 0 without calling the import.
    if (!unzip) return 0;
    IntakeRun run;
    run.kind = kind;
    run.unzipFirst = *unzip;
    run.dataFolder = dict::runFolder(1);
    // The unpack limit is read from the program settings under run folder 0, while the data folder
    // above is run folder 1; the settings path passed in serves the file-type window alone.
    run.unpackLimit = unpackLimitSetting(session::programSettingsPath(dict::runFolder(0)));
    // The import is handed over for the intake to call with a CSV path; this function never calls
    // it itself.
    run.import = std::move(import);
    return runResultIntake(ctx, ctx.errors().port(), run);
}

}  // namespace vlk::exchange
