/*
 * Hooks a typed-date entry onto a date field and answers a refusal with a warning that shows
 * today's date as the pattern to type.
 */
#include "TWSGrid/TypedDates.h"

#include "TWSGrid/ControlTexts.h"
#include "platform/core/MessageSink.h"
#include "platform/ui/TypedDateEntry.h"

#include <QDate>
#include <QDateTimeEdit>

namespace tws {

platform::TypedDateEntry* AttachTypedDates(QDateTimeEdit* field) {
    auto* entry = new platform::TypedDateEntry(field);
    // With the field as context object, the connection ends when the field dies, so the captured
    // pointer cannot dangle.
    QObject::connect(entry, &platform::TypedDateEntry::refused, field, [field] {
        const QString example = field->locale().toString(QDate::currentDate(), field->displayFormat());
        platform::MessageRequest request;
        request.text = ControlText("Please enter a date such as %1.").arg(example).toStdString();
        request.caption = "Vantora";
        request.icon = platform::MsgIcon::Warning;
        platform::ShowMessage(request);
    });
    return entry;
}

} // namespace tws
