/*
 * Shows the installed HTML manual in its own window: a contents tree read from the manual's
 * contents file, a word search over the manual folder, and a QTextBrowser for the page. Every way
 * of opening a page (contents, search hits, the Contents button, callers) goes through ShowPage,
 * which splits off the anchor and builds a local file URL. The browser's sourceChanged then
 * reaches sourceChanged here, which selects the matching contents entry. Tree and result items
 * carry their target page, anchor included, under kPageRole.
 */
#include "shell/help_window.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dravik {

namespace {

// The item data role that holds a contents or search entry's target, such as "methods.html#sand".
constexpr int kPageRole = Qt::UserRole;

} // namespace

THelpWindow::THelpWindow(const QString& manualDirectory, QWidget* parent)
    : QWidget(parent, Qt::Window), directory_(manualDirectory)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("DRAVIK User's Manual"));
    // The search reads the manual folder by its absolute path, once, when the window is made.
    search_.AddFolder(QDir(directory_).absolutePath().toStdString());

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Makes one tool button with a standard icon, its text beside the icon and an object name, and
    // appends it to the bar. The stretch added after the three buttons keeps them at the left.
    auto tool = [this, bar](QStyle::StandardPixmap icon, const QString& text, const char* name) {
        auto* button = new QToolButton(this);
        button->setIcon(style()->standardIcon(icon));
        button->setText(text);
        button->setToolTip(text);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setObjectName(QLatin1String(name));
        bar->addWidget(button);
        return button;
    };
    back_ = tool(QStyle::SP_ArrowBack, tr("&Back"), "Back");
    forward_ = tool(QStyle::SP_ArrowForward, tr("&Forward"), "Forward");
    QToolButton* home = tool(QStyle::SP_DirHomeIcon, tr("&Contents"), "Home");
    bar->addStretch(1);
    outer->addLayout(bar);

    auto* splitter = new QSplitter(this);
    tabs_ = new QTabWidget(splitter);
    contents_ = new QTreeWidget(tabs_);
    contents_->setObjectName(QStringLiteral("ContentsTree"));
    contents_->setHeaderHidden(true);
    tabs_->addTab(contents_, tr("C&ontents"));

    auto* searchPage = new QWidget(tabs_);
    auto* searchLayout = new QVBoxLayout(searchPage);
    auto* searchRow = new QHBoxLayout;
    searchField_ = new QLineEdit(searchPage);
    searchField_->setObjectName(QStringLiteral("SearchField"));
    searchField_->setPlaceholderText(tr("Words to find"));
    searchField_->setClearButtonEnabled(true);
    auto* find = new QPushButton(tr("&Find"), searchPage);
    searchRow->addWidget(searchField_, 1);
    searchRow->addWidget(find);
    results_ = new QListWidget(searchPage);
    results_->setObjectName(QStringLiteral("SearchResults"));
    results_->setWordWrap(true);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(results_, 1);
    tabs_->addTab(searchPage, tr("&Search"));

    browser_ = new QTextBrowser(splitter);
    browser_->setObjectName(QStringLiteral("Page"));
    // Search paths let relative links inside a page resolve in the manual folder. Links to outside
    // the manual are handed to the system instead of being shown here.
    browser_->setSearchPaths({directory_});
    browser_->setOpenExternalLinks(true);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    // The browser is the second widget of the splitter, so it takes most of any extra width.
    splitter->setStretchFactor(1, 3);
    outer->addWidget(splitter, 1);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this, [this] { ShowPage(QLatin1String(kManualFirstPage)); });
    // Back and Forward follow the browser's own history. They start disabled below, because
    // nothing has been shown yet.
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, &THelpWindow::sourceChanged);
    // Both activation (Enter or a double-click) and a single click open the entry.
    connect(contents_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { ShowPage(item->data(0, kPageRole).toString()); });
    connect(contents_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ShowPage(item->data(0, kPageRole).toString()); });
    connect(searchField_, &QLineEdit::returnPressed, this, [this] { Search(searchField_->text()); });
    connect(find, &QPushButton::clicked, this, [this] { Search(searchField_->text()); });
    connect(results_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(kPageRole).toString()); });
    connect(results_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(kPageRole).toString()); });
    back_->setEnabled(false);
    forward_->setEnabled(false);

    fillContents();
    resize(960, 680);
}

