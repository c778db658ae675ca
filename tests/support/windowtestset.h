// What a window test keeps from its first test to its last, its data set and
// the procedure host its windows open on, and what each test leaves behind.
#pragma once

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include <string>
#include <string_view>

#include "dictionary/globals.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"

namespace vlk::test {

struct WindowTestSet : QtDataSet {
    explicit WindowTestSet(std::string_view tag) : QtDataSet(tag) {}
    // Declared after the data set it runs on, so it goes first.
    QtProcedureHost host{*this};
};

// A test's cleanup(): the test fails when a message was shown inside a
// transaction; either way no modal is driven, every window is closed and
// nobody is logged in for the next test.
inline void endWindowTest()
{
    ui::setModalDriver({});
    [] { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
    dict::GBL.CURRENTLEVEL = 0;
    dict::GBL.CURRENTLOGIN = std::string(12, ' ');
}

}  // namespace vlk::test
