#pragma once
// The drop-down lists of the criteria table (fields, relationships, choices, date units and
// directions); each knows its kind, the control connects to its signals.
#include <QComboBox>

class CVTComboBox : public QComboBox {
    Q_OBJECT
public:
    CVTComboBox(int kind, QWidget* parent);
    int Kind() const { return m_kind; }

private:
    int m_kind;
};
