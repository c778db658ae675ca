/*
 * Builds the report catalogue in memory from the declared tables and works out how its fields were
 * presented before. Built's constructor finds which fields reach a related record, adds rows for
 * what that record shows, then adds aliases, related animals, computed fields and statistics, and
 * last sets the headings apart. The rows are views into lists Built owns, into constant tables or
 * into the declarations, so the one static Built in offeredReportCatalogue has to outlive their
 * use. formerPresentation takes a row and a field of that catalogue and derives the old texts
 * again from the field, the word tables and a seed file.
 */
#include "dictionary/reporttables.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/reportlookups.h"
#include "dictionary/seeddata.h"
#include "runtime/csvfile.h"
#include "runtime/reportcolumn.h"

namespace vlk::dict {
namespace {

// Makes a catalogue row for a field that is calculated and not read. The name is given twice,
// first as the field's name and last as cffName; a filled cffName is one of the marks by which
// formerPresentation knows such a field. Being constexpr, it lets kComputed be a constant table
// that the catalogue can point straight into.
constexpr CatalogueFieldRow computed(std::string_view name, std::string_view typeWord, char typeClass, char status,
                                     std::string_view description, std::string_view headline1,
                                     std::string_view headline2, std::string_view picture, std::uint16_t width)
{
    // The four empty values stand for field, prefixField, relField and expRelFld, in that order,
    // so that the last one lands in cffName; a member put before cffName in CatalogueFieldRow
    // needs a value here too. Only type class 'N' gets sumAverage 'S', so the date CFFVWPENDDATE
    // gets 'N'.
    return CatalogueFieldRow{name,      typeWord, typeClass, status, typeClass == 'N' ? 'S' : 'N', description,
                             headline1, headline2, picture,  width,  {},   {},   {},   {},   name};
}

// The computed report fields, one per function. The age in years and months
// is a text that only reports print: no selection tests it.
constexpr CatalogueFieldRow kComputed[] = {
    computed("CFFDAYSLACTATING", "LONG", 'N', 'I', "Days Lactating", "Days", "Lact.", "@n-6", 6),
    computed("CFFDAYSINLAMB", "LONG", 'N', 'I', "Days in Lamb", "Days", "Preg.", "@n-6", 6),
    computed("CFFDAYSINCEHEAT", "LONG", 'N', 'I', "Days since the last Heat", "Since", "Heat", "@n-6", 6),
    computed("CFFDAYSINCEMATING", "LONG", 'N', 'I', "Days since the last Mating", "Since", "Mating", "@n-6", 6),
    computed("CFFAVGINTERLAMBING", "LONG", 'N', 'I', "Average Inter-Lambing Period (Days)", "Avg", "ILP", "@n-6",
             6),
    computed("CFFNUMBERMATINGS", "LONG", 'N', 'I', "Number of Matings in the current Lactation", "No of",
             "Mat.", "@n-6", 6),
    computed("CFFAVGGESTATIONPERIOD", "LONG", 'N', 'I', "Average Gestation Period (Days)", "Avg", "Gest.",
             "@n-6", 6),
    computed("CFFVWPENDDATE", "DATE", 'D', 'I', "Voluntary Waiting Period End Date", "VWP End", "Date", "@d6", 10),
    computed("CFFDAYSTOWEAN", "LONG", 'N', 'I', "Days to Weaning", "To", "Wean", "@n-6", 6),
    computed("CFFDAYSTOLAMB", "LONG", 'N', 'I', "Days to Lambing", "To", "Lamb", "@n-6", 6),
    computed("CFFDAYSTOSTEAMUP", "LONG", 'N', 'I', "Days to Steam-up", "To", "Steam", "@n-6", 6),
    computed("CFFESTINTERLAMBING", "LONG", 'N', 'I', "Estimated Inter-Lambing Period (Days)", "Est.", "ILP",
             "@n-6", 6),
    computed("CFFNOMASTITISINCIDENTS", "LONG", 'N', 'I', "Number of Mastitis Incidents", "No",
             "Mast.", "@n-6", 6),
    computed("CFFSEMENPRICE", "DECIMAL", 'N', 'I', "Current Semen Price of the Sire", "Semen", "Price",
             "@n-12.2", 12),
    computed("CFFCONCEIVEDCODE", "STRING", 'S', 'I', "Conception Method Code of the Animal's Birth", "Conceived",
             "Code", "@s3", 9),
    computed("CFFBIRTHMASS", "DECIMAL", 'N', 'I', "Birth Mass (Kg)", "Birth", "Mass", "@n-7.1", 7),
    computed("CFFANIMALSAGEDAYS", "LONG", 'N', 'I', "Age in Days", "Age", "Days", "@n-6", 6),
    computed("CFFANIMALSAGEMONTHS", "LONG", 'N', 'I', "Age in Months", "Age", "Months", "@n-5", 6),
    computed("CFFANIMALSAGEYEARS", "STRING", 'S', 'R', "Age in Years and Months (y:mm)", "Age", "Years",
             "@s6", 6),
};

// One value of a related-animal statistic: the field of the record the
// statistic primes, for the record `param` places behind the newest (0 the
// newest) where the statistic takes a position.
struct Statistic {
    std::string_view name;        // the catalogue's field name
    std::string_view statistic;   // "RATWEIGHTSTATISTICS"
    // Becomes cffParam. MASS0 and MASS1 name the same statistic and the same field, and only this
    // 0 or 1 makes one the latest mass and the other the previous one.
    std::uint32_t param;
    // Written out whole, because the value lies in the record the statistic primes and not under
    // ADRAT, the prefix of the table these rows are put in.
    std::string_view prefixField; // "ADAWSZ:WEIGHT"
    std::string_view typeWord;
    char typeClass;
    std::string_view description;
    std::string_view headline1;
    std::string_view headline2;
    std::string_view picture;
    std::uint16_t width;
    // Filled where the value is itself the number of another record: MATINGSIRE reads
    // ADOESZ:SIRENUMB, finds the animal by ADAMDA:ANIMNUMB and shows ADAMDA:IDENNUMB. Empty where
    // the value is shown as it stands.
    std::string_view relField{};
    std::string_view expRelFld{};
};

// addStatistics copies these in order into one table, so a name may occur only once here. Two
// entries may read the same field, though: HISTORYCODE and HISTORYREASON both read ADHISZ:CANCODE
// and differ in the related field they show.
constexpr Statistic kStatistics[] = {
    {"MASSDATE0", "RATWEIGHTSTATISTICS", 0, "ADAWSZ:MEASDATE", "DATE", 'D', "Latest Mass Date", "Latest",
     "Mass Date", "@d6", 10},
    {"MASS0", "RATWEIGHTSTATISTICS", 0, "ADAWSZ:WEIGHT", "DECIMAL", 'N', "Latest Mass (Kg)", "Latest", "Mass",
     "@n-7.1", 7},
    {"MASSDATE1", "RATWEIGHTSTATISTICS", 1, "ADAWSZ:MEASDATE", "DATE", 'D', "Previous Mass Date", "Prev. Mass",
     "Date", "@d6", 10},
    {"MASS1", "RATWEIGHTSTATISTICS", 1, "ADAWSZ:WEIGHT", "DECIMAL", 'N', "Previous Mass (Kg)", "Prev.", "Mass",
     "@n-7.1", 7},
    {"HEIGHTDATE0", "RATHEIGHTSTATISTICS", 0, "ADAHSZ:MEASDATE", "DATE", 'D', "Latest Height Date",
     "Latest", "Ht. Date", "@d6", 10},
    {"HEIGHT0", "RATHEIGHTSTATISTICS", 0, "ADAHSZ:HEIGHT", "USHORT", 'N', "Latest Height (cm)", "Latest",
     "Height", "@n5", 6},
    {"HEIGHTDATE1", "RATHEIGHTSTATISTICS", 1, "ADAHSZ:MEASDATE", "DATE", 'D', "Previous Height Date",
     "Prev.", "Ht. Date", "@d6", 10},
    {"HEIGHT1", "RATHEIGHTSTATISTICS", 1, "ADAHSZ:HEIGHT", "USHORT", 'N', "Previous Height (cm)", "Prev.",
     "Height", "@n5", 6},
    {"CONDDATE0", "RATCONDSCORESTATISTICS", 0, "ADACSZ:EVALDATE", "DATE", 'D', "Latest Condition Score Date",
     "Latest CS", "Date", "@d6", 10},
    {"COND0", "RATCONDSCORESTATISTICS", 0, "ADACSZ:CONDSCORE", "DECIMAL", 'N', "Latest Condition Score",
     "Latest", "CS", "@n4.1", 6},
    {"CONDDATE1", "RATCONDSCORESTATISTICS", 1, "ADACSZ:EVALDATE", "DATE", 'D', "Previous Condition Score Date",
     "Prev. CS", "Date", "@d6", 10},
    {"COND1", "RATCONDSCORESTATISTICS", 1, "ADACSZ:CONDSCORE", "DECIMAL", 'N', "Previous Condition Score",
     "Prev.", "CS", "@n4.1", 6},
    {"FAMACHADATE0", "RATFAMACHASTATISTICS", 0, "ADAFSZ:EVALDATE", "DATE", 'D', "Latest FAMACHA Score Date",
     "Latest", "Fam. Date", "@d6", 10},
    {"FAMACHA0", "RATFAMACHASTATISTICS", 0, "ADAFSZ:FAMACHA", "BYTE", 'N', "Latest FAMACHA Score", "Latest",
     "FAMACHA", "@n3", 7},
    {"FAMACHADATE1", "RATFAMACHASTATISTICS", 1, "ADAFSZ:EVALDATE", "DATE", 'D', "Previous FAMACHA Score Date",
     "Prev.", "Fam. Date", "@d6", 10},
    {"FAMACHA1", "RATFAMACHASTATISTICS", 1, "ADAFSZ:FAMACHA", "BYTE", 'N', "Previous FAMACHA Score", "Prev.",
     "FAMACHA", "@n3", 7},
    {"DAGDATE0", "RATTAILSOILINGSTATISTICS", 0, "ADDAGZ:EVALDATE", "DATE", 'D', "Latest DAG Score Date",
     "Latest DAG", "Date", "@d6", 10},
    {"DAG0", "RATTAILSOILINGSTATISTICS", 0, "ADDAGZ:DAGSCORE", "BYTE", 'N', "Latest DAG Score", "Latest", "DAG",
     "@n3", 6},
    {"DAGDATE1", "RATTAILSOILINGSTATISTICS", 1, "ADDAGZ:EVALDATE", "DATE", 'D', "Previous DAG Score Date",
     "Prev. DAG", "Date", "@d6", 10},
    {"DAG1", "RATTAILSOILINGSTATISTICS", 1, "ADDAGZ:DAGSCORE", "BYTE", 'N', "Previous DAG Score", "Prev.",
     "DAG", "@n3", 6},
    {"NOSEDATE0", "RATNOSEDISCHARGESTATISTICS", 0, "ADNDSZ:EVALDATE", "DATE", 'D',
     "Latest Nose Discharge Score Date", "Latest", "Nose Date", "@d6", 10},
    {"NOSE0", "RATNOSEDISCHARGESTATISTICS", 0, "ADNDSZ:DISCSCORE", "BYTE", 'N', "Latest Nose Discharge Score",
     "Latest", "Nose Dis.", "@n3", 9},
    {"NOSEDATE1", "RATNOSEDISCHARGESTATISTICS", 1, "ADNDSZ:EVALDATE", "DATE", 'D',
     "Previous Nose Discharge Score Date", "Prev.", "Nose Date", "@d6", 10},
    {"NOSE1", "RATNOSEDISCHARGESTATISTICS", 1, "ADNDSZ:DISCSCORE", "BYTE", 'N', "Previous Nose Discharge Score",
     "Prev.", "Nose Dis.", "@n3", 9},
    {"JAWDATE0", "RATJAWSOFTSWELLINGSTATISTICS", 0, "ADJSSZ:EVALDATE", "DATE", 'D',
     "Latest Jaw Soft Swelling Score Date", "Latest Jaw", "Sw. Date", "@d6", 10},
    {"JAW0", "RATJAWSOFTSWELLINGSTATISTICS", 0, "ADJSSZ:JSSSCORE", "BYTE", 'N', "Latest Jaw Soft Swelling Score",
     "Latest", "Jaw Sw.", "@n3", 8},
    {"JAWDATE1", "RATJAWSOFTSWELLINGSTATISTICS", 1, "ADJSSZ:EVALDATE", "DATE", 'D',
     "Previous Jaw Soft Swelling Score Date", "Prev. Jaw", "Sw. Date", "@d6", 10},
    {"JAW1", "RATJAWSOFTSWELLINGSTATISTICS", 1, "ADJSSZ:JSSSCORE", "BYTE", 'N',
     "Previous Jaw Soft Swelling Score", "Prev.", "Jaw Sw.", "@n3", 8},
    {"FAECALCONSISDATE", "RATFAECALCONSISSTATISTICS", 0, "ADAFCZ:EVALDATE", "DATE", 'D',
     "Latest Faecal Consistency Score Date", "Faecal", "Cons. Date", "@d6", 10},
    {"FAECALCONSIS", "RATFAECALCONSISSTATISTICS", 0, "ADAFCZ:FAECALCONSIS", "BYTE", 'N',
     "Latest Faecal Consistency Score", "Faecal", "Consistency", "@n3", 11},
    {"FAECALDIGESTDATE", "RATFAECALDIGESTSTATISTICS", 0, "ADAFDZ:EVALDATE", "DATE", 'D',
     "Latest Faecal Digestibility Score Date", "Faecal", "Dig. Date", "@d6", 10},
    {"FAECALDIGEST", "RATFAECALDIGESTSTATISTICS", 0, "ADAFDZ:FAECALDIGEST", "BYTE", 'N',
     "Latest Faecal Digestibility Score", "Latest Faecal", "Digestibility", "@n3", 13},
    {"RUMENFILLDATE", "RATRUMENFILLSTATISTICS", 0, "ADARFZ:EVALDATE", "DATE", 'D',
     "Latest Rumen Fill Score Date", "Rumen Fill", "Date", "@d6", 10},
    {"RUMENFILL", "RATRUMENFILLSTATISTICS", 0, "ADARFZ:RUMENFILL", "BYTE", 'N', "Latest Rumen Fill Score",
     "Latest Rumen", "Fill", "@n3", 12},
    {"HISTORYDATE", "RATHISTORICALSTATISTICS", 0, "ADHISZ:TRNDATE", "DATE", 'D',
     "Latest Historical Transaction Date", "History", "Date", "@d6", 10},
    {"HISTORYCODE", "RATHISTORICALSTATISTICS", 0, "ADHISZ:CANCODE", "STRING", 'S',
     "Latest Historical Transaction Cancellation Code", "Latest History", "Code", "@s3", 14, "GDSCDA:SCNUMBER",
     "GDSCDA:SYSCODE"},
    {"HISTORYREASON", "RATHISTORICALSTATISTICS", 0, "ADHISZ:CANCODE", "STRING", 'S',
     "Latest Historical Transaction Cancellation Reason", "Latest History", "Reason", "@s68", 68,
     "GDSCDA:SCNUMBER", "GDSCDA:SCDESCRIP"},
    {"LAMBINGDATE", "RATLAMBINGSTATISTICS", 0, "ADREPZ:CALFDATE", "DATE", 'D', "Latest Lambing Date",
     "Lambing", "Date", "@d6", 10},
    {"LAMBINGPROGENY", "RATLAMBINGSTATISTICS", 0, "ADREPZ:PROGIDEN", "STRING", 'S',
     "Latest Lambing Progeny Identity", "Latest Lambing", "Progeny", "@s14", 14},
    {"LAMBINGBORN", "RATLAMBINGSTATISTICS", 0, "ADREPZ:PROGBORN", "USHORT", 'N', "Latest Lambing Progeny Born",
     "Progeny", "Born", "@n5", 7},
    {"LAMBINGMASS", "RATLAMBINGSTATISTICS", 0, "ADREPZ:BRTMASS", "DECIMAL", 'N',
     "Latest Lambing Progeny Birth Mass (Kg)", "Progeny", "Birth Mass", "@n-7.1", 10},
    {"HEALTHDATE", "RATMEDICALSTATISTICS", 0, "ADMEDZ:AILDATE", "DATE", 'D', "Latest Health Activity Date",
     "Latest Health", "Activity Date", "@d6", 13},
    {"HEALTHCODE", "RATMEDICALSTATISTICS", 0, "ADMEDZ:AHNUMBER", "STRING", 'S', "Latest Health Activity Code",
     "Latest Health", "Activity", "@s6", 13, "GUAHA:AHNUMBER", "GUAHA:ACTCODE"},
    {"HEALTHACTIVITY", "RATMEDICALSTATISTICS", 0, "ADMEDZ:AHNUMBER", "STRING", 'S',
     "Latest Health Activity Description", "Latest Health", "Activity", "@s68", 68, "GUAHA:AHNUMBER",
     "GUAHA:ACTDESC"},
    {"SEMENPRICE", "RATSEMENSTATISTICS", 0, "ADSSAZ:CURSEMPRICE", "DECIMAL", 'N', "Current Semen Price",
     "Current Semen", "Price", "@n-12.2", 13},
    {"SEMENOUTSTANDING", "RATSEMENSTATISTICS", 0, "ADSSAZ:TOTSEMOUTSTD", "DECIMAL", 'N',
     "Semen Straws Outstanding", "Semen Straws", "Outstanding", "@n-8", 12},
    {"HEATDATE", "RATHEATREPRODUCTIONSTATISTICS", 0, "ADOESZ:OESDATE", "DATE", 'D',
     "Latest Heat Date of the Lactation", "Latest Heat", "Date", "@d6", 11},
    {"HEATTIME", "RATHEATREPRODUCTIONSTATISTICS", 0, "ADOESZ:OESTIME", "TIME", 'T',
     "Latest Heat Time of the Lactation", "Latest Heat", "Time", "@t1", 11},
    {"MATINGDATE", "RATMATINGREPRODUCTIONSTATISTICS", 0, "ADOESZ:MATDATE", "DATE", 'D',
     "Latest Mating Date of the Lactation", "Latest Mating", "Date", "@d6", 13},
    {"MATINGSIRE", "RATMATINGREPRODUCTIONSTATISTICS", 0, "ADOESZ:SIRENUMB", "STRING", 'S',
     "Latest Mating Sire of the Lactation", "Latest Mating", "Sire", "@s14", 14, "ADAMDA:ANIMNUMB",
     "ADAMDA:IDENNUMB"},
    {"PDDATE", "RATPDREPRODUCTIONSTATISTICS", 0, "ADOESZ:PDDATE", "DATE", 'D',
     "Latest Pregnancy Diagnosis Date of the Lactation", "Latest PD", "Date", "@d6", 10},
    {"PDRESULT", "RATPDREPRODUCTIONSTATISTICS", 0, "ADOESZ:PDRESULT", "BYTE", 'N',
     "Latest Pregnancy Diagnosis Result of the Lactation", "Latest PD", "Result", "@n3", 9},
    {"NORMALRECODATE", "RATNORRECOMSIRESTATISTICS", 0, "ADRESZ:RECODATE", "DATE", 'D',
     "Latest Sire Recommendation Date", "Latest Sire", "Recom. Date", "@d6", 11},
    {"NORMALRECOSIRE", "RATNORRECOMSIRESTATISTICS", 0, "ADRESZ:SIRENUMB1", "STRING", 'S',
     "Latest Recommended Sire", "Latest Recom.", "Sire", "@s14", 14, "ADAMDA:ANIMNUMB", "ADAMDA:IDENNUMB"},
    {"EMBRYORECODATE", "RATEMBRECOMSIRESTATISTICS", 0, "ADRESZ:RECODATE", "DATE", 'D',
     "Latest Embryo Flushing Sire Recommendation Date", "Flush", "Recom. Date", "@d6", 11},
    {"EMBRYORECOSIRE", "RATEMBRECOMSIRESTATISTICS", 0, "ADRESZ:SIRENUMB1", "STRING", 'S',
     "Latest Recommended Embryo Flushing Sire", "Latest Flush", "Recom. Sire", "@s14", 14, "ADAMDA:ANIMNUMB",
     "ADAMDA:IDENNUMB"},
    {"CLASSIFICATIONDATE", "RATLINEARCLASSIFICATIONS", 0, "ADLCHZ:CLSDATE", "DATE", 'D',
     "Latest Linear Classification Date", "Latest Class.", "Date", "@d6", 13},
    {"CLASSIFICATIONTYPE", "RATLINEARCLASSIFICATIONS", 0, "ADLCHZ:CLSTYPE", "STRING", 'S',
     "Latest Linear Classification Type", "Latest Class.", "Type", "@s1", 13},
    {"CLASSIFIER", "RATLINEARCLASSIFICATIONS", 0, "ADLCHZ:CLASSIFIER", "STRING", 'S',
     "Latest Linear Classification Classifier", "Latest Class.", "Classifier", "@s40", 30},
    {"MATERNALGRANDDAM", "RATMATERNALDAMIDENTITY", 0, "ADAMDZ:IDENNUMB", "STRING", 'S',
     "Maternal Grand Dam Identity", "Maternal", "Grand Dam", "@s14", 14},
    {"MATERNALGRANDSIRE", "RATMATERNALSIREIDENTITY", 0, "ADAMDZ:IDENNUMB", "STRING", 'S',
     "Maternal Grand Sire Identity", "Maternal", "Grand Sire", "@s14", 14},
    {"PATERNALGRANDDAM", "RATPATERNALDAMIDENTITY", 0, "ADAMDZ:IDENNUMB", "STRING", 'S',
     "Paternal Grand Dam Identity", "Paternal", "Grand Dam", "@s14", 14},
    {"PATERNALGRANDSIRE", "RATPATERNALSIREIDENTITY", 0, "ADAMDZ:IDENNUMB", "STRING", 'S',
     "Paternal Grand Sire Identity", "Paternal", "Grand Sire", "@s14", 14},
};

// The headings earlier versions gave the computed fields and the statistics,
// wider than their columns print.
struct FormerHeading {
    // The search goes by name alone, without the table, so a statistic must not take the name of a
    // computed field.
    std::string_view name;
    std::string_view headline1;
    std::string_view headline2;
};
// A field with no entry, such as MASS0 or CFFSEMENPRICE, gets no former heading from here. Two
// entries for one name would both be reported, since the loop in formerPresentation runs on after
// a match.
constexpr FormerHeading kFormerHeadings[] = {
    {"CFFDAYSLACTATING", "Days", "Lactating"},
    {"CFFDAYSINLAMB", "Days", "in Lamb"},
    {"CFFDAYSINCEHEAT", "Days since", "Heat"},
    {"CFFDAYSINCEMATING", "Days since", "Mating"},
    {"CFFAVGINTERLAMBING", "Average", "ILP"},
    {"CFFNUMBERMATINGS", "Number of", "Matings"},
    {"CFFAVGGESTATIONPERIOD", "Average", "Gestation"},
    {"CFFDAYSTOWEAN", "Days to", "Weaning"},
    {"CFFDAYSTOLAMB", "Days to", "Lambing"},
    {"CFFDAYSTOSTEAMUP", "Days to", "Steam-up"},
    {"CFFESTINTERLAMBING", "Estimated", "ILP"},
    {"CFFNOMASTITISINCIDENTS", "Mastitis", "Incidents"},
    {"MASSDATE0", "Latest Mass", "Date"},
    {"MASSDATE1", "Previous Mass", "Date"},
    {"MASS1", "Previous", "Mass"},
    {"HEIGHTDATE0", "Latest Height", "Date"},
    {"HEIGHTDATE1", "Previous Height", "Date"},
    {"HEIGHT1", "Previous", "Height"},
    {"CONDDATE0", "Latest Cond.", "Score Date"},
    {"COND0", "Latest Cond.", "Score"},
    {"CONDDATE1", "Prev. Cond.", "Score Date"},
    {"COND1", "Prev. Cond.", "Score"},
    {"FAMACHADATE0", "Latest FAMACHA", "Date"},
    {"FAMACHADATE1", "Prev. FAMACHA", "Date"},
    {"FAMACHA1", "Previous", "FAMACHA"},
    {"DAGDATE1", "Previous DAG", "Date"},
    {"DAG1", "Previous", "DAG"},
    {"NOSEDATE0", "Latest Nose", "Discharge Date"},
    {"NOSE0", "Latest Nose", "Discharge"},
    {"NOSEDATE1", "Prev. Nose", "Discharge Date"},
    {"NOSE1", "Prev. Nose", "Discharge"},
    {"JAWDATE0", "Latest Jaw", "Swelling Date"},
    {"JAW0", "Latest Jaw", "Swelling"},
    {"JAWDATE1", "Prev. Jaw", "Swelling Date"},
    {"JAW1", "Prev. Jaw", "Swelling"},
    {"FAECALCONSISDATE", "Latest Faecal", "Consist. Date"},
    {"FAECALCONSIS", "Latest Faecal", "Consistency"},
    {"FAECALDIGESTDATE", "Latest Faecal", "Digest. Date"},
    {"RUMENFILLDATE", "Latest Rumen", "Fill Date"},
    {"HISTORYDATE", "Latest History", "Date"},
    {"LAMBINGDATE", "Latest Lambing", "Date"},
    {"LAMBINGBORN", "Latest Lambing", "Born"},
    {"LAMBINGMASS", "Latest Lambing", "Birth Mass"},
    {"EMBRYORECODATE", "Latest Flush", "Recom. Date"},
};

// The related animals a report shows beside the animal, under their own prefixes.
struct RelatedAnimal {
    std::string_view label;
    // Replaces the prefix of the copied animal row, and also tells addLookUpAliases which aliases
    // need no row of their own.
    std::string_view prefix;
    std::string_view description;
};
// An entry becomes a full copy of the rows of ADATA01A, look-up rows included, so a field added to
// the animal's table shows up for these three without a change here.
constexpr RelatedAnimal kRelatedAnimals[] = {
    {"ADMAST01", "ADAMDA", "The Sire's Master Record"},
    {"ADMAST02", "ADAMDB", "The Genetic Dam's Master Record"},
    {"ADMAST03", "ADAMDC", "The Surrogate Dam's Master Record"},
};

// What a look-up row shows of its related record, in words.
struct LookUpWords {
    // The label of a main table. wordsOf compares it with the label of the look-up's main table,
    // so all look-ups into aliases of one table share an entry.
    std::string_view table;
    // Used twice in a code row: as the second heading line and as the end of the description,
    // where "Code" gives a text ending in " - Code". The next member does the same for a
    // description row.
    std::string_view code;
    std::string_view description;
};
// The first entry is also what wordsOf falls back on, so its place matters. The words have to stay
// short, because lookUpDescription takes them out of a total of 80 characters.
constexpr LookUpWords kLookUpWords[] = {
    {"ADATA01C", "", "Ewe Family"},        {"ADATA01A", "Identity", "Name"},
    {"GDATA02A", "Code", "Description"},   {"GUSER06A", "Operator", "Operator Name"},
    {"GUSER01A", "Code", "Description"},   {"GUSER02A", "Activity Code", "Activity"},
    {"GUSER02B", "Item Code", "Item"},     {"GUSER03A", "Agent Code", "Agent Name"},
    {"GUSER04A", "Buyer Code", "Buyer Name"}, {"GUSER05A", "Seller Code", "Seller Name"},
    {"HDATA06A", "Group Code", "Group"},   {"HDATA07A", "Group Code", "Group"},
};

// Fields whose declared description is their checks' word for a value that
// several fields share ("Severity of the Ailment" for each of three
// diagnoses): the catalogue tells them apart. The headings are those earlier
// versions gave them; the catalogue's now fit the column.
struct Reworded {
    std::string_view table;
    std::string_view field;
    std::string_view description;
    // Read only by formerPresentation. The present headings are made in Built::reworded by fitting
    // `description` to the column's width, so changing these two lines does not change what the
    // catalogue shows.
    std::string_view headline1;
    std::string_view headline2;
};
constexpr Reworded kReworded[] = {
    {"ADMED11B", "SEVERITY1", "Severity of the first diagnosis", "Severity of the", "first diagnosis"},
    {"ADMED11B", "SEVERITY2", "Severity of the second diagnosis", "Severity of the", "second diagnosis"},
    {"ADMED11B", "SEVERITY3", "Severity of the third diagnosis", "Severity of the", "third diagnosis"},
    {"HDATA01B", "PPRDAYS1", "Days to the first post-partum re-check", "Days to the first", "post-partum re-check"},
    {"HDATA01B", "PPRDAYS2", "Days to the second post-partum re-check", "Days to the second", "post-partum re-check"},
    {"HDATA01B", "PPRDAYS3", "Days to the third post-partum re-check", "Days to the third", "post-partum re-check"},
    {"HDATA01B", "PPRDAYS4", "Days to the fourth post-partum re-check", "Days to the fourth", "post-partum re-check"},
};

// Both names must match exactly. Null means that the declared wording stands; a pointer returned
// here leads into a constant table and stays valid.
const Reworded* rewordedAs(std::string_view table, std::string_view field)
{
    for (const Reworded& r : kReworded)
        if (r.table == table && r.field == field) return &r;
    return nullptr;
}

// Fields that name a flock operator or a group by their names' endings,
// whether a relation of the declarations ties them or not (a lambing keeps
// its operators and groups as it found them): the look-ups their table's
// fields take in turn, so that one row can show them all at once.
struct NamedBy {
    std::string_view ending;
    // Type and ending must both fit: a USHORT field whose name ends in PGNUMB is not taken for a
    // group's number.
    FieldType type;
    // The prefixes in the order they are given out. Each has to be one that reportLookUp knows,
    // since relatedFields stores the pointer it returns and withLookUps follows it straight away.
    std::initializer_list<std::string_view> lookUps;
};
// None of these endings is the tail of another, so a field fits one entry at most. An ending added
// here should keep to that, or one field would use up places in two lists.
const NamedBy kNamedBy[] = {
    {"HOPRNUMB", FieldType::USHORT, {"GUHOPA", "GUHOPB", "GUHOPC", "GUHOPD", "GUHOPE"}},
    {"PGNUMB", FieldType::ULONG, {"HDPGT", "HDPGTA"}},
    {"FGNUMB", FieldType::ULONG, {"HDFGT", "HDFGTA", "HDFGTB"}},
};

// Whether `field` alone is a unique key of `table`.
bool ownNumber(const TableDecl& table, std::uint16_t field)
{
    // A field that is only part of a longer unique key does not count, because its value alone
    // does not single out a record.
    for (const KeyDecl& key : table.keys)
        if (key.unique() && key.components.size() == 1 && key.components[0].field == field) return true;
    return false;
}

// The last of the look-ups that read `table` or an alias of it.
const ReportLookUp* lastLookUpOf(const TableDecl& table)
{
    // `table` has to be a main table: the look-up's side is brought to its main table before the
    // two addresses are compared. The loop runs on after a match so that the last one remains, and
    // null means that no look-up reads the table.
    const ReportLookUp* last = nullptr;
    for (const ReportLookUp& lookUp : reportLookUps())
        if (&lookUp.table->main() == &table) last = &lookUp;
    return last;
}

// Lets the relation pass in relatedFields leave such a field to the pass by name. Otherwise
// several operators of one record would all be tied to the same borrowed look-up and could not be
// shown side by side.
bool namedByEnding(const FieldDecl& field)
{
    for (const NamedBy& named : kNamedBy)
        if (field.type == named.type && field.name.ends_with(named.ending)) return true;
    return false;
}

const LookUpWords& wordsOf(const ReportLookUp& lookUp)
{
    for (const LookUpWords& w : kLookUpWords)
        if (w.table == lookUp.table->main().label) return w;
    // A table without words of its own takes those of the first entry, so a reference can be
    // returned in every case and callers need no null check.
    return kLookUpWords[0];
}

// Searches the declarations as they were generated, before rewording and added rows. Built's
// constructor can therefore call it while the finished catalogue does not exist yet, and
// formerPresentation can get a field's declared text from it. Null if no declared table has the
// label.
const CatalogueTableRow* declaredRow(std::string_view label)
{
    for (const CatalogueTableRow& row : reportCatalogue())
        if (row.label == label) return &row;
    return nullptr;
}

std::string trimmedText(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    // Empty or all-blank text ends here. Without this return `first` would be npos, and substr
    // throws on a start beyond the end of the text.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// At most `length` characters, cut between words where the text has a blank.
std::string wordsUpTo(std::string_view text, std::size_t length)
{
    // Text that fits comes back as it is, outer blanks included; only a text that is cut gets
    // trimmed.
    if (text.size() <= length) return std::string(text);
    // One character more than allowed is searched, so that a word ending right at the limit is
    // kept: "Days to Weaning" cut to 7 finds the blank at position 7 and gives "Days to", not
    // "Days". If there is no blank in reach, or only one at the very start, the cut falls at
    // `length` itself.
    const auto space = text.substr(0, length + 1).rfind(' ');
    return trimmedText(text.substr(0, space == std::string_view::npos || space == 0 ? length : space));
}

// A look-up row's description: its field's, then what the row shows.
std::string lookUpDescription(std::string_view base, std::string_view word)
{
    // The field's text is shortened, not the word: " - Description" takes 14 characters, which
    // leaves 66 of the 80 for the base. The subtraction below is unsigned, so a word must not be
    // longer than 77 characters; beyond that it would wrap round to a huge length and the base
    // would not be cut at all.
    const std::string suffix = " - " + std::string(word);
    return wordsUpTo(base, 80 - suffix.size()) + suffix;
}

// The word of what a look-up row shows: its look-up's word for a code or
// for a description.
std::string_view lookUpWord(const CatalogueFieldRow& row)
{
    // The part before the colon leads back to the look-up: "GDSCDA:SYSCODE" gives GDSCDA. A prefix
    // that no look-up has yields an empty word.
    const ReportLookUp* lookUp = reportLookUp(row.expRelFld.substr(0, row.expRelFld.find(':')));
    if (!lookUp) return {};
    const LookUpWords& words = wordsOf(*lookUp);
    // Depends on the endings that Built::withLookUps gives the names of its rows; the two places
    // have to change together.
    return row.name.ends_with(".CODE") ? words.code : words.description;
}

// The rows, and the texts and field lists they point into.
class Built {
public:
    // The order of the steps is the order of the finished catalogue. The related fields are found
    // once and serve both the declared tables and the copies made for the related animals.
    Built()
    {
        const auto lookUps = relatedFields();
        // Rewording comes first, so that look-up rows are described from a field's new words and
        // not from the declared ones.
        for (const CatalogueTableRow& row : reportCatalogue())
            rows_.push_back(withLookUps(reworded(row), row.prefix, lookUps));
        addLookUpAliases();
        if (const CatalogueTableRow* animal = declaredRow("ADATA01A"))
            for (const RelatedAnimal& related : kRelatedAnimals) {
                CatalogueTableRow row = withLookUps(*animal, related.prefix, lookUps);
                // Changed only after withLookUps has run. That method picks the related fields by
                // the row's label, and they are recorded under the main table's, so a row already
                // renamed would not be matched with the animal's look-ups.
                row.label = related.label;
                row.prefix = related.prefix;
                row.description = related.description;
                rows_.push_back(row);
            }
        // kComputed has static storage, so the row can point at it without a copy.
        rows_.push_back({"ADATACFF", "ADCFF", "Calculated Report Fields", false, kComputed});
        addStatistics();
        // Has to come last, because headings are told apart among all the rows a table ends up
        // with, look-up rows included.
        for (CatalogueTableRow& row : rows_) tellApart(row);
    }
    std::span<const CatalogueTableRow> rows() const { return rows_; }

private:
    // Which look-up each related field reaches: (table label, field) -> look-up.
    using Related = std::vector<std::tuple<std::string_view, std::string_view, const ReportLookUp*>>;

    // A relation of a look-up's table (or alias), or of one that borrows a
    // look-up of its table, ties the related field to that look-up; an
    // operator's or a group's number that no relation ties takes the next
    // look-up its name gives (kNamedBy).
    static Related relatedFields()
    {
        Related related;
        // Gives a field one look-up at most. The first relation to claim a field keeps it, so the
        // order of allTables() decides where several relations tie the same one, and the pass by
        // name further down cannot replace what a relation has set.
        std::set<std::pair<std::string_view, std::string_view>> seen;
        for (const TableDecl* parent : allTables()) {
            const ReportLookUp* lookUp = reportLookUp(parent->prefix);
            // A look-up found by prefix has to read this very table or alias; if it reads another,
            // the relations of this one are passed over.
            if (lookUp && lookUp->table != parent) continue;
            // A table or alias no look-up reads (the animal's own table, for
            // a lambing's dam; an alias of the user codes, for an ovary's
            // status) is read through the last look-up of its table.
            const bool borrowed = !lookUp;
            if (borrowed) lookUp = lastLookUpOf(parent->main());
            if (!lookUp) continue;
            // The key's index comes from the look-up but is applied to `parent`, which is another
            // declaration when the look-up is borrowed. This relies on a table and its aliases
            // having their keys in the same order.
            const int keyField = parent->keys[static_cast<std::size_t>(lookUp->key.index)].components[0].field;
            for (const RelationDecl& relation : parent->relations) {
                // A look-up is read by a single value, so a relation over several fields cannot be
                // followed. Neither can one that links to some field other than the look-up's key,
                // since the child's value would then be searched for in the wrong key.
                if (relation.links.size() != 1 || relation.links[0].parentField != keyField) continue;
                // A relation to an alias counts for its main table, because the declared rows that
                // withLookUps compares labels with are those of main tables.
                const TableDecl& child = relation.child->main();
                if (child.location == Location::Work) continue;
                const std::uint16_t childField = relation.links[0].childField;
                const FieldDecl& declared = child.fields[childField];
                // A record kept one to an animal (its pedigree) is numbered
                // by the animal's number: that is its own number. An
                // operator's or a group's number takes its look-up by its name.
                if (borrowed && (ownNumber(child, childField) || namedByEnding(declared))) continue;
                const std::string_view field = declared.name;
                if (seen.insert({child.label, field}).second) related.emplace_back(child.label, field, lookUp);
            }
        }
        for (const TableDecl* table : allTables()) {
            if (table->isAlias() || table->location != Location::Data) continue;
            // Starts again from zero for each table: the look-ups only have to differ among the
            // fields of one record.
            std::size_t taken[std::size(kNamedBy)] = {};
            for (const FieldDecl& f : table->fields)
                for (std::size_t n = 0; n < std::size(kNamedBy); ++n) {
                    const NamedBy& named = kNamedBy[n];
                    if (f.type != named.type || !f.name.ends_with(named.ending)) continue;
                    // The count moves on before `seen` is asked, so a field already tied by a
                    // relation uses up its turn. Three operator fields get GUHOPA, GUHOPB and
                    // GUHOPC; if a relation has tied the first, the other two still get GUHOPB and
                    // GUHOPC. The remainder starts the list over: a sixth operator shares GUHOPA
                    // with the first, and a third PGNUMB field shares HDPGT.
                    const std::string_view prefix = named.lookUps.begin()[taken[n]++ % named.lookUps.size()];
                    if (seen.insert({table->label, f.name}).second)
                        related.emplace_back(table->label, f.name, reportLookUp(prefix));
                }
        }
        return related;
    }

    // Stores a text for the life of this object and returns a view of it. The rows hold nothing
    // but views, so a text put together on the spot has to pass through here; a view of a local
    // string would dangle as soon as the function returned.
    std::string_view keep(std::string text) { return texts_.emplace_back(std::move(text)); }

    // Returns the row as it is, without a copy, where none of its fields has other words.
    // Otherwise the result points at a copied list, and the declared row keeps its old
    // descriptions, which formerPresentation still needs.
    CatalogueTableRow reworded(const CatalogueTableRow& row)
    {
        bool any = false;
        for (const CatalogueFieldRow& f : row.fields) any = any || rewordedAs(row.label, f.name);
        if (!any) return row;
        std::vector<CatalogueFieldRow>& fields = fieldLists_.emplace_back(row.fields.begin(), row.fields.end());
        for (CatalogueFieldRow& f : fields)
            if (const Reworded* r = rewordedAs(row.label, f.name)) {
                f.description = r->description;
                std::string line1;
                std::string line2;
                fitHeading(r->description, f.width, line1, line2);
                f.headline1 = keep(std::move(line1));
                f.headline2 = keep(std::move(line2));
            }
        CatalogueTableRow out = row;
        out.fields = fields;
        return out;
    }

    // The table's own rows, then a code row and a description row for each
    // of its fields that reach a look-up.
    CatalogueTableRow withLookUps(const CatalogueTableRow& row, std::string_view prefix, const Related& related)
    {
        std::vector<CatalogueFieldRow> fields;
        for (const auto& [label, name, lookUp] : related) {
            if (label != row.label) continue;
            const CatalogueFieldRow* own = nullptr;
            for (const CatalogueFieldRow& f : row.fields)
                if (f.name == name) own = &f;
            // A field the catalogue does not list has no description to build on, so it gets no
            // look-up rows either.
            if (!own) continue;
            const std::string base = trimmedText(own->description);
            const LookUpWords& words = wordsOf(*lookUp);
            const TableDecl& shown = *lookUp->table;
            const std::string key = std::string(lookUp->prefix) + ":" +
                                    std::string(shown.fields[static_cast<std::size_t>(
                                        shown.keys[static_cast<std::size_t>(lookUp->key.index)].components[0].field)]
                                                    .name);
            // The heading: the field's words above what the row shows, each
            // line as wide as the column.
            const auto add = [&](FieldId shownField, std::string_view word, std::string_view suffix) {
                // A negative index says that the look-up has no such field; a look-up without a
                // code thus yields a description row alone.
                if (shownField.index < 0) return;
                const FieldDecl& f = shown.fields[static_cast<std::size_t>(shownField.index)];
                // As wide as the field it shows: a code's or a name's
                // description prints whole.
                const auto length = static_cast<std::uint16_t>(f.textLength());
                const std::uint16_t width = length;
                // For a field HOPRNUMB and a name of 30 characters this gives HOPRNUMB.DESC with
                // the picture "@s30" and the width 30. The type class is 'S' even though the field
                // holds a number, because the related record's text is what gets shown. `field`
                // keeps the number's field, from which the value is read, and the last two members
                // name the key and the text in the related record.
                fields.push_back(CatalogueFieldRow{
                    keep(std::string(name) + std::string(suffix)), f.type == FieldType::CSTRING ? "CSTRING" : "STRING", 'S', 'I',
                    'N', keep(lookUpDescription(base, word)), keep(fitHeadingLine(base, width)),
                    keep(fitHeadingLine(word, width)), keep("@s" + std::to_string(length)), width, name, {},
                    keep(key), keep(std::string(lookUp->prefix) + ":" + std::string(f.name))});
            };
            add(lookUp->code, words.code, ".CODE");
            add(lookUp->description, words.description, ".DESC");
        }
        CatalogueTableRow out = row;
        out.prefix = prefix;
        if (fields.empty()) return out;
        // A copy is needed because pictures change below: "@n13" becomes "@n_13". Pictures with
        // decimals are left alone. The test for "@n_" also keeps the second look-up row of the
        // same field from putting in another underscore. formerPresentation turns the change back
        // to name the former picture, so the two have to agree.
        std::vector<CatalogueFieldRow>& all = fieldLists_.emplace_back(row.fields.begin(), row.fields.end());
        // A field that holds the internal number of what its look-up rows
        // show is a number no one reads grouped with commas.
        for (CatalogueFieldRow& own : all)
            for (const CatalogueFieldRow& shown : fields)
                if (shown.field == own.name && own.picture.starts_with("@n") && !own.picture.starts_with("@n_")
                    && own.picture.find('.') == std::string_view::npos)
                    own.picture = keep("@n_" + std::string(own.picture.substr(2)));
        all.insert(all.end(), fields.begin(), fields.end());
        // Taken after the insert, which may move the list to new storage and would leave an
        // earlier span pointing at the old one.
        out.fields = all;
        return out;
    }

    // The look-ups read into an alias: catalogued so that a related field
    // names a field of the catalogue, and never offered themselves. The
    // animal aliases that stand as related animals are catalogued so already.
    void addLookUpAliases()
    {
        // Goes through the look-ups and not through all aliases, so an alias that no look-up reads
        // gets no row.
        for (const ReportLookUp& lookUp : reportLookUps()) {
            const TableDecl& alias = *lookUp.table;
            if (!alias.isAlias()) continue;
            bool related = false;
            for (const RelatedAnimal& r : kRelatedAnimals) related = related || r.prefix == alias.prefix;
            if (related) continue;
            const CatalogueTableRow* main = declaredRow(alias.main().label);
            if (!main) continue;
            // The fields are the declared ones, without look-up rows, so one look-up does not lead
            // on to the next. Cutting the main table's description at 110 characters before the
            // label is added keeps the label in brackets whole.
            rows_.push_back({alias.label, alias.prefix,
                             keep(trimmedText(main->description).substr(0, 110) + " (" + std::string(alias.label) + ")"),
                             true, main->fields});
        }
    }

    // MASS1 becomes a row that reads ADAWSZ:WEIGHT, with RATWEIGHTSTATISTICS as cffName and 1 as
    // cffParam. `field` stays empty, and by that tellApart knows the row from a look-up row even
    // where expRelFld is filled, as it is for MATINGSIRE.
    void addStatistics()
    {
        std::vector<CatalogueFieldRow>& fields = fieldLists_.emplace_back();
        for (const Statistic& s : kStatistics)
            fields.push_back(CatalogueFieldRow{s.name, s.typeWord, s.typeClass, 'I', s.typeClass == 'N' ? 'S' : 'N',
                                               s.description, s.headline1, s.headline2, s.picture, s.width, {},
                                               s.prefixField, s.relField, s.expRelFld, s.statistic, s.param});
        // Added once the list is complete, since a span does not follow a vector that grows.
        rows_.push_back({"ADATARAT", "ADRAT", "Related Animal Statistics", false, fields});
    }

    // Columns of one print side by side: fields of a table that say
    // different things take headings that tell them apart. A look-up row's
    // first line says its field, the second what it shows.
    void tellApart(CatalogueTableRow& row)
    {
        std::vector<ApartHeading> columns;
        // The place of each column in row.fields. Skipped fields make the two numberings differ,
        // so the results could not be written back without it.
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            const CatalogueFieldRow& f = row.fields[i];
            if (f.status == 'S') continue;
            ApartHeading c;
            c.description = f.description;
            c.width = f.width;
            // A look-up row is entered under the field whose value it follows, so HOPRNUMB.CODE
            // and HOPRNUMB.DESC count as belonging to the same field as HOPRNUMB itself.
            c.field = f.field.empty() ? f.name : f.field;
            c.line1 = std::string(f.headline1);
            c.line2 = std::string(f.headline2);
            // Both tests are needed, because HEALTHCODE and other statistics have an expRelFld but
            // no field and are treated as ordinary columns. A look-up row's own description ends
            // in the word its second line already gives, so the plain description of its field is
            // put in its place.
            if (!f.field.empty() && !f.expRelFld.empty()) {
                c.lineOneOnly = true;
                for (const CatalogueFieldRow& own : row.fields)
                    if (own.name == f.field) c.description = own.description;
            }
            columns.push_back(std::move(c));
            at.push_back(i);
        }
        // Gets all the columns at once and changes their lines in place. The loop below pairs
        // columns[k] with at[k], so their order and number must stay as they were.
        headApart(columns);
        std::vector<CatalogueFieldRow>* fields = nullptr;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const CatalogueFieldRow& f = row.fields[at[k]];
            // A heading that came back unchanged is not written, so a table without changes keeps
            // the list it has and no texts are stored for it.
            if (columns[k].line1 == f.headline1 && columns[k].line2 == f.headline2) continue;
            // The list is copied at the first change only. It cannot be altered where it is: it
            // may be the declarations' or kComputed, which are constant, and the row of an alias
            // starts out sharing the declared list of its main table.
            if (!fields) {
                fields = &fieldLists_.emplace_back(row.fields.begin(), row.fields.end());
                row.fields = *fields;
            }
            (*fields)[at[k]].headline1 = keep(std::move(columns[k].line1));
            (*fields)[at[k]].headline2 = keep(std::move(columns[k].line2));
        }
    }

