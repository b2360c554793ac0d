/*
 * Forwards calls to a property-list control and answers its one question back, the choices of a
 * row. Calls go through Control(), which throws unless a living control is bound; text is
 * converted between std::string and QString on the way. Requests for choices arrive at a small
 * helper QObject, since the wrapper itself is none, and go from there to the caller's handler. The
 * handler belongs to the helper, so it can be set before Create and stays when another control is
 * bound.
 */
#include "windowkit/ui/TWSProperty.h"

#include "TWSProperty/PropertyAutomation.h"
#include "platform/ui/ControlFactory.h"

namespace {
// Reads the text as UTF-8, as QString::fromStdString does.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

// Receives the control's events; the control's class is not known here, so the connection is made
// by the signal's signature.
class TWSPropertyEvents : public QObject {
    Q_OBJECT
public:
    std::function<std::string(long)> getEnumList;

public slots:
    // The answer is written through the pointer before the slot returns. With no handler the
    // control's string is left untouched.
    void OnGetEnumList(long row, QString* list) {
        if (getEnumList && list)
            *list = QString::fromStdString(getEnumList(row));
    }
};

CTWSProperty::CTWSProperty() : m_events(std::make_unique<TWSPropertyEvents>()) {}

// Defined here, where TWSPropertyEvents is complete, because unique_ptr needs the full type to
// delete it. Destroying the helper also ends its connection, so a control that outlives the
// wrapper no longer calls into it. The control itself is not deleted here.
CTWSProperty::~CTWSProperty() = default;

void CTWSProperty::SetGetEnumListHandler(std::function<std::string(long row)> handler) {
    m_events->getEnumList = std::move(handler);
}

// The rectangle is applied as given, even a null one. The error text is written only on failure,
// and a failed attempt leaves an earlier binding in place.
bool CTWSProperty::Create(QWidget* parent, const QRect& rect, int id, std::string* error) {
    QString why;
    QWidget* control = platform::ControlFactory::Create(QString::fromLatin1(kProgId), parent, &why);
    if (!control) {
        if (error)
            *error = why.toStdString();
        return false;
    }
    // The control already has a parent, so without the delete a rejected one would stay in the
    // window.
    if (!Attach(control)) {
        delete control;
        if (error)
            *error = "The property-list control library offers no property-list control";
        return false;
    }
    control->setObjectName(QString::number(id));
    control->setGeometry(rect);
    return true;
}

bool CTWSProperty::Attach(QWidget* control) {
    auto* automation = qobject_cast<PropertyAutomation*>(control);
    if (!automation)
        return false;
    // Keeps a replaced control from asking for choices here, and a control bound twice from asking
    // twice. Only connections to the helper are cut; those others made to the control remain.
    if (m_control)
        QObject::disconnect(m_control, nullptr, m_events.get(), nullptr);
    m_control = control;
    m_automation = automation;
    // Direct: the control waits for the answer.
    QObject::connect(control, SIGNAL(GetEnumList(long, QString*)), m_events.get(),
                     SLOT(OnGetEnumList(long, QString*)), Qt::DirectConnection);
    return true;
}

// m_control is tested first because it turns null with the widget, while m_automation would keep
// its old address.
PropertyAutomation& CTWSProperty::Control() const {
    if (!m_control || !m_automation)
        throw platform::DispatchException(twsproperty::kInvalidArgument,
                                          "The property-list control is not available");
    return *m_automation;
}

// Empty and error values are sorted out first, so a refused entry never shows as text. DateTime is
// the program's own type, which QVariant::toString does not convert by itself, so it is written in
// ISO form; other values use Qt's conversion, the integer 42 giving "42".
std::string CTWSProperty::ValueText(const QVariant& value) {
    if (!value.isValid() || twsproperty::IsErrorValue(value))
        return {};
    if (value.metaType() == QMetaType::fromType<platform::DateTime>())
        return value.value<platform::DateTime>().ToIsoString();
    return value.toString().toStdString();
}

bool CTWSProperty::GetShowRelationshipColumn() const {
    return Control().GetShowRelationshipColumn();
}
void CTWSProperty::SetShowRelationshipColumn(bool show) {
    Control().SetShowRelationshipColumn(show);
}
bool CTWSProperty::GetVisible() const {
    return Control().GetVisible();
}
void CTWSProperty::SetVisible(bool visible) {
    Control().SetVisible(visible);
}
long CTWSProperty::GetNumRows() const {
    return Control().GetNumRows();
}
void CTWSProperty::SetNumRows(long rows) {
    Control().SetNumRows(rows);
}

void CTWSProperty::InsertRow(long row, const std::string& label, long type, const std::string& choiceList) {
    Control().InsertRow(row, Q(label), type, Q(choiceList));
}

// Sets relationship and value in one call and passes on the control's verdict, which InsertRow and
// SetValue do not return.
bool CTWSProperty::SetRow(long row, short relationship, const QVariant& value) {
    return Control().SetRow(row, relationship, value);
}

// Pair with EndUpdate on every path, also when a call in between throws; the wrapper does not do
// it.
void CTWSProperty::BeginUpdate() {
    Control().BeginUpdate();
}
void CTWSProperty::EndUpdate() {
    Control().EndUpdate();
}
void CTWSProperty::Clear() {
    Control().Clear();
}

void CTWSProperty::SetChoiceList(long row, const std::string& choiceList) {
    Control().SetChoiceList(row, Q(choiceList));
}

void CTWSProperty::SetActiveRow(long row) {
    Control().SetActiveRow(row);
}
short CTWSProperty::GetRelationship(long row) const {
    return Control().GetRelationship(row);
}
void CTWSProperty::SetRelationship(long row, short relationship) {
    Control().SetRelationship(row, relationship);
}
// Returned raw, so an error value can still be told from an empty one; ValueText makes both an
// empty string.
QVariant CTWSProperty::GetValue(long row) const {
    return Control().GetValue(row);
}
QString CTWSProperty::GetTypedText(long row) const {
    return Control().GetTypedText(row);
}
void CTWSProperty::SetValue(long row, const QVariant& value) {
    Control().SetValue(row, value);
}
long CTWSProperty::GetType(long row) const {
    return Control().GetType(row);
}
std::int32_t CTWSProperty::GetItemData(long row) const {
    return Control().GetItemData(row);
}
void CTWSProperty::SetItemData(long row, std::int32_t data) {
    Control().SetItemData(row, data);
}
long CTWSProperty::GetActiveRow() const {
    return Control().GetActiveRow();
}
std::int64_t CTWSProperty::GetItemData64(long row) const {
    return Control().GetItemData64(row);
}
// Takes the full 64 bits, where SetItemData accepts only 32.
void CTWSProperty::SetItemData64(long row, std::int64_t data) {
    Control().SetItemData64(row, data);
}
void CTWSProperty::AboutBox() {
    Control().AboutBox();
}

#include "TWSProperty.moc"
