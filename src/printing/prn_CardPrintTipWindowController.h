#pragma once

#include <QDialog>

class QCheckBox;

// The tip shown before a greeting card prints (how to load the paper and fold the sheet), with a box
// to stop showing it. One shared instance.
class prn_CardPrintTipWindowController : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kShowCardPrintTipKey[] = "showCardPrintTip";

    [[nodiscard]] static prn_CardPrintTipWindowController& sharedCardPrintTipWindowController();
    static void releaseSharedCardPrintTipWindowController();
    // Whether the tip shows before cards print (on unless the person turned it off).
    [[nodiscard]] static bool shouldShowCardPrintTip();
    static void setShouldShowCardPrintTip(bool show);

    // Shows the tip modally; its window-modal form on a window when one is given.
    void runModal(QWidget* window = nullptr);
    // The close button: stores the check box's choice and ends the tip.
    void onClose();
    [[nodiscard]] QCheckBox* showAgainCheckBox() const { return mShowAgainCheckBox; }

private:
    prn_CardPrintTipWindowController();

    QCheckBox* mShowAgainCheckBox = nullptr;
};
