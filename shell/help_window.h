// THelpWindow: the user's manual in a window of its own beside the main
// window: the table of contents and a search on the left, the page on the
// right, with Back, Forward and Contents. Links between pages are followed
// inside the window; the pages are the HTML files installed with the program.
#pragma once

#include "shell/manual_index.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;

namespace dravik {

class THelpWindow : public QWidget {
    Q_OBJECT

public:
    // `manualDirectory` holds the pages and their contents file.
    explicit THelpWindow(const QString& manualDirectory, QWidget* parent = nullptr);

    // Shows a page of the manual ("dialog-shaft.html", "methods.html#sand").
    void ShowPage(const QString& target);
    // The page shown, with its anchor, relative to the manual's folder.
    QString CurrentPage() const;

    // Lists the pages that hold every word of `query` in the search tab.
    void Search(const QString& query);

    QTextBrowser* Browser() const { return browser_; }
    QTreeWidget* Contents() const { return contents_; }
    QLineEdit* SearchField() const { return searchField_; }
    QListWidget* SearchResults() const { return results_; }
    QTabWidget* Tabs() const { return tabs_; }
    QString ManualDirectory() const { return directory_; }

private:
    void fillContents();
    void sourceChanged(const QUrl& source);

    QString directory_;
    TManualSearch search_;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QListWidget* results_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
};

} // namespace dravik
