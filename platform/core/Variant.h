#pragma once
// Dates and money travel in QVariant between the program and its controls; an invalid QVariant is
// "empty".
#include <QMetaType>

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

Q_DECLARE_METATYPE(platform::DateTime)
Q_DECLARE_METATYPE(platform::Currency)
