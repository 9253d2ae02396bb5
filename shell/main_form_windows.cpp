// TMainForm: the child windows in the frame and the main window on the
// screen. Dialogs and editors are never maximized with the graphs; every new
// child window opens wholly inside the frame, at the place it had when it was
// last closed; the Window menu cascades (at sensible sizes), tiles, closes one
// or all, and steps through them; the main window fits the screen at any
// scale and keeps its place and state between sessions.
#include "shell/main_form.h"

#include "dravik_version.h"

#include "components/plot_form.h"
#include "components/table_form.h"
#include "shell/help_pages.h"
#include "shell/installed_files.h"
#include "shell/program_data.h"
#include "shell/window_layout.h"
#include "units/info_box_widget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace dravik {

namespace {

constexpr const char* kMainGeometryKey = "Window/Geometry";
constexpr const char* kMainStateKey = "Window/State";
constexpr const char* kChildGroup = "Windows";
constexpr int kDefaultMainWidth = 900;
constexpr int kDefaultMainHeight = 650;
// The part of the screen a main window without remembered geometry takes at most.
constexpr double kScreenShare = 0.9;

TWindowRect rectOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect qRectOf(const TWindowRect& r) { return {r.X, r.Y, r.Width, r.Height}; }
TWindowSize frameOf(const QMdiArea* area) { return {area->viewport()->width(), area->viewport()->height()}; }

// Graph windows keep their size as well as their place; dialogs and table
// editors size themselves to their contents.
bool keepsItsSize(const QMdiSubWindow* window) { return qobject_cast<const TPlotForm*>(window->widget()) != nullptr; }

// Every child window's own menu closes it with Ctrl+F4 too; with two such
// keys in one window neither works (Qt calls the key ambiguous), so the
// Window menu's Close is the only holder of the key.
void releaseCloseKeys(QMdiSubWindow* window)
{
    if (QMenu* menu = window->systemMenu())
        for (QAction* action : menu->actions())
            if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
                action->setShortcuts(QList<QKeySequence>{});
}

constexpr const char* kMaximizedSuffix = "-maximized";

// The geometry of a child window when it was last neither maximized nor
// minimized (Qt keeps no normal geometry for child widgets).
constexpr const char* kNormalGeometryProperty = "dravikNormalGeometry";

void noteNormalGeometry(QMdiSubWindow* window)
{
    if (!window->isMaximized() && !window->isMinimized())
        window->setProperty(kNormalGeometryProperty, window->geometry());
}

// A child window's place as it would open again: its normal geometry, and
// whether it was maximized.
void storeChildPlace(QSettings& settings, const QString& key, const QMdiSubWindow* window)
{
    const QRect rect = window->isMaximized() ? window->property(kNormalGeometryProperty).toRect() : window->geometry();
    if (key.isEmpty() || window->isMinimized() || !rect.isValid())
        return;
    settings.setValue(key, rect);
    settings.setValue(key + QLatin1String(kMaximizedSuffix), window->isMaximized());
}

} // namespace

void TMainForm::createWindowActions()
{
    auto make = [this](const QString& text, const char* name, const QKeySequence& key, auto handler) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            action->setShortcut(key);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    actTile_ = make(tr("&Tile"), "actTile", {}, [this] { TileWindows(); });
    actCloseWindow_ = make(tr("Cl&ose"), "actCloseWindow", QKeySequence(Qt::CTRL | Qt::Key_F4),
                           [this] { mdiArea_->closeActiveSubWindow(); });
    actCloseAll_ = make(tr("Close &All"), "actCloseAll", {}, [this] { CloseAllWindows(); });
    actNextWindow_ = make(tr("Ne&xt"), "actNextWindow", QKeySequence(Qt::CTRL | Qt::Key_Tab),
                          [this] { mdiArea_->activateNextSubWindow(); });
    actPreviousWindow_ = make(tr("Pre&vious"), "actPreviousWindow", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                              [this] { mdiArea_->activatePreviousSubWindow(); });
    // The keys work wherever the focus is in the window, a child window's field included.
    for (QAction* action : {actCloseWindow_, actNextWindow_, actPreviousWindow_})
        action->setShortcutContext(Qt::WindowShortcut);
}

