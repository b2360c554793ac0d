#pragma once
// The automation members of the query-criteria control. The program includes only this header and
// reaches the control through qobject_cast on the widget the control factory created; it never
// links the control library. Status results are 0 for success and 1 for a refused call; a call the
// control cannot carry out at all throws platform::DispatchException.
//
// Events are signals of the control's widget:
//   QueryFieldChanged(long FieldIndex): the user changed a criterion (field, relationship, value or
//     show flag). The argument counts every row above, OR rows included.
//   CurSelChanged(): the selection was set through CurSel (a click on a row goes that way too).
#include <QVariant>
#include <QtPlugin>
#include <string>

class QueryAutomation {
public:
    virtual ~QueryAutomation() = default;

    // Language of the control's words: 1 English, 2 Spanish, 3 Turkish, 4 Portuguese.
    virtual long GetLanguageID() const = 0;
    virtual void SetLanguageID(long languageID) = 0;
    // FieldIndex of the selected criterion, -1 for none.
    virtual long GetCurSel() const = 0;
    virtual void SetCurSel(long fieldIndex) = 0;

    virtual long GetNumFields() = 0;
    virtual short GetFieldOperator(long fieldIndex) = 0;
    virtual long GetFieldDefID(long fieldIndex) = 0;
    virtual bool GetFieldShow(long fieldIndex) = 0;
    virtual long DeleteField(long fieldIndex) = 0;
    virtual void LoadTestFields() = 0;
    virtual long AddField(long fieldDefID, short op, const QVariant& value, bool show) = 0;
    virtual QVariant GetFieldValue(long fieldIndex) = 0;
    // The text the user typed or pasted into a whole-number or decimal criterion that is no number
    // as the interface language writes numbers (its value is then empty, and the cell goes on
    // showing the text); empty for every other criterion. Setting the criterion forgets it.
    virtual QString GetFieldTypedText(long fieldIndex) = 0;
    virtual long SetField(long fieldIndex, long fieldDefID, short op, const QVariant& value, bool show) = 0;
    virtual long InsertFieldDef(const std::string& fieldName, long index, short fieldType,
                                const std::string& unitsOrEnumString) = 0;
    virtual long AddFieldDef(const std::string& fieldName, short fieldType,
                             const std::string& unitsOrEnumString) = 0;
    virtual std::string GetFieldDefName(long fieldIndex) = 0;
    virtual long SetFieldBeginOR(long fieldIndex, bool beginOR) = 0;
    virtual bool GetFieldBeginOR(long fieldIndex) = 0;
    virtual long MoveFieldUp(long fieldIndex) = 0;
    virtual long MoveFieldDown(long fieldIndex) = 0;
    virtual long InsertField(long fieldIndex, long fieldDefID, short op, const QVariant& value,
                             bool show) = 0;
    virtual void AboutBox() = 0;
    virtual void AddTranslation(const std::string& lookupKey, const std::string& translation) = 0;
};

#define VT_QUERY_AUTOMATION_IID "org.vantora.VTQuery.Automation/1"
Q_DECLARE_INTERFACE(QueryAutomation, VT_QUERY_AUTOMATION_IID)

// Programmatic identifiers of the library's objects.
inline constexpr const char* kVTQueryCtrlProgId = "VTQUERY.VTQueryCtrl.1";
inline constexpr const char* kVTQueryPropPageProgId = "VTQUERY.VTQueryPropPage.1";
