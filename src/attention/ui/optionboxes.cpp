/*
 * Builds the option ticks, button texts and flock checks that several windows use in common.
 * addOptionBoxes() adds six boxes to a window definition and reports clicks through a callback, so
 * it holds no state of its own. checkedFlock() validates a typed number and falls back on the
 * lookup, while lookUpFlock() just fills the entry and leaves the check to its caller.
 */
#include "attention/ui/optionboxes.h"

#include <array>

#include "attention/attentioncodes.h"
#include "attention/categoryform.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/HDATA01A.h"
#include "ui/lookupdefinition.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

constexpr std::array<std::string_view, 6> kGroupTitles{"Reproduction Related", "Lambing Related", "Medical Related",
                                                       "Production Related", "Group Related", "General Related"};

}  // namespace

// The option number n is also the tick's widget id, which lets callers address a tick by its
// option.
void addOptionBoxes(ui::FilterDefinition& def, int firstRow, OptionLabels labels,
                    std::function<void(int option, bool on)> clicked)
{
    for (std::size_t g = 0; g < kOptionGroups.size(); ++g) {
        ui::FilterBox box;
        // Options count from 1 and the catalogue array from 0, hence the - 1.
        box.caption = labels == OptionLabels::Compile
                          ? qtext(kAttentionCodes[static_cast<std::size_t>(kOptionGroups[g].first - 1)].group)
                          : qtext(kGroupTitles[g]);
        // Reproduction over lambing, medical over production, group over general.
        box.column = static_cast<int>(g < 2 ? 0 : g < 4 ? 1 : 2);
        // Even groups take the upper row and odd ones the lower: group 3 lands in column 1, row
        // firstRow + 1.
        box.row = firstRow + static_cast<int>(g % 2);
        box.keepAtTop = true;
        for (int n = kOptionGroups[g].first; n <= kOptionGroups[g].last; ++n) {
            const AttentionCode& code = kAttentionCodes[static_cast<std::size_t>(n - 1)];
            const QString label = labels == OptionLabels::Print ? qtext(code.code) + QStringLiteral(" - ") + qtext(code.caption)
                                                                : QLatin1Char(' ') + qtext(code.caption);
            box.lines.push_back({ui::FilterCell::tick(n, label)
                                     .onClick([clicked, n](ui::FilterWindow&, bool on) { clicked(n, on); })});
        }
        def.boxes.push_back(std::move(box));
    }
}

QString groupButtonText(std::string_view verb, std::size_t group)
{
    // The medical group's button has always spelt "All" with a capital.
    const QString all = group == 2 ? QStringLiteral("All") : QStringLiteral("all");
    return qtext(verb) + QLatin1Char(' ') + all + QLatin1Char(' ') + qtext(kOptionGroups.at(group).name) +
           QStringLiteral(" Related Options");
}

std::optional<std::uint16_t> checkedFlock(DataContext& ctx, ui::FilterWindow& window, int entry,
                                          const std::function<bool(std::uint16_t)>& accept)
{
    bool read = true;
    const QString typed = window.text(entry).trimmed();
    // An empty entry counts as 0, which the windows present as every flock.
    const int flock = typed.isEmpty() ? 0 : typed.toInt(&read);
    // The range is tested before the cast, as 65536 would otherwise wrap to 0 and mean every
    // flock. accept runs here only for a number that passed.
    if (read && flock >= 0 && flock <= 65535 && accept(static_cast<std::uint16_t>(flock)))
        return static_cast<std::uint16_t>(flock);
    if (auto chosen = ui::choose<HDATA01A>(ui::callFrom(ctx, &window), common::SelFlock(), &window)) {
        // The chosen number goes to accept too, so the caller's form can take it; the entry itself
        // is not written here.
        accept(chosen->HRDNUMB);
        return chosen->HRDNUMB;
    }
    window.focus(entry);
    return std::nullopt;
}

void lookUpFlock(DataContext& ctx, ui::FilterWindow& window, int entry)
{
    if (auto chosen = ui::choose<HDATA01A>(ui::callFrom(ctx, &window), common::SelFlock(), &window))
        window.setText(entry, QString::number(chosen->HRDNUMB));
}

}  // namespace vlk::attention
