/*
 * Prints one page per animal of the caller's WRKTAB01: a heading, then the lambings, the heats and
 * the examinations as asked for. PrintAttentionsFDR gathers the list's rows into blocks of 64 and
 * has EweCard::read fetch a whole block's records table by table before its first card is printed.
 * AnimalReads does the fetching and walks on from block to block where the animals' numbers allow
 * it. A card prints its bands by name, after setting the LOC: variables by slot and pointing the
 * shared record sources at the record in hand. Those records lie in the block, so the sources must
 * let go of them before it is refilled.
 */
#include "reports/attention/ewecard.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/animal/parentinformation.h"
#include "common/codes/codes.h"
#include "common/textutils.h"
#include "reports/common/wholecolumns.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/handdrivenreport.h"
#include "reportengine/reportvalues.h"
#include "reportengine/tableview.h"
#include "reports/attention/attentionrules.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"
#include "runtime/errormanager.h"
#include "runtime/picture.h"
#include "runtime/readscope.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::reports {

using namespace vlk::dict;

namespace {

// Serves both as the layout's name and as the procedure that a failed read is reported under.
constexpr std::string_view kProcedure = "PrintAttentionsFDR";
// Handed to STRIPMEMOTEXT with a heat's own remarks; the mating and diagnosis remarks are joined
// on without it.
constexpr std::string_view kNominatedSireTag = "\"/ Nominated Service Sire:";

// Works on its own copy of the band, so calls can be chained: the examination heading goes through
// twice, for label rows at 6 and at 9.
Band labelled(Band band, std::initializer_list<std::pair<double, const char*>> labels, double y)
{
    for (const auto& [x, label] : labels) band.controls.push_back(text(x, y, label));
    return band;
}

// The card's heading: the ewe's identity, parents, comments, groups and her
// latest measures.
Band cardHeader()
{
    FontSpec big;
    big.pointSize = 10;
    FontSpec bigBold = big;
    bigBold.bold = true;

    // A WRK1: field placed here is read from the list without further work, since
    // eweCardWorkFields() collects the names from the bands. A LOC: field also needs its entry in
    // kVariables and in Variable, and code that sets it.
    Band header(BandKind::PageHeader, 35);
    header.controls = {
        field(0, 1, "LOC:HEAD00", "s80", 185).withFont(titleFont()).centred(),
        field(2, 7, "LOC:HEAD01", "s80", 150).withFont(big),
        field(157, 7, "WRK1:IDENNUMB", "s14", 28).withFont(bigBold),
        line(0, 12, 185, 12),
        text(4, 13, "Iden:"), field(13, 13, "WRK1:IDENNUMB", "s14", 25.5),
        text(39, 13, "DOB:"), field(47, 13, "WRK1:BRTDATE", "d05B", 19),
        text(67, 13, "Dam:"), field(76, 13, "WRK1:DAMIDEN", "s14", 25.5),
        text(102, 13, "Sire:"), field(110, 13, "WRK1:SIREIDEN", "s14", 25.5),
        text(167, 13, "DL:"), field(173, 13, "WRK1:DAYSLACTAT", "n_4B", 8),
        text(3, 17, "Comment-1:"), field(22, 17, "LOC:CMT1CODE", "s3", 5.5), field(28, 17, "LOC:CMT1DESC", "s68", 72),
        text(102, 17, "Production Group:"), field(129, 17, "WRK1:PRODGROUP", "s8", 22.5),
        text(152, 17, "Lactation No .:"), field(173, 17, "WRK1:LACTNUMB", "n3B", 8),
        text(3, 21, "Comment-2:"), field(22, 21, "LOC:CMT2CODE", "s3", 5.5), field(28, 21, "LOC:CMT2DESC", "s68", 72),
        text(106, 21, "Feeding Group:"), field(129, 21, "WRK1:FEEDGROUP", "s8", 22.5),
        text(3, 25, "Comment-3:"), field(22, 25, "LOC:CMT3CODE", "s3", 5.5), field(28, 25, "LOC:CMT3DESC", "s68", 72),
        text(103, 25, "Where-is-Animal:"), field(129, 25, "WRK1:SYSCODE03", "s8", 22.5),
        text(3, 29, "Current Mass:"), field(26, 29, "LOC:MASS", "n5.1B", 9),
        text(36, 29, "Height:"), field(47, 29, "LOC:HEIGHT", "n3B", 7),
        text(55, 29, "Condition Score:"), field(80, 29, "LOC:CONDSCORE", "n3.1B", 8),
        text(93, 29, "RFQ:"), field(101, 29, "WRK1:RWFIELD01", "s8", 38.5),
        text(140, 29, "LFQ:"), field(147, 29, "WRK1:RWFIELD03", "s8", 38),
        line(0, 33, 185, 33),
    };

    return header;
}

// The lambings, each with its lamb and remarks.
std::vector<Band> lambingBands()
{
    // The last argument is the name that lambings() prints the band by, so the two must stay the
    // same; the same goes for the other named bands.
    Band lambHead = labelled(Band(BandKind::Detail, 9, {text(0, 0, "Lambing Statistics", 185).centred(), line(0, 8, 185, 8)}, -1, "lambingHeading"),
                             {{2, "LN"}, {8, "Lamb Date"}, {23, "PB"}, {30, "Age"}, {40, "ILP"}, {47, "Dry"},
                              {53, "Ges"}, {61, "BSC"}, {68, "DYS"}, {77, "IMP"}, {83, "Serv Sire"}, {108, "Gen"},
                              {117, "Progeny Idn"}, {141, "Progeny InH"}},
                             4);
    // The ADREP: fields come straight from the record last shown, the LOC: ones from variables set
    // for each row. cardReads() picks up the ADREP: names from here, so a field added to the band
    // is also read from the table.
    Band lambing(BandKind::Detail, 4, {}, -1, "lambing");
    lambing.controls = {
        field(2, 0, "ADREP:LACTNUMB", "n02", 5.5), field(8, 0, "ADREP:CALFDATE", "d05B", 14),
        field(23, 0, "ADREP:PROGBORN", "n1", 4), field(28, 0, "ADREP:DAMAGE", "s5", 9.5),
        field(38, 0, "ADREP:DAMICP", "n_4", 7), field(46, 0, "ADREP:DAMDRY", "n_4", 6),
        field(53, 0, "ADREP:GESTATION", "n3", 7), field(61, 0, "LOC:BRTSTATUS", "s3", 6.5),
        field(68, 0, "LOC:DYSTOKIA", "s3", 7.5), field(76, 0, "LOC:IMPREGNATION", "s3", 6.5),
        field(83, 0, "LOC:SIREIDEN", "s14", 24.5), field(108, 0, "LOC:GENDER", "s3", 8.5),
        field(117, 0, "LOC:PROGIDEN", "s14", 23.5), field(141, 0, "LOC:PROGSTATUS", "s3", 6.5),
        field(148, 0, "LOC:PROGOUTDATE", "d05B", 14),
        field(2, 4, "LOC:REMARKS", "", 180).growing(),
    };
    return {lambHead, lambing};
}

// The heats and their services, each with its diagnosis and remarks.
std::vector<Band> reproductionBands()
{
    Band reproHead = labelled(Band(BandKind::Detail, 9, {text(0, 0, "Reproduction Statistics", 185).centred(), line(0, 8, 185, 8)}, -1, "reproductionHeading"),
                              {{2, "LN"}, {8, "Heat Date & Time"}, {33, "OBS"}, {45, "DL"}, {52, "H.Int"},
                               {59, "H-HOpr"}, {71, "Mating Date & Time"}, {97, "IMP"}, {103, "UTS"}, {111, "AI-HOpr"},
                               {123, "Sire"}, {149, "PD Date"}, {163, "R"}, {166, "AI's"}, {173, "DiL"}},
                              4);
    // LOC:IMPREGNATION, LOC:SIREIDEN and LOC:REMARKS are the same variables the lambing band
    // shows. Each section therefore has to set them again for each row before it prints, or a
    // value of the other section would appear.
    Band heat(BandKind::Detail, 4, {}, -1, "heat");
    heat.controls = {
        field(2, 0, "ADOES:LACTNUMB", "n02", 5.5), field(8, 0, "ADOES:OESDATE", "d05B", 14),
        field(23, 0, "ADOES:OESTIME", "t01B", 9), field(33, 0, "LOC:OESCODE", "s3", 6.5),
        field(40, 0, "ADOES:OESDIM", "s6", 8.5), field(49, 0, "ADOES:OESINTER", "n_4B", 9),
        field(59, 0, "LOC:SPOTTER", "s6", 11.5), field(71, 0, "ADOES:MATDATE", "d05B", 14),
        field(86, 0, "ADOES:MATTIME", "t01B", 9), field(96, 0, "LOC:IMPREGNATION", "s3", 6.5),
        field(103, 0, "LOC:UTERUS", "s3", 7.5), field(111, 0, "LOC:INSEMINATOR", "s6", 11.5),
        field(123, 0, "LOC:SIREIDEN", "s14", 24.5), field(148, 0, "ADOES:PDDATE", "d05B", 14),
        field(163, 0, "LOC:PDRESULT", "s1", 2.5), field(166, 0, "LOC:SERVICES", "n2B", 6),
        field(173, 0, "LOC:DAYSINLAMB", "s7", 12),
        field(2, 4, "LOC:REMARKS", "", 180).growing(),
    };
    return {reproHead, heat};
}

// The post-partum and pregnancy examinations with their ovaries' statuses.
std::vector<Band> examinationBands()
{
    Band examHead(BandKind::Detail, 14, {}, -1, "examinationHeading");
    examHead.controls = {
        text(0, 0, "Post Partum or Pregnancy Determination (Speculum) Examination Statistics", 185).centred(),
        line(0, 13, 185, 13)};
    // The column labels take two rows: the upper words at 6, such as "Right Ovary Status", and the
    // single columns at 9 beneath them, above the line at 13.
    examHead = labelled(examHead, {{9, "Exa"}, {47, "Utr"}, {53, "Right Ovary Status"}, {79, "Left Ovary Status"}}, 6);
    examHead = labelled(examHead,
                        {{2, "LN"}, {8, "Type"}, {18, "Exa Date"}, {39, "DL"}, {46, "Sts"}, {55, "CL"}, {63, "FOL"},
                         {70, "OVA"}, {80, "CL"}, {88, "FOL"}, {96, "OVA"}, {103, "Treatment Statistics"}},
                        9);
    // All fields here are variables and none is bound to a record, because a row may come from
    // either of two examination tables and is printed from examinations()' sorted queue.
    Band exam(BandKind::Detail, 4, {}, -1, "examination");
    exam.controls = {
        field(2, 0, "LOC:EXALACT", "n02", 6.5), field(9, 0, "LOC:EXATYPE", "s3", 6.5),
        field(16, 0, "LOC:EXADATE", "d06B", 17), field(34, 0, "LOC:EXADAYS", "n6B", 11),
        field(46, 0, "LOC:UTS", "s3", 7.5), field(54, 0, "LOC:RCL", "s3", 8.5), field(63, 0, "LOC:RFOL", "s3", 7.5),
        field(71, 0, "LOC:ROVA", "s3", 7.5), field(79, 0, "LOC:LCL", "s3", 8.5), field(88, 0, "LOC:LFOL", "s3", 7.5),
        field(96, 0, "LOC:LOVA", "s3", 6.5), field(103, 0, "LOC:EXATEXT", "", 80).growing(),
    };
    return {examHead, exam};
}

// The card's variables, as its layout lists them, and where each stands
// in that list: a card sets them by the slot each was found at once a run.
constexpr std::string_view kVariables[] = {
    "LOC:HEAD00", "LOC:HEAD01", "LOC:CMT1CODE", "LOC:CMT1DESC", "LOC:CMT2CODE", "LOC:CMT2DESC", "LOC:CMT3CODE",
    "LOC:CMT3DESC", "LOC:MASS", "LOC:HEIGHT", "LOC:CONDSCORE", "LOC:BRTSTATUS", "LOC:DYSTOKIA", "LOC:IMPREGNATION",
    "LOC:SIREIDEN", "LOC:GENDER", "LOC:PROGIDEN", "LOC:PROGSTATUS", "LOC:PROGOUTDATE", "LOC:REMARKS", "LOC:OESCODE",
    "LOC:UTERUS", "LOC:SPOTTER", "LOC:INSEMINATOR", "LOC:PDRESULT", "LOC:SERVICES", "LOC:DAYSINLAMB", "LOC:EXALACT",
    "LOC:EXATYPE", "LOC:EXADATE", "LOC:EXADAYS", "LOC:UTS", "LOC:RCL", "LOC:RFOL", "LOC:ROVA", "LOC:LCL", "LOC:LFOL",
    "LOC:LOVA", "LOC:EXATEXT",
};
// Each name stands for the position of its entry in kVariables: Mass is 8, and kVariables[8] is
// "LOC:MASS". A new variable has to go into both lists at the same place.
enum Variable : std::size_t {
    Head00, Head01, Comment1Code, Comment1Description, Comment2Code, Comment2Description, Comment3Code,
    Comment3Description, Mass, Height, ConditionScore, BirthStatus, Dystokia, Impregnation, SireIdentity, Gender,
    ProgenyIdentity, ProgenyStatus, ProgenyOutDate, Remarks, OestrusCode, Uterus, Spotter, Inseminator, PdResult,
    Services, DaysInLamb, ExamLactation, ExamType, ExamDate, ExamDays, UterusStatus, RightCl, RightFollicle,
    RightOvary, LeftCl, LeftFollicle, LeftOvary, ExamText,
    // Has to stay last: it is the number of variables and gives slots_ its size.
    VariableCount
};
// Compares the counts alone. Two entries swapped in one of the lists would still compile, and
// their values would land in each other's fields.
static_assert(std::size(kVariables) == VariableCount);

ReportLayout makeLayout()
{
    ReportLayout l = ReportLayout::a4(std::string(kProcedure));
    // The header starts at 10 and is 35 high, so the body starts at 45. A change in the header's
    // height has to be made here twice and in cardHeader()'s band as well.
    l.header = {10, 10, 185, 35};
    l.body = {10, 45, 185, 225};
    l.variables.assign(std::begin(kVariables), std::end(kVariables));
    // DETAIL1 closes a section or a lactation with a line; DETAIL2 has no controls and is printed
    // for a card on which no section had anything to show.
    Band separator(BandKind::Detail, 2, {line(0, 1, 185, 1)}, -1, "DETAIL1");
    Band empty(BandKind::Detail, 2, {}, -1, "DETAIL2");
    l.bands = {cardHeader()};
    // The elements of an initializer list are const, so each part is taken by value, and its bands
    // can then be moved out of that copy.
    for (std::vector<Band> part : {lambingBands(), reproductionBands(), examinationBands()})
        for (Band& b : part) l.bands.push_back(std::move(b));
    for (Band b : {separator, empty, handDrivenPageFooter()}) l.bands.push_back(std::move(b));
    return l;
}

// Number 0 means no code and is answered without a read. A number that isn't found gives the same
// blank, so callers can't tell the two apart.
std::string systemCode(DataContext& ctx, std::uint16_t number)
{
    if (number == 0) return {};
    const common::SystemCodeRead read = common::FindSystemCodeNumber(ctx, number);
    return read.found() ? std::string(clip(read.code)) : std::string();
}

std::string identityOf(DataContext& ctx, std::uint32_t animal)
{
    return std::string(clip(common::identityOfAnimal(ctx, animal)));
}

// An operator's identity by number, blank for 0 and for a fetch that doesn't succeed. The record
// is cleared before the key field is set, so nothing of an earlier operator is left in it.
std::string operatorOf(DataContext& ctx, std::uint16_t number)
{
    if (number == 0) return {};
    auto o = ctx.access<GUHOPR99>();
    o->clear();
    o.rec().HOPRNUMB = number;
    return o->fetch(GUHOPZ::HOPRNUMBK) == 0 ? std::string(clip(o.rec().HOPRIDEN)) : std::string();
}

// Joins `more` under `text` on a line of its own.
void appendLine(std::string& text, std::string_view more)
{
    // An empty `more` leaves the text as it is, without a dangling line break. "a" and "b" give
    // "a\r\nb"; "a\r\n" and "b" give the same, because a text that already ends in a break gets no
    // second one.
    if (more.empty()) return;
    if (!text.empty()) {
        const std::string_view done = clip(text);
        if (done.empty() || (done.back() != '\r' && done.back() != '\n')) text += "\r\n";
    }
    text += more;
}

// The codes, operators and sires a run looks up again and again, read once.
class Lookups {
public:
    explicit Lookups(DataContext& ctx) : ctx_(ctx) {}
    // The references these look-ups return stay valid while further numbers are looked up, since a
    // std::map doesn't move its elements when it grows. Callers rely on that when they hold a
    // category during other look-ups.
    const std::string& system(std::uint16_t number) { return once(system_, number, [&] { return systemCode(ctx_, number); }); }
    const std::string& user(std::uint16_t number) { return once(user_, number, [&] { return common::userCodeOrBlank(ctx_, number); }); }
    const std::string& identity(std::uint32_t animal) { return once(identity_, animal, [&] { return identityOf(ctx_, animal); }); }
    // The system code of a health activity's category.
    const std::string& activityCategory(std::uint32_t activity)
    {
        // The inner call to system() fills another map than the one being looked up here. An
        // activity that isn't found gives a blank category, which matches neither "PPE" nor "OVA",
        // so its ailments stay off the card.
        return once(activities_, activity, [&] {
            auto act = ctx_.access<GUSER02A>();
            act->clear();
            act.rec().AHNUMBER = activity;
            return act->fetch(GUAHA::AHNUMBERK) == 0 ? std::string(system(act.rec().AHACODE)) : std::string();
        });
    }
    // A dispensary item's description; none when it is not on file.
    const std::string& item(std::uint32_t number)
    {
        // What is kept is "\x01" and the description, or nothing at all when the fetch fails. A
        // caller has to test for empty first and then drop the leading character, as treatments()
        // does with substr(1).
        return once(items_, number, [&] {
            auto i = ctx_.access<GUDITD99>();
            i->clear();
            i.rec().DPENNUMB = number;
            return i->fetch(GUDIDZ::DPENNUMBK) == 0 ? "\x01" + std::string(clip(i.rec().DPENDESC)) : std::string();
        });
    }
    const std::string& operatorIdentity(std::uint16_t number)
    {
        return once(operators_, number, [&] { return operatorOf(ctx_, number); });
    }
    // A comment's user code and its description, blank when not on file.
    const std::pair<std::string, std::string>& comment(std::uint16_t number)
    {
        // One read yields both the code and the description, so they are kept as a pair and the
        // heading's two fields for a mark can't disagree.
        auto at = comments_.find(number);
        if (at == comments_.end()) {
            std::string description;
            std::string code = common::userCodeOrBlank(ctx_, number, &description);
            at = comments_.emplace(number, std::pair{std::move(code), std::move(description)}).first;
        }
        return at->second;
    }

private:
    // Calls `read` only when the key isn't known yet. A blank answer is kept like any other, so a
    // number that isn't on file is also read just once. The entry goes in after the read has
    // returned.
    template <class Key, class Read>
    const std::string& once(std::map<Key, std::string>& known, Key key, Read read)
    {
        auto at = known.find(key);
        if (at == known.end()) at = known.emplace(key, read()).first;
        return at->second;
    }

