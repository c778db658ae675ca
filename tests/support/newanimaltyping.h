// A new animal typed into the master record form as a user types one, for
// the window tests that register animals through it.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include "dictionary/generated/ADATA01A.h"
#include "support/formfocus.h"
#include "ui/updateform.h"

namespace vlk::test {

// Typed into the entry whose prompt is `label` and left for OK, so that
// what leaving it runs runs; the form's tab stays as it is.
inline void typeThenLeave(ui::UpdateForm& form, const char* label, const char* text)
{
    QLineEdit* edit = form.editor(QString::fromUtf8(label));
    if (!edit) qFatal("no field %s", label);
    typeInto(edit, QString::fromUtf8(text));
    leaveFor(edit, form.okButton());
}

// A new animal of the flock's Dorpers: what a user types for it (the
// country comes with the breed).
inline void typeNewDorper(ui::UpdateForm& form, const char* identity, const char* name, const char* gender,
                          const char* born)
{
    typeThenLeave(form, "Birth Date .:", born);
    form.optionButton(dict::ADAMD::STRUCTIDNO, QStringLiteral("F"))->click();
    QLineEdit* number = form.editor(dict::ADAMD::IDENNUMB);
    typeInto(number, QString::fromUtf8(identity));
    leaveFor(number, form.okButton());
    typeThenLeave(form, "Name .:", name);
    typeThenLeave(form, "Gender Code .:", gender);
    typeThenLeave(form, "Registration Status .:", "4");
    typeThenLeave(form, "Identification Method .:", "003");
    typeThenLeave(form, "Section .:", "091");
    typeThenLeave(form, "Colour Code .:", "");
    typeThenLeave(form, "Active Status .:", "");
}

}  // namespace vlk::test
