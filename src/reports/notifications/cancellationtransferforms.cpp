/*
 * Prints two closely related notification lists through one routine: a Form constant picks the
 * layout, the extra wording, the work-table kind and the message, and its transfer flag adds the
 * buyer's lines. printForm reads the frame first, loads the report's variables with labels and
 * frame values, then lets printNotificationRows call back with the rows. The callback puts the row
 * into the variables before it prints the animal band, since a band shows what the variables hold
 * at that moment. The band names in the layout and the names given to run.print have to agree.
 */
#include "reports/notifications/cancellationtransferforms.h"
#include "reports/common/wholecolumns.h"

#include <cctype>
#include <cstdio>
#include <span>
#include <vector>

#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/handdrivenreport.h"
#include "reportengine/reportvalues.h"
#include "reports/common/bandfields.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"

namespace vlk::reports {

namespace {

// What sets one list apart from the other. makeLayout and printForm branch on transfer alone and
// hand the other members on unchanged.
struct Form {
    const char* procedure;
    const char* kind;
    bool transfer;
    const char* markMessage;
};
constexpr Form kCancellations{"PrintVozeCancellationNotifications", "CNT", false,
                              "Unable to Update Work Table record"};
constexpr Form kTransfers{"PrintVozeTransferNotifications", "TNT", true, "Unable to Add Work Table record"};

// The words both lists use; each list's own follow.
constexpr Wording kShared[] = {
    {"LOC:HEAD03", "Reg No", "Reg Nr"},
    {"LOC:HEAD04", "Name", "Naam"},
    {"LOC:HEAD05", "Brt Date", "Geb Datum"},
    {"LOC:HEAD08", "Identity", "Identifikasie"},
    {"LOC:FTRHDG01", "Membership Number:", "Lidmaatskapnommer:"},
    // The label holds twelve characters, so the Afrikaans word has no colon.
    {"LOC:FTRHDG02", "Signature", "Handtekening"},
    {"LOC:FTRHDG03", "Date Completed", "Datum Voltooi"},
    {"LOC:FTRHDG04", "Name and Address of Breeder", "Teler Naam en Adres"},
    {"LOC:FTRHDG05", "Completed by:", "Voltooi deur:"},
    {"LOC:FTRHDG06", "Attach Certificates", "Heg Sertifikate Aan"},
};
// No name here or in kTransferWords also occurs in kShared, so the order of the two sayInLanguage
// calls in printForm does not matter.
constexpr Wording kCancellationWords[] = {
    {"LOC:HEAD01", "CANCELLATION NOTIFICATIONS", "KANSELLASIE KENNISGEWINGS"},
    {"LOC:HEAD06", "Can Date", "Kan Datum"},
    {"LOC:HEAD07", "Res", "Red"},
};
constexpr Wording kTransferWords[] = {
    {"LOC:HEAD01", "TRANSFER NOTIFICATIONS", "OORDRAG KENNISGEWINGS"},
    {"LOC:HEAD06", "Trf Date", "Oor Datum"},
    {"LOC:HEAD07", "Trf", "Oor"},
    {"LOC:HEAD09", "Buyer", "Koper"},
    {"LOC:HEAD10", "Tel No", "Tel Nr"},
    {"LOC:HEAD11", "Cell No", "Sel Nr"},
};

// The form's title and its column headings, with the buyer's on a transfer.
Band formHeader(bool t)
{
    const FontSpec small = formFont(8);
    // A transfer moves the headings down 1 mm and adds a 4 mm line for the buyer: headings at 16,
    // the buyer's at 20, the closing rule at 24 in a band of 25. A cancellation has its headings
    // at 15 and the rule at 19 in a band of 20.
    const double headingY = t ? 16 : 15;
    Band header(BandKind::PageHeader, t ? 25 : 20);
    header.controls = {
        field(0, 2, "LOC:HEAD00", "s50", 185).withFont(formFont(12, true, true)).centred(),
        field(39, 8, "LOC:HEAD01", "s60", 117).withFont(formFont(10, true)).centred(),
        line(0, t ? 15 : 14, 185, t ? 15 : 14),
        field(2, headingY, "LOC:HEAD03", "s14", 16).withFont(small),
        field(19, headingY, "LOC:HEAD04", "s14", 97).withFont(small),
        field(117, headingY, "LOC:HEAD05", "s14", 16).withFont(small),
        field(134, headingY, "LOC:HEAD06", "s14", 16).withFont(small),
        field(151, headingY, "LOC:HEAD07", "s14", 7).withFont(small),
        field(159, headingY, "LOC:HEAD08", "s14", 26).withFont(small),
        line(0, t ? 24 : 19, 185, t ? 24 : 19),
    };
    if (t) {
        header.controls.push_back(field(19, 20, "LOC:HEAD09", "s14", 63).withFont(small));
        header.controls.push_back(field(83, 20, "LOC:HEAD10", "s14", 34).withFont(small));
        header.controls.push_back(field(118, 20, "LOC:HEAD11", "s14", 40).withFont(small));
    }
    return header;
}

// An animal's line, with the buyer's particulars under it on a transfer.
Band animalBand(bool t)
{
    const FontSpec small = formFont(8);
    // printForm looks this band up and prints it by the name "animal", so a new name has to be
    // given there too.
    Band animal(BandKind::Detail, t ? 8 : 4, {}, -1, "animal");
    animal.controls = {
        field(2, 0, "LOC:REGNUMB", "s10", 17).withFont(small),
        field(20, 0, "WRK2:NAME", "s68", 95).withFont(small),
        field(118, 0, "WRK2:BRTDATE", "d06", 16).withFont(small),
        field(135, 0, "WRK2:LAMBDATE", "d06", 16).withFont(small),
        field(152, 0, t ? "WRK2:SYSCODE02" : "WRK2:SYSCODE01", "s3", 7).withFont(small),
        field(159, 0, "WRK2:IDENNUMB", "s14", 26).withFont(small),
    };
    if (t) {
        animal.controls.push_back(field(20, 4, "WRK2:BUYERNAME", "s40", 64).withFont(small));
        animal.controls.push_back(field(84, 4, "WRK2:TELNUMBER", "s20", 35).withFont(small));
        animal.controls.push_back(field(119, 4, "WRK2:CELLNUMBER", "s20", 40).withFont(small));
        // Placed at 8, right on the band's nominal lower edge, so the room for the address comes
        // from growing and not from the band's 8 mm.
        animal.controls.push_back(field(20, 8, "WRK2:PosAddr", "", 80).withFont(small).growing());
    }
    return animal;
}

// The breeder's block: the name and the address, which takes the room its
// lines need, then the lines to sign 42 mm below the block's top.
std::vector<Band> breederBands(bool t)
{
    // The address starts at 12, which leaves it 30 mm before the nominal height of 42 is used up.
    Band breeder(BandKind::Detail, 42, {}, -1, "breeder");
    breeder.controls = {
        field(12, 2, "LOC:FTRHDG04", "s40", 120),
        field(141, 2, "LOC:FTRHDG01", "s40", 44),
        field(12, 7, "LOC:BREEDER", "s60", 111),
        field(141, 7, "LOC:MEMNUMB", "s7", 44),
        field(12, 12, "LOC:ADDRESS", "", 80).growing(),
    };
    Band signature(BandKind::Detail, 26, {}, -1, "signature");
    signature.controls = {
        field(12, 1, "LOC:FTRHDG02", "s12", 120),
        field(141, 1, "LOC:FTRHDG03", "s40", 44),
        field(145, 9, "LOC:REPDATE", "d06b", 40),
        line(11, 18, 41, 18),
        line(140, 18, 165, 18),
        field(11, 21, "LOC:FTRHDG06", "s40", t ? 91 : 90),
        field(t ? 103 : 102, 21, "LOC:FTRHDG05", "s20", t ? 26 : 25),
        field(t ? 130 : 128, 21, "LOC:SOURCE", "s28", t ? 55 : 57),
    };
    return {breeder, signature};
}

ReportLayout makeLayout(const Form& form)
{
    const bool t = form.transfer;
    ReportLayout l = ReportLayout::a4(form.procedure);
    l.titleField = "LOC:HEAD01";   // under the breed's name
    l.font = formFont(10);
    // Header and body meet without a gap, and both forms end at the same height: 10 + 25 = 35 and
    // 35 + 235 = 270 for transfers, 10 + 20 = 30 and 30 + 240 = 270 for cancellations. The header
    // heights repeat those in formHeader, so change them together.
    l.header = {10, 10, 185, t ? 25.0 : 20.0};
    l.body = t ? Area{10, 35, 185, 235} : Area{10, 30, 185, 240};
    for (const Wording& w : kShared) l.variables.emplace_back(w.name);
    // The two arrays differ in length, six entries and three, so each is made a span. A bare
    // conditional would turn both into pointers, which a range-for cannot walk.
    for (const Wording& w : t ? std::span<const Wording>(kTransferWords) : std::span<const Wording>(kCancellationWords))
        l.variables.emplace_back(w.name);
    for (const char* v : {"LOC:HEAD00", "LOC:REGNUMB", "LOC:BREEDER", "LOC:MEMNUMB", "LOC:ADDRESS", "LOC:SOURCE",
                          "LOC:REPDATE"})
        l.variables.emplace_back(v);

    // Held in a variable because it is used twice: as a band of the layout and, at the end, as the
    // source of the field names to declare.
    const Band animal = animalBand(t);
    Band rule(BandKind::Detail, 2, {line(0, 1, 185, 1)}, -1, "rule");
    Band footer(BandKind::PageFooter, 10);
    footer.controls = {
        line(0, 0, 185, 0),
        field(2, 1, "LOC:REPDATE", "d06B", 25),
        pageNumber(162, 1, "pPage: <<<#p", 23),
    };
    l.bands = {formHeader(t), animal, rule};
    for (Band& b : breederBands(t)) l.bands.push_back(std::move(b));
    l.bands.push_back(footer);
    // The work-table names are read off the band itself, so a dictionary field added to animalBand
    // is declared without a second list to keep in step.
    for (std::string& name : bandFieldNames(animal, dict::WRKTAB02::decl())) l.variables.push_back(std::move(name));
    return l;
}

// Runs one list from the frame to the answer, which is 1 when report.printed() holds and 0
// otherwise. The callbacks below capture vars by reference, and vars belongs to report.
std::uint8_t printForm(DataContext& ctx, ReportHost& host, const NotificationRequest& request, Date today,
                       const Form& form)
{
    const NotificationFrame frame = readNotificationFrame(ctx, form.procedure, request.flock, request.breed,
                                                          request.member, "Unable to read Language System Code Record");
    HandDrivenReport report(form.transfer ? transferNotificationsLayout() : cancellationNotificationsLayout(),
                            haltingReads());
    report.setToday(today);
    report.previewToPrint(request.copies);
    ReportVariables& vars = report.variables();
    sayInLanguage(vars, kShared, frame.afrikaans);
    sayInLanguage(vars, form.transfer ? std::span<const Wording>(kTransferWords) : std::span<const Wording>(kCancellationWords),
                  frame.afrikaans);
    // These hold for the whole run and are set once before it. The row callback changes
    // LOC:REGNUMB and the animal band's work-table fields.
    vars.set("LOC:HEAD00", frame.breedName);
    vars.set("LOC:BREEDER", frame.breeder);
    vars.set("LOC:MEMNUMB", frame.membership);
    vars.set("LOC:ADDRESS", frame.address);
    vars.set("LOC:SOURCE", frame.source);
    vars.set("LOC:REPDATE", std::int64_t{today.count()});

    report.run(ctx, host, request.selected, [&](HandDrivenRun& run) {
        printNotificationRows(
            run, form.procedure, form.kind, dict::WRK2::PRODGROUPIDENNUMBK,
            [&](const dict::WRK2::Record& row) {
                // The registration number is reformatted, so it has a LOC variable of its own; the
                // WRK2 fields are taken from the row. Both steps come before the print, or the
                // line would show the previous animal's values.
                vars.set("LOC:REGNUMB", registryNumber(row.REGNUMB));
                setBandFields(vars, *report.layout().band("animal"), dict::WRKTAB02::decl(), &row);
                run.print("animal");
                if (form.transfer) run.print("rule");
                // An empty string means the row is not refused; neither of these lists has a
                // ground for refusing one.
                return std::string();
            },
            form.markMessage);
        // A transfer has already drawn a rule under each animal, so the list needs a closing rule
        // for cancellations alone.
        if (!form.transfer) run.print("rule");
        run.print("breeder");
        run.print("signature");
        run.print("rule");
        run.endPage();
    });
    return report.printed() ? 1 : 0;
}

}  // namespace

// Turns the text into a number and back, which evens out the leading zeros: "12345" becomes
// "0000012345" and "000000000000123" becomes "0000000123". Ten is a minimum width, so a number
// with twelve significant digits keeps all twelve. A sign, a letter or an inner space gives a
// blank.
std::string registryNumber(std::string_view registration)
{
    const std::string_view digits = trimmed(registration);
    // More than eighteen figures would not fit the whole number.
    if (digits.empty() || digits.size() > 18) return {};
    // The cast keeps a negative char from reaching isdigit, where the behaviour would be
    // undefined. After this loop stoll meets one to eighteen digits and nothing else, so it cannot
    // throw for bad or oversized input.
    for (const char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return {};
    const long long number = std::stoll(std::string(digits));
    // The longest result is eighteen digits and the terminator, 19 characters, which 24 can hold.
    char text[24];
    std::snprintf(text, sizeof text, "%010lld", number);
    return text;
}

const ReportLayout& cancellationNotificationsLayout()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid for any report that uses it.
    static const ReportLayout layout = withWholeColumns(makeLayout(kCancellations));
    return layout;
}

const ReportLayout& transferNotificationsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeLayout(kTransfers));
    return layout;
}

std::uint8_t PrintVozeCancellationNotifications(DataContext& ctx, ReportHost& host, const NotificationRequest& request,
                                                Date today)
{
    return printForm(ctx, host, request, today, kCancellations);
}

std::uint8_t PrintVozeTransferNotifications(DataContext& ctx, ReportHost& host, const NotificationRequest& request,
                                            Date today)
{
    return printForm(ctx, host, request, today, kTransfers);
}

}  // namespace vlk::reports