    DataContext& ctx_;
    // One map for each kind of number: a system code, a user code and an operator may share a
    // number and still mean different things.
    std::map<std::uint16_t, std::string> system_, user_, operators_;
    std::map<std::uint32_t, std::string> identity_, activities_, items_;
    std::map<std::uint16_t, std::pair<std::string, std::string>> comments_;
};

// The cards of one block: each table is met once for all its ewes, not
// once a ewe.
constexpr std::size_t kCardBlock = 64;

// The records a block of cards print, read table by table for all their
// ewes at once: by ewe in the block's order, each table's records in the
// order its key walks them.
struct CardBlock {
    // Room for a full block is taken once. Clearing the rows after each block keeps that room, so
    // later blocks fill it without allocating again.
    CardBlock() { rows.reserve(kCardBlock); }

    // Index i here is the same animal as index i in each of the vectors of records below. An
    // animal listed twice simply has two entries.
    std::vector<WRK1::Record> rows;
    // One record at most, empty when the animal has no master record; PrintAttentionsFDR then
    // skips the card. The three measures below also hold at most one record, the first in their
    // key's order.
    std::vector<std::vector<ADAMD::Record>> master;
    std::vector<std::vector<ADAWS::Record>> mass;
    std::vector<std::vector<ADAHS::Record>> height;
    std::vector<std::vector<ADACS::Record>> score;
    // This and the next two keep an empty entry per row when their section isn't asked for, so
    // indexing by row stays valid.
    std::vector<std::vector<ADREP::Record>> lambings;
    std::vector<std::vector<ADOES::Record>> heats;
    // Ailments of all categories; read() and examinations() pick out the "PPE" and "OVA" ones.
    std::vector<std::vector<ADMED::Record>> ailments;
    // By ailment number.
    std::map<std::uint32_t, std::vector<ADPPE::Record>> ppe;
    // Has an entry for each "OVA" ailment of the block, possibly an empty one, as `ppe` has for
    // the "PPE" ones. `treatments` has entries for both.
    std::map<std::uint32_t, std::vector<ADOVA::Record>> ova;
    std::map<std::uint32_t, std::vector<ADMTS::Record>> treatments;
};

// The records a card's bands bind the fields of: the list's row, the
// lambing and the heat printed, each a source of the report's values.
struct CardRecords {
    // The names are the prefixes of the fields in the bands: "WRK1:IDENNUMB" is looked for in the
    // source called "WRK1".
    RecordValues work{"WRK1", WRKTAB01_decl};
    RecordValues lambing{"ADREP", ADREP01A_decl};
    RecordValues heat{"ADOES", ADREP02A_decl};

