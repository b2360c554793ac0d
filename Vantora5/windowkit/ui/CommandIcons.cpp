/*
 * Maps a command id to an icon through one table. CommandIcon wraps the theme's icon and our own
 * in an engine that picks between them for each requested size; without a theme icon our own is
 * returned alone. Our own engine holds the SVG text and renders it on demand in the palette's
 * colours, keeping the results in the application-wide pixmap cache.
 */
#include "windowkit/ui/CommandIcons.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <algorithm>

namespace {

// One row of the table: a command id, its theme name and the base name of its SVG file.
struct CommandPicture {
    int id;
    const char* themeName; // empty: no standard name fits
    const char* file;      // under :/icons/commands/
};

const CommandPicture kPictures[] = {
    {57636, "edit-find", "quick-search"},
    {32842, "document-open", "open"},
    {32863, "document-new", "new"},
    {32851, "edit-delete", "delete"},
    {32819, "", "add-event"},
    {32895, "", "add-reminder"},
    {32805, "", "pedigree"},
    {32939, "", "progeny"},
    {33002, "", "calendar"},
    {32835, "", "test-day"},
    {32882, "", "import"},
    {32911, "", "enroll"},
    {32996, "", "synchronize"},
    {32897, "", "backup"},
    {33022, "", "rfid-reader"},
    {32900, "help-contents", "help"},
    {57607, "document-print", "print"},
};

// The first row with the id wins, so ids should be unique in the table. Returns null for an
// unknown id.
const CommandPicture* FindPicture(int id) {
    for (const auto& p : kPictures)
        if (p.id == id)
            return &p;
    return nullptr;
}

// The colours our drawings are written with, replaced by the palette's when drawn.
constexpr char kInk[] = "#2e3436";
// Both colours are found by a plain, case-sensitive text search, so a drawing must spell them
// exactly like this; a colour written in another way keeps its fixed value.
constexpr char kPaper[] = "#fcfcfc";

// Draws one of our SVG sources in the colours of the application's palette at the time of drawing,
// so a change of palette (a dark desktop theme) is followed without making the icons again.
class CCommandIconEngine : public QIconEngine {
public:
    // A file that can't be opened leaves the source empty. isNull then reports true, and
    // OwnCommandIcon turns that into a null icon.
    explicit CCommandIconEngine(QString resource) : m_resource(std::move(resource)) {
        QFile file(m_resource);
        if (file.open(QIODevice::ReadOnly))
            m_source = file.readAll();
    }

    QIconEngine* clone() const override { return new CCommandIconEngine(*this); }
    QString key() const override { return QStringLiteral("VantoraCommandIcon"); }
    bool isNull() override { return m_source.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

    // The drawings are square, so the shorter side decides: a request for 40x24 gives 24x24.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // Renders at the device's real pixels to stay sharp: a 24x24 rectangle at a ratio of 2
        // asks for a 48x48 pixmap, which is then marked with that ratio.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QSize square = actualSize(size, mode, QIcon::Off);
        if (square.isEmpty() || m_source.isEmpty())
            return {};
        // Read on each call, and always from the Active group, so the icon keeps its colours when
        // its window loses the focus.
        const QPalette palette = QGuiApplication::palette();
        const QColor ink = palette.color(QPalette::Active, mode == QIcon::Selected ? QPalette::HighlightedText
                                                                                   : QPalette::WindowText);
        const QColor paper = palette.color(QPalette::Active, QPalette::Base);
        const QColor window = palette.color(QPalette::Active, QPalette::Window);
        // The key names everything the picture depends on, so a new palette leads to a new entry
        // instead of a stale picture. One side is enough for a square. The window colour matters
        // only to the disabled form and is 0 otherwise, which spares needless renderings. Anything
        // new that affects the drawing must be added here.
        const QString cacheKey = QStringLiteral("vticon:%1:%2:%3:%4:%5:%6")
                                     .arg(m_resource)
                                     .arg(square.width())
                                     .arg(int(mode))
                                     .arg(ink.rgba())
                                     .arg(paper.rgba())
                                     .arg(mode == QIcon::Disabled ? window.rgba() : 0u);
        QPixmap cached;
        if (QPixmapCache::find(cacheKey, &cached))
            return cached;

        // Works on a copy, since m_source must keep the original colours for the next palette.
        QByteArray svg = m_source;
        svg.replace(kInk, ink.name().toLatin1());
        svg.replace(kPaper, paper.name().toLatin1());
        QImage image(square, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is read or converted below.
            QSvgRenderer renderer(svg);
            QPainter painter(&image);
            renderer.render(&painter, QRectF(QPointF(0, 0), square));
        }
        if (mode == QIcon::Disabled)
            image = Disabled(image, window);
        QPixmap result = QPixmap::fromImage(image);
        QPixmapCache::insert(cacheKey, result);
        return result;
    }

private:
    // Grey, with half the contrast against the window, so a disabled button reads as unavailable in
    // any palette.
    static QImage Disabled(const QImage& image, const QColor& window) {
        // Converted to plain ARGB because the averaging needs colours that are not multiplied by
        // their alpha. The alpha is kept, so transparent parts stay transparent. With the ink
        // #2e3436, grey is 50; on a window channel of 240 the result is (50 + 240) / 2 = 145.
        QImage out = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                const QRgb p = line[x];
                const int grey = qGray(p);
                line[x] = qRgba((grey + window.red()) / 2, (grey + window.green()) / 2,
                                (grey + window.blue()) / 2, qAlpha(p));
            }
        }
        return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    QString m_resource;
    QByteArray m_source;
};

