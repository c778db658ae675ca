// The process-wide global data that every part of the program shares: the
// context variables through which windows hand the current animal, flock,
// code category... to each other (GBL), the selection queues that
// multiple-selection windows fill and reports and batch updates read (GQU),
// and the file-name arrays that name the system, user, work, import and export
// tables' files (GAR).
//
// Names are the system's: GBL:ANIMNUMB is GBL.ANIMNUMB, GQU:SELANIM is
// GQU.SELANIM, a row's GQSA:ANIMNUMB is its ANIMNUMB.
//
// Start-up values: every STRING(n) holds n spaces, every CSTRING is empty,
// numbers are 0 and queues empty. Lengths are noted beside each text; they are
// not enforced here (the fixedstring.h assignments are for that), and the
// file-name entries hold paths of any length.
//
// Threads: there are no locks. By design one thread at a time writes these:
// a caller sets context values just before it opens a window or starts a
// procedure, and a modal selection window fills a queue that its caller reads
// afterwards. A window copies the context it was opened with and works on its
// copy; it does not read these again later. Not for use from static
// initialisers of other files (they may run before these are constructed).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk::dict {

struct GblData {
    std::string CRLF = std::string(2, ' ');
    std::string SPECIE = std::string(1, ' ');
    std::string FILTYPE = std::string(1, ' ');
    std::string VERSION = std::string(20, ' ');
    std::string USERTYPES = std::string(1, ' ');
    std::string BUPMETHOD = std::string(1, ' ');
    std::string BUPVOLSIZE = std::string(1, ' ');
    std::string CURRENTLOGIN = std::string(12, ' ');
    std::string CATEGORY = std::string(4, ' ');
    std::string BRDCODE = std::string(3, ' ');
    std::string SENDGROUP = std::string(12, ' ');
    std::string TAGTYPE = std::string(1, ' ');
    std::string LFRDRTYPE = std::string(1, ' ');
    std::string COMMLINEPARAM;   // CSTRING(41)
    std::string TAGREADERNO;     // CSTRING(14)
    std::string CMPPREFIX;       // CSTRING(14)
    std::string BUFFER;          // CSTRING(513)
    std::uint16_t PARENTWIN = 0;
    std::uint16_t CHILDWIN = 0;
    std::uint16_t DICTNUMB = 0;
    std::uint16_t LACTNUMB = 0;
    std::uint16_t FLKNUMB = 0;
    std::int16_t SCLPORT = 0;
    std::int16_t LFTPORT = 0;
    std::int16_t HFTPORT = 0;
    std::uint32_t SIRENUMB = 0;
    std::uint32_t DAMNUMB = 0;
    std::uint32_t ANIMNUMB = 0;
    std::int32_t CURRENTLEVEL = 0;
    std::uint8_t AUTOCOMPDISP = 0;
    std::uint8_t AUTOCOMPANAL = 0;
    std::uint8_t AUTOCOMPCOMP = 0;
    std::uint8_t TERMINATE = 0;
    std::uint8_t SCLOPEN = 0;
    std::uint8_t LFTOPEN = 0;
    std::uint8_t HFTOPEN = 0;
    std::uint8_t INFLOCK = 0;
    std::uint8_t MALES = 0;
    // The application name handed to access control.
    std::string AppNameDesc = std::string(20, ' ');
};

