/*
 * Builds the project title dialog: a label over a one-line memo holding at most
 * TTitleMemo::kMaxLength characters, filled from the project's Title and stored back into it. The
 * memo enforces the cap in two places, typed keys and pasted text, and both ask roomLeft, which
 * counts any selected text as free because the insertion replaces it.
 */
#include "shell/title_dialog.h"

#include "shell/help_pages.h"
#include "shell/program_data.h"
#include "units/text_undo_widget.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTextCursor>
#include <QVBoxLayout>

namespace dravik {

TTitleMemo::TTitleMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    PassUndoKeysWhenNothingTyped(this);
}

int TTitleMemo::roomLeft() const
{
    const QTextCursor cursor = textCursor();
    const int selected = static_cast<int>(cursor.selectionEnd() - cursor.selectionStart());
    // For example, 80 characters with 5 selected leaves 5. This can go below zero when loadFields
    // sets a longer title, since setPlainText is not capped, which is why the paste clamps it at
    // 0.
    return kMaxLength - static_cast<int>(toPlainText().size()) + selected;
}

void TTitleMemo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The ignored key passes on to the parent widget and never breaks the line.
        event->ignore();
        return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    // Only printable keys without Ctrl or Alt are swallowed at the cap, so Backspace, arrows and
    // shortcuts keep working on a full memo.
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && roomLeft() <= 0) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TTitleMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QString text = source->text();
    // CR LF is replaced before a lone CR or LF, so one break becomes one blank and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The truncation comes after the replacements, so the cap counts the final characters.
    text.truncate(std::max(0, roomLeft()));
    insertPlainText(text);
}

TdlgTitle::TdlgTitle(TDialogHost& host, QWidget* parent) : TInputDialog(host, tr("Project Title"), help_page::kTitle, parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Enter line of text for project description:"), this);
    titleMemo_ = new TTitleMemo(this);
    titleMemo_->setObjectName(QStringLiteral("TitleMemo"));
    titleMemo_->setMinimumWidth(titleMemo_->fontMetrics().averageCharWidth() * 60);
    titleMemo_->setFixedHeight(titleMemo_->fontMetrics().lineSpacing() * 3 + 12);
    label->setBuddy(titleMemo_);
    layout->addWidget(label);
    layout->addWidget(titleMemo_);
}

void TdlgTitle::loadFields(const TProjectValues& values)
{
    titleMemo_->setPlainText(QString::fromStdString(values.Title));
}

void TdlgTitle::storeFields()
{
    const std::string text = titleMemo_->toPlainText().toStdString();
    storeValue(project().Title, text);
}

} // namespace dravik
