#include "controls3d.h"

#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>


namespace slots::windows {

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        pal.setColor(QPalette::Active, role, colour);
        pal.setColor(QPalette::Inactive, role, colour);
    }
    w->setPalette(pal);
}

QGroupBox* makeFrame(QWidget* parent, const QString& name, int l, int t, int w, int h, const QString& caption)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setGeometry(twipsRect(l, t, w, h));
    frame->setFont(layoutFont(kTimes, 11.25));
    setTextColour(frame, kBlue);
    return frame;
}

QRadioButton* makeOption(QWidget* parent, const QString& name, int l, int t, int w, int h, const QString& caption,
                         const QFont& font)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    option->setGeometry(twipsRect(l, t, w, h));
    option->setFont(font);
    // Group boxes hand their title colour down; an option shows black unless told.
    setTextColour(option, Qt::black);
    return option;
}

QPushButton* makeButton(QWidget* parent, const QString& name, int l, int t, int w, int h, const QString& caption,
                        const QFont& font)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(twipsRect(l, t, w, h));
    button->setFont(font);
    setTextColour(button, Qt::black);
    return button;
}

QLabel* makeLabel(QWidget* parent, const QString& name, int l, int t, int w, int h, const QString& text,
                  const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(twipsRect(l, t, w, h));
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    setTextColour(label, Qt::black);
    return label;
}

void giveBorder(QLabel* label)
{
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
}

} // namespace slots::windows
