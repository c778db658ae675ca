// The health records of the day a ewe's heat, mating or diagnosis falls on,
// on a tab of its form: her ailments of that day and, for the one
// highlighted, its treatments (or its ovary examinations), each list with
// its Insert, Edit and Delete running the health forms by their procedure
// names. The ailments added while the form is open go with it when it ends
// without saving where the form says so.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reproduction/ui/reproductionwindows.h"
#include "runtime/date.h"
#include "runtime/formmember.h"
#include "ui/updateform.h"

namespace vlk::reproduction {

// A reproduction form with what runs around the kit's form: `dress` once it
// is made, before it shows; `closed` once it ended, with its response.
struct ReproductionForm {
    ui::FormDefinition def;
    std::function<void(ui::UpdateForm&)> dress{};
    std::function<void(ui::UpdateForm&, Response)> closed{};
};

// The second list of the tab: the highlighted ailment's treatments or its
// ovary examinations.
enum class AilmentDetail { Treatments, Ovary };

struct HealthTab {
    QString tab;
    // The tab it stands before (empty: after the form's tabs).
    QString before{};
    // The form's control list; `entries` name the Insert, Edit and Delete of
    // the ailments and then of the second list.
    RightsList rights;
    std::array<const char*, 6> entries{};
    AilmentDetail detail = AilmentDetail::Treatments;
    // The category of the ailments the form adds ("FER", "OVA").
    std::string category;
    // The list headings the form's own lists carry.
    const char* lactationHeading = "Lct";
    const char* followUpHeading = "Follow-Up Treatment";
    // The day the ailments are of, and the ewe.
    std::function<Date(ui::UpdateForm&)> day;
    std::function<std::uint32_t(ui::UpdateForm&)> ewe;
    // Whether ailments added meanwhile are taken back when the form ends
    // without saving (a new event; a stored one keeps them).
    std::function<bool(ui::UpdateForm&)> takesBack;
    // The procedure a failed take-back is reported under.
    std::string procedure;
};

// Adds the tab's two lists to `form` (after any it has), with the following
// of the highlighted ailment, the buttons' rights read again when the user
// comes back to the window, and the take-back when it closes.
void addHealthTab(ReproductionForm& form, HealthTab tab, AccessControl* access);

// Runs `form` modally as runForm does, with its dress and closed hooks.
Response runForm(DataContext& ctx, ReproductionForm form, Request request, std::int64_t rowid,
                 const FormPlace& place, std::int64_t* written);

}  // namespace vlk::reproduction
