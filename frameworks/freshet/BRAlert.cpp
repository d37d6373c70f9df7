/*
 * Builds the alert's widgets and maps its endings to return codes. Button clicks, Escape and
 * closing the window go through pressButton, which adds the button's index to kFirstButtonReturn;
 * these and end() meet in QDialog::done, which emits finished. The widgets are children of the
 * dialog and go with it. The bar exists just for the two progress modes, so mProgress is checked
 * before it is touched.
 */
#include "freshet/BRAlert.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kProgressWidth = 360;

} // namespace

BRAlert::BRAlert(const QString& messageText, const QString& informativeText, const QStringList& buttonTitles,
                 Progress progress, QWidget* parent)
    : QDialog(parent), mMessageText(messageText), mInformativeText(informativeText),
      mButtonTitles(buttonTitles), mProgress(progress)
{
    setWindowTitle(messageText);

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);

    auto* message = new QLabel(messageText, this);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    message->setWordWrap(true);
    auto* informative = new QLabel(informativeText, this);
    informative->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(message);
    texts->addWidget(informative);
    if (progress != Progress::None) {
        mProgressBar = new QProgressBar(this);
        mProgressBar->setMinimumWidth(kProgressWidth);
        mProgressBar->setTextVisible(false);
        // An empty range makes Qt draw a busy indicator instead of a share.
        if (progress == Progress::Indeterminate)
            mProgressBar->setRange(0, 0);
        else
            mProgressBar->setRange(0, 100);
        mProgressBar->setValue(0);
        texts->addWidget(mProgressBar);
    }

    auto* buttons = new QDialogButtonBox(this);
    // Without titles the loop below adds nothing, so this button takes index 0 and returns 1000.
    if (buttonTitles.isEmpty()) {
        QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
        connect(ok, &QPushButton::clicked, this, [this] { pressButton(0); });
    }
    for (int index = 0; index < buttonTitles.size(); ++index) {
        QPushButton* button = buttons->addButton(buttonTitles.at(index), QDialogButtonBox::ActionRole);
        connect(button, &QPushButton::clicked, this, [this, index] { pressButton(index); });
    }

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Ties the window to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void BRAlert::Deleter::operator()(BRAlert* alert) const
{
    // Signals are cut first so that hiding cannot reach the owner; deletion waits because the
    // owner may drop the alert from within one of its own signals.
    alert->disconnect();
    alert->hide();
    alert->deleteLater();
}

void BRAlert::begin()
{
    show();
    raise();
}

int BRAlert::progressValue() const
{
    return mProgress == Progress::Determinate ? mProgressBar->value() : -1;
}

void BRAlert::setProgressValue(int percent)
{
    if (mProgress == Progress::Determinate)
        mProgressBar->setValue(std::clamp(percent, 0, 100));
}

void BRAlert::setProgress(qint64 receivedBytes, qint64 expectedBytes)
{
    // Integer division rounds down: 2047 of 2048 bytes give 99, and 100 appears when all have
    // arrived.
    setProgressValue(expectedBytes > 0 ? int(receivedBytes * 100 / expectedBytes) : 0);
}

void BRAlert::reject()
{
    // The base class would end with QDialog::Rejected, a code outside the button range that owners
    // compare against.
    pressButton(0);
}
