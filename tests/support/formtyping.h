// Typing into a kit form's fields by their prompts, as the window tests of
// the record forms do: the entry found by its prompt, entered as the user
// enters it (what entering runs runs first), typed over and left for OK, so
// that what leaving it runs runs; dates as the forms show them.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>

#include "runtime/date.h"
#include "runtime/picture.h"
#include "support/formfocus.h"
#include "ui/updateform.h"

namespace vlk::test {

// A date as the forms show it, day/month/year.
inline QString dateText(Date date)
{
    return QString::fromStdString(Picture::parse("@d06")->format(date));
}

// The entry whose prompt is `label`; the test ends without one.
inline QLineEdit* entry(ui::UpdateForm& form, const char* label)
{
    QLineEdit* edit = form.editor(QString::fromUtf8(label));
    if (!edit) qFatal("no field %s", label);
    return edit;
}

inline void type(ui::UpdateForm& form, const char* label, const QString& text)
{
    QLineEdit* edit = entry(form, label);
    showTabOf(edit);
    QTRY_VERIFY(form.isActiveWindow());
    edit->setFocus();
    QTRY_VERIFY2(edit->hasFocus(), label);
    typeInto(edit, text);
    leaveFor(edit, form.okButton());
}

inline void type(ui::UpdateForm& form, const char* label, const char* text)
{
    type(form, label, QString::fromUtf8(text));
}

}  // namespace vlk::test
