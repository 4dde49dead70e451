#pragma once

#include <QByteArray>
#include <QByteArrayList>

// The web engine's switches as the user gives them in QTWEBENGINE_CHROMIUM_FLAGS, read the way
// the engine reads that variable, and ours joined to them.
namespace EngineSwitches {

// The arguments of the variable's text: separated by blanks; a part in double quotes stays in
// one argument with its blanks, the quotes left out.
QByteArrayList arguments(const QByteArray &text);

// The text that the engine reads back as these arguments.
QByteArray text(const QByteArrayList &arguments);

// The user's switches with ours: the script engine of every page's process keeps no copy of its
// built-in code (--no-short-builtin-calls). The engine keeps only the last --js-flags it is
// given, so ours goes into the user's last one, ahead of what it holds; without one of theirs
// it goes ahead of their switches. Where their script engine flags already set short built-in
// calls either way, their switches stay as they are.
QByteArray withOurs(const QByteArray &given);

} // namespace EngineSwitches
