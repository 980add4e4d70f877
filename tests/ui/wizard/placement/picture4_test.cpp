// Picture4 paints the superposition preview's segments on black, one unit a
// pixel, and follows every new preview.
#include "ui/wizard/cds_superposition.h"
#include "ui/wizard/cds_window.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <memory>

class Picture4Test : public QObject {
    Q_OBJECT
private slots:
    void paintsTheSegmentsInTheirColours() {
        std::unique_ptr<QWidget> w(vx::cds::creePicture4(nullptr));
        w->setFixedSize(100, 60);
        using vx::cds::Couleur;
        vx::cds::imageSuperposition().setSegments({{Couleur::Vert, 10, 10, 90, 10},
                                                   {Couleur::Bleu, 10, 30, 90, 30},
                                                   {Couleur::Jaune, 50, 40, 50, 55}});
        QImage image = w->grab().toImage();
        QCOMPARE(image.pixelColor(50, 10), QColor(0, 255, 0));
        QCOMPARE(image.pixelColor(50, 30), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(50, 50), QColor(255, 255, 0));
        QCOMPARE(image.pixelColor(20, 20), QColor(0, 0, 0));
        // An empty preview leaves the picture black.
        vx::cds::imageSuperposition().efface();
        image = w->grab().toImage();
        QCOMPARE(image.pixelColor(50, 10), QColor(0, 0, 0));
    }
};

QTEST_MAIN(Picture4Test)
#include "picture4_test.moc"
