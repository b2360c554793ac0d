#pragma once
// A drop-down list of the fifteen standard colours, drawn as swatches.
#include <QColor>
#include <QComboBox>
#include <vector>

class CColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CColorComboBox(QWidget* parent = nullptr);

    // Adds the standard colours in order: navy, green, maroon, black, blue, lime, red, teal, purple,
    // olive, aqua, fuchsia, yellow, grey, silver.
    void AddStandardColors();
    static void GetStandardColors(std::vector<QColor>& colors);
    // The selected colour; black when nothing is selected.
    QColor GetSelectedColor() const;
    // Selects the first item of the colour; nothing changes when none has it.
    void SelectColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
};