void THelpWindow::fillContents()
{
    // Without a contents file, or when it cannot be opened, the tree stays empty and no error is
    // shown.
    QFile file(QDir(directory_).filePath(QLatin1String(kManualContentsFile)));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = file.readAll();
    QTreeWidgetItem* chapter = nullptr;
    for (const TManualEntry& entry : ParseManualContents(std::string_view(text.constData(), static_cast<std::size_t>(text.size())))) {
        // An entry of level 2 or deeper goes under the last top-level entry; deeper levels are not
        // nested further. A deeper entry that comes before any chapter goes to the top level.
        auto* item = (entry.Level > 1 && chapter) ? new QTreeWidgetItem(chapter) : new QTreeWidgetItem(contents_);
        item->setText(0, QString::fromStdString(entry.Title));
        item->setData(0, kPageRole, QString::fromStdString(entry.Target));
        // Only an entry of level 1 or less starts a new chapter for the entries after it.
        if (entry.Level <= 1)
            chapter = item;
    }
}

void THelpWindow::ShowPage(const QString& target)
{
    // Splits the target at its first '#'. "methods.html#sand" gives the page "methods.html" and
    // the fragment "sand"; "#sand" gives an empty page, which means the first page with that
    // fragment.
    const int hash = static_cast<int>(target.indexOf(QLatin1Char('#')));
    const QString page = hash < 0 ? target : target.left(hash);
    QUrl url = QUrl::fromLocalFile(QDir(directory_).absoluteFilePath(page.isEmpty() ? QLatin1String(kManualFirstPage) : page));
    if (hash >= 0)
        url.setFragment(target.mid(hash + 1));
    browser_->setSource(url);
}

QString THelpWindow::CurrentPage() const
{
    const QUrl source = browser_->source();
    // The inverse of ShowPage. A shown file URL ending in methods.html with fragment "sand" comes
    // back as "methods.html#sand".
    QString page = QDir(directory_).relativeFilePath(source.toLocalFile());
    if (source.hasFragment())
        page += QLatin1Char('#') + source.fragment();
    return page;
}

void THelpWindow::Search(const QString& query)
{
    // Tab 1 is the search page. The field is set only when it differs, so a call from elsewhere
    // shows the query without rewriting what the user typed.
    tabs_->setCurrentIndex(1);
    if (searchField_->text() != query)
        searchField_->setText(query);
    results_->clear();
    const std::vector<TManualSearch::Hit> hits = search_.Find(query.toStdString());
    for (const TManualSearch::Hit& hit : hits) {
        // Each hit takes two lines, its title and its snippet. The page goes into the item's role
        // for opening and into its tooltip.
        auto* item = new QListWidgetItem(QString::fromStdString(hit.Title) + QLatin1Char('\n')
                                             + QString::fromStdString(hit.Snippet),
                                         results_);
        item->setData(kPageRole, QString::fromStdString(hit.Page));
        item->setToolTip(QString::fromStdString(hit.Page));
    }
    if (hits.empty()) {
        // A disabled item with no page data, so it opens nothing.
        auto* none = new QListWidgetItem(tr("No page holds every word of \"%1\".").arg(query), results_);
        none->setFlags(Qt::NoItemFlags);
    }
}

void THelpWindow::sourceChanged(const QUrl& source)
{
    // The entry of the page shown is marked in the contents.
    const QString page = QDir(directory_).relativeFilePath(source.toLocalFile());
    // Walks every item of the tree, depth first. For "methods.html#sand", an entry "methods.html"
    // matches first and is selected, but the walk goes on. An entry "methods.html#sand" later on
    // then takes the selection and ends the walk. Without a fragment in the source, the first
    // plain match ends it.
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        const QString target = (*it)->data(0, kPageRole).toString();
        if (target == page || (source.hasFragment() && target == page + QLatin1Char('#') + source.fragment())) {
            contents_->setCurrentItem(*it);
            if (target.contains(QLatin1Char('#')) || !source.hasFragment())
                break;
        }
    }
}

} // namespace dravik
