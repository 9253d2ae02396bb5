// The About box of the program.
#pragma once

#include <QDialog>

namespace dravik {

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace dravik
