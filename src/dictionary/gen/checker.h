// Checks a dictionary as a whole and resolves its names: a transcription
// mistake in a declaration fails the build here rather than a user later.
#pragma once

#include "dictionary/gen/diagnostics.h"
#include "dictionary/gen/model.h"

namespace vlk::dictgen {

// Fills the resolved parts of `dictionary` (offsets, indices, targets) and
// sorts its tables by label. Returns false after reporting every error.
bool checkDictionary(Dictionary& dictionary, Diagnostics& diagnostics);

}  // namespace vlk::dictgen