// The theme's picture at the sizes the theme draws it whole, our own drawing where the theme would
// only give a smaller picture (the large buttons of tablet mode), so no button shows a shrunken icon.
class CThemeOrOwnIconEngine : public QIconEngine {
public:
    CThemeOrOwnIconEngine(QIcon theme, QIcon own) : m_theme(std::move(theme)), m_own(std::move(own)) {}

    QIconEngine* clone() const override { return new CThemeOrOwnIconEngine(*this); }
    QString key() const override { return QStringLiteral("VantoraThemeOrOwnIcon"); }
    // Our own drawing's sizes are reported, since it fills in where the theme's picture is too
    // small.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return m_own.availableSizes(mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Choose(size, mode, state).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Choose(size, mode, state).pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Choose(rect.size(), mode, state).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    // The theme's icon is used when it reaches the requested size in at least one direction, so a
    // 24x24 picture suits a 40x24 request. If 48x48 is asked and the theme gives 32x32, our own is
    // chosen, unless there is none. Size, pixmap and painting all go through here and so agree.
    const QIcon& Choose(const QSize& size, QIcon::Mode mode, QIcon::State state) const {
        const QSize themeSize = m_theme.actualSize(size, mode, state);
        const bool whole = themeSize.width() >= size.width() || themeSize.height() >= size.height();
        return whole || m_own.isNull() ? m_theme : m_own;
    }

    QIcon m_theme;
    QIcon m_own;
};

} // namespace

QIcon OwnCommandIcon(int commandId) {
    const CommandPicture* picture = FindPicture(commandId);
    if (!picture)
        return {};
    // The QIcon takes ownership of the engine.
    QIcon icon(new CCommandIconEngine(QStringLiteral(":/icons/commands/%1.svg").arg(picture->file)));
    return icon.isNull() ? QIcon() : icon;
}

// Empty both for an unknown command and for one whose row has no theme name.
QString CommandIconThemeName(int commandId) {
    const CommandPicture* picture = FindPicture(commandId);
    return picture ? QString::fromLatin1(picture->themeName) : QString();
}

QIcon CommandIcon(int commandId) {
    const QString name = CommandIconThemeName(commandId);
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon(new CThemeOrOwnIconEngine(QIcon::fromTheme(name), OwnCommandIcon(commandId)));
    return OwnCommandIcon(commandId);
}

void SetCommandIcon(QAction* action) {
    if (!action)
        return;
    // An action without data reads as id 0, which the table lacks, so it keeps the icon it has.
    const QIcon icon = CommandIcon(action->data().toInt());
    if (!icon.isNull())
        action->setIcon(icon);
}
