/*
 * A dialog collects the data of a mail merge and keeps the choices, merge fields and records in
 * one settings object. The buttons and lists mostly just write to that object; its change signals
 * lead back here, where the source is read again, fields and records are stored and the record
 * browser is redrawn. File reading goes through a progress helper, and its outcome is handed over
 * before the dialog uses it. Those signals are connected when the dialog is launched and dropped
 * on Finish, on Cancel and in the destructor, so page changes and fresh reads need a launch first.
 */
#include "merge/mrg_MergeWizard.h"

#include <algorithm>
#include <utility>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/mw_MergeSettings.h"
#include "foundation/CReportError.h"
#include "merge/mrg_MergeRecords.h"
#include "platform/HelpManager.h"
#include "platform/UserDefaults.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/WorkWithProgress.h"

namespace {

// The identifier travels with the list item because the visible name can't serve as a key: two
// entries may share one, and an entry without a name shows a placeholder.
constexpr int kIdentifierRole = Qt::UserRole;

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}

QLabel* note(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// Rows hidden by the people filter are passed over even when they are still selected, so the
// result holds only what is both selected and in view. The order is that of the list, not that of
// the clicks.
QStringList selectedIdentifiers(const QListWidget* list)
{
    QStringList identifiers;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected() && !list->item(i)->isHidden())
            identifiers.append(list->item(i)->data(kIdentifierRole).toString());
    return identifiers;
}

} // namespace

// Every key the dialog works with gets a start value here, so a launch without settings begins on
// the source type page with the address book as source. The interface has to exist before the
// lists are filled, and the address book has to be loaded before that too, since the lists are
// built from it.
mrg_MergeWizard::mrg_MergeWizard(QWidget* parent)
    : QDialog(parent),
      mSettings(std::make_shared<mw_MergeSettings>(QVariantMap{
          {QLatin1String(mw_MergeSettings::kFilePathKey), QString()},
          {QLatin1String(mw_MergeSettings::kMergeSourceTypeKey), uint(mw_MergeSettings::AddressBook)},
          {QLatin1String(mw_MergeSettings::kSelectedWizardTabIndexKey),
           int(mw_MergeSettings::SourceTypePage)},
          {QLatin1String(mw_MergeSettings::kUseFirstRecordAsFieldsKey), false},
          {QLatin1String(mw_MergeSettings::kSelectedAddressBookRecordsKey), QStringList()},
          {QLatin1String(mw_MergeSettings::kMergeFieldsKey), QStringList()},
          {QLatin1String(mw_MergeSettings::kMergeRecordsKey), QVariantList()}}))
{
    setWindowTitle(tr("Mail Merge"));
    buildInterface();
    const QStringList files =
        pf::UserDefaults::standard().value(QLatin1String(kAddressBookFilesKey)).toStringList();
    loadAddressBook(files);
    fillAddressBookLists();
}

// The settings object is shared through settings() and can outlive the dialog, so the connections
// to it are cut before the members they use go away.
mrg_MergeWizard::~mrg_MergeWizard()
{
    stopObserving();
}

// Interface

