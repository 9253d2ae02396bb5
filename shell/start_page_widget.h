// TStartPage: what the main window shows while no child window is open, so a
// new user never faces an empty frame: New, Open, the recent files, the
// bundled examples (each opened as the user's own copy) and the way into the
// manual. The window fills it in and decides what its links do.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace dravik {

class TStartPage : public QWidget {
    Q_OBJECT

public:
    explicit TStartPage(QWidget* parent = nullptr);

    struct Example {
        QString Name;
        QString Title;
        QString Path;
    };

    void SetRecentFiles(const QStringList& files);
    void SetExamples(const std::vector<Example>& examples, const QString& copiesFolder);

    // What the links do.
    std::function<void()> OnNew;
    std::function<void()> OnOpen;
    std::function<void(const QString& path)> OnOpenRecent;
    std::function<void(const QString& path)> OnOpenExample;
    std::function<void()> OnGettingStarted;

    QPushButton* NewButton() const { return new_; }
    QPushButton* OpenButton() const { return open_; }
    QPushButton* GettingStartedButton() const { return gettingStarted_; }
    QListWidget* RecentList() const { return recent_; }
    QListWidget* ExampleList() const { return examples_; }
    QLabel* CopiesNote() const { return copiesNote_; }

private:
    QPushButton* new_;
    QPushButton* open_;
    QPushButton* gettingStarted_;
    QListWidget* recent_;
    QListWidget* examples_;
    QLabel* recentNone_;
    QLabel* copiesNote_;
};

} // namespace dravik
