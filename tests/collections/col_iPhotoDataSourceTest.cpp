/*
 * Checks how an iPhoto library described by property lists becomes a tree of albums and pictures.
 * The fixture writes preferences below the home folder that lead to a temporary library folder;
 * each test puts a catalogue there and then asks the source for the "iPhoto" root. The home folder
 * must be one set aside for tests, because the clean-up deletes its Library folder.
 */
#include <gtest/gtest.h>

#include "BrowseTestSupport.h"
#include "collections/col_iPhotoDataSource.h"
#include "platform/PropertyList.h"

using coltest::names;

namespace {

// A photo library in the test's home: preferences under ~/Library, a catalogue and three pictures.
class PhotoLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* picture : {"one.png", "two.png", "three.png"})
            ASSERT_TRUE(browsetest::cardPicture(Qt::darkGreen)
                            .save(library.filePath(QString::fromLatin1(picture)), "PNG"));
        writePreferences(QStringLiteral("com.apple.iPhoto.plist"),
                         {{QStringLiteral("RootDirectory"), libraryRoot()}});
        // The recent catalogue is gone; the library folder's catalogue serves instead.
        writePreferences(
            QStringLiteral("com.apple.iApps.plist"),
            {{QStringLiteral("iPhotoRecentDatabases"),
              QVariantList{QUrl::fromLocalFile(QStringLiteral("/no/such/AlbumData.xml")).toString()}}});
    }
    // Removes the whole Library folder of the current home, not just the two files written here.
    void TearDown() override { QDir(QDir::home().filePath(QStringLiteral("Library"))).removeRecursively(); }

    // Gives the path with a tilde, so the source has to expand it to find the catalogue.
    QString libraryRoot() const
    {
        return QStringLiteral("~/") + QDir::home().relativeFilePath(library.path());
    }

    void writePreferences(const QString& name, const QVariantMap& values)
    {
        const QString path = QDir::home().filePath(QStringLiteral("Library/Preferences/") + name);
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(pf::PropertyList::writeFile(values, path));
    }

    // Numbers the pictures from 1, so key "1" is one.png and key "3" is three.png. Albums refer to
    // pictures by these keys.
    void writeCatalogue(const QVariantList& albums)
    {
        QVariantMap master;
        const char* files[] = {"one.png", "two.png", "three.png"};
        for (int key = 0; key < 3; ++key)
            master.insert(QString::number(key + 1),
                          QVariantMap{{QStringLiteral("ImagePath"),
                                       library.filePath(QString::fromLatin1(files[key]))}});
        ASSERT_TRUE(pf::PropertyList::writeFile(QVariantMap{{QStringLiteral("List of Albums"), albums},
                                                            {QStringLiteral("Master Image List"), master}},
                                                library.filePath(QStringLiteral("AlbumData.xml"))));
    }

    static QVariantMap album(const QString& name, const QStringList& keys)
    {
        return {{QStringLiteral("AlbumName"), name}, {QStringLiteral("KeyList"), keys}};
    }

    // Lies directly in the home folder, so the path relative to home is a plain folder name that
    // can follow the tilde.
    QTemporaryDir library{QDir::home().filePath(QStringLiteral("PhotosXXXXXX"))};
    std::shared_ptr<col_iPhotoCollectionDataSource> source =
        std::make_shared<col_iPhotoCollectionDataSource>();
};

TEST_F(PhotoLibrary, AlbumsListTheirPicturesInOrder)
{
    // Keys 2, 9 and 1 give two, nothing and one: the album's own order counts, not the order of
    // the keys.
    writeCatalogue({album("Holiday", {"2", "9", "1"}), album("Holiday", {"3"}), album("Family", {"3"})});
    const auto root = source->collectionForPath(QStringLiteral("iPhoto"));
    const auto albums = root->subcollections();
    ASSERT_EQ(names(albums), (QStringList{"Holiday", "Holiday", "Family"}));
    // A key missing from the master list is left out; pictures are named without extension.
    EXPECT_EQ(names(albums.at(0)->items()), (QStringList{"two", "one"}));
    // Two albums of one name both show the first one's pictures.
    EXPECT_EQ(names(albums.at(1)->items()), (QStringList{"two", "one"}));
    EXPECT_TRUE(albums.at(2)->subcollections().isEmpty());
    EXPECT_TRUE(root->items().isEmpty());
}

TEST_F(PhotoLibrary, NamelessAlbumOrNoPreferencesShowNoAlbums)
{
    // One album without a name empties the whole list; Holiday, valid in itself, is not shown
    // either.
    writeCatalogue({album("Holiday", {"1"}), QVariantMap{{QStringLiteral("KeyList"), QStringList{"2"}}}});
    EXPECT_TRUE(source->collectionForPath(QStringLiteral("iPhoto"))->subcollections().isEmpty());

    // Takes the preferences away by hand while the catalogue stays, so the library can no longer
    // be found. The root must still exist, just empty. The framework's own call later finds
    // nothing left to remove.
    TearDown();
    const auto root = source->collectionForPath(QStringLiteral("iPhoto"));
    EXPECT_TRUE(root->subcollections().isEmpty());
    EXPECT_TRUE(root->items().isEmpty());
}

} // namespace
