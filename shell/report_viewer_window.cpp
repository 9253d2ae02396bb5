/*
 * Shows two run files, the report and its notes, in read-only monospaced tabs and keeps them
 * current. SetFiles stores the paths and calls Reload, which reads each tab through load. load
 * also records each file's existence, time stamp and size in shown_, and ReloadIfChanged compares
 * against that record whenever the window is shown, so it rereads only a file that changed. Find,
 * print, save-as and the editor act on whichever tab is current, finding its file through PathOf.
 * Messages and file choosers go through prompts_, and the editor actions go through the hooks
 * filled in by the surrounding program.
 */
#include "shell/report_viewer_window.h"

#include "components/replace_file.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace dravik {

namespace {

// The length is passed explicitly, so the whole string is converted, including any embedded null
// bytes.
QString qs(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The run's files are 8-bit text: UTF-8 when they read as such (a title typed
// with accents), else Latin-1.
QString textOf(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // A single invalid UTF-8 sequence sends the whole file through Latin-1, which accepts every
    // byte, so decoding never fails. For example, a lone byte 0xE9 is invalid UTF-8 and shows as
    // é.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

}  // namespace

TReportViewer::TReportViewer(const TRunFiles& files, QWidget* parent) : QWidget(parent), files_(files)
{
    setObjectName(QStringLiteral("ReportViewer"));
    prompts_ = DefaultWindowPrompts();

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("ReportTabs"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The loop fills texts_ in Tab order, so the report is index 0 and the notes index 1. Text(),
    // shown_ and currentTab all rely on that order.
    const QString names[] = {QStringLiteral("&Report"), QStringLiteral("Run &Notes")};
    for (std::size_t k = 0; k < texts_.size(); ++k) {
        auto* text = new QPlainTextEdit(this);
        text->setReadOnly(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        text->setFont(fixed);
        text->setObjectName(k == 0 ? QStringLiteral("ReportText") : QStringLiteral("NotesText"));
        texts_[k] = text;
        tabs_->addTab(text, names[k]);
    }

    findField_ = new QLineEdit(this);
    findField_->setObjectName(QStringLiteral("FindField"));
    findField_->setPlaceholderText(QStringLiteral("Find (Ctrl+F)"));
    findField_->setClearButtonEnabled(true);
    // The filter catches Enter in the find field before the line edit gets it (see eventFilter).
    findField_->installEventFilter(this);
    findStatus_ = new QLabel(this);
    auto* next = new QPushButton(QStringLiteral("&Next"), this);
    auto* previous = new QPushButton(QStringLiteral("Pre&vious"), this);
    auto* print = new QPushButton(QStringLiteral("&Print..."), this);
    print->setObjectName(QStringLiteral("PrintButton"));
    auto* saveAs = new QPushButton(QStringLiteral("&Save As..."), this);
    saveAs->setObjectName(QStringLiteral("SaveAsButton"));
    auto* editor = new QPushButton(QStringLiteral("Open in &External Editor"), this);
    editor->setObjectName(QStringLiteral("ExternalEditorButton"));
    auto* chooseEditor = new QPushButton(QStringLiteral("&Text Editor..."), this);
    chooseEditor->setObjectName(QStringLiteral("ChooseEditorButton"));
    chooseEditor->setToolTip(QStringLiteral("Choose the external text editor (also under Data, Control Options)"));
    connect(next, &QPushButton::clicked, this, [this] { FindNext(false); });
    connect(previous, &QPushButton::clicked, this, [this] { FindNext(true); });
    connect(print, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(saveAs, &QPushButton::clicked, this, [this] { SaveAsClick(); });
    connect(editor, &QPushButton::clicked, this, [this] { OpenInEditorClick(); });
    connect(chooseEditor, &QPushButton::clicked, this, [this] {
        // The hook may be left unset, and the button then does nothing.
        if (hooks_.ChooseEditor)
            hooks_.ChooseEditor();
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(findField_, 1);
    bar->addWidget(next);
    bar->addWidget(previous);
    bar->addWidget(findStatus_);
    bar->addStretch(1);
    bar->addWidget(print);
    bar->addWidget(saveAs);
    bar->addWidget(editor);
    bar->addWidget(chooseEditor);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(tabs_, 1);

    // Reading the files here fills both tabs before the first show. At that first show,
    // ReloadIfChanged then finds nothing changed.
    SetFiles(files);
    resize(860, 600);
}

void TReportViewer::SetFiles(const TRunFiles& files)
{
    files_ = files;
    // Only the report's file name appears in the title, even while the notes tab is shown.
    setWindowTitle(QStringLiteral("Report and Run Notes - ") + QFileInfo(qs(files_.Report)).fileName());
    Reload();
}

QString TReportViewer::PathOf(Tab tab) const { return qs(tab == ReportTab ? files_.Report : files_.Notes); }

TReportViewer::Tab TReportViewer::currentTab() const
{
    // Any index other than the notes tab counts as the report, including -1 when the widget has no
    // current tab.
    return tabs_->currentIndex() == NotesTab ? NotesTab : ReportTab;
}

void TReportViewer::load(Tab tab)
{
    QPlainTextEdit* text = Text(tab);
    const QString path = PathOf(tab);
    const QFileInfo info(path);
    Shown& shown = shown_[static_cast<std::size_t>(tab)];
    shown.exists = info.isFile();
    shown.modified = info.lastModified();
    // A size of -1 for a missing file means a file that appears later, even an empty one, never
    // matches the stored snapshot.
    shown.size = shown.exists ? info.size() : -1;
    // A reloaded file keeps the place the user was reading.
    const int scroll = text->verticalScrollBar() ? text->verticalScrollBar()->value() : 0;
    QFile file(path);
    if (!shown.exists) {
        // These messages replace the earlier text, so a stale report is never left on view after
        // its file is gone.
        text->setPlainText(QStringLiteral("The file ") + path + QStringLiteral(" does not exist: run the analysis."));
    } else if (!file.open(QIODevice::ReadOnly)) {
        text->setPlainText(QStringLiteral("The file ") + path + QStringLiteral(" could not be read."));
    } else {
        text->setPlainText(textOf(file.readAll()));
    }
    // The scroll value saved before the new text is put back here. A shorter file clamps it to its
    // new maximum.
    text->verticalScrollBar()->setValue(scroll);
}

void TReportViewer::Reload()
{
    load(ReportTab);
    load(NotesTab);
}

void TReportViewer::ReloadIfChanged()
{
    for (Tab tab : {ReportTab, NotesTab}) {
        const QFileInfo info(PathOf(tab));
        const Shown& shown = shown_[static_cast<std::size_t>(tab)];
        // A file that appeared or vanished is reloaded. An existing file is reloaded when its time
        // stamp or its size differs, so a rewrite within one time-stamp tick is still caught if
        // its length changed.
        if (info.isFile() != shown.exists || (info.isFile() && (info.lastModified() != shown.modified ||
                                                                 info.size() != shown.size)))
            load(tab);
    }
}

void TReportViewer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // This check runs after the base handling, each time the widget is shown again.
    ReloadIfChanged();
}

// Keys that the text and the find field leave to the window.
void TReportViewer::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Find))
        StartFind();
    else if (event->matches(QKeySequence::FindNext))
        FindNext(false);
    else if (event->matches(QKeySequence::FindPrevious))
        FindNext(true);
    else
        QWidget::keyPressEvent(event);
}

bool TReportViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == findField_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift+Enter searches backward. Returning true stops the line edit from also
            // receiving the key.
            FindNext((key->modifiers() & Qt::ShiftModifier) != 0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TReportViewer::StartFind()
{
    findField_->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old search text lets the next typing replace it.
    findField_->selectAll();
}

bool TReportViewer::FindNext(bool backward)
{
    const QString wanted = findField_->text();
    findStatus_->clear();
    // An empty field searches nothing and leaves the cursor and selection as they were.
    if (wanted.isEmpty())
        return false;
    QPlainTextEdit* text = Text(currentTab());
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // find starts at the current cursor of the shown tab and selects the match, which moves the
    // cursor past it for the next call.
    if (text->find(wanted, flags))
        return true;
    // Around the end (or the start) of the file once.
    QTextCursor cursor = text->textCursor();
    // Moves to the start for a forward search, or to the end for a backward one, and tries once
    // more. For example, a forward search past the last match finds the first one again.
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    text->setTextCursor(cursor);
    if (text->find(wanted, flags))
        return true;
    findStatus_->setText(QStringLiteral("Not found"));
    return false;
}

void TReportViewer::PrintClick()
{
    QPlainTextEdit* text = Text(currentTab());
    // With no printer, the shown text goes into a PDF file that the user names; an empty path
    // means the chooser was cancelled.
    if (!prompts_.PrinterInstalled()) {
        const QString path = prompts_.ChooseSaveFile(this, QStringLiteral("Print to PDF File"),
                                                     QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
        if (path.isEmpty())
            return;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setDocName(QFileInfo(PathOf(currentTab())).fileName());
        text->document()->print(&printer);
        // Success is judged only by whether the PDF file now exists.
        if (!QFileInfo::exists(path))
            prompts_.ShowMessage(this, "The text could not be written to " + path.toStdString() + ".");
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(PathOf(currentTab())).fileName());
    QPrintDialog dialog(&printer, this);
    // The print dialog runs through prompts_ rather than directly, and anything but Accepted
    // prints nothing.
    if (prompts_.RunDialog(dialog) != QDialog::Accepted)
        return;
    text->document()->print(&printer);
}

void TReportViewer::SaveAsClick()
{
    const Tab tab = currentTab();
    const QString source = PathOf(tab);
    if (!QFileInfo(source).isFile()) {
        prompts_.ShowMessage(this, "The file " + source.toStdString() + " does not exist.");
        return;
    }
    const QString suffix = QFileInfo(source).suffix();
    // For a report file ending in .out, the filter is "Report (*.out);;Text (*.txt);;All Files
    // (*)", and the same suffix is the default extension.
    const QString filter = (tab == ReportTab ? QStringLiteral("Report (*.") : QStringLiteral("Run notes (*.")) + suffix +
                           QStringLiteral(");;Text (*.txt);;All Files (*)");
    const QString target = prompts_.ChooseSaveFile(this, QStringLiteral("Save As"), filter, suffix);
    if (target.isEmpty())
        return;
    std::error_code ec;
    const std::filesystem::path from(source.toStdString());
    const std::filesystem::path to(target.toStdString());
    // equivalent returns false on error, for example when the target does not exist yet, with ec
    // set. The copy then goes ahead.
    if (std::filesystem::equivalent(from, to, ec))
        return;  // the file itself: nothing to copy
    // A file already there (the dialog has asked) is replaced all or nothing.
    if (ReplaceFileWithCopy(from.string(), to.string()))
        prompts_.ShowMessage(this, "The file " + target.toStdString() + " could not be written.");
}

void TReportViewer::OpenInEditorClick()
{
    // With no hook set, the button does nothing.
    if (hooks_.OpenInEditor)
        hooks_.OpenInEditor(PathOf(currentTab()));
}

QMdiSubWindow* AddReportViewer(QMdiArea* area, TReportViewer* viewer)
{
    QMdiSubWindow* sub = area->addSubWindow(viewer);
    // Closing the child window deletes it, and with it the viewer, which is its child widget.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

}  // namespace dravik
