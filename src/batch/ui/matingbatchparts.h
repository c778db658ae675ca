// What the windows of the two mating batches share: the list of candidate
// ewes over the window's own rows (its columns, sort tabs, marks, counters,
// Compile through the mating filter and the ewes typed in), and the base of
// their pages of particulars, on which codes, the sire and operators are
// typed, found or chosen in their lookups, and Post is pressed.
#pragma once

#include <QString>
#include <QStyle>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/repro/matingbatch.h"
#include "batch/ui/batchlist.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"

namespace vlk {
class AccessControl;
struct RightsList;
}  // namespace vlk

namespace vlk::ui {
class ProcedureHost;
}

namespace vlk::batch {

struct BatchListKind {
    std::string_view procedure;
    std::string_view caption;
    const RightsList* rights = nullptr;
    // A typed-in ewe gets the row the filter's compile gives her.
    bool typedAsCompiled = false;
    std::string_view daysInLambPicture = "n6";
    std::string_view dagHeading = "DAG (Tail Soilimg)";
};

// The list, its Compile button made by the member's `dress`, which the
// member that adds its own calls first.
ui::BrowseMember batchList(const BatchListKind& kind);

class ParticularsPage;

// A batch's page of particulars: its box and Post, its hooks the page's
// display and post.
ui::FilterDefinition batchPageDefinition(UserPort& port, std::string_view procedure, ui::FilterBox box,
                                         const char* postTip, int firstFocus, std::function<void()> display,
                                         std::function<bool()> post);
// The box a page's particulars stand in, under its caption.
ui::FilterBox batchParticularsFrame(const char* caption);
// The batch window: the list, and its page of particulars on the second tab,
// Post on it hidden where the window's right refuses it; null when the
// rights refuse the window.
ui::MaintenanceBrowse* openBatch(ui::ProcedureHost& host, const BatchListKind& kind,
                                 std::function<ParticularsPage*(ui::MaintenanceBrowse&, QWidget* parent)> page);


// The pass of a batch's posting that asks its own questions first (its Post
// right among them), run on the batch window's worker under its bar
// spanning the marked rows (runPassOnWorker): Close or Escape stops it with
// nothing posted (the window then closes).
PassRunner passOnWorker(ui::MaintenanceBrowse& window);

// A batch window of any kind: its list and the page beside it (a filter
// window whose run button is Post, hidden where the Post right refuses it);
// null when the rights refuse the window.
ui::MaintenanceBrowse* openBatchWindow(ui::ProcedureHost& host, ui::BrowseMember def, ui::BrowsePage page);

QString q(std::string_view text);
// A line of a prompt and the cell after it.
ui::FilterLine promptedLine(const char* label, ui::FilterCell cell);
QString shownText(std::string_view picture, std::int64_t value);
QString shownDecimal(std::string_view picture, const Decimal& value);

inline constexpr const char* kDatePicture = "@d06B";
inline constexpr const char* kTimePicture = "@t01B";

struct Shown {
    QString code;         // a code or an operator's identity, as the entry shows it
    QString description;  // its description or name
};

class ParticularsPage : public ui::FilterWindow {
public:
    ParticularsPage(ui::FilterDefinition definition, ui::MaintenanceBrowse& window, AccessControl* access,
                    QWidget* parent);

protected:
    virtual MatingParticulars& mating() = 0;
    UserPort& port() { return ctx_.errors().port(); }
    void tell(std::string_view text);

    // A code typed: three digits, found under its category, else chosen in
    // the lookup (F4, `lookup`, goes there at once); a lookup cancelled keeps
    // the focus with the code's number cleared. The uterus status left blank is "000".
    void acceptCode(int entry, std::string_view category, Shown& shown, std::uint16_t& number, bool lookup = false);
    // The sire typed in `entry`, his name beside it: found by identity or
    // chosen, then accepted as the batches accept a sire (`stock`: with his straws).
    void acceptSire(int entry, bool stock);
    void lookUpSire(int entry, bool stock);
    // An operator typed: found by identity or chosen, then `refusal` asked
    // of the number found.
    void acceptOperator(int entry, Shown& shown, std::uint16_t& number,
                        const std::function<std::optional<std::string>(std::uint16_t)>& refusal);
    void lookUpOperator(int entry, Shown& shown, std::uint16_t& number);
    // A code or operator an entry shows with its number 0: its lookup was
    // left unchosen, so the posting would carry none.
    struct ChosenEntry {
        int entry;
        const Shown& shown;
        std::uint16_t number;
    };
    // Post holds back on the first such entry, named, with the focus on it.
    bool refusesUnchosen(std::initializer_list<ChosenEntry> entries);
    // After Post: the error log printed when it has rows, the list read
    // again and shown.
    void afterPosting(const BatchPost& post);
    // The tab of the list or this page in front.
    void showPage();