    explicit CardRecords(HandDrivenReport& report)
    {
        // Registered once, before the run; from then on show() alone changes which record the
        // fields are taken from.
        for (const RecordValues* source : {&work, &lambing, &heat}) report.addSource(*source);
    }

    // The block the records stood in is let go of.
    void forget()
    {
        work.show(nullptr);
        lambing.show(nullptr);
        heat.show(nullptr);
    }
};

// The records of `Table` whose first component of `key` is each of `values`
// (`all`: every one, else the first), by value; a read that fails ends the
// report.
template <class Table>
std::vector<std::vector<typename Table::Record>> readOfEach(DataContext& ctx, KeyId key,
                                                            const std::vector<SqlValue>& values, bool all = true)
{
    auto t = ctx.access<Table>();
    // Sized before the read, because the callback is given a value's index and stores straight
    // into that place. A value without records keeps its empty vector.
    std::vector<std::vector<typename Table::Record>> out(values.size());
    // Copies the record, since the table's buffer is used again for the next one found.
    const auto found = [&](std::size_t i) { out[i].push_back(t.rec()); };
    const int rc = all ? t->readAllOfEach(key.index, values, t.manager().record(), found)
                       : t->readFirstOfEach(key.index, values, t.manager().record(), found);
    if (rc != 0) readFailed(haltingReads(), t.manager(), kProcedure, 2, rc);
    return out;
}

// The fields of `decl` the card's bands show (named "ADREP:CALFDATE" for
// `prefix` "ADREP") and `more`: what a card reads of a table's records.
std::vector<ReadField> cardReads(std::string_view prefix, const TableDecl& decl, std::initializer_list<ReadField> more)
{
    // Starts from the fields the code itself uses, then adds those shown. One that is both, such
    // as LACTNUMB of the lambings, is listed twice.
    std::vector<ReadField> out(more);
    for (const Band& band : eweCardLayout().bands)
        for (const Control& c : band.controls) {
            const std::string_view name = c.text;
            // The length test comes first, so that name[prefix.size()] is a character of the name.
            // The colon after it keeps out a longer name that merely begins with the prefix.
            if (c.kind != ControlKind::Field || name.size() <= prefix.size() || !name.starts_with(prefix) ||
                name[prefix.size()] != ':')
                continue;
            // A name the table doesn't declare is passed over without an error, and so isn't asked
            // for.
            if (const int field = findField(decl, name); field >= 0) out.push_back(FieldId{field});
        }
    return out;
}

// A history table of the ewes (or of their ailments), read for the blocks
// of cards in turn by one walk along `key` (the animal or the ailment
// first) that reads only the fields the cards use: where the list's ewes
// follow their numbers, as a list in the order of their identities mostly
// does, each block's records are met in one pass and the next block goes on
// from where the last one stopped. A block whose ewes lie far apart would
// have the walk pass over more records than it takes: from there its ewes
// are read by number, whole, and after two such blocks in a row every
// block is.
template <class Table>
class AnimalReads {
public:
    using Record = typename Table::Record;
    // `animal` points to the field that leads `key`, which the walk compares with the numbers
    // asked for. Records met on the walk carry the fields listed here, so code that starts to use
    // another field of the record must add it to the list.
    AnimalReads(DataContext& ctx, KeyId key, std::uint32_t Record::*animal, const std::vector<ReadField>& fields)
        : ctx_(ctx), table_(ctx, Table::decl()), key_(key), animal_(animal)
    {
        table_.readsOnly(fields);
    }

