#include "batch/repro/pdresultsexamform.h"

#include <functional>

#include "batch/repro/pdtreatments.h"
#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// The row by its number, read through the list's second buffer; a row gone
// ends the form.
std::optional<WRK2::Record> readRow(DataContext& ctx, std::uint32_t intNumb, std::string_view procedure,
                                    std::int64_t& rowid)
{
    if (intNumb == 0) return std::nullopt;
    auto w = ctx.access<WRK02TAB>();
    w->clear();
    w.rec().INTNUMB = intNumb;
    if (const int rc = w->fetch(WRK2Z::INTNUMBK); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 9, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Read Work Table record");
    rowid = w->currentRowid();
    return w.rec();
}

void periods(ExamForm& form, const WRK2::Record& row)
{
    const std::array<std::uint16_t, 4> days{row.PPRDAYS1, row.PPRDAYS2, row.PPRDAYS3, row.PPRDAYS4};
    for (int i = 0; i < 4; ++i) {
        form.periodCaptions[i] = " Recheck (" + std::to_string(days[i]) + ")";
        form.periodOpen[i] = days[i] != 0;
    }
}

void findingsOf(ExamForm& form, const WRK2::Record& row, const StatusCodeQueues& queues)
{
    const auto& findings = examFindings();
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const std::uint16_t number = row.*findings[i].number;
        const StatusCode* code = number != 0 ? queues.byNumber(findings[i].list, number) : nullptr;
        form.findings[i] = code ? code->index : 0;
    }
}

bool captured(std::string_view result)
{
    return clip(result) == "C" || asksRecheck(result);
}

// The recheck a stored result and option stand for.
std::uint8_t recheckOf(const WRK2::Record& row)
{
    if (clip(row.PPRESULT) == "C") return 0;
    if (!asksRecheck(row.PPRESULT)) return NoRecheck;
    return static_cast<std::uint8_t>(row.PPRDAYS + 1);
}

void writeResult(WRK2::Record& row, std::uint8_t recheck)
{
    if (recheck == 0 || recheck == NoRecheck) {
        row.PPRESULT = "C";
        row.PPRDAYS = 0;
    } else if (recheck == 1) {
        row.PPRESULT = "R";
        row.PPRDAYS = 0;
    } else {
        row.PPRESULT = std::string(1, static_cast<char>('0' + recheck - 1));
        row.PPRDAYS = static_cast<std::uint8_t>(recheck - 1);
    }
}

void writeFindings(WRK2::Record& row, const ExamForm& form, const StatusCodeQueues* queues)
{
    const auto& findings = examFindings();
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const StatusCode* code =
            queues && form.findings[i] != 0 ? queues->byIndex(findings[i].list, form.findings[i]) : nullptr;
        row.*findings[i].code = code ? code->code : std::string();
        row.*findings[i].number = code ? code->number : 0;
    }
}

