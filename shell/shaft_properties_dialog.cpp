/*
 * Input dialog for the seven drilled-shaft properties, shown beside a TShaftSketch picture with a
 * read-only note below. A static FieldSpec table drives the constructor, which builds one numeric
 * field per entry with its range limits, an optional tooltip and an optional note row. shaftValues
 * maps the same index to a project member. Because fieldSpecs, fields_ and the project values
 * share one order, loading and storing are plain index loops.
 */
#include "shell/shaft_properties_dialog.h"

#include "shell/help_pages.h"
#include "shell/program_data.h"
#include "shell/shaft_sketch_widget.h"
#include "units/data_edit_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace dravik {

namespace {

// The limits of every field are those of the range table.
struct FieldSpec {
    // Label text. An ampersand marks the mnemonic letter, as in the other dialogs.
    const char* caption;
    // Units code passed to addNumberField. It is empty for the dimensionless bell ratio.
    const char* unitsString;
    TInputId limits;
    const char* note;      // shown under the label; may be empty
    const char* hint;      // may be empty
};

// Built once, on the first call, as a function-local static. Its length is tied to kFieldCount, so
// adding a field means changing this table, shaftValues and the count together.
const std::array<FieldSpec, TfrmShaftpeneta::kFieldCount>& fieldSpecs()
{
    static const std::array<FieldSpec, TfrmShaftpeneta::kFieldCount> specs{{
        {"Minimum Shaft Diameter, B, to be Considered", "L2", TInputId::MinDiameter, "",
         "Practical minimum value is 2 ft or 0.6 m"},
        {"Maximum Shaft Diameter, B, to be Considered", "L2", TInputId::MaxDiameter, "(Enter 0 if same as minimum)",
         "Practical maximum is 12 ft or 3.6 m"},
        {"&Ratio of Base Diameter to Shaft Diameter,  Bb/B", "", TInputId::BellRatio, "(Enter 0 for straight shaft)",
         "Usual value for belled shafts is 3"},
        {"&Angle of Bell with Respect to Vertical,  Ang ", "deg", TInputId::BellAngle, "(Enter 0 for straight shaft)",
         "Usual value for belled shafts is 45 degrees"},
        {"Length of &Upper Exclusion Zone without Skin Friction, Lue", "L2", TInputId::UpperExclusion, "", ""},
        {"Length of Bottom Portion of Shaft without Skin Friction, Lle", "L2", TInputId::LowerExclusion, "",
         "From top of bell for belled shafts or from base for straight shafts"},
        {"&Modulus of Elasticity of Drilled Shaft ", "F/L^2", TInputId::ShaftModulus, "", ""},
    }};
    return specs;
}

// The seven shaft values of the project, in the order of the fields.
template <class Values>
auto shaftValues(Values& project)
{
    // When project is const these are pointers to const. loadFields gets read-only pointers from
    // TProjectValues, and storeFields gets writable ones from project(). The member order must
    // match fieldSpecs entry for entry.
    return std::array{&project.MinDiameter,    &project.MaxDiameter,    &project.BellRatio,   &project.BellAngle,
                      &project.UpperExclusion, &project.LowerExclusion, &project.ShaftModulus};
}

} // namespace

// Returns one string per line, and the empty strings become blank lines between paragraphs once
// the constructor joins the list with newlines.
QStringList TfrmShaftpeneta::NoteLines()
{
    return {
        QStringLiteral("Shaft diameter, B, is automatically incremented in 6-inch or 0.15 m increments between the specified minimum "),
        QStringLiteral("and maximum diameters."),
        QString(),
        QStringLiteral("For shafts in cohesive soils, the upper exclusion zone, Lue, is used to eliminate side resistance lost due to "),
        QStringLiteral("desiccation cracking and the lower exclusion zone, Lle, is used to account for side resistance lost due to horizontal "),
        QStringLiteral("stress loss under loading.  "),
        QString(),
        QStringLiteral("For shafts in cohesive soils, a lower exclusion zone for side resistance is usually not recommended for uplift loading. "),
        QString(),
        QStringLiteral("No exclusion zones are recommended for shafts in cohesionless soils."),
        QString(),
        QStringLiteral("Bells should not be specified for shafts in cohesionless soils or rock."),
    };
}

TfrmShaftpeneta::TfrmShaftpeneta(TDialogHost& host, QWidget* parent)
    : TInputDialog(host, tr("Drilled-Shaft Properties"), help_page::kShaftProperties, parent)
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* grid = new QGridLayout;
    // row advances separately from i because a field with a note takes an extra grid row. Three
    // specs carry notes, so the seven fields fill ten rows.
    int row = 0;
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldSpec& spec = fieldSpecs()[static_cast<std::size_t>(i)];
        TDataEdit* field = addNumberField(grid, row++, QString::fromUtf8(spec.caption), QString::fromUtf8(spec.unitsString));
        // Names run from DataEdit1 to DataEdit7, which matches the 1-based DataEdit accessor.
        field->setObjectName(QStringLiteral("DataEdit%1").arg(i + 1));
        checkWithRangeTable(field, spec.limits);
        // An empty hint or note is detected by its first character being the terminator. No
        // tooltip or label is created in that case.
        if (*spec.hint)
            field->setToolTip(QString::fromUtf8(spec.hint));
        if (*spec.note) {
            auto* note = new QLabel(QString::fromUtf8(spec.note), this);
            // The note goes in column 0 of its own row, directly under the field's label.
            grid->addWidget(note, row++, 0);
        }
        // Stored at index i, the same index that shaftValues uses for the project member.
        fields_[static_cast<std::size_t>(i)] = field;
    }
    // Stretching column 0 gives the labels any extra width, and the grid as a whole takes the
    // stretch against the sketch.
    grid->setColumnStretch(0, 1);
    top->addLayout(grid, 1);
    sketch_ = new TShaftSketch(this);
    top->addWidget(sketch_);
    outer->addLayout(top);

    note_ = new QPlainTextEdit(this);
    note_->setObjectName(QStringLiteral("Note"));
    note_->setReadOnly(true);
    note_->setFocusPolicy(Qt::NoFocus);
    note_->setPlainText(NoteLines().join(QLatin1Char('\n')));
    // The height is 13 line spacings plus the frame on both sides plus 8 pixels. For example, a
    // 15-pixel spacing with 1-pixel frames gives 195 + 2 + 8 = 205 pixels. NoteLines supplies 12
    // lines.
    note_->setFixedHeight(note_->fontMetrics().lineSpacing() * 13 + 2 * note_->frameWidth() + 8);
    outer->addWidget(note_);
}

void TfrmShaftpeneta::loadFields(const TProjectValues& values)
{
    const auto shown = shaftValues(values);
    for (int i = 0; i < kFieldCount; ++i)
        fields_[static_cast<std::size_t>(i)]->SetNumber(*shown[static_cast<std::size_t>(i)]);
}

void TfrmShaftpeneta::storeFields()
{
    const auto values = shaftValues(project());
    for (int i = 0; i < kFieldCount; ++i)
        storeNumber(*values[static_cast<std::size_t>(i)], fields_[static_cast<std::size_t>(i)]);
}

} // namespace dravik
