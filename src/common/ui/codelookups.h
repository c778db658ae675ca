// The lookups over system and user codes, breeds, species, dispensary items
// and body parts. Each follows the lookup protocol of lookupdefinition.h:
// context globals and GLOBALREQUEST = 4 in, GLOBALRESPONSE and the chosen
// record in the table's buffer of `ctx` out; true when the call completed.
#pragma once

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::common {

// GDATA02A, the codes of GBL:CATEGORY stored with exactly GBL:BRDCODE.
bool SelSystemCode(DataContext& ctx, QWidget* parent = nullptr);
// GUSER01A, the user codes of GBL:CATEGORY (its first three characters).
bool SelUserCode(DataContext& ctx, QWidget* parent = nullptr);
// GDATA01A, every breed.
bool SelBreedCode(DataContext& ctx, QWidget* parent = nullptr);
bool SelICARBreedCode(DataContext& ctx, QWidget* parent = nullptr);
// ZGDATA01B (GDSPCZ), the GS1 species codes.
bool SelGS1SpecieCode(DataContext& ctx, QWidget* parent = nullptr);
// GUSER02B, every dispensary item, with the highlighted item's remarks shown below the list.
bool SelDispensaryItem(DataContext& ctx, QWidget* parent = nullptr);
// GDATA05A, in the order the records were added.
bool SelBodyPart(DataContext& ctx, QWidget* parent = nullptr);

}  // namespace vlk::common
