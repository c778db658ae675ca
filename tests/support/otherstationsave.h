// A test of another station's save, in two rows: the save lands while the
// form stands open, before OK, or between OK's checks and their write scope
// (savebetween.h).
#pragma once

#include <QPushButton>
#include <QtTest>

#include <functional>

#include "runtime/datacontext.h"
#include "support/savebetween.h"
#include "ui/updateform.h"

namespace vlk::test {

// The test's rows, its column "between".
inline void otherSaveLandings()
{
    QTest::addColumn<bool>("between");
    QTest::newRow("while the form stands open") << false;
    QTest::newRow("between OK's checks and the scope") << true;
}

// Presses the OK of `form` (on `underTest`) with the other station's `save`
// landing as `between` says.
inline void okWithOtherSave(DataContext& underTest, ui::UpdateForm& form, bool between,
                            const std::function<void()>& save)
{
    if (!between) {
        save();
        form.okButton()->click();
        return;
    }
    SaveBetween saved(underTest, save);
    form.okButton()->click();
    QVERIFY(saved.ran());
}

}  // namespace vlk::test
