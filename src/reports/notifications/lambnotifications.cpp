/*
 * Prints lamb notifications in two shapes from the same data: an upright form with a page per
 * lamb, and a landscape list with a line per lamb and one closing breeder's block. printLambs sets
 * the labels and frame values once, then for a work-table row calls fillLamb, which reads the
 * lambing and the ewe, works out the registry codes and leaves everything in the report's
 * variables for the "lamb" band to show. The variables are shared by all rows, so fillLamb blanks
 * them before it fills them. The codes build on one another, which fixes the order of the calls in
 * fillLamb. A lamb that the list cannot show is refused by a returned text before its line is
 * printed.
 */
#include "reports/notifications/lambnotifications.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/animal/tattoo.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/registry/notificationparticulars.h"
#include "common/registry/registryencode.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/handdrivenreport.h"
#include "reportengine/reportvalues.h"
#include "reports/common/haltingreads.h"
#include "reports/notifications/notificationforms.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

// Each of the two names serves both as the layout's name and as the procedure passed to the reads
// that can halt the report.
constexpr const char* kPortrait = "PrintVozeLambNotificationsPortrait";
constexpr const char* kLandscape = "PrintVozeLambNotificationsLandscape";

// The form's labels, each printed as its variable holds it.
constexpr Wording kFormWords[] = {
    {"LOC:HEAD01", "LAMB NOTIFICATION", "GEBOORTE KENNISGEWING"},
    {"LOC:LBL01", "1. Document Code", "1. Dokumentkode"},
    {"LOC:LBL02", "2. Action Type", "2. Aksie Tipe"},
    {"LOC:LBL03", "3. Document Type", "3. Dokument Tipe"},
    {"LOC:LBL04", "4. Purpose", "4. Doel"},
    {"LOC:LBL05", "5. NFR", "5. NVR"},
    {"LOC:LBL06", "6. Participant Code", "6. Deelnemerskode"},
    {"LOC:LBL07", "7. Gender", "7. Geslag"},
    {"LOC:LBL08", "8. Registered", "8. Geregistreerd"},
    {"LOC:LBL09", "9. Animal Breed Code", "9. Dier Raskode"},
    {"LOC:LBL10", "10. Animal ID", "10. Dier ID"},
    {"LOC:LBL11", "11. Main ID Method", "11. Hoof ID Metode"},
    {"LOC:LBLPREFIX", "Prefix", "Voorvoegsel"},
    {"LOC:LBL12", "12. Name", "12. Naam"},
    {"LOC:LBL13", "13. Sub ID Method", "13. Sub ID Metode"},
    {"LOC:LBL14", "14. Farmers Animal No.", "14. Eienaar Dier Nr."},
    {"LOC:LBL15", "15. Service Code", "15. Dek Besonderhede"},
    {"LOC:LBL16", "16. Lamb Date", "16. Geboortedatum"},
    {"LOC:LBL17", "17. Lamb Weight", "17. Geboortegewig"},
    {"LOC:LBL18", "18. Lamb Weigh Date", "18. Geboorteweegdatum"},
    {"LOC:LBL21", "21. Dam Weight", "21. Moeder Gewig"},
    {"LOC:LBL22", "22. Dam Weigh Date", "22. Moeder Weegdatum"},
    {"LOC:LBL24", "24. Lamb Status", "24. Geb. Status"},
    {"LOC:LBL25", "25. Gender of Twin", "25. Geslag van Tweeling"},
    {"LOC:LBL29", "29. Lamb Abnormalities", "29. Geboorte Abnormaliteite"},
    {"LOC:LBL30", "30. Lamb Status", "30. Lam Status"},
    {"LOC:LBL31", "31. Ease of Lambing", "31. Gemak van Kalwing"},
    {"LOC:LBL34", "34. Horn/Poll", "34. Horings/Poenskop"},
    {"LOC:LBL38", "38. Colour", "38. Kleur"},
    {"LOC:LBL39", "39. DNA/Bloodtyping Lab. No.", "39. DNA/Bloedtiperings Lab. Nr."},
    {"LOC:LBL40", "40. Biological Dam Reg. Number", "40. Biologiese Moeder Reg. Nommer"},
    {"LOC:LBL41", "41. Sire Reg. Number", "41. Vaar Reg. Nommer"},
    {"LOC:LBL42", "42. Surrogate Dam Reg. Number", "42. Surrogaat Moeder Reg. Nommer"},
    {"LOC:LBLBREEDER", "Name of Breeder:", "Naam van Teler:"},
    {"LOC:LBLCOMPLETED", "Completed by:", "Voltooi deur:"},
    {"LOC:LBLCERTIFY", "I certify that the abovementioned breeding particulars are correct.",
     "Ek setifiseer dat bovermelde teelbesonderhede korrek is."},
};

