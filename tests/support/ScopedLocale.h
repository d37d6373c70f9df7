#pragma once

#include <QLocale>

namespace pwtest {

// Makes the locale the default while it lives, then restores the one before.
class ScopedLocale
{
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(mSaved); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale mSaved;
};

// US English, whose paper is Letter.
class ScopedUsEnglishLocale : public ScopedLocale
{
public:
    ScopedUsEnglishLocale() : ScopedLocale(QLocale(QLocale::English, QLocale::UnitedStates)) {}
};

} // namespace pwtest
