/*
 * Carries out the link's window operations by finding the machine window's child widgets by object
 * name, and acts only on those that exist.
 */
#include "zellink.h"

#include <QLabel>

namespace slots::machine {

// findChild searches all descendants and gives null when none has that name, which every caller
// checks.
QWidget* ZelLink::child(const char* name) const { return w_.findChild<QWidget*>(QString::fromLatin1(name)); }

bool ZelLink::gamblePanelShown() const {
    const QWidget* panel = child("pandouble");
    return panel != nullptr && !panel->isHidden();
}

void ZelLink::hideNoMoneyPanel() {
    if (QWidget* panel = child("pannomoney")) panel->hide();
}

void ZelLink::clearCredit() {
    for (const char* name : {"PANELBANK", "Lblcredit"})
        if (auto* label = qobject_cast<QLabel*>(child(name))) label->clear();
}

void ZelLink::hideHighlightBoxes() {
    for (int cell = 1; cell <= 15; ++cell) w_.flasher(cell)->hide();
}

void ZelLink::disableDoubleButton() {
    if (QWidget* b = child("doublebutton")) b->setEnabled(false);
}

} // namespace slots::machine