// The landscape list's column headings: the field's number over its abbreviation.
struct ListColumn {
    // Printed as fixed text in the upper heading line; it is the same in both languages and so
    // needs no variable.
    const char* number;
    double numberX;
    const char* abbreviation;   // the variable's name is LOC:ABR and the number
    const char* english;
    const char* afrikaans;
    // The left edge of this heading and also the right edge of the one before it: makeLandscape
    // works out widths from the next entry instead of storing them.
    double abbreviationX;
    const char* value;
    // Some values stand 1 mm to the right of their heading, so their widths are worked out
    // separately, from the next valueX.
    double valueX;
};
// The entries have to stay in order from left to right. One placed out of order would give its
// neighbour a negative width.
constexpr ListColumn kListColumns[] = {
    {"3.", 1, "LOC:ABR03", "DT", "DT", 1, "LOC:DOCTYPE", 2},
    {"5.", 8, "LOC:ABR05", "NfR", "NvR", 8, "LOC:NFR", 9},
    {"7.", 15, "LOC:ABR07", "Gen", "Ges", 15, "LOC:GENDER", 16},
    {"8.", 22, "LOC:ABR08", "Reg", "Ger", 22, "LOC:REGISTERED", 23},
    {"10.", 40, "LOC:ABR10", "Animal Iden", "Dier Iden", 29, "LOC:ANIMALID", 29},
    {"12.", 80, "LOC:ABR12", "Name", "Naam", 55, "LOC:PROGNAME", 55},
    {"14.", 110, "LOC:ABR14", "Farm Iden", "Plaas ID", 104, "LOC:PROGIDEN", 104},
    {"15.", 127, "LOC:ABR15", "Srv", "Dek", 127, "LOC:SERVICE", 128},
    {"16.", 139, "LOC:ABR16", "Lamb Date", "Geb Datum", 134, "LOC:BRTDATE", 134},
    {"24.", 151, "LOC:ABR24", "BS", "GS", 151, "LOC:NOSIBLINGS", 152},
    {"25.", 157, "LOC:ABR25", "GoT", "GvT", 157, "LOC:SIBLING", 158},
    {"30.", 163, "LOC:ABR30", "CS", "KS", 163, "LOC:LAMBSTS", 164},
    {"31.", 169, "LOC:ABR31", "EoC", "GvK", 169, "LOC:DYSTOKIA", 170},
    {"34.", 175, "LOC:ABR34", "Hrn", "Hor", 175, "LOC:HORNPOLL", 176},
    {"38.", 181, "LOC:ABR38", "Col", "Klr", 181, "LOC:COLOUR", 182},
    {"39.", 193, "LOC:ABR39", "Dam Reg.", "Moer Reg.", 188, "LOC:BDAMREG", 188},
    {"41.", 213, "LOC:ABR41", "Dam Iden", "Moer Iden", 206, "LOC:BDAMIDEN", 206},
    {"40.", 237, "LOC:ABR40", "Sire Reg.", "Vaar Reg.", 231, "LOC:SIREREG", 231},
    {"42.", 256, "LOC:ABR42", "Sire Iden", "Vaar Iden", 249, "LOC:SIREIDEN", 249},
};

// The values of one lamb.
constexpr const char* kLambValues[] = {
    "LOC:DOCTYPE", "LOC:PURPOSE", "LOC:NFR", "LOC:PARTICIPANT", "LOC:GENDER", "LOC:REGISTERED",
    "LOC:PRGBRDCODE", "LOC:ANIMALID", "LOC:OFFIDM", "LOC:PREFIX", "LOC:PROGNAME", "LOC:FARMIDM",
    "LOC:PROGIDEN", "LOC:SERVICE", "LOC:BRTDATE", "LOC:BRTMASS", "LOC:BRTMASSDATE", "LOC:DAMMASS",
    "LOC:DAMMASSDATE", "LOC:NOSIBLINGS", "LOC:SIBLING", "LOC:LAMBSTS", "LOC:DYSTOKIA", "LOC:HORNPOLL",
    "LOC:COLOUR", "LOC:DNABLOOD", "LOC:BDAMREG", "LOC:BDAMNAME", "LOC:BDAMIDEN", "LOC:SIREREG",
    "LOC:SIRENAME", "LOC:SIREIDEN", "LOC:SDAMREG", "LOC:SDAMNAME", "LOC:SDAMIDEN",
};
// Set once in printLambs and left alone by fillLamb, unlike kLambValues, which are emptied for
// each row.
constexpr const char* kFrameValues[] = {"LOC:HEAD00", "LOC:DOCCODE", "LOC:DIRECTIVE", "LOC:BREEDER", "LOC:SOURCE",
                                        "LOC:REPDATE"};

// Both forms declare all the lamb values, even those one of them does not show, because fillLamb
// empties the whole of kLambValues for either form. The column abbreviations are set for the
// landscape list alone and are declared there alone.
std::vector<std::string> declaredVariables(bool landscape)
{
    std::vector<std::string> names;
    for (const Wording& w : kFormWords) names.emplace_back(w.name);
    for (const char* v : kLambValues) names.emplace_back(v);
    for (const char* v : kFrameValues) names.emplace_back(v);
    if (landscape)
        for (const ListColumn& c : kListColumns) names.emplace_back(c.abbreviation);
    return names;
}

