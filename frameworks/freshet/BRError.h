#pragma once

#include <QString>

// A failure handed to a delegate: a code of the failing layer and a text for people.
struct BRError
{
    // The download could not be created (refused address, folder that cannot be made ...).
    static constexpr int kCannotCreateDownload = -1;

    int code = 0;
    QString description;
};
