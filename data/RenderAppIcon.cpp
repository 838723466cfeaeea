// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: writes the application icon as a PNG enlarged by whole pixels, so that the
// larger theme sizes keep the crisp edges of the 32 × 32 drawing instead of blurring them.
#include "AppIcon.xpm"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
    bool isNumber = false;
    const int size = argc == 3 ? QString::fromLocal8Bit(argv[1]).toInt(&isNumber) : 0;
    const QImage icon(AppIcon_xpm);
    if (!isNumber || size <= 0 || size % icon.width() != 0) {
        std::cerr << "usage: " << argv[0] << " SIZE OUTPUT.png (SIZE a multiple of " << icon.width()
                  << ")\n";
        return EXIT_FAILURE;
    }
    const QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!scaled.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::cerr << argv[0] << ": cannot write " << argv[2] << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