// A label of the form with its value 6 mm below it.
struct FormField {
    const char* label;
    double x;
    double labelY;
    double width;            // of the label and its value
    const char* value;       // none: left for writing
    // Stored apart from labelY because the distance is not the same throughout: it is 6 in most
    // rows but 7 in the row whose labels stand at 20.
    double valueY;
    const char* picture;
};

// A grid of eight rows, 19 mm apart, from 1 to 134. Fields in a row leave 1 mm between them, as in
// 3 + 47 = 50 with the next at 51, and the last one ends at 185, as in 168 + 17. To widen a field,
// take the room from its neighbours in the same row.
constexpr FormField kFormFields[] = {
    {"LOC:LBL01", 3, 1, 47, "LOC:DOCCODE", 7, "s4"},
    {"LOC:LBL02", 51, 1, 43, "LOC:DIRECTIVE", 7, "s1"},
    {"LOC:LBL03", 95, 1, 41, "LOC:DOCTYPE", 7, "s1"},
    {"LOC:LBL04", 137, 1, 30, "LOC:PURPOSE", 7, "s1"},
    {"LOC:LBL05", 168, 1, 17, "LOC:NFR", 7, "s1"},
    {"LOC:LBL06", 3, 20, 58, "LOC:PARTICIPANT", 27, "s10"},
    {"LOC:LBL07", 62, 20, 33, "LOC:GENDER", 27, "s1"},
    {"LOC:LBL08", 96, 20, 46, "LOC:REGISTERED", 27, "s1"},
    {"LOC:LBL09", 143, 20, 42, "LOC:PRGBRDCODE", 27, "s3"},
    {"LOC:LBL10", 3, 39, 92, "LOC:ANIMALID", 45, "s15"},
    {"LOC:LBL11", 96, 39, 89, "LOC:OFFIDM", 45, "s1"},
    {"LOC:LBLPREFIX", 3, 58, 58, "LOC:PREFIX", 64, "s18"},
    {"LOC:LBL12", 62, 58, 123, "LOC:PROGNAME", 64, "s30"},
    {"LOC:LBL13", 3, 77, 47, "LOC:FARMIDM", 83, "s1"},
    {"LOC:LBL14", 51, 77, 50, "LOC:PROGIDEN", 83, "s14"},
    {"LOC:LBL15", 102, 77, 45, "LOC:SERVICE", 83, "s1"},
    {"LOC:LBL16", 148, 77, 37, "LOC:BRTDATE", 83, "d06B"},
    {"LOC:LBL17", 3, 96, 48, "LOC:BRTMASS", 102, "s4"},
    {"LOC:LBL18", 52, 96, 50, "LOC:BRTMASSDATE", 102, "d06B"},
    {"LOC:LBL21", 103, 96, 39, "LOC:DAMMASS", 102, "s5"},
    {"LOC:LBL22", 143, 96, 42, "LOC:DAMMASSDATE", 102, "d06B"},
    {"LOC:LBL24", 3, 115, 42, "LOC:NOSIBLINGS", 121, "s1"},
    {"LOC:LBL25", 46, 115, 49, "LOC:SIBLING", 121, "s1"},
    {"LOC:LBL29", 96, 115, 55, nullptr, 0, ""},
    {"LOC:LBL30", 152, 115, 33, "LOC:LAMBSTS", 121, "s1"},
    {"LOC:LBL31", 3, 134, 51, "LOC:DYSTOKIA", 140, "s1"},
    {"LOC:LBL34", 55, 134, 42, "LOC:HORNPOLL", 140, "s2"},
    {"LOC:LBL38", 98, 134, 24, "LOC:COLOUR", 140, "s2"},
    {"LOC:LBL39", 123, 134, 62, "LOC:DNABLOOD", 140, "s10"},
};

// A parent's block: registration number, name and identity on three lines.
struct ParentBlock {
    const char* label;
    double x;
    double y;
    const char* reg;
    const char* name;
    const char* iden;
};
// A block's last line stands 18 mm below its label, so the blocks at 153 finish with a line at 171
// and the next can start at 177. The third block's label is printed for every lamb, but fillLamb
// gives it values for service code "3" alone.
constexpr ParentBlock kParents[] = {
    {"LOC:LBL40", 3, 153, "LOC:BDAMREG", "LOC:BDAMNAME", "LOC:BDAMIDEN"},
    {"LOC:LBL41", 102, 153, "LOC:SIREREG", "LOC:SIRENAME", "LOC:SIREIDEN"},
    {"LOC:LBL42", 3, 177, "LOC:SDAMREG", "LOC:SDAMNAME", "LOC:SDAMIDEN"},
};

