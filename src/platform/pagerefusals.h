#pragma once

class QWebEnginePage;
class QWebEngineProfile;

// What a page may ask of its browser that Quarvel gives no page, answered "no" as the request
// comes, so the page learns it at once and never waits: every permission (notifications, the
// location, camera and microphone, screen capture, pointer lock, the clipboard, local fonts and
// whatever else the engine asks), a client certificate (none is sent), access to the file
// system, a handler for a protocol, storage quota, a screen or window to capture, a security
// key. The user sees nothing of it.
namespace PageRefusals {

// Answers each such request of the page with "no".
void refuseAll(QWebEnginePage *page);
// The profile keeps none of these answers, in memory or on disk: each request is answered anew.
void keepNoPermissions(QWebEngineProfile *profile);

} // namespace PageRefusals