    // A deque, because adding to it leaves the earlier strings where they are. A vector would move
    // them as it grew, and a short string's characters can lie inside the string itself, so the
    // views in the rows would dangle.
    std::deque<std::string> texts_;
    // A list is filled completely before a row takes a span of it, and is not resized afterwards;
    // only single members are still changed.
    std::deque<std::vector<CatalogueFieldRow>> fieldLists_;
    std::vector<CatalogueTableRow> rows_;
};

// The headings the version before this one gave the fields whose headings
// this one tells apart or shortens alike: (table, field) -> the two lines.
using FormerHeadings = std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>>;

// Read from the seed files at the first call and kept. If no file has the name, the map is empty
// and formerPresentation finds nothing in it.
const FormerHeadings& headingsBefore()
{
    static const FormerHeadings headings = [] {
        FormerHeadings out;
        for (const SeedFile& file : seedFiles()) {
            if (file.name != "former-headings.csv") continue;
            CsvReader reader;
            reader.setData(file.text);
            std::vector<std::string> row;
            bool header = true;
            while (reader.next(row)) {
                // The columns are the table, the field and the two heading lines. The first row is
                // skipped as the header, a row with any other number of columns than four is
                // passed over, and a second row for the same field replaces the first.
                if (!header && row.size() == 4) out[{row[0], row[1]}] = {row[2], row[3]};
                header = false;
            }
        }
        return out;
    }();
    return headings;
}

}  // namespace

