// The frame as a window opened through the procedure registry sees it, for
// window tests: a test data set's context and port, and the access control
// a test gives (none: every right granted).
#pragma once

#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "support/qtdataset.h"
#include "ui/procedureregistry.h"

namespace vlk::test {

class QtProcedureHost : public ui::ProcedureHost {
public:
    explicit QtProcedureHost(DataContext& ctx) : ctx_(ctx) {}
    explicit QtProcedureHost(QtDataSet& set) : ctx_(*set.ctx) {}

    DataContext& context() override { return ctx_; }
    UserPort& port() override { return ctx_.errors().port(); }
    QWidget* hostWidget() override { return nullptr; }
    AccessControl* accessControl() override { return access; }

    AccessControl* access = nullptr;

private:
    DataContext& ctx_;
};

}  // namespace vlk::test
