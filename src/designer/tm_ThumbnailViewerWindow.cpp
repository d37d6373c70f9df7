#include "designer/tm_ThumbnailViewerWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "designer/tm_ThumbnailPicture.h"
#include "designer/tm_ThumbnailView.h"
#include "document/mw_Document.h"
#include "foundation/SDocThumbPreferences.h"
#include "platform/UndoManager.h"
#include "workspace/mw_EditorHost.h"

namespace {

// The document of the editing window shown in `window`; null for any other window.
mw_Document* DocumentOfWindow(const QWindow* window)
{
    if (!window)
        return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window) {
            const auto* editing = dynamic_cast<const mw_EditorHost*>(top);
            return editing ? editing->document() : nullptr;
        }
    }
    return nullptr;
}

} // namespace

tm_ThumbnailViewerWindow::tm_ThumbnailViewerWindow(mw_Document* document, QWidget* parent,
                                                   const SDocThumbPreferences* preferences)
    : QDialog(parent), mPreferences(preferences ? *preferences : SDocThumbPreferences::GetInstance()),
      mSizes(new QComboBox(this)), mView(new tm_ThumbnailView(this)), mInfo(new QLabel(this)),
      mStatus(new QLabel(this)), mCustom(new QCheckBox(tr("Custom Thumbnail"), this)),
      mBrowse(new QPushButton(tr("Browse…"), this))
{
    setWindowTitle(tr("Thumbnail Viewer"));
    mSizes->addItems(tm_ThumbnailPicture::SizeItems(mPreferences));
    mSizes->setCurrentIndex(0);
    mInfo->setAlignment(Qt::AlignCenter);
    mStatus->setWordWrap(true);
    mView->setToolTip(tr("Drop a JPEG, PNG or JPEG 2000 picture here to make it the custom thumbnail."));
    auto* done = new QPushButton(tr("Done"), this);
    done->setToolTip(tr("The thumbnails are written again when the document is saved."));

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(tr("Size:"), this));
    sizeRow->addWidget(mSizes);
    sizeRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mCustom);
    buttons->addWidget(mBrowse);
    buttons->addStretch();
    buttons->addWidget(done);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sizeRow);
    layout->addWidget(mView, 1);
    layout->addWidget(mInfo);
    layout->addWidget(mStatus);
    layout->addLayout(buttons);
    resize(560, 640);

    connect(mSizes, &QComboBox::currentIndexChanged, this, &tm_ThumbnailViewerWindow::updateThumbnail);
    connect(mCustom, &QCheckBox::toggled, this, &tm_ThumbnailViewerWindow::onCustomToggled);
    connect(mBrowse, &QPushButton::clicked, this, &tm_ThumbnailViewerWindow::browseForPicture);
    connect(mView, &tm_ThumbnailView::fileDropped, this, &tm_ThumbnailViewerWindow::takeCustomPicture);
    connect(done, &QPushButton::clicked, this, &QDialog::close);
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            &tm_ThumbnailViewerWindow::onFocusWindowChanged);

    showNothing(tr("No document"));
    followDocument(document ? document : DocumentOfWindow(QGuiApplication::focusWindow()));
}

tm_ThumbnailViewerWindow::~tm_ThumbnailViewerWindow() = default;

void tm_ThumbnailViewerWindow::followDocument(mw_Document* document)
{
    if (!document || (document == mDocument && document->mwModel() == mModel))
        return;
    unfollowDocument();
    mDocument = document;
    // The followed project goes with its document: nothing is shown until another one is followed.
    connect(document, &pf::Document::closing, this, [this] {
        unfollowDocument();
        mDocument = nullptr;
        showNothing(tr("No document"));
    });
    // A custom picture undone or redone shows at once.
    connect(document->undoManager(), &pf::UndoManager::didUndo, this,
            &tm_ThumbnailViewerWindow::updateThumbnail);
    connect(document->undoManager(), &pf::UndoManager::didRedo, this,
            &tm_ThumbnailViewerWindow::updateThumbnail);
    updateThumbnail();
}

void tm_ThumbnailViewerWindow::unfollowDocument()
{
    if (!mDocument)
        return;
    disconnect(mDocument, nullptr, this, nullptr);
    disconnect(mDocument->undoManager(), nullptr, this, nullptr);
}

const dm_MWModel* tm_ThumbnailViewerWindow::model() const
{
    return mDocument ? mDocument->mwModel() : nullptr;
}

void tm_ThumbnailViewerWindow::updateThumbnail()
{
    const dm_MWModel* project = model();
    mModel = project;
    if (!project) {
        showNothing(tr("No document"));
        return;
    }
    const bool custom = tm_ThumbnailPicture::IsCustomThumbnail(*project);
    {
        const QSignalBlocker blocker(mCustom);
        mCustom->setChecked(custom);
    }
    mCustom->setEnabled(true);
    mBrowse->setEnabled(custom);
    mStatus->clear();
    const int side = tm_ThumbnailPicture::SideOfItem(mSizes->currentText());
    const tm_ThumbnailPicture::Shown shown =
        tm_ThumbnailPicture::Thumbnail(mDocument->modelToDraw(), mPreferences, side);
    mView->setPicture(shown.image);
    mInfo->setText(shown.info);
}

bool tm_ThumbnailViewerWindow::takeCustomPicture(const QString& path)
{
    if (!model())
        return false;
    QString reason;
    const bool taken = tm_ThumbnailPicture::SetCustomThumbnailFromFile(*mDocument, path, &reason);
    updateThumbnail();
    if (!taken)
        mStatus->setText(reason);
    return taken;
}

QString tm_ThumbnailViewerWindow::info() const
{
    return mInfo->text();
}

QString tm_ThumbnailViewerWindow::status() const
{
    return mStatus->text();
}

QImage tm_ThumbnailViewerWindow::picture() const
{
    return mView->picture();
}

void tm_ThumbnailViewerWindow::onFocusWindowChanged(QWindow* window)
{
    followDocument(DocumentOfWindow(window));
}

void tm_ThumbnailViewerWindow::onCustomToggled(bool on)
{
    if (model())
        tm_ThumbnailPicture::SetIsCustomThumbnail(*mDocument, on);
    updateThumbnail();
}

void tm_ThumbnailViewerWindow::browseForPicture()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Choose a Thumbnail Picture"), QString(),
                                                      tr("Pictures (*.jpg *.JPG *.jpeg *.png)"));
    if (!path.isEmpty())
        takeCustomPicture(path);
}

void tm_ThumbnailViewerWindow::showNothing(const QString& info)
{
    mModel = nullptr;
    mView->setPicture(QImage());
    mInfo->setText(info);
    mStatus->clear();
    mCustom->setEnabled(false);
    mBrowse->setEnabled(false);
}
