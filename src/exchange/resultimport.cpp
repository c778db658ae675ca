#include "exchange/resultimport.h"

#include <cstdio>
#include <memory>

#include "common/errorhandler.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/csvfile.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::exchange {

using namespace dict;

std::optional<std::vector<ResultRecord>> readResultFile(const std::filesystem::path& file, std::size_t fields,
                                                        std::size_t width, std::string& error)
{
    CsvReader reader;
    if (!reader.open(file)) {
        error = reader.error();
        return std::nullopt;
    }
    std::vector<ResultRecord> records;
    ResultRecord record;
    while (reader.next(record)) {
        record.resize(fields);
        for (std::string& f : record)
            if (f.size() > width) f.resize(width);
        records.push_back(record);
    }
    if (reader.failed()) {
        error = reader.error();
        return std::nullopt;
    }
    return records;
}

void applyInBlocks(DataContext& ctx, std::string_view procedure, std::string_view tables,
                   const std::vector<ResultRecord>& records, const std::function<void(const ResultRecord&)>& apply)
{
    auto scope = std::make_unique<WriteScope>(ctx);
    common::haltUnlessStarted(*scope, ctx, procedure, 3, tables);
    std::uint32_t read = 0;
    for (const ResultRecord& record : records) {
        if (++read == 100) {
            read = 0;
            common::commitOrHalt(*scope, ctx, procedure, 4, tables);
            scope = std::make_unique<WriteScope>(ctx);
            common::haltUnlessStarted(*scope, ctx, procedure, 4, tables);
        }
        apply(record);
    }
    common::commitOrHalt(*scope, ctx, procedure, 4, tables);
}

void addResultLogRow(DataContext& ctx, std::string_view procedure, std::string_view kind, std::string_view description,
                     std::string_view identity, Date date)
{
    std::uint32_t last = 0;
    {
        auto highest = ctx.access<WRK02TAB>();
        highest->clear();
        highest.rec().INTNUMB = 0xFFFFFFFFu;
        highest->setPosition(WRK2Z::INTNUMBK);
        if (const int rc = highest->previous(); rc == 0)
            last = highest.rec().INTNUMB;
        else if (rc != ErrorCode::NoRecord)
            common::GLOBALERRORHANDLER(ctx, procedure, 12, 1, rc, "WRK02TAB", ErrorManager::lastError().text,
                                       "Unable to Read Work Table record");
    }
    auto w = ctx.access<WRKTAB02>();
    w->clear();
    w.rec().INTNUMB = last + 1;
    w.rec().PRODGROUP = std::string(kind);
    w.rec().PGDESC = std::string(description);
    w.rec().SYSCODE01 = "A";
    w.rec().IDENNUMB = std::string(identity);
    w.rec().LAMBDATE = date;
    char ymd[9] = "00000000";
    if (date.isValid()) std::snprintf(ymd, sizeof ymd, "%04d%02d%02d", date.year(), date.month(), date.day());
    w.rec().STRSORT = std::string(kind) + "-" + ymd + "-" + std::string(clip(identity));
    if (const int rc = w->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 13, 1, rc, "WRKTAB02", ErrorManager::lastError().text,
                                   "Unable to Add Work Table record");
}

std::string importSummary(std::uint32_t received, std::string_view updated, std::uint32_t accepted,
                          std::size_t rejected)
{
    return "Import Records Received\t= " + std::to_string(received) + "\r" + std::string(updated) + "\t= "
           + std::to_string(accepted) + "\rRejected Records\t\t= " + std::to_string(rejected);
}

std::string leftClipped(std::string_view text)
{
    return std::string(clip(trimmed(text)));
}

bool numericText(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string wholeNumber(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string("0") : std::string(digits.substr(first));
}

}  // namespace vlk::exchange