// The form band is 225 high in a body of 245, so one lamb fills a page.
ReportLayout makePortrait()
{
    ReportLayout l = ReportLayout::a4(kPortrait);
    l.titleField = "LOC:HEAD01";   // under the breed's name
    l.font = formFont(10);
    l.header = {10, 10, 185, 15};
    l.body = {10, 25, 185, 245};
    l.variables = declaredVariables(false);
    Band header(BandKind::PageHeader, 15);
    header.controls = {
        field(0, 2, "LOC:HEAD00", "s50", 185).withFont(formFont(12, true)).centred(),
        field(0, 8, "LOC:HEAD01", "s60", 185).withFont(formFont(10, true)).centred(),
        line(0, 14, 185, 14),
    };
    Band form(BandKind::Detail, 225, {}, -1, "lamb");
    for (const FormField& f : kFormFields) {
        form.controls.push_back(field(f.x, f.labelY, f.label, "s40", f.width));
        // A field with no value, number 29, gets its label and nothing below it.
        if (f.value) form.controls.push_back(field(f.x, f.valueY, f.value, f.picture, f.width));
    }
    // The label takes 98 where there is room: at x 3 the room is 182, so 98 is used; at x 102 it
    // is 185 - 102 = 83. The three values below are 78 wide in either half.
    for (const ParentBlock& p : kParents) {
        // The sire's block on the right half takes the room to the page's edge.
        form.controls.push_back(field(p.x, p.y, p.label, "s40", std::min(98.0, 185 - p.x)));
        form.controls.push_back(field(p.x, p.y + 6, p.reg, "s10", 78));
        form.controls.push_back(field(p.x, p.y + 12, p.name, "s49", 78));
        form.controls.push_back(field(p.x, p.y + 18, p.iden, "s14", 78));
    }
    form.controls.push_back(field(3, 206, "LOC:LBLBREEDER", "s20", 34));
    form.controls.push_back(field(38, 206, "LOC:BREEDER", "s60", 111));
    form.controls.push_back(field(8, 212, "LOC:LBLCOMPLETED", "s20", 29));
    form.controls.push_back(field(38, 212, "LOC:SOURCE", "s28", 111));
    // This sentence may grow in height, but it keeps within 3 to 126 across, so it stays clear of
    // the line to sign on, which starts at 128.
    form.controls.push_back(field(3, 218, "LOC:LBLCERTIFY", "s80", 123).growing());
    form.controls.push_back(line(128, 223, 178, 223));
    Band footer(BandKind::PageFooter, 10);
    footer.controls = {
        line(0, 0, 185, 0),
        field(2, 1, "LOC:REPDATE", "d06B", 25),
        pageNumber(163, 1, "pPage: <<<#p", 22),
    };
    l.bands = {header, form, footer};
    return l;
}

ReportLayout makeLandscape()
{
    ReportLayout l = ReportLayout::a4(kLandscape, Orientation::Landscape);
    l.titleField = "LOC:HEAD01";   // under the breed's name
    // The three areas follow one another down the page: 10 + 30 = 40, 40 + 150 = 190, and the
    // footer set at the end starts at 190. Changing one height means moving the areas below it.
    l.header = {10, 10, 270, 30};
    l.body = {10, 40, 270, 150};
    l.variables = declaredVariables(true);
    Band header(BandKind::PageHeader, 30);
    header.controls = {
        field(0, 1, "LOC:HEAD00", "s50", 270).withFont(formFont(12, true, true)).centred(),
        field(0, 7, "LOC:HEAD01", "s60", 270).withFont(formFont(10, true)).centred(),
        line(0, 13, 270, 13),
        field(2, 15, "LOC:LBL01", "s40", 26), field(29, 15, "LOC:DOCCODE", "s4", 19).withFont(formFont(10, true)),
        field(49, 15, "LOC:LBL02", "s40", 23), field(73, 15, "LOC:DIRECTIVE", "s1", 11).withFont(formFont(10, true)),
        field(85, 15, "LOC:LBL04", "s40", 16), field(102, 15, "LOC:PURPOSE", "s1", 10).withFont(formFont(10, true)),
        field(212, 15, "LOC:LBL06", "s40", 31),
        field(244, 15, "LOC:PARTICIPANT", "s10", 26).withFont(formFont(10, true)),
        line(0, 20, 270, 20),
        line(0, 29, 270, 29),
    };
    // Named "lamb" like the upright form's band, so printLambs prints either layout with the same
    // call.
    Band row(BandKind::Detail, 4, {}, -1, "lamb");
    const std::size_t n = std::size(kListColumns);
    for (std::size_t i = 0; i < n; ++i) {
        const ListColumn& c = kListColumns[i];
        // A column reaches to where the next one begins, and the last to the edge at 270. The
        // heading LOC:ABR12 is 104 - 55 = 49 wide and LOC:ABR42 is 270 - 249 = 21.
        const double nextAbbreviation = i + 1 < n ? kListColumns[i + 1].abbreviationX : 270;
        const double nextValue = i + 1 < n ? kListColumns[i + 1].valueX : 270;
        header.controls.push_back(text(c.numberX, 21, c.number));
        header.controls.push_back(field(c.abbreviationX, 25, c.abbreviation, "s12", nextAbbreviation - c.abbreviationX));
        // This variable holds a day count while the other columns hold text, so it alone needs a
        // date picture.
        const bool date = std::string_view(c.value) == "LOC:BRTDATE";
        row.controls.push_back(field(c.valueX, 0, c.value, date ? "d06B" : "s30", nextValue - c.valueX));
    }
    Band breeder(BandKind::Detail, 12, {}, -1, "breeder");
    breeder.controls = {
        line(0, 0, 270, 0),
        field(2, 1, "LOC:LBLBREEDER", "s20", 27),
        field(30, 1, "LOC:BREEDER", "s60", 111).withFont(formFont(10, true)),
        field(201, 1, "LOC:LBLCOMPLETED", "s20", 22),
        field(224, 1, "LOC:SOURCE", "s28", 46),
        field(15, 6, "LOC:LBLCERTIFY", "s80", 123),
        line(141, 11, 191, 11),
    };
    Band footer(BandKind::PageFooter, 10);
    footer.controls = {
        line(0, 0, 270, 0),
        field(2, 1, "LOC:REPDATE", "d06B", 25),
        pageNumber(251, 1, "pPage: <<<#p", 19),
    };
    l.footer = {10, 190, 270, 10};
    l.bands = {header, row, breeder, footer};
    return l;
}

