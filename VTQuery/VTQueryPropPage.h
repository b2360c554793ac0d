#pragma once
// The control's property page: the control has no design-time properties, so it only says so.
#include <QWidget>

class CVTQueryPropPage : public QWidget {
    Q_OBJECT
public:
    explicit CVTQueryPropPage(QWidget* parent = nullptr);
};
