// The dialogs of the graph windows: the size and resolution of a saved image
// (Save Attributes), the graph title (Graph Caption), the names of the curves
// (Legend) and the curves listed in the graph (Active Curves).
//
// Each dialog only edits the values it is given; the graph window reads them
// back when the dialog closes and changes the graph.
#pragma once

#include <QDialog>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace dravik {

class TDataEdit;

// ---- Save Attributes ---------------------------------------------------------

// The colour depth of a saved image.
enum class TImageColours {
    BlackAndWhite,
    Colours16,
    Colours256,
    HighColour16Bit,
    TrueColour24Bit,
};

// The result of a dialog whose image could not be allocated.
inline constexpr int kDialogAbort = 3;

class TdlgFormat : public QDialog {
    Q_OBJECT

public:
    // `bitmap` is the image to size when the user confirms.
    TdlgFormat(QImage* bitmap, QWidget* parent = nullptr);

    TDataEdit* deHeight() const { return deHeight_; }
    TDataEdit* deWidth() const { return deWidth_; }
    TDataEdit* dePPI() const { return dePPI_; }
    QPushButton* OkButton() const { return ok_; }

    double HeightIn() const;
    double WidthIn() const;
    int Ppi() const;
    TImageColours Colours() const;
    void SetColours(TImageColours colours);

    // OK: the fields are checked; the bitmap becomes nearest(PPI × height)
    // by nearest(PPI × width) pixels and the dialog closes with Accepted, or,
    // when the image is too large to allocate, with kDialogAbort.
    void OkClick();

private:
    QImage* bitmap_;
    TDataEdit* deHeight_ = nullptr;
    TDataEdit* deWidth_ = nullptr;
    TDataEdit* dePPI_ = nullptr;
    QButtonGroup* colours_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The image in the colour depth chosen (16 colours: the standard 16-colour
// palette, which holds every colour of the graphs).
QImage ImageInColours(const QImage& image, TImageColours colours);

// ---- Graph Caption -------------------------------------------------------------

class TfrmGraphCaption : public QDialog {
    Q_OBJECT

public:
    TfrmGraphCaption(const std::string& title, bool atTop, QWidget* parent = nullptr);

    QLineEdit* edtCaption() const { return edtCaption_; }
    QRadioButton* rbTop() const { return rbTop_; }
    QRadioButton* rbBottom() const { return rbBottom_; }

    std::string Title() const;
    bool AtTop() const;

private:
    QLineEdit* edtCaption_ = nullptr;
    QRadioButton* rbTop_ = nullptr;
    QRadioButton* rbBottom_ = nullptr;
};

// ---- Legend ------------------------------------------------------------------

inline constexpr const char* kLineNeedsName = "The line must have a name!";

class TfrmLineNames : public QDialog {
    Q_OBJECT

public:
    // The display names of all curves, in curve order.
    TfrmLineNames(std::vector<std::string> names, QWidget* parent = nullptr);

    QListWidget* lbLines() const { return lbLines_; }
    QLineEdit* edLine() const { return edLine_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // The names as edited.
    const std::vector<std::string>& Names() const { return names_; }

    // Shows the refusal of an empty name (an information box by default).
    std::function<void(const std::string&)> onShowMessage;

    // Enter in the edit field, or leaving it: a non-empty text renames the
    // selected entry; an empty one is refused with kLineNeedsName and the field
    // gets the entry's name back. False when refused.
    bool CommitEdit();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadSelected();
    void layOut();

    std::vector<std::string> names_;
    int editRow_ = 0;  // the entry whose name the edit field shows
    QListWidget* lbLines_ = nullptr;
    QLineEdit* edLine_ = nullptr;
    QWidget* selectLabel_ = nullptr;
    QWidget* typeLabel_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// ---- Active Curves -------------------------------------------------------------

inline constexpr const char* kCurveListed = " yes : ";
inline constexpr const char* kCurveUnlisted = " no  : ";

class TfrmActiveLines : public QDialog {
    Q_OBJECT

public:
    // The display names of all curves and whether each is listed.
    TfrmActiveLines(std::vector<std::string> names, std::vector<bool> listed, QWidget* parent = nullptr);

    QListWidget* lbLines() const { return lbLines_; }
    QPushButton* ToggleSelectedButton() const { return toggleSelected_; }
    QPushButton* ActivateAllButton() const { return activateAll_; }
    QPushButton* DeactivateAllButton() const { return deactivateAll_; }

    // Listed flags as chosen, in curve order.
    std::vector<bool> Listed() const { return listed_; }

    void ToggleEntry(int index);
    void ToggleSelected();
    void SetAll(bool listed);

private:
    void showEntry(int index);

    std::vector<std::string> names_;
    std::vector<bool> listed_;
    QListWidget* lbLines_ = nullptr;
    QPushButton* toggleSelected_ = nullptr;
    QPushButton* activateAll_ = nullptr;
    QPushButton* deactivateAll_ = nullptr;
};

}  // namespace dravik
