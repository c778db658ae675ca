// BrwBreedingValues: the status panel of one animal of any kind in the
// animal frame, with no list of its own; it finds and steps as the history
// browse does and writes nothing.
#include "animals/breedingvalues.h"

#include "animals/ui/animalrecordwindows.h"
#include "common/animal/animalstepping.h"
#include "common/ui/animalframe.h"
#include "dictionary/globals.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::animals {

using namespace vlk::dict;

common::AnimalFrameDefinition BrwBreedingValues(ui::ProcedureHost&)
{
    common::AnimalFrameDefinition def;
    def.procedure = std::string(BreedingValuesProcedure);
    def.caption = ui::fromUtf8(BreedingValuesCaption);
    def.rights = breedingValuesRights();
    def.lookupSex = 'G';
    def.viewsPopup = false;
    def.stepping = [](DataContext& ctx) {
        return common::everyAnimalStepping(ctx, GBL.INFLOCK != 0, GBL.MALES != 0);
    };
    return def;
}

}  // namespace vlk::animals
