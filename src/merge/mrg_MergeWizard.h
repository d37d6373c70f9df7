#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QStringList>
#include <QVariantMap>

#include "merge/mrg_AddressBook.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class mw_MergeSettings;

// The assistant in which a person chooses the data of a mail merge: the kind of source, then people
// and groups of an address book (vCard files) or a delimited text file, seeing the records one at a
// time. Works on its own settings object, which the document adopts when the person finishes.
class mrg_MergeWizard : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kAddressBookFilesKey[] = "MergeAddressBookFiles";
    // The help page of the wizard.
    static constexpr int kHelpAnchor = 2907;

    explicit mrg_MergeWizard(QWidget* parent = nullptr);
    ~mrg_MergeWizard() override;

    // Takes the given settings' entries over its own (theirs win) and shows their page.
    void prepareForLaunchWithSettings(const mw_MergeSettings* settings);
    // Window-modal on the parent; `didEnd` gets 1 on Finish and 0 on Cancel.
    void beginSheetWithSettings(const mw_MergeSettings* settings, std::function<void(int)> didEnd);
    // Application-modal; the return code (0, reported, without settings).
    int runModalSettings(const mw_MergeSettings* settings);

    [[nodiscard]] std::shared_ptr<mw_MergeSettings> settings() const { return mSettings; }
    [[nodiscard]] const mrg_AddressBook& addressBook() const { return mAddressBook; }
    // The record shown (-1 when there is none).
    [[nodiscard]] int selectedRecordIndex() const { return mRecordIndex; }
    // What reading the source said, or "".
    [[nodiscard]] QString problemText() const;

    // The vCard files the address book is read from (kept in the user defaults).
    void setAddressBookFiles(const QStringList& paths);
    // People selected in the picker, else the selected groups, else all groups.
    [[nodiscard]] QStringList selectedPeoplePickerRecords() const;

public slots:
    void onNext();
    void onBack();
    void onFinish();
    void onCancel();
    void onChooseFile();
    void onChooseAddressBookFiles();
    void onFirstRecord();
    void onPreviousRecord();
    void onNextRecord();
    void onLastRecord();
    void onHelp();
    // The problems in a line: the only one, or how many and the first, with the whole list a click away.
    [[nodiscard]] QString problemSummary() const;
    void showProblemDetails();

private:
    // Shrinks the window into the screen's free area.
    void keepOnScreen();
    void buildInterface();
    QWidget* buildSourceTypePage();
    QWidget* buildAddressBookPage();
    QWidget* buildFilePage();
    QWidget* buildRecordBrowser();

    void startObserving();
    void stopObserving();
    void settingsValueChanged(const QString& key);
    void pageChanged(int oldIndex, int newIndex);
    void showPage(int index);
    void updateMergeFieldsAndRecordsFromFile();
    void updateMergeFieldsAndRecordsFromAddressBook();
    // Reads the files on a thread of their own, with a progress window once it takes a while.
    void loadAddressBook(const QStringList& paths);
    void fillAddressBookLists();
    void pickerSelectionChanged();
    void selectRecord(int index);
    void syncControls();

    std::shared_ptr<mw_MergeSettings> mSettings;
    mrg_AddressBook mAddressBook;
    QString mProblem;
    // What merges but may surprise: people without a postal address.
    QString mNotice;
    int mRecordIndex = -1;
    bool mObserving = false;
    bool mObservingAddressBook = false;
    std::function<void(int)> mDidEnd;
    QList<QMetaObject::Connection> mConnections;

    QStackedWidget* mPages = nullptr;
    QRadioButton* mAddressBookChoice = nullptr;
    QRadioButton* mFileChoice = nullptr;
    QLabel* mAddressBookFilesLabel = nullptr;
    QLineEdit* mPeopleFilter = nullptr;
    QListWidget* mGroups = nullptr;
    QListWidget* mPeople = nullptr;
    QLabel* mFilePathLabel = nullptr;
    QCheckBox* mFirstRecordAsFields = nullptr;
    QLabel* mProblemLabel = nullptr;
    QWidget* mRecordBrowser = nullptr;
    QTableWidget* mRecordTable = nullptr;
    QLabel* mRecordPosition = nullptr;
    QPushButton* mBackButton = nullptr;
    QPushButton* mNextButton = nullptr;
    QPushButton* mFinishButton = nullptr;
};
