#pragma once
// A value the user of a window changed that another user or window changed too after the window
// showed it. Windows that write only what their user changed report such values instead of
// writing over them.
#include <string>

struct ChangedElsewhere {
    std::string label;  // the value's name, translated, as its window shows it
    std::string theirs; // what the herd file holds now, as a text ("" for a choice among objects)
    std::string yours;  // what the user entered
};
