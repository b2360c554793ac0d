/*
 * A widget that holds one graph model, shows it and reports the mouse on its dots. The host fills
 * the model through the members here; paintEvent draws it and records where the points landed. The
 * mouse handlers search those recorded positions, so they follow the last painting rather than the
 * latest data, and answer through signals. Render and SaveAsBitmap draw the same model elsewhere
 * and leave the positions alone.
 */
#include "VTGraph/VTGraphCtrl.h"

#include "VTGraph/GraphPainter.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/LanguageTexts.h"

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
std::string ToStd(const QString& text) {
    return text.toStdString();
}

// The about box's words, in the default locale's language (the program's interface language).
constexpr platform::LanguageTexts kAboutTexts[] = {
    {"About VTGraph Control", "Acerca del control VTGraph", "VTGraph Denetimi Hakkında",
     "Sobre o controle VTGraph"},
    {"VTGraph Control, Version 4.100", "Control VTGraph, versión 4.100", "VTGraph Denetimi, Sürüm 4.100",
     "Controle VTGraph, versão 4.100"},
    {"Lines, bars and scatter points on up to three scales",
     "Líneas, barras y puntos de dispersión en hasta tres escalas",
     "En çok üç ölçekte çizgiler, çubuklar ve dağılım noktaları",
     "Linhas, barras e pontos de dispersão em até três escalas"},
    {"OK", "Aceptar", "Tamam", "OK"},
};

QString AboutText(const char* english) {
    return platform::InDefaultLanguage(kAboutTexts, english);
}
} // namespace

CVTGraphCtrl::CVTGraphCtrl(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held, and no hover would be
    // noticed.
    setMouseTracking(true);
    // Qt then does not clear the background first, so each painting has to cover the widget
    // itself; the painter's white ground does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString CVTGraphCtrl::GetGraphTitle() const {
    return QString::fromStdString(m_model.m_graphTitle);
}
void CVTGraphCtrl::SetGraphTitle(const QString& title) {
    m_model.m_graphTitle = ToStd(title);
    update();
}
bool CVTGraphCtrl::GetShowLegend() const {
    return m_model.m_showLegend;
}
void CVTGraphCtrl::SetShowLegend(bool show) {
    m_model.m_showLegend = show;
    update();
}
short CVTGraphCtrl::GetXValType() const {
    return m_model.m_xValType;
}
// The drawing does not read this value, so no repaint is asked for.
void CVTGraphCtrl::SetXValType(short type) {
    m_model.m_xValType = type;
}
QString CVTGraphCtrl::GetXAxisLabel() const {
    return QString::fromStdString(m_model.m_xAxisLabel);
}
void CVTGraphCtrl::SetXAxisLabel(const QString& label) {
    m_model.m_xAxisLabel = ToStd(label);
    update();
}
short CVTGraphCtrl::GetDateFormat() const {
    return m_model.m_dateFormat;
}
void CVTGraphCtrl::SetDateFormat(short format) {
    m_model.m_dateFormat = format;
    update();
}

qint32 CVTGraphCtrl::AddYScale(const QString& label) {
    return m_model.AddYScale(ToStd(label));
}

bool CVTGraphCtrl::SetYScaleMaxValue(qint32 yScaleId, double maxValue) {
    return m_model.SetYScaleMaxValue(yScaleId, maxValue);
}

qint32 CVTGraphCtrl::AddLine(const QString& label, short lineType, const QColor& lineColor, qint32 lineStyle,
                             qint32 yScaleId) {
    // rgba carries the alpha too, so a half transparent colour reaches the painter as it was
    // given.
    return m_model.AddLine(ToStd(label), lineType, lineColor.rgba(), lineStyle, yScaleId);
}

bool CVTGraphCtrl::AddDataPointDate(qint32 lineId, const platform::DateTime& x, double y) {
    if (!m_model.AddDataPointDate(lineId, x, y))
        return false;
    // update only queues a paint event, so a host that adds a thousand points in one go causes one
    // repaint, not a thousand.
    update();
    return true;
}

bool CVTGraphCtrl::AddDataPointInteger(qint32 lineId, qint32 x, double y) {
    if (!m_model.AddDataPointInteger(lineId, x, y))
        return false;
    update();
    return true;
}

bool CVTGraphCtrl::AddScatterPoint(qint32 lineId, qint32 x, double y, qint32 userData) {
    // With an empty label the painter draws the dot alone.
    return AddScatterPoint2(lineId, x, y, userData, QString());
}

bool CVTGraphCtrl::AddScatterPoint2(qint32 lineId, qint32 x, double y, qint32 userData,
                                    const QString& label) {
    if (!m_model.AddScatterPoint2(lineId, x, y, userData, ToStd(label)))
        return false;
    update();
    return true;
}

bool CVTGraphCtrl::DeleteLine(qint32 lineId) {
    if (!m_model.DeleteLine(lineId))
        return false;
    update();
    return true;
}

bool CVTGraphCtrl::DeleteYScale(qint32 yScaleId) {
    if (!m_model.DeleteYScale(yScaleId))
        return false;
    update();
    return true;
}

bool CVTGraphCtrl::Render(QPainter& painter, qint32 x, qint32 y, qint32 w, qint32 h, bool includeTitle,
                          bool includeLegend) {
    if (!painter.isActive() || w <= 0 || h <= 0)
        return false;
    // Recording here would store coordinates of the host's device, and the mouse would then miss
    // the dots in the window.
    CGraphPainter::Draw(painter, QRect(x, y, w, h), includeTitle, includeLegend, m_model, false);
    return true;
}