// The lamb's name without the flock's prefix or suffix, in capitals, and its tattoo number.
std::string NameWithoutFlockPrefix(DataContext& ctx, const dict::ADREP::Record& lamb, std::string_view prefix,
                                   std::string* identity)
{
    // Emptied first, so a failed read below hands back a blank identity along with the blank name
    // instead of whatever the caller's string held. fillRecordedLamb then prints no animal
    // identity.
    identity->clear();
    // Prefix and name are both put in capitals, so case plays no part in the search. No more than
    // 18 characters of the prefix are compared.
    const std::string compared = upperAscii(clip(prefix)).substr(0, 18);
    std::string name;
    // A lamb with an animal number takes its name and tattoo from its animal record; with 0 the
    // lambing row supplies them. In both branches a blank TATNUMB has the identity built from the
    // identity number, and a filled one has it made from the tattoo.
    if (lamb.PROGNUMB != 0) {
        auto a = ctx.access<dict::ZADATA01AZ>();
        a->clear();
        a.rec().ANIMNUMB = lamb.PROGNUMB;
        if (a->fetch(dict::ADAMDZ::ANIMNUMBK) != 0) return {};
        const auto& r = a.rec();
        name = upperAscii(trimmed(r.NAME));
        *identity = trimmed(r.TATNUMB).empty()
                        ? common::BuildTattooNumber(ctx, lamb.PROGHRDNUMB, r.BRDCODE, r.SEQNOHRD, r.SEQNUMB, r.YEAR,
                                                    r.HDM, r.IDENNUMB, r.BRTDATE, lamb.BNOTNUMB)
                        : common::ReconTattooNumber(ctx, lamb.PROGHRDNUMB, r.BRDCODE, r.SEQNOHRD, r.SEQNUMB, r.YEAR,
                                                    r.HDM, r.TATNUMB, r.BRTDATE);
    } else {
        name = upperAscii(trimmed(lamb.PROGNAME));
        *identity = trimmed(lamb.TATNUMB).empty()
                        ? common::BuildTattooNumber(ctx, lamb.PROGHRDNUMB, lamb.BRDCODE, lamb.PROGSEQNOHRD,
                                                    lamb.PROGSEQNUMB, lamb.PROGYEAR, lamb.PROGHDM, lamb.PROGIDEN,
                                                    lamb.CALFDATE, lamb.BNOTNUMB)
                        : common::ReconTattooNumber(ctx, lamb.PROGHRDNUMB, lamb.BRDCODE, lamb.PROGSEQNOHRD,
                                                    lamb.PROGSEQNUMB, lamb.PROGYEAR, lamb.PROGHDM, lamb.TATNUMB,
                                                    lamb.CALFDATE);
    }
    if (name.empty()) return {};
    // With no prefix, or with one that is not found, the name is kept whole up to 30 characters,
    // which is what its s30 picture shows.
    if (compared.empty()) return name.substr(0, 30);
    // The first match counts, wherever it stands, and it need not be a whole word. With the prefix
    // "ROOI", "ROOI BOK" matches at 0 and leaves "BOK", while "BOK ROOI 5" matches at 4 and keeps
    // the part before it, so the "5" is dropped too. A name that consists of the prefix alone
    // comes out blank.
    const std::size_t at = name.find(compared);
    if (at == std::string::npos) return name.substr(0, 30);
    if (at == 0) return std::string(trimmed(name.substr(compared.size()))).substr(0, 30);
    if (at < 30) return std::string(clip(name.substr(0, at)));
    return {};
}

// The masses are shown through text variables, so the number is formatted here and padding around
// it is removed.
std::string massText(const Decimal& mass, const char* picture)
{
    return std::string(trimmed(formatValue(mass, picture)));
}

