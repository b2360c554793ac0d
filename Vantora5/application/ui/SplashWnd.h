#pragma once
// The picture shown in the middle of the screen while the program starts: goats when the herd
// opened last was a goat herd, cows otherwise, in the picture's own outline.
#include <QImage>
#include <QWidget>

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    CSplashWnd();
    // Shows the picture; false when it cannot be loaded.
    bool Create(QWidget* parent = nullptr);
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};
