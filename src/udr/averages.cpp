#include "udr/averages.h"

#include "reportengine/reportlayout.h"
#include "runtime/picture.h"

namespace vlk::udr {

void AverageNumericFields(DataContext& ctx, const std::vector<ReportColumn>& columns, std::uint64_t rows,
                          ColumnTotals& totals, TotalStrings& strings)
{
    for (std::size_t i = 1; i <= columns.size(); ++i) {
        const ReportColumn& c = columns[i - 1];
        if (c.row.SEQNUMB != static_cast<std::int16_t>(i))
            raise(ctx, Fault{"AverageNumericFields", 2, "GQUR:SeqNumb Not Equal to Loc:I",
                             "Unable to Read Memory Queue record"});
        if (i > kMostColumns || !totalled(c)) continue;
        Decimal& total = totals.sums[i - 1];
        if (c.row.SUMAVGFLD == "A" && rows > 0)
            total = Decimal::divide(total, Decimal::fromInt(static_cast<std::int64_t>(rows)), 4);
        const auto picture = Picture::parse(c.row.SAPICTURE);
        std::string text = picture ? picture->format(total) : total.toString();
        // A sum outgrows the column's picture it was given (a flock's masses
        // through the picture of one mass): it prints whole, never as "#".
        if (picture && text.find('#') != std::string::npos) text = reports::totalText(c.row.SAPICTURE, total);
        if (text.size() > 20) text.resize(20);
        strings[i - 1] = std::move(text);
    }
}

}  // namespace vlk::udr