void save(DataContext& ctx, std::int64_t rowid, std::string_view procedure,
          const std::function<void(WRK2::Record&)>& change)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, 14, "WRK02TAB");
    auto w = ctx.access<WRK02TAB>();
    if (const int rc = w->fetchRowid(rowid); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 22, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Update Work Table record");
    change(w.rec());
    if (const int rc = w->update(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 22, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Update Work Table record");
    common::commitOrHalt(scope, ctx, procedure, 14, "WRK02TAB");
}

}  // namespace

const std::array<ExamFinding, 7>& examFindings()
{
    static const std::array<ExamFinding, 7> findings{{
        {StatusList::Uterus, &WRK2::Record::UTERUSSTATUS, &WRK2::Record::UTERUSSTS},
        {StatusList::Ovary, &WRK2::Record::LOVARYSTATUS, &WRK2::Record::LOVARYSTS},
        {StatusList::Ovary, &WRK2::Record::ROVARYSTATUS, &WRK2::Record::ROVARYSTS},
        {StatusList::Follicle, &WRK2::Record::LOFOLLICLESTATUS, &WRK2::Record::LOFOSTS},
        {StatusList::Follicle, &WRK2::Record::ROFOLLICLESTATUS, &WRK2::Record::ROFOSTS},
        {StatusList::Corpus, &WRK2::Record::LOCORPUSSTATUS, &WRK2::Record::LOCLSTS},
        {StatusList::Corpus, &WRK2::Record::ROCORPUSSTATUS, &WRK2::Record::ROCLSTS},
    }};
    return findings;
}

std::vector<std::string> statusCaptions(const StatusCodeQueues& queues, StatusList list)
{
    const auto& codes = queues.of(list);
    const std::size_t width = list != StatusList::Uterus ? 20 : codes.size() <= 15 ? 45 : 35;
    std::vector<std::string> captions;
    for (const StatusCode& c : codes) captions.push_back(" " + c.code + " - " + c.description.substr(0, width));
    return captions;
}

std::optional<ExamForm> openPDExamForm(DataContext& ctx, std::uint32_t intNumb, const StatusCodeQueues& queues)
{
    ExamForm form;
    const auto row = readRow(ctx, intNumb, PDFormProcedure, form.rowid);
    if (!row) return std::nullopt;
    periods(form, *row);
    if (clip(row->EXAMTYPE).empty()) {
        form.recheck = 0;
        form.heatSpot = "N";
        form.examType = examTypeBefore(ctx, *row);
        return form;
    }
    form.recheck = recheckOf(*row);
    form.examType = clip(row->EXAMTYPE);
    form.heatSpot = clip(row->HEATSPOT);
    form.remarks = row->Remarks;
    findingsOf(form, *row, queues);
    return form;
}

void savePDExamForm(DataContext& ctx, const ExamForm& form, const StatusCodeQueues& queues)
{
    save(ctx, form.rowid, PDFormProcedure, [&](WRK2::Record& row) {
        writeResult(row, form.recheck);
        row.EXAMTYPE = form.examType;
        row.HEATSPOT = form.heatSpot;
        writeFindings(row, form, &queues);
        row.Remarks = form.remarks;
    });
}

std::optional<ExamForm> openPPExamForm(DataContext& ctx, std::uint32_t intNumb, const StatusCodeQueues& queues)
{
    ExamForm form;
    const auto row = readRow(ctx, intNumb, PostPartumFormProcedure, form.rowid);
    if (!row) return std::nullopt;
    periods(form, *row);
    auto b = ctx.access<HDHBRB99>();
    b->clear();
    b.rec().HRDNUMB = row->FLKNUMB;
    b.rec().BRDCODE = row->BRDCODE;
    common::fetchOrHalt(b.manager(), HDHBBZ::FLKNUMBBRDCODEK, PostPartumFormProcedure, 23,
                        "Unable to Read Flock/Breed Parameter Record for: " + std::string(clip(row->IDENNUMB)));
    const std::string flockType(clip(b.rec().PPEXAMTYPE));
    if (!captured(row->PPRESULT)) {
        form.examType = flockType.empty() ? "S" : flockType;
        chooseRecheck(form, 0);
        return form;
    }
    form.recheck = recheckOf(*row);
    form.examType = clip(row->EXAMTYPE).empty() ? std::string("S") : std::string(clip(row->EXAMTYPE));
    form.remarks = row->Remarks;
    if (form.recheck != 0) findingsOf(form, *row, queues);
    form.findingsOpen = form.recheck != 0;
    return form;
}

void chooseRecheck(ExamForm& form, std::uint8_t recheck)
{
    form.recheck = recheck;
    form.findingsOpen = recheck != 0;
    if (recheck == 0) form.findings = {};
}

void savePPExamForm(DataContext& ctx, const ExamForm& form, const StatusCodeQueues& queues)
{
    save(ctx, form.rowid, PostPartumFormProcedure, [&](WRK2::Record& row) {
        row.SELECTED = 1;
        row.EXAMTYPE = form.examType;
        row.Remarks = form.remarks;
        writeResult(row, form.recheck);
        writeFindings(row, form, form.recheck == 0 ? nullptr : &queues);
    });
}

}  // namespace vlk::batch
