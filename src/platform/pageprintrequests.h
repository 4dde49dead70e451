#pragma once

#include <QDeadlineTimer>
#include <QObject>

#include <functional>

class PagePrinter;

// What a page asks of its own print: its print button (window.print()) opens the print dialog
// as the Print command does, from the event loop, one at a time; what it asks while its print
// is asked for or runs, or while another print of the program runs, is dropped. So is what it
// asks by itself (not right after the user's key or click on it) for a while after the user
// cancelled its dialog: 2 s, twice as long after each cancel in a row, at most 32 s (a page that
// asks again and again would hold the program). Its close
// of its own window ("print(); close();") waits until that print is over.
class PagePrintRequests : public QObject
{
    Q_OBJECT
public:
    // printer gives the browser's printer, made on first use; askedByUser whether the user has
    // just pressed a key or clicked on the page (its print button).
    PagePrintRequests(std::function<PagePrinter *()> printer, std::function<bool()> askedByUser,
                      QObject *parent);

    // The page asked to be printed.
    void onPrintRequested();
    // The page asked to close its window.
    void onCloseRequested();
    // A print of the browser's printer is over (cancelled, printed or failed).
    void onPrintFinished();

signals:
    // The page's browser is to come to the front: its print dialog shows.
    void frontRequested();
    // The page's window closes now.
    void closeRequested();

private:
    void print();

    std::function<PagePrinter *()> m_printer;
    std::function<bool()> m_askedByUser;
    // The page asked for a print that is not over yet (its dialog comes from the event loop,
    // then the print runs); the page's close waits for its end.
    bool m_pending = false;
    bool m_closeAfterPrint = false;
    // After a cancelled dialog, the page's requests are dropped until this deadline.
    QDeadlineTimer m_quietUntil;
    int m_quietMs = 0;
};