void mrg_MergeWizard::buildInterface()
{
    // The pages are added in the order of the page numbers in the settings, because showPage
    // passes such a number straight to the stack. A new page has to go in at the position that
    // equals its number. The problem line and the record browser sit below the stack and serve
    // both data pages.
    auto* layout = new QVBoxLayout(this);
    mPages = new QStackedWidget;
    mPages->addWidget(buildSourceTypePage());
    mPages->addWidget(buildAddressBookPage());
    mPages->addWidget(buildFilePage());
    layout->addWidget(mPages);

    mProblemLabel = note(QString());
    mProblemLabel->setStyleSheet(QStringLiteral("color: #b00020;"));
    mProblemLabel->setObjectName(QStringLiteral("problem"));
    // Rich text is needed for the details link and the line breaks. Text that comes from the data
    // must therefore be escaped before it gets here, as selectRecord and problemSummary do.
    mProblemLabel->setTextFormat(Qt::RichText);
    connect(mProblemLabel, &QLabel::linkActivated, this, &mrg_MergeWizard::showProblemDetails);
    layout->addWidget(mProblemLabel);
    mRecordBrowser = buildRecordBrowser();
    layout->addWidget(mRecordBrowser, 1);

    auto* buttons = new QHBoxLayout;
    mBackButton = new QPushButton(tr("Back"));
    mNextButton = new QPushButton(tr("Next"));
    auto* cancel = new QPushButton(tr("Cancel"));
    mFinishButton = new QPushButton(tr("Finish"));
    mFinishButton->setDefault(true);
    auto* help = new QPushButton(tr("Help"));
    buttons->addWidget(help);
    buttons->addWidget(mBackButton);
    buttons->addWidget(mNextButton);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(mFinishButton);
    layout->addLayout(buttons);
    connect(mBackButton, &QPushButton::clicked, this, &mrg_MergeWizard::onBack);
    connect(mNextButton, &QPushButton::clicked, this, &mrg_MergeWizard::onNext);
    connect(cancel, &QPushButton::clicked, this, &mrg_MergeWizard::onCancel);
    connect(mFinishButton, &QPushButton::clicked, this, &mrg_MergeWizard::onFinish);
    connect(help, &QPushButton::clicked, this, &mrg_MergeWizard::onHelp);
    resize(560, 520);
}

QWidget* mrg_MergeWizard::buildSourceTypePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(tr("Where do the names and addresses come from?")));
    mAddressBookChoice = new QRadioButton(tr("People and groups of an address book (vCard files)"));
    mFileChoice = new QRadioButton(tr("A text file of comma, tab or semicolon separated values"));
    auto* group = new QButtonGroup(page);
    // The button ids are the source type values themselves, so the id of a click can be stored
    // without a translation.
    group->addButton(mAddressBookChoice, mw_MergeSettings::AddressBook);
    group->addButton(mFileChoice, mw_MergeSettings::TextFile);
    layout->addWidget(mAddressBookChoice);
    layout->addWidget(mFileChoice);
    layout->addWidget(
        note(tr("Each record fills the merge fields of one printed copy. Choose Next to pick the "
                "data.")));
    layout->addStretch(1);
    // idClicked reports clicks only, not setChecked, so syncControls can set the buttons without
    // writing back to the settings.
    connect(group, &QButtonGroup::idClicked, this,
            [this](int id) { mSettings->setMergeSourceType(uint(id)); });
    return page;
}

QWidget* mrg_MergeWizard::buildAddressBookPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(tr("Choose people or groups")));
    auto* files = new QHBoxLayout;
    mAddressBookFilesLabel = note(QString());
    auto* choose = new QPushButton(tr("Address Book Files..."));
    files->addWidget(mAddressBookFilesLabel, 1);
    files->addWidget(choose);
    layout->addLayout(files);
    connect(choose, &QPushButton::clicked, this, &mrg_MergeWizard::onChooseAddressBookFiles);

    mPeopleFilter = new QLineEdit;
    mPeopleFilter->setPlaceholderText(tr("Search people"));
    mPeopleFilter->setClearButtonEnabled(true);
    layout->addWidget(mPeopleFilter);
    // The selection signals of both lists are connected in fillAddressBookLists, not here.
    auto* lists = new QSplitter;
    mGroups = new QListWidget;
    mGroups->setObjectName(QStringLiteral("groups"));
    mGroups->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mPeople = new QListWidget;
    mPeople->setObjectName(QStringLiteral("people"));
    mPeople->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* groupBox = new QWidget;
    auto* groupLayout = new QVBoxLayout(groupBox);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->addWidget(new QLabel(tr("Groups")));
    groupLayout->addWidget(mGroups);
    auto* peopleBox = new QWidget;
    auto* peopleLayout = new QVBoxLayout(peopleBox);
    peopleLayout->setContentsMargins(0, 0, 0, 0);
    peopleLayout->addWidget(new QLabel(tr("People")));
    peopleLayout->addWidget(mPeople);
    lists->addWidget(groupBox);
    lists->addWidget(peopleBox);
    lists->setStretchFactor(1, 2);
    layout->addWidget(lists, 1);
    layout->addWidget(note(tr("Without a choice, every person of the address book is merged.")));
    // An empty search text is contained in every name, so clearing the field shows all people
    // again. Rows are hidden, not removed, and keep their identifiers.
    connect(mPeopleFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        for (int i = 0; i < mPeople->count(); ++i)
            mPeople->item(i)->setHidden(!mPeople->item(i)->text().contains(text, Qt::CaseInsensitive));
    });
    return page;
}

