#pragma once

#include <QStringList>

// The desktop's music player as the playlist dialog asks it. Track lists are flat: artist, album,
// name and time per track. A player that does not answer gives empty lists. Main thread only.
class ui_MusicPlayer
{
public:
    virtual ~ui_MusicPlayer() = default;

    virtual QStringList playlists() = 0;
    virtual QStringList artists() = 0;
    virtual QStringList albums() = 0;
    virtual QStringList tracksOfPlaylist(const QString& playlist) = 0;
    // Tracks whose artist (album) is exactly the name.
    virtual QStringList tracksOfArtist(const QString& artist) = 0;
    virtual QStringList tracksOfAlbum(const QString& album) = 0;
};

// No player on this desktop: every list is empty.
class ui_NoMusicPlayer final : public ui_MusicPlayer
{
public:
    QStringList playlists() override { return {}; }
    QStringList artists() override { return {}; }
    QStringList albums() override { return {}; }
    QStringList tracksOfPlaylist(const QString&) override { return {}; }
    QStringList tracksOfArtist(const QString&) override { return {}; }
    QStringList tracksOfAlbum(const QString&) override { return {}; }
};
