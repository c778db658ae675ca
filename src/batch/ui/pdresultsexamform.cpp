// CapturePDEResults and CapturePPEResults: the findings of one ewe's
// examination at the PD visit or after lambing, chosen among the status
// codes her batch window loaded, written back into her row of the batch on OK.
#include <QStyle>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "batch/repro/pdresultsexamform.h"
#include "batch/ui/examinationwindows.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "ui/filterwindow.h"
#include "ui/qtstring.h"

namespace vlk::batch {

namespace {

// The seven findings take control ids 10 to 16 and their Clear buttons 20 to 26, each a base plus
// the finding's index. An eleventh finding would run into the Clear ids.
enum : int { kExamType = 1, kHeatSpot, kRecheck, kRemarks, kFinding = 10, kClear = 20 };

// The caption is what the user reads and the code is what the ewe's row keeps. Qt button text
// needs a doubled ampersand to show a single one.
struct ExamType {
    const char* caption;
    const char* code;
};

// What tells the two forms apart.
struct FormKind {
    std::string_view procedure;
    const char* caption;
    // The position in this list is the choice number on screen. display() and save() both
    // translate through it, so the types may be reordered without touching stored codes.
    std::vector<ExamType> types;
    bool heatSpot;        // the PD form's heat aid
    bool uterusFirst;     // the post-partum form's uterus before the ovaries
    const char* recheckCaption;
    // Called by save() with the finished form. It is the one step that writes, so either form can
    // share the rest of the window.
    void (*save)(DataContext&, const ExamForm&, const StatusCodeQueues&);
};

// Rectal with speculum is code T here and in the post-partum form alike, although the two captions
// name them in opposite order.
const FormKind kPDForm{PDFormProcedure,
                       "Capture Pregnancy Determination Examination Results",
                       {{"Rectal", "R"}, {"Ult Scan", "U"}, {"Rectal && Ult Scan", "B"}, {"Speculum", "S"},
                        {"Rectal && Speculum", "T"}},
                       true,
                       false,
                       "Post Partum Recheck",
                       &savePDExamForm};
const FormKind kPPForm{PostPartumFormProcedure,
                       "Capture Post Partum Examination Results",
                       {{"Speculum", "S"}, {"Rectal", "R"}, {"Speculum && Rectal", "T"}},
                       false,
                       true,
                       "Post Partum Results",
                       &savePPExamForm};

// The tab numbers follow the PD form's order. Where the uterus comes first, definition() maps them
// to the real tab, so this table serves both forms unchanged.
struct FindingPlace {
    int tab;  // 1 the right ovary, 2 the left, 3 the uterus
    // Indexes form_.findings and examFindings() alike and is added to kFinding and kClear. The
    // numbers 0 to 6 must each appear once, or a finding would have no control or share one.
    int finding;  // its place among the form's findings
    const char* caption;
    const char* clearTip;
};
// Where each finding stands: the right ovary, the left ovary and the uterus.
constexpr std::array<FindingPlace, 7> kPlaces{{
    {1, 6, "Corpus Luteam Status", "Clear Right Ovary - Corpus Luteam Status Selection"},
    {1, 4, "Follicle Status", "Clear Right Ovary - Follicle Status Selection"},
    {1, 2, "Ovary Status", "Clear Right Ovary Status Selection"},
    {2, 5, "Corpus Luteam Status", "Clear Left Ovary - Corpus Luteam Status Selection"},
    {2, 3, "Follicle Status", "Clear Left Ovary - Follicle Status Selection"},
    {2, 1, "Ovary Status", "Clear Left Ovary Status Selection"},
    {3, 0, "Uterus Status", "Clear Uterus Status Selection"},
}};

std::vector<QString> shown(const std::vector<std::string>& texts)
{
    std::vector<QString> out;
    for (const std::string& t : texts) out.push_back(ui::fromUtf8(t));
    return out;
}

// Keeps its own copy of the form's values while the window is up. The callbacks made in
// definition() capture this object, so it must stay in place and outlive the window.
class ExamFormWindow {
public:
    ExamFormWindow(DataContext& ctx, ExamForm form, const StatusCodeQueues& queues, const FormKind& kind)
        : ctx_(ctx), form_(std::move(form)), queues_(queues), kind_(kind)
    {
    }

