/*
 * Wraps a QSystemTrayIcon that the Qt application owns and forwards its activation signal to the
 * owner's OnClick, OnDblClick and OnPopupMenu callbacks. The icon is reached through a QPointer,
 * so every method checks it first and does nothing, or answers empty or false, once the
 * application has deleted it. SetTrayIconImage, a friend, sets the picture, and LoadIcon reads a
 * file into an image and passes it there.
 */
#include "platformui/TrayIcon.h"

#include "platform/QtBridge.h"

#include <QCoreApplication>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>

class TTrayIcon::TImpl {
public:
    explicit TImpl(TTrayIcon& owner);
    ~TImpl();

    // A child of the application, so that it never outlives the Qt objects
    // it needs, and deleted through Qt when this goes first.
    QPointer<QSystemTrayIcon> Icon;
};

TTrayIcon::TImpl::TImpl(TTrayIcon& owner)
    : Icon(new QSystemTrayIcon(QCoreApplication::instance())) {
    Icon->setObjectName("TTrayIcon");
    // The lambda holds owner by reference; that reference stays valid because owner owns TImpl,
    // whose destructor disconnects the icon before owner goes.
    QObject::connect(Icon, &QSystemTrayIcon::activated,
                     [&owner](QSystemTrayIcon::ActivationReason reason) {
                         switch (reason) {
                         case QSystemTrayIcon::Trigger:
                             if (owner.OnClick) owner.OnClick();
                             break;
                         case QSystemTrayIcon::DoubleClick:
                             if (owner.OnDblClick) owner.OnDblClick();
                             break;
                         case QSystemTrayIcon::Context:
                             if (owner.OnPopupMenu) {
                                 // The position is read when the signal is handled, in desktop
                                 // coordinates.
                                 const QPoint at = QCursor::pos();
                                 owner.OnPopupMenu(at.x(), at.y());
                             }
                             break;
                         default:
                             break;
                         }
                     });
}

TTrayIcon::TImpl::~TImpl() {
    // Icon is null when the application, its parent, was deleted first.
    if (!Icon) return;
    Icon->disconnect(); // no event may reach the owner from now on
    Icon->hide();
    // Deletion is left to the event loop; until then the application still parents the hidden,
    // disconnected icon.
    Icon->deleteLater();
}

TTrayIcon::TTrayIcon() : FImpl(std::make_unique<TImpl>(*this)) {}

TTrayIcon::~TTrayIcon() = default;

bool TTrayIcon::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::SetHint(const AnsiString& hint) {
    if (FImpl->Icon) FImpl->Icon->setToolTip(ToQString(hint));
}

AnsiString TTrayIcon::Hint() const {
    return FImpl->Icon ? FromQString(FImpl->Icon->toolTip()) : AnsiString();
}

bool TTrayIcon::LoadIcon(const AnsiString& fileName) {
    // A missing or unreadable file leaves the image null, and the current picture stays.
    const QImage image(ToQString(fileName));
    if (image.isNull()) return false;
    SetTrayIconImage(*this, image);
    return true;
}

bool TTrayIcon::HasIcon() const {
    // False also while no picture has been set, since a default QIcon is null.
    return FImpl->Icon && !FImpl->Icon->icon().isNull();
}

void TTrayIcon::SetVisible(bool visible) {
    if (FImpl->Icon) FImpl->Icon->setVisible(visible);
}

bool TTrayIcon::Visible() const {
    return FImpl->Icon && FImpl->Icon->isVisible();
}

void SetTrayIconImage(TTrayIcon& tray, const QImage& picture) {
    if (tray.FImpl->Icon) tray.FImpl->Icon->setIcon(QIcon(QPixmap::fromImage(picture)));
}
