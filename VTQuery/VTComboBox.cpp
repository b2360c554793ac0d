/*
 * Builds a drop-down list that takes focus by click or Tab.
 */
#include "VTQuery/VTComboBox.h"

CVTComboBox::CVTComboBox(int kind, QWidget* parent) : QComboBox(parent), m_kind(kind) {
    setFocusPolicy(Qt::StrongFocus);
}