void TMainForm::addWindowCommands(QMenu* menu)
{
    menu->addAction(actTile_);
    menu->addSeparator();
    menu->addAction(actNextWindow_);
    menu->addAction(actPreviousWindow_);
    menu->addSeparator();
    menu->addAction(actCloseWindow_);
    menu->addAction(actCloseAll_);
    menu->addSeparator();
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const bool any = !mdiArea_->subWindowList().isEmpty();
        for (QAction* action : {actTile_, actCloseWindow_, actCloseAll_, actNextWindow_, actPreviousWindow_})
            action->setEnabled(any);
    });
}

void TMainForm::setUpChildWindows()
{
    // A maximized graph stays a graph: the next window activated (a dialog,
    // an editor) keeps its own size.
    mdiArea_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    mdiArea_->viewport()->installEventFilter(this);

    startPage_ = new TStartPage(mdiArea_->viewport());
    startPage_->OnNew = [this] { FileNew(); };
    startPage_->OnOpen = [this] { FileOpen(); };
    startPage_->OnOpenRecent = [this](const QString& path) {
        const int index = static_cast<int>(recentFiles_.indexOf(path));
        if (index >= 0)
            OpenRecentFile(index);
    };
    startPage_->OnOpenExample = [this](const QString& path) { OpenExample(path); };
    startPage_->OnGettingStarted = [this] { ShowHelpPage(QLatin1String(help_page::kGettingStarted)); };
    fillStartPage();
    updateStartPage();
}

QString TMainForm::ExampleCopiesFolder() const
{
    if (!options_.ExampleCopiesFolder.isEmpty())
        return options_.ExampleCopiesFolder;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("DRAVIK Examples"));
}

void TMainForm::fillStartPage()
{
    if (!startPage_)
        return;
    startPage_->SetRecentFiles(recentFiles_);
    std::vector<TStartPage::Example> examples;
    for (const TExampleProject& example : BundledExamples(programDirectory_.toStdString()))
        examples.push_back({QString::fromStdString(example.Name), QString::fromStdString(example.Title),
                            QString::fromStdString(example.Path)});
    startPage_->SetExamples(examples, ExampleCopiesFolder());
}

void TMainForm::updateStartPage()
{
    if (!startPage_)
        return;
    startPage_->setGeometry(mdiArea_->viewport()->rect());
    const bool empty = mdiArea_->subWindowList().isEmpty();
    startPage_->setVisible(empty);
    if (empty)
        startPage_->lower();
}

