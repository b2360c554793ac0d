#pragma once
// The program's handle on the query-criteria control. It creates the control through the control
// factory and passes each call straight to the control's automation member, returning its result
// unchanged; a call the control refuses throws platform::DispatchException to the caller. The
// control's events come out as this widget's signals.
#include <QVariant>
#include <QWidget>
#include <string>

class QueryAutomation;

class CVTQuery : public QWidget {
    Q_OBJECT
public:
    explicit CVTQuery(QWidget* parent = nullptr);

    // Creates the control inside this widget at rect of parent, with the control id as object
    // name. False when the control library is missing or refuses; CreateError() then says why.
    bool Create(const std::string& windowName, const QRect& rect, QWidget* parent, int id);
    QString CreateError() const { return m_createError; }
    // The control's own widget (its cells, editors and events), nullptr before Create.
    QWidget* Control() const { return m_control; }

    void SetLanguageID(long languageID);
    long GetCurSel();
    void SetCurSel(long fieldIndex);
    long GetNumFields();
    short GetFieldOperator(long fieldIndex);
    long GetFieldDefID(long fieldIndex);
    bool GetFieldShow(long fieldIndex);
    long DeleteField(long fieldIndex);
    long AddField(long fieldDefID, short op, const QVariant& value, bool show);
    QVariant GetFieldValue(long fieldIndex);
    QString GetFieldTypedText(long fieldIndex);
    long SetField(long fieldIndex, long fieldDefID, short op, const QVariant& value, bool show);
    long InsertFieldDef(const std::string& fieldName, long index, short fieldType,
                        const std::string& unitsOrEnumString);
    std::string GetFieldDefName(long fieldIndex);
    long SetFieldBeginOR(long fieldIndex, bool beginOR);
    bool GetFieldBeginOR(long fieldIndex);
    long MoveFieldUp(long fieldIndex);
    long MoveFieldDown(long fieldIndex);
    long InsertField(long fieldIndex, long fieldDefID, short op, const QVariant& value, bool show);

signals:
    void QueryFieldChanged(long FieldIndex);
    void CurSelChanged();

private:
    QueryAutomation& Automation();

    QWidget* m_control = nullptr;
    QueryAutomation* m_automation = nullptr;
    QString m_createError;
};
