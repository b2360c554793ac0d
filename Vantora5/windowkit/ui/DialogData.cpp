/*
 * Each reader parses the edit's text, checks it and only then writes the caller's value, so a
 * refused entry leaves that value as it was. Failures go through Refuse, whose false result the
 * reader passes on. The readers and NumberText use the same interface number marks. The readers
 * need a non-null edit.
 */
#include "windowkit/ui/DialogData.h"

#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "platform/core/Currency.h"
#include "platform/core/Text.h"

#include <QLineEdit>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Always returns false, so a reader can prompt and fail in one statement. The focus is set after
// the prompt, so it ends on the edit.
bool Refuse(QLineEdit* edit, const std::string& message) {
    TranslatedMessageBox(message, platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    FocusControl(edit);
    return false;
}

std::string TextOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// A whole number as every number a user types is read.
std::optional<long long> TypedWhole(const QLineEdit* edit) {
    return platform::ParseTypedWhole(TextOf(edit), platform::InterfaceNumberMarks());
}

} // namespace

void FocusControl(QLineEdit* edit) {
    if (!edit)
        return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

QString NumberText(double value, int decimals) {
    return QString::fromStdString(
        platform::FormatTypedNumber(value, decimals, platform::InterfaceNumberMarks()));
}

bool ReadWholeNumber(QLineEdit* edit, int& value) {
    const std::optional<int> number = platform::ParseTypedInt(TextOf(edit), platform::InterfaceNumberMarks());
    if (!number)
        return Refuse(edit, "Please enter an integer.");
    value = *number;
    return true;
}

bool ReadWholeNumber(QLineEdit* edit, int& value, int minimum, int maximum) {
    // Read into a local first, so a number outside the limits never reaches the caller. The inner
    // reader has already prompted when it fails.
    int number = 0;
    if (!ReadWholeNumber(edit, number))
        return false;
    if (number < minimum || number > maximum)
        return Refuse(edit, FormatTranslated("Please enter an integer between %d and %d.", minimum, maximum));
    value = number;
    return true;
}

bool ReadUnsignedNumber(QLineEdit* edit, unsigned& value) {
    const auto number = TypedWhole(edit);
    // Parsed as long long so that values up to 4294967295 fit and larger ones are caught before
    // the cast. Zero is accepted.
    if (!number || *number < 0 || *number > std::numeric_limits<unsigned>::max())
        return Refuse(edit, "Please enter a positive integer.");
    value = static_cast<unsigned>(*number);
    return true;
}

bool ReadDecimalNumber(QLineEdit* edit, double& value) {
    const auto number = platform::ParseTypedNumber(TextOf(edit), platform::InterfaceNumberMarks());
    // NaN must be stopped here: it compares false with both limits and would pass the range check
    // in ReadOptionalNumber.
    if (!number || !std::isfinite(*number))
        return Refuse(edit, "Please enter a number.");
    value = *number;
    return true;
}

bool ReadOptionalNumber(QLineEdit* edit, double& value, double minimum, double maximum) {
    if (edit->text().trimmed().isEmpty()) {
        // -1 stands for "left out" and skips the range check, so the caller's range should not
        // include it.
        value = -1;
        return true;
    }
    double number = 0;
    if (!ReadDecimalNumber(edit, number))
        return false;
    // The limits are compared as doubles; the casts serve only the %d in the prompt.
    if (number < minimum || number > maximum)
        return Refuse(edit, FormatTranslated("Please enter a number between %d and %d.",
                                             static_cast<int>(minimum), static_cast<int>(maximum)));
    value = number;
    return true;
}

bool ReadCurrencyAmount(QLineEdit* edit, platform::Currency& value) {
    const auto amount = platform::Currency::ParseTyped(TextOf(edit), platform::InterfaceNumberMarks());
    if (!amount)
        return Refuse(edit, "Please enter a currency.");
    value = amount->IsNull() ? platform::Currency() : *amount;
    return true;
}

bool ReadText(QLineEdit* edit, std::string& value, int maxChars) {
    std::string text = TextOf(edit);
    // The limit is compared with CharCount, not with the string's size, which counts UTF-8 bytes.
    // A negative maxChars would turn into a huge limit.
    if (platform::CharCount(text) > static_cast<size_t>(maxChars))
        return Refuse(edit, FormatTranslated("Please enter no more than %d characters.", maxChars));
    value = std::move(text);
    return true;
}
