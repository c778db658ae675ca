// CapturePDEResults: the findings of one open ewe's examination at the PD
// visit, chosen among the status codes her batch window loaded, written back
// into her row of the batch on OK.
#include <QStyle>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "batch/pdresultsexamform.h"
#include "batch/ui/examinationwindows.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "ui/filterwindow.h"
#include "ui/qtstring.h"

namespace vlk::batch {

namespace {

enum : int { kExamType = 1, kHeatSpot, kRecheck, kRemarks, kFinding = 10, kClear = 20 };

constexpr std::array<const char*, 5> kExamTypes{"R", "U", "B", "S", "T"};

struct FindingPlace {
    int tab;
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

class ExamFormWindow {
public:
    ExamFormWindow(DataContext& ctx, ExamForm form, const StatusCodeQueues& queues)
        : ctx_(ctx), form_(std::move(form)), queues_(queues)
    {
    }

    ui::FilterDefinition definition()
    {
        using ui::FilterCell;
        using ui::FilterWindow;
        ui::FilterDefinition def;
        def.procedure = std::string(PDFormProcedure);
        def.caption = QStringLiteral("Capture Pregnancy Determination Examination Results");
        def.port = &ctx_.errors().port();
        def.tabs = {QStringLiteral("General"), QStringLiteral("Right Ovary"), QStringLiteral("Left Ovary"),
                    QStringLiteral("Uterus"), QStringLiteral("Remarks")};
        std::vector<QString> rechecks = {QStringLiteral(" Clean (No Recheck)"), QStringLiteral(" Recheck (Next Visit)")};
        for (const std::string& period : form_.periodCaptions) rechecks.push_back(ui::fromUtf8(period));
        ui::FilterBox general;
        general.keepAtTop = true;
        general.lines = {
            {FilterCell::options(kExamType, QStringLiteral("Examination Type"),
                                 {QStringLiteral("Rectal"), QStringLiteral("Ult Scan"), QStringLiteral("Rectal && Ult Scan"),
                                  QStringLiteral("Speculum"), QStringLiteral("Rectal && Speculum")}),
             FilterCell::options(kRecheck, QStringLiteral("Post Partum Recheck"), rechecks)
                 .onChoose([this](FilterWindow& w, int choice) { chooseRecheck(w, choice); })},
            {FilterCell::options(kHeatSpot, QStringLiteral("Heat Spot Aid"), {QStringLiteral("No"), QStringLiteral("Yes")})},
        };
        def.boxes.push_back(std::move(general));
        for (int t = 1; t <= 3; ++t) {
            ui::FilterBox box;
            box.tab = t;
            box.keepAtTop = true;
            // The findings of one tab side by side, each with its Clear under it.
            ui::FilterLine choices, clears;
            for (const FindingPlace& place : kPlaces) {
                if (place.tab != t) continue;
                const int id = kFinding + place.finding;
                const StatusList list = examFindings()[static_cast<std::size_t>(place.finding)].list;
                choices.push_back(
                    FilterCell::options(id, QString::fromLatin1(place.caption), shown(statusCaptions(queues_, list))));
                clears.push_back(FilterCell::button(kClear + place.finding, QStringLiteral("Clear"))
                                     .tipped(QString::fromLatin1(place.clearTip))
                                     .onClick([id](FilterWindow& w, bool) { w.setChoice(id, -1); }));
            }
            box.lines = {choices, clears};
            def.boxes.push_back(std::move(box));
        }
        ui::FilterBox remarks;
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
        int type = -1;
        for (std::size_t i = 0; i < kExamTypes.size(); ++i)
            if (form_.examType == kExamTypes[i]) type = static_cast<int>(i);
        w.setChoice(kExamType, type);
        w.setChoice(kHeatSpot, form_.heatSpot == "Y" ? 1 : form_.heatSpot == "N" ? 0 : -1);
        w.setChoice(kRecheck, form_.recheck == NoRecheck ? -1 : form_.recheck);
        for (std::size_t i = 0; i < form_.findings.size(); ++i)
            w.setChoice(kFinding + static_cast<int>(i), static_cast<int>(form_.findings[i]) - 1);
        w.setText(kRemarks, ui::fromUtf8(form_.remarks));
    }

    // A period the flock gives no days cannot be chosen.
    void chooseRecheck(ui::FilterWindow& w, int choice)
    {
        if (choice >= 2 && !form_.periodOpen[static_cast<std::size_t>(choice - 2)]) {
            reproduction::tellWarning(ctx_.errors().port(), "This Recheck Period has no days for the animal's flock");
            w.setChoice(kRecheck, form_.recheck == NoRecheck ? -1 : form_.recheck);
            return;
        }
        form_.recheck = choice < 0 ? NoRecheck : static_cast<std::uint8_t>(choice);
    }

    bool save(ui::FilterWindow& w)
    {
        const int type = w.choice(kExamType);
        form_.examType = type < 0 ? std::string() : kExamTypes[static_cast<std::size_t>(type)];
        const int heat = w.choice(kHeatSpot);
        form_.heatSpot = heat < 0 ? std::string() : heat == 1 ? "Y" : "N";
        for (std::size_t i = 0; i < form_.findings.size(); ++i)
            form_.findings[i] = static_cast<std::uint8_t>(w.choice(kFinding + static_cast<int>(i)) + 1);
        form_.remarks = w.text(kRemarks).trimmed().toStdString();
        savePDExamForm(ctx_, form_, queues_);
        return true;
    }

    DataContext& ctx_;
    ExamForm form_;
    const StatusCodeQueues& queues_;
};

}  // namespace

bool CapturePDEResults(DataContext& ctx, std::uint32_t intNumb, const StatusCodeQueues& queues, QWidget* parent)
{
    std::optional<ExamForm> form = openPDExamForm(ctx, intNumb, queues);
    if (!form) return false;
    ExamFormWindow held(ctx, std::move(*form), queues);
    ui::FilterWindow window(held.definition(), parent);
    window.open();
    return window.runModal() == QDialog::Accepted;
}

}  // namespace vlk::batch
