/*
 * Provides the default behaviour of the four replaceable services: choosing a picture, picking a
 * month, finding the web address and opening a URL. Each initial() hands back a function and runs
 * nothing itself. Both dialogs are shown with open(), so the caller continues at once and the
 * answer arrives later through `done`, from the dialog's finished signal; the dialog then deletes
 * itself.
 */
#include "workspace/mw_WindowServices.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantMap>

#include "foundation/col_SupportedGraphicFormats.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "widgets/FileDialogFolders.h"

namespace {

constexpr char kBrandWebSiteKey[] = "MarrowbyWebSite";

// The chooser of a picture file of any placeable format, window-modal.
void choosePictureFile(QWidget* window, std::function<void(int, const mw_WindowServices::TakenPicture&)> done)
{
    // Qt's name filters take the patterns in one pair of parentheses, parted by blanks: *.png and
    // *.jpg would become "Pictures (*.png *.jpg)".
    const QString patterns = col_SupportedGraphicFormats::FileNamePatterns().join(QLatin1Char(' '));
    auto* dialog = new QFileDialog(window, QFileDialog::tr("Import Picture"),
                                   pf::FileDialogFolders::folder(pf::FileDialogFolders::Kind::Pictures),
                                   QFileDialog::tr("Pictures (%1)").arg(patterns));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QPointer<QFileDialog> guard(dialog);
    // The finished signal comes for accepting and for cancelling alike, so `done` hears of both.
    // The lambda owns `done` and goes when the dialog does.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [guard, done = std::move(done)](int result) {
        if (!guard)
            return;
        const QStringList files = guard->selectedFiles();
        if (result != QDialog::Accepted || files.isEmpty()) {
            done(0, {});
            return;
        }
        pf::FileDialogFolders::remember(pf::FileDialogFolders::Kind::Pictures, files.first());
        // The image stays null because the file is not read here; whoever receives the path has to
        // cope with a file that cannot be loaded.
        done(1, {QImage(), files.first()});
    });
    dialog->open();
}

// A month and a year, window-modal.
void chooseMonth(QWidget* window, const QDate& from, std::function<void(int, const QDate&)> done)
{
    auto* dialog = new QDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QDialog::tr("Calendar Date"));
    auto* month = new QComboBox(dialog);
    // Item index is the month less one (March is 2), which is why one is subtracted when selecting
    // and added when reading back.
    for (int m = 1; m <= 12; ++m)
        month->addItem(QLocale().standaloneMonthName(m));
    auto* year = new QSpinBox(dialog);
    year->setRange(1900, 2200);
    const QDate start = from.isValid() ? from : QDate::currentDate();
    month->setCurrentIndex(start.month() - 1);
    // The spin box limits the value to its range, so a start in 1850 shows as 1900.
    year->setValue(start.year());
    auto* fields = new QHBoxLayout;
    fields->addWidget(month, 1);
    fields->addWidget(year);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    QObject::connect(dialog, &QDialog::finished, dialog, [month, year, done = std::move(done)](int result) {
        // Cancelling passes a date too, the one the fields showed, so the receiver must go by the
        // code. The fields can still be read here, since deletion on close is deferred to the
        // event loop.
        done(result == QDialog::Accepted ? 1 : 0, QDate(year->value(), month->currentIndex() + 1, 1));
    });
    dialog->open();
}

// A missing file, one that cannot be read, a top level that is no map and an absent key all end in
// an empty string.
QString readBrandWebSite()
{
    const QString file = pf::Bundle::main().pathForResource(QStringLiteral("UserInterfaceConfiguration"),
                                                            QStringLiteral("plist"));
    if (file.isEmpty())
        return {};
    const std::optional<QVariant> configuration = pf::PropertyList::readFile(file);
    if (!configuration || configuration->typeId() != QMetaType::QVariantMap)
        return {};
    return configuration->toMap().value(QLatin1StringView(kBrandWebSiteKey)).toString();
}

// Read once: the toolbar asks whenever it validates.
QString brandWebSiteFromConfiguration()
{
    // The first call fixes the answer for the life of the process, even an empty one; a later
    // change to the file goes unnoticed.
    static const QString site = readBrandWebSite();
    return site;
}

} // namespace

namespace mw_WindowServices {

TakePicture::Type TakePicture::initial()
{
    return choosePictureFile;
}

PickCalendarDate::Type PickCalendarDate::initial()
{
    return chooseMonth;
}

BrandWebSite::Type BrandWebSite::initial()
{
    return brandWebSiteFromConfiguration;
}

OpenUrl::Type OpenUrl::initial()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

} // namespace mw_WindowServices
