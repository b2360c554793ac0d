#pragma once
// What the test-day entry windows for one animal at a time share: reading the entry fields, the
// checks made before an entry is saved (each with its message), and the stored values.
#include "testday/TestDaySave.h"

class CAnimal;
class CHerdDocument;
class QLineEdit;

// One entry as typed: weights in the herd's unit, fat and protein as typed (weights or percent);
// a value below 0 was not given (an empty milk field reads 0).
struct TestDayEntry {
    double milk = 0;
    double fat = -1;
    double protein = -1;
    int scc = -1;
    int time = -1;
};

// Reads the milk weight field as the fields below are read; an empty one reads 0.
bool ReadMilkField(QLineEdit* milk, double& value);
// Reads the fields; false after the field's own message about a value that is not a number, or
// "The value is out of range." for one below 0, with the focus in that field. The cell count is
// read for a day's entry, the milking time for a milking's.
bool ReadTestDayFields(QLineEdit* milk, QLineEdit* fat, QLineEdit* protein, QLineEdit* scc, QLineEdit* time,
                       bool milking, TestDayEntry& entry);
// The checks before the entry of `cow` for the test date is saved: the entry itself (the focus goes
// to `milkField`), the unusually large milk weight question, the test date, the cow in milk on it and
// her lactation number. Her lactation number on the test date, or 0 after the message.
int ConfirmTestDayEntry(CHerdDocument& document, int testID, CAnimal& cow, const TestDayEntry& entry,
                        bool milking, QLineEdit* milkField);
// The values to store, in pounds; percentages of fat and protein taken of the milk.
TestDayValues StoredTestDayValues(const TestDayEntry& entry, bool percent, bool metric);