void TMainForm::OpenExample(const QString& examplePath)
{
    for (const TExampleProject& example : BundledExamples(programDirectory_.toStdString())) {
        if (QString::fromStdString(example.Path) != examplePath)
            continue;
        if (!askToSave())
            return;
        try {
            openFile(QString::fromStdString(CopyOfExample(example, ExampleCopiesFolder().toStdString())), false, true);
        } catch (const std::exception& error) {
            ShowInformation(this, std::string(error.what()));
        }
        return;
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mdiArea_->viewport()) {
        // Polished, not added: a child is added from within its constructor,
        // before it is a child window; polishing comes before its first show.
        if (event->type() == QEvent::ChildPolished) {
            auto* window = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child());
            if (window && !window->property("dravikWatched").toBool()) {
                window->setProperty("dravikWatched", true);
                window->installEventFilter(this);
                if (startPage_)
                    startPage_->hide();
            }
        } else if (event->type() == QEvent::ChildRemoved) {
            // The frame forgets a closed window after this event.
            QTimer::singleShot(0, this, [this] { updateStartPage(); });
        } else if (event->type() == QEvent::Resize) {
            updateStartPage();
        }
    } else if (auto* window = qobject_cast<QMdiSubWindow*>(watched)) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            noteNormalGeometry(window);
        if (event->type() == QEvent::Resize)
            keepGrownChildInside(window);
        if (event->type() == QEvent::Show)
            releaseCloseKeys(window);  // the window's own menu is complete once shown
        if (event->type() == QEvent::Show && !window->property("dravikPlaced").toBool()) {
            window->setProperty("dravikPlaced", true);
            // After the frame has made its own choice of place.
            QTimer::singleShot(0, window, [this, window] { placeNewChild(window); });
        } else if (event->type() == QEvent::Close) {
            rememberChildGeometry(window);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString TMainForm::childGeometryKey(const QMdiSubWindow* window) const
{
    const QWidget* widget = window->widget();
    if (!widget)
        return {};
    QString key = QLatin1String(widget->metaObject()->className());
    if (const auto* editor = qobject_cast<const TTableForm*>(widget); editor && editor->Table())
        key += QLatin1Char('-') + QString::fromStdString(editor->Table()->Caption());
    else if (const auto* graph = qobject_cast<const TPlotForm*>(widget); graph && graph->Plot())
        key += QLatin1Char('-') + QString::fromStdString(graph->Plot()->Caption);  // the title bar shows coordinates
    key.replace(QLatin1Char('/'), QLatin1Char('-'));
    key.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return key;
}

void TMainForm::placeNewChild(QMdiSubWindow* window)
{
    if (window->isMaximized() && !keepsItsSize(window))
        window->showNormal();  // a dialog or editor never takes the whole frame
    if (window->isMinimized())
        return;
    settings_->beginGroup(QLatin1String(kProgramVersion));
    settings_->beginGroup(QLatin1String(kChildGroup));
    const QString key = childGeometryKey(window);
    const QRect remembered = settings_->value(key).toRect();
    const bool wasMaximized = settings_->value(key + QLatin1String(kMaximizedSuffix), true).toBool();
    settings_->endGroup();
    settings_->endGroup();

    const TWindowSize frame = frameOf(mdiArea_);
    TWindowRect rect = rectOf(window->geometry());
    if (window->isMaximized()) {
        // A graph opens maximized unless it was last closed at a place of its
        // own; either way Restore brings it to that place, or to a good part
        // of the frame, never to the few pixels of a window not yet laid out.
        rect = {0, 0, std::max(kMinimumChildWidth, frame.Width * 2 / 3),
                std::max(kMinimumChildHeight, frame.Height * 2 / 3)};
    }
    if (remembered.isValid()) {
        rect.X = remembered.x();
        rect.Y = remembered.y();
        if (keepsItsSize(window)) {
            rect.Width = std::max(remembered.width(), window->minimumSizeHint().width());
            rect.Height = std::max(remembered.height(), window->minimumSizeHint().height());
        }
    }
    const bool maximize = window->isMaximized() && (!remembered.isValid() || wasMaximized);
    if (window->isMaximized())
        window->showNormal();
    window->setGeometry(qRectOf(FitInside(rect, frame)));
    if (maximize)
        window->showMaximized();
}

void TMainForm::keepGrownChildInside(QMdiSubWindow* window)
{
    // A window that grows by itself (a table editor fitting its rows) moves
    // back into view; a size the user drags with the mouse is left alone.
    if (!window->property("dravikPlaced").toBool() || window->isMaximized() || window->isMinimized()
        || QApplication::mouseButtons() != Qt::NoButton)
        return;
    const TWindowRect now = rectOf(window->geometry());
    const TWindowRect inside = FitInside(now, frameOf(mdiArea_));
    if (inside != now)
        window->setGeometry(qRectOf(inside));
}

void TMainForm::rememberChildGeometry(QMdiSubWindow* window)
{
    settings_->beginGroup(QLatin1String(kProgramVersion));
    settings_->beginGroup(QLatin1String(kChildGroup));
    storeChildPlace(*settings_, childGeometryKey(window), window);
    settings_->endGroup();
    settings_->endGroup();
}

void TMainForm::CascadeWindows()
{
    std::vector<QMdiSubWindow*> windows;
    std::vector<TWindowSize> sizes;
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        if (window->isMinimized())
            continue;
        if (window->isMaximized())
            window->showNormal();
        windows.push_back(window);
        const QSize wanted = window->size().expandedTo(window->minimumSizeHint());
        sizes.push_back({wanted.width(), wanted.height()});
    }
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 4;
    const std::vector<TWindowRect> rects =
        CascadeLayout(sizes, frameOf(mdiArea_), step, {kMinimumChildWidth, kMinimumChildHeight});
    for (std::size_t i = 0; i < windows.size(); ++i) {
        TWindowRect rect = rects[i];
        if (!keepsItsSize(windows[i])) {
            // A dialog or an editor keeps its own size and moves in instead.
            rect.Width = sizes[i].Width;
            rect.Height = sizes[i].Height;
            rect = FitInside(rect, frameOf(mdiArea_));
        }
        windows[i]->setGeometry(qRectOf(rect));
        windows[i]->raise();
    }
    if (!windows.empty())
        mdiArea_->setActiveSubWindow(windows.back());
}

