#pragma once
// A control's id is its objectName: tests and the translation pass find controls by it.
#include <QString>

// Gives a control its id and returns it.
template <class Control> Control* WithId(Control* control, int id) {
    control->setObjectName(QString::number(id));
    return control;
}
