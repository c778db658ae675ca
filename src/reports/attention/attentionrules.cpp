/*
 * Works out the wording and small calculations shared by the attention lists, without touching a
 * table. Headings are data: each member has a row in kMembers, which points to its title rules and
 * says how its second heading line is chosen. attentionHeading scans those rules for the call's
 * number and kind, then adds the activity text and the date line. The remaining functions stand
 * alone, covering card and problem-list titles, the choice of animals by lactation, sort texts,
 * udder-half texts, rounded percentages and section names. None of them keeps state between calls.
 */
#include "reports/attention/attentionrules.h"

#include <algorithm>
#include <array>
#include <span>

#include "runtime/fixedstring.h"
#include "runtime/picture.h"

namespace vlk::reports {

namespace {

// The calls carry unsigned bytes, so -1 can never be mistaken for a real number or kind.
constexpr int kAny = -1;

// The second heading line a title brings with it. It is consulted only for members whose LineRule
// is WithTitle; for the others the value in the title table has no effect.
enum class Line : std::uint8_t { Window, Problem };

// One title of a member: chosen when the number and kind match (kAny
// matches every value); the first rule that matches wins.
struct TitleRule {
    int number;
    int kind;
    const char* title;
    Line line;
};

// How a member's second heading line is chosen: the window line whatever
// the kind, by the rule that gave the title (blank with it), or never.
enum class LineRule : std::uint8_t { Always, WithTitle, None };

// One member's heading rules. `titles` is a view, not a copy, so it must refer to an array that
// lives as long as the program, as the constant tables below do.
struct MemberRules {
    AttentionMember member;
    const char* procedure;
    LineRule line;
    bool activity;   // the title goes on with " - " and the activity's text
    std::span<const TitleRule> titles;
};

constexpr Line W = Line::Window;
constexpr Line P = Line::Problem;

// Within each number the theave rule must stand before the kAny rule, because the first match
// wins. Number 2 with kind 1 gives the theave title, while number 2 with kind 0 or 2 falls through
// to the ewe title. A number outside 1 to 3 matches nothing.
constexpr TitleRule kPD[] = {
    {1, 1, "Theave 1st PD Examination Attention List", W},
    {1, kAny, "Ewe 1st PD Examination Attention List", W},
    {2, 1, "Theave 2nd PD or Post PD Heat Examination Attention List", W},
    {2, kAny, "Ewe 2nd PD or Post PD Heat Examination Attention List", W},
    {3, 1, "Theave 3rd PD or Post PD Heat Examination Attention List", W},
    {3, kAny, "Ewe 3rd PD or Post PD Heat Examination Attention List", W},
};
// Without a kAny rule, each accepted pair has to be listed. Kinds 3 and 4 exist only under number
// 2, so number 1 with kind 3 finds no title and, as the member uses WithTitle, no second line
// either.
constexpr TitleRule kHOD[] = {
    {1, 1, "Theaves with Heat Overdue Attention List", W},
    {1, 2, "Ewes with Heat Overdue Attention List", W},
    {2, 1, "Theaves with Breeding Overdue Attention List", W},
    {2, 2, "Ewes with Breeding Overdue Attention List", W},
    {2, 3, "Potential Problem Animal List - Theaves Breeding Overdue", P},
    {2, 4, "Potential Problem Animal List - Ewes Breeding Overdue", P},
    {3, 1, "Theaves with Irregular Cycles or Missed Heats Attention List", W},
    {3, 2, "Ewes with Irregular Cycles or Missed Heats Attention List", W},
};
// The number plays no part here; the kind alone decides. Kinds 3 and 4 switch the second line from
// the window to the single problem date.
constexpr TitleRule kNIL[] = {
    {kAny, 1, "Theaves Not in Lamb Warnings Attention List", W},
    {kAny, 2, "Ewes Not in Lamb Warnings Attention List", W},
    {kAny, 3, "Potential Problem Animal List - Theaves Not in Lamb", P},
    {kAny, 4, "Potential Problem Animal List - Ewes Not in Lamb", P},
};
constexpr TitleRule k21D[] = {
    {1, 1, "Theaves Due to Show Heat (21 Day Cycle) Attention List", W},
    {1, kAny, "Ewes Due to Show Heat (21 Day Cycle) Attention List", W},
    {2, 1, "Theaves Due to Show Heat (42 Day Cycle) Attention List", W},
    {2, kAny, "Ewes Due to Show Heat (42 Day Cycle) Attention List", W},
};
constexpr TitleRule kD4B[] = {
    {kAny, 1, "Theaves Due for Breeding Attention List", W},
    {kAny, kAny, "Ewes Due for Breeding Attention List", W},
};
constexpr TitleRule kDTL[] = {
    {kAny, 1, "Theaves Due to Lamb Attention List", W},
    {kAny, 2, "Ewes Due to Lamb Attention List", W},
    {kAny, 3, "Potential Problem Animal List - Lambing Overdue", P},
};
constexpr TitleRule kDTS[] = {
    {kAny, 1, "Theaves Due to Steam Up Attention List", W},
    {kAny, 2, "Ewes Due to Steam Up Attention List", W},
    {kAny, 3, "Potential Problem Animal List - Steam-Up Overdue", P},
};
constexpr TitleRule kDTW[] = {
    {kAny, 1, "Animal(s) Due to Wean Attention List", W},
    {kAny, 2, "Potential Problem Animal List - Wean Overdue", P},
};
constexpr TitleRule kFER[] = {
    {kAny, 1, "Fertility Related Treatment Attention List", W},
    {kAny, 2, "Inoculation Related Treatment Attention List", W},
    {kAny, 3, "Management Related Treatment Attention List", W},
    {kAny, 4, "Follow-Up Medical Activity Attention List", W},
};
constexpr TitleRule kEDC[] = {
    {kAny, 1, "Endocrine System Related Treatment Attention List", W},
    {kAny, 2, "Follow-Up Endocrine System Treatment Attention List", W},
};
constexpr TitleRule kEDCCmb[] = {
    {kAny, 1, "Fertility Related Treatment Attention List", W},
    {kAny, 2, "Inoculation Related Treatment Attention List", W},
    {kAny, 3, "Management Related Treatment Attention List", W},
    {kAny, 4, "Endocrine System Related Treatment Attention List", W},
};
constexpr TitleRule kFUM[] = {{kAny, kAny, "Follow-Up Medical Treatment Attention List", W}};
constexpr TitleRule kMED[] = {{kAny, kAny, "Animals for Medical Examination Attention List", W}};
constexpr TitleRule kMAS[] = {
    {kAny, 1, "Theaves with Mastitis Attention List", W},
    {kAny, kAny, "Ewes with Mastitis Attention List", W},
};
constexpr TitleRule kMTW[] = {{kAny, kAny, "Meat Withdrawal Attention List", W}};
constexpr TitleRule kMKW[] = {{kAny, kAny, "Milk Withdrawal Attention List", W}};
constexpr TitleRule kPGV[] = {
    {kAny, 1, "Theaves Production Group Variance Attention List", W},
    {kAny, kAny, "Ewes Production Group Variance Attention List", W},
};
constexpr TitleRule kFGV[] = {{kAny, kAny, "Feeding Group Variance Attention List", W}};
constexpr TitleRule kCOM[] = {{kAny, kAny, "Comment/Black Mark Animal Attention List", W}};
constexpr TitleRule kSEM[] = {{kAny, kAny, "Low Semen Stock Attention List", W}};
constexpr TitleRule kUAR[] = {{kAny, kAny, "User Defined Attention List", W}};

using M = AttentionMember;
// rulesOf uses the enum value as the index, so these rows must stay in the order of
// AttentionMember. A member added to the enum needs its row at the same position and a larger
// array size; the `member` field in a row is not compared on lookup.
constexpr std::array<MemberRules, 22> kMembers{{
    {M::PD1Condensed, "PrintAttentions1PDCondensed", LineRule::Always, false, kPD},
    {M::PD1Shortened, "PrintAttentions1PDShortened", LineRule::Always, false, kPD},
    {M::HOD, "PrintAttentionsHOD", LineRule::WithTitle, false, kHOD},
    {M::NIL, "PrintAttentionsNIL", LineRule::WithTitle, false, kNIL},
    {M::D21, "PrintAttentions21D", LineRule::Always, false, k21D},
    {M::D4B, "PrintAttentionsD4B", LineRule::Always, false, kD4B},
    {M::DTL, "PrintAttentionsDTL", LineRule::WithTitle, false, kDTL},
    {M::DTS, "PrintAttentionsDTS", LineRule::WithTitle, false, kDTS},
    {M::DTW, "PrintAttentionsDTW", LineRule::WithTitle, false, kDTW},
    {M::FER, "PrintAttentionsFER", LineRule::Always, true, kFER},
    {M::EDC, "PrintAttentionsEDC", LineRule::Always, true, kEDC},
    {M::EDCCmb, "PrintAttentionsEDCCmb", LineRule::Always, true, kEDCCmb},
    {M::FUM, "PrintAttentionsFUM", LineRule::Always, false, kFUM},
    {M::MED, "PrintAttentionsMED", LineRule::Always, false, kMED},
    {M::MAS, "PrintAttentionsMAS", LineRule::Always, false, kMAS},
    {M::MTW, "PrintAttentionsMTW", LineRule::Always, false, kMTW},
    {M::MKW, "PrintAttentionsMKW", LineRule::Always, false, kMKW},
    {M::PGV, "PrintAttentionsPGV", LineRule::Always, false, kPGV},
    {M::FGV, "PrintAttentionsFGV", LineRule::Always, false, kFGV},
    {M::COM, "PrintAttentionsCOM", LineRule::Always, false, kCOM},
    {M::SEM, "PrintAttentionsSEM", LineRule::Always, false, kSEM},
    {M::UAR, "PrintAttentionsUAR", LineRule::None, false, kUAR},
}};

const MemberRules& rulesOf(AttentionMember member)
{
    // The index is not checked, so `member` has to be one of the named enumerators.
    return kMembers[static_cast<std::size_t>(member)];
}

bool matches(int want, std::uint8_t value)
{
    return want == kAny || want == value;
}

// The formatted date is clipped, so that the picture's padding does not end up inside the heading
// sentence.
std::string shownDate(Date d)
{
    return std::string(clip(formatPicture(std::int64_t{d.count()}, "@d06B")));
}

}  // namespace

std::string_view procedureName(AttentionMember member)
{
    return rulesOf(member).procedure;
}

// Picks the title first, since the second line may depend on the rule that gave it. For example,
// DTL with kind 3 takes the "Lambing Overdue" title and shows `first` as the problem date, leaving
// `second` unused; kind 1 takes the window line with both dates.
AttentionHeading attentionHeading(AttentionMember member, const AttentionCall& call)
{
    const MemberRules& rules = rulesOf(member);
    AttentionHeading heading;
    // Stays null when no rule matches, which both the title and the WithTitle case below test
    // before using it.
    const TitleRule* chosen = nullptr;
    for (const TitleRule& rule : rules.titles)
        if (matches(rule.number, call.number) && matches(rule.kind, call.kind)) {
            chosen = &rule;
            break;
        }
    if (chosen) heading.title = chosen->title;
    // Clipping both parts keeps stray padding away from the separator. FER with kind 2 and
    // activity "Dip" gives "Inoculation Related Treatment Attention List - Dip".
    if (rules.activity) heading.title = std::string(clip(heading.title)) + " - " + std::string(clip(call.activity));
    switch (rules.line) {
    // Members with this rule show the window even when no title matched, as D21 does when called
    // with number 3.
    case LineRule::Always: heading.line = attentionWindowLine(call.first, call.second); break;
    case LineRule::WithTitle:
        if (chosen)
            heading.line = chosen->line == Line::Window ? attentionWindowLine(call.first, call.second)
                                                        : problemDateLine(call.first);
        break;
    case LineRule::None: break;
    }
    return heading;
}

std::string attentionWindowLine(Date first, Date second)
{
    return "Attention Window Period: " + shownDate(first) + " to " + shownDate(second);
}

std::string problemDateLine(Date date)
{
    return "Potential Problem Date: " + shownDate(date);
}

// Kinds count from 1 and the array from 0, so kind 4 reads entry 3, the medical examination title.
// Kind 0 must be turned away before the subtraction, or the index would fall outside the array.
std::string eweCardTitle(std::uint8_t kind)
{
    static constexpr std::array<const char*, 11> kTitles{
        "1st PD Examination Attention List",
        "2nd PD or Post PD Heat Examination Attention List",
        "3rd PD or Post PD Heat Examination Attention List",
        "Animal's for Medical Examination Attention List",
        "Post Partum (Speculum) Examination Attention List",
        "Animal Must be Weaned (DTW) Attention List",
        "Animals with Mastitis Attention List",
        "Barren Animal Attention List",
        "Comment/Black Mark Attention List",
        "User Defined Attention List",
        "Ewe Card",
    };
    if (kind < 1 || kind > kTitles.size()) return {};
    return kTitles[kind - 1];
}

// The letter may arrive padded from a fixed-width field, so it is clipped before its length is
// tested. Lower-case letters, an empty text and anything longer than one character give a blank
// title.
std::string problemListTitle(std::string_view letter)
{
    static constexpr std::array<const char*, 6> kTitles{
        "Potential Problem Animal List - Lambing Overdue",
        "Potential Problem Animal List - Wean Overdue (DTW)",
        "Potential Problem Animal List - Theaves Breeding Overdue",
        "Potential Problem Animal List - Ewes Breeding Overdue",
        "Potential Problem Animal List - Theaves Not in Lamb",
        "Potential Problem Animal List - Ewes Not in Lamb",
    };
    letter = clip(letter);
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'F') return {};
    // "C" is two places after "A" and so gives entry 2, "Theaves Breeding Overdue". The range test
    // above has to follow the array's size if a title is added.
    return kTitles[static_cast<std::size_t>(letter[0] - 'A')];
}