bool CVTGraphCtrl::SaveAsBitmap(const QString& fileName, short width, short height, bool showTitle) {
    // The given size counts only if both sides are positive: 800 by 0 saves at the widget's own
    // size.
    const int w = width > 0 && height > 0 ? width : this->width();
    const int h = width > 0 && height > 0 ? height : this->height();
    if (fileName.isEmpty() || w <= 0 || h <= 0)
        return false;
    // chart.PNG gives png. A missing or unsupported suffix leads to bmp data under the unchanged
    // file name.
    QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        format = "bmp";
    // The pixels start uninitialised; the painter's white ground fills them.
    QImage image(w, h, QImage::Format_RGB32);
    {
        // The block ends the painter before the image is encoded.
        QPainter painter(&image);
        CGraphPainter::Draw(painter, image.rect(), showTitle, m_model.m_showLegend, m_model, false);
    }
    // Through the file replacer, so a failed save leaves the previous picture, never a broken file.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        // A failure to encode returns before the target file is touched.
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format.constData()))
            return false;
    }
    return platform::ReplaceFileContents(fileName.toStdString(),
                                         std::string_view(bytes.constData(), size_t(bytes.size())));
}

void CVTGraphCtrl::AboutBox() {
    QDialog box(this);
    box.setObjectName(QStringLiteral("VTGraphAboutBox"));
    box.setWindowTitle(AboutText("About VTGraph Control"));
    // The widgets are children of the box, which lives on the stack, so they are destroyed with it
    // when the method returns.
    auto* grid = new QGridLayout(&box);
    auto* icon = new QLabel(&box);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(AboutText("VTGraph Control, Version 4.100"), &box), 0, 1);
    grid->addWidget(new QLabel(AboutText("Lines, bars and scatter points on up to three scales"), &box), 1,
                    1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    // Replaces Qt's own button text, so the button speaks the same language as the rest of the
    // box.
    buttons->button(QDialogButtonBox::Ok)->setText(AboutText("OK"));
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    grid->addWidget(buttons, 0, 2, Qt::AlignTop);
    box.exec();
}

// The one drawing that records positions, in widget coordinates, the same ones the mouse events
// use.
void CVTGraphCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CGraphPainter::Draw(painter, rect(), true, m_model.m_showLegend, m_model, true);
}

// Takes a hit fresh from HitTest, since its indexes hold only until lines or points change.
// HitTest looks at scatters alone, which makes the cast valid.
const CDataPointInteger& CVTGraphCtrl::HitPoint(const GraphHit& hit) const {
    return static_cast<const CDataPointInteger&>(
        m_model.GetLines()[hit.lineIndex]->GetPoints()[hit.pointIndex]);
}

// A point index of -1 means no hover is open, so a second call emits nothing. It is set before the
// signal, so a handler that leads back here finds nothing to end.
void CVTGraphCtrl::EndHover() {
    if (m_hoverPoint == -1)
        return;
    m_hoverPoint = -1;
    emit MouseHoverEnd();
}

void CVTGraphCtrl::mouseMoveEvent(QMouseEvent* event) {
    // Dragging is not hovering.
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton))
        return;
    const QPoint at = event->position().toPoint();
    const std::optional<GraphHit> hit = m_model.HitTest(at.x(), at.y());
    if (!hit) {
        EndHover();
        return;
    }
    // Small moves over the same dot send no new signal.
    if (hit->lineIndex == m_hoverLine && hit->pointIndex == m_hoverPoint)
        return;
    // Going straight from one dot to another ends the first hover before the second begins.
    EndHover();
    m_hoverLine = hit->lineIndex;
    m_hoverPoint = hit->pointIndex;
    const CDataPointInteger& point = HitPoint(*hit);
    emit MouseHover(point.GetScreenX(), point.GetScreenY(), point.GetUserData());
}

void CVTGraphCtrl::mousePressEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    if (!left && event->button() != Qt::RightButton)
        return;
    EndHover();
    const QPoint at = event->position().toPoint();
    int x = at.x();
    int y = at.y();
    // -1 reports a press away from the dots, at the mouse's own place. On a dot the position snaps
    // to it: pressed at (103, 98) with the dot at (101, 97), the host gets 101, 97 and the dot's
    // user data.
    int userData = -1;
    if (const std::optional<GraphHit> hit = m_model.HitTest(x, y)) {
        const CDataPointInteger& point = HitPoint(*hit);
        x = point.GetScreenX();
        y = point.GetScreenY();
        userData = point.GetUserData();
    }
    if (left)
        emit MouseClick(x, y, userData);
    else
        emit MouseRClick(x, y, userData);
}

void CVTGraphCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a right double-click is no click of its own.
    if (event->button() != Qt::LeftButton)
        return;
    // The first press has already gone out as MouseClick. The base class is deliberately not
    // called: its version forwards to mousePressEvent and would send a second click.
    EndHover();
    const QPoint at = event->position().toPoint();
    // Unlike a single click, a double click away from the dots is not reported.
    if (const std::optional<GraphHit> hit = m_model.HitTest(at.x(), at.y())) {
        const CDataPointInteger& point = HitPoint(*hit);
        emit MouseDblClick(point.GetScreenX(), point.GetScreenY(), point.GetUserData());
    }
}

CVTGraphPropPage::CVTGraphPropPage(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("General"));
    // Built with the page as parent, the layout keeps the label fitted to the page when it is
    // resized.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("TODO: Place controls to manipulate properties of VTGraph Control on this dialog."),
        this));
}
