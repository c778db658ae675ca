#include "common/animalparent.h"

#include "dictionary/generated/ADATA01A.h"

namespace vlk::common {

using namespace vlk::dict;

ParentRecord animalNamedBy(FieldId field)
{
    return ParentRecord{&ADATA01A::decl(), ADAMD::ANIMNUMBK, field};
}

int animalStillStored(DataContext& ctx, std::uint32_t animal)
{
    return parentStillStored(ctx, animalNamedBy(ADAMD::ANIMNUMB), animal);
}

std::optional<ParentRecord> animalParent(const TableDecl& table)
{
    // A work or import table's rows are the run's own, whatever animal they name.
    if (table.location != Location::Data || &table.main() == &ADATA01A::decl()) return std::nullopt;
    for (std::size_t i = 0; i < table.fields.size(); ++i)
        if (table.fields[i].name == "ANIMNUMB") return animalNamedBy(FieldId{static_cast<int>(i)});
    return std::nullopt;
}

}  // namespace vlk::common
