#pragma once

#include <QString>
#include <QStringList>

// What a conversion of a foreign document could not bring over, noted by the readers and importers on
// the thread that runs them, for the person who opens the document. Each note also counts as a read
// failure (SXMLReadStatus), so the model reads as partial. Notes are kept only while a scope is open.
class ds_ImportNotes
{
public:
    // Keeps the note when a scope is open on this thread.
    static void Note(const QString& text);
    // How many notes were made on this thread so far: a step can tell whether the steps it ran noted
    // their failures themselves.
    [[nodiscard]] static int Count();

    // Collects the notes made on this thread from its construction to its destruction.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // The notes in the order first made; a note made more than once says how often.
        [[nodiscard]] QStringList Notes() const;

    private:
        qsizetype mStart;
    };

    // The context of the notes' translations.
    static constexpr char kContext[] = "ImportNotes";
};
