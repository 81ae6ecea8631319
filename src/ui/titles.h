#pragma once
// The title of the machine's message boxes.

#include <QString>

namespace slots::ui {

inline const QString kMessageTitle = QStringLiteral("Slots_zel");

} // namespace slots::ui
