#pragma once
// The question a window asks when values its user changed were changed too by another user or
// window after it showed them: the user chooses whose values are kept, never the last writer alone.
#include "model/ChangedElsewhere.h"

#include <vector>

// Names each value and asks: Yes saves the user's values over the others', No keeps the others'
// values and saves the user's other changes, Cancel saves nothing and goes back to the window.
// Returns platform::IDYES, IDNO or IDCANCEL.
int AskAboutChangesElsewhere(const std::vector<ChangedElsewhere>& changes);