// Built at the first call and kept until the program ends, so callers can hold on to the rows and
// their texts. The language makes sure that a local static is built only once, even if several
// threads ask together. Restricted rows are among the result; a caller that offers tables has to
// look at `restricted` itself.
std::span<const CatalogueTableRow> offeredReportCatalogue()
{
    static const Built built;
    return built.rows();
}

// Collects the widths, headings, descriptions and pictures the field may have had before. `field`
// has to be one of the fields of `row` as offeredReportCatalogue returns them, because the row is
// searched for the field a look-up row follows, and its label leads to the declared text. Nothing
// removes doubles, so the same heading can occur more than once.
FormerPresentation formerPresentation(const CatalogueTableRow& row, const CatalogueFieldRow& field)
{
    FormerPresentation former;
    // A description shown through a look-up printed in at most 30 characters.
    if (!field.expRelFld.empty() && field.width > FormerLookUpWidth) former.widths.push_back(FormerLookUpWidth);
    // Asked for every kind of field, and so ahead of the two branches that return early.
    if (const auto before = headingsBefore().find({std::string(row.label), std::string(field.name)});
        before != headingsBefore().end())
        former.headings.push_back(before->second);
    // The computed fields and the related-animal statistics were described
    // from the start; some were headed wider than their columns print.
    if (!field.cffName.empty() || !field.prefixField.empty()) {
        for (const FormerHeading& h : kFormerHeadings)
            if (h.name == field.name) former.headings.emplace_back(std::string(h.headline1), std::string(h.headline2));
        return former;
    }
    // One of two ways to break a text into two heading lines; brokenAtTwenty is the other. A plain
    // field's name is put through both, as either form may have been its heading.
    const auto heading = [&](std::string_view text) {
        std::string line1;
        std::string line2;
        splitHeading(text, line1, line2);
        former.headings.emplace_back(std::move(line1), std::move(line2));
    };
    const auto brokenAtTwenty = [&](std::string_view text) {
        std::string line1;
        std::string line2;
        twentyCharacterHeading(text, line1, line2);
        former.headings.emplace_back(std::move(line1), std::move(line2));
    };
    // Statistics that show a related record have returned above, so what arrives here is the kind
    // of row Built::withLookUps makes, and lookUpWord can tell a code from a description by the
    // name's ending.
    if (!field.expRelFld.empty() && !field.field.empty()) {
        // A look-up row: its field's name, or its field's description cut
        // anywhere or between words, then the word of what it shows.
        const std::string word = std::string(lookUpWord(field)).substr(0, 20);
        // The field's bare name comes first: HOPRNUMB with the word "Operator" gives "HOPRNUMB -
        // Operator".
        former.descriptions.push_back(std::string(field.field) + " - " + word);
        former.headings.emplace_back(std::string(field.field.substr(0, 20)), word);
        for (const CatalogueFieldRow& own : row.fields)
            if (own.name == field.field && own.field.empty()) {
                const std::string base = trimmedText(own.description);
                // Here the finished text is cut at 80 characters, so a long base costs the end of
                // the word. lookUpDescription shortens the base instead, which is why the two can
                // differ for the same field.
                former.descriptions.push_back((base + " - " + word).substr(0, 80));
                // For a base of "Severity of the Ailment" the first lines are "Severity of the
                // Ailm" and then "Severity of the". A base of 20 characters or fewer gives the
                // same heading both times.
                former.headings.emplace_back(base.substr(0, 20), word);
                former.headings.emplace_back(wordsUpTo(base, 20), word);
            }
        return former;
    }
    // A plain field's bare name counts as a former description as well as a former heading.
    former.descriptions.emplace_back(field.name);
    heading(field.name);
    brokenAtTwenty(field.name);
    std::string description = trimmedText(field.description);
    if (const Reworded* reworded = rewordedAs(row.label, field.name)) {
        former.headings.emplace_back(std::string(reworded->headline1), std::string(reworded->headline2));
        if (const CatalogueTableRow* declared = declaredRow(row.label))
            for (const CatalogueFieldRow& own : declared->fields)
                if (own.name == field.name) {
                    // From here on the declared text is used. field.description already holds the
                    // new wording, and the headings made below have to come from the words the
                    // field had before it.
                    description = trimmedText(own.description);
                    former.descriptions.push_back(description);
                }
    }
    // A description of more than 40 characters is given only in the form broken at twenty.
    if (description.size() <= 40) heading(description);
    brokenAtTwenty(description);
    // A flock or an internal number was grouped with commas.
    if ((field.typeWord == "USHORT" || field.typeWord == "ULONG") && field.picture.starts_with("@n_"))
        former.pictures.push_back("@n" + std::string(field.picture.substr(3)));
    return former;
}

}  // namespace vlk::dict
