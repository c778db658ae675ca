// The lookups over services, lambings, semen stock, semen suppliers, and the
// buyers and sellers of animals. The protocol is that of lookupdefinition.h;
// true when the call completed, with the rows the chosen record joins in
// their own buffers.
#pragma once

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

// ADREP02A, the records of GBL:ANIMNUMB in lactation GBL:LACTNUMB, newest mating first.
bool SelMating(DataContext& ctx, QWidget* parent = nullptr);
// ADREP01A, the lambings of GBL:ANIMNUMB, oldest first.
bool SelLambing(DataContext& ctx, QWidget* parent = nullptr);
// ADCSS01B, the flasks and canisters of the sire in the buffer's ADSSD:ANIMNUMB,
// under the straw of GBL:SIRENUMB; ends through GLOBALERRORHANDLER when that
// sire or his stock header cannot be read.
bool SelFlaskCanister(DataContext& ctx, QWidget* parent = nullptr);
// ADCSS02A, the suppliers of GBL:SIRENUMB.
bool SelSemenSupplier(DataContext& ctx, QWidget* parent = nullptr);
bool SelSemenSupplierAgent(DataContext& ctx, QWidget* parent = nullptr);  // GUSER03A
bool SelBuyer(DataContext& ctx, QWidget* parent = nullptr);               // GUSER04A
bool SelSeller(DataContext& ctx, QWidget* parent = nullptr);              // GUSER05A

}  // namespace vlk::common
