// The fertility engine of the flock fertility analysis, without tables: the
// calendar of an analysis period (13 month buckets and up to 18 service
// periods of 22 days), one female's heat, service, PD and lambing records
// turned into her 39 figures, the service-rate count of method 1, and the
// six dissections (service sire, heat spotter, inseminator, service month,
// lactation, lambing month) with the measures of their rows.
//
// A female arrives as a FemaleHistory, her records already read and her
// codes already turned into their three characters, so every rule here is
// tested by tables of records; the compile (fertilitycompile.h) reads the
// flock's records in one pass per table and hands each female over.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "reports/analyses/fertilitymeasures.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk::analyses {

// One month bucket: "Jan 2023", "202301", its first and last day.
struct ForecastMonth {
    Date start, end;
    std::string name;
    std::string sortKey;
};

struct ServicePeriod {
    Date start, end;
};

struct ServiceRateCount {
    std::uint32_t eligible = 0;
    std::uint32_t served = 0;
};

class FertilityCalendar {
public:
    FertilityCalendar(Date start, Date end);

    Date start() const { return start_; }
    Date end() const { return end_; }
    bool inPeriod(Date d) const { return d >= start_ && d <= end_; }

    // Buckets 1..13 (index 0..12).
    const std::array<ForecastMonth, 13>& months() const { return months_; }
    // The bucket (0-based) holding `d`; none outside the buckets.
    std::optional<std::size_t> FindForecastMonth(Date d) const;

    const std::vector<ServicePeriod>& periods() const { return periods_; }
    // The period (0-based) of `d`: the first up to its end, the last from its end.
    std::size_t FindServicePeriod(Date d) const;

    // The service periods and their counts cleared (made anew).
    void BuildServicePeriods();
    std::vector<ServiceRateCount>& counts() { return counts_; }
    const std::vector<ServiceRateCount>& counts() const { return counts_; }
    // Served over eligible, summed over the periods, in percent to 0.01.
    Decimal serviceRateMethod1() const;

private:
    Date start_, end_;
    std::array<ForecastMonth, 13> months_;
    std::vector<ServicePeriod> periods_;
    std::vector<ServiceRateCount> counts_;
};

// A heat/service record with its codes as their three characters (blank
// for none).
struct HeatRecord {
    std::uint16_t lactation = 0;
    Date heatDate;
    std::int32_t heatTime = 0;
    std::string heatCode;
    std::uint16_t spotter = 0;
    Date matingDate;
    std::int32_t matingTime = 0;
    std::string impregnation;
    std::uint32_t sire = 0;
    std::uint16_t inseminator = 0;
    Decimal straws;
    Date pdDate;
    bool pregnant = false;   // the PD's result
    bool recheck = false;
};

struct LambingRecord {
    std::uint16_t lactation = 0;
    Date date;
    std::string status;   // the lamb status's code
};

struct DatedValue {
    Date date;
    Decimal value;
};

// One female as the analysis reads her: her master record's fields and her
// records in the order they were stored.
struct FemaleHistory {
    std::uint32_t animal = 0;
    std::string identity;
    Date birth;
    std::uint16_t lactation = 0;   // current
    Date lastLambing;
    Date expectedLambing;
    bool pregnant = false;
    std::vector<HeatRecord> heats;
    std::vector<LambingRecord> lambings;
    std::vector<DatedValue> scores;      // condition scores
    std::vector<DatedValue> weighings;   // masses
};

// The female's flock/breed parameters the analysis uses.
struct FemaleParameters {
    std::uint16_t daysToFirstPd = 0;
    std::uint16_t minimumWaitingPeriod = 0;
};

// Her 39 figures; days are whole days.
struct FemaleFigures {
    std::int64_t services = 0, conceptions = 0, postPd = 0;
    std::int64_t theaveServices = 0, theaveConceptions = 0, theavePostPd = 0;
    std::int64_t icp = 0, ltcd = 0, afc = 0, btcd = 0, ltsd = 0, stcd = 0;
    std::int64_t conc1st = 0, conc2nd = 0, conc3rd = 0, conc4plus = 0;
    std::int64_t theaveConc1st = 0, theaveConc2nd = 0, theaveConc3rd = 0, theaveConc4plus = 0;
    std::int64_t currentServices = 0, currentConceptions = 0;
    std::int64_t notConceived = 0, resorptions = 0, heatAbortions = 0, lambAbortions = 0;
    std::int64_t servedBefore80 = 0, pregnantBefore100 = 0, openAfter200 = 0;
    Decimal theaveMass, lact1Mass, lact2Mass;
    Decimal theaveScore, lact1Score, lact2Score;
    std::int64_t cycleIntervals = 0, cycleDays = 0;
    std::int64_t dryPeriods = 0, dryDays = 0;   // no record fills them

    std::int64_t conceptionOrderSum() const { return conc1st + conc2nd + conc3rd + conc4plus; }
};

// A service-month row: its bucket and the services of that month.
struct MonthDissection {
    std::string period;
    std::string yearMonth;
    reports::ServiceDissection counts;
};

struct LactationDissection {
    std::string lactation;
    char sort = '0';
    std::uint32_t services = 0, conceptions = 0;
    Decimal tspc, conRate;
};

struct LambingMonthDissection {
    std::string period;
    std::string yearMonth;
    std::uint32_t lambings = 0, serviced = 0, services = 0, conceptions = 0;
    std::uint64_t sumLtcd = 0;
    Decimal perServiced, perConceived, tspc, conRate;
    std::uint32_t ltcd = 0;
};

// Who a service's keys name: a sire's identity and an operator's code, each
// empty when the number is 0 or not on file.
struct ServiceNames {
    virtual ~ServiceNames() = default;
    virtual std::string sireIdentity(std::uint32_t sire) const = 0;
    virtual std::string operatorCode(std::uint16_t number) const = 0;
};

// The six dissections of one compile, each ordered by its key.
struct FertilityDissections {
    std::map<std::string, reports::ServiceDissection> sires, spotters, inseminators;
    std::map<std::string, MonthDissection> months;        // by year and month
    std::map<char, LactationDissection> lactations;
    std::map<std::string, LambingMonthDissection> lambingMonths;   // "999999" the total

    // The measures of every row, and the lambing months' total row when
    // anyone lambed in the period.
    void complete();
};

// The condition score nearest `date`, 30 days either side; of two equally
// near the earlier. 0 without one.
Decimal GetNearestConditionScore(const FemaleHistory& f, Date date);
// The mass nearest `date`, 30 days either side; of two equally near the later.
Decimal massNearest(const FemaleHistory& f, Date date);
// The date of her lambing that began `lactation`; null without one.
Date GetLactationLambingDate(const FemaleHistory& f, std::uint16_t lactation);

// One female's figures; the sire, spotter, inseminator, service-month and
// lactation rows take her services. A date outside the month buckets
// throws DateOutsideBuckets.
struct DateOutsideBuckets {
    Date date;
    std::string identity{};   // the female's, once the compile knows her
};
FemaleFigures AnalyseFemaleFertility(const FertilityCalendar& cal, const FemaleHistory& f,
                                     const FemaleParameters& p, const ServiceNames& names,
                                     FertilityDissections& diss);
// Her lambing in the period joins its month's row; a lambing that was an
// abortion sets her lamb abortions.
void AddLambingMonthRow(const FertilityCalendar& cal, const FemaleHistory& f, FemaleFigures& figures,
                        FertilityDissections& diss);
// A ewe's eligible and served service periods (method 1).
void CountServiceRatePeriods(FertilityCalendar& cal, const FemaleHistory& f, const FemaleParameters& p);

}  // namespace vlk::analyses