// The lamb's parents' credentials; hands back the sire's and the dam's
// registration numbers.
std::pair<std::string, std::string> fillParents(DataContext& ctx, ReportVariables& vars, const dict::ADREP::Record& lamb)
{
    // One pair of strings serves both calls, so the sire's name and identity have to be stored
    // before the dam's call writes over them.
    std::string name, iden;
    const std::string sireReg = common::GetAnimalCredentials(ctx, lamb.SIRENUMB, &name, &iden);
    vars.set("LOC:SIREREG", sireReg);
    vars.set("LOC:SIRENAME", name);
    vars.set("LOC:SIREIDEN", iden);
    const std::string damReg = common::GetAnimalCredentials(ctx, lamb.GDAMNUMB, &name, &iden);
    vars.set("LOC:BDAMREG", damReg);
    vars.set("LOC:BDAMNAME", name);
    vars.set("LOC:BDAMIDEN", iden);
    return {sireReg, damReg};
}

// The birth and dam masses, which only the upright form shows.
void fillMasses(ReportVariables& vars, const dict::ADREP::Record& lamb)
{
    // A day count of zero is taken as no weighing. Date and mass then both stay as fillLamb
    // emptied them, so a mass without a date is not shown.
    if (lamb.BRTWMEASDATE.count() != 0) {
        vars.set("LOC:BRTMASSDATE", std::int64_t{lamb.BRTWMEASDATE.count()});
        vars.set("LOC:BRTMASS", massText(lamb.BRTMASS, "n_4.1"));
    }
    if (lamb.DAMWMEASDATE.count() != 0) {
        vars.set("LOC:DAMMASSDATE", std::int64_t{lamb.DAMWMEASDATE.count()});
        vars.set("LOC:DAMMASS", massText(lamb.DAMMASS, "n_5.1"));
    }
}

// What the registry codes of a lamb to be recorded.
struct LambCodes {
    // Collected step by step in fillLamb and complete before fillRecordedLamb reads them. They are
    // texts, compared with values such as "R" and "001".
    std::string breed, species, gender, registered, required;
};

// The identity of a lamb that is to be recorded: its marks, name, colour,
// animal identity, sibling and prefix.
void fillRecordedLamb(DataContext& ctx, ReportVariables& vars, const dict::ADREP::Record& lamb, const LambCodes& codes,
                      bool landscape)
{
    const std::string& lambBreed = codes.breed;
    const std::string& species = codes.species;
    // The landscape list has no columns for the two identification methods, so they are not looked
    // up for it.
    if (!landscape) {
        vars.set("LOC:OFFIDM", common::EncodeRegisAuthorityIDMC(ctx, lambBreed, species, lamb.MATIDM));
        vars.set("LOC:FARMIDM", common::EncodeRegisAuthorityIDMC(ctx, lambBreed, species, lamb.CALFIDM));
    }
    vars.set("LOC:PROGIDEN", std::string(trimmed(lamb.PROGIDEN)));
    // The upright form shows the horn code for any lamb that gets this far, the list for one
    // registered as "R" alone.
    if (!landscape || codes.registered == "R")
        vars.set("LOC:HORNPOLL", common::EncodeRegisAuthorityHORC(ctx, lambBreed, species, lamb.HORNPOLL));
    std::string prefix = common::GetFlockPrefixSuffix(ctx, lamb.PROGHRDNUMB, lambBreed, lamb.PROGIDEN, lamb.CALFDATE);
    std::string tattoo;
    // This call also hands back the tattoo, so it has to come before the animal identity is put
    // together below.
    vars.set("LOC:PROGNAME", NameWithoutFlockPrefix(ctx, lamb, prefix, &tattoo));
    vars.set("LOC:COLOUR", common::EncodeRegisAuthorityCOLC(ctx, lambBreed, species, lamb.COLOUR));
    if (!trimmed(tattoo).empty()) {
        // A lamb the registry cannot take as registered and required is marked.
        const bool plain = codes.registered == "R" && codes.required == "001";
        // Breed code, gender code, at most ten characters of the tattoo, then the mark. For
        // example "ABC", "F" and "123456789012" give "ABCF1234567890", and with the asterisk 15
        // characters, which is just what the field's s15 picture can show.
        vars.set("LOC:ANIMALID", lambBreed + std::string(clip(codes.gender)) +
                                     std::string(trimmed(tattoo)).substr(0, 10) + (plain ? "" : "*"));
    }
    // With PROGBORN at 1 there is no sibling to look up, and field 25 stays blank.
    if (lamb.PROGBORN > 1)
        vars.set("LOC:SIBLING", common::EncodeRegisAuthorityGENC(
                                    ctx, common::GetSiblingGender(ctx, lamb.CALFDATE, lamb.ANIMNUMB, lamb.BNOTNUMB)));
    // Cleared this late because the name above needed the real prefix. For a lamb not coded "R"
    // the upright form therefore shows a name without the prefix and an empty prefix field.
    if (!landscape && codes.registered != "R") prefix.clear();
    if (!landscape) vars.set("LOC:PREFIX", prefix);
}

