// UpdateInternalTattooNumbers (animaldata.h).
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/errorhandler.h"
#include "common/textutils.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01D.h"
#include "maintenance/animaldata.h"
#include "maintenance/upgradereads.h"
#include "maintenance/versionupgrade.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::maintenance {

using namespace vlk::dict;

namespace {

// Named to the transaction helpers as the tables a block covers: the animal record and its lambing
// record are written in the same scope.
constexpr std::string_view Tables = "ADATA01A,ADREP01A";

// What one pass over the animal table keeps of a record. The pass is finished before the first
// write scope opens, so no update runs under an open scan.
struct Listed {
    std::uint32_t number;
    std::uint16_t method;
    std::string identity;
    bool candidate;   // a tattoo number and no mark or year yet
};

std::vector<Listed> listAnimals(DataContext& ctx)
{
    // The numbers given to r.text and r.integer below follow the order of this column list: 3 is
    // TATNUMB, 4 is HDM and 5 is YEAR. A column added or moved here shifts them.
    std::vector<Listed> animals;
    scanOrHalt(ctx, ADATA01A_decl, {ADAMD::ANIMNUMB, ADAMD::IDNMETHOD, ADAMD::IDENNUMB, ADAMD::TATNUMB, ADAMD::HDM,
                                    ADAMD::YEAR},
               103, [&](const ScanRow& r) {
                   const bool candidate = !r.text(3).empty() && r.text(4).empty() && r.text(5).empty();
                   animals.push_back({static_cast<std::uint32_t>(r.integer(0)), static_cast<std::uint16_t>(r.integer(1)),
                                      std::string(r.text(2)), candidate});
               });
    // The order decides who wins a duplicate: when animals 12 and 40 split into the same parts, 12
    // is written first, and 40 then finds it and is warned about.
    std::sort(animals.begin(), animals.end(), [](const Listed& a, const Listed& b) { return a.number < b.number; });
    return animals;
}

// The marks of each flock/breed membership, read once a run: the mark valid
// on a date is the last record beginning on or before it, when it has not
// ended before it.
class FlockMarks {
public:
    explicit FlockMarks(DataContext& ctx) : ctx_(ctx) {}

    // Empty when no mark record covers the date. A missing membership ends the run.
    std::string on(const ADAMD::Record& a)
    {
        // Flock number and breed code together name a membership. Animals sharing both are
        // answered from the map after the first one's read.
        const auto key = std::make_pair(a.HRDNUMB, std::string(clip(a.BRDCODE)));
        auto found = memberships_.find(key);
        if (found == memberships_.end()) found = memberships_.emplace(key, read(a)).first;
        const Mark* valid = nullptr;
        // The last match wins, which relies on the records standing in ascending start date, as
        // read() leaves them.
        for (const Mark& m : found->second)
            if (m.from <= a.BRTDATE) valid = &m;
        // A null end date means the mark still runs, and a birth on the end date itself is
        // covered. With marks for 2001 to 2004 and from 2007 on, a birth in 2005 picks the first,
        // finds it ended and gets an empty mark.
        if (!valid || (!valid->to.isNull() && valid->to < a.BRTDATE)) return {};
        return valid->mark;
    }

private:
    struct Mark {
        Date from, to;
        std::string mark;
    };
    std::vector<Mark> read(const ADAMD::Record& a)
    {
        auto membership = ctx_.access<HDATA01B>();
        membership->clear();
        membership.rec().HRDNUMB = a.HRDNUMB;
        membership.rec().BRDCODE = a.BRDCODE;
        common::fetchOrHalt(membership.manager(), HDHBT::FLKNUMBBRDCODEK, UpgradeProcedure, 106,
                            "Unable to read Flock/Breed record for: " + std::string(clip(a.IDENNUMB)));
        std::vector<Mark> marks;
        auto m = ctx_.access<HDATA01D>();
        m->clear();
        m.rec().BRDNUMB = membership.rec().BRDNUMB;
        // Only the first key field, the membership's BRDNUMB, is held fixed, so next() walks that
        // membership's marks by ACTDATE, the order on() needs.
        m->setRange(HDHDM::BRDNUMBACTDATEK, 1);
        while (m->next() == 0) marks.push_back({m.rec().ACTDATE, m.rec().ENDDATE, std::string(trimmed(m.rec().HDM))});
        return marks;
    }

