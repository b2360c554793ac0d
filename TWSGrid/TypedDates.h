#pragma once
// Dates typed whole into the controls' date fields (the grid's date cells, the property list's date
// rows), as into the program's own: the field takes the date as it is left and refuses text that is
// no date with a message in the interface language.
class QDateTimeEdit;
namespace platform {
class TypedDateEntry;
}

namespace tws {

platform::TypedDateEntry* AttachTypedDates(QDateTimeEdit* field);

} // namespace tws
