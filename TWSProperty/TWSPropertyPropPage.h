#pragma once
// The property list's property page: the control has no design-time properties, so the page only
// says so.
#include <QWidget>

class CTWSPropertyPropPage : public QWidget {
    Q_OBJECT
public:
    explicit CTWSPropertyPropPage(QWidget* parent = nullptr);
};
