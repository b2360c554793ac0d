/*
 * Declares a widget that takes changes from two sides, the host's QueryAutomation calls and the
 * user's mouse and editors, with the criteria held in the single m_criteria. Drawing and placement
 * share one geometry: m_headingHeight, m_rowHeight and m_firstVisible fix where a row lies.
 * Signals tell the host what changed, and the host reads details back through the getters.
 */
#pragma once
// The query-criteria control: a table of criteria (field, relationship, value, show) with OR
// separator rows, edited in place. The rules live in CQueryCriteria; this widget draws the table,
// places the editors and turns the user's actions into events for the host.
#include "VTQuery/QueryAutomation.h"
#include "VTQuery/QueryCriteria.h"

#include <QFont>
#include <QWidget>

class CVTComboBox;
class CVTStringEdit;
class CVTSpinButtonCtrl;
class QLabel;
class QScrollBar;

// QWidget has to stay the first base because moc expects the QObject side first. Q_INTERFACES lets
// qobject_cast find QueryAutomation from a plain QObject pointer.
class CVTQueryCtrl : public QWidget, public QueryAutomation {
    Q_OBJECT
    Q_INTERFACES(QueryAutomation)
public:
    explicit CVTQueryCtrl(QWidget* parent = nullptr);
    ~CVTQueryCtrl() override;

    // QueryAutomation
    long GetLanguageID() const override;
    void SetLanguageID(long languageID) override;
    long GetCurSel() const override;
    void SetCurSel(long fieldIndex) override;
    long GetNumFields() override;
    short GetFieldOperator(long fieldIndex) override;
    long GetFieldDefID(long fieldIndex) override;
    bool GetFieldShow(long fieldIndex) override;
    long DeleteField(long fieldIndex) override;
    void LoadTestFields() override;
    long AddField(long fieldDefID, short op, const QVariant& value, bool show) override;
    QVariant GetFieldValue(long fieldIndex) override;
    QString GetFieldTypedText(long fieldIndex) override;
    long SetField(long fieldIndex, long fieldDefID, short op, const QVariant& value, bool show) override;
    long InsertFieldDef(const std::string& fieldName, long index, short fieldType,
                        const std::string& unitsOrEnumString) override;
    long AddFieldDef(const std::string& fieldName, short fieldType,
                     const std::string& unitsOrEnumString) override;
    std::string GetFieldDefName(long fieldIndex) override;
    long SetFieldBeginOR(long fieldIndex, bool beginOR) override;
    bool GetFieldBeginOR(long fieldIndex) override;
    long MoveFieldUp(long fieldIndex) override;
    long MoveFieldDown(long fieldIndex) override;
    long InsertField(long fieldIndex, long fieldDefID, short op, const QVariant& value, bool show) override;
    void AboutBox() override;
    void AddTranslation(const std::string& lookupKey, const std::string& translation) override;

    // Geometry, for the host's layout and for tests.
    int RowHeight() const { return m_rowHeight; }
    int HeadingHeight() const { return m_headingHeight; }
    int FirstVisibleRow() const { return m_firstVisible; }
    // The cell of a table row (row position, OR rows included) and column (0 marker .. 4 show).
    QRect CellRect(int row, int column) const;
    int WholeRowsThatFit() const;
    // Hands out a reference to the member, so it is valid only while the control lives, and it is
    // const so that changes have to go through the control.
    const CQueryCriteria& Criteria() const { return m_criteria; }
    // The text each cell shows, as painted: heading words, names, relationship and value words.
    QString CellText(int row, int column);
    QString HeadingText(int column);

signals:
    void QueryFieldChanged(long FieldIndex);
    // Carries no index, so a listener has to call GetCurSel to learn the new selection.
    void CurSelChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int ClientWidth() const;
    int ColumnLeft(int column) const;
    int ColumnRight(int column) const;
    // Takes a table row and subtracts the scroll position. With heading 20, row height 18 and
    // first visible row 3, row 5 starts at 20 + 18 * 2 = 56. Row 2 gives 2, which lies inside the
    // heading: scrolled-off rows are not clamped, so callers must allow for them.
    int RowTop(int row) const { return m_headingHeight + m_rowHeight * (row - m_firstVisible); }

    void RepaintRow(int row);
    void RepaintAll();
    void UpdateScrollBar();
    void OnScrollAction(int action);
    void PlaceEditors(bool openList);
    void HideAllEditors();
    void HideValueEditors();
    void SyncDateEditors();
    void FillDateLists();
    void AddToFieldList(long defIndex);
    void RebuildFieldList();
    void WidenFieldList(const QString& name);
    void FireFieldChanged();

    // These handlers are ordinary private members, not declared slots, so they must be connected
    // by member pointer or lambda; the string-based SLOT form would not find them.
    void OnFieldChosen(int index);
    void OnOperatorChosen(int index);
    void OnChoiceChosen(int index);
    void OnUnitChosen(int index);
    void OnDirectionChosen(int index);
    void OnSpin(int step);

    void DrawDropArrow(QPainter& painter, const QRect& cell);

    CQueryCriteria m_criteria;
    // The two heights have no initialiser here, so the constructor must set both before RowTop is
    // used.
    int m_rowHeight;
    int m_headingHeight;
    QFont m_tableFont;
    QFont m_headingFont;
    int m_firstVisible = 0;
    bool m_inCurSel = false;

    // The child pointers also start unset, so each must be assigned before an event or handler
    // touches it.
    QScrollBar* m_scrollBar;
    CVTComboBox* m_fieldList;
    CVTComboBox* m_operatorList;
    CVTComboBox* m_choiceList;
    CVTStringEdit* m_textEdit;
    CVTStringEdit* m_intEdit;
    CVTStringEdit* m_floatEdit;
    QLabel* m_countDisplay;
    CVTSpinButtonCtrl* m_spin;
    CVTComboBox* m_unitList;
    CVTComboBox* m_directionList;
};