// Kinds other than 1 and 2 apply no filter, so the problem-list kinds 3 and 4 also let every
// lactation through here; a caller that needs them split must do so itself.
bool kindTakes(std::uint8_t kind, std::uint16_t lactation)
{
    switch (kind) {
    case 1: return lactation == 0;
    case 2: return lactation > 0;
    default: return true;
    }
}

// Builds a text whose plain character order is the printing order. In date order the year comes
// first and the parts have fixed widths, so rows sort by date and, within one date, by identity.
// The other two orders use the shortened identity, and the group order puts the group in front.
std::string attentionSortText(AttentionSort sort, Date sortDate, std::string_view identity, std::string_view group)
{
    const std::string iden(clip(trimmed(identity)));
    switch (sort) {
    case AttentionSort::DateIdentity: {
        // The identity as the record holds it: all fourteen characters.
        std::string whole(identity.substr(0, std::min<std::size_t>(identity.size(), 14)));
        // A shorter identity is filled with blanks to fourteen characters; a longer one was
        // already cut by the substr above. With the eight-figure date and the hyphen, the text is
        // 23 characters long.
        whole.resize(14, ' ');
        return formatPicture(std::int64_t{sortDate.count()}, "@d12") + "-" + whole;
    }
    case AttentionSort::GroupIdentity: return std::string(clip(trimmed(group))) + " " + iden;
    // The plain identity order leaves the switch for the shared return below.
    case AttentionSort::Identity: break;
    }
    return iden;
}