    DataContext& ctx_;
    std::map<std::pair<std::uint16_t, std::string>, std::vector<Mark>> memberships_;
};

struct Parts {
    std::string mark, year, sequence;
};

// The tattoo's parts where it begins with the mark and the birth year.
std::optional<Parts> split(std::string_view tattoo, std::string_view mark, Date birth)
{
    // Without a mark or a birth date there is no prefix to compare, so the tattoo stays whole.
    if (mark.empty() || birth.isNull()) return std::nullopt;
    const int y = birth.year() % 100;
    // Two digits with the leading zero kept: a birth in 2003 gives 3 and then "03".
    const std::string year{static_cast<char>('0' + y / 10), static_cast<char>('0' + y % 10)};
    const std::string prefix = std::string(clip(mark)) + year;
    if (tattoo.substr(0, prefix.size()) != prefix) return std::nullopt;
    // With mark "ABC" and a birth in 2003 the prefix is "ABC03": "ABC030127" leaves "0127", and
    // "ABC0327" leaves "27", padded to "0027". The prefix matched, so the start position cannot
    // lie beyond the tattoo's end.
    const std::string_view rest = tattoo.substr(prefix.size(), 4);
    return Parts{std::string(mark), year, common::LEFTPADSTRING(rest, "0", 4)};
}

// Carries the parts to the record that lists the animal as progeny. An animal without such a
// record is no error.
void updateLambing(DataContext& ctx, std::uint32_t number, const Parts& p)
{
    auto lambing = ctx.access<ADREP01A>();
    lambing->clear();
    lambing.rec().PROGNUMB = number;
    if (lambing->fetch(ADREP::PROGNUMBK) != 0) return;
    ADREP::Record& l = lambing.rec();
    if (clip(l.PROGHDM) == p.mark && clip(l.PROGYEAR) == p.year) return;
    l.PROGHDM = p.mark;
    l.PROGYEAR = p.year;
    l.PROGSEQNUMB = p.sequence;
    if (const int rc = lambing->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, UpgradeProcedure, 108, 1, rc, ADREP01A_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Update Calving Record");
}

// Splits one animal's tattoo inside the open scope. A duplicate is told
// through the port, which holds the warning until the block has committed.
void splitTattoo(DataContext& ctx, FlockMarks& marks, std::uint32_t number)
{
    auto animal = ctx.access<ADATA01A>();
    animal->clear();
    animal.rec().ANIMNUMB = number;
    common::fetchOrHalt(animal.manager(), ADAMD::ANIMNUMBK, UpgradeProcedure, 107, "Unable to Update Master Animal Record");
    ADAMD::Record& a = animal.rec();
    // Tested again on the record as it is now, since the candidate flag dates from the scan before
    // the first block.
    if (clip(a.TATNUMB).empty() || !clip(a.HDM).empty() || !clip(a.YEAR).empty()) return;
    const std::string mark = marks.on(a);
    const auto parts = split(clip(a.TATNUMB), mark, a.BRTDATE);
    if (!parts) return;

    // A second access with its own record, so the lookup leaves the animal held in `a` as it was
    // read, and the warning can name both.
    auto other = ctx.access<ZADATA01AZ>();
    other->clear();
    other.rec().HDM = parts->mark;
    other.rec().YEAR = parts->year;
    other.rec().SEQNUMB = parts->sequence;
    if (other->fetch(ADAMDZ::FDMYEARSEQNUMBK) == 0) {
        ctx.errors().port().message("Duplicated Tattoo Number for Following Animals:\r\r" +
                                        std::string(clip(a.IDENNUMB)) + " (" + std::string(clip(a.TATNUMB)) + ")\t" +
                                        std::string(clip(other.rec().IDENNUMB)) + " (" +
                                        std::string(clip(other.rec().TATNUMB)) + ")",
                                    "Warning", Icon::Exclamation, Button::Ok);
        // Neither the animal nor its lambing record is written. Its mark and year stay blank, so a
        // later run takes it as a candidate again.
        return;
    }
    a.HDM = parts->mark;
    a.YEAR = parts->year;
    a.SEQNUMB = parts->sequence;
    if (const int rc = animal->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, UpgradeProcedure, 107, 1, rc, ADATA01A_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Update Master Animal Record");
    updateLambing(ctx, number, *parts);
}

}  // namespace

void UpdateInternalTattooNumbers(UpgradeStep& step)
{
    DataContext& ctx = step.ctx();
    const std::vector<Listed> animals = listAnimals(ctx);
    SystemCodes codes(ctx);
    FlockMarks marks(ctx);
    // Optional so that one block's scope can be replaced by the next within the loop.
    std::optional<WriteScope> scope;
    scope.emplace(ctx);
    common::haltUnlessStarted(*scope, ctx, UpgradeProcedure, 103, Tables);
    step.begin("Update the Internal Tattoo Numbers", 256);
    for (const Listed& a : animals) {
        step.tick();
        // The counter runs over all listed animals, not only those changed. The commit comes
        // before the current animal is handled, so that animal belongs to the new block, and a
        // failure there leaves the committed blocks in place.
        if (step.counter() >= 256) {
            common::commitOrHalt(*scope, ctx, UpgradeProcedure, 104, Tables);
            scope.emplace(ctx);
            common::haltUnlessStarted(*scope, ctx, UpgradeProcedure, 104, Tables);
            step.reset();
        }
        // An animal without an identification method has nothing to split.
        if (a.method == 0) continue;
        // Looked up for every animal that has a method, candidate or not, so an unknown method is
        // reported even where no tattoo would be split. A null must not get past the handler, as
        // the code is dereferenced below.
        const std::string* method = codes(a.method);
        if (!method)
            common::GLOBALERRORHANDLER(ctx, UpgradeProcedure, 105, 1, ErrorCode::NoRecord, "GDATA02A",
                                       common::readErrorText(ctx, ErrorCode::NoRecord),
                                       "Unable to Read Id Method for: " + a.identity);
        if (*method == "001" && a.candidate) splitTattoo(ctx, marks, a.number);
    }
    // Commits the last, partly filled block, and the empty one when no animal was listed.
    common::commitOrHalt(*scope, ctx, UpgradeProcedure, 104, Tables);
    step.end();
}

}  // namespace vlk::maintenance
