#pragma once

#include <QLocale>

namespace pwtest {

// Makes US English the default locale while it lives, then restores the one before.
class ScopedUsEnglishLocale
{
public:
    ScopedUsEnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~ScopedUsEnglishLocale() { QLocale::setDefault(mSaved); }
    ScopedUsEnglishLocale(const ScopedUsEnglishLocale&) = delete;
    ScopedUsEnglishLocale& operator=(const ScopedUsEnglishLocale&) = delete;

private:
    QLocale mSaved;
};

} // namespace pwtest
