#pragma once
// Edits one cost item of the herd's cost profile: what it costs per day to keep an animal of a
// class, within a range of age (or days in milk). The caller sets the members before DoModal and
// reads them after OK.
#include "platform/core/Currency.h"
#include "windowkit/ui/BaseDialog.h"

class CHerdDocument;
class CHelpButton;
class QComboBox;
class QLabel;
class QLineEdit;

class CAddEditCostItem : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 285 };
    explicit CAddEditCostItem(CHerdDocument* document, QWidget* parent = nullptr);

    // The class code of the list's selection; -1 for "-- Select --" or none.
    int GetSelectedClass() const;
    void UpdateRangeControls();

    QLineEdit* GetDescriptionEdit() const { return m_descriptionEdit; }
    QComboBox* GetClassList() const { return m_classList; }
    QLineEdit* GetFromEdit() const { return m_fromEdit; }
    QLineEdit* GetToEdit() const { return m_toEdit; }
    QLineEdit* GetCostEdit() const { return m_costEdit; }
    QLabel* GetUnitLabel() const { return m_unit; }

    std::string m_description;
    int m_from = 0;
    int m_to = 0;
    platform::Currency m_cost;
    int m_class = -1;
    bool m_addMode = false;

protected:
    bool OnInitDialog() override;
    void accept() override;

private:
    CHerdDocument* m_document;
    QLineEdit* m_descriptionEdit = nullptr;
    QComboBox* m_classList = nullptr;
    QLabel* m_fromText = nullptr;
    QLineEdit* m_fromEdit = nullptr;
    QLabel* m_toText = nullptr;
    QLineEdit* m_toEdit = nullptr;
    QLabel* m_unit = nullptr;
    QLabel* m_costLabel = nullptr;
    QLineEdit* m_costEdit = nullptr;
    CHelpButton* m_help = nullptr;
};