    // Builds General, one box for each ovary and the uterus, and Remarks, then hands the window
    // display() to fill the controls and save() to run on OK.
    ui::FilterDefinition definition()
    {
        using ui::FilterCell;
        using ui::FilterWindow;
        ui::FilterDefinition def;
        def.procedure = std::string(kind_.procedure);
        def.caption = QString::fromLatin1(kind_.caption);
        def.port = &ctx_.errors().port();
        def.tabs = {QStringLiteral("General"), QStringLiteral("Right Ovary"), QStringLiteral("Left Ovary"),
                    QStringLiteral("Uterus"), QStringLiteral("Remarks")};
        // Gives General, Uterus, Right Ovary, Left Ovary, Remarks. The box tabs computed below
        // must agree with this order.
        if (kind_.uterusFirst) def.tabs = {def.tabs[0], def.tabs[3], def.tabs[1], def.tabs[2], def.tabs[4]};
        // Clean is choice 0 and Recheck choice 1, so the periods start at 2. form_.recheck keeps
        // this very number, and display() relies on the offset of 2 when it closes a period.
        std::vector<QString> rechecks = {QStringLiteral(" Clean (No Recheck)"), QStringLiteral(" Recheck (Next Visit)")};
        for (const std::string& period : form_.periodCaptions) rechecks.push_back(ui::fromUtf8(period));
        std::vector<QString> types;
        for (const ExamType& t : kind_.types) types.push_back(QString::fromLatin1(t.caption));
        ui::FilterBox general;
        general.keepAtTop = true;
        general.lines = {
            {FilterCell::options(kExamType, QStringLiteral("Examination Type"), types),
             FilterCell::options(kRecheck, QString::fromLatin1(kind_.recheckCaption), rechecks)
                 .onChoose([this](FilterWindow& w, int choice) { chooseRecheck(w, choice); })},
        };
        // The control exists on the PD form alone, which is why display() and save() test the same
        // flag before they touch it.
        if (kind_.heatSpot)
            general.lines.push_back({FilterCell::options(kHeatSpot, QStringLiteral("Heat Spot Aid"),
                                                         {QStringLiteral("No"), QStringLiteral("Yes")})});
        def.boxes.push_back(std::move(general));
        for (int t = 1; t <= 3; ++t) {
            ui::FilterBox box;
            // With the uterus first, t of 1, 2 and 3 becomes tab 2, 3 and 1: the right ovary moves
            // to 2, the left to 3 and the uterus to 1.
            box.tab = kind_.uterusFirst ? t % 3 + 1 : t;
            box.keepAtTop = true;
            // The findings of one tab side by side, each with its Clear under it.
            ui::FilterLine choices, clears;
            for (const FindingPlace& place : kPlaces) {
                // Compared with t and not with box.tab, because the table holds the unmapped
                // numbers.
                if (place.tab != t) continue;
                const int id = kFinding + place.finding;
                const StatusList list = examFindings()[static_cast<std::size_t>(place.finding)].list;
                // Up to fifteen codes a column: the uterus's thirty stand in two, all in sight.
                choices.push_back(
                    FilterCell::options(id, QString::fromLatin1(place.caption), shown(statusCaptions(queues_, list)))
                        .inColumnsOf(15));
                // Clear sets choice -1, which save() stores as 0, no finding. The id is captured
                // by value since the loop variable is gone when the button is clicked.
                clears.push_back(FilterCell::button(kClear + place.finding, QStringLiteral("Clear"))
                                     .tipped(QString::fromLatin1(place.clearTip))
                                     .checkingNothing(QStringLiteral("empties the finding above it"))
                                     .onClick([id](FilterWindow& w, bool) { w.setChoice(id, -1); }));
            }
            box.lines = {choices, clears};
            def.boxes.push_back(std::move(box));
        }
        ui::FilterBox remarks;
        // Remarks stays the last tab, index 4, in both orders.
        remarks.tab = 4;
        remarks.keepAtTop = true;
        remarks.stretchColumn = 0;
        remarks.lines = {{FilterCell::entry(kRemarks, 255).tipped(QStringLiteral("Examination remarks"))}};
        def.boxes.push_back(std::move(remarks));
        def.runButton = ui::FilterButton{QStringLiteral("&Ok"), QStringLiteral("Update the Post Partum Results record"),
                                         {}, {}, QStyle::SP_DialogOkButton};
        def.display = [this](FilterWindow& w) { display(w); };
        def.run = [this](FilterWindow& w) { return save(w); };
        return def;
    }

private:
    void display(ui::FilterWindow& w)
    {
        // Stays -1, nothing chosen, when the stored code is empty or not among this form's types.
        int type = -1;
        for (std::size_t i = 0; i < kind_.types.size(); ++i)
            if (form_.examType == kind_.types[i].code) type = static_cast<int>(i);
        w.setChoice(kExamType, type);
        if (kind_.heatSpot) w.setChoice(kHeatSpot, form_.heatSpot == "Y" ? 1 : form_.heatSpot == "N" ? 0 : -1);
        w.setChoice(kRecheck, form_.recheck == NoRecheck ? -1 : form_.recheck);
        // A period the flock gives no days cannot be chosen.
        for (std::size_t i = 0; i < form_.periodOpen.size(); ++i)
            w.setChoiceActive(kRecheck, 2 + static_cast<int>(i), form_.periodOpen[i]);
        // A finding is kept as its place in the status list counted from 1, with 0 for none, while
        // choices count from 0. A stored 3 shows as choice 2, and a stored 0 as -1.
        for (std::size_t i = 0; i < form_.findings.size(); ++i)
            w.setChoice(kFinding + static_cast<int>(i), static_cast<int>(form_.findings[i]) - 1);
        w.setText(kRemarks, ui::fromUtf8(form_.remarks));
        for (int i = 0; i < 7; ++i) {
            w.setActive(kFinding + i, form_.findingsOpen);
            w.setActive(kClear + i, form_.findingsOpen);
        }
    }

