#include "uploadfiletypes.h"

#include <QMimeDatabase>
#include <QSet>

namespace UploadFileTypes {

QStringList patterns(const QStringList &accepted)
{
    QMimeDatabase mimes;
    QSet<QString> found;
    for (const QString &entry : accepted) {
        const QString type = entry.trimmed().toLower();
        if (type.startsWith(u'.') && type.size() > 1) {
            found.insert(u'*' + type);
        } else if (type.endsWith(QLatin1String("/*"))) {
            const QString kind = type.chopped(1);
            for (const QMimeType &mime : mimes.allMimeTypes()) {
                if (mime.name().startsWith(kind))
                    found.unite(
                        QSet<QString>(mime.globPatterns().cbegin(), mime.globPatterns().cend()));
            }
        } else if (const QMimeType mime = mimes.mimeTypeForName(type); mime.isValid()) {
            found.unite(QSet<QString>(mime.globPatterns().cbegin(), mime.globPatterns().cend()));
        }
    }
    QStringList sorted(found.cbegin(), found.cend());
    sorted.sort();
    return sorted;
}

QStringList nameFilters(const QStringList &accepted, const QString &acceptedName,
                        const QString &everyFileName)
{
    const QStringList found = patterns(accepted);
    if (found.isEmpty())
        return {};
    return {QStringLiteral("%1 (%2)").arg(acceptedName, found.join(u' ')),
            QStringLiteral("%1 (*)").arg(everyFileName)};
}

} // namespace UploadFileTypes