    // The records of each of `animals` in the key's order (`all`, else the
    // first), by animal; a read that fails ends the report.
    void ofEach(const std::vector<std::uint32_t>& animals, std::vector<std::vector<Record>>& out, bool all = true)
    {
        // Results of the previous block go, but the vectors keep their storage. An empty request
        // ends here, which protects the front() and back() further down.
        out.resize(animals.size());
        for (auto& records : out) records.clear();
        if (animals.empty()) return;
        // The miss count is set back to 0 only at the end of a completed walk, which this way out
        // doesn't reach. After two misses in a row the table is therefore read by number for the
        // rest of the run.
        if (misses_ >= 2) {
            std::vector<SqlValue> numbers;
            for (const std::uint32_t a : animals) numbers.emplace_back(std::int64_t{a});
            out = readOfEach<Table>(ctx_, key_, numbers, all);
            return;
        }
        // The numbers are sorted together with their places in the block, so that one ascending
        // walk can serve rows in another order. Rows for 30, 10, 20 become (10,1), (20,2), (30,0),
        // and the second part says where the records go.
        order_.clear();
        for (std::size_t i = 0; i < animals.size(); ++i) order_.emplace_back(animals[i], i);
        std::sort(order_.begin(), order_.end());
        const std::uint32_t low = order_.front().first, high = order_.back().first;
        // Going on is exact when no record of the block's first ewe lies
        // behind the walk: every record before its current one is of a
        // lower animal, and past its end there is none.
        const bool goOn = (state_ == State::Current && low >= current_) || (state_ == State::Ended && low > current_);
        // With the walk at animal 120, a block starting at 120 or 130 goes on and one starting at
        // 100 is placed afresh. If the walk ended after 500, a block from 501 up has nothing left
        // to find, but one starting at 500 must go back, as those records are already behind.
        if (!goOn) {
            // From the records of the animal before the block's first: a
            // component after the animal that descends starts at its end.
            // A walk that finds nothing from there has passed no animal
            // beyond it.
            table_.clear();
            // A block starting at 120 is placed at 119, with the rest of the key cleared. For 0 it
            // stays at 0, because subtracting from an unsigned 0 would wrap round to the largest
            // number.
            current_ = low > 0 ? low - 1 : 0;
            record().*animal_ = current_;
            // The record has to hold the starting animal by now, as the position is set from it;
            // advance() then brings the first record and puts the walk in the state the loop
            // tests.
            table_.setOrder(key_);
            table_.setPosition(key_);
            advance();
        }
        // `at` moves only forward through the sorted animals. It can't run off the end: the loop
        // goes on only while the current animal isn't above `high`, which is the last entry.
        std::size_t at = 0, taken = 0, passed = 0;
        for (; state_ == State::Current && current_ <= high; advance()) {
            while (order_[at].first < current_) ++at;
            // A record of an animal that lies between two of the block's. With nothing taken yet
            // the 257th such record gives up the walk; after 40 taken it is the 297th. Animals
            // before `at` are complete then, and nothing has been taken for those from `at` on.
            if (order_[at].first != current_) {
                if (++passed > taken + kPassedOver) return readRest(at, out, all);
                continue;
            }
            // Counts each record of a wanted animal, also those that aren't kept because only the
            // first is asked for.
            ++taken;
            // An animal that is listed more than once stands at neighbouring places in the order,
            // and each of its rows gets its own copy.
            for (std::size_t j = at; j < order_.size() && order_[j].first == current_; ++j)
                if (all || out[order_[j].second].empty()) out[order_[j].second].push_back(record());
        }
        // The record that ended the loop belongs to an animal above `high` and hasn't been used.
        // It stays current, and the next block can begin with it.
        misses_ = 0;
    }

private:
    // Unplaced: the walk has no position to go on from. Current: the buffer holds a record of
    // animal current_. Ended: the key has no further record.
    enum class State { Unplaced, Current, Ended };
    // The records a walk may pass over beyond those it takes before the
    // block's other ewes are read by number.
    static constexpr std::size_t kPassedOver = 256;

