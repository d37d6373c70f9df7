#pragma once

// What the label journeys share: the sheet chosen in Document Setup.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "JourneySteps.h"
#include "printing/ui_DocumentSettings.h"

namespace pwtest {

// In the shown Document Setup, the sheet of that name chosen from the keyboard, down or up the list; the
// dialog is shot as "<shot>" and closed with OK.
inline void chooseLabelSheet(const QString& sheet, const std::function<void(QWidget*, const char*)>& shoot,
                             const char* shot)
{
    auto* setup = modal<ui_DocumentSettings>();
    ASSERT_TRUE(setup);
    expectCentredOverItsWindow(setup);
    QComboBox* presets = setup->presetBox();
    ASSERT_TRUE(presets);
    const int wanted = presets->findText(sheet);
    ASSERT_GE(wanted, 0) << sheet.toStdString();
    presets->setFocus();
    for (int guard = 0; presets->currentIndex() != wanted && guard < presets->count(); ++guard)
        press(presets, presets->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(presets->currentIndex(), wanted);
    shoot(setup, shot);
    setup->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

} // namespace pwtest