void TMainForm::TileWindows()
{
    // A graph can be drawn small; a dialog or an editor is only usable at
    // the size it gives itself, so no cell may be smaller than that.
    std::vector<QMdiSubWindow*> windows;
    QSize smallest(kMinimumChildWidth, kMinimumChildHeight);
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        if (window->isMinimized())
            continue;
        windows.push_back(window);
        smallest = smallest.expandedTo(keepsItsSize(window) ? window->minimumSizeHint() : window->size());
    }
    const std::vector<TWindowRect> rects = TileLayout(static_cast<int>(windows.size()), frameOf(mdiArea_),
                                                      {smallest.width(), smallest.height()});
    if (rects.empty()) {
        CascadeWindows();
        return;
    }
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(qRectOf(rects[i]));
    }
}

void TMainForm::CloseAllWindows()
{
    // Each window closes as its own close would: a dialog stores what it
    // holds, one with a wrong entry stays open (and the rest stay with it).
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        if (!window->close())
            return;
}

void TMainForm::restoreMainWindow()
{
    settings_->beginGroup(QLatin1String(kProgramVersion));
    savedMainGeometry_ = settings_->value(QLatin1String(kMainGeometryKey)).toByteArray();
    const QByteArray state = settings_->value(QLatin1String(kMainStateKey)).toByteArray();
    settings_->endGroup();
    if (!state.isEmpty())
        restoreState(state);
    if (savedMainGeometry_.isEmpty() || !restoreGeometry(savedMainGeometry_))
        resize(kDefaultMainWidth, kDefaultMainHeight);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (!isMaximized() && !isFullScreen())
        FitOnScreen(*this, savedMainGeometry_.isEmpty());
}

void FitOnScreen(QWidget& window, bool shareOfTheScreen)
{
    // On the screen it opens on, at any scale: never larger than the room
    // the screen leaves, never partly off it.
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize frameExtra = window.frameGeometry().size() - window.geometry().size();
    QSize size = window.size();
    if (shareOfTheScreen)
        size = size.boundedTo(QSize(static_cast<int>(available.width() * kScreenShare),
                                    static_cast<int>(available.height() * kScreenShare)));
    size = size.boundedTo(available.size() - frameExtra);
    window.resize(size);
    const QRect frame = window.frameGeometry();
    const TWindowRect inside = FitInside({frame.x() - available.x(), frame.y() - available.y(),
                                          size.width() + frameExtra.width(), size.height() + frameExtra.height()},
                                         {available.width(), available.height()});
    window.move(available.x() + inside.X, available.y() + inside.Y);
}

void TMainForm::writeWindowSettings(QSettings& settings)
{
    settings.setValue(QLatin1String(kMainGeometryKey), saveGeometry());
    settings.setValue(QLatin1String(kMainStateKey), saveState());
    // The windows still open keep their places too.
    settings.beginGroup(QLatin1String(kChildGroup));
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        storeChildPlace(settings, childGeometryKey(window), window);
    settings.endGroup();
}

} // namespace dravik