    // The cast holds because table_ is built from Table's own declaration. The reference is to the
    // walk's buffer, so what it shows changes with each advance().
    Record& record() { return *static_cast<Record*>(table_.record()); }
    void advance()
    {
        // At the end current_ is left alone, because ofEach compares the next block with the last
        // animal passed. A result other than success or the plain end of records is a failed read.
        const int rc = table_.next();
        if (rc == 0) {
            state_ = State::Current;
            current_ = record().*animal_;
            return;
        }
        state_ = State::Ended;
        if (rc != ErrorCode::NoRecord) readFailed(haltingReads(), table_, kProcedure, 2, rc);
    }
    // The block's ewes from `from` of the order on, read by number; the
    // next block places the walk afresh.
    void readRest(std::size_t from, std::vector<std::vector<Record>>& out, bool all)
    {
        std::vector<SqlValue> rest;
        // Asked for in sorted order, so result j - from belongs to order_[j], whose second part
        // leads back to the row.
        for (std::size_t j = from; j < order_.size(); ++j) rest.emplace_back(std::int64_t{order_[j].first});
        auto each = readOfEach<Table>(ctx_, key_, rest, all);
        for (std::size_t j = from; j < order_.size(); ++j) out[order_[j].second] = std::move(each[j - from]);
        // Going on from here would mean walking through the very gap that was just given up.
        state_ = State::Unplaced;
        ++misses_;
    }

    DataContext& ctx_;
    // A manager of its own, kept from block to block: the walk's place has to outlast the call
    // that reached it. The reads by number go through ctx_ instead.
    TableManager table_;
    KeyId key_;
    std::uint32_t Record::*animal_;
    State state_ = State::Unplaced;
    // The animal of the walk's current record; at its end, of its last
    // record or of where it was placed.
    std::uint32_t current_ = 0;
    int misses_ = 0;              // blocks in a row read by number
    std::vector<std::pair<std::uint32_t, std::size_t>> order_;   // the block's animals, ascending
};

// Each ailment asked for gets an entry, an empty one if it has no records. A number that occurs
// twice, from an animal listed twice, is stored twice with the same records.
template <class Table>
void readByAilment(AnimalReads<Table>& reads, const std::vector<std::uint32_t>& ailments,
                   std::map<std::uint32_t, std::vector<typename Table::Record>>& into)
{
    std::vector<std::vector<typename Table::Record>> each;
    reads.ofEach(ailments, each);
    for (std::size_t i = 0; i < ailments.size(); ++i) into[ailments[i]] = std::move(each[i]);
}

// The pointer leads into the block's vector, so it holds only until the next read of a block.
template <class Rec>
const Rec* firstOf(const std::vector<Rec>& records)
{
    return records.empty() ? nullptr : &records.front();
}

// Reads a block's records and prints its cards. read() has to come first; then each animal needs
// startAnimal() and header() before its sections. lambings() should go before examinations(),
// which takes the lambing dates from it instead of reading them. Each section returns whether it
// printed anything.
class EweCard {
public:
    EweCard(HandDrivenRun& run, ReportVariables& v, CardRecords& records, Date start, bool currentExams,
            bool currentHeats)
        : run_(run), ctx_(run.context()), v_(v), records_(records), look_(run.context()), start_(start),
          currentExams_(currentExams), currentHeats_(currentHeats)
    {
        // The slots are found by name once here, so that the many values set for each row go in by
        // number.
        for (std::size_t i = 0; i < VariableCount; ++i) slots_[i] = v_.slot(kVariables[i]);
    }

    void header(const WRK1::Record& row, const ADAMD::Record& animal, const ADAWS::Record* mass,
                const ADAHS::Record* height, const ADACS::Record* score)
    {
        // The row is pointed to, not copied, so it must stay where it is until the card is
        // finished.
        records_.work.show(&row);
        static constexpr Variable kCode[] = {Comment1Code, Comment2Code, Comment3Code};
        static constexpr Variable kDescription[] = {Comment1Description, Comment2Description, Comment3Description};
        // All three marks are set on each card, also those with a blank comment; otherwise the
        // previous animal's comment would still stand in the heading. The measures below are set
        // to 0 for the same reason when there is no record.
        const std::uint16_t marks[] = {animal.BLACKMARK1, animal.BLACKMARK2, animal.BLACKMARK3};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& [code, description] = look_.comment(marks[i]);
            set(kCode[i], code);
            set(kDescription[i], description);
        }
        set(Mass, mass ? FieldValue(mass->WEIGHT) : FieldValue(std::int64_t{0}));
        set(Height, std::int64_t{height ? height->HEIGHT : 0});
        set(ConditionScore, score ? FieldValue(score->CONDSCORE) : FieldValue(std::int64_t{0}));
    }

    // Reads what the block's cards print of the sections asked for.
    void read(CardBlock& b, const EweCardSections& sections)
    {
        Lookups& look = look_;
        std::vector<std::uint32_t>& animals = animals_;
        animals.clear();
        for (const WRK1::Record& row : b.rows) animals.push_back(row.ANIMNUMB);
        // Master and measures are needed for the heading whichever sections are asked for, and one
        // record of each is enough.
        master_.ofEach(animals, b.master, false);
        mass_.ofEach(animals, b.mass, false);
        height_.ofEach(animals, b.height, false);
        score_.ofEach(animals, b.score, false);
        // Drops the previous block's records and leaves an empty vector per row, which is what a
        // section that isn't asked for keeps.
        b.lambings.assign(animals.size(), {});
        b.heats.assign(animals.size(), {});
        b.ailments.assign(animals.size(), {});
        b.ppe.clear();
        b.ova.clear();
        b.treatments.clear();
        // Sections 0, 1 and 5 are the lambings, the heats and the examinations, and the value 1
        // asks for one. PrintAttentionsFDR tests the same places when it prints, so the two have
        // to be changed together.
        if (sections[0] == 1) lambingReads_.ofEach(animals, b.lambings);
        if (sections[1] == 1) heatReads_.ofEach(animals, b.heats);
        if (sections[5] != 1) return;
        ailmentReads_.ofEach(animals, b.ailments);
        std::vector<std::uint32_t> ppe, ova;
        for (const auto& ofEwe : b.ailments)
            for (const ADMED::Record& a : ofEwe) {
                // The category decides which of the two examination tables an ailment is looked up
                // in. Ailments of other categories cost no further reads.
                const std::string& category = look.activityCategory(a.AHNUMBER);
                if (category == "PPE") ppe.push_back(a.AILNUMB);
                if (category == "OVA") ova.push_back(a.AILNUMB);
            }
        readByAilment(ppeReads_, ppe, b.ppe);
        readByAilment(ovaReads_, ova, b.ova);
        // From here on `ppe` serves as the joint list for the treatments, which are kept in one
        // table for both kinds. It may be extended only after the "PPE" examinations have been
        // read from it.
        ppe.insert(ppe.end(), ova.begin(), ova.end());
        readByAilment(treatmentReads_, ppe, b.treatments);
    }

    Lookups& lookups() { return look_; }

    // A new animal: what was read of the last one is forgotten.
    void startAnimal()
    {
        // 0 marks that no lambings were read for this animal, in which case lambingOf() goes to
        // the table itself.
        lambDatesOf_ = 0;
        lambDates_.clear();
    }