    // The page's definition: its box of particulars and Post, its hooks the page's display and post.
    template <class Page>
    static ui::FilterDefinition pageDefinition(Page* self, UserPort& port, std::string_view procedure,
                                               ui::FilterBox box, const char* postTip, int firstFocus)
    {
        return batchPageDefinition(port, procedure, std::move(box), postTip, firstFocus, [self] { self->display(); },
                                   [self] { return self->post(); });
    }

    // The box the particulars stand in, under its caption.
    static ui::FilterBox particularsFrame(const char* caption);
    // A date, time or number typed through its picture, `accept` run as it is left.
    template <class Page>
    static ui::FilterLine enteredLine(Page* self, const char* label, int id, const char* picture, const char* tip,
                                      void (Page::*accept)())
    {
        return promptedLine(label, ui::FilterCell::entry(id, 10)
                                       .through(picture)
                                       .tipped(QString::fromLatin1(tip))
                                       .onLeave([self, accept](ui::FilterWindow&) { (self->*accept)(); }));
    }
    // The sire's entry and name; `stock`: his straws taken.
    template <class Page>
    static ui::FilterLine sireLine(Page* self, int id, bool stock)
    {
        return {ui::FilterCell::label(QStringLiteral("Sire Identity No .:")),
                ui::FilterCell::entry(id, 14)
                    .inCapitals()
                    .onLeave([self, id, stock](ui::FilterWindow&) { self->acceptSire(id, stock); })
                    .onLookup([self, id, stock](ui::FilterWindow&) { self->lookUpSire(id, stock); }),
                ui::FilterCell::display(id + 1).spanning(2)};
    }

    // A code's line: its prompt, entry and description; `after` runs once it was accepted.
    template <class Page>
    static ui::FilterLine codeLine(Page* self, const char* label, int id, std::string_view category,
                                   Shown Page::*shown, std::uint16_t MatingParticulars::*number,
                                   void (Page::*after)() = nullptr)
    {
        const auto accept = [self, id, category, shown, number, after](bool lookup) {
            self->acceptCode(id, category, self->*shown, self->mating().*number, lookup);
            if (after) (self->*after)();
        };
        ui::FilterLine line{ui::FilterCell::label(QString::fromLatin1(label))};
        for (ui::FilterCell& c : ui::codeField(
                 id, id + 1, 3, [accept](ui::FilterWindow&) { accept(false); },
                 [accept](ui::FilterWindow&) { accept(true); }))
            line.push_back(c);
        line.back() = line.back().spanning(2);
        return line;
    }
    // An operator's line: prompt, identity and name.
    template <class Page>
    static ui::FilterLine operatorLine(Page* self, const char* label, int id, Shown Page::*shown,
                                       std::uint16_t* (*number)(Page&),
                                       std::function<std::optional<std::string>(Page&, std::uint16_t)> refusal)
    {
        return ui::FilterLine{
            ui::FilterCell::label(QString::fromLatin1(label)),
            ui::FilterCell::entry(id, 6)
                .inCapitals()
                .onLeave([=](ui::FilterWindow&) {
                    self->acceptOperator(id, self->*shown, *number(*self),
                                         [self, refusal](std::uint16_t op) { return refusal(*self, op); });
                })
                .onLookup([=](ui::FilterWindow&) { self->lookUpOperator(id, self->*shown, *number(*self)); }),
            ui::FilterCell::display(id + 1).spanning(2)};
    }

    ui::MaintenanceBrowse& window_;
    AccessControl* access_;
    DataContext& ctx_;
};

}  // namespace vlk::batch
