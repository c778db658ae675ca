// PrtSireRecommendations: the ewes' filters, the kind of recommendation and
// the order of the list, compiled into the window's own rows and printed as
// the current sire recommendation settings; the window closes after the
// preview.
#include "analyses/sirerecommendationoptions.h"

#include <array>
#include <memory>

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/optionwindow.h"
#include "common/ui/filterblockcells.h"
#include "reports/registers/transactionlogs.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using ui::FilterCell;
using ui::FilterWindow;

namespace {

enum : int { RecommendationType = 1, SortOption };

using SireRecommendationState = std::shared_ptr<OptionState<SireRecommendationOptions>>;

constexpr std::array<char, 2> kSireRecommendationTypes = {'F', 'N'};
constexpr std::array<char, 6> kSorts = {'I', '1', '2', '3', '4', 'R'};

template <std::size_t N>
int placeOf(const std::array<char, N>& values, char value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == value) return static_cast<int>(i);
    return -1;
}

std::vector<ui::FilterBox> optionBoxesSireRecommendation(const SireRecommendationState& s)
{
    FilterCell type = FilterCell::options(RecommendationType, {},
                                          {QStringLiteral("Embryo Flushing"), QStringLiteral("Normal Service or AI")})
                          .onChoose([s](FilterWindow&, int choice) {
                              if (choice >= 0)
                                  s->options.type = kSireRecommendationTypes[static_cast<std::size_t>(choice)];
                          });
    FilterCell sort = FilterCell::options(SortOption, {},
                                          {QStringLiteral(" Animal Identity"), QStringLiteral(" 1st Choice Sire"),
                                           QStringLiteral(" 2nd Choice Sire"), QStringLiteral(" 3rd Choice Sire"),
                                           QStringLiteral(" 4th Choice Sire"), QStringLiteral(" HPR Ranking")})
                          .onChoose([s](FilterWindow&, int choice) {
                              if (choice >= 0) s->options.sort = kSorts[static_cast<std::size_t>(choice)];
                          });
    return {optionGroupBox(QStringLiteral(" Recommendation Type "), 1, 0, std::move(type)),
            optionGroupBox(QStringLiteral(" Report Sort Options "), 1, 1, std::move(sort))};
}

void displaySireRecommendation(FilterWindow& w, const SireRecommendationState& s)
{
    s->cells.display(w);
    w.setChoice(RecommendationType, placeOf(kSireRecommendationTypes, s->options.type));
    w.setChoice(SortOption, placeOf(kSorts, s->options.sort));
}

bool compileAndPrintSireRecommendation(FilterWindow& w, const SireRecommendationState& s)
{
    OptionWindow& window = optionWindow(w);
    s->cells.take(w);
    if (s->options.block.lactationRangeRefused()) {
        window.warn(common::LactationRangeWarning);
        w.focus(common::kBlockMinLactation);
        return false;
    }
    const SireRecommendationOptions asked = s->options;
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return compileSireRecommendations(ctx, asked, progress);
    };
    if (window.compileRows(compile, NoAnimalsText) != OptionWindow::Compiled::Rows) return false;
    window.print([&](reports::ReportHost& host) { reports::PrintSireRecommendations(window.context(), host, "F"); });
    return true;
}

ui::FilterDefinition sireRecommendationWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<OptionState<SireRecommendationOptions>>(ctx);
    ui::FilterDefinition def =
        optionDefinition(kSireRecommendations, QStringLiteral("Print Sire Recommendation List..."), ctx,
                         std::move(settings), QStringLiteral("Compile and Print the Sire Recommendation Report"));
    def.boxes = {eweFilterOptions(s->cells), eweFilterParameters(s->cells)};
    for (ui::FilterBox& box : optionBoxesSireRecommendation(s)) def.boxes.push_back(std::move(box));
    hookOptionWindow(def, s, displaySireRecommendation, compileAndPrintSireRecommendation);
    return def;
}

}  // namespace

QWidget* openSireRecommendations(ui::ProcedureHost& host)
{
    return openOptionWindow(host, std::nullopt, sireRecommendationWindow);
}

}  // namespace vlk::analyses
