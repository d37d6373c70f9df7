/*
 * Lets the user pick a playlist, artist or album and shows its tracks as text. A click on a row
 * goes to one of the load methods, which fetches the tracks from the player and hands them to
 * showTracks(); that stores them with the artist and album texts and has onPlaylistFormatChange()
 * rebuild the track text and the preview. A changed option comes in through takeSetting() and ends
 * in the same rebuild. The texts live in the dialog's members, so result() can collect them after
 * exec() returns.
 */
#include "editors/ui_InsertPlaylistController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "editors/ui_MusicPlayer.h"
#include "editors/ui_TableView.h"

namespace {

constexpr int kRowHeight = 15;

} // namespace

// The three name lists are fetched once, here. The tables are filled from them and the load
// methods use a clicked row as an index into them, so lists and tables must stay in step.
ui_InsertPlaylistController::ui_InsertPlaylistController(ui_MusicPlayer& player, QWidget* parent)
    : QDialog(parent), mPlayer(player), mPlaylists(player.playlists()), mArtists(player.artists()),
      mAlbums(player.albums())
{
    buildWindow();
}

void ui_InsertPlaylistController::buildWindow()
{
    setWindowTitle(tr("Insert Playlist"));
    mPlaylistTable = makeTable(tr("Playlists"), mPlaylists);
    mArtistTable = makeTable(tr("Artists"), mArtists);
    mAlbumTable = makeTable(tr("Albums"), mAlbums);
    connect(mPlaylistTable, &ui_TableView::didClickOnCell, this,
            [this](const QModelIndex&, int, int row) { loadPlaylist(row); });
    connect(mArtistTable, &ui_TableView::didClickOnCell, this,
            [this](const QModelIndex&, int, int row) { loadArtist(row); });
    connect(mAlbumTable, &ui_TableView::didClickOnCell, this,
            [this](const QModelIndex&, int, int row) { loadAlbum(row); });

    mTrackNumber = new QCheckBox(tr("Track numbers"), this);
    mTrackTime = new QCheckBox(tr("Track times"), this);
    mTotalTime = new QCheckBox(tr("Total time"), this);
    mArtistName = new QCheckBox(tr("Artist name"), this);
    mAlbumName = new QCheckBox(tr("Album or playlist name"), this);
    mLayout = new QComboBox(this);
    // The order matters: takeSetting() stores the index as the option, 0 for one line and 1 for
    // one track per line.
    mLayout->addItems({tr("All tracks on one line"), tr("One track per line")});
    for (QCheckBox* box : {mTrackNumber, mTrackTime, mTotalTime, mArtistName, mAlbumName})
        connect(box, &QCheckBox::toggled, this, &ui_InsertPlaylistController::takeSetting);
    connect(mLayout, &QComboBox::currentIndexChanged, this, &ui_InsertPlaylistController::takeSetting);
    mPreview = new QPlainTextEdit(this);
    mPreview->setReadOnly(true);

    auto* grid = new QHBoxLayout;
    for (ui_TableView* table : {mPlaylistTable, mArtistTable, mAlbumTable})
        grid->addWidget(table);
    auto* options = new QGridLayout;
    options->addWidget(mTrackNumber, 0, 0);
    options->addWidget(mTrackTime, 0, 1);
    options->addWidget(mTotalTime, 0, 2);
    options->addWidget(mArtistName, 1, 0);
    options->addWidget(mAlbumName, 1, 1);
    options->addWidget(mLayout, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ui_InsertPlaylistController::onOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &ui_InsertPlaylistController::onCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 2);
    layout->addLayout(options);
    layout->addWidget(mPreview, 1);
    layout->addWidget(buttons);
    reflectSetting();
    // No tracks are loaded yet, so the starting text is shown as it is, without a rebuild.
    mPreview->setPlainText(mTrackInformation);
}

// One titled column of names; rows are selected whole, nothing is edited.
ui_TableView* ui_InsertPlaylistController::makeTable(const QString& title, const QStringList& names)
{
    // The dialog is the model's parent because setModel() takes no ownership.
    auto* model = new QStandardItemModel(int(names.size()), 1, this);
    model->setHorizontalHeaderLabels({title});
    for (int row = 0; row < names.size(); ++row) {
        auto* item = new QStandardItem(names[row]);
        item->setEditable(false);
        model->setItem(row, 0, item);
    }
    auto* table = new ui_TableView(this);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // The style's minimum can be taller than the wanted rows, so it is lowered along with the
    // default.
    table->verticalHeader()->setMinimumSectionSize(kRowHeight);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionsClickable(false);
    return table;
}

QStringList ui_InsertPlaylistController::insertPlaylist(ui_MusicPlayer& player, QWidget* parent)
{
    ui_InsertPlaylistController controller(player, parent);
    return controller.showInsertPlaylist();
}

QStringList ui_InsertPlaylistController::showInsertPlaylist()
{
    setWindowModality(Qt::ApplicationModal);
    // The return code is not needed: the Cancel button's handler has emptied the texts by then,
    // and result() skips empty ones.
    exec();
    return result();
}

