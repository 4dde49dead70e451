/*
 * Implements the frame's phase steps and the queue of work that waits for the frame to settle on
 * the screen. Every step checks the current phase, and enter() records the new one and emits
 * phaseChanged. Once the phase is over, enter() also drops the queue and the timer. Settling is
 * driven by one single-shot timer whose deadline can only move earlier; settle() then runs the
 * queued work first in, first out.
 */
#include "framestartup.h"

#include <utility>

FrameStartUp::FrameStartUp(QObject *parent) : QObject(parent)
{
    m_settleTimer.setSingleShot(true);
    connect(&m_settleTimer, &QTimer::timeout, this, &FrameStartUp::settle);
}

bool FrameStartUp::finishLoad()
{
    if (m_phase != Phase::Loading)
        return false;
    enter(Phase::Loaded);
    return true;
}

bool FrameStartUp::show(bool painting)
{
    if (m_phase != Phase::Loaded)
        return false;
    enter(Phase::Shown);
    // For example, a painting show caps the wait at 2000 ms, which the first paint can shorten; a
    // show that will not paint settles at once.
    settleIn(painting ? kSettleAfterShowMs : 0);
    return true;
}

bool FrameStartUp::beginClose()
{
    // Possible from Loaded or Shown only, and only once; a start still loading or given up cannot
    // begin closing.
    if (!hasLoaded() || m_phase == Phase::Closing)
        return false;
    enter(Phase::Closing);
    return true;
}

bool FrameStartUp::giveUp()
{
    if (m_phase != Phase::Loading)
        return false;
    enter(Phase::GivenUp);
    return true;
}

void FrameStartUp::notePainted(bool pageStillLoading)
{
    // Only the first paint after the show counts.
    if (m_phase != Phase::Shown || m_painted)
        return;
    m_painted = true;
    // The engine loads the first page on this thread, between the frame's events: once the
    // window is on the screen that page goes first.
    settleIn(pageStillLoading && !m_pageLoaded ? kSettleAfterPaintMs : 0);
}

void FrameStartUp::notePageLoaded()
{
    m_pageLoaded = true;
    // A page that loads after the paint cuts the 500 ms wait short.
    if (m_painted)
        settleIn(0);
}

void FrameStartUp::whenSettled(std::function<void()> work)
{
    if (isOver())
        return;
    m_waiting.push_back(std::move(work));
    // After settling, new work still goes through the timer at 0 ms, so it runs from the event
    // loop and not inside the caller.
    if (m_settled)
        settleIn(0);
}

void FrameStartUp::settle()
{
    m_settleTimer.stop();
    if (isOver())
        return;
    m_settled = true;
    // Work may add work; each runs once.
    while (!m_waiting.empty() && !isOver()) {
        const std::function<void()> work = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        work();
    }
}

void FrameStartUp::enter(Phase phase)
{
    m_phase = phase;
    if (isOver()) {
        m_settleTimer.stop();
        m_waiting.clear();
    }
    emit phaseChanged(phase);
}

void FrameStartUp::settleIn(int ms)
{
    // The deadline only moves earlier. With 1500 ms left, settleIn(500) restarts the timer at 500
    // ms, while settleIn(2000) keeps the 1500 ms.
    if (m_settleTimer.isActive() && m_settleTimer.remainingTime() <= ms)
        return;
    m_settleTimer.start(ms);
}
