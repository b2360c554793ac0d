#pragma once
// The program's wrapper of the property-list control. The control lives in its own library, which
// the control factory loads; the wrapper only forwards each call to the control's automation
// members. A refused call (a row index outside the rows, writing NumRows) throws
// platform::DispatchException to the caller, as does any call before a control is bound.
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class PropertyAutomation;
class TWSPropertyEvents;

class CTWSProperty {
public:
    static constexpr const char* kProgId = "TWSPROPERTY.TWSPropertyCtrl.1";

    CTWSProperty();
    ~CTWSProperty();
    CTWSProperty(const CTWSProperty&) = delete;
    CTWSProperty& operator=(const CTWSProperty&) = delete;

    // Creates the control in `parent` at `rect` with the child identifier `id` (its objectName).
    // False when the control library cannot be loaded; error then says why and the host does not
    // open the window that holds it.
    bool Create(QWidget* parent, const QRect& rect, int id, std::string* error = nullptr);
    // Binds the wrapper to a control made elsewhere; false when it is not a property-list control.
    bool Attach(QWidget* control);
    // The control's window (for layouts, signals and repainting); nullptr until bound.
    QWidget* GetControl() const { return m_control; }

    bool GetShowRelationshipColumn() const;
    void SetShowRelationshipColumn(bool show);
    bool GetVisible() const;
    void SetVisible(bool visible);
    long GetNumRows() const;
    void SetNumRows(long rows); // the control refuses it
    void InsertRow(long row, const std::string& label, long type, const std::string& choiceList);
    bool SetRow(long row, short relationship, const QVariant& value);
    void BeginUpdate();
    void EndUpdate();
    void Clear();
    void SetChoiceList(long row, const std::string& choiceList);
    void SetActiveRow(long row);
    short GetRelationship(long row) const;
    void SetRelationship(long row, short relationship);
    // A twsproperty::ErrorValue (see TWSProperty/PropertyAutomation.h) when the field holds no valid
    // value; callers treat it as empty.
    QVariant GetValue(long row) const;
    void SetValue(long row, const QVariant& value);
    // What was typed into a whole-number row that is no whole number; empty otherwise.
    QString GetTypedText(long row) const;
    long GetType(long row) const;
    std::int32_t GetItemData(long row) const;
    void SetItemData(long row, std::int32_t data);
    long GetActiveRow() const;
    std::int64_t GetItemData64(long row) const;
    void SetItemData64(long row, std::int64_t data);
    void AboutBox();

    // Answers the control's requests for a row's choices (rows inserted with the fetch flags): the
    // handler returns the list string. Without a handler such a row's list stays empty.
    void SetGetEnumListHandler(std::function<std::string(long row)> handler);

    // The text of a value the control returned, empty for an empty or error value.
    static std::string ValueText(const QVariant& value);

private:
    PropertyAutomation& Control() const;

    QPointer<QWidget> m_control;
    PropertyAutomation* m_automation = nullptr;
    std::unique_ptr<TWSPropertyEvents> m_events;
};
