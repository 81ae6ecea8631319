#pragma once
// Building blocks of the three windows: text colours, and the frames, options, buttons and labels placed in twips.
// A 3-D frame is a QGroupBox, a 3-D option a QRadioButton, a 3-D button a
// QPushButton.

#include <QColor>
#include <QFont>
#include <QString>

#include "ui/fonts.h"
#include "ui/twips.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace slots::windows {

using ui::defaultWindowFont;
using ui::kComic;
using ui::kSans;
using ui::kTimes;
using ui::layoutFont;
using ui::px;
using ui::twipsRect;

inline const QColor kBlue{0x00, 0x00, 0xff};
inline const QColor kRed{0xff, 0x00, 0x00};
inline const QColor kDarkBlue{0x00, 0x00, 0xc0};

// Text colour of labels, buttons, options, frame titles and text boxes.
void setTextColour(QWidget* w, const QColor& colour);

// Each maker names the control, places it in twips of its container and
// sets its font; colours are set by the caller where the layout gives one.
QGroupBox* makeFrame(QWidget* parent, const QString& name, int l, int t, int w, int h, const QString& caption);
QRadioButton* makeOption(QWidget* parent, const QString& name, int l, int t, int w, int h, const QString& caption,
                         const QFont& font);
QPushButton* makeButton(QWidget* parent, const QString& name, int l, int t, int w, int h, const QString& caption,
                        const QFont& font);
QLabel* makeLabel(QWidget* parent, const QString& name, int l, int t, int w, int h, const QString& text,
                  const QFont& font);
// A single-line border around a label.
void giveBorder(QLabel* label);

} // namespace slots::windows
