// What the attention prints and the windows that fill their work tables
// share, without any table: the titles of the attention lists, the ewe card
// and the potential-problem lists, the window and problem-date lines, which
// animals a kind takes, the sort text of a work-table row, the udder-half
// texts, a count as a share of its column and the herd-book section names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk::reports {

// The members of the attention-list family printed from WRKTAB01 one row at
// a time.
enum class AttentionMember : std::uint8_t {
    PD1Condensed, PD1Shortened, HOD, NIL, D21, D4B, DTL, DTS, DTW,
    FER, EDC, EDCCmb, FUM, MED, MAS, MTW, MKW, PGV, FGV, COM, SEM, UAR,
};

std::string_view procedureName(AttentionMember member);

// A member's parameters as its caller passes them: `number` is the PD
// number, category or cycle of the members that take one (0 otherwise),
// `kind` the animal kind or list kind, `activity` the health activity's text.
struct AttentionCall {
    std::uint8_t number = 0;
    std::uint8_t kind = 0;
    Date first;
    Date second;
    std::string activity;
};

struct AttentionHeading {
    std::string title;
    std::string line;   // the window line, the problem date, or nothing
};

// The title and second heading line of `member` called with `call`: a value
// the member does not name gives a blank title (and, for the members that
// choose the line with the title, a blank line).
AttentionHeading attentionHeading(AttentionMember member, const AttentionCall& call);

// "Attention Window Period: 01/03/2026 to 31/03/2026"; a date of 0 shows
// as nothing.
std::string attentionWindowLine(Date first, Date second);
// "Potential Problem Date: 01/03/2026".
std::string problemDateLine(Date date);

// The ewe card's title for the list its animals come from (1 to 11), blank
// for any other kind.
std::string eweCardTitle(std::uint8_t kind);
// The potential-problem list's title for its letter "A" to "F", blank
// for any other.
std::string problemListTitle(std::string_view letter);

// Which animals an attention list of `kind` takes: 1 theaves (lactation 0),
// 2 ewes (a lactation above 0), 0 every animal.
bool kindTakes(std::uint8_t kind, std::uint16_t lactation);

// The order an attention list prints in, as the print window's sort option
// chooses it.
enum class AttentionSort : std::uint8_t { DateIdentity, GroupIdentity, Identity };
// WRK1:STRSORT of a row: the sort date as eight figures year, month, day,
// "-" and the identity; or the group and the identity, clipped, with a blank
// between; or the identity alone, clipped.
std::string attentionSortText(AttentionSort sort, Date sortDate, std::string_view identity,
                              std::string_view group = {});

// An udder half's status letter as the lists print it: the stored "A"
// (no status yet) reads as healthy.
char udderHalfLetter(char stored);
// "M (2)": the half's letter and, when it had any, its mastitis incidents
// of the current lactation.
std::string udderHalfText(char letter, unsigned incidents);

// `count` as a share of `total` in whole per cent, to the nearest; 0 where
// either is 0.
std::uint32_t percentOf(std::uint32_t count, std::uint32_t total);

// The name a herd-book section's system code prints as: "Basic", "App-A",
// "App-B", "App-C", "Pure Bred", "Commercial", "Unknown" for any other.
std::string herdBookSectionText(std::string_view code);

}  // namespace vlk::reports
