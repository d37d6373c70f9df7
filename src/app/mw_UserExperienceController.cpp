#include "app/mw_UserExperienceController.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/mw_UserExperienceRegistry.h"
#include "foundation/cf_Failure.h"
#include "platform/AttributedString.h"
#include "platform/RtfReader.h"
#include "widgets/DialogParent.h"

mw_UserExperienceController::mw_UserExperienceController(const mw_UserExperienceRegistry& registry,
                                                         const QString& applicationName,
                                                         const QString& iconPath,
                                                         const QByteArray& privacyRtf)
    : mRegistry(registry), mWindow(new QDialog)
{
    mWindow->setWindowTitle(applicationName);
    mWindow->setModal(true);

    auto* layout = new QVBoxLayout(mWindow);
    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(mWindow);
    const QPixmap picture(iconPath);
    if (!picture.isNull())
        icon->setPixmap(picture.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon->setVisible(!picture.isNull());
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* question =
        new QLabel(QObject::tr("<b>Help us improve %1</b><br>%1 can record which features you use "
                               "and send this anonymous information to us. No document content "
                               "and nothing that identifies you is recorded.")
                       .arg(applicationName),
                   mWindow);
    question->setWordWrap(true);
    header->addWidget(question, 1);
    layout->addLayout(header);

    auto* statement = new QTextBrowser(mWindow);
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(privacyRtf.isEmpty());
        const pf::AttributedString text = pf::RtfReader::read(privacyRtf);
        CF_FAIL_IF(text.isNull());
        text.copyInto(*statement->document());
        statement->moveCursor(QTextCursor::Start);
    });
    statement->setMinimumHeight(140);
    layout->addWidget(statement);

    // Consent is asked, not assumed: neither answer is chosen and OK waits for one.
    mParticipate = new QRadioButton(QObject::tr("Yes, I want to take part"), mWindow);
    mDecline = new QRadioButton(QObject::tr("No, thank you"), mWindow);
    layout->addWidget(mParticipate);
    layout->addWidget(mDecline);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, mWindow);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    for (QRadioButton* answer : {mParticipate, mDecline})
        QObject::connect(answer, &QRadioButton::toggled, ok, [ok] { ok->setEnabled(true); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, mWindow, [this] { okButton(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, mWindow, [this] { cancelButton(); });
    layout->addWidget(buttons);
    mWindow->resize(480, mWindow->sizeHint().height());
}

mw_UserExperienceController::~mw_UserExperienceController()
{
    delete mWindow;
}

void mw_UserExperienceController::showUserExperience()
{
    // Over the window that is shown, then on its own again: the controller keeps the dialog.
    if (QWidget* window = pf::dialogParent())
        mWindow->setParent(window, mWindow->windowFlags());
    mWindow->exec();
    if (mWindow)
        mWindow->setParent(nullptr, mWindow->windowFlags());
}

void mw_UserExperienceController::selectParticipation(bool participate)
{
    (participate ? mParticipate : mDecline)->setChecked(true);
}

void mw_UserExperienceController::okButton()
{
    if (!mParticipate->isChecked() && !mDecline->isChecked())
        return;
    mRegistry.setRegistryValue(mParticipate->isChecked() ? mw_UserExperienceRegistry::Participates
                                                         : mw_UserExperienceRegistry::Declined);
    mWindow->accept();
}

void mw_UserExperienceController::cancelButton()
{
    mWindow->reject();
}
