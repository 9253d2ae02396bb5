// File names of the project as the window shows them; shared by the sources
// of TMainForm.
#pragma once

#include <QString>

#include <string>

namespace dravik::main_form_detail {

inline QString nativeFileName(const std::string& fileName) { return QString::fromStdString(fileName); }

} // namespace dravik::main_form_detail
