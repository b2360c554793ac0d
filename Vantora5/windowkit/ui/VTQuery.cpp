/*
 * Has the control factory make the control, then forwards calls to it through the QueryAutomation
 * interface. Create must succeed first: it keeps the same object twice, as a widget in m_control
 * and as the interface in m_automation. The forwarding methods reach the interface through
 * Automation(), which throws while it is null, so none of them tests for it. They do not check
 * field indexes either. Events go the other way, from the control's signals to the signals of the
 * same name on this widget.
 */
#include "windowkit/ui/VTQuery.h"

#include "VTQuery/QueryAutomation.h"
#include "platform/core/DispatchException.h"
#include "platform/ui/ControlFactory.h"

#include <QVBoxLayout>

CVTQuery::CVTQuery(QWidget* parent) : QWidget(parent) {}

bool CVTQuery::Create(const std::string& windowName, const QRect& rect, QWidget* parent, int id) {
    // One control per widget: a second call changes nothing. m_control is set only on success, so
    // a failed Create can be tried again and the layout is made just once.
    if (m_control)
        return false;
    // The parent comes first because rect is in its coordinates. setParent also hides the widget,
    // so the show() at the end is needed even if it was visible before.
    setParent(parent);
    setObjectName(QString::number(id));
    setWindowTitle(QString::fromStdString(windowName));
    setGeometry(rect);
    QString error;
    QWidget* control =
        platform::ControlFactory::Create(QString::fromLatin1(kVTQueryCtrlProgId), this, &error);
    // The cast gives null when the widget does not implement the interface, so the one test below
    // covers both no control and a wrong one.
    QueryAutomation* automation = control ? qobject_cast<QueryAutomation*>(control) : nullptr;
    if (!automation) {
        delete control; // a widget of another kind: not ours to keep
        m_createError = control ? QStringLiteral("The control %1 does not offer its automation members")
                                      .arg(QString::fromLatin1(kVTQueryCtrlProgId))
                                : error;
        return false;
    }
    // Both pointers are set together, so a non-null m_automation means that the control is in
    // place. The control is a child of this widget and is deleted with it.
    m_control = control;
    m_automation = automation;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    // The signals are connected by their text because the control is known here only as a QWidget
    // and an interface. The signatures are matched at run time: a changed name or parameter type
    // still compiles, but the event no longer arrives.
    connect(control, SIGNAL(QueryFieldChanged(long)), this, SIGNAL(QueryFieldChanged(long)));
    connect(control, SIGNAL(CurSelChanged()), this, SIGNAL(CurSelChanged()));
    show(); // a created control is visible, as on a dialog
    return true;
}

QueryAutomation& CVTQuery::Automation() {
    // A dialog whose control was not created does not open, so this is a programming error;
    // it is reported, not left to crash.
    if (!m_automation)
        throw platform::DispatchException(1, "The query-criteria control was not created.");
    return *m_automation;
}

void CVTQuery::SetLanguageID(long languageID) {
    Automation().SetLanguageID(languageID);
}
long CVTQuery::GetCurSel() {
    return Automation().GetCurSel();
}
void CVTQuery::SetCurSel(long fieldIndex) {
    Automation().SetCurSel(fieldIndex);
}
long CVTQuery::GetNumFields() {
    return Automation().GetNumFields();
}
short CVTQuery::GetFieldOperator(long fieldIndex) {
    return Automation().GetFieldOperator(fieldIndex);
}
long CVTQuery::GetFieldDefID(long fieldIndex) {
    return Automation().GetFieldDefID(fieldIndex);
}
bool CVTQuery::GetFieldShow(long fieldIndex) {
    return Automation().GetFieldShow(fieldIndex);
}
long CVTQuery::DeleteField(long fieldIndex) {
    return Automation().DeleteField(fieldIndex);
}

long CVTQuery::AddField(long fieldDefID, short op, const QVariant& value, bool show) {
    return Automation().AddField(fieldDefID, op, value, show);
}

QVariant CVTQuery::GetFieldValue(long fieldIndex) {
    return Automation().GetFieldValue(fieldIndex);
}
QString CVTQuery::GetFieldTypedText(long fieldIndex) {
    return Automation().GetFieldTypedText(fieldIndex);
}

long CVTQuery::SetField(long fieldIndex, long fieldDefID, short op, const QVariant& value, bool show) {
    return Automation().SetField(fieldIndex, fieldDefID, op, value, show);
}

long CVTQuery::InsertFieldDef(const std::string& fieldName, long index, short fieldType,
                              const std::string& unitsOrEnumString) {
    return Automation().InsertFieldDef(fieldName, index, fieldType, unitsOrEnumString);
}

std::string CVTQuery::GetFieldDefName(long fieldIndex) {
    return Automation().GetFieldDefName(fieldIndex);
}
long CVTQuery::SetFieldBeginOR(long fieldIndex, bool beginOR) {
    return Automation().SetFieldBeginOR(fieldIndex, beginOR);
}
bool CVTQuery::GetFieldBeginOR(long fieldIndex) {
    return Automation().GetFieldBeginOR(fieldIndex);
}
long CVTQuery::MoveFieldUp(long fieldIndex) {
    return Automation().MoveFieldUp(fieldIndex);
}
long CVTQuery::MoveFieldDown(long fieldIndex) {
    return Automation().MoveFieldDown(fieldIndex);
}

long CVTQuery::InsertField(long fieldIndex, long fieldDefID, short op, const QVariant& value, bool show) {
    return Automation().InsertField(fieldIndex, fieldDefID, op, value, show);
}
