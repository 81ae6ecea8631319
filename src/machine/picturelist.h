#pragma once
// An invisible list of numbered pictures (numbering from 1), loaded from the
// resources. A picture that is missing is a null pixmap and draws nothing.

#include <QObject>
#include <QPixmap>
#include <QString>
#include <vector>

namespace slots::machine {

class PictureList final : public QObject {
    Q_OBJECT
public:
    // Loads count pictures from `folder`/01.png, 02.png, ...
    PictureList(const QString& name, const QString& folder, int count, QObject* parent = nullptr);
    int count() const { return static_cast<int>(pictures_.size()); }
    // Picture k (1..count); a null pixmap outside the range.
    QPixmap picture(int k) const;

private:
    std::vector<QPixmap> pictures_;
};

// A picture from the resources; null (draws nothing) when it is missing.
QPixmap resourcePicture(const QString& path);

} // namespace slots::machine
