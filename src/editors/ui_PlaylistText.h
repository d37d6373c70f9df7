#pragma once

#include <QString>
#include <QStringList>

// How a track list is written out.
struct ui_InsertPlaylistSetting
{
    bool trackNumber = true;
    bool totalCDTime = false;
    bool artistName = true;
    bool trackTime = false;
    bool albumName = true;
    // 0: all tracks on one line separated by " - "; 1 or 2: one track per line.
    int option = 0;
};

namespace ui_PlaylistText {

inline constexpr char kNoTracks[] = "Track Information";

// The text of a flat track list (artist, album, name, time per track); "Track Information" without
// tracks, `previous` when the list is not whole tracks. The total time adds up the "m:ss" times and
// shows the minutes with two decimals; times of another form count as nothing.
QString trackText(const QStringList& tracks, const ui_InsertPlaylistSetting& setting,
                  const QString& previous);

} // namespace ui_PlaylistText