// Fills the variables of one lamb; the landscape refuses an embryo-transfer lamb.
std::string fillLamb(DataContext& ctx, ReportVariables& vars, const dict::WRK2::Record& row,
                     const NotificationFrame& frame, bool landscape, const char* procedure)
{
    // Much of what follows is set under a condition, so without this a lamb would show values left
    // by the one before it. The three dates are then set to the number 0, because they are printed
    // through date pictures.
    for (const char* v : kLambValues) vars.set(v, std::string());
    vars.set("LOC:BRTDATE", std::int64_t{0});
    vars.set("LOC:BRTMASSDATE", std::int64_t{0});
    vars.set("LOC:DAMMASSDATE", std::int64_t{0});

    // The work-table row leads to its lambing through INTNUMB, which is matched with BNOTNUMB, and
    // the lambing leads to the ewe through ANIMNUMB. Both reads go through fetchOrHalt, so the
    // code below relies on having found both records.
    auto lambing = ctx.access<dict::ADREP01A>();
    lambing->clear();
    lambing.rec().BNOTNUMB = row.INTNUMB;
    common::fetchOrHalt(lambing.manager(), dict::ADREP::BNOTNUMBK, procedure, 6, "Unable to Read Lambing Record");
    // A copy of the record, so these values stand even if a later call that is given ctx reads the
    // same table.
    const dict::ADREP::Record lamb = lambing.rec();
    auto ewe = ctx.access<dict::ADATA01A>();
    ewe->clear();
    ewe.rec().ANIMNUMB = lamb.ANIMNUMB;
    common::fetchOrHalt(ewe.manager(), dict::ADAMD::ANIMNUMBK, procedure, 7, "Unable to Read Master Aninal Record");
    const std::uint16_t eweStatus = ewe.rec().REGSTATUS;

    LambCodes codes;
    // Clipped because fillRecordedLamb compares it with exactly "001".
    codes.required = std::string(clip(common::GetExtSystemCodeData(ctx, lamb.REQREGSTS)));
    // The parents come before the codes, since both registration numbers go into the call that
    // works out purpose and document type.
    const auto [sireReg, damReg] = fillParents(ctx, vars, lamb);
    std::string purpose, docType;
    // One call gives four results: the returned breed code and, through the pointers, the purpose,
    // the document type and the registered code on which later steps depend.
    const std::string breedCode = common::EncodeRegisAuthorityPDRC(ctx, eweStatus, damReg, lamb.DAMBRDCODE, sireReg,
                                                                   &purpose, &docType, &codes.registered);
    vars.set("LOC:PURPOSE", purpose);
    vars.set("LOC:DOCTYPE", docType);
    vars.set("LOC:REGISTERED", codes.registered);
    // Puts back the membership that was emptied above, now followed by the breed code: "1234567"
    // and "AB" give "1234567AB".
    vars.set("LOC:PARTICIPANT", frame.membership + std::string(clip(breedCode)));
    codes.gender = common::EncodeRegisAuthorityGENC(ctx, lamb.GENDER);
    vars.set("LOC:GENDER", codes.gender);
    // The species comes back through the pointer and is needed with the breed for the encodings in
    // fillRecordedLamb.
    codes.breed = std::string(clip(common::GetProgenyBreedCode(ctx, lamb.DAMBRDCODE, lamb.BRDCODE, &codes.species)));
    vars.set("LOC:PRGBRDCODE", codes.breed);
    // Uses the breed and gender codes worked out above. The result is clipped so that the
    // comparison with "N" below is exact.
    const std::string nfr = std::string(
        clip(common::EncodeRegisAuthorityREQC(ctx, lamb.REQREGSTS, lamb.PROGHRDNUMB, codes.breed, codes.gender)));
    vars.set("LOC:NFR", nfr);
    vars.set("LOC:BRTDATE", std::int64_t{lamb.CALFDATE.count()});
    const std::string service = std::string(clip(common::EncodeRegisAuthorityIMPC(ctx, lamb.IMPREGNATION)));
    vars.set("LOC:SERVICE", service);
    vars.set("LOC:DYSTOKIA", common::EncodeRegisAuthorityDYSC(ctx, lamb.DYSTOKIA));
    vars.set("LOC:LAMBSTS", common::EncodeRegisAuthorityBRSC(ctx, lamb.BRTSTATUS));
    vars.set("LOC:NOSIBLINGS", common::EncodeRegisAuthoritySIBC(lamb.PROGBORN));
    if (!landscape) fillMasses(vars, lamb);
    // Name, identity, colour, prefix and the other marks are filled for "N" alone. With another
    // code they stay blank, while the codes above are still printed.
    if (nfr == "N") fillRecordedLamb(ctx, vars, lamb, codes, landscape);
    if (service == "3") {
        // The list has no columns for a surrogate dam. Returning the text here keeps the lamb's
        // line from being printed with that parent left out.
        if (landscape) return kEmbryoLambsRefused;
        std::string name, iden;
        // ANIMNUMB, the ewe that lambed, is the surrogate in this case; fillParents has already
        // entered GDAMNUMB as the biological dam.
        const std::string surrogate = common::GetAnimalCredentials(ctx, lamb.ANIMNUMB, &name, &iden);
        vars.set("LOC:SDAMREG", surrogate);
        vars.set("LOC:SDAMNAME", name);
        vars.set("LOC:SDAMIDEN", iden);
        // Field 39 stays blank for a lamb not coded "R", just as it does for a lamb with another
        // service code.
        if (codes.registered == "R") vars.set("LOC:DNABLOOD", common::GETANIMALDNABLOODTYPING(ctx, lamb.PROGNUMB));
    }
    return {};
}

