#include "printing/prn_CardPrintTipWindowController.h"

#include <memory>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "printing/prn_Strings.h"
#include "platform/UserDefaults.h"

namespace {

std::unique_ptr<prn_CardPrintTipWindowController>& shared()
{
    static std::unique_ptr<prn_CardPrintTipWindowController> instance;
    return instance;
}

} // namespace

prn_CardPrintTipWindowController::prn_CardPrintTipWindowController()
{
    setWindowTitle(tr("Printing a Card"));
    auto* layout = new QVBoxLayout(this);
    auto* tip =
        new QLabel(pf::StringTable::string(
                       pf::StringTable::kDefault, QStringLiteral("cardPrintTip"),
                       tr("Load one sheet of card paper. A quad-fold card prints all four faces on one side: "
                          "fold the sheet in half across the top, then in half again. A half-fold card "
                          "prints its outside first; turn the sheet over when asked to print the inside.")),
                   this);
    tip->setWordWrap(true);
    tip->setMinimumWidth(380);
    layout->addWidget(tip);
    mShowAgainCheckBox = new QCheckBox(tr("Don't show this again"), this);
    layout->addWidget(mShowAgainCheckBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &prn_CardPrintTipWindowController::onClose);
}

prn_CardPrintTipWindowController& prn_CardPrintTipWindowController::sharedCardPrintTipWindowController()
{
    if (!shared())
        shared().reset(new prn_CardPrintTipWindowController());
    return *shared();
}

void prn_CardPrintTipWindowController::releaseSharedCardPrintTipWindowController()
{
    shared().reset();
}

bool prn_CardPrintTipWindowController::shouldShowCardPrintTip()
{
    const QVariant value = pf::UserDefaults::standard().value(QString::fromLatin1(kShowCardPrintTipKey));
    return !value.isValid() || value.toBool();
}

void prn_CardPrintTipWindowController::setShouldShowCardPrintTip(bool show)
{
    pf::UserDefaults::standard().setValue(QString::fromLatin1(kShowCardPrintTipKey), show);
}

void prn_CardPrintTipWindowController::runModal(QWidget* window)
{
    setParent(window, windowFlags());
    setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    exec();
    // The shared tip outlives the window it was shown on.
    setParent(nullptr, windowFlags());
}

void prn_CardPrintTipWindowController::onClose()
{
    setShouldShowCardPrintTip(!mShowAgainCheckBox->isChecked());
    done(1);
}
