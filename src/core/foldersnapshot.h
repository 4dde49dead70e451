#pragma once

#include <QString>

// Whether one of the program's own folders held anything at a moment, so that a run which ends
// keeping nothing can put an absent or empty folder back as it was: a folder that was not there
// goes again with everything made in it since, an empty one is emptied again. A folder that held
// anything (or was not a folder) is left alone: what its files held then is not known, and
// entries that came since may be the user's own files moved aside.
class FolderSnapshot
{
public:
    // Takes what stands at path now.
    static FolderSnapshot of(const QString &path);

    QString path() const { return m_path; }
    // Whether the folder was absent or empty, so that restore() puts it back.
    bool isRestorable() const { return m_state == State::Nothing || m_state == State::Empty; }

    // Puts an absent or empty folder back as it was; links found in it are removed, never
    // followed, and a folder that fills while it is removed is tried again. True when it is as it was (or was left alone); false when something in it
    // could not be removed.
    bool restore() const;

private:
    enum class State { Unknown, Nothing, Empty, Holding };

    QString m_path;
    State m_state = State::Unknown;
};
