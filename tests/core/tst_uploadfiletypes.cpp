#include "core/uploadfiletypes.h"

#include <QtTest>

// The file types a page's upload field accepts, as the file dialog's name filters.
class TestUploadFileTypes : public QObject
{
    Q_OBJECT

private slots:
    void acceptedTypesBecomePatterns()
    {
        // Suffixes as they are (in lower case), media types by their patterns, each once.
        QCOMPARE(UploadFileTypes::patterns({QStringLiteral(".TXT"), QStringLiteral(" .csv ")}),
                 QStringList({QStringLiteral("*.csv"), QStringLiteral("*.txt")}));
        const QStringList pdf =
            UploadFileTypes::patterns({QStringLiteral("application/pdf"), QStringLiteral(".pdf")});
        QCOMPARE(pdf.count(QStringLiteral("*.pdf")), 1);
        // A whole kind: every picture type the system knows.
        const QStringList pictures = UploadFileTypes::patterns({QStringLiteral("image/*")});
        QVERIFY(pictures.contains(QStringLiteral("*.png")) &&
                pictures.contains(QStringLiteral("*.jpg")));
        QVERIFY(!pictures.contains(QStringLiteral("*.txt")));
        // What no one knows, or a lone dot, gives nothing.
        QVERIFY(UploadFileTypes::patterns({QStringLiteral("x-nothing/known"), QStringLiteral(".")})
                    .isEmpty());
    }

    void filtersOfferTheAcceptedTypesThenEveryFile()
    {
        QCOMPARE(UploadFileTypes::nameFilters({QStringLiteral(".txt")}, QStringLiteral("Accepted"),
                                              QStringLiteral("All")),
                 QStringList({QStringLiteral("Accepted (*.txt)"), QStringLiteral("All (*)")}));
        // A field that accepts anything, or only types no one knows: every file, no filter.
        QVERIFY(UploadFileTypes::nameFilters({}, QStringLiteral("Accepted"), QStringLiteral("All"))
                    .isEmpty());
        QVERIFY(UploadFileTypes::nameFilters({QStringLiteral("x-nothing/known")},
                                             QStringLiteral("Accepted"), QStringLiteral("All"))
                    .isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUploadFileTypes)
#include "tst_uploadfiletypes.moc"
