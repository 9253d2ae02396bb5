// The picture of the drilled-shaft properties dialog: a straight shaft and a
// belled shaft in the ground, with the dimensions the dialog asks for marked
// on them: the shaft diameter B, the base diameter Bb, the bell angle Ang,
// the upper exclusion zone Lue and the lower exclusion zone Lle.
#pragma once

#include <QWidget>

namespace dravik {

class TShaftSketch : public QWidget {
    Q_OBJECT

public:
    explicit TShaftSketch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace dravik
