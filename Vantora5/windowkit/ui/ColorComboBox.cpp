/*
 * Keeps each colour as an item's user data with an empty text, so the colour itself is what the
 * list shows, compares and returns. The delegate paints the rows of the drop-down list, while
 * paintEvent paints the closed box; both read the same item role.
 */
#include "windowkit/ui/ColorComboBox.h"

#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

// Must stay Qt::UserRole, because addItem(text, data) stores its data under that role.
constexpr int kColorRole = Qt::UserRole;

// Draws each list item as a swatch with a black outline inside a frame that shows the selection.
class SwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(option.rect, option.palette.color(QPalette::Base));
        p->setPen(QPen(option.palette.color(selected ? QPalette::Highlight : QPalette::Base), 1));
        p->setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel past a rectangle's width and height, hence the extra -1.
        // In an 18-pixel row the frame covers 14 pixels and the swatch the middle 8.
        p->drawRect(r.adjusted(0, 0, -1, -1));
        p->setPen(QPen(Qt::black, 1));
        p->setBrush(index.data(kColorRole).value<QColor>());
        p->drawRect(r.adjusted(3, 3, -4, -4));
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max(s.height(), 18));
        return s;
    }
};

} // namespace

CColorComboBox::CColorComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new SwatchDelegate(this));
}

void CColorComboBox::GetStandardColors(std::vector<QColor>& colors) {
    colors = {QColor(0, 0, 128),   QColor(0, 128, 0),     QColor(128, 0, 0),    QColor(0, 0, 0),
              QColor(0, 0, 255),   QColor(0, 255, 0),     QColor(255, 0, 0),    QColor(0, 128, 128),
              QColor(128, 0, 128), QColor(128, 128, 0),   QColor(0, 255, 255),  QColor(255, 0, 255),
              QColor(255, 255, 0), QColor(128, 128, 128), QColor(192, 192, 192)};
}

// Appends to the items already there, so a second call would list each colour twice.
void CColorComboBox::AddStandardColors() {
    std::vector<QColor> colors;
    GetStandardColors(colors);
    for (const QColor& c : colors)
        addItem(QString(), c);
}

QColor CColorComboBox::GetSelectedColor() const {
    if (currentIndex() < 0)
        return QColor(0, 0, 0);
    return itemData(currentIndex(), kColorRole).value<QColor>();
}

void CColorComboBox::SelectColor(const QColor& color) {
    for (int i = 0; i < count(); ++i) {
        // rgb() leaves out the alpha value, so colours that differ only in transparency match.
        if (itemData(i, kColorRole).value<QColor>().rgb() == color.rgb()) {
            setCurrentIndex(i);
            return;
        }
    }
}

void CColorComboBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws only the empty box and its arrow; the swatch goes into the edit field
    // afterwards.
    option.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QRect r = field.adjusted(2, 2, -2, -2);
    if (currentIndex() < 0) {
        p.fillRect(r, palette().color(hasFocus() ? QPalette::Highlight : QPalette::Base));
        return;
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(GetSelectedColor());
    p.drawRect(r.adjusted(2, 2, -3, -3));
    if (hasFocus()) {
        // Drawn last and three pixels wide, so the focus frame covers the swatch's black outline.
        p.setPen(QPen(palette().color(QPalette::Highlight), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
}
