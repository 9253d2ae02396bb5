/*
 * Builds a Qt start page of two columns: Start, with new, open and getting-started buttons over a
 * recent-files list, and Examples with a note below. Button clicks and item activations call the
 * matching callbacks OnNew, OnOpen, OnGettingStarted, OnOpenRecent and OnOpenExample when they are
 * set. Each list item stores its full path under kPathRole, which the activation handlers hand on.
 * SetRecentFiles and SetExamples clear and refill their lists and update the placeholder label and
 * the note.
 */
#include "shell/start_page_widget.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace dravik {

namespace {

// Qt::UserRole is the first role free for application data, so the path does not clash with
// display text or tooltip.
constexpr int kPathRole = Qt::UserRole;

// A bold label 15% larger than the default font, used for each section title.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}

} // namespace

TStartPage::TStartPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StartPage"));
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 24, 32, 24);

    auto* title = new QLabel(QStringLiteral("DRAVIK"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.0);
    title->setFont(titleFont);
    outer->addWidget(title);
    outer->addWidget(new QLabel(tr("Axial capacity and load-settlement of drilled shafts in soil and rock."), this));
    outer->addSpacing(12);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(24);

    // Start: new, open, the manual.
    auto* start = new QVBoxLayout;
    start->addWidget(heading(tr("Start"), this));
    new_ = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), tr("&New Project"), this);
    new_->setObjectName(QStringLiteral("StartNew"));
    open_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), tr("&Open..."), this);
    open_->setObjectName(QStringLiteral("StartOpen"));
    gettingStarted_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), tr("&Getting Started"), this);
    gettingStarted_->setObjectName(QStringLiteral("StartGettingStarted"));
    // Left-aligned text with padding, applied to all three buttons alike.
    for (QPushButton* button : {new_, open_, gettingStarted_}) {
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 10px;"));
        start->addWidget(button);
    }
    start->addSpacing(12);
    start->addWidget(heading(tr("Recent Files"), this));
    recent_ = new QListWidget(this);
    recent_->setObjectName(QStringLiteral("StartRecent"));
    recentNone_ = new QLabel(tr("No files yet: open or save a project and it appears here."), this);
    recentNone_->setWordWrap(true);
    // The list takes stretch 1; recentNone_ stands in for it when there are no files.
    start->addWidget(recent_, 1);
    start->addWidget(recentNone_);
    // Takes the room the hidden list leaves, so the column stays at the top.
    start->addStretch(0);
    grid->addLayout(start, 0, 0);

    // Examples.
    auto* examples = new QVBoxLayout;
    examples->addWidget(heading(tr("Examples"), this));
    examples_ = new QListWidget(this);
    examples_->setObjectName(QStringLiteral("StartExamples"));
    examples_->setWordWrap(true);
    examples->addWidget(examples_, 1);
    copiesNote_ = new QLabel(this);
    copiesNote_->setObjectName(QStringLiteral("StartCopiesNote"));
    copiesNote_->setWordWrap(true);
    examples->addWidget(copiesNote_);
    grid->addLayout(examples, 0, 1);
    outer->addLayout(grid, 1);

    // Each callback is checked first, so a click with no callback set does nothing.
    connect(new_, &QPushButton::clicked, this, [this] {
        if (OnNew)
            OnNew();
    });
    connect(open_, &QPushButton::clicked, this, [this] {
        if (OnOpen)
            OnOpen();
    });
    connect(gettingStarted_, &QPushButton::clicked, this, [this] {
        if (OnGettingStarted)
            OnGettingStarted();
    });
    connect(recent_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (OnOpenRecent)
            OnOpenRecent(item->data(kPathRole).toString());
    });
    connect(examples_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (OnOpenExample)
            OnOpenExample(item->data(kPathRole).toString());
    });
    // One click opens, as the links of a start page do.
    connect(recent_, &QListWidget::itemClicked, recent_, &QListWidget::itemActivated);
    connect(examples_, &QListWidget::itemClicked, examples_, &QListWidget::itemActivated);
}

// Empty entries are skipped; each item shows the file name, four spaces and its folder in native
// separators, and keeps the path as given for opening.
void TStartPage::SetRecentFiles(const QStringList& files)
{
    recent_->clear();
    for (const QString& file : files) {
        if (file.isEmpty())
            continue;
        auto* item = new QListWidgetItem(QFileInfo(file).fileName() + QStringLiteral("    ")
                                             + QDir::toNativeSeparators(QFileInfo(file).absolutePath()),
                                         recent_);
        item->setData(kPathRole, file);
        item->setToolTip(QDir::toNativeSeparators(file));
    }
    // Exactly one of the list and the placeholder is shown, depending on whether any item was
    // added.
    recent_->setVisible(recent_->count() > 0);
    recentNone_->setVisible(recent_->count() == 0);
}

// The note depends only on whether any examples were passed; otherwise it names copiesFolder with
// native separators.
void TStartPage::SetExamples(const std::vector<Example>& examples, const QString& copiesFolder)
{
    examples_->clear();
    for (const Example& example : examples) {
        auto* item = new QListWidgetItem(example.Name + QStringLiteral(": ") + example.Title, examples_);
        item->setData(kPathRole, example.Path);
        item->setToolTip(QDir::toNativeSeparators(example.Path));
    }
    copiesNote_->setText(examples.empty()
                             ? tr("No examples are installed with this copy of the program.")
                             : tr("An example opens as your own copy in %1; a copy made before opens as you left it.")
                                   .arg(QDir::toNativeSeparators(copiesFolder)));
}

} // namespace dravik
