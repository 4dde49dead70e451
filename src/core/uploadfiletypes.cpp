/*
 * Turns an upload field's accept list into file-dialog filters: patterns() maps each entry to glob
 * patterns through the MIME database, and nameFilters() wraps them as one named filter followed by
 * an every-file filter.
 */
#include "uploadfiletypes.h"

#include <QMimeDatabase>

namespace UploadFileTypes {

QStringList patterns(const QStringList &accepted)
{
    QMimeDatabase mimes;
    QStringList found;
    for (const QString &entry : accepted) {
        const QString type = entry.trimmed().toLower();
        if (type.startsWith(u'.') && type.size() > 1) {
            found.append(u'*' + type);
        } else if (type.endsWith(QLatin1String("/*"))) {
            const QString kind = type.chopped(1);
            for (const QMimeType &mime : mimes.allMimeTypes()) {
                if (mime.name().startsWith(kind))
                    found.append(mime.globPatterns());
            }
        } else if (const QMimeType mime = mimes.mimeTypeForName(type); mime.isValid()) {
            found.append(mime.globPatterns());
        }
    }
    found.sort();
    found.removeDuplicates();
    return found;
}

QStringList nameFilters(const QStringList &accepted, const QString &acceptedName,
                        const QString &everyFileName)
{
    const QStringList found = patterns(accepted);
    // No known pattern means the field takes anything, so no filter restricts the dialog.
    if (found.isEmpty())
        return {};
    return {QStringLiteral("%1 (%2)").arg(acceptedName, found.join(u' ')),
            QStringLiteral("%1 (*)").arg(everyFileName)};
}

} // namespace UploadFileTypes
