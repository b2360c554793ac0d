#pragma once
// Quick entry of one test date's milk recording for every fresh cow at once, in a grid: the day's
// values of each cow (all milkings combined), or one milking's values with the parlour's readings.
// OK checks every row and saves the changed ones in one transaction; Export writes the grid as
// comma-separated text. A cow's row is brought forward by reading her RFID tag.
#include "windowkit/ui/BaseDialog.h"

#include <string>
#include <vector>

class CHerdDocument;
class CHelpButton;
class CTWSGrid;
class IHerdWindowServices;
class QLabel;

class CTestDayDataEntryDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 296 };
    CTestDayDataEntryDlg(CHerdDocument* document, IHerdWindowServices* services, QWidget* parent = nullptr);
    ~CTestDayDataEntryDlg() override;

    // Set by the opener before the dialog runs.
    int m_testID = -1;
    int m_milking = -1; // -1: all milkings combined
    bool m_percentMode = true;

    CTWSGrid& GetGrid() const { return *m_grid; }
    QLabel* GetTitle() const { return m_title; }
    // The row of an animal; -1 when she is not listed.
    int FindRow(int animalID) const;
    // Asks for a file (the window kit's ChooseFile) and writes the grid to it.
    void OnExport();
    // The grid as comma-separated text: the header line and one line per row.
    std::string CsvText() const;

public:
    void accept() override;
    void done(int result) override;

protected:
    bool OnInitDialog() override;
    bool event(QEvent* event) override;

private:
    void FillGrid();
    void LoadValues();
    void OnRFIDTagRead(int readerType);
    bool IsMetric() const;
    bool IsMilkingMode() const { return m_milking != -1; }
    double ToPounds(double weight) const;
    double FromPounds(double pounds) const;
    // The cell's number, or false when the cell is empty.
    bool CellNumber(int row, int column, double& value) const;
    // Empty: no value and nothing typed.
    bool CellEmpty(int row, int column) const;
    // Every number cell of the row holds a number not below 0; else the cell is made active and
    // its message shown.
    bool CheckNumberCells(int row);
    void FocusCell(int row, int column);
    bool SaveRows();
    // The parlour's readings of the row (columns 5 to 9) into her milking's row.
    void WriteParlorReadings(int row, int animalID);

    CHerdDocument* m_document;
    IHerdWindowServices* m_services;
    CTWSGrid* m_grid;
    QLabel* m_title;
    QLabel* m_unit;
    CHelpButton* m_help;
    bool m_columnsMade = false;
    bool m_registered = false;
    std::vector<int> m_changedRows;
};
