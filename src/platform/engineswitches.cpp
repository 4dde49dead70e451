#include "engineswitches.h"

namespace EngineSwitches {

namespace {

constexpr char kOurScriptFlag[] = "--no-short-builtin-calls";

// The length of the switch's name and its '=' when the argument is the engine's --js-flags
// (which, like every switch, may start with one dash or two), 0 otherwise.
qsizetype scriptFlagsPrefix(const QByteArray &argument)
{
    for (const char *name : {"--js-flags", "-js-flags"}) {
        if (argument == name)
            return argument.size();
        const QByteArray withValue = QByteArray(name) + '=';
        if (argument.startsWith(withValue))
            return withValue.size();
    }
    return 0;
}

// Whether one of the script engine's flags sets short built-in calls, on or off: the engine
// takes one dash or two, a "no" prefix with or without a dash after it, '_' for '-', and a
// value after '='.
bool setsShortBuiltinCalls(QByteArray flag)
{
    if (!flag.startsWith('-'))
        return false;
    flag = flag.mid(flag.startsWith("--") ? 2 : 1);
    if (const qsizetype value = flag.indexOf('='); value >= 0)
        flag.truncate(value);
    flag.replace('_', '-');
    if (flag.startsWith("no")) {
        const QByteArray rest = flag.mid(flag.startsWith("no-") ? 3 : 2);
        if (rest == "short-builtin-calls")
            return true;
    }
    return flag == "short-builtin-calls";
}

} // namespace

QByteArrayList arguments(const QByteArray &text)
{
    QByteArrayList found;
    QByteArray argument;
    bool inArgument = false;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c == ' ' && !quoted) {
            if (inArgument)
                found << argument;
            argument.clear();
            inArgument = false;
        } else {
            argument += c;
            inArgument = true;
        }
    }
    if (!argument.isEmpty())
        found << argument;
    return found;
}

QByteArray text(const QByteArrayList &arguments)
{
    QByteArrayList parts;
    for (const QByteArray &argument : arguments)
        parts << (argument.isEmpty() || argument.contains(' ') ? '"' + argument + '"' : argument);
    return parts.join(' ');
}

QByteArray withOurs(const QByteArray &given)
{
    QByteArrayList switches = arguments(given);
    // The last --js-flags before the end of the switches ("--") is the one the engine keeps.
    qsizetype last = -1;
    for (qsizetype i = 0; i < switches.size() && switches[i] != "--"; ++i) {
        if (scriptFlagsPrefix(switches[i]) > 0)
            last = i;
    }
    if (last < 0) {
        switches.prepend(QByteArray("--js-flags=") + kOurScriptFlag);
        return text(switches);
    }
    const qsizetype prefix = scriptFlagsPrefix(switches[last]);
    const QByteArray theirs = switches[last].mid(prefix).trimmed();
    // The script engine reads its flags separated by any white space.
    const QByteArrayList theirFlags = theirs.simplified().split(' ');
    for (const QByteArray &flag : theirFlags) {
        if (setsShortBuiltinCalls(flag))
            return given;
    }
    switches[last] = QByteArray("--js-flags=") + kOurScriptFlag + (theirs.isEmpty() ? "" : " " + theirs);
    return text(switches);
}

} // namespace EngineSwitches