    bool lambings(std::uint32_t animal, const std::vector<ADREP::Record>& records)
    {
        // Set before the loop, so that an animal without lambings counts as read as well;
        // lambingOf() then answers with a null date and doesn't look again.
        lambDatesOf_ = animal;
        bool any = false;
        for (const ADREP::Record& r : records) {
            // Printed with the first record, so an animal without lambings gets neither a heading
            // nor a closing line.
            if (!any) run_.print("lambingHeading");
            any = true;
            // emplace keeps the first date of a lactation. Twins have two records with one
            // LACTNUMB, and the second one changes nothing.
            lambDates_.emplace(r.LACTNUMB, r.CALFDATE);
            records_.lambing.show(&r);
            set(BirthStatus, look_.system(r.BRTSTATUS));
            set(Dystokia, look_.system(r.DYSTOKIA));
            set(Impregnation, look_.system(r.IMPREGNATION));
            set(Gender, look_.system(r.GENDER));
            set(SireIdentity, look_.identity(r.SIRENUMB));
            // Fresh for each lambing, so a lamb without a number or a master record prints blank
            // and not with the details of the lamb before it.
            std::string progeny, status;
            std::int64_t out = 0;
            if (r.PROGNUMB != 0) {
                auto p = ctx_.access<ZADATA01AZ>();
                p->clear();
                p.rec().ANIMNUMB = r.PROGNUMB;
                if (p->fetch(ADAMDZ::ANIMNUMBK) == 0) {
                    progeny = std::string(clip(p.rec().IDENNUMB));
                    // The identity is shown for any progeny found; its status and its out date
                    // only when the lambing has a gender on it.
                    if (r.GENDER != 0) {
                        const ADAMD::Record lamb = p.rec();
                        status = look_.system(lamb.INHRDSTATUS);
                        out = lamb.OUTDATE.count();
                    }
                }
            }
            set(ProgenyIdentity, std::move(progeny));
            set(ProgenyStatus, std::move(status));
            set(ProgenyOutDate, out);
            set(Remarks, std::string(clip(r.Remarks)));
            run_.print("lambing");
        }
        if (any) run_.print("DETAIL1");
        return any;
    }

    // `fromLactation` is the list row's lactation and limits what is shown. `currentLactation` is
    // the one in the master record and decides whether days are shown. The two may differ.
    bool heats(std::uint16_t fromLactation, std::uint16_t currentLactation, const std::vector<ADOES::Record>& all)
    {
        std::vector<const ADOES::Record*> records;
        for (const ADOES::Record& r : all) {
            if (r.LACTNUMB > fromLactation) continue;
            // The break relies on the key bringing the highest lactation first. From lactation 3,
            // records of 4, 4, 3, 3, 2 lose the two 4s, keep both 3s and stop at the 2.
            if (currentHeats_ && r.LACTNUMB != fromLactation) break;
            // Pointers are enough, as the block's vector isn't touched while its cards print.
            // Having the chosen records together lets the loop look at the rows before and after,
            // and at the whole lactation for the count of services.
            records.push_back(&r);
        }
        if (records.empty()) return false;
        run_.print("reproductionHeading");
        for (std::size_t i = 0; i < records.size(); ++i) {
            const ADOES::Record& r = *records[i];
            // The first row of each lactation in the key's order. It is the one that can show
            // days, and its result is chosen by other rules than those of the rows after it.
            const bool newest = i == 0 || records[i - 1]->LACTNUMB != r.LACTNUMB;
            records_.heat.show(&r);
            // Counts the lactation's services up to and including this one. With matings on 1 May,
            // 20 May and 10 June, the row of 20 May shows 2. Two matings on one day count for each
            // other, and a heat without a mating stays at 0.
            std::int64_t services = 0;
            if (!r.MATDATE.isNull())
                for (const ADOES::Record* o : records)
                    services += o->LACTNUMB == r.LACTNUMB && !o->MATDATE.isNull() && o->MATDATE <= r.MATDATE;
            set(Services, services);
            set(OestrusCode, look_.system(r.OESCODE));
            set(Impregnation, look_.system(r.IMPREGNATION));
            set(Uterus, look_.system(r.UTERUSSTATUS));
            set(SireIdentity, look_.identity(r.SIRENUMB));
            set(Spotter, look_.operatorIdentity(r.OESHOPRNUMB));
            set(Inseminator, look_.operatorIdentity(r.MATHOPRNUMB));
            std::string result, days;
            // Counted from the heat's date, not the mating's, to the first date given to
            // PrintAttentionsFDR. A heat after that date gives a negative number, which goes
            // through the picture instead of std::to_string.
            const std::int32_t sinceHeat = start_ - r.OESDATE;
            // Whole however long ago: a service never diagnosed counts on past a thousand days.
            const std::string inLamb = sinceHeat >= 0
                                           ? std::to_string(sinceHeat)
                                           : std::string(trimmed(formatPicture(std::int64_t{sinceHeat}, "@n3")));
            const bool current = r.LACTNUMB == currentLactation;
            // For a mated first row 45 days after the heat: no diagnosis gives a blank result and
            // "(45)", a positive one "+" and "45", a recheck "R" and "(45)", and otherwise "-"
            // without days. The days appear only in the animal's current lactation, and a row
            // without a mating shows neither.
            if (newest) {
                if (!r.MATDATE.isNull()) {
                    if (r.PDDATE.isNull()) {
                        if (current) days = "(" + inLamb + ")";
                    } else if (r.PDRESULT != 0) {
                        result = "+";
                        if (current) days = inLamb;
                    } else if (r.RECHECK != 0) {
                        result = "R";
                        if (current) days = "(" + inLamb + ")";
                    } else {
                        result = "-";
                    }
                }
            } else if (!r.PDDATE.isNull()) {
                result = r.PDRESULT != 0 ? "+" : r.RECHECK != 0 ? "R" : "-";
            }
            set(PdResult, std::move(result));
            set(DaysInLamb, std::move(days));
            // Up to three remarks share one field, each starting on a line of its own; blank ones
            // leave no gap.
            std::string remarks(clip(common::STRIPMEMOTEXT(1, r.OesRemarks, kNominatedSireTag)));
            appendLine(remarks, clip(r.MatRemarks));
            appendLine(remarks, clip(r.PDRemarks));
            if (remarks.size() >= 2 && remarks.back() == '\n') remarks.resize(remarks.size() - 2);
            set(Remarks, std::move(remarks));
            run_.print("heat");
            // Looks one row ahead, so each lactation is closed by a line after its last heat,
            // including the last one printed.
            if (i + 1 == records.size() || records[i + 1]->LACTNUMB != r.LACTNUMB) run_.print("DETAIL1");
        }
        return true;
    }

    // Collects the examinations first and prints them afterwards, because they arrive in the
    // ailments' key order but are shown by date, and because the heading may be printed only once
    // something is known to follow it.
    bool examinations(std::uint32_t animal, std::uint16_t fromLactation, const std::vector<ADMED::Record>& ailments,
                      const CardBlock& b)
    {
        struct Exam {
            std::uint16_t lactation;
            std::string type;
            Date date;
            std::int64_t days;
            // The order is shared by three places: this array, the numbers in statuses() and
            // kStatus below. Changing it in one alone would put codes under the wrong column.
            std::array<std::string, 7> statuses;   // uterus; right CL, follicle, ovary; left CL, follicle, ovary
            std::string text;
        };
        std::vector<Exam> queue;
        for (const ADMED::Record& a : ailments) {
            if (a.LACTNUMB > fromLactation) continue;
            // The same limits as in heats(): later lactations are skipped, and with "C" the first
            // one below the row's ends the search.
            if (currentExams_ && a.LACTNUMB != fromLactation) break;
            const std::string& category = look_.activityCategory(a.AHNUMBER);
            if (category != "OVA" && category != "PPE") continue;
            Exam e{a.LACTNUMB, category, a.AILDATE, 0, {}, {}};
            std::string remarks;
            // The examination of the ailment's own date, as a look-up of
            // the number and the date finds it first.
            if (category == "PPE") {
                if (const ADPPE::Record* x = onDate(b.ppe, a)) statuses(e, *x, remarks);
            } else if (const ADOVA::Record* x = onDate(b.ova, a)) {
                statuses(e, *x, remarks);
            }
            e.text = treatments(a, category, b);
            // The remarks become part of the text here, before the test for an empty examination,
            // so an examination with nothing but remarks is still printed.
            if (!remarks.empty()) appendLine(e.text, "Remarks: " + remarks);
            const bool anyStatus = std::any_of(e.statuses.begin(), e.statuses.end(),
                                               [](const std::string& s) { return !s.empty(); });
            // Leaves out an ailment with no status, no treatments and no remarks, whose row would
            // show just its date and type.
            if (!anyStatus && e.text.empty()) continue;
            // Days from the lambing of the same lactation to the ailment's date: lambed on 1 March
            // and examined on 31 March gives 30. Without a lambing date it stays 0.
            if (const Date lambed = lambingOf(animal, a.LACTNUMB); !lambed.isNull()) e.days = a.AILDATE - lambed;
            queue.push_back(std::move(e));
        }
        if (queue.empty()) return false;
        // Newest first. The sort is stable, so examinations of one day keep the order their
        // ailments were read in.
        std::stable_sort(queue.begin(), queue.end(), [](const Exam& x, const Exam& y) { return x.date > y.date; });
        run_.print("examinationHeading");
        static constexpr Variable kStatus[] = {UterusStatus, RightCl, RightFollicle, RightOvary,
                                               LeftCl,       LeftFollicle, LeftOvary};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const Exam& e = queue[i];
            // A line between neighbouring rows of different lactations; the one after the last row
            // is printed once the loop is done.
            if (i > 0 && queue[i - 1].lactation != e.lactation) run_.print("DETAIL1");
            set(ExamLactation, std::int64_t{e.lactation});
            set(ExamType, e.type);
            set(ExamDate, std::int64_t{e.date.count()});
            set(ExamDays, e.days);
            for (std::size_t s = 0; s < e.statuses.size(); ++s) set(kStatus[s], e.statuses[s]);
            set(ExamText, e.text);
            run_.print("examination");
        }
        run_.print("DETAIL1");
        return true;
    }

