/*
 * Tests the texts a playlist dialog produces from a music library, first through the text function
 * alone and then through the dialog. A fake player serves a fixed list of tracks; choosing a
 * playlist, artist or album, by click or by call, fills the artist, album and track texts. Run
 * modally, the dialog hands back those texts on OK and an empty list on Cancel.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "editors/ui_InsertPlaylistController.h"
#include "editors/ui_MusicPlayer.h"
#include "editors/ui_TableView.h"
#include "support/ModalAnswer.h"
#include "support/TestSupport.h"

namespace {

// Four strings for each track, in the order artist, album, title, time. The player and the
// expected texts rely on this flat layout.
const QStringList kTracks = {"Ann",  "Road", "Alpha", "3:05", "Bo \"B\"", "Road",
                             "Beta", "4:10", "Ann",   "Sky",  "Gamma",    "2:45"};

// A player over a fixed library of three tracks.
class FakePlayer final : public ui_MusicPlayer
{
public:
    QStringList playlists() override { return {"Mix"}; }
    QStringList artists() override { return {"Ann", "Bo \"B\""}; }
    QStringList albums() override { return {"Road", "Sky"}; }
    QStringList tracksOfPlaylist(const QString& name) override
    {
        return name == "Mix" ? kTracks : QStringList();
    }
    QStringList tracksOfArtist(const QString& name) override { return matching(0, name); }
    QStringList tracksOfAlbum(const QString& name) override { return matching(1, name); }

private:
    // Collects the four strings of each track whose `field` equals the name, where 0 is the artist
    // and 1 the album. Artist "Ann" gives eight strings, for Alpha and Gamma.
    static QStringList matching(int field, const QString& name)
    {
        QStringList out;
        // Steps from track to track; the bound on i + 3 keeps an incomplete group at the end from
        // being read.
        for (qsizetype i = 0; i + 3 < kTracks.size(); i += 4)
            if (kTracks[i + field] == name)
                out << kTracks.mid(i, 4);
        return out;
    }
};

// A click on the row of the dialog's list (playlists 0, artists 1, albums 2), as a person makes it.
void clickRow(ui_InsertPlaylistController& dialog, int list, int row)
{
    // The index relies on the order in which the dialog's tables are found as children. The dialog
    // must be laid out by now, or visualRect() has no useful place to click.
    ui_TableView* table = dialog.findChildren<ui_TableView*>()[list];
    const QPointF at = table->visualRect(table->model()->index(row, 0)).center();
    QWidget* viewport = table->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
}

TEST(PlaylistText, WritesTracksAsTheOptionsAsk)
{
    struct Case
    {
        ui_InsertPlaylistSetting setting;
        QStringList tracks;
        QString expected;
    };
    ui_InsertPlaylistSetting perLine;
    perLine.option = 1;
    perLine.trackTime = true;
    ui_InsertPlaylistSetting total;
    total.trackNumber = false;
    total.totalCDTime = true;
    // By default tracks are numbered and joined with " - "; option 1 ends each one with a line
    // break, the last included. The times 3:05, 4:10 and 2:45 add up to 10 minutes, written 10.00.
    // No tracks give the placeholder, and seven strings, not a multiple of four, give back the
    // previous text.
    const Case cases[] = {
        {{}, kTracks, "1.Alpha - 2.Beta - 3.Gamma"},
        {perLine, kTracks, "1.Alpha(3:05)\n2.Beta(4:10)\n3.Gamma(2:45)\n"},
        {total, kTracks, "Alpha - Beta - Gamma\nTotal Time: 10.00"},
        {{}, {}, "Track Information"},
        {{}, kTracks.mid(0, 7), "previous"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui_PlaylistText::trackText(c.tracks, c.setting, "previous"), c.expected)
            << c.expected.toStdString();
}

TEST(InsertPlaylist, SelectionsFillTheTexts)
{
    FakePlayer player;
    ui_InsertPlaylistController dialog(player);
    dialog.resize(560, 420);
    dialog.show();
    // The second artist has a single track, Beta, so the numbering starts again at 1 instead of
    // keeping its place in the library.
    clickRow(dialog, 1, 1);
    EXPECT_EQ(dialog.artistInformation(), "Bo \"B\"") << "a quote in a name is matched as itself";
    EXPECT_EQ(dialog.albumInformation(), "All Track");
    EXPECT_EQ(dialog.trackInformation(), "1.Beta");

    // The second album holds only Gamma by Ann, so the artist text can name her.
    dialog.loadAlbum(1);
    EXPECT_EQ(dialog.artistInformation(), "Ann");
    EXPECT_EQ(dialog.albumInformation(), "Sky");
    dialog.loadAlbum(5);
    EXPECT_EQ(dialog.albumInformation(), "Sky") << "no row, no change";

    // The playlist mixes Ann and Bo "B", hence the general artist text.
    dialog.loadPlaylist(0);
    EXPECT_EQ(dialog.artistInformation(), "Various Artists");
    EXPECT_FALSE(dialog.findChildren<ui_TableView*>()[1]->selectionModel()->hasSelection())
        << "one selection at a time";
    ui_InsertPlaylistSetting perLine;
    perLine.option = 1;
    // New settings rewrite the track text at once, without another selection.
    dialog.setSetting(perLine);
    EXPECT_EQ(dialog.trackInformation(), "1.Alpha\n2.Beta\n3.Gamma\n");
    EXPECT_TRUE(dialog.grab().save(pwtest::outputPath("editors/insert-playlist.png")));
}

TEST(InsertPlaylist, OkAnswersTheTextsAndCancelNothing)
{
    FakePlayer player;
    {
        // The answer is set up before insertPlaylist() runs the dialog, and its callback then
        // picks the playlist and closes it. The braces end each answer before the next one is
        // made.
        pwtest::ModalAnswer<ui_InsertPlaylistController> answer([](ui_InsertPlaylistController& dialog) {
            dialog.loadPlaylist(0);
            dialog.onOk();
        });
        EXPECT_EQ(ui_InsertPlaylistController::insertPlaylist(player),
                  (QStringList{"Mix", "Various Artists", "1.Alpha - 2.Beta - 3.Gamma"}));
    }
    {
        pwtest::ModalAnswer<ui_InsertPlaylistController> answer([](ui_InsertPlaylistController& dialog) {
            dialog.loadPlaylist(0);
            dialog.onCancel();
        });
        // The playlist was loaded before the cancel, yet none of its texts come back.
        EXPECT_EQ(ui_InsertPlaylistController::insertPlaylist(player), QStringList());
    }
    // Without a music player the dialog can still be built, with an empty playlist table.
    ui_NoMusicPlayer none;
    ui_InsertPlaylistController empty(none);
    EXPECT_EQ(empty.findChildren<ui_TableView*>()[0]->model()->rowCount(), 0);
}

} // namespace
