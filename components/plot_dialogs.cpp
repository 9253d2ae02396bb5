/*
 * Dialogs of the graph windows. TdlgFormat asks for the size, resolution and colour depth of a
 * saved image and allocates the image, and ImageInColours converts a painted image to the chosen
 * depth. TfrmGraphCaption edits the caption text and whether it sits at the top or the bottom.
 * TfrmLineNames renames the legend entries in a copy of the names, and TfrmActiveLines flips
 * curves between listed and unlisted in a copy of their flags. Number fields are TDataEdit
 * controls from makeNumberField, and buttons from makeButton never act as the auto-default.
 */
#include "components/plot_dialogs.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <new>

#include "components/plot_export_painter.h"
#include "components/plot_layout.h"
#include "units/data_edit_widget.h"
#include "units/info_box_widget.h"

namespace dravik {

namespace {

// Text crosses between std::string and Qt as UTF-8 in both directions, here and in str.
QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string str(const QString& text)
{
    return text.toStdString();
}

QPushButton* makeButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Enter in an edit field of these dialogs means "take this entry", never
    // "close the dialog".
    button->setAutoDefault(false);
    return button;
}

// The label goes in column 0 and the field in column 1 of the given row; the limits are given
// before the value.
TDataEdit* makeNumberField(QWidget* parent, QGridLayout* grid, int row, const char* caption,
                           const char* unitsString, long double value, long double minimum, long double maximum,
                           bool integerOnly)
{
    auto* label = new QLabel(parent);
    auto* edit = new TDataEdit(parent);
    edit->SetIntegerOnly(integerOnly);
    edit->SetCaption(QString::fromLatin1(caption));
    edit->SetUnitsString(QString::fromLatin1(unitsString));
    edit->SetMaxVal(maximum);
    edit->SetMinVal(minimum);
    edit->SetNumber(value);
    edit->SetEditLabel(label);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// Default size of a saved image: 6 × 4 in at 72 pixels per inch.
constexpr long double kDefaultHeightIn = 4.0L;
constexpr long double kDefaultWidthIn = 6.0L;
constexpr long double kDefaultPpi = 72.0L;

// The 16 colours of the standard palette: every colour of the graphs'
// palette and white.
QList<QRgb> standardSixteenColours()
{
    // In the converted image, black is index 0 of the colour table and white is index 15.
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

}  // namespace

// ---- Save Attributes ---------------------------------------------------------------

TdlgFormat::TdlgFormat(QImage* bitmap, QWidget* parent) : QDialog(parent), bitmap_(bitmap)
{
    setObjectName(QStringLiteral("dlgFormat"));
    setWindowTitle(QStringLiteral("Save Attributes"));
    // The dialog has a title bar but no close or system-menu button, and it cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* fields = new QGridLayout;
    deHeight_ = makeNumberField(this, fields, 0, "&Height", "in", kDefaultHeightIn, kMinImageInches,
                                kMaxImageInches, false);
    deWidth_ = makeNumberField(this, fields, 1, "&Width", "in", kDefaultWidthIn, kMinImageInches,
                               kMaxImageInches, false);
    // Pixels per inch takes whole numbers only and shows no unit.
    dePPI_ = makeNumberField(this, fields, 2, "&Pixels Per Inch", "", kDefaultPpi, kMinImagePpi, kMaxImagePpi,
                             true);
    deHeight_->setObjectName(QStringLiteral("deHeight"));
    deWidth_->setObjectName(QStringLiteral("deWidth"));
    dePPI_->setObjectName(QStringLiteral("dePPI"));

    auto* group = new QGroupBox(QStringLiteral("Colors"), this);
    auto* groupLayout = new QVBoxLayout(group);
    colours_ = new QButtonGroup(this);
    // Ids 0 to 4 are given in this order, and Colours and SetColours convert between an id and
    // TImageColours by plain casts, so this list must keep the enum's order.
    const char* colourNames[] = {"Black and White", "16 Colors", "256 Colors", "High Color (16 bit)",
                                 "True Color (24 bit)"};
    int id = 0;
    for (const char* name : colourNames) {
        auto* radio = new QRadioButton(QString::fromLatin1(name), group);
        colours_->addButton(radio, id++);
        groupLayout->addWidget(radio);
    }
    // The dialog opens with 16 colours chosen.
    SetColours(TImageColours::Colours16);

    ok_ = makeButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    auto* cancel = makeButton(QStringLiteral("Cancel"), this);
    connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(group);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(buttons);
    // The layout fixes the dialog at its size hint, in keeping with the fixed-size window hint.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

double TdlgFormat::HeightIn() const
{
    // When TryNumber gives no value, the default is used, and the same holds for WidthIn and Ppi.
    return static_cast<double>(deHeight_->TryNumber().value_or(kDefaultHeightIn));
}

double TdlgFormat::WidthIn() const
{
    return static_cast<double>(deWidth_->TryNumber().value_or(kDefaultWidthIn));
}

int TdlgFormat::Ppi() const
{
    // The value is rounded, not truncated: 71.6 gives 72.
    return static_cast<int>(std::lround(static_cast<double>(dePPI_->TryNumber().value_or(kDefaultPpi))));
}

TImageColours TdlgFormat::Colours() const
{
    // With no button checked, checkedId is -1, which max turns into 0, the first colour entry.
    return static_cast<TImageColours>(std::max(0, colours_->checkedId()));
}

// The value must be one of the five ids, since button() gives null for any other.
void TdlgFormat::SetColours(TImageColours colours)
{
    colours_->button(static_cast<int>(colours))->setChecked(true);
}

void TdlgFormat::OkClick()
{
    // The first invalid field takes the focus and the dialog stays open; nothing is allocated.
    for (TDataEdit* field : {deHeight_, deWidth_, dePPI_}) {
        if (!field->IsValid()) {
            field->setFocus();
            return;
        }
    }
    const GraphImageOptions options{WidthIn(), HeightIn(), Ppi()};
    // An image beyond the size limits is one the machine cannot be trusted to
    // hold: it is refused as memory that ran out, before anything is allocated.
    if (!GraphImageOptionsError(options).empty()) {
        // The dialog closes with kDialogAbort and leaves *bitmap_ untouched.
        done(kDialogAbort);
        return;
    }
    const QSize size = GraphImageSize(options);
    QImage image;
    try {
        // A failed allocation may give a null image or throw bad_alloc; both end as a null image
        // below.
        image = QImage(size, QImage::Format_RGB32);
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    if (image.isNull()) {
        done(kDialogAbort);
        return;
    }
    // With a null bitmap_, the size and the allocation are still checked, but the image is
    // dropped.
    if (bitmap_ != nullptr)
        *bitmap_ = std::move(image);
    accept();
}

QImage ImageInColours(const QImage& image, TImageColours colours)
{
    switch (colours) {
    case TImageColours::BlackAndWhite:
        // ThresholdDither maps each pixel to black or white without dither patterns.
        return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    case TImageColours::Colours16:
        // Pixels are mapped onto the 16 fixed colours above rather than onto a table chosen from
        // the image.
        return image.convertToFormat(QImage::Format_Indexed8, standardSixteenColours(),
                                     Qt::ThresholdDither | Qt::AvoidDither);
    case TImageColours::Colours256:
        // Without a given table, Qt builds the colour table itself.
        return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    case TImageColours::HighColour16Bit:
        return image.convertToFormat(QImage::Format_RGB16);
    case TImageColours::TrueColour24Bit:
        return image.convertToFormat(QImage::Format_RGB888);
    }
    // Only a value outside the five cases reaches here, and the image is returned unchanged.
    return image;
}

// ---- Graph Caption -----------------------------------------------------------------

TfrmGraphCaption::TfrmGraphCaption(const std::string& title, bool atTop, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGraphCaption"));
    setWindowTitle(QStringLiteral("Graph Caption"));
    auto* label = new QLabel(QStringLiteral("Enter Graph Caption"), this);
    edtCaption_ = new QLineEdit(qs(title), this);
    edtCaption_->setObjectName(QStringLiteral("edtCaption"));
    label->setBuddy(edtCaption_);

    auto* group = new QGroupBox(QStringLiteral("Caption Location"), this);
    rbTop_ = new QRadioButton(QStringLiteral("Top"), group);
    rbBottom_ = new QRadioButton(QStringLiteral("Bottom"), group);
    rbTop_->setObjectName(QStringLiteral("rbTop"));
    rbBottom_->setObjectName(QStringLiteral("rbBottom"));
    (atTop ? rbTop_ : rbBottom_)->setChecked(true);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(rbTop_);
    groupLayout->addWidget(rbBottom_);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edtCaption_);
    layout->addWidget(group);
    layout->addWidget(ok, 0, Qt::AlignRight);
    edtCaption_->setMinimumWidth(320);
}

std::string TfrmGraphCaption::Title() const
{
    // The caption is returned as typed, neither trimmed nor checked, and it may be empty.
    return str(edtCaption_->text());
}

bool TfrmGraphCaption::AtTop() const
{
    return rbTop_->isChecked();
}

// ---- Legend ------------------------------------------------------------------------

namespace {
constexpr int kLegendMinWidth = 195;
constexpr int kLegendMinHeight = 167;
constexpr int kLegendLeft = 10;
constexpr int kLegendGap = 5;
}  // namespace

TfrmLineNames::TfrmLineNames(std::vector<std::string> names, QWidget* parent)
    : QDialog(parent), names_(std::move(names))
{
    setObjectName(QStringLiteral("frmLineNames"));
    setWindowTitle(QStringLiteral("Legend"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Messages go through the onShowMessage member; as set here, it shows them with
    // ShowInformation over this dialog.
    onShowMessage = [this](const std::string& message) { ShowInformation(this, message); };

    auto* selectLabel = new QLabel(QStringLiteral("Select line to modify:"), this);
    lbLines_ = new QListWidget(this);
    lbLines_->setObjectName(QStringLiteral("lbLines"));
    auto* typeLabel = new QLabel(QStringLiteral("Type new legend below:"), this);
    edLine_ = new QLineEdit(this);
    edLine_->setObjectName(QStringLiteral("edLine"));
    ok_ = makeButton(QStringLiteral("&OK"), this);
    cancel_ = makeButton(QStringLiteral("&Cancel"), this);
    selectLabel_ = selectLabel;
    typeLabel_ = typeLabel;

    for (const std::string& name : names_)
        lbLines_->addItem(qs(name));
    // An empty list leaves no current row, so loadSelected loads nothing and editRow_ stays as
    // initialised.
    if (!names_.empty())
        lbLines_->setCurrentRow(0);
    // loadSelected is called directly because setCurrentRow above ran before currentRowChanged was
    // connected.
    loadSelected();

    connect(lbLines_, &QListWidget::currentRowChanged, this, [this](int) { loadSelected(); });
    // A click on the row that is already current fires no currentRowChanged, so itemClicked
    // reloads it as well.
    connect(lbLines_, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { loadSelected(); });
    connect(lbLines_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { loadSelected(); });
    // Enter commits the name without closing the dialog, since neither button is default or
    // auto-default.
    connect(edLine_, &QLineEdit::returnPressed, this, [this] { CommitEdit(); });
    // The filter commits the edit when the focus moves to another control of the dialog.
    edLine_->installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumSize(kLegendMinWidth, kLegendMinHeight);
    // No layout manager is used: layOut places every control by hand, here and on each resize.
    resize(260, 260);
    layOut();
}

void TfrmLineNames::loadSelected()
{
    const int row = lbLines_->currentRow();
    if (row < 0 || row >= static_cast<int>(names_.size()))
        return;
    // CommitEdit writes back to this row, not to whatever row is current in the list when it runs.
    editRow_ = row;
    edLine_->setText(qs(names_[static_cast<std::size_t>(row)]));
    // The field shows the name in its curve's colour.
    const plot::Rgb c = plot::paletteColour(row);
    QPalette palette = edLine_->palette();
    palette.setColor(QPalette::Text, QColor(c.r, c.g, c.b));
    edLine_->setPalette(palette);
}

bool TfrmLineNames::CommitEdit()
{
    // With no row loaded there is nothing to write, which counts as success.
    if (editRow_ < 0 || editRow_ >= static_cast<int>(names_.size()))
        return true;
    const QString text = edLine_->text();
    const std::size_t row = static_cast<std::size_t>(editRow_);
    // An empty name is refused: the message is shown, the stored name is put back, and false makes
    // done keep the dialog open.
    if (text.isEmpty()) {
        onShowMessage(kLineNeedsName);
        edLine_->setText(qs(names_[row]));
        return false;
    }
    names_[row] = str(text);
    // The list row's text is kept in step with names_.
    if (QListWidgetItem* item = lbLines_->item(editRow_))
        item->setText(text);
    return true;
}

void TfrmLineNames::done(int result)
{
    // OK taken from the keyboard leaves the field without a focus change:
    // the typed name still counts, and an empty one keeps the dialog open.
    if (result == QDialog::Accepted && editRow_ < static_cast<int>(names_.size()) &&
        str(edLine_->text()) != names_[static_cast<std::size_t>(editRow_)] && !CommitEdit())
        return;
    // This is reached for any result other than Accepted, for an unchanged name, or after a commit
    // that succeeded.
    QDialog::done(result);
}

bool TfrmLineNames::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edLine_ && event->type() == QEvent::FocusOut && isVisible()) {
        // Only a move to another control of this dialog counts as leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            CommitEdit();
    }
    // The event is never consumed, so the line edit still gets its focus-out.
    return QDialog::eventFilter(watched, event);
}

void TfrmLineNames::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void TfrmLineNames::layOut()
{
    // Controls 10 pixels from the left, 5 apart, the list taking what is left.
    const int w = width() - 2 * kLegendLeft;
    int y = kLegendGap;
    const int labelHeight = selectLabel_->sizeHint().height();
    selectLabel_->setGeometry(kLegendLeft, y, w, labelHeight);
    y += labelHeight + kLegendGap;
    const int editHeight = edLine_->sizeHint().height();
    const int buttonHeight = ok_->sizeHint().height();
    const int below = labelHeight + editHeight + buttonHeight + 4 * kLegendGap;
    // With height 260, labelHeight 16, editHeight 22 and buttonHeight 24, y is 26 and below is 82,
    // so the list gets 152 pixels and the buttons end 5 pixels above the bottom. The list never
    // shrinks under 20.
    const int listHeight = std::max(20, height() - y - below);
    lbLines_->setGeometry(kLegendLeft, y, w, listHeight);
    y += listHeight + kLegendGap;
    typeLabel_->setGeometry(kLegendLeft, y, w, labelHeight);
    y += labelHeight + kLegendGap;
    edLine_->setGeometry(kLegendLeft, y, w, editHeight);
    y += editHeight + kLegendGap;
    // The two buttons share the width less one gap: w 240 gives 117 pixels each.
    const int buttonWidth = (w - kLegendGap) / 2;
    ok_->setGeometry(kLegendLeft, y, buttonWidth, buttonHeight);
    cancel_->setGeometry(kLegendLeft + buttonWidth + kLegendGap, y, buttonWidth, buttonHeight);
}

// ---- Active Curves -----------------------------------------------------------------

namespace {
constexpr int kActiveMinWidth = 190;
constexpr int kActiveMinHeight = 234;
}  // namespace

TfrmActiveLines::TfrmActiveLines(std::vector<std::string> names, std::vector<bool> listed, QWidget* parent)
    : QDialog(parent), names_(std::move(names)), listed_(std::move(listed))
{
    setObjectName(QStringLiteral("frmActiveLines"));
    setWindowTitle(QStringLiteral("Active Curves"));
    // A listed vector shorter than names is padded with true; a longer one is cut to the number of
    // names.
    listed_.resize(names_.size(), true);

    auto* hint = new QLabel(QStringLiteral("Select Curves to Activate or Deactivate"), this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Active :"), this));
    head->addWidget(new QLabel(QStringLiteral("Curve"), this));
    head->addStretch();
    lbLines_ = new QListWidget(this);
    lbLines_->setObjectName(QStringLiteral("lbLines"));
    // Extended selection lets several curves be marked for ToggleSelected.
    lbLines_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        // Items start empty and get their text from showEntry, the one place where the status text
        // is formed.
        lbLines_->addItem(QString());
        showEntry(static_cast<int>(i));
    }

    toggleSelected_ = makeButton(QStringLiteral("Activate/Deactivate Selected"), this);
    activateAll_ = makeButton(QStringLiteral("Activate All"), this);
    deactivateAll_ = makeButton(QStringLiteral("Deactivate All"), this);
    auto* ok = makeButton(QStringLiteral("&OK"), this);
    auto* cancel = makeButton(QStringLiteral("&Cancel"), this);
    connect(lbLines_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ToggleEntry(lbLines_->row(item)); });
    connect(toggleSelected_, &QPushButton::clicked, this, [this] { ToggleSelected(); });
    connect(activateAll_, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(deactivateAll_, &QPushButton::clicked, this, [this] { SetAll(false); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* closeRow = new QHBoxLayout;
    closeRow->addWidget(ok);
    closeRow->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(head);
    layout->addWidget(lbLines_, 1);
    layout->addWidget(toggleSelected_);
    layout->addWidget(activateAll_);
    layout->addWidget(deactivateAll_);
    layout->addLayout(closeRow);
    setMinimumSize(kActiveMinWidth, kActiveMinHeight);
}

void TfrmActiveLines::showEntry(int index)
{
    const std::size_t i = static_cast<std::size_t>(index);
    const char* status = listed_[i] ? kCurveListed : kCurveUnlisted;
    // Each entry shows the status text, three spaces, then the curve's name.
    lbLines_->item(index)->setText(QString::fromLatin1(status) + QStringLiteral("   ") + qs(names_[i]));
}

void TfrmActiveLines::ToggleEntry(int index)
{
    // An index out of range, such as -1 from row() of an item that is not in the list, changes
    // nothing.
    if (index < 0 || index >= static_cast<int>(listed_.size()))
        return;
    const std::size_t i = static_cast<std::size_t>(index);
    listed_[i] = !listed_[i];
    showEntry(index);
}

void TfrmActiveLines::ToggleSelected()
{
    // Each selected row flips on its own, so a selection holding one listed and one unlisted curve
    // swaps both rather than making them equal.
    for (int i = 0; i < lbLines_->count(); ++i)
        if (lbLines_->item(i)->isSelected())
            ToggleEntry(i);
}

void TfrmActiveLines::SetAll(bool listed)
{
    // Every flag is set to the same value and every row's text redrawn, whatever is selected.
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        listed_[i] = listed;
        showEntry(static_cast<int>(i));
    }
}

}  // namespace dravik