private:
    // The single way in which a card sets its variables: the enum's position leads to the slot
    // found in the constructor.
    void set(Variable variable, FieldValue value) { v_.setAt(slots_[variable], std::move(value)); }

    template <class Rec>
    static const Rec* onDate(const std::map<std::uint32_t, std::vector<Rec>>& byAilment, const ADMED::Record& a)
    {
        // Needs the exact date of the ailment. An examination on another day isn't used, and with
        // no match the caller leaves the statuses and remarks blank.
        const auto at = byAilment.find(a.AILNUMB);
        if (at == byAilment.end()) return nullptr;
        for (const Rec& x : at->second)
            if (x.EXAMDATE == a.AILDATE) return &x;
        return nullptr;
    }

    // The date the animal lambed in `lactation`: from her lambings when the
    // card read them, else read for it.
    Date lambingOf(std::uint32_t animal, std::uint16_t lactation)
    {
        if (lambDatesOf_ == animal) {
            // When the lambings were read, their dates are taken as complete, and a lactation
            // missing from them has no date. That spares a read for each examination.
            const auto at = lambDates_.find(lactation);
            return at == lambDates_.end() ? Date() : at->second;
        }
        auto lamb = ctx_.access<ADCALF99>();
        lamb->clear();
        lamb.rec().ANIMNUMB = animal;
        lamb.rec().LACTNUMB = lactation;
        // Limits the walk to the first two parts of the key, the animal and the lactation, so the
        // first record met is a lambing of that lactation. If next() returns anything but 0, the
        // date is null.
        lamb->setRange(ADREPZ::ANIMLACTNUMBK, 2);
        return lamb->next() == 0 ? lamb.rec().CALFDATE : Date();
    }

    template <class Rec, class E>
    void statuses(E& e, const Rec& r, std::string& remarks)
    {
        // Works for both examination tables because they name these fields alike. E is a template
        // parameter since Exam is local to examinations() and can't be named here.
        const std::uint16_t numbers[] = {r.UTERUSSTS, r.ROCLSTS, r.ROFOLSTS, r.ROVARYSTS,
                                         r.LOCLSTS,   r.LOFOLSTS, r.LOVARYSTS};
        // These are user codes, unlike the statuses of lambings and heats, which are system codes.
        for (std::size_t s = 0; s < 7; ++s) e.statuses[s] = look_.user(numbers[s]);
        remarks = std::string(clip(r.Remarks));
    }

    std::string treatments(const ADMED::Record& a, const std::string& category, const CardBlock& b)
    {
        std::string text;
        bool first = true;
        // An ailment without an entry gives an empty text, and so does one with an entry but no
        // treatments, since the heading is written with the first treatment.
        const auto given = b.treatments.find(a.AILNUMB);
        if (given == b.treatments.end()) return text;
        for (const ADMTS::Record& r : given->second) {
            if (first) {
                text = (category == "PPE" ? "Treatments during Post Partum Examination on "
                                          : "Treatments during Pregnancy Determination on ") +
                       std::string(clip(formatPicture(a.AILDATE, "@d06B"))) + ":-";
            }
            // A known item's description is marked by a leading \x01, so
            // that one without a description still counts as found.
            if (const std::string& known = look_.item(r.DPENNUMB); !known.empty()) {
                const std::string given = known.substr(1) + " (" +
                                          std::string(trimmed(formatPicture(r.DOSAGE, "@n8.1B"))) + ")";
                // Two known items in doses of 2.5 and 1.0 give the heading, a line break and then
                // "A (2.5) ;   B (1.0)".
                text += (first ? "\r\n" : " ;   ") + given;
            }
            first = false;
        }
        return text;
    }

    HandDrivenRun& run_;
    // Has to be declared before the AnimalReads members: members are built in the order of their
    // declaration, and the initialisers below use it.
    DataContext& ctx_;
    ReportVariables& v_;
    CardRecords& records_;
    std::array<int, VariableCount> slots_{};
    // Lives as long as the card printer, so codes read for one block are still known for the next.
    Lookups look_;
    // What the cards read of each history table of the ewes: the fields
    // they show and go by.
    std::vector<std::uint32_t> animals_;
    // The fields are those used by header() and by PrintAttentionsFDR, which takes the animal's
    // number and current lactation from this record.
    AnimalReads<ADATA01A> master_{ctx_, ADAMD::ANIMNUMBK, &ADAMD::Record::ANIMNUMB,
                                  {ADAMD::ANIMNUMB, ADAMD::LACTNUMB, ADAMD::BLACKMARK1, ADAMD::BLACKMARK2,
                                   ADAMD::BLACKMARK3}};
    AnimalReads<ADWGHT99> mass_{ctx_, ADAWSZ::ANIMNUMBMEASDATEDK, &ADAWS::Record::ANIMNUMB, {ADAWS::WEIGHT}};
    AnimalReads<ADHGHT99> height_{ctx_, ADAHSZ::ANIMNUMBMEASDATEDK, &ADAHS::Record::ANIMNUMB, {ADAHS::HEIGHT}};
    AnimalReads<ADCDSC99> score_{ctx_, ADACSZ::ANIMNUMBEVALDATEDK, &ADACS::Record::ANIMNUMB, {ADACS::CONDSCORE}};
    AnimalReads<ADREP01A> lambingReads_{
        ctx_, ADREP::ANIMNUMBCALFDATEPROGIDENDK, &ADREP::Record::ANIMNUMB,
        cardReads("ADREP", ADREP01A_decl,
                  {ADREP::LACTNUMB, ADREP::CALFDATE, ADREP::BRTSTATUS, ADREP::DYSTOKIA, ADREP::IMPREGNATION,
                   ADREP::GENDER, ADREP::SIRENUMB, ADREP::PROGNUMB, ADREP::Remarks})};
    AnimalReads<ADREP02A> heatReads_{
        ctx_, ADOES::ANIMLACTNUMBOESDATETIME3DK, &ADOES::Record::ANIMNUMB,
        cardReads("ADOES", ADREP02A_decl,
                  {ADOES::LACTNUMB, ADOES::OESDATE, ADOES::MATDATE, ADOES::PDDATE, ADOES::PDRESULT, ADOES::RECHECK,
                   ADOES::OESCODE, ADOES::IMPREGNATION, ADOES::UTERUSSTATUS, ADOES::SIRENUMB, ADOES::OESHOPRNUMB,
                   ADOES::MATHOPRNUMB, ADOES::OesRemarks, ADOES::MatRemarks, ADOES::PDRemarks})};
    AnimalReads<ADMAHS99> ailmentReads_{ctx_, ADMEDZ::ANIMLACTNUMBAILDATEDK, &ADMED::Record::ANIMNUMB,
                                        {ADMED::AILNUMB, ADMED::LACTNUMB, ADMED::AILDATE, ADMED::AHNUMBER}};
    // Led by the ailment's number instead of the animal's; AnimalReads needs just a number that
    // comes first in the key.
    AnimalReads<ADMED01F> ppeReads_{ctx_, ADPPE::AILNUMBEXAMDATEK, &ADPPE::Record::AILNUMB,
                                    {ADPPE::EXAMDATE, ADPPE::UTERUSSTS, ADPPE::ROCLSTS, ADPPE::ROFOLSTS,
                                     ADPPE::ROVARYSTS, ADPPE::LOCLSTS, ADPPE::LOFOLSTS, ADPPE::LOVARYSTS, ADPPE::Remarks}};
    AnimalReads<ADMED01D> ovaReads_{ctx_, ADOVA::AILNUMBEXAMDATEK, &ADOVA::Record::AILNUMB,
                                    {ADOVA::EXAMDATE, ADOVA::UTERUSSTS, ADOVA::ROCLSTS, ADOVA::ROFOLSTS,
                                     ADOVA::ROVARYSTS, ADOVA::LOCLSTS, ADOVA::LOFOLSTS, ADOVA::LOVARYSTS, ADOVA::Remarks}};
    AnimalReads<ADMTRT99> treatmentReads_{ctx_, ADMTSZ::AILNUMBTREATDATETIMEK, &ADMTS::Record::AILNUMB,
                                          {ADMTS::DPENNUMB, ADMTS::DOSAGE}};
    // The animal whose dates lambDates_ holds, or 0 for none.
    std::uint32_t lambDatesOf_ = 0;
    std::map<std::uint16_t, Date> lambDates_;
    // The date that the days since a heat are counted to.
    Date start_;
    bool currentExams_;
    bool currentHeats_;
};

}  // namespace