// Only the stored "A" is translated; any other character, a blank included, passes through
// unchanged.
char udderHalfLetter(char stored)
{
    return stored == 'A' ? 'H' : stored;
}

// A blank or NUL letter adds no character, which keeps a NUL from an unset field out of the
// printed text. "M" with no incidents stays "M"; a blank letter with 2 incidents gives " (2)",
// leading blank included.
std::string udderHalfText(char letter, unsigned incidents)
{
    std::string text = letter == ' ' || letter == '\0' ? std::string() : std::string(1, letter);
    if (incidents > 0) text += " (" + std::to_string(incidents) + ")";
    return text;
}

// Rounds in whole numbers by doubling both sides of the division and adding half the divisor, so
// exact halves go up. 1 of 8 is (200 + 8) / 16 = 13 for 12.5 per cent, and 1 of 3 is 203 / 6 = 33.
// The 64-bit arithmetic keeps large counts from overflowing, and the early return avoids dividing
// by zero.
std::uint32_t percentOf(std::uint32_t count, std::uint32_t total)
{
    if (count == 0 || total == 0) return 0;
    return static_cast<std::uint32_t>((std::uint64_t{count} * 200 + total) / (2 * std::uint64_t{total}));
}

// Codes are compared as text after clipping, so the leading zeros matter: "001" gives "App-A", but
// "1" gives "Unknown".
std::string herdBookSectionText(std::string_view code)
{
    code = clip(code);
    if (code == "000") return "Basic";
    if (code == "001") return "App-A";
    if (code == "011") return "App-B";
    if (code == "021") return "App-C";
    if (code == "051") return "Pure Bred";
    if (code == "091") return "Commercial";
    return "Unknown";
}

}  // namespace vlk::reports
