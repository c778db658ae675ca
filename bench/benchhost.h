// The host a bench opens a window's procedures through: its data context and
// that context's port, and no widget of its own to stand on.
#pragma once

#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "ui/procedureregistry.h"

namespace vlk::bench {

class BenchHost : public ui::ProcedureHost {
public:
    explicit BenchHost(DataContext& ctx) : ctx_(ctx) {}
    DataContext& context() override { return ctx_; }
    UserPort& port() override { return ctx_.errors().port(); }
    QWidget* hostWidget() override { return nullptr; }

private:
    DataContext& ctx_;
};

}  // namespace vlk::bench
