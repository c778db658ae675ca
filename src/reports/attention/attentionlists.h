// The attention lists printed from the work table the caller filled: one
// row per animal in the order of its sort text, most with the entry's
// remarks under it. One layout per member, built from its table of columns;
// the titles come from the family's table of title rules (attentionrules.h).
// Each member reads the WRKTAB01 of the context its caller hands it.
#pragma once

#include <cstdint>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "reports/attention/attentionrules.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

const ReportLayout& attentionListLayout(AttentionMember member);

// Prints `member` over the caller's WRKTAB01 in WRK1:STRSORT order.
Response PrintAttentionList(DataContext& ctx, ReportHost& host, AttentionMember member, const AttentionCall& call,
                            Date today = Date::today());

// The members as their callers call them, parameters in the family's order.
Response PrintAttentions1PDCondensed(DataContext& ctx, ReportHost& host, std::uint8_t pd, Date first, Date second,
                                     std::uint8_t kind, Date today = Date::today());
Response PrintAttentions1PDShortened(DataContext& ctx, ReportHost& host, std::uint8_t pd, Date first, Date second,
                                     std::uint8_t kind, Date today = Date::today());
Response PrintAttentionsHOD(DataContext& ctx, ReportHost& host, std::uint8_t category, Date first, Date second,
                            std::uint8_t kind, Date today = Date::today());
Response PrintAttentionsNIL(DataContext& ctx, ReportHost& host, std::uint8_t ignored, Date first, Date second,
                            std::uint8_t kind, Date today = Date::today());
Response PrintAttentions21D(DataContext& ctx, ReportHost& host, std::uint8_t cycle, Date first, Date second,
                            std::uint8_t kind, Date today = Date::today());
Response PrintAttentionsD4B(DataContext& ctx, ReportHost& host, std::uint8_t ignored, Date first, Date second,
                            std::uint8_t kind, Date today = Date::today());
Response PrintAttentionsDTL(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t kind,
                            Date today = Date::today());
Response PrintAttentionsDTS(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t kind,
                            Date today = Date::today());
Response PrintAttentionsDTW(DataContext& ctx, ReportHost& host, std::uint8_t kind, Date first, Date second,
                            Date today = Date::today());
Response PrintAttentionsFER(DataContext& ctx, ReportHost& host, std::uint8_t kind, Date first, Date second,
                            const std::string& activity, Date today = Date::today());
Response PrintAttentionsEDC(DataContext& ctx, ReportHost& host, std::uint8_t kind, Date first, Date second,
                            const std::string& activity, Date today = Date::today());
Response PrintAttentionsEDCCmb(DataContext& ctx, ReportHost& host, std::uint8_t kind, Date first, Date second,
                               const std::string& activity, Date today = Date::today());
Response PrintAttentionsFUM(DataContext& ctx, ReportHost& host, Date first, Date second, Date today = Date::today());
Response PrintAttentionsMED(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t ignored,
                            Date today = Date::today());
Response PrintAttentionsMAS(DataContext& ctx, ReportHost& host, std::uint8_t ignored, Date first, Date second,
                            std::uint8_t kind, Date today = Date::today());
Response PrintAttentionsMTW(DataContext& ctx, ReportHost& host, Date first, Date second, Date today = Date::today());
Response PrintAttentionsMKW(DataContext& ctx, ReportHost& host, Date first, Date second, Date today = Date::today());
Response PrintAttentionsPGV(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t kind,
                            Date today = Date::today());
Response PrintAttentionsFGV(DataContext& ctx, ReportHost& host, Date first, Date second, Date today = Date::today());
Response PrintAttentionsCOM(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t ignored,
                            Date today = Date::today());
Response PrintAttentionsSEM(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t ignored,
                            Date today = Date::today());
Response PrintAttentionsUAR(DataContext& ctx, ReportHost& host, Date today = Date::today());

}  // namespace vlk::reports