QStringList ui_InsertPlaylistController::result() const
{
    // With the album option on and the artist option off, the list is album text, track text; a
    // caller cannot tell from the position alone which text it holds.
    QStringList texts;
    if (mSetting.albumName && !mAlbumInformation.isEmpty())
        texts << mAlbumInformation;
    if (mSetting.artistName && !mArtistInformation.isEmpty())
        texts << mArtistInformation;
    if (!mTrackInformation.isEmpty())
        texts << mTrackInformation;
    return texts;
}

void ui_InsertPlaylistController::onOk()
{
    accept();
}

void ui_InsertPlaylistController::onCancel()
{
    mTrackInformation.clear();
    mArtistInformation.clear();
    mAlbumInformation.clear();
    reject();
}

void ui_InsertPlaylistController::onPlaylistFormatChange()
{
    mTrackInformation = ui_PlaylistText::trackText(mPlaylistInfo, mSetting, mTrackInformation);
    mPreview->setPlainText(mTrackInformation);
}

void ui_InsertPlaylistController::setSetting(const ui_InsertPlaylistSetting& setting)
{
    mSetting = setting;
    reflectSetting();
    onPlaylistFormatChange();
}

void ui_InsertPlaylistController::setPlaylistInfoArray(const QStringList& tracks)
{
    mPlaylistInfo = tracks;
}

void ui_InsertPlaylistController::reflectSetting()
{
    // Without the blockers the first changed box would call takeSetting(), which reads all the
    // controls. Turning on trackNumber and trackTime together would then find the time box still
    // unchecked and write false over the new trackTime.
    const QSignalBlocker a(mTrackNumber), b(mTrackTime), c(mTotalTime), d(mArtistName), e(mAlbumName),
        f(mLayout);
    mTrackNumber->setChecked(mSetting.trackNumber);
    mTrackTime->setChecked(mSetting.trackTime);
    mTotalTime->setChecked(mSetting.totalCDTime);
    mArtistName->setChecked(mSetting.artistName);
    mAlbumName->setChecked(mSetting.albumName);
    // Any option but 0 shows as the second entry. An option of 2 stays in mSetting until a control
    // changes, when takeSetting() stores the shown index.
    mLayout->setCurrentIndex(mSetting.option == 0 ? 0 : 1);
}

void ui_InsertPlaylistController::takeSetting()
{
    mSetting.trackNumber = mTrackNumber->isChecked();
    mSetting.trackTime = mTrackTime->isChecked();
    mSetting.totalCDTime = mTotalTime->isChecked();
    mSetting.artistName = mArtistName->isChecked();
    mSetting.albumName = mAlbumName->isChecked();
    mSetting.option = mLayout->currentIndex();
    onPlaylistFormatChange();
}

// One selection at a time: the row in its list, none in the others.
void ui_InsertPlaylistController::selectRow(ui_TableView* table, int row)
{
    // Each table has its own selection, so the other two must be cleared explicitly.
    for (ui_TableView* each : {mPlaylistTable, mArtistTable, mAlbumTable}) {
        if (each == table)
            each->selectRow(row);
        else
            each->clearSelection();
    }
}

void ui_InsertPlaylistController::showTracks(const QStringList& tracks, const QString& artist,
                                             const QString& album)
{
    // The rebuild reads the stored tracks, so they have to be in place before it.
    setPlaylistInfoArray(tracks);
    mArtistInformation = artist;
    mAlbumInformation = album;
    onPlaylistFormatChange();
}

void ui_InsertPlaylistController::loadPlaylist(int row)
{
    // Tested before anything changes: with three playlists rows 0 to 2 pass, and -1 or 3 leaves
    // the selection and the texts alone.
    if (row < 0 || row >= mPlaylists.size())
        return;
    selectRow(mPlaylistTable, row);
    const QString& name = mPlaylists[row];
    // A playlist can mix artists, so the artist text is a fixed one and the playlist's name serves
    // as the album text.
    showTracks(mPlayer.tracksOfPlaylist(name), QStringLiteral("Various Artists"), name);
}

void ui_InsertPlaylistController::loadArtist(int row)
{
    if (row < 0 || row >= mArtists.size())
        return;
    selectRow(mArtistTable, row);
    const QString& name = mArtists[row];
    // The name is both the key for the tracks and the artist text; the tracks may span albums, so
    // the album text is a fixed one.
    showTracks(mPlayer.tracksOfArtist(name), name, QStringLiteral("All Track"));
}

void ui_InsertPlaylistController::loadAlbum(int row)
{
    if (row < 0 || row >= mAlbums.size())
        return;
    // Past the check the row is valid for both the table and mAlbums, which share one order.
    selectRow(mAlbumTable, row);
    const QString& name = mAlbums[row];
    const QStringList tracks = mPlayer.tracksOfAlbum(name);
    showTracks(tracks, tracks.isEmpty() ? mArtistInformation : tracks.first(), name);
}