const ReportLayout& eweCardLayout()
{
    // Built at the first call and kept for the rest of the program, so the references handed out
    // stay valid. The list of work fields and the reads of lambings and heats are derived from it.
    static const ReportLayout layout = withWholeColumns(makeLayout());
    return layout;
}

const std::vector<std::string>& eweCardWorkFields()
{
    static const std::vector<std::string> names = [] {
        // These two are used by the code itself and are named so that they are read whatever the
        // bands show. The animal's identity, needed for the warning about a missing master record,
        // comes in through the heading's fields.
        std::vector<std::string> out{"WRK1:ANIMNUMB", "WRK1:LACTNUMB"};
        for (const Band& b : eweCardLayout().bands)
            for (const Control& c : b.controls)
                if (c.kind == ControlKind::Field && c.text.starts_with("WRK1:")) out.push_back(c.text);
        return out;
    }();
    return names;
}

Response PrintAttentionsFDR(DataContext& ctx, ReportHost& host, std::uint8_t kind, Date first, Date second,
                            std::string_view examinations, std::string_view, std::string_view reproduction,
                            const EweCardSections& sections, Date today)
{
    HandDrivenReport report(eweCardLayout(), haltingReads());
    report.setToday(today);
    ReportVariables& v = report.variables();
    v.set("LOC:HEAD00", eweCardTitle(kind));
    v.set("LOC:HEAD01", kind < 11 ? attentionWindowLine(first, second) : std::string());
    CardRecords records(report);
    const std::int64_t animals = ctx.manager(WRKTAB01_decl).recordCount();
    return report.run(ctx, host, animals, [&](HandDrivenRun& run) {
        DataContext& rc = run.context();
        // "C" limits the examinations or the heats to the lactation of the list's row; other
        // values also show the earlier ones.
        EweCard card(run, v, records, first, clip(examinations) == "C", clip(reproduction) == "C");
        auto rows = rc.access<WRKTAB01>();
        CardBlock block;
        const auto print = [&] {
            // The block's reads take the data set's read lock once.
            ReadScope reading(rc.db());
            // All of the block's history is read here; while the cards print, what is still read
            // is progeny, codes not met before and, without the lambings section, lambing dates.
            card.read(block, sections);
            for (std::size_t i = 0; i < block.rows.size(); ++i) {
                const WRK1::Record& row = block.rows[i];
                // An animal without a master record gets a warning and no page, and the block goes
                // on with the next one. The read scope is ended first, so that it isn't held while
                // the message is up.
                if (block.master[i].empty()) {
                    reading.end();
                    rc.errors().port().notify("Unable to Read Master Animal Record for: " +
                                                  std::string(clip(row.IDENNUMB)),
                                              "Warning", Icon::Warning);
                    continue;
                }
                const ADAMD::Record& animal = block.master[i].front();
                card.startAnimal();
                card.header(row, animal, firstOf(block.mass[i]), firstOf(block.height[i]), firstOf(block.score[i]));
                // Collects whether any section printed. If none did, the empty band is printed, so
                // that the page has a detail band under its heading before it is ended.
                bool printed = false;
                if (sections[0] == 1) printed |= card.lambings(animal.ANIMNUMB, block.lambings[i]);
                if (sections[1] == 1) printed |= card.heats(row.LACTNUMB, animal.LACTNUMB, block.heats[i]);
                if (sections[5] == 1)
                    printed |= card.examinations(animal.ANIMNUMB, row.LACTNUMB, block.ailments[i], block);
                if (!printed) run.print("DETAIL2");
                run.endPage();
            }
            // The sources still point into the block's rows and records, which are cleared and
            // refilled for the next block, so they are let go of first.
            records.forget();
            block.rows.clear();
        };
        // The list's rows in their order, with only the fields the cards
        // show or go by: a work row has some 400.
        ViewDefinition walked;
        walked.table = &WRKTAB01_decl;
        walked.orders = {WRK1::STRSORTK};
        TableView view(rc, walked);
        // Called for its effect of naming the field to the view; the slot returned isn't needed,
        // as the rows are taken from the record buffer.
        for (const std::string& name : eweCardWorkFields()) view.slot(name);
        // Tells a run that was stopped from a list that came to its end: after a stop, neither the
        // check of the last read nor the printing of the remaining rows applies.
        bool going = true;
        int at = view.first();
        for (; at == 0; at = view.next()) {
            if (!run.step()) {
                going = false;
                break;
            }
            // The buffer is read over by the view's next row.
            block.rows.push_back(std::move(rows.rec()));
            // 150 rows are printed as 64 and 64 here and the last 22 after the loop.
            if (block.rows.size() == kCardBlock) print();
        }
        // A list read to its end leaves NoRecord, and so does an empty one, for which nothing is
        // printed. Any other code is a failed read and is reported before the remaining rows are
        // printed.
        if (going && at != ErrorCode::NoRecord) readFailed(haltingReads(), view.table(), kProcedure, 1, at);
        if (going && !block.rows.empty()) print();
    });
}

}  // namespace vlk::reports
