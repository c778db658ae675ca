// The frame as a window opened through the procedure registry sees it, for
// window tests: a test data set's context and port, and the access control
// a test gives (none: the data set's owner, a supervisor, logged in; a host
// on a bare context has none, and every window opens for everyone).
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/formmember.h"
#include "support/qtdataset.h"
#include "ui/procedureregistry.h"

namespace vlk::test {

class QtProcedureHost : public ui::ProcedureHost {
public:
    explicit QtProcedureHost(DataContext& ctx) : ctx_(ctx) {}
    explicit QtProcedureHost(QtDataSet& set) : ctx_(*set.ctx), set_(&set) {}
    // The windows started from here go before the data set they read does,
    // those already closed included (their deletion waits in the event queue).
    ~QtProcedureHost() override
    {
        for (const QPointer<QWidget>& w : started_) delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QtProcedureHost(const QtProcedureHost&) = delete;
    QtProcedureHost& operator=(const QtProcedureHost&) = delete;

    // As the kit's host starts a window, kept to be closed with the host.
    bool startProcedure(const QString& procedure, const QString& mode = QString()) override
    {
        const auto* factory = ui::ProcedureRegistry::instance().window(procedure);
        if (!factory) return false;
        QWidget* window = (*factory)(*this, mode);
        if (!window) return false;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        started_.emplace_back(window);
        return true;
    }

    DataContext& context() override { return ctx_; }
    UserPort& port() override { return ctx_.errors().port(); }
    QWidget* hostWidget() override { return nullptr; }
    AccessControl* accessControl() override { return access ? access : set_ ? &set_->owner() : nullptr; }
    // Told, in place of the rights editor: the windows whose rights were set up.
    void setUpRights(QWidget&, const RightsList& rights) override { setUps << QString::fromStdString(rights.window); }

    AccessControl* access = nullptr;
    QStringList setUps;

private:
    DataContext& ctx_;
    QtDataSet* set_ = nullptr;
    std::vector<QPointer<QWidget>> started_;
};

}  // namespace vlk::test