QWidget* mrg_MergeWizard::buildFilePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(tr("Choose a data file")));
    auto* row = new QHBoxLayout;
    mFilePathLabel = note(QString());
    mFilePathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* choose = new QPushButton(tr("Choose..."));
    row->addWidget(mFilePathLabel, 1);
    row->addWidget(choose);
    layout->addLayout(row);
    mFirstRecordAsFields = new QCheckBox(tr("The first row names the fields"));
    layout->addWidget(mFirstRecordAsFields);
    layout->addStretch(1);
    connect(choose, &QPushButton::clicked, this, &mrg_MergeWizard::onChooseFile);
    // Storing the flag is enough: settingsValueChanged reacts to its key by reading the whole file
    // again, since the first row moves between being a record and naming the fields.
    connect(mFirstRecordAsFields, &QCheckBox::toggled, this,
            [this](bool on) { mSettings->setUseFirstRecordAsFields(on); });
    return page;
}

QWidget* mrg_MergeWizard::buildRecordBrowser()
{
    auto* browser = new QWidget;
    auto* layout = new QVBoxLayout(browser);
    layout->setContentsMargins(0, 0, 0, 0);
    mRecordTable = new QTableWidget(0, 2);
    mRecordTable->setHorizontalHeaderLabels({tr("Field"), tr("Value")});
    mRecordTable->horizontalHeader()->setStretchLastSection(true);
    mRecordTable->verticalHeader()->hide();
    mRecordTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(mRecordTable, 1);
    auto* navigation = new QHBoxLayout;
    // The lambda adds each button to the row as it is called, so the order of the calls, with the
    // position label between them, is the order on screen.
    const auto button = [&](const QString& text, void (mrg_MergeWizard::*slot)()) {
        auto* b = new QPushButton(text);
        // Push buttons in a dialog are auto-default, so one with the focus would take the Enter
        // key and become the default. Turning this off leaves that role to the dialog's main
        // buttons.
        b->setAutoDefault(false);
        navigation->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button(tr("First"), &mrg_MergeWizard::onFirstRecord);
    button(tr("Previous"), &mrg_MergeWizard::onPreviousRecord);
    mRecordPosition = new QLabel;
    mRecordPosition->setAlignment(Qt::AlignCenter);
    navigation->addWidget(mRecordPosition, 1);
    button(tr("Next"), &mrg_MergeWizard::onNextRecord);
    button(tr("Last"), &mrg_MergeWizard::onLastRecord);
    layout->addLayout(navigation);
    return browser;
}

// Running

void mrg_MergeWizard::prepareForLaunchWithSettings(const mw_MergeSettings* settings)
{
    // The entries are taken over before observing starts, so on a fresh launch they don't set off
    // a read for each key. Without settings the dialog goes on with what it already holds.
    if (settings)
        mSettings->mergeDictionary(settings->dictionary());
    // The picker shows the stored choice again.
    fillAddressBookLists();
    // Observing has to be on before the page is entered: the address book page only stores the
    // selection, and the records follow from the signal that reports it.
    startObserving();
    // Entering the stored page reads its source again.
    pageChanged(-1, mSettings->selectedWizardTabIndex());
    syncControls();
}

// Returns at once, as open() doesn't wait; the outcome arrives through the callback. Without a
// parent there is no window to be modal to, so the whole application is blocked instead.
void mrg_MergeWizard::beginSheetWithSettings(const mw_MergeSettings* settings,
                                             std::function<void(int)> didEnd)
{
    prepareForLaunchWithSettings(settings);
    mDidEnd = std::move(didEnd);
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    open();
}

void mrg_MergeWizard::onHelp()
{
    if (!pf::HelpManager::openHelpAnchor(QString::number(kHelpAnchor)))
        CReportError::ReportError(__FILE__, __LINE__);
}

// Blocks until the dialog closes. Finish gives 1 (QDialog::Accepted) and Cancel gives 0
// (QDialog::Rejected), so a call without settings looks like a cancelled one to the caller.
int mrg_MergeWizard::runModalSettings(const mw_MergeSettings* settings)
{
    if (!settings) {
        CReportError::ReportError(__FILE__, __LINE__);
        return 0;
    }
    prepareForLaunchWithSettings(settings);
    setWindowModality(Qt::ApplicationModal);
    return exec();
}

// A second call does nothing. Without the check each signal would be connected twice and every
// change would read the source twice.
void mrg_MergeWizard::startObserving()
{
    if (mObserving)
        return;
    mObserving = true;
    mConnections << connect(mSettings.get(), &mw_MergeSettings::valueChanged, this,
                            &mrg_MergeWizard::settingsValueChanged);
    mConnections << connect(mSettings.get(), &mw_MergeSettings::selectedWizardTabIndexChanged, this,
                            &mrg_MergeWizard::pageChanged);
}

// Only the connections kept in the list are cut, so other listeners of the shared settings stay
// connected. The picker flag is cleared as well, which keeps later selection changes out of the
// settings; the next launch sets both up again.
void mrg_MergeWizard::stopObserving()
{
    for (const QMetaObject::Connection& connection : std::as_const(mConnections))
        disconnect(connection);
    mConnections.clear();
    mObserving = false;
    mObservingAddressBook = false;
}

// Only keys that decide what is read lead to a new read. Fields and records are results, so a
// change to them must not start one, or the reads would feed themselves.
void mrg_MergeWizard::settingsValueChanged(const QString& key)
{
    if (key == QLatin1String(mw_MergeSettings::kFilePathKey) ||
        key == QLatin1String(mw_MergeSettings::kUseFirstRecordAsFieldsKey))
        updateMergeFieldsAndRecordsFromFile();
    else if (key == QLatin1String(mw_MergeSettings::kSelectedAddressBookRecordsKey))
        updateMergeFieldsAndRecordsFromAddressBook();
    syncControls();
}

// An old index of -1 stands for no page before, as at launch. An unknown new index is reported and
// leaves the shown page as it was.
void mrg_MergeWizard::pageChanged(int oldIndex, int newIndex)
{
    if (oldIndex == mw_MergeSettings::AddressBookPage)
        mObservingAddressBook = false;
    switch (newIndex) {
    case mw_MergeSettings::SourceTypePage:
        // In each case the page is shown before its data is loaded, because selectRecord looks at
        // the current page to decide whether the problem line is visible.
        showPage(newIndex);
        break;
    case mw_MergeSettings::AddressBookPage:
        mObservingAddressBook = true;
        showPage(newIndex);
        // With nothing selected this stores every person, so the browser has records as soon as
        // the page opens. The records themselves are fetched in settingsValueChanged.
        mSettings->setSelectedAddressBookRecords(selectedPeoplePickerRecords());
        break;
    case mw_MergeSettings::TextFilePage:
        showPage(newIndex);
        // Called directly because entering the page changes neither the path nor the flag, so no
        // signal would ask for the read. It also picks up edits made to the file in the meantime.
        updateMergeFieldsAndRecordsFromFile();
        break;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    syncControls();
}

void mrg_MergeWizard::showPage(int index)
{
    mPages->setCurrentIndex(index);
    mRecordBrowser->setVisible(index != mw_MergeSettings::SourceTypePage);
    mProblemLabel->setVisible(index != mw_MergeSettings::SourceTypePage && !mProblemLabel->text().isEmpty());
    mBackButton->setEnabled(index != mw_MergeSettings::SourceTypePage);
    // Next is only for leaving the source type page; the data pages are the last step, where
    // Finish takes over.
    mNextButton->setEnabled(index == mw_MergeSettings::SourceTypePage);
}

// Sources

void mrg_MergeWizard::updateMergeFieldsAndRecordsFromFile()
{
    // Path and flag are copied out first, so the reading function works on its own values and
    // doesn't touch the settings.
    const QString path = mSettings->filePath();
    const bool useFirstRecordAsFields = mSettings->useFirstRecordAsFields();
    mrg_MergeRecords::Result result;
    if (path.isEmpty())
        result = mrg_MergeRecords::fromTextFile(path, useFirstRecordAsFields);
    else
        pf::WorkWithProgress::run(
            this, tr("Mail Merge"), tr("Reading %1…").arg(QFileInfo(path).fileName()),
            [path, useFirstRecordAsFields,
             into = &result](const std::atomic<bool>& cancelled) -> pf::HandOver {
                // The reader fills a result of its own, and only the returned function moves it
                // into the local one. This relies on run() coming back after that function has
                // finished, since the pointer refers to a local variable that is used right below.
                auto read = std::make_shared<mrg_MergeRecords::Result>(
                    mrg_MergeRecords::fromTextFile(path, useFirstRecordAsFields, &cancelled));
                return [read, into] { *into = std::move(*read); };
            });
    // No chosen file is not a problem worth showing, so the error for an empty path is dropped. A
    // successful read can still have something to say: its cuts are listed one per line, the form
    // problemSummary splits again.
    mProblem = mSettings->filePath().isEmpty() ? QString()
               : result.ok()                   ? result.cuts.join(u'\n')
                                               : result.error;
    mNotice.clear();
    // Fields and records belong together, so nobody is told of the new fields while the old
    // records are still in place. The browser is refreshed by selectRecord instead, which must
    // come last because it draws from the settings, mProblem and mNotice.
    const QSignalBlocker blocker(mSettings.get());
    mSettings->setMergeFields(result.fields);
    mSettings->setMergeRecords(result.records);
    selectRecord(0);
}

void mrg_MergeWizard::updateMergeFieldsAndRecordsFromAddressBook()
{
    // The stored identifiers may be those of people or of groups; the address book turns both into
    // records.
    const QVariantList records = mAddressBook.records(mSettings->selectedAddressBookRecords());
    mProblem = mAddressBook.problems().join(u'\n');
    // A card without an address still merges (its label shows only the name): said, not left to surprise.
    const auto without = std::count_if(records.begin(), records.end(), [](const QVariant& record) {
        return !mrg_AddressBook::hasPostalAddress(record.toMap());
    });
    mNotice = without == 0   ? QString()
              : without == 1 ? tr("1 person has no postal address.")
                             : tr("%1 people have no postal address.").arg(without);
    const QSignalBlocker blocker(mSettings.get());
    mSettings->setMergeFields(mrg_AddressBook::mergeFields());
    mSettings->setMergeRecords(records);
    selectRecord(0);
}

void mrg_MergeWizard::setAddressBookFiles(const QStringList& paths)
{
    // The paths are stored first because fillAddressBookLists takes the file names for its label
    // from the user defaults, not from an argument.
    pf::UserDefaults::standard().setValue(QLatin1String(kAddressBookFilesKey), paths);
    loadAddressBook(paths);
    // Other files start with no choice: a card without a UID is known by its place, which is someone
    // else in another file.
    {
        // Blocked, as the empty choice is only a step on the way: otherwise the merge would be
        // rebuilt once for no identifiers and again for the real choice below. It must be cleared
        // before the lists are filled, which restore their selection from it.
        const QSignalBlocker blocker(mSettings.get());
        mSettings->setSelectedAddressBookRecords({});
    }
    fillAddressBookLists();
    // If the page isn't open, the choice stays empty here and pageChanged fills it in on entry.
    if (mObservingAddressBook)
        mSettings->setSelectedAddressBookRecords(selectedPeoplePickerRecords());
}

void mrg_MergeWizard::loadAddressBook(const QStringList& paths)
{
    if (paths.isEmpty()) {
        mAddressBook = mrg_AddressBook();
        return;
    }
    // A cancelled read leaves the address book empty.
    mAddressBook = mrg_AddressBook();
    pf::WorkWithProgress::run(
        this, tr("Mail Merge"), tr("Reading the address book…"),
        [paths, into = &mAddressBook](const std::atomic<bool>& cancelled) -> pf::HandOver {
            // The new address book is built apart and moved in only when load succeeds, so
            // mAddressBook never holds half of a read. A failed load hands over nothing.
            auto book = std::make_shared<mrg_AddressBook>();
            if (!book->load(paths, &cancelled))
                return {};
            return [book, into] { *into = std::move(*book); };
        });
}

void mrg_MergeWizard::fillAddressBookLists()
{
    // Clearing and restoring the selection would otherwise send selection changes, and
    // pickerSelectionChanged would overwrite the stored choice with a half-filled one.
    const QSignalBlocker groupsBlocker(mGroups);
    const QSignalBlocker peopleBlocker(mPeople);
    mGroups->clear();
    mPeople->clear();
    const QStringList chosen = mSettings->dictionary()
                                   .value(QLatin1String(mw_MergeSettings::kSelectedAddressBookRecordsKey))
                                   .toStringList();
    const auto fill = [&](QListWidget* list, const QList<mrg_AddressBook::Entry>& entries) {
        for (const mrg_AddressBook::Entry& entry : entries) {
            // The item is created inside its list because setSelected has no effect on an item
            // that belongs to no list. One set of stored identifiers serves both lists, so each
            // picks out its own.
            auto* item =
                new QListWidgetItem(entry.displayName.isEmpty() ? tr("(no name)") : entry.displayName, list);
            item->setData(kIdentifierRole, entry.identifier);
            item->setSelected(chosen.contains(entry.identifier));
        }
    };
    fill(mGroups, mAddressBook.groups());
    fill(mPeople, mAddressBook.people());
    const QStringList files =
        pf::UserDefaults::standard().value(QLatin1String(kAddressBookFilesKey)).toStringList();
    QStringList names;
    for (const QString& file : files)
        names.append(QFileInfo(file).fileName());
    mAddressBookFilesLabel->setText(names.isEmpty() ? tr("No address book files are chosen.")
                                                    : names.join(QStringLiteral(", ")));
    // This method runs at construction, at each launch and after new files are chosen; the unique
    // connection keeps the slot from being called several times for one change.
    connect(mGroups, &QListWidget::itemSelectionChanged, this, &mrg_MergeWizard::pickerSelectionChanged,
            Qt::UniqueConnection);
    connect(mPeople, &QListWidget::itemSelectionChanged, this, &mrg_MergeWizard::pickerSelectionChanged,
            Qt::UniqueConnection);
}

void mrg_MergeWizard::pickerSelectionChanged()
{
    // Selection changes count only while the address book page is active, so the lists can't
    // replace the records of a text file.
    if (mObservingAddressBook)
        mSettings->setSelectedAddressBookRecords(selectedPeoplePickerRecords());
}

QStringList mrg_MergeWizard::selectedPeoplePickerRecords() const
{
    // People take precedence over groups and the two are never mixed: with two people and one
    // group selected, only the two people are returned.
    const QStringList people = selectedIdentifiers(mPeople);
    if (!people.isEmpty())
        return people;
    // Without a choice every card is merged: address books exported from phones have no groups, and
    // people in no group would be left out of "every group".
    const QStringList groups = selectedIdentifiers(mGroups);
    return groups.isEmpty() ? mAddressBook.allPersonIdentifiers() : groups;
}

QString mrg_MergeWizard::problemText() const
{
    return mProblem;
}

// Records

void mrg_MergeWizard::selectRecord(int index)
{
    const QVariantList records = mSettings->mergeRecords();
    // Any index is accepted and brought into range, which lets the navigation slots ask for one
    // step too far. With 5 records, 5 becomes 4 and -2 becomes 0; without records the index is -1
    // and the table stays empty.
    mRecordIndex = records.isEmpty() ? -1 : std::clamp(index, 0, int(records.size()) - 1);
    const QStringList fields = mSettings->mergeFields();
    const QVariantMap record = mRecordIndex >= 0 ? records.at(mRecordIndex).toMap() : QVariantMap();
    mRecordTable->setRowCount(0);
    for (const QString& field : fields) {
        // A field the record doesn't have gets no row, while one with an empty value does. Rows
        // follow the order of the merge fields, not that of the map.
        if (!record.contains(field))
            continue;
        const int row = mRecordTable->rowCount();
        mRecordTable->insertRow(row);
        mRecordTable->setItem(row, 0, new QTableWidgetItem(field));
        mRecordTable->setItem(row, 1, new QTableWidgetItem(record.value(field).toString()));
    }
    mRecordPosition->setText(records.isEmpty()
                                 ? tr("No records")
                                 : tr("Record %1 of %2").arg(mRecordIndex + 1).arg(records.size()));
    QStringList shown;
    // The summary is already escaped and may contain a link, so it goes in as it is; the notice is
    // plain text and is escaped here.
    if (!mProblem.isEmpty())
        shown << problemSummary();
    if (!mNotice.isEmpty())
        shown << mNotice.toHtmlEscaped();
    mProblemLabel->setText(shown.join(QStringLiteral("<br>")));
    mProblemLabel->setVisible(mPages->currentIndex() != mw_MergeSettings::SourceTypePage && !shown.isEmpty());
    // The new text may wrap to more lines and make the window taller, so the size is checked after
    // the label has changed.
    keepOnScreen();
}

// One line or none is returned whole. With three lines the text says 3 and quotes the first,
// followed by the link that opens showProblemDetails. The quoted line is put in last, so a percent
// sign with a digit in it isn't taken for a placeholder.
QString mrg_MergeWizard::problemSummary() const
{
    const QStringList lines = mProblem.split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() <= 1)
        return mProblem.toHtmlEscaped();
    return tr("%1 problems reading the data; the first: %2 <a href=\"details\">Details…</a>")
        .arg(lines.size())
        .arg(lines.first().toHtmlEscaped());
}

void mrg_MergeWizard::showProblemDetails()
{
    QDialog details(this);
    details.setWindowTitle(tr("What could not be read"));
    auto* layout = new QVBoxLayout(&details);
    // The edit shows plain text, so the full list goes in without escaping.
    auto* text = new QPlainTextEdit(mProblem);
    text->setReadOnly(true);
    text->setObjectName(QStringLiteral("problemDetails"));
    layout->addWidget(text);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    // A Close button has the reject role, so it is rejected() and not accepted() that ends the
    // dialog.
    connect(close, &QDialogButtonBox::rejected, &details, &QDialog::reject);
    layout->addWidget(close);
    details.resize(520, 320);
    details.exec();
}

// The window is only made smaller, not moved. On a free area of 1366 by 728, a window of 560 by
// 900 becomes 560 by 728; one that fits is left alone.
void mrg_MergeWizard::keepOnScreen()
{
    const QScreen* shown = screen();
    if (!shown)
        return;
    const QRect area = shown->availableGeometry();
    if (height() > area.height() || width() > area.width())
        resize(std::min(width(), area.width()), std::min(height(), area.height()));
}

void mrg_MergeWizard::syncControls()
{
    const QVariantMap& dictionary = mSettings->dictionary();
    const uint type = dictionary.value(QLatin1String(mw_MergeSettings::kMergeSourceTypeKey)).toUInt();
    // In an exclusive group, unchecking the checked button has no effect; checking the other one
    // is what releases it. Together the two calls leave the right button on in either direction.
    mAddressBookChoice->setChecked(type == mw_MergeSettings::AddressBook);
    mFileChoice->setChecked(type == mw_MergeSettings::TextFile);
    const QString path = dictionary.value(QLatin1String(mw_MergeSettings::kFilePathKey)).toString();
    mFilePathLabel->setText(path.isEmpty() ? tr("No file is chosen.") : QDir::toNativeSeparators(path));
    // toggled() fires on setChecked as well, unlike the click signal of the radio buttons, so
    // without the blocker showing the value would write it back to the settings.
    const QSignalBlocker blocker(mFirstRecordAsFields);
    mFirstRecordAsFields->setChecked(
        dictionary.value(QLatin1String(mw_MergeSettings::kUseFirstRecordAsFieldsKey)).toBool());
}

// Actions

void mrg_MergeWizard::onNext()
{
    // Only the page number is stored here; the page itself changes in pageChanged, once the
    // settings report the new number.
    switch (mSettings->mergeSourceType()) {
    case mw_MergeSettings::AddressBook:
        mSettings->setSelectedWizardTabIndex(mw_MergeSettings::AddressBookPage);
        break;
    case mw_MergeSettings::TextFile:
        mSettings->setSelectedWizardTabIndex(mw_MergeSettings::TextFilePage);
        break;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        break;
    }
}

void mrg_MergeWizard::onBack()
{
    mSettings->setSelectedWizardTabIndex(mw_MergeSettings::SourceTypePage);
}

void mrg_MergeWizard::onFinish()
{
    // Observing ends first, so nothing that happens to the settings while closing or in the
    // callback starts another read.
    stopObserving();
    done(QDialog::Accepted);
    // The callback is taken out of the member before it runs, so it is called once, and a new one
    // set during the call isn't wiped afterwards. It stays the last step, with no member used
    // after it.
    if (mDidEnd)
        std::exchange(mDidEnd, nullptr)(1);
}

// The dialog's own settings keep what was entered, as nothing is rolled back here; the 0 tells the
// caller not to take them over.
void mrg_MergeWizard::onCancel()
{
    stopObserving();
    done(QDialog::Rejected);
    if (mDidEnd)
        std::exchange(mDidEnd, nullptr)(0);
}

void mrg_MergeWizard::onChooseFile()
{
    // An empty path resolves to the current directory, which is why the path is tested as well as
    // the folder. The dialog opens beside the current file as long as that folder still exists,
    // else in the remembered one.
    QString folder = QFileInfo(mSettings->filePath()).absolutePath();
    if (mSettings->filePath().isEmpty() || !QFileInfo(folder).isDir())
        folder = pf::FileDialogFolders::folder(pf::FileDialogFolders::Kind::Documents);
    const QString path = QFileDialog::getOpenFileName(this, tr("Choose Data Source"), folder,
                                                      tr("Data files (*.csv *.tsv *.tab *.txt)"));
    if (!path.isEmpty()) {
        pf::FileDialogFolders::remember(pf::FileDialogFolders::Kind::Documents, path);
        // Setting the path is all that is needed; the read starts from settingsValueChanged. A
        // cancelled file dialog gives an empty path and leaves the old file in place.
        mSettings->setFilePath(path);
    }
}

void mrg_MergeWizard::onChooseAddressBookFiles()
{
    const QStringList paths =
        QFileDialog::getOpenFileNames(this, tr("Choose Address Book Files"),
                                      pf::FileDialogFolders::folder(pf::FileDialogFolders::Kind::Documents),
                                      tr("vCard files (*.vcf *.vcard)"));
    if (!paths.isEmpty()) {
        pf::FileDialogFolders::remember(pf::FileDialogFolders::Kind::Documents, paths.front());
        // The chosen files replace the earlier ones and aren't added to them, so several files
        // have to be picked together in one go.
        setAddressBookFiles(paths);
    }
}

void mrg_MergeWizard::onFirstRecord()
{
    selectRecord(0);
}

// From the first record, or from -1 without records, the step back ends at 0, which selectRecord
// turns into -1 if there is nothing to show.
void mrg_MergeWizard::onPreviousRecord()
{
    selectRecord(std::max(0, mRecordIndex - 1));
}

// No upper check is needed, since selectRecord holds the index at the last record.
void mrg_MergeWizard::onNextRecord()
{
    selectRecord(mRecordIndex + 1);
}

void mrg_MergeWizard::onLastRecord()
{
    // Without records, size minus 1 would be -1; it is raised to 0 and then handled by
    // selectRecord like any other index.
    selectRecord(std::max(0, int(mSettings->mergeRecords().size()) - 1));
}
