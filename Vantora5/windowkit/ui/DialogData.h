#pragma once
// Reading a dialog's edits back into numbers and texts, with the standard prompt when the text does
// not fit: the prompt is shown, the edit gets the focus with its text selected, and the reader
// returns false so the dialog stays open.
#include <QString>
#include <string>

class QLineEdit;
class QPlainTextEdit;
namespace platform {
class Currency;
}

// Numbers are read with the marks of the interface language, as every number a user types is
// ("1,500" in English, "1.500,5" in Spanish); a number shown in an edit for typing is written with
// them too (NumberText; decimals below 0: as few as show the value exactly), so the readers take it
// back.
QString NumberText(double value, int decimals);

// A whole number: "Please enter an integer."; with limits, "Please enter an integer between %d and
// %d." for a number outside them.
bool ReadWholeNumber(QLineEdit* edit, int& value);
bool ReadWholeNumber(QLineEdit* edit, int& value, int minimum, int maximum);
// A whole number not below zero: "Please enter a positive integer.".
bool ReadUnsignedNumber(QLineEdit* edit, unsigned& value);
// A number: "Please enter a number.".
bool ReadDecimalNumber(QLineEdit* edit, double& value);
// A number that may be left out: an empty edit reads as -1; otherwise a number from minimum to
// maximum ("Please enter a number between %d and %d.").
bool ReadOptionalNumber(QLineEdit* edit, double& value, double minimum, double maximum);
// An amount: "Please enter a currency.". An empty edit reads as zero.
bool ReadCurrencyAmount(QLineEdit* edit, platform::Currency& value);
// A text of at most maxChars characters: "Please enter no more than %d characters.".
bool ReadText(QLineEdit* edit, std::string& value, int maxChars);

// Puts the focus on a control and selects its text, as after a refused entry.
void FocusControl(QLineEdit* edit);
