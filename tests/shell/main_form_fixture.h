// A main window for window tests: its own directory and settings file, the
// engine beside the test program, every box answered and the file dialogs
// and the editor start replaced by scripted answers.
#pragma once

#include "shell/main_form.h"
#include "shell/program_data.h"

#include "../gui_test_support.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace dravik::test {

// Each test gets a directory of its own, named after the test, with its own settings file.
// makeForm builds the window with scripted hooks, and TearDown destroys it before restoring the
// working directory that some tests change.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Remembered so TearDown can restore it after tests that call QDir::setCurrent.
        startDirectory_ = QDir::currentPath();
        dir_ = FreshTestDirectory(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        settingsFile_ = QDir(dir_).filePath(QStringLiteral("settings.ini"));
    }

    void TearDown() override
    {
        // The window is destroyed first, and Settle lets the events from its destruction run. Only
        // then is the working directory restored.
        form_.reset();
        Settle();
        QDir::setCurrent(startDirectory_);
    }

    // By default the program directory is the build's bin directory, where the engine library is
    // looked for. Tests pass a directory without it to run without the engine.
    TMainForm& makeForm(const QStringList& arguments = {},
                        const QString& programDirectory = QStringLiteral(DRAVIK_BIN_DIR))
    {
        TMainForm::Options options;
        options.ProgramDirectory = programDirectory;
        options.SettingsFile = settingsFile_;
        options.Arguments = arguments;
        // The start page's copies of the examples stay in the test's directory.
        options.ExampleCopiesFolder = path(QStringLiteral("DRAVIK Examples"));
        // Each call replaces any earlier window. The hooks are set only after the constructor
        // returns, so work the constructor does itself, such as opening a command-line argument,
        // runs before them.
        form_ = std::make_unique<TMainForm>(options);
        TMainForm::Hooks hooks;
        // Open answers are consumed in queue order. An empty queue fails the test and returns
        // nullopt.
        hooks.ChooseOpenFile = [this](QWidget*, const QString&) -> std::optional<TMainForm::OpenChoice> {
            if (openAnswers_.empty()) {
                ADD_FAILURE() << "unexpected Open dialog";
                return std::nullopt;
            }
            auto answer = openAnswers_.front();
            openAnswers_.pop_front();
            return answer;
        };
        // Every Save As request is recorded with its title and preset name before an answer is
        // taken. An empty queue fails the test and returns an empty QString.
        hooks.ChooseSaveFile = [this](QWidget*, const QString& title, const QString& preset) {
            saveRequests_.push_back({title, preset});
            if (saveAnswers_.empty()) {
                ADD_FAILURE() << "unexpected Save As dialog";
                return QString();
            }
            QString answer = saveAnswers_.front();
            saveAnswers_.pop_front();
            return answer;
        };
        // The program chooser returns programAnswer_ every time, which stays empty unless a test
        // sets it.
        hooks.ChooseProgram = [this](QWidget*, const QString&) { return programAnswer_; };
        // Programs are only recorded, never launched. programStarts_ decides whether the form sees
        // the start succeed.
        hooks.StartProgram = [this](const QString& program, const QStringList& programArguments) {
            started_.push_back({program, programArguments});
            return programStarts_;
        };
        // Desktop opens are recorded and always reported as succeeded.
        hooks.OpenWithDesktop = [this](const QString& target) {
            opened_ << target;
            return true;
        };
        form_->SetHooks(hooks);
        form_->show();
        form_->activateWindow();
        // Waiting for activation makes MDI activation and focus behave as they do in use.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        Settle();
        return *form_;
    }

    QString path(const QString& name) const { return QDir(dir_).filePath(name); }

    // Copies an example project into the test's directory.
    QString copyExample(const QString& example, const QString& name)
    {
        // The target is removed first because QFile::copy does not overwrite an existing file.
        const QString target = path(name);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(QStringLiteral(DRAVIK_EXAMPLES_DIR "/") + example, target));
        return target;
    }

    QAction* action(const char* name) const
    {
        // Actions are looked up by object name among the window's children. A missing one fails
        // the test and returns null.
        auto* found = form_->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Opens a menu's contents as the user would (its enabling rules run).
    void prepareMenu(const char* name) const
    {
        auto* menu = form_->findChild<QMenu*>(QLatin1String(name));
        ASSERT_NE(menu, nullptr) << name;
        // Emitting aboutToShow runs the menu's enabling and visibility updates without opening it
        // on screen.
        emit menu->aboutToShow();
        Settle();
    }

    QWidget* activeChild() const
    {
        QMdiSubWindow* active = form_->MdiArea()->activeSubWindow();
        // Returns the widget of the active MDI subwindow, or null when no child is active.
        return active ? active->widget() : nullptr;
    }

    struct SaveRequest {
        QString title;
        QString preset;
    };
    struct Started {
        QString program;
        QStringList arguments;
    };

    // Message boxes shown during a test are answered here and their texts collected. Tests read
    // Texts(), queue replies with Answer() and reset with Clear().
    TModalAnswerer boxes_;
    QString startDirectory_;
    QString dir_;
    QString settingsFile_;
    std::unique_ptr<TMainForm> form_;
    std::deque<TMainForm::OpenChoice> openAnswers_;
    std::deque<QString> saveAnswers_;
    std::vector<SaveRequest> saveRequests_;
    QString programAnswer_;
    // True by default, so editor starts succeed unless a test sets it false.
    bool programStarts_ = true;
    std::vector<Started> started_;
    QStringList opened_;
};

} // namespace dravik::test