// Turns the requested order into the work-table key by which the rows are read.
KeyId orderKey(LambNotificationOrder order)
{
    switch (order) {
    case LambNotificationOrder::LambIdentity: return dict::WRK2::PRODGROUPIDENNUMBK;
    case LambNotificationOrder::DamIdentity: return dict::WRK2::PRODGROUPBDAMIDENK;
    case LambNotificationOrder::SireIdentity: return dict::WRK2::PRODGROUPSIREIDENK;
    // Leaves the switch for the return below it, which also answers for a value outside the
    // enumeration, so the function returns a key in any case.
    case LambNotificationOrder::LambDate: break;
    }
    return dict::WRK2::PRODGROUPBRTDATEK;
}

// The run behind both forms; landscape picks the layout, the extra headings and where pages end.
// It answers 1 when report.printed() holds and 0 otherwise.
std::uint8_t printLambs(DataContext& ctx, ReportHost& host, const LambNotificationRequest& request, Date today,
                        bool landscape)
{
    const char* procedure = landscape ? kLandscape : kPortrait;
    const NotificationFrame frame = readNotificationFrame(ctx, procedure, request.flock, request.breed,
                                                          request.member,
                                                          "Unable to read Launguage System Code Record");
    HandDrivenReport report(landscape ? lambNotificationLandscapeLayout() : lambNotificationPortraitLayout(),
                            haltingReads());
    report.setToday(today);
    report.previewToPrint(request.copies);
    ReportVariables& vars = report.variables();
    sayInLanguage(vars, kFormWords, frame.afrikaans);
    if (landscape)
        for (const ListColumn& c : kListColumns)
            vars.set(c.abbreviation, std::string(frame.afrikaans ? c.afrikaans : c.english));
    vars.set("LOC:HEAD00", frame.breedName);
    vars.set("LOC:BREEDER", frame.breeder);
    // Document code and action type are fixed texts, the same for each lamb and in both languages.
    vars.set("LOC:DOCCODE", std::string("ANIM"));
    vars.set("LOC:DIRECTIVE", std::string("C"));
    vars.set("LOC:SOURCE", frame.source);
    vars.set("LOC:REPDATE", std::int64_t{today.count()});
    // The header's membership values stand before the first lamb is read.
    vars.set("LOC:PARTICIPANT", frame.membership);

    report.run(ctx, host, request.selected, [&](HandDrivenRun& run) {
        printNotificationRows(
            run, procedure, "LNT", orderKey(request.order),
            [&](const dict::WRK2::Record& row) {
                // A refusal is passed on before the print, so the refused lamb leaves no line of
                // its own.
                std::string refusal = fillLamb(run.context(), vars, row, frame, landscape, procedure);
                if (!refusal.empty()) return refusal;
                run.print("lamb");
                // The upright form already carries the breeder's name and the certifying sentence
                // in its band, so its page can end here. The list keeps the page open for further
                // rows and gets that block once, after the rows.
                if (!landscape) run.endPage();
                return std::string();
            },
            "Unable to Update Work Table record");
        if (landscape) {
            run.print("breeder");
            run.endPage();
        }
    });
    return report.printed() ? 1 : 0;
}

}  // namespace

const ReportLayout& lambNotificationPortraitLayout()
{
    // Made on first use and shared by later reports, so nothing in a layout may depend on the
    // request, the language or the date. Those reach the page through the variables.
    static const ReportLayout layout = withWholeColumns(makePortrait());
    return layout;
}

const ReportLayout& lambNotificationLandscapeLayout()
{
    static const ReportLayout layout = withWholeColumns(makeLandscape());
    return layout;
}

std::uint8_t PrintVozeLambNotificationsPortrait(DataContext& ctx, ReportHost& host,
                                                const LambNotificationRequest& request, Date today)
{
    return printLambs(ctx, host, request, today, false);
}

std::uint8_t PrintVozeLambNotificationsLandscape(DataContext& ctx, ReportHost& host,
                                                 const LambNotificationRequest& request, Date today)
{
    // The flag changes more than the appearance: with true, embryo-transfer lambs are refused, and
    // masses, identification methods and prefix are not filled in.
    return printLambs(ctx, host, request, today, true);
}

}  // namespace vlk::reports