    void chooseRecheck(ui::FilterWindow& w, int choice)
    {
        // The flag also marks the post-partum form here, where the result governs the findings.
        // The form's values are changed first, then shown again so the controls follow.
        if (kind_.uterusFirst) {
            // Clean closes the findings and clears them; a recheck opens them.
            batch::chooseRecheck(form_, choice < 0 ? NoRecheck : static_cast<std::uint8_t>(choice));
            w.redisplay();
            return;
        }
        // On the PD form the choice closes nothing, so it is just kept for save().
        form_.recheck = choice < 0 ? NoRecheck : static_cast<std::uint8_t>(choice);
    }

    // Reads the controls back into the form and writes it. The recheck is not read here because
    // chooseRecheck() has kept it up to date.
    bool save(ui::FilterWindow& w)
    {
        const int type = w.choice(kExamType);
        form_.examType = type < 0 ? std::string() : kind_.types[static_cast<std::size_t>(type)].code;
        if (kind_.heatSpot) {
            const int heat = w.choice(kHeatSpot);
            form_.heatSpot = heat < 0 ? std::string() : heat == 1 ? "Y" : "N";
        }
        // The reverse of display(): choice 2 is stored as 3, and no choice, -1, as 0.
        for (std::size_t i = 0; i < form_.findings.size(); ++i)
            form_.findings[i] = static_cast<std::uint8_t>(w.choice(kFinding + static_cast<int>(i)) + 1);
        form_.remarks = w.text(kRemarks).trimmed().toStdString();
        kind_.save(ctx_, form_, queues_);
        return true;
    }

    DataContext& ctx_;
    ExamForm form_;
    const StatusCodeQueues& queues_;
    const FormKind& kind_;
};

// Returns true when the user accepted the window. Without a form to open, nothing is shown and the
// answer is false.
bool runExamForm(DataContext& ctx, std::optional<ExamForm> form, const StatusCodeQueues& queues, const FormKind& kind,
                 QWidget* parent)
{
    if (!form) return false;
    // Declared before the window so that it is destroyed after it; the window's callbacks point
    // into this object.
    ExamFormWindow held(ctx, std::move(*form), queues, kind);
    ui::FilterWindow window(held.definition(), parent);
    window.open();
    return window.runModal() == QDialog::Accepted;
}

}  // namespace

bool CapturePDEResults(DataContext& ctx, std::uint32_t intNumb, const StatusCodeQueues& queues, QWidget* parent)
{
    return runExamForm(ctx, openPDExamForm(ctx, intNumb, queues), queues, kPDForm, parent);
}

// The post-partum batch marks itself unposted when this returns true, so a cancelled form must
// answer false.
bool CapturePPEResults(DataContext& ctx, std::uint32_t intNumb, const StatusCodeQueues& queues, QWidget* parent)
{
    return runExamForm(ctx, openPPExamForm(ctx, intNumb, queues), queues, kPPForm, parent);
}

}  // namespace vlk::batch
