#pragma once
// Paging of the grid's and the property list's scroll bars.
#include <functional>

class QScrollBar;

namespace tws {

// A page up or down on bar moves by one row less than visibleRows() (at least one row), so the
// row at the edge stays in sight. The bar's value is the top row.
void PageByOneRowLess(QScrollBar* bar, std::function<int()> visibleRows);

} // namespace tws
