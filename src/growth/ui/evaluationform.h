// What the evaluation form's window and the mass member's additions share:
// the form's state (the area's form as it opened, the mass member's gender
// beside it), and running one of the area's rules on it with what the
// fields hold now.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "growth/massrecord.h"
#include "ui/updateform.h"

namespace vlk::growth {

// The state of the form: every member's form is a MassForm, whose gender
// only the mass member reads.
struct EvaluationWindow {
    std::optional<MassForm> opened;
};

MassForm& massFormOf(ui::FormAccess& f);
inline EvaluationForm& evaluationFormOf(ui::FormAccess& f)
{
    return massFormOf(f).form;
}

// Runs `rule` on the form's state with what the fields hold now, and shows
// what it left; the rule's answer.
bool withForm(ui::UpdateForm& f, const std::function<bool(DataContext&, MassForm&)>& rule);

// Puts the control of `field` in focus.
void focusEvaluationField(ui::UpdateForm& f, EvaluationField field);

// The mass member's controls (massrecord.cpp): the weigh category after the
// date, the scale's button on the mass; and how they stand for the animal.
void addMassControls(std::vector<ui::FormField>& fields);
ui::FieldLook massLook(ui::UpdateForm& f, const ui::FormField& field);

}  // namespace vlk::growth
