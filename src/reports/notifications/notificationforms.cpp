/*
 * Collects what a notification form needs around its rows and then walks the rows themselves.
 * readNotificationFrame resolves the flock, the breeder's language and the breed into plain text,
 * and the frame's afrikaans flag has the form sayInLanguage expects for choosing its wording.
 * printNotificationRows owns the walk and the write scope, while the caller's callback prints one
 * row and answers with a refusal text or nothing. That answer decides what is written back to the
 * row, so printing and marking stay in step.
 */
#include "reports/notifications/notificationforms.h"

#include <cstdio>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/globals.h"
#include "reportengine/handdrivenreport.h"
#include "reportengine/reportvalues.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::reports {

namespace {

// A missing middle part shows as two blanks: title Mr, no initials and surname Smith give Mr, two
// blanks, Smith.
std::string joinedName(std::string_view title, std::string_view initials, std::string_view surname)
{
    // An empty part keeps its blank: the registry reads the name as it stands.
    const std::string name = std::string(clip(trimmed(title))) + " " + std::string(clip(trimmed(initials))) + " " +
                             std::string(clip(trimmed(surname)));
    return std::string(trimmed(name));
}

}  // namespace

NotificationFrame readNotificationFrame(DataContext& ctx, std::string_view procedure, std::uint16_t flock,
                                        std::string_view breed, std::uint32_t member,
                                        std::string_view languageMessage)
{
    NotificationFrame frame;
    auto herd = ctx.access<dict::HDATA01A>();
    herd->clear();
    herd.rec().HRDNUMB = flock;
    common::fetchOrHalt(herd.manager(), dict::HDHBS::FLKNUMBK, procedure, 1,
                        "Unable to Read Flock (" + std::to_string(flock) + ") Record");
    // A flock with no language number keeps 001 and so prints in English without a code being
    // read; a number that is set must be found, or the procedure halts.
    std::string language = "001";
    if (herd.rec().BRDLANGUAGE != 0) {
        const common::SystemCodeRead code = common::FindSystemCodeNumber(ctx, herd.rec().BRDLANGUAGE);
        if (!code.found()) common::haltOnFailedRead(ctx, code, procedure, 2, languageMessage);
        language = code.code;
    }
    frame.afrikaans = clip(language) == "002";
    frame.breeder = joinedName(herd.rec().BRDTITLE, herd.rec().BRDINITIALS, herd.rec().BRDSURNAME);
    frame.address = herd.rec().HrdPosAddr.substr(0, 255);

    auto breedRow = ctx.access<dict::GDATA01A>();
    breedRow->clear();
    breedRow.rec().BRDCODE = std::string(breed);
    common::fetchOrHalt(breedRow.manager(), dict::GDBRD::BRDCODEK, procedure, 3,
                        "Unable to Read Breed (" + std::string(clip(breed)) + ") Record");
    frame.breedName = std::string(clip(breedRow.rec().BREEDNAME));

    char digits[24];
    // Pads with zeros but does not cut: 1234 becomes 0001234, while 12345678 keeps its eight
    // digits.
    std::snprintf(digits, sizeof digits, "%07u", static_cast<unsigned>(member));
    frame.membership = digits;
    frame.source = "PRX: " + std::string(clip(dict::GBL.VERSION));
    return frame;
}

void sayInLanguage(ReportVariables& vars, std::span<const Wording> words, bool afrikaans)
{
    for (const Wording& w : words) vars.set(w.name, std::string(afrikaans ? w.afrikaans : w.english));
}

FontSpec formFont(double points, bool bold, bool underline)
{
    FontSpec f;
    f.pointSize = points;
    f.bold = bold;
    f.underline = underline;
    return f;
}

void printNotificationRows(HandDrivenRun& run, std::string_view procedure, std::string_view kind, KeyId key,
                           const PrintRow& print, std::string_view markMessage)
{
    DataContext& ctx = run.context();
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, 4, "WRKTAB02");
    auto work = ctx.access<dict::WRKTAB02>();
    work->clear();
    // The kind is put in the cleared record before the position is set, so the walk starts at the
    // first row of that kind instead of at the start of the table.
    work.rec().PRODGROUP = std::string(kind);
    work->setPosition(key);
    for (;;) {
        const int rc = work->next();
        if (rc == ErrorCode::NoRecord) break;
        if (rc != 0) common::haltOnFailedRead(work.manager(), procedure, 4, rc, "Unable to Logout Relevant Table(s)");
        // The key runs on into the next kind, so the first row of another kind ends the walk;
        // reaching the end of the table does the same above.
        if (!equalKeyText(clip(work.rec().PRODGROUP), clip(kind))) break;
        if (!run.step()) return;   // cancelled: the scope rolls back, nothing is marked
        // The step is taken before this test, so skipped rows count as progress and a cancel is
        // noticed among them too.
        if (work.rec().SELECTED == 0 || !trimmed(work.rec().Rejections).empty()) continue;
        const std::string refusal = print(work.rec());
        const bool printed = refusal.empty();
        work.rec().SORTFIELD = printed ? 1 : 0;
        if (!printed) work.rec().Rejections = refusal;
        if (const int wrc = work->update(); wrc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, printed ? 5 : 8, 1, wrc, "WRKTAB02",
                                       common::readErrorText(ctx, wrc),
                                       printed ? markMessage : std::string_view("Unable to Update Work Table record"));
    }
    common::commitOrHalt(scope, ctx, procedure, 4, "WRKTAB02");
}

}  // namespace vlk::reports
