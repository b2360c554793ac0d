#pragma once
// The automation members of the property-list control. The program's wrapper includes only this
// header and reaches the control through qobject_cast; it never links the control library.
//
// Rows are addressed by index; an index outside the rows makes a member throw
// platform::DispatchException with kInvalidArgument and leaves the control unchanged.
//
// The control's one event is its Qt signal
//     void GetEnumList(long row, QString* enumList);
// raised synchronously (connect it directly) when a row whose flags ask for it needs its choices.
// The host stores the choices into *enumList ("|" between items; TAB too for a choice row) and may
// leave it untouched, which gives an empty list.
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtPlugin>
#include <cstdint>

#include "platform/core/DispatchException.h"
#include "platform/core/Variant.h"

namespace twsproperty {

// Row types: the low 16 bits of the type given to InsertRow.
enum RowType : long {
    RowText = 1,
    RowChoice = 2,
    RowWholeNumber = 3,
    RowDate = 4,
    RowTrueFalse = 5,
    RowMultiChoice = 6,
    RowRichText = 7,
};

// Row flags: the bits of the type above the low 16.
enum RowFlag : long {
    FlagUpperCase = 0x10000,
    FlagSorted = 0x20000,
    FlagEditable = 0x40000,
    FlagFetchOnce = 0x80000,
    FlagFetchAlways = 0x100000,
    FlagNoTypeAhead = 0x200000,
};

// Relationship codes (the item data of the relationship words).
enum Relationship : short {
    RelDontCare = 0,
    RelEquals = 1,
    RelNotEquals = 2,
    RelContains = 3,
    RelLessThan = 4,
    RelLessOrEqual = 5,
    RelGreaterThan = 6,
    RelGreaterOrEqual = 7,
    RelIsOneOf = 8,
    RelIsNotOneOf = 9,
};

// Codes of a refused call.
constexpr long kInvalidArgument = 0x80070057L; // a row index outside the rows
constexpr long kSetNotSupported = 0x800A017FL; // writing a read-only property

// The value a field gives when it holds no valid value (a whole-number row with letters in it, a
// choice row with nothing chosen). Hosts treat it as an empty value.
struct ErrorValue {
    bool operator==(const ErrorValue&) const { return true; }
};

} // namespace twsproperty

Q_DECLARE_METATYPE(twsproperty::ErrorValue)

namespace twsproperty {
inline QVariant MakeErrorValue() {
    return QVariant::fromValue(ErrorValue{});
}
inline bool IsErrorValue(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<ErrorValue>();
}
} // namespace twsproperty

class PropertyAutomation {
public:
    virtual ~PropertyAutomation() = default;

    virtual bool GetShowRelationshipColumn() const = 0;
    virtual void SetShowRelationshipColumn(bool show) = 0;
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual long GetNumRows() const = 0;
    virtual void SetNumRows(long rows) = 0; // always refused (kSetNotSupported)

    virtual void InsertRow(long row, const QString& label, long type, const QString& choiceList) = 0;
    virtual bool SetRow(long row, short relationship, const QVariant& value) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Clear() = 0;
    virtual void SetChoiceList(long row, const QString& choiceList) = 0;
    virtual void SetActiveRow(long row) = 0;

    virtual short GetRelationship(long row) const = 0;
    virtual void SetRelationship(long row, short relationship) = 0;
    // Text rows give a QString, whole-number and true/false rows an int, date rows a
    // platform::DateTime, an empty QVariant or a twsproperty::ErrorValue as the row type says.
    virtual QVariant GetValue(long row) = 0;
    virtual void SetValue(long row, const QVariant& value) = 0;
    // The text typed into a whole-number row that is no whole number (its value is then an error
    // value, as for an empty row); empty for every other row.
    virtual QString GetTypedText(long row) const = 0;
    virtual long GetType(long row) const = 0;
    virtual std::int32_t GetItemData(long row) const = 0;
    virtual void SetItemData(long row, std::int32_t data) = 0;
    virtual long GetActiveRow() const = 0;
    virtual std::int64_t GetItemData64(long row) const = 0;
    virtual void SetItemData64(long row, std::int64_t data) = 0;

    virtual void AboutBox() = 0;
};

#define VT_PROPERTY_AUTOMATION_IID "org.vantora.TWSProperty.Automation/1"
Q_DECLARE_INTERFACE(PropertyAutomation, VT_PROPERTY_AUTOMATION_IID)

// The programmatic identifier the control factory creates the control by.
#define VT_PROPERTY_PROGID "TWSPROPERTY.TWSPropertyCtrl.1"
#define VT_PROPERTY_PROPPAGE_PROGID "TWSPROPERTY.TWSPropertyPropPage.1"
