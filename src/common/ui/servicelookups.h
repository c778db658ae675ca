// The lookups over services, lambings, semen stock, semen suppliers, and the
// buyers and sellers of animals, each a definition run as lookupdefinition.h
// says; a completed call leaves the rows the chosen record joins in their own
// buffers.
#pragma once

#include "ui/lookupdefinition.h"

namespace vlk::common {

// ADREP02A, the records of GBL:ANIMNUMB in lactation GBL:LACTNUMB, newest mating first.
ui::LookupDefinition SelMating();
// ADREP01A, the lambings of GBL:ANIMNUMB, oldest first.
ui::LookupDefinition SelLambing();
// ADCSS01B, the flasks and canisters of the sire in the buffer's ADSSD:ANIMNUMB,
// under the straw of GBL:SIRENUMB; ends through GLOBALERRORHANDLER when that
// sire or his stock header cannot be read.
ui::LookupDefinition SelFlaskCanister();
// ADCSS02A, the suppliers of GBL:SIRENUMB.
ui::LookupDefinition SelSemenSupplier();
ui::LookupDefinition SelSemenSupplierAgent();  // GUSER03A
ui::LookupDefinition SelBuyer();               // GUSER04A
ui::LookupDefinition SelSeller();              // GUSER05A

}  // namespace vlk::common
