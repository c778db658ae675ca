// A window that asks before it closes, for window tests: its user answers no
// while `refuse` holds, so closing it leaves it open.
#pragma once

#include <QCloseEvent>
#include <QLabel>

namespace vlk::test {

class AskingWindow : public QLabel {
public:
    bool refuse = true;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (refuse)
            event->ignore();
        else
            QLabel::closeEvent(event);
    }
};

}  // namespace vlk::test
