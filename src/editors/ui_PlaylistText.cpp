/*
 * Turns a flat track list into text in one pass, adding up the track times on the way whether or
 * not the total is shown.
 */
#include "editors/ui_PlaylistText.h"

namespace {

int seconds(const QString& time)
{
    // "3:45" gives 225 seconds; "1:02:03" has three parts and gives 0.
    const QStringList parts = time.split(u':');
    if (parts.size() != 2)
        return 0;
    bool minutesOk = false;
    bool secondsOk = false;
    const int minutes = parts[0].toInt(&minutesOk);
    const int rest = parts[1].toInt(&secondsOk);
    return minutesOk && secondsOk && minutes >= 0 && rest >= 0 ? minutes * 60 + rest : 0;
}

} // namespace

namespace ui_PlaylistText {

QString trackText(const QStringList& tracks, const ui_InsertPlaylistSetting& setting, const QString& previous)
{
    if (tracks.isEmpty())
        return QString::fromLatin1(kNoTracks);
    // A list cut off within a track would shift the fields, so the caller's earlier text is kept.
    if (tracks.size() % 4 != 0)
        return previous;
    QString text;
    long long total = 0;
    for (qsizetype k = 0; k < tracks.size() / 4; ++k) {
        // Each track takes four entries, with the name at offset 2 and the time at offset 3.
        const QString& name = tracks[4 * k + 2];
        const QString& time = tracks[4 * k + 3];
        total += seconds(time);
        if (k > 0 && setting.option == 0)
            text += QStringLiteral(" - ");
        if (setting.trackNumber)
            text += QString::number(k + 1) + u'.';
        text += name;
        if (setting.trackTime)
            text += u'(' + time + u')';
        if (setting.option == 1 || setting.option == 2)
            text += u'\n';
    }
    // These are decimal minutes, not minutes and seconds: 200 seconds are written as 3.33.
    if (setting.totalCDTime)
        text += QStringLiteral("\nTotal Time: ") + QString::number(double(total) / 60.0, 'f', 2);
    return text;
}

} // namespace ui_PlaylistText
