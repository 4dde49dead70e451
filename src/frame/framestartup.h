#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

// Where the frame is in its life, as one phase: its load (the start-up steps, questions
// included), loaded and not yet on the screen (while its first page has the event loop to
// itself), shown, closing (its close or the session's end has begun), or given up (ended
// before its load completed, keeping nothing).
//
// What the start leaves until the window is on the screen waits here: it runs once, in the
// order given, after the first paint of the shown frame when its first page has loaded (or
// kSettleAfterPaintMs after that paint while the page still loads), and at the latest
// kSettleAfterShowMs after the show (a frame started into the tray, or one that paints late).
// Nothing of it runs before the show, so a notice it raises has the frame behind it.
class FrameStartUp : public QObject
{
    Q_OBJECT
public:
    enum class Phase { Loading, Loaded, Shown, Closing, GivenUp };
    Q_ENUM(Phase)

    static constexpr int kSettleAfterPaintMs = 500;
    static constexpr int kSettleAfterShowMs = 2000;

    explicit FrameStartUp(QObject *parent = nullptr);

    Phase phase() const { return m_phase; }
    // The load completed (and the frame may be shown, or closing since).
    bool hasLoaded() const
    {
        return m_phase == Phase::Loaded || m_phase == Phase::Shown || m_phase == Phase::Closing;
    }
    // The close has begun, or the start was given up: nothing new is started.
    bool isOver() const { return m_phase == Phase::Closing || m_phase == Phase::GivenUp; }
    bool hasShown() const { return m_phase == Phase::Shown; }
    // A page's document request went out since the start; a document completed a load.
    bool firstPageRequested() const { return m_pageRequested; }
    bool firstPageLoaded() const { return m_pageLoaded; }

    // The steps from one phase to the next; each happens only from the phase before it and
    // says whether it did.
    bool finishLoad();
    // The frame is shown; painting says whether it will paint soon (shown on the screen, not
    // minimised or hidden in the tray), else what waits for the show runs at once.
    bool show(bool painting);
    bool beginClose();
    bool giveUp();

    // The shown frame painted; pageStillLoading when a document's first load is still on.
    void notePainted(bool pageStillLoading);
    // A page's document request went out; a document completed a load.
    void notePageRequested() { m_pageRequested = true; }
    void notePageLoaded();

    // Work that waits for the frame on the screen (see above). Queued after the others;
    // dropped when the start is over first.
    void whenSettled(std::function<void()> work);

signals:
    void phaseChanged(FrameStartUp::Phase phase);

private:
    void enter(Phase phase);
    // Runs what waits, in its order, unless the start is over.
    void settle();
    // Settles after the time given, unless it settled by then.
    void settleIn(int ms);

    Phase m_phase = Phase::Loading;
    bool m_pageRequested = false;
    bool m_pageLoaded = false;
    bool m_painted = false;
    bool m_settled = false;
    QTimer m_settleTimer;
    std::vector<std::function<void()>> m_waiting;
};
