#pragma once
// The grid's property page: the grid has no design-time properties, so the page only says so.
#include <QWidget>

class CTWSGridPropPage : public QWidget {
    Q_OBJECT
public:
    explicit CTWSGridPropPage(QWidget* parent = nullptr);
};
