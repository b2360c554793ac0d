#include "TWSGrid/ScrollPaging.h"

#include <QScrollBar>
#include <algorithm>

namespace tws {

void PageByOneRowLess(QScrollBar* bar, std::function<int()> visibleRows) {
    QObject::connect(bar, &QScrollBar::actionTriggered, bar, [bar, visibleRows](int action) {
        // The value is still the top row before the action: the action moves from it.
        const int page = std::max(1, visibleRows() - 1);
        if (action == QAbstractSlider::SliderPageStepAdd)
            bar->setSliderPosition(bar->value() + page);
        else if (action == QAbstractSlider::SliderPageStepSub)
            bar->setSliderPosition(bar->value() - page);
    });
}

} // namespace tws
