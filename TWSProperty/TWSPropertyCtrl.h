/*
 * Keeps a vector of row records and lets a host work on them by index through the
 * PropertyAutomation overrides. A record holds the row's type word, the host's data and pointers
 * to its editor widgets, so index calls and widget events meet in the same record. The signal runs
 * the other way, from the control to the host, to ask for the choices of a row. Layout figures,
 * the top row and the scroll bar are state shared by the whole list.
 */
#pragma once
// The property-list control: a vertical list of labelled rows, each with an optional relationship
// list ("Equals", "Less Than" ...) and a value field of the row's type, in which a host asks the user
// for typed values.
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "TWSProperty/PropertyAutomation.h"

// Forward declarations are enough here because the class holds these types by pointer; code that
// uses their members must include their headers.
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QScrollBar;
class CCJFlatComboBox;
class CEditFlat;
class CMultipickCtrl;
class CWealthyEditCtrl;

// QWidget has to stay the first base, since moc expects the QObject side there. Q_INTERFACES is
// what lets qobject_cast turn a plain widget pointer into PropertyAutomation.
class CTWSPropertyCtrl : public QWidget, public PropertyAutomation {
    Q_OBJECT
    Q_INTERFACES(PropertyAutomation)
public:
    explicit CTWSPropertyCtrl(QWidget* parent = nullptr);
    ~CTWSPropertyCtrl() override;

    // PropertyAutomation
    bool GetShowRelationshipColumn() const override { return m_showRelationshipColumn; }
    void SetShowRelationshipColumn(bool show) override;
    bool GetVisible() const override { return m_visible; }
    void SetVisible(bool visible) override;
    long GetNumRows() const override { return long(m_rows.size()); }
    void SetNumRows(long rows) override;
    void InsertRow(long row, const QString& label, long type, const QString& choiceList) override;
    bool SetRow(long row, short relationship, const QVariant& value) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void Clear() override;
    void SetChoiceList(long row, const QString& choiceList) override;
    void SetActiveRow(long row) override;
    short GetRelationship(long row) const override;
    void SetRelationship(long row, short relationship) override;
    // Not const, unlike GetTypedText and GetRelationship, so it can't be called through a const
    // control.
    QVariant GetValue(long row) override;
    void SetValue(long row, const QVariant& value) override;
    QString GetTypedText(long row) const override;
    long GetType(long row) const override;
    std::int32_t GetItemData(long row) const override;
    void SetItemData(long row, std::int32_t data) override;
    long GetActiveRow() const override;
    std::int64_t GetItemData64(long row) const override;
    void SetItemData64(long row, std::int64_t data) override;
    void AboutBox() override;

    // Layout figures, in pixels.
    int GetEditorHeight() const;
    int GetRowHeight() const;
    int GetLabelWidth() const;
    int TopRow() const { return m_topRow; }
    // The client area the rows share (the control less its scroll bar).
    QRect ClientRect() const;
    QScrollBar* ScrollBar() const { return m_scrollBar; }
    // The menu of a rich-text field's right button while it is shown.
    QMenu* ContextMenu() const { return m_contextMenu; }

    void OnBold();
    void OnItalic();

signals:
    // Asks the host for the choices of a row (see PropertyAutomation.h).
    void GetEnumList(long row, QString* enumList);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ChoiceBox;
    // The widget pointers start null, and a null one means that the row has no widget of that
    // sort, so test before use.
    struct ROW_INFO {
        QString label;
        long type = 0;
        ChoiceBox* relationshipList = nullptr;
        CEditFlat* textField = nullptr;
        CWealthyEditCtrl* richField = nullptr;
        ChoiceBox* choiceField = nullptr;
        QDateTimeEdit* dateField = nullptr;
        CMultipickCtrl* multiField = nullptr;
        bool listLoaded = false;
        std::int32_t itemData = 0;
        // Stored apart from itemData, so a row has room for a 32-bit and a 64-bit host value at
        // once.
        std::int64_t itemData64 = 0;

        // The low 16 bits of type are the kind and the bits above them are left for flags: 0x10003
        // gives kind 3 with flag 0x10000 set.
        int Kind() const { return int(type & 0xFFFF); }
        // True as soon as one bit of the mask is set, so a mask of several bits doesn't test for
        // all of them.
        bool Flag(long flag) const { return (type & flag) != 0; }
        QWidget* ValueField() const;
    };

    ROW_INFO& Row(long row);
    const ROW_INFO& Row(long row) const;
    void CheckRow(long row) const;
    ROW_INFO* FindRow(const QObject* window) const;
    long IndexOf(const ROW_INFO* info) const;

    bool CreateRowWindows(ROW_INFO& info, const QString& choiceList);
    void AdoptWindow(QWidget* window);
    void DestroyRowWindows(ROW_INFO& info, bool now = false);
    void AddListString(QComboBox* box, const QString& text, const QVariant& data = {});
    void FillChoiceList(ROW_INFO& info, const QString& list);
    bool WantsFetch(const ROW_INFO& info) const;
    QString FetchChoices(const ROW_INFO& info);

    void RecalcLayout();
    void UpdateScrollBar();
    void ScrollTo(int top);
    int VisibleRows() const;

    void OnRelationshipChange(ROW_INFO& info);
    void OnChoiceDropDown(ROW_INFO& info);
    void OnMultipickOpening(ROW_INFO& info);
    void OnContextMenu(CWealthyEditCtrl* field, const QPoint& globalPos);
    CWealthyEditCtrl* FocusedRichField() const;
    bool MoveTabFocus(bool forward);

    bool m_showRelationshipColumn = true;
    bool m_visible = true;
    // Held by pointer so that a record keeps its address when the vector grows or rows shift. A
    // ROW_INFO reference therefore outlives an insertion, though not the removal of its own row,
    // while an index may go stale.
    std::vector<std::unique_ptr<ROW_INFO>> m_rows;
    int m_topRow = 0;
    int m_rowHeight = 20;
    int m_editorHeight = 18;
    int m_nextControlId = 100;
    bool m_updateEnabled = true;
    // The row windows in the order they were made: the order Tab walks.
    std::vector<QPointer<QWidget>> m_tabOrder;
    // Has no default value, so the constructor must set it before ScrollBar() or the layout code
    // reads it.
    QScrollBar* m_scrollBar;
    // Turns null by itself when the menu is deleted, so ContextMenu() then returns null and not a
    // dangling pointer.
    QPointer<QMenu> m_contextMenu;
    bool m_scrolling = false;
};
