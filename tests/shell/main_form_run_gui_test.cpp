// Run Analysis while another program runs a data file of the same folder,
// and with a data file name that a run cannot take.
#include "main_form_fixture.h"

#include "shell/engine_run.h"
#include "shell/folder_lock.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

namespace dravik {
namespace {

using test::MainFormTest;

const QString kCompleted =
    QStringLiteral("Computations are completed.\nPlease, check output file for results or error messages.");

class RunFolderTest : public MainFormTest {
protected:
    // What the wait showed, then what the user does: give up, or wait until
    // the other run (the test's lock) is over.
    void whenTheWaitShows(bool cancel)
    {
        boxes_.HandleDialog([this, cancel](QDialog& dialog) {
            auto* waiting = qobject_cast<QProgressDialog*>(&dialog);
            ASSERT_NE(waiting, nullptr);
            waitText_ = waiting->findChild<QLabel*>()->text();
            waitVisible_ = waiting->isVisible();
            if (cancel)
                waiting->findChild<QPushButton*>()->click();
            else
                otherRun_.Release();
        });
    }

    TFolderLock otherRun_;
    QString waitText_;
    bool waitVisible_ = false;
};

TEST_F(RunFolderTest, ARunWaitsVisiblyForAnotherRunInTheFolderAndGoesOnWhenItEnds)
{
    const QString job = copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"));
    TMainForm& form = makeForm({job});
    ASSERT_EQ(otherRun_.TryAcquire(dir_.toStdString()), TFolderLock::TAttempt::Acquired);
    whenTheWaitShows(false);

    // The run's outcome waits for the user's OK with the folder free again.
    bool folderFreeAtMessage = false;
    boxes_.OnMessage([&](const QString&) {
        TFolderLock another;
        folderFreeAtMessage = another.TryAcquire(dir_.toStdString()) == TFolderLock::TAttempt::Acquired;
    });

    action("actRun")->trigger();
    EXPECT_TRUE(waitVisible_);
    EXPECT_EQ(waitText_, QStringLiteral("Waiting for another run in ") + dir_ + QStringLiteral(" to finish..."));
    EXPECT_EQ(boxes_.Texts(), QStringList{kCompleted});
    EXPECT_TRUE(folderFreeAtMessage);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("job.dko"))));
    EXPECT_TRUE(form.PlotsLoaded());
    EXPECT_FALSE(QFileInfo::exists(path(QLatin1String(kNamesFileName))));
    EXPECT_FALSE(QFileInfo::exists(path(QLatin1String(kRunLockFileName))));
}

TEST_F(RunFolderTest, GivingUpTheWaitRunsNothing)
{
    const QString job = copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"));
    TMainForm& form = makeForm({job});
    ASSERT_EQ(otherRun_.TryAcquire(dir_.toStdString()), TFolderLock::TAttempt::Acquired);
    whenTheWaitShows(true);

    action("actRun")->trigger();
    EXPECT_TRUE(waitVisible_);
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("job.dko"))));
    EXPECT_FALSE(QFileInfo::exists(path(QLatin1String(kNamesFileName))));
    EXPECT_FALSE(form.PlotsLoaded());
    EXPECT_TRUE(otherRun_.Held());  // the other run's lock is untouched
}

TEST_F(MainFormTest, ADataFileNamedLikeAFileOfTheRunIsRefused)
{
    const QString job = copyExample(QStringLiteral("example.dkd"), QStringLiteral("names.dat"));
    const QByteArray before = [&] {
        QFile file(job);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    makeForm({job});
    action("actRun")->trigger();
    EXPECT_EQ(boxes_.Texts(), QStringList{QStringLiteral(
                                  "The data file cannot be named names.dat: the run writes its file list under that "
                                  "name. Save the project under another name.")});
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("names.dko"))));
    EXPECT_FALSE(QFileInfo::exists(path(QLatin1String(kRunLockFileName))));
    // Still the project (saved before the run), not a file list.
    QFile file(job);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(before.left(before.indexOf('\n'))));
}

} // namespace
} // namespace dravik
