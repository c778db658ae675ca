// What a list keeps of the user's for its next opening, in its window's
// section of the window-settings file: the heading it was sorted by, and the
// widths of the columns the user widened or narrowed.
#include <algorithm>
#include <map>
#include <string>

#include <QHeaderView>
#include <QStringList>
#include <QTableView>

#include "runtime/inifile.h"
#include "ui/browseview.h"

namespace vlk::ui {

// Carries a list's header sort and column widths between openings through entries of an ini file.
// The sort takes two steps: this call only notes where the entry is, and restoreHeaderSort() then
// reads and applies it, so it must come after. keepColumnLayout() notes its own place and applies
// the widths at once. With an empty path the restoring calls change nothing and the saving ones
// return false.
void BrowseView::setSortSettings(std::filesystem::path file, std::string section, int control)
{
    settingsFile_ = std::move(file);
    section_ = std::move(section);
    control_ = control;
}

void BrowseView::restoreHeaderSort()
{
    if (settingsFile_.empty()) return;
    const std::string saved = readIniEntry(settingsFile_, section_, "SortHeader_" + std::to_string(control_));
    if (saved.size() < 2 || (saved[0] != '+' && saved[0] != '-')) return;
    int column = 0;
    for (std::size_t i = 1; i < saved.size(); ++i) {
        // Tested before each digit is added, so the number cannot pass 10009 and the int never
        // overflows.
        if (saved[i] < '0' || saved[i] > '9' || column > 1000) return;
        column = column * 10 + (saved[i] - '0');
    }
    // The entry counts columns from 1: "-3" sorts column index 2 descending, and "+0" is refused
    // here.
    if (column < 1 || column > model_.columnCount()) return;
    sortByColumn(column - 1, saved[0] == '-' ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool BrowseView::saveHeaderSort() const
{
    if (settingsFile_.empty()) return false;
    const std::string key = "SortHeader_" + std::to_string(control_);
    if (model_.headerSortColumn() < 0) return writeIniEntry(settingsFile_, section_, key, std::nullopt);
    const std::string value = (model_.headerSortDirection() == Qt::DescendingOrder ? "-" : "+")
                              + std::to_string(model_.headerSortColumn() + 1);
    return writeIniEntry(settingsFile_, section_, key, std::string_view(value));
}

// Call it after applyColumnWidths(), which sets every shown column to its given width and would
// undo the widths restored here.
void BrowseView::keepColumnLayout(std::filesystem::path file, std::string section, std::string entry)
{
    layoutFile_ = std::move(file);
    layoutSection_ = std::move(section);
    layoutEntry_ = std::move(entry);
    if (layoutFile_.empty()) return;
    // "columns:column=width,...", the columns counted from 1.
    const std::string saved = readIniEntry(layoutFile_, layoutSection_, layoutEntry_);
    const QStringList parts = QString::fromStdString(saved).split(QLatin1Char(':'));
    bool ok = false;
    // Widths kept for another number of columns are dropped whole, as their numbers may now mean
    // other columns. An empty entry splits into one part and ends here too.
    if (parts.size() != 2 || parts[0].toInt(&ok) != model_.columnCount() || !ok) return;
    for (const QString& pair : parts[1].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList cw = pair.split(QLatin1Char('='));
        bool okColumn = false, okWidth = false;
        const int column = cw.size() == 2 ? cw[0].toInt(&okColumn) - 1 : -1;
        const int width = cw.size() == 2 ? cw[1].toInt(&okWidth) : 0;
        // A pair that is malformed or out of range is passed over alone; the others still apply.
        if (!okColumn || !okWidth || column < 0 || column >= model_.columnCount() || width < 4 || width > 4000)
            continue;
        if (table()->isColumnHidden(column)) continue;
        table()->setColumnWidth(column, width);
    }
}

bool BrowseView::saveColumnLayout() const
{
    if (layoutFile_.empty()) return false;
    const QHeaderView& header = *table()->horizontalHeader();
    int last = -1;
    for (int c = 0; c < header.count(); ++c)
        if (!table()->isColumnHidden(c)) last = c;
    std::string kept;
    for (int c = 0; c < header.count(); ++c) {
        // A stretching last column's width is what the others leave, not one chosen for it.
        if (table()->isColumnHidden(c) || (c == last && header.stretchLastSection())) continue;
        const auto at = [c](const std::map<int, int>& widths) {
            const auto found = widths.find(c);
            return found == widths.end() ? 0 : found->second;
        };
        // The width the list gives the column by itself. With 80 given and 120 fitted, a width of
        // 120 is not kept; column 3 of 5 at 150 makes "5:3=150".
        const int own = std::max(at(given_), at(fitted_));
        const int width = table()->columnWidth(c);
        if (width == own) continue;
        kept += (kept.empty() ? "" : ",") + std::to_string(c + 1) + "=" + std::to_string(width);
    }
    const std::string& key = layoutEntry_;
    const std::string value = kept.empty() ? std::string() : std::to_string(model_.columnCount()) + ":" + kept;
    // An unchanged layout, or none kept and none stored, leaves the file unwritten and counts as
    // success.
    if (readIniEntry(layoutFile_, layoutSection_, key) == value) return true;
    if (kept.empty()) return writeIniEntry(layoutFile_, layoutSection_, key, std::nullopt);
    return writeIniEntry(layoutFile_, layoutSection_, key, std::string_view(value));
}

}  // namespace vlk::ui
