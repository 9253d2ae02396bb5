// The project title dialog: one line of at most 80 characters.
#pragma once

#include "shell/input_dialog.h"

#include <QPlainTextEdit>

namespace dravik {

// The title memo: Enter does not start a new line, typing stops at 80
// characters, and pasted line breaks become blanks (the title is one line of
// the data file).
class TTitleMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int kMaxLength = 80;
    explicit TTitleMemo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int roomLeft() const;
};

class TdlgTitle : public TInputDialog {
    Q_OBJECT

public:
    explicit TdlgTitle(TDialogHost& host, QWidget* parent = nullptr);
    TTitleMemo* TitleMemo() const { return titleMemo_; }

protected:
    void loadFields(const TProjectValues& values) override;
    void storeFields() override;

private:
    TTitleMemo* titleMemo_;
};

} // namespace dravik
