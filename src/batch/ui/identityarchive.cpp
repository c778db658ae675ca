// ArchiveIdentityNumbers: the letter and birth year typed, Execute archives
// the identities of the ewes gone from the flock and says how many changed;
// the window stays for the next letter until Cancel.
#include "batch/groups/identityarchive.h"

#include "batch/ui/upkeepwindows.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/userport.h"
#include "ui/filterwindow.h"
#include "ui/qtstring.h"

namespace vlk::batch {

namespace {

enum Control { kLetter = 1, kYear, kMessage };
// Shared by the entry and by the refusal text in execute, so the message describes the same
// picture that the entry is typed through.
constexpr std::string_view kYearPicture = "@n04";

// The limit of 9 follows from the suffix: a hyphen and four digits take 5 of the 14 characters.
// B0303 has 5 and becomes B0303-1997 with 10.
QString explanation()
{
    return QStringLiteral(
        "\nWhen the Identity Number of Animals Starts with an Alpha Year Letter\n"
        "followed by a Numeric Sequence Number, for Example A0001 or B0303\n"
        "and all the letters of Alphabet was used, this function can be used\n"
        "to add the Birth Year as a Suffix to the Identity Number in order to\n"
        "re-use these numbers for newly born animals.\n\n"
        "B0303 would for example be changed to B0303-1997\n\n"
        "The Maximum Length of the Identity Number is 14 Characters, the Length\n"
        "of the Original Identity Number must therefore by 9 or less characters.\n\n"
        "Only Cancelled \"Out of Flock\" Female Animal Identities would be Changed.");
}

std::vector<ui::FilterLine> archiveLines()
{
    using ui::FilterCell;
    return {
        {FilterCell::label(QStringLiteral("Start Alpha Character .:")),
         FilterCell::entry(kLetter, 1).tipped(QStringLiteral("The letter the identity numbers start with"))},
        {FilterCell::label(QStringLiteral("Birth Year Suffix .:")),
         FilterCell::entry(kYear, 4).through(std::string(kYearPicture)).tipped(QStringLiteral("The birth year added to the numbers"))},
        {FilterCell::label(explanation(), kMessage).spanning(2)},
    };
}

class IdentityArchiveWindow : public ui::FilterWindow {
public:
    // The port is passed to definition as a parameter because port_ is not yet set while the base
    // is being built.
    IdentityArchiveWindow(DataContext& ctx, UserPort& port, QWidget* parent)
        : ui::FilterWindow(definition(this, port), parent), ctx_(ctx), port_(port)
    {
        open();
    }

private:
    static ui::FilterDefinition definition(IdentityArchiveWindow* self, UserPort& port)
    {
        ui::FilterDefinition def;
        def.procedure = std::string(IdentityArchiveProcedure);
        def.caption = ui::fromUtf8(IdentityArchiveCaption);
        def.boxes = {ui::FilterBox{.lines = archiveLines(), .keepAtTop = true}};
        def.runButton = {QStringLiteral("&Execute"), QStringLiteral("Archive the identity numbers"), {},
                         QStringLiteral("system-run"), QStyle::SP_MediaPlay};
        def.cancelTakesFocus = true;
        def.firstFocus = kLetter;
        def.port = &port;
        def.run = [self](ui::FilterWindow&) { return self->execute(); };
        return def;
    }

    // Returns false on each path, so the window stays open after an archive as well as after a
    // refusal.
    bool execute()
    {
        const std::optional<std::int64_t> typedYear = number(kYear);
        if (!typedYear) {
            // A year set into the entry without the user leaving it is still told.
            port_.message(entryRefusalText("Birth Year Suffix", Picture::parse(kYearPicture)->takes(),
                                           text(kYear).toStdString()),
                          "Warning", Icon::Exclamation, Button::Ok);
            focus(kYear);
            return false;
        }
        const std::string letter = text(kLetter).toStdString();
        // The year goes through a number, so leading zeros are lost: an entry read as 97 reaches
        // archiveYear as "97". What archiveYear returns is what the archive is given.
        const std::string year = archiveYear(std::to_string(*typedYear));
        // An empty letter is passed as a blank, because front() may not be called on an empty
        // string.
        const auto changed = ArchiveIdentityNumbers(ctx_, letter.empty() ? ' ' : letter.front(), year);
        // No value means cancelled, which differs from a count of 0: a run that changed nothing
        // still goes on to the message with the count.
        if (!changed) {
            // Cancelled: nothing changed, and the letter and year stand for another Execute.
            port_.message(IdentityArchiveCancelledText, "Information...", Icon::Information, Button::Ok);
            return false;
        }
        port_.message(archiveChangedText(*changed), "Information...", Icon::Information, Button::Ok);
        // Both entries are cleared only after a finished run, so a second Execute cannot repeat
        // the same letter and year by accident.
        setText(kLetter, {});
        setText(kYear, {});
        focus(kLetter);
        return false;
    }

    DataContext& ctx_;
    UserPort& port_;
};

}  // namespace

void runIdentityArchive(DataContext& ctx, UserPort& port, QWidget* parent)
{
    // The window lives on the stack and holds references to ctx and port. That works because
    // runModal returns only when the window is done.
    IdentityArchiveWindow window(ctx, port, parent);
    window.runModal();
}

}  // namespace vlk::batch
