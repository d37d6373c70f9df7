#pragma once

#include <QDialog>
#include <QStringList>

#include "editors/ui_PlaylistText.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class ui_MusicPlayer;
class ui_TableView;

// Turns a playlist, an artist's or an album's tracks of the music player into text to insert:
// application-modal; the result holds the album (or playlist) text, the artist text and the track
// text as the options ask, or nothing after Cancel. Main thread only.
class ui_InsertPlaylistController : public QDialog
{
    Q_OBJECT

public:
    explicit ui_InsertPlaylistController(ui_MusicPlayer& player, QWidget* parent = nullptr);

    // Runs the dialog over the player and answers its texts.
    static QStringList insertPlaylist(ui_MusicPlayer& player, QWidget* parent = nullptr);
    QStringList showInsertPlaylist();

    void onOk();
    void onCancel();
    // Rebuilds the track text from the current tracks.
    void onPlaylistFormatChange();

    // Loads the selection at the row of the list (playlists 0, artists 1, albums 2); a row outside
    // the list changes nothing.
    void loadPlaylist(int row);
    void loadArtist(int row);
    void loadAlbum(int row);

    [[nodiscard]] ui_InsertPlaylistSetting setting() const { return mSetting; }
    void setSetting(const ui_InsertPlaylistSetting& setting);
    [[nodiscard]] QStringList playlistInfoArray() const { return mPlaylistInfo; }
    void setPlaylistInfoArray(const QStringList& tracks);
    [[nodiscard]] QString trackInformation() const { return mTrackInformation; }
    [[nodiscard]] QString artistInformation() const { return mArtistInformation; }
    [[nodiscard]] QString albumInformation() const { return mAlbumInformation; }
    [[nodiscard]] QStringList result() const;

private:
    void buildWindow();
    void reflectSetting();
    void takeSetting();
    ui_TableView* makeTable(const QString& title, const QStringList& names);
    void selectRow(ui_TableView* table, int row);
    void showTracks(const QStringList& tracks, const QString& artist, const QString& album);

    ui_MusicPlayer& mPlayer;
    QStringList mPlaylists;
    QStringList mArtists;
    QStringList mAlbums;
    QStringList mPlaylistInfo;
    QString mTrackInformation = QString::fromLatin1(ui_PlaylistText::kNoTracks);
    QString mArtistInformation = QStringLiteral("Artist Name");
    QString mAlbumInformation = QStringLiteral("Album/Playlist Name");
    ui_InsertPlaylistSetting mSetting;

    ui_TableView* mPlaylistTable = nullptr;
    ui_TableView* mArtistTable = nullptr;
    ui_TableView* mAlbumTable = nullptr;
    QCheckBox* mTrackNumber = nullptr;
    QCheckBox* mTrackTime = nullptr;
    QCheckBox* mTotalTime = nullptr;
    QCheckBox* mArtistName = nullptr;
    QCheckBox* mAlbumName = nullptr;
    QComboBox* mLayout = nullptr;
    QPlainTextEdit* mPreview = nullptr;
};
