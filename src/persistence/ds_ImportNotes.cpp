/*
 * Keeps the notes of a thread in one list that nested scopes share: a scope remembers the list's
 * length when it opens and reports from there on, and the list is emptied when the outermost scope
 * closes.
 */
#include "persistence/ds_ImportNotes.h"

#include <QCoreApplication>

#include "persistence/SXMLReadStatus.h"

namespace {

thread_local int sOpenScopes = 0;
thread_local QStringList sNotes;
thread_local int sCount = 0;

} // namespace

void ds_ImportNotes::Note(const QString& text)
{
    SXMLReadStatus::NoteFailure();
    // Counted even with no scope open and not reset by a scope, so two readings can be compared.
    ++sCount;
    if (sOpenScopes > 0)
        sNotes.append(text);
}

int ds_ImportNotes::Count()
{
    return sCount;
}

ds_ImportNotes::Scope::Scope() : mStart(sNotes.size())
{
    ++sOpenScopes;
}

ds_ImportNotes::Scope::~Scope()
{
    if (--sOpenScopes == 0)
        sNotes.clear();
}

QStringList ds_ImportNotes::Scope::Notes() const
{
    QStringList distinct;
    QList<int> counts;
    for (qsizetype i = mStart; i < sNotes.size(); ++i) {
        const qsizetype at = distinct.indexOf(sNotes.at(i));
        if (at < 0) {
            distinct.append(sNotes.at(i));
            counts.append(1);
        } else {
            ++counts[at];
        }
    }
    // Texts A, B, A come out as "A (2 times)" and B.
    for (qsizetype i = 0; i < distinct.size(); ++i)
        if (counts.at(i) > 1)
            distinct[i] = QCoreApplication::translate(kContext, "%1 (%n times)", nullptr, counts.at(i))
                              .arg(distinct.at(i));
    return distinct;
}
