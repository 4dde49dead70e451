#pragma once

class QWebEnginePage;
class QWebEngineProfile;

// What a page may ask of its browser that Quarvel gives no page, answered "no" as the request
// comes, so the page learns it at once and never waits: a client certificate (none is sent),
// access to the file system, a handler for a protocol, storage quota, a screen or window to
// capture, a security key. The user sees nothing of it. (Permissions are PermissionQuestions'.)
namespace PageRefusals {

// Answers each such request of the page with "no".
void refuseAll(QWebEnginePage *page);
// The profile keeps no answer to a permission, in memory or on disk: each request is answered
// anew (the user's answers of a run are PermissionQuestions').
void keepNoPermissions(QWebEngineProfile *profile);

} // namespace PageRefusals
