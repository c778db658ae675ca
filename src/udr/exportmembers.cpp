// The export members of the user-defined reports: each walks as the print
// member of its category and differs from the others only in the texts
// written here.
#include <array>

#include "udr/exportreport.h"

namespace vlk::udr {

namespace {

// Shared by categories 2 to 29; category 1 has a text of its own.
constexpr std::string_view kBuildAndExport = "Build & Export User Defined Report";

// One row for each category from 1 to 29, its number first. Rows are found by that number and not
// by position, so their order carries no meaning, but a number must not appear twice: the search
// stops at the first match. The array's size is written out, so a new row needs it raised, or the
// table does not compile. Rows 13 and 14 give a fifth text for a record that cannot be read; the
// other rows leave that member at its default.
const std::array<ExportMember, 29> kExporters{{
    {1, "ExportUserDefRep001", "Export User Defined Report", "Export Master Animal Information", "Exported"},
    {2, "ExportUserDefRep002", kBuildAndExport, "Export Semen Stock Information", "Export"},
    {3, "ExportUserDefRep003", kBuildAndExport, "Export Semen Supplier/Agent Information", "Exported"},
    {4, "ExportUserDefRep004", kBuildAndExport, "Export Semen Purchases Information", "exported"},
    {5, "ExportUserDefRep005", kBuildAndExport, "Export Historical Information (Morbidity/Culling)", "exported"},
    {6, "ExportUserDefRep006", kBuildAndExport, "Export Historical Information (Buyer)", "exported"},
    {7, "ExportUserDefRep007", kBuildAndExport, "Export Historical Information (Seller)", "exported"},
    {8, "ExportUserDefRep008", kBuildAndExport, "Export Medical Information", "exported"},
    {9, "ExportUserDefRep009", kBuildAndExport, "Export Mastitis Information", "exported"},
    {10, "ExportUserDefRep010", kBuildAndExport, "Export Ovary Information", "exported"},
    {11, "ExportUserDefRep011", kBuildAndExport, "Export Animal Nose Discharge Information", "exported"},
    {12, "ExportUserDefRep012", kBuildAndExport, "Export Animal Eye Anaemia (Famacha) Information", "exported"},
    {13, "ExportUserDefRep013", kBuildAndExport, "Export Animal Jaw Soft Swellimg Information", "exported",
     "Unable to Read Jaw Soft Swellimg Record"},
    {14, "ExportUserDefRep014", kBuildAndExport, "Export Animal Tail Soiling (DAG) Information", "exported",
     "Unable to Read Tail Soiling (DAG) Record"},
    {15, "ExportUserDefRep015", kBuildAndExport, "Export Lambing Information", "exported"},
    {16, "ExportUserDefRep016", kBuildAndExport, "Export Reproduction Information", "exported"},
    {17, "ExportUserDefRep017", kBuildAndExport, "Export Sire Recommendation Information", "exported"},
    {18, "ExportUserDefRep018", kBuildAndExport, "Export Animal Mass Information", "exported"},
    {19, "ExportUserDefRep019", kBuildAndExport, "Export Animal Height Information", "exported"},
    {20, "ExportUserDefRep020", kBuildAndExport, "Export Animal Condition Score Information", "exported"},
    {21, "ExportUserDefRep021", kBuildAndExport, "Export Animal Rumen Fill Information", "exported"},
    {22, "ExportUserDefRep022", kBuildAndExport, "Export Animal Faecal Constituency Information", "exported"},
    {23, "ExportUserDefRep023", kBuildAndExport, "Export Animal Faecal Digestibility Information", "exported"},
    {24, "ExportUserDefRep024", kBuildAndExport, "Export Animal Health Activity Information", "exported"},
    {25, "ExportUserDefRep025", kBuildAndExport, "Export Dispensary Item Information", "exported"},
    {26, "ExportUserDefRep026", kBuildAndExport, "Export Dispensary Purchase Information", "exported"},
    {27, "ExportUserDefRep027", kBuildAndExport, "Export Production Group Information", "exported"},
    {28, "ExportUserDefRep028", kBuildAndExport, "Export Feeding Group Information", "exported"},
    {29, "ExportUserDefRep029", kBuildAndExport, "Export User Defined Code Information", "exported"},
}};

}  // namespace

// The pointer leads into the constant table above, so it stays valid while the program runs and
// the caller must not free it. Null means the category has no export, and callers have to test for
// it.
const ExportMember* exportMember(std::uint8_t category)
{
    // A category needs a build member as well as a row here. Adding only the row changes nothing,
    // because this test answers null before the table is searched.
    if (!buildMember(category)) return nullptr;
    // Category 13 compares unequal with twelve rows and returns the address of the thirteenth. The
    // loop variable is a reference for that reason: a copy's address would be dead on return.
    for (const ExportMember& m : kExporters)
        if (m.category == category) return &m;
    // Reached when a build member exists for a category that the table does not list.
    return nullptr;
}

}  // namespace vlk::udr
