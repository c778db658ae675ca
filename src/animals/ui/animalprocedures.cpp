// The animals area's procedures as the frame starts them.
#include "animals/ui/animalwindows.h"

#include "ui/procedureregistry.h"

namespace vlk::animals {

void registerAnimalProcedures(ui::ProcedureRegistry&)
{
    // The master record form and view open from the master animal browse.
}

}  // namespace vlk::animals