// One row type per selection queue, fields in the system's order.
struct SelAnimRow {
    std::uint32_t ANIMNUMB = 0;
};
struct AhActRow {
    std::uint32_t AHNUMBER = 0;
    std::uint16_t SEQNUMB = 0;
    std::string ACTCODE = std::string(6, ' ');
};
struct BGrpRow {
    std::uint32_t GROUPNUMB = 0;
};
struct SBGrpRow {
    std::uint32_t GROUPNUMB = 0;   // external name "BrdGrpNumber"
    std::uint32_t SUBGRPNUM = 0;   // external name "SubGrpNumber"
};
struct PGrpRow {
    std::uint32_t GROUPNUMB = 0;
};
struct FGrpRow {
    std::uint32_t GROUPNUMB = 0;
    std::string GROUPCODE = std::string(8, ' ');
    std::string GROUPDESC = std::string(68, ' ');
};
struct DpItemRow {
    std::uint32_t DPENNUMB = 0;
};
struct FlkNoRow {
    std::uint16_t FLKNUMB = 0;
};
struct ScdcRow {
    std::uint16_t SCNUMBER = 0;
};
struct UcdcRow {
    std::uint16_t UCNUMBER = 0;
};
struct WisaRow {
    std::uint16_t UCNUMBER = 0;
};
// A selection criterion of the user-defined report being run.
struct ScrtRow {
    std::uint8_t SEQNUMB = 0;
    std::uint32_t FLDNUMB = 0;
    std::string STRVALUE = std::string(65, ' ');
    Decimal NUMVALUE = Decimal::fromUnits(0, 4);   // DECIMAL(13,4)
    Date DATVALUE;
    Time TIMVALUE;
    std::uint8_t LOGVALUE = 0;
    std::uint8_t CONDOPER = 0;
    std::uint8_t BOOLOPER = 0;
    std::string TABPREFIX = std::string(20, ' ');
    std::string FLDTYPE = std::string(1, ' ');
    std::string PREFIXFIELD = std::string(45, ' ');
    std::string RELFIELD = std::string(45, ' ');
    std::string EXPRELFLD = std::string(45, ' ');
    std::string CFFNAME = std::string(45, ' ');
    std::uint32_t CFFPARAM = 0;
};
// A column of the user-defined report being run.
struct UdRepRow {
    std::int16_t SEQNUMB = 0;
    std::uint32_t FLDNUMB = 0;
    std::string TABPREFIX = std::string(20, ' ');
    std::string FLDTYPE = std::string(1, ' ');
    std::string FIELDTYPE = std::string(45, ' ');
    std::string PREFIXFIELD = std::string(45, ' ');
    std::string EXPRELFLD = std::string(45, ' ');
    std::string CFFNAME = std::string(45, ' ');
    std::uint32_t CFFPARAM = 0;
    std::string HEADLINE1 = std::string(20, ' ');
    std::string HEADLINE2 = std::string(20, ' ');
    std::string PICTURE;     // CSTRING(21)
    std::uint16_t PRTWIDTH = 0;
    std::string SUMAVGFLD = std::string(1, ' ');
    std::string SAPICTURE;   // CSTRING(21)
    std::uint8_t SORTFIELD = 0;
    std::string SORTPICTURE;   // CSTRING(21)
    std::uint16_t SORTWIDTH = 0;
};
struct AppNumRow {
    std::int32_t APPNUM = 0;
};

struct GquData {
    std::vector<SelAnimRow> SELANIM;
    std::vector<AhActRow> AHACT;
    std::vector<BGrpRow> BGRP;
    std::vector<SBGrpRow> SBGRP;
    std::vector<PGrpRow> PGRP;
    std::vector<FGrpRow> FGRP;
    std::vector<DpItemRow> DPITEM;
    std::vector<FlkNoRow> FLKNO;
    std::vector<ScdcRow> SCDC;
    std::vector<UcdcRow> UCDC;
    std::vector<WisaRow> WISA;
    std::vector<ScrtRow> SCRT;
    std::vector<UdRepRow> UDREP;
    // The application number handed to access control when a window asks for
    // the user's rights; the data library never fills it.
    std::vector<AppNumRow> AppNumQueue;
};

// The full file name of each table bound to an entry. The main program fills
// the system, user and work entries at start-up and after a change of data
// set; import and export procedures set their own entries before they open the
// file. Entries start as STRING(128) does, all spaces.
struct GarData {
    GarData();

    std::array<std::string, 27> GDTPSTABLE;   // system tables, GDATA00A .. GDERRLOG
    std::array<std::string, 43> GUTPSTABLE;   // user master tables, GUSER01A .. GUSER21E, then GUSER00A
    std::array<std::string, 16> WRKTABLE;     // WRKTAB01 .. WRKTAB15, WRKTXTIE
    std::array<std::string, 11> IMPTABLE;
    std::array<std::string, 5> EXPTABLE;
    // 1 program folder, 2 data folder, 3 current flock (data set) name,
    // 4 caption (flock name, " - ", data folder), 5 not used.
    std::array<std::string, 5> FOLDERS;

    // Entry n counted from 1, as the system numbers them: GAR.entry(GAR.GDTPSTABLE, 8).
    // Throws std::out_of_range for 0 or past the end.
    template <std::size_t N>
    static std::string& entry(std::array<std::string, N>& names, std::size_t n) {
        return names.at(n - 1);
    }
    template <std::size_t N>
    static const std::string& entry(const std::array<std::string, N>& names, std::size_t n) {
        return names.at(n - 1);
    }
};

extern GblData GBL;
extern GquData GQU;
extern GarData GAR;

// Puts every item back to its start-up value.
void resetGlobals();

// The folder in GAR.FOLDERS[index] (0 the program folder, 1 the data folder),
// or the process's current folder while that is blank.
std::filesystem::path runFolder(std::size_t index);

}  // namespace vlk::dict
