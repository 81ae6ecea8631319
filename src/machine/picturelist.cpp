#include "picturelist.h"

namespace slots::machine {

QPixmap resourcePicture(const QString& path) {
    QPixmap p;
    p.load(path);
    return p;
}

PictureList::PictureList(const QString& name, const QString& folder, int count, QObject* parent)
    : QObject(parent) {
    setObjectName(name);
    pictures_.reserve(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k)
        pictures_.push_back(resourcePicture(QStringLiteral("%1/%2.png").arg(folder).arg(k, 2, 10, QChar('0'))));
}

QPixmap PictureList::picture(int k) const {
    if (k < 1 || k > count()) return {};
    return pictures_[static_cast<std::size_t>(k - 1)];
}

} // namespace slots::machine
