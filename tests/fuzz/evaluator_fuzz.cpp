// Fuzz target: typed entries through the expression evaluator and the numeric
// edit field. Built by scripts/fuzz.sh with libFuzzer and the address and
// undefined-behaviour sanitizers.
//
// Besides "no crash, no hang, no sanitizer report", every input must end in
// one of three ways: a finite value that survives its 18-digit text, an
// EAssignError whose message starts with the evaluator's first line, or an
// EArithmeticError. Anything else aborts the run.
#include "units/data_edit.h"
#include "units/evaluator.h"
#include "units/number_format.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkValue(long double value)
{
    require(std::isfinite(value));
    long double back = 0;
    require(dravik::ParseReal(dravik::FormatGeneral18(value), back) != dravik::ParseStatus::Invalid);
}

void evaluateEntry(const std::string& text)
{
    try {
        checkValue(dravik::Evaluate(text));
    } catch (const dravik::EAssignError& e) {
        require(std::string_view(e.what()).substr(0, dravik::kEntryNotEvaluatedPrefix.size()) ==
                dravik::kEntryNotEvaluatedPrefix);
    } catch (const dravik::EArithmeticError&) {
    }
}

void checkEditField(const std::string& text, bool integerOnly, bool hex)
{
    dravik::TDataEditModel field;
    field.SetMinVal(-1000);
    field.SetMaxVal(1000);
    field.SetIntegerOnly(integerOnly);
    field.SetHex(hex);
    field.SetText(text);
    try {
        const auto result = field.ExitCheck();
        require(result.valid == field.Valid());
        require(result.valid == result.message.empty());
        if (result.valid) {
            // An accepted entry is replaced by a text that reads back within
            // the limits (and whole in an integer field).
            const long double value = field.Number();
            require(value >= -1000 && value <= 1000);
            require(!integerOnly || value == std::trunc(value));
        }
    } catch (const dravik::EArithmeticError&) {
        require(!field.Valid());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the program's decimal separator and the field kind.
    const std::uint8_t mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const dravik::DecimalSeparatorGuard separator((mode & 1) ? ',' : '.');
    evaluateEntry(text);
    checkEditField(text, (mode & 2) != 0, (mode & 4) != 0);
    return 0;
}
