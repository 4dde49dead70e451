#pragma once

#include <QStringList>

// The file types a page's upload field accepts (its "accept" list: ".ext" suffixes, media types
// such as "text/plain", or a whole kind such as "image/*") as name filters of a file dialog.
namespace UploadFileTypes {

// The patterns of the accepted types ("*.txt", ...), sorted, each once; unknown types give none.
QStringList patterns(const QStringList &accepted);
// "NAME (PATTERNS)" of the accepted types, then one for every file; nothing when the field
// accepts anything (no list, or no type known), so the dialog shows every file.
QStringList nameFilters(const QStringList &accepted, const QString &acceptedName,
                        const QString &everyFileName);

} // namespace UploadFileTypes
