// The field lists every table's declarations and forms hold, made once here.
#include "runtime/tabledecl.h"

template class std::vector<vlk::FieldId>;
