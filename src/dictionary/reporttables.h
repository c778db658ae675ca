// What the user-defined reports' catalogue of tables and fields holds beyond
// the declared tables' own fields (reportcatalogue.h), made once from the
// declarations and the report look-ups (reportlookups.h):
//
// - a look-up row for each field a relation of the declarations ties to a
//   report look-up: the field's code and its description (a code's, an
//   operator's, a group's, an animal's identity and name), shown through the
//   related record (GDFLD:RELFIELD its key, GDFLD:EXPRELFLD the field shown);
// - the look-ups that are aliases, as tables of restricted usage, so that a
//   related field names a catalogued field;
// - the pseudo tables: ADMAST01 to ADMAST03, the sire's, genetic dam's and
//   surrogate dam's master records (prefixes ADAMDA to ADAMDC), ADATACFF, the
//   computed report fields (prefix ADCFF), and ADATARAT, the related-animal
//   statistics (prefix ADRAT: an animal's newest or n-th newest weighing,
//   score, lambing, heat, recommendation..., a grandparent's identity).
//
// The rows are only added to a catalogue, never renumbered, so the stored
// layouts and selections keep their field numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/reportcatalogue.h"

namespace vlk::dict {

// The declared tables with their look-up rows, then the added tables.
std::span<const CatalogueTableRow> offeredReportCatalogue();

// What earlier versions gave a catalogue row where they knew less of its
// field: its bare name for a description and heading where the declaration
// gave none, a heading cut from its description, a heading of its
// description's words on lines of 20 however narrow the column (the computed
// fields' and statistics' as written then), a flock number grouped with a
// comma, a description shown through a look-up printed in 30 characters
// however wide its field. A stored value still equal to one of these is the
// catalogue's own, brought up to the row's value now by the start-up's
// upgrade, and so is a report layout's column that still shows its heading or
// picture; any other is the user's and stays. A layout's column keeps its
// width: the print line it makes stays as the user saw it.
struct FormerPresentation {
    std::vector<std::string> descriptions;
    std::vector<std::pair<std::string, std::string>> headings;
    std::vector<std::string> pictures;
    std::vector<std::uint16_t> widths;
};
inline constexpr std::uint16_t FormerLookUpWidth = 30;
FormerPresentation formerPresentation(const CatalogueTableRow& row, const CatalogueFieldRow& field);

}  // namespace vlk::dict
